#pragma once
// A small associative array from unsigned keys to Strings over 31 fixed buckets. Duplicate keys stay
// side by side; the array never deletes its values. Iteration returns keys, so a key of 0 ends it.

namespace dovek5 {

class String;

class AssocArray {
public:
    static constexpr unsigned Buckets = 31;

    struct Node {
        Node* prev;
        Node* next;
        String* value;
        unsigned key;
    };

    AssocArray() = default;
    ~AssocArray();
    AssocArray(const AssocArray&) = delete;
    AssocArray& operator=(const AssocArray&) = delete;

    Node* Add(String* value, unsigned key);
    String* Find(unsigned key);
    bool Remove(unsigned key);
    void DeleteAll();
    unsigned First();
    unsigned Next();
    unsigned Count() const { return FCount; }

private:
    Node* FHeads[Buckets] = {};
    Node* FTails[Buckets] = {};
    unsigned FCount = 0;
    unsigned FBucket = 0;
    Node* FNode = nullptr;
};

} // namespace dovek5
