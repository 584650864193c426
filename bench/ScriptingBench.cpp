// What one script call of a system object's member by name costs (get, put, call: the name is
// resolved through GetIDsOfNames and run through Invoke at every use), and what setting up a
// script run costs (executor, engine on a script worker thread, load, call, release).

#include "platform/activescript/JScriptEngine.h"
#include "platform/rtl/MainThread.h"
#include "scripting/ActiveScriptsPool.h"
#include "scripting/QuilAOManager.h"
#include "scripting/QuilAOScripting.h"
#include "scripting/QuilScriptEngine.h"
#include "scripting/ScriptEngineManager.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

class TBenchObject;

class TBenchObjectFactory : public TQuilAOScriptingFactory {
    ZMR_QUILAO_FACTORY(TBenchObjectFactory, TQuilAOScriptingFactory, "BenchObject")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TBenchObject : public TQuilAOScripting {
public:
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TBenchObjectFactory::StaticClass();
    }
    QString Name = QStringLiteral("bench");
};

void NameGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value.Type = QuilAOType::WideString;
    value.WideValue = static_cast<TBenchObject*>(object)->Name;
}

void NameSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    static_cast<TBenchObject*>(object)->Name = QuilAOVariantText(value);
}

void Sum(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result.Type = QuilAOType::Integer;
    result.IntValue = call.Params[0].IntValue + call.Params[1].IntValue;
}

void TBenchObjectFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property("Name", "{3E6B0D5A-8C21-4F7E-9A13-52D4C6E8B0F1}", QuilAOType::WideString, &NameGetter,
               &NameSetter);
    r.Function("Sum", "{3E6B0D5A-8C21-4F7E-9A13-52D4C6E8B0F2}", &Sum)
        .Param("A", QuilAOType::Integer)
        .Param("B", QuilAOType::Integer);
}

// One engine on the calling thread with the object as the named item "Obj".
class MemberCall {
public:
    MemberCall()
    {
        FObject = Create<TBenchObject>();
        FHost = Create<TQuilScriptEngine>(nullptr, activescript::CLSID_JScript);
        FHost->LoadScript(QStringLiteral("function get() { return Obj.Name; }\n"
                                         "function put() { Obj.Name = 'x'; }\n"
                                         "function call() { return Obj.Sum(1, 2); }\n"),
                          GUID());
        FHost->AddNamedItem("Obj", static_cast<IDispatch*>(FObject->GetDispatch().get()), false);
        FHost->GetScriptDispatch(FDispatch);
    }
    ~MemberCall()
    {
        FDispatch = nullptr;
        FHost->CloseScript();
        FHost->ClearNamedItems();
        GlobalActiveScriptsPool()->ReleaseThreadItems();
    }
    DISPID Id(const QString& name)
    {
        DISPID id = -1;
        FHost->GetDispatchFunctionId(FDispatch.get(), name, id);
        return id;
    }
    HRESULT Run(DISPID id, VARIANT& result)
    {
        return FHost->InvokeFunction(FDispatch.get(), id, &result, nullptr);
    }

private:
    com::Ptr<TBenchObject> FObject;
    com::Ptr<TQuilScriptEngine> FHost;
    com::Ptr<IDispatch> FDispatch;
};

void RunMember(benchmark::State& state, const QString& function)
{
    MemberCall call;
    const DISPID id = call.Id(function);
    for (auto _ : state) {
        VARIANT result;
        if (Failed(call.Run(id, result))) state.SkipWithError("the script call failed");
        benchmark::DoNotOptimize(result.vt);
    }
}

void BM_ScriptGetsMemberByName(benchmark::State& state)
{
    RunMember(state, QStringLiteral("get"));
}
void BM_ScriptPutsMemberByName(benchmark::State& state)
{
    RunMember(state, QStringLiteral("put"));
}
void BM_ScriptCallsMemberByName(benchmark::State& state)
{
    RunMember(state, QStringLiteral("call"));
}

void BM_SetUpScriptRun(benchmark::State& state)
{
    for (auto _ : state) {
        com::Ptr<IScriptExecutor> executor = GlobalScriptEngineManager()->CreateExecutor(nullptr, 1);
        com::Query<ISourceScriptExecutor>(executor)->SetSource(
            QStringLiteral("function main() { return 1; }"));
        executor->Activate();
        VARIANT result;
        executor->Execute(result);
        executor->Deactivate(true);
        benchmark::DoNotOptimize(result.vt);
    }
}

BENCHMARK(BM_ScriptGetsMemberByName);
BENCHMARK(BM_ScriptPutsMemberByName);
BENCHMARK(BM_ScriptCallsMemberByName);
BENCHMARK(BM_SetUpScriptRun)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    rtl::SetMainThread();
    CreateGlobalQuilAOManager();
    CreateScriptEngineServices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyScriptEngineServices();
    return 0;
}
