#pragma once
// The application's list of open models, visible to scripts as "QuilModelList". The list holds
// the models; when it goes, every model still in it is deleted, the last first.

#include "model/Base.h"
#include "model/ModelBaseServices.h"

#include <cstdint>

struct IQuilModelList : virtual IUnknown {
    ZMR_INTERFACE("{3F6B9C2D-8E41-4A7B-B0D5-6C2E1F9A4B38}")
    virtual com::Ptr<IModel> GetModel(int index) = 0;
    virtual void Add(IModel* model) = 0;
    virtual void Remove(IModel* model) = 0;
    virtual int GetCount() = 0;
    // By object id; nil when none.
    virtual com::Ptr<IModel> FindById(const GUID& id) = 0;
    virtual com::Ptr<IQuilList> GetModels() = 0;
    virtual void Clear() = 0;
    // The first model, in list order, whose sender key is key; nil when none.
    virtual com::Ptr<IModel> FindBySenderKey(const GUID& key) = 0;
};

class TQuilModelListFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TQuilModelListFactory, TBaseFactory, "QuilModelList")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TQuilModelList : public TBase, public virtual IQuilModelList {
public:
    TQuilModelList();
    ~TQuilModelList() override;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TQuilModelListFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TQuilModelList); }
    QString GetObjectTypeName() override { return QStringLiteral("QuilModelList"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    com::Ptr<IModel> GetModel(int index) override;
    void Add(IModel* model) override;
    void Remove(IModel* model) override;
    int GetCount() override { return FModels->GetCount(); }
    com::Ptr<IModel> FindById(const GUID& id) override;
    com::Ptr<IQuilList> GetModels() override { return FModels; }
    void Clear() override { FModels->Clear(); }
    com::Ptr<IModel> FindBySenderKey(const GUID& key) override;

protected:
    void* GetInterface(const IID& iid) override;

    com::Ptr<IQuilList> FModels;
};
