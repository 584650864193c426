#pragma once
// The places where the scripting object model calls into parts of the system that are built on top
// of it. Each is filled once at start-up by the part that provides it; while one is empty, the
// operations that need it answer as described at each hook.

#include "platform/com/Com.h"
#include "platform/com/Dispatch.h"
#include "scripting/QuilAOVariant.h"

#include <QString>

#include <cstdint>

struct IAbstractQuilAOClassDef;
struct IClassDefStruct;
struct ICallBack;
struct IQuilAOExt;
struct IQuilAOExternalSource;
struct IQuilBaseCore;
class TQuilAO;
class TQuilAOFactory;
class TQuilAOWrapper;

struct TQuilAOHooks {
    // Makes the external source of a member: kind 405 (getter), 406 (setter) or 407 (body), with
    // owner as the owning member. Empty: members create no sources.
    com::Ptr<IQuilAOExternalSource> (*CreateExternalSource)(std::int32_t kind,
                                                            IQuilBaseCore* owner) = nullptr;
    // Makes a class-definition structure filled from the object. Empty: CreateClassDefStruct
    // answers nil.
    com::Ptr<IClassDefStruct> (*CreateClassDefStruct)(IQuilAOExt* object) = nullptr;
    // Runs one member call on a worker thread and hands the outcome to callback on the main thread;
    // answers the thread id. callKind is 0 for a function, 1 for a procedure. Empty: the calls in
    // a thread raise EQuilInternalException.
    std::int32_t (*StartMethodThread)(TQuilAO* target, const QString& name, const TQuilAOVariantList& params,
                                      ICallBack* callback, std::int32_t callKind) = nullptr;
    // Makes the script proxy that answers a wrapper's dispatch. Empty: AttachWrapperProxy leaves the
    // wrapper without proxy.
    com::Ptr<IDispatch> (*CreateWrapperProxy)(TQuilAOWrapper* wrapper) = nullptr;
    // Has the base-template manager build a class's template and make it the class definition's
    // definition source. Empty: LoadBaseTemplates does nothing.
    void (*LoadBaseTemplates)(IAbstractQuilAOClassDef* classDef, const QString& name) = nullptr;
    // Makes the script object of a class ("ClassDefinition") for a new factory; answers nil for the
    // factory of that script object itself. Empty: factories have none.
    com::Ptr<IDispatch> (*CreateClassDefinition)(TQuilAOFactory* factory) = nullptr;
    // The name of the owner of an object that defines an external member, and the name of a
    // package. Empty: the report names nothing for them.
    QString (*OwnerNameOf)(IUnknown* ownerObject) = nullptr;
    QString (*PackageNameOf)(IUnknown* package) = nullptr;
};

TQuilAOHooks& QuilAOHooks();
