#pragma once
// Engines that have parsed a script, kept with their site and named-item registry so that the next
// run of the same script on the same thread only reconnects the engine. Engines are bound to the
// thread that made them: an entry is only handed out to, trimmed by and closed by that thread.

#include "platform/activescript/ActiveScript.h"
#include "platform/com/Object.h"
#include "scripting/RegInterfaceProxy.h"
#include "scripting/ScriptThread.h"

#include <QMutex>
#include <QString>

#include <vector>

struct IActiveScriptPoolItem : virtual IUnknown {
    ZMR_INTERFACE("{1951EB1E-38F4-4BE2-9539-5388E2BFF5ED}")
    virtual QString GetScriptText() = 0;
    virtual void SetScriptText(const QString& text) = 0;
    virtual com::Ptr<IActiveScript> GetEngine() = 0;
    virtual void SetEngine(IActiveScript* engine) = 0;
    virtual GUID GetScriptId() = 0;
    virtual void SetScriptId(const GUID& id) = 0;
    virtual bool GetInUse() = 0;
    virtual void SetInUse(bool inUse) = 0;
    virtual com::Ptr<IActiveScriptSite> GetSite() = 0;
    virtual void SetSite(IActiveScriptSite* site) = 0;
    virtual com::Ptr<IRegInterfaceProxy> GetNamedItems() = 0;
    virtual void SetNamedItems(IRegInterfaceProxy* items) = 0;
    virtual TScriptThreadId GetThreadId() = 0;
    // On the entry's thread: clears the site's named items, closes the engine, drops everything.
    virtual void Close() = 0;
};

class TActiveScriptPoolItem : public com::Object<IActiveScriptPoolItem> {
public:
    TActiveScriptPoolItem();

    QString GetScriptText() override { return FScriptText; }
    void SetScriptText(const QString& text) override { FScriptText = text; }
    com::Ptr<IActiveScript> GetEngine() override { return FEngine; }
    void SetEngine(IActiveScript* engine) override { FEngine = engine; }
    GUID GetScriptId() override { return FScriptId; }
    void SetScriptId(const GUID& id) override { FScriptId = id; }
    bool GetInUse() override { return FInUse; }
    void SetInUse(bool inUse) override { FInUse = inUse; }
    com::Ptr<IActiveScriptSite> GetSite() override { return FSite; }
    void SetSite(IActiveScriptSite* site) override { FSite = site; }
    com::Ptr<IRegInterfaceProxy> GetNamedItems() override { return FNamedItems; }
    void SetNamedItems(IRegInterfaceProxy* items) override { FNamedItems = items; }
    TScriptThreadId GetThreadId() override { return FThreadId; }
    void Close() override;

private:
    com::Ptr<IActiveScript> FEngine;
    QString FScriptText;
    GUID FScriptId;
    bool FInUse = true;
    com::Ptr<IActiveScriptSite> FSite;
    com::Ptr<IRegInterfaceProxy> FNamedItems;
    TScriptThreadId FThreadId;
};

class TActiveScriptsPool {
public:
    static constexpr int MaxItems = 20;
    // Makes every new entry; derived engines keep data of their own in the entries.
    using ItemFactory = com::Ptr<IActiveScriptPoolItem> (*)();

    explicit TActiveScriptsPool(ItemFactory factory = nullptr);
    ~TActiveScriptsPool();

    // A new entry in use, at the front; trims when the pool grows beyond MaxItems.
    com::Ptr<IActiveScriptPoolItem> Add(IActiveScript* engine, const QString& scriptText,
                                        IRegInterfaceProxy* namedItems, IActiveScriptSite* site,
                                        const GUID& scriptId);
    // An idle entry of the calling thread for the script id (or, with the null id, the exact text);
    // it is marked in use and moved to the front.
    com::Ptr<IActiveScriptPoolItem> Find(const QString& scriptText, const GUID& scriptId);
    void Release(IActiveScript* engine);
    // Closes the idle entries of the calling thread.
    void ReleaseThreadItems();
    // Takes every entry of the script out of the pool. The engines are closed later on their own
    // threads (when they are idle and that thread next uses the pool).
    void DropScript(const GUID& scriptId);

    int Count();
    com::Ptr<IActiveScriptPoolItem> Item(int index);
    int DroppedCount();

private:
    using ItemVector = std::vector<com::Ptr<IActiveScriptPoolItem>>;
    // Both take entries of the calling thread out of the pool into closing; the caller closes them
    // after it lets the lock go, since closing an engine runs its finalizers, which may give back
    // other engines to this pool.
    void TrimLocked(ItemVector& closing);
    // The dropped entries that no engine uses any more.
    void TakeDroppedLocked(ItemVector& closing);
    static void CloseItems(ItemVector& closing);
    com::Ptr<IActiveScriptPoolItem> FindIdle(const QString& scriptText, const GUID& scriptId,
                                             ItemVector& closing);

    ItemFactory FFactory;
    QMutex FLock;
    ItemVector FItems;
    ItemVector FDropped;
};

TActiveScriptsPool* GlobalActiveScriptsPool();
void SetGlobalActiveScriptsPool(TActiveScriptsPool* pool);
