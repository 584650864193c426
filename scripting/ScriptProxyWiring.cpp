#include "scripting/ScriptProxyWiring.h"

#include "platform/rtl/CodePage.h"
#include "scripting/InternalScriptPool.h"
#include "scripting/QuilEnginesPool.h"
#include "scripting/QuilScriptEngine.h"
#include "scripting/QuilThreatedScriptEngine.h"
#include "scripting/ScriptEngineServices.h"
#include "scripting/ScriptExecutor.h"
#include "scripting/ScriptProxy.h"

// --- TScriptProxyExecutorAdapter ---

void TScriptProxyExecutorAdapter::PushCall(const QString& text)
{
    if (TScriptExecutorAbstract* executor = Executor()) executor->PushCall(text);
}

void TScriptProxyExecutorAdapter::PopCall()
{
    if (TScriptExecutorAbstract* executor = Executor()) executor->PopCall();
}

QByteArray TScriptProxyExecutorAdapter::GetLanguageCode()
{
    TScriptExecutorAbstract* executor = Executor();
    return executor ? rtl::ToAnsi(executor->GetLanguageCode()) : QByteArray();
}

namespace {

TScriptExecutorAbstract* ExecutorOf(IScriptProxyExecutor* executor)
{
    auto* adapter = dynamic_cast<TScriptProxyExecutorAdapter*>(executor);
    return adapter ? adapter->Executor() : nullptr;
}

com::Ptr<IPackageScript> AsPackageScript(IUnknown* script)
{
    return script ? com::Query<IPackageScript>(script) : nullptr;
}

std::vector<com::Ptr<IUnknown>> AsUnknowns(const std::vector<com::Ptr<IPackageScript>>& scripts)
{
    std::vector<com::Ptr<IUnknown>> result;
    result.reserve(scripts.size());
    for (const com::Ptr<IPackageScript>& script : scripts)
        result.emplace_back(static_cast<IUnknown*>(script.get()));
    return result;
}

// An engine opened for a proxy, held with its use until the proxy gives it back.
class TProxyEngine : public com::Object<IScriptProxyEngine> {
public:
    explicit TProxyEngine(TQuilThreatedScriptEngine* engine) : FEngine(engine) {}
    ~TProxyEngine() override
    {
        try {
            ReleaseEngine();
        } catch (...) {
        }
    }

    com::Ptr<IDispatch> GetScriptDispatch() override
    {
        TQuilThreatedScriptEngine* engine = FEngine.load();
        return engine ? engine->ScriptDispatch() : nullptr;
    }

    void ReleaseEngine() override { GiveBackScriptEngine(FEngine.exchange(nullptr)); }

private:
    std::atomic<TQuilThreatedScriptEngine*> FEngine;
};

class TEngineScriptProxyServices : public com::Object<IScriptProxyServices> {
public:
    std::vector<com::Ptr<IUnknown>> FindPackageScripts(const QString& name, IUnknown* modelDef,
                                                       const QByteArray& languageCode) override
    {
        const auto find = ScriptEngineServices().FindPackageScripts;
        if (!find) return {};
        return AsUnknowns(find(name, modelDef, rtl::FromAnsi(languageCode)));
    }

    std::vector<com::Ptr<IUnknown>> FindPackageScriptsLike(IUnknown* script,
                                                           const QByteArray& languageCode) override
    {
        const auto find = ScriptEngineServices().FindPackageScriptsLike;
        const com::Ptr<IPackageScript> own = AsPackageScript(script);
        if (!find || !own) return {};
        return AsUnknowns(find(own.get(), rtl::FromAnsi(languageCode)));
    }

    GUID GetScriptId(IUnknown* script) override
    {
        const com::Ptr<IPackageScript> own = AsPackageScript(script);
        return own ? own->GetId() : GUID();
    }

    QString GetScriptName(IUnknown* script) override
    {
        const com::Ptr<IPackageScript> own = AsPackageScript(script);
        return own ? own->GetName() : QString();
    }

    com::Ptr<IUnknown> GetScriptPackage(IUnknown* script) override
    {
        const auto package = ScriptEngineServices().GetScriptPackage;
        const com::Ptr<IPackageScript> own = AsPackageScript(script);
        return package && own ? package(own.get()) : nullptr;
    }

    void LoadScript(IUnknown* script) override
    {
        if (const com::Ptr<IPackageScript> own = AsPackageScript(script)) own->LoadContents();
    }

    TScriptNameCheck ScriptDefines(IUnknown* script, const QString& name,
                                   IScriptProxyExecutor* executor) override
    {
        const com::Ptr<IPackageScript> own = AsPackageScript(script);
        TQuilEnginesPool* pool = GlobalEnginesPool();
        if (!own || !pool) return TScriptNameCheck::NotDefined;
        const GUID id = own->GetId();
        QString code;
        QString language;
        if (own->GetKind() == 2) {
            GetInternalScriptCode(id, language, code);
        } else {
            language = ScriptLanguageName(own->GetKind());
            code = own->GetText();
        }
        TQuilThreatedScriptEngine* engine = pool->GetEngine(language, id);
        if (!engine) return TScriptNameCheck::NotLoadable;
        struct GiveBack {
            TQuilThreatedScriptEngine* Engine;
            ~GiveBack()
            {
                try {
                    GiveBackScriptEngine(Engine);
                } catch (...) {
                }
            }
        } giveBack{engine};

        engine->SetScriptName(rtl::ToAnsi(own->GetName()));
        if (!engine->HasScriptDispatch() && !engine->PrepareScriptDispatch()) {
            // A script without text defines nothing; only a text that fails to load is worth a hint.
            if (code.isEmpty()) return TScriptNameCheck::NotDefined;
            if (!engine->Executor())
                if (TScriptExecutorAbstract* bound = ExecutorOf(executor)) engine->BindExecutor(bound);
            if (own->GetKind() == 2)
                engine->AddScriptText(code, id);
            else
                engine->AddScriptById(id);
            if (!engine->TakeLoadError().isEmpty() || !engine->PrepareScriptDispatch())
                return TScriptNameCheck::NotLoadable;
        }
        const com::Ptr<IDispatch> dispatch = engine->ScriptDispatch();
        return engine->FindFunction(dispatch.get(), name) != -1 ? TScriptNameCheck::Defined
                                                                : TScriptNameCheck::NotDefined;
    }

    com::Ptr<IScriptProxyEngine> OpenEngineForScript(const GUID& scriptId,
                                                     IScriptProxyExecutor* executor) override
    {
        TQuilThreatedScriptEngine* engine = nullptr;
        if (Failed(::OpenEngineForScript(scriptId, ExecutorOf(executor), engine)) || !engine) return nullptr;
        return com::Ptr<IScriptProxyEngine>(new TProxyEngine(engine));
    }
};

// A script proxy as the engines make it: it keeps the adapter of its executor and lets go of its
// script, its engine and its executor when the engine that made it closes its script.
template <class TProxy> class TEngineScriptProxy final : public TProxy, public IScriptReleasable {
public:
    TEngineScriptProxy(IDispatch* target, TScriptExecutorAbstract* executor)
        : TProxy(target), FAdapter(new TScriptProxyExecutorAdapter(executor))
    {
        TProxy::SetExecutor(FAdapter.get());
    }
    ~TEngineScriptProxy() override { TProxy::SetExecutor(nullptr); }

    void ReleaseScript() override
    {
        TProxy::SetExecutor(nullptr);
        FAdapter->Disconnect();
        TOtherScriptProxy::Reset();
    }

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IScriptReleasable>(this, iid)) return p;
        return TProxy::GetInterface(iid);
    }

private:
    com::Ptr<TScriptProxyExecutorAdapter> FAdapter;
};

template <class TProxy> com::Ptr<TEngineScriptProxy<TProxy>> NewEngineProxy(TScriptExecutorAbstract* executor)
{
    IDispatch* thisProxy = executor ? static_cast<IDispatch*>(executor->ThisProxy()) : nullptr;
    com::Ptr<TEngineScriptProxy<TProxy>> proxy(com::NewAuto<TEngineScriptProxy<TProxy>>(thisProxy, executor));
    if (executor) proxy->SetModelDef(executor->GetContext().get());
    return proxy;
}

com::Ptr<IUnknown> PackageOf(IPackageScript* script)
{
    const auto package = ScriptEngineServices().GetScriptPackage;
    return package && script ? package(script) : nullptr;
}

com::Ptr<IDispatch> MakeParentScriptProxy(TScriptExecutorAbstract* executor, IPackageScript* script)
{
    auto proxy = NewEngineProxy<TParentScriptProxy>(executor);
    proxy->SetOwnScript(script);
    proxy->SetPackage(nullptr);
    return com::Ptr<IDispatch>(static_cast<IDispatch*>(proxy.get()));
}

com::Ptr<IDispatch> MakeVTProxy(TScriptExecutorAbstract* executor, IPackageScript* script)
{
    auto proxy = NewEngineProxy<TQuilAOVTProxy>(executor);
    proxy->SetScript(script);
    proxy->SetPackage(PackageOf(script).get());
    return com::Ptr<IDispatch>(static_cast<IDispatch*>(proxy.get()));
}

com::Ptr<IDispatch> MakeForeignScriptProxy(TScriptExecutorAbstract* executor, IPackageScript*,
                                           IPackageScript* target)
{
    auto proxy = NewEngineProxy<TForeignScriptProxy>(executor);
    proxy->SetScript(target);
    proxy->SetPackage(PackageOf(target).get());
    return com::Ptr<IDispatch>(static_cast<IDispatch*>(proxy.get()));
}

} // namespace

com::Ptr<IScriptProxyServices> CreateEngineScriptProxyServices()
{
    return com::Ptr<IScriptProxyServices>(new TEngineScriptProxyServices);
}

void InstallScriptProxyWiring()
{
    TQuilScriptProxyFactories& factories = QuilScriptProxyFactories();
    factories.CreateParentScriptProxy = &MakeParentScriptProxy;
    factories.CreateVTProxy = &MakeVTProxy;
    factories.CreateForeignScriptProxy = &MakeForeignScriptProxy;
    SetScriptProxyServices(CreateEngineScriptProxyServices().get());
}

void UninstallScriptProxyWiring()
{
    QuilScriptProxyFactories() = TQuilScriptProxyFactories();
    SetScriptProxyServices(nullptr);
}
