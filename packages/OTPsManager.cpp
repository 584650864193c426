#include "packages/OTPsManager.h"

#include "core/BaseList.h"
#include "core/QuilBaseCore.h"
#include "model/ModelBaseServices.h"
#include "packages/PackageIntf.h"
#include "packages/PackageManagerIntf.h"
#include "packages/items/AvailableOTPs.h"
#include "packages/items/ExtQuilAOClassDef.h"
#include "platform/rtl/CodePage.h"
#include "scripting/ClassDefStruct.h"
#include "scripting/QuilAOProperty.h"

#include <cstdint>

namespace {

// Marks a property that may be picked in an object-type selection.
constexpr std::int32_t kSelectableAttribute = 43;

constexpr std::int32_t kSystemPackage = 1;
constexpr std::int32_t kUserPackage = 3;

void ClearStruct(IClassDefStruct* item)
{
    if (const auto own = com::Query<_IClassDefStruct>(item)) own->Clear();
}

// Drops every property without the selectable attribute, down the tree.
void PruneToSelectable(IClassDefStruct* item)
{
    if (!item) return;
    const com::Ptr<IPropertyDefStructList> list = item->GetPropertyList();
    for (int i = list->GetCount() - 1; i >= 0; --i) {
        const rPropertyStruct* entry = list->Get(i);
        if (!entry->Property || !entry->Property->HasAttribute(kSelectableAttribute)) {
            list->Delete(i);
            continue;
        }
        if (entry->Structs)
            for (int k = 0; k < entry->Structs->GetCount(); ++k)
                PruneToSelectable(com::Query<IClassDefStruct>(entry->Structs->Get(k)).get());
        PruneToSelectable(entry->Struct.get());
    }
}

// An available-object-types container as one class of a selection: its class's object type and the
// names of its property entries.
class TContainerSelectionClass : public TQuilInterfacedObject,
                                 public IQuilBaseCore,
                                 public IClassDefStructSelectionClass {
public:
    explicit TContainerSelectionClass(IAvailableOTPsClassContainer* container)
        : FObjectType(container->GetClassObjectType())
    {
        const com::Ptr<IQuilList> properties = container->GetProperties();
        for (int i = 0; properties && i < properties->GetCount(); ++i)
            if (const auto property = properties->Get(i)) FNames << rtl::ToAnsi(property->GetName());
    }

    GUID GetId() override { return TQuilInterfacedObject::GetId(); }
    void SetId(const GUID& id) override { TQuilInterfacedObject::SetId(id); }
    std::int32_t GetOrdinal() override { return 0; }
    void SetOrdinal(std::int32_t) override {}
    QString GetName() override { return QString(); }
    void SetName(const QString&) override {}

    std::int32_t GetObjectType() override { return FObjectType; }
    int GetPropertyCount() override { return static_cast<int>(FNames.size()); }
    QByteArray GetPropertyName(int index) override { return FNames.at(index); }

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IQuilBaseCore, IClassDefStructSelectionClass>(this, iid)) return p;
        return TQuilInterfacedObject::GetInterface(iid);
    }

private:
    std::int32_t FObjectType;
    QList<QByteArray> FNames;
};

// The containers of one list of an available-object-types item, as a selection; nil when empty.
com::Ptr<IQuilList> SelectionOf(IQuilList* containers)
{
    if (!containers || containers->GetCount() == 0) return nullptr;
    const auto selection = Create<TBaseList>();
    for (int i = 0; i < containers->GetCount(); ++i)
        if (const auto container = com::Query<IAvailableOTPsClassContainer>(containers->Get(i)))
            selection->Add(static_cast<IQuilBaseCore*>(New<TContainerSelectionClass>(container.get())));
    return com::Ptr<IQuilList>(selection.get());
}

std::int32_t PackageKindOf(IQuilBaseCore* item)
{
    const auto base = com::Query<IQuilBase>(item);
    const auto package = base ? com::Query<IPackage>(base->GetOwner()) : nullptr;
    return package ? package->GetPackageKind() : 0;
}

bool ContainsNoCase(const QStringList& names, const QString& name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

} // namespace

TOTPsManager::TOTPsManager(IClassDefStruct* classSource, IModelDef* modelDef)
    : FModelDef(modelDef), FClassSource(classSource)
{
}

void* TOTPsManager::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IOTPsManager>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

com::Ptr<IClassDefStruct> TOTPsManager::Build(IQuilList* list)
{
    if (!FClassSource) return nullptr;
    const com::Ptr<IClassDefStruct> result = Create<TClassDefStruct>();
    try {
        FClassSource->CopyTo(result.get());
        PruneToSelectable(result.get());
        CollectClassNames();
        ApplyStopClass();
        ApplyAvailableOTPs(result.get(), list);
    } catch (...) {
        ClearStruct(result.get());
        throw;
    }
    return result;
}

// The class, then the parent of each class as the packages' external class definitions name it. A
// class without a parent may carry the model definition's suffix: the name without it is tried too.
void TOTPsManager::CollectClassNames()
{
    FClassNames.clear();
    if (FClassName.isEmpty()) return;
    const com::Ptr<IQuilList> definitions =
        PackageManager ? PackageManager->GetExtQuilAOClassDefs() : nullptr;
    FClassNames << FClassName;
    QString parent = FindParentClassNameIn(definitions.get(), FClassName);
    const QString suffix = FModelDef ? rtl::FromAnsi(FModelDef->GetAbbrev()) : QString();
    if (parent.isEmpty() && !suffix.isEmpty() && FClassName.size() > suffix.size() &&
        FClassName.endsWith(suffix, Qt::CaseInsensitive)) {
        const QString shortened = FClassName.left(FClassName.size() - suffix.size());
        FClassNames << shortened;
        parent = FindParentClassNameIn(definitions.get(), shortened);
    }
    // A chain that comes back to a name it passed (a damaged package) stops there.
    while (!parent.isEmpty() && !ContainsNoCase(FClassNames, parent)) {
        FClassNames << parent;
        parent = FindParentClassNameIn(definitions.get(), parent);
    }
}

// Drops the classes below the stop class; without it among the classes nothing is dropped.
void TOTPsManager::ApplyStopClass()
{
    if (FStopClassName.isEmpty()) return;
    for (int i = FClassNames.size() - 1; i >= 0; --i) {
        if (FClassNames[i].compare(FStopClassName, Qt::CaseInsensitive) != 0) continue;
        FClassNames.erase(FClassNames.begin(), FClassNames.begin() + i);
        return;
    }
}

// The farthest ancestor first; for each class the system packages, the other packages and then the
// user package, each kind's definitions from the last to the first. A definition takes its
// properties away before it adds its own.
void TOTPsManager::ApplyAvailableOTPs(IClassDefStruct* target, IQuilList* used)
{
    if (!PackageManager) return;
    const auto apply = [&](IQuilList* containers, bool supported) {
        const com::Ptr<IQuilList> selection = SelectionOf(containers);
        const com::Ptr<IClassDefStruct> resolved =
            selection ? FClassSource->BuildFromSelection(selection.get()) : nullptr;
        if (!resolved) return;
        try {
            if (supported)
                target->Merge(resolved.get(), FClassSource.get());
            else
                target->Subtract(resolved.get());
        } catch (...) {
            ClearStruct(resolved.get());
            throw;
        }
        ClearStruct(resolved.get());
    };

    for (int n = FClassNames.size() - 1; n >= 0; --n) {
        const com::Ptr<IQuilList> definitions = PackageManager->FindAvailableOTPs(FClassNames[n]);
        if (!definitions) continue;
        if (used)
            for (int i = 0; i < definitions->GetCount(); ++i)
                used->Add(definitions->Get(i).get());
        for (std::int32_t kind = kSystemPackage; kind <= kUserPackage; ++kind)
            for (int i = definitions->GetCount() - 1; i >= 0; --i) {
                const com::Ptr<IQuilBaseCore> item = definitions->Get(i);
                const auto definition = com::Query<IAvailableOTPs>(item);
                if (!definition || PackageKindOf(item.get()) != kind) continue;
                apply(definition->GetUnSupported().get(), false);
                apply(definition->GetSupported().get(), true);
            }
    }
}

namespace {

com::Ptr<IClassDefStruct> BuildObjectTypeStruct(IClassDefStruct* classSource, IModelDef* modelDef,
                                                const QString& className, const QString& stopClassName)
{
    const auto manager = Create<TOTPsManager>(classSource, modelDef);
    manager->SetClassName(className);
    manager->SetStopClassName(stopClassName);
    return manager->Build(nullptr);
}

} // namespace

void InstallObjectTypeSelections()
{
    ModelBaseServices().BuildObjectTypeStruct = &BuildObjectTypeStruct;
}

void UninstallObjectTypeSelections()
{
    ModelBaseServices().BuildObjectTypeStruct = nullptr;
}
