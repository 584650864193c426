// The executor agent in front of a package-script executor (synchronous and asynchronous runs),
// and the calling script as a host object sees it.

#include "ScriptEngineFixture.h"

#include "platform/com/Guid.h"
#include "platform/rtl/MainThread.h"
#include "scripting/QuilEnginesPool.h"
#include "scripting/ScriptExecutor.h"
#include "scripting/ScriptExecutorAgent.h"

using namespace enginetest;

namespace {

class ExecutorAgentTest : public ScriptEnginesTest {};

class TRecordingAgent : public TScriptExecutorAgent {
public:
    void OnResult(const VARIANT& result, HRESULT code) override
    {
        Results.append(result.vt == VT_BSTR ? result.bstrVal : QStringLiteral("?"));
        Codes.push_back(code);
        OnGuiThread = rtl::IsMainThread();
    }
    void AfterRun() override { ++Runs; }

    QStringList Results;
    std::vector<HRESULT> Codes;
    bool OnGuiThread = false;
    int Runs = 0;
};

// "Probe".Check() answers the name of the package script that called it, as GetCallingScript
// finds it.
class TProbe : public com::Object<IDispatch> {
public:
    HRESULT GetIDsOfNames(const IID&, const QString* names, std::uint32_t, LCID, DISPID* ids) override
    {
        ids[0] = names[0] == QLatin1String("Check") ? 1 : DISPID_UNKNOWN;
        return ids[0] == 1 ? S_OK : DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID, const IID&, LCID, std::uint16_t, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                   std::uint32_t*) override
    {
        const com::Ptr<IPackageScript> calling = GetCallingScript();
        if (result) *result = VARIANT::Bstr(calling ? calling->GetName() : QStringLiteral("none"));
        return S_OK;
    }
};

TEST_F(ExecutorAgentTest, ScriptIdAndNameReplaceEachOtherUnlessEmpty)
{
    com::Ptr<TScriptExecutorAgent> agent(new TScriptExecutorAgent);
    agent->SetScriptName(QStringLiteral("Report"));
    agent->SetScriptId(GUID());
    EXPECT_EQ(agent->GetScriptName(), QStringLiteral("Report"));
    const GUID id = com::CreateGuid();
    agent->SetScriptId(id);
    EXPECT_TRUE(agent->GetScriptName().isEmpty());
    agent->SetScriptName(QString());
    EXPECT_EQ(agent->GetScriptId(), id);
    agent->SetScriptName(QStringLiteral("Other"));
    EXPECT_TRUE(agent->GetScriptId().isNull());
}

TEST_F(ExecutorAgentTest, AnAsynchronousRunReturnsFirstAndHandsTheResultToTheGuiThreadLater)
{
    com::Ptr<TTestScript> script = Scripts->Add(
        QStringLiteral("Greeter"), QStringLiteral("function hello(name, n) { return name + n; }"));
    com::Ptr<TRecordingAgent> agent(new TRecordingAgent);
    agent->SetScriptId(script->GetId());
    agent->Prepare();
    VARIANT values[3] = {VARIANT::Bstr(QStringLiteral("world")), VARIANT::I4(2), VARIANT::R8(1.5)};
    agent->ExecuteWithArguments(QStringLiteral("hello"), values, 1);
    EXPECT_EQ(agent->Runs, 1);
    rtl::WaitServing([&] { return !agent->Results.isEmpty(); }, 25);
    EXPECT_EQ(agent->Results, QStringList{QStringLiteral("world2")});
    EXPECT_EQ(agent->Codes, std::vector<HRESULT>{0});
    EXPECT_TRUE(agent->OnGuiThread);
    EXPECT_FALSE(agent->GetExecutor()->IsActive()) << "the end of the run stops the executor";
    agent->ReleaseExecutor();
    rtl::WaitServing([] { return GlobalEnginesPool()->EngineCount() == 0; }, 25);
}

TEST_F(ExecutorAgentTest, ASynchronousRunStopsTheExecutorWhenItEnds)
{
    com::Ptr<TTestScript> script =
        Scripts->Add(QStringLiteral("Counter"), QStringLiteral("function main() { Log.Write('ran'); }"));
    com::Ptr<TRecordingAgent> agent(new TRecordingAgent);
    agent->SetScriptName(QStringLiteral("Counter"));
    agent->SetSynchronous(true);
    agent->Prepare();
    agent->GetExecutor()->AddNamedItem("Log", static_cast<IDispatch*>(Log.get()), false);
    agent->ExecuteFunction(QStringLiteral("main"));
    EXPECT_EQ(Log->Written(), QStringList{QStringLiteral("ran")});
    EXPECT_FALSE(agent->GetExecutor()->IsActive());
    EXPECT_TRUE(agent->Results.isEmpty()) << "a synchronous run has no asynchronous end";
}

TEST_F(ExecutorAgentTest, TheCallingScriptIsTheScriptOnTopOfTheCallStack)
{
    com::Ptr<TTestScript> script =
        Scripts->Add(QStringLiteral("Caller"), QStringLiteral("function main() { return Probe.Check(); }"));
    com::Ptr<IScriptExecutor> executor = ScriptExecutor(script, QStringLiteral("main"));
    com::Ptr<TProbe> probe(new TProbe);
    executor->AddNamedItem("Probe", static_cast<IDispatch*>(probe.get()), false);
    ASSERT_TRUE(executor->Activate());
    VARIANT result;
    executor->Execute(result);
    executor->Deactivate(true);
    EXPECT_EQ(result.bstrVal, QStringLiteral("Caller"));
    EXPECT_FALSE(GetCallingScript()) << "no script runs on the GUI thread";
}

} // namespace
