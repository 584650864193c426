#pragma once
// Dispatch objects that scripts see in place of another object: the proxy that forwards everything
// to a target dispatch ("This"), the proxy of a package-defined member's object ("Instance"), which
// reaches the definition that the running member overrides, the proxies that stand for other
// package scripts (a script named by a script, "ParentScript", "VT"), and the dispatch of a wrapper
// object.
//
// The proxies dispatch by id: a call acts on the member that its dispatch id names, never on the
// name looked up last, so a call whose arguments made look-ups of their own (f(g())) still runs f.

#include "platform/com/AutoObject.h"
#include "platform/com/Dispatch.h"
#include "scripting/ScriptProxyServices.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <mutex>
#include <vector>

class TQuilAO;
class TQuilAOWrapper;

struct IQuilAOScriptingProxy : virtual IUnknown {
    ZMR_INTERFACE("{12A75841-1ED3-4A5D-B3C1-794C8D4F2E8E}")
    virtual com::Ptr<IDispatch> GetTarget() = 0;
    virtual void SetTarget(IDispatch* target) = 0;
};

// Forwards the four dispatch operations unchanged to its target; without a target every one
// answers DISP_E_EXCEPTION. Interfaces it lacks itself are asked of the target.
class TQuilAOScriptingProxy : public com::AutoObject, public IQuilAOScriptingProxy {
public:
    explicit TQuilAOScriptingProxy(IDispatch* target = nullptr);
    ~TQuilAOScriptingProxy() override;

    HRESULT ObjQueryInterface(const IID& iid, void** object) override;
    HRESULT GetTypeInfoCount(std::uint32_t* count) override;
    HRESULT GetTypeInfo(std::uint32_t index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(const IID& iid, const QString* names, std::uint32_t count, LCID lcid,
                          DISPID* dispIds) override;
    HRESULT Invoke(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, std::uint32_t* argErr) override;

    com::Ptr<IDispatch> GetTarget() override;
    void SetTarget(IDispatch* target) override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    // The target is replaced by the executor between calls while a script may still hold the
    // proxy; every call works on its own counted copy.
    std::mutex FLock;
    com::Ptr<IDispatch> FTarget;
};

// "This": a look-up without a target is an unknown name.
class TThisScriptingProxy : public TQuilAOScriptingProxy {
public:
    using TQuilAOScriptingProxy::TQuilAOScriptingProxy;

    HRESULT GetIDsOfNames(const IID& iid, const QString* names, std::uint32_t count, LCID lcid,
                          DISPID* dispIds) override;
};

struct IInstanceScriptingProxy : virtual IUnknown {
    ZMR_INTERFACE("{DBFF9CDC-D207-445D-894D-CE423C13E7D9}")
    virtual QByteArray GetMemberName() = 0;
    virtual std::int32_t GetLevel() = 0;
    virtual void SetMemberName(const QByteArray& name) = 0;
    virtual void SetLevel(std::int32_t level) = 0;
};

// "Instance": the object of a running package-defined member. The member's own name (any case) is
// looked up and called one level below the running definition (Level + 1) through the target's
// IQuilAOLevelDispatch, so the script reaches the definition it overrides; every other name goes
// to the target as usual. Which of the two a call takes is decided by its dispatch id.
class TInstanceScriptingProxy : public TThisScriptingProxy, public IInstanceScriptingProxy {
public:
    using TThisScriptingProxy::TThisScriptingProxy;

    HRESULT GetIDsOfNames(const IID& iid, const QString* names, std::uint32_t count, LCID lcid,
                          DISPID* dispIds) override;
    HRESULT Invoke(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, std::uint32_t* argErr) override;

    QByteArray GetMemberName() override;
    std::int32_t GetLevel() override;
    void SetMemberName(const QByteArray& name) override;
    void SetLevel(std::int32_t level) override;
    // A new target ends the member ids handed out for the old one.
    void SetTarget(IDispatch* target) override;
    QByteArray GetLastName();

protected:
    void* GetInterface(const IID& iid) override;

private:
    std::mutex FStateLock;
    std::int32_t FLevel = 0;
    QByteArray FMemberName;
    QByteArray FLastName;
    // The dispatch id the target gave the member's name at Level + 1; DISPID_UNKNOWN while none.
    DISPID FMemberDispId = DISPID_UNKNOWN;
};

// --- proxies of other package scripts ---

struct IOtherScriptProxy : virtual IUnknown {
    ZMR_INTERFACE("{03B5BE27-F511-472E-85C3-5943F1F09E2E}")
    virtual com::Ptr<IUnknown> GetPackage() = 0;
    virtual com::Ptr<IUnknown> GetModelDef() = 0;
    virtual IScriptProxyExecutor* GetExecutor() = 0;
    virtual void SetPackage(IUnknown* package) = 0;
    virtual void SetModelDef(IUnknown* modelDef) = 0;
    // Not counted: the executor outlives the proxies it makes.
    virtual void SetExecutor(IScriptProxyExecutor* executor) = 0;
    virtual com::Ptr<IUnknown> GetScript() = 0;
    virtual void SetScript(IUnknown* script) = 0;
};

struct IForeignScriptProxy : virtual IOtherScriptProxy {
    ZMR_INTERFACE("{39D5FCF9-4F74-4A16-8D08-545669CFA7DF}")
    // Drops the target and gives the engine back.
    virtual void Reset() = 0;
};

struct IParentScriptProxy : virtual IOtherScriptProxy {
    ZMR_INTERFACE("{1D7CAAB5-C053-4444-8EC3-48895585FD6A}")
    virtual void Reset() = 0;
    virtual com::Ptr<IUnknown> GetOwnScript() = 0;
    virtual void SetOwnScript(IUnknown* script) = 0;
};

// For the VT proxy the own script and the script are one reference.
struct IQuilAOVTProxy : virtual IOtherScriptProxy {
    ZMR_INTERFACE("{8DE1AC46-4EE4-4194-A28D-B7A77D13AA4A}")
    virtual com::Ptr<IUnknown> GetOwnScript() = 0;
    virtual void SetOwnScript(IUnknown* script) = 0;
};

// Stands for a package script: a name look-up walks the candidate scripts (which ones, and from
// where, each kind decides), takes the first that defines the name, brings it up in an engine
// (IScriptProxyServices) and forwards the look-up to that engine's script namespace. Calls run with
// the script's id on the executor's call stack.
//
// Each name looked up gets a dispatch id of the proxy's own, bound to the script taken for it, and
// a call acts on the id it carries: names of one proxy may live in different versions of the script,
// so a call never goes to whatever script the last look-up brought up. The proxy holds one engine at
// a time and brings the id's script up again when a call needs another.
class TOtherScriptProxy : public TQuilAOScriptingProxy, public virtual IOtherScriptProxy {
public:
    using TQuilAOScriptingProxy::TQuilAOScriptingProxy;
    ~TOtherScriptProxy() override;

    HRESULT GetIDsOfNames(const IID& iid, const QString* names, std::uint32_t count, LCID lcid,
                          DISPID* dispIds) override;
    HRESULT Invoke(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, std::uint32_t* argErr) override;

    com::Ptr<IUnknown> GetPackage() override;
    com::Ptr<IUnknown> GetModelDef() override;
    IScriptProxyExecutor* GetExecutor() override;
    void SetPackage(IUnknown* package) override;
    void SetModelDef(IUnknown* modelDef) override;
    void SetExecutor(IScriptProxyExecutor* executor) override;
    com::Ptr<IUnknown> GetScript() override;
    void SetScript(IUnknown* script) override;

    void Reset();
    QByteArray GetLastName();

    // The dispatch ids the proxy gives out: FirstDispId + the name's entry.
    static constexpr DISPID FirstDispId = 1;

protected:
    void* GetInterface(const IID& iid) override;

    // The scripts to try for a name and the position to start at; they are walked down to the first.
    // A start below 0 finds nothing.
    virtual std::vector<com::Ptr<IUnknown>> Candidates(IScriptProxyServices& services) = 0;
    virtual int StartPosition(IScriptProxyServices& services,
                              const std::vector<com::Ptr<IUnknown>>& candidates);
    // The script that defines the name was taken.
    virtual void Taken(IScriptProxyServices& services, IUnknown* script) {}
    QByteArray LanguageCode();

    mutable std::mutex FStateLock;
    com::Ptr<IUnknown> FPackage;
    com::Ptr<IUnknown> FModelDef;
    com::Ptr<IUnknown> FScript;
    IScriptProxyExecutor* FExecutor = nullptr;

private:
    struct Entry {
        QString Name;
        com::Ptr<IUnknown> Script;
        GUID ScriptId;
        // The id pushed on the call stack while the entry is called.
        QString StackText;
        // The namespace's id of the name, valid while Generation is the engine's.
        DISPID TargetId = DISPID_UNKNOWN;
        std::uint64_t Generation = 0;
    };

    // Makes the script's engine the proxy's engine and its namespace the target (the engine held
    // before is given back). Answers the new generation.
    std::uint64_t BringUp(IScriptProxyServices& services, const GUID& scriptId);
    void DropEngine();

    QByteArray FLastName;
    std::vector<Entry> FEntries;
    com::Ptr<IScriptProxyEngine> FEngine;
    GUID FEngineScriptId{};
    std::uint64_t FGeneration = 0;
};

// A package script that a script named. Script stays the named script; the script that runs a
// function is the last visible version of that name that defines it.
class TForeignScriptProxy : public TOtherScriptProxy, public IForeignScriptProxy {
public:
    using TOtherScriptProxy::TOtherScriptProxy;
    void Reset() override { TOtherScriptProxy::Reset(); }

protected:
    void* GetInterface(const IID& iid) override;
    std::vector<com::Ptr<IUnknown>> Candidates(IScriptProxyServices& services) override;
};

// "ParentScript": the nearest older version of the own script that defines the name.
class TParentScriptProxy : public TOtherScriptProxy, public IParentScriptProxy {
public:
    using TOtherScriptProxy::TOtherScriptProxy;
    void Reset() override { TOtherScriptProxy::Reset(); }
    com::Ptr<IUnknown> GetOwnScript() override;
    void SetOwnScript(IUnknown* script) override;

protected:
    void* GetInterface(const IID& iid) override;
    std::vector<com::Ptr<IUnknown>> Candidates(IScriptProxyServices& services) override;
    int StartPosition(IScriptProxyServices& services,
                      const std::vector<com::Ptr<IUnknown>>& candidates) override;
    // The taken script becomes Script and its package Package.
    void Taken(IScriptProxyServices& services, IUnknown* script) override;

private:
    com::Ptr<IUnknown> FOwnScript;
};

// "VT": the most derived visible version of the own script that defines the name, like a virtual
// call.
class TQuilAOVTProxy : public TOtherScriptProxy, public IQuilAOVTProxy {
public:
    using TOtherScriptProxy::TOtherScriptProxy;
    com::Ptr<IUnknown> GetOwnScript() override { return GetScript(); }
    void SetOwnScript(IUnknown* script) override { SetScript(script); }

protected:
    void* GetInterface(const IID& iid) override;
    std::vector<com::Ptr<IUnknown>> Candidates(IScriptProxyServices& services) override;
};

// The dispatch of a wrapper object: names are looked up in the wrapper's class definition (member
// id + 1002) and calls run the native member that the dispatch id and the arguments choose. The
// wrapper keeps the proxy; the proxy's link to the wrapper is cleared when the wrapper goes.
class TWrapperScriptingProxy : public com::AutoObject {
public:
    explicit TWrapperScriptingProxy(TQuilAO* object);
    ~TWrapperScriptingProxy() override;

    // Its own interfaces first, then the wrapper's.
    HRESULT ObjQueryInterface(const IID& iid, void** object) override;
    HRESULT GetIDsOfNames(const IID& iid, const QString* names, std::uint32_t count, LCID lcid,
                          DISPID* dispIds) override;
    // Ids 1 to 1001 and negative ids go to the automation base, the others to InvokeLast.
    HRESULT Invoke(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, std::uint32_t* argErr) override;

    // The name look-up. A look-up that raises shows the message in an error box.
    virtual HRESULT GetIDsOfNamesLast(const IID& iid, const QString* names, std::uint32_t count, LCID lcid,
                                      DISPID* dispIds);
    // The call; raises what the member raises. Answers 1 when the wrapper's class has no class
    // definition and DISP_E_MEMBERNOTFOUND for an id that names no member of it.
    virtual HRESULT InvokeLast(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags,
                               DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                               std::uint32_t* argErr);

    QByteArray GetLastName();
    TQuilAO* GetObject() const { return FObject; }

private:
    std::mutex FLock;
    QByteArray FLastName;
    TQuilAO* FObject;
};

// Fills the wrapper-proxy hook of the scripting objects (done once at start-up).
void InstallScriptProxies();
void UninstallScriptProxies();
