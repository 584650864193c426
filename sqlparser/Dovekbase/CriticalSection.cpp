#include "sqlparser/Dovekbase/CriticalSection.h"

#include <new>

namespace dovek5 {

CriticalSection::CriticalSection(const char* name) : FName(name) {}

CriticalSection::~CriticalSection()
{
    FEnabled = false;
}

void CriticalSection::Enter()
{
    if (FEnabled) FMutex.lock();
}

void CriticalSection::Leave()
{
    if (FEnabled) FMutex.unlock();
}

const char* CriticalSection::Name() const
{
    return FName.Text();
}

void CriticalSection::SetName(const char* name)
{
    FName = name;
}

LockPool::LockPool(const char* name, unsigned count) : FName(name), FCount(count ? count : 1)
{
    FLocks = new CriticalSection*[FCount];
    for (unsigned i = 0; i < FCount; ++i) {
        FLocks[i] = new CriticalSection("");
        String lockName(name);
        lockName.AppendFormat("_%u", i);
        FLocks[i]->SetName(lockName.Text());
    }
}

LockPool::~LockPool()
{
    for (unsigned i = FCount; i-- > 0;)
        delete FLocks[i];
    delete[] FLocks;
    FEnabled = false;
}

unsigned LockPool::IndexFor(const void* address) const
{
    return unsigned((reinterpret_cast<uintptr_t>(address) / 4) % FCount);
}

void LockPool::EnterFor(const void* address)
{
    if (FEnabled) FLocks[IndexFor(address)]->Enter();
}

void LockPool::LeaveFor(const void* address)
{
    if (FEnabled) FLocks[IndexFor(address)]->Leave();
}

const char* LockPool::Name() const
{
    return FName.Text();
}

namespace {

constexpr const char* GlobalLockNames[] = {
    "dovek5ca",
    "dovek5fmt_api",
    "dovek5init",
    "dovek5trace",
    "dovek5_app_lookup",
    "dovek5parser_tables",
    "dovek5diag",
    "dovek5runtimecheck_instance",
    "dovek5runtimecheck",
    "dovek5sanitycheck",
    "dovek5timings",
    "dovek5pispecs_instance",
    "dovek5pispecs",
    "dovek5pispecs_print",
    "dovek5xpath_compiler_chunklist",
};
static_assert(sizeof(GlobalLockNames) / sizeof(*GlobalLockNames) == size_t(GlobalLockId::Count));

// The locks are built once and never freed: code that runs while the library unloads (trace and
// report writers in static destructors) may still reach them; unloading only switches them off.
struct GlobalLockSet {
    alignas(CriticalSection) unsigned char locks[size_t(GlobalLockId::Count)][sizeof(CriticalSection)];
    alignas(LockPool) unsigned char stringPool[sizeof(LockPool)];

    GlobalLockSet()
    {
        for (size_t i = 0; i < size_t(GlobalLockId::Count); ++i)
            new (locks[i]) CriticalSection(GlobalLockNames[i]);
        new (stringPool) LockPool("String", 97);
    }
    CriticalSection& Lock(GlobalLockId id)
    {
        return *std::launder(reinterpret_cast<CriticalSection*>(locks[size_t(id)]));
    }
    LockPool& Pool() { return *std::launder(reinterpret_cast<LockPool*>(stringPool)); }
};

GlobalLockSet& Locks()
{
    static GlobalLockSet* set = new GlobalLockSet;
    return *set;
}

// Built when the library is loaded, switched off in reverse order when it is unloaded.
struct GlobalLockLifetime {
    GlobalLockLifetime() { Locks(); }
    ~GlobalLockLifetime()
    {
        for (size_t i = size_t(GlobalLockId::Count); i-- > 0;)
            Locks().Lock(GlobalLockId(i)).SetEnabled(false);
    }
} g_globalLockLifetime;

} // namespace

CriticalSection& GlobalLock(GlobalLockId id)
{
    return Locks().Lock(id);
}

LockPool& StringLockPool()
{
    return Locks().Pool();
}

} // namespace dovek5
