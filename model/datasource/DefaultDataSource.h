#pragma once
// Where a model came from: the connection it was reverse-engineered from, the file it was imported
// from or the models it was converted or merged from. The model keeps them in "DefaultDataSources";
// they stay out of the objects a model collects.

#include "model/Base.h"

#include <QString>

#include <cstdint>

struct IDefaultDataSource : virtual IUnknown {
    ZMR_INTERFACE("{D59D9096-39D1-4824-834A-63F0E64106AD}")
    virtual QString GetDescription() = 0;
};

namespace DefaultDataSourceType {
constexpr std::int32_t ImportZMR2 = 1066;
constexpr std::int32_t RE = 1067;
constexpr std::int32_t Convertor = 1068;
constexpr std::int32_t ImportERD = 1069;
} // namespace DefaultDataSourceType

class TDefaultDataSourceFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TDefaultDataSourceFactory, TBaseFactory, "")
};

class TDefaultDataSource : public TBase, public virtual IDefaultDataSource {
public:
    using TBase::TBase;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TDefaultDataSourceFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TDefaultDataSource); }
    QString GetObjectTypeName() override { return QStringLiteral("Default Data Source"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    bool IsCollectable() override { return false; }

    QString GetDescription() override { return QString(); }

protected:
    void* GetInterface(const IID& iid) override;
};

// The class of a data source kind by object type; nil for other types.
const TBaseClass* DefaultDataSourceClass(std::int32_t objectType);

// "Name" enclosed in double-quote characters.
QString QuotedFileName(const QString& fileName);
