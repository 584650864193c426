#include "core/BaseList.h"

#include "platform/rtl/Exception.h"

com::Ptr<IQuilBaseCore> TBaseList::FindNextByName(const QString& name, int& index)
{
    const int count = GetCount();
    if (index >= count) return nullptr;
    if (index < 0) throw rtl::EListError::IndexOutOfBounds(index);
    for (int i = index; i < count; ++i) {
        com::Ptr<IQuilBaseCore> item;
        if (BaseCoreAt(i, item) && item->GetName() == name) {
            index = i;
            return item;
        }
    }
    index = count;
    return nullptr;
}

void* TBaseList::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IBaseList>(this, iid)) return p;
    return TQuilList::GetInterface(iid);
}
