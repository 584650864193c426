#pragma once
// A list of model definitions that sorts them by name in natural order ("Def 2" before "Def 10").

#include "core/BaseList.h"

#include <QString>

struct IModelDefList : virtual IUnknown {
    ZMR_INTERFACE("{F25DE95F-F5A9-401A-BA7D-E34C501041A0}")
};

class TModelDefList : public TBaseList, public virtual IModelDefList {
public:
    // By name with CompareLogical (core/CompareLogical.h); items without a name sort first, in their current
    // order.
    void Sort() override;

protected:
    void* GetInterface(const IID& iid) override;
};
