#pragma once
// The valid-value classes by object type, for the owners that create and load them.

#include <cstdint>

struct TBaseClass;

// The class of a valid-value object type (1050 to 1061); nil for any other type.
const TBaseClass* ValidValueObjectClass(std::int32_t objectType);
