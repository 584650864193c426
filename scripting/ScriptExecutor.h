#pragma once
// Script executors: what the rest of the system holds to run script code. An executor names one or
// more scripts, a function, the parameters, the named items the scripts see and a context object;
// Activate loads each script into a threaded engine from the engines pool (on a script worker
// thread), Execute calls the function there and hands back the result, Deactivate gives the
// engines back. The kinds differ in where their scripts come from:
//   0 one package script by name or id, 1 a source text, 2 the event scripts of a user form,
//   3 the event scripts of a scripting object's class, 4 the package script behind a member that a
//   package defines for a scripting class.
// A caller on the GUI thread waits for the script in 25 ms steps, serving synchronised calls.

#include "core/InterfacesList.h"
#include "core/QuilInterfacedObject.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "scripting/ScriptCallBack.h"
#include "scripting/ScriptEngineServices.h"
#include "scripting/ScriptThread.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class TQuilThreatedScriptEngine;
class TThisScriptingProxy;
class TInstanceScriptingProxy;
struct IConstantProxy;
struct IPackageScript;
struct IMacro;

// One script of an executor.
class TScriptDef {
public:
    TScriptDef();

    // The engine's serial is copied; none unbinds (serial -1).
    void SetEngine(TQuilThreatedScriptEngine* engine);
    TQuilThreatedScriptEngine* Engine() const { return FEngine; }
    // FindFunction on the engine's script dispatch (tried twice when it raises); true for an id.
    bool HasFunction(const QString& name);

    GUID EngineKey;
    std::int32_t Kind = 0;
    QString ScriptName;
    GUID ScriptId;
    std::int32_t EngineSerial = -2;
    std::int32_t Serial;

private:
    TQuilThreatedScriptEngine* FEngine = nullptr;
};

struct IScriptExecutor : virtual IUnknown {
    ZMR_INTERFACE("{A49FCD09-F0F8-40A1-BFD2-FAC574FD0C0A}")
    // Raises the silent "Operation has been aborted." when the script failed or was interrupted.
    virtual void Execute(VARIANT& result) = 0;
    virtual void ExecuteWithThis(IDispatch* thisObject, VARIANT& result) = 0;
    virtual QString GetFunction() = 0;
    virtual void SetFunction(const QString& name) = 0;
    virtual com::Ptr<IPackageScript> FindScript(const QString& name) = 0;
    virtual void AddNamedItem(const QByteArray& name, IUnknown* item, bool global) = 0;
    virtual void SetContext(IUnknown* context) = 0;
    virtual com::Ptr<IUnknown> GetContext() = 0;
    virtual bool IsRunning() = 0;
    virtual void SetCallback(IScriptCallBack* callback) = 0;
    virtual bool IsActive() = 0;
    virtual bool Activate() = 0;
    virtual void Deactivate(bool wait) = 0;
    virtual void Interrupt() = 0;
    virtual void AddParamInteger(std::int32_t value) = 0;
    virtual void AddParamBoolean(bool value) = 0;
    virtual void AddParamString(const QString& value) = 0;
    virtual void AddParamDispatch(IDispatch* value) = 0;
    virtual void AddParamDouble(double value) = 0;
    virtual void AddParamDate(double value) = 0;
    virtual void ResetParams() = 0;
    virtual std::int32_t ParamCount() = 0;
    virtual void SetParamCount(std::int32_t count) = 0;
    virtual void CopyNamedItems(IScriptExecutor* other) = 0;
    virtual const TInterfacesList& NamedItems() = 0;
    virtual void SetCallerEngineOfFirst(IDispatch* callerEngine) = 0;
    virtual TScriptDef* FirstDef() = 0;
    virtual std::int32_t GetKind() = 0;
    virtual QString GetLanguageCode() = 0;
    virtual void SetLanguageCode(const QString& code) = 0;
    virtual GUID GetExecutorId() = 0;
    virtual com::Ptr<IDispatch> GetSystemObject() = 0;
    virtual void SetSystemObject(IDispatch* system) = 0;
};

// Gives the engine back while another error is on its way to the caller, which must not be hidden
// by a second one.
inline void DeactivateQuietly(IScriptExecutor* executor)
{
    try {
        executor->Deactivate(false);
    } catch (...) {
    }
}

struct IScriptExecutorSingle : virtual IUnknown {
    ZMR_INTERFACE("{73940C6D-68FD-44AF-BEC3-3E4F8AEB94CC}")
    virtual bool HasFunction(const QString& name) = 0;
    virtual std::int32_t GetScriptKind() = 0;
    virtual void SetScriptKind(std::int32_t kind) = 0;
    virtual GUID GetEngineKey() = 0;
    virtual void SetEngineKey(const GUID& key) = 0;
};

struct IScriptScriptExecutor : virtual IUnknown {
    ZMR_INTERFACE("{5AF08B3E-B92C-41BF-AFC3-99E388DD8B69}")
    virtual QString GetScriptName() = 0;
    virtual void SetScriptName(const QString& name) = 0;
    virtual GUID GetScriptId() = 0;
    virtual void SetScriptId(const GUID& id) = 0;
};

struct ISourceScriptExecutor : virtual IUnknown {
    ZMR_INTERFACE("{5E4A4667-2602-418B-8F77-B8BD13D9B284}")
    virtual QString GetSource() = 0;
    virtual void SetSource(const QString& source) = 0;
    // Activates with the source (the source is run as it is given: that is this kind's purpose).
    virtual bool Load() = 0;
};

struct IScriptExecutorExtFunction : virtual IUnknown {
    ZMR_INTERFACE("{A8DF7FA9-EB25-4073-9C14-B030C1BB1935}")
    virtual QByteArray GetMemberName() = 0;
    virtual QByteArray GetClassName() = 0;
    virtual std::uint8_t GetAccessor() = 0;
    virtual std::int32_t GetLevel() = 0;
    virtual void SetAccessor(std::uint8_t accessor) = 0;
    virtual void SetMemberName(const QByteArray& name) = 0;
    virtual void SetClassName(const QByteArray& name) = 0;
    virtual void SetLevel(std::int32_t level) = 0;
    // Runs the function for thisObject with the "Instance" proxy on instanceObject.
    virtual void ExecuteExt(IDispatch* thisObject, IDispatch* instanceObject, VARIANT& result) = 0;
    // The arguments in dispatch order (the last first), not owned; none clears them.
    virtual void SetParamArray(VARIANT* arguments, std::int32_t count) = 0;
    virtual VARIANT* GetParamArray() = 0;
    virtual GUID GetScriptId() = 0;
    virtual void SetScriptId(const GUID& id) = 0;
    virtual TScriptThreadId GetThreadId() = 0;
    virtual TScriptThreadId GetCreatorThreadId() = 0;
    virtual std::int32_t GetSerial() = 0;
};

struct IScriptExecutorEvents : virtual IUnknown {
    ZMR_INTERFACE("{9DDB6FC5-37CB-4302-9467-20180C5E14FD}")
};

struct IScriptExecutorFormEvents : virtual IUnknown {
    ZMR_INTERFACE("{00453074-5B02-438A-8AAA-3F43859AE570}")
    // Runs the function in every event script of the form that defines it.
    virtual void RunEvent(const QString& functionName) = 0;
};

struct IScriptExecutorQuilBasic : virtual IUnknown {
    ZMR_INTERFACE("{4D541C98-F196-456D-9453-B61DB153A167}")
};

class TScriptExecutorAbstract : public TQuilInterfacedObject, public ICallStack, public IScriptExecutor {
public:
    explicit TScriptExecutorAbstract(IUnknown* creationObject);
    ~TScriptExecutorAbstract() override;

    HRESULT QueryInterface(const IID& iid, void** object) override;

    // ICallStack (the parent's when there is one)
    void PushCall(const QString& scriptId) override;
    void PopCall() override;
    std::int32_t CallCount() override;
    QString GetCall(std::int32_t index) override;

    // IScriptExecutor
    void Execute(VARIANT& result) override = 0;
    void ExecuteWithThis(IDispatch* thisObject, VARIANT& result) override;
    QString GetFunction() override { return FFunctionName; }
    void SetFunction(const QString& name) override { FFunctionName = name; }
    com::Ptr<IPackageScript> FindScript(const QString& name) override;
    void AddNamedItem(const QByteArray& name, IUnknown* item, bool global) override;
    void SetContext(IUnknown* context) override { FContext = context; }
    com::Ptr<IUnknown> GetContext() override { return FContext; }
    bool IsRunning() override;
    void SetCallback(IScriptCallBack* callback) override { FCallback = callback; }
    bool IsActive() override { return FActivated; }
    bool Activate() override;
    void Deactivate(bool wait) override;
    void Interrupt() override;
    void AddParamInteger(std::int32_t value) override;
    void AddParamBoolean(bool value) override;
    void AddParamString(const QString& value) override;
    void AddParamDispatch(IDispatch* value) override;
    void AddParamDouble(double value) override;
    void AddParamDate(double value) override;
    void ResetParams() override { FFillPosition = 0; }
    std::int32_t ParamCount() override { return FParamCount; }
    void SetParamCount(std::int32_t count) override;
    void CopyNamedItems(IScriptExecutor* other) override;
    const TInterfacesList& NamedItems() override { return FNamedItems; }
    void SetCallerEngineOfFirst(IDispatch* callerEngine) override;
    TScriptDef* FirstDef() override;
    std::int32_t GetKind() override = 0;
    QString GetLanguageCode() override;
    void SetLanguageCode(const QString& code) override;
    GUID GetExecutorId() override { return FExecutorId; }
    com::Ptr<IDispatch> GetSystemObject() override { return FSystemObject; }
    void SetSystemObject(IDispatch* system) override { FSystemObject = system; }

    TScriptExecutorAbstract* Parent() const { return FParent.get(); }
    void SetParent(TScriptExecutorAbstract* parent);
    const std::vector<TScriptExecutorAbstract*>& SubExecutors() const { return FSubExecutors; }
    const TInterfacesList& NamedItemList() const { return FNamedItems; }
    com::Ptr<IConstantProxy> ConstantTable();
    TThisScriptingProxy* ThisProxy() const { return FThisProxy.get(); }
    IUnknown* CreationObject() const { return FCreationObject.get(); }
    const std::vector<std::unique_ptr<TScriptDef>>& Defs() const { return FDefs; }
    virtual QString GetQualifiedFunctionName() { return FFunctionName; }
    std::int32_t Serial() const { return FSerial; }

    // The engine whose script runs on the calling thread (none on the GUI thread).
    static TQuilThreatedScriptEngine* CurrentThreadEngine();

protected:
    void* GetInterface(const IID& iid) override;

    // Runs the function in the definition's engine.
    void RunDef(TScriptDef& def, VARIANT& result);
    virtual TQuilThreatedScriptEngine* GetEngineFor(const QString& language, const GUID& engineKey);
    virtual void AddDefaultItems();
    virtual void SetupEngine(TQuilThreatedScriptEngine* engine);
    virtual bool LoadDef(TScriptDef& def) = 0;
    bool LoadDefIntoEngine(TScriptDef& def, const QString& text);
    void ReleaseDefEngine(TScriptDef& def, bool wait);
    void AdoptParentOfCallingScript();
    void FreeParams();
    VARIANT* NextParamSlot();

    std::vector<std::unique_ptr<TScriptDef>> FDefs;
    VARIANT* FParams = nullptr; // dispatch order: slot 0 holds the last argument
    std::int32_t FParamCount = 0;
    std::int32_t FFillPosition = 0;
    bool FParamsOwned = false;
    com::Ptr<IScriptCallBack> FCallback;
    com::Ptr<TInstanceScriptingProxy> FInstanceProxy; // kind 4 only

private:
    bool FActivated = false;
    QStringList FCallStack;
    TInterfacesList FNamedItems;
    com::Ptr<TScriptExecutorAbstract> FParent;
    std::vector<TScriptExecutorAbstract*> FSubExecutors; // not counted: each child leaves in its destructor
    com::Ptr<IConstantProxy> FConstants;
    QString FLanguageCode = QStringLiteral("---");
    GUID FExecutorId;
    com::Ptr<IDispatch> FSystemObject;
    com::Ptr<TThisScriptingProxy> FThisProxy;
    com::Ptr<IUnknown> FCreationObject;
    com::Ptr<IUnknown> FContext;
    QString FFunctionName = QStringLiteral("main");
    std::int32_t FSerial;
};

class TScriptExecutorSingle : public TScriptExecutorAbstract, public IScriptExecutorSingle {
public:
    explicit TScriptExecutorSingle(IUnknown* creationObject);

    void Execute(VARIANT& result) override;
    bool HasFunction(const QString& name) override;
    std::int32_t GetScriptKind() override { return FirstDef()->Kind; }
    void SetScriptKind(std::int32_t kind) override { FirstDef()->Kind = kind; }
    GUID GetEngineKey() override { return FirstDef()->EngineKey; }
    void SetEngineKey(const GUID& key) override { FirstDef()->EngineKey = key; }

protected:
    void* GetInterface(const IID& iid) override;
};

class TScriptExecutorSingleScript : public TScriptExecutorSingle, public IScriptScriptExecutor {
public:
    using TScriptExecutorSingle::TScriptExecutorSingle;
    ~TScriptExecutorSingleScript() override;

    std::int32_t GetKind() override { return 0; }
    QString GetScriptName() override { return FirstDef()->ScriptName; }
    void SetScriptName(const QString& name) override { FirstDef()->ScriptName = name; }
    GUID GetScriptId() override { return FirstDef()->ScriptId; }
    void SetScriptId(const GUID& id) override { FirstDef()->ScriptId = id; }
    void Deactivate(bool wait) override;
    QString GetQualifiedFunctionName() override;

protected:
    void* GetInterface(const IID& iid) override;
    bool LoadDef(TScriptDef& def) override;

private:
    com::Ptr<IMacro> FMacro;
};

class TScriptExecutorSingleSource : public TScriptExecutorSingle, public ISourceScriptExecutor {
public:
    using TScriptExecutorSingle::TScriptExecutorSingle;

    std::int32_t GetKind() override { return 1; }
    QString GetSource() override { return FSource; }
    void SetSource(const QString& source) override { FSource = source; }
    bool Load() override { return Activate(); }

protected:
    void* GetInterface(const IID& iid) override;
    bool LoadDef(TScriptDef& def) override;

private:
    QString FSource;
};

class TScriptExecutorExtFunction : public TScriptExecutorSingleScript, public IScriptExecutorExtFunction {
public:
    explicit TScriptExecutorExtFunction(IUnknown* creationObject);
    ~TScriptExecutorExtFunction() override;

    std::int32_t GetKind() override { return 4; }
    // Does nothing: this kind runs through ExecuteExt.
    void ExecuteWithThis(IDispatch*, VARIANT&) override {}
    QByteArray GetMemberName() override { return FMemberName; }
    QByteArray GetClassName() override { return FClassName; }
    std::uint8_t GetAccessor() override { return FAccessor; }
    std::int32_t GetLevel() override { return FLevel; }
    void SetAccessor(std::uint8_t accessor) override { FAccessor = accessor; }
    void SetMemberName(const QByteArray& name) override { FMemberName = name; }
    void SetClassName(const QByteArray& name) override { FClassName = name; }
    void SetLevel(std::int32_t level) override { FLevel = level; }
    void ExecuteExt(IDispatch* thisObject, IDispatch* instanceObject, VARIANT& result) override;
    void SetParamArray(VARIANT* arguments, std::int32_t count) override;
    VARIANT* GetParamArray() override { return FParams; }
    GUID GetScriptId() override { return TScriptExecutorSingleScript::GetScriptId(); }
    void SetScriptId(const GUID& id) override { TScriptExecutorSingleScript::SetScriptId(id); }
    TScriptThreadId GetThreadId() override;
    TScriptThreadId GetCreatorThreadId() override;
    std::int32_t GetSerial() override { return FExtSerial; }

protected:
    void* GetInterface(const IID& iid) override;
    TQuilThreatedScriptEngine* GetEngineFor(const QString& language, const GUID& engineKey) override;
    void AddDefaultItems() override;
    void SetupEngine(TQuilThreatedScriptEngine* engine) override;

private:
    QByteArray FClassName;
    QByteArray FMemberName;
    std::uint8_t FAccessor = 0;
    std::int32_t FLevel = 0;
    std::int32_t FExtSerial;
};

// Several scripts: Execute runs the function in each script that defines it, each with a result of
// its own (the caller's result stays untouched).
class TScriptExecutorMulti : public TScriptExecutorAbstract {
public:
    using TScriptExecutorAbstract::TScriptExecutorAbstract;

    void Execute(VARIANT& result) override;
};

// The event scripts of a user form or of a scripting class: the scripts of "ScriptList" named after
// the events name (GetEventsName), one definition each.
class TScriptExecutorEvents : public TScriptExecutorMulti, public IScriptExecutorEvents {
public:
    using TScriptExecutorMulti::TScriptExecutorMulti;

protected:
    void* GetInterface(const IID& iid) override;
    // The definition's script by id in "ScriptList"; false when it is gone.
    bool LoadDef(TScriptDef& def) override;
    virtual QString GetEventsName() { return QString(); }
    // Adds a definition for each event script of the events name that is visible for the context.
    void CollectScripts();
};

// Kind 2: the event scripts of a user form, named after the form component (the creation object).
class TScriptExecutorFormEvents : public TScriptExecutorEvents, public IScriptExecutorFormEvents {
public:
    explicit TScriptExecutorFormEvents(IUnknown* creationObject);

    std::int32_t GetKind() override { return 2; }
    // Stores the context and collects the event scripts visible for it (each call adds).
    void SetContext(IUnknown* context) override;
    // Whether any script of the form runs a call.
    bool IsRunning() override;
    void RunEvent(const QString& functionName) override;

protected:
    void* GetInterface(const IID& iid) override;
    QString GetEventsName() override;
};

// Kind 3: the event scripts of a scripting object's class (the creation object's script class name),
// run with the object as "This".
class TScriptExecutorQuilBasic : public TScriptExecutorEvents, public IScriptExecutorQuilBasic {
public:
    explicit TScriptExecutorQuilBasic(IUnknown* creationObject);

    std::int32_t GetKind() override { return 3; }

protected:
    void* GetInterface(const IID& iid) override;
    QString GetEventsName() override;
};

// A loaded, prepared engine for the package script with the id (found in "ScriptList", else
// "MacroList"), bound to the executor, with one use; the caller gives it back with Release, then
// Detach while a use is added, then the use dropped. None with DISP_E_EXCEPTION when the script
// could not be loaded (the engine is given back then). When a step raises, the engine is detached
// without waiting and the error passes on.
HRESULT OpenEngineForScript(const GUID& scriptId, TScriptExecutorAbstract* executor,
                            TQuilThreatedScriptEngine*& engine);
// Gives back an engine from OpenEngineForScript.
void GiveBackScriptEngine(TQuilThreatedScriptEngine* engine);
// The package script at the top of the call stack of the executor whose script runs on the calling
// thread (its parent's stack when it has one), found by id in "ScriptList"; none when the stack is
// empty or no script runs on the thread.
com::Ptr<IPackageScript> GetCallingScript();

// The definition's script by id in "ScriptList", or none.
com::Ptr<IPackageScript> FindListScript(const GUID& id);
// The silent "Operation has been aborted.".
[[noreturn]] void RaiseOperationAborted();
