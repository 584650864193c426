#include "model/BaseLock.h"
#include "model/Base.h"
#include "model/RootBaseIntf.h"

#include "core/LockManager.h"
#include "core/MessageSender.h"

namespace {

constexpr std::uint8_t kEditLock = 2;
constexpr std::uint8_t kBeginTransaction = 14;
constexpr std::uint8_t kEndTransaction = 15;
constexpr std::uint8_t kLocked = 4;
constexpr std::uint8_t kUnlocked = 9;

// The root's lock service, message sender and history. Without a root that has a lock service
// Locks is nil.
struct RootServices {
    com::Ptr<ILockManager> Locks;
    com::Ptr<IMessageSender> Sender;
    com::Ptr<IHistoryManager> History;
};

RootServices ServicesOf(IQuilBase* root)
{
    RootServices services;
    const auto rootBase = com::Query<IQuilRootBase>(root);
    if (!rootBase) return services;
    services.Locks = rootBase->QueryMessageSender();
    if (!services.Locks) return services;
    services.Sender = rootBase->GetMessageSender();
    if (const auto internal = com::Query<_IQuilBaseInternal>(root))
        services.History = internal->GetHistoryManager();
    return services;
}

// Kinds 14, kind and 15 under a fresh transaction; the transaction is closed even when the
// object's message fails.
void SendLockMessages(IMessageSender* sender, IQuilBase* object, std::uint8_t kind)
{
    if (!sender) return;
    const GUID transaction = com::CreateGuid();
    const GUID none = com::NullGuid;
    sender->ObjectMessage(none, none, none, transaction, 0, kBeginTransaction, 0);
    const auto owner = object->GetOwner();
    try {
        sender->ObjectMessage(none, object->GetId(), owner ? owner->GetId() : none, transaction,
                              object->GetObjectType(), kind, 0);
    } catch (...) {
        sender->ObjectMessage(none, none, none, transaction, 0, kEndTransaction, 0);
        throw;
    }
    sender->ObjectMessage(none, none, none, transaction, 0, kEndTransaction, 0);
}

} // namespace

GUID TBase::ScriptLockerId()
{
    static const GUID id = GUID(QStringLiteral("{D35C68C4-01DE-42A3-8745-A0BF6FC9D63F}"));
    return id;
}

bool TBase::LockFor(const GUID& locker)
{
    if (locker == com::NullGuid) return false;
    const auto services = ServicesOf(GetRoot().get());
    if (!services.Locks) return false;
    const GUID id = GetId();
    // Checked before the step opens, so a refused lock leaves no step behind.
    if (services.Locks->IsObjectLocked(id)) return false;
    if (services.History) services.History->BeginStep(com::NullGuid, QString());
    services.Locks->LockObject(id, locker, com::NullGuid, kEditLock);
    try {
        BeforeChange(2);
    } catch (...) {
        services.Locks->UnlockObject(id, locker);
        if (services.History) services.History->CancelStep();
        throw;
    }
    SendLockMessages(services.Sender.get(), Self(), kLocked);
    return true;
}

bool TBase::UnLockFor(const GUID& locker)
{
    if (locker == com::NullGuid) return false;
    const auto services = ServicesOf(GetRoot().get());
    if (!services.Locks) return false;
    const GUID id = GetId();
    // Only the holder releases; a lock of another locker is left alone and no step is closed.
    if (services.Locks->GetLockKind(id, locker) == 0) return false;
    services.Locks->UnlockObject(id, locker);
    const bool released = !services.Locks->IsObjectLocked(id);
    try {
        SendLockMessages(services.Sender.get(), Self(), kUnlocked);
    } catch (...) {
        if (services.History) services.History->EndStep();
        throw;
    }
    if (services.History) services.History->EndStep();
    return released;
}
