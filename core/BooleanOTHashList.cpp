#include "core/BooleanOTHashList.h"

#include "platform/rtl/Exception.h"

void TBooleanOTHashList::SetValue(std::int32_t objectType, bool value)
{
    const int bucket = objectType % kBucketCount;
    if (bucket < 0) throw rtl::EListError::IndexOutOfBounds(bucket);
    auto& list = FBuckets[bucket];
    if (!list) list = std::make_unique<TBooleanOTList>();
    for (Entry& entry : *list) {
        if (entry.ObjectType != objectType) continue;
        entry.Value = value;
        return;
    }
    list->push_back({value, objectType});
}

bool TBooleanOTHashList::TryGetValue(std::int32_t objectType, bool& value) const
{
    if (objectType < 0) return false;
    const auto& list = FBuckets[objectType % kBucketCount];
    if (!list) return false;
    for (const Entry& entry : *list) {
        if (entry.ObjectType != objectType) continue;
        value = entry.Value;
        return true;
    }
    return false;
}
