#include "scripting/RegInterfaceProxy.h"

#include "core/QuilInterfacedObject.h"

// --- TRegInterfaceMemberWrapper ---

HRESULT TRegInterfaceMemberWrapper::ObjQueryInterface(const IID& iid, void** object)
{
    if (!object) return E_POINTER;
    if (Succeeded(com::AutoObject::ObjQueryInterface(iid, object))) return S_OK;
    *object = nullptr;
    if (!FTarget) return E_NOINTERFACE;
    return FTarget->QueryInterface(iid, object);
}

HRESULT TRegInterfaceMemberWrapper::GetIDsOfNames(const IID& iid, const QString* names, std::uint32_t count,
                                                  LCID lcid, DISPID* dispIds)
{
    // The target is taken first, so a concurrent SetTarget cannot free it during the call.
    const com::Ptr<IDispatch> target = FTarget;
    if (!target) return E_NOINTERFACE;
    return target->GetIDsOfNames(iid, names, count, lcid, dispIds);
}

HRESULT TRegInterfaceMemberWrapper::Invoke(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags,
                                           DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                           std::uint32_t* argErr)
{
    const com::Ptr<IDispatch> target = FTarget;
    if (!target) return E_NOINTERFACE;
    return target->Invoke(dispId, iid, lcid, flags, params, result, excepInfo, argErr);
}

void* TRegInterfaceMemberWrapper::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IRegInterfaceMemberWrapper>(this, iid)) return p;
    return com::AutoObject::GetInterface(iid);
}

// --- TRegInterfaceProxy ---

TRegInterfaceProxy::~TRegInterfaceProxy()
{
    // The engine may still hold the wrappers; they must not keep the objects alive.
    for (const auto& wrapper : FMemberWrappers)
        wrapper->SetTarget(nullptr);
}

com::Ptr<IDispatch> TRegInterfaceProxy::Register(const QString& name, IUnknown* item, bool global)
{
    FValueGeneration = NewDispatchIdGeneration();
    if (global) {
        const com::Ptr<IDispatch> target = com::Query<IDispatch>(item);
        for (const auto& wrapper : FMemberWrappers)
            if (wrapper->GetName() == name) {
                wrapper->SetTarget(target.get());
                return com::Ptr<IDispatch>(wrapper.get());
            }
        FMemberWrappers.push_back(Create<TRegInterfaceMemberWrapper>(name, target.get()));
        return com::Ptr<IDispatch>(FMemberWrappers.back().get());
    }
    for (const auto& entry : FItems)
        if (entry->Name == name) {
            entry->Item = item;
            return nullptr;
        }
    FItems.push_back(std::make_unique<TRegInterfaceWrapper>(TRegInterfaceWrapper{name, item}));
    FIdGeneration = NewDispatchIdGeneration();
    return nullptr;
}

void TRegInterfaceProxy::Clear(bool freeAll)
{
    FValueGeneration = NewDispatchIdGeneration();
    for (const auto& entry : FItems)
        entry->Item = nullptr;
    for (const auto& wrapper : FMemberWrappers)
        wrapper->SetTarget(nullptr);
    if (!freeAll) return;
    FItems.clear();
    FMemberWrappers.clear();
    FIdGeneration = NewDispatchIdGeneration();
}

const void* TRegInterfaceProxy::GetDispatchIdKey(std::uint64_t& generation)
{
    generation = FIdGeneration;
    return this;
}

HRESULT TRegInterfaceProxy::GetIDsOfNames(const IID&, const QString* names, std::uint32_t count, LCID,
                                          DISPID* dispIds)
{
    if (!dispIds) return E_POINTER;
    for (std::uint32_t i = 0; i < count; ++i)
        dispIds[i] = DISPID_UNKNOWN;
    if (count == 0 || !names) return DISP_E_MEMBERNOTFOUND;
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->Name == names[0]) {
            dispIds[0] = kFirstItemDispId + static_cast<DISPID>(i);
            return S_OK;
        }
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT TRegInterfaceProxy::Invoke(DISPID dispId, const IID&, LCID, std::uint16_t, DISPPARAMS*,
                                   VARIANT* result, EXCEPINFO*, std::uint32_t*)
{
    const std::int64_t index = static_cast<std::int64_t>(dispId) - kFirstItemDispId;
    if (index < 0 || index >= static_cast<std::int64_t>(FItems.size())) return DISP_E_EXCEPTION;
    if (result)
        *result =
            VARIANT::Dispatch(com::Query<IDispatch>(FItems[static_cast<std::size_t>(index)]->Item).get());
    return S_OK;
}

void* TRegInterfaceProxy::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IRegInterfaceProxy, IDispatchIdStamp, IDispatchValueStamp>(this, iid))
        return p;
    return com::AutoObject::GetInterface(iid);
}
