#pragma once
// The objects of two models grouped by object type for the comparison engine: one group per type,
// each entry remembering the side it came from, the groups sorted into the engine's pairing order
// and all entries reached by one running index.

#include "model/Base.h"

#include <cstdint>
#include <memory>
#include <vector>

struct TOTListRecord {
    // 1 for an object of the first model, 0 for one of the second, as the caller gives it.
    std::uint8_t Side = 0;
    com::Ptr<IQuilBase> Object;
};

// The entries of one object type in the order they were added.
class TOTList {
public:
    explicit TOTList(std::int32_t objectType) : FObjectType(objectType) {}

    std::int32_t GetObjectType() const { return FObjectType; }
    int GetCount() const { return static_cast<int>(FItems.size()); }
    const TOTListRecord& Get(int index) const { return FItems.at(static_cast<std::size_t>(index)); }
    void Add(std::uint8_t side, IQuilBase* object);
    // Releases every entry's object.
    void Clear() { FItems.clear(); }

private:
    std::int32_t FObjectType;
    std::vector<TOTListRecord> FItems;
};

class TListOfOTList {
public:
    TListOfOTList() = default;
    TListOfOTList(const TListOfOTList&) = delete;
    TListOfOTList& operator=(const TListOfOTList&) = delete;

    // Files the object in the group of its type; objects of ungrouped types are left out.
    void Add(IQuilBase* object, std::uint8_t side);
    void Clear() { FGroups.clear(); }
    int GetTotalCount() const;
    // The entry at a running index over all groups in their current order; an index outside the
    // entries leaves entry unchanged.
    void GetEntry(int index, TOTListRecord& entry) const;
    // Equal keys keep no particular order.
    void SortByPairingOrder();

    int GetGroupCount() const { return static_cast<int>(FGroups.size()); }
    const TOTList& GetGroup(int index) const { return *FGroups.at(static_cast<std::size_t>(index)); }

    // False for the object types 118 to 123.
    static bool IsGroupedType(std::int32_t objectType);
    // The sort key of a group of that type: its place in the pairing order, else the type itself.
    static std::int32_t PairingKey(std::int32_t objectType);

private:
    std::vector<std::unique_ptr<TOTList>> FGroups;
};
