#pragma once
// The classes that copies of logical objects pasted from another model or read from object XML are
// made of, by object type; the common model and workspace objects are the model pattern's.

#include "model/ModelPrototypePattern.h"

// The class of every logical object type (data types, model objects and diagram objects); nil for
// other types.
const TBaseClass* LogicalClassOf(std::int32_t objectType);

class TLERPrototypePattern : public TModelPrototypePattern {
public:
    const TBaseClass* GetClassForType(std::int32_t objectType) override;
};
