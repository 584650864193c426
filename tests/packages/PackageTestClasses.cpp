#include "PackageTestClasses.h"

#include "model/FormatterTBaseXML.h"
#include "packages/PackageFile.h"
#include "packages/PackageServices.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOListProxy.h"
#include "scripting/QuilAOManager.h"
#include "scripting/QuilAOProperty.h"

#include "platform/com/Guid.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>

#include <libxml/tree.h>

namespace packagetest {

GUID G(const QString& text)
{
    GUID id;
    com::TryParseGuid(text, id);
    return id;
}

QString SeriesId(char series, int n)
{
    return QStringLiteral("{") + QLatin1Char(series) +
           QStringLiteral("0000000-0000-0000-0000-%1}").arg(n, 12, 10, QLatin1Char('0'));
}

void EnsureScripting()
{
    static bool done = false;
    if (done) return;
    done = true;
    CreateGlobalQuilAOManager();
    RegisterQuilAOListProxy();
}

void TRecordingHistory::RecordChange(IQuilBase* object)
{
    static const char* const kKinds[] = {"None", "New", "Modify", "Delete"};
    const std::uint8_t kind = object->GetHistoryAction();
    Calls << QString::fromLatin1(kind < 4 ? kKinds[kind] : "Other") + QLatin1Char(' ') + object->GetName();
}

// ---- factories -----------------------------------------------------------------------------------

namespace {

TTreePackageItem* TreeItem(TQuilAO* object)
{
    return dynamic_cast<TTreePackageItem*>(object);
}

} // namespace

void TTestTreeItemFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property(
         "Caption", "{5A000000-0000-0000-0000-000000000001}", QuilAOType::WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(TreeItem(object)->GetCaption());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             TreeItem(object)->SetCaption(QuilAOVariantText(value));
         })
        .Attributes({1, PackagePassAttribute::FirstPass});
    r.Property(
         "Parent", "{5A000000-0000-0000-0000-000000000002}", QuilAOType::Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAODispatchValue(com::Query<IDispatch>(TreeItem(object)->GetParent()).get());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             TreeItem(object)->SetParentDirect(com::Query<IQuilBase>(value.DispatchValue).get());
         })
        .Attributes({1, 4, PackagePassAttribute::FirstPass});
}

void TTestFolderFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property("Description", "{5A000000-0000-0000-0000-000000000003}", QuilAOType::WideString)
        .Dynamic()
        .Attributes({1});
}

void TTestScriptFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property("Category", "{5A000000-0000-0000-0000-000000000004}", QuilAOType::WideString)
        .Dynamic()
        .Attributes({1, PackagePassAttribute::SecondPass});
    r.Property("Source", "{5A000000-0000-0000-0000-000000000005}", QuilAOType::WideString)
        .Dynamic()
        .Attributes({1});
}

// ---- the manager -----------------------------------------------------------------------------------

TTestPackageManager::TTestPackageManager()
    : TRootBase(nullptr, QByteArray()), Sender(new TRecordingSender), History(new TRecordingHistory),
      Packages(Create<TBaseList>())
{
    NewId();
    FOwnedLists->Add(Packages.get());
    SetHistoryManager(History.get());
}

void* TTestPackageManager::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPackageManager>(this, iid)) return p;
    return TRootBase::GetInterface(iid);
}

com::Ptr<IQuilBase> TTestPackageManager::CreateNewObjectByFactory(std::int32_t objectType,
                                                                  const QByteArray& factoryName, bool temp,
                                                                  bool init)
{
    if (objectType != PackageObjectType::Package) RaiseCannotCreateInternal(objectType);
    return CreateObjectOfClass(BaseClassOf<TTestPackage>(), temp, init, factoryName);
}

com::Ptr<IQuilBase> TPhaseManager::CreateNewObjectByFactory(std::int32_t objectType,
                                                            const QByteArray& factoryName, bool temp,
                                                            bool init)
{
    if (objectType == PackageObjectType::Package)
        return CreateObjectOfClass(BaseClassOf<TPackageFile>(), temp, init, factoryName);
    return TTestPackageManager::CreateNewObjectByFactory(objectType, factoryName, temp, init);
}

void TTestPackageManager::AddChildToList(IQuilBase* object)
{
    if (object->GetObjectType() == PackageObjectType::Package)
        Packages->Add(object);
    else
        HandedOver << object->GetName();
}

TTestPackage* TTestPackageManager::AddPackage(const QString& name, const GUID& id)
{
    const auto package = CreateNewObjectInternal(PackageObjectType::Package, false, false);
    package->SetName(name);
    package->SetId(id);
    return dynamic_cast<TTestPackage*>(package->AsObject());
}

void TTestPackageManager::ReleaseAll()
{
    ReleaseTree();
}

// ---- packages ----------------------------------------------------------------------------------------

TTestPackage::TTestPackage(IQuilBase* owner, const QByteArray& scriptClassName)
    : TBase(owner, scriptClassName), Items(Create<TBaseList>())
{
    FOwnedLists->Add(Items.get());
}

void* TTestPackage::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPackage, IPackageLoadableItem>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

com::Ptr<IQuilBase> TTestPackage::CreateNewObjectByFactory(std::int32_t objectType,
                                                           const QByteArray& factoryName, bool temp,
                                                           bool init)
{
    if (objectType == kFolderType)
        return CreateObjectOfClass(BaseClassOf<TTestFolder>(), temp, init, factoryName);
    if (objectType == kScriptType)
        return CreateObjectOfClass(BaseClassOf<TTestScript>(), temp, init, factoryName);
    RaiseCannotCreateInternal(objectType);
    return nullptr;
}

bool TTestPackage::IsReadOnly()
{
    return IsPackageReadOnly(FileReadOnly, System);
}

namespace {

QString IdText(xmlNodePtr element)
{
    for (xmlNodePtr child = element->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, BAD_CAST "Id"))
            return XmlElementText(child).trimmed().toUpper();
    return QString();
}

// The items: the elements on the third level of the document.
std::vector<xmlNodePtr> ItemElements(_xmlDoc* document)
{
    std::vector<xmlNodePtr> items;
    const xmlNodePtr root = xmlDocGetRootElement(document);
    for (xmlNodePtr list = root ? root->children : nullptr; list; list = list->next)
        for (xmlNodePtr item = list->children; item && list->type == XML_ELEMENT_NODE; item = item->next)
            if (item->type == XML_ELEMENT_NODE) items.push_back(item);
    return items;
}

} // namespace

bool TTestPackage::LoadItem(IQuilBase* item)
{
    ++LoadItemCalls;
    const auto formatter = Create<TFormatterTBaseXML>();
    formatter->LoadFromText(Xml);
    const QString id = com::GuidToString(item->GetId());
    const QByteArray type = QByteArray::number(item->GetObjectType());
    for (xmlNodePtr element : ItemElements(formatter->GetDocument())) {
        xmlChar* objectType = xmlGetProp(element, BAD_CAST "ObjectType");
        const bool sameType = objectType && type == reinterpret_cast<const char*>(objectType);
        xmlFree(objectType);
        if (!sameType || IdText(element) != id) continue;
        formatter->DeserializeNodeInto(com::Query<IQuilBaseSerializable>(item).get(), element);
        return true;
    }
    return false;
}

void TTestPackage::ReadItems()
{
    const auto formatter = Create<TFormatterTBaseXML>();
    formatter->LoadFromText(Xml);
    for (xmlNodePtr element : ItemElements(formatter->GetDocument()))
        formatter->ReadRootObject(static_cast<IQuilBaseSerializable*>(this), element);
}

// ---- items ---------------------------------------------------------------------------------------

void TTestScript::Load()
{
    if (IsLoaded()) return;
    const auto package = com::Query<IPackage>(FOwner);
    if (package && FLoadState == 2) package->LoadItem(Self());
    TTestTreeItem::Load();
}

bool TTestScript::IsStoredProperty(IQuilAOProperty* property)
{
    if (!OwnerReadsInPasses()) return TTestTreeItem::IsStoredProperty(property);
    const QString name = property->GetName();
    const bool first = property->HasAttribute(PackagePassAttribute::FirstPass);
    const bool second = property->HasAttribute(PackagePassAttribute::SecondPass);
    switch (FLoadState) {
    case 1:
        return name == QLatin1String("Name") || name == QLatin1String("Id") || first;
    case 8:
        return second && !first;
    case 10:
        return property->HasAttribute(PackagePassAttribute::Stored) && !first && !second;
    default:
        return false;
    }
}

void PackageFileFixture::SetUp()
{
    EnsureScripting();
    RegisterPackageItemClass(kFolderType, &BaseClassOf<TTestFolder>());
    RegisterPackageItemClass(kScriptType, &BaseClassOf<TTestScript>());
    Folder = testsupport::TempPath(QStringLiteral("packages"));
    QDir().mkpath(Folder);
}

void PackageFileFixture::TearDown()
{
    for (const auto& manager : Managers)
        manager->ReleaseAll();
    UnregisterPackageItemClass(kFolderType);
    UnregisterPackageItemClass(kScriptType);
}

com::Ptr<TPhaseManager> PackageFileFixture::NewManager()
{
    auto manager = Create<TPhaseManager>();
    Managers.push_back(manager);
    return manager;
}

com::Ptr<TPackageFile> PackageFileFixture::AddPackageFile(TPhaseManager* manager, const QString& name,
                                                          const QString& id, const QString& folder,
                                                          const QString& fileName)
{
    auto package = Create<TPackageFile>(static_cast<IQuilBase*>(manager), QByteArray());
    package->SetId(G(id));
    package->SetName(name);
    package->SetFolder(folder.isEmpty() ? Folder + QLatin1Char('/') : folder);
    package->SetFileName(fileName);
    manager->Packages->Add(static_cast<IQuilBase*>(package.get()));
    return package;
}

com::Ptr<TFolderManager> StartFolderManager(const QString& folder)
{
    auto manager = Create<TFolderManager>(nullptr, QByteArray());
    manager->SystemFolder = testsupport::TempPath(folder + QStringLiteral("/System"));
    manager->UserFolder = testsupport::TempPath(folder + QStringLiteral("/User"));
    PackageManager = com::Ptr<IPackageManager>(static_cast<IPackageManager*>(manager.get()));
    return manager;
}

com::Ptr<IPackage> UserPackageOf(TFolderManager* manager)
{
    return com::Query<IPackage>(manager->GetPackages()->GetById(G(kUserId)));
}

void StopFolderManager(const com::Ptr<TFolderManager>& manager)
{
    PackageManager = nullptr;
    manager->Remove(static_cast<IQuilBase*>(manager.get()));
    manager->ReleaseTree();
}

} // namespace packagetest
