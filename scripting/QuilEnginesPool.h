#pragma once
// Hands out threaded script engines and takes them back. Every engine is filed as active (bound to
// an executor or running) or idle (kept with its loaded script for the next run of that script);
// two limits decide which idle engines stay. The program keeps both limits at 0: every released
// engine is destroyed and every run gets a new engine.

#include "platform/activescript/ActiveScript.h"
#include "scripting/ScriptThread.h"

#include <QRecursiveMutex>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class TQuilThreatedScriptEngine;

// One list of engines under their instance-id keys, reporting its changes to the engine monitor.
class TQuilThreatedScriptEngineList {
public:
    explicit TQuilThreatedScriptEngineList(QString name) : FName(std::move(name)) {}

    void AddObject(const QString& key, TQuilThreatedScriptEngine* engine);
    void Delete(int index);
    int IndexOf(const TQuilThreatedScriptEngine* engine) const;
    int Count() const { return static_cast<int>(FItems.size()); }
    TQuilThreatedScriptEngine* Engine(int index) const
    {
        return FItems[static_cast<std::size_t>(index)].second;
    }
    const QString& Key(int index) const { return FItems[static_cast<std::size_t>(index)].first; }
    const QString& Name() const { return FName; }

private:
    void ReportChange(int kind, int index);

    QString FName;
    std::vector<std::pair<QString, TQuilThreatedScriptEngine*>> FItems;
};

// The engine monitor: told on the GUI thread of each addition (true) or deletion, with the list's
// name ("ActivateList", "InActivateList") and the engine's key.
using TEngineMonitor = std::function<void(const QString& listName, bool added, const QString& engineKey)>;
void SetEngineMonitor(TEngineMonitor monitor);

class TQuilEnginesPool {
public:
    TQuilEnginesPool();
    ~TQuilEnginesPool();
    TQuilEnginesPool(const TQuilEnginesPool&) = delete;
    TQuilEnginesPool& operator=(const TQuilEnginesPool&) = delete;

    // None when the language has no class id.
    TQuilThreatedScriptEngine* GetEngine(const QString& language, const GUID& scriptId);
    // An idle engine of the script (reusable by the calling thread), or a new one with one use.
    TQuilThreatedScriptEngine* ObtainEngine(const CLSID& languageId, const GUID& scriptId);
    // Called by an engine whose use count fell to 0; true when the engine was destroyed.
    bool ReleaseEngine(TQuilThreatedScriptEngine* engine);
    void ActivateIdle(TQuilThreatedScriptEngine* engine);
    void MoveToActive(TQuilThreatedScriptEngine* engine);
    // From the engine's destructor.
    void RemoveEngine(TQuilThreatedScriptEngine* engine);
    TQuilThreatedScriptEngine* FindByThread(TScriptThreadId threadId);
    // Interrupts the running scripts of the engines whose script threads that thread made.
    void InterruptScripts(TScriptThreadId creatorThreadId);
    // Queues an empty work item on the thread of every engine of the script.
    void TouchScript(const GUID& scriptId);

    int EngineCount();
    int ActiveCount();
    int IdleCount();
    int HighWaterMark();
    int MinIdle() const { return FMinIdle; }
    int MaxEngines() const { return FMaxEngines; }
    void SetMinIdle(int value) { FMinIdle = value; }
    void SetMaxEngines(int value) { FMaxEngines = value; }

private:
    TQuilThreatedScriptEngine* FindIdleLocked(const GUID& scriptId);
    TQuilThreatedScriptEngine* NewEngine(const CLSID& languageId, const GUID& scriptId);

    int FMinIdle = 0;
    int FMaxEngines = 0;
    int FHighWaterMark = 0;
    QRecursiveMutex FLock;
    TQuilThreatedScriptEngineList FActive{QStringLiteral("ActivateList")};
    TQuilThreatedScriptEngineList FIdle{QStringLiteral("InActivateList")};
};

TQuilEnginesPool* GlobalEnginesPool();
void SetGlobalEnginesPool(TQuilEnginesPool* pool);
