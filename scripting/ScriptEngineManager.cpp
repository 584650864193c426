#include "scripting/ScriptEngineManager.h"

#include "core/QuilInterfacedObject.h"
#include "scripting/ActiveScriptsPool.h"
#include "scripting/InternalScriptPool.h"
#include "scripting/QuilEnginesPool.h"
#include "scripting/QuilScriptEngine.h"
#include "scripting/ScriptExecutorExtPool.h"

namespace {

com::Ptr<IScriptEngineManager>& ManagerRef()
{
    static com::Ptr<IScriptEngineManager> manager;
    return manager;
}

com::Ptr<IInternalScriptPool>& InternalPoolRef()
{
    static com::Ptr<IInternalScriptPool> pool;
    return pool;
}

} // namespace

IScriptEngineManager* GlobalScriptEngineManager()
{
    return ManagerRef().get();
}

com::Ptr<IScriptExecutor> TScriptEngineManager::CreateExecutor(IUnknown* creationObject, std::int32_t kind)
{
    switch (kind) {
    case 0:
        return com::Ptr<IScriptExecutor>(Create<TScriptExecutorSingleScript>(creationObject).get());
    case 1:
        return com::Ptr<IScriptExecutor>(Create<TScriptExecutorSingleSource>(creationObject).get());
    case 2:
        return com::Ptr<IScriptExecutor>(Create<TScriptExecutorFormEvents>(creationObject).get());
    case 3:
        return com::Ptr<IScriptExecutor>(Create<TScriptExecutorQuilBasic>(creationObject).get());
    default:
        return nullptr;
    }
}

com::Ptr<IScriptExecutorExtFunction>
TScriptEngineManager::GetExtFunctionExecutor(const QByteArray& className, const QByteArray& memberName,
                                             IUnknown* context, std::uint8_t accessor, std::int32_t level,
                                             const QString& functionName, const QString& scriptName)
{
    TScriptExecutorExtPool* pool = GlobalScriptExecutorExtPool();
    com::Ptr<IScriptExecutorExtFunction> executor =
        pool ? pool->TakeFree(scriptName, memberName, accessor, className, functionName) : nullptr;
    if (!executor) {
        com::Ptr<TScriptExecutorExtFunction> made = Create<TScriptExecutorExtFunction>(nullptr);
        made->SetContext(context);
        made->SetScriptName(scriptName);
        made->SetFunction(functionName);
        made->SetMemberName(memberName);
        made->SetClassName(className);
        made->SetAccessor(accessor);
        executor = com::Ptr<IScriptExecutorExtFunction>(made.get());
        if (pool)
            pool->MarkInUse(executor.get());
        else
            made->Activate();
    }
    executor->SetLevel(level);
    return executor;
}

void TScriptEngineManager::ReturnExtFunctionExecutor(IScriptExecutorExtFunction* executor)
{
    if (!executor) return;
    if (TScriptExecutorExtPool* pool = GlobalScriptExecutorExtPool())
        pool->ReturnExecutor(executor);
    else
        dynamic_cast<TScriptExecutorAbstract*>(executor)->Deactivate(true);
}

void CreateScriptEngineServices()
{
    if (!GlobalActiveScriptsPool()) SetGlobalActiveScriptsPool(new TActiveScriptsPool(&CreateQuilPoolItem));
    if (!GlobalEnginesPool()) SetGlobalEnginesPool(new TQuilEnginesPool);
    if (!ManagerRef()) ManagerRef() = com::Ptr<IScriptEngineManager>(new TScriptEngineManager);
    if (!GlobalScriptExecutorExtPool()) SetGlobalScriptExecutorExtPool(new TScriptExecutorExtPool);
    if (!GlobalScriptThreadManager()) SetGlobalScriptThreadManager(new TScriptThreadManager);
    if (!InternalPoolRef()) {
        InternalPoolRef() = com::Ptr<IInternalScriptPool>(new TInternalScriptPool);
        SetGlobalInternalScriptPool(InternalPoolRef().get());
    }
}

void DestroyScriptEngineServices()
{
    // Executors first (they give their engines back), then the engines (each frees its wrapped
    // engine on its own thread), then the threads (each closes its pooled engines as it ends).
    if (TScriptExecutorExtPool* pool = GlobalScriptExecutorExtPool()) {
        SetGlobalScriptExecutorExtPool(nullptr);
        pool->ClearAll();
        delete pool;
    }
    if (TQuilEnginesPool* pool = GlobalEnginesPool()) {
        delete pool;
        SetGlobalEnginesPool(nullptr);
    }
    if (TScriptThreadManager* manager = GlobalScriptThreadManager()) {
        manager->FreeAll();
        SetGlobalScriptThreadManager(nullptr);
        delete manager;
    }
    ManagerRef() = nullptr;
    SetGlobalInternalScriptPool(nullptr);
    InternalPoolRef() = nullptr;
    if (TActiveScriptsPool* pool = GlobalActiveScriptsPool()) {
        SetGlobalActiveScriptsPool(nullptr);
        delete pool;
    }
}
