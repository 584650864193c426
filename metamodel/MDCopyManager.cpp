#include "metamodel/MDCopyManager.h"

#include "metamodel/MDIntf.h"
#include "metamodel/MDModel.h"
#include "metamodel/MDModelExternalCopyWrapper.h"
#include "model/Category.h"
#include "model/Consolidator.h"
#include "model/common/ToDo.h"

// ---- TMDCopyManager -----------------------------------------------------------------------------

bool TMDCopyManager::CanCopyObject(IQuilBase* object)
{
    if (com::Query<IMDDataType>(object) || com::Query<IMDAttribute>(object)) return false;
    return TCopyManager::CanCopyObject(object);
}

bool TMDCopyManager::IsShapeObjectType(std::int32_t objectType)
{
    return TCopyManager::IsShapeObjectType(objectType) || objectType == MDObjectType::Class;
}

bool TMDCopyManager::IsLineObjectType(std::int32_t objectType)
{
    return TCopyManager::IsLineObjectType(objectType) || objectType == MDObjectType::Association ||
           objectType == MDObjectType::Generalization;
}

std::int32_t TMDCopyManager::ShapeTypeForObjectType(std::int32_t objectType)
{
    if (const std::int32_t shape = TCopyManager::ShapeTypeForObjectType(objectType)) return shape;
    return objectType == MDObjectType::Class ? MDObjectType::ShapeClass : 0;
}

// ---- TMDExternalCopyManager -----------------------------------------------------------------------

com::Ptr<IQuilBase> TMDExternalCopyManager::ResolvePlaceholder(const GUID& id, IExternalCopyWrapper* wrapper,
                                                               IQuilList* list, IQuilBase* owner)
{
    if (auto found = TExternalCopyManager::ResolvePlaceholder(id, wrapper, list, owner)) return found;
    const QString name = list ? list->GetName() : QString();
    const bool memberList = com::Query<IMDMember>(owner) && name == QLatin1String("Attributes");
    const bool endList = com::Query<IMDAssociation>(owner) &&
                         (name == QLatin1String("Attributes1") || name == QLatin1String("Attributes2"));
    if (!memberList && !endList) return nullptr;
    const auto model = com::Query<IMDModel>(GetOwnerRoot());
    const auto attributes = model ? model->GetAttributes() : nullptr;
    return attributes ? com::Query<IQuilBase>(attributes->GetById(id)) : nullptr;
}

void TMDExternalCopyManager::AfterObjectCopied(IQuilBase* object,
                                               const TExternalCopyConversionContext& context, bool& stop)
{
    TExternalCopyManager::AfterObjectCopied(object, context, stop);
    const auto internal = com::Query<_IQuilBaseInternal>(object);
    const auto record = internal ? internal->GetConsolidator() : nullptr;
    if (!record) return;
    internal->SetConsolidator(nullptr);
    const auto property = com::Query<IMDProperty>(object);
    const auto method = com::Query<IMDMethod>(object);
    const auto param = com::Query<IMDMethodParam>(object);
    if (!property && !method && !param && !com::Query<IMDClass>(object) &&
        !com::Query<IMDAssociation>(object))
        return;
    const int index =
        record->IndexOf(object->GetObjectType() == MDObjectType::Method ? QByteArrayLiteral("ResultDataType")
                                                                        : QByteArrayLiteral("DataType"));
    const GUID id = index >= 0 ? record->GetId(index) : GUID();
    const auto model = com::Query<IMDModel>(GetOwnerRoot());
    const auto source = model ? model->GetDataTypeSource() : nullptr;
    const auto dataTypes = source ? source->GetDataTypes() : nullptr;
    const auto dataType =
        dataTypes && !id.isNull() ? com::Query<IMDDataType>(dataTypes->GetById(id)) : nullptr;
    if (dataType) {
        if (property)
            property->SetDataType(dataType.get());
        else if (method)
            method->SetResultDataType(dataType.get());
        else if (param)
            param->SetDataType(dataType.get());
        return;
    }
    const QString key = GetParentKey(object, QString());
    if (!key.isEmpty()) ConsolidateLinks(object, record.get(), key);
}

QString TMDExternalCopyManager::GetParentKey(IQuilBase* object, const QString& key)
{
    if (object && object->GetObjectType() == MDObjectType::Class && key.isEmpty())
        return QStringLiteral("Category");
    return TExternalCopyManager::GetParentKey(object, key);
}

void TMDExternalCopyManager::AfterCopyFinished(IExternalCopyWrapper* wrapper)
{
    TExternalCopyManager::AfterCopyFinished(wrapper);
    if (!com::Query<IMDModelExternalCopyWrapper>(wrapper)) return;
    const auto holder = com::Query<IModelCategories>(GetOwnerRoot());
    const auto categories = holder ? holder->GetCategories() : nullptr;
    MapKindByName(wrapper, categories.get(), IID_OF(ICategory));
    MapKindByName(wrapper, nullptr, IID_OF(IToDO));
}
