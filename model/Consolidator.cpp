#include "model/Consolidator.h"

#include "core/ListIndex.h"

QByteArray _TConsolidator::GetName(int index)
{
    CheckListIndex(index, Count());
    return FEntries[index].Name;
}

GUID _TConsolidator::GetId(int index)
{
    CheckListIndex(index, Count());
    return FEntries[index].Id;
}

int _TConsolidator::Add(const QByteArray& name, const GUID& id)
{
    FEntries.push_back({name, id});
    return Count() - 1;
}

int _TConsolidator::IndexOf(const QByteArray& name)
{
    for (int i = 0; i < Count(); ++i)
        if (FEntries[i].Name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void* _TConsolidator::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<_IConsolidator>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}
