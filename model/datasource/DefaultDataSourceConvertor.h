#pragma once
// A model made by converting one model or merging two.

#include "model/datasource/DefaultDataSource.h"

struct IDefaultDataSourceConvertor : virtual IDefaultDataSource {
    ZMR_INTERFACE("{E990DC6B-3B2C-40F3-A2FD-94E345877C12}")
    virtual QString GetModel1FileName() = 0;
    virtual void SetModel1FileName(const QString& fileName) = 0;
    virtual QString GetModel2FileName() = 0;
    virtual void SetModel2FileName(const QString& fileName) = 0;
    // True for a conversion, false for a merge.
    virtual bool GetConverted() = 0;
    virtual void SetConverted(bool converted) = 0;
};

class TDefaultDataSourceConvertorFactory : public TDefaultDataSourceFactory {
    ZMR_QUILAO_FACTORY(TDefaultDataSourceConvertorFactory, TDefaultDataSourceFactory,
                       "DefaultDataSourceConvertor")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TDefaultDataSourceConvertor : public TDefaultDataSource, public virtual IDefaultDataSourceConvertor {
public:
    using TDefaultDataSource::TDefaultDataSource;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TDefaultDataSourceConvertorFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TDefaultDataSourceConvertor); }
    std::int32_t GetObjectType() override { return DefaultDataSourceType::Convertor; }

    QString GetDescription() override;
    QString GetModel1FileName() override { return FModel1FileName; }
    void SetModel1FileName(const QString& fileName) override { FModel1FileName = fileName; }
    QString GetModel2FileName() override { return FModel2FileName; }
    void SetModel2FileName(const QString& fileName) override { FModel2FileName = fileName; }
    bool GetConverted() override { return FConverted; }
    void SetConverted(bool converted) override { FConverted = converted; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    QString FModel1FileName;
    QString FModel2FileName;
    bool FConverted = false;
};
