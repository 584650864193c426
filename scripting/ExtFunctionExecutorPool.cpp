#include "scripting/ExtFunctionExecutorPool.h"

#include "platform/com/Object.h"
#include "scripting/ScriptEngineManager.h"

namespace {

// One member call's executor as the sources see it.
class TExtFunctionExecutor : public com::Object<IExtFunctionExecutor> {
public:
    explicit TExtFunctionExecutor(com::Ptr<IScriptExecutorExtFunction> executor)
        : FExecutor(std::move(executor))
    {
    }

    void SetParamArray(DISPPARAMS* arguments) override
    {
        FExecutor->SetParamArray(arguments ? arguments->rgvarg : nullptr,
                                 arguments ? static_cast<std::int32_t>(arguments->cArgs) : 0);
    }
    void ExecuteExt(IDispatch* owner, IDispatch* object, VARIANT& result) override
    {
        FExecutor->ExecuteExt(owner, object, result);
    }
    const com::Ptr<IScriptExecutorExtFunction>& Executor() const { return FExecutor; }

private:
    com::Ptr<IScriptExecutorExtFunction> FExecutor;
};

} // namespace

com::Ptr<IExtFunctionExecutor>
TExtFunctionExecutorPool::GetExtFunctionExecutor(const QString& className, const QByteArray& memberName,
                                                 IUnknown* context, bool accessor, std::int32_t level,
                                                 const QByteArray& functionName, const QByteArray& scriptName)
{
    IScriptEngineManager* manager = GlobalScriptEngineManager();
    if (!manager) return nullptr;
    com::Ptr<IScriptExecutorExtFunction> executor =
        manager->GetExtFunctionExecutor(className.toLatin1(), memberName, context, accessor ? 1 : 0, level,
                                        QString::fromLatin1(functionName), QString::fromLatin1(scriptName));
    return com::Ptr<IExtFunctionExecutor>(new TExtFunctionExecutor(std::move(executor)));
}

void TExtFunctionExecutorPool::ReturnExecutor(IExtFunctionExecutor* executor)
{
    auto* wrapped = dynamic_cast<TExtFunctionExecutor*>(executor);
    IScriptEngineManager* manager = GlobalScriptEngineManager();
    if (!wrapped || !manager) return;
    wrapped->SetParamArray(nullptr);
    manager->ReturnExtFunctionExecutor(wrapped->Executor().get());
}

void InstallExtFunctionExecutorPool()
{
    SetExtFunctionExecutorPool(com::Ptr<IExtFunctionExecutorPool>(new TExtFunctionExecutorPool).get());
}

void UninstallExtFunctionExecutorPool()
{
    SetExtFunctionExecutorPool(nullptr);
}
