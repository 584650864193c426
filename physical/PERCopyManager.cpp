#include "physical/PERCopyManager.h"

#include "model/Category.h"
#include "model/Consolidator.h"
#include "model/QuilCustomObject.h"
#include "model/common/ToDo.h"
#include "model/copy/InterfaceSupport.h"
#include "physical/PERDataTypeConversion.h"
#include "physical/PERDictionaryIntf.h"
#include "physical/PERIntf.h"
#include "physical/PERModel.h"
#include "physical/PERModelExternalCopyWrapper.h"
#include "physical/PERUserIntf.h"

namespace {

// The model-level kinds: their copies are filed in the model whatever the paste target.
constexpr std::int32_t kModelLevelTypes[] = {
    PERObjectType::User,
    PERObjectType::UserGroup,
    PERObjectType::InstanceUserGroupRelation,
    PERObjectType::Entity,
    PERObjectType::Relation,
    PERObjectType::View,
    PERObjectType::Domain,
    PERObjectType::DictType,
    PERObjectType::UserDataType,
    PERObjectType::Procedure,
    PERObjectType::Default,
    PERObjectType::Rule,
    PERObjectType::Schema,
    PERObjectType::Function,
    PERObjectType::Synonym,
    PERObjectType::MaterializedView,
    PERObjectType::WorkSpace,
};

// The model's list that holds objects of the type; nil for types it keeps in no list of its own.
com::Ptr<IQuilList> ModelListOfType(IPERModel* model, std::int32_t objectType)
{
    if (!model) return nullptr;
    switch (objectType) {
    case PERObjectType::Entity:
        return model->GetEntities();
    case PERObjectType::Relation:
        return model->GetRelations();
    case PERObjectType::View:
        return model->GetViews();
    case PERObjectType::MaterializedView:
        return model->GetMaterializedViews();
    case PERObjectType::Domain:
        return model->GetDomains();
    case PERObjectType::DictType:
        return model->GetDictTypes();
    case PERObjectType::UserDataType:
        return model->GetUserDataTypes();
    case PERObjectType::Default:
        return model->GetDefaults();
    case PERObjectType::Rule:
        return model->GetRules();
    case PERObjectType::Procedure:
        return model->GetProcedures();
    case PERObjectType::Function:
        return model->GetFunctions();
    case PERObjectType::Schema:
        return model->GetSchemas();
    case PERObjectType::Synonym:
        return model->GetSynonyms();
    default:
        return nullptr;
    }
}

bool ListsObject(IQuilList* list, IQuilBase* object)
{
    return list && object && list->GetById(object->GetId());
}

com::Ptr<IQuilBase> AsQuilBase(IUnknown* object)
{
    return com::Query<IQuilBase>(object);
}

} // namespace

// ---- TPERCopyManager ----------------------------------------------------------------------------

void TPERCopyManager::AfterReferencesCollected(IQuilBase* object)
{
    // What a column or domain rests on travels with it, each object once.
    const auto addOriginal = [this](IUnknown* dependent) {
        if (const auto base = AsQuilBase(dependent)) AddOriginal(base.get());
    };
    if (const auto attribute = com::Query<IPERAttribute>(object)) {
        if (const auto dictType = com::Query<IPERDictType>(attribute->GetDictType())) {
            addOriginal(dictType->GetUserDataType().get());
            return;
        }
        const auto domain = com::Query<IPERDomain>(attribute->GetDomain());
        if (!domain) return;
        if (const auto dictType = domain->GetDictType()) {
            addOriginal(dictType.get());
            addOriginal(dictType->GetUserDataType().get());
        } else {
            addOriginal(domain->GetUserDataType().get());
        }
        addOriginal(domain->GetDefault().get());
        return;
    }
    if (const auto domain = com::Query<IPERDomain>(object))
        if (const auto dictType = domain->GetDictType()) addOriginal(dictType->GetUserDataType().get());
}

bool TPERCopyManager::CanCopyObject(IQuilBase* object)
{
    if (com::Query<IPERDataType>(object)) return false;
    return TAutoFillHoldingCopyManager::CanCopyObject(object);
}

com::Ptr<IQuilBase> TPERCopyManager::GetCopyOwner(IQuilBase* object)
{
    if (auto owner = TAutoFillHoldingCopyManager::GetCopyOwner(object)) return owner;
    if (!object) return nullptr;
    const std::int32_t type = object->GetObjectType();
    for (const std::int32_t modelLevel : kModelLevelTypes)
        if (type == modelLevel) return GetSourceRoot();
    return nullptr;
}

bool TPERCopyManager::IsShapeObjectType(std::int32_t objectType)
{
    return TAutoFillHoldingCopyManager::IsShapeObjectType(objectType) ||
           objectType == PERObjectType::Entity || objectType == PERObjectType::View;
}

bool TPERCopyManager::IsLineObjectType(std::int32_t objectType)
{
    return TAutoFillHoldingCopyManager::IsLineObjectType(objectType) || objectType == PERObjectType::Relation;
}

std::int32_t TPERCopyManager::ShapeTypeForObjectType(std::int32_t objectType)
{
    if (const std::int32_t shape = TAutoFillHoldingCopyManager::ShapeTypeForObjectType(objectType))
        return shape;
    if (objectType == PERObjectType::Entity) return PERObjectType::ShapeEntity;
    if (objectType == PERObjectType::View) return PERObjectType::ShapeView;
    return 0;
}

// ---- TPERExternalCopyManager ----------------------------------------------------------------------

com::Ptr<IUnknown> TPERExternalCopyManager::GetConversionTarget(IModelDef* sourceModelDef,
                                                                IModelDef* targetModelDef)
{
    const auto definition = com::Query<IPERDatabaseDef>(targetModelDef);
    const auto types = definition ? definition->GetDataTypes() : nullptr;
    return com::Ptr<IUnknown>(static_cast<IConversionDTManager*>(
        Create<TConversionDTManager>(sourceModelDef, targetModelDef, types.get()).get()));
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
    if (!owner || index < 0) {
        ConsolidateLinks(object, record.get(), GetParentKey(object, QString()));
        return;
    }
    const GUID id = record->GetId(index);
    const auto targetDefinition = com::Query<IPERDatabaseDef>(context.TargetModelDef);
    const auto targetTypes = targetDefinition ? targetDefinition->GetDataTypes() : nullptr;
    // A type the target's definition has (the same definition, or one that shares the type) stays:
    // the conversion by code could pick another type of that code.
    if (const auto same = targetTypes ? com::Query<IPERDataType>(targetTypes->GetById(id)) : nullptr) {
        owner->SetDataType(same.get());
        return;
    }
    const auto sourceDefinition = com::Query<IPERDatabaseDef>(context.SourceModelDef);
    const auto sourceTypes = sourceDefinition ? sourceDefinition->GetDataTypes() : nullptr;
    const auto source = sourceTypes ? com::Query<IPERDataType>(sourceTypes->GetById(id)) : nullptr;
    const auto conversion = com::Query<IConversionDTManager>(context.ConversionManager);
    if (source && conversion &&
        conversion->ApplyToItemWithParams(source->GetConversionDataType().get(), source->GetId(),
                                          owner->GetDataTypeParam1(), owner->GetDataTypeParam2(),
                                          owner.get()))
        return;
    ConsolidateLinks(object, record.get(), GetParentKey(object, QString()));
    // Never a type of the transfer text: without one of the target's, the model's repair gives the
    // default type.
    if (const auto current = owner->GetDataType(); current && !ListsObject(targetTypes.get(), current.get()))
        owner->SetDataType(nullptr);
}

void TPERExternalCopyManager::AfterCopyFinished(IExternalCopyWrapper* wrapper)
{
    TExternalCopyManager::AfterCopyFinished(wrapper);
    const auto carrier = com::Query<IPERModelExternalCopyWrapper>(wrapper);
    const auto model = com::Query<IPERModel>(GetOwnerRoot());
    if (!carrier || !model) return;
    // The physical objects that travel along stand for the target's namesakes of their kind.
    const auto objects = carrier->GetPERObjects();
    for (int i = 0; objects && i < objects->GetCount(); ++i) {
        const auto object = AsQuilBase(objects->Get(i).get());
        if (!object || com::Query<IPERDataType>(object)) continue;
        const auto namesake =
            FindByName(ModelListOfType(model.get(), object->GetObjectType()).get(), object.get());
        AddDelegatingPair(object.get(), namesake ? namesake.get() : object.get());
    }
    const auto items = wrapper->GetItems();
    for (int i = 0; items && i < items->GetCount(); ++i) {
        const auto item = AsQuilBase(items->Get(i).get());
        if (item && com::Query<IPERBase>(item)) AddDelegatingPair(item.get(), item.get());
    }
    const auto users = model->GetUserGroupsAndUsers();
    MapKindByName(wrapper, users.get(), IID_OF(IUserGroupRelation));
    MapKindByName(wrapper, model->GetCategories().get(), IID_OF(ICategory));
    MapKindByName(wrapper, nullptr, IID_OF(IQuilCustomObject));
    MapKindByName(wrapper, nullptr, IID_OF(IToDO));
}

bool TPERExternalCopyManager::SkipLink(IQuilBase* object, IQuilBase* linkedObject)
{
    if (const auto userType = com::Query<IPERUserDataType>(linkedObject)) {
        if (com::Query<IPERDictType>(object) && ListsObject(userType->GetDictTypes().get(), object))
            return true;
        if (com::Query<IPERDomain>(object) && ListsObject(userType->GetDomains().get(), object)) return true;
    }
    if (const auto dictType = com::Query<IPERDictType>(linkedObject))
        if (com::Query<IPERDomain>(object) && ListsObject(dictType->GetDomains().get(), object)) return true;
    return TExternalCopyManager::SkipLink(object, linkedObject);
}

// ---- the physical model's copy machinery ----------------------------------------------------------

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

com::Ptr<IExternalCopyWrapper> TPERModel::CreateExternalCopyWrapper(IQuilBase* source, IUnknown*)
{
    const auto wrapper = Create<TPERModelExternalCopyWrapper>(source, QByteArray());
    wrapper->SetModelDefId(GetModelDefId());
    return com::Ptr<IExternalCopyWrapper>(static_cast<IExternalCopyWrapper*>(wrapper.get()));
}
