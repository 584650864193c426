#include "sqlparser/Dovekbase/SLList.h"

#include "sqlparser/Dovekbase/ListSort.h"

namespace dovek5 {

SLList::Node::~Node()
{
    if (ownsItem) delete item;
}

SLList::~SLList()
{
    DeleteAll();
}

void SLList::Append(OrvObject* item)
{
    Node* node = new Node;
    node->item = item;
    if (FTail)
        FTail->next = node;
    else
        FHead = node;
    FTail = node;
    ++FCount;
}

void SLList::Empty(bool deleteItems)
{
    while (Node* node = FHead) {
        FHead = node->next;
        node->ownsItem = deleteItems;
        delete node;
    }
    FTail = nullptr;
    FCurrent = nullptr;
    FCount = 0;
}

void SLList::DeleteAll()
{
    Empty(true);
}

void SLList::RemoveAll()
{
    Empty(false);
}

OrvObject* SLList::First()
{
    FCurrent = FHead;
    return FCurrent ? FCurrent->item : nullptr;
}

OrvObject* SLList::Next()
{
    FCurrent = FCurrent ? FCurrent->next : FHead;
    return FCurrent ? FCurrent->item : nullptr;
}

void SLList::Sort(int (*compare)(const void*, const void*))
{
    SortListItems(*this, compare, "SLList");
}

} // namespace dovek5
