#include "core/ObjectManager.h"

com::Ptr<IObjectManager> GlobalObjectManager;

TObjectManager::TObjectManager()
{
    // The count is 1 while constructors run, so handing out our own interface here is safe.
    FApplicationSender = Create<TMessageSender>(false);
    FApplicationSender->SetObjectManager(static_cast<IObjectManager*>(this));
    FRelaySender = Create<TMessageSender>(true);
    FRelaySender->SetObjectManager(static_cast<IObjectManager*>(this));
}

TObjectManager::~TObjectManager()
{
    DebugTrace("TObjectManager.Destroy");
}

void* TObjectManager::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IObjectManager>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

com::Ptr<IMessageSender> TObjectManager::GetMessageSender(const GUID& key)
{
    if (FApplicationSender && key == FApplicationSender->GetId()) return FApplicationSender;
    for (const auto& sender : FSenders)
        if (sender->GetId() == key) return sender;
    com::Ptr<IMessageSender> sender = Create<TMessageSender>(false);
    sender->SetObjectManager(static_cast<IObjectManager*>(this));
    sender->SetId(key);
    FSenders.push_back(sender);
    return sender;
}

com::Ptr<ILockManager> TObjectManager::GetLockManager(const GUID& key)
{
    for (const auto& manager : FLockManagers)
        if (manager->GetId() == key) return manager;
    com::Ptr<ILockManager> manager = Create<TLockManager>();
    manager->SetId(key);
    FLockManagers.push_back(manager);
    return manager;
}

void TObjectManager::RemoveMessageSender(const GUID& key)
{
    for (size_t i = FSenders.size(); i-- > 0;)
        if (FSenders[i]->GetId() == key) FSenders.erase(FSenders.begin() + static_cast<std::ptrdiff_t>(i));
}

void TObjectManager::RemoveLockManager(const GUID& key)
{
    for (size_t i = FLockManagers.size(); i-- > 0;)
        if (FLockManagers[i]->GetId() == key)
            FLockManagers.erase(FLockManagers.begin() + static_cast<std::ptrdiff_t>(i));
}

void TObjectManager::DisconnectSenders()
{
    // The senders may hold the last references to us.
    com::Ptr<IObjectManager> self(static_cast<IObjectManager*>(this));
    for (const auto& sender : FSenders)
        sender->SetObjectManager(nullptr);
    if (FApplicationSender) FApplicationSender->SetObjectManager(nullptr);
    if (FRelaySender) FRelaySender->SetObjectManager(nullptr);
    FApplicationSender = nullptr;
    FRelaySender = nullptr;
    FSenders.clear();
}
