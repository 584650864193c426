#pragma once
// A list of Booleans, such as the marks kept beside a point list.

#include "core/ListIndex.h"

#include <vector>

class TBooleanList {
public:
    // Answers the index.
    int Add(bool value)
    {
        FItems.push_back(value);
        return Count() - 1;
    }
    void Insert(int index, bool value)
    {
        if (index < 0 || index > Count()) throw rtl::EListError::IndexOutOfBounds(index);
        FItems.insert(FItems.begin() + index, value);
    }
    bool Get(int index) const
    {
        CheckListIndex(index, Count());
        return FItems[index];
    }
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }

private:
    std::vector<bool> FItems;
};
