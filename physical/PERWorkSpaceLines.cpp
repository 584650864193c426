#include "physical/PERWorkSpaceLines.h"

#include "physical/PERMembers.h"
#include "platform/com/Guid.h"
#include "scripting/QuilAOProperty.h"

using namespace permembers;

// ---- the named line ---------------------------------------------------------------------------------

void* TWorkspaceLinePERLineWithName::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IWorkSpaceLineCategory>(this, iid)) return p;
    return TWorkSpaceLineWithName::GetInterface(iid);
}

std::int32_t TWorkspaceLinePERLineWithName::GetPenColor()
{
    const auto support = com::Query<ICategorySupport>(FParentBase);
    if (const auto category = support ? support->GetCategory() : nullptr) return category->GetColor();
    return TWorkSpaceLineWithName::GetPenColor();
}

GUID TWorkspaceLinePERLineWithName::GetCategoryId()
{
    const auto support = com::Query<ICategorySupport>(FParentBase);
    const auto category = support ? support->GetCategory() : nullptr;
    return category ? category->GetId() : com::NullGuid;
}

void TWorkSpaceLinePERLineWithNameFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using N = IWorkSpaceLineNamePositionSupport;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("IWorkSpaceLinePERLineWithName"));
    r.Property("NamePositionX", "{A5B13DB4-0754-457F-9005-2FF2ACD0716E}", Integer,
               &GetInt<N, &N::GetNamePositionX>, &SetInt<N, &N::SetNamePositionX>)
        .Caption("Position X of Name")
        .Attributes({cp_store});
    r.Property("NamePositionY", "{E4E7D0AA-B3B4-4094-92DB-61991C583D5D}", Integer,
               &GetInt<N, &N::GetNamePositionY>, &SetInt<N, &N::SetNamePositionY>)
        .Caption("Position Y of Name")
        .Attributes({cp_store});
}

// ---- relationship line ------------------------------------------------------------------------------

void* TWorkSpaceLinePERRelation::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IWorkSpaceLinePERRelation>(this, iid)) return p;
    return TWorkspaceLinePERLineWithName::GetInterface(iid);
}

void TWorkSpaceLinePERRelation::CopyAllProperties(IQuilBase* source)
{
    TWorkspaceLinePERLineWithName::CopyAllProperties(source);
    if (const auto line = com::Query<IWorkSpaceLinePERRelation>(source)) SetNamePosition(line->GetNamePosition());
}

bool TWorkSpaceLinePERRelation::CheckValidity()
{
    const bool result = TWorkspaceLinePERLineWithName::CheckValidity();
    if (FDeleteState != 0) return result;
    const auto model = com::Query<IPERModel>(GetRoot());
    const auto relations = model ? model->GetRelations() : nullptr;
    if (!FParentBase || (relations && relations->IndexOfId(FParentBase->GetId()) < 0)) {
        Remove(Self());
        return false;
    }
    return result;
}

void TWorkSpaceLinePERRelationFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Relation Shortcut"));
    r.Property("NamePositionXPx", "{8EB188A8-191D-48BA-8929-6692519EFB40}", Integer,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAOIntegerValue(CheckedCast<TWorkSpaceLinePERRelation>(object).GetNamePositionXPx());
               })
        .Caption("Position X of Name (Pixels)")
        .ReadOnly();
    r.Property("NamePositionYPx", "{5B1E58E6-FB45-4FFB-A3B5-FFC05DCB5BC2}", Integer,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAOIntegerValue(CheckedCast<TWorkSpaceLinePERRelation>(object).GetNamePositionYPx());
               })
        .Caption("Position Y of Name (Pixels)")
        .ReadOnly();
}

// ---- view-relationship line ---------------------------------------------------------------------------

void* TWorkspaceLinePERRelationView::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IWorkSpaceLinePERRelationView>(this, iid)) return p;
    return TWorkspaceLinePERLineWithName::GetInterface(iid);
}

void TWorkSpaceLinePERRelationViewFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("View Relation Shortcut"));
}
