#include "core/LockManager.h"

#include "platform/com/Guid.h"

#include <algorithm>

namespace {

constexpr std::int32_t kLockFree = 0;
constexpr std::int32_t kModelLocked = 1;
constexpr std::int32_t kModelChanging = 2;
constexpr std::int32_t kSomethingLocked = 3;

QString PairKey(const GUID& firstId, const GUID& secondId)
{
    return com::GuidToString(firstId) + com::GuidToString(secondId);
}

} // namespace

void TLockList::Add(const TObjectLockRecord& record)
{
    THashedRecordList::Add(com::GuidToString(record.ObjectId), record);
}

int TLockList::IndexOfObject(const GUID& objectId) const
{
    return IndexOfKey(com::GuidToString(objectId));
}

int TLockList::IndexOf(const GUID& objectId, const GUID& lockerId) const
{
    for (int i = 0; i < Count(); ++i)
        if ((*this)[i].ObjectId == objectId && (*this)[i].LockerId == lockerId) return i;
    return -1;
}

void TLinkLockList::Add(const TLinkLockRecord& record)
{
    THashedRecordList::Add(PairKey(record.FirstId, record.SecondId), record);
}

int TLinkLockList::IndexOfPair(const GUID& firstId, const GUID& secondId) const
{
    return IndexOfKey(PairKey(firstId, secondId));
}

int TLinkLockList::IndexOf(const GUID& firstId, const GUID& secondId, const GUID& lockerId) const
{
    for (int i = 0; i < Count(); ++i) {
        const TLinkLockRecord& r = (*this)[i];
        if (r.FirstId == firstId && r.SecondId == secondId && r.LockerId == lockerId) return i;
    }
    return -1;
}

int TLinkLockList::LastIndexOf(const GUID& firstId, const GUID& secondId, const GUID& lockerId) const
{
    for (int i = Count() - 1; i >= 0; --i) {
        const TLinkLockRecord& r = (*this)[i];
        if (r.FirstId == firstId && r.SecondId == secondId && r.LockerId == lockerId) return i;
    }
    return -1;
}

void* TLockManager::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ILockModel, ILockManager>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

std::int32_t TLockManager::GetLockState()
{
    if (FModelIsLocked) return kModelLocked;
    if (!FModelChanges.empty()) return kModelChanging;
    if (IsAnythingLocked()) return kSomethingLocked;
    return kLockFree;
}

std::int32_t TLockManager::LockModel()
{
    const std::int32_t state = GetLockState();
    if (state == kLockFree) FModelIsLocked = true;
    return state;
}

std::int32_t TLockManager::UnlockModel()
{
    if (!FModelIsLocked) return 1;
    FModelIsLocked = false;
    return 0;
}

std::int32_t TLockManager::BeginModelChange(const GUID& holder)
{
    if (FModelIsLocked) return 1;
    if (std::find(FModelChanges.begin(), FModelChanges.end(), holder) != FModelChanges.end()) return 2;
    if (!FModelChanges.empty()) return 3;
    FModelChanges.push_back(holder);
    return 0;
}

std::int32_t TLockManager::EndModelChange(const GUID& holder)
{
    const auto it = std::find(FModelChanges.begin(), FModelChanges.end(), holder);
    if (it == FModelChanges.end()) return 2;
    FModelChanges.erase(it);
    return 0;
}

bool TLockManager::IsAnythingLocked()
{
    for (int i = 0; i < FObjectLocks.Count(); ++i)
        if (FObjectLocks[i].Kind == 1 || FObjectLocks[i].Kind == 2) return true;
    for (int i = 0; i < FLinkLocks.Count(); ++i)
        if (FLinkLocks[i].Kind == 1) return true;
    return IsModelReserved();
}

bool TLockManager::IsModelReserved()
{
    return !FModelChanges.empty() || FModelIsLocked;
}

void TLockManager::LockObject(const GUID& ObjectId, const GUID& LockerId, const GUID& TransactionId,
                              std::uint8_t Kind)
{
    if (FObjectLocks.IndexOf(ObjectId, LockerId) >= 0) return;
    FObjectLocks.Add(TObjectLockRecord{ObjectId, Kind, LockerId, TransactionId});
}

bool TLockManager::IsObjectLocked(const GUID& ObjectId)
{
    return GetObjectLockKind(ObjectId) != 0 || IsModelReserved();
}

std::int32_t TLockManager::GetObjectLockKind(const GUID& ObjectId)
{
    const int i = FObjectLocks.IndexOfObject(ObjectId);
    return i < 0 ? 0 : FObjectLocks[i].Kind;
}

std::uint8_t TLockManager::GetLockKind(const GUID& ObjectId, const GUID& LockerId)
{
    const int i = FObjectLocks.IndexOf(ObjectId, LockerId);
    return i < 0 ? 0 : FObjectLocks[i].Kind;
}

std::uint8_t TLockManager::GetLinkLockKind(const GUID& FirstId, const GUID& SecondId)
{
    const int i = FLinkLocks.IndexOfPair(FirstId, SecondId);
    return i < 0 ? 0 : FLinkLocks[i].Kind;
}

bool TLockManager::IsLinkLocked(const GUID& FirstId, const GUID& SecondId)
{
    return GetLinkLockKind(FirstId, SecondId) != 0 || IsModelReserved();
}

bool TLockManager::IsLinkLockedBy(const GUID& FirstId, const GUID& SecondId, const GUID& LockerId)
{
    const int i = FLinkLocks.IndexOf(FirstId, SecondId, LockerId);
    return i >= 0 && FLinkLocks[i].Kind != 0;
}

void TLockManager::LockLink(const GUID& FirstId, const GUID& SecondId, const GUID& LockerId,
                            std::uint8_t Kind)
{
    const int i = FLinkLocks.IndexOfPair(FirstId, SecondId);
    if (i >= 0) {
        FLinkLocks[i].Kind = Kind;
        FLinkLocks[i].LockerId = LockerId;
        return;
    }
    FLinkLocks.Add(TLinkLockRecord{FirstId, SecondId, Kind, LockerId});
}

void TLockManager::UnlockLink(const GUID& FirstId, const GUID& SecondId, const GUID& LockerId)
{
    const int i = FLinkLocks.LastIndexOf(FirstId, SecondId, LockerId);
    if (i >= 0) FLinkLocks.Delete(i);
}

void TLockManager::UnlockObject(const GUID& ObjectId, const GUID& LockerId)
{
    const int i = FObjectLocks.IndexOf(ObjectId, LockerId);
    if (i >= 0) FObjectLocks.Delete(i);
}
