#pragma once
// The list of model objects; the package, script and form lists descend from it.

#include "core/QuilList.h"

struct IBaseList : virtual IQuilList {
    ZMR_INTERFACE("{30020ACC-C837-479A-A38D-36409B06820A}")
    // From index on, the first item named name (exactly); index becomes its position, or Count
    // when none follows (an index at or past Count stays as it is).
    virtual com::Ptr<IQuilBaseCore> FindNextByName(const QString& name, int& index) = 0;
};

class TBaseList : public TQuilList, public IBaseList {
public:
    com::Ptr<IQuilBaseCore> FindNextByName(const QString& name, int& index) override;

protected:
    void* GetInterface(const IID& iid) override;
};
