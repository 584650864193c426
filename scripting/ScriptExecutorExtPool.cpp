#include "scripting/ScriptExecutorExtPool.h"

#include "platform/rtl/MainThread.h"
#include "scripting/QuilThreatedScriptEngine.h"

#include <atomic>

namespace {

std::atomic<TScriptExecutorExtPool*> g_extPool{nullptr};

bool SameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

TScriptExecutorAbstract* AsExecutor(IScriptExecutorExtFunction* executor)
{
    return dynamic_cast<TScriptExecutorAbstract*>(executor);
}

} // namespace

TScriptExecutorExtPool* GlobalScriptExecutorExtPool()
{
    return g_extPool.load();
}

void SetGlobalScriptExecutorExtPool(TScriptExecutorExtPool* pool)
{
    g_extPool = pool;
}

TScriptExecutorExtPool::~TScriptExecutorExtPool()
{
    ClearAll();
}

com::Ptr<IScriptExecutorExtFunction> TScriptExecutorExtPool::TakeFree(const QString& scriptName,
                                                                      const QByteArray& memberName,
                                                                      std::uint8_t accessor,
                                                                      const QByteArray& className,
                                                                      const QString& functionName)
{
    com::Ptr<IScriptExecutorExtFunction> found;
    {
        QMutexLocker lock(&FLock);
        const bool gui = rtl::IsMainThread();
        const TScriptThreadId self = CurrentScriptThreadId();
        for (auto it = FFree.begin(); it != FFree.end(); ++it) {
            TScriptExecutorAbstract* executor = AsExecutor(it->get());
            auto* script = dynamic_cast<IScriptScriptExecutor*>(executor);
            if (!executor || !script) continue;
            if (!SameText(script->GetScriptName(), scriptName) ||
                !SameText(QString::fromLatin1((*it)->GetMemberName()), QString::fromLatin1(memberName)) ||
                !SameText(QString::fromLatin1((*it)->GetClassName()), QString::fromLatin1(className)) ||
                !SameText(executor->GetFunction(), functionName) || (*it)->GetAccessor() != accessor)
                continue;
            if (!gui) {
                TScriptDef* def = executor->FirstDef();
                if (def && def->Engine() && def->Engine()->GetThread()->ThreadId() != self) continue;
            }
            found = *it;
            FFree.erase(it);
            break;
        }
    }
    if (found) MarkInUse(found.get());
    return found;
}

void TScriptExecutorExtPool::MarkInUse(IScriptExecutorExtFunction* executor)
{
    com::Ptr<IScriptExecutorExtFunction> held(executor);
    AsExecutor(executor)->Activate();
    QMutexLocker lock(&FLock);
    FInUse.push_back(held);
}

void TScriptExecutorExtPool::ReturnExecutor(IScriptExecutorExtFunction* executor)
{
    com::Ptr<IScriptExecutorExtFunction> held(executor);
    try {
        AsExecutor(executor)->Deactivate(true);
    } catch (...) {
        RemoveInUse(executor);
        throw;
    }
    QMutexLocker lock(&FLock);
    FFree.push_back(held);
    for (auto it = FInUse.begin(); it != FInUse.end(); ++it) {
        if (AsExecutor(it->get())->GetExecutorId() == AsExecutor(executor)->GetExecutorId()) {
            FInUse.erase(it);
            break;
        }
    }
    while (static_cast<int>(FFree.size()) > MaxFree)
        DropAtLocked(FFree, 0);
}

void TScriptExecutorExtPool::RemoveInUse(IScriptExecutorExtFunction* executor)
{
    QMutexLocker lock(&FLock);
    for (auto it = FInUse.begin(); it != FInUse.end(); ++it) {
        if (AsExecutor(it->get())->GetExecutorId() == AsExecutor(executor)->GetExecutorId()) {
            FInUse.erase(it);
            return;
        }
    }
}

void TScriptExecutorExtPool::DropAtLocked(std::vector<com::Ptr<IScriptExecutorExtFunction>>& list, int index)
{
    com::Ptr<IScriptExecutorExtFunction> executor = list[static_cast<std::size_t>(index)];
    list.erase(list.begin() + index);
    try {
        AsExecutor(executor.get())->Deactivate(false);
    } catch (...) {
    }
}

void TScriptExecutorExtPool::DropScript(const GUID& scriptId)
{
    QMutexLocker lock(&FLock);
    for (std::size_t i = FFree.size(); i-- > 0;)
        if (FFree[i]->GetScriptId() == scriptId) DropAtLocked(FFree, static_cast<int>(i));
}

int TScriptExecutorExtPool::IndexOfScript(const GUID& scriptId)
{
    QMutexLocker lock(&FLock);
    for (std::size_t i = 0; i < FFree.size(); ++i)
        if (FFree[i]->GetScriptId() == scriptId) return static_cast<int>(i);
    return -1;
}

int TScriptExecutorExtPool::FreeCount()
{
    QMutexLocker lock(&FLock);
    return static_cast<int>(FFree.size());
}

int TScriptExecutorExtPool::InUseCount()
{
    QMutexLocker lock(&FLock);
    return static_cast<int>(FInUse.size());
}

com::Ptr<IScriptExecutorExtFunction> TScriptExecutorExtPool::GetAt(int index)
{
    QMutexLocker lock(&FLock);
    if (index < 0 || index >= static_cast<int>(FFree.size())) return nullptr;
    return FFree[static_cast<std::size_t>(index)];
}

TQuilThreatedScriptEngine* TScriptExecutorExtPool::FindInUseByThread(TScriptThreadId threadId)
{
    QMutexLocker lock(&FLock);
    for (const auto& executor : FInUse) {
        TScriptDef* def = AsExecutor(executor.get())->FirstDef();
        if (def && def->Engine() && def->Engine()->GetThread()->ThreadId() == threadId) return def->Engine();
    }
    return nullptr;
}

void TScriptExecutorExtPool::ClearAll()
{
    std::vector<com::Ptr<IScriptExecutorExtFunction>> dropped;
    {
        QMutexLocker lock(&FLock);
        for (auto* list : {&FFree, &FInUse})
            for (std::size_t i = list->size(); i-- > 0;)
                dropped.push_back((*list)[i]);
        FFree.clear();
        FInUse.clear();
    }
    for (const auto& executor : dropped) {
        try {
            AsExecutor(executor.get())->Deactivate(false);
        } catch (...) {
        }
    }
}
