#include "packages/items/ModelDef.h"

#include "core/QuilLog.h"
#include "model/Consolidator.h"
#include "packages/ProtoTypeList.h"
#include "packages/items/DatabaseType.h"
#include "scripting/ClassDefStruct.h"
#include "scripting/QuilAOVariant.h"

#include "platform/com/Guid.h"
#include "platform/rtl/CodePage.h"

namespace {

const QByteArray kDatabaseTypeName("DatabaseType");

TModelDef* ModelDefOf(TQuilAO* object)
{
    return dynamic_cast<TModelDef*>(object);
}

com::Ptr<IPackageManager> ManagerOf(IQuilBase* item)
{
    if (const auto manager = com::Query<IPackageManager>(item ? item->GetRoot() : nullptr)) return manager;
    return PackageManager;
}

} // namespace

TModelDefServices& ModelDefServices()
{
    static TModelDefServices services;
    return services;
}

// ---- factory -------------------------------------------------------------------------------------

void TModelDefFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    using namespace QuilAOType;
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Procedure("LoadPackages", "{6D1F0A42-93B7-4C2E-8E15-7A0C3B9D4E61}",
                [](TQuilAOFactory*, rScriptingParams& call) {
                    if (TModelDef* def = ModelDefOf(call.Object)) def->LoadPackages();
                });
    r.Property(
         "Abbrev", "{6D1F0A42-93B7-4C2E-8E15-7A0C3B9D4E62}", String,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOStringValue(rtl::FromAnsi(ModelDefOf(object)->GetAbbrev()));
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ModelDefOf(object)->SetAbbrev(rtl::ToAnsi(QuilAOVariantText(value)));
         })
        .Caption("Abbrev")
        .Attributes({1, 16})
        .ExtraFlag();
    r.Property(
         "Caption", "{6D1F0A42-93B7-4C2E-8E15-7A0C3B9D4E63}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(ModelDefOf(object)->GetCaption());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ModelDefOf(object)->SetCaption(QuilAOVariantText(value));
         })
        .Caption("Caption")
        .Attributes({1, 16});
    // The stored reference is resolved by the definition itself (ConsolidateReferences), so the
    // setter takes nothing, from a script or from the reader.
    r.Property(
         "DatabaseType", "{6D1F0A42-93B7-4C2E-8E15-7A0C3B9D4E64}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAODispatchValue(
                 com::Query<IDispatch>(ModelDefOf(object)->GetStoredDatabaseType()).get());
         },
         [](TQuilAOFactory*, TQuilAO*, const QuilAOVariant&) {})
        .Caption("Database Type")
        .Attributes({1, 4, 16});
}

// ---- the definition ------------------------------------------------------------------------------

void* TModelDef::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IModelDef, IPackageModelDef, IModelDefInternal>(this, iid)) return p;
    return TPackageLoadableItem::GetInterface(iid);
}

void TModelDef::EnsureLoaded()
{
    if (FLoadState != 11) Load();
}

void TModelDef::LoadSettings()
{
    if (FSelectionsLoaded) return;
    if (const auto load = ModelDefServices().LoadObjectTypeSelections)
        load(GetName() + QStringLiteral(".zxo"));
    FSelectionsLoaded = 1;
}

QString TModelDef::GetKindCaption()
{
    const auto manager = ManagerOf(Self());
    const auto prototypes = manager ? com::Query<IProtoTypeList>(manager->GetPrototypes()) : nullptr;
    return prototypes ? prototypes->FindCaption(GetObjectType()) : QString();
}

com::Ptr<IQuilBase> TModelDef::GetDatabaseType()
{
    return FDatabaseType;
}

void TModelDef::SetDatabaseType(IQuilBase* databaseType)
{
    FDatabaseType = databaseType;
    if (databaseType) FUnresolvedDatabaseTypeId = com::NullGuid;
}

com::Ptr<IQuilBase> TModelDef::GetStoredDatabaseType()
{
    if (FDatabaseType || FUnresolvedDatabaseTypeId.isNull()) return FDatabaseType;
    const auto package = com::Query<IPackage>(FOwner);
    if (!package || package->GetLoadState() != -1) return nullptr;
    // A stand-in that carries the id only; scripts never see it.
    const auto standIn = Create<TDatabaseType>(nullptr, QByteArray());
    standIn->SetId(FUnresolvedDatabaseTypeId);
    return com::Ptr<IQuilBase>(static_cast<IQuilBase*>(standIn.get()));
}

void TModelDef::LoadPackages()
{
    const auto package = com::Query<IPackage>(FOwner);
    const auto manager = ManagerOf(Self());
    if (package && manager) manager->EnsurePackageContents(package.get());
}

void TModelDef::BeforeLoad()
{
    switch (FLoadState) {
    case 0:
        FLoadState = 8;
        break;
    case 9:
        FLoadState = 10;
        break;
    default:
        break;
    }
}

void TModelDef::AfterLoad()
{
    switch (FLoadState) {
    case 8:
        FLoadState = 9;
        break;
    case 10:
        FLoadState = 11;
        FLoaded = 1;
        LoadSettings();
        break;
    default:
        break;
    }
}

bool TModelDef::IsStoredProperty(IQuilAOProperty* property)
{
    if (!OwnerReadsInPasses()) return TPackageLoadableItem::IsStoredProperty(property);
    switch (FLoadState) {
    case 8:
        return property && property->HasAttribute(PackagePassAttribute::SecondPass);
    case 10:
        return property && property->HasAttribute(PackagePassAttribute::Stored);
    default:
        return false;
    }
}

void TModelDef::ConsolidateReferences()
{
    switch (FLoadState) {
    case 9:
        ResolveDatabaseType();
        break;
    case 11:
        ResolveDatabaseType();
        TPackageLoadableItem::ConsolidateReferences();
        break;
    default:
        break;
    }
}

// Without a stored reference the definition keeps the type it has: a first run that resolved it
// already took the reference out of the pending ones.
void TModelDef::ResolveDatabaseType()
{
    const auto pending = GetConsolidator();
    const int index = pending ? pending->IndexOf(kDatabaseTypeName) : -1;
    if (index < 0) return;
    const GUID id = pending->GetId(index);
    const auto manager = ManagerOf(Self());
    const auto types = manager ? manager->GetDatabaseTypes() : nullptr;
    const auto found = com::Query<IQuilBase>(types ? types->GetById(id) : nullptr);
    if (found) {
        // Resolved: the other pending references stay for the base consolidation.
        com::Ptr<_IConsolidator> rest;
        for (int i = 0; i < pending->Count(); ++i) {
            if (i == index) continue;
            if (!rest) rest = Create<_TConsolidator>();
            rest->Add(pending->GetName(i), pending->GetId(i));
        }
        SetConsolidator(rest.get());
        FDatabaseTypeUnresolved = 0;
        FUnresolvedDatabaseTypeId = com::NullGuid;
    } else if (FDatabaseTypeUnresolved) {
        const auto package = com::Query<IQuilBase>(FOwner);
        GlobalLog->AddMessage(QStringLiteral("Property database type was not properly consolidated .") +
                                  com::GuidToString(id),
                              QStringLiteral("ModelDef %1; Package %2")
                                  .arg(GetName(), package ? package->GetName() : QString()),
                              PackageLogCategory, kLogError, 0, false);
    } else {
        // The type may come with a package read later; the package manager asks once more.
        FDatabaseTypeUnresolved = 1;
    }
    SetDatabaseType(found.get());
    if (!found) FUnresolvedDatabaseTypeId = id;
}

void TModelDef::Remove(IQuilBase* sender)
{
    const com::Ptr<IQuilBase> keep(Self());
    TPackageLoadableItem::Remove(sender);
    ReplaceClassDefStruct(FClassDefStruct, nullptr);
    ReplaceClassDefStruct(FSelectedClassDefStruct, nullptr);
}

void TModelDef::ReleaseReferences()
{
    TPackageLoadableItem::ReleaseReferences();
    FDatabaseType = nullptr;
    ReplaceClassDefStruct(FClassDefStruct, nullptr);
    ReplaceClassDefStruct(FSelectedClassDefStruct, nullptr);
}

void TModelDef::SetClassDefStruct(IClassDefStruct* value)
{
    ReplaceClassDefStruct(FClassDefStruct, value);
}

void TModelDef::SetSelectedClassDefStruct(IClassDefStruct* value)
{
    ReplaceClassDefStruct(FSelectedClassDefStruct, value);
}

com::Ptr<IModelDef> FindPackageModelDef(const GUID& id)
{
    const auto manager = PackageManager;
    const auto defs = manager ? manager->GetModelDefs() : nullptr;
    return com::Query<IModelDef>(defs ? defs->GetById(id) : nullptr);
}
