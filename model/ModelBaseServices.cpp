#include "model/ModelBaseServices.h"

#include "model/Base.h"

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

com::Ptr<IQuilBase> IModel::GetModelTitle()
{
    return nullptr;
}

com::Ptr<IQuilBase> IModel::GetCategoriesObject()
{
    return nullptr;
}
