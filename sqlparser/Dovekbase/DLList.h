#pragma once
// The doubly linked list of the library. It holds pointers to objects with a virtual destructor and
// walks through one cursor of its own, which survives the removal of the node it stands on. Appended
// items belong to the list: DeleteAll, RemoveCurrent and the destructor delete them; RemoveAll and
// Sort keep them.

#include "sqlparser/Dovekbase/OrvObject.h"

namespace dovek5 {

class DLList : public OrvObject {
public:
    // Lists of this many items or more are not sorted.
    static constexpr unsigned long SortLimit = 0x3FFFFFFF;

    class Node {
    public:
        virtual ~Node();
        Node* prev = nullptr;
        Node* next = nullptr;
        OrvObject* item = nullptr;
        bool ownsItem = true;
    };

    DLList() = default;
    ~DLList() override;
    DLList(const DLList&) = delete;
    DLList& operator=(const DLList&) = delete;

    Node* Append(OrvObject* item);
    // Before the cursor's node; at the tail when the cursor stands on none.
    Node* InsertBeforeCurrent(OrvObject* item);
    void DeleteAll();
    void RemoveAll();

    OrvObject* First();
    // The item after the cursor (the first when the cursor stands on no node); null at the end.
    OrvObject* Next();
    OrvObject* Current() const { return FCursor.current ? FCursor.current->item : nullptr; }
    bool RemoveCurrent();

    unsigned Count() const { return FCount; }
    Node* Head() const { return FHead; }
    Node* Tail() const { return FTail; }

    // Unstable quick sort; compare receives pointers to two item pointers.
    void Sort(int (*compare)(const void*, const void*));
    // False, with the message on the error stream, for a list too long to sort.
    static bool SortLimitAllows(unsigned long count, const char* listKind);

private:
    void Unlink(Node* node);
    void Empty(bool deleteItems);

    Node* FHead = nullptr;
    Node* FTail = nullptr;
    unsigned FCount = 0;
    struct Cursor {
        Node* current = nullptr;
        bool removed = false;
        Node* nextOfRemoved = nullptr;
        Node* prevOfRemoved = nullptr;
    } FCursor;
};

// A list whose items are all of one type.
template <class T> class DLListOf : public DLList {
public:
    Node* Append(T* item) { return DLList::Append(item); }
    T* First() { return static_cast<T*>(DLList::First()); }
    T* Next() { return static_cast<T*>(DLList::Next()); }
    T* Current() const { return static_cast<T*>(DLList::Current()); }
    static T* ItemOf(const Node* node) { return static_cast<T*>(node->item); }
};

} // namespace dovek5
