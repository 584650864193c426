#include "scripting/InternalScriptPool.h"

#include "scripting/ScriptEngineServices.h"

#include <atomic>

namespace {

std::atomic<IInternalScriptPool*> g_internalPool{nullptr};

} // namespace

IInternalScriptPool* GlobalInternalScriptPool()
{
    return g_internalPool.load();
}

void SetGlobalInternalScriptPool(IInternalScriptPool* pool)
{
    g_internalPool = pool;
}

void TInternalScriptPool::Add(const QString& code, const GUID& scriptId, const QString& languageName)
{
    QMutexLocker lock(&FLock);
    FItems.push_back(
        std::make_unique<TInternalScriptItem>(TInternalScriptItem{code, scriptId, languageName}));
}

int TInternalScriptPool::IndexOfLocked(const GUID& scriptId) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->ScriptId == scriptId) return static_cast<int>(i);
    return -1;
}

int TInternalScriptPool::IndexOf(const GUID& scriptId)
{
    QMutexLocker lock(&FLock);
    return IndexOfLocked(scriptId);
}

void TInternalScriptPool::Remove(const GUID& scriptId)
{
    QMutexLocker lock(&FLock);
    const int index = IndexOfLocked(scriptId);
    if (index >= 0) FItems.erase(FItems.begin() + index);
}

void TInternalScriptPool::Get(const GUID& scriptId, QString& languageName, QString& code)
{
    QMutexLocker lock(&FLock);
    code.clear();
    const int index = IndexOfLocked(scriptId);
    if (index < 0) return;
    code = FItems[static_cast<std::size_t>(index)]->Code;
    languageName = FItems[static_cast<std::size_t>(index)]->LanguageName;
}

void TInternalScriptPool::Clear()
{
    QMutexLocker lock(&FLock);
    FItems.clear();
}

void GetInternalScriptCode(const GUID& scriptId, QString& languageName, QString& code)
{
    IInternalScriptPool* pool = GlobalInternalScriptPool();
    code.clear();
    if (pool) pool->Get(scriptId, languageName, code);
    if (!code.isEmpty()) return;
    const auto preprocess = ScriptEngineServices().PreprocessInternalScript;
    com::Ptr<IPackageScript> script = FindPackageScriptById(QStringLiteral("ScriptList"), scriptId);
    if (!script || !preprocess) return;
    script->LoadContents();
    preprocess(script.get(), code, languageName);
    if (pool && !code.isEmpty()) pool->Add(code, scriptId, languageName);
}
