#pragma once
// (GUID, integer) pairs in the order added; a GUID may stand more than once, and its first pair
// answers. A missing GUID or position raises EQuilInternalException (code 1001).

#include "platform/com/Com.h"

#include <cstdint>
#include <vector>

class TGUIDIntegerList {
public:
    // Appends a pair; answers its index.
    int Add(const GUID& id, std::int32_t value);
    int IndexOf(const GUID& id) const;
    std::int32_t GetValue(const GUID& id) const;
    std::int32_t GetValueAt(int index) const;
    void SetValue(const GUID& id, std::int32_t value);
    void SetValueAt(int index, std::int32_t value);
    void Remove(const GUID& id);
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }

private:
    struct Item {
        GUID Id;
        std::int32_t Value;
    };
    // The index of the GUID's first pair; raises with the details' opening text when absent.
    int IndexOrRaise(const GUID& id, const char* details) const;
    void CheckPosition(int index, const char* details) const;

    std::vector<Item> FItems;
};
