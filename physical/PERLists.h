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
