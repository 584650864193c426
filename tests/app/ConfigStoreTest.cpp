#include "app/config/ConfigStore.h"
#include "app/Global.h"
#include "app/config/RegDriver.h"
#include "app/config/XMLDriver.h"
#include "core/CurrentInstallation.h"
#include "core/QuilException.h"
#include "platform/registry/Registry.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// The environment file as the main window first creates it.
const QByteArray kEnvironment =
    "<config><Key Name=\"Forms\" Type=\"vKey\"><Key Name=\"Instances\" Type=\"vKey\"></Key><Key "
    "Name=\"Classes\" "
    "Type=\"vKey\"></Key></Key><Key Name=\"Models\" Type=\"vKey\"></Key></config>";

struct Raised {
    QString text;
    int code = 0;
    bool operator==(const Raised&) const = default;
};

void PrintTo(const Raised& r, std::ostream* os)
{
    *os << '"' << r.text.toStdString() << "\" code " << r.code;
}

// The settings error a call raises; an empty text when it raises none.
template <class Call> Raised ErrorOf(Call call)
{
    try {
        call();
    } catch (const EQuilException& e) {
        EXPECT_EQ(e.Level, 4) << e.ErrorText.toStdString();
        return {e.ErrorText, e.Code};
    } catch (const rtl::Exception& e) {
        return {e.Message(), -1};
    }
    return {};
}

com::Ptr<TXMLDriver> XmlDriverOn(const QString& folder)
{
    com::Ptr<TXMLDriver> driver(new TXMLDriver);
    driver->SetFolder(folder);
    return driver;
}

// --- Both drivers ---

enum class DriverKind { Xml, Registry };

// The example tree in each back end: the XML driver reads it from its file, the registry driver
// from the Machine hive.
class BothDriversTest : public ::testing::TestWithParam<DriverKind> {
protected:
    void SetUp() override
    {
        FStore = MakeStore();
        FStore->AddAlias("Root", QString(), TAType::Machine);
        FStore->AddAlias("Instances", "Forms\\Instances", TAType::Machine);
    }

    bool IsXml() const { return GetParam() == DriverKind::Xml; }
    QString Folder() const { return testsupport::HomeDir() + "/Configs/"; }

    std::unique_ptr<TConfigStore> MakeStore() const
    {
        if (IsXml()) {
            if (!QFileInfo::exists(Folder() + "M4.xml")) WriteFile(Folder() + "M4.xml", kEnvironment);
            return std::make_unique<TConfigStore>(com::Ptr<IConfigDriver>(XmlDriverOn(Folder())));
        }
        registry::Registry reg(registry::Hive::LocalMachine);
        for (const char* key : {"\\Forms\\Instances", "\\Forms\\Classes", "\\Models"})
            reg.CreateKey(key);
        return std::make_unique<TConfigStore>(com::Ptr<IConfigDriver>(new TRegDriver));
    }

    // A second store on the same back end, after the first one saved.
    std::unique_ptr<TConfigStore> Reopened()
    {
        FStore->GetDriver()->Save(TAType::Machine);
        auto store = MakeStore();
        store->AddAlias("Root", QString(), TAType::Machine);
        return store;
    }

    int Code() const { return IsXml() ? 1 : 2; }
    Raised Driver(const char* xml, const char* reg) const { return {IsXml() ? xml : reg, Code()}; }

    std::unique_ptr<TConfigStore> FStore;
};

TEST_P(BothDriversTest, ReadsTheExampleTree)
{
    const com::Ptr<IKeyList> root = FStore->OpenKey("Root");
    ASSERT_EQ(root->ItemCount(), 2);
    const com::Ptr<IKeyItem> forms = root->First();
    EXPECT_EQ(forms->GetName(), "Forms");
    EXPECT_EQ(forms->GetType(), citKey);
    EXPECT_EQ(forms->GetValue(), "");
    EXPECT_EQ(root->Next()->GetName(), "Models");
    EXPECT_EQ(root->OpenSubKey("Forms")->ItemCount(), 2);
    EXPECT_EQ(FStore->OpenKey("Instances")->ItemCount(), 0);
    EXPECT_TRUE(root->ItemExists("Forms\\Classes"));
    EXPECT_FALSE(root->ItemExists("Classes"));
    EXPECT_EQ(ErrorOf([&] { root->OpenSubKey("Missing"); }),
              Driver("Path: Missing doesn't exist.", "Key:\"Missing\" didn't found"));
    EXPECT_EQ(ErrorOf([&] { root->OpenSubKey("Forms")->OpenSubKey("Gone"); }),
              Driver("Path: Forms\\Gone doesn't exist.", "Key:\"Forms\\Gone\" didn't found"));
}

TEST_P(BothDriversTest, WritesValuesThatASecondStoreReads)
{
    const com::Ptr<IKeyList> root = FStore->OpenKey("Root");
    const com::Ptr<IKeyList> models = root->OpenSubKey("Models");
    EXPECT_TRUE(models->AddString("Name", "Model <1> & \"quotes\""));
    EXPECT_TRUE(models->AddInteger("Count", 3));
    // A name is taken once per key.
    EXPECT_FALSE(models->AddString("Name", "again"));
    EXPECT_FALSE(models->AddInteger("Count", 4));
    const com::Ptr<IKeyList> dock = root->ForceKey("Models\\Dock\\Site");
    EXPECT_TRUE(dock->AddInteger("Left", -7));
    EXPECT_EQ(dock->ItemCount(), 1);
    // ForceKey of an existing path adds nothing.
    EXPECT_EQ(root->ForceKey("Models")->ItemCount(), 3);

    root->WriteInteger("Models\\Count", 42);
    root->WriteString("Models\\Name", "renamed soon");
    root->RenameByPath("Models\\Name", "Title");
    models->SetItem("Count", "Total", citInteger, "12");

    const std::unique_ptr<TConfigStore> again = Reopened();
    const com::Ptr<IKeyList> reread = again->OpenKey("Root");
    EXPECT_EQ(reread->ReadString("Models\\Title"), "renamed soon");
    EXPECT_EQ(reread->ReadInteger("Models\\Total"), 12);
    EXPECT_EQ(reread->ReadInteger("Models\\Dock\\Site\\Left"), -7);
    const com::Ptr<IKeyItem> title = reread->GetItemByName("Models\\Title");
    EXPECT_EQ(title->GetType(), citString);
    EXPECT_EQ(title->GetString(), "renamed soon");
    EXPECT_EQ(ErrorOf([&] { title->GetInteger(); }), (Raised{"Value doesn't Integer.", 3}));
    const com::Ptr<IKeyItem> total = reread->GetItemByName("Models\\Total");
    EXPECT_EQ(total->GetInteger(), 12);
    EXPECT_EQ(total->GetValue(), "12");
    EXPECT_EQ(ErrorOf([&] { total->GetString(); }), (Raised{"Value doesn't String.", 3}));
    EXPECT_FALSE(reread->ItemExists("Models\\Name"));

    EXPECT_TRUE(reread->OpenSubKey("Models")->DeleteItem("Dock"));
    EXPECT_FALSE(reread->ItemExists("Models\\Dock"));
}

TEST_P(BothDriversTest, DriverErrorsTellWhatIsWrong)
{
    const com::Ptr<IKeyList> models = FStore->OpenKey("Root")->OpenSubKey("Models");
    models->AddString("Text", "t");
    models->AddInteger("Number", 1);
    const struct {
        const char* what;
        std::function<void()> call;
        Raised error;
    } cases[] = {
        {"read missing", [&] { models->ReadString("Gone"); },
         Driver("Value's name:\"Gone\" doesn't exist.", "Value doesn't exist with name:\"Gone\".")},
        {"string of a number", [&] { models->ReadString("Number"); },
         Driver("Value's type is not string. Value's name:\"Number\".",
                "Type doesn't string or compatible.")},
        {"number of a string", [&] { models->ReadInteger("Text"); },
         Driver("Value's type is not integer. Value's name:\"Text\".",
                "Type Doesn't integer or compatibility.")},
        {"write number to a string", [&] { models->WriteInteger("Text", 2); },
         Driver("Value's type is not integer. Value's name:\"Text\".",
                "Type doesn't compatibility with Integer")},
        {"write string to a number", [&] { models->WriteString("Number", "x"); },
         Driver("Value's type is not string. Value's name:\"Number\".",
                "Type does'nt compatibility with String")},
        {"write missing", [&] { models->WriteString("Gone", "x"); },
         Driver("Value's name:\"Gone\" doesn't exist.", "Value doesn't exist with name:\"Gone\".")},
        {"rename onto a name taken", [&] { models->RenameByPath("Text", "Number"); },
         Driver("Key with name \"Number\" is exist.", "Value with name :\"Number\" is allready exist.")},
        {"rename missing", [&] { models->RenameByPath("Gone", "New"); },
         Driver("Key with name \"Gone\" doesn't exist.", "Key or value with name :\"Gone\" doesn't exist.")},
        {"item by missing name", [&] { models->GetItemByName("Gone")->GetString(); },
         IsXml() ? Raised{"Key's or value's name:\"Gone\" doesn't exist.", 1}
                 : Raised{"Value doesn't String.", 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.call), c.error) << c.what;
}

INSTANTIATE_TEST_SUITE_P(, BothDriversTest, ::testing::Values(DriverKind::Xml, DriverKind::Registry),
                         [](const auto& info) { return info.param == DriverKind::Xml ? "Xml" : "Registry"; });

// --- The XML driver ---

class XmlDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FFolder = testsupport::TempPath("Configs");
        QDir().mkpath(FFolder);
        FDriver = XmlDriverOn(FFolder);
        FStore = std::make_unique<TConfigStore>(com::Ptr<IConfigDriver>(FDriver));
        FStore->AddAlias("Root", QString(), TAType::Machine);
        FStore->AddAlias("User", QString(), TAType::User);
    }

    QString MachineFile() const { return FFolder + "/M4.xml"; }
    QString UserFile() const { return FFolder + "/U4.xml"; }

    QString FFolder;
    com::Ptr<TXMLDriver> FDriver;
    std::unique_ptr<TConfigStore> FStore;
};

TEST_F(XmlDriverTest, FileNamesAndFolder)
{
    com::Ptr<TXMLDriver> driver(new TXMLDriver);
    driver->SetFolder("/some\\folder");
    EXPECT_EQ(driver->GetFolder(), "/some/folder/");
    EXPECT_EQ(driver->GetMachineFileName(), "M4.xml");
    EXPECT_EQ(driver->FileName(TAType::Machine), "/some/folder/M4.xml");
    EXPECT_EQ(driver->FileName(TAType::User), "/some/folder/U4.xml");
    driver->SetUserFileName("ZMR.zxe");
    EXPECT_EQ(driver->FileName(TAType::User), "/some/folder/ZMR.zxe");
    EXPECT_TRUE(com::Query<IXMLDriver>(com::Ptr<IConfigDriver>(driver)));
}

TEST_F(XmlDriverTest, SaveWritesTheWholeDocumentAndNothingElseDoes)
{
    WriteFile(MachineFile(), kEnvironment);
    const com::Ptr<IKeyList> models = FStore->OpenKey("Root")->OpenSubKey("Models");
    EXPECT_TRUE(models->AddString("S", "x&y"));
    EXPECT_FALSE(models->AddString("S", "again"));
    EXPECT_EQ(ReadFile(MachineFile()), kEnvironment);

    FDriver->Save(TAType::Machine);
    const QByteArray saved = ReadFile(MachineFile());
    EXPECT_EQ(saved,
              "<config><Key Name=\"Forms\" Type=\"vKey\"><Key Name=\"Instances\" Type=\"vKey\"/><Key "
              "Name=\"Classes\" Type=\"vKey\"/></Key><Key Name=\"Models\" Type=\"vKey\"><Value Name=\"S\" "
              "Type=\"vStr\">x&amp;y</Value></Key></config>\n")
        << saved.toStdString();
    const testsupport::XmlLintResult lint = testsupport::XmlLint(MachineFile());
    EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
    // The user target was never read, so there is nothing to write.
    FDriver->Save(TAType::User);
    EXPECT_FALSE(QFileInfo::exists(UserFile()));
}

TEST_F(XmlDriverTest, SaveWritesEachTargetToItsOwnFile)
{
    WriteFile(MachineFile(), kEnvironment);
    WriteFile(UserFile(), "<config/>");
    FStore->OpenKey("User")->AddString("Mine", "user");
    FStore->OpenKey("Root")->AddString("Shared", "machine");
    // The Machine target is current; saving the User target must not put the machine tree there.
    FDriver->Save(TAType::User);
    EXPECT_EQ(ReadFile(UserFile()), "<config><Value Name=\"Mine\" Type=\"vStr\">user</Value></config>\n");
    EXPECT_EQ(ReadFile(MachineFile()), kEnvironment);
}

TEST_F(XmlDriverTest, ASecondOpenNeitherReloadsNorMovesTheCurrentKey)
{
    WriteFile(MachineFile(), kEnvironment);
    FDriver->Open("Forms", TAType::Machine);
    EXPECT_EQ(FDriver->ItemCount(), 2);
    WriteFile(MachineFile(), "<config><Value Name=\"New\" Type=\"vStr\">x</Value></config>");
    FDriver->Open("Models", TAType::Machine);
    EXPECT_EQ(FDriver->ItemCount(), 2);
    EXPECT_EQ(FDriver->GetItemName(0), "Instances");
    // A failed first read leaves the target unread, so the next Open tries again.
    EXPECT_EQ(ErrorOf([&] { FDriver->Open(QString(), TAType::User); }),
              (Raised{"Error reading XML file:  " + UserFile() + ".", 1}));
    WriteFile(UserFile(), "<config/>");
    FDriver->Open(QString(), TAType::User);
    EXPECT_EQ(FDriver->ItemCount(), 0);
}

TEST_F(XmlDriverTest, IndexedAndNamedItems)
{
    WriteFile(MachineFile(), "<config><Value Name=\"S\" Type=\"vStr\">text</Value><Value Name=\"I\" "
                             "Type=\"vInt\">12</Value><Key Name=\"K\" Type=\"vKey\"/><Value Name=\"B\" "
                             "Type=\"vBin\">AB</Value><Value Type=\"vStr\">no name</Value></config>");
    FDriver->Open(QString(), TAType::Machine);
    ASSERT_EQ(FDriver->ItemCount(), 5);
    const TConfigItemType types[] = {citString, citInteger, citKey, citNone, citString};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(FDriver->GetItemType(i), types[i]) << i;
    EXPECT_EQ(FDriver->GetItemString(0), "text");
    EXPECT_EQ(FDriver->GetItemInteger(1), 12);
    EXPECT_EQ(FDriver->CheckItemName("K"), "K");
    EXPECT_EQ(FDriver->GetValueType("B"), citNone);
    const struct {
        const char* what;
        std::function<void()> call;
        Raised error;
    } cases[] = {
        {"index past the end", [&] { FDriver->GetItemName(5); }, {"Key doesn't exist.", 1}},
        {"negative index", [&] { FDriver->GetItemString(-1); }, {"Key doesn't exist.", 1}},
        {"item without a name", [&] { FDriver->GetItemName(4); }, {"Key doesn't exist.", 1}},
        {"string of a number",
         [&] { FDriver->GetItemString(1); },
         {"Type doesn't compatibility with string.", 1}},
        {"number of a string",
         [&] { FDriver->GetItemInteger(0); },
         {"Type doesn't compatability with integer.", 1}},
        {"check missing", [&] { FDriver->CheckItemName("Gone"); }, {"Key's name:\"Gone\" doesn't exist.", 1}},
        {"type of missing",
         [&] { FDriver->GetValueType("Gone"); },
         {"Key's or value's name:\"Gone\" doesn't exist.", 1}},
        {"delete missing", [&] { FDriver->DeleteItem("Gone"); }, {"Item's name:\"Gone\" doesn't exist.", 1}},
        {"set a missing key", [&] { FDriver->SetKey("K\\L"); }, {"Path: K\\L doesn't exist.", 1}},
        {"value path is no key", [&] { FDriver->SetKey("S"); }, {"Path: S doesn't exist.", 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.call), c.error) << c.what;

    // Items added show at once; SetItemName does not look for a name in use.
    EXPECT_TRUE(FDriver->AddItem("New", "5", citInteger));
    EXPECT_EQ(FDriver->ItemCount(), 6);
    FDriver->SetItemName(5, "S");
    EXPECT_EQ(FDriver->GetItemName(5), "S");
    EXPECT_TRUE(FDriver->DeleteItem("K"));
    EXPECT_EQ(FDriver->ItemCount(), 5);
}

TEST_F(XmlDriverTest, AddItemNeverRaises)
{
    WriteFile(MachineFile(), kEnvironment);
    FDriver->Open("Models", TAType::Machine);
    EXPECT_FALSE(FDriver->AddItem("N", "twelve", citInteger));
    EXPECT_FALSE(FDriver->AddItem("X", "x", citNone));
    EXPECT_FALSE(FDriver->AddItem("Y", "x", citBinary));
    EXPECT_TRUE(FDriver->AddItem("K", QString(), citKey));
    EXPECT_FALSE(FDriver->AddItem("K", "x", citString));
    // A target whose file could not be read has no key to add to.
    EXPECT_EQ(ErrorOf([&] { FDriver->Open(QString(), TAType::User); }).code, 1);
    EXPECT_FALSE(FDriver->AddItem("Z", "z", citString));
    EXPECT_EQ(FDriver->ItemCount(), 0);
}

TEST_F(XmlDriverTest, AttributesAreReadByNameWhateverTheirOrder)
{
    WriteFile(MachineFile(),
              "<config><Value Type=\"vStr\" Name=\"Swapped\">text</Value>"
              "<Key Type=\"vKey\" Name=\"K\"><Value Type=\"vInt\" Name=\"N\">3</Value></Key></config>");
    const com::Ptr<IKeyList> root = FStore->OpenKey("Root");
    EXPECT_EQ(root->ReadString("Swapped"), "text");
    EXPECT_EQ(root->ReadInteger("K\\N"), 3);
    const com::Ptr<IKeyItem> first = root->First();
    EXPECT_EQ(first->GetName(), "Swapped");
    EXPECT_EQ(first->GetType(), citString);
}

TEST_F(XmlDriverTest, ReadsUtf16WithByteOrderMark)
{
    const QString text =
        QString::fromUtf8("<config><Value Name=\"T\" Type=\"vStr\">\xC3\xA9\xE2\x82\xAC</Value></config>");
    QByteArray bytes("\xFF\xFE");
    for (QChar c : text) {
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    WriteFile(MachineFile(), bytes);
    const com::Ptr<IKeyList> root = FStore->OpenKey("Root");
    EXPECT_EQ(root->ReadString("T"), QString::fromUtf8("\xC3\xA9\xE2\x82\xAC"));
    // Written back as UTF-8.
    root->WriteString("T", "x");
    FDriver->Save(TAType::Machine);
    EXPECT_EQ(ReadFile(MachineFile()), "<config><Value Name=\"T\" Type=\"vStr\">x</Value></config>\n");
}

TEST_F(XmlDriverTest, RefusesUnreadableFiles)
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
        TConfigStore store(com::Ptr<IConfigDriver>(XmlDriverOn(folder)));
        store.AddAlias("User", QString(), TAType::User);
        EXPECT_EQ(ErrorOf([&] { store.OpenKey("User"); }),
                  (Raised{"Error reading XML file:  " + folder + "/U4.xml.", 1}))
            << c.name;
    }
    // The machine file's message has one blank.
    EXPECT_EQ(ErrorOf([&] { FStore->OpenKey("Root"); }),
              (Raised{"Error reading XML file: " + MachineFile() + ".", 1}));
}

TEST_F(XmlDriverTest, FailedSaveKeepsTheOldFile)
{
    WriteFile(MachineFile(), kEnvironment);
    FStore->OpenKey("Root")->OpenSubKey("Models")->AddString("Big", QString(5000, 'x'));
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const Raised error = ErrorOf([&] { FDriver->Save(TAType::Machine); });
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, handler);

    EXPECT_EQ(error, (Raised{"Error writing XML file: " + MachineFile() + ".", 1}));
    EXPECT_EQ(ReadFile(MachineFile()), kEnvironment);
    EXPECT_EQ(QDir(FFolder).entryList(QDir::Files), QStringList({"M4.xml"}));
}

// --- The registry driver ---

class RegDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registry::Registry reg(registry::Hive::CurrentUser);
        ASSERT_TRUE(reg.OpenKey("\\Settings", true));
        reg.WriteString("Text", "t");
        reg.WriteInteger("Number", 5);
        reg.WriteBinaryData("Blob", "\x01\x02");
        reg.WriteExpandString("Expand", "%HOME%");
        reg.CreateKey("Sub\\Deeper");
        FDriver = com::Ptr<TRegDriver>(new TRegDriver);
        FDriver->Open("Settings", TAType::User);
        FDriver->SetKey("Settings");
    }

    com::Ptr<TRegDriver> FDriver;
};

TEST_F(RegDriverTest, ListsSubkeysFirstThenValues)
{
    ASSERT_EQ(FDriver->ItemCount(), 5);
    const struct {
        const char* name;
        TConfigItemType type;
    } items[] = {{"Sub", citKey},
                 {"Text", citString},
                 {"Number", citInteger},
                 {"Blob", citBinary},
                 {"Expand", citNone}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(FDriver->GetItemName(i), items[i].name) << i;
        EXPECT_EQ(FDriver->GetItemType(i), items[i].type) << i;
        EXPECT_EQ(FDriver->GetValueType(items[i].name), items[i].type) << i;
    }
    EXPECT_EQ(FDriver->GetValueType("Gone"), citNone);
    EXPECT_EQ(FDriver->GetItemString(0), "");
    EXPECT_EQ(FDriver->GetItemInteger(2), 5);
    // A binary value reads as an item with an empty value.
    const com::Ptr<IKeyItem> blob = TKeyList(FDriver, "Settings").GetItem(3);
    EXPECT_EQ(blob->GetType(), citBinary);
    EXPECT_EQ(blob->GetValue(), "");

    const struct {
        const char* what;
        std::function<void()> call;
        Raised error;
    } cases[] = {
        {"index past the end", [&] { FDriver->GetItemName(5); }, {"List index out of bounds (5)", -1}},
        {"number of a key", [&] { FDriver->GetItemInteger(0); }, {"Item doesn't atomic value", 2}},
        {"string of a binary",
         [&] { FDriver->GetItemString(3); },
         {"Type doesn't compatibility with String", 2}},
        {"number of a string",
         [&] { FDriver->GetItemInteger(1); },
         {"Type doesn't compatibility with Integer", 2}},
        {"check missing",
         [&] { FDriver->CheckItemName("Gone"); },
         {"Key doesn't exist with name:\"Gone\".", 2}},
        {"set a missing key",
         [&] { FDriver->SetKey("Settings\\Gone"); },
         {"Key:\"Settings\\Gone\" didn't found", 2}},
        {"rename a key onto a key",
         [&] { FDriver->SetItemName(0, "Sub"); },
         {"Key with name:\"Sub\" is allready exists.", 2}},
        {"rename a value onto a value",
         [&] { FDriver->SetItemName(1, "Number"); },
         {"Value with name:\"Number\" is allready exists.", 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.call), c.error) << c.what;
}

TEST_F(RegDriverTest, ChangesAreWrittenAtOnce)
{
    FDriver->SetItemName(0, "Moved");
    FDriver->SetItemName(1, "Renamed");
    EXPECT_TRUE(FDriver->AddItem("Added", "9", citInteger));
    EXPECT_TRUE(FDriver->AddItem("Moved", QString(), citKey)); // an existing key counts as added
    EXPECT_FALSE(FDriver->AddItem("Added", "10", citInteger));
    EXPECT_FALSE(FDriver->AddItem("Odd", "x", citInteger));
    EXPECT_FALSE(FDriver->AddItem("Odd", "x", citBinary));
    // Values are not deleted, keys are.
    EXPECT_FALSE(FDriver->DeleteItem("Renamed"));
    EXPECT_TRUE(FDriver->ItemExists("Moved\\Deeper"));
    // Looking below the current key leaves it current.
    EXPECT_EQ(FDriver->ItemCount(), 6);

    registry::Registry reg(registry::Hive::CurrentUser);
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Settings"));
    EXPECT_EQ(reg.GetKeyNames(), QStringList{"Moved"});
    EXPECT_EQ(reg.ReadString("Renamed"), "t");
    EXPECT_EQ(reg.ReadInteger("Added"), 9);
    EXPECT_TRUE(FDriver->DeleteItem("Moved"));
    EXPECT_FALSE(reg.KeyExists("Moved"));
}

TEST_F(RegDriverTest, MachineTargetIsTheOtherHive)
{
    FDriver->Open(QString(), TAType::Machine);
    EXPECT_EQ(ErrorOf([&] { FDriver->SetKey("Settings"); }), (Raised{"Key:\"Settings\" didn't found", 2}));
    // Opening a missing key is not reported.
    FDriver->Open("Nowhere", TAType::User);
    FDriver->SetKey(QString());
    EXPECT_EQ(FDriver->GetItemName(0), "Settings");
}

// --- The store ---

class ConfigStoreTest : public XmlDriverTest {};

TEST_F(ConfigStoreTest, AliasNamesAreUniqueAndExact)
{
    EXPECT_EQ(ErrorOf([&] { FStore->AddAlias("Root", "Other", TAType::User); }),
              (Raised{"Alias name's:\"Root\" is exist, already.", 3}));
    FStore->AddAlias("root", "Other", TAType::User);
    QString path;
    TAType type = TAType::Machine;
    ASSERT_TRUE(FStore->FindAlias("root", path, type));
    EXPECT_EQ(path, "Other");
    EXPECT_EQ(type, TAType::User);
    FStore->RemoveAlias("root");
    EXPECT_FALSE(FStore->AliasExists("root"));
    EXPECT_TRUE(FStore->AliasExists("Root"));
    EXPECT_EQ(ErrorOf([&] { FStore->OpenKey("Nothing"); }),
              (Raised{"Alias name's:\"Nothing\" doesn't exist.", 3}));
    EXPECT_EQ(ErrorOf([&] { FStore->AddItemAt("Nothing", "N", citString, "v"); }),
              (Raised{"Alias name's:\"Nothing\" doesn't exist.", 3}));
    EXPECT_FALSE(FStore->ValueExists("Nothing"));
}

TEST_F(ConfigStoreTest, AddKeyAtSavesAndOpensTheNewKey)
{
    WriteFile(MachineFile(), kEnvironment);
    FStore->AddAlias("Models", "Models", TAType::Machine);
    const com::Ptr<IKeyList> key = FStore->AddKeyAt("Models", "Diagram");
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->AddString("Zoom", "100"));
    EXPECT_TRUE(ReadFile(MachineFile()).contains("<Key Name=\"Diagram\" Type=\"vKey\"/>"));
    EXPECT_FALSE(FStore->AliasExists("ADD_KEY_ALIAS"));
    EXPECT_FALSE(FStore->AddKeyAt("Models", "Diagram"));
    // Below the root the new key's path is its name alone.
    EXPECT_TRUE(FStore->AddKeyAt("Root", "Top"));
    EXPECT_EQ(FStore->OpenKey("Root")->OpenSubKey("Top")->ItemCount(), 0);

    FStore->AddAlias("Zoom", "Models\\Diagram\\Zoom", TAType::Machine);
    FStore->AddAlias("NoZoom", "Models\\Zoom", TAType::Machine);
    EXPECT_TRUE(FStore->ValueExists("Zoom"));
    EXPECT_FALSE(FStore->ValueExists("NoZoom"));
}

TEST_F(ConfigStoreTest, AddItemAtWorksOnTheAliasesTarget)
{
    WriteFile(MachineFile(), kEnvironment);
    WriteFile(UserFile(), "<config/>");
    FStore->OpenKey("User");
    FStore->OpenKey("Root");
    EXPECT_TRUE(FStore->AddItemAt("User", "Mine", citString, "u"));
    FDriver->Save(TAType::User);
    EXPECT_TRUE(ReadFile(UserFile()).contains("Mine"));
    EXPECT_FALSE(FStore->OpenKey("Root")->ItemExists("Mine"));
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
    const com::Ptr<IXMLDriver> driver = com::Query<IXMLDriver>(GlobalObject->Config().GetDriver());
    ASSERT_TRUE(driver);
    EXPECT_EQ(driver->GetFolder(), folder);
    EXPECT_EQ(driver->GetMachineFileName(), "M4.xml");
    EXPECT_TRUE(GlobalObject->Config().AliasExists("Root"));
    EXPECT_TRUE(GlobalObject->Config().OpenKey("Root")->ItemExists("Models"));
    FreeGlobalObject();
    EXPECT_EQ(GlobalObject, nullptr);
    SetCurrentInstallation(saved);
}

} // namespace
