#include "app/QuilApplication.h"

#include "app/CmdProvider.h"
#include "app/Version.h"
#include "app/config/ApplicationConfig.h"
#include "app/config/ApplicationConfigServer.h"
#include "app/config/Config.h"
#include "app/config/ConfigManager.h"
#include "app/config/CustomConfig.h"
#include "app/config/InstallationEntry.h"
#include "core/ObjectManager.h"
#include "core/PathMacros.h"
#include "core/QuilException.h"
#include "core/QuilList.h"
#include "core/QuilLog.h"
#include "model/Model.h"
#include "model/QuilListOfLists.h"
#include "model/persistence/AbortLoadingModel.h"
#include "model/persistence/FormatterBinary.h"
#include "model/persistence/FormatterModelXML.h"
#include "model/persistence/ModelFileServices.h"
#include "model/project/Project.h"
#include "model/project/ProjectServices.h"
#include "model/workspace/WorkSpace.h"
#include "model/workspace/WorkSpaceObject.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "model/workspace/WorkSpaceShape.h"
#include "packages/PackageManagerIntf.h"
#include "packages/items/ModelDef.h"
#include "physical/PERModel.h"
#include "platform/com/Guid.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/UiPort.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOProperty.h"
#include "scripting/ScriptEngineManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace {

// A model's objects take the classes its definition's package gives them (the generator's scripts
// among them): the package is read in full before a model of the definition is made or loaded.
void LoadModelDefPackages(IModelDef* modelDef)
{
    if (const auto definition = com::Query<IPackageModelDef>(modelDef)) definition->LoadPackages();
}

TQuilApplication* g_application = nullptr;

constexpr int kApplicationLogCategory = 1000;

// The configuration object types that the application files into "Configs".
constexpr std::int32_t kConfigTypes[] = {1007, 1008, 1009, 1045, 1079, 2023, 3014, 4050};

// Projects are filed by identity: one project file opened twice gives two projects of one id.
bool AppListHoldsObject(IQuilList* list, IQuilBase* object)
{
    for (int i = 0; i < list->GetCount(); ++i)
        if (com::Identity(list->Get(i).get()) == com::Identity(object)) return true;
    return false;
}

TModel* AsModel(IUnknown* object)
{
    const auto base = com::Query<IQuilBase>(object);
    return base ? dynamic_cast<TModel*>(base->AsObject()) : nullptr;
}

QString StoredFileName(IUnknown* model)
{
    TModel* m = AsModel(model);
    if (!m) return QString();
    const auto params = m->GetStorageParams();
    return params ? params->GetFileName() : QString();
}

// The extension with its dot, without a trailing double quote.
QString ExtensionOf(const QString& fileName)
{
    QString name = fileName;
    if (name.endsWith(u'"')) name.chop(1);
    const QString suffix = QFileInfo(name).suffix();
    return suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix;
}

bool IsXmlModelExtension(const QString& extension)
{
    if (extension.size() == 4 && extension.at(2).toUpper() == u'X') return true;
    return extension.compare(QLatin1String(".xml"), Qt::CaseInsensitive) == 0;
}

bool IsBinaryModelExtension(const QString& extension)
{
    return extension.compare(QLatin1String(".zbp"), Qt::CaseInsensitive) == 0 ||
           extension.compare(QLatin1String(".zbl"), Qt::CaseInsensitive) == 0;
}

void AnnounceCreated(IQuilBase* object)
{
    const auto root = com::Query<IQuilRootBase>(object->GetRoot().get());
    if (!root) return;
    const auto owner = object->GetOwner();
    root->DispatchObjectMessage(GUID{}, object->GetId(), owner ? owner->GetId() : GUID{}, GUID{},
                                object->GetObjectType(), ObjectMessageKind::Created, 0);
}

com::Ptr<IQuilBase> CreateModelForFile(IUnknown* application, std::int32_t objectType,
                                       const QByteArray& className, IModelDef* modelDef)
{
    TQuilApplication* app = QuilApplication();
    if (!app || !application) return nullptr;
    // Loading files the model itself; it is not yet one of the open models, and the file brings
    // the objects a new model would get from its definition.
    const auto model = app->CreateModel(objectType, nullptr, className, true, false);
    if (TModel* m = AsModel(model.get())) m->AttachModelDef(modelDef);
    return model;
}

TQuilApplication* Self(rScriptingParams& call)
{
    return static_cast<TQuilApplication*>(call.Object);
}

QuilAOVariant DispatchOf(IUnknown* object)
{
    return QuilAODispatchValue(com::Query<IDispatch>(object).get());
}

} // namespace

void* TStorageModelParamsXML::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IStorageModelParamsXML, IStorageModelParams>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

// ---- the application object ----

TQuilApplication::TQuilApplication(const QString& recentFilesIni) : TBase(nullptr, QByteArray())
{
    NewId();
    FModels = Create<TQuilModelList>();
    FModelDefs = Create<TQuilModelDefList>();
    for (auto [list, name] : {std::pair{&FCmdProviders, "CmdProviders"}, std::pair{&FProjects, "Projects"},
                              std::pair{&FFactoryConfigs, "Configs"}}) {
        *list = com::Ptr<IQuilList>(Create<TQuilNamedObjectList>().get());
        (*list)->SetName(QString::fromLatin1(name));
        FOwnedLists->Add(list->get());
    }
    RegisterObjectTypeClassNames(FObjectTypeClassNames);
    RegisterModelClass(PERObjectType::Model, &NewPERModel);
    FRecentModels.LoadFromIni(recentFilesIni.isEmpty()
                                  ? QDir(GetProgramFolder()).filePath(QStringLiteral("recentFiles.ini"))
                                  : recentFilesIni);
}

TQuilApplication::~TQuilApplication()
{
    ReleaseCmdProviders();
    ReleaseModels();
    ReleaseProjectsAndConfigs();
}

void TQuilApplication::ReleaseProjectsAndConfigs()
{
    // Projects and configurations are roots and trees of their own.
    for (const auto& list : {FProjects, FFactoryConfigs}) {
        while (list->GetCount() > 0) {
            const auto object = com::Query<_IQuilBaseInternal>(list->Get(list->GetCount() - 1));
            list->Delete(list->GetCount() - 1);
            if (object) object->ReleaseTree();
        }
    }
}

void* TQuilApplication::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilRootBase, IQuilApplication, IModelLoader, IRepeatPlacement,
                                     IModelClassRegistry, IGlobalServices>(this, iid))
        return p;
    return TBase::GetInterface(iid);
}

com::Ptr<IQuilBase> TQuilApplication::GetRoot()
{
    return com::Ptr<IQuilBase>(static_cast<IQuilBase*>(this));
}

com::Ptr<IQuilBase> TQuilApplication::CreateNewObjectInternal(std::int32_t objectType, bool temp, bool init)
{
    return CreateNewObjectByFactory(objectType, QByteArray(), temp, init);
}

com::Ptr<IQuilBase> TQuilApplication::CreateNewObjectByFactory(std::int32_t objectType,
                                                               const QByteArray& factoryName, bool temp,
                                                               bool init)
{
    switch (objectType) {
    case CmdProviderObjectType::Script:
        return CreateObjectOfClass(BaseClassOf<TCmdProviderScript>(), temp, init, factoryName);
    case CmdProviderObjectType::ScriptSilent:
        return CreateObjectOfClass(BaseClassOf<TCmdProviderScriptSilent>(), temp, init, factoryName);
    case ProjectObjectType::Project: {
        const com::Ptr<IQuilBase> project(
            static_cast<IQuilBase*>(NewProject(Self(), factoryName, temp, init).get()));
        if (!temp) AddChildToList(project.get());
        return project;
    }
    case ApplicationObjectType::ApplicationConfig:
    case ApplicationObjectType::ApplicationServerConfig: {
        const auto config =
            objectType == ApplicationObjectType::ApplicationConfig
                ? CreateObjectOfClass(BaseClassOf<TApplicationConfig>(), temp, init, factoryName)
                : CreateObjectOfClass(BaseClassOf<TApplicationConfigServer>(), temp, init, factoryName);
        if (!temp) AddChildToList(config.get());
        return config;
    }
    case 121:
    case 1008:
    case 1009:
    case 1079:
    case 1150:
    case 2023:
    case 3014:
    case 4050:
        // Type selections, galleries and the configurations of the model kinds come with their own
        // units.
        throw EQuilException(
            QStringLiteral("Objects of type %1 cannot be created by the application in this version.")
                .arg(objectType));
    default:
        return CreateModel(objectType, nullptr, factoryName, temp, init);
    }
}

com::Ptr<IQuilBase> TQuilApplication::FindObjectById(const GUID& id)
{
    if (auto found = TBase::FindObjectById(id)) return found;
    for (int i = 0; i < FModels->GetCount(); ++i) {
        const auto model = com::Query<IQuilBase>(FModels->GetModel(i).get());
        if (!model) continue;
        if (auto found = model->FindObjectById(id)) return found;
    }
    const auto modelDefs = PackageManager ? PackageManager->GetModelDefs() : nullptr;
    return modelDefs ? com::Query<IQuilBase>(modelDefs->GetById(id)) : nullptr;
}

void TQuilApplication::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    const std::int32_t type = object->GetObjectType();
    if (type == CmdProviderObjectType::Script || type == CmdProviderObjectType::ScriptSilent) {
        FCmdProviders->Add(object);
        return;
    }
    if (type == ProjectObjectType::Project) {
        if (!AppListHoldsObject(FProjects.get(), object)) FProjects->Add(object);
        return;
    }
    if (std::find(std::begin(kConfigTypes), std::end(kConfigTypes), type) != std::end(kConfigTypes)) {
        if (FFactoryConfigs->IndexOfId(object->GetId()) < 0) FFactoryConfigs->Add(object);
        return;
    }
    if (const auto model = com::Query<IModel>(object)) FModels->Add(model.get());
}

QString TQuilApplication::GetProgramFolder()
{
    QString folder =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

QString TQuilApplication::GetConfigFolder()
{
    return CurrentConfigsFolder();
}

QString TQuilApplication::GetDefaultConfigFolder()
{
    return DefaultConfigFolder();
}

void TQuilApplication::AddModel(IQuilBase* model)
{
    if (const auto m = com::Query<IModel>(model)) FModels->Add(m.get());
}

void TQuilApplication::LoadRecentModels(bool all)
{
    // A copy: opening a model may not change the entries under our feet.
    const std::vector<TRecentModel> items = FRecentModels.Items();
    for (const auto& item : items) {
        if (!all && !item.AutoOpen) continue;
        if (!QFileInfo::exists(item.FileName)) continue;
        try {
            LoadModelFromFile(item.FileName, 0, true);
        } catch (const EAbortLoadingModel&) {
        } catch (const std::exception& e) {
            GlobalLog->AddMessage(QString::fromLocal8Bit(e.what()), item.FileName, kApplicationLogCategory,
                                  kLogError, 0, false);
        }
    }
}

com::Ptr<IQuilList> TQuilApplication::GetConfigs()
{
    auto list = Create<TQuilList>();
    for (const auto& config : ApplicationConfigs())
        list->Add(config.get());
    for (int i = 0; i < FFactoryConfigs->GetCount(); ++i)
        list->Add(FFactoryConfigs->Get(i).get());
    return com::Ptr<IQuilList>(list.get());
}

com::Ptr<IQuilBase> TQuilApplication::GetConfigByType(std::int32_t objectType)
{
    for (const auto& config : ApplicationConfigs()) {
        const auto base = com::Query<IQuilBase>(config.get());
        if (base && base->GetObjectType() == objectType) return base;
    }
    for (int i = 0; i < FFactoryConfigs->GetCount(); ++i) {
        const auto base = com::Query<IQuilBase>(FFactoryConfigs->Get(i));
        if (base && base->GetObjectType() == objectType) return base;
    }
    return nullptr;
}

com::Ptr<IQuilBase> TQuilApplication::GetConfig(const QString& name)
{
    for (const auto& config : ApplicationConfigs()) {
        const auto base = com::Query<IQuilBase>(config.get());
        if (!base) continue;
        if (base->GetName() == name) return base;
        if (const auto custom = com::Query<ICustomConfig>(config.get()))
            if (custom->GetCustomConfigName() == name) return base;
    }
    return nullptr;
}

void TQuilApplication::Initialize()
{
    // The name is also the scripting base's construction step, which New runs first: that call
    // takes the class definition scripts need; the start-up's call creates the configurations.
    if (!GetClassDef()) {
        TBase::Initialize();
        return;
    }
    CreateApplicationConfigs();
}

void TQuilApplication::SaveConfigs()
{
    SaveApplicationConfigs();
}

void TQuilApplication::LoadAppConfigs()
{
    LoadApplicationConfigs();
}

void TQuilApplication::LoadModelDefConfigs()
{
    // The configurations of the model kinds come with their model units; the application settings
    // are read by LoadAppConfigs.
}

void TQuilApplication::ReleaseConfigs()
{
    FreeApplicationConfigs();
    FRecentModels.Clear();
    FModelClasses.clear();
}

com::Ptr<IQuilBase> TQuilApplication::CreateObject(std::int32_t objectType, const QString& name,
                                                   const QByteArray& className)
{
    const auto object = CreateNewObjectByFactory(objectType, className, false, true);
    if (!object) return nullptr;
    object->SetName(name);
    AnnounceCreated(object.get());
    return object;
}

com::Ptr<IQuilBase> TQuilApplication::CreateModel(std::int32_t objectType, IModelDef* modelDef,
                                                  const QByteArray& className, bool temp, bool init)
{
    const auto record = std::find_if(FModelClasses.begin(), FModelClasses.end(),
                                     [&](const TModelClassRecord& r) { return r.ObjectType == objectType; });
    if (record == FModelClasses.end() || !record->Class)
        throw EQuilException(
            QStringLiteral("No model class is registered for object type %1.").arg(objectType));
    LoadModelDefPackages(modelDef);
    const auto model = record->Class(static_cast<IQuilBase*>(this), className, modelDef);
    if (!model)
        throw EQuilException(QStringLiteral("The model of object type %1 was not created.").arg(objectType));
    model->NewId();
    if (init) model->InitNewObject();
    if (!temp) AddModel(model.get());
    if (TModel* m = AsModel(model.get())) m->SetApplication(this);
    return model;
}

bool TQuilApplication::RegisterCustomObjectType(std::int32_t objectType)
{
    if (IsCustomObjectType(objectType)) return false;
    FCustomObjectTypes.push_back(objectType);
    return true;
}

bool TQuilApplication::IsCustomObjectType(std::int32_t objectType) const
{
    return std::find(FCustomObjectTypes.begin(), FCustomObjectTypes.end(), objectType) !=
           FCustomObjectTypes.end();
}

bool TQuilApplication::IsModelOpen(const QString& fileName)
{
    for (int i = 0; i < FModels->GetCount(); ++i) {
        const QString stored = StoredFileName(FModels->GetModel(i).get());
        if (!stored.isEmpty() && stored.compare(fileName, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

com::Ptr<IQuilBase> TQuilApplication::OpenModel(const QString& fileName, bool showExplorer)
{
    try {
        return OpenModelFile(fileName, 0, showExplorer);
    } catch (const EQuilException& e) {
        GlobalLog->AddMessage(e.ErrorText, e.Details, kApplicationLogCategory, kLogError, 0, false);
    } catch (const std::exception& e) {
        GlobalLog->AddMessage(QString::fromLocal8Bit(e.what()), QString(), kApplicationLogCategory, kLogError,
                              0, false);
    }
    return nullptr;
}

com::Ptr<IQuilBase> TQuilApplication::OpenModelFile(const QString& fileName, std::int32_t loadFlag,
                                                    bool showExplorer)
{
    (void)showExplorer; // no model explorer windows in this version
    if (IsModelOpen(fileName)) {
        rtl::MessageRequest request;
        request.text =
            QStringLiteral("Model \"%1\" is already open. Do you wish to open it again?").arg(fileName);
        request.type = rtl::MsgDlgType::Confirmation;
        request.buttons = rtl::mbYes | rtl::mbNo | rtl::mbCancel;
        if (rtl::Ui().MessageDlg(request) != rtl::mrYes) return nullptr;
    }
    const QString extension = ExtensionOf(fileName);
    QString name = fileName;
    if (name.endsWith(u'"')) name.chop(1);
    if (extension.compare(QLatin1String(".kwx"), Qt::CaseInsensitive) == 0 ||
        extension.compare(QLatin1String(".kw2"), Qt::CaseInsensitive) == 0)
        throw EQuilException(
            QStringLiteral("Models of the older generation cannot be imported by this version: \"%1\".")
                .arg(name));
    static const QStringList modelExtensions = {QStringLiteral(".xml"), QStringLiteral(".zxp"),
                                                QStringLiteral(".zxl"), QStringLiteral(".zxm"),
                                                QStringLiteral(".zbp"), QStringLiteral(".zbl")};
    if (!modelExtensions.contains(extension, Qt::CaseInsensitive)) return nullptr;
    try {
        return LoadModelFromFile(name, loadFlag, true);
    } catch (const EAbortLoadingModel&) {
        return nullptr;
    }
}

com::Ptr<IQuilBase> TQuilApplication::OpenModelFromFile(const QString& fileName)
{
    com::Ptr<IQuilBase> model;
    if (rtl::IsMainThread())
        model = OpenModel(fileName, false);
    else
        rtl::Synchronize([&] { model = OpenModel(fileName, false); });
    return model;
}

QString TQuilApplication::GetWinUserName()
{
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

void TQuilApplication::AskRestart(const QString& question)
{
    if (!question.isEmpty()) {
        rtl::MessageRequest request;
        request.text = question;
        request.type = rtl::MsgDlgType::Confirmation;
        request.buttons = rtl::mbYes | rtl::mbNo;
        if (rtl::Ui().MessageDlg(request) != rtl::mrYes) return;
    }
    SetRestartOnExit(true);
    // The main window's closing ends the program; without one the flag waits for the shutdown.
}

// Tenths of a millimetre per pixel, from the screen's physical resolution (96 dpi without a screen).
double TQuilApplication::ScaleX()
{
    double dpi = 96.0;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* screen = QGuiApplication::primaryScreen();
            screen && screen->physicalDotsPerInchX() > 1.0)
            dpi = screen->physicalDotsPerInchX();
    return 254.0 / dpi;
}

double TQuilApplication::ScaleY()
{
    double dpi = 96.0;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* screen = QGuiApplication::primaryScreen();
            screen && screen->physicalDotsPerInchY() > 1.0)
            dpi = screen->physicalDotsPerInchY();
    return 254.0 / dpi;
}

std::int32_t TQuilApplication::ConvertMMToPixelsX(std::int32_t value)
{
    return static_cast<std::int32_t>(std::llabs(std::llround(static_cast<double>(value) / ScaleX())));
}

std::int32_t TQuilApplication::ConvertMMToPixelsY(std::int32_t value)
{
    return static_cast<std::int32_t>(std::llabs(std::llround(static_cast<double>(value) / ScaleY())));
}

std::int32_t TQuilApplication::MaxWorkspaceWidth()
{
    return static_cast<std::int32_t>(std::lround(ScaleX() * 25000.0));
}

std::int32_t TQuilApplication::MaxWorkspaceHeight()
{
    return static_cast<std::int32_t>(std::lround(ScaleY() * 25000.0));
}

void TQuilApplication::ReleaseCmdProviders()
{
    for (int i = FCmdProviders->GetCount() - 1; i >= 0; --i) {
        if (i >= FCmdProviders->GetCount()) continue;
        const auto provider = com::Query<IQuilBase>(FCmdProviders->Get(i));
        FCmdProviders->Delete(i);
        if (provider) provider->Delete();
    }
}

void TQuilApplication::ReleaseModels()
{
    // Each model still open goes with its whole tree, the last first: its objects refer to one
    // another, so letting go of the list alone would keep them.
    for (int i = FModels ? FModels->GetCount() - 1 : -1; i >= 0; --i) {
        if (i >= FModels->GetCount()) continue;
        const auto model = FModels->GetModel(i);
        FModels->GetModels()->Delete(i);
        if (const auto base = com::Query<IQuilBase>(model.get())) base->Delete();
    }
    FRepeatPlacements.clear();
}

com::Ptr<IStorageModelParams> TQuilApplication::NewDefaultStorageParams()
{
    return com::Ptr<IStorageModelParams>(Create<TStorageModelParamsXML>().get());
}

com::Ptr<IModel> TQuilApplication::FindOpenModelBySenderKey(const GUID& senderKey)
{
    return FModels->FindBySenderKey(senderKey);
}

void TQuilApplication::RemoveModel(IModel* model)
{
    FModels->Remove(model);
}

com::Ptr<IQuilBase> TQuilApplication::LoadModelFromFile(const QString& fileName, std::int32_t loadFlag,
                                                        bool quiet)
{
    const QString extension = ExtensionOf(fileName);
    com::Ptr<IQuilBase> model;
    if (IsXmlModelExtension(extension)) {
        model = LoadModelXML(fileName, loadFlag, quiet);
    } else {
        // Every other extension is a binary model file.
        if (!QFileInfo::exists(fileName))
            throw EQuilException(QStringLiteral("File \"%1\" has not been loaded").arg(fileName));
        const auto loaded = LoadModelBinaryFile(static_cast<IQuilApplication*>(this), fileName);
        if (!loaded) throw EQuilException(QStringLiteral("File \"%1\" has not been loaded").arg(fileName));
        model = AfterModelLoaded(fileName, loadFlag, loaded.get(), quiet);
    }
    if (model)
        if (const auto root = com::Query<IQuilRootBase>(model.get())) root->SetStateFlag(0);
    return model;
}

com::Ptr<IQuilBase> TQuilApplication::LoadModelXML(const QString& fileName, std::int32_t loadFlag, bool quiet)
{
    if (!QFileInfo::exists(fileName))
        throw EQuilException(QStringLiteral("File \"%1\" has not been loaded").arg(fileName));
    const auto model = LoadModelXmlFile(static_cast<IQuilApplication*>(this), fileName);
    if (!model) throw EQuilException(QStringLiteral("File \"%1\" has not been loaded").arg(fileName));
    return AfterModelLoaded(fileName, loadFlag, model.get(), quiet);
}

com::Ptr<IQuilBase> TQuilApplication::AfterModelLoaded(const QString& fileName, std::int32_t loadFlag,
                                                       IQuilBase* model, bool quiet)
{
    const com::Ptr<IQuilBase> keep(model);
    AddModel(model);
    const auto params = NewDefaultStorageParams();
    params->SetFileName(fileName);
    if (TModel* m = AsModel(model)) {
        m->SetStorageParams(params.get());
        m->SetApplication(this);
    }
    if (loadFlag == 0 && !quiet) AnnounceCreated(model);
    return keep;
}

bool TQuilApplication::SaveModelToFile(IQuilBase* model, const QString& fileName)
{
    if (!model) throw EQuilException(QStringLiteral("No model to save."));
    const auto serializable = com::Query<IQuilBaseSerializable>(model);
    if (!serializable) throw EQuilException(QStringLiteral("The object cannot be saved as a model."));
    if (IsBinaryModelExtension(ExtensionOf(fileName)))
        return SaveModelBinaryFile(serializable.get(), ExpandPathMacros(fileName));
    return SaveModelXmlFile(serializable.get(), ExpandPathMacros(fileName));
}

QPoint TQuilApplication::GetRepeatPlacement(IQuilBase* object, const GUID& key)
{
    if (!object) return QPoint();
    const GUID id = object->GetId();
    auto record =
        std::find_if(FRepeatPlacements.begin(), FRepeatPlacements.end(),
                     [&](const TRepeatPlacementRecord& r) { return r.ObjectId == id && r.Key == key; });
    int count = 1;
    if (record != FRepeatPlacements.end())
        count = ++record->Count;
    else
        FRepeatPlacements.push_back({id, key, 1});
    int x = 0;
    int y = 0;
    if (const auto shape = com::Query<IWorkSpaceObject>(object)) {
        x = shape->GetLeft();
        y = shape->GetTop();
    }
    return QPoint(x + 30 * count, y + 30 * count);
}

int TQuilApplication::RegisterModelClass(std::int32_t objectType, TModelClass modelClass)
{
    FModelClasses.push_back({objectType, modelClass});
    return static_cast<int>(FModelClasses.size()) - 1;
}

com::Ptr<IPackageManager> TQuilApplication::GetPackageManager()
{
    return PackageManager;
}

com::Ptr<IScriptEngineManager> TQuilApplication::GetScriptEngineManager()
{
    return com::Ptr<IScriptEngineManager>(GlobalScriptEngineManager());
}

void TQuilApplication::DispatchObjectMessage(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                                             const GUID& transactionId, std::int32_t objectType,
                                             std::uint8_t kind, std::int32_t parameter)
{
    if (const auto messageSender = GetMessageSender())
        messageSender->ObjectMessage(sender, objectId, ownerId, transactionId, objectType, kind, parameter);
}

com::Ptr<IMessageSender> TQuilApplication::GetMessageSender()
{
    if (!GlobalObjectManager) return nullptr;
    return GlobalObjectManager->GetMessageSender(GetId());
}

// ---- script members ----

void TQuilApplicationFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Function("GetConfig", "{623AC722-FCBC-43CD-B877-842D749C656D}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = DispatchOf(Self(call)->GetConfig(QuilAOVariantText(call.Params[0])).get());
               })
        .Param("ConfigName", WideString);
    r.Function("GetSelectedOTPFolder", "{91915FC9-5E89-4236-BF20-A2E89405A63D}",
               [](TQuilAOFactory*, rScriptingParams&, QuilAOVariant& result) {
                   // No object-type selection folders in this version.
                   result = DispatchOf(nullptr);
               })
        .Param("ModelDefID", String);
    r.Function("ConvertMMToPixelsX", "{815AB69D-B5C3-4C79-8FF6-813A011185D3}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAOIntegerValue(Self(call)->ConvertMMToPixelsX(call.Params[0].IntValue));
               })
        .Param("Value", Integer);
    r.Function("ConvertMMToPixelsY", "{4DA5A2E0-3955-4BF0-8591-7FA19EF1D319}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAOIntegerValue(Self(call)->ConvertMMToPixelsY(call.Params[0].IntValue));
               })
        .Param("Value", Integer);
    r.Function("OpenModelFromFile", "{6B4934FB-F0C2-4227-83E7-718DA3F2401E}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result =
                       DispatchOf(Self(call)->OpenModelFromFile(QuilAOVariantText(call.Params[0])).get());
               })
        .Param("AFileName", WideString);
    r.Function("SaveModelToFile", "{461585D8-43AB-42F7-A73E-B19900C2B3CF}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   const auto model = com::Query<IQuilBase>(call.Params[0].DispatchValue.get());
                   result = QuilAOBooleanValue(
                       Self(call)->SaveModelToFile(model.get(), QuilAOVariantText(call.Params[1])));
               })
        .Param("AModel", Dispatch)
        .Param("AFileName", WideString);
    r.Function("NewModel", "{74DEC65D-55F4-4282-BBC6-E81EA11DE744}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   const auto modelDef = com::Query<IModelDef>(call.Params[1].DispatchValue.get());
                   const auto model =
                       Self(call)->CreateModel(call.Params[0].IntValue, modelDef.get(), QByteArray(),
                                               call.Params[2].BooleanValue(), call.Params[3].BooleanValue());
                   if (const auto m = com::Query<IModel>(model.get())) m->SetModelDef(modelDef.get());
                   result = DispatchOf(model.get());
               })
        .Param("AOT", Integer)
        .Param("AModelDef", Dispatch)
        .Param("ATemp", Boolean)
        .Param("AInit", Boolean);
    r.Property("MaxWorkspaceWidth", "{CEC15964-51F5-4FC0-84EC-9B0D9DDEB9B3}", Integer,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAOIntegerValue(static_cast<TQuilApplication*>(object)->MaxWorkspaceWidth());
               })
        .ReadOnly();
    r.Property("MaxWorkspaceHeight", "{F82F9934-9A90-432A-BF0D-90B30992212F}", Integer,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAOIntegerValue(static_cast<TQuilApplication*>(object)->MaxWorkspaceHeight());
               })
        .ReadOnly();
    r.Property("WinUserName", "{60809146-EB91-46DA-8438-F96F013EB33A}", WideString,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAOWideStringValue(static_cast<TQuilApplication*>(object)->GetWinUserName());
               })
        .ReadOnly();
    r.Property("Models", "{9C206390-72CB-4EAE-AD6C-F9025B1A4243}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(static_cast<TQuilApplication*>(object)->GetModels().get());
               })
        .ReadOnly();
    r.Property("WindowManager", "{191E21D3-EC3F-4823-83F7-BC2A28B3E6C2}", Dispatch,
               [](TQuilAOFactory*, TQuilAO*, QuilAOVariant& value) { value = DispatchOf(nullptr); })
        .Caption("Window Manager")
        .ReadOnly();
    r.Property("ApplicationConfig", "{468449AA-E689-4AB9-AA13-327D5ABAD0F9}", Dispatch,
               [](TQuilAOFactory*, TQuilAO*, QuilAOVariant& value) {
                   value = DispatchOf(ApplicationConfig().get());
               })
        .ReadOnly();
    r.Property("ActiveModel", "{C763B85F-E7FC-4FCA-BDE1-7B86F15A5B6C}", Dispatch,
               [](TQuilAOFactory*, TQuilAO*, QuilAOVariant& value) { value = DispatchOf(nullptr); })
        .ReadOnly();
    r.Property("ActiveWorkSpace", "{AB812EBA-642D-4F25-810C-C7C3264F7ACB}", Dispatch,
               [](TQuilAOFactory*, TQuilAO*, QuilAOVariant& value) { value = DispatchOf(nullptr); })
        .ReadOnly();
    r.Property("Galleries", "{3D154BC6-1A32-4601-9B29-03856DEC4E5C}", List,
               [](TQuilAOFactory*, TQuilAO*, QuilAOVariant& value) {
                   value = DispatchOf(Create<TQuilList>().get());
               })
        .ReadOnly();
    r.Property("Projects", "{122561E5-4C2E-4CD3-BDE0-681AC6922A00}", List,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(static_cast<TQuilApplication*>(object)->GetProjects().get());
               })
        .ReadOnly();
}

// ---- the global object ----

TQuilApplication* QuilApplication()
{
    return g_application;
}

namespace {

// What the model classes ask of the application and its settings.
void GridSettings(std::int32_t& gridSize, bool& gridOn, bool& gridVisible)
{
    if (const auto config = ApplicationConfig()) {
        gridSize = config->GetGridSize();
        gridOn = config->GetGridOn();
        gridVisible = config->GetGridVisible();
    }
}

// Projects run the Subversion client of this folder only; a project file never names it.
QString SubversionClientPath()
{
    const auto options = com::Query<ISubversionOptions>(ApplicationConfig());
    return options ? options->GetSubversionClientPath() : QString();
}

QPoint PastePosition(IWorkSpaceShape* original, const GUID& workSpaceId)
{
    TQuilApplication* app = QuilApplication();
    if (!app || !original) return QPoint();
    return app->GetRepeatPlacement(original, workSpaceId);
}

void ScreenPixelsPerInch(std::int32_t& x, std::int32_t& y)
{
    x = y = 96;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        x = static_cast<std::int32_t>(std::lround(screen->logicalDotsPerInchX()));
        y = static_cast<std::int32_t>(std::lround(screen->logicalDotsPerInchY()));
    }
}

QString ProductVersion()
{
    return ZmrVersion();
}

} // namespace

TQuilApplication* CreateQuilApplication()
{
    if (g_application) return g_application;
    g_application = New<TQuilApplication>();
    g_application->AddRef();
    ModelFileServices().CreateModel = &CreateModelForFile;
    ModelFileServices().ProductVersion = &ProductVersion;
    ModelFileServices().FindModelDef = &FindPackageModelDef;
    ModelFileServices().CompleteModelDefPackage = &LoadModelDefPackages;
    WorkSpaceServices().GetGridSettings = &GridSettings;
    WorkSpaceShapeServices().GetPastePosition = &PastePosition;
    WorkSpaceObjectServices().ScreenPixelsPerInch = &ScreenPixelsPerInch;
    ProjectServices().SVNClientPath = &SubversionClientPath;
    return g_application;
}

void FreeQuilApplication()
{
    if (!g_application) return;
    ModelFileServices().CreateModel = nullptr;
    ModelFileServices().ProductVersion = nullptr;
    ModelFileServices().FindModelDef = nullptr;
    ModelFileServices().CompleteModelDefPackage = nullptr;
    WorkSpaceServices().GetGridSettings = nullptr;
    WorkSpaceShapeServices().GetPastePosition = nullptr;
    WorkSpaceObjectServices().ScreenPixelsPerInch = nullptr;
    ProjectServices().SVNClientPath = nullptr;
    TQuilApplication* application = g_application;
    g_application = nullptr;
    application->ReleaseCmdProviders();
    application->ReleaseModels();
    application->ReleaseProjectsAndConfigs();
    application->Release();
}
