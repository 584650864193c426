#include "packages/items/ModelDefList.h"
#include "core/CompareLogical.h"

#include "core/QuilBaseCore.h"

#include <algorithm>
#include <vector>

void* TModelDefList::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IModelDefList>(this, iid)) return p;
    return TBaseList::GetInterface(iid);
}

void TModelDefList::Sort()
{
    struct Entry {
        com::Ptr<IUnknown> Item;
        QString Name;
    };
    std::vector<Entry> entries;
    const int count = TQuilInterfaceList::GetCount();
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        const auto item = TQuilInterfaceList::Get(i);
        const auto core = com::Query<IQuilBaseCore>(item);
        entries.push_back({item, core ? core->GetName() : QString()});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& x, const Entry& y) { return CompareLogical(x.Name, y.Name) < 0; });
    for (int i = 0; i < count; ++i)
        Put(i, entries[i].Item.get());
}
