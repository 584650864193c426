#pragma once
// What a script's loop over a list walks: one item per step over a list proxy.

#include "core/QuilInterfacedObject.h"
#include "core/QuilListProxy.h"

#include <cstdint>

// The enumerator interface of automation loops. Until the automation variant carries list items,
// an element is handed out as the item's IUnknown.
struct IEnumVARIANT : virtual IUnknown {
    ZMR_INTERFACE("{00020404-0000-0000-C000-000000000046}")
    virtual HRESULT Next(std::uint32_t count, com::Ptr<IUnknown>* values, std::uint32_t* fetched) = 0;
    virtual HRESULT Skip(std::uint32_t count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(com::Ptr<IEnumVARIANT>& enumerator) = 0;
};

class TQuil3Enumerator : public TQuilInterfacedObject, public IEnumVARIANT {
public:
    explicit TQuil3Enumerator(IQuilListProxy* source) : FSource(source) {}

    // At most one element per call, whatever count asks; S_FALSE at the end.
    HRESULT Next(std::uint32_t count, com::Ptr<IUnknown>* values, std::uint32_t* fetched) override;
    // S_FALSE, without moving, when fewer than count items remain.
    HRESULT Skip(std::uint32_t count) override;
    HRESULT Reset() override;
    // A new enumerator on the same source at the same position.
    HRESULT Clone(com::Ptr<IEnumVARIANT>& enumerator) override;

protected:
    void* GetInterface(const IID& iid) override;

    std::int32_t FCurrent = 0;
    com::Ptr<IQuilListProxy> FSource;
};
