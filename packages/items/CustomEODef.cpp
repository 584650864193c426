#include "packages/items/CustomEODef.h"

#include "scripting/QuilAOFactory.h"

void TCustomEODefFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    // No members of its own; the registrar records the factory name.
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
}
