#include "fuzz/FuzzEnvironment.h"

#include "tests/model/DiagramFileFixture.h"
#include "tests/model/WorkSpaceFixtures.h"
#include "tests/model/project/ProjectFixture.h"
#include "tests/packages/PackageTestClasses.h"
#include "tests/support/TestEnvironment.h"

#include "tests/app/ConfigTestSupport.h"

#include "app/config/ConfigManager.h"
#include "app/config/ConfigStore.h"
#include "app/config/XMLDriver.h"
#include "core/CurrentInstallation.h"
#include "core/ObjectManager.h"
#include "core/QuilException.h"
#include "metamodel/MDModel.h"
#include "metamodel/MDPackageModel.h"
#include "model/CopyManagerIntf.h"
#include "model/ModelPrototypePattern.h"
#include "model/RootBase.h"
#include "model/RootBaseServices.h"
#include "model/persistence/ModelFileServices.h"
#include "model/workspace/WorkSpaceIntf.h"
#include "packages/PackageIntf.h"
#include "packages/items/ClassDefItems.h"
#include "packages/items/DefinitionItems.h"
#include "packages/items/ScriptItems.h"
#include "platform/com/Guid.h"
#include "scripting/BaseTemplateManager.h"
#include "scripting/QuilAOListProxy.h"
#include "scripting/QuilAOManager.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

namespace fuzzsupport {

namespace {

// A test fixture's set-up and tear-down, run outside a test. Its own checks (that released trees
// go completely) still run; the replay's GoogleTest reports a failed one.
template <class Fixture> class TStartedFixture : public Fixture {
public:
    void Start()
    {
        this->SetUp();
        // Questions are answered by default and not kept: a fuzzer asks millions of them.
        rtl::SetUiPort(std::make_unique<packagetest::SilentUi>());
    }
    void Stop() { this->TearDown(); }

private:
    void TestBody() override {}
};

template <class Started> std::unique_ptr<Started>& FixtureSlot()
{
    static std::unique_ptr<Started> fixture;
    return fixture;
}

template <class Started> void StartFixture()
{
    auto& slot = FixtureSlot<Started>();
    slot = std::make_unique<Started>();
    slot->Start();
}

template <class Started> void StopFixture()
{
    auto& slot = FixtureSlot<Started>();
    if (!slot) return;
    slot->Stop();
    slot.reset();
}

template <class Started> Started& Running()
{
    auto& slot = FixtureSlot<Started>();
    if (!slot) Finding(QStringLiteral("the target read an input before its set-up"));
    return *slot;
}

using TModelFileFixture = TStartedFixture<modelxmltest::DiagramFileTest>;

class TProjectFixture : public TStartedFixture<projecttest::ProjectTest> {
public:
    IQuilBaseSerializable* Owner() { return static_cast<IQuilBaseSerializable*>(Application.get()); }
};

} // namespace

// ---- every target --------------------------------------------------------------------------------

QString InputFile(const QString& fileName, const QByteArray& input)
{
    const QString path = testsupport::TempPath(QStringLiteral("fuzz-input/") + fileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input) != input.size())
        Finding(QStringLiteral("the input cannot be written to %1").arg(path));
    return path;
}

void Finding(const QString& what)
{
    std::fprintf(stderr, "FUZZ FINDING: %s\n", what.toLocal8Bit().constData());
    std::fflush(stderr);
    std::abort();
}

void ReleaseTree(IUnknown* root)
{
    if (const auto internal = com::Query<_IQuilBaseInternal>(root)) internal->ReleaseTree();
}

// ---- model files ---------------------------------------------------------------------------------

void StartModelFiles()
{
    StartFixture<TModelFileFixture>();
}

void StopModelFiles()
{
    StopFixture<TModelFileFixture>();
}

QString ModelDefIdText()
{
    return com::GuidToString(com::Guid("{6A000000-0000-0000-0000-000000000001}"));
}

void ReadModelFile(const QString& path, const std::function<com::Ptr<IQuilBase>()>& open)
{
    constexpr std::int32_t kModelNotInstalledCode = 1013;
    try {
        const auto model = open();
        ReleaseTree(model.get());
    } catch (const EQuilException& e) {
        if (e.Code != kModelNotInstalledCode && !(e.ErrorText + e.Details).contains(path))
            Finding(QStringLiteral("the error of a damaged model file does not name the file: %1 / %2")
                        .arg(e.ErrorText, e.Details));
        throw;
    }
}

LiveObjectCheck::LiveObjectCheck()
    : FModelObjects(modelroottest::LiveObjects()), FDiagramObjects(wstest::LiveObjects())
{
}

LiveObjectCheck::~LiveObjectCheck() noexcept(false)
{
    if (modelroottest::LiveObjects() != FModelObjects || wstest::LiveObjects() != FDiagramObjects)
        Finding(QStringLiteral("a tree read from the input did not go completely when released "
                               "(model objects %1 -> %2, diagram objects %3 -> %4)")
                    .arg(FModelObjects)
                    .arg(modelroottest::LiveObjects())
                    .arg(FDiagramObjects)
                    .arg(wstest::LiveObjects()));
}

// ---- projects ------------------------------------------------------------------------------------

void StartProjects()
{
    StartFixture<TProjectFixture>();
}

void StopProjects()
{
    StopFixture<TProjectFixture>();
}

IQuilBaseSerializable* ProjectOwner()
{
    return Running<TProjectFixture>().Owner();
}

// ---- copy and paste ------------------------------------------------------------------------------

namespace {

// The test kind's own classes by object type, then the common ones, as a model kind's copies are
// made.
class TPastePattern : public TModelPrototypePattern {
public:
    const TBaseClass* GetClassForType(std::int32_t objectType) override
    {
        switch (objectType) {
        case wstest::kEntityType:
            return &BaseClassOf<wstest::TWSEntity>();
        case wstest::kLinkType:
            return &BaseClassOf<wstest::TWSLink>();
        case wstest::kShapeType:
            return &BaseClassOf<wstest::TWSShape>();
        case wstest::kLineType:
            return &BaseClassOf<wstest::TWSLine>();
        default:
            return TModelPrototypePattern::GetClassForType(objectType);
        }
    }
};

class TPasteModel : public wstest::TWSModel {
public:
    TPasteModel(IQuilBase* owner, const QByteArray& scriptClassName) : TWSModel(owner, scriptClassName)
    {
        FBaseClass = &BaseClassOf<TPasteModel>();
        FPrototypePattern = com::Ptr<IPrototypePattern>(Create<TPastePattern>().get());
    }
};

// Makes the target models as the workspace tests make theirs.
class TPasteFixture : public TStartedFixture<wstest::WorkSpaceTest> {
public:
    void Paste(const QString& text)
    {
        const auto model = Create<TPasteModel>(nullptr, QByteArray());
        model->NewId();
        model->CreateTemplateLists();
        model->InitNewObject();
        if (const auto history = HistoryOf(model.get())) history->SetBusy(false);
        Models.push_back(com::Ptr<wstest::TWSModel>(model.get()));
        const auto release = [this] {
            for (const auto& made : Models)
                fuzzsupport::ReleaseTree(static_cast<IQuilBase*>(made.get()));
            Models.clear();
        };
        try {
            const auto workSpace = NewWorkSpace(model.get());
            const auto manager = model->CreateExternalCopyManager();
            manager->PasteFromTextAt(workSpace.get(), 10, 10, text);
            if (manager->GetFailed() &&
                (model->GetEntities()->GetCount() != 0 || model->GetLinks()->GetCount() != 0 ||
                 workSpace->GetShapeCount() != 0 || workSpace->GetLineCount() != 0))
                Finding(QStringLiteral("a failed paste left objects in the model"));
        } catch (...) {
            release();
            throw;
        }
        release();
    }

protected:
    void SetUp() override
    {
        TStartedFixture::SetUp();
        RootBaseServices() = TRootBaseServices();
    }
    void TearDown() override
    {
        RootBaseServices() = TRootBaseServices();
        TStartedFixture::TearDown();
    }
};

} // namespace

void StartPaste()
{
    StartFixture<TPasteFixture>();
}

void StopPaste()
{
    StopFixture<TPasteFixture>();
}

void PasteIntoNewModel(const QString& text)
{
    Running<TPasteFixture>().Paste(text);
}

// ---- packages ------------------------------------------------------------------------------------

namespace {

std::unique_ptr<rtl::UiPort>& PackagesSavedUi()
{
    static std::unique_ptr<rtl::UiPort> saved;
    return saved;
}

QByteArray ShippedPackage(const QString& relative)
{
    QFile file(QStringLiteral(ZMR_RESOURCES_DIR "/Packages/") + relative);
    if (!file.open(QIODevice::ReadOnly))
        Finding(QStringLiteral("the shipped package %1 is missing").arg(relative));
    return file.readAll();
}

} // namespace

void StartPackages()
{
    packagetest::EnsureScripting();
    RegisterScriptItemClasses();
    RegisterClassDefItemClasses();
    RegisterDefinitionItemClasses();
    PackagesSavedUi() = rtl::SetUiPort(std::make_unique<packagetest::SilentUi>());
}

void StopPackages()
{
    rtl::SetUiPort(std::move(PackagesSavedUi()));
    UnregisterDefinitionItemClasses();
    UnregisterClassDefItemClasses();
    UnregisterScriptItemClasses();
}

void LoadPackageFolders(const QString& fileName, const QByteArray& input)
{
    const QString folder = QStringLiteral("fuzz-packages");
    const auto manager = packagetest::StartFolderManager(folder);
    struct Stop {
        com::Ptr<packagetest::TFolderManager> Manager;
        ~Stop() { packagetest::StopFolderManager(Manager); }
    } stop{manager};
    testsupport::WriteFile(manager->SystemFolder + QStringLiteral("/Root.zxg"),
                           ShippedPackage(QStringLiteral("System/Root.zxg")));
    testsupport::WriteFile(manager->UserFolder + QStringLiteral("/My Package.zxg"),
                           ShippedPackage(QStringLiteral("User/My Package.zxg")));
    testsupport::WriteFile(manager->UserFolder + QLatin1Char('/') + fileName, input);
    try {
        manager->LoadPackages();
    } catch (const EQuilException& e) {
        if (e.ErrorText.startsWith(QStringLiteral("Duplicate id of packages"))) return;
        Finding(QStringLiteral("a damaged package kept the packages from loading: %1 / %2")
                    .arg(e.ErrorText, e.Details));
    }
    const auto packages = manager->GetPackages();
    if (!packages->GetById(RootPackageId()) || !packages->GetById(UserPackageId()))
        Finding(QStringLiteral("a damaged package kept the shipped packages from loading"));
    // What opening the package later reads: all its stages, then each item's own contents. A damaged
    // package answers with its error.
    for (int i = 0; i < packages->GetCount(); ++i) {
        const auto package = com::Query<IPackage>(packages->Get(i));
        if (!package || package->GetId() == RootPackageId() || package->GetId() == UserPackageId()) continue;
        try {
            package->LoadFully();
            const auto internal = com::Query<_IQuilBaseInternal>(package);
            const auto lists = internal ? com::Query<IInterfaceList>(internal->GetOwnedLists()) : nullptr;
            for (int l = 0; lists && l < lists->GetCount(); ++l) {
                const auto items = com::Query<IQuilList>(lists->Get(l));
                for (int j = 0; items && j < items->GetCount(); ++j)
                    if (const auto item = com::Query<IPackageLoadableItem>(items->Get(j))) item->Load();
            }
        } catch (const rtl::Exception&) {
        }
    }
}

// ---- settings ------------------------------------------------------------------------------------

void StartSettings()
{
    configtest::EnsureScripting();
    SetCurrentInstallation({QStringLiteral("Fuzz"), 2});
}

void StopSettings()
{
    SetCurrentInstallation({});
}

void ReadApplicationSettings(const QByteArray& input)
{
    const QString folder = testsupport::TempPath(QStringLiteral("fuzz-settings")) + QLatin1Char('/');
    QDir(folder).removeRecursively();
    testsupport::WriteFile(folder + QStringLiteral("Application.zxc"), input);
    CreateApplicationConfigs();
    struct Free {
        ~Free() { FreeApplicationConfigs(); }
    } freeAtEnd;
    LoadApplicationConfigs(folder, QStringLiteral(ZMR_RESOURCES_DIR "/Configs/"));
}

namespace {

// Reads every item below the key; an item the store refuses does not stop the walk.
void ReadKey(IKeyList* key, int depth)
{
    for (int i = 0; i < key->ItemCount(); ++i) {
        try {
            const auto item = key->GetItem(i);
            item->GetValue();
            switch (item->GetType()) {
            case citKey:
                if (depth < 64) ReadKey(key->OpenSubKey(item->GetName()).get(), depth + 1);
                break;
            case citString:
                item->GetString();
                break;
            case citInteger:
                item->GetInteger();
                break;
            default:
                break;
            }
            key->ItemExists(item->GetName());
        } catch (const rtl::Exception&) {
        }
    }
}

} // namespace

void ReadSettingsStore(const QByteArray& input)
{
    const QString folder = testsupport::TempPath(QStringLiteral("fuzz-store")) + QLatin1Char('/');
    QDir(folder).removeRecursively();
    com::Ptr<TXMLDriver> driver(new TXMLDriver);
    driver->SetFolder(folder);
    testsupport::WriteFile(driver->FileName(TAType::Machine), input);
    TConfigStore store{com::Ptr<IConfigDriver>(driver.get())};
    store.AddAlias(QStringLiteral("Root"), QString(), TAType::Machine);
    ReadKey(store.OpenKey(QStringLiteral("Root")).get(), 0);
    driver->Save(TAType::Machine);
}

// ---- metamodels ----------------------------------------------------------------------------------

namespace {

// The metamodel definition every input's models are made on, whatever definition id they name.
struct TMetamodelFiles {
    com::Ptr<TMDModelDef> Definition;
    com::Ptr<IObjectManager> SavedManager;
    decltype(ModelFileServices().FindModelDef) SavedFind = nullptr;
    decltype(ModelFileServices().CreateModel) SavedCreate = nullptr;
};

TMetamodelFiles* g_files = nullptr;

} // namespace

void StartMetamodels()
{
    CreateGlobalQuilAOManager();
    RegisterQuilAOListProxy();
    if (!GlobalBaseTemplateManager) CreateBaseTemplateManager();
    g_files = new TMetamodelFiles;
    g_files->SavedManager = GlobalObjectManager;
    GlobalObjectManager = Create<TObjectManager>();
    g_files->Definition = Create<TMDModelDef>(nullptr, QByteArray());
    g_files->Definition->NewId();
    g_files->SavedFind = ModelFileServices().FindModelDef;
    g_files->SavedCreate = ModelFileServices().CreateModel;
    ModelFileServices().FindModelDef = [](const GUID&) -> com::Ptr<IModelDef> {
        return com::Ptr<IModelDef>(g_files->Definition.get());
    };
    // Both metamodel kinds; a package metamodel finds no package here and says so.
    ModelFileServices().CreateModel = [](IUnknown*, std::int32_t objectType, const QByteArray& className,
                                         IModelDef* definition) -> com::Ptr<IQuilBase> {
        com::Ptr<TMDModel> model;
        if (objectType == MDObjectType::Model) model = Create<TMDModel>(nullptr, className);
        if (objectType == MDObjectType::PackageModel)
            model = com::Ptr<TMDModel>(Create<TMDPackageModel>(nullptr, className).get());
        if (!model) return nullptr;
        if (definition) model->SetModelDef(definition);
        return com::Ptr<IQuilBase>(static_cast<IQuilBase*>(model.get()));
    };
}

void StopMetamodels()
{
    ModelFileServices().FindModelDef = g_files->SavedFind;
    ModelFileServices().CreateModel = g_files->SavedCreate;
    ReleaseTree(static_cast<IQuilBase*>(g_files->Definition.get()));
    GlobalObjectManager->DisconnectSenders();
    GlobalObjectManager = g_files->SavedManager;
    delete g_files;
    g_files = nullptr;
}

com::Ptr<TMDModel> NewMetamodel()
{
    if (!g_files) Finding(QStringLiteral("the target read an input before its set-up"));
    auto model = Create<TMDModel>(nullptr, QByteArray());
    model->NewId();
    model->SetModelDef(g_files->Definition.get());
    model->InitNewObject();
    return model;
}

// ---- dictionaries --------------------------------------------------------------------------------

namespace {

void CollectXmlNames(xmlNodePtr element, std::set<QByteArray>& words)
{
    for (; element; element = element->next) {
        if (element->type != XML_ELEMENT_NODE) continue;
        const QByteArray name(reinterpret_cast<const char*>(element->name));
        words.insert(name);
        words.insert('<' + name + '>');
        words.insert("</" + name + '>');
        for (xmlAttrPtr attribute = element->properties; attribute; attribute = attribute->next) {
            const QByteArray attributeName(reinterpret_cast<const char*>(attribute->name));
            words.insert(' ' + attributeName + "=\"");
            if (attributeName != "ObjectType" && attributeName != "QuilAOName") continue;
            xmlChar* value = xmlNodeListGetString(element->doc, attribute->children, 1);
            if (value) words.insert(QByteArray(reinterpret_cast<const char*>(value)));
            xmlFree(value);
        }
        CollectXmlNames(element->children, words);
    }
}

QByteArrayList ListOf(const std::set<QByteArray>& words)
{
    QByteArrayList list;
    for (const QByteArray& word : words)
        if (!word.isEmpty()) list.append(word);
    return list;
}

} // namespace

QByteArrayList XmlWords(const std::vector<QByteArray>& seeds)
{
    std::set<QByteArray> words = {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                                  "<![CDATA[",
                                  "]]>",
                                  " Version=\"1.20\"",
                                  " Encrypted=\"true\"",
                                  " Variant=\"",
                                  "{00000000-0000-0000-0000-000000000000}",
                                  "&amp;",
                                  "&#x0;"};
    for (const QByteArray& seed : seeds) {
        xmlDocPtr document = xmlReadMemory(seed.constData(), static_cast<int>(seed.size()), nullptr, nullptr,
                                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        if (!document) continue;
        CollectXmlNames(xmlDocGetRootElement(document), words);
        xmlFreeDoc(document);
    }
    return ListOf(words);
}

QByteArrayList BinaryWords(const std::vector<QByteArray>& seeds)
{
    std::set<QByteArray> words;
    const auto isText = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    };
    for (const QByteArray& seed : seeds) {
        qsizetype start = -1;
        for (qsizetype i = 0; i <= seed.size(); ++i) {
            if (i < seed.size() && isText(seed[i])) {
                if (start < 0) start = i;
                continue;
            }
            if (start >= 0 && i - start >= 3 && i - start <= 64) {
                const QByteArray word = seed.mid(start, i - start);
                words.insert(word);
                QByteArray counted(4, '\0');
                counted[0] = static_cast<char>(word.size());
                words.insert(counted + word);
            }
            start = -1;
        }
    }
    return ListOf(words);
}

} // namespace fuzzsupport
