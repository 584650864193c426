#include "app/Startup.h"
#include "app/OneInstanceServer.h"
#include "app/StartLog.h"
#include "app/WorkingFolders.h"
#include "app/config/InstallationEntry.h"
#include "core/CurrentInstallation.h"
#include "core/PathMacros.h"
#include "core/PathTools.h"
#include "platform/registry/Registry.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/UiPort.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

using testsupport::HomeDir;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

QString InstallationsRoot()
{
    return HomeDir() + QStringLiteral("/data/Vexa Software/Brinn Data Voruriz/");
}

QString DocumentsRoot()
{
    return HomeDir() + QStringLiteral("/Documents/Brinn Data Voruriz/");
}

// --- The program as a whole ---

using programrun::RunProgram;
using programrun::TRun;
using programrun::ZmrExecutable;

QStringList StartLogLines(const QString& folder)
{
    const QByteArray bytes = ReadFile(folder + QStringLiteral("/Start ZMR Log.txt"));
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

// The program's own lines in the order of its start; the installation entry writes its own lines
// between "Before InstalationEntry Init" and "After InstalationEntry Init". A step whose service this
// build has must log its plain line; the others say " - not built yet" after it.
struct StartStep {
    const char* Line;
    bool Built;
};
const StartStep kStartLines[] = {
    {"Start ZMR3", true},
    {"After Application Initialize", true},
    {"After Title assign", true},
    {"Before InstallationEntry Create", true},
    {"Before InstalationEntry Init", true},
    {"Before GetInstallationNumber", true},
    {"After InstalationEntry Init", true},
    {"After Initialize Unit MSScriptEngine", true},
    {"After Create Direcotires", true},
    {"After Create Base Template Manager", true},
    {"After Create Menu Manager", false},
    {"After Create Object Manager", true},
    {"After Create QuilAO Manager", true},
    {"After Create Naming Convention Manager", false},
    {"After Create QuilEngine Pool", true},
    {"After Create Script Engine Manager", true},
    {"After Create Script Exexutor Pool", true},
    {"After Create Script Thread Manager", true},
    {"After Create Internal Script Pool", true},
    {"After Create Form Manager", false},
    {"After Create Package Manager", true},
    {"After Initialize Unit PackageManagerS", true},
    {"After Initialize Unit PERStruc", false},
    {"After Initialize Unit Package MDStruct", false},
    {"After Initialize Quil3_ClassPrototypeManager", false},
    {"After Quil3 Component Register", false},
    {"After Initialize QuilAO_ComponentsEditors", false},
    {"After Initialize quil3 FormDesigner", false},
    {"After Create QuilApplication", true},
    {"After Initialize QuilApplication", true},
    {"After LoaAppConfigs", true},
    {"After Create VCSManager", false},
    {"After Initializing BRINN for Oracle", false},
    {"After Initializing Lexifer", false},
    {"After Check One Instance", true},
    {"After Load Packages", true},
    {"After RegisterExtendedMembers", true},
    {"After Initialize ModelDefConfigs", true},
    {"After LoadModelDefConfigs", true},
    {"After CheckForUpdate Call", true},
    {"After Init Custom Menu", true},
    {"After Load Recent Models", true},
    {"After Create ServerIniManager", false},
    {"After Load ServerIniManager", false},
    {"After Create ClientIniManager", false},
    {"After Load ClientIniManager", false},
    {"After Create Quil3VMan_GlobalServer", false},
    {"After Load Quil3VMan_GlobalServer", false},
    {"After CheckInstallIntegrity", true},
    {"After ZMR3 Initialize", true},
    {"After DataModuleMenus create", false},
    {"After DMForStore create", false},
    {"After DMAnalyzers create", false},
    {"After Main Form create", false},
    {"After Images create", false},
    {"After Splash release", false},
    {"ZMR3 is running.", false},
};

// The step's line, or its line saying that its service is not built yet when it is not.
bool IsStepLine(const QString& line, const StartStep& step)
{
    const QString text = QString::fromLatin1(step.Line);
    return line == text || (!step.Built && line.startsWith(text + QStringLiteral(" - not built yet")));
}

// Every step line appears, in order, in the lines from `from` on; answers the index after the last.
qsizetype ExpectStartSequence(const QStringList& lines, qsizetype from)
{
    EXPECT_LT(from, lines.size());
    if (from >= lines.size()) return from;
    EXPECT_EQ(lines[from], QString(58, QLatin1Char('=')));
    qsizetype at = from + 1;
    for (const StartStep& step : kStartLines) {
        while (at < lines.size() && !IsStepLine(lines[at], step))
            ++at;
        EXPECT_LT(at, lines.size()) << "missing, out of order or not built: " << step.Line;
        if (at >= lines.size()) return at;
        ++at;
    }
    return at;
}

QString FindFolder(const QString& root, const QString& name)
{
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).fileName() == name) return path;
    }
    return QString();
}

TEST(ZmrProgram, StartsWithStartLogCreatesFoldersAndEndsCleanly)
{
    ASSERT_TRUE(QFileInfo(ZmrExecutable()).isExecutable())
        << "build the zmr target, or set ZMR_EXE: " << ZmrExecutable().toStdString();
    const QString folder = testsupport::TempPath(QStringLiteral("work"));
    QDir().mkpath(folder);

    TRun run = RunProgram({QStringLiteral("START-LOG")}, folder);
    ASSERT_FALSE(run.Crashed) << run.Errors.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();

    QStringList lines = StartLogLines(folder);
    EXPECT_EQ(ExpectStartSequence(lines, 0), lines.size());
    EXPECT_TRUE(lines.value(lines.size() - 1).startsWith(QStringLiteral("ZMR3 is running.")));
    // The application object and the package manager run their steps for real.
    for (const char* step :
         {"After Create Package Manager", "After Create QuilApplication", "After Initialize QuilApplication",
          "After Load Packages", "After Initialize ModelDefConfigs", "After LoadModelDefConfigs",
          "After Load Recent Models", "Before Loading Package Contents", "Before Loading Basic Packages"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(step))) << step;

    // The program's installation is listed, and its record and folders exist.
    registry::Registry installations(registry::Hive::LocalMachine);
    ASSERT_TRUE(installations.OpenKeyReadOnly(QLatin1Char('\\') + InstallationsRegistryKey));
    EXPECT_EQ(installations.ReadString(QStringLiteral("InstallCounter")), QStringLiteral("1"));
    const QString programRoot =
        QDir::cleanPath(QFileInfo(ZmrExecutable()).absolutePath() + QStringLiteral("/.."));
    EXPECT_EQ(installations.ReadString(QStringLiteral("1")), programRoot + QLatin1Char('/'));

    const QString installation = InstallationsRoot() + QStringLiteral("Installation 1/");
    EXPECT_TRUE(QFileInfo::exists(installation + QStringLiteral("InstallationInfo.xml")));
    EXPECT_TRUE(QFileInfo(installation + QStringLiteral("VersionManager")).isDir());
    const QString environment = installation + QStringLiteral("Configs/ZMR.zxe");
    EXPECT_EQ(ReadFile(environment), ReadFile(programRoot + QStringLiteral("/Configs/ZMR.zxe")));
    for (const char* name :
         {"Models", "Projects", "Connections", "Styles", "XSL", "Scripts", "Galleries", "Sample Gallery",
          "Convertor Options", "Naming Conventions", "Selected OTPs", "Metamodels"})
        EXPECT_FALSE(FindFolder(DocumentsRoot(), QString::fromLatin1(name)).isEmpty()) << name;
    for (const char* path :
         {"Reports/XSLT", "Reports/HTML", "Reports/RTF", "Reports/PDF", "GeneratedScripts"})
        EXPECT_TRUE(QFileInfo(DocumentsRoot() + QString::fromLatin1(path)).isDir()) << path;
    // The user package is copied into the user's package folder on the first start.
    QString userPackage;
    for (QDirIterator it(DocumentsRoot(), {QStringLiteral("My Package.zxg")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        userPackage = it.next();
    ASSERT_FALSE(userPackage.isEmpty());
    EXPECT_EQ(ReadFile(userPackage), ReadFile(programRoot + QStringLiteral("/Packages/User/My Package.zxg")));

    // A second start keeps what the user has, and the same installation, and appends to the log.
    WriteFile(environment, "<config><Key Name=\"Mine\" Type=\"vKey\"/></config>");
    run = RunProgram({QStringLiteral("start-log")}, folder);
    ASSERT_FALSE(run.Crashed) << run.Errors.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    EXPECT_EQ(ReadFile(environment), "<config><Key Name=\"Mine\" Type=\"vKey\"/></config>");
    EXPECT_EQ(installations.ReadString(QStringLiteral("InstallCounter")), QStringLiteral("1"));
    const QStringList second = StartLogLines(folder);
    ASSERT_GT(second.size(), lines.size());
    EXPECT_EQ(second.mid(0, lines.size()), lines);
    EXPECT_EQ(ExpectStartSequence(second, lines.size()), second.size());

    // Without the single argument START-LOG nothing is logged.
    for (const QStringList& arguments :
         {QStringList{}, QStringList{QStringLiteral("START-LOG"), QStringLiteral("x")}}) {
        run = RunProgram(arguments, folder);
        EXPECT_FALSE(run.Crashed);
        EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
        EXPECT_EQ(StartLogLines(folder), second) << arguments.join(' ').toStdString();
    }
}

TEST(ZmrProgram, SecondStartHandsItsCommandLineToTheRunningInstance)
{
    ASSERT_TRUE(QFileInfo(ZmrExecutable()).isExecutable()) << ZmrExecutable().toStdString();
    const QString folder = testsupport::TempPath(QStringLiteral("work"));
    QDir().mkpath(folder);
    TRun run = RunProgram({}, folder);
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();

    // The settings that the first start saved, with the one-instance rule switched on.
    const QString settings = InstallationsRoot() + QStringLiteral("Installation 1/Configs/Application.zxc");
    QByteArray content = ReadFile(settings);
    ASSERT_TRUE(content.contains("<OneInstanceOnly>0</OneInstanceOnly>"));
    content.replace("<OneInstanceOnly>0</OneInstanceOnly>", "<OneInstanceOnly>1</OneInstanceOnly>");
    WriteFile(settings, content);

    // Without a running instance the start goes on past the check.
    run = RunProgram({QStringLiteral("START-LOG")}, folder);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    EXPECT_TRUE(StartLogLines(folder).contains(QStringLiteral("After Check One Instance")));
    QFile::remove(folder + QStringLiteral("/Start ZMR Log.txt"));

    // This process plays the running instance.
    QStringList received;
    SetCommandLineProcessor([&](const QString& line) { received.append(line); });
    TOneInstanceServer server;
    ASSERT_TRUE(server.Listen(OneInstanceSocketPath()));
    run = RunProgram({QStringLiteral("OPEN-FILE"), QStringLiteral("-File:Name=my model.zxm")}, folder, true);
    EXPECT_FALSE(run.Crashed);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    EXPECT_EQ(received, QStringList{QStringLiteral("OPEN-FILE -File:Name=\"my model.zxm\"")});

    // The second start ends at the check, before the packages.
    run = RunProgram({QStringLiteral("START-LOG")}, folder, true);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    EXPECT_EQ(received.value(1), QStringLiteral("START-LOG"));
    const QStringList lines = StartLogLines(folder);
    EXPECT_TRUE(lines.contains(QStringLiteral("After LoaAppConfigs")));
    EXPECT_FALSE(lines.contains(QStringLiteral("After Check One Instance")));
    EXPECT_FALSE(lines.contains(QStringLiteral("After ZMR3 Initialize")));

    // Without a command line nothing is sent.
    run = RunProgram({}, folder, true);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    EXPECT_EQ(received.size(), 2);
    SetCommandLineProcessor(nullptr);
}

// --- Logs ---

// The logs lie in the current folder: the test moves to a folder of its own.
class LogFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FOld = QDir::currentPath();
        Folder = testsupport::TempPath(QStringLiteral("logs"));
        QDir().mkpath(Folder);
        ASSERT_TRUE(QDir::setCurrent(Folder));
    }
    void TearDown() override
    {
        QDir::setCurrent(FOld);
        SetStartLogEnabled(false);
    }
    QString Folder;

private:
    QString FOld;
};

TEST_F(LogFilesTest, ReverseEngineeringLogKeepsOneCallOnOneLine)
{
    SetStartLogEnabled(false);
    WriteRELog(QStringLiteral("Select\r\nfrom"), QStringLiteral("a\nb\u00e9"));
    WriteRELog(QString(), QString());
    EXPECT_EQ(ReadFile(Folder + QStringLiteral("/RELog.txt")), "Select        from\ta    b\xe9\r\n\t\r\n");
}

TEST_F(LogFilesTest, StartLogOnlyWhenOn)
{
    WriteStartLog(QStringLiteral("off"));
    EXPECT_FALSE(QFileInfo::exists(Folder + QStringLiteral("/Start ZMR Log.txt")));
    SetStartLogEnabled(true);
    WriteStartLog(QStringLiteral("one"));
    WriteStartLog(QStringLiteral("two"));
    EXPECT_EQ(ReadFile(Folder + QStringLiteral("/Start ZMR Log.txt")), "one\r\ntwo\r\n");
}

// --- Working folders ---

class WorkingFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetCurrentInstallation({QStringLiteral("Test Installation"), 2});
        FPort = rtl::SetUiPort(std::make_unique<rtl::ScriptedUiPort>());
        Settings = InstallationsRoot() + QStringLiteral("Installation 2/Configs/");
    }
    void TearDown() override
    {
        rtl::SetUiPort(std::move(FPort));
        SetCurrentInstallation({});
    }
    rtl::ScriptedUiPort& Port() { return static_cast<rtl::ScriptedUiPort&>(rtl::Ui()); }
    void WriteSettings(const QString& elements)
    {
        WriteFile(Settings + QStringLiteral("Application.zxc"),
                  (QStringLiteral("<ApplicationConfig>") + elements + QStringLiteral("</ApplicationConfig>"))
                      .toUtf8());
    }

    QString Settings;

private:
    std::unique_ptr<rtl::UiPort> FPort;
};

TEST_F(WorkingFoldersTest, DefaultsAndSettings)
{
    const QString models = HomeDir() + QStringLiteral("/elsewhere/models");
    WriteSettings(
        QStringLiteral("<ModelPath>%1</ModelPath>"
                       "<GenerateSQLFilename>[CURRENTUSERZMRDOCUMENTS]sql\\out.sql</GenerateSQLFilename>"
                       "<ScriptPath></ScriptPath>")
            .arg(models));
    const QHash<QString, QString> folders = CreateWorkingFolders();
    EXPECT_TRUE(Port().Asked().empty());
    EXPECT_TRUE(QFileInfo(models).isDir());
    EXPECT_EQ(folders.value(QStringLiteral("ModelPath")), models);
    EXPECT_TRUE(QFileInfo(DocumentsRoot() + QStringLiteral("sql")).isDir());
    EXPECT_FALSE(QFileInfo::exists(DocumentsRoot() + QStringLiteral("sql/out.sql")));
    // An empty setting takes its default.
    EXPECT_TRUE(QFileInfo(DocumentsRoot() + QStringLiteral("Test Installation/Scripts")).isDir());
    EXPECT_TRUE(QFileInfo(DocumentsRoot() + QStringLiteral("Test Installation/Projects")).isDir());
    EXPECT_TRUE(
        QFileInfo(DocumentsRoot() + QStringLiteral("Test Installation/Galleries/Sample Gallery")).isDir());
    EXPECT_TRUE(QFileInfo(InstallationsRoot() + QStringLiteral("Installation 2/VersionManager")).isDir());
    EXPECT_EQ(folders.value(QStringLiteral("PackagePath")),
              DocumentsRoot() +
                  QStringLiteral("Test Installation/Packages/{DCB5CB9B-CF65-4350-86B5-285D246FC5AC}/"));
}

TEST_F(WorkingFoldersTest, UnreadableSettingsGiveDefaults)
{
    WriteFile(Settings + QStringLiteral("Application.zxc"), "<ApplicationConfig><ModelPath>");
    CreateWorkingFolders();
    EXPECT_TRUE(QFileInfo(DocumentsRoot() + QStringLiteral("Test Installation/Models")).isDir());
}

TEST_F(WorkingFoldersTest, FolderThatCannotBeCreatedAsksWhetherToGoOn)
{
    WriteFile(HomeDir() + QStringLiteral("/blocker"), "a file, not a folder");
    const QString blocked = HomeDir() + QStringLiteral("/blocker/models");
    WriteSettings(QStringLiteral("<ModelPath>%1</ModelPath>").arg(blocked));
    const QString expectedList = QStringLiteral("\r\n") + blocked + QStringLiteral(" cannot be created!");

    Port().PushAnswer(rtl::mrNo);
    try {
        CreateWorkingFolders();
        FAIL() << "No must end the start";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), expectedList);
    }
    ASSERT_EQ(Port().Asked().size(), 1u);
    const rtl::MessageRequest question = Port().Asked().front();
    EXPECT_EQ(question.type, rtl::MsgDlgType::Error);
    EXPECT_EQ(question.buttons, rtl::mbYes | rtl::mbNo);
    EXPECT_EQ(question.text,
              QStringLiteral("The following directories do not exists and cannot be created.\r\n"
                             "The directories are necessary for Brinn Data Voruriz to run correctly.\r\n"
                             "Do you still want to run Brinn Data Voruriz?\r\n\r\n") +
                  expectedList);

    Port().ClearAsked();
    Port().PushAnswer(rtl::mrYes);
    EXPECT_NO_THROW(CreateWorkingFolders());
    EXPECT_EQ(Port().Asked().size(), 1u);
    EXPECT_TRUE(QFileInfo(DocumentsRoot() + QStringLiteral("Test Installation/Projects")).isDir());
}

TEST(WorkingFolders, FolderOfFileSetting)
{
    const struct {
        const char* file;
        const char* folder;
    } cases[] = {
        {"C:\\dir\\file.sql", "C:\\dir"},
        {"C:\\file.sql", "C:\\"},
        {"C:file.sql", "C:"},
        {"/a/b/", "/a/b"},
        {"/a/b/out.sql", "/a/b"},
        {"/file", "/"},
        {"file.sql", ""},
        {"a//f", "a//"},
        {"\\\\server\\share\\f", "\\\\server\\share"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FolderOfFileSetting(QString::fromLatin1(c.file)), QString::fromLatin1(c.folder)) << c.file;
}

// --- Installation listing ---

TEST(RegisterInstallation, ListsTheProgramOnce)
{
    const QString programRoot = AddTrailingBackslash(QDir::cleanPath(GetExeDir() + QStringLiteral("..")));
    registry::Registry installations(registry::Hive::LocalMachine);

    RegisterInstallation();
    ASSERT_TRUE(installations.OpenKeyReadOnly(QLatin1Char('\\') + InstallationsRegistryKey));
    EXPECT_EQ(installations.ReadString(QStringLiteral("InstallCounter")), QStringLiteral("1"));
    EXPECT_EQ(installations.ReadString(QStringLiteral("1")), programRoot);
    EXPECT_EQ(TInstallationEntry().GetInstallationNumber(), 1);

    RegisterInstallation();
    EXPECT_EQ(installations.GetValueNames().size(), 2);
}

TEST(RegisterInstallation, TakesTheNextNumberAndFindsItsOwnEntry)
{
    registry::Registry writer(registry::Hive::LocalMachine);
    ASSERT_TRUE(writer.OpenKey(QLatin1Char('\\') + InstallationsRegistryKey, true));
    writer.WriteString(QStringLiteral("InstallCounter"), QStringLiteral("3"));
    writer.WriteString(QStringLiteral("0"), QStringLiteral("/opt/old/"));
    writer.WriteString(QStringLiteral("2"), QStringLiteral("/opt/other/"));
    RegisterInstallation();
    EXPECT_EQ(writer.ReadString(QStringLiteral("InstallCounter")), QStringLiteral("4"));
    EXPECT_EQ(TInstallationEntry().GetInstallationNumber(), 4);

    // Listed already, written without its trailing separator: nothing is added.
    writer.DeleteValue(QStringLiteral("4"));
    writer.WriteString(QStringLiteral("3"), QDir::cleanPath(GetExeDir() + QStringLiteral("..")));
    RegisterInstallation();
    EXPECT_EQ(writer.ReadString(QStringLiteral("InstallCounter")), QStringLiteral("4"));
    EXPECT_FALSE(writer.ValueExists(QStringLiteral("4")));
    EXPECT_EQ(TInstallationEntry().GetInstallationNumber(), 3);
}

// --- Command line ---

TEST(CommandLine, StartLogAndEmbedding)
{
    const struct {
        QStringList arguments;
        bool startLog;
        bool embedding;
    } cases[] = {
        {{}, false, false},
        {{"START-LOG"}, true, false},
        {{"start-log"}, true, false},
        {{"START-LOG", "x"}, false, false},
        {{"x", "START-LOG"}, false, false},
        {{"-Embedding"}, false, true},
        {{"-embedding"}, false, false},
        {{"x", "-Embedding"}, false, false},
        {{"-Embedding", "x"}, false, true},
    };
    for (const auto& c : cases) {
        SetProgramArguments(c.arguments);
        EXPECT_EQ(StartLogRequested(c.arguments), c.startLog) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(IsEmbedding(), c.embedding) << c.arguments.join(' ').toStdString();
    }
    SetProgramArguments({});
}

TEST(CommandLine, TailQuotesValuesWithBlanks)
{
    const struct {
        QStringList arguments;
        const char* tail;
    } cases[] = {
        {{}, ""},
        {{"OPEN-FILE", "-File:Name=x"}, "OPEN-FILE -File:Name=x"},
        {{"OPEN-FILE", "-File:Name=/home/u/my model.zxm"}, "OPEN-FILE -File:Name=\"/home/u/my model.zxm\""},
        {{"my file"}, "\"my file\""},
        {{"-File:a b=c"}, "-File:\"a b=c\""},
    };
    for (const auto& c : cases) {
        SetProgramArguments(c.arguments);
        EXPECT_EQ(GetCommandLineTail(), QString::fromLatin1(c.tail));
    }
    SetProgramArguments({});
}

// --- One instance ---

TEST(OneInstance, HandOverBlock)
{
    QString tail;
    const QByteArray message = EncodeHandOver(QStringLiteral(" OPEN-FILE -File:Name=x\u00e9"));
    EXPECT_EQ(message.size(), 8 + 1001);
    ASSERT_TRUE(DecodeHandOver(message, tail));
    EXPECT_EQ(tail, QStringLiteral(" OPEN-FILE -File:Name=x\u00e9"));

    // Cut to 1000 characters so that the terminating zero fits.
    ASSERT_TRUE(DecodeHandOver(EncodeHandOver(QString(1500, QLatin1Char('a'))), tail));
    EXPECT_EQ(tail, QString(1000, QLatin1Char('a')));

    QByteArray wrongMarker = message;
    wrongMarker[0] = 1;
    QByteArray wrongSize = message;
    wrongSize[4] = 2;
    QByteArray unterminated = message;
    unterminated.replace(8, 1001, QByteArray(1001, 'x'));
    for (const QByteArray& bad : {wrongMarker, wrongSize, unterminated, message.left(100), message + "x"})
        EXPECT_FALSE(DecodeHandOver(bad, tail));
}

class OneInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetCommandLineProcessor([this](const QString& line) { Received.append(line); });
    }
    void TearDown() override { SetCommandLineProcessor(nullptr); }

    // Runs the hand-over on another thread while this one serves the server.
    THandOverResult HandOver(const QString& path, const QString& tail)
    {
        std::atomic<bool> done{false};
        THandOverResult result = THandOverResult::NoInstance;
        std::thread client([&] {
            result = HandOverToRunningInstance(path, tail, 5000);
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        client.join();
        QCoreApplication::processEvents();
        return result;
    }

    QStringList Received;
};

TEST_F(OneInstanceTest, RunningInstanceRunsTheHandedOverCommandLine)
{
    const QString path = OneInstanceSocketPath();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.startsWith(HomeDir() + QStringLiteral("/runtime/")));
    EXPECT_EQ(HandOver(path, QStringLiteral("OPEN-FILE -File:Name=x")), THandOverResult::NoInstance);

    TOneInstanceServer server;
    ASSERT_TRUE(server.Listen(path));
    EXPECT_EQ(HandOver(path, QStringLiteral("OPEN-FILE -File:Name=x")), THandOverResult::Sent);
    EXPECT_EQ(Received, QStringList{QStringLiteral("OPEN-FILE -File:Name=x")});

    // A start without a command line finds the instance but sends nothing.
    EXPECT_EQ(HandOver(path, QStringLiteral("  ")), THandOverResult::NothingToSend);
    EXPECT_EQ(Received.size(), 1);

    // Only one instance listens.
    TOneInstanceServer second;
    EXPECT_FALSE(second.Listen(path));
}

TEST_F(OneInstanceTest, SocketLeftByAnEndedInstanceIsTakenOver)
{
    const QString path = OneInstanceSocketPath();
    ASSERT_FALSE(path.isEmpty());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));

    EXPECT_EQ(HandOver(path, QStringLiteral("NEW-MODEL")), THandOverResult::NoInstance);
    TOneInstanceServer server;
    ASSERT_TRUE(server.Listen(path));
    EXPECT_EQ(HandOver(path, QStringLiteral("NEW-MODEL")), THandOverResult::Sent);
    EXPECT_EQ(Received, QStringList{QStringLiteral("NEW-MODEL")});
}

TEST(OneInstance, ConnectedPeerOfThisUserIsAccepted)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(PeerIsSameUser(pair[0]));
    ::close(pair[0]);
    ::close(pair[1]);
    // Not a socket: nothing is known about a peer.
    EXPECT_FALSE(PeerIsSameUser(-1));
}

} // namespace
