#pragma once
// Connects the script proxies to the script engines: the makers of the "ParentScript", "VT" and
// foreign-script proxies that the engines call, and the proxy services built on the package hooks
// of ScriptEngineServices() and the engines pool.

#include "platform/com/Com.h"
#include "platform/com/Object.h"
#include "scripting/ScriptProxyServices.h"

#include <atomic>

class TScriptExecutorAbstract;

// What a proxy sees of the executor that made it. The engine that holds the proxy cuts the link
// when it closes its script, so a proxy that a script kept longer never reaches a gone executor.
class TScriptProxyExecutorAdapter : public com::Object<IScriptProxyExecutor> {
public:
    explicit TScriptProxyExecutorAdapter(TScriptExecutorAbstract* executor) : FExecutor(executor) {}

    void PushCall(const QString& text) override;
    void PopCall() override;
    QByteArray GetLanguageCode() override;

    TScriptExecutorAbstract* Executor() const { return FExecutor.load(); }
    void Disconnect() { FExecutor = nullptr; }

private:
    std::atomic<TScriptExecutorAbstract*> FExecutor;
};

// The proxy services of the engines; the scripts they deal in are IPackageScript objects.
com::Ptr<IScriptProxyServices> CreateEngineScriptProxyServices();

// Fills the proxy makers of the engines and the proxy services (start-up), and empties both again.
void InstallScriptProxyWiring();
void UninstallScriptProxyWiring();
