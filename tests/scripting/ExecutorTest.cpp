// Script executors driven as the system's callers drive them: a package script's function run with
// parameters and named items on a script worker thread, errors, interruption, missing functions and
// languages.

#include "ScriptEngineFixture.h"

#include "core/QuilBaseCore.h"
#include "platform/rtl/MainThread.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOScripting.h"
#include "scripting/QuilEnginesPool.h"
#include "scripting/ScriptExecutor.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>

#include <thread>

using namespace enginetest;

namespace {

class ExecutorTest : public ScriptEnginesTest {};

// The message of what fn raises; empty when it raises nothing.
template <class E, class Fn> QString Raised(Fn&& fn)
{
    try {
        fn();
    } catch (const E& e) {
        return e.Message();
    }
    return QString();
}

bool AnyContains(const QStringList& texts, const QString& part)
{
    for (const QString& text : texts)
        if (text.contains(part)) return true;
    return false;
}

} // namespace

TEST_F(ExecutorTest, RunsAFunctionOfAScriptFileOnAWorkerThreadWhileTheCallerServesSynchronisedCalls)
{
    const QString path = testsupport::TempPath(QStringLiteral("scripts/Report.js"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("function main(a, b, c, d, e) {\n"
               "    Log.Write('start ' + Application.Name);\n"
               "    Application.Name = 'renamed';\n"
               "    var gui = Application.AskGui();\n"
               "    return gui + ':' + Application.Sum(a, b, c, d, e) + ':' + Application.Name;\n"
               "}\n");
    file.close();
    com::Ptr<TTestScript> script = Scripts->Add(QStringLiteral("Report"), QString());
    script->FileName = path;

    com::Ptr<IScriptExecutor> executor = ScriptExecutor(script, QStringLiteral("main"));
    executor->SetParamCount(5);
    for (int i = 1; i <= 5; ++i)
        executor->AddParamInteger(i);
    ASSERT_TRUE(executor->Activate());
    VARIANT result;
    executor->Execute(result);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(result.bstrVal, QStringLiteral("served:15:renamed"));
    EXPECT_EQ(Log->Written(), QStringList{QStringLiteral("start ZMR")});
    EXPECT_TRUE(Log->WroteOffMainThread) << "the script ran on a script worker thread";
    // Every use of a member asked the object for the name again.
    EXPECT_GE(Application->Lookups.load(), 5);

    // A second run of the same executor with other parameters.
    executor->SetParamCount(5);
    for (int i = 0; i < 5; ++i)
        executor->AddParamInteger(10);
    executor->Execute(result);
    EXPECT_EQ(result.bstrVal, QStringLiteral("served:50:renamed"));
    executor->Deactivate(true);
    EXPECT_EQ(GlobalEnginesPool()->EngineCount(), 0) << "with both limits at 0 no engine is kept";
}

TEST_F(ExecutorTest, ParametersReachTheScriptInTheOrderTheyWereAdded)
{
    com::Ptr<TTestScript> script = Scripts->Add(
        QStringLiteral("Order"), QStringLiteral("function main(a, b, c) { return typeof a + ',' + "
                                                "a + ',' + b + ',' + c; }"));
    com::Ptr<IScriptExecutor> executor = ScriptExecutor(script, QStringLiteral("main"));
    executor->SetParamCount(3);
    executor->AddParamInteger(1);
    executor->AddParamString(QStringLiteral("text"));
    executor->AddParamBoolean(true);
    auto* abstract = dynamic_cast<TScriptExecutorAbstract*>(executor.get());
    ASSERT_TRUE(abstract);
    executor->Activate();
    VARIANT result;
    executor->Execute(result);
    EXPECT_EQ(result.bstrVal, QStringLiteral("number,1,text,true"));
}

TEST_F(ExecutorTest, AScriptErrorReachesTheCallerAndTheLogWithRowAndMessage)
{
    com::Ptr<TTestScript> script = Scripts->Add(
        QStringLiteral("Broken"), QStringLiteral("function main() {\n"
                                                 "    var x = 1;\n"
                                                 "    throw new Error('no table named ORDERS');\n"
                                                 "}\n"));
    com::Ptr<IScriptExecutor> executor = ScriptExecutor(script, QStringLiteral("main"));
    executor->Activate();
    VARIANT result;
    EXPECT_EQ(Raised<rtl::EAbort>([&] { executor->Execute(result); }),
              QStringLiteral("Operation has been aborted."));
    const QStringList log = LogTexts();
    EXPECT_TRUE(AnyContains(log, QStringLiteral("Row: 3\r\n"))) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(AnyContains(log, QStringLiteral("Description: ")));
    EXPECT_TRUE(AnyContains(log, QStringLiteral("no table named ORDERS")));
    EXPECT_TRUE(AnyContains(log, QStringLiteral("Script: Broken\r\n")));
    ASSERT_FALSE(Port->Asked().empty()) << "the report is shown in a message box";
    EXPECT_TRUE(Port->Asked().back().text.contains(QStringLiteral("no table named ORDERS")));
}

TEST_F(ExecutorTest, AMissingFunctionIsAnErrorOfTheCallNotAnEmptyResult)
{
    com::Ptr<TTestScript> script =
        Scripts->Add(QStringLiteral("Small"), QStringLiteral("function main() {}"));
    com::Ptr<IScriptExecutor> executor = ScriptExecutor(script, QStringLiteral("nope"));
    executor->Activate();
    VARIANT result = VARIANT::I4(7);
    EXPECT_EQ(Raised<QuilAO_Exception>([&] { executor->Execute(result); }),
              QStringLiteral("Function nope has not been found"));
    EXPECT_EQ(result.vt, VT_EMPTY);
    ASSERT_FALSE(LogTexts().isEmpty());
    EXPECT_EQ(GlobalLog->GetCategory(GlobalLog->GetCount() - 1), 1005);
    EXPECT_TRUE(LogTexts().last().contains(QStringLiteral("Script Name: Small")));
}

TEST_F(ExecutorTest, AnEndlessLoopIsStoppedThroughTheInterruptPoll)
{
    com::Ptr<TTestScript> script = Scripts->Add(
        QStringLiteral("Loop"), QStringLiteral("function main() { Log.Write('started'); for (;;) {} }"));
    com::Ptr<IScriptExecutor> executor = ScriptExecutor(script, QStringLiteral("main"));
    executor->Activate();
    std::thread stopper([&] {
        while (Log->Writes.load() == 0)
            QThread::msleep(5);
        executor->Interrupt();
    });
    VARIANT result;
    const QString raised = Raised<rtl::EAbort>([&] { executor->Execute(result); });
    stopper.join();
    EXPECT_EQ(raised, QStringLiteral("Operation has been aborted."));
    EXPECT_TRUE(AnyContains(LogTexts(), QStringLiteral("Scripting has been interrupted by user")));
    EXPECT_FALSE(executor->IsRunning());
}

TEST_F(ExecutorTest, TheCallerInterruptsTheScriptsOfItsThreadThroughTheEnginesPool)
{
    com::Ptr<TTestScript> script = Scripts->Add(
        QStringLiteral("Loop"), QStringLiteral("function main() { Log.Write('started'); while (true) {} }"));
    com::Ptr<IScriptExecutor> executor = ScriptExecutor(script, QStringLiteral("main"));
    executor->Activate();
    const TScriptThreadId gui = CurrentScriptThreadId();
    std::thread stopper([&] {
        while (Log->Writes.load() == 0)
            QThread::msleep(5);
        GlobalEnginesPool()->InterruptScripts(gui);
    });
    VARIANT result;
    EXPECT_FALSE(Raised<rtl::EAbort>([&] { executor->Execute(result); }).isEmpty());
    stopper.join();
}

TEST_F(ExecutorTest, ALanguageWithoutEngineIsAClearErrorNamingIt)
{
    com::Ptr<TTestScript> script =
        Scripts->Add(QStringLiteral("Old"), QStringLiteral("Function main\r\nmain = 1\r\nEnd Function"), 1);
    com::Ptr<IScriptExecutor> executor = ScriptExecutor(script, QStringLiteral("main"));
    QString details;
    try {
        executor->Activate();
        ADD_FAILURE() << "activation succeeded";
    } catch (const QuilAO_Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Script engine for language \"VBScript\" is not available."));
        details = e.Details;
    }
    EXPECT_TRUE(details.contains(QStringLiteral("Script Name: Old"))) << details.toStdString();
    EXPECT_FALSE(executor->IsActive());
}

TEST_F(ExecutorTest, ScriptsThatDoNotExistAreNamedInTheError)
{
    com::Ptr<IScriptExecutor> byName = GlobalScriptEngineManager()->CreateExecutor(nullptr, 0);
    com::Query<IScriptScriptExecutor>(byName)->SetScriptName(QStringLiteral("Ghost"));
    EXPECT_EQ(Raised<QuilAO_Exception>([&] { byName->Activate(); }),
              QStringLiteral("Script Ghost has not been found."));

    com::Ptr<IScriptExecutor> byId = GlobalScriptEngineManager()->CreateExecutor(nullptr, 0);
    const GUID id = com::Guid("{0B3B5C4E-7D1A-4C8E-9F20-6A5D3E1B7C90}");
    com::Query<IScriptScriptExecutor>(byId)->SetScriptId(id);
    EXPECT_EQ(Raised<QuilAO_Exception>([&] { byId->Activate(); }),
              QStringLiteral("Script with ID={0B3B5C4E-7D1A-4C8E-9F20-6A5D3E1B7C90} has not been found."));

    com::Ptr<TTestScript> empty = Scripts->Add(QStringLiteral("Empty"), QString());
    com::Ptr<IScriptExecutor> emptyRun = ScriptExecutor(empty, QStringLiteral("main"));
    EXPECT_EQ(Raised<QuilAO_Exception>([&] { emptyRun->Activate(); }),
              QStringLiteral("Error during script execution. Script Empty is empty."));
}

TEST_F(ExecutorTest, ASourceExecutorRunsTheTextItIsGivenAndActiveXObjectNamesTheClass)
{
    com::Ptr<IScriptExecutor> executor = GlobalScriptEngineManager()->CreateExecutor(nullptr, 1);
    ASSERT_TRUE(executor);
    EXPECT_EQ(executor->GetKind(), 1);
    auto source = com::Query<ISourceScriptExecutor>(executor);
    source->SetSource(QStringLiteral("function main() { return 6 * 7; }\n"
                                     "function make() { return new ActiveXObject('Excel.Application'); }\n"));
    ASSERT_TRUE(source->Load());
    VARIANT result;
    executor->Execute(result);
    EXPECT_EQ(com::VariantToInt32(result), 42);

    executor->SetFunction(QStringLiteral("make"));
    EXPECT_FALSE(Raised<rtl::EAbort>([&] { executor->Execute(result); }).isEmpty());
    EXPECT_TRUE(AnyContains(LogTexts(), QStringLiteral("Excel.Application")));
}

TEST_F(ExecutorTest, ManagerMakesTheKindsItKnows)
{
    IScriptEngineManager* manager = GlobalScriptEngineManager();
    for (int kind : {0, 1, 2, 3}) {
        com::Ptr<IScriptExecutor> executor = manager->CreateExecutor(nullptr, kind);
        ASSERT_TRUE(executor) << kind;
        EXPECT_EQ(executor->GetKind(), kind);
    }
    EXPECT_TRUE(com::Query<IScriptExecutorFormEvents>(manager->CreateExecutor(nullptr, 2)));
    EXPECT_TRUE(com::Query<IScriptExecutorQuilBasic>(manager->CreateExecutor(nullptr, 3)));
    for (int kind : {4, 9, -1})
        EXPECT_FALSE(manager->CreateExecutor(nullptr, kind)) << kind;
}

namespace {

// A scripting class whose objects the event scripts see as "This".
class TEventObjectFactory : public TQuilAOScriptingFactory {
    ZMR_QUILAO_FACTORY(TEventObjectFactory, TQuilAOScriptingFactory, "EventCustomer")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TEventObject : public TQuilAOScripting, public IQuilBaseCore {
public:
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TEventObjectFactory::StaticClass();
    }
    GUID GetId() override { return GUID(); }
    void SetId(const GUID&) override {}
    std::int32_t GetOrdinal() override { return 0; }
    void SetOrdinal(std::int32_t) override {}
    QString GetName() override { return Name; }
    void SetName(const QString& name) override { Name = name; }

    QString Name = QStringLiteral("EventCustomer");
    QStringList Events;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IQuilBaseCore>(this, iid)) return p;
        return TQuilAOScripting::GetInterface(iid);
    }
};

void TEventObjectFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property("Name", "{5B0E1C7D-2A93-4F6E-8D14-7C3A9E5B2F60}", QuilAOType::WideString,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAOWideStringValue(dynamic_cast<TEventObject*>(object)->Name);
               });
    r.Procedure("Register", "{5B0E1C7D-2A93-4F6E-8D14-7C3A9E5B2F61}",
                [](TQuilAOFactory*, rScriptingParams& call) {
                    dynamic_cast<TEventObject*>(call.Object)->Events << QuilAOVariantText(call.Params[0]);
                })
        .Param("Event", QuilAOType::WideString);
}

} // namespace

TEST_F(ExecutorTest, EventExecutorsRunTheFunctionInEachEventScriptThatDefinesIt)
{
    // Two event scripts of the class define the function, a third does not, a fourth has another
    // name (names are compared exactly).
    Scripts->Add(QStringLiteral("EventCustomer"),
                 QStringLiteral("function RegisterEvents() { This.Register('first ' + This.Name); }"));
    Scripts->Add(QStringLiteral("EventCustomer"),
                 QStringLiteral("function Other() { This.Register('no'); }"));
    Scripts->Add(QStringLiteral("EventCustomer"),
                 QStringLiteral("function RegisterEvents() { This.Register('second'); return 5; }"));
    Scripts->Add(QStringLiteral("eventcustomer"),
                 QStringLiteral("function RegisterEvents() { This.Register('wrong case'); }"));
    com::Ptr<TEventObject> object = Create<TEventObject>();
    object->Name = QStringLiteral("EventCustomer");

    for (int kind : {3, 2}) {
        SCOPED_TRACE(kind);
        object->Events.clear();
        com::Ptr<IScriptExecutor> executor =
            GlobalScriptEngineManager()->CreateExecutor(static_cast<IDispatch*>(object.get()), kind);
        // A form's executor collects the scripts for the context it is given.
        if (kind == 2) executor->SetContext(nullptr);
        auto* abstract = dynamic_cast<TScriptExecutorAbstract*>(executor.get());
        ASSERT_EQ(abstract->Defs().size(), 3u);
        executor->SetFunction(QStringLiteral("RegisterEvents"));
        ASSERT_TRUE(executor->Activate());
        VARIANT result = VARIANT::I4(7);
        if (kind == 2)
            com::Query<IScriptExecutorFormEvents>(executor)->RunEvent(QStringLiteral("RegisterEvents"));
        else
            executor->Execute(result);
        EXPECT_EQ(result.vt, VT_I4) << "the caller's result stays untouched";
        EXPECT_EQ(object->Events,
                  (QStringList{QStringLiteral("first EventCustomer"), QStringLiteral("second")}));
        executor->Deactivate(true);
    }
    EXPECT_EQ(GlobalEnginesPool()->EngineCount(), 0);
}

TEST_F(ExecutorTest, AnEventExecutorWithoutEventScriptsRunsNothing)
{
    com::Ptr<TEventObject> object = Create<TEventObject>();
    com::Ptr<IScriptExecutor> executor =
        GlobalScriptEngineManager()->CreateExecutor(static_cast<IDispatch*>(object.get()), 3);
    executor->SetFunction(QStringLiteral("RegisterEvents"));
    EXPECT_TRUE(executor->Activate());
    VARIANT result;
    executor->Execute(result);
    EXPECT_TRUE(object->Events.isEmpty());
    EXPECT_TRUE(LogTexts().isEmpty()) << "a missing function is no error of an event executor";
    executor->Deactivate(true);
}

TEST_F(ExecutorTest, AnIdleEngineIsReusedWithoutLoadingTheScriptAgainWhenThePoolKeepsIt)
{
    GlobalEnginesPool()->SetMinIdle(1);
    GlobalEnginesPool()->SetMaxEngines(1);
    com::Ptr<TTestScript> script = Scripts->Add(
        QStringLiteral("Counter"), QStringLiteral("var runs = 0; function main() { return ++runs; }"));
    // The kept engine keeps the script's state: a second parse would start counting again.
    for (int run = 1; run <= 2; ++run) {
        com::Ptr<IScriptExecutor> executor = ScriptExecutor(script, QStringLiteral("main"));
        executor->Activate();
        VARIANT result;
        executor->Execute(result);
        EXPECT_EQ(com::VariantToInt32(result), run);
        executor->Deactivate(true);
        EXPECT_EQ(GlobalEnginesPool()->IdleCount(), 1);
        EXPECT_EQ(GlobalEnginesPool()->ActiveCount(), 0);
    }
    EXPECT_EQ(GlobalEnginesPool()->HighWaterMark(), 1) << "the second run took the idle engine";
}

TEST_F(ExecutorTest, AnExecutorMadeInsideARunningScriptSharesItsThreadAndCallStack)
{
    com::Ptr<TTestScript> inner =
        Scripts->Add(QStringLiteral("Inner"), QStringLiteral("function main(x) { return 'inner ' + x; }"));
    com::Ptr<TTestScript> outer =
        Scripts->Add(QStringLiteral("Outer"), QStringLiteral("function main() { return Application.Name; }"));
    // The "Application" double runs a nested executor when it is asked for its name.
    struct Nested : TTestItem {
        HRESULT Invoke(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                       VARIANT* result, EXCEPINFO* info, std::uint32_t* argErr) override
        {
            com::Ptr<IScriptExecutor> nested = GlobalScriptEngineManager()->CreateExecutor(nullptr, 0);
            com::Query<IScriptScriptExecutor>(nested)->SetScriptName(QStringLiteral("Inner"));
            auto* abstract = dynamic_cast<TScriptExecutorAbstract*>(nested.get());
            HadParent = abstract->Parent() != nullptr;
            nested->SetParamCount(1);
            nested->AddParamString(QStringLiteral("call"));
            nested->Activate();
            Depth = abstract->CallCount();
            nested->Execute(*result);
            nested->Deactivate(true);
            return S_OK;
        }
        bool HadParent = false;
        int Depth = 0;
    };
    com::Ptr<Nested> app(new Nested);
    com::Ptr<IScriptExecutor> executor = GlobalScriptEngineManager()->CreateExecutor(nullptr, 0);
    com::Query<IScriptScriptExecutor>(executor)->SetScriptName(QStringLiteral("Outer"));
    executor->AddNamedItem("Application", static_cast<IDispatch*>(app.get()), false);
    executor->Activate();
    VARIANT result;
    executor->Execute(result);
    EXPECT_EQ(result.bstrVal, QStringLiteral("inner call"));
    EXPECT_TRUE(app->HadParent);
    EXPECT_EQ(app->Depth, 1) << "the outer script is on the shared call stack";
    executor->Deactivate(true);
}
