#pragma once
// Chained hash tables that hold pointers to items living elsewhere: Hashtab finds items by a text key,
// IntHashtab by an integer key the item gives, IntPtrHashMultiset stores pointer-sized values with
// repetitions. Equal keys are all kept, in order of addition. A table may own its items (its
// destructor then disposes of them like DeleteAll); copies share the items and never own them.
//
// Each table has one built-in iterator: First/Next walk the whole table, Find/FindNext the items of
// one key. Growth is deferred while a First/Next walk is open, so a walk never loses its place.

#include "sqlparser/Dovekbase/OrvObject.h"
#include "sqlparser/Dovekbase/String.h"

#include <cstdint>

namespace dovek5 {

// An item of an IntHashtab.
class IntKeyedItem : public OrvObject {
public:
    virtual long long IntKey() const = 0;
};

// The bucket counts a table grows through.
unsigned NextBucketCount(unsigned buckets);
bool IsPrime(unsigned n);
// The text hash of Hashtab.
uint32_t HashText(const char* text);

template <class Policy> class HashChains {
public:
    using Item = typename Policy::Item;
    using Key = typename Policy::Key;

    explicit HashChains(unsigned buckets = 97, bool owning = false)
        : FBuckets(buckets ? buckets : 1), FOwning(owning)
    {
        Allocate();
    }
    HashChains(const HashChains& other) : FBuckets(other.FBuckets) { CopyFrom(other); }
    HashChains& operator=(const HashChains& other)
    {
        if (this != &other) {
            Dispose(false);
            FBuckets = other.FBuckets;
            CopyFrom(other);
        }
        return *this;
    }
    ~HashChains() { Dispose(FOwning); }

    void Add(Item item)
    {
        if (FCount >= 3 * FBuckets && !FWalkOpen) Grow();
        const uint32_t hash = Policy::HashOf(Policy::KeyOf(item, FKeyBuffer));
        Node* node = new Node{nullptr, item, hash};
        const unsigned b = hash % FBuckets;
        if (FTails[b])
            FTails[b]->next = node;
        else
            FHeads[b] = node;
        FTails[b] = node;
        ++FCount;
    }

    // The first and further items whose key matches; null (0) when there is none.
    Item Find(Key key)
    {
        FWalkOpen = false;
        FSoughtHash = Policy::HashOf(key);
        Policy::StoreKey(FSought, key);
        FBucket = FSoughtHash % FBuckets;
        FNode = FHeads[FBucket];
        return WalkToMatch();
    }
    Item FindNext()
    {
        if (!FNode || FWalkOpen) return Item();
        FNode = FNode->next;
        return WalkToMatch();
    }

    Item First()
    {
        FBucket = 0;
        FNode = nullptr;
        FWalkOpen = true;
        return NextFromBucket(0);
    }
    Item Next()
    {
        if (!FNode) return Item();
        if (FNode->next) {
            FNode = FNode->next;
            return FNode->item;
        }
        return NextFromBucket(FBucket + 1);
    }

    void Clear() { FreeNodes(false); }
    void DeleteAll() { FreeNodes(true); }
    unsigned Count() const { return FCount; }
    unsigned BucketCount() const { return FBuckets; }
    bool Owning() const { return FOwning; }

private:
    struct Node {
        Node* next;
        Item item;
        uint32_t hash;
    };

    void Allocate()
    {
        FHeads = new Node*[FBuckets]();
        FTails = new Node*[FBuckets]();
    }

    Item NextFromBucket(unsigned b)
    {
        for (; b < FBuckets; ++b) {
            if (FHeads[b]) {
                FBucket = b;
                FNode = FHeads[b];
                return FNode->item;
            }
        }
        FNode = nullptr;
        FWalkOpen = false;
        return Item();
    }

    Item WalkToMatch()
    {
        for (; FNode; FNode = FNode->next)
            if (FNode->hash == FSoughtHash && Policy::Matches(FNode->item, FSought, FKeyBuffer))
                return FNode->item;
        return Item();
    }

    void Grow()
    {
        const unsigned buckets = NextBucketCount(FBuckets);
        if (buckets == FBuckets) return;
        Node** heads = new Node*[buckets]();
        Node** tails = new Node*[buckets]();
        for (unsigned b = 0; b < FBuckets; ++b) {
            for (Node* node = FHeads[b]; node;) {
                Node* next = node->next;
                node->next = nullptr;
                const unsigned nb = node->hash % buckets;
                if (tails[nb])
                    tails[nb]->next = node;
                else
                    heads[nb] = node;
                tails[nb] = node;
                node = next;
            }
        }
        delete[] FHeads;
        delete[] FTails;
        FHeads = heads;
        FTails = tails;
        FBuckets = buckets;
        // A Find walk goes on along the node's new chain, where equal keys keep their order.
        if (FNode) FBucket = FNode->hash % FBuckets;
    }

    void FreeNodes(bool disposeItems)
    {
        for (unsigned b = 0; b < FBuckets; ++b) {
            for (Node* node = FHeads[b]; node;) {
                Node* next = node->next;
                if (disposeItems) Policy::Dispose(node->item);
                delete node;
                node = next;
            }
            FHeads[b] = FTails[b] = nullptr;
        }
        FCount = 0;
        FNode = nullptr;
        FWalkOpen = false;
    }

    void Dispose(bool disposeItems)
    {
        FreeNodes(disposeItems);
        delete[] FHeads;
        delete[] FTails;
    }

    void CopyFrom(const HashChains& other)
    {
        FOwning = false;
        Allocate();
        FCount = other.FCount;
        FBucket = other.FBucket;
        FSoughtHash = other.FSoughtHash;
        FSought = other.FSought;
        FWalkOpen = other.FWalkOpen;
        FNode = nullptr;
        for (unsigned b = 0; b < FBuckets; ++b) {
            for (Node* node = other.FHeads[b]; node; node = node->next) {
                Node* copy = new Node{nullptr, node->item, node->hash};
                if (FTails[b])
                    FTails[b]->next = copy;
                else
                    FHeads[b] = copy;
                FTails[b] = copy;
                if (node == other.FNode) FNode = copy;
            }
        }
    }

    unsigned FBuckets;
    Node** FHeads = nullptr;
    Node** FTails = nullptr;
    unsigned FCount = 0;
    bool FOwning = false;
    // The built-in iterator.
    unsigned FBucket = 0;
    Node* FNode = nullptr;
    uint32_t FSoughtHash = 0;
    typename Policy::StoredKey FSought{};
    bool FWalkOpen = false;
    char FKeyBuffer[Policy::KeyBufferSize]{};
};

struct TextKeyPolicy {
    using Item = KeyedItem*;
    using Key = const char*;
    using StoredKey = String;
    static constexpr unsigned KeyBufferSize = 256;
    static const char* KeyOf(Item item, char* buffer) { return item->KeyText(buffer, KeyBufferSize); }
    static uint32_t HashOf(const char* key) { return HashText(key); }
    static void StoreKey(String& stored, const char* key) { stored = key; }
    static bool Matches(Item item, const String& sought, char* buffer);
    static void Dispose(Item item) { delete item; }
};

struct IntKeyPolicy {
    using Item = IntKeyedItem*;
    using Key = long long;
    using StoredKey = long long;
    static constexpr unsigned KeyBufferSize = 1;
    static long long KeyOf(Item item, char*) { return item->IntKey(); }
    static uint32_t HashOf(long long key) { return uint32_t(uint64_t(key) ^ (uint64_t(key) >> 32)); }
    static void StoreKey(long long& stored, long long key) { stored = key; }
    static bool Matches(Item item, long long sought, char*) { return item->IntKey() == sought; }
    static void Dispose(Item item) { delete item; }
};

struct ValuePolicy {
    using Item = intptr_t;
    using Key = intptr_t;
    using StoredKey = intptr_t;
    static constexpr unsigned KeyBufferSize = 1;
    static intptr_t KeyOf(Item item, char*) { return item; }
    static uint32_t HashOf(intptr_t v) { return uint32_t(uint64_t(v) ^ (uint64_t(v) >> 32)); }
    static void StoreKey(intptr_t& stored, intptr_t key) { stored = key; }
    static bool Matches(Item item, intptr_t sought, char*) { return item == sought; }
    // Stored values that are disposed of are C-library blocks.
    static void Dispose(Item item);
};

using Hashtab = HashChains<TextKeyPolicy>;
using IntHashtab = HashChains<IntKeyPolicy>;
using IntPtrHashMultiset = HashChains<ValuePolicy>;

} // namespace dovek5
