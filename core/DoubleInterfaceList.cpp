#include "core/DoubleInterfaceList.h"

#include "core/QuilBaseCore.h"
#include "platform/rtl/Exception.h"

GUID TDoubleRecord::GetId()
{
    const com::Ptr<IQuilBaseCore> first = com::Query<IQuilBaseCore>(FFirst);
    return first ? first->GetId() : GUID();
}

void* TDoubleInterfaceList::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IDoubleInterfaceList>(this, iid)) return p;
    return TQuilInterfaceList::GetInterface(iid);
}

int TDoubleInterfaceList::AddPair(IUnknown* first, IUnknown* second)
{
    const com::Ptr<IDoubleRecord> record(new TDoubleRecord(first, second));
    return Add(record.get());
}

com::Ptr<IDoubleRecord> TDoubleInterfaceList::FindRecord(const GUID& id)
{
    for (const com::Ptr<IUnknown>& item : FList) {
        if (!item) continue;
        com::Ptr<IDoubleRecord> record = com::Query<IDoubleRecord>(item);
        if (!record) throw rtl::EIntfCastError();
        if (record->GetId() == id) return record;
    }
    return nullptr;
}

com::Ptr<IUnknown> TDoubleInterfaceList::GetFirstById(const GUID& id)
{
    const com::Ptr<IDoubleRecord> record = FindRecord(id);
    return record ? record->GetFirst() : nullptr;
}

com::Ptr<IUnknown> TDoubleInterfaceList::GetSecondById(const GUID& id)
{
    const com::Ptr<IDoubleRecord> record = FindRecord(id);
    return record ? record->GetSecond() : nullptr;
}
