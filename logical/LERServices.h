#pragma once
// What the logical model needs of the subsystems above it: the edit objects of the logical
// dialogs (editing layer), the classes of the first-generation verificator (verification engine),
// of the convertor's object-type selection (conversion engine) and of a data type's conversion
// entry (conversion rules), and the logical-model settings. Each subsystem fills its entries at
// start-up; until then the model raises a clear "not available" error, except where noted.

#include "platform/com/Com.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

struct IQuilBase;
struct IQuilList;
struct TBaseClass;

// What an edit object is made for: one object, a list of objects, the objects of a workspace, the
// completion of a selection, the links among a selection.
enum class TLEREditObjectKind : std::uint8_t {
    Single,
    List,
    WorkSpaceObjects,
    CompleteObjects,
    CompleteLinks
};

struct TLEREditObjectRequest {
    // The class the dialogs expect ("TLEREntityEditObject" ...).
    QByteArray ClassName;
    IQuilBase* Model = nullptr;
    // The edited object and its owner (single edit objects); nil otherwise.
    IQuilBase* Object = nullptr;
    IQuilBase* Owner = nullptr;
    // The list a single edit object navigates over, or the list a list edit object edits; for
    // complete-links edit objects the selected objects.
    IQuilList* List = nullptr;
    // The designer a workspace-objects edit list works for; nil otherwise.
    IUnknown* Designer = nullptr;
};

using TLEREditObjectFactory = com::Ptr<IUnknown> (*)(const TLEREditObjectRequest& request);

// The editing layer registers its factories by the object type edited (the item type of a list,
// 4501 for a workspace's objects, 4003 for completion) and kind; a later registration replaces an
// earlier one, nil removes it.
void RegisterLEREditObject(std::int32_t objectType, TLEREditObjectKind kind, TLEREditObjectFactory factory);
// The edit object for the request; raises EQuilException "The edit object <class> is not available
// in this version." when none is registered.
com::Ptr<IUnknown> CreateLEREditObject(std::int32_t objectType, TLEREditObjectKind kind,
                                       const TLEREditObjectRequest& request);

// Classes of logical object types that live in other subsystems (4017, 28021, 1040).
void RegisterLERObjectClass(std::int32_t objectType, const TBaseClass* cls);
// Nil when none is registered.
const TBaseClass* FindLERObjectClass(std::int32_t objectType);

struct TLERServices {
    // The logical-model settings' NamesDisplayMode. Empty: 0.
    std::int32_t (*NamesDisplayMode)() = nullptr;
};

TLERServices& LERServices();
