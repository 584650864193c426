#pragma once
// What a script's loop over a list walks: one item per step over a list proxy.

#include "core/QuilInterfacedObject.h"
#include "core/QuilListProxy.h"
#include "platform/com/EnumVariant.h"

#include <cstdint>

class TQuil3Enumerator : public TQuilInterfacedObject, public IEnumVARIANT {
public:
    explicit TQuil3Enumerator(IQuilListProxy* source) : FSource(source) {}

    // At most one element per call, whatever count asks; S_FALSE at the end. The element is the
    // item's IDispatch (VT_DISPATCH; nil for a nil slot); an item without IDispatch is handed out as
    // its IUnknown (VT_UNKNOWN), so a loop never skips it silently.
    HRESULT Next(std::uint32_t count, VARIANT* values, std::uint32_t* fetched) override;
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
