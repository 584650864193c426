#pragma once
// The base of every object that heads a tree of model objects (models, projects, the package
// manager, the gallery). Every object of the tree reports its changes here (NotifyRoot); the root
// runs its hook on each object message and then broadcasts it through its message sender to the
// edit objects, views and listeners connected there. The root also keeps its GUID, the modified
// state flag, the name display mode and the consolidation-error flag, answers the lock service of
// its tree and creates the copy managers and transfer wrappers of copy and paste.
//
// A concrete root supplies its message sender, usually the object manager's sender for its key:
//
//     com::Ptr<IMessageSender> GetMessageSender() override
//     {
//         return GlobalObjectManager->GetMessageSender(GetSenderKey());
//     }

#include "core/LockManager.h"
#include "core/MessageSender.h"
#include "model/Base.h"
#include "model/BaseLock.h"
#include "model/CopyManagerIntf.h"
#include "model/RootBaseIntf.h"

#include <QString>

#include <cstdint>

// Broadcasts an object message through the root's message sender, without the root's hook.
struct IMessageBroadcast : virtual IUnknown {
    ZMR_INTERFACE("{E51EAD99-9A60-477C-9029-4D3188F0268A}")
    virtual void BroadcastMessage(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                                  const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                                  std::int32_t parameter) = 0;
};

// The copy machinery of a root.
struct IRootCopySupport : virtual IUnknown {
    ZMR_INTERFACE("{1DF16671-9046-45BE-BD3B-E5EEEABFA567}")
    virtual com::Ptr<IExternalCopyWrapper> CreateExternalCopyWrapper(IQuilBase* source, IUnknown* data) = 0;
    virtual com::Ptr<ICopyManager> CreateCopyManager() = 0;
    virtual com::Ptr<IExternalCopyManager> CreateExternalCopyManager() = 0;
};

// Object-message kinds of the model base and the history. The sender of a message from an object is
// the null GUID; so is its transaction outside undo and redo.
namespace ObjectMessageKind {
constexpr std::uint8_t Refresh = 0;  // after an undone or redone display change
constexpr std::uint8_t Created = 6;  // created, re-inserted by undo/redo, or a link created
constexpr std::uint8_t Removed = 7;  // removal finished
constexpr std::uint8_t Removing = 8; // removal starts
constexpr std::uint8_t Changed = 9;  // properties changed by undo/redo
constexpr std::uint8_t BeginTransaction = 14;
constexpr std::uint8_t EndTransaction = 15;
constexpr std::uint8_t Moved = 21; // moved to another owner by undo/redo
} // namespace ObjectMessageKind

// Parameters that undo and redo send; messages from objects carry 0.
namespace ObjectMessageParameter {
constexpr std::int32_t RestoredChange = 118;
constexpr std::int32_t UndoneMove = 119;
constexpr std::int32_t RedoneMove = 120;
} // namespace ObjectMessageParameter

class TRootBase : public TBase,
                  public virtual IMessageBroadcast,
                  public virtual IRootCopySupport,
                  public virtual IQuilRootBase,
                  public virtual IQuilRootSenderKey {
public:
    TRootBase(IQuilBase* owner, const QByteArray& scriptClassName);

    // --- TBase overrides ---
    GUID GetRootGuid() override { return FRootGuid; }
    void SetRootGuid(const GUID& id) override { FRootGuid = id; }
    // Sets the history busy first, so that removing the whole tree records nothing.
    void Remove(IQuilBase* sender) override;
    com::Ptr<IQuilBase> GetRoot() override { return com::Ptr<IQuilBase>(Self()); }
    // Also takes the name display mode of a source root.
    void CopyAllProperties(IQuilBase* source) override;
    std::int64_t GetInstanceSize() override { return sizeof(TRootBase); }

    // --- the root's own operations ---
    bool GetConsolidationFailed() override { return FConsolidationFailed; }
    void SetConsolidationFailed(bool failed) override { FConsolidationFailed = failed; }
    bool IsLogicalNames() override { return FRootInteger == 0; }
    void SetLogicalNames(bool logical) override { FRootInteger = logical ? 0 : 1; }
    // Models drop the object from their index of all objects.
    void UnindexObject(IQuilBase* object) override {}
    // Runs StateFlagChanged when the value changes. 1: modified.
    void SetStateFlag(std::uint8_t flag) override;
    std::uint8_t GetStateFlag() override { return FStateFlag; }
    virtual void StateFlagChanged() {}
    // The application's key; models answer a key of their own.
    GUID GetSenderKey() override;
    // The hook, then the broadcast.
    void DispatchObjectMessage(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                               const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                               std::int32_t parameter) override;
    // Runs for every object message before it is broadcast.
    virtual void HandleObjectMessage(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                                     const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                                     std::int32_t parameter)
    {
    }
    void BroadcastMessage(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                          const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                          std::int32_t parameter) override;
    // Each concrete root supplies its sender; nil: the root's messages reach its hook only.
    com::Ptr<IMessageSender> GetMessageSender() override = 0;
    // The object manager's lock manager for the sender key. Nil without an object manager.
    com::Ptr<ILockManager> QueryMessageSender() override;
    // Models answer a text of their own.
    QString NameHook(const QString& argument) override { return QString(); }
    std::int32_t GetRootInteger() override { return FRootInteger; }
    void SetRootInteger(std::int32_t value) override { FRootInteger = value; }

    // --- copy support ---
    com::Ptr<IExternalCopyWrapper> CreateExternalCopyWrapper(IQuilBase* source, IUnknown* data) override;
    com::Ptr<ICopyManager> CreateCopyManager() override;
    com::Ptr<IExternalCopyManager> CreateExternalCopyManager() override;

protected:
    void* GetInterface(const IID& iid) override;

    GUID FRootGuid;
    std::int32_t FRootInteger = 0;
    bool FConsolidationFailed = false;
    std::uint8_t FStateFlag = 0;
};

// Name functions of the models.

// base followed by the first number from 1 up whose name the list does not hold (exact names).
QString MakeUniqueName(const QString& base, IQuilList* list);
// Index of the first item other than the one with id whose display name is name (exact); -1.
// The display name is the caption for items that offer captions and take part in naming
// conventions (or are generable model objects); otherwise the name.
int FindOtherWithName(const QString& name, IQuilList* list, const GUID& id);
// name, or its text part followed by the next free number after its trailing number, such that no
// other item of the list has it as display name.
QString MakeUniqueNameExcept(const QString& name, IQuilList* list, const GUID& id);
