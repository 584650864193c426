// The layers under the executors: script threads and their work items, the Active Scripts pool,
// the host of one engine (loading, pooling, named items, error reports) and the names that the
// script engine's own scripting object resolves.

#include "ScriptEngineFixture.h"

#include "platform/activescript/JScriptEngine.h"
#include "platform/com/Guid.h"
#include "platform/rtl/MainThread.h"
#include "scripting/ActiveScriptsPool.h"
#include "scripting/ConstantProxy.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilScriptEngine.h"
#include "scripting/ScriptThread.h"

#include <thread>

using namespace enginetest;

namespace {

class ScriptEngineTest : public ScriptEnginesTest {};

com::Ptr<TQuilScriptEngine> NewHost()
{
    return Create<TQuilScriptEngine>(nullptr, activescript::CLSID_JScript);
}

VARIANT CallFunction(TScriptEngine& engine, const QString& name, HRESULT* code = nullptr)
{
    com::Ptr<IDispatch> dispatch;
    EXPECT_EQ(engine.GetScriptDispatch(dispatch), S_OK);
    DISPID id = -1;
    EXPECT_EQ(engine.GetDispatchFunctionId(dispatch.get(), name, id), S_OK) << name.toStdString();
    VARIANT result;
    const HRESULT hr = engine.InvokeFunction(dispatch.get(), id, &result, nullptr);
    if (code) *code = hr;
    return result;
}

} // namespace

TEST(ScriptLanguages, NamesAndIndexes)
{
    EXPECT_EQ(ScriptLanguageIndex(QStringLiteral("jscript")), 0);
    EXPECT_EQ(ScriptLanguageIndex(QStringLiteral("VBSCRIPT")), 1);
    EXPECT_EQ(ScriptLanguageIndex(QStringLiteral("Internal Script")), 2);
    EXPECT_EQ(ScriptLanguageIndex(QStringLiteral("Python")), -1);
    EXPECT_EQ(ScriptLanguageName(1), QStringLiteral("VBScript"));
    EXPECT_EQ(ScriptLanguageName(3), QStringLiteral("Unknown type of script"));
    EXPECT_EQ(ScriptLanguageName(-1), QStringLiteral("Unknown type of script"));
}

// --- script threads ---

TEST_F(ScriptEngineTest, WaitedWorkRunsOnTheScriptThreadAndInlineWhenSubmittedFromIt)
{
    TScriptThreadManager* manager = GlobalScriptThreadManager();
    TScriptThread* thread = manager->GetThreadForCaller();
    tThreadParams in;
    in[0].Value = 20;
    bool nestedInline = false;
    const tThreadParams out = thread->RunWaited(nullptr, in, [&](TThreadProcInfo& item) {
        item.Outputs[0].Value = item.Inputs[0].Value + 1;
        item.Outputs[1].Value = thread->IsCurrent() ? 1 : 0;
        // Work submitted from the script thread itself runs at once, without waiting for itself.
        const tThreadParams nested = thread->RunWaited(
            nullptr, tThreadParams(), [&](TThreadProcInfo& inner) { inner.Outputs[0].Value = 5; });
        nestedInline = nested[0].Value == 5 && thread->QueueCount() == 1;
    });
    EXPECT_EQ(out[0].Value, 21);
    EXPECT_EQ(out[1].Value, 1);
    EXPECT_TRUE(nestedInline);
    EXPECT_EQ(thread->QueueCount(), 0);
    manager->ReleaseThread(thread);
}

TEST_F(ScriptEngineTest, AfterAFailedItemTheNextSubmitterIsToldOnceAndTheThreadLivesOn)
{
    TScriptThreadManager* manager = GlobalScriptThreadManager();
    TScriptThread* thread = manager->GetThreadForCaller();
    thread->RunOnThread(nullptr,
                        [](TThreadProcInfo&) { throw EQuilException(QStringLiteral("item failed")); });
    QString first;
    try {
        thread->RunWaited(nullptr, tThreadParams(), [](TThreadProcInfo&) {});
    } catch (const rtl::EAbort& e) {
        first = e.Message();
    }
    EXPECT_EQ(first, QStringLiteral("Aborting thread execution"));
    const tThreadParams out =
        thread->RunWaited(nullptr, tThreadParams(), [](TThreadProcInfo& item) { item.Outputs[0].Value = 1; });
    EXPECT_EQ(out[0].Value, 1);
    // The error itself went to the exception handler, which hands a dialog to the GUI thread.
    rtl::CheckSynchronize(50);
    manager->ReleaseThread(thread);
}

TEST_F(ScriptEngineTest, CallersOutsideScriptThreadsGetThreadsOfTheirOwnAndScriptsShareTheirs)
{
    TScriptThreadManager* manager = GlobalScriptThreadManager();
    TScriptThread* first = manager->GetThreadForCaller();
    TScriptThread* second = manager->GetThreadForCaller();
    EXPECT_NE(first, second);
    EXPECT_EQ(second->Serial(), first->Serial() + 1);
    TScriptThread* shared = nullptr;
    first->RunWaited(nullptr, tThreadParams(),
                     [&](TThreadProcInfo&) { shared = manager->GetThreadForCaller(); });
    EXPECT_EQ(shared, first);
    EXPECT_EQ(first->Users(), 2);
    manager->ReleaseThread(first);
    manager->ReleaseThread(second);
    EXPECT_EQ(manager->ThreadCount(), 1);
    manager->ReleaseThread(first);
    EXPECT_EQ(manager->ThreadCount(), 0);
}

// --- Active Scripts pool ---

TEST_F(ScriptEngineTest, PoolTrimsOnlyIdleEntriesOfTheCallingThread)
{
    TActiveScriptsPool pool;
    // One idle entry of another thread, oldest of all.
    std::thread other([&] {
        com::Ptr<IActiveScript> engine = activescript::NewJScriptEngine();
        pool.Add(engine.get(), QStringLiteral("other"), nullptr, nullptr, GUID())->SetInUse(false);
    });
    other.join();
    std::vector<com::Ptr<IActiveScript>> engines;
    for (int i = 0; i < TActiveScriptsPool::MaxItems; ++i) {
        engines.push_back(activescript::NewJScriptEngine());
        pool.Add(engines.back().get(), QStringLiteral("text %1").arg(i), nullptr, nullptr, GUID());
        pool.Release(engines.back().get());
    }
    const auto closed = [](IActiveScript* engine) {
        SCRIPTSTATE state = SCRIPTSTATE_UNINITIALIZED;
        engine->GetScriptState(&state);
        return state == SCRIPTSTATE_CLOSED;
    };
    // The 21st entry made room by closing this thread's oldest idle entry, not the other thread's.
    EXPECT_EQ(pool.Count(), 20);
    EXPECT_TRUE(closed(engines[0].get()));
    EXPECT_FALSE(closed(engines[1].get()));
    engines.push_back(activescript::NewJScriptEngine());
    pool.Add(engines.back().get(), QStringLiteral("text 20"), nullptr, nullptr, GUID());
    EXPECT_EQ(pool.Count(), 20);
    EXPECT_TRUE(closed(engines[1].get()));
    EXPECT_EQ(pool.Item(pool.Count() - 1)->GetScriptText(), QStringLiteral("other"));
    EXPECT_FALSE(pool.Find(QStringLiteral("other"), GUID())) << "entries of other threads are not handed out";
    EXPECT_FALSE(pool.Find(QStringLiteral("text "), GUID())) << "text matches exactly";
    EXPECT_TRUE(pool.Find(QStringLiteral("text 5"), GUID()));
    EXPECT_EQ(pool.Item(0)->GetScriptText(), QStringLiteral("text 5")) << "found entries move to the front";
}

TEST_F(ScriptEngineTest, DroppedEntriesAreClosedOnTheirOwnThreadOnceNoEngineUsesThem)
{
    TActiveScriptsPool pool;
    const GUID id = com::CreateGuid();
    com::Ptr<IActiveScript> engine = activescript::NewJScriptEngine();
    pool.Add(engine.get(), QString(), nullptr, nullptr, id);
    pool.DropScript(id);
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_FALSE(pool.Find(QString(), id));
    SCRIPTSTATE state = SCRIPTSTATE_UNINITIALIZED;
    engine->GetScriptState(&state);
    EXPECT_NE(state, SCRIPTSTATE_CLOSED) << "the engine in use keeps working";
    // Another thread's pool calls leave it alone.
    std::thread([&] { pool.ReleaseThreadItems(); }).join();
    EXPECT_EQ(pool.DroppedCount(), 1);
    pool.Release(engine.get());
    engine->GetScriptState(&state);
    EXPECT_EQ(state, SCRIPTSTATE_CLOSED);
    EXPECT_EQ(pool.DroppedCount(), 0);
}

// --- the host ---

TEST_F(ScriptEngineTest, LoadingTheSameScriptAgainOnTheSameThreadReusesTheParsedEngine)
{
    const QString text = QStringLiteral("var n = 0; function next() { return ++n; }");
    {
        com::Ptr<TQuilScriptEngine> first = NewHost();
        ASSERT_TRUE(first->LoadScript(text, GUID()));
        EXPECT_EQ(com::VariantToInt32(CallFunction(*first, QStringLiteral("next"))), 1);
        first->CloseScript();
    }
    com::Ptr<TQuilScriptEngine> second = NewHost();
    ASSERT_TRUE(second->LoadScript(text, GUID()));
    EXPECT_TRUE(second->ScriptLoaded());
    EXPECT_EQ(com::VariantToInt32(CallFunction(*second, QStringLiteral("next"))), 2) << "no second parse";
    second->CloseScript();
    GlobalActiveScriptsPool()->ReleaseThreadItems();
}

TEST_F(ScriptEngineTest, APooledEngineThatCannotReconnectIsReportedAsNotLoaded)
{
    const QString text = QStringLiteral("function f() { return 1; }");
    com::Ptr<TQuilScriptEngine> first = NewHost();
    ASSERT_TRUE(first->LoadScript(text, GUID()));
    first->CloseScript();
    // The pooled engine breaks while it waits.
    GlobalActiveScriptsPool()->Item(0)->GetEngine()->Close();
    com::Ptr<TQuilScriptEngine> second = NewHost();
    EXPECT_FALSE(second->LoadScript(text, GUID()));
    EXPECT_FALSE(second->ScriptLoaded());
    GlobalActiveScriptsPool()->ReleaseThreadItems();
}

TEST_F(ScriptEngineTest, NamedItemsWithoutTheGlobalFlagAreAnsweredThroughSelf)
{
    com::Ptr<TQuilScriptEngine> host = NewHost();
    ASSERT_TRUE(host->LoadScript(QStringLiteral("function name() { return Application.Name; }"), GUID()));
    host->AddNamedItem("Application", static_cast<IDispatch*>(Application.get()), false);
    com::Ptr<IUnknown> item;
    EXPECT_EQ(host->GetScriptSite()->GetItemInfo(QStringLiteral("Application"), SCRIPTINFO_IUNKNOWN,
                                                 item.put(), nullptr),
              TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(CallFunction(*host, QStringLiteral("name")).bstrVal, QStringLiteral("ZMR"));
    host->CloseScript();
    host->ClearNamedItems();
    GlobalActiveScriptsPool()->ReleaseThreadItems();
}

TEST_F(ScriptEngineTest, AnErrorAtTheFirstCharacterIsRowOneColumnOneAndPositionZero)
{
    struct Posted {
        std::int32_t Row = -1, Column = -1;
        GUID Id;
    };
    static Posted posted;
    posted = Posted();
    ScriptEngineServices().ShowErrorPosition = [] { return true; };
    ScriptEngineServices().PostErrorPosition = [](std::int32_t row, std::int32_t column, const GUID& id) {
        posted = {row, column, id};
    };
    const int pooled = GlobalActiveScriptsPool()->Count();
    com::Ptr<TQuilScriptEngine> host = NewHost();
    const GUID id = com::CreateGuid();
    host->SetScriptId(id);
    host->SetScriptName("Broken");
    EXPECT_FALSE(host->LoadScript(QStringLiteral(")"), GUID()));
    EXPECT_EQ(host->ErrorRow(), 0);
    EXPECT_EQ(host->ErrorColumn(), 0);
    EXPECT_EQ(posted.Row, 0);
    EXPECT_EQ(posted.Column, 0);
    EXPECT_EQ(posted.Id, id);
    ASSERT_FALSE(Port->Asked().empty());
    const QString report = Port->Asked().back().text;
    EXPECT_TRUE(report.contains(QStringLiteral("Script: Broken\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("Row: 1\r\nColumn: 1")));
    EXPECT_EQ(GlobalActiveScriptsPool()->Count(), pooled)
        << "an engine whose script did not parse is not pooled";
    host->CloseScript();
}

TEST_F(ScriptEngineTest, AnInterruptionIsLoggedAsInformationAndClearedOnTheNextEntry)
{
    com::Ptr<TQuilScriptEngine> host = NewHost();
    ASSERT_TRUE(host->LoadScript(
        QStringLiteral("function spin() { for (;;) {} } function one() { return 1; }"), GUID()));
    std::thread stopper([&] {
        QThread::msleep(100);
        host->Interrupt();
    });
    HRESULT code = S_OK;
    CallFunction(*host, QStringLiteral("spin"), &code);
    stopper.join();
    EXPECT_NE(code, S_OK);
    EXPECT_TRUE(LogTexts().contains(QStringLiteral("Scripting has been interrupted by user | ")));
    EXPECT_EQ(GlobalLog->GetMessageType(GlobalLog->GetCount() - 1), 1);
    EXPECT_EQ(com::VariantToInt32(CallFunction(*host, QStringLiteral("one"), &code)), 1);
    EXPECT_EQ(code, S_OK);
    host->CloseScript();
    GlobalActiveScriptsPool()->ReleaseThreadItems();
}

// --- names of the engine's scripting object ---

TEST_F(ScriptEngineTest, ACallRunsTheFunctionItsIdNamesEvenWhenItsArgumentsResolvedAnother)
{
    com::Ptr<IScriptExecutor> executor = GlobalScriptEngineManager()->CreateExecutor(nullptr, 1);
    com::Query<ISourceScriptExecutor>(executor)->SetSource(
        QStringLiteral("function f(x) { return 'f(' + x + ')'; }\n"
                       "function g() { return 'g'; }\n"
                       "function main() { return ScriptEngine.f(ScriptEngine.g()); }\n"));
    executor->Activate();
    VARIANT result;
    executor->Execute(result);
    EXPECT_EQ(result.bstrVal, QStringLiteral("f(g)"));
}

TEST_F(ScriptEngineTest, ScriptsDefineConstantsOfIntegersAndTextsOnly)
{
    com::Ptr<IScriptExecutor> executor = GlobalScriptEngineManager()->CreateExecutor(nullptr, 1);
    com::Query<ISourceScriptExecutor>(executor)->SetSource(
        QStringLiteral("function main() {\n"
                       "    DefConst('LIMIT', 5); DefConst('TITLE', 'x'); DefConst('RATE', 1.5);\n"
                       "    return LIMIT + TITLE + ':' + (typeof RATE);\n"
                       "}\n"));
    executor->Activate();
    VARIANT result;
    executor->Execute(result);
    EXPECT_EQ(result.bstrVal, QStringLiteral("5x:undefined"));
    com::Ptr<IConstantProxy> constants = com::Query<IConstantProxy>(executor);
    ASSERT_TRUE(constants);
    EXPECT_TRUE(constants->IsInteger(QStringLiteral("LIMIT")));
    EXPECT_FALSE(constants->Exists(QStringLiteral("RATE")));
}

TEST_F(ScriptEngineTest, CallerItemIdsStayInTheirRangeHoweverManyNamesAreResolved)
{
    com::Ptr<TQuilScriptEngine> caller = NewHost();
    ASSERT_TRUE(caller->LoadScript(QStringLiteral("function f() {}"), GUID()));
    for (int i = 0; i < 1001; ++i)
        caller->SiteObject()->SiteNamedItems().AddOrReplace(QByteArray("Item") + QByteArray::number(i),
                                                            static_cast<IDispatch*>(Log.get()), 0);
    com::Ptr<TQuilScriptEngine> engine = NewHost();
    engine->SetCallerEngine(com::Query<IDispatch>(caller).get());
    const auto idOf = [&](const QString& name, HRESULT* code = nullptr) {
        DISPID id = -1;
        const HRESULT hr = engine->GetIDsOfNames(IID(), &name, 1, 0, &id);
        if (code) *code = hr;
        return id;
    };
    EXPECT_EQ(idOf(QStringLiteral("Item0")), QuilScriptDispId::CallerItemFirst);
    EXPECT_EQ(idOf(QStringLiteral("Item1")), QuilScriptDispId::CallerItemFirst + 1);
    EXPECT_EQ(idOf(QStringLiteral("Item0")), QuilScriptDispId::CallerItemFirst) << "a name keeps its id";
    for (int i = 2; i < 1000; ++i) {
        const DISPID id = idOf(QStringLiteral("Item%1").arg(i));
        ASSERT_LT(id, QuilScriptDispId::ConstantFirst) << i;
    }
    HRESULT code = S_OK;
    EXPECT_EQ(idOf(QStringLiteral("Item1000"), &code), -1);
    EXPECT_EQ(code, DISP_E_MEMBERNOTFOUND);
    const QString name = QStringLiteral("Item1");
    VARIANT result;
    EXCEPINFO info;
    DISPPARAMS none;
    EXPECT_EQ(engine->Invoke(QuilScriptDispId::CallerItemFirst + 1, IID(), 0, DISPATCH_PROPERTYGET, &none,
                             &result, &info, nullptr),
              S_OK);
    EXPECT_EQ(com::Identity(result.pdispVal.get()), com::Identity(static_cast<IDispatch*>(Log.get())));
    caller->CloseScript();
    caller->SiteObject()->ClearNamedItems();
    GlobalActiveScriptsPool()->ReleaseThreadItems();
}

TEST_F(ScriptEngineTest, TheEngineIsAScriptingObjectWithItsLanguage)
{
    com::Ptr<IScriptExecutor> executor = GlobalScriptEngineManager()->CreateExecutor(nullptr, 1);
    com::Query<ISourceScriptExecutor>(executor)->SetSource(
        QStringLiteral("function main() { ScriptEngine.Language = 'DE-longer-than-eight'; "
                       "return Scripting.Language + '|' + ScriptEngine.CallTemplate('a', 'b', 'c'); }"));
    executor->Activate();
    VARIANT result;
    executor->Execute(result);
    EXPECT_EQ(result.bstrVal, QStringLiteral("DE-longe|undefined"));
    EXPECT_EQ(executor->GetLanguageCode(), QStringLiteral("DE-longe"));
}
