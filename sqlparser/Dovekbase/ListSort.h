#pragma once
// The sort shared by the two lists: gather the items, quick-sort them, append them again.

#include "sqlparser/Dovekbase/DLList.h"

#include <cstdlib>

namespace dovek5 {

template <class List>
void SortListItems(List& list, int (*compare)(const void*, const void*), const char* kind)
{
    const unsigned n = list.Count();
    if (!n || !DLList::SortLimitAllows(n, kind)) return;
    OrvObject** items = new OrvObject*[n];
    unsigned i = 0;
    for (auto* node = list.Head(); node; node = node->next)
        items[i++] = node->item;
    std::qsort(items, n, sizeof(OrvObject*), compare);
    list.RemoveAll();
    for (i = 0; i < n; ++i)
        list.Append(items[i]);
    delete[] items;
}

} // namespace dovek5
