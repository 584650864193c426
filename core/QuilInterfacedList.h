#pragma once
// A reference-counted list of raw pointers that it neither owns nor counts. Counting follows the
// rules of TQuilInterfacedObject (made through New or Create; freeing a counted list that is still
// referenced is an internal error) but the list has no identity.

#include "core/QuilInterfacedObject.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <vector>

struct IQuilInterfacedList : virtual IUnknown {
    ZMR_INTERFACE("{FCA1A1A4-C3F8-4054-885B-5CC20E2C23BB}")
    virtual int GetCount() = 0;
    virtual void Clear() = 0;
    virtual void Delete(int index) = 0;
    virtual void Exchange(int index1, int index2) = 0;
};

class TQuilInterfacedList : public virtual IQuilInterfacedList {
public:
    TQuilInterfacedList() = default;
    TQuilInterfacedList(const TQuilInterfacedList&) = delete;
    TQuilInterfacedList& operator=(const TQuilInterfacedList&) = delete;
    virtual ~TQuilInterfacedList();

    HRESULT QueryInterface(const IID& iid, void** object) override;
    // Both answer the new count, or -1 when counting is off.
    std::int32_t AddRef() override;
    std::int32_t Release() override;
    bool RefCounted() const { return FRefCounted; }
    std::int32_t RefCount() const { return FRefCount.load(); }
    virtual QString ClassName() const;
    // Frees the list on behalf of its owner; raises EQuilInternalException ("%s RefCount = %d",
    // code 1001) and keeps the list when it is counted and still referenced.
    void Free();
    void AfterConstruction();

    int GetCount() override { return static_cast<int>(FItems.size()); }
    void Clear() override;
    void Delete(int index) override;
    void Exchange(int index1, int index2) override;

    void* Get(int index) const;
    void Put(int index, void* item);
    int Add(void* item);
    void Insert(int index, void* item);
    int IndexOf(void* item) const;
    int Remove(void* item);

protected:
    virtual void* GetInterface(const IID& iid);
    // Called for every pointer that leaves the list (deleted, replaced or cleared), after it left,
    // so descendants that own their items can free them. The destructor of this class cannot reach
    // a descendant's override: such a descendant clears the list in its own destructor.
    virtual void ItemDeleted(void*) {}

    std::vector<void*> FItems;
    std::atomic<std::int32_t> FRefCount{1};
    bool FRefCounted = true;
};

struct IPointerInterfacedList : virtual IQuilInterfacedList {
    ZMR_INTERFACE("{08CCBC33-B6E3-4741-9BBB-5F70F2032862}")
    virtual int Add(void* item) = 0;
};

class TPointerInterfacedList : public TQuilInterfacedList, public IPointerInterfacedList {
public:
    int Add(void* item) override { return TQuilInterfacedList::Add(item); }

protected:
    void* GetInterface(const IID& iid) override;
};
