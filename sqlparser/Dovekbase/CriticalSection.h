#pragma once
// The library's locks: a named recursive lock that can be switched off, a pool of such locks of
// which an address picks one, and the library's named global locks.

#include "sqlparser/Dovekbase/String.h"

#include <cstdint>
#include <mutex>

namespace dovek5 {

class CriticalSection {
public:
    explicit CriticalSection(const char* name);
    ~CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    // Both do nothing while the lock is switched off (also once it is destroyed).
    void Enter();
    void Leave();
    const char* Name() const;
    bool IsEnabled() const { return FEnabled; }
    void SetEnabled(bool on) { FEnabled = on; }
    void SetName(const char* name);

private:
    bool FEnabled = true;
    String FName;
    std::recursive_mutex FMutex;
};

// Holds a critical section for the lifetime of a scope.
class CriticalSectionGuard {
public:
    explicit CriticalSectionGuard(CriticalSection& lock) : FLock(lock) { FLock.Enter(); }
    ~CriticalSectionGuard() { FLock.Leave(); }
    CriticalSectionGuard(const CriticalSectionGuard&) = delete;
    CriticalSectionGuard& operator=(const CriticalSectionGuard&) = delete;

private:
    CriticalSection& FLock;
};

class LockPool {
public:
    // A count of 0 is taken as 1; lock i is named "<name>_<i>".
    LockPool(const char* name, unsigned count);
    ~LockPool();
    LockPool(const LockPool&) = delete;
    LockPool& operator=(const LockPool&) = delete;

    // Addresses inside one aligned 4-byte word always pick the same lock.
    unsigned IndexFor(const void* address) const;
    void EnterFor(const void* address);
    void LeaveFor(const void* address);
    unsigned Count() const { return FCount; }
    CriticalSection& Lock(unsigned index) { return *FLocks[index]; }
    const char* Name() const;

private:
    bool FEnabled = true;
    String FName;
    CriticalSection** FLocks;
    unsigned FCount;
};

// The library's global locks, built on first use and switched off when the library is unloaded.
enum class GlobalLockId {
    Ca,
    FmtApi,
    Init,
    Trace,
    AppLookup,
    ParserTables,
    Diag,
    RuntimeCheckInstance,
    RuntimeCheck,
    SanityCheck,
    Timings,
    PiSpecsInstance,
    PiSpecs,
    PiSpecsPrint,
    XPathCompilerChunkList,
    Count
};

CriticalSection& GlobalLock(GlobalLockId id);
// The pool of 97 locks named "String".
LockPool& StringLockPool();

} // namespace dovek5
