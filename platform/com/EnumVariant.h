#pragma once
// The enumerator of automation loops ("for each" over a collection): it hands out the collection's
// elements as variants, one position after the other.

#include "platform/com/Com.h"
#include "platform/com/Variant.h"

#include <cstdint>

struct IEnumVARIANT : virtual IUnknown {
    ZMR_INTERFACE("{00020404-0000-0000-C000-000000000046}")
    // Fills values[0..count) from the current position and moves on; S_FALSE when fewer than count
    // elements were left. fetched, when given, receives the number delivered.
    virtual HRESULT Next(std::uint32_t count, VARIANT* values, std::uint32_t* fetched) = 0;
    virtual HRESULT Skip(std::uint32_t count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(com::Ptr<IEnumVARIANT>& enumerator) = 0;
};
