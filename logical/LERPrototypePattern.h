#pragma once
// The classes that copies of logical objects pasted from another model or read from object XML are
// made of, by object type; the common model and workspace objects are the model pattern's.

#include "model/ModelPrototypePattern.h"

class TLERPrototypePattern : public TModelPrototypePattern {
public:
    const TBaseClass* GetClassForType(std::int32_t objectType) override;
};
