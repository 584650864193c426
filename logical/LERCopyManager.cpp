#include "logical/LERCopyManager.h"

#include "logical/LERIntf.h"
#include "logical/LERModelExternalCopyWrapper.h"
#include "model/Category.h"
#include "model/Consolidator.h"
#include "model/LinkObject.h"
#include "model/ModelBaseServices.h"
#include "model/common/ToDo.h"
#include "model/workspace/WorkSpaceObjectIntf.h"

#include <algorithm>

namespace {

bool IsOriginalObject(const TOriginalRecords& originals, IUnknown* object)
{
    const auto base = com::Query<IQuilBase>(object);
    return base && TCopyManager::FindOriginalRecord(originals, base->GetId()) != nullptr;
}

// The data type of that id in the definition's data types; nil when none.
com::Ptr<ILERDataType> LERDataTypeById(IModelDef* modelDef, const GUID& id)
{
    const auto container = com::Query<ILERDataTypesContainer>(modelDef);
    const auto types = container ? container->GetDataTypes() : nullptr;
    return types ? com::Query<ILERDataType>(types->GetById(id)) : nullptr;
}

} // namespace

// ---- TLERCopyManager ----------------------------------------------------------------------------

bool TLERCopyManager::IsCompleteInheritance(IQuilBase* object)
{
    const auto inheritance = com::Query<ILERInheritance>(object);
    if (!inheritance) return true;
    const auto parentLink = inheritance->GetParentLink();
    if (!parentLink || !IsOriginalObject(FOriginals, parentLink.get()) ||
        !IsOriginalObject(FOriginals, parentLink->GetEntity().get()))
        return false;
    const auto children = inheritance->GetChildLinks();
    for (int i = 0; children && i < children->GetCount(); ++i) {
        const auto link = com::Query<ILERInheritanceChildLink>(children->Get(i));
        if (link && IsOriginalObject(FOriginals, link.get()) &&
            IsOriginalObject(FOriginals, link->GetEntity().get()))
            return true;
    }
    return false;
}

void TLERCopyManager::FilterOriginals()
{
    TCopyManager::FilterOriginals();
    std::vector<GUID> droppedShapes;
    droppedShapes.reserve(FOriginals.size());
    for (int i = static_cast<int>(FOriginals.size()) - 1; i >= 0; --i) {
        const com::Ptr<IQuilBase> object = FOriginals[i]->Object;
        if (!com::Query<ILERInheritance>(object) || IsCompleteInheritance(object.get())) continue;
        const int shape = FindShapeRecord(FOriginals, LERObjectType::ShapeInheritance, object->GetId());
        if (shape >= 0) droppedShapes.push_back(FOriginals[shape]->Object->GetId());
        FOriginals.erase(FOriginals.begin() + i);
    }
    for (const GUID& id : droppedShapes) {
        const int index = IndexOfOriginalRecord(FOriginals, id);
        if (index >= 0) FOriginals.erase(FOriginals.begin() + index);
    }
}

void TLERCopyManager::AfterReferencesCollected(IQuilBase* object)
{
    const auto attribute = com::Query<ILERAttribute>(object);
    const auto domain = attribute ? attribute->GetDomain() : nullptr;
    if (const auto value = domain ? domain->GetDefault() : nullptr)
        AddOriginal(com::Query<IQuilBase>(value).get());
}

bool TLERCopyManager::CanCopyObject(IQuilBase* object)
{
    if (com::Query<ILERDataType>(object)) return false;
    return TCopyManager::CanCopyObject(object);
}

com::Ptr<IQuilBase> TLERCopyManager::GetCopyOwner(IQuilBase* object)
{
    if (auto owner = TCopyManager::GetCopyOwner(object)) return owner;
    if (com::Query<ILERDomain>(object) || com::Query<ILERRule>(object) ||
        (object && object->GetObjectType() == LERObjectType::Default))
        return GetSourceRoot();
    return nullptr;
}

bool TLERCopyManager::IsShapeObjectType(std::int32_t objectType)
{
    return TCopyManager::IsShapeObjectType(objectType) || objectType == LERObjectType::Entity;
}

bool TLERCopyManager::IsLineObjectType(std::int32_t objectType)
{
    return TCopyManager::IsLineObjectType(objectType) || objectType == LERObjectType::Relation ||
           objectType == LERObjectType::InheritanceParentLink ||
           objectType == LERObjectType::InheritanceChildLink;
}

std::int32_t TLERCopyManager::ShapeTypeForObjectType(std::int32_t objectType)
{
    if (const std::int32_t shape = TCopyManager::ShapeTypeForObjectType(objectType)) return shape;
    return objectType == LERObjectType::Entity ? LERObjectType::ShapeEntity : 0;
}

// ---- TLERExternalCopyManager ----------------------------------------------------------------------

void TLERExternalCopyManager::AfterCopyFinished(IExternalCopyWrapper* wrapper)
{
    const auto model = com::Query<ILERModel>(GetOwnerRoot());
    if (!model || !com::Query<ILERModelExternalCopyWrapper>(wrapper)) return;
    const auto holder = com::Query<IModelCategories>(model);
    const auto categories = holder ? holder->GetCategories() : nullptr;
    MapKindByName(wrapper, model->GetDomains().get(), IID_OF(ILERDomain));
    MapKindByName(wrapper, categories.get(), IID_OF(ICategory));
    MapKindByName(wrapper, model->GetRules().get(), IID_OF(ILERRule));
    MapKindByName(wrapper, model->GetDefaults().get(), IID_OF(ILERDefault));
    MapKindByName(wrapper, nullptr, IID_OF(IToDO));
}

void TLERExternalCopyManager::AfterObjectCopied(IQuilBase* object,
                                                const TExternalCopyConversionContext& context, bool&)
{
    const auto internal = com::Query<_IQuilBaseInternal>(object);
    const auto record = internal ? internal->GetConsolidator() : nullptr;
    if (!record) return;
    internal->SetConsolidator(nullptr);
    const auto attribute = com::Query<ILERAttribute>(object);
    const auto domain = com::Query<ILERDomain>(object);
    if (!attribute && !domain) return;

    const int index = record->IndexOf(QByteArrayLiteral("DataType"));
    const auto source =
        index >= 0 ? LERDataTypeById(context.SourceModelDef.get(), record->GetId(index)) : nullptr;
    if (!source) return;
    const auto target = LERDataTypeById(context.TargetModelDef.get(), source->GetId());
    if (attribute) {
        // A bound domain carries the type; setting one would unbind it.
        if (!attribute->GetDomain()) attribute->SetDataType(target.get());
    } else {
        domain->SetDataType(target.get());
    }
}
