#include "model/datasource/DefaultDataSource.h"

#include "model/datasource/DefaultDataSourceConvertor.h"
#include "model/datasource/DefaultDataSourceImportZMR2.h"
#include "model/datasource/DefaultDataSourceRE.h"

void* TDefaultDataSource::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IDefaultDataSource>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

QString QuotedFileName(const QString& fileName)
{
    return QLatin1Char('"') + fileName + QLatin1Char('"');
}

const TBaseClass* DefaultDataSourceClass(std::int32_t objectType)
{
    switch (objectType) {
    case DefaultDataSourceType::ImportZMR2:
        return &BaseClassOf<TDefaultDataSourceImportZMR2>();
    case DefaultDataSourceType::RE:
        return &BaseClassOf<TDefaultDataSourceRE>();
    case DefaultDataSourceType::Convertor:
        return &BaseClassOf<TDefaultDataSourceConvertor>();
    case DefaultDataSourceType::ImportERD:
        return &BaseClassOf<TDefaultDataSourceImportERD>();
    default:
        return nullptr;
    }
}
