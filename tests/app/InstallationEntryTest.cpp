#include "app/config/InstallationEntry.h"
#include "app/StartLog.h"
#include "app/Version.h"
#include "app/config/FFirstRun1.h"
#include "app/config/FFirstRun2.h"
#include "app/config/VersionInfo.h"
#include "core/CurrentInstallation.h"
#include "core/PathTools.h"
#include "core/QuilException.h"
#include "platform/com/Guid.h"
#include "platform/registry/Registry.h"
#include "platform/rtl/UiPort.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <map>

using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// --- Version functions ---

TEST(VersionInfo, ParsesVersionTexts)
{
    const struct {
        const char* text;
        TLongVersion expected;
    } longCases[] = {
        {"1.2.3.4", {1, 2, 3, 4}},    {"1,2,3,4", {1, 2, 3, 4}},         {"1.x.3.4", {1, -1, 3, 4}},
        {"1.2.3.4.5", {1, 2, 3, -1}}, {"1.2.3", {0, 0, 0, 0}},           {"", {0, 0, 0, 0}},
        {"1,2.3,4", {0, 0, 0, 0}},    {"10.0.0.1234", {10, 0, 0, 1234}},
    };
    for (const auto& c : longCases)
        EXPECT_EQ(ParseLongVersion(c.text), c.expected) << c.text;

    const struct {
        const char* text;
        TShortVersion expected;
    } pairCases[] = {
        {"3.2", {3, 2}}, {"3.2.1.0", {3, 2}}, {"3,2", {3, 2}}, {"3", {0, 0}}, {"a.b", {-1, -1}}, {"", {0, 0}},
    };
    for (const auto& c : pairCases)
        EXPECT_EQ(ParseVersionPair(c.text), c.expected) << c.text;

    EXPECT_EQ(LongVersionToText({4, 0, 12, 345}), "4.0.12.345");
}

TEST(VersionInfo, ComparesFieldByField)
{
    EXPECT_EQ(CompareShortVersions({3, 2}, {3, 2}), 0);
    EXPECT_EQ(CompareShortVersions({3, 10}, {3, 2}), 1);
    EXPECT_EQ(CompareShortVersions({2, 99}, {3, 0}), -1);
    EXPECT_EQ(CompareLongVersions({1, 2, 3, 4}, {1, 2, 3, 4}), 0);
    EXPECT_EQ(CompareLongVersions({1, 2, 3, 5}, {1, 2, 3, 4}), 1);
    EXPECT_EQ(CompareLongVersions({1, 2, 2, 9}, {1, 2, 3, 0}), -1);
}

TEST(VersionInfo, OwnVersionComesFromTheBuild)
{
    const QStringList info = GetOwnVersionInfo();
    ASSERT_EQ(info.size(), 11);
    EXPECT_TRUE(info[0].startsWith("VersionInfoSize = "));
    // The version has the four fields program files carry.
    const QStringList build = ZmrVersion().split('.');
    ASSERT_EQ(build.size(), 4);
    EXPECT_EQ(info[kFileVersionIndex], ZmrVersion());
    EXPECT_EQ(info[9], ZmrVersion());
    EXPECT_EQ(GetOwnLongVersion(),
              (TLongVersion{build[0].toInt(), build[1].toInt(), build[2].toInt(), build[3].toInt()}));
    EXPECT_EQ(GetOwnShortVersionText(), build[0] + "." + build[1]);
    // Other files carry no version information here.
    const QString other = testsupport::TempPath("other.exe");
    WriteFile(other, "MZ");
    EXPECT_TRUE(ReadVersionInfo(other).isEmpty());
    EXPECT_EQ(GetFileShortVersion(other), (TShortVersion{0, 0}));
}

// --- The installation entry ---

QString Utf16Text(const QByteArray& bytes)
{
    if (!bytes.startsWith("\xFF\xFE")) return QString();
    QString text;
    for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
        text += QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return text;
}

class InstallationEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSavedInstallation = CurrentInstallation();
        auto port = std::make_unique<rtl::ScriptedUiPort>();
        FUi = port.get();
        FOldPort = rtl::SetUiPort(std::move(port));
        // No dialog is expected unless a test says so.
        SetFirstRunDialogDriver([](QDialog& dialog) {
            ADD_FAILURE() << "unexpected dialog " << dialog.windowTitle().toStdString();
            dialog.accept();
        });
    }
    void TearDown() override
    {
        SetFirstRunDialogDriver(nullptr);
        rtl::SetUiPort(std::move(FOldPort));
        SetCurrentInstallation(FSavedInstallation);
    }

    static QString OwnFolder() { return AddTrailingBackslash(QDir::cleanPath(GetExeDir() + "..")); }
    static QString OwnVersionText() { return GetOwnShortVersionText(); }

    // The installer's list: the counter and the folder of each installed number.
    static void ListInstallations(const QString& counter, const std::map<int, QString>& folders)
    {
        registry::Registry reg(registry::Hive::LocalMachine);
        ASSERT_TRUE(reg.OpenKey("\\" + InstallationsRegistryKey, true));
        reg.WriteString("InstallCounter", counter);
        for (const auto& [n, folder] : folders)
            reg.WriteString(QString::number(n), folder);
    }

    static void WriteRecord(int number, const QString& name, int major, int minor,
                            const QString& id = QString())
    {
        QString text = "<InstallationInfo>\r\n  <InstallationsName>" + name +
                       "</InstallationsName>\r\n  <VersionNumber>\r\n    <Major>" + QString::number(major) +
                       "</Major>\r\n    <Minor>" + QString::number(minor) +
                       "</Minor>\r\n  </VersionNumber>\r\n";
        if (!id.isEmpty()) text += "  <InstallationID>" + id + "</InstallationID>\r\n";
        text += "</InstallationInfo>\r\n";
        WriteFile(InstallationFolder(number) + "InstallationInfo.xml", text.toUtf8());
    }

    static QString RecordFile(int number) { return InstallationFolder(number) + "InstallationInfo.xml"; }

    // Answers the two dialogs: `first` and `second` act on them before they close.
    void AnswerDialogs(std::function<void(TFFirstRun1&)> first, std::function<void(TFFirstRun2&)> second)
    {
        SetFirstRunDialogDriver([this, first, second](QDialog& dialog) {
            if (auto* one = dynamic_cast<TFFirstRun1*>(&dialog)) {
                ++FDialogsShown;
                if (first) first(*one);
            } else if (auto* two = dynamic_cast<TFFirstRun2*>(&dialog)) {
                ++FDialogsShown;
                if (second) second(*two);
            }
            dialog.accept();
        });
    }

    rtl::ScriptedUiPort* FUi = nullptr;
    std::unique_ptr<rtl::UiPort> FOldPort;
    TCurrentInstallation FSavedInstallation;
    int FDialogsShown = 0;
};

TEST_F(InstallationEntryTest, WithoutTheInstallationsKeyEveryStartIsAnUnnamedFirstRun)
{
    for (int start = 0; start < 2; ++start) {
        TInstallationEntry entry;
        entry.Initialize();
        EXPECT_EQ(entry.InstallationNumber(), 0);
        EXPECT_EQ(entry.InstallationName(), "");
        EXPECT_TRUE(entry.FirstRun());
        EXPECT_FALSE(entry.FirstRunDialogsShown());
        EXPECT_FALSE(QFileInfo::exists(RecordFile(0)));
    }
    EXPECT_TRUE(FUi->Asked().empty());
    // A key without the counter is the same.
    ListInstallations("0", {});
    registry::Registry reg(registry::Hive::LocalMachine);
    ASSERT_TRUE(reg.OpenKey("\\" + InstallationsRegistryKey, false));
    reg.DeleteValue("InstallCounter");
    TInstallationEntry entry;
    entry.Initialize();
    EXPECT_EQ(entry.InstallationName(), "");
    EXPECT_FALSE(QFileInfo::exists(RecordFile(0)));
}

TEST_F(InstallationEntryTest, ExistingRecordNamesTheInstallationOfTheLowestMatchingNumber)
{
    // Registered twice (either separator, with or without the trailing one): the lower number wins.
    QString windowsForm = OwnFolder();
    windowsForm.replace('/', '\\');
    ListInstallations("4",
                      {{1, "/elsewhere/"}, {2, windowsForm}, {3, OwnFolder().chopped(1)}, {7, OwnFolder()}});
    const QString id = "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";
    WriteRecord(2, "Test &amp; Standard", 0, 1, id);
    const QByteArray record = ReadFile(RecordFile(2));

    TInstallationEntry entry;
    entry.Initialize();
    EXPECT_EQ(entry.InstallationNumber(), 2);
    EXPECT_EQ(entry.InstallationName(), "Test & Standard");
    EXPECT_FALSE(entry.FirstRun());
    EXPECT_EQ(com::GuidToString(entry.GetInstallationID()), id);
    EXPECT_EQ(CurrentInstallation().Name, "Test & Standard");
    EXPECT_EQ(CurrentInstallation().Number, 2);
    EXPECT_EQ(CurrentConfigsFolder(), InstallationFolder(2) + "Configs/");
    // A complete record is not written again.
    EXPECT_EQ(ReadFile(RecordFile(2)), record);
}

TEST_F(InstallationEntryTest, RecordWithoutAnIdentifierGetsOne)
{
    ListInstallations("1", {{1, OwnFolder()}});
    WriteRecord(1, "Named", 0, 1);
    TInstallationEntry first;
    first.Initialize();
    EXPECT_FALSE(first.GetInstallationID().isNull());
    EXPECT_TRUE(Utf16Text(ReadFile(RecordFile(1))).contains(com::GuidToString(first.GetInstallationID())));
    TInstallationEntry second;
    second.Initialize();
    EXPECT_EQ(second.GetInstallationID(), first.GetInstallationID());
}

TEST_F(InstallationEntryTest, BadRegistryValuesAndRecordsEndTheStart)
{
    const struct {
        const char* what;
        std::function<void()> arrange;
        QString error;
    } cases[] = {
        {"counter as a number",
         [] {
             registry::Registry reg(registry::Hive::LocalMachine);
             reg.OpenKey("\\" + InstallationsRegistryKey, true);
             reg.WriteInteger("InstallCounter", 1);
         },
         "Invalid data type for 'InstallCounter'"},
        {"counter not a number", [] { ListInstallations("one", {}); }, "'one' is not a valid integer value"},
        {"folder as a number",
         [] {
             ListInstallations("1", {});
             registry::Registry reg(registry::Hive::LocalMachine);
             reg.OpenKey("\\" + InstallationsRegistryKey, true);
             reg.WriteInteger("1", 5);
         },
         "Invalid data type for '1'"},
        {"identifier not a GUID",
         [] {
             ListInstallations("0", {{0, OwnFolder()}});
             WriteRecord(0, "Named", 0, 1, "not-a-guid");
         },
         "'not-a-guid' is not a valid GUID value"},
        {"record not XML",
         [] {
             ListInstallations("0", {{0, OwnFolder()}});
             WriteFile(RecordFile(0), "<InstallationInfo><InstallationsName>x</InstallationInfo>");
         },
         "Installation record \"" + RecordFile(0) + "\" cannot be read."},
    };
    for (const auto& c : cases) {
        QDir(testsupport::HomeDir() + "/config").removeRecursively();
        QDir(testsupport::HomeDir() + "/data").removeRecursively();
        c.arrange();
        const QByteArray record = ReadFile(RecordFile(0));
        QString error;
        try {
            TInstallationEntry().Initialize();
        } catch (const rtl::Exception& e) {
            error = e.Message();
        }
        EXPECT_EQ(error, c.error) << c.what;
        // A record that cannot be read is never replaced.
        EXPECT_EQ(ReadFile(RecordFile(0)), record) << c.what;
    }
}

TEST_F(InstallationEntryTest, FirstRunWithoutCandidatesWritesTheRecordAsUtf16)
{
    ListInstallations("3", {{3, OwnFolder()}});
    AnswerDialogs(
        [](TFFirstRun1& d) {
            EXPECT_TRUE(d.RBNewInstallation->isChecked());
            EXPECT_FALSE(d.RBInstalledConfigurations->isEnabled());
            EXPECT_FALSE(d.RBNotInstalledConfigurations->isEnabled());
            EXPECT_FALSE(d.CBInstalledConfigurations->isEnabled());
            EXPECT_FALSE(d.CBNotInstalledConfigurations->isEnabled());
        },
        [](TFFirstRun2& d) {
            EXPECT_EQ(d.EdInstallationName->text(), "Standard Installation");
            EXPECT_TRUE(d.EdInstallationName->isEnabled());
            EXPECT_EQ(
                d.LaText->text(),
                "Define your Name of Installation (e.g. Standard Installation, Test Installation etc.):");
        });
    TInstallationEntry entry;
    entry.Initialize();
    EXPECT_EQ(FDialogsShown, 2);
    EXPECT_TRUE(entry.FirstRun());
    EXPECT_TRUE(entry.FirstRunDialogsShown());
    EXPECT_EQ(entry.Source().Number, -1);
    EXPECT_EQ(entry.InstallationName(), "Standard Installation");
    EXPECT_FALSE(entry.ConfigurationCopiedFromInstalled());
    EXPECT_EQ(entry.GetSourceApplicationConfigFile(), "");

    const TShortVersion own = GetOwnShortVersion();
    const QString expected = QString("<InstallationInfo>\r\n"
                                     "  <InstallationsName>Standard Installation</InstallationsName>\r\n"
                                     "  <VersionNumber>\r\n"
                                     "    <Major>%1</Major>\r\n"
                                     "    <Minor>%2</Minor>\r\n"
                                     "  </VersionNumber>\r\n"
                                     "  <InstallationID>%3</InstallationID>\r\n"
                                     "</InstallationInfo>\r\n")
                                 .arg(own.Major)
                                 .arg(own.Minor)
                                 .arg(com::GuidToString(entry.GetInstallationID()));
    const QByteArray bytes = ReadFile(RecordFile(3));
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    EXPECT_EQ(Utf16Text(bytes), expected);
    EXPECT_EQ(bytes.size(), 2 + 2 * expected.size());

    // The next start is no first run and keeps the identifier.
    SetFirstRunDialogDriver(nullptr);
    TInstallationEntry next;
    next.Initialize();
    EXPECT_FALSE(next.FirstRun());
    EXPECT_EQ(next.InstallationName(), "Standard Installation");
    EXPECT_EQ(next.GetInstallationID(), entry.GetInstallationID());
}

TEST_F(InstallationEntryTest, NameWithMarkupIsEscapedInTheRecord)
{
    ListInstallations("0", {{0, OwnFolder()}});
    const QString name = "Mine <&> \"test\" \xE2\x9C\x93";
    AnswerDialogs(nullptr, [&](TFFirstRun2& d) { d.EdInstallationName->setText("  " + name + "  "); });
    TInstallationEntry entry;
    entry.Initialize();
    EXPECT_EQ(entry.InstallationName(), name);
    const testsupport::XmlLintResult lint = testsupport::XmlLint(RecordFile(0));
    EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
    TInstallationEntry next;
    next.Initialize();
    EXPECT_EQ(next.InstallationName(), name);
}

TEST_F(InstallationEntryTest, OffersOlderInstallationsSortedIntoInstalledAndUninstalled)
{
    ListInstallations("6", {{1, "/opt/one/"}, {3, "/opt/future/"}, {6, OwnFolder()}});
    WriteRecord(1, "Old One", 0, 0);
    WriteRecord(2, "Removed", 0, 1);
    WriteRecord(3, "Future", 99, 0);
    WriteRecord(4, "", 0, 0);
    WriteRecord(8, "Past the counter", 0, 0);
    WriteFile(RecordFile(5), "<broken");
    AnswerDialogs(
        [](TFFirstRun1& d) {
            ASSERT_EQ(d.CBInstalledConfigurations->count(), 1);
            EXPECT_EQ(d.CBInstalledConfigurations->itemText(0), "Old One - version 0.0");
            ASSERT_EQ(d.CBNotInstalledConfigurations->count(), 1);
            EXPECT_EQ(d.CBNotInstalledConfigurations->itemText(0), "Removed - version 0.1");
            // With uninstalled configurations that choice is made at start.
            EXPECT_TRUE(d.RBNotInstalledConfigurations->isChecked());
            EXPECT_TRUE(d.CBNotInstalledConfigurations->isEnabled());
            EXPECT_FALSE(d.CBInstalledConfigurations->isEnabled());
            d.RBNewInstallation->setChecked(true);
            EXPECT_FALSE(d.CBNotInstalledConfigurations->isEnabled());
            EXPECT_EQ(d.Choice(), -1);
        },
        nullptr);
    TInstallationEntry entry;
    entry.Initialize();
    EXPECT_EQ(entry.InstallationNumber(), 6);
    EXPECT_EQ(entry.InstallationName(), "Standard Installation");
    EXPECT_EQ(entry.Source().Number, -1);
}

TEST_F(InstallationEntryTest, TakingOverAnInstalledConfigurationCopiesItsSettings)
{
    ListInstallations("2", {{1, "/opt/one/"}, {2, OwnFolder()}});
    WriteRecord(1, "Standard Installation", 0, 1);
    const QString source = InstallationFolder(1) + "Configs/";
    QString application = "<Application>";
    for (const char* setting : {"PackagePath",
                                "ModelPath",
                                "MetaModelPath",
                                "DownloadDir",
                                "ServersFile",
                                "VersionsFile",
                                "AliasesPath",
                                "HTMLPath",
                                "RTFPath",
                                "PDFPath",
                                "SelectedOTPsPath",
                                "StylesPath",
                                "GenerateSQLFilename",
                                "LogFileName",
                                "LocalLogFileName",
                                "XSLTransformationPath",
                                "XSLFilesPath",
                                "NCPath",
                                "GalleryPath",
                                "ConvertorOptionsPath",
                                "ProjectPath",
                                "ScriptPath"})
        application += QString("<%1>old</%1>").arg(setting);
    application += "<ModelPath>second</ModelPath><UndoSteps>30</UndoSteps></Application>";
    WriteFile(source + "Application.zxc", application.toUtf8());
    WriteFile(source + "ApplicationServer.zxc",
              "<Server><LogDir>a</LogDir><ProjectDir>b</ProjectDir><ProjectsFile>c</ProjectsFile>"
              "<UsersFile>d</UsersFile><Port>1</Port></Server>");
    WriteFile(source + "Other.ZXC", "<Other/>");
    WriteFile(source + "Mine.zxc", "<Theirs/>");
    WriteFile(source + "notes.txt", "not a setting");
    WriteFile(source + "Sub/Deep.zxc", "<Deep/>");
    const QString target = InstallationFolder(2) + "Configs/";
    WriteFile(target + "Mine.zxc", "<Mine/>");

    AnswerDialogs(
        [](TFFirstRun1& d) {
            EXPECT_TRUE(d.RBNewInstallation->isChecked());
            d.RBInstalledConfigurations->setChecked(true);
            EXPECT_TRUE(d.CBInstalledConfigurations->isEnabled());
        },
        [](TFFirstRun2& d) {
            // The installed one keeps its name; this one needs another.
            EXPECT_EQ(d.EdInstallationName->text(), "Standard Installation 2");
            d.EdInstallationName->setText("standard installation ");
            EXPECT_FALSE(d.FormCloseQuery());
            d.EdInstallationName->setText("");
            EXPECT_FALSE(d.FormCloseQuery());
            d.EdInstallationName->setText("Copy");
        });
    TInstallationEntry entry;
    entry.Initialize();
    EXPECT_EQ(entry.InstallationName(), "Copy");
    EXPECT_EQ(FUi->Asked().size(), 2u);
    for (const rtl::MessageRequest& asked : FUi->Asked()) {
        EXPECT_EQ(asked.text, "Installation name must be set and unique!");
        EXPECT_EQ(asked.type, rtl::MsgDlgType::Error);
    }
    EXPECT_TRUE(entry.ConfigurationCopiedFromInstalled());
    EXPECT_EQ(entry.Source().Number, 1);
    EXPECT_EQ(entry.GetSourceApplicationConfigFile(), InstallationFolder(1) + "Configs/Application.zxc");

    EXPECT_EQ(QDir(target).entryList(QDir::Files, QDir::Name),
              (QStringList{"Application.zxc", "ApplicationServer.zxc", "Mine.zxc", "Other.ZXC"}));
    EXPECT_EQ(ReadFile(target + "Mine.zxc"), "<Mine/>");
    const QString copied = QString::fromUtf8(ReadFile(target + "Application.zxc"));
    EXPECT_TRUE(copied.contains("<ModelPath>second</ModelPath><UndoSteps>30</UndoSteps></Application>"))
        << copied.toStdString();
    EXPECT_FALSE(copied.contains("old")) << copied.toStdString();
    EXPECT_TRUE(ReadFile(target + "ApplicationServer.zxc").contains("<Server><Port>1</Port></Server>"));
    // The source stays as it was.
    EXPECT_TRUE(ReadFile(source + "Application.zxc").contains("<PackagePath>old</PackagePath>"));
}

TEST_F(InstallationEntryTest, TakingOverAnUninstalledInstallationMovesItsFolders)
{
    ListInstallations("2", {{2, OwnFolder()}});
    const QString oldRoot = InstallationFolder(1);
    WriteRecord(1, "Gone", 0, 1);
    WriteFile(
        oldRoot + "Configs/Application.zxc",
        "<Application><ModelPath>keep</ModelPath><DownloadDir>x</DownloadDir><ServersFile>y</ServersFile>"
        "<VersionsFile>z</VersionsFile></Application>");
    WriteFile(oldRoot + "Configs/ApplicationServer.zxc", "<Server/>");
    WriteFile(oldRoot + "Configs/Styles/Blue.zxs", "blue");
    QString windowsRoot = oldRoot.toUpper();
    windowsRoot.replace('/', '\\');
    WriteFile(oldRoot + "VersionManager/Local/Versions.xml",
              ("<Versions><V><PATH>" + windowsRoot +
               "VersionManager\\Local\\a.zvm</PATH></V>"
               "<V><PATH>/somewhere/else</PATH></V></Versions>")
                  .toUtf8());

    AnswerDialogs([](TFFirstRun1& d) { EXPECT_EQ(d.Choice(), 0); },
                  [](TFFirstRun2& d) {
                      EXPECT_EQ(d.LaText->text(), "Name of Installation:");
                      EXPECT_EQ(d.EdInstallationName->text(), "Gone");
                      EXPECT_FALSE(d.EdInstallationName->isEnabled());
                  });
    TInstallationEntry entry;
    entry.Initialize();
    EXPECT_EQ(entry.InstallationName(), "Gone");
    EXPECT_EQ(entry.Source().Number, 1);
    EXPECT_FALSE(entry.Source().Installed);
    EXPECT_FALSE(entry.ConfigurationCopiedFromInstalled());

    const QString target = InstallationFolder(2);
    EXPECT_FALSE(QFileInfo::exists(oldRoot));
    EXPECT_EQ(ReadFile(target + "Configs/Styles/Blue.zxs"), "blue");
    EXPECT_FALSE(QFileInfo::exists(target + "Configs/ApplicationServer.zxc"));
    const QByteArray application = ReadFile(target + "Configs/Application.zxc");
    EXPECT_TRUE(application.contains("<Application><ModelPath>keep</ModelPath></Application>"))
        << application.toStdString();
    const QString versions = QString::fromUtf8(ReadFile(target + "VersionManager/Local/Versions.xml"));
    EXPECT_TRUE(versions.contains("<PATH>" + target + "VersionManager\\Local\\a.zvm</PATH>"))
        << versions.toStdString();
    EXPECT_TRUE(versions.contains("<PATH>/somewhere/else</PATH>"));
}

TEST_F(InstallationEntryTest, FailedMoveKeepsTheOldInstallation)
{
    ListInstallations("2", {{2, OwnFolder()}});
    const QString oldRoot = InstallationFolder(1);
    WriteRecord(1, "Gone", 0, 1);
    WriteFile(oldRoot + "Configs/Application.zxc", "<Application/>");
    // A link to nothing cannot be copied.
    ASSERT_TRUE(QFile::link(oldRoot + "missing.zxc", oldRoot + "Configs/Broken.zxc"));
    AnswerDialogs(nullptr, nullptr);
    TInstallationEntry entry;
    entry.Initialize();
    EXPECT_EQ(entry.InstallationName(), "Gone");
    EXPECT_TRUE(QFileInfo::exists(oldRoot + "Configs/Application.zxc"));
    EXPECT_TRUE(QFileInfo::exists(oldRoot + "InstallationInfo.xml"));
    EXPECT_TRUE(QFileInfo::exists(InstallationFolder(2) + "Configs/Application.zxc"));
}

TEST_F(InstallationEntryTest, TheOldGenerationAloneIsOfferedByAQuestion)
{
    for (const int answer : {rtl::mrNo, rtl::mrYes}) {
        QDir(testsupport::HomeDir() + "/data").removeRecursively();
        ListInstallations("0", {{0, OwnFolder()}});
        const QString oldConfigs = InstallationsRootFolder() + "Configs/";
        WriteFile(oldConfigs + "Application.zxc", "<Application/>");
        WriteFile(InstallationsRootFolder() + "VersionManager/Server/Projects.xml", "<Projects/>");
        FUi->ClearAsked();
        FUi->PushAnswer(answer);

        TInstallationEntry entry;
        entry.Initialize();
        ASSERT_EQ(FUi->Asked().size(), 1u);
        EXPECT_EQ(FUi->Asked()[0].text,
                  "Configuration of previous installation of Brinn Data Voruriz \"Installation "
                  "of version 3.2 and previous\"  has been found. Do you want to use it in this "
                  "new version?");
        EXPECT_EQ(FUi->Asked()[0].buttons, rtl::mbYes | rtl::mbNo);
        EXPECT_EQ(entry.InstallationName(), "Standard Installation");
        EXPECT_FALSE(entry.FirstRunDialogsShown());
        EXPECT_TRUE(entry.OldConfigsFound());
        EXPECT_FALSE(entry.OldVersionInstalled());
        const bool takenOver = answer == rtl::mrYes;
        EXPECT_EQ(entry.Source().Number, takenOver ? 0 : -1);
        EXPECT_EQ(QFileInfo::exists(oldConfigs), !takenOver);
        EXPECT_EQ(QFileInfo::exists(InstallationFolder(0) + "Configs/Application.zxc"), takenOver);
        EXPECT_EQ(QFileInfo::exists(InstallationFolder(0) + "VersionManager/Server/Projects.xml"), takenOver);
        EXPECT_EQ(entry.GetSourceApplicationConfigFile(), takenOver ? oldConfigs + "Application.zxc" : "");
    }
}

TEST_F(InstallationEntryTest, StartLogFollowsTheSteps)
{
    const QString folder = testsupport::TempPath("cwd");
    QDir().mkpath(folder);
    const QString oldCurrent = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    SetStartLogEnabled(true);
    ListInstallations("0", {{0, OwnFolder()}});
    AnswerDialogs(nullptr, nullptr);
    TInstallationEntry entry;
    entry.Initialize();
    SetStartLogEnabled(false);
    QDir::setCurrent(oldCurrent);

    QString exeDir = GetExeDir();
    exeDir.chop(1);
    const QString own = QCoreApplication::applicationFilePath();
    const QStringList expected = {
        "Before GetInstallationNumber",
        "GetInstallationNumber 1: " + exeDir,
        "GetInstallationNumber 2: " + OwnFolder(),
        "Before GetInstallationName",
        "GetInstallationName 1: ",
        "GetInstallationName 1.1",
        "ShortVersionNumber 1 " + own,
        "ShortVersionNumber 2",
        "GetInstallationName 1.2",
        "GetInstallationName 1.3",
        "GetInstallationName 2",
        "GetInstallationName 3",
        "GetInstallationName 4",
        "ShortVersionNumber 1 " + own,
        "ShortVersionNumber 2",
        "",
    };
    EXPECT_EQ(QString::fromLatin1(ReadFile(folder + "/Start ZMR Log.txt")).split("\r\n"), expected);
}

TEST(FirstRunDialogs, ProposedNamesAreUniqueIgnoringCase)
{
    auto named = [](std::initializer_list<const char*> names) {
        std::vector<TInstallation> list;
        for (const char* n : names)
            list.push_back({1, n, true, {0, 1}});
        return list;
    };
    EXPECT_EQ(ProposeInstallationName({}), "Standard Installation");
    EXPECT_EQ(ProposeInstallationName(named({"Test"})), "Standard Installation");
    EXPECT_EQ(ProposeInstallationName(named({"Standard Installation", "standard installation 2"})),
              "Standard Installation 3");
    EXPECT_EQ(ProposeInstallationName(named({"STANDARD INSTALLATION", "Standard Installation 3"})),
              "Standard Installation 2");
}

TEST(FirstRunDialogs, ClosingTheFirstDialogKeepsTheCheckedChoice)
{
    const std::vector<TInstallation> candidates = {{1, "A", true, {0, 1}}, {2, "B", true, {0, 1}}};
    TFFirstRun1 closed(candidates);
    EXPECT_EQ(closed.windowTitle(), "First Run");
    closed.reject();
    EXPECT_EQ(closed.Choice(), -1);

    TFFirstRun1 chosen(candidates);
    chosen.RBInstalledConfigurations->setChecked(true);
    chosen.CBInstalledConfigurations->setCurrentIndex(1);
    chosen.reject();
    EXPECT_EQ(chosen.Choice(), 1);
}

} // namespace
