#include "platform/registry/Registry.h"

#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using registry::DataType;
using registry::ERegistryException;
using registry::Hive;
using registry::Registry;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

template <class Call> QString RegistryErrorOf(Call call)
{
    try {
        call();
    } catch (const ERegistryException& e) {
        return e.Message();
    }
    return QString();
}

// Keeps the registry's folder variable as it was around a test.
class RegistryFolderScope {
public:
    RegistryFolderScope() : FOld(qgetenv(registry::kRegistryFolderVariable)) {}
    ~RegistryFolderScope()
    {
        if (FOld.isNull())
            qunsetenv(registry::kRegistryFolderVariable);
        else
            qputenv(registry::kRegistryFolderVariable, FOld);
    }

private:
    QByteArray FOld;
};

} // namespace

TEST(Registry, HivesLiveInTheUsersConfigFolderOrWhereTheEnvironmentSays)
{
    RegistryFolderScope scope;
    qunsetenv(registry::kRegistryFolderVariable);
    EXPECT_EQ(registry::HiveFileName(Hive::LocalMachine),
              testsupport::HomeDir() + "/config/Vexa Software/Registry/HKEY_LOCAL_MACHINE.xml");
    EXPECT_EQ(registry::HiveFileName(Hive::CurrentUser),
              testsupport::HomeDir() + "/config/Vexa Software/Registry/HKEY_CURRENT_USER.xml");

    const QString elsewhere = testsupport::TempPath("elsewhere");
    qputenv(registry::kRegistryFolderVariable, QFile::encodeName(elsewhere));
    Registry reg(Hive::LocalMachine);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Vexa Software\\ZMR", true));
    reg.WriteString("InstallDir", "/opt/zmr/");
    EXPECT_TRUE(QFileInfo::exists(elsewhere + "/HKEY_LOCAL_MACHINE.xml"));
    EXPECT_FALSE(QFileInfo::exists(testsupport::HomeDir() + "/config/Vexa Software/Registry"));
}

TEST(Registry, KeysAndValuesRoundTripThroughTheFile)
{
    Registry writer(Hive::LocalMachine);
    ASSERT_TRUE(writer.OpenKey("\\Software\\Vexa Software\\ZMR\\Installations", true));
    EXPECT_EQ(writer.CurrentPath(), "Software\\Vexa Software\\ZMR\\Installations");
    const QString tricky =
        QString::fromUtf8("C:\\Programs\\<ZMR> & \"Z\xC3\xBCrich\" \xE2\x9C\x93\n  two lines  ");
    writer.WriteString("1", tricky);
    writer.WriteExpandString("Path", "%HOME%/zmr");
    writer.WriteInteger("Count", -2);
    writer.WriteBinaryData("Blob", QByteArray("\x00\x01\xFF", 3));
    ASSERT_TRUE(writer.OpenKey("Sub", true)); // relative to the current key
    EXPECT_EQ(writer.CurrentPath(), "Software\\Vexa Software\\ZMR\\Installations\\Sub");

    const QString file = registry::HiveFileName(Hive::LocalMachine);
    const testsupport::XmlLintResult lint = testsupport::XmlLint(file);
    EXPECT_TRUE(lint.accepted) << lint.output.toStdString();

    // Names are found in any case; another object sees what the first wrote.
    Registry reader(Hive::LocalMachine);
    ASSERT_TRUE(reader.OpenKeyReadOnly("\\SOFTWARE\\vexa software\\zmr\\installations"));
    EXPECT_EQ(reader.ReadString("1"), tricky);
    EXPECT_EQ(reader.ReadString("PATH"), "%HOME%/zmr");
    EXPECT_EQ(reader.ReadInteger("count"), -2);
    EXPECT_EQ(reader.ReadBinaryData("Blob"), QByteArray("\x00\x01\xFF", 3));
    EXPECT_EQ(reader.GetDataType("Path"), DataType::ExpandString);
    EXPECT_EQ(reader.GetDataType("Missing"), std::nullopt);
    EXPECT_EQ(reader.GetKeyNames(), QStringList{"Sub"});
    EXPECT_EQ(reader.GetValueNames(), (QStringList{"1", "Path", "Count", "Blob"}));
    // A missing string reads as empty text.
    EXPECT_EQ(reader.ReadString("Missing"), "");
    // The other hive is another file.
    Registry user(Hive::CurrentUser);
    EXPECT_FALSE(user.KeyExists("\\Software"));
}

TEST(Registry, ReadErrorsNameTheValue)
{
    Registry reg(Hive::CurrentUser);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Test", true));
    reg.WriteInteger("Number", 7);
    reg.WriteString("Text", "7");
    const struct {
        const char* what;
        std::function<void()> call;
        const char* error;
    } cases[] = {
        {"string of a number", [&] { reg.ReadString("Number"); }, "Invalid data type for 'Number'"},
        {"number of a string", [&] { reg.ReadInteger("Text"); }, "Invalid data type for 'Text'"},
        {"missing number", [&] { reg.ReadInteger("Gone"); }, "Failed to get data for 'Gone'"},
        {"binary of a number", [&] { reg.ReadBinaryData("Number"); }, "Invalid data type for 'Number'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegistryErrorOf(c.call), c.error) << c.what;

    // A value the file holds in a form that cannot be read.
    WriteFile(
        registry::HiveFileName(Hive::CurrentUser),
        "<registry><key name=\"K\"><value name=\"N\" type=\"REG_DWORD\">twelve</value>"
        "<value name=\"B\" type=\"REG_BINARY\">0g</value><value name=\"M\" type=\"REG_MULTI_SZ\">00</value>"
        "<value name=\"Q\" type=\"99\">00</value></key></registry>");
    Registry damaged(Hive::CurrentUser);
    ASSERT_TRUE(damaged.OpenKey("\\K", false));
    EXPECT_EQ(RegistryErrorOf([&] { damaged.ReadInteger("N"); }), "Failed to get data for 'N'");
    EXPECT_EQ(RegistryErrorOf([&] { damaged.ReadBinaryData("B"); }), "Failed to get data for 'B'");
    EXPECT_EQ(damaged.GetDataType("M"), DataType::MultiString);
    EXPECT_EQ(damaged.GetDataType("Q"), static_cast<DataType>(99));
    // Writing another value keeps what could not be read.
    damaged.WriteString("S", "x");
    const QByteArray saved = ReadFile(registry::HiveFileName(Hive::CurrentUser));
    EXPECT_TRUE(saved.contains(">twelve<")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("type=\"99\"")) << saved.toStdString();
}

TEST(Registry, ReadOnlyKeysAndClosedRegistryRefuseChanges)
{
    Registry reg(Hive::CurrentUser);
    EXPECT_EQ(RegistryErrorOf([&] { reg.WriteString("A", "x"); }), "Failed to set data for 'A'");
    ASSERT_TRUE(reg.OpenKey("\\Software", true));
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software"));
    EXPECT_EQ(RegistryErrorOf([&] { reg.WriteInteger("A", 1); }), "Failed to set data for 'A'");
    EXPECT_FALSE(reg.CreateKey("Sub"));
    EXPECT_FALSE(reg.DeleteKey("\\Software"));
    EXPECT_FALSE(reg.KeyExists("Sub"));
    // Opening a missing key fails and keeps the current key.
    EXPECT_FALSE(reg.OpenKey("\\Nothing\\Here", false));
    EXPECT_EQ(reg.CurrentPath(), "Software");
}

TEST(Registry, KeysAreCreatedMovedAndDeletedWithTheirContent)
{
    Registry reg(Hive::CurrentUser);
    ASSERT_TRUE(reg.CreateKey("\\A\\B\\C"));
    ASSERT_TRUE(reg.OpenKey("\\A\\B\\C", false));
    reg.WriteString("V", "deep");
    ASSERT_TRUE(reg.OpenKey("\\A", false));
    EXPECT_TRUE(reg.HasSubKeys());

    reg.MoveKey("B", "Copy", false);
    reg.MoveKey("B", "Moved", true);
    // The new name is taken: nothing happens.
    reg.MoveKey("Copy", "Moved", true);
    EXPECT_EQ(reg.GetKeyNames(), (QStringList{"Moved", "Copy"}));
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\A\\Copy\\C"));
    EXPECT_EQ(reg.ReadString("V"), "deep");

    ASSERT_TRUE(reg.OpenKey("\\A", false));
    reg.WriteString("One", "1");
    reg.WriteString("Two", "2");
    reg.RenameValue("One", "Two"); // taken
    reg.RenameValue("One", "Three");
    EXPECT_EQ(reg.GetValueNames(), (QStringList{"Three", "Two"}));
    EXPECT_TRUE(reg.DeleteValue("three"));
    EXPECT_FALSE(reg.DeleteValue("Three"));

    EXPECT_TRUE(reg.DeleteKey("Moved"));
    EXPECT_FALSE(reg.KeyExists("Moved\\C"));
    EXPECT_FALSE(reg.DeleteKey("Moved"));
    EXPECT_TRUE(reg.KeyExists("\\A\\Copy\\C"));
}

TEST(Registry, DamagedHiveFilesAreRefusedAndNeverOverwritten)
{
    const QString file = registry::HiveFileName(Hive::CurrentUser);
    const struct {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"not XML", "<registry><key name=\"A\"></registry>"},
        {"document type", "<!DOCTYPE registry [<!ENTITY e \"x\">]><registry/>"},
        {"other root", "<config/>"},
        {"unknown element", "<registry><other/></registry>"},
        {"text in a key", "<registry><key name=\"A\">text</key></registry>"},
        {"twice the same key", "<registry><key name=\"A\"/><key name=\"a\"/></registry>"},
        {"value without type", "<registry><value name=\"A\">1</value></registry>"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        WriteFile(file, c.content);
        Registry reg(Hive::CurrentUser);
        EXPECT_TRUE(RegistryErrorOf([&] {
                        reg.KeyExists("\\A");
                    }).startsWith("Registry file \"" + file + "\" cannot be read"))
            << c.what;
        EXPECT_TRUE(RegistryErrorOf([&] { reg.CreateKey("\\B"); }).startsWith("Registry file")) << c.what;
        EXPECT_EQ(ReadFile(file), c.content) << c.what;
    }
}

TEST(Registry, FailedWriteLeavesFileAndMemoryAsTheyWere)
{
    Registry reg(Hive::CurrentUser);
    ASSERT_TRUE(reg.OpenKey("\\Software", true));
    reg.WriteString("Small", "x");
    const QString file = registry::HiveFileName(Hive::CurrentUser);
    const QByteArray before = ReadFile(file);

    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 200;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const QString error = RegistryErrorOf([&] { reg.WriteString("Big", QString(5000, 'x')); });
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, handler);

    EXPECT_TRUE(error.startsWith("Registry file \"" + file + "\" cannot be written")) << error.toStdString();
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_FALSE(reg.ValueExists("Big"));
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files),
              QStringList{"HKEY_CURRENT_USER.xml"});
}

TEST(Registry, TextXmlCannotHoldIsRefused)
{
    Registry reg(Hive::CurrentUser);
    ASSERT_TRUE(reg.OpenKey("\\Software", true));
    for (const QString& bad : {QString("a\x01"), QString("a\rb"), QString("a") + QChar(0xFFFF)}) {
        EXPECT_EQ(RegistryErrorOf([&] { reg.WriteString("V", bad); }), "Failed to set data for 'V'");
        // The message is 8-bit text: the name shows as far as the code page can hold it.
        EXPECT_TRUE(
            RegistryErrorOf([&] { reg.WriteString(bad, "v"); }).startsWith("Failed to set data for 'a"));
        EXPECT_FALSE(reg.CreateKey(bad));
    }
    EXPECT_TRUE(reg.GetValueNames().isEmpty());
    EXPECT_TRUE(testsupport::XmlLint(registry::HiveFileName(Hive::CurrentUser)).accepted);
}
