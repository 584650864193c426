#pragma once
// Pairs of interfaces (such as corresponding objects of two models), found by the identity of the
// first of the pair.

#include "core/QuilInterfaceList.h"
#include "platform/com/Object.h"

struct IDoubleRecord : virtual IUnknown {
    ZMR_INTERFACE("{C38E2C7E-2A11-47C8-990F-CD430AEB7043}")
    // The identity of the first (IQuilBaseCore); the null GUID when it is nil or has none.
    virtual GUID GetId() = 0;
    virtual com::Ptr<IUnknown> GetFirst() = 0;
    virtual com::Ptr<IUnknown> GetSecond() = 0;
    virtual void SetFirst(IUnknown* first) = 0;
    virtual void SetSecond(IUnknown* second) = 0;
};

class TDoubleRecord : public com::Object<IDoubleRecord> {
public:
    TDoubleRecord(IUnknown* first, IUnknown* second) : FFirst(first), FSecond(second) {}

    GUID GetId() override;
    com::Ptr<IUnknown> GetFirst() override { return FFirst; }
    com::Ptr<IUnknown> GetSecond() override { return FSecond; }
    void SetFirst(IUnknown* first) override { FFirst = first; }
    void SetSecond(IUnknown* second) override { FSecond = second; }

private:
    com::Ptr<IUnknown> FFirst;
    com::Ptr<IUnknown> FSecond;
};

struct IDoubleInterfaceList : virtual IInterfaceList {
    ZMR_INTERFACE("{D5C7A4DA-043E-4841-BE00-D26D1A2D6BAF}")
    // Appends a new pair; answers its index.
    virtual int AddPair(IUnknown* first, IUnknown* second) = 0;
    virtual com::Ptr<IUnknown> GetFirstById(const GUID& id) = 0;
    virtual com::Ptr<IUnknown> GetSecondById(const GUID& id) = 0;
};

class TDoubleInterfaceList : public TQuilInterfaceList, public IDoubleInterfaceList {
public:
    int AddPair(IUnknown* first, IUnknown* second) override;
    // The first pair whose GetId equals id; nil when none.
    com::Ptr<IDoubleRecord> FindRecord(const GUID& id);
    com::Ptr<IUnknown> GetFirstById(const GUID& id) override;
    com::Ptr<IUnknown> GetSecondById(const GUID& id) override;

protected:
    void* GetInterface(const IID& iid) override;
};
