// Command providers: their parameters, the script members a run sees, the runs of the ordinary and
// the silent provider (when each leaves the application's "CmdProviders"), failures, and the
// command line that makes and runs them.

#include "app/CmdProvider.h"
#include "app/CmdProviderCommand.h"
#include "app/CommandLineParser.h"
#include "app/QuilApplication.h"
#include "core/QuilLog.h"
#include "platform/com/Guid.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/UiPort.h"
#include "scripting/QuilAOListProxy.h"
#include "scripting/QuilAOManager.h"
#include "scripting/QuilEnginesPool.h"
#include "scripting/ScriptEngineManager.h"
#include "scripting/ScriptEngineServices.h"
#include "scripting/runtime/QuilAOLog.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class TPackageScriptDouble : public com::Object<IPackageScript> {
public:
    TPackageScriptDouble(QString name, QString text) : FId(com::CreateGuid()), FName(name), FText(text) {}
    GUID GetId() override { return FId; }
    QString GetName() override { return FName; }
    QString GetText() override { return FText; }
    std::int32_t GetKind() override { return 0; }
    QString GetPackageName() override { return QStringLiteral("Test Package"); }
    void LoadContents() override {}

private:
    GUID FId;
    QString FName;
    QString FText;
};

std::vector<com::Ptr<TPackageScriptDouble>> g_scripts;

com::Ptr<IPackageScript> ScriptByName(const QString& name)
{
    for (const auto& script : g_scripts)
        if (script->GetName().compare(name, Qt::CaseInsensitive) == 0)
            return com::Ptr<IPackageScript>(script.get());
    return nullptr;
}

com::Ptr<IPackageScript> ScriptById(const QString&, const GUID& id)
{
    for (const auto& script : g_scripts)
        if (script->GetId() == id) return com::Ptr<IPackageScript>(script.get());
    return nullptr;
}

// The script of every test: each function logs what it received through "Log".
const char* const kScript = R"(
function Echo(a, b) {
  Log.Information(arguments.length + '|' + a + '|' + b);
}
function Members() {
  Log.Information(This.ParamCount + '|' + This.GetParams(0) + '|' + This.GetParams(1) + '|[' +
                  This.GetParams(This.ParamCount) + ']|[' + This.GetParams(-1) + ']|' +
                  This.GetParamByName('first') + '|' + This.GetParamByName('Second') + '|[' +
                  This.GetParamByName('third') + ']|' + This.ScriptName + '|' + This.Methodname + '|' +
                  (typeof Application.WinUserName));
}
function Logs() {
  Log.Error('one');
  Log.Error('two', 'details');
  Log.Warning('three');
  var first = Log.InstanceId;
  Log.InstanceId = 7;
  Log.Information('four', String(first));
}
function Fail() {
  throw new Error('broken on purpose');
}
)";

class CmdProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateGlobalQuilAOManager();
        RegisterQuilAOListProxy();
        FOldPort = rtl::SetUiPort(std::make_unique<rtl::ScriptedUiPort>());
        g_scripts.push_back(com::Ptr<TPackageScriptDouble>(
            new TPackageScriptDouble(QStringLiteral("Tools"), QString::fromLatin1(kScript))));
        TScriptEngineServices& services = ScriptEngineServices();
        services.FindScriptById = &ScriptById;
        services.FindScriptByName = [](const QString&, const QString& name) { return ScriptByName(name); };
        services.FindPackageScript = [](const QString& name, IUnknown*, const QString&) {
            return ScriptByName(name);
        };
        CreateScriptEngineServices();
        App = CreateQuilApplication();
        LogStart = GlobalLog->GetCount();
    }

    void TearDown() override
    {
        FreeQuilApplication();
        DestroyScriptEngineServices();
        rtl::CheckSynchronize(0);
        ScriptEngineServices() = TScriptEngineServices();
        g_scripts.clear();
        rtl::SetUiPort(std::move(FOldPort));
    }

    com::Ptr<ICmdProviderScriptAbstract> NewProvider(std::int32_t type, const QString& method,
                                                     const QStringList& params)
    {
        const auto object = App->CreateObject(type, QStringLiteral("ScriptProvider"), QByteArray());
        const auto provider = com::Query<ICmdProviderScriptAbstract>(object);
        EXPECT_TRUE(provider);
        if (!provider) return nullptr;
        provider->SetParams(params);
        provider->SetMethodName(method);
        provider->SetScriptName(QStringLiteral("Tools"));
        return provider;
    }

    // What the scripts wrote through "Log" since the test began.
    QStringList Logged()
    {
        QStringList texts;
        for (int i = LogStart; i < GlobalLog->GetCount(); ++i)
            if (GlobalLog->GetCategory(i) == TQuilAOLog::Category) texts.append(GlobalLog->GetShortText(i));
        return texts;
    }

    static TCmdProviderScriptSilent* Silent(IUnknown* provider)
    {
        return dynamic_cast<TCmdProviderScriptSilent*>(com::Query<IQuilBase>(provider)->AsObject());
    }

    void WaitForCallback(TCmdProviderScriptSilent* provider)
    {
        QElapsedTimer timer;
        timer.start();
        rtl::WaitServing([&] { return provider->IsFinished() || timer.elapsed() > 20000; });
        ASSERT_TRUE(provider->IsFinished()) << "no callback";
    }

    int Providers() { return App->GetCmdProviders()->GetCount(); }

    // The engines of closed executors go back to the pool once their threads leave the call.
    static bool EnginesGiveBack()
    {
        QElapsedTimer timer;
        timer.start();
        rtl::WaitServing([&] { return GlobalEnginesPool()->ActiveCount() == 0 || timer.elapsed() > 20000; });
        return GlobalEnginesPool()->ActiveCount() == 0;
    }

    // Everything the log received since the test began.
    QString LogText()
    {
        QStringList texts;
        for (int i = LogStart; i < GlobalLog->GetCount(); ++i)
            texts.append(GlobalLog->GetShortText(i) + QStringLiteral(" | ") + GlobalLog->GetLongText(i));
        return texts.join(QLatin1Char('\n'));
    }

    TQuilApplication* App = nullptr;
    int LogStart = 0;

private:
    std::unique_ptr<rtl::UiPort> FOldPort;
};

TEST(CmdProviderParams, ValuesByIndexAndByName)
{
    CreateGlobalQuilAOManager();
    const auto provider = Create<TCmdProviderScript>(nullptr, QByteArray());
    // No list yet.
    EXPECT_EQ(provider->GetParamCount(), 0);
    EXPECT_EQ(provider->GetParamValue(0), QString());
    EXPECT_EQ(provider->GetParamByName(QStringLiteral("A")), QString());

    provider->SetParams({"A=1", "B=x", "EMPTY=", "EQ=a=b", "BARE", "A=second"});
    EXPECT_EQ(provider->GetParamCount(), 6);
    const struct {
        int Index;
        const char* Value;
    } byIndex[] = {{0, "1"}, {1, "x"}, {2, ""}, {3, "a=b"}, {4, ""}, {5, "second"}, {6, ""}, {-1, ""}};
    for (const auto& row : byIndex)
        EXPECT_EQ(provider->GetParamValue(row.Index), QString::fromLatin1(row.Value)) << row.Index;
    const struct {
        const char* Name;
        const char* Value;
    } byName[] = {{"A", "1"}, {"a", "1"}, {"Eq", "a=b"}, {"empty", ""}, {"BARE", ""}, {"missing", ""}};
    for (const auto& row : byName)
        EXPECT_EQ(provider->GetParamByName(QString::fromLatin1(row.Name)), QString::fromLatin1(row.Value))
            << row.Name;

    // A new list replaces the old one.
    provider->SetParams({"C=3"});
    EXPECT_EQ(provider->GetParamCount(), 1);
    EXPECT_EQ(provider->GetParamByName(QStringLiteral("a")), QString());
}

TEST_F(CmdProviderTest, TheApplicationMakesBothKindsAndFilesThem)
{
    const struct {
        std::int32_t Type;
        const char* ClassName;
    } kinds[] = {{4, "CmdProviderScript"}, {5, "CmdProviderScriptSilent"}};
    std::vector<com::Ptr<IQuilBase>> made;
    for (const auto& kind : kinds) {
        const auto object = App->CreateObject(kind.Type, QStringLiteral("ScriptProvider"), QByteArray());
        ASSERT_TRUE(object);
        EXPECT_EQ(object->GetObjectType(), kind.Type);
        EXPECT_EQ(object->GetName(), QStringLiteral("ScriptProvider"));
        EXPECT_EQ(object->AsObject()->GetScriptClassName(), QString::fromLatin1(kind.ClassName));
        EXPECT_TRUE(com::Query<ICmdProviderScriptAbstract>(object));
        EXPECT_EQ(com::Query<IScriptCallBack>(object) != nullptr, kind.Type == 5);
        made.push_back(object);
    }
    EXPECT_EQ(Providers(), 2);
    EXPECT_EQ(App->GetCmdProviders()->GetName(), QStringLiteral("CmdProviders"));
}

TEST_F(CmdProviderTest, TheValuesGoToTheMethodAsTextArgumentsInOrder)
{
    const auto provider = NewProvider(4, QStringLiteral("Echo"), {"A=1", "B=x"});
    provider->Execute();
    EXPECT_EQ(Logged(), QStringList{QStringLiteral("2|1|x")});
}

TEST_F(CmdProviderTest, ScriptsReadTheProviderThroughItsMembers)
{
    const auto provider = NewProvider(4, QStringLiteral("Members"), {"FIRST=1", "SECOND=two"});
    EXPECT_NO_THROW(provider->Execute()) << LogText().toStdString();
    EXPECT_EQ(Logged(), QStringList{QStringLiteral("2|1|two|[]|[]|1|two|[]|Tools|Members|string")});
}

TEST_F(CmdProviderTest, AnOrdinaryRunDeletesItsProviderWhenItReturns)
{
    const auto provider = NewProvider(4, QStringLiteral("Echo"), {});
    EXPECT_EQ(Providers(), 1);
    provider->Execute();
    EXPECT_EQ(Providers(), 0);
    EXPECT_FALSE(com::Query<IQuilBase>(provider)->GetOwner());
    EXPECT_EQ(Logged(), QStringList{QStringLiteral("0|undefined|undefined")});
}

TEST_F(CmdProviderTest, ASilentRunKeepsItsProviderUntilTheCallback)
{
    const auto provider = NewProvider(5, QStringLiteral("Echo"), {"A=1", "B=x"});
    TCmdProviderScriptSilent* silent = Silent(provider.get());
    provider->Execute();
    // The callback comes through this thread's queue, which has not been served yet.
    EXPECT_FALSE(silent->IsFinished());
    EXPECT_EQ(Providers(), 1);
    WaitForCallback(silent);
    EXPECT_EQ(silent->GetResultCode(), 0);
    EXPECT_EQ(Providers(), 0);
    EXPECT_EQ(Logged(), QStringList{QStringLiteral("2|1|x")});
    EXPECT_TRUE(EnginesGiveBack()) << "the callback closes the executor";
}

TEST_F(CmdProviderTest, TheLogItemWritesTaggedMessagesToTheApplicationLog)
{
    EXPECT_NO_THROW(NewProvider(4, QStringLiteral("Logs"), {})->Execute()) << LogText().toStdString();
    struct TRow {
        int Type;
        QString Short;
        QString Long;
        int Instance;
    };
    std::vector<TRow> rows;
    for (int i = LogStart; i < GlobalLog->GetCount(); ++i)
        if (GlobalLog->GetCategory(i) == TQuilAOLog::Category)
            rows.push_back({GlobalLog->GetMessageType(i), GlobalLog->GetShortText(i),
                            GlobalLog->GetLongText(i), GlobalLog->GetInstanceID(i)});
    ASSERT_EQ(rows.size(), 4u);
    const int own = rows[0].Instance;
    EXPECT_GT(own, 0);
    const TRow expected[] = {{4, "one", "", own},
                             {4, "two", "details", own},
                             {3, "three", "", own},
                             {1, "four", QString::number(own), 7}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].Type, expected[i].Type);
        EXPECT_EQ(rows[i].Short, expected[i].Short);
        EXPECT_EQ(rows[i].Long, expected[i].Long);
        EXPECT_EQ(rows[i].Instance, expected[i].Instance);
    }
    // Each run has a Log object of its own.
    NewProvider(4, QStringLiteral("Logs"), {})->Execute();
    EXPECT_GT(GlobalLog->GetInstanceID(GlobalLog->GetCount() - 2), own);
}

// Every failure closes the executor (the pool has no engine in use afterwards); an ordinary
// provider that raised stays filed, a silent one ends through its callback when its run started.
TEST_F(CmdProviderTest, FailuresCloseTheExecutor)
{
    const struct {
        const char* Script;
        const char* Method;
        bool Raises;
    } cases[] = {{"Tools", "Fail", true}, {"Tools", "Missing", true}, {"Nowhere", "Echo", true}};
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.Script) + "." + row.Method);
        const auto provider = NewProvider(4, QString::fromLatin1(row.Method), {});
        provider->SetScriptName(QString::fromLatin1(row.Script));
        EXPECT_THROW(provider->Execute(), rtl::Exception);
        EXPECT_EQ(Providers(), 1) << "a provider whose run raised is not deleted";
        EXPECT_TRUE(EnginesGiveBack());
        com::Query<IQuilBase>(provider)->Delete();
    }
    EXPECT_TRUE(Logged().isEmpty());
}

TEST_F(CmdProviderTest, SilentFailuresEndThroughTheCallbackOrRaiseBeforeTheRun)
{
    // A run that started reports its failure to the callback.
    for (const char* method : {"Fail", "Missing"}) {
        SCOPED_TRACE(method);
        const auto provider = NewProvider(5, QString::fromLatin1(method), {});
        TCmdProviderScriptSilent* silent = Silent(provider.get());
        provider->Execute();
        WaitForCallback(silent);
        EXPECT_NE(silent->GetResultCode(), 0);
        EXPECT_EQ(Providers(), 0);
        EXPECT_TRUE(EnginesGiveBack());
    }
    // A missing script raises before the run; the provider lets its executor go.
    const auto provider = NewProvider(5, QStringLiteral("Echo"), {});
    provider->SetScriptName(QStringLiteral("Nowhere"));
    EXPECT_THROW(provider->Execute(), rtl::Exception);
    EXPECT_FALSE(Silent(provider.get())->IsFinished());
    EXPECT_TRUE(EnginesGiveBack());
}

// --- the command line ---

// The parsed line of a command line text.
std::unique_ptr<TCommandLineParser> Parsed(const char* line)
{
    auto parser = std::make_unique<TCommandLineParser>();
    parser->SetText(QString::fromUtf8(line));
    EXPECT_TRUE(parser->Parse()) << parser->GetErrorText().toStdString();
    return parser;
}

TEST(ExecuteScriptCommand, ReadsScriptMethodParametersAndTheSwitches)
{
    const struct {
        const char* Line;
        bool Ok;
        const char* Script;
        const char* Method;
        QStringList Params;
        bool Silent;
    } cases[] = {
        {"EXECUTE-SCRIPT -Parameter ScriptName=S,MethodName=M,a=1,b=x -ZMR",
         true,
         "S",
         "M",
         {"a=1", "b=x"},
         false},
        {"execute-script -parameter scriptname=S,methodname=M,MiXed=V=W -zmr -silent",
         true,
         "S",
         "M",
         {"MiXed=V=W"},
         true},
        {"EXECUTE-SCRIPT -Silent -Parameter ScriptName=S,MethodName=M,empty= -ZMR",
         true,
         "S",
         "M",
         {"empty="},
         true},
        {"EXECUTE-SCRIPT -Parameter ScriptName=S,MethodName=M,c=\"x, y\" -ZMR",
         true,
         "S",
         "M",
         {"c=x, y"},
         false},
        // At most one more parameter, which is not used.
        {"EXECUTE-SCRIPT -Parameter ScriptName=S,MethodName=M -Other x -ZMR", true, "S", "M", {}, false},
        {"EXECUTE-SCRIPT -Parameter ScriptName=S,MethodName=M ", false, "", "", {}, false},
        {"EXECUTE-SCRIPT -Parameter ScriptName=S -ZMR", false, "", "", {}, false},
        {"EXECUTE-SCRIPT -Parameter MethodName=M,ScriptName=S -ZMR", false, "", "", {}, false},
        {"EXECUTE-SCRIPT -Param ScriptName=S,MethodName=M -ZMR", false, "", "", {}, false},
        {"EXECUTE-SCRIPT -Parameter ScriptName=S,MethodName= -ZMR", false, "", "", {}, false},
        {"EXECUTE-SCRIPT -Parameter S -ZMR", false, "", "", {}, false},
        {"EXECUTE-SCRIPT -ZMR", false, "", "", {}, false},
        {"EXECUTE-SCRIPT -Parameter ScriptName=S,MethodName=M -A 1 -B 2 -ZMR", false, "", "", {}, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Line);
        const auto parser = Parsed(row.Line);
        ASSERT_EQ(parser->GetCommandCount(), 1);
        TExecuteScriptCommand command;
        ASSERT_EQ(ReadExecuteScript(*parser->GetCommand(0), command), row.Ok);
        if (!row.Ok) continue;
        EXPECT_EQ(command.ScriptName, QString::fromLatin1(row.Script));
        EXPECT_EQ(command.MethodName, QString::fromLatin1(row.Method));
        EXPECT_EQ(command.Params, row.Params);
        EXPECT_EQ(command.Silent, row.Silent);
    }
}

// A headless line runs its EXECUTE-SCRIPT commands, or none when anything in it cannot run.
TEST(ExecuteScriptCommand, AHeadlessLineIsRefusedWholeWithALogEntry)
{
    const struct {
        const char* Line;
        int Commands; // -1: refused
        const char* Brief;
        const char* Details;
    } cases[] = {
        {"START-LOG EXECUTE-SCRIPT -Parameter ScriptName=S,MethodName=M -ZMR", 1, "", ""},
        {"EXECUTE-SCRIPT -Parameter ScriptName=S,MethodName=M -ZMR "
         "EXECUTE-SCRIPT -Parameter ScriptName=T,MethodName=N -ZMR -Silent",
         2, "", ""},
        {"EXECUTE-SCRIPT -Parameter ScriptName=S,MethodName=M,a=x\"y\" -ZMR", -1,
         "Error when loading input parameters.",
         "\"\"\"\" cannot be defined in the middle of a sequence. If you like to use it as a common mark, "
         "use "
         "sequence  \"\\\"\".\"."},
        {"EXECUTE-SCRIPT -Parameter ScriptName=S -ZMR", -1,
         "Wrong number of parameters defined in CommandLine for \"Execute-Script\" action.",
         "Syntax of Execute-Scrip is the following: Execute-Scrip -Parameter "
         "ScriptName=ScriptName,MethodName=MethdName[,Param1..ParamN]-ZMR [-Silent]"},
        {"EXECUTE-SCRIPT -Parameter ScriptName=S,MethodName=M -ZMR OPEN-FILE -File:Name=x", -1,
         "Command \"OPEN-FILE\" cannot run without the main window.",
         "A command line with Execute-Script runs without windows; besides Execute-Script it may hold only "
         "Start-Log."},
        {"FOO -x 1 EXECUTE-SCRIPT -Parameter ScriptName=S,MethodName=M -ZMR", -1,
         "Error during loading of input parameter.", "Unknown command: \"FOO\"."},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Line);
        TCommandLineParser parser;
        parser.SetText(QString::fromUtf8(row.Line));
        const bool parsed = parser.Parse();
        const int before = GlobalLog->GetCount();
        std::vector<TExecuteScriptCommand> commands;
        const bool ok = ReadHeadlessCommands(parser, parsed, commands);
        EXPECT_EQ(ok, row.Commands >= 0);
        if (ok) {
            EXPECT_EQ(static_cast<int>(commands.size()), row.Commands);
            EXPECT_EQ(GlobalLog->GetCount(), before);
            continue;
        }
        ASSERT_EQ(GlobalLog->GetCount(), before + 1);
        EXPECT_EQ(GlobalLog->GetShortText(before).toStdString(), row.Brief);
        EXPECT_EQ(GlobalLog->GetLongText(before).toStdString(), row.Details);
        EXPECT_EQ(GlobalLog->GetCategory(before), 1048);
        EXPECT_EQ(GlobalLog->GetMessageType(before), 4);
    }
}

TEST_F(CmdProviderTest, TheCommandRunsThroughAProviderAndLogsAFailure)
{
    // A value is data: text that looks like script source reaches the method unchanged.
    for (const char* line : {"EXECUTE-SCRIPT -Parameter ScriptName=Tools,MethodName=Echo,"
                             "A=\"');Log.Error('injected x\",B=x -ZMR",
                             "EXECUTE-SCRIPT -Parameter ScriptName=Tools,MethodName=Echo,"
                             "A=\"');Log.Error('injected x\",B=x -ZMR -Silent"}) {
        SCOPED_TRACE(line);
        const auto parser = Parsed(line);
        TExecuteScriptCommand command;
        ASSERT_TRUE(ReadExecuteScript(*parser->GetCommand(0), command));
        QStringList reasons;
        EXPECT_TRUE(RunExecuteScript(command, reasons)) << reasons.join('\n').toStdString();
        EXPECT_EQ(Providers(), 0);
    }
    EXPECT_EQ(Logged(), QStringList(2, QStringLiteral("2|');Log.Error('injected x|x")));

    TExecuteScriptCommand command;
    command.ScriptName = QStringLiteral("Tools");
    command.MethodName = QStringLiteral("Fail");
    for (bool silent : {false, true}) {
        SCOPED_TRACE(silent);
        command.Silent = silent;
        const int before = GlobalLog->GetCount();
        QStringList reasons;
        EXPECT_FALSE(RunExecuteScript(command, reasons));
        EXPECT_TRUE(reasons.join('\n').contains(QStringLiteral("broken on purpose")))
            << reasons.join('\n').toStdString();
        bool logged = false;
        for (int i = before; i < GlobalLog->GetCount(); ++i)
            logged =
                logged ||
                (GlobalLog->GetShortText(i) == QStringLiteral("Error during execution of script function.") &&
                 GlobalLog->GetLongText(i) ==
                     QStringLiteral("Error during execution of function \"Fail\" of script \"Tools\".") &&
                 GlobalLog->GetMessageType(i) == 4);
        EXPECT_TRUE(logged);
    }
}

} // namespace
