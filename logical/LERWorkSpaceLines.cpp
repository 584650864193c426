#include "logical/LERWorkSpaceLines.h"

#include "logical/LERMembers.h"
#include "model/workspace/WorkSpaceIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "platform/com/Guid.h"

#include <algorithm>

using namespace lermembers;

namespace {

// Not removed and not being removed.
bool IsLive(IQuilBase* object)
{
    const auto internal = com::Query<_IQuilBaseInternal>(object);
    return internal && internal->GetDeleteState() == 0 && object->GetOwner();
}

bool SentByTypes(IQuilBase* sender, std::int32_t lineType)
{
    const std::int32_t type = sender ? sender->GetObjectType() : 0;
    return type == lineType || type == LERObjectType::ShapeEntity;
}

void RegisterNamePositionMembers(TQuilAOMemberRegistrar& r, const char* const (&guids)[4])
{
    using namespace QuilAOType;
    using N = IWorkSpaceLineNamePositionSupport;
    r.Property("NamePositionY", guids[0], Integer, &IntGetter<N, &N::GetNamePositionY>,
               &IntSetter<N, &N::SetNamePositionY>)
        .Caption("Y Position of Name")
        .Attributes({cp_store});
    r.Property("NamePositionX", guids[1], Integer, &IntGetter<N, &N::GetNamePositionX>,
               &IntSetter<N, &N::SetNamePositionX>)
        .Caption("X Position of Name")
        .Attributes({cp_store});
    r.Property("NamePositionXPx", guids[2], Integer,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value =
                       QuilAOIntegerValue(CheckedCast<TLERWorkSpaceLineNamed>(object).GetNamePositionXPx());
               })
        .Caption("X position of name in pixels")
        .ReadOnly();
    r.Property("NamePositionYPx", guids[3], Integer,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value =
                       QuilAOIntegerValue(CheckedCast<TLERWorkSpaceLineNamed>(object).GetNamePositionYPx());
               })
        .Caption("Y position of name in pixels")
        .ReadOnly();
}

} // namespace

// ---- lines with a name label --------------------------------------------------------------------------

void TLERWorkSpaceLineNamed::CopyAllProperties(IQuilBase* source)
{
    TWorkSpaceLineWithName::CopyAllProperties(source);
    if (const auto named = com::Query<IWorkSpaceLineNamePositionSupport>(source))
        SetNamePosition(named->GetNamePosition());
}

// ---- relationship line ------------------------------------------------------------------------------

void* TLERWorkSpaceLineRelation::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IWorkSpaceLineCategory, ILERWorkSpaceLineRelation>(this, iid)) return p;
    return TLERWorkSpaceLineNamed::GetInterface(iid);
}

std::int32_t TLERWorkSpaceLineRelation::GetPenColor()
{
    const auto support = com::Query<ICategorySupport>(FParentBase);
    if (const auto category = support ? support->GetCategory() : nullptr) return category->GetColor();
    return TLERWorkSpaceLineNamed::GetPenColor();
}

GUID TLERWorkSpaceLineRelation::GetCategoryId()
{
    const auto support = com::Query<ICategorySupport>(FParentBase);
    const auto category = support ? support->GetCategory() : nullptr;
    return category ? category->GetId() : com::NullGuid;
}

void TLERWorkSpaceLineRelationFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Relation Shortcut"));
    RegisterNamePositionMembers(
        r, {"{52742399-280D-44BF-A2E4-0EC39934E421}", "{6EA05D08-1525-4871-AA2E-B9980042EA55}",
            "{BDDB8377-1F0E-4184-BE0C-E511E2C450F6}", "{16B716CD-E17C-4BC7-9018-AFE89A11B076}"});
}

// ---- inheritance parent line --------------------------------------------------------------------------

void* TLERWorkSpaceLineInheritanceParent::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ILERWorkSpaceLineInheritanceParent>(this, iid)) return p;
    return TLERWorkSpaceLineNamed::GetInterface(iid);
}

void TLERWorkSpaceLineInheritanceParent::Remove(IQuilBase* sender)
{
    const com::Ptr<IQuilBase> keep(Self());
    const auto shape = com::Query<IQuilBase>(FWorkSpaceShape2);
    TLERWorkSpaceLineNamed::Remove(sender);
    if (shape && SentByTypes(sender, LERObjectType::LineInheritanceParent) && IsLive(shape.get()))
        shape->Remove(sender);
}

void TLERWorkSpaceLineInheritanceParentFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Inheritance Parent Link Shortcut"));
    RegisterNamePositionMembers(
        r, {"{3F64C058-3911-4CFC-B33D-ADE39CD70A65}", "{759B46C8-2F1A-4FAF-8A9F-626FED36AF85}",
            "{11F75602-2AF4-40B5-88A5-A53AB43C23E1}", "{661CF2EC-CCFB-4C1C-B3D9-54E56D9CB0ED}"});
}

// ---- inheritance child line ---------------------------------------------------------------------------

void* TLERWorkSpaceLineInheritanceChild::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ICaptionSupport, ILERWorkSpaceLineInheritanceChild>(this, iid)) return p;
    return TWorkSpaceLine::GetInterface(iid);
}

void TLERWorkSpaceLineInheritanceChild::Remove(IQuilBase* sender)
{
    const com::Ptr<IQuilBase> keep(Self());
    bool removeShape = false;
    if (SentByTypes(sender, LERObjectType::LineInheritanceChild)) {
        removeShape = true;
        const auto workSpace = com::Query<IWorkSpace>(FOwner);
        const GUID shapeId = FWorkSpaceShape2 ? FWorkSpaceShape2->GetId() : com::NullGuid;
        for (int i = 0; workSpace && removeShape && i < workSpace->GetLineCount(); ++i) {
            const auto line = workSpace->GetLine(i);
            if (!line || line->GetObjectType() != LERObjectType::LineInheritanceChild ||
                line->GetId() == FBaseId)
                continue;
            const auto end = line->GetWorkSpaceShape2();
            if (!end || end->GetId() == shapeId) removeShape = false;
        }
    }
    const auto shape = com::Query<IQuilBase>(FWorkSpaceShape2);
    TWorkSpaceLine::Remove(sender);
    if (removeShape && shape && IsLive(shape.get())) shape->Remove(sender);
}

QString TLERWorkSpaceLineInheritanceChild::GetCaption()
{
    return LineCaption(this);
}

void TLERWorkSpaceLineInheritanceChildFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Inheritance Child Link Shortcut"));
}
