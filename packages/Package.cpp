#include "packages/Package.h"

#include "core/BaseList.h"
#include "core/QuilLog.h"
#include "model/NameSuffix.h"
#include "model/RootBaseIntf.h"
#include "packages/NullPackage.h"
#include "packages/PackageManagerIntf.h"
#include "packages/PackageServices.h"
#include "packages/ProtoTypeList.h"
#include "packages/items/Template.h"
#include "packages/persistence/PackageFormatterProxy.h"
#include "scripting/InterfacedIntegerList.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOProperty.h"

#include "platform/com/Guid.h"

#include <set>

namespace {

constexpr std::uint8_t kPackageNotification = 21;
constexpr std::uint8_t kStageBegin = 14;
constexpr std::uint8_t kStageEnd = 15;
constexpr std::int32_t kModifiedCode = 1;
constexpr std::int32_t kCompletedCode = 2;
constexpr std::int32_t kStageCodeBase = 131;

TPackageStartLogWriter& StartLogWriter()
{
    static TPackageStartLogWriter writer = nullptr;
    return writer;
}

void StartLog(const QString& line)
{
    if (const auto writer = StartLogWriter()) writer(line);
}

// An item of a kind this version cannot make: read so that the rest of the file can be read, then
// dropped by the package instead of being filed.
struct ISkippedPackageItem : virtual IUnknown {
    ZMR_INTERFACE("{5E7C2A90-3B1D-4C8E-A6F4-2D9B8E1C7A05}")
    virtual std::int32_t GetSkippedType() = 0;
};

class TSkippedPackageItem : public TBase, public virtual ISkippedPackageItem {
public:
    TSkippedPackageItem(IQuilBase* owner, const QByteArray& scriptClassName) : TBase(owner, scriptClassName)
    {
    }
    std::int32_t GetObjectType() override { return FType; }
    QString GetObjectTypeName() override { return QStringLiteral("Unsupported package item"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    std::int32_t GetSkippedType() override { return FType; }
    // Nothing of it is kept, so it reads no property beyond its identity.
    bool IsStoredProperty(IQuilAOProperty* property) override
    {
        const QString name = property->GetName();
        return name == QLatin1String("Name") || name == QLatin1String("Id");
    }
    std::int32_t FType = 0;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<ISkippedPackageItem>(this, iid)) return p;
        return TBase::GetInterface(iid);
    }
};

com::Ptr<IQuilList> AsList(const com::Ptr<TBaseList>& list)
{
    return com::Ptr<IQuilList>(list.get());
}

com::Ptr<TBaseList> NewList(const char* name)
{
    auto list = Create<TBaseList>();
    list->SetName(QString::fromLatin1(name));
    return list;
}

TPackage* PackageOf(TQuilAO* object)
{
    return dynamic_cast<TPackage*>(object);
}

com::Ptr<IPackage> PackageOfItem(IUnknown* item)
{
    return com::Query<IPackage>(item);
}

// The default names of the kinds whose base names the package numbers itself.
QString DefaultNameOfKind(std::int32_t objectType)
{
    switch (objectType) {
    case PackageObjectType::ScriptFolder:
        return QStringLiteral("Folder");
    case PackageObjectType::Script:
        return QStringLiteral("Script");
    case PackageObjectType::Macro:
        return QStringLiteral("Macro");
    case PackageObjectType::Template:
        return QStringLiteral("Template");
    default:
        return QString();
    }
}

bool IsPrototypeKind(IPackageManager* manager, std::int32_t objectType)
{
    const auto prototypes = manager ? com::Query<IProtoTypeListS>(manager->GetPrototypes()) : nullptr;
    return prototypes && prototypes->FindClass(objectType);
}

template <com::Ptr<IQuilList> (TPackage::*Getter)()>
void ListGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAODispatchValueOf((PackageOf(object)->*Getter)());
}

template <bool (TPackage::*Getter)()> void FlagGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOBooleanValue((PackageOf(object)->*Getter)());
}

template <void (TPackage::*Setter)(bool)>
void FlagSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (PackageOf(object)->*Setter)(value.BooleanValue());
}

} // namespace

void SetPackageStartLogWriter(TPackageStartLogWriter writer)
{
    StartLogWriter() = writer;
}

EDuplPackageId::EDuplPackageId(const QString& text, IQuilBase* package)
    : EQuilException(text, QString(), PackageLogCategory, 4, 0), FPackage(package)
{
}

// ---- members -----------------------------------------------------------------------------------

void TPackageFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    using namespace QuilAOType;
    // A list property: read-only unless the table says it has no setter but stays writable.
    const auto list = [&r](const char* name, const char* guid, const char* caption,
                           TQuilAOPropertyGetter getter, std::initializer_list<std::int32_t> codes,
                           bool readOnlyFlag) {
        auto entry = r.Property(QString::fromLatin1(name), QString::fromLatin1(guid), Dispatch, getter);
        entry.Caption(QString::fromLatin1(caption)).Attributes(codes);
        if (readOnlyFlag) entry.ReadOnly();
    };
    const auto flag = [&r](const char* name, const char* guid, const char* caption,
                           TQuilAOPropertyGetter getter, TQuilAOPropertySetter setter,
                           std::initializer_list<std::int32_t> codes, bool readOnlyFlag = false) {
        auto entry =
            r.Property(QString::fromLatin1(name), QString::fromLatin1(guid), Boolean, getter, setter);
        entry.Caption(QString::fromLatin1(caption)).Attributes(codes);
        if (readOnlyFlag) entry.ReadOnly();
    };

    r.Property(
         "Description", "{14873996-B361-4374-80C0-D579C451444D}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(PackageOf(object)->GetDescription());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             PackageOf(object)->SetDescription(QuilAOVariantText(value));
         })
        .Caption("Description")
        .Attributes({1, 20});
    r.Property(
         "Version", "{7A19C292-5DF0-4282-BE66-1AA72020BA8D}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(PackageOf(object)->GetVersion());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             PackageOf(object)->SetVersion(QuilAOVariantText(value));
         })
        .Caption("Version")
        .Attributes({1, 20});
    flag("Basic", "{0C9E531A-244D-4718-B3C9-017EEED49F69}", "Basic", &FlagGetter<&TPackage::GetBasic>,
         &FlagSetter<&TPackage::SetBasic>, {1, 7});
    flag("DontLoad", "{56792565-D669-4863-B27E-CEDD60B33A16}", "Don't Load",
         &FlagGetter<&TPackage::GetDontLoad>, &FlagSetter<&TPackage::SetDontLoad>, {1, 7});
    r.Property("ModelTypes", "{79835380-5E81-4181-BBDE-362AB7A0281C}", List,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAOVariant();
                   value.Type = List;
                   value.ListValue = PackageOf(object)->GetModelTypes();
               })
        .Caption("Model Types")
        .Attributes({1, 7});
    // The stored value sets it; scripts see it read-only.
    flag("System", "{C07CC2BF-C1EF-4281-8899-133A416D46AA}", "System Package",
         &FlagGetter<&TPackage::GetSystem>, &FlagSetter<&TPackage::SetSystem>, {1, 7}, true);
    flag("AutoIncrementVersion", "{4B23B56B-EBE2-4EE9-87D2-54D12A6BF295}",
         "Automatically Increment Version after Saving File", &FlagGetter<&TPackage::GetAutoIncrementVersion>,
         &FlagSetter<&TPackage::SetAutoIncrementVersion>, {1, 20});
    r.Property(
         "Language", "{5C254E6A-620E-458D-A873-C95CEA7176A2}", String,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOStringValue(PackageOf(object)->GetLanguage());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             PackageOf(object)->SetLanguage(QuilAOVariantText(value));
         })
        .Caption("Language")
        .Attributes({1, 16});
    flag("MultiDBPlatform", "{BCA4860B-C0B7-489A-9BD1-F15E567CF154}", "MultiDBPlatform",
         &FlagGetter<&TPackage::GetMultiDBPlatform>, &FlagSetter<&TPackage::SetMultiDBPlatform>, {1, 7});
    list("ScriptFolders", "{883B9C59-5EBB-45BF-B90C-60C81F3B30F7}", "Script Folders",
         &ListGetter<&TPackage::GetScriptFolders>, {1, 2, 16, 32}, true);
    list("Dependencies", "{B9ED8CE1-34D9-4D6F-8AE9-253C23866F03}", "Package Dependencies",
         &ListGetter<&TPackage::GetDependencies>, {1, 2, 4, 7, 32, 36}, true);
    list("Scripts", "{59746089-9BF6-4268-A8F3-E874B4CCE3F2}", "Scripts", &ListGetter<&TPackage::GetScripts>,
         {1, 2, 16, 32}, false);
    list("Objects", "{2C5FF6D5-3B8A-4AAE-B338-A1C02E614FC4}", "Objects", &ListGetter<&TPackage::GetObjects>,
         {1, 2, 16, 32}, true);
    list("QuilAOFactoryDefs", "{620140AE-DD93-4C54-B6F9-EDC2F94AD983}", "Class Definitions",
         &ListGetter<&TPackage::GetQuilAOFactoryDefs>, {1, 2, 31, 32}, true);
    list("PartialFormDefs", "{9DF76B5D-50A6-4A6F-AEF3-167E8BA0A129}", "Forms Definitions",
         &ListGetter<&TPackage::GetPartialFormDefs>, {1, 2, 16, 32}, true);
    list("TemplateLinks", "{8F8E6144-0524-4EB0-8D27-8E157940748C}", "External Class Definition Associations",
         &ListGetter<&TPackage::GetTemplateLinks>, {1, 2, 32}, true);
    list("CustomEODefs", "{6C6DA1BD-081B-468C-A9D9-035D0BEC1917}", "Custom Edit Object Definitions",
         &ListGetter<&TPackage::GetCustomEODefs>, {2, 31}, true);
    list("Extensions", "{F5FF3DD9-47F8-4804-B55D-A9CFBFBF2666}", "Package Extensions",
         &ListGetter<&TPackage::GetExtensions>, {1, 2, 4, 7, 32, 36}, true);
    list("ExtQuilAOClassDefs", "{CAEB6D8A-F1E8-4BDF-A20D-E93F3A3291D5}", "External Class Definitions",
         &ListGetter<&TPackage::GetQuilAOFactoryDefs>, {1, 2, 32}, true);
    list("Layouts", "{B605F8C6-48F2-45E6-B376-6AAD47859F7C}", "HTML Layouts",
         &ListGetter<&TPackage::GetLayouts>, {1, 2, 16, 32}, false);
    r.Property(
         "VisibilityParent", "{15EA2982-A068-41B4-A18A-E1BB91D637C6}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value =
                 QuilAODispatchValue(com::Query<IDispatch>(PackageOf(object)->GetVisibilityParent()).get());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             PackageOf(object)->SetVisibilityParent(com::Query<IQuilBase>(value.DispatchValue).get());
         })
        .Caption("Visibility Parent")
        .Attributes({1, 4, 7});
    list("Models", "{C92D2D19-8DFC-4FA0-8260-EA88460224CC}", "Models", &ListGetter<&TPackage::GetModelDefs>,
         {1, 2, 4, 7, 23, 25}, false);
    list("DefaultValuesContainers", "{9FA65837-0299-476A-B69D-DBA7A84827DC}", "Default Values Containers",
         &ListGetter<&TPackage::GetDefaultValuesContainers>, {1, 2, 32}, true);
    list("ConvertorRules", "{16D29D66-C373-46B9-AAC7-88C306F1FC98}", "Convert Rules",
         &ListGetter<&TPackage::GetConvertorRules>, {1, 2, 16, 32}, false);
    list("AvailableOTPs", "{BD670378-2F4A-488E-84D8-92FD2A448B79}", "AvailableOTPs",
         &ListGetter<&TPackage::GetAvailableOTPs>, {1, 2, 16, 32}, true);
    list("Macros", "{3E5C101E-2BDA-42CE-9D94-8E5A70AE5114}", "Macros", &ListGetter<&TPackage::GetMacros>,
         {1, 2, 16, 32}, false);
    list("Templates", "{E6AB3A87-6513-48BE-9C83-F8AFECEB6974}", "Templates",
         &ListGetter<&TPackage::GetTemplates>, {1, 2, 16, 32}, true);
    list("SubDictionaries", "{F98CE98B-44CE-4D5F-9B09-35A1505353D8}", "SubDictionaries",
         &ListGetter<&TPackage::GetSubDictionaries>, {1, 2, 7}, true);
    list("KeyWords", "{D87D32DC-A1FA-4F81-B81D-F811258D0FAE}", "KeyWords",
         &ListGetter<&TPackage::GetKeyWords>, {1, 2, 7}, true);
    list("DictionarySettings", "{A09730CA-2DE2-4A71-B39C-A3EFCA99B7ED}", "Dictionary Settings",
         &ListGetter<&TPackage::GetDictionarySettings>, {1, 2, 7}, true);
}

// ---- construction ----------------------------------------------------------------------------------

TPackage::TPackage(IQuilBase* owner, const QByteArray& scriptClassName)
    : TBase(owner, scriptClassName), FNameProvider(std::make_unique<TObjectNameProvider>())
{
    FScriptFolders = NewList("ScriptFolderList");
    FScripts = NewList("ScriptList");
    FMacros = NewList("ScriptList");
    FTemplates = NewList("Templates");
    FForms = NewList("FormList");
    FModelDefs = NewList("ModelDef");
    FExtQuilAOClassDefs = NewList("QuilAOMemeberList");
    FObjects = NewList("Object list");
    FTemplateLinks = NewList("Template links");
    FDefaultValuesContainers = NewList("Default values containers");
    FAvailableOTPs = NewList("AvailableOTPs");
    FQuilAOExtensions = NewList("QuilAO extensions");
    FCustomEODefs = NewList("Custom EO definitions");
    FDependencies = NewList("Package dependencies");
    FExtensions = NewList("Package extensions");
    FSubDictionaries = NewList("Subdictionaries");
    FKeyWords = NewList("KeyWords");
    FDictionarySettings = NewList("DictionarySettings");
    FParentPackages = NewList("Parent packages");
    FChildPackages = NewList("Child packages");
    FLayouts = NewList("Layouts");
    FConvertorRules = NewList("ConvertorRules");
    FDependentChildren = NewList("Dependent children packages");
    FModels = NewList("Models");
    FModelTypes = Create<TInterfacedIntegerList>();

    for (const auto& owned :
         {FScriptFolders, FScripts, FMacros, FTemplates, FForms, FExtQuilAOClassDefs, FObjects,
          FTemplateLinks, FDefaultValuesContainers, FAvailableOTPs, FQuilAOExtensions, FCustomEODefs,
          FSubDictionaries, FKeyWords, FDictionarySettings, FLayouts, FConvertorRules})
        FOwnedLists->Add(static_cast<IQuilList*>(owned.get()));
    for (const auto& linked : {FDependencies, FExtensions, FModels})
        FNotOwnedLists->Add(static_cast<IQuilList*>(linked.get()));
}

TPackage::~TPackage()
{
    if (FFormatterProxy) FFormatterProxy->DetachPackage();
}

void* TPackage::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPackage, _IPackage, IPackageLoadableItem, IModelVisibilitySupport,
                                     IQuilBasePartiallySerializable>(this, iid))
        return p;
    return TBase::GetInterface(iid);
}

void TPackage::ReleaseReferences()
{
    // Packages refer to each other both ways; these lists are in no list of lists.
    FParentPackages->Clear();
    FChildPackages->Clear();
    FDependentChildren->Clear();
    FModelDefs->Clear();
    FVisibilityParent = nullptr;
    if (FFormatterProxy) {
        FFormatterProxy->DetachPackage();
        FFormatterProxy = nullptr;
    }
    TBase::ReleaseReferences();
}

// ---- the manager -------------------------------------------------------------------------------------

com::Ptr<IPackageManager> TPackage::Manager()
{
    const auto root = GetRoot();
    return com::Query<IPackageManager>(root);
}

void TPackage::SendPackageMessage(std::int32_t code)
{
    const auto manager = Manager();
    const auto sender = manager ? manager->GetMessageSender() : nullptr;
    if (!sender) return;
    const auto rootBase = com::Query<IQuilRootBase>(manager);
    const GUID senderKey = rootBase ? rootBase->GetSenderKey() : com::NullGuid;
    sender->ObjectMessage(senderKey, FBaseId, FOwner ? FOwner->GetId() : com::NullGuid, FBaseId,
                          PackageObjectType::Package, kPackageNotification, code);
}

namespace {

// Pairs SetLoading(true) with SetLoading(false), also when a read raises.
class TLoadingScope {
public:
    explicit TLoadingScope(com::Ptr<IPackageManager> manager) : FManager(std::move(manager))
    {
        if (FManager) FManager->SetLoading(true);
    }
    ~TLoadingScope()
    {
        if (FManager) FManager->SetLoading(false);
    }
    TLoadingScope(const TLoadingScope&) = delete;
    TLoadingScope& operator=(const TLoadingScope&) = delete;

private:
    com::Ptr<IPackageManager> FManager;
};

} // namespace

// ---- load states -------------------------------------------------------------------------------------

void TPackage::StepLoadState()
{
    switch (FLoadState) {
    case 0:
        FLoadState = 1;
        break;
    case 1:
        FLoadState = 2;
        break;
    case 2:
        FLoadState = 6;
        break;
    case 6:
        FLoadState = 7;
        break;
    case 7:
        FLoadState = 8;
        break;
    case 8:
        FLoadState = 9;
        break;
    case 9:
        FLoadState = 10;
        break;
    case 10:
        FLoadState = 11;
        break;
    default:
        break;
    }
}

void TPackage::SetLoadState(std::int32_t state)
{
    FLoadState = state;
    MarkPackageModified();
    FEnabled = 1;
}

com::Ptr<IPackageFormatterProxy> TPackage::EnsureProxyForReading()
{
    if (!FFormatterProxy) {
        const auto file = com::Query<IPackageFile>(Self());
        if (file && IsBinaryPackageFileName(file->GetFileName()))
            FFormatterProxy = Create<TPackageFormatterProxyBIN>(static_cast<IPackage*>(this));
        else
            FFormatterProxy = Create<TPackageFormatterProxyXML>(static_cast<IPackage*>(this));
    }
    return FFormatterProxy;
}

bool TPackage::LoadUpTo(std::int32_t target)
{
    const com::Ptr<IQuilBase> keep(Self());
    const TLoadingScope loading(Manager());
    bool read = false;
    while (FLoadState < target) {
        const std::int32_t before = FLoadState;
        const GUID stage = com::CreateGuid();
        const auto manager = Manager();
        const auto sender = manager ? manager->GetMessageSender() : nullptr;
        const auto rootBase = com::Query<IQuilRootBase>(manager);
        const GUID senderKey = rootBase ? rootBase->GetSenderKey() : com::NullGuid;
        const auto announce = [&](std::uint8_t marker) {
            if (sender)
                sender->ObjectMessage(senderKey, FBaseId, FOwner ? FOwner->GetId() : com::NullGuid, stage,
                                      PackageObjectType::Package, marker, target + kStageCodeBase);
        };
        announce(kStageBegin);
        try {
            EnsureProxyForReading()->LoadObject(Self());
        } catch (...) {
            FLoadState = before;
            announce(kStageEnd);
            throw;
        }
        announce(kStageEnd);
        read = true;
        // A state outside the steps does not move: stop instead of reading for ever.
        if (FLoadState == before) break;
    }
    if (FLoadState == 10) FLoadState = 11;
    return read;
}

void TPackage::LoadFully()
{
    for (;;) {
        if (FLoadState > 8) {
            if (LoadUpTo(10)) SendPackageMessage(kCompletedCode);
            return;
        }
        std::int32_t next;
        switch (FLoadState) {
        case 0:
            next = 1;
            break;
        case 1:
            next = 2;
            break;
        case 2:
            next = 6;
            break;
        case 6:
            next = 7;
            break;
        default:
            next = FLoadState + 1;
            break;
        }
        if (!LoadUpTo(next)) return;
    }
}

void TPackage::Load()
{
    if (!FDontLoad) LoadFully();
}

void TPackage::LoadExtQuilAOClassDefs()
{
    LoadUpTo(6);
}

void TPackage::LoadBasicContents()
{
    LoadUpTo(8);
    const auto manager = Manager();
    const auto all = manager ? manager->GetAvailableOTPs() : nullptr;
    if (!all) return;
    for (int i = 0; i < FAvailableOTPs->GetCount(); ++i) {
        const auto item = FAvailableOTPs->Get(i);
        if (item && all->IndexOfId(item->GetId()) < 0) all->Add(item.get());
    }
}

void TPackage::LoadScripts()
{
    const TLoadingScope loading(Manager());
    EnsureProxyForReading()->LoadScripts();
}

void TPackage::LoadModelDefinitions()
{
    const TLoadingScope loading(Manager());
    EnsureProxyForReading()->LoadModelDefinitions();
}

bool TPackage::LoadItem(IQuilBase* item)
{
    return EnsureProxyForReading()->LoadObject(item);
}

bool TPackage::IsStoredProperty(IQuilAOProperty* property)
{
    if (FSaving) return TBase::IsStoredProperty(property);
    switch (FLoadState) {
    case 1: {
        const QString name = property->GetName();
        return name == QLatin1String("Name") || name == QLatin1String("Id") || property->HasAttribute(7);
    }
    case 6: {
        const QString name = property->GetName();
        return name == QLatin1String("ExtQuilAOClassDefs") || name == QLatin1String("TemplateLinks") ||
               name == QLatin1String("DefaultValuesContainers") || name == QLatin1String("QuilAOFactoryDefs");
    }
    case 8:
        return property->HasAttribute(16);
    case 10:
        return property->HasAttribute(1) && property->HasAttribute(20);
    default:
        return false;
    }
}

// ---- modified, read-only --------------------------------------------------------------------------

void TPackage::MarkPackageModified()
{
    if (FModifiedPackage) return;
    FModifiedPackage = 1;
    SendPackageMessage(kModifiedCode);
}

bool TPackage::IsReadOnly()
{
    return IsPackageReadOnly(FFileReadOnly, FSystem);
}

void TPackage::SetLanguage(const QString& language)
{
    FLanguage = language.left(9);
}

// ---- lists ---------------------------------------------------------------------------------------------

com::Ptr<IQuilList> TPackage::GetDependencies()
{
    return AsList(FDependencies);
}
com::Ptr<IQuilList> TPackage::GetExtensions()
{
    return AsList(FExtensions);
}
com::Ptr<IQuilList> TPackage::GetScriptFolders()
{
    return AsList(FScriptFolders);
}
com::Ptr<IQuilList> TPackage::GetScripts()
{
    return AsList(FScripts);
}
com::Ptr<IQuilList> TPackage::GetMacros()
{
    return AsList(FMacros);
}
com::Ptr<IQuilList> TPackage::GetTemplates()
{
    return AsList(FTemplates);
}
com::Ptr<IQuilList> TPackage::GetQuilAOFactoryDefs()
{
    return AsList(FExtQuilAOClassDefs);
}
com::Ptr<IQuilList> TPackage::GetPartialFormDefs()
{
    return AsList(FForms);
}
com::Ptr<IQuilList> TPackage::GetObjects()
{
    return AsList(FObjects);
}
com::Ptr<IQuilList> TPackage::GetCustomEODefs()
{
    return AsList(FCustomEODefs);
}
com::Ptr<IQuilList> TPackage::GetTemplateLinks()
{
    return AsList(FTemplateLinks);
}
com::Ptr<IQuilList> TPackage::GetQuilAOExtensions()
{
    return AsList(FQuilAOExtensions);
}
com::Ptr<IQuilList> TPackage::GetDefaultValuesContainers()
{
    return AsList(FDefaultValuesContainers);
}
com::Ptr<IQuilList> TPackage::GetAvailableOTPs()
{
    return AsList(FAvailableOTPs);
}
com::Ptr<IQuilList> TPackage::GetLayouts()
{
    return AsList(FLayouts);
}
com::Ptr<IQuilList> TPackage::GetConvertorRules()
{
    return AsList(FConvertorRules);
}
com::Ptr<IQuilList> TPackage::GetParentPackages()
{
    return AsList(FParentPackages);
}
com::Ptr<IQuilList> TPackage::GetChildPackages()
{
    return AsList(FChildPackages);
}
com::Ptr<IQuilList> TPackage::GetDependentChildren()
{
    return AsList(FDependentChildren);
}
com::Ptr<IQuilList> TPackage::GetSubDictionaries()
{
    return AsList(FSubDictionaries);
}
com::Ptr<IQuilList> TPackage::GetKeyWords()
{
    return AsList(FKeyWords);
}
com::Ptr<IQuilList> TPackage::GetDictionarySettings()
{
    return AsList(FDictionarySettings);
}
com::Ptr<IQuilList> TPackage::GetModelDefs()
{
    return AsList(FModels);
}

com::Ptr<IQuilInterfacedList> TPackage::GetModelTypes()
{
    return com::Ptr<IQuilInterfacedList>(static_cast<IInterfacedIntegerList*>(FModelTypes.get()));
}

com::Ptr<IQuilList> TPackage::ListOfKind(std::int32_t objectType)
{
    switch (objectType) {
    case PackageObjectType::PartialFormDef:
        return AsList(FForms);
    case PackageObjectType::ExtQuilAOClassDef:
        return AsList(FExtQuilAOClassDefs);
    case PackageObjectType::ScriptFolder:
        return AsList(FScriptFolders);
    case PackageObjectType::Script:
        return AsList(FScripts);
    case PackageObjectType::TemplateLinks:
        return AsList(FTemplateLinks);
    case PackageObjectType::CustomEODef:
        return AsList(FCustomEODefs);
    case PackageObjectType::QuilAOExtension:
        return AsList(FQuilAOExtensions);
    case PackageObjectType::DefaultValuesContainer:
        return AsList(FDefaultValuesContainers);
    case PackageObjectType::AvailableOTPs:
        return AsList(FAvailableOTPs);
    case PackageObjectType::Macro:
        return AsList(FMacros);
    case PackageObjectType::Template:
        return AsList(FTemplates);
    case PackageObjectType::DatabaseType:
        return AsList(FObjects);
    case PackageObjectType::HTMLLayout:
        return AsList(FLayouts);
    case PackageObjectType::SubDictionary:
        return AsList(FSubDictionaries);
    case PackageObjectType::KeyWord:
        return AsList(FKeyWords);
    case PackageObjectType::DictionarySettings:
        return AsList(FDictionarySettings);
    default:
        return IsPrototypeKind(Manager().get(), objectType) ? AsList(FObjects) : nullptr;
    }
}

void TPackage::RemoveChildPackage(IQuilBase* package)
{
    FChildPackages->Remove(package);
}

// ---- dependencies --------------------------------------------------------------------------------------

namespace {

// Dependency graphs may hold cycles until the manager disengages them: every walk remembers where it
// has been.
bool DependsOnWalk(IPackage* package, const GUID& id, std::set<QString>& visited)
{
    if (!visited.insert(com::GuidToString(package->GetId())).second) return false;
    const auto dependencies = package->GetDependencies();
    for (int i = 0; dependencies && i < dependencies->GetCount(); ++i) {
        const auto item = dependencies->Get(i);
        if (!item) continue;
        if (item->GetId() == id) return true;
        if (const auto dependency = PackageOfItem(item.get()))
            if (DependsOnWalk(dependency.get(), id, visited)) return true;
    }
    return false;
}

bool AnyDependentReadOnly(IPackage* package, std::set<QString>& visited)
{
    const auto children = package->GetDependentChildren();
    for (int i = 0; children && i < children->GetCount(); ++i) {
        const auto child = PackageOfItem(children->Get(i).get());
        if (!child || !visited.insert(com::GuidToString(child->GetId())).second) continue;
        if (child->IsReadOnly() || AnyDependentReadOnly(child.get(), visited)) return true;
    }
    return false;
}

void CopyDontLoadDown(IPackage* package, bool value, std::set<QString>& visited)
{
    const auto children = package->GetDependentChildren();
    for (int i = 0; children && i < children->GetCount(); ++i) {
        const auto child = PackageOfItem(children->Get(i).get());
        if (!child || !visited.insert(com::GuidToString(child->GetId())).second) continue;
        child->BeforeChange(2);
        if (auto* object = dynamic_cast<TPackage*>(child->AsObject())) object->SetDontLoadOnly(value);
        child->MarkPackageModified();
        CopyDontLoadDown(child.get(), value, visited);
    }
}

} // namespace

bool TPackage::DependsOn(const GUID& id)
{
    std::set<QString> visited;
    return DependsOnWalk(this, id, visited);
}

bool TPackage::CanChangeDontLoad()
{
    if (FFileReadOnly) return false;
    for (int i = 0; i < FDependencies->GetCount(); ++i) {
        const auto dependency = PackageOfItem(FDependencies->Get(i).get());
        if (dependency && dependency->GetDontLoad()) return false;
    }
    std::set<QString> visited{com::GuidToString(FBaseId)};
    return !AnyDependentReadOnly(this, visited);
}

void TPackage::SetDontLoad(bool dontLoad)
{
    if (static_cast<bool>(FDontLoad) == dontLoad) return;
    FDontLoad = dontLoad;
    std::set<QString> visited{com::GuidToString(FBaseId)};
    CopyDontLoadDown(this, dontLoad, visited);
}

bool TPackage::Differs(IPackageLoadableItem* other)
{
    const auto package = com::Query<IPackage>(other);
    return package && package->GetDontLoad() != static_cast<bool>(FDontLoad);
}

std::int32_t TPackage::GetPackageKind()
{
    if (FSystem) return 1;
    return FBaseId == UserPackageId() ? 3 : 2;
}

// ---- visibility ----------------------------------------------------------------------------------------

bool TPackage::IsVisibleFor(IQuilBase* modelDef)
{
    if (FModelTypes->GetCount() == 0 && FModels->GetCount() == 0) return true;
    if (!modelDef) return false;
    if (FModelTypes->IndexOf(modelDef->GetObjectType()) >= 0) return true;
    if (FModels->IndexOfId(modelDef->GetId()) >= 0) return true;
    // Up the visibility parents of the model definition's package.
    std::set<QString> visited;
    auto package = PackageOfItem(modelDef->GetOwner().get());
    com::Ptr<IQuilBase> parent = package ? package->GetVisibilityParent() : nullptr;
    while (parent && visited.insert(com::GuidToString(parent->GetId())).second) {
        const auto parentPackage = PackageOfItem(parent.get());
        if (!parentPackage) break;
        const auto objects = parentPackage->GetObjects();
        for (int i = 0; objects && i < FModels->GetCount(); ++i) {
            const auto model = FModels->Get(i);
            if (model && objects->IndexOfId(model->GetId()) >= 0) return true;
        }
        parent = parentPackage->GetVisibilityParent();
    }
    return false;
}

// ---- reading -------------------------------------------------------------------------------------------

bool TPackage::IsCreatedOnLoad(std::int32_t objectType)
{
    switch (objectType) {
    case PackageObjectType::ScriptFolder:
    case PackageObjectType::Script:
    case PackageObjectType::Macro: {
        const auto manager = Manager();
        return manager && manager->GetLoadPhase() == 4;
    }
    case PackageObjectType::DatabaseType:
        return FLoadState == 2;
    // Written under both QuilAOFactoryDefs and ExtQuilAOClassDefs: the second read finds the first.
    case PackageObjectType::ExtQuilAOClassDef:
        return false;
    default:
        // Later stages read a definition into the one state 2 made with its id.
        return FLoadState == 2 || !IsPrototypeKind(Manager().get(), objectType);
    }
}

com::Ptr<IQuilBaseSerializable> TPackage::FindChildForLoad(std::int32_t objectType, const GUID& id,
                                                           const QByteArray&)
{
    switch (objectType) {
    case PackageObjectType::ExtQuilAOClassDef:
    case PackageObjectType::ScriptFolder:
    case PackageObjectType::Script:
    case PackageObjectType::Macro:
    case PackageObjectType::Template:
    case PackageObjectType::DatabaseType:
    case PackageObjectType::SubDictionary:
    case PackageObjectType::KeyWord:
    case PackageObjectType::DictionarySettings: {
        const auto list = ListOfKind(objectType);
        return list ? com::Query<IQuilBaseSerializable>(list->GetById(id)) : nullptr;
    }
    default:
        if (!IsPrototypeKind(Manager().get(), objectType)) return nullptr;
        return com::Query<IQuilBaseSerializable>(FObjects->GetById(id));
    }
}

com::Ptr<IQuilBase> TPackage::CreateSkippedItem(std::int32_t objectType, bool temp)
{
    const auto object = CreateObjectOfClass(BaseClassOf<TSkippedPackageItem>(), true, false, QByteArray());
    if (auto* skipped = dynamic_cast<TSkippedPackageItem*>(object->AsObject())) skipped->FType = objectType;
    if (auto* base = object->AsObject()) base->SetTempObj(temp);
    return object;
}

void TPackage::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    if (const auto skipped = com::Query<ISkippedPackageItem>(object)) {
        NoteSkippedItem();
        GlobalLog->AddMessage(
            QStringLiteral("Package '%1': an item of object type %2 is left out")
                .arg(GetName())
                .arg(skipped->GetSkippedType()),
            QStringLiteral("Items of object type %1 (\"%2\") cannot be read by this version; the package "
                           "cannot be saved until they can.")
                .arg(skipped->GetSkippedType())
                .arg(object->GetName()),
            PackageLogCategory, kLogWarning, 0, false);
        return;
    }
    const std::int32_t kind = object->GetObjectType();
    // A template that names a model definition nobody provides stays out of every list.
    if (kind == PackageObjectType::Template)
        if (const auto item = com::Query<ITemplate>(object); item && !item->AllModelDefsExist()) return;
    bool notify = false;
    switch (kind) {
    case PackageObjectType::PartialFormDef:
    case PackageObjectType::ExtQuilAOClassDef:
    case PackageObjectType::TemplateLinks:
    case PackageObjectType::AvailableOTPs:
    case PackageObjectType::HTMLLayout:
    case PackageObjectType::Template:
        notify = true;
        [[fallthrough]];
    case PackageObjectType::ScriptFolder:
    case PackageObjectType::Script:
    case PackageObjectType::DefaultValuesContainer:
    case PackageObjectType::Macro:
    case PackageObjectType::DatabaseType:
    case PackageObjectType::SubDictionary:
    case PackageObjectType::KeyWord:
    case PackageObjectType::DictionarySettings:
        if (const auto list = ListOfKind(kind); list && list->IndexOfId(object->GetId()) < 0)
            list->Add(object);
        break;
    case PackageObjectType::Package:
    case PackageObjectType::CustomEODef:
    case PackageObjectType::QuilAOExtension:
        break;
    default:
        if (IsPrototypeKind(Manager().get(), kind)) {
            // Later stages fill the object that state 2 made.
            if (FLoadState != 2) return;
            if (FObjects->IndexOfId(object->GetId()) < 0) FObjects->Add(object);
        }
        break;
    }
    if (notify) object->NotifyRootKind(6);
    const auto manager = Manager();
    if (!manager) return;
    if (kind == PackageObjectType::Package || kind == PackageObjectType::CustomEODef) {
        if (const auto registry = com::Query<IPackageObjectRegistry>(manager)) registry->AddObject(object);
    } else if (const auto root = com::Query<IQuilBase>(manager)) {
        root->AddChildToList(object);
    }
}

void TPackage::ThrowInvalidObjectType(std::int32_t objectType)
{
    throw EQuilException::CreateDetailed(
        QStringLiteral("Package '%1' can't be read because it contains invalid object type '%2'!")
            .arg(GetName())
            .arg(objectType),
        QString(), PackageLogCategory, 4, 0);
}

com::Ptr<IQuilBase> TPackage::CreateNewObjectByFactory(std::int32_t objectType, const QByteArray&, bool, bool)
{
    ThrowInvalidObjectType(objectType);
    return nullptr;
}

void TPackage::ConsolidateReferences()
{
    const auto manager = Manager();
    const std::int32_t phase = manager ? manager->GetLoadPhase() : 0;
    if (FLoadState == 2 && phase == 2) {
        RefreshFileState();
        TBase::ConsolidateReferences();
    } else if (FLoadState == 2 && phase == 5) {
        if (!FDontLoad) TBase::ConsolidateReferences();
    } else if (FLoadState == 9) {
        TBase::ConsolidateReferences();
    }
}

void TPackage::ReplaceConsolidatedObject(const GUID& id, IQuilList* list, com::Ptr<IQuilBase>& object)
{
    if (FLoadState == 1 || !FEnabled) {
        const auto root = com::Query<IQuilBase>(Manager());
        const auto placeholder = Create<TNullPackage>(root.get(), QByteArray());
        placeholder->SetId(id);
        object = com::Ptr<IQuilBase>(static_cast<IQuilBase*>(placeholder.get()));
        return;
    }
    TBase::ReplaceConsolidatedObject(id, list, object);
}

void TPackage::ConsolidateParentsChildren()
{
    StartLog(QStringLiteral("Before Consolidate Parents Children Package \"%1\"").arg(GetName()));
    for (const auto& links : {FDependencies, FExtensions})
        for (int i = 0; i < links->GetCount(); ++i) {
            const auto parent = PackageOfItem(links->Get(i).get());
            if (!parent) continue;
            if (const auto children = parent->GetChildPackages()) children->Add(Self());
            FParentPackages->Add(parent.get());
        }
    const auto manager = Manager();
    const auto packages = manager ? manager->GetPackages() : nullptr;
    for (int i = 0; packages && i < packages->GetCount(); ++i) {
        const auto package = PackageOfItem(packages->Get(i).get());
        const auto dependencies = package ? package->GetDependencies() : nullptr;
        if (dependencies && dependencies->IndexOfId(FBaseId) >= 0) FDependentChildren->Add(package.get());
    }
    StartLog(QStringLiteral("After Consolidate Parents Children Package \"%1\"").arg(GetName()));
}

// ---- names ---------------------------------------------------------------------------------------------

QString TPackage::MakeUniqueItemName(IQuilBase* item, IQuilList* list)
{
    return FNameProvider->GetNewName(FBaseId, item, list);
}

QString TPackage::MakeUniqueItemNameFor(IQuilBase* owner, IQuilBase* item, IQuilList* list)
{
    return FNameProvider->GetNewName(owner ? owner->GetId() : FBaseId, item, list);
}

QString TPackage::GetNewObjectBaseName(std::int32_t objectType)
{
    const QString base = DefaultNameOfKind(objectType);
    if (base.isEmpty()) return TBase::GetNewObjectBaseName(objectType);
    const auto list = ListOfKind(objectType);
    const std::int32_t highest = list ? GetHighestNameSuffix(list.get(), base) : 0;
    return base + QString::number(std::max<std::int32_t>(highest, 0) + 1);
}

QString TPackage::GenerateNameInRoot(IQuilBase* object)
{
    return GetNewObjectBaseName(object->GetObjectType());
}

QString TPackage::GenerateChildName(IQuilBase* child)
{
    const std::int32_t kind = child->GetObjectType();
    if (DefaultNameOfKind(kind).isEmpty()) return TBase::GenerateChildName(child);
    return FNameProvider->GetNewName(FBaseId, child, ListOfKind(kind).get());
}

// ---- removal and copies ------------------------------------------------------------------------------

void TPackage::RemoveOwnedObject(IQuilBase* object)
{
    TBase::RemoveOwnedObject(object);
    MarkPackageModified();
}

void TPackage::Remove(IQuilBase* sender)
{
    const com::Ptr<IQuilBase> keep(Self());
    BeforeChange(3);
    if (FOwner) FOwner->BeforeChange(2);
    for (int i = 0; i < FParentPackages->GetCount(); ++i)
        if (const auto parent = PackageOfItem(FParentPackages->Get(i).get()))
            parent->RemoveChildPackage(Self());
    FParentPackages->Clear();
    for (int i = FExtQuilAOClassDefs->GetCount() - 1; i >= 0; --i)
        if (const auto item = com::Query<IQuilBase>(FExtQuilAOClassDefs->Get(i))) item->Remove(sender);
    FExtQuilAOClassDefs->Clear();
    for (int i = FForms->GetCount() - 1; i >= 0; --i)
        if (const auto item = com::Query<IQuilBase>(FForms->Get(i))) item->Remove(sender);
    FVisibilityParent = nullptr;
    TBase::Remove(sender);
}

void TPackage::CopyAllProperties(IQuilBase* source)
{
    TBase::CopyAllProperties(source);
    const auto package = com::Query<IPackage>(source);
    if (!package) return;
    const auto replace = [](const com::Ptr<TBaseList>& target, const com::Ptr<IQuilList>& from) {
        target->Clear();
        for (int i = 0; from && i < from->GetCount(); ++i)
            target->Add(from->Get(i).get());
    };
    replace(FParentPackages, package->GetParentPackages());
    replace(FChildPackages, package->GetChildPackages());
    replace(FDependentChildren, package->GetDependentChildren());
    FModelTypes->Clear();
    const auto support = com::Query<IModelVisibilitySupport>(source);
    if (!support) return;
    if (const auto types = com::Query<IInterfacedIntegerList>(support->GetModelTypes()))
        for (int i = 0; i < types->GetCount(); ++i)
            FModelTypes->Add(types->Get(i));
    replace(FModels, support->GetModelDefs());
}

namespace {

QString ObjectLogName(IUnknown* item)
{
    const auto object = com::Query<IQuilBase>(item);
    if (!object) return QStringLiteral("Object is nil");
    return QStringLiteral("Object: ") + object->GetClassNameStr() + QLatin1Char('.') + object->GetName();
}

} // namespace

void TPackage::RemoveDetails()
{
    const com::Ptr<IQuilBase> keep(Self());
    StartLog(QStringLiteral("List Of Lists No Owned"));
    for (int l = 0; l < FNotOwnedLists->GetCount(); ++l) {
        const auto list = com::Query<IQuilList>(FNotOwnedLists->Get(l));
        if (!list) continue;
        StartLog(QStringLiteral("List Count: ") + QString::number(list->GetCount()));
        while (list->GetCount() > 0) {
            const auto item = list->Get(0);
            StartLog(ObjectLogName(item.get()));
            list->Delete(0);
            if (const auto object = com::Query<IQuilBase>(item)) UnlinkObject(object.get());
        }
    }
    StartLog(QStringLiteral("List Of Lists Owned"));
    for (int l = 0; l < FOwnedLists->GetCount(); ++l) {
        const auto list = com::Query<IQuilList>(FOwnedLists->Get(l));
        if (!list) continue;
        StartLog(QStringLiteral("List Count: ") + QString::number(list->GetCount()));
        for (int i = list->GetCount() - 1; i >= 0; --i) {
            if (i >= list->GetCount()) continue;
            const auto item = list->Get(i);
            StartLog(ObjectLogName(item.get()));
            list->Delete(i);
            if (const auto object = com::Query<IQuilBase>(item)) object->Remove(Self());
        }
    }
    StartLog(QStringLiteral("List of Objects Owned"));
    while (FOwnedObjects->GetCount() > 0) {
        const auto item = FOwnedObjects->Get(FOwnedObjects->GetCount() - 1);
        StartLog(ObjectLogName(item.get()));
        FOwnedObjects->Delete(FOwnedObjects->GetCount() - 1);
        if (const auto object = com::Query<IQuilBase>(item)) {
            UnlinkObject(object.get());
            object->Remove(Self());
        }
    }
    StartLog(QStringLiteral("List Of Objects No Owned"));
    while (FNotOwnedObjects->GetCount() > 0) {
        const auto item = FNotOwnedObjects->Get(FNotOwnedObjects->GetCount() - 1);
        StartLog(ObjectLogName(item.get()));
        FNotOwnedObjects->Delete(FNotOwnedObjects->GetCount() - 1);
        if (const auto object = com::Query<IQuilBase>(item)) UnlinkObject(object.get());
    }
}
