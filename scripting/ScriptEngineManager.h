#pragma once
// The factory through which the rest of the system makes script executors, and the start-up and
// shut-down of the script-engine services (the Active Scripts pool, the engines pool, the manager,
// the external-function pool, the script thread manager and the internal script pool).

#include "platform/com/Object.h"
#include "scripting/ScriptExecutor.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

struct IScriptEngineManager : virtual IUnknown {
    ZMR_INTERFACE("{F3BB9BF3-ADA7-4379-8B91-00681A661D98}")
    // Kind 0 package script, 1 source text, 2 the event scripts of a user form (creationObject: the
    // form component), 3 those of a scripting object's class (creationObject: the object). Any other
    // kind leaves the result empty.
    virtual com::Ptr<IScriptExecutor> CreateExecutor(IUnknown* creationObject, std::int32_t kind) = 0;
    // A free executor of the member, or a new one; activated, in use, at the level. Raises what the
    // activation raises. The caller gives it back with ReturnExtFunctionExecutor.
    virtual com::Ptr<IScriptExecutorExtFunction>
    GetExtFunctionExecutor(const QByteArray& className, const QByteArray& memberName, IUnknown* context,
                           std::uint8_t accessor, std::int32_t level, const QString& functionName,
                           const QString& scriptName) = 0;
    virtual void ReturnExtFunctionExecutor(IScriptExecutorExtFunction* executor) = 0;
};

class TScriptEngineManager : public com::Object<IScriptEngineManager> {
public:
    com::Ptr<IScriptExecutor> CreateExecutor(IUnknown* creationObject, std::int32_t kind) override;
    com::Ptr<IScriptExecutorExtFunction>
    GetExtFunctionExecutor(const QByteArray& className, const QByteArray& memberName, IUnknown* context,
                           std::uint8_t accessor, std::int32_t level, const QString& functionName,
                           const QString& scriptName) override;
    void ReturnExtFunctionExecutor(IScriptExecutorExtFunction* executor) override;
};

// None before CreateScriptEngineServices and after DestroyScriptEngineServices.
IScriptEngineManager* GlobalScriptEngineManager();

// Makes the services in the start-up order. Once, on the GUI thread.
void CreateScriptEngineServices();
// Ends every script thread and frees the services, GUI thread.
void DestroyScriptEngineServices();
