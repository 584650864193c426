#pragma once
// The process-wide broker of object messages: per root key one message sender and one lock
// manager, plus the application sender and the relay sender that sees every message of every
// other sender.

#include "core/LockManager.h"
#include "core/MessageSender.h"
#include "core/QuilInterfacedObject.h"

#include <vector>

struct IObjectManager : virtual IUnknown {
    ZMR_INTERFACE("{B9F76664-F18A-49C6-831F-36D894B4B078}")
    // The sender of the key, made on first request (the application sender for its own id).
    virtual com::Ptr<IMessageSender> GetMessageSender(const GUID& key) = 0;
    // The lock manager of the key, made on first request.
    virtual com::Ptr<ILockManager> GetLockManager(const GUID& key) = 0;
    virtual com::Ptr<IMessageSender> GetRelaySender() = 0;
    virtual com::Ptr<IMessageSender> GetApplicationSender() = 0;
    virtual void RemoveMessageSender(const GUID& key) = 0;
    virtual void RemoveLockManager(const GUID& key) = 0;
    // Shutdown: cuts the senders' references back to the manager (which keep it alive) and drops
    // every sender, including the two application-wide ones. The lock managers stay.
    virtual void DisconnectSenders() = 0;
};

class TObjectManager : public TQuilInterfacedObject, public IObjectManager {
public:
    TObjectManager();
    ~TObjectManager() override;

    com::Ptr<IMessageSender> GetMessageSender(const GUID& key) override;
    com::Ptr<ILockManager> GetLockManager(const GUID& key) override;
    com::Ptr<IMessageSender> GetRelaySender() override { return FRelaySender; }
    com::Ptr<IMessageSender> GetApplicationSender() override { return FApplicationSender; }
    void RemoveMessageSender(const GUID& key) override;
    void RemoveLockManager(const GUID& key) override;
    void DisconnectSenders() override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<IMessageSender> FApplicationSender;
    com::Ptr<IMessageSender> FRelaySender;
    // In the order made; looked up by identity.
    std::vector<com::Ptr<IMessageSender>> FSenders;
    std::vector<com::Ptr<ILockManager>> FLockManagers;
};

// Set by start-up; released when the program ends.
extern com::Ptr<IObjectManager> GlobalObjectManager;
