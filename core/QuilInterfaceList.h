#pragma once
// An owning list of interface references: each non-nil slot holds one counted reference. No lock:
// one thread uses a list at a time.

#include "core/QuilInterfacedObject.h"

#include <vector>

struct IInterfaceList : virtual IUnknown {
    ZMR_INTERFACE("{285DEA8A-B865-11D1-AAA7-00C04FB17A72}")
    virtual com::Ptr<IUnknown> Get(int index) = 0;
    virtual int GetCapacity() = 0;
    virtual int GetCount() = 0;
    virtual void Put(int index, IUnknown* item) = 0;
    virtual void SetCapacity(int capacity) = 0;
    virtual void SetCount(int count) = 0;
    virtual void Clear() = 0;
    virtual void Delete(int index) = 0;
    virtual void Exchange(int index1, int index2) = 0;
    virtual com::Ptr<IUnknown> First() = 0;
    virtual int IndexOf(IUnknown* item) = 0;
    virtual int Add(IUnknown* item) = 0;
    virtual void Insert(int index, IUnknown* item) = 0;
    virtual com::Ptr<IUnknown> Last() = 0;
    virtual int Remove(IUnknown* item) = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

class TQuilInterfaceList : public TQuilInterfacedObject, public virtual IInterfaceList {
public:
    ~TQuilInterfaceList() override;

    // Stores the item's IUnknown (nil stays nil); answers the new index. Duplicates are allowed.
    int Add(IUnknown* item) override;
    // Releases every reference, then empties the list.
    void Clear() override;
    void Delete(int index) override;
    // Index 0 to Count; the reference is stored as given.
    void Insert(int index, IUnknown* item) override;
    void Put(int index, IUnknown* item) override;
    // Looks for the pointer as passed and deletes its slot; answers the former index or -1.
    int Remove(IUnknown* item) override;

    com::Ptr<IUnknown> Get(int index) override;
    int GetCapacity() override;
    int GetCount() override;
    void SetCapacity(int capacity) override;
    // Growing adds nil slots; shrinking releases the references of the dropped slots.
    void SetCount(int count) override;
    void Exchange(int index1, int index2) override;
    com::Ptr<IUnknown> First() override;
    // Compares the item's IUnknown with the stored pointers.
    int IndexOf(IUnknown* item) override;
    com::Ptr<IUnknown> Last() override;
    void Lock() override {}
    void Unlock() override {}

protected:
    void* GetInterface(const IID& iid) override;

    std::vector<com::Ptr<IUnknown>> FList;
};
