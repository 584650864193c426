#include "sqlparser/engine/LanguageFactory.h"

#include "sqlparser/Dovekbase/CriticalSection.h"

#include <atomic>

namespace dovek5 {

namespace {

constexpr int MaxLanguageId = 127;

// Registration happens at start-up, before any chunk list reads an entry.
LanguageEntry g_entries[MaxLanguageId + 1];
std::atomic<bool> g_registered[MaxLanguageId + 1];

CriticalSection& FactoryLock()
{
    static CriticalSection lock("LanguageFactory");
    return lock;
}

} // namespace

bool LanguageFactory::Register(const LanguageEntry& entry)
{
    if (entry.languageId < 0 || entry.languageId > MaxLanguageId) return false;
    CriticalSectionGuard guard(FactoryLock());
    g_entries[entry.languageId] = entry;
    g_registered[entry.languageId].store(true, std::memory_order_release);
    return true;
}

void LanguageFactory::Unregister(int languageId)
{
    if (languageId < 0 || languageId > MaxLanguageId) return;
    CriticalSectionGuard guard(FactoryLock());
    g_registered[languageId].store(false, std::memory_order_release);
}

const LanguageEntry* LanguageFactory::Find(int languageId)
{
    if (languageId < 0 || languageId > MaxLanguageId) return nullptr;
    if (g_registered[languageId].load(std::memory_order_acquire)) return &g_entries[languageId];
    if (languageId == 21 && g_registered[20].load(std::memory_order_acquire)) return &g_entries[20];
    return nullptr;
}

} // namespace dovek5
