#pragma once
// A model imported from a file of the older program generation.

#include "model/datasource/DefaultDataSource.h"

struct IDefaultDataSourceImportZMR2 : virtual IDefaultDataSource {
    ZMR_INTERFACE("{C8A7147B-5E00-43A9-9690-4DB1E2597771}")
    virtual QString GetFileName() = 0;
    virtual void SetFileName(const QString& fileName) = 0;
};

class TDefaultDataSourceImportZMR2Factory : public TDefaultDataSourceFactory {
    ZMR_QUILAO_FACTORY(TDefaultDataSourceImportZMR2Factory, TDefaultDataSourceFactory,
                       "DefaultDataSourceImportZMR2")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TDefaultDataSourceImportZMR2 : public TDefaultDataSource, public virtual IDefaultDataSourceImportZMR2 {
public:
    using TDefaultDataSource::TDefaultDataSource;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TDefaultDataSourceImportZMR2Factory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TDefaultDataSourceImportZMR2); }
    std::int32_t GetObjectType() override { return DefaultDataSourceType::ImportZMR2; }

    // "ZMR2 Model", a line break and the quoted file name.
    QString GetDescription() override;
    QString GetFileName() override { return FFileName; }
    void SetFileName(const QString& fileName) override { FFileName = fileName; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    QString FFileName;
};
