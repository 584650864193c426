#pragma once
// A Boolean per object type in 100 buckets (the type modulo 100), each made on first use.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TBooleanOTHashList {
public:
    static constexpr int kBucketCount = 100;

    // Sets the value of the type, replacing an earlier one. Object types are positive; a negative
    // one raises "List index out of bounds (%d)" with its bucket.
    void SetValue(std::int32_t objectType, bool value);
    // False when the type has no value.
    bool TryGetValue(std::int32_t objectType, bool& value) const;

private:
    struct Entry {
        bool Value;
        std::int32_t ObjectType;
    };
    using TBooleanOTList = std::vector<Entry>;
    std::array<std::unique_ptr<TBooleanOTList>, kBucketCount> FBuckets;
};
