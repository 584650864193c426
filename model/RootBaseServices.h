#pragma once
// What the roots of object trees need of the subsystems above the model base: the sender key of
// the running application instance and the makers of the copy machinery. Each is filled once at
// start-up by the subsystem that provides it; while one is empty, the root answers as noted.

#include "platform/com/Com.h"

struct IQuilBase;
struct ICopyManager;
struct IExternalCopyManager;
struct IExternalCopyWrapper;

struct TRootBaseServices {
    // The application object's sender key. Empty: the key of the object manager's application
    // sender, or the null GUID without an object manager.
    GUID (*GetApplicationSenderKey)() = nullptr;
    // A new copy manager / external copy manager for the root. Empty: the built-in ones.
    com::Ptr<ICopyManager> (*CreateCopyManager)(IQuilBase* root) = nullptr;
    com::Ptr<IExternalCopyManager> (*CreateExternalCopyManager)(IQuilBase* root) = nullptr;
    // A new transfer wrapper for the source object and the data object. Empty: the built-in one
    // (models: the model's transfer wrapper).
    com::Ptr<IExternalCopyWrapper> (*CreateExternalCopyWrapper)(IQuilBase* source, IUnknown* data) = nullptr;
};

TRootBaseServices& RootBaseServices();
