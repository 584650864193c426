#pragma once
// The lock manager of one root: which objects and links are being edited and by whom, the lock of
// the whole model and the model-change lock. Everything reports by result codes; nothing raises.

#include "core/QuilInterfacedObject.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

// Result codes: 0 done (or free); 1 the model is locked; 2 a model change is in progress (or the
// holder already holds / does not hold the model-change lock); 3 something is locked (or another
// holder holds the model-change lock).
struct ILockModel : virtual IUnknown {
    ZMR_INTERFACE("{5E8665C1-FAA2-4104-BDB2-3F5AC443F890}")
    virtual std::int32_t GetLockState() = 0;
    virtual std::int32_t LockModel() = 0;
    virtual std::int32_t UnlockModel() = 0;
    virtual std::int32_t BeginModelChange(const GUID& holder) = 0;
    virtual std::int32_t EndModelChange(const GUID& holder) = 0;
    virtual bool GetModelIsLocked() = 0;
};

struct ILockManager : virtual IUnknown {
    ZMR_INTERFACE("{8682C4F5-0BC2-456E-942D-846709CAD445}")
    virtual bool IsAnythingLocked() = 0;
    virtual bool IsModelReserved() = 0;
    // The identity is the key the object manager keeps the lock manager under.
    virtual GUID GetId() = 0;
    virtual void SetId(const GUID& id) = 0;
    virtual void LockObject(const GUID& ObjectId, const GUID& LockerId, const GUID& TransactionId,
                            std::uint8_t Kind) = 0;
    virtual bool IsObjectLocked(const GUID& ObjectId) = 0;
    virtual std::int32_t GetObjectLockKind(const GUID& ObjectId) = 0;
    virtual std::uint8_t GetLockKind(const GUID& ObjectId, const GUID& LockerId) = 0;
    virtual std::uint8_t GetLinkLockKind(const GUID& FirstId, const GUID& SecondId) = 0;
    virtual bool IsLinkLocked(const GUID& FirstId, const GUID& SecondId) = 0;
    virtual bool IsLinkLockedBy(const GUID& FirstId, const GUID& SecondId, const GUID& LockerId) = 0;
    virtual void LockLink(const GUID& FirstId, const GUID& SecondId, const GUID& LockerId,
                          std::uint8_t Kind) = 0;
    virtual void UnlockLink(const GUID& FirstId, const GUID& SecondId, const GUID& LockerId) = 0;
    virtual void UnlockObject(const GUID& ObjectId, const GUID& LockerId) = 0;
};

// Records in the order added, each under a text key. Looking a key up answers the record added
// last under it, as a hashed string list that hashes every entry in order does.
template <class Record> class THashedRecordList {
public:
    int Count() const { return static_cast<int>(FRecords.size()); }
    Record& operator[](int i) { return FRecords[static_cast<size_t>(i)]; }
    const Record& operator[](int i) const { return FRecords[static_cast<size_t>(i)]; }

    void Add(const QString& key, const Record& record)
    {
        FKeys.push_back(key);
        FRecords.push_back(record);
        if (FIndexValid) FIndex.insert(key, Count() - 1);
    }
    void Delete(int i)
    {
        FKeys.erase(FKeys.begin() + i);
        FRecords.erase(FRecords.begin() + i);
        FIndexValid = false;
    }
    // Index of the last record added under key, or -1.
    int IndexOfKey(const QString& key) const
    {
        if (!FIndexValid) {
            FIndex.clear();
            for (int i = 0; i < Count(); ++i)
                FIndex.insert(FKeys[static_cast<size_t>(i)], i);
            FIndexValid = true;
        }
        return FIndex.value(key, -1);
    }

private:
    std::vector<QString> FKeys;
    std::vector<Record> FRecords;
    mutable QHash<QString, int> FIndex;
    mutable bool FIndexValid = true;
};

struct TObjectLockRecord {
    GUID ObjectId;
    std::uint8_t Kind = 0;
    GUID LockerId;
    // Kept with the lock, never compared.
    GUID TransactionId;
};

// Object locks keyed by the registry text of the object id.
class TLockList : public THashedRecordList<TObjectLockRecord> {
public:
    void Add(const TObjectLockRecord& record);
    // The record added last for the object, or -1.
    int IndexOfObject(const GUID& objectId) const;
    // The first record with both ids, or -1.
    int IndexOf(const GUID& objectId, const GUID& lockerId) const;
};

struct TLinkLockRecord {
    GUID FirstId;
    GUID SecondId;
    std::uint8_t Kind = 0;
    GUID LockerId;
};

// Link locks keyed by the registry texts of the two ids in the given order: (A, B) and (B, A)
// are different links.
class TLinkLockList : public THashedRecordList<TLinkLockRecord> {
public:
    void Add(const TLinkLockRecord& record);
    int IndexOfPair(const GUID& firstId, const GUID& secondId) const;
    // The first (or last) record with all three ids, or -1.
    int IndexOf(const GUID& firstId, const GUID& secondId, const GUID& lockerId) const;
    int LastIndexOf(const GUID& firstId, const GUID& secondId, const GUID& lockerId) const;
};

class TLockManager : public TQuilInterfacedObject, public ILockModel, public ILockManager {
public:
    // ILockModel
    std::int32_t GetLockState() override;
    std::int32_t LockModel() override;
    std::int32_t UnlockModel() override;
    std::int32_t BeginModelChange(const GUID& holder) override;
    std::int32_t EndModelChange(const GUID& holder) override;
    bool GetModelIsLocked() override { return FModelIsLocked; }

    // ILockManager
    bool IsAnythingLocked() override;
    bool IsModelReserved() override;
    GUID GetId() override { return FId; }
    void SetId(const GUID& id) override { FId = id; }
    void LockObject(const GUID& ObjectId, const GUID& LockerId, const GUID& TransactionId,
                    std::uint8_t Kind) override;
    bool IsObjectLocked(const GUID& ObjectId) override;
    std::int32_t GetObjectLockKind(const GUID& ObjectId) override;
    std::uint8_t GetLockKind(const GUID& ObjectId, const GUID& LockerId) override;
    std::uint8_t GetLinkLockKind(const GUID& FirstId, const GUID& SecondId) override;
    bool IsLinkLocked(const GUID& FirstId, const GUID& SecondId) override;
    bool IsLinkLockedBy(const GUID& FirstId, const GUID& SecondId, const GUID& LockerId) override;
    void LockLink(const GUID& FirstId, const GUID& SecondId, const GUID& LockerId,
                  std::uint8_t Kind) override;
    void UnlockLink(const GUID& FirstId, const GUID& SecondId, const GUID& LockerId) override;
    void UnlockObject(const GUID& ObjectId, const GUID& LockerId) override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    TLockList FObjectLocks;
    TLinkLockList FLinkLocks;
    bool FModelIsLocked = false;
    // The model-change holders; at most one at a time.
    std::vector<GUID> FModelChanges;
};
