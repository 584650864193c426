#include "scripting/QuilEnginesPool.h"

#include "platform/com/Guid.h"
#include "platform/rtl/MainThread.h"
#include "scripting/ActiveScriptSite.h"
#include "scripting/QuilThreatedScriptEngine.h"
#include "scripting/ScriptEngine.h"

#include <QMutex>

#include <atomic>
#include <memory>

namespace {

std::atomic<TQuilEnginesPool*> g_enginesPool{nullptr};

QMutex& MonitorLock()
{
    static QMutex lock;
    return lock;
}

TEngineMonitor& Monitor()
{
    static TEngineMonitor monitor;
    return monitor;
}

} // namespace

TQuilEnginesPool* GlobalEnginesPool()
{
    return g_enginesPool.load();
}

void SetGlobalEnginesPool(TQuilEnginesPool* pool)
{
    g_enginesPool = pool;
}

void SetEngineMonitor(TEngineMonitor monitor)
{
    QMutexLocker lock(&MonitorLock());
    Monitor() = std::move(monitor);
}

// --- TQuilThreatedScriptEngineList ---

void TQuilThreatedScriptEngineList::AddObject(const QString& key, TQuilThreatedScriptEngine* engine)
{
    FItems.emplace_back(key, engine);
    ReportChange(1, Count() - 1);
}

void TQuilThreatedScriptEngineList::Delete(int index)
{
    ReportChange(2, index);
    FItems.erase(FItems.begin() + index);
}

int TQuilThreatedScriptEngineList::IndexOf(const TQuilThreatedScriptEngine* engine) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].second == engine) return static_cast<int>(i);
    return -1;
}

void TQuilThreatedScriptEngineList::ReportChange(int kind, int index)
{
    TEngineMonitor monitor;
    {
        QMutexLocker lock(&MonitorLock());
        monitor = Monitor();
    }
    if (!monitor) return;
    const QString key = Key(index);
    const QString name = FName;
    rtl::Synchronize([&] { monitor(name, kind == 1, key); });
}

// --- TQuilEnginesPool ---

TQuilEnginesPool::TQuilEnginesPool() = default;

TQuilEnginesPool::~TQuilEnginesPool()
{
    // Each engine takes itself off its list when it is destroyed.
    for (TQuilThreatedScriptEngineList* list : {&FActive, &FIdle}) {
        while (true) {
            TQuilThreatedScriptEngine* engine = nullptr;
            {
                QMutexLocker lock(&FLock);
                if (list->Count() == 0) break;
                engine = list->Engine(0);
            }
            delete engine;
        }
    }
}

TQuilThreatedScriptEngine* TQuilEnginesPool::GetEngine(const QString& language, const GUID& scriptId)
{
    CLSID classId;
    if (Failed(LanguageToClassId(language, classId))) return nullptr;
    return ObtainEngine(classId, scriptId);
}

TQuilThreatedScriptEngine* TQuilEnginesPool::FindIdleLocked(const GUID& scriptId)
{
    TScriptThreadManager* manager = GlobalScriptThreadManager();
    const TScriptThreadId self = CurrentScriptThreadId();
    const bool guiThread = manager && manager->CreatorThreadId() == self;
    for (int i = 0; i < FIdle.Count(); ++i) {
        TQuilThreatedScriptEngine* engine = FIdle.Engine(i);
        if (engine->GetId() != scriptId) continue;
        if (guiThread || engine->GetThread()->ThreadId() == self) return engine;
    }
    return nullptr;
}

TQuilThreatedScriptEngine* TQuilEnginesPool::ObtainEngine(const CLSID& languageId, const GUID& scriptId)
{
    GUID id = scriptId;
    TQuilThreatedScriptEngine* oldest = nullptr;
    {
        QMutexLocker lock(&FLock);
        if (!id.isNull()) {
            if (TQuilThreatedScriptEngine* idle = FindIdleLocked(id)) {
                idle->RefreshScriptDispatch();
                MoveToActive(idle);
                return idle;
            }
        } else {
            id = com::CreateGuid();
        }
        const bool canCreate = FIdle.Count() == 0 || EngineCount() < FMinIdle;
        if (!canCreate) {
            oldest = FIdle.Engine(0);
            FIdle.Delete(0);
        }
    }
    // Making room never makes the call fail.
    try {
        delete oldest;
    } catch (...) {
    }
    TQuilThreatedScriptEngine* engine = NewEngine(languageId, id);
    QMutexLocker lock(&FLock);
    FHighWaterMark = std::max(FHighWaterMark, EngineCount());
    return engine;
}

TQuilThreatedScriptEngine* TQuilEnginesPool::NewEngine(const CLSID& languageId, const GUID& scriptId)
{
    auto engine = std::make_unique<TQuilThreatedScriptEngine>(this, languageId);
    engine->SetId(scriptId);
    QMutexLocker lock(&FLock);
    FActive.AddObject(engine->InstanceKey(), engine.get());
    engine->AddUse();
    return engine.release();
}

bool TQuilEnginesPool::ReleaseEngine(TQuilThreatedScriptEngine* engine)
{
    std::vector<TQuilThreatedScriptEngine*> victims;
    {
        QMutexLocker lock(&FLock);
        const int active = FActive.IndexOf(engine);
        if (active >= 0) {
            FActive.Delete(active);
            if (engine->HasSite())
                FIdle.AddObject(engine->InstanceKey(), engine);
            else
                victims.push_back(engine);
        }
        if (EngineCount() > FMaxEngines && FIdle.Count() > FMinIdle) {
            victims.push_back(FIdle.Engine(0));
            FIdle.Delete(0);
        }
    }
    bool destroyed = false;
    for (TQuilThreatedScriptEngine* victim : victims) {
        destroyed = destroyed || victim == engine;
        delete victim;
    }
    return destroyed;
}

void TQuilEnginesPool::ActivateIdle(TQuilThreatedScriptEngine* engine)
{
    QMutexLocker lock(&FLock);
    const int index = FIdle.IndexOf(engine);
    if (index < 0) return;
    FIdle.Delete(index);
    FActive.AddObject(engine->InstanceKey(), engine);
}

void TQuilEnginesPool::MoveToActive(TQuilThreatedScriptEngine* engine)
{
    QMutexLocker lock(&FLock);
    const int index = FIdle.IndexOf(engine);
    if (index >= 0) FIdle.Delete(index);
    if (FActive.IndexOf(engine) < 0) FActive.AddObject(engine->InstanceKey(), engine);
    engine->AddUse();
}

void TQuilEnginesPool::RemoveEngine(TQuilThreatedScriptEngine* engine)
{
    QMutexLocker lock(&FLock);
    if (const int idle = FIdle.IndexOf(engine); idle >= 0) {
        FIdle.Delete(idle);
        return;
    }
    if (const int active = FActive.IndexOf(engine); active >= 0) FActive.Delete(active);
}

TQuilThreatedScriptEngine* TQuilEnginesPool::FindByThread(TScriptThreadId threadId)
{
    QMutexLocker lock(&FLock);
    for (int i = 0; i < FActive.Count(); ++i) {
        TQuilThreatedScriptEngine* engine = FActive.Engine(i);
        if (engine->GetThread()->ThreadId() == threadId) return engine;
    }
    return nullptr;
}

void TQuilEnginesPool::InterruptScripts(TScriptThreadId creatorThreadId)
{
    QMutexLocker siteLock(&ScriptSiteLock());
    QMutexLocker lock(&FLock);
    for (int i = FActive.Count(); i-- > 0;) {
        TQuilThreatedScriptEngine* engine = FActive.Engine(i);
        if (engine->GetThread()->CreatorThreadId() == creatorThreadId) engine->Interrupt();
    }
}

void TQuilEnginesPool::TouchScript(const GUID& scriptId)
{
    QMutexLocker lock(&FLock);
    for (TQuilThreatedScriptEngineList* list : {&FIdle, &FActive})
        for (int i = 0; i < list->Count(); ++i)
            if (list->Engine(i)->GetId() == scriptId)
                list->Engine(i)->GetThread()->RunOnThread(list->Engine(i), [](TThreadProcInfo&) {});
}

int TQuilEnginesPool::EngineCount()
{
    QMutexLocker lock(&FLock);
    return FActive.Count() + FIdle.Count();
}

int TQuilEnginesPool::ActiveCount()
{
    QMutexLocker lock(&FLock);
    return FActive.Count();
}

int TQuilEnginesPool::IdleCount()
{
    QMutexLocker lock(&FLock);
    return FIdle.Count();
}

int TQuilEnginesPool::HighWaterMark()
{
    QMutexLocker lock(&FLock);
    return FHighWaterMark;
}
