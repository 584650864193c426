#pragma once
// Dispatch objects that scripts see in place of another object: the proxy that forwards everything
// to a target dispatch ("This"), the proxy of a package-defined member's object ("Instance"), which
// reaches the definition that the running member overrides, and the dispatch of a wrapper object.
//
// The proxies dispatch by id: a call acts on the member that its dispatch id names, never on the
// name looked up last, so a call whose arguments made look-ups of their own (f(g())) still runs f.

#include "platform/com/AutoObject.h"
#include "platform/com/Dispatch.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <mutex>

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
