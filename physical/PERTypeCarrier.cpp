#include "physical/PERTypeCarrier.h"

#include "model/Model.h"
#include "physical/PERLists.h"
#include "physical/PERNaming.h"

com::Ptr<IPERDataType> PERTypeOrFkMigrate(IPERDataType* type, bool foreignKey)
{
    if (!type) return nullptr;
    if (foreignKey && type->HasFkMigrate())
        if (auto migrated = type->GetFkMigrateDataType()) return migrated;
    return com::Ptr<IPERDataType>(type);
}

QString PERCarrierTypeText(IQuilBase* type, IPERDataTypeProvider* carrier)
{
    const auto params = com::Query<IPERDataTypeCommonParams>(type);
    return params ? params->GetDataTypeAsText(carrier, 0) : QString();
}

QString PERCarrierPlatformTypeText(IPERDataType* type, bool foreignKey, IPERDataTypeProvider* carrier)
{
    return PERCarrierTypeText(com::Query<IQuilBase>(PERTypeOrFkMigrate(type, foreignKey)).get(), carrier);
}

bool PERModelDefaultType(IQuilBase* object, com::Ptr<IPERDataType>& type, QString& param1, QString& param2)
{
    const auto model = PERModelOf(object);
    type = model ? model->GetDefaultDataType() : nullptr;
    param1.clear();
    param2.clear();
    if (!type) return false;
    if (type->HasParam1()) param1 = type->GetParam1Default();
    if (type->HasParam2()) param2 = type->GetParam2Default();
    return true;
}

void PERClearUnusedParams(IQuilBase* type, QString& param1, QString& param2)
{
    const auto params = com::Query<IPERDataTypeCommonParams>(type);
    if (!params || !params->HasParam1()) param1.clear();
    if (!params || !params->HasParam2()) param2.clear();
}

QString PERCarrierParamByIndex(std::int32_t index, const QString& param1, const QString& param2)
{
    if (index == 0) return param1;
    if (index == 1) return param2;
    return QStringLiteral("Error");
}

void PERApplyModelDefaultParams(IQuilBase* object, QString& param1, QString& param2)
{
    if (const auto model = PERModelOf(object)) {
        param1 = model->GetDefaultParam1Value();
        param2 = model->GetDefaultParam2Value();
    }
}

void PERCopyToDoItems(IQuilList* toDoItems, IQuilBase* source)
{
    if (const auto toDo = com::Query<IPERToDoItemsSupport>(source))
        ReplaceItems(toDoItems, toDo->GetToDoItems().get());
}
