#pragma once
// What a dispatch object may promise about its dispatch ids, so that a caller that resolves the
// same names again and again (a script engine) can keep the ids instead of asking each time.

#include "platform/com/Com.h"

#include <atomic>
#include <cstdint>

// Every object that answers the same key resolves every name to the same dispatch id (or to none),
// and takes that id in Invoke, for as long as the generation it answers stays the same. A caller
// may keep the ids it resolved under the key and the generation, and use them on any object of
// that key. An object that cannot promise this answers a null key.
struct IDispatchIdStamp : virtual IUnknown {
    ZMR_INTERFACE("{9206B62D-E7BB-497E-86C8-DC7FF400BE10}")
    virtual const void* GetDispatchIdKey(std::uint64_t& generation) = 0;
};

// Offered by dispatch objects whose property values change only when the generation they answer
// does (a registry of named objects): a caller may keep the values it read under that generation.
struct IDispatchValueStamp : virtual IUnknown {
    ZMR_INTERFACE("{5C1E7B0A-3F42-4D86-9A21-7E6B0D4C8F13}")
    virtual std::uint64_t GetDispatchValueGeneration() = 0;
};

// A generation never answered before in the process: objects made where freed ones were, under the
// same key, can never answer a generation that a caller kept.
inline std::uint64_t NewDispatchIdGeneration()
{
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}
