#include "logical/LERWorkSpaceShapes.h"

#include "logical/LERMembers.h"
#include "model/workspace/ModelWorkSpace.h"
#include "model/workspace/WorkSpaceIntf.h"
#include "platform/com/Guid.h"
#include "scripting/QuilAOProperty.h"

using namespace lermembers;

namespace {

// Calls visit(shape field, workspace getter, shape getter) for each display setting of an entity
// shape that follows its workspace, in the order the format operations take them.
template <class Visit> void VisitDisplaySettings(Visit&& visit)
{
    using S = ILERWorkSpaceShapeEntity;
    using W = ILERWorkSpace;
    visit(&S::GetAlign, &S::SetAlign, &W::GetAlign);
    visit(&S::GetGraphicalKey, &S::SetGraphicalKey, &W::GetGraphicalKey);
    visit(&S::GetDisplayDataType, &S::SetDisplayDataType, &W::GetDisplayDataType);
    visit(&S::GetDisplayDomainName, &S::SetDisplayDomainName, &W::GetDisplayDomainName);
    visit(&S::GetGradient, &S::SetGradient, &W::GetGradient);
    visit(&S::GetDisplayMandatoryMark, &S::SetDisplayMandatoryMark, &W::GetDisplayMandatoryMark);
    visit(&S::GetDisplayUniqueIdentifierMark, &S::SetDisplayUniqueIdentifierMark,
          &W::GetDisplayUniqueIdentifierMark);
}

} // namespace

// ---- entity shape -----------------------------------------------------------------------------------

void* TLERWorkSpaceShapeEntity::GetInterface(const IID& iid)
{
    if (void* p =
            com::FindInterface<ICaptionSupport, IWorkSpaceShapeCategory, ILERWorkSpaceShapeEntity>(this, iid))
        return p;
    return TWorkSpaceShape::GetInterface(iid);
}

void TLERWorkSpaceShapeEntity::InitNewObject()
{
    TWorkSpaceShape::InitNewObject();
    const auto workSpace = com::Query<ILERWorkSpace>(FOwner);
    if (!workSpace) return;
    FAlign = workSpace->GetAlign();
    FDisplayDataType = workSpace->GetDisplayDataType();
    FDisplayMode = std::max<std::uint8_t>(1, workSpace->GetDisplayMode());
    FGraphicalKey = workSpace->GetGraphicalKey();
    FDisplayDomainName = workSpace->GetDisplayDomainName();
    FGradient = workSpace->GetGradient();
    if (const auto base = com::Query<IWorkSpace>(FOwner)) FRecalculateSize = base->GetRecalculateSize();
    FDisplayUniqueIdentifierMark = workSpace->GetDisplayUniqueIdentifierMark();
    FDisplayMandatoryMark = workSpace->GetDisplayMandatoryMark();
}

bool ClearMarkSetting(IQuilAOProperty* property, bool& uniqueIdentifierMark, bool& mandatoryMark)
{
    return ClearMarkSettingToTrue(property, {{"DisplayUniqueIdentifierMark", &uniqueIdentifierMark},
                                             {"DisplayMandatoryMark", &mandatoryMark}});
}

void TLERWorkSpaceShapeEntity::ClearPropertyValue(IQuilAOProperty* property)
{
    if (!ClearMarkSetting(property, FDisplayUniqueIdentifierMark, FDisplayMandatoryMark))
        TWorkSpaceShape::ClearPropertyValue(property);
}

std::int32_t TLERWorkSpaceShapeEntity::GetBrushColor()
{
    const auto entity = com::Query<ILEREntity>(FParentBase);
    if (entity && entity->HasCategory()) return entity->GetCategoryColor();
    return TWorkSpaceShape::GetBrushColor();
}

void TLERWorkSpaceShapeEntity::BeforeWorkSpaceFormatChange(IWorkSpace* newWorkSpace, bool force)
{
    if (!FFormatLocked) {
        const auto workSpace = com::Query<ILERWorkSpace>(FOwner);
        const auto base = com::Query<IWorkSpace>(FOwner);
        if (workSpace && base) {
            bool follows =
                FRecalculateSize == base->GetRecalculateSize() || FDisplayMode == workSpace->GetDisplayMode();
            VisitDisplaySettings([&](auto get, auto, auto workSpaceGet) {
                if ((this->*get)() == (workSpace.get()->*workSpaceGet)()) follows = true;
            });
            force = force || follows;
        }
    }
    TWorkSpaceShape::BeforeWorkSpaceFormatChange(newWorkSpace, force);
}

void TLERWorkSpaceShapeEntity::ApplyWorkSpaceFormatChange(IWorkSpace* newWorkSpace)
{
    const auto workSpace = com::Query<ILERWorkSpace>(FOwner);
    const auto target = com::Query<ILERWorkSpace>(newWorkSpace);
    if (!FFormatLocked && workSpace && target) {
        // The shape's own values that equal the workspace's old ones take the new ones.
        VisitDisplaySettings([&](auto get, auto set, auto workSpaceGet) {
            if ((this->*get)() == (workSpace.get()->*workSpaceGet)())
                (this->*set)((target.get()->*workSpaceGet)());
        });
        if (FDisplayMode == workSpace->GetDisplayMode()) FDisplayMode = target->GetDisplayMode();
    }
    TWorkSpaceShape::ApplyWorkSpaceFormatChange(newWorkSpace);
}

void TLERWorkSpaceShapeEntity::TakeFormatFromObject(IWorkSpaceObject* other)
{
    TWorkSpaceShape::TakeFormatFromObject(other);
    const auto source = com::Query<ILERWorkSpaceShapeEntity>(other);
    if (!source) return;
    FAlign = source->GetAlign();
    FGraphicalKey = source->GetGraphicalKey();
    FDisplayDataType = source->GetDisplayDataType();
    FDisplayMode = source->GetDisplayMode();
    FDisplayDomainName = source->GetDisplayDomainName();
    FGradient = source->GetGradient();
}

QString TLERWorkSpaceShapeEntity::GetCaption()
{
    return ShapeCaption(this);
}

GUID TLERWorkSpaceShapeEntity::GetCategoryId()
{
    const auto entity = com::Query<ILEREntity>(FParentBase);
    const auto category = entity && entity->HasCategory() ? entity->GetCategory() : nullptr;
    return category ? category->GetId() : com::NullGuid;
}

void TLERWorkSpaceShapeEntityFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using S = ILERWorkSpaceShapeEntity;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Entity Shortcut"));
    r.Property("DisplayDataType", "{CA51F510-AAB9-49BE-824B-76A3858E9727}", Boolean,
               &BoolGetter<S, &S::GetDisplayDataType>, &BoolSetter<S, &S::SetDisplayDataType>)
        .Caption("Display Data Type")
        .Attributes({cp_store});
    r.Property(
         "DisplayMode", "{143A47BF-E85F-48DD-9E23-ADCFB3DC13F3}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(FaceOf<S>(object)->GetDisplayMode());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             std::int32_t number = 0;
             if (IntegerOf(value, number))
                 FaceOf<S>(object)->SetDisplayMode(static_cast<std::uint8_t>(number));
         })
        .Caption("Display Mode")
        .Attributes({cp_store});
    r.Property("GraphicalKey", "{C96E1291-FC67-42FF-BF63-4C263F3D5D46}", Boolean,
               &BoolGetter<S, &S::GetGraphicalKey>, &BoolSetter<S, &S::SetGraphicalKey>)
        .Caption("Display Keys Graphically")
        .Attributes({cp_store});
    r.Property("Align", "{A82FD6A3-0794-4760-8BD7-6361FCC06E0F}", Boolean, &BoolGetter<S, &S::GetAlign>,
               &BoolSetter<S, &S::SetAlign>)
        .Caption("Align")
        .Attributes({cp_store});
    r.Property("DisplayDomainName", "{7D4ED902-C107-4DA0-A175-3A77A6B0A45B}", Boolean,
               &BoolGetter<S, &S::GetDisplayDomainName>, &BoolSetter<S, &S::SetDisplayDomainName>)
        .Caption("Display Domain Name")
        .Attributes({cp_store});
    r.Property("Gradient", "{F33D215F-FB64-4AD9-AC51-343D07CACD30}", Boolean, &BoolGetter<S, &S::GetGradient>,
               &BoolSetter<S, &S::SetGradient>)
        .Caption("Gradient")
        .Attributes({cp_store});
    r.Property("DisplayUniqueIdentifierMark", "{C05EB0E8-4ACD-4380-BB5B-E3B1BC2B0121}", Boolean,
               &BoolGetter<S, &S::GetDisplayUniqueIdentifierMark>,
               &BoolSetter<S, &S::SetDisplayUniqueIdentifierMark>)
        .Caption("Display Unique Identifier Mark")
        .Attributes({cp_store, cp_Feature})
        .DefaultText("true");
    r.Property("DisplayMandatoryMark", "{7A7C64C0-59EF-4FC7-9A9C-CA46BB6A8598}", Boolean,
               &BoolGetter<S, &S::GetDisplayMandatoryMark>, &BoolSetter<S, &S::SetDisplayMandatoryMark>)
        .Caption("Display Mandatory Mark")
        .Attributes({cp_store, cp_Feature})
        .DefaultText("true");
}

// ---- inheritance shape ------------------------------------------------------------------------------

void* TLERWorkSpaceShapeInheritance::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ICaptionSupport, ILERWorkSpaceShapeInheritance>(this, iid)) return p;
    return TWorkSpaceShape::GetInterface(iid);
}

QString TLERWorkSpaceShapeInheritance::GetCaption()
{
    return ShapeCaption(this);
}

void TLERWorkSpaceShapeInheritanceFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Inheritance Shortcut"));
}
