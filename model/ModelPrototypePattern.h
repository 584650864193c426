#pragma once
// The classes copies of the common model and workspace objects are made of. The model kinds derive
// their patterns from it: they answer their own types and pass every other type here.

#include "model/PrototypePattern.h"

#include <cstdint>

class TModelPrototypePattern : public TPrototypePattern {
public:
    // Nil for a type that is not a common model or workspace object (the workspace page included).
    const TBaseClass* GetClassForType(std::int32_t objectType) override;
};
