#pragma once
// The registration of the physical structure: which class serves each physical object type (the
// model creates its children and copies are made from it), the edit objects of the physical model
// by object type, and the start-up step that makes the package manager load physical database
// definitions. The physical kinds that later units build add their classes here, at start-up,
// before any model is made:
//
//     RegisterPERClass(PERObjectType::Entity, &BaseClassOf<TPEREntity>());

#include "model/Base.h"

#include <cstdint>

struct IModelDef;
struct IQuilList;

// The class registered for a physical object type; nil when no class serves it (yet).
const TBaseClass* PERClassOf(std::int32_t objectType);
// Registers (or, with nil, removes) the class of an object type.
void RegisterPERClass(std::int32_t objectType, const TBaseClass* cls);

// The database type of a model definition (1 the DB2 family, 15 SQLite); 0 when it names none.
std::int32_t DatabaseTypeOfDefinition(IModelDef* definition);

// An edit object over a list of the model (a list edit object for entities, domains...).
using TPEREditObjectCreator = com::Ptr<IUnknown> (*)(IQuilBase* model, IQuilList* list);
TPEREditObjectCreator PEREditObjectCreatorOf(std::int32_t objectType);
void RegisterPEREditObject(std::int32_t objectType, TPEREditObjectCreator creator);

// The start-up step: the classes of this unit, and TPERDatabaseDef as the model definition of
// object type 2022 with the global package manager's prototypes (once per manager).
void RegisterPhysicalStructures();
