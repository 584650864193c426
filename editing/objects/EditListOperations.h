#pragma once
// Operations on working lists that need no edit object: reading items, keeping ordinals, moving
// items and comparing references. Working copies carry the ids of their originals, so every
// look-up between a working list and its original list is by id.

#include "platform/com/Com.h"

#include <cstdint>

struct IQuilBase;
struct IQuilBaseEditable;
struct IQuilList;

// The item at index as the editable face of a model object; nil for other items.
com::Ptr<IQuilBaseEditable> EditableAt(IQuilList* list, int index);
com::Ptr<IQuilBase> BaseAt(IQuilList* list, int index);
// The item with that id; nil when the list (or the item) is missing.
com::Ptr<IQuilBaseEditable> EditableById(IQuilList* list, const GUID& id);
com::Ptr<IQuilBase> BaseById(IQuilList* list, const GUID& id);

// Ordinals 1, 2, 3... in list order; items in states 3, 4 and 5 are skipped and keep theirs.
void RenumberLiveItems(IQuilList* list);
// Every working item that is neither new nor read-only takes its original's ordinal; then the
// working list is sorted.
void CopyOrderFromOriginals(IQuilList* workingList, IQuilList* originalList);

// Moves the item with the id by places in an ordered list: the list is renumbered 1..n, the item
// takes the ordinal at the target and the items between shift by one, then the list is sorted.
// Answers places when the item moved, 0 when the id is not there or the target is outside.
std::int32_t MoveListItemBy(const GUID& id, IQuilList* list, std::int32_t places);
// Moves a working-list item past its neighbours by swapping ordinals, counting only live neighbours
// as places; answers the signed number of swaps.
std::int32_t MoveEditListItemBy(const GUID& id, IQuilList* list, std::int32_t places);

// Whether two references point at different objects (one missing and the other not counts).
bool ReferencesDiffer(IQuilBase* a, IQuilBase* b);
// Whether two references point at the same object (both missing counts).
bool SameReference(IQuilBase* a, IQuilBase* b);

// Every item lets go of its references, or of its whole owned tree; the list is emptied.
void ReleaseItemReferences(IQuilList* list);
void ReleaseItemTrees(IQuilList* list);

// For a wrapper item: the first working item that wraps the same object; it takes object's id.
// Nil when object wraps nothing or no working item wraps the same.
com::Ptr<IQuilBaseEditable> FindWrapperItem(IQuilBase* object, IQuilList* workingList);
// The first wrapper item of the list that wraps the object with that id; items marked removed are
// skipped unless includeRemoved.
com::Ptr<IQuilBaseEditable> FindWrapperInList(const GUID& wrappedId, IQuilList* list, bool includeRemoved);
