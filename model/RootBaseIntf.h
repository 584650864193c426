#pragma once
// The face of a root of an object tree that its objects, the history and the edit objects use: the
// consolidation-error flag, the name display mode, the index of the tree's objects, the modified
// state flag, the dispatch of object messages, the message sender and the lock service.

#include "core/LockManager.h"
#include "core/MessageSender.h"
#include "model/Base.h"

#include <QString>

#include <cstdint>

// A root that indexes its objects by id: told when an object of its tree takes another id, so that
// the index keeps finding it.
struct IObjectIdIndex : virtual IUnknown {
    ZMR_INTERFACE("{8B1F4C27-3D6E-4A90-B5C2-7E09D1A3F468}")
    virtual void ObjectIdChanged(IQuilBase* object, const GUID& oldId) = 0;
};

struct IQuilRootBase : virtual IQuilBase {
    ZMR_INTERFACE("{166DCEC4-B339-4C3B-8173-1EFB2CECB20F}")
    // Set when a reference was not found while consolidating after loading.
    virtual bool GetConsolidationFailed() = 0;
    virtual void SetConsolidationFailed(bool failed) = 0;
    // Logical names are shown exactly when the root integer is 0; false stores 1.
    virtual bool IsLogicalNames() = 0;
    virtual void SetLogicalNames(bool logical) = 0;
    // Called by the removal of every object of the tree.
    virtual void UnindexObject(IQuilBase* object) = 0;
    // 1: modified.
    virtual void SetStateFlag(std::uint8_t flag) = 0;
    virtual std::uint8_t GetStateFlag() = 0;
    // The key under which the object manager keeps the root's message sender and lock service.
    virtual GUID GetSenderKey() = 0;
    // The root's hook, then the broadcast to the sinks of its message sender.
    virtual void DispatchObjectMessage(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                                       const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                                       std::int32_t parameter) = 0;
    // Nil: the root's messages reach its hook only.
    virtual com::Ptr<IMessageSender> GetMessageSender() = 0;
    // Despite the name: the lock service of the tree; nil when there is none.
    virtual com::Ptr<ILockManager> QueryMessageSender() = 0;
    virtual QString NameHook(const QString& argument) = 0;
    virtual std::int32_t GetRootInteger() = 0;
    virtual void SetRootInteger(std::int32_t value) = 0;
};
