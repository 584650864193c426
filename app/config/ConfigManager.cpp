#include "app/config/ConfigManager.h"

#include "app/StartLog.h"
#include "app/config/ApplicationConfig.h"
#include "app/config/ApplicationConfigServer.h"
#include "app/config/ConfigFormatter.h"
#include "app/config/ConfigVerificatorTest.h"
#include "app/config/CustomConfig.h"
#include "app/config/InstallationEntry.h"

#include "core/PathMacros.h"
#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "model/HistoryServices.h"
#include "model/ModelBaseServices.h"
#include "model/workspace/AutoLayoutIntf.h"
#include "packages/PackageServices.h"
#include "packages/forms/ComponentMerger.h"
#include "platform/rtl/Exception.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace {

constexpr std::int32_t kConfigLogCategory = 1006;

QString Quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Reads one settings file into the object. A file that cannot be read leaves the object to the
// values it has; the start-up goes on, and the log says which file and why.
void ReadConfigFile(IConfig* config, const QString& fileName)
{
    WriteStartLog(QStringLiteral("Loading Config: ") + Quoted(fileName));
    if (QFileInfo::exists(fileName)) {
        try {
            TConfigFormatter formatter;
            WriteStartLog(QStringLiteral("After Create Formatter"));
            formatter.LoadFromFile(fileName);
            WriteStartLog(QStringLiteral("After LoadFromFile"));
            formatter.ReadRootInto(com::Query<IQuilBase>(config).get());
            WriteStartLog(QStringLiteral("After Deserialize"));
        } catch (const std::exception& e) {
            QString details = ExceptionMessage(e);
            if (const auto* quil = dynamic_cast<const EQuilException*>(&e); quil && !quil->Details.isEmpty())
                details += QStringLiteral("\r\n") + quil->Details;
            GlobalLog->AddMessage(QStringLiteral("Settings file %1 cannot be read.").arg(Quoted(fileName)),
                                  details, kConfigLogCategory, kLogWarning, 0, false);
        }
    }
    WriteStartLog(QStringLiteral("Config Load done: ") + Quoted(fileName));
}

// The default object's verification tests that the current object lacks (by test id) are added
// to it, so tests shipped with a newer version reach existing settings.
void MergeVerificationTests(IConfig* config, IConfig* defaults)
{
    const auto own = com::Query<IConfigVerificator>(config);
    const auto shipped = com::Query<IConfigVerificator>(defaults);
    const auto owner = com::Query<IQuilBase>(config);
    if (!own || !shipped || !owner) return;
    const auto ownTests = own->GetTests();
    const auto shippedTests = shipped->GetTests();
    for (int i = 0; shippedTests && i < shippedTests->GetCount(); ++i) {
        const auto test = com::Query<IConfigVerificatorTest>(shippedTests->Get(i));
        if (!test) continue;
        bool present = false;
        for (int j = 0; !present && j < ownTests->GetCount(); ++j)
            if (const auto ownTest = com::Query<IConfigVerificatorTest>(ownTests->Get(j)))
                present = ownTest->GetTypeID() == test->GetTypeID();
        if (present) continue;
        if (const auto added = owner->CreateNewObjectInternal(ConfigVerificatorTestObjectType, false, true))
            added->Assign(com::Query<IQuilBase>(test).get());
    }
}

struct TApplicationConfigSet {
    com::Ptr<TApplicationConfig> Application;
    com::Ptr<TApplicationConfigServer> Server;
};

TApplicationConfigSet& Configs()
{
    static TApplicationConfigSet configs;
    return configs;
}

template <class T> com::Ptr<T> NewConfigPair(const QString& configName, const QString& logName)
{
    const auto current = Create<T>(nullptr, QByteArray());
    WriteStartLog(QStringLiteral("After Create ") + logName);
    const auto defaults = Create<T>(nullptr, QByteArray());
    for (T* config : {current.get(), defaults.get()}) {
        config->NewId();
        config->SetConfigName(configName);
    }
    current->SetDefaultConfig(defaults.get());
    return current;
}

com::Ptr<IConfigManagerC>& ConfigManager()
{
    static com::Ptr<IConfigManagerC> manager;
    return manager;
}

std::int32_t UndoStepsSetting()
{
    const auto config = CurrentApplicationConfig();
    return config ? config->GetUndoSteps() : 0;
}

bool CollectUsageStatsSetting()
{
    const auto config = CurrentApplicationConfig();
    return config && config->GetCollectUsageStats();
}

bool ExpertModeSetting()
{
    const auto config = CurrentApplicationConfig();
    return config && config->GetExpertMode();
}

bool SavePartialDefToUserPackageSetting()
{
    const auto config = CurrentApplicationConfig();
    return config && config->GetSavePartialDefToUserPackage();
}

// Without settings the layouts keep their defaults: sorted by names, 100 per cent spacing.
std::int32_t AlphabeticalAutolayoutTypeSetting()
{
    const auto config = CurrentApplicationConfig();
    return config ? config->GetAlphabeticalAutolayoutType() : 0;
}

std::int32_t AutolayoutHorizontalCoefficientSetting()
{
    const auto config = CurrentApplicationConfig();
    return config ? config->GetAutolayoutHorizontalDistanceCoefficient() : 100;
}

std::int32_t AutolayoutVerticalCoefficientSetting()
{
    const auto config = CurrentApplicationConfig();
    return config ? config->GetAutolayoutVerticalDistanceCoefficient() : 100;
}

} // namespace

QString DefaultConfigFolder()
{
    return ExpandConfigPath(DefaultConfigsFolder);
}

TConfigFiles LoadConfig(IConfig* config, const QString& configFolder, const QString& defaultFolder)
{
    if (!config) return TConfigFiles::None;
    const auto defaults = config->GetDefaultConfig();
    const QString currentFile = configFolder + config->GetConfigName() + QStringLiteral(".zxc");
    const QString defaultFile = defaultFolder +
                                (defaults ? defaults->GetConfigName() : config->GetConfigName()) +
                                QStringLiteral(".zxd");
    WriteStartLog(QStringLiteral("Curent Config XML:") + Quoted(currentFile));
    WriteStartLog(QStringLiteral("Default Config XML:") + Quoted(defaultFile));
    const bool hasCurrent = QFileInfo::exists(currentFile);
    const bool hasDefault = defaults && QFileInfo::exists(defaultFile);
    if (hasCurrent && hasDefault) {
        WriteStartLog(QStringLiteral("Exist both configs"));
        ReadConfigFile(defaults.get(), defaultFile);
        ReadConfigFile(config, currentFile);
        MergeVerificationTests(config, defaults.get());
        return TConfigFiles::Both;
    }
    if (hasCurrent) {
        WriteStartLog(QStringLiteral("Exist only current configs"));
        ReadConfigFile(config, currentFile);
        return TConfigFiles::OnlyCurrent;
    }
    if (hasDefault) {
        WriteStartLog(QStringLiteral("Exist only default configs"));
        ReadConfigFile(defaults.get(), defaultFile);
        ReadConfigFile(config, defaultFile);
        config->ConvertPaths();
        WriteStartLog(QStringLiteral("After Convert Paths"));
        return TConfigFiles::OnlyDefault;
    }
    return TConfigFiles::None;
}

void SaveConfig(IConfig* config, const QString& configFolder)
{
    const auto object = com::Query<IQuilBase>(config);
    if (!object) throw rtl::EIntfCastError();
    TConfigFormatter formatter;
    formatter.WriteRoot(object.get());
    formatter.SaveToFile(configFolder + config->GetConfigName() + QStringLiteral(".zxc"));
}

void SaveConfigs(const std::vector<com::Ptr<IConfig>>& configs, const QString& configFolder)
{
    QStringList failures;
    for (const auto& config : configs) {
        try {
            SaveConfig(config.get(), configFolder);
        } catch (const std::exception& e) {
            QString failure = ExceptionMessage(e);
            if (const auto* quil = dynamic_cast<const EQuilException*>(&e); quil && !quil->Details.isEmpty())
                failure += QLatin1Char(' ') + quil->Details;
            failures << failure;
        }
    }
    if (!failures.isEmpty())
        throw EQuilException(QStringLiteral("Settings could not be saved."),
                             failures.join(QStringLiteral("\r\n")), 0, 4, 0);
}

void CreateApplicationConfigs()
{
    TApplicationConfigSet& configs = Configs();
    if (configs.Application) return;
    configs.Application =
        NewConfigPair<TApplicationConfig>(QStringLiteral("Application"), QStringLiteral("ApplicationConfig"));
    WriteStartLog(QStringLiteral("After Create ApplicationConfig Default"));
    configs.Server = NewConfigPair<TApplicationConfigServer>(QStringLiteral("ApplicationServer"),
                                                             QStringLiteral("ApplicationServerConfig"));
    WriteStartLog(QStringLiteral("After Create ApplicationServerConfig default"));
    SetCurrentApplicationConfig(configs.Application.get());
}

void LoadApplicationConfigs()
{
    LoadApplicationConfigs(CurrentConfigsFolder(), DefaultConfigFolder());
}

void LoadApplicationConfigs(const QString& configFolder, const QString& defaultFolder)
{
    for (const auto& config : ApplicationConfigs())
        LoadConfig(config.get(), configFolder, defaultFolder);
}

void SaveApplicationConfigs()
{
    SaveApplicationConfigs(CurrentConfigsFolder());
}

void SaveApplicationConfigs(const QString& configFolder)
{
    if (!QDir().mkpath(configFolder))
        throw EQuilException(QStringLiteral("Error during saving file \"%1\".").arg(configFolder),
                             QStringLiteral("The folder cannot be created."), 0, 4, 0);
    SaveConfigs(ApplicationConfigs(), configFolder);
}

void FreeApplicationConfigs()
{
    ClearApplicationConfigHooks();
    SetCurrentApplicationConfig(nullptr);
    TApplicationConfigSet& configs = Configs();
    for (TConfig* config :
         {static_cast<TConfig*>(configs.Application.get()), static_cast<TConfig*>(configs.Server.get())})
        if (config) {
            const auto defaults = config->GetDefaultConfig();
            config->SetDefaultConfig(nullptr);
            if (const auto internal = com::Query<_IQuilBaseInternal>(defaults)) internal->ReleaseTree();
            config->ReleaseTree();
        }
    configs = TApplicationConfigSet();
}

com::Ptr<IApplicationConfig> ApplicationConfig()
{
    return com::Ptr<IApplicationConfig>(Configs().Application.get());
}

com::Ptr<IApplicationConfigServer> ApplicationServerConfig()
{
    return com::Ptr<IApplicationConfigServer>(Configs().Server.get());
}

std::vector<com::Ptr<IConfig>> ApplicationConfigs()
{
    std::vector<com::Ptr<IConfig>> configs;
    if (Configs().Application) configs.emplace_back(Configs().Application.get());
    if (Configs().Server) configs.emplace_back(Configs().Server.get());
    return configs;
}

void InstallApplicationConfigHooks()
{
    ModelBaseServices().GetUndoSteps = &UndoStepsSetting;
    HistoryServices().UsageStatisticsAllowed = &CollectUsageStatsSetting;
    PackageServices().GetExpertMode = &ExpertModeSetting;
    ComponentMergerServices().SaveToUserPackage = &SavePartialDefToUserPackageSetting;
    TAutoLayoutServices& layout = AutoLayoutServices();
    layout.AlphabeticalAutolayoutType = &AlphabeticalAutolayoutTypeSetting;
    layout.AutolayoutHorizontalDistanceCoefficient = &AutolayoutHorizontalCoefficientSetting;
    layout.AutolayoutVerticalDistanceCoefficient = &AutolayoutVerticalCoefficientSetting;
}

void ClearApplicationConfigHooks()
{
    if (ModelBaseServices().GetUndoSteps == &UndoStepsSetting) ModelBaseServices().GetUndoSteps = nullptr;
    if (HistoryServices().UsageStatisticsAllowed == &CollectUsageStatsSetting)
        HistoryServices().UsageStatisticsAllowed = nullptr;
    if (PackageServices().GetExpertMode == &ExpertModeSetting) PackageServices().GetExpertMode = nullptr;
    if (ComponentMergerServices().SaveToUserPackage == &SavePartialDefToUserPackageSetting)
        ComponentMergerServices().SaveToUserPackage = nullptr;
    TAutoLayoutServices& layout = AutoLayoutServices();
    if (layout.AlphabeticalAutolayoutType == &AlphabeticalAutolayoutTypeSetting)
        layout.AlphabeticalAutolayoutType = nullptr;
    if (layout.AutolayoutHorizontalDistanceCoefficient == &AutolayoutHorizontalCoefficientSetting)
        layout.AutolayoutHorizontalDistanceCoefficient = nullptr;
    if (layout.AutolayoutVerticalDistanceCoefficient == &AutolayoutVerticalCoefficientSetting)
        layout.AutolayoutVerticalDistanceCoefficient = nullptr;
}

const TConfigFrameClass* TConfigManagerC::Get(int index)
{
    if (index < 0 || index >= Count()) throw rtl::EListError::IndexOutOfBounds(index);
    return FClasses[static_cast<size_t>(index)];
}

int TConfigManagerC::IndexOfId(std::int32_t id)
{
    for (int i = Count() - 1; i >= 0; --i)
        if (FClasses[static_cast<size_t>(i)] && FClasses[static_cast<size_t>(i)]->GetId() == id) return i;
    return -1;
}

com::Ptr<IConfigManagerC> GetConfigManager()
{
    if (!ConfigManager()) ConfigManager() = com::Ptr<IConfigManagerC>(new TConfigManagerC);
    return ConfigManager();
}

void ReleaseConfigManager()
{
    ConfigManager() = nullptr;
}
