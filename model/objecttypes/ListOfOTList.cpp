#include "model/objecttypes/ListOfOTList.h"

#include <algorithm>
#include <iterator>

namespace {

struct TPairingKey {
    std::int32_t ObjectType;
    std::int32_t Key;
};

// Model objects first (entities, then relationships...), the common objects, then workspaces with
// their shapes, and the lines between shapes last.
constexpr TPairingKey kPairingKeys[] = {
    {4004, 1},     {2002, 2},     {4005, 3},     {2004, 4},     {4006, 5},     {4013, 6},     {4014, 7},
    {2005, 8},     {2035, 9},     {2015, 10},    {2028, 11},    {1012, 12},    {4008, 13},    {2018, 14},
    {4010, 15},    {2017, 16},    {4009, 17},    {2006, 18},    {1001, 19},    {1003, 20},    {1015, 21},
    {1017, 22},    {1074, 23},    {1075, 24},    {1076, 25},    {1077, 26},    {1078, 27},    {4501, 10000},
    {2501, 10001}, {2502, 10002}, {2503, 10003}, {2506, 10004}, {4502, 10005}, {4504, 10006}, {1501, 10007},
    {1504, 10008}, {1505, 10009}, {1507, 10010}, {1508, 10011}, {1509, 10012}, {1510, 10013}, {1512, 10014},
    {2504, 10101}, {2505, 10101}, {4503, 10103}, {4505, 10103}, {4506, 10104}, {1503, 10105},
};

} // namespace

void TOTList::Add(std::uint8_t side, IQuilBase* object)
{
    FItems.push_back(TOTListRecord{side, com::Ptr<IQuilBase>(object)});
}

bool TListOfOTList::IsGroupedType(std::int32_t objectType)
{
    return objectType < 118 || objectType > 123;
}

std::int32_t TListOfOTList::PairingKey(std::int32_t objectType)
{
    for (const auto& entry : kPairingKeys)
        if (entry.ObjectType == objectType) return entry.Key;
    return objectType;
}

void TListOfOTList::Add(IQuilBase* object, std::uint8_t side)
{
    if (!object) return;
    const std::int32_t type = object->GetObjectType();
    if (!IsGroupedType(type)) return;
    auto found = std::find_if(FGroups.begin(), FGroups.end(),
                              [type](const auto& group) { return group->GetObjectType() == type; });
    if (found == FGroups.end()) {
        FGroups.push_back(std::make_unique<TOTList>(type));
        found = std::prev(FGroups.end());
    }
    (*found)->Add(side, object);
}

int TListOfOTList::GetTotalCount() const
{
    int total = 0;
    for (const auto& group : FGroups)
        total += group->GetCount();
    return total;
}

void TListOfOTList::GetEntry(int index, TOTListRecord& entry) const
{
    if (index < 0) return;
    for (const auto& group : FGroups) {
        if (index < group->GetCount()) {
            entry = group->Get(index);
            return;
        }
        index -= group->GetCount();
    }
}

void TListOfOTList::SortByPairingOrder()
{
    std::sort(FGroups.begin(), FGroups.end(), [](const auto& a, const auto& b) {
        return PairingKey(a->GetObjectType()) < PairingKey(b->GetObjectType());
    });
}
