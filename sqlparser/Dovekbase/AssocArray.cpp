#include "sqlparser/Dovekbase/AssocArray.h"

namespace dovek5 {

AssocArray::~AssocArray()
{
    DeleteAll();
}

AssocArray::Node* AssocArray::Add(String* value, unsigned key)
{
    const unsigned b = key % Buckets;
    Node* node = new Node{FTails[b], nullptr, value, key};
    if (FTails[b])
        FTails[b]->next = node;
    else
        FHeads[b] = node;
    FTails[b] = node;
    ++FCount;
    return node;
}

String* AssocArray::Find(unsigned key)
{
    FBucket = key % Buckets;
    for (FNode = FHeads[FBucket]; FNode; FNode = FNode->next)
        if (FNode->key == key) return FNode->value;
    return nullptr;
}

bool AssocArray::Remove(unsigned key)
{
    if (!Find(key)) return false;
    Node* node = FNode;
    const unsigned b = key % Buckets;
    if (node->prev)
        node->prev->next = node->next;
    else
        FHeads[b] = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        FTails[b] = node->prev;
    delete node;
    FNode = nullptr;
    --FCount;
    return true;
}

void AssocArray::DeleteAll()
{
    for (unsigned b = 0; b < Buckets; ++b) {
        for (Node* node = FHeads[b]; node;) {
            Node* next = node->next;
            delete node;
            node = next;
        }
        FHeads[b] = FTails[b] = nullptr;
    }
    FCount = 0;
    FNode = nullptr;
}

unsigned AssocArray::First()
{
    FNode = nullptr;
    for (FBucket = 0; FBucket < Buckets; ++FBucket) {
        if (FHeads[FBucket]) {
            FNode = FHeads[FBucket];
            return FNode->key;
        }
    }
    return 0;
}

unsigned AssocArray::Next()
{
    if (!FNode) return 0;
    if (FNode->next) {
        FNode = FNode->next;
        return FNode->key;
    }
    for (++FBucket; FBucket < Buckets; ++FBucket) {
        if (FHeads[FBucket]) {
            FNode = FHeads[FBucket];
            return FNode->key;
        }
    }
    FNode = nullptr;
    return 0;
}

} // namespace dovek5
