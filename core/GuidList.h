#pragma once
// Lists of GUIDs in a given order. Each GUID sits in a cell of its own, so the pointer AddGUID
// answers stays valid until that GUID is deleted.

#include "platform/com/Com.h"

#include <memory>
#include <vector>

class TBasicList {
public:
    TBasicList() = default;
    TBasicList(const TBasicList&) = delete;
    TBasicList& operator=(const TBasicList&) = delete;
    virtual ~TBasicList() = default;

    // Appends a copy; answers the stored copy.
    GUID* AddGUID(const GUID& id);
    void InsertGUID(int index, const GUID& id);
    void SetGUID(int index, const GUID& id);
    GUID GetGUID(int index) const;
    int IndexOfGUID(const GUID& id) const;
    // The order of two GUIDs by their places in the list: 1 when a stands before b, -1 when after,
    // 0 for the same place. An absent GUID has place -1, before every present one.
    int CompareGUIDs(const GUID& a, const GUID& b) const;

    int Count() const { return static_cast<int>(FItems.size()); }
    void Delete(int index);
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<GUID>> FItems;
};

class TGuidList : public TBasicList {};
