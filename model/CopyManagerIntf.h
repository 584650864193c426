#pragma once
// The copy machinery as the roots hand it out: a copy manager serves one copy or paste inside the
// program's trees, an external copy manager one copy to or paste from text, and a transfer wrapper
// carries the copied objects between roots. Their operations belong to the copy subsystem; here
// they are known by their ids, so a root can create them without depending on that subsystem. The
// wrappers' operations declared here are those their script members read and write.

#include "platform/com/Com.h"

struct IQuilBase;
struct IQuilList;

// Called by the copy manager on every object it copies.
struct ICopyExtended : virtual IUnknown {
    ZMR_INTERFACE("{8E94B001-771C-440D-8551-D2C383EC1252}")
    virtual void CompleteCopy(IQuilBase* source, IUnknown* copyManager) = 0;
    virtual void InitCopy() = 0;
    virtual void CompleteCopySimple(IQuilBase* source) = 0;
    virtual bool CanCopy() = 0;
};

struct ICopyManager : virtual IUnknown {
    ZMR_INTERFACE("{FC91BF4C-1014-4D42-A4E4-FB3643F9DEC3}")
};

struct IExternalCopyManager : virtual ICopyManager {
    ZMR_INTERFACE("{02C27A2D-70B7-4B7E-8806-AFC84F71F62E}")
};

// Stand-ins that only need to be handed around may leave these operations out; asking one of them
// then raises rtl::EIntfCastError rather than answering a made-up value.
struct IExternalCopyWrapper : virtual IUnknown {
    ZMR_INTERFACE("{03CA7ECA-AFEC-444F-97A1-4A09C2701E99}")
    // The copied items.
    virtual com::Ptr<IQuilList> GetItems();
    // The id of the root the items were copied from.
    virtual GUID GetWrapperId();
    virtual void SetWrapperId(const GUID& id);
};

// The transfer wrapper of a model: the items come from a model of this model definition.
struct IModelExternalCopyWrapper : virtual IExternalCopyWrapper {
    ZMR_INTERFACE("{73F2025B-302C-4C88-BC66-4129957B4760}")
    virtual GUID GetModelDefId() = 0;
    virtual void SetModelDefId(const GUID& id) = 0;
};

// A copied object that is carried along without being pasted itself (it is the inner object).
struct IExtraInfoWrapper : virtual IUnknown {
    ZMR_INTERFACE("{71983940-5341-40A7-94EA-E4601FE10FBF}")
    virtual com::Ptr<IQuilBase> GetInner() = 0;
    virtual void SetInner(IQuilBase* object) = 0;
};
