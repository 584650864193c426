// What one script use of a system object's member by name costs (get, put, call), measured in a
// script loop beside the same uses of a bare Duktape object whose members are C functions; what one
// call from the host into a script function that uses the member once costs; and what setting up a
// script run costs (executor, engine on a script worker thread, load, call, release).

#include "platform/activescript/JScriptEngine.h"
#include "platform/rtl/MainThread.h"
#include "scripting/ActiveScriptsPool.h"
#include "scripting/QuilAOManager.h"
#include "scripting/QuilAOScripting.h"
#include "scripting/QuilScriptEngine.h"
#include "scripting/ScriptEngineManager.h"

#include <benchmark/benchmark.h>

#include "duktape.h"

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

// Member uses per script call in the loop benchmarks.
constexpr int kUses = 1000;

const char* const kScript =
    "function get() { return Obj.Name; }\n"
    "function put() { Obj.Name = 'x'; }\n"
    "function call() { return Obj.Sum(1, 2); }\n"
    "function getLoop() { var v; for (var i = 0; i < 1000; ++i) v = Obj.Name; return v; }\n"
    "function putLoop() { for (var i = 0; i < 1000; ++i) Obj.Name = 'x'; }\n"
    "function callLoop() { var v; for (var i = 0; i < 1000; ++i) v = Obj.Sum(1, 2); "
    "return v; }\n";

// The time of one member use.
void CountUses(benchmark::State& state)
{
    state.counters["per_use"] = benchmark::Counter(static_cast<double>(state.iterations()) * kUses,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One engine on the calling thread with the object as the named item "Obj".
class MemberCall {
public:
    MemberCall()
    {
        FObject = Create<TBenchObject>();
        FHost = Create<TQuilScriptEngine>(nullptr, activescript::CLSID_JScript);
        FHost->LoadScript(QString::fromLatin1(kScript), GUID());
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

void BM_ScriptGetsMemberInLoop(benchmark::State& state)
{
    RunMember(state, QStringLiteral("getLoop"));
    CountUses(state);
}
void BM_ScriptPutsMemberInLoop(benchmark::State& state)
{
    RunMember(state, QStringLiteral("putLoop"));
    CountUses(state);
}
void BM_ScriptCallsMemberInLoop(benchmark::State& state)
{
    RunMember(state, QStringLiteral("callLoop"));
    CountUses(state);
}

// The baseline: the same script on a bare Duktape heap whose "Obj" has a C getter and setter for
// "Name" and a C function "Sum".
class BareDuktape {
public:
    BareDuktape()
    {
        duk_push_global_object(FCtx);
        duk_push_object(FCtx);
        duk_push_string(FCtx, "Name");
        duk_push_c_function(FCtx, &GetName, 0);
        duk_push_c_function(FCtx, &SetName, 1);
        duk_def_prop(FCtx, -4, DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_HAVE_SETTER);
        duk_push_c_function(FCtx, &Sum, 2);
        duk_put_prop_string(FCtx, -2, "Sum");
        duk_put_prop_string(FCtx, -2, "Obj");
        duk_pop(FCtx);
        duk_eval_string_noresult(FCtx, kScript);
    }
    ~BareDuktape() { duk_destroy_heap(FCtx); }
    bool Run(const char* function)
    {
        duk_get_global_string(FCtx, function);
        const bool ok = duk_pcall(FCtx, 0) == DUK_EXEC_SUCCESS;
        duk_pop(FCtx);
        return ok;
    }

private:
    static duk_ret_t GetName(duk_context* ctx)
    {
        duk_push_string(ctx, "bench");
        return 1;
    }
    static duk_ret_t SetName(duk_context* ctx)
    {
        benchmark::DoNotOptimize(duk_get_string(ctx, 0));
        return 0;
    }
    static duk_ret_t Sum(duk_context* ctx)
    {
        duk_push_int(ctx, duk_get_int(ctx, 0) + duk_get_int(ctx, 1));
        return 1;
    }

    duk_context* FCtx = duk_create_heap_default();
};

void RunBare(benchmark::State& state, const char* function)
{
    BareDuktape bare;
    for (auto _ : state)
        if (!bare.Run(function)) state.SkipWithError("the script call failed");
    CountUses(state);
}

void BM_BareDuktapeGetsMemberInLoop(benchmark::State& state)
{
    RunBare(state, "getLoop");
}
void BM_BareDuktapePutsMemberInLoop(benchmark::State& state)
{
    RunBare(state, "putLoop");
}
void BM_BareDuktapeCallsMemberInLoop(benchmark::State& state)
{
    RunBare(state, "callLoop");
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
BENCHMARK(BM_ScriptGetsMemberInLoop);
BENCHMARK(BM_BareDuktapeGetsMemberInLoop);
BENCHMARK(BM_ScriptPutsMemberInLoop);
BENCHMARK(BM_BareDuktapePutsMemberInLoop);
BENCHMARK(BM_ScriptCallsMemberInLoop);
BENCHMARK(BM_BareDuktapeCallsMemberInLoop);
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
