#pragma once
// The application's list of model definitions. Destroying it deletes nothing.

#include "model/Base.h"
#include "model/ModelBaseServices.h"

#include <cstdint>

struct IQuilModelDefList : virtual IUnknown {
    ZMR_INTERFACE("{7A2E5D91-C3B8-4F06-9D1A-4E8B2C6F0D57}")
    virtual com::Ptr<IModelDef> GetItem(int index) = 0;
    virtual void Add(IModelDef* item) = 0;
    virtual void Remove(IModelDef* item) = 0;
    virtual int GetCount() = 0;
    // By the definition's id; nil when none.
    virtual com::Ptr<IModelDef> FindById(const GUID& id) = 0;
};

class TQuilModelDefList : public TBase, public virtual IQuilModelDefList {
public:
    TQuilModelDefList(IQuilBase* owner = nullptr, const QByteArray& scriptClassName = QByteArray());

    std::int64_t GetInstanceSize() override { return sizeof(TQuilModelDefList); }
    QString GetObjectTypeName() override { return QStringLiteral("QuilModelDefList"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    com::Ptr<IModelDef> GetItem(int index) override;
    void Add(IModelDef* item) override;
    void Remove(IModelDef* item) override;
    int GetCount() override { return FModelDefs->GetCount(); }
    com::Ptr<IModelDef> FindById(const GUID& id) override;

protected:
    void* GetInterface(const IID& iid) override;

    // A plain interface list: model definitions need not be framework objects.
    com::Ptr<IInterfaceList> FModelDefs;
};
