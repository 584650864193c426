#include "physical/PERWorkSpaceShapes.h"

#include "model/workspace/ModelWorkSpace.h"
#include "physical/PERMembers.h"
#include "platform/com/Guid.h"
#include "scripting/QuilAOProperty.h"

using namespace permembers;

namespace {

// Calls visit(shape getter, shape setter, workspace getter) for each display option of an entity
// shape that follows its workspace's changes (the dictionary-type option does not).
template <class Visit> void VisitFollowingOptions(Visit&& visit)
{
    using S = IWorkSpaceShapePEREntity;
    using W = IPERWorkSpace;
    visit(&S::GetAlignInColumns, &S::SetAlignInColumns, &W::GetAlignInColumns);
    visit(&S::GetDisplayIndexes, &S::SetDisplayIndexes, &W::GetDisplayIndexes);
    visit(&S::GetDisplayMode, &S::SetDisplayMode, &W::GetDisplayMode);
    visit(&S::GetDisplayTypes, &S::SetDisplayTypes, &W::GetDisplayTypes);
    visit(&S::GetDisplayGraphicalKeys, &S::SetDisplayGraphicalKeys, &W::GetDisplayGraphicalKeys);
    visit(&S::GetDisplayNotNullMark, &S::SetDisplayNotNullMark, &W::GetDisplayNotNullMark);
    visit(&S::GetDisplayKeyMark, &S::SetDisplayKeyMark, &W::GetDisplayKeyMark);
}

} // namespace

bool ClearPERMarkSetting(IQuilAOProperty* property, bool& keyMark, bool& notNullMark)
{
    return ClearMarkSettingToTrue(property,
                                  {{"DisplayKeyMark", &keyMark}, {"DisplayNotNullMark", &notNullMark}});
}

// ---- what the three shapes share ----------------------------------------------------------------------

void* TPERWorkSpaceShape::GetInterface(const IID& iid)
{
    if (void* p =
            com::FindInterface<IPERFullNameOwnerSupport, INameQualifierSupport,
                               IWorkSpaceShapeFullNameSupport, ICaptionSupport, IWorkSpaceShapeCategory>(this,
                                                                                                         iid))
        return p;
    return TWorkSpaceShape::GetInterface(iid);
}

com::Ptr<ICategory> TPERWorkSpaceShape::ShownCategory()
{
    const auto support = com::Query<ICategorySupport>(FParentBase);
    return support ? support->GetCategory() : nullptr;
}

std::int32_t TPERWorkSpaceShape::GetBrushColor()
{
    if (const auto category = ShownCategory()) return category->GetColor();
    return TWorkSpaceShape::GetBrushColor();
}

com::Ptr<IQuilBase> TPERWorkSpaceShape::GetNameQualifier()
{
    const auto shown = com::Query<INameQualifierSupport>(FParentBase);
    return shown ? shown->GetNameQualifier() : nullptr;
}

com::Ptr<IQuilBase> TPERWorkSpaceShape::GetFullNameOwner()
{
    const auto owner = com::Query<IPERFullNameOwnerSupport>(FParentBase);
    return owner ? owner->GetFullNameOwner() : nullptr;
}

QString TPERWorkSpaceShape::GetFullNameText()
{
    const auto shown = com::Query<IPERBase>(FParentBase);
    const QString name = shown ? shown->GetFullName() : QString();
    const QString text = GetShapeText();
    return text.isEmpty() ? name : QStringLiteral("%1 : %2").arg(name, text);
}

GUID TPERWorkSpaceShape::GetCategoryId()
{
    const auto category = ShownCategory();
    return category ? category->GetId() : com::NullGuid;
}

// ---- entity shape -----------------------------------------------------------------------------------

void* TWorkSpaceShapePEREntity::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IWorkSpaceShapePEREntity>(this, iid)) return p;
    return TPERWorkSpaceShape::GetInterface(iid);
}

void TWorkSpaceShapePEREntity::InitNewObject()
{
    TPERWorkSpaceShape::InitNewObject();
    FWidth = 200;
    FHeight = 300;
}

void TWorkSpaceShapePEREntity::ClearPropertyValue(IQuilAOProperty* property)
{
    if (!ClearPERMarkSetting(property, FDisplayKeyMark, FDisplayNotNullMark))
        TPERWorkSpaceShape::ClearPropertyValue(property);
}

void TWorkSpaceShapePEREntity::BeforeWorkSpaceFormatChange(IWorkSpace* newWorkSpace, bool force)
{
    const auto workSpace = com::Query<IPERWorkSpace>(FOwner);
    if (!FFormatLocked && workSpace) {
        bool follows = FRecalculateSize == workSpace->GetRecalculateSize();
        VisitFollowingOptions([&](auto get, auto, auto workSpaceGet) {
            if ((this->*get)() == (workSpace.get()->*workSpaceGet)()) follows = true;
        });
        force = force || follows;
    }
    TPERWorkSpaceShape::BeforeWorkSpaceFormatChange(newWorkSpace, force);
}

void TWorkSpaceShapePEREntity::ApplyWorkSpaceFormatChange(IWorkSpace* newWorkSpace)
{
    const auto workSpace = com::Query<IPERWorkSpace>(FOwner);
    const auto target = com::Query<IPERWorkSpace>(newWorkSpace);
    if (!FFormatLocked && workSpace && target) {
        // The shape's own values that equal the workspace's old ones take the new ones; values the
        // user changed on this shape stay.
        VisitFollowingOptions([&](auto get, auto set, auto workSpaceGet) {
            if ((this->*get)() == (workSpace.get()->*workSpaceGet)())
                (this->*set)((target.get()->*workSpaceGet)());
        });
        if (FGradient == workSpace->GetGradient()) FGradient = target->GetGradient();
    }
    TPERWorkSpaceShape::ApplyWorkSpaceFormatChange(newWorkSpace);
}

void TWorkSpaceShapePEREntity::TakeWorkSpaceFormat()
{
    TPERWorkSpaceShape::TakeWorkSpaceFormat();
    const auto workSpace = com::Query<IPERWorkSpace>(FOwner);
    if (!workSpace) return;
    VisitFollowingOptions(
        [&](auto, auto set, auto workSpaceGet) { (this->*set)((workSpace.get()->*workSpaceGet)()); });
    FDisplayDictTypesAsDataTypes = workSpace->GetDisplayDictTypesAsDataTypes();
    FGradient = workSpace->GetGradient();
}

void TWorkSpaceShapePEREntity::TakeFormatFromObject(IWorkSpaceObject* other)
{
    TPERWorkSpaceShape::TakeFormatFromObject(other);
    const auto source = com::Query<IWorkSpaceShapePEREntity>(other);
    if (!source) return;
    FAlignInColumns = source->GetAlignInColumns();
    FDisplayIndexes = source->GetDisplayIndexes();
    FDisplayMode = source->GetDisplayMode();
    FDisplayGraphicalKeys = source->GetDisplayGraphicalKeys();
    FDisplayTypes = source->GetDisplayTypes();
    FDisplayDictTypesAsDataTypes = source->GetDisplayDictTypesAsDataTypes();
    FGradient = source->GetGradient();
}

QString TWorkSpaceShapePEREntity::GetCaptionWithSuffix(const QString& suffix)
{
    if (!FParentBase) return QString();
    const auto caption = com::Query<ICaptionSupport>(FParentBase);
    const QString own = caption ? caption->GetCaption() : QString();
    return suffix.isEmpty() ? own : QStringLiteral("%1 : %2").arg(own, suffix);
}

// ---- factories ----------------------------------------------------------------------------------------

void TWorkSpaceShapePEREntityFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using S = IWorkSpaceShapePEREntity;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Entity Shortcut"));
    const std::initializer_list<std::int32_t> stored = {cp_store, cp_Feature};
    r.Property("DisplayIndexes", "{642AD551-8294-4F97-8A53-AF731FF7E6D5}", Boolean,
               &GetFlag<S, &S::GetDisplayIndexes>, &SetFlag<S, &S::SetDisplayIndexes>)
        .Caption("Display Indexes")
        .Attributes(stored);
    r.Property("AlignInColumns", "{FCD68A9E-D488-4E5D-A058-1B2120C616C3}", Boolean,
               &GetFlag<S, &S::GetAlignInColumns>, &SetFlag<S, &S::SetAlignInColumns>)
        .Caption("Align in Columns")
        .Attributes(stored);
    r.Property("DisplayMode", "{B5085282-2EDD-4B6F-8437-D7880FCE7896}", Integer,
               &GetInt<S, &S::GetDisplayMode>, &SetInt<S, &S::SetDisplayMode>)
        .Caption("Display Mode")
        .Attributes(stored);
    r.Property("DisplayTypes", "{D86729FB-A96B-4AA8-8844-2731A57CE9EA}", Boolean,
               &GetFlag<S, &S::GetDisplayTypes>, &SetFlag<S, &S::SetDisplayTypes>)
        .Caption("Display Data Type")
        .Attributes(stored);
    r.Property("DisplayDictTypesAsDataTypes", "{B36A497E-2E83-4B22-BA49-1683E70687E6}", Boolean,
               &GetFlag<S, &S::GetDisplayDictTypesAsDataTypes>,
               &SetFlag<S, &S::SetDisplayDictTypesAsDataTypes>)
        .Caption("Display Dictionary Types as User Data Types")
        .Attributes(stored);
    r.Property("DisplayGraphicalKeys", "{30C62874-63BF-4885-9E62-60B707791255}", Boolean,
               &GetFlag<S, &S::GetDisplayGraphicalKeys>, &SetFlag<S, &S::SetDisplayGraphicalKeys>)
        .Caption("Display Keys Graphically")
        .Attributes(stored);
    r.Property("Gradient", "{58E9B028-C55A-4932-A828-808A7653AC65}", Boolean, &GetFlag<S, &S::GetGradient>,
               &SetFlag<S, &S::SetGradient>)
        .Caption("Gradient")
        .Attributes(stored);
    r.Property("DisplayNotNullMark", "{E2BD7FEF-A8F5-4C9B-AB2D-7624E2188CD2}", Boolean,
               &GetFlag<S, &S::GetDisplayNotNullMark>, &SetFlag<S, &S::SetDisplayNotNullMark>)
        .Caption("Display Not Null Mark")
        .Attributes(stored)
        .DefaultText("True");
    r.Property("DisplayKeyMark", "{18DBA866-7A8D-460A-8264-629165E8F8B6}", Boolean,
               &GetFlag<S, &S::GetDisplayKeyMark>, &SetFlag<S, &S::SetDisplayKeyMark>)
        .Caption("Display Key Mark")
        .Attributes(stored)
        .DefaultText("True");
}

void TWorkSpaceShapePERViewFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("View Shortcut"));
}

void TWorkSpaceShapePERMaterializedViewFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Materialized View Shortcut"));
}
