#include "sqlparser/Dovekbase/DLList.h"

#include "sqlparser/Dovekbase/ListSort.h"

#include <cstdio>

namespace dovek5 {

DLList::Node::~Node()
{
    if (ownsItem) delete item;
}

DLList::~DLList()
{
    DeleteAll();
}

DLList::Node* DLList::Append(OrvObject* item)
{
    Node* node = new Node;
    node->item = item;
    node->prev = FTail;
    if (FTail)
        FTail->next = node;
    else
        FHead = node;
    FTail = node;
    ++FCount;
    return node;
}

DLList::Node* DLList::InsertBeforeCurrent(OrvObject* item)
{
    Node* before = FCursor.current;
    if (!before) return Append(item);
    Node* node = new Node;
    node->item = item;
    node->next = before;
    node->prev = before->prev;
    if (before->prev)
        before->prev->next = node;
    else
        FHead = node;
    before->prev = node;
    ++FCount;
    return node;
}

void DLList::Unlink(Node* node)
{
    if (node->prev)
        node->prev->next = node->next;
    else
        FHead = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        FTail = node->prev;
    node->prev = node->next = nullptr;
    --FCount;
}

void DLList::Empty(bool deleteItems)
{
    while (Node* node = FHead) {
        node->ownsItem = deleteItems;
        Unlink(node);
        delete node;
    }
    FCursor = Cursor();
}

void DLList::DeleteAll()
{
    Empty(true);
}

void DLList::RemoveAll()
{
    Empty(false);
}

OrvObject* DLList::First()
{
    FCursor.current = FHead;
    FCursor.removed = false;
    return FHead ? FHead->item : nullptr;
}

OrvObject* DLList::Next()
{
    Node* next;
    if (FCursor.removed)
        next = FCursor.nextOfRemoved;
    else
        next = FCursor.current ? FCursor.current->next : FHead;
    FCursor.removed = false;
    FCursor.current = next;
    return next ? next->item : nullptr;
}

bool DLList::RemoveCurrent()
{
    Node* node = FCursor.current;
    if (!node || FCursor.removed) return false;
    FCursor.nextOfRemoved = node->next;
    FCursor.prevOfRemoved = node->prev;
    Unlink(node);
    FCursor.removed = true;
    FCursor.current = nullptr;
    node->ownsItem = true;
    delete node;
    return true;
}

bool DLList::SortLimitAllows(unsigned long count, const char* listKind)
{
    if (count <= SortLimit) return true;
    std::fprintf(stderr, "%s : sort : %lu exceeds limit of %lu items\n", listKind, count, SortLimit);
    return false;
}

void DLList::Sort(int (*compare)(const void*, const void*))
{
    SortListItems(*this, compare, "DLList");
}

} // namespace dovek5
