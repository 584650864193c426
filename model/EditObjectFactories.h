#pragma once
// Edit objects (the working copies behind every property dialog) live above the model, in
// editing/ and in the edit folders of the model kinds, yet the model and the project hand them out.
// Those folders register one factory per object type at start-up, and the model looks them up
// here:
//
//     // editing/: the note edit object for models of every kind
//     RegisterEditObjectFactory(0, 1001, [](IQuilBase* root, IQuilBase* object) { ... });
//     // physical/: its own verificator edit object, used by physical models only
//     RegisterEditObjectFactory(101, 1043, ...);
//
// A factory registered for a model kind (TModel::GetModelKind: 101 physical, 102 logical, 103
// metamodel) serves models of that kind and wins over one registered for kind 0, which serves every
// model (and projects, which have no kind). Registering an empty factory removes the entry.
// Registration happens on the GUI thread before any model is opened; the look-ups take no lock.

#include "platform/com/Com.h"

#include <cstdint>
#include <functional>

struct IQuilBase;
struct IQuilList;

// An edit object for one object of a root (a model or a project); nil when it has none.
using TEditObjectFactory = std::function<com::Ptr<IUnknown>(IQuilBase* root, IQuilBase* object)>;
// A list edit object over a list of objects whose owner is owner; nil when it has none.
using TListEditObjectFactory = std::function<com::Ptr<IUnknown>(IQuilBase* owner, IQuilList* list)>;

void RegisterEditObjectFactory(std::int32_t modelKind, std::int32_t objectType, TEditObjectFactory factory);
void RegisterListEditObjectFactory(std::int32_t modelKind, std::int32_t itemType,
                                   TListEditObjectFactory factory);

// The edit object of the factory for the object's type (the kind's own, else kind 0's); nil when
// no factory is registered or object is nil.
com::Ptr<IUnknown> CreateRegisteredEditObject(std::int32_t modelKind, IQuilBase* root, IQuilBase* object);
com::Ptr<IUnknown> CreateRegisteredListEditObject(std::int32_t modelKind, std::int32_t itemType,
                                                  IQuilBase* owner, IQuilList* list);

// What the model offers the explorer, the designers and the forms (TModel implements it).
struct IModelEditObjects : virtual IUnknown {
    ZMR_INTERFACE("{3F0B6E52-8C1D-4A7E-9D25-6B4E1C7A0F38}")
    // The edit object that suits the type of the object with that id; nil when no object has the id
    // or its type has no edit object.
    virtual com::Ptr<IUnknown> CreateEditObjectById(const GUID& id) = 0;
    // The list edit objects over the model's categories and to-do items, and the title's edit object.
    virtual com::Ptr<IUnknown> CreateCategoriesEditObject() = 0;
    virtual com::Ptr<IUnknown> CreateToDoItemsEditObject() = 0;
    virtual com::Ptr<IUnknown> CreateModelTitleEditObject() = 0;
};
