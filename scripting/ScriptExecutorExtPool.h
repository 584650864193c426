#pragma once
// The executors that run package-defined members of scripting classes. External sources ask the
// script engine manager for one per member call and give it back afterwards; free executors (at
// most 20) are reused for the next call of the same member.

#include "scripting/ScriptExecutor.h"

#include <QMutex>

#include <vector>

class TQuilThreatedScriptEngine;

class TScriptExecutorExtPool {
public:
    static constexpr int MaxFree = 20;

    TScriptExecutorExtPool() = default;
    ~TScriptExecutorExtPool();
    TScriptExecutorExtPool(const TScriptExecutorExtPool&) = delete;
    TScriptExecutorExtPool& operator=(const TScriptExecutorExtPool&) = delete;

    // A free executor of that member (names compared ignoring case) that the calling thread may
    // use, activated and marked in use; none when there is none.
    com::Ptr<IScriptExecutorExtFunction> TakeFree(const QString& scriptName, const QByteArray& memberName,
                                                  std::uint8_t accessor, const QByteArray& className,
                                                  const QString& functionName);
    // Activates the executor (on the calling thread) and files it as in use.
    void MarkInUse(IScriptExecutorExtFunction* executor);
    // Deactivates the executor (waiting) and files it as free; the oldest free ones beyond 20 go.
    void ReturnExecutor(IScriptExecutorExtFunction* executor);
    void RemoveInUse(IScriptExecutorExtFunction* executor);
    void DropScript(const GUID& scriptId);
    int IndexOfScript(const GUID& scriptId);
    int FreeCount();
    int InUseCount();
    com::Ptr<IScriptExecutorExtFunction> GetAt(int index);
    // The engine of the first in-use executor whose engine runs on that thread.
    TQuilThreatedScriptEngine* FindInUseByThread(TScriptThreadId threadId);
    void ClearAll();

private:
    void DropAtLocked(std::vector<com::Ptr<IScriptExecutorExtFunction>>& list, int index);

    QMutex FLock;
    std::vector<com::Ptr<IScriptExecutorExtFunction>> FFree;
    std::vector<com::Ptr<IScriptExecutorExtFunction>> FInUse;
};

TScriptExecutorExtPool* GlobalScriptExecutorExtPool();
void SetGlobalScriptExecutorExtPool(TScriptExecutorExtPool* pool);
