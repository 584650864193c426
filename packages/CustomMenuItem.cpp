#include "packages/CustomMenuItem.h"

#include "packages/PackageIntf.h"
#include "packages/items/Macro.h"

HRESULT TCustomMenuItem::QueryInterface(const IID& iid, void** object)
{
    if (object && iid == IID_OF(IModelVisibilitySupport)) {
        *object = nullptr;
        return FMacro ? FMacro->QueryInterface(iid, object) : E_NOINTERFACE;
    }
    return com::Object<ICustomMenuItem>::QueryInterface(iid, object);
}

com::Ptr<IPackageMacro> TCustomMenuItem::GetMacro()
{
    return FMacro;
}

void TCustomMenuItem::SetMacro(IPackageMacro* value)
{
    FMacro = value;
}
