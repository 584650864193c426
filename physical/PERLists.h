#pragma once
// The reference lists of physical objects, filed by the object type of what is linked: an object
// joins the list of its type once, and leaves it entirely.

#include "core/QuilList.h"
#include "model/Base.h"

#include <QString>

#include <cstdint>
#include <initializer_list>

// A new empty framework list of that name.
com::Ptr<IQuilList> NewPERList(const QString& name);

struct TTypedList {
    std::int32_t ObjectType;
    IQuilList* List;
};

// The list that takes objects of the object's type; nil when none does.
IQuilList* ListForType(std::initializer_list<TTypedList> lists, IQuilBase* object);
// Adds the object unless the list holds it already.
void AddOnce(IQuilList* list, IUnknown* object);
// Removes every entry of the object.
void RemoveAll(IQuilList* list, IUnknown* object);
// Empties target and fills it with the items of source (the same objects).
void ReplaceItems(IQuilList* target, IQuilList* source);

// Entry index of an object's single references; nil when the entry is empty or beyond the list.
com::Ptr<IUnknown> PERSlotOf(IQuilList* entries, int index);
template <class I> com::Ptr<I> PERSlotAs(IQuilList* entries, int index)
{
    return com::Query<I>(PERSlotOf(entries, index));
}
void PutPERSlot(IQuilList* entries, int index, IUnknown* object);
// The item of a list as I; nil outside the list.
template <class I> com::Ptr<I> ItemAs(IQuilList* list, int index)
{
    if (!list || index < 0 || index >= list->GetCount()) return nullptr;
    return com::Query<I>(list->Get(index));
}
// Hands a new child to the object index of its root (nothing outside a root).
void RegisterInRoot(IQuilBase* child);
// The object's id; the null GUID for nil.
GUID IdOf(IUnknown* object);
// Both objects are set and have the same id.
bool SameObject(IUnknown* a, IUnknown* b);
// An information message of the model's checks in the application's log.
void LogPERInformation(const QString& text);
