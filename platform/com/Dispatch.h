#pragma once
// The automation dispatch interface through which scripts reach objects and objects reach scripts.

#include "platform/com/Com.h"

#include <cstdint>

using DISPID = std::int32_t;

// Only the identity is declared so far; the dispatch methods join it where calls are made.
struct IDispatch : virtual IUnknown {
    ZMR_INTERFACE("{00020400-0000-0000-C000-000000000046}")
};
