#pragma once
// Start-up of the logical model kind: the logical model definition in the package manager's
// prototype list (4001), and the model class (4003) with the application's model classes.

#include "platform/com/Com.h"

struct IQuilBase;
struct IModelDef;
struct IUnknown;

// Registers the model definition class with the package manager's prototypes (nothing without a
// package manager).
void RegisterLogicalPrototypes(IUnknown* packageManager);
// A new logical model owned by owner (the application), on the definition when one is given.
com::Ptr<IQuilBase> CreateLogicalModel(IQuilBase* owner, const QByteArray& className, IModelDef* modelDef);
