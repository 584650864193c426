#pragma once
// The script-side view of a list: it holds the list alive and answers its items.

#include "core/QuilInterfacedObject.h"
#include "core/QuilList.h"

#include <QByteArray>

struct IQuilListProxy : virtual IUnknown {
    ZMR_INTERFACE("{5DBC8DDE-9C39-44D7-A599-AD30CC0EA4A3}")
    virtual int GetCount() = 0;
    virtual com::Ptr<IQuilBaseCore> Get(int index) = 0;
    virtual com::Ptr<IQuilBaseCore> GetById(const GUID& id) = 0;
    // The name is 8-bit text; it is widened and compared exactly.
    virtual com::Ptr<IQuilBaseCore> FindByName(const QByteArray& name) = 0;
    virtual com::Ptr<IQuilList> GetList() = 0;
};

class TQuilListProxy : public TQuilInterfacedObject, public IQuilListProxy {
public:
    explicit TQuilListProxy(IQuilList* items) : FItems(items) {}

    int GetCount() override { return FItems->GetCount(); }
    com::Ptr<IQuilBaseCore> Get(int index) override { return FItems->Get(index); }
    com::Ptr<IQuilBaseCore> GetById(const GUID& id) override { return FItems->GetById(id); }
    com::Ptr<IQuilBaseCore> FindByName(const QByteArray& name) override;
    com::Ptr<IQuilList> GetList() override { return FItems; }

protected:
    void* GetInterface(const IID& iid) override;

    com::Ptr<IQuilList> FItems;
};
