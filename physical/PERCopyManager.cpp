#include "physical/PERCopyManager.h"

#include "model/Consolidator.h"
#include "physical/PERIntf.h"
#include "physical/PERModel.h"
#include "physical/PERNaming.h"

bool TPERCopyManager::CanCopyObject(IQuilBase* object)
{
    if (com::Query<IPERDataType>(object)) return false;
    return TCopyManager::CanCopyObject(object);
}

bool TPERCopyManager::IsLineObjectType(std::int32_t objectType)
{
    return TCopyManager::IsLineObjectType(objectType) || objectType == PERObjectType::Relation;
}

void TPERExternalCopyManager::AfterObjectCopied(IQuilBase* object,
                                                const TExternalCopyConversionContext& context, bool& stop)
{
    TExternalCopyManager::AfterObjectCopied(object, context, stop);
    const auto internal = com::Query<_IQuilBaseInternal>(object);
    const auto record = internal ? internal->GetConsolidator() : nullptr;
    if (!record) return;
    internal->SetConsolidator(nullptr);
    const auto owner = com::Query<IPERDataTypeOwnerItem>(object);
    const int index = record->IndexOf(QByteArrayLiteral("DataType"));
    if (!owner || index < 0) return;
    // The type of that id in the target's definition; a type the definition lacks stays unset, and
    // the model's repair gives the default type.
    const auto definition = DatabaseDefOf(GetOwnerRoot().get());
    const auto types = definition ? definition->GetDataTypes() : nullptr;
    if (const auto type = types ? com::Query<IPERDataType>(types->GetById(record->GetId(index))) : nullptr)
        owner->SetDataType(type.get());
}

// ---- the physical model's copy managers ---------------------------------------------------------

com::Ptr<ICopyManager> TPERModel::CreateCopyManager()
{
    return com::Ptr<ICopyManager>(
        Create<TPERCopyManager>(static_cast<IQuilBase*>(static_cast<TModel*>(this))).get());
}

com::Ptr<IExternalCopyManager> TPERModel::CreateExternalCopyManager()
{
    return com::Ptr<IExternalCopyManager>(
        Create<TPERExternalCopyManager>(static_cast<IQuilBase*>(static_cast<TModel*>(this))).get());
}
