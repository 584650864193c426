#pragma once
// The singly linked list of the library: like DLList, it holds pointers to objects with a virtual
// destructor, owns what it appends and walks through one cursor of its own.

#include "sqlparser/Dovekbase/OrvObject.h"

namespace dovek5 {

class SLList : public OrvObject {
public:
    class Node {
    public:
        virtual ~Node();
        Node* next = nullptr;
        OrvObject* item = nullptr;
        bool ownsItem = true;
    };

    SLList() = default;
    ~SLList() override;
    SLList(const SLList&) = delete;
    SLList& operator=(const SLList&) = delete;

    void Append(OrvObject* item);
    void DeleteAll();
    // Empties the list and leaves the items to the caller.
    void RemoveAll();
    OrvObject* First();
    OrvObject* Next();
    unsigned Count() const { return FCount; }
    Node* Head() const { return FHead; }
    // Unstable quick sort; compare receives pointers to two item pointers.
    void Sort(int (*compare)(const void*, const void*));

private:
    void Empty(bool deleteItems);

    Node* FHead = nullptr;
    Node* FTail = nullptr;
    unsigned FCount = 0;
    Node* FCurrent = nullptr;
};

} // namespace dovek5
