#include "packages/items/AvailableOTPs.h"

#include "core/QuilLog.h"
#include "scripting/ClassDefStruct.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOProperty.h"

#include <algorithm>

namespace {

com::Ptr<TBaseList> OwnedList(IQuilList* owner, const char* name)
{
    auto list = Create<TBaseList>();
    list->SetName(QString::fromLatin1(name));
    owner->Add(static_cast<IQuilList*>(list.get()));
    return list;
}

// Files object in list unless it is there already.
void FileOnce(TBaseList* list, IQuilBase* object)
{
    if (list->IndexOfId(object->GetId()) < 0) list->Add(object);
}

// Sub-class structures nest a few levels; a damaged structure may nest without end.
constexpr int kMaxDepth = 64;

QString ClassNameOf(IClassDefStruct* classStruct)
{
    const auto classDef = classStruct ? classStruct->GetClassDef() : nullptr;
    return classDef ? classDef->GetName() : QString();
}

QString PropertyNameOf(const rPropertyStruct* entry)
{
    return entry && entry->Property ? entry->Property->GetName() : QString();
}

void DeleteItem(IQuilList* list, int index)
{
    if (const auto item = com::Query<IQuilBase>(list->Get(index))) item->Delete();
}

} // namespace

// ---- members -----------------------------------------------------------------------------------

void TAvailableOTPsFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property("SupportedAvailableOTPs", "{D50DAD1E-368E-4DA3-88F2-BA405428BF36}", QuilAOType::Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAODispatchValueOf(dynamic_cast<TAvailableOTPs*>(object)->GetSupported());
               })
        .Caption("Supported Available OTPs")
        .Attributes({1, 2, 32})
        .ReadOnly();
    r.Property("UnSupportedAvailableOTPs", "{AE1DE04D-8C39-47C0-A5CE-FEB350E8EE4B}", QuilAOType::Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAODispatchValueOf(dynamic_cast<TAvailableOTPs*>(object)->GetUnSupported());
               })
        .Caption("UnSupported Available OTPs")
        .Attributes({1, 2, 32})
        .ReadOnly();
}

void TAvailableOTPsClassContainerFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property(
         "AvailableOTPsOT", "{950645B5-0524-4FCD-828F-DC1DC9CB6162}", QuilAOType::Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(
                 dynamic_cast<TAvailableOTPsClassContainer*>(object)->GetClassObjectType());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             dynamic_cast<TAvailableOTPsClassContainer*>(object)->SetClassObjectType(value.IntValue);
         })
        .Caption("Available OTPs Object Type")
        .Attributes({1, 32});
    r.Property("AvailableOTPsProperties", "{683066A9-4CD9-4BF3-AE34-7AE9353DB58A}", QuilAOType::Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAODispatchValueOf(
                       dynamic_cast<TAvailableOTPsClassContainer*>(object)->GetProperties());
               })
        .Caption("AvailableOTPs Properties")
        .Attributes({1, 2, 32})
        .ReadOnly();
}

// The factories below add no member of their own; their registrars record the factory names.
void TAvailableOTPsClassContainerSupportedFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
}

void TAvailableOTPsClassContainerUnSupportedFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
}

void TAvailableOTPsPropertyFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
}

// ---- the class container -------------------------------------------------------------------------

TAvailableOTPsClassContainer::TAvailableOTPsClassContainer(IQuilBase* owner,
                                                           const QByteArray& scriptClassName)
    : TBase(owner, scriptClassName), FProperties(OwnedList(FOwnedLists.get(), "AvailableOTPsProperties"))
{
}

void* TAvailableOTPsClassContainer::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IAvailableOTPsClassContainer>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

com::Ptr<IQuilList> TAvailableOTPsClassContainer::GetProperties()
{
    return com::Ptr<IQuilList>(FProperties.get());
}

com::Ptr<IQuilBase> TAvailableOTPsClassContainer::CreateNewObjectByFactory(std::int32_t objectType,
                                                                           const QByteArray& factoryName,
                                                                           bool temp, bool init)
{
    if (objectType != PackageObjectType::AvailableOTPsProperty) return nullptr;
    return CreateObjectOfClass(BaseClassOf<TAvailableOTPsProperty>(), temp, init, factoryName);
}

void TAvailableOTPsClassContainer::AddChildToList(IQuilBase* object)
{
    if (object && object->GetObjectType() == PackageObjectType::AvailableOTPsProperty)
        FileOnce(FProperties.get(), object);
}

// ---- the item ------------------------------------------------------------------------------------

TAvailableOTPs::TAvailableOTPs(IQuilBase* owner, const QByteArray& scriptClassName)
    : TPackageLoadableItem(owner, scriptClassName),
      FSupported(OwnedList(FOwnedLists.get(), "SupportedAvailableOTPs")),
      FUnSupported(OwnedList(FOwnedLists.get(), "UnSupportedAvailableOTPs"))
{
    FLoaded = 1;
}

void* TAvailableOTPs::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IAvailableOTPs>(this, iid)) return p;
    return TPackageLoadableItem::GetInterface(iid);
}

com::Ptr<IQuilList> TAvailableOTPs::GetSupported()
{
    return com::Ptr<IQuilList>(FSupported.get());
}

com::Ptr<IQuilList> TAvailableOTPs::GetUnSupported()
{
    return com::Ptr<IQuilList>(FUnSupported.get());
}

com::Ptr<IQuilBase> TAvailableOTPs::CreateNewObjectByFactory(std::int32_t objectType,
                                                             const QByteArray& factoryName, bool temp,
                                                             bool init)
{
    switch (objectType) {
    case PackageObjectType::AvailableOTPsSupported:
        return CreateObjectOfClass(BaseClassOf<TAvailableOTPsClassContainerSupported>(), temp, init,
                                   factoryName);
    case PackageObjectType::AvailableOTPsUnSupported:
        return CreateObjectOfClass(BaseClassOf<TAvailableOTPsClassContainerUnSupported>(), temp, init,
                                   factoryName);
    default:
        return nullptr;
    }
}

void TAvailableOTPs::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    if (object->GetObjectType() == PackageObjectType::AvailableOTPsSupported)
        FileOnce(FSupported.get(), object);
    else if (object->GetObjectType() == PackageObjectType::AvailableOTPsUnSupported)
        FileOnce(FUnSupported.get(), object);
}

// ---- bringing the containers up to date ------------------------------------------------------------

void TAvailableOTPs::UpdateFromClassStructure(IClassDefStruct* reference, IClassDefStruct* edited)
{
    if (!reference || !edited) return;
    const auto current = Create<TClassDefStruct>();
    edited->CopyTo(current.get());
    try {
        Compare(reference, current.get());
    } catch (...) {
        current->Clear();
        throw;
    }
    current->Clear();
    if (const auto package = com::Query<IPackage>(FOwner)) package->MarkPackageModified();
}

void TAvailableOTPs::Compare(IClassDefStruct* reference, IClassDefStruct* current)
{
    const auto references = reference->GetPropertyList();
    const auto currents = current->GetPropertyList();
    for (int i = references->GetCount() - 1; i >= 0; --i) {
        rPropertyStruct* entry = references->Get(i);
        const QString name = PropertyNameOf(entry);
        rPropertyStruct* other = currents->FindByName(name);
        if (!other) {
            if (!DeleteEntry(FSupported.get(), reference, entry))
                Enter(FUnSupported.get(), PackageObjectType::AvailableOTPsUnSupported, reference, entry);
            continue;
        }
        if (entry->Structs && other->Structs) {
            const int count = std::min(entry->Structs->GetCount(), other->Structs->GetCount());
            for (int k = 0; k < count; ++k) {
                const auto a = com::Query<IClassDefStruct>(entry->Structs->Get(k));
                const auto b = com::Query<IClassDefStruct>(other->Structs->Get(k));
                if (a && b) Compare(a.get(), b.get());
            }
        } else if (entry->Struct && other->Struct) {
            Compare(entry->Struct.get(), other->Struct.get());
        }
        currents->Remove(name);
    }
    for (int i = currents->GetCount() - 1; i >= 0; --i)
        Add(current, currents->Get(i));
}

void TAvailableOTPs::Add(IClassDefStruct* classStruct, rPropertyStruct* entry)
{
    if (DeleteEntry(FUnSupported.get(), classStruct, entry)) return;
    Enter(FSupported.get(), PackageObjectType::AvailableOTPsSupported, classStruct, entry);
    if (!entry->Struct) return;
    const auto properties = entry->Struct->GetPropertyList();
    for (int i = properties->GetCount() - 1; i >= 0; --i)
        Add(entry->Struct.get(), properties->Get(i));
}

void TAvailableOTPs::DropSubClassContainers(rPropertyStruct* entry, int depth)
{
    if (!entry || !entry->Struct || depth > kMaxDepth) return;
    const QString subClass = ClassNameOf(entry->Struct.get());
    for (TBaseList* list : {FSupported.get(), FUnSupported.get()})
        for (int i = list->GetCount() - 1; i >= 0; --i)
            if (list->Get(i)->GetName() == subClass) DeleteItem(list, i);
    const auto properties = entry->Struct->GetPropertyList();
    for (int i = 0; i < properties->GetCount(); ++i)
        DropSubClassContainers(properties->Get(i), depth + 1);
}

bool TAvailableOTPs::DeleteEntry(TBaseList* list, IClassDefStruct* classStruct, rPropertyStruct* entry)
{
    DropSubClassContainers(entry, 0);
    const auto container =
        com::Query<IAvailableOTPsClassContainer>(list->FindByName(ClassNameOf(classStruct)));
    if (!container) return false;
    const auto properties = container->GetProperties();
    const int index = properties->IndexOfName(PropertyNameOf(entry));
    if (index < 0) return false;
    DeleteItem(properties.get(), index);
    return true;
}

void TAvailableOTPs::Enter(TBaseList* list, std::int32_t containerType, IClassDefStruct* classStruct,
                           rPropertyStruct* entry)
{
    DropSubClassContainers(entry, 0);
    const QString className = ClassNameOf(classStruct);
    auto container = com::Query<IQuilBase>(list->FindByName(className));
    if (!container) {
        container = CreateNewObjectInternal(containerType, false, true);
        container->SetName(className);
        const auto classDef = classStruct->GetClassDef();
        const std::int32_t objectType = classDef ? classDef->GetObjectType() : 0;
        if (objectType == 0)
            GlobalLog->AddMessage(
                QStringLiteral("ClassDef.BaseTemplate = nil u tridy %1. Mozna neni definovana dedicnost.")
                    .arg(className),
                QString(), PackageLogCategory, kLogHint, 0, true);
        if (const auto typed = com::Query<IAvailableOTPsClassContainer>(container))
            typed->SetClassObjectType(objectType);
    }
    const auto property =
        container->CreateNewObjectInternal(PackageObjectType::AvailableOTPsProperty, false, true);
    if (property) property->SetName(PropertyNameOf(entry));
}
