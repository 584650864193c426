#pragma once
// The model-complete manager of logical models keeps inheritances whole: an inheritance shape
// brings its parent and child lines (and through them the entity shapes), a parent line brings the
// child lines and a child line the parent line.

#include "model/ModelCompleteManager.h"

class TLERModelCompleteManager : public TModelCompleteManager {
public:
    com::Ptr<IWorkSpaceShape> CopyShape(IWorkSpaceShape* source) override;
    com::Ptr<IWorkSpaceLine> CopyLine(IWorkSpaceLine* source, IWorkSpaceShape* shape1,
                                      IWorkSpaceShape* shape2) override;
};
