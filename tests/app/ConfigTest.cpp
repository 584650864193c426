#include "app/Config.h"
#include "app/Global.h"
#include "app/XMLDriver.h"
#include "core/CurrentInstallation.h"
#include "core/QuilException.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

const QByteArray kEnvironment =
    "<config><Key Name=\"Forms\" Type=\"vKey\"><Key Name=\"Instances\" Type=\"vKey\"></Key><Key "
    "Name=\"Classes\" "
    "Type=\"vKey\"></Key></Key><Key Name=\"Models\" Type=\"vKey\"></Key></config>";

// The message of the settings error a call raises, or "" when it raises none.
template <typename Call> QString ErrorOf(Call call, int* code = nullptr)
{
    try {
        call();
    } catch (const EQuilException& e) {
        if (code) *code = e.Code;
        EXPECT_EQ(e.Level, 4);
        return e.ErrorText;
    }
    return QString();
}

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FFolder = testsupport::TempPath("Configs");
        QDir().mkpath(FFolder);
        FDriver = std::make_shared<TXMLDriver>();
        FDriver->SetFolder(FFolder);
        FConfig.SetDriver(FDriver);
        FConfig.AddAlias("Root", QString(), TAType::Machine);
    }

    QString MachineFile() const { return FFolder + "/M4.xml"; }

    QString FFolder;
    std::shared_ptr<TXMLDriver> FDriver;
    TConfig FConfig;
};

TEST_F(ConfigTest, DriverFileNames)
{
    TXMLDriver driver;
    driver.SetFolder("/some\\folder");
    EXPECT_EQ(driver.GetFolder(), "/some/folder/");
    EXPECT_EQ(driver.FileName(TAType::Machine), "/some/folder/M4.xml");
    EXPECT_EQ(driver.FileName(TAType::User), "/some/folder/U4.xml");
    driver.SetUserFileName("ZMR.zxe");
    EXPECT_EQ(driver.FileName(TAType::User), "/some/folder/ZMR.zxe");
}

TEST_F(ConfigTest, AliasNamesAreUnique)
{
    int code = 0;
    EXPECT_EQ(ErrorOf([&] { FConfig.AddAlias("Root", "Other", TAType::User); }, &code),
              "Alias name's:\"Root\" is exist, already.");
    EXPECT_EQ(code, 3);
    // Compared exactly.
    FConfig.AddAlias("root", "Other", TAType::User);
    EXPECT_TRUE(FConfig.AliasExists("root"));
    EXPECT_EQ(ErrorOf([&] { FConfig.OpenKey("Nothing"); }, &code), "Alias name's:\"Nothing\" doesn't exist.");
    EXPECT_EQ(code, 3);
}

TEST_F(ConfigTest, ReadsTheEnvironmentLayout)
{
    WriteFile(MachineFile(), kEnvironment);
    FConfig.AddAlias("Instances", "Forms\\Instances", TAType::Machine);
    const TConfigKey root = FConfig.OpenKey("Root");
    EXPECT_TRUE(root.KeyExists("Forms"));
    EXPECT_TRUE(root.KeyExists("Forms\\Classes"));
    EXPECT_FALSE(root.KeyExists("Classes"));
    EXPECT_EQ(FConfig.OpenKey("Instances").Path(), "Forms\\Instances");
    EXPECT_EQ(root.GetKey("Models").Path(), "Models");
    int code = 0;
    EXPECT_EQ(ErrorOf([&] { root.GetKey("Missing"); }, &code), "Path: Missing doesn't exist.");
    EXPECT_EQ(code, 1);
}

TEST_F(ConfigTest, WritesAndReadsValues)
{
    WriteFile(MachineFile(), kEnvironment);
    const TConfigKey models = FConfig.OpenKey("Root").GetKey("Models");
    const TConfigKey dock = models.OpenKey("DockManager");
    dock.WriteInteger("Count", 3);
    dock.WriteString("Name", "Model <1> & \"quotes\"");
    dock.WriteInteger("Count", -7);
    EXPECT_TRUE(dock.ValueExists("Count"));
    EXPECT_FALSE(dock.ValueExists("count"));
    EXPECT_EQ(dock.ReadInteger("Count"), -7);
    EXPECT_EQ(dock.ReadString("Name"), "Model <1> & \"quotes\"");

    // A value changes its type when written with another one.
    dock.WriteString("Count", "three");
    EXPECT_EQ(dock.ReadString("Count"), "three");

    const struct {
        const char* name;
        bool integer;
    } wrongReads[] = {{"Count", true}, {"Missing", true}, {"Missing", false}, {"Item0", false}};
    dock.OpenKey("Item0");
    for (const auto& c : wrongReads) {
        int code = 0;
        const QString error = c.integer ? ErrorOf([&] { dock.ReadInteger(c.name); }, &code)
                                        : ErrorOf([&] { dock.ReadString(c.name); }, &code);
        EXPECT_EQ(error, c.integer ? "Value doesn't Integer." : "Value doesn't String.") << c.name;
        EXPECT_EQ(code, 3);
    }
    // A key and a value cannot share a name.
    EXPECT_EQ(ErrorOf([&] { dock.WriteInteger("Item0", 1); }), "Key or value with name \"Item0\" exist.");
    EXPECT_EQ(ErrorOf([&] { dock.OpenKey("Name"); }), "Key or value with name \"Name\" exist.");
    // Text XML cannot hold is refused where it is written.
    EXPECT_FALSE(ErrorOf([&] { dock.WriteString("Bad", QString("a") + QChar(1)); }).isEmpty());
    EXPECT_FALSE(dock.ValueExists("Bad"));
}

TEST_F(ConfigTest, SaveWritesTheLayoutAndKeepsUnknownItems)
{
    WriteFile(MachineFile(),
              "<config><Key Name=\"Models\" Type=\"vKey\">\n  <Value Name=\"Old\" Type=\"vBin\">"
              "AB</Value>\n  <Other x=\"1\"><Deep/></Other>\n</Key></config>");
    const TConfigKey models = FConfig.OpenKey("Root").GetKey("Models");
    models.OpenKey("A\\B").WriteInteger("N", 42);
    models.WriteString("S", "x&y");
    FConfig.Save();

    const QByteArray saved = ReadFile(MachineFile());
    EXPECT_EQ(saved, "<config><Key Name=\"Models\" Type=\"vKey\"><Value Name=\"Old\" Type=\"vBin\">AB</Value>"
                     "<Other x=\"1\"><Deep></Deep></Other><Key Name=\"A\" Type=\"vKey\"><Key Name=\"B\" "
                     "Type=\"vKey\"><Value Name=\"N\" Type=\"vInt\">42</Value></Key></Key><Value Name=\"S\" "
                     "Type=\"vStr\">x&amp;y</Value></Key></config>")
        << saved.toStdString();
    QProcess lint;
    lint.start("xmllint", {"--noout", MachineFile()});
    ASSERT_TRUE(lint.waitForFinished());
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

    // A second store reads what the first wrote.
    auto driver = std::make_shared<TXMLDriver>();
    driver->SetFolder(FFolder);
    TConfig again;
    again.SetDriver(driver);
    again.AddAlias("AB", "Models\\A\\B", TAType::Machine);
    EXPECT_EQ(again.OpenKey("AB").ReadInteger("N"), 42);
}

TEST_F(ConfigTest, ReadsUtf16WithByteOrderMark)
{
    const QString text =
        QString::fromUtf8("<config><Value Name=\"T\" Type=\"vStr\">\xC3\xA9\xE2\x82\xAC</Value></config>");
    QByteArray bytes("\xFF\xFE");
    for (QChar c : text) {
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    WriteFile(MachineFile(), bytes);
    EXPECT_EQ(FConfig.OpenKey("Root").ReadString("T"), QString::fromUtf8("\xC3\xA9\xE2\x82\xAC"));
}

TEST_F(ConfigTest, RefusesUnreadableFiles)
{
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"missing", QByteArray()},
        {"broken", "<config><Key Name=\"A\" Type=\"vKey\"></config>"},
        {"doctype",
         "<!DOCTYPE config [<!ENTITY e \"expanded\">]><config><Value Name=\"V\" Type=\"vStr\">&e;</Value>"
         "</config>"},
        {"external", "<!DOCTYPE config SYSTEM \"file:///etc/passwd\"><config/>"},
        {"entity", "<config><Value Name=\"V\" Type=\"vStr\">&undeclared;</Value></config>"},
        {"deep", QByteArray("<config>") + QByteArray("<a>").repeated(100000) +
                     QByteArray("</a>").repeated(100000) + QByteArray("</config>")},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        const QString folder = testsupport::TempPath(QString("bad/") + c.name);
        QDir().mkpath(folder);
        if (QByteArray(c.name) != "missing") WriteFile(folder + "/U4.xml", c.content);
        auto driver = std::make_shared<TXMLDriver>();
        driver->SetFolder(folder);
        TConfig config;
        config.SetDriver(driver);
        config.AddAlias("User", QString(), TAType::User);
        int code = 0;
        EXPECT_EQ(ErrorOf([&] { config.OpenKey("User"); }, &code),
                  "Error reading XML file:  " + folder + "/U4.xml.")
            << c.name;
        EXPECT_EQ(code, 1) << c.name;
    }
    // The machine file's message has one blank.
    EXPECT_EQ(ErrorOf([&] { FConfig.OpenKey("Root"); }), "Error reading XML file: " + MachineFile() + ".");
}

TEST_F(ConfigTest, FailedSaveKeepsTheOldFile)
{
    WriteFile(MachineFile(), kEnvironment);
    FConfig.OpenKey("Root").OpenKey("Models").WriteString("Big", QString(5000, 'x'));
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const QString error = ErrorOf([&] { FConfig.Save(); });
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, handler);

    EXPECT_EQ(error, "Error writing XML file: " + MachineFile() + ".");
    EXPECT_EQ(ReadFile(MachineFile()), kEnvironment);
    EXPECT_EQ(QDir(FFolder).entryList(QDir::Files), QStringList({"M4.xml"}));
}

TEST(GlobalObjectTest, StoreOverTheInstallationsConfigs)
{
    const TCurrentInstallation saved = CurrentInstallation();
    SetCurrentInstallation({"Default", 4});
    const QString folder =
        testsupport::HomeDir() + "/data/Vexa Software/Brinn Data Voruriz/Installation 4/Configs/";
    WriteFile(folder + "M4.xml", kEnvironment);

    CreateGlobalObject();
    ASSERT_NE(GlobalObject, nullptr);
    EXPECT_EQ(GlobalObject->Config().Driver()->GetFolder(), folder);
    EXPECT_TRUE(GlobalObject->Config().AliasExists("Root"));
    EXPECT_TRUE(GlobalObject->Config().OpenKey("Root").KeyExists("Models"));
    FreeGlobalObject();
    EXPECT_EQ(GlobalObject, nullptr);
    SetCurrentInstallation(saved);
}

} // namespace
