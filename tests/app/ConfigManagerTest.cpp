#include "ConfigTestSupport.h"

#include "app/config/ApplicationConfig.h"
#include "app/config/ApplicationConfigServer.h"
#include "app/config/ConfigFormatter.h"
#include "app/config/ConfigManager.h"
#include "app/config/ConfigVerificatorTest.h"
#include "app/config/CustomConfig.h"
#include "app/config/QuilMessageBoxConfig.h"
#include "core/CurrentInstallation.h"
#include "core/PathTools.h"
#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "model/HistoryServices.h"
#include "model/ModelBaseServices.h"
#include "model/workspace/AutoLayoutIntf.h"
#include "packages/forms/ComponentMerger.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using testsupport::ReadFile;
using testsupport::TempPath;
using testsupport::WriteFile;

namespace {

QByteArray Element(const char* name, const QByteArray& text)
{
    return QByteArray("<") + name + ">" + text + "</" + name + ">";
}

// A default file as shipped: paths with macros, a few settings.
QByteArray DefaultApplicationFile(const QByteArray& extra = QByteArray())
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ApplicationConfig ObjectType=\"1007\" "
           "QuilAOName=\"ApplicationConfig\" QuilAOCaption=\"TApplicationConfigFactory\" Version=\"1.20\">" +
           Element("Name", "ConfigApplication") +
           Element("ModelPath", "[CURRENTUSERZMRDOCUMENTS][INSTALLATIONNAME]Models/") +
           Element("StylesPath", "[EXEDIR]../Styles/") + Element("UndoSteps", "50") + Element("GridOn", "1") +
           Element("GeneralFontName", "DejaVu Sans") + Element("Language", "XYZ") + extra +
           "</ApplicationConfig>";
}

class ConfigManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        configtest::EnsureScripting();
        SetCurrentInstallation({QStringLiteral("Main"), 2});
        FConfigs = TempPath(QStringLiteral("configs")) + QLatin1Char('/');
        FDefaults = TempPath(QStringLiteral("defaults")) + QLatin1Char('/');
        QDir().mkpath(FConfigs);
        QDir().mkpath(FDefaults);
        CreateApplicationConfigs();
    }
    void TearDown() override
    {
        FreeApplicationConfigs();
        SetCurrentInstallation({});
    }
    // A fresh start of the program on the files as they are now.
    void Restart()
    {
        FreeApplicationConfigs();
        CreateApplicationConfigs();
        LoadApplicationConfigs(FConfigs, FDefaults);
    }

    QString FConfigs;
    QString FDefaults;
};

TEST_F(ConfigManagerTest, FirstStartReadsTheDefaultsExpandsThePathsAndSavesTheCurrentFile)
{
    WriteFile(FDefaults + "Application.zxd", DefaultApplicationFile());
    LoadApplicationConfigs(FConfigs, FDefaults);

    const auto config = ApplicationConfig();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->GetModelPath(), GetMyDocumentsFolder() + "/Brinn Data Voruriz/Main/Models/");
    EXPECT_EQ(config->GetStylesPath(), QDir::cleanPath(GetExeDir() + "../Styles") + "/");
    EXPECT_FALSE(config->GetStylesPath().contains(".."));
    EXPECT_EQ(config->GetUndoSteps(), 50);
    EXPECT_TRUE(config->GetGridOn());
    EXPECT_NE(config->GetLanguage(), "XYZ") << "a language setting takes the system's language";
    // The default object keeps the file's text.
    const auto defaults = com::Query<IApplicationConfig>(com::Query<IConfig>(config)->GetDefaultConfig());
    EXPECT_EQ(defaults->GetModelPath(), "[CURRENTUSERZMRDOCUMENTS][INSTALLATIONNAME]Models/");

    config->SetUndoSteps(7);
    SaveApplicationConfigs(FConfigs);
    for (const char* name : {"Application.zxc", "ApplicationServer.zxc"}) {
        const auto lint = testsupport::XmlLint(FConfigs + name);
        EXPECT_TRUE(lint.accepted) << name << ": " << lint.output.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(FDefaults + "Application.zxc"));
    EXPECT_EQ(ReadFile(FDefaults + "Application.zxd"), DefaultApplicationFile())
        << "defaults are never written";

    Restart();
    EXPECT_EQ(ApplicationConfig()->GetUndoSteps(), 7);
    EXPECT_EQ(ApplicationConfig()->GetModelPath(),
              GetMyDocumentsFolder() + "/Brinn Data Voruriz/Main/Models/");
    EXPECT_EQ(ApplicationConfig()->GetGeneralFontName(), "DejaVu Sans");
}

TEST_F(ConfigManagerTest, RoundTripKeepsEveryKindOfValueAndTheMessageBoxes)
{
    const auto config = ApplicationConfig();
    config->SetModelPath("/data/models/");
    config->SetGridVisible(true);
    config->SetLenghtUnit(1);
    config->SetRemindUpdateVer("4.1 \xe9");
    config->SetRemindUpdateOn(45000.75);
    config->SetHTMLFilename("line1\r\nline2 & <more>");
    config->SetSelectColor(-5);
    const auto box =
        com::Query<IQuilBase>(config)->CreateNewObjectInternal(QuilMessageBoxConfigObjectType, false, true);
    const auto boxConfig = com::Query<IQuilMessageBoxConfig>(box);
    boxConfig->SetDialogIndex(26);
    boxConfig->SetCaption("Package Path");
    boxConfig->SetNotVisible(true);
    boxConfig->SetResultType(6);
    // An item added through the list itself belongs to the configuration as well.
    const auto added =
        com::Query<IQuilBase>(config)->CreateNewObjectInternal(QuilMessageBoxConfigObjectType, true, true);
    com::Query<IQuilMessageBoxConfig>(added)->SetDialogIndex(44);
    config->GetQuilMessageBoxConfigs()->Add(added.get());
    ApplicationServerConfig()->SetUsersFile("/srv/users.xml");
    SaveApplicationConfigs(FConfigs);

    Restart();
    const auto loaded = ApplicationConfig();
    EXPECT_EQ(loaded->GetModelPath(), "/data/models/");
    EXPECT_TRUE(loaded->GetGridVisible());
    EXPECT_EQ(loaded->GetLenghtUnit(), 1);
    EXPECT_EQ(loaded->GetRemindUpdateVer(), QByteArray("4.1 \xe9"));
    EXPECT_EQ(loaded->GetRemindUpdateOn(), 45000.0) << "the file keeps the day";
    EXPECT_EQ(loaded->GetHTMLFilename(), "line1\r\nline2 & <more>");
    EXPECT_EQ(loaded->GetSelectColor(), -5);
    EXPECT_EQ(ApplicationServerConfig()->GetUsersFile(), "/srv/users.xml");
    const auto boxes = loaded->GetQuilMessageBoxConfigs();
    ASSERT_EQ(boxes->GetCount(), 2);
    EXPECT_EQ(com::Query<IQuilMessageBoxConfig>(boxes->Get(1))->GetDialogIndex(), 44);
    const auto loadedBox = com::Query<IQuilMessageBoxConfig>(boxes->Get(0));
    EXPECT_EQ(loadedBox->GetDialogIndex(), 26);
    EXPECT_EQ(loadedBox->GetCaption(), "Package Path");
    EXPECT_TRUE(loadedBox->GetNotVisible());
    EXPECT_EQ(loadedBox->GetResultType(), 6);
    EXPECT_EQ(com::Query<IQuilBaseCore>(loadedBox)->GetId(), box->GetId());
}

TEST_F(ConfigManagerTest, PasswordIsStoredProtectedAndReadBack)
{
    ApplicationConfig()->SetVCSPassword("s3cret-Pässword");
    ApplicationConfig()->SetVCSUserName("alice");
    SaveApplicationConfigs(FConfigs);
    const QByteArray file = ReadFile(FConfigs + "Application.zxc");
    EXPECT_FALSE(file.contains("s3cret")) << file.constData();
    EXPECT_TRUE(file.contains("<VCSPassword>"));

    Restart();
    EXPECT_EQ(ApplicationConfig()->GetVCSPassword(), "s3cret-Pässword");
    EXPECT_EQ(com::Query<IVCSOptions>(ApplicationConfig())->GetVCSPassword(), "s3cret-Pässword");
}

TEST_F(ConfigManagerTest, ScriptsSetThePasswordButReadItAsEmptyText)
{
    const auto dispatch = com::Query<IDispatch>(ApplicationConfig());
    ASSERT_TRUE(dispatch);
    const QString name = QStringLiteral("VCSPassword");
    DISPID id = DISPID_UNKNOWN;
    ASSERT_EQ(dispatch->GetIDsOfNames(IID(), &name, 1, 0, &id), S_OK);
    const auto invoke = [&](std::uint16_t flags, VARIANT* argument) {
        DISPPARAMS params;
        DISPID put = DISPID_PROPERTYPUT;
        if (argument) {
            params.rgvarg = argument;
            params.cArgs = 1;
            params.rgdispidNamedArgs = &put;
            params.cNamedArgs = 1;
        }
        VARIANT result;
        EXCEPINFO exception;
        std::uint32_t argError = 0;
        EXPECT_EQ(dispatch->Invoke(id, IID(), 0, flags, &params, &result, &exception, &argError), S_OK);
        return result;
    };
    VARIANT secret = VARIANT::Bstr(QStringLiteral("from-a-script"));
    invoke(DISPATCH_PROPERTYPUT, &secret);
    EXPECT_EQ(ApplicationConfig()->GetVCSPassword(), "from-a-script");
    EXPECT_EQ(invoke(DISPATCH_PROPERTYGET, nullptr).bstrVal, QString());

    // What scripts cannot read still reaches the settings file, sealed.
    SaveApplicationConfigs(FConfigs);
    EXPECT_FALSE(ReadFile(FConfigs + "Application.zxc").contains("from-a-script"));
    Restart();
    EXPECT_EQ(ApplicationConfig()->GetVCSPassword(), "from-a-script");
}

TEST_F(ConfigManagerTest, PlainPasswordOfAnOlderFileIsReadAndWrittenProtectedNextTime)
{
    WriteFile(FConfigs + "Application.zxc", DefaultApplicationFile(Element("VCSPassword", "oldplain")));
    Restart();
    EXPECT_EQ(ApplicationConfig()->GetVCSPassword(), "oldplain");
    SaveApplicationConfigs(FConfigs);
    EXPECT_FALSE(ReadFile(FConfigs + "Application.zxc").contains("oldplain"));
    Restart();
    EXPECT_EQ(ApplicationConfig()->GetVCSPassword(), "oldplain");
}

TEST_F(ConfigManagerTest, SettingMissingFromTheCurrentFileTakesTheDefault)
{
    WriteFile(FDefaults + "Application.zxd", DefaultApplicationFile(Element("RecentFileCount", "12")));
    WriteFile(FConfigs + "Application.zxc",
              "<ApplicationConfig ObjectType=\"1007\" Version=\"1.20\">" + Element("UndoSteps", "8") +
                  Element("StylesPath", "/own/styles/") + "</ApplicationConfig>");
    Restart();
    EXPECT_EQ(ApplicationConfig()->GetUndoSteps(), 8);
    EXPECT_EQ(ApplicationConfig()->GetStylesPath(), "/own/styles/")
        << "the current file's values stay as written";
    EXPECT_EQ(ApplicationConfig()->GetRecentFileCount(), 12);
    EXPECT_TRUE(ApplicationConfig()->GetGridOn());
    EXPECT_EQ(ApplicationConfig()->GetModelPath(),
              GetMyDocumentsFolder() + "/Brinn Data Voruriz/Main/Models/")
        << "a missing path takes the default, expanded";
}

TEST_F(ConfigManagerTest, UnreadableCurrentFileLeavesTheObjectAndIsLogged)
{
    WriteFile(FConfigs + "Application.zxc", "<ApplicationConfig><UndoSteps>5</Und");
    const int before = GlobalLog->GetCount();
    Restart();
    EXPECT_EQ(ApplicationConfig()->GetUndoSteps(), 0);
    EXPECT_GT(GlobalLog->GetCount(), before);

    WriteFile(FConfigs + "Application.zxc", DefaultApplicationFile(Element("ExpertMode", "true")));
    Restart();
    EXPECT_FALSE(ApplicationConfig()->GetExpertMode()) << "a boolean other than 1 or 0 is refused";
}

TEST_F(ConfigManagerTest, SaveFailureIsRaisedAndTheOtherFilesAreStillWritten)
{
    // A folder where the settings file should be: it cannot be replaced.
    QDir().mkpath(FConfigs + "Application.zxc");
    ApplicationServerConfig()->SetProjectDir("/projects/");
    try {
        SaveApplicationConfigs(FConfigs);
        ADD_FAILURE() << "the failed save was not reported";
    } catch (const EQuilException& e) {
        EXPECT_TRUE(e.Details.contains("Application.zxc")) << e.Details.toStdString();
        EXPECT_FALSE(e.Details.contains("ApplicationServer.zxc")) << e.Details.toStdString();
    }
    EXPECT_TRUE(QFileInfo(FConfigs + "Application.zxc").isDir());
    EXPECT_TRUE(ReadFile(FConfigs + "ApplicationServer.zxc").contains("/projects/"));

    // A folder that cannot be made.
    WriteFile(TempPath("blocked") + "/file", "x");
    EXPECT_THROW(SaveApplicationConfigs(TempPath("blocked") + "/file/sub/"), EQuilException);
}

TEST_F(ConfigManagerTest, UnreachableListIsNotSavedAsEmpty)
{
    SaveApplicationConfigs(FConfigs);
    const QByteArray before = ReadFile(FConfigs + "Application.zxc");
    SetListProxyFactory(nullptr);
    EXPECT_THROW(SaveApplicationConfigs(FConfigs), EQuilException);
    RegisterQuilAOListProxy();
    EXPECT_EQ(ReadFile(FConfigs + "Application.zxc"), before);
}

TEST_F(ConfigManagerTest, ReadOnlySettingsFileIsLeftAsItWas)
{
    SaveApplicationConfigs(FConfigs);
    const QString file = FConfigs + "Application.zxc";
    const QByteArray before = ReadFile(file);
    ApplicationConfig()->SetUndoSteps(99);
    QFile::setPermissions(file, QFile::ReadOwner);
    const bool ignored = QFileInfo(file).isWritable();
    if (!ignored) {
        EXPECT_THROW(SaveConfig(com::Query<IConfig>(ApplicationConfig()).get(), FConfigs), EQuilException);
    }
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    if (ignored) GTEST_SKIP() << "running with rights that ignore permissions";
    EXPECT_EQ(ReadFile(file), before);
}

TEST_F(ConfigManagerTest, ShippedDefaultsHoldEverySetting)
{
    const QString folder = QDir::cleanPath(QStringLiteral(ZMR_FIXTURES_DIR "/../../resources/Configs")) + "/";
    for (const char* name : {"Application.zxd", "ApplicationServer.zxd"}) {
        const auto lint = testsupport::XmlLint(folder + name);
        EXPECT_TRUE(lint.accepted) << name << ": " << lint.output.toStdString();
    }
    TConfigFormatter formatter;
    formatter.LoadFromFile(folder + "Application.zxd");
    const msxml::Node root = formatter.Document().DocumentElement();
    QStringList inFile;
    for (const msxml::Node& child : root.ChildNodes())
        if (child.Type() == msxml::NodeType::Element) inFile << child.NodeName();
    const auto properties = com::Query<IPropertyList>(ApplicationConfig());
    for (int i = 0; i < properties->GetPropertyCount(); ++i) {
        const auto property = properties->GetPropertyDef(i);
        const QString name = property->GetName();
        // The identity is the object's own; the base's reference list is not a setting.
        if (!property->HasAttribute(1) || name == "Id" || name == "IgnoreListWorkingSet") continue;
        EXPECT_TRUE(inFile.contains(name)) << name.toStdString();
    }

    LoadApplicationConfigs(FConfigs, folder);
    EXPECT_EQ(ApplicationConfig()->GetUndoSteps(), 50);
    EXPECT_FALSE(ApplicationConfig()->GetPackagePath().contains('['));
    EXPECT_FALSE(ApplicationServerConfig()->GetProjectsFile().contains('['));
}

TEST_F(ConfigManagerTest, HooksReadTheCurrentSettings)
{
    ApplicationConfig()->SetUndoSteps(33);
    InstallApplicationConfigHooks();
    ASSERT_TRUE(ModelBaseServices().GetUndoSteps);
    EXPECT_EQ(ModelBaseServices().GetUndoSteps(), 33);
    ASSERT_TRUE(HistoryServices().UsageStatisticsAllowed);
    EXPECT_FALSE(HistoryServices().UsageStatisticsAllowed());
    ApplicationConfig()->SetCollectUsageStats(true);
    EXPECT_TRUE(HistoryServices().UsageStatisticsAllowed());
    // The layouts read their spacing through the same hooks, kept within their range.
    ApplicationConfig()->SetAutolayoutHorizontalDistanceCoefficient(150);
    ApplicationConfig()->SetAutolayoutVerticalDistanceCoefficient(100000);
    ApplicationConfig()->SetAlphabeticalAutolayoutType(1);
    EXPECT_EQ(ReadAutolayoutHorizontalDistanceCoefficient(), 150);
    EXPECT_EQ(ReadAutolayoutVerticalDistanceCoefficient(), 300);
    EXPECT_EQ(ReadAlphabeticalAutolayoutType(), 1);
    ASSERT_TRUE(ComponentMergerServices().SaveToUserPackage);
    ApplicationConfig()->SetSavePartialDefToUserPackage(true);
    EXPECT_TRUE(ComponentMergerServices().SaveToUserPackage());
    FreeApplicationConfigs();
    EXPECT_FALSE(ComponentMergerServices().SaveToUserPackage);
    EXPECT_FALSE(AutoLayoutServices().AutolayoutHorizontalDistanceCoefficient);
    EXPECT_EQ(ReadAutolayoutHorizontalDistanceCoefficient(), 100);
    EXPECT_FALSE(ModelBaseServices().GetUndoSteps);
    EXPECT_FALSE(HistoryServices().UsageStatisticsAllowed);
    EXPECT_FALSE(CurrentApplicationConfig());
    CreateApplicationConfigs();
}

// The physical settings of a database definition, as far as loading goes.
com::Ptr<TCustomConfig> NewCustomConfig(const QString& name)
{
    const auto config = Create<TCustomConfig>(nullptr, QByteArray());
    config->NewId();
    config->SetConfigName(name);
    config->SetCustomConfigName("Config" + name);
    return config;
}

void AddTest(TCustomConfig& config, int typeId, const QString& caption)
{
    const auto test = com::Query<IConfigVerificatorTest>(
        config.CreateNewObjectInternal(ConfigVerificatorTestObjectType, false, true));
    test->SetTypeID(typeId);
    test->SetCaption(caption);
    test->SetEnabled(true);
}

TEST_F(ConfigManagerTest, DefaultVerificationTestsJoinTheCurrentOnes)
{
    const auto shipped = NewCustomConfig("DB");
    AddTest(*shipped, 1, "Names");
    AddTest(*shipped, 7, "Keys");
    SaveConfig(shipped.get(), FConfigs);
    QFile::rename(FConfigs + "DB.zxc", FDefaults + "DB.zxd");
    const auto saved = NewCustomConfig("DB");
    AddTest(*saved, 1, "Names (mine)");
    SaveConfig(saved.get(), FConfigs);

    const auto current = NewCustomConfig("DB");
    const auto defaults = NewCustomConfig("DB");
    current->SetDefaultConfig(defaults.get());
    EXPECT_EQ(LoadConfig(current.get(), FConfigs, FDefaults), TConfigFiles::Both);
    const auto tests = current->GetTests();
    ASSERT_EQ(tests->GetCount(), 2);
    EXPECT_EQ(com::Query<IConfigVerificatorTest>(tests->Get(0))->GetCaption(), "Names (mine)");
    EXPECT_EQ(com::Query<IConfigVerificatorTest>(tests->Get(1))->GetTypeID(), 7);
    EXPECT_EQ(com::Query<IConfigVerificatorTest>(tests->Get(1))->GetCaption(), "Keys");
    for (const auto& config : {current, defaults, shipped, saved})
        config->ReleaseTree();
}

struct FrameClass : TConfigFrameClass {
    explicit FrameClass(std::int32_t id) : Id(id) {}
    std::int32_t GetId() const override { return Id; }
    std::int32_t Id;
};

TEST(ConfigManagerC, IndexOfIdFindsTheLastClassWithTheId)
{
    static const FrameClass application(100001), first(7), second(7);
    TConfigManagerC manager;
    EXPECT_EQ(manager.IndexOfId(100001), -1);
    manager.Add(&application);
    manager.Add(&first);
    manager.Add(&second);
    EXPECT_EQ(manager.Count(), 3);
    EXPECT_EQ(manager.IndexOfId(100001), 0);
    EXPECT_EQ(manager.IndexOfId(7), 2);
    EXPECT_EQ(manager.IndexOfId(8), -1);
    EXPECT_EQ(manager.Get(1), &first);
    EXPECT_THROW(manager.Get(3), rtl::EListError);
    EXPECT_EQ(GetConfigManager().get(), GetConfigManager().get());
    ReleaseConfigManager();
}

} // namespace
