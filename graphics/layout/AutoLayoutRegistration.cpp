#include "graphics/layout/AutoLayoutRegistration.h"

#include "graphics/layout/AlphabeticAutolayout.h"
#include "graphics/layout/AutolayoutLinesTree.h"
#include "graphics/layout/AutolayoutTreeVersion.h"
#include "model/workspace/AutoLayoutIntf.h"

namespace {

template <class Interface, class Engine> com::Ptr<Interface> CreateAs()
{
    auto engine = Create<Engine>();
    return com::Ptr<Interface>(static_cast<Interface*>(engine.get()));
}

} // namespace

void RegisterAutoLayoutEngines()
{
    auto& services = AutoLayoutServices();
    services.CreateTreeEngine = &CreateAs<IAutoLayoutEngine, TAutolayoutTreeVersion>;
    services.CreateAlphabeticLayout = &CreateAs<IAlphabeticAutoLayout, TAlphabeticAutolayout>;
    services.CreateLinesTreeTopDown = &CreateAs<IAutoLayoutLinesTree, TAutolayoutLinesTreeTopDown>;
    services.CreateLinesTreeLeftRight = &CreateAs<IAutoLayoutLinesTree, TAutolayoutLinesTreeLeftRight>;
}
