#include "model/ModelBaseServices.h"

#include "model/Base.h"
#include "model/report/ReportConfig.h"
#include "scripting/ClassDefStruct.h"

TModelBaseServices& ModelBaseServices()
{
    static TModelBaseServices services;
    return services;
}

// Out of line: IQuilBase is complete only here.
com::Ptr<IQuilBase> IModelDef::FindObjectById(const GUID&)
{
    return nullptr;
}

com::Ptr<IClassDefStruct> IModelDef::GetClassDefStruct()
{
    return nullptr;
}

com::Ptr<IClassDefStruct> IModelDef::GetSelectedClassDefStruct()
{
    return nullptr;
}

com::Ptr<IReportConfig> IModel::FindReportConfig(const QString&)
{
    return nullptr;
}

com::Ptr<IQuilBase> IModel::GetModelTitle()
{
    return nullptr;
}

com::Ptr<IQuilBase> IModel::GetCategoriesObject()
{
    return nullptr;
}
