#include "model/QuilListOfLists.h"

com::Ptr<IQuilList> TQuilListOfLists::FindList(const QByteArray& name)
{
    // The 8-bit name compares with the wide list names as Latin-1 text, exactly.
    const QString wanted = QString::fromLatin1(name);
    for (int i = 0; i < GetCount(); ++i) {
        const auto list = com::Query<IQuilList>(TQuilInterfaceList::Get(i));
        if (list && list->GetName() == wanted) return list;
    }
    return nullptr;
}

void* TQuilListOfLists::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilListOfLists>(this, iid)) return p;
    return TQuilNamedObjectList::GetInterface(iid);
}
