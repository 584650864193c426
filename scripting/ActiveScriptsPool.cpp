#include "scripting/ActiveScriptsPool.h"

#include "scripting/ActiveScriptSite.h"

#include <atomic>

namespace {

std::atomic<TActiveScriptsPool*> g_pool{nullptr};

} // namespace

TActiveScriptsPool* GlobalActiveScriptsPool()
{
    return g_pool.load();
}

void SetGlobalActiveScriptsPool(TActiveScriptsPool* pool)
{
    g_pool = pool;
}

// --- TActiveScriptPoolItem ---

TActiveScriptPoolItem::TActiveScriptPoolItem() : FThreadId(CurrentScriptThreadId()) {}

void TActiveScriptPoolItem::Close()
{
    if (com::Ptr<IScriptSiteInternal> site = com::Query<IScriptSiteInternal>(FSite)) site->ClearNamedItems();
    if (FEngine) {
        FEngine->SetScriptState(SCRIPTSTATE_CLOSED);
        FEngine->Close();
    }
    FScriptText.clear();
    FEngine = nullptr;
    FSite = nullptr;
    if (FNamedItems) FNamedItems->Clear(true);
    FNamedItems = nullptr;
}

// --- TActiveScriptsPool ---

TActiveScriptsPool::TActiveScriptsPool(ItemFactory factory) : FFactory(factory) {}

TActiveScriptsPool::~TActiveScriptsPool()
{
    ItemVector items;
    ItemVector dropped;
    {
        QMutexLocker lock(&FLock);
        items.swap(FItems);
        dropped.swap(FDropped);
    }
}

com::Ptr<IActiveScriptPoolItem> TActiveScriptsPool::Add(IActiveScript* engine, const QString& scriptText,
                                                        IRegInterfaceProxy* namedItems,
                                                        IActiveScriptSite* site, const GUID& scriptId)
{
    com::Ptr<IActiveScriptPoolItem> item =
        FFactory ? FFactory() : com::Ptr<IActiveScriptPoolItem>(new TActiveScriptPoolItem);
    item->SetEngine(engine);
    item->SetScriptText(scriptText);
    item->SetScriptId(scriptId);
    item->SetSite(site);
    item->SetNamedItems(namedItems);
    item->SetInUse(true);
    ItemVector closing;
    {
        QMutexLocker lock(&FLock);
        TakeDroppedLocked(closing);
        FItems.insert(FItems.begin(), item);
        if (static_cast<int>(FItems.size()) > MaxItems) TrimLocked(closing);
    }
    CloseItems(closing);
    return item;
}

com::Ptr<IActiveScriptPoolItem> TActiveScriptsPool::Find(const QString& scriptText, const GUID& scriptId)
{
    ItemVector closing;
    const auto found = FindIdle(scriptText, scriptId, closing);
    CloseItems(closing);
    return found;
}

com::Ptr<IActiveScriptPoolItem> TActiveScriptsPool::FindIdle(const QString& scriptText, const GUID& scriptId,
                                                             ItemVector& closing)
{
    QMutexLocker lock(&FLock);
    TakeDroppedLocked(closing);
    const TScriptThreadId self = CurrentScriptThreadId();
    for (auto it = FItems.begin(); it != FItems.end(); ++it) {
        IActiveScriptPoolItem* item = it->get();
        if (item->GetInUse() || item->GetThreadId() != self) continue;
        const bool match =
            scriptId.isNull() ? item->GetScriptText() == scriptText : item->GetScriptId() == scriptId;
        if (!match) continue;
        com::Ptr<IActiveScriptPoolItem> found = *it;
        found->SetInUse(true);
        FItems.erase(it);
        FItems.insert(FItems.begin(), found);
        return found;
    }
    return nullptr;
}

void TActiveScriptsPool::Release(IActiveScript* engine)
{
    ItemVector closing;
    QMutexLocker lock(&FLock);
    for (const auto& item : FItems) {
        if (item->GetInUse() && item->GetEngine().get() == engine) {
            item->SetInUse(false);
            break;
        }
    }
    for (const auto& item : FDropped) {
        if (item->GetInUse() && item->GetEngine().get() == engine) {
            item->SetInUse(false);
            break;
        }
    }
    TakeDroppedLocked(closing);
    lock.unlock();
    CloseItems(closing);
}

void TActiveScriptsPool::ReleaseThreadItems()
{
    ItemVector closing;
    {
        QMutexLocker lock(&FLock);
        TakeDroppedLocked(closing);
        const TScriptThreadId self = CurrentScriptThreadId();
        for (std::size_t i = FItems.size(); i-- > 0;) {
            if (FItems[i]->GetInUse() || FItems[i]->GetThreadId() != self) continue;
            closing.push_back(FItems[i]);
            FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    CloseItems(closing);
}

void TActiveScriptsPool::DropScript(const GUID& scriptId)
{
    ItemVector closing;
    {
        QMutexLocker lock(&FLock);
        for (std::size_t i = FItems.size(); i-- > 0;) {
            if (FItems[i]->GetScriptId() != scriptId) continue;
            FDropped.push_back(FItems[i]);
            FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
        }
        TakeDroppedLocked(closing);
    }
    CloseItems(closing);
}

int TActiveScriptsPool::Count()
{
    QMutexLocker lock(&FLock);
    return static_cast<int>(FItems.size());
}

com::Ptr<IActiveScriptPoolItem> TActiveScriptsPool::Item(int index)
{
    QMutexLocker lock(&FLock);
    if (index < 0 || index >= static_cast<int>(FItems.size())) return nullptr;
    return FItems[static_cast<std::size_t>(index)];
}

int TActiveScriptsPool::DroppedCount()
{
    QMutexLocker lock(&FLock);
    return static_cast<int>(FDropped.size());
}

void TActiveScriptsPool::TrimLocked(ItemVector& closing)
{
    const TScriptThreadId self = CurrentScriptThreadId();
    for (std::size_t i = FItems.size(); i-- > 0 && static_cast<int>(FItems.size()) > MaxItems;) {
        if (FItems[i]->GetInUse() || FItems[i]->GetThreadId() != self) continue;
        closing.push_back(FItems[i]);
        FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void TActiveScriptsPool::TakeDroppedLocked(ItemVector& closing)
{
    const TScriptThreadId self = CurrentScriptThreadId();
    for (std::size_t i = FDropped.size(); i-- > 0;) {
        if (FDropped[i]->GetInUse() || FDropped[i]->GetThreadId() != self) continue;
        closing.push_back(FDropped[i]);
        FDropped.erase(FDropped.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void TActiveScriptsPool::CloseItems(ItemVector& closing)
{
    for (const auto& item : closing)
        item->Close();
    closing.clear();
}
