#pragma once
// The registry of the objects that a script engine makes visible by name. The engine's host adds
// the registry itself as the named item "SELF" whose members are global names, so each object
// registered plainly is a global name of the script. An object registered as global gets a member
// wrapper of its own, which the host adds as a named item with global members: the object's own
// members become global names. The engine keeps the wrapper, so a pooled engine is given a new
// object under the same name by registering it again, without touching the engine.

#include "platform/com/AutoObject.h"
#include "platform/com/DispatchIdStamp.h"
#include "platform/com/Variant.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// One object registered plainly: its name and the object.
struct TRegInterfaceWrapper {
    QString Name;
    com::Ptr<IUnknown> Item;
};

struct IRegInterfaceMemberWrapper : virtual IUnknown {
    ZMR_INTERFACE("{163B5507-F890-4AA3-8C93-421673894F87}")
    virtual com::Ptr<IDispatch> GetTarget() = 0;
    virtual void SetTarget(IDispatch* target) = 0;
    virtual QString GetName() = 0;
    virtual void SetName(const QString& name) = 0;
};

// Stands for a globally registered object towards the engine: interface requests it cannot answer
// itself, name look-ups and calls all go to the target. Without a target every one of them fails
// with E_NOINTERFACE.
class TRegInterfaceMemberWrapper : public com::AutoObject, public IRegInterfaceMemberWrapper {
public:
    TRegInterfaceMemberWrapper(const QString& name, IDispatch* target) : FName(name), FTarget(target) {}

    com::Ptr<IDispatch> GetTarget() override { return FTarget; }
    void SetTarget(IDispatch* target) override { FTarget = target; }
    QString GetName() override { return FName; }
    void SetName(const QString& name) override { FName = name; }

    HRESULT ObjQueryInterface(const IID& iid, void** object) override;
    HRESULT GetIDsOfNames(const IID& iid, const QString* names, std::uint32_t count, LCID lcid,
                          DISPID* dispIds) override;
    HRESULT Invoke(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, std::uint32_t* argErr) override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    QString FName;
    com::Ptr<IDispatch> FTarget;
};

struct IRegInterfaceProxy : virtual IUnknown {
    ZMR_INTERFACE("{80854907-A1A5-4FC3-876E-761A7BD8FD29}")
    // Names compare exactly. Global: answers the name's member wrapper (made on first use), now
    // holding item. Otherwise the name's entry holds item from now on, and the answer is nil.
    virtual com::Ptr<IDispatch> Register(const QString& name, IUnknown* item, bool global) = 0;
    // Drops every registered object. freeAll also forgets the names and the wrappers; without it
    // they stay for the next run of a pooled engine.
    virtual void Clear(bool freeAll) = 0;
};

class TRegInterfaceProxy : public com::AutoObject,
                           public IRegInterfaceProxy,
                           public IDispatchIdStamp,
                           public IDispatchValueStamp {
public:
    // The dispatch id of the entry at index 0; entry i answers kFirstItemDispId + i.
    static constexpr DISPID kFirstItemDispId = 6412;

    ~TRegInterfaceProxy() override;

    com::Ptr<IDispatch> Register(const QString& name, IUnknown* item, bool global) override;
    void Clear(bool freeAll) override;

    // Only names registered plainly are found here; unknown names answer DISP_E_MEMBERNOTFOUND.
    HRESULT GetIDsOfNames(const IID& iid, const QString* names, std::uint32_t count, LCID lcid,
                          DISPID* dispIds) override;
    // Whatever the flags and arguments, the entry's object as a dispatch value; DISP_E_EXCEPTION for
    // an id outside the table.
    HRESULT Invoke(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, std::uint32_t* argErr) override;

    // Itself: an id stays its name's until a name is added or the names are forgotten.
    const void* GetDispatchIdKey(std::uint64_t& generation) override;
    // Changes with every registration and every Clear.
    std::uint64_t GetDispatchValueGeneration() override { return FValueGeneration; }

    const std::vector<std::unique_ptr<TRegInterfaceWrapper>>& Items() const { return FItems; }
    const std::vector<com::Ptr<TRegInterfaceMemberWrapper>>& MemberWrappers() const
    {
        return FMemberWrappers;
    }

protected:
    void* GetInterface(const IID& iid) override;

private:
    std::vector<std::unique_ptr<TRegInterfaceWrapper>> FItems;
    std::vector<com::Ptr<TRegInterfaceMemberWrapper>> FMemberWrappers;
    std::uint64_t FIdGeneration = NewDispatchIdGeneration();
    std::uint64_t FValueGeneration = NewDispatchIdGeneration();
};
