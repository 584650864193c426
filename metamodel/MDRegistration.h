#pragma once
// Start-up of the metamodel kind: the metamodel definition in the package manager's prototype list
// (3004), the model class (3013) for the application, and the small services beside the factories.

#include "metamodel/MDIntf.h"
#include "platform/com/Com.h"

struct IModelDef;
struct IUnknown;

// Registers the metamodel definition class with the package manager's prototypes (nothing without a
// package manager) and lets new metamodels refer to its packages.
void RegisterMetamodelPrototypes(IUnknown* packageManager);
// A new metamodel owned by owner, on the definition when one is given.
com::Ptr<IQuilBase> CreateMetamodel(IQuilBase* owner, const QByteArray& className, IModelDef* modelDef);
// The same for a package metamodel (3001), which synchronises with its package on save and load.
com::Ptr<IQuilBase> CreatePackageMetamodelObject(IQuilBase* owner, const QByteArray& className,
                                                 IModelDef* modelDef);
// The name of the script that implements a member of the class: "My" and the class name for a
// member of the user's package, else the class name; "_2", "_3" ... added while a script of that
// name belongs to another package.
QString ScriptNameForMember(const QString& className, IMDMember* member, const GUID& userPackageId);
