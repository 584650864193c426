#include "packages/items/PackageItem.h"

#include "packages/PackageIntf.h"

void TPackageItem::MarkChanged()
{
    if (const auto package = com::Query<IPackage>(FOwner)) package->MarkPackageModified();
    FChanged = 1;
}

void* TPackageItem::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPackageItem>(this, iid)) return p;
    return TBase::GetInterface(iid);
}
