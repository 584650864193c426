#include "app/Startup.h"

#include "app/AutomationApp.h"
#include "app/ClassDefStructServices.h"
#include "app/CmdProviderCommand.h"
#include "app/CommandLineParser.h"
#include "app/Global.h"
#include "app/ObjectTypeQuilAOClassNameTable.h"
#include "app/OneInstanceServer.h"
#include "app/QuilApplication.h"
#include "app/StartLog.h"
#include "app/WorkingFolders.h"
#include "app/config/ApplicationConfig.h"
#include "app/config/ConfigDriver.h"
#include "app/config/ConfigManager.h"
#include "app/config/InstallationEntry.h"
#include "core/ClipboardText.h"
#include "core/CompareLogical.h"
#include "core/ExplorerNotifier.h"
#include "core/ObjectManager.h"
#include "core/PathMacros.h"
#include "core/PathTools.h"
#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "editing/EditObjectRegistration.h"
#include "editing/physical/PhysicalEditObjectRegistration.h"
#include "graphics/layout/AutoLayoutRegistration.h"
#include "logical/LERIntf.h"
#include "logical/LERRegistration.h"
#include "metamodel/MDRegistration.h"
#include "model/ModelBaseServices.h"
#include "packages/CustomMenuManager.h"
#include "packages/PackageIntf.h"
#include "packages/PackageManagerXML.h"
#include "packages/PackageScriptServices.h"
#include "packages/ScriptLookup.h"
#include "packages/TemplateAssociations.h"
#include "packages/TemplatePreprocessor.h"
#include "packages/items/ClassDefItems.h"
#include "packages/items/DefinitionItems.h"
#include "packages/items/ModelDef.h"
#include "packages/items/ScriptItems.h"
#include "physical/PERStructure.h"
#include "platform/com/Guid.h"
#include "sqlgen/base/SavedSelections.h"
#include "sqlgen/mssql/PERCodeGeneratorMS.h"
#include "sqlgen/oracle/PERCodeGeneratorOR.h"
#include "platform/com/Object.h"
#include "platform/registry/Registry.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/UiPort.h"
#include "app/QtClipboardPort.h"
#include "platform/vcl/QtUiPort.h"
#include "scripting/BaseTemplateManager.h"
#include "scripting/ExtFunctionExecutorPool.h"
#include "scripting/MethodExecutionThread.h"
#include "scripting/QuilAOClassDefinition.h"
#include "scripting/QuilAOExternalSource.h"
#include "scripting/QuilAOListProxy.h"
#include "scripting/QuilAOManager.h"
#include "scripting/QuilAOMemberWrapper.h"
#include "scripting/ScriptEngineManager.h"
#include "scripting/ScriptEngineServices.h"
#include "scripting/ScriptProxy.h"
#include "scripting/ScriptProxyWiring.h"
#include "scripting/runtime/QuilAOSystem.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QSplashScreen>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

QStringList g_arguments;
// Set for a start that runs a headless command.
bool g_headless = false;
// The folders of the working-folder step, by setting name.
QHash<QString, QString> g_workingFolders;
com::Ptr<TPackageManagerXML> g_packageManager;

void Log(const QString& line)
{
    WriteStartLog(line);
}

// A step whose service this build does not have yet.
void NotBuilt(const QString& line, const char* service)
{
    WriteStartLog(line + QStringLiteral(" - not built yet: ") + QLatin1String(service));
}

// ---- Application settings ----

bool OneInstanceOnlySetting()
{
    const com::Ptr<IApplicationConfig> config = ApplicationConfig();
    return config && config->GetOneInstanceOnly();
}

// The user's folder of saved selections of object types and properties.
QString SelectedOTPsPathSetting()
{
    const com::Ptr<IApplicationConfig> config = ApplicationConfig();
    return config ? ExpandPathMacros(config->GetSelectedOTPsPath()) : QString();
}

// The application settings' package folder; before they are loaded, the working folder's.
QString UserPackageFolder()
{
    if (const com::Ptr<IApplicationConfig> config = ApplicationConfig())
        return ExpandPathMacros(config->GetPackagePath());
    return g_workingFolders.value(QStringLiteral("PackagePath"));
}

// ---- Splash ----

std::unique_ptr<QSplashScreen> ShowSplash()
{
    QPixmap picture(420, 180);
    picture.fill(QColor(0x1F, 0x3A, 0x5F));
    auto splash = std::make_unique<QSplashScreen>(picture);
    splash->showMessage(QStringLiteral("Brinn\u2122 Data Voruriz"), Qt::AlignCenter, Qt::white);
    splash->show();
    splash->repaint();
    return splash;
}

// The shell passed each argument whole; a value that holds a blank is quoted again for the
// command-line parser, which splits at blanks. Each comma-separated part of a list is quoted on its
// own, so the pairs stay apart. An argument that holds double quotes was quoted for the parser by its
// writer already.
QString QuotedArgument(const QString& argument)
{
    static const QRegularExpression blank(QStringLiteral("[ \\t]"));
    if (!argument.contains(blank) || argument.contains(QLatin1Char('"'))) return argument;
    QStringList parts = argument.split(QLatin1Char(','));
    for (QString& part : parts) {
        const qsizetype first = part.indexOf(blank);
        if (first < 0) continue;
        qsizetype start = 0;
        for (qsizetype i = first - 1; i >= 0; --i)
            if (part[i] == QLatin1Char('=') || part[i] == QLatin1Char(':')) {
                start = i + 1;
                break;
            }
        part = part.left(start) + QLatin1Char('"') + part.mid(start) + QLatin1Char('"');
    }
    return parts.join(QLatin1Char(','));
}

} // namespace

void SetProgramArguments(const QStringList& arguments)
{
    g_arguments = arguments;
}

QStringList ProgramArguments()
{
    return g_arguments;
}

bool IsHeadlessStart(const QStringList& arguments)
{
    TCommandLineParser parser;
    parser.SetText(CommandLineText(arguments));
    parser.Parse();
    return HoldsExecuteScript(parser);
}

bool StartLogRequested(const QStringList& arguments)
{
    return arguments.size() == 1 && arguments.front().toUpper() == QStringLiteral("START-LOG");
}

bool IsEmbedding()
{
    return !g_arguments.isEmpty() && g_arguments.front() == QStringLiteral("-Embedding");
}

QString CommandLineText(const QStringList& arguments)
{
    QStringList quoted;
    for (const QString& argument : arguments)
        quoted.append(QuotedArgument(argument));
    return quoted.join(QLatin1Char(' '));
}

QString GetCommandLineTail()
{
    return CommandLineText(g_arguments);
}

void InitializeUnits()
{
    InstallQuilAOClassDefinitions();
    RegisterMemberWrapperClasses();
    RegisterQuilAOListProxy();
    InstallScriptProxies();
    InstallScriptProxyWiring();
    InstallExternalSources();
    InstallExtFunctionExecutorPool();
    InstallMethodExecutionThread();
    InstallApplicationClassDefStructs();
    RegisterAutoLayoutEngines();
    InstallEditObjectFactories();
    InstallPhysicalEditObjectFactories();
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        SetClipboardPort(std::make_unique<vcl::QtClipboardPort>());
    SetUserPackageFolderSource(&UserPackageFolder);
}

void FinalizeUnits()
{
    // Script threads end before anything their scripts could still reach goes.
    DestroyScriptEngineServices();
    DoneCustomMenu();
    // The open models hold the application object as their owner: it lets them go first.
    FreeQuilApplication();
    if (g_packageManager) {
        // The folder watcher may wait for the main thread, which serves it only while it is stopped.
        g_packageManager->StopFolderWatcher();
        DestroyPackageManager();
        g_packageManager = nullptr;
    }
    UninstallPackageScriptServices();
    UninstallEditObjectFactories();
    UninstallPhysicalEditObjectFactories();
    ScriptEngineServices().CreateSystemObject = nullptr;
    PackageManagerServices() = TPackageManagerServices{};
    UnregisterScriptItemClasses();
    UnregisterClassDefItemClasses();
    UnregisterDefinitionItemClasses();
    ClearApplicationConfigHooks();
    FreeApplicationConfigs();
    ReleaseConfigManager();
    if (GlobalObjectManager) {
        GlobalObjectManager->DisconnectSenders();
        GlobalObjectManager = nullptr;
    }
    UnregisterPackageTemplateAssociations();
    FreeBaseTemplateManager();
    FreeGlobalObject();
    delete InstallationEntry;
    InstallationEntry = nullptr;

    SetUserPackageFolderSource(nullptr);
    SetClipboardPort(nullptr);
    UninstallApplicationClassDefStructs();
    UninstallMethodExecutionThread();
    UninstallExtFunctionExecutorPool();
    UninstallExternalSources();
    UninstallScriptProxyWiring();
    UninstallScriptProxies();
    ModelBaseServices() = TModelBaseServices{};
}

void RegisterInstallation()
{
    registry::Registry installations(registry::Hive::LocalMachine);
    if (!installations.OpenKey(QLatin1Char('\\') + InstallationsRegistryKey, true))
        throw rtl::Exception(
            QStringLiteral("Registry key \"%1\" cannot be opened.").arg(InstallationsRegistryKey));
    const QString folder = InstallationFolderKey(GetExeDir() + QStringLiteral(".."));
    const QString counterName = QStringLiteral("InstallCounter");
    const int counter =
        installations.ValueExists(counterName) ? ConfigStrToInt(installations.ReadString(counterName)) : 0;
    for (int n = 0; n <= counter; ++n) {
        const QString name = QString::number(n);
        if (installations.ValueExists(name) &&
            InstallationFolderKey(installations.ReadString(name)) == folder)
            return;
    }
    // Number 0 stands for the old generation's installation in the first run; ours start at 1.
    const int number = std::max(counter, 0) + 1;
    installations.WriteString(QString::number(number), folder);
    installations.WriteString(counterName, QString::number(number));
}

void CheckOneInstance()
{
    const THandOverResult result = HandOverToRunningInstance(OneInstanceSocketPath(), GetCommandLineTail());
    if (result == THandOverResult::NoInstance) return;
    throw TInstanceHandedOver{};
}

// Logs (and only logs) a missing user package or root script folder "ZMR".
void CheckInstallIntegrity()
{
    constexpr std::int32_t kPackageCategory = 1006;
    constexpr std::int32_t kFatalError = 5;
    const auto has = [](const com::Ptr<IQuilList>& list, const GUID& id) {
        for (int i = 0; list && i < list->GetCount(); ++i)
            if (const auto item = com::Query<IQuilBase>(list->Get(i)); item && item->GetId() == id)
                return true;
        return false;
    };
    if (!PackageManager) return;
    if (!has(PackageManager->GetPackages(), UserPackageId()))
        GlobalLog->AddMessage(
            QStringLiteral("User Package is missing!"),
            QStringLiteral("User Package has not been found. User Package is necessary  for "
                           "proper functionality of application."),
            kPackageCategory, kFatalError, 0, true);
    constexpr GUID rootFolderId = com::Guid("{EF8E8814-FCE5-423D-BDEA-814E9EF93456}");
    if (!has(PackageManager->GetScriptFolders(), rootFolderId))
        GlobalLog->AddMessage(
            QStringLiteral("Root folder is missing!"),
            QStringLiteral("Root folder \"ZMR\" has not been found. Root folder is necessary for "
                           "proper functionality of application."),
            kPackageCategory, kFatalError, 0, true);
}

void InitializeSystem()
{
    // 1. The installation entry: nothing before it may expand the installation's path macros.
    RegisterInstallation();
    Log(QStringLiteral("Before InstallationEntry Create"));
    InstallationEntry = new TInstallationEntry;
    Log(QStringLiteral("Before InstalationEntry Init"));
    // The first run asks for the installation's name in dialogs, which a headless run cannot show.
    if (g_headless && !QFileInfo::exists(InstallationFolder(InstallationEntry->GetInstallationNumber()) +
                                         QStringLiteral("InstallationInfo.xml")))
        throw rtl::Exception(
            QStringLiteral("This installation of Brinn Data Voruriz has not been set up yet. "
                           "Start it once without a command first."));
    InstallationEntry->Initialize();
    Log(QStringLiteral("After InstalationEntry Init"));

    // 2. The global object, then the script engine unit's active-scripts pool.
    CreateGlobalObject();
    // The script engine unit makes its pools and managers together; the later steps name them.
    CreateScriptEngineServices();
    Log(QStringLiteral("After Initialize Unit MSScriptEngine"));

    // 3.
    g_workingFolders = CreateWorkingFolders();
    Log(QStringLiteral("After Create Direcotires"));

    // 4. - 7.
    CreateBaseTemplateManager();
    RegisterPackageTemplateAssociations();
    Log(QStringLiteral("After Create Base Template Manager"));
    NotBuilt(QStringLiteral("After Create Menu Manager"), "TQuilMenuManager");
    GlobalObjectManager = Create<TObjectManager>();
    Log(QStringLiteral("After Create Object Manager"));
    CreateGlobalQuilAOManager();
    Log(QStringLiteral("After Create QuilAO Manager"));

    // 8. - 22.
    NotBuilt(QStringLiteral("After Create Naming Convention Manager"), "TNamingConventionsManager");
    Log(QStringLiteral("After Create QuilEngine Pool"));
    Log(QStringLiteral("After Create Script Engine Manager"));
    Log(QStringLiteral("After Create Script Exexutor Pool"));
    Log(QStringLiteral("After Create Script Thread Manager"));
    Log(QStringLiteral("After Create Internal Script Pool"));
    NotBuilt(QStringLiteral("After Create Form Manager"), "TFormManager");
    PackageManagerServices().WriteStartLog = &Log;
    PackageManagerServices().GetUserPackagePath = &UserPackageFolder;
    RegisterScriptItemClasses();
    RegisterClassDefItemClasses();
    RegisterDefinitionItemClasses();
    g_packageManager = CreatePackageManager(&CompareLogical);
    InstallPackageScriptServices();
    ScriptEngineServices().CreateSystemObject = &CreateQuilAOSystem;
    Log(QStringLiteral("After Create Package Manager"));
    Log(QStringLiteral("After Initialize Unit PackageManagerS"));
    RegisterPhysicalStructures();
    RegisterSqlServerCodeGenerators();
    RegisterOracleCodeGenerators();
    Log(QStringLiteral("After Initialize Unit PERStruc"));
    RegisterMetamodelPrototypes(static_cast<IPackageManager*>(g_packageManager.get()));
    Log(QStringLiteral("After Initialize Unit Package MDStruct"));
    RegisterLogicalPrototypes(static_cast<IPackageManager*>(g_packageManager.get()));
    NotBuilt(QStringLiteral("After Initialize Quil3_ClassPrototypeManager"), "TQuilClassPrototypeManager");
    NotBuilt(QStringLiteral("After Quil3 Component Register"), "form components");
    NotBuilt(QStringLiteral("After Initialize QuilAO_ComponentsEditors"), "component property editors");
    NotBuilt(QStringLiteral("After Initialize quil3 FormDesigner"), "TQuilFormDesignerManager");

    // 23. - 25. The application object and its settings.
    TQuilApplication* const application = CreateQuilApplication();
    application->RegisterModelClass(LERObjectType::Model, &CreateLogicalModel);
    application->RegisterModelClass(MDObjectType::Model, &CreateMetamodel);
    application->RegisterModelClass(MDObjectType::PackageModel, &CreatePackageMetamodelObject);
    Log(QStringLiteral("After Create QuilApplication"));
    application->Initialize();
    Log(QStringLiteral("After Initialize QuilApplication"));
    application->LoadAppConfigs();
    InstallApplicationConfigHooks();
    InstallSavedSelections(ExpandPathMacros(DefaultSelectedOTPsFolder), SelectedOTPsPathSetting());
    LoadAllSavedSelections();
    Log(QStringLiteral("After LoaAppConfigs"));

    // 26. - 28.
    NotBuilt(QStringLiteral("After Create VCSManager"), "TVCSManager");
    NotBuilt(QStringLiteral("After Initializing BRINN for Oracle"), "sibling-product integration");
    NotBuilt(QStringLiteral("After Initializing Lexifer"), "knowledge-base product integration");

    // 29. Before the packages, so that a second instance ends early. A headless run answers its
    // caller itself, so it never hands its command over.
    if (!g_headless && OneInstanceOnlySetting()) CheckOneInstance();
    Log(QStringLiteral("After Check One Instance"));

    // 30. - 39.
    g_packageManager->LoadPackages();
    Log(QStringLiteral("After Load Packages"));
    // 31. The application's class was defined before the packages were read: it takes the members
    // they add to it now.
    if (const auto classDef = application->GetClassDef()) classDef->RegisterExtraMembers();
    Log(QStringLiteral("After RegisterExtendedMembers"));
    application->InitializeModelDefConfigs();
    Log(QStringLiteral("After Initialize ModelDefConfigs"));
    application->LoadModelDefConfigs();
    Log(QStringLiteral("After LoadModelDefConfigs"));
    Log(QStringLiteral("After CheckForUpdate Call"));
    InitCustomMenu();
    Log(QStringLiteral("After Init Custom Menu"));
    application->LoadRecentModels(true);
    Log(QStringLiteral("After Load Recent Models"));
    NotBuilt(QStringLiteral("After Create ServerIniManager"), "TServerIniManager");
    NotBuilt(QStringLiteral("After Load ServerIniManager"), "TServerIniManager");
    NotBuilt(QStringLiteral("After Create ClientIniManager"), "TClientIniManager");
    NotBuilt(QStringLiteral("After Load ClientIniManager"), "TClientIniManager");
    NotBuilt(QStringLiteral("After Create Quil3VMan_GlobalServer"), "TQuilVManServer");
    NotBuilt(QStringLiteral("After Load Quil3VMan_GlobalServer"), "TQuilVManClient");

    // 40. - 42.
    CheckInstallIntegrity();
    Log(QStringLiteral("After CheckInstallIntegrity"));
    // The reverse-engineering manager and the convertor's built-in rules are not in this build.
}

bool FinalizeSystem()
{
    bool saved = true;
    // 1. - 4. The product integrations, the reverse-engineering manager and the version manager
    // are not in this build.
    TQuilApplication* const application = QuilApplication();
    // 5. A failed save of the settings is reported, and the packages are saved all the same.
    if (!application || application->GetSaveConfigsOnExit()) {
        try {
            SaveApplicationConfigs();
        } catch (const std::exception& e) {
            saved = false;
            const auto* quil = dynamic_cast<const EQuilException*>(&e);
            const QString details = quil ? quil->Details : QString();
            GlobalLog->AddMessage(ExceptionMessage(e), details, 1006, 4, 0, false);
            std::fprintf(stderr, "%s\n",
                         (ExceptionMessage(e) + QLatin1Char(' ') + details).toLocal8Bit().constData());
        }
    }
    // 6. Success and errors are not used here: the manager has logged them.
    if (g_packageManager) {
        QString errors;
        g_packageManager->SaveModifiedPackages(errors);
    }
    UninstallSavedSelections();
    // 7. The usage data are not in this build.
    // 8.
    if (application && application->GetRestartOnExit())
        QProcess::startDetached(QCoreApplication::applicationFilePath(), QStringList());
    return saved;
}

int RunZmr(QCoreApplication& application)
{
    SetProgramArguments(application.arguments().mid(1));
    g_headless = IsHeadlessStart(g_arguments);
    std::vector<TExecuteScriptCommand> commands;
    if (g_headless) {
        // A command line that cannot run does not start the system.
        TCommandLineParser parser;
        parser.SetCommandLine(QString());
        const bool parsed = parser.Parse();
        if (!ReadHeadlessCommands(parser, parsed, commands)) return ExecuteScriptWrongSyntax;
    }
    const bool gui = qobject_cast<QApplication*>(&application) != nullptr && !g_headless;
    InitializeUnits();
    int exitCode = 0;
    std::unique_ptr<TOneInstanceServer> instanceServer;
    bool started = false;
    try {
        // 1. - 2.
        SetStartLogEnabled(StartLogRequested(g_arguments));
        Log(QString(58, QLatin1Char('=')));
        Log(QStringLiteral("Start ZMR3"));
        // 3.
        std::unique_ptr<QSplashScreen> splash = gui ? ShowSplash() : nullptr;
        // 4. Questions go to message boxes when someone can see them; a headless run keeps the
        // default answers.
        const QString platform = gui ? QGuiApplication::platformName() : QString();
        if (gui && platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal"))
            rtl::SetUiPort(std::make_unique<vcl::QtUiPort>());
        if (!RegisterAutomationClass())
            Log(QStringLiteral("The automation class cannot be registered with the session bus."));
        Log(QStringLiteral("After Application Initialize"));
        // 5.
        if (gui) QApplication::setApplicationDisplayName(QStringLiteral("Brinn\u2122 Data Voruriz"));
        Log(QStringLiteral("After Title assign"));
        // 6.
        InitializeSystem();
        started = true;
        Log(QStringLiteral("After ZMR3 Initialize"));
        if (g_headless) {
            exitCode = RunHeadlessExecuteScripts(commands);
        } else {
            // 7. The data modules and the main window. The main window is what a second start finds.
            NotBuilt(QStringLiteral("After DataModuleMenus create"), "TDataModuleMenus");
            NotBuilt(QStringLiteral("After DMForStore create"), "ZMRForStore");
            NotBuilt(QStringLiteral("After DMAnalyzers create"), "ZMRAnalyzers");
            instanceServer = std::make_unique<TOneInstanceServer>();
            if (!instanceServer->Listen(OneInstanceSocketPath()))
                GlobalLog->AddMessage(
                    QStringLiteral("Other starts cannot find this instance."),
                    QStringLiteral("The local socket of the one-instance rule cannot be set up."), 1006, 3, 0,
                    false);
            NotBuilt(QStringLiteral("After Main Form create"), "Tf_Main");
            NotBuilt(QStringLiteral("After Images create"), "TImages");
            // 8. - 9.
            splash.reset();
            NotBuilt(QStringLiteral("After Splash release"), "update check");
            // 10. - 12. Without a main window there is no message loop to run: the program ends as
            // when its main window is closed.
            NotBuilt(QStringLiteral("ZMR3 is running."), "Tf_Main");
            // Started for an automation client: the program serves its clients until the last one
            // has gone.
            if (IsEmbedding()) exitCode = RunAutomationServer();
        }
    } catch (const TInstanceHandedOver&) {
        exitCode = 0;
    } catch (const rtl::Exception& e) {
        if (g_headless)
            std::fprintf(stderr, "%s\n", e.Message().toLocal8Bit().constData());
        else
            rtl::Ui().MessageDlg({e.Message(), rtl::MsgDlgType::Error, rtl::mbOK, 0});
        // A start that failed does not report success.
        exitCode = 1;
    }
    instanceServer.reset();
    if (started) {
        try {
            // Settings that could not be saved end the program with a failure.
            if (!FinalizeSystem() && exitCode == 0) exitCode = 1;
        } catch (const rtl::Exception&) {
            // As the main window's destructor does: a failing step skips the steps after it.
        }
    }
    FinalizeUnits();
    return exitCode;
}
