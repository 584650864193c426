#include "logical/LERModel.h"

#include "core/PointList.h"
#include "core/QuilException.h"
#include "core/QuilList.h"
#include "logical/LERAttribute.h"
#include "logical/LERBase.h"
#include "logical/LERDataType.h"
#include "logical/LERDefault.h"
#include "logical/LERDomain.h"
#include "logical/LEREntity.h"
#include "logical/LERInheritance.h"
#include "logical/LERMembers.h"
#include "logical/LERPrototypePattern.h"
#include "logical/LERRelation.h"
#include "logical/LERRule.h"
#include "logical/LERServices.h"
#include "logical/LERUniqueIdentifier.h"
#include "logical/LERWorkSpace.h"
#include "model/LinkObject.h"
#include "model/persistence/ModelFileServices.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "model/workspace/WorkSpaceTypes.h"
#include "packages/items/ModelDef.h"
#include "platform/com/Guid.h"

#include <set>

using namespace lermembers;

namespace {

constexpr std::int32_t kNoteType = 1001;
constexpr std::int32_t kModelNoteLineType = 1003;
constexpr std::uint8_t kRecordAdded = 1;
constexpr std::uint8_t kRecordModified = 2;

// The logical classes the model creates by object type.
const TBaseClass* ChildClassOf(std::int32_t objectType)
{
    switch (objectType) {
    case LERObjectType::DataType:
    case LERObjectType::Entity:
    case LERObjectType::Relation:
    case LERObjectType::Inheritance:
    case LERObjectType::Rule:
    case LERObjectType::Domain:
    case LERObjectType::Default:
    case LERObjectType::UniqueIdentifier:
    case LERObjectType::InheritanceParentLink:
    case LERObjectType::InheritanceChildLink:
    case LERObjectType::WorkSpace:
        return LogicalClassOf(objectType);
    default:
        return nullptr;
    }
}

const char* ObjectTypeCaption(std::int32_t objectType)
{
    switch (objectType) {
    case LERObjectType::Verificator:
        return "first-generation verificator of logical models";
    case LERObjectType::ConvertorOTPs:
        return "convertor object-type selection of logical models";
    default:
        return "logical object";
    }
}

template <class I> com::Ptr<I> ObjectOf(IQuilList* list, int index)
{
    return com::Query<I>(list->Get(index));
}

TLERModel* ModelOf(TQuilAO* object)
{
    return &CheckedCast<TLERModel>(object);
}

} // namespace

// ---- construction -----------------------------------------------------------------------------------

TLERModel::TLERModel(IQuilBase* owner, const QByteArray& scriptClassName) : TModel(owner, scriptClassName)
{
    FBaseClass = &BaseClassOf<TLERModel>();
    IndexNameSuffixes();
    FEntities = NewOwnedList(QStringLiteral("Entities"));
    FRelations = NewOwnedList(QStringLiteral("Relations"));
    FInheritancesParent = NewOwnedList(QStringLiteral("InheritancesParent"));
    FInheritancesChild = NewOwnedList(QStringLiteral("InheritancesChild"));
    FInheritances = NewOwnedList(QStringLiteral("Inheritances"));
    FDomains = NewOwnedList(QStringLiteral("Domains"));
    FRules = NewOwnedList(QStringLiteral("Rules"));
    FDefaults = NewOwnedList(QStringLiteral("Defaults"));
    FPrototypePattern = com::Ptr<IPrototypePattern>(Create<TLERPrototypePattern>().get());
}

void* TLERModel::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ILERModel, IModelCompleteManagerFactory, ITestSuiteSupport>(this, iid))
        return p;
    return TModel::GetInterface(iid);
}

// ---- children ---------------------------------------------------------------------------------------

com::Ptr<IQuilBase> TLERModel::CreateNewObjectByFactory(std::int32_t objectType,
                                                        const QByteArray& factoryName, bool temp, bool init)
{
    if (auto object = TModel::CreateNewObjectByFactory(objectType, factoryName, temp, init)) return object;
    // A common type whose class this build lacks gives no object, as in every model.
    if (IsCommonModelObjectType(objectType)) return nullptr;
    if (const TBaseClass* cls = ChildClassOf(objectType))
        return CreateObjectOfClass(*cls, temp, init, factoryName);
    if (objectType == LERObjectType::Verificator || objectType == LERObjectType::ConvertorOTPs) {
        const TBaseClass* cls = FindLERObjectClass(objectType);
        if (!cls)
            throw EQuilException(QStringLiteral("Objects of type %1 (%2) are not available in this version.")
                                     .arg(objectType)
                                     .arg(QString::fromLatin1(ObjectTypeCaption(objectType))));
        return CreateObjectOfClass(*cls, temp, init, factoryName);
    }
    RaiseCannotCreateInternal(objectType);
    return nullptr;
}

com::Ptr<IQuilList> TLERModel::ListForType(std::int32_t objectType)
{
    switch (objectType) {
    case LERObjectType::Entity:
        return FEntities;
    case LERObjectType::Relation:
        return FRelations;
    case LERObjectType::Inheritance:
        return FInheritances;
    case LERObjectType::Rule:
        return FRules;
    case LERObjectType::Domain:
        return FDomains;
    case LERObjectType::Default:
        return FDefaults;
    case LERObjectType::InheritanceParentLink:
        return FInheritancesParent;
    case LERObjectType::InheritanceChildLink:
        return FInheritancesChild;
    case LERObjectType::WorkSpace:
        return FWorkSpaces;
    default:
        return nullptr;
    }
}

void TLERModel::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    const std::int32_t type = object->GetObjectType();
    if (const auto list = ListForType(type)) {
        list->Add(object);
    } else if (type == LERObjectType::DataType) {
        const auto source = GetDataTypeSource();
        if (const auto dataTypes = source ? source->GetDataTypes() : nullptr) dataTypes->Add(object);
    } else if (type == LERObjectType::Verificator) {
        FVerificators->Add(object);
    } else {
        TModel::AddChildToList(object);
    }
    RegisterObject(object);
}

com::Ptr<IQuilBase> TLERModel::FindObjectById(const GUID& id)
{
    if (auto found = TModel::FindObjectById(id)) return found;
    const auto source = GetDataTypeSource();
    const auto dataTypes = source ? source->GetDataTypes() : nullptr;
    return dataTypes ? com::Query<IQuilBase>(dataTypes->GetById(id)) : nullptr;
}

QString TLERModel::GenerateChildName(IQuilBase* child)
{
    if (!child) return QString();
    if (const auto list = ListForType(child->GetObjectType())) return GenerateNameInList(child, list.get());
    return TModel::GenerateChildName(child);
}

QString TLERModel::AdjustNewName(const QString& name, std::int32_t objectType)
{
    switch (objectType) {
    case LERObjectType::Entity:
    case LERObjectType::Relation:
    case LERObjectType::Inheritance:
    case LERObjectType::Rule:
    case LERObjectType::Domain:
    case LERObjectType::Default:
    case LERObjectType::WorkSpace:
        return MakeUniqueName(name, ListForType(objectType).get());
    case LERObjectType::Attribute:
        // The entity adjusts the names of its attributes; the model leaves the name as it is.
        return name;
    default:
        return TModel::AdjustNewName(name, objectType);
    }
}

QString TLERModel::MakeUniqueObjectName(IQuilBase* object, const QString& proposed)
{
    const std::int32_t type = object ? object->GetObjectType() : 0;
    if (type == LERObjectType::Entity || type == LERObjectType::Relation)
        return MakeUniqueNameExcept(proposed, ListForType(type).get(), object->GetId());
    return TModel::MakeUniqueObjectName(object, proposed);
}

// ---- diagrams in step -------------------------------------------------------------------------------

std::span<const TWorkSpaceDiagramType> TLERModel::GetDiagramTypes()
{
    return LERDiagramTypes();
}

void TLERModel::UnlinkObject(IQuilBase* object)
{
    BeforeChange(kRecordModified);
    TModel::UnlinkObject(object);
    if (!object) return;
    switch (object->GetObjectType()) {
    case kNoteType:
    case LERObjectType::Entity:
    case LERObjectType::Inheritance:
        DeleteShapesOfObjectInWorkSpaces(object->GetId());
        break;
    case kModelNoteLineType:
    case LERObjectType::Relation:
    case LERObjectType::InheritanceParentLink:
    case LERObjectType::InheritanceChildLink:
        DeleteLinesOfObjectInWorkSpaces(object->GetId());
        break;
    case LERObjectType::Domain:
        FDomains->Remove(object);
        break;
    default:
        break;
    }
}

void TLERModel::HandleObjectMessage(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                                    const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                                    std::int32_t parameter)
{
    TModel::HandleObjectMessage(sender, objectId, ownerId, transactionId, objectType, kind, parameter);
    const auto notifyShapes = [this](const GUID& id) {
        for (int i = 0; i < FWorkSpaces->GetCount(); ++i)
            if (const auto workSpace = ObjectOf<IWorkSpace>(FWorkSpaces.get(), i))
                workSpace->NotifyShapesOfObject(id, ObjectMessageKind::Changed);
    };
    switch (objectType) {
    case LERObjectType::Entity:
    case LERObjectType::Inheritance:
        notifyShapes(objectId);
        break;
    case LERObjectType::Relation:
        for (int i = 0; i < FWorkSpaces->GetCount(); ++i)
            if (const auto workSpace = ObjectOf<IWorkSpace>(FWorkSpaces.get(), i))
                workSpace->NotifyLinesOfObject(objectId, ObjectMessageKind::Changed);
        break;
    case LERObjectType::Attribute:
    case LERObjectType::UniqueIdentifier:
    case LERObjectType::UniqueIdentifierItem:
        notifyShapes(ownerId);
        break;
    case LERObjectType::Domain: {
        const auto domain = com::Query<ILERDomain>(FindObjectById(objectId));
        const auto attributes = domain ? domain->GetAttributes() : nullptr;
        for (int i = 0; attributes && i < attributes->GetCount(); ++i) {
            const auto attribute = ObjectOf<IQuilBase>(attributes.get(), i);
            const auto owner = attribute ? attribute->GetOwner() : nullptr;
            if (owner) notifyShapes(owner->GetId());
        }
        break;
    }
    default:
        break;
    }
}

bool TLERModel::CanLinkObjects(const GUID& sourceId, const GUID& targetId, std::int32_t linkType)
{
    const auto first = FindObjectById(sourceId);
    const auto second = FindObjectById(targetId);
    const auto typeOf = [](const com::Ptr<IQuilBase>& object) {
        return object ? object->GetObjectType() : 0;
    };
    switch (linkType) {
    case LERObjectType::Relation:
    case LERObjectType::RelationLink1:
    case LERObjectType::RelationLink2:
        return typeOf(first) == LERObjectType::Entity && typeOf(second) == LERObjectType::Entity;
    case LERObjectType::InheritanceParentLink: {
        const auto entity = com::Query<ILEREntity>(first);
        const auto inheritance = com::Query<ILERInheritance>(second);
        return entity && inheritance && entity->CanBeParentOf(inheritance.get());
    }
    case LERObjectType::InheritanceChildLink: {
        if (const auto entity = com::Query<ILEREntity>(first))
            if (const auto inheritance = com::Query<ILERInheritance>(second))
                return entity->CanBeChildOf(inheritance.get());
        if (const auto inheritance = com::Query<ILERInheritance>(first))
            if (const auto entity = com::Query<ILEREntity>(second))
                return entity->CanBeChildOf(inheritance.get());
        return false;
    }
    case kModelNoteLineType:
        return true;
    default:
        return false;
    }
}

com::Ptr<IQuilBase> TLERModel::CreateLinkObjectNotify(IQuilBase* o1, IQuilBase* o2, IUnknown* tagObject,
                                                      std::int32_t linkType)
{
    if (linkType != LERObjectType::RelationLink1 && linkType != LERObjectType::RelationLink2)
        return TModel::CreateLinkObjectNotify(o1, o2, tagObject, linkType);
    const auto link = TModel::CreateLinkObjectNotify(o1, o2, tagObject, LERObjectType::Relation);
    if (const auto relation = com::Query<ILERRelation>(link)) relation->SetDependency2(false);
    return link;
}

void TLERModel::DeleteBrokenNoteLines()
{
    TModel::DeleteBrokenNoteLines();
    for (int i = FRelations->GetCount() - 1; i >= 0; --i) {
        if (i >= FRelations->GetCount()) continue;
        const auto link = ObjectOf<IQuilLinkObject>(FRelations.get(), i);
        if (!link || (link->GetO1() && link->GetO2())) continue;
        if (const auto object = com::Query<IQuilBase>(link)) object->Delete();
    }
}

bool TLERModel::HasWorkSpaceRepresentation(std::int32_t objectType)
{
    return objectType == LERObjectType::Entity || objectType == LERObjectType::Relation;
}

com::Ptr<IQuilList> TLERModel::GetWorkSpaceObjectLists()
{
    com::Ptr<IQuilList> lists(Create<TQuilList>().get());
    lists->Add(FEntities.get());
    lists->Add(FRelations.get());
    return lists;
}

// ---- workspaces -------------------------------------------------------------------------------------

com::Ptr<IQuilBase> TLERModel::NewWorkSpace(const QString& name)
{
    const auto workSpace = CreateNewObjectByFactory(LERObjectType::WorkSpace, QByteArray(), false, true);
    workSpace->SetName(name.trimmed().isEmpty() ? GenerateChildName(workSpace.get()) : name);
    return workSpace;
}

com::Ptr<IQuilBase> TLERModel::NewObjectInWorkSpace(std::int32_t objectType, const GUID& workSpaceId,
                                                    std::int32_t left, std::int32_t top)
{
    const std::int32_t shapeType = DiagramTypeOf(LERDiagramTypes(), objectType, true);
    if (!shapeType) return TModel::NewObjectInWorkSpace(objectType, workSpaceId, left, top);
    const auto workSpace = FindWorkSpaceById(workSpaceId);
    if (!workSpace) return nullptr;
    com::Ptr<IQuilBase> result;
    InUndoStep(FHistoryManager.get(), FBaseId, [&] {
        const auto object = CreateNewObjectByFactory(objectType, QByteArray(), false, false);
        if (const auto caption = com::Query<ICaptionSupport>(object))
            caption->SetCaption(GenerateChildName(object.get()));
        object->NotifyRootKind(ObjectMessageKind::Created);
        InitNewObjectPlaced(object.get(), workSpaceId, left, top);
        object->BeforeChange(kRecordAdded);
        result = AddNewObjectShape(workSpace.get(), shapeType, object.get(), left, top);
    });
    return result;
}

com::Ptr<IQuilBase> TLERModel::NewLinkInWorkSpace(std::int32_t linkType, const GUID& shapeId1,
                                                  const GUID& shapeId2, const GUID& workSpaceId,
                                                  const TPointList* points, bool lockPoints)
{
    if (linkType == LERObjectType::InheritanceChildLink) {
        const auto workSpace = FindWorkSpaceById(workSpaceId);
        const auto first = workSpace ? workSpace->FindShapeById(shapeId1) : nullptr;
        if (first && first->GetObjectType() == LERObjectType::ShapeInheritance) {
            // A child link always runs from the child entity to the inheritance.
            TPointList reversed;
            for (int i = points ? points->Count() - 1 : -1; i >= 0; --i)
                reversed.Add(points->GetPoint(i));
            return TModel::NewLinkInWorkSpace(linkType, shapeId2, shapeId1, workSpaceId, &reversed,
                                              lockPoints);
        }
    }
    return TModel::NewLinkInWorkSpace(linkType, shapeId1, shapeId2, workSpaceId, points, lockPoints);
}

// ---- lifecycle --------------------------------------------------------------------------------------

void TLERModel::InitNewObject()
{
    TModel::InitNewObject();
    const auto mode = LERServices().NamesDisplayMode;
    SetRootInteger(mode && mode() == 2 ? 0 : 1);
}

void TLERModel::SetModelDef(IModelDef* modelDef)
{
    if (const auto definition = com::Query<IPackageModelDef>(modelDef)) definition->EnsureLoaded();
    TModel::SetModelDef(modelDef);
}

void TLERModel::ConsolidateReferences()
{
    if (!FModelDef && !FModelDefId.isNull())
        if (const auto find = ModelFileServices().FindModelDef) AttachModelDef(find(FModelDefId).get());
    if (const auto definition = com::Query<IPackageModelDef>(FModelDef)) definition->EnsureLoaded();
    TModel::ConsolidateReferences();
}

void TLERModel::AfterLoadOwned()
{
    TModel::AfterLoadOwned();
    // The index holds every object the file brought (each one was filed on loading).
    const auto all = GetAllObjects();
    std::vector<com::Ptr<IQuilBaseSerializableExtended>> logical;
    for (int i = 0; i < all->GetCount(); ++i) {
        const auto item = all->Get(i);
        if (!com::Query<ILERBase>(item) && !com::Query<ILERLinkObject>(item)) continue;
        if (auto extended = com::Query<IQuilBaseSerializableExtended>(item)) logical.push_back(extended);
    }
    for (const auto& object : logical)
        object->AfterLoadOwned();
}

void TLERModel::SetRootInteger(std::int32_t value)
{
    TModel::SetRootInteger(value == 2 ? 1 : value);
}

// ---- inheritances made by script ----------------------------------------------------------------------

com::Ptr<ILERInheritance> TLERModel::CreateInheritance(ILEREntity* parent, ILEREntity* child)
{
    com::Ptr<ILERInheritance> inheritance;
    InUndoStep(FHistoryManager.get(), com::CreateGuid(), [&] {
        const auto object = CreateNewObjectByFactory(LERObjectType::Inheritance, QByteArray(), false, false);
        inheritance = com::Query<ILERInheritance>(object);
        inheritance->SetPhysicalImplementation(LERPhysicalImplementation::NMinusOneTables);
        // Named like an inheritance drawn on a diagram, so that no object of the model is nameless.
        object->AssignDefaultName();
        object->InitNewObject();
        const auto parentLink =
            CreateLinkObjectNotify(parent, object.get(), nullptr, LERObjectType::InheritanceParentLink);
        inheritance->SetParentLink(com::Query<ILERInheritanceParentLink>(parentLink).get());
        CreateLinkObjectNotify(child, object.get(), nullptr, LERObjectType::InheritanceChildLink);
    });
    return inheritance;
}

com::Ptr<ILERInheritanceChildLink> TLERModel::CreateChildInheritance(ILERInheritance* inheritance,
                                                                     ILEREntity* child)
{
    return com::Query<ILERInheritanceChildLink>(
        CreateLinkObjectNotify(child, inheritance, nullptr, LERObjectType::InheritanceChildLink));
}

// ---- data types -------------------------------------------------------------------------------------

com::Ptr<ILERDataTypesContainer> TLERModel::GetDataTypeSource()
{
    return com::Query<ILERDataTypesContainer>(FModelDef);
}

com::Ptr<ILERDataType> TLERModel::GetDefaultDataType()
{
    const auto source = GetDataTypeSource();
    const auto dataTypes = source ? source->GetDataTypes() : nullptr;
    if (!dataTypes || dataTypes->GetCount() == 0) return nullptr;
    return ObjectOf<ILERDataType>(dataTypes.get(), 0);
}

// ---- edit objects -----------------------------------------------------------------------------------

com::Ptr<IUnknown> TLERModel::SingleEditObject(const char* className, std::int32_t objectType,
                                               IQuilBase* object, IQuilList* list)
{
    TLEREditObjectRequest request;
    request.ClassName = className;
    request.Model = Self();
    request.Object = object;
    request.Owner = object ? object->GetOwner().get() : nullptr;
    request.List = list;
    return CreateLEREditObject(objectType, TLEREditObjectKind::Single, request);
}

com::Ptr<IUnknown> TLERModel::ListEditObject(const char* className, std::int32_t itemType, IQuilList* list)
{
    TLEREditObjectRequest request;
    request.ClassName = className;
    request.Model = Self();
    request.List = list;
    return CreateLEREditObject(itemType, TLEREditObjectKind::List, request);
}

com::Ptr<IUnknown> TLERModel::CreateEntityEditObject(const GUID& id)
{
    const auto entity = com::Query<IQuilBase>(FEntities->GetById(id));
    if (!entity) throw EQuilException(QStringLiteral("Entity has not been found!"), QString(), 1025, 5, 0);
    return SingleEditObject("TLEREntityEditObject", LERObjectType::Entity, entity.get(), FEntities.get());
}

com::Ptr<IUnknown> TLERModel::CreateAttributeEditObject(const GUID& id)
{
    const auto attribute = TModel::FindObjectById(id);
    const auto entity = com::Query<ILEREntity>(attribute ? attribute->GetOwner() : nullptr);
    return SingleEditObject("TLERAttributeEditObject", LERObjectType::Attribute, attribute.get(),
                            entity ? entity->GetAttributes().get() : nullptr);
}

com::Ptr<IUnknown> TLERModel::CreateRelationEditObject(const GUID& id)
{
    return SingleEditObject("TLERRelationEditObject", LERObjectType::Relation, FindObjectById(id).get(),
                            FRelations.get());
}

com::Ptr<IUnknown> TLERModel::CreateInheritanceEditObject(const GUID& id)
{
    return SingleEditObject("TLERInheritanceEditObject", LERObjectType::Inheritance, FindObjectById(id).get(),
                            FInheritances.get());
}

com::Ptr<IUnknown> TLERModel::CreateDomainEditObject(const GUID& id)
{
    return SingleEditObject("TLERDomainEditObject", LERObjectType::Domain, FindObjectById(id).get(),
                            FDomains.get());
}

com::Ptr<IUnknown> TLERModel::CreateRuleEditObject(const GUID& id)
{
    return SingleEditObject("TLERRuleEditObject", LERObjectType::Rule, FindObjectById(id).get(),
                            FRules.get());
}

com::Ptr<IUnknown> TLERModel::CreateDefaultEditObject(const GUID& id)
{
    return SingleEditObject("TLERDefaultEditObject", LERObjectType::Default, FindObjectById(id).get(),
                            FDefaults.get());
}

com::Ptr<IUnknown> TLERModel::CreateModelEditObject()
{
    return SingleEditObject("TLERModelEditObject", LERObjectType::Model, Self(), nullptr);
}

com::Ptr<IUnknown> TLERModel::CreateEntitiesEditObject()
{
    return ListEditObject("TLEREntitiesEditObject", LERObjectType::Entity, FEntities.get());
}

com::Ptr<IUnknown> TLERModel::CreateRelationsEditObject()
{
    return ListEditObject("TLERRelationsEditObject", LERObjectType::Relation, FRelations.get());
}

com::Ptr<IUnknown> TLERModel::CreateInheritancesEditObject()
{
    return ListEditObject("TLERInheritancesEditObject", LERObjectType::Inheritance, FInheritances.get());
}

com::Ptr<IUnknown> TLERModel::CreateDomainsEditObject()
{
    return ListEditObject("TLERDomainsEditObject", LERObjectType::Domain, FDomains.get());
}

com::Ptr<IUnknown> TLERModel::CreateRulesEditObject()
{
    return ListEditObject("TLERRulesEditObject", LERObjectType::Rule, FRules.get());
}

com::Ptr<IUnknown> TLERModel::CreateDefaultsEditObject()
{
    return ListEditObject("TLERDefaultsEditObject", LERObjectType::Default, FDefaults.get());
}

com::Ptr<IUnknown> TLERModel::CreateDataTypesEditObject()
{
    const auto source = GetDataTypeSource();
    return ListEditObject("TLERDataTypesEditObject", LERObjectType::DataType,
                          source ? source->GetDataTypes().get() : nullptr);
}

com::Ptr<IUnknown> TLERModel::CreateCompleteLinksEditObject(IQuilList* objects)
{
    TLEREditObjectRequest request;
    request.ClassName = "TLERCompleteLinksEditObject";
    request.Model = Self();
    request.List = objects;
    return CreateLEREditObject(LERObjectType::Model, TLEREditObjectKind::CompleteLinks, request);
}

com::Ptr<IUnknown> TLERModel::CreateCompleteObjects()
{
    TLEREditObjectRequest request;
    request.ClassName = "TLERCompleteObjects";
    request.Model = Self();
    return CreateLEREditObject(LERObjectType::Model, TLEREditObjectKind::CompleteObjects, request);
}

com::Ptr<IUnknown> TLERModel::CreateWorkSpaceEditObject(const GUID& workSpaceId)
{
    const auto workSpace = com::Query<IQuilBase>(FWorkSpaces->GetById(workSpaceId));
    if (!workSpace)
        throw EQuilException(
            QStringLiteral("Workspace has not been found"),
            QStringLiteral("The Workspace has not been found in the model, edit will not be allowed."), 1025,
            5, 0);
    return SingleEditObject("TLERWorkSpaceEditObject", LERObjectType::WorkSpace, workSpace.get(),
                            FWorkSpaces.get());
}

com::Ptr<IUnknown> TLERModel::CreateWorkSpaceObjectsEditList(const GUID& workSpaceId, IUnknown* designer)
{
    TLEREditObjectRequest request;
    request.ClassName = "TLERWorkspaceObjectsEditList";
    request.Model = Self();
    request.Object = com::Query<IQuilBase>(FindWorkSpaceById(workSpaceId)).get();
    request.Designer = designer;
    return CreateLEREditObject(LERObjectType::WorkSpace, TLEREditObjectKind::WorkSpaceObjects, request);
}

com::Ptr<IUnknown> TLERModel::CreateEditObjectById(const GUID& id)
{
    const auto object = FindObjectById(id);
    const std::int32_t type = object ? object->GetObjectType() : 0;
    if (type >= 1058 && type <= 1061)
        return SingleEditObject("TValidValuesEditObject", type, object.get(), nullptr);
    switch (type) {
    case LERObjectType::Entity:
        return CreateEntityEditObject(id);
    case LERObjectType::Relation:
        return CreateRelationEditObject(id);
    case LERObjectType::Inheritance:
        return CreateInheritanceEditObject(id);
    case LERObjectType::Rule:
        return CreateRuleEditObject(id);
    case LERObjectType::Domain:
        return CreateDomainEditObject(id);
    case LERObjectType::Default:
        return CreateDefaultEditObject(id);
    case LERObjectType::Attribute:
        return CreateAttributeEditObject(id);
    case LERObjectType::UniqueIdentifier: {
        const auto entity = com::Query<ILEREntity>(object->GetOwner());
        if (entity) return entity->CreateUniqueIdentifierEditObject(id);
        return nullptr;
    }
    case LERObjectType::Verificator:
        return SingleEditObject("TLERVerificatorEditObject", type, object.get(), FVerificators.get());
    case LERObjectType::WorkSpace:
        return CreateWorkSpaceEditObject(id);
    default:
        return nullptr;
    }
}

// ---- entity shapes ----------------------------------------------------------------------------------

template <class Test> QList<GUID> TLERModel::EntityShapesWhere(const GUID& workSpaceId, Test&& test)
{
    QList<GUID> ids;
    const auto workSpace = FindWorkSpaceById(workSpaceId);
    for (int i = 0; workSpace && i < workSpace->GetShapeCount(); ++i) {
        const auto shape = workSpace->GetShape(i);
        if (!shape || shape->GetObjectType() != LERObjectType::ShapeEntity) continue;
        const auto entity = com::Query<ILEREntity>(shape->GetParentBase());
        if (entity && test(entity.get()) && !ids.contains(shape->GetId())) ids << shape->GetId();
    }
    return ids;
}

QList<GUID> TLERModel::GetEntityShapesOwningAttribute(const GUID& attributeId, const GUID& workSpaceId)
{
    return EntityShapesWhere(workSpaceId, [&](ILEREntity* entity) {
        return entity->GetAttributes()->IndexOfId(attributeId) >= 0;
    });
}

QList<GUID> TLERModel::GetEntityShapesUsingDomain(const GUID& domainId, const GUID& workSpaceId)
{
    return EntityShapesWhere(workSpaceId, [&](ILEREntity* entity) {
        const auto attributes = entity->GetAttributes();
        for (int i = 0; i < attributes->GetCount(); ++i) {
            const auto attribute = ObjectOf<ILERAttribute>(attributes.get(), i);
            const auto domain = attribute ? attribute->GetDomain() : nullptr;
            if (domain && domain->GetId() == domainId) return true;
        }
        return false;
    });
}

QList<GUID> TLERModel::GetEntityShapesOwningUniqueIdentifier(const GUID& keyId, const GUID& workSpaceId)
{
    return EntityShapesWhere(workSpaceId, [&](ILEREntity* entity) {
        return entity->GetUniqueIdentifiers()->IndexOfId(keyId) >= 0;
    });
}

// ---- script members ---------------------------------------------------------------------------------

namespace {

void RegisterModelList(TQuilAOMemberRegistrar& r, const char* name, const char* guid, const char* caption,
                       bool readOnly, std::initializer_list<std::int32_t> attributes, const char* factory,
                       TQuilAOPropertyGetter getter)
{
    auto entry = r.Property(name, guid, QuilAOType::Dispatch, getter);
    entry.Caption(caption).Attributes(attributes).AllowedFactories({factory});
    if (readOnly) entry.ReadOnly();
}

template <com::Ptr<IQuilList> (TLERModel::*Get)()>
void ModelListGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = DispatchOf((ModelOf(object)->*Get)());
}

} // namespace

void TLERModelFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Model"));
    r.Function("CreateInheritance", "{04368FE0-4FF9-4966-B1D3-90602052AD2E}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   const auto parent = ArgAs<ILEREntity>(call.Params[0]);
                   const auto child = ArgAs<ILEREntity>(call.Params[1]);
                   result = DispatchOf(ModelOf(call.Object)->CreateInheritance(parent.get(), child.get()));
               })
        .Param("ParentEntity", Dispatch)
        .Param("ChildEntity", Dispatch);
    r.Function("CreateChildInheritance", "{2FE685D9-8A59-454C-88DE-05C0CF115159}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   const auto inheritance = ArgAs<ILERInheritance>(call.Params[0]);
                   const auto child = ArgAs<ILEREntity>(call.Params[1]);
                   result = DispatchOf(
                       ModelOf(call.Object)->CreateChildInheritance(inheritance.get(), child.get()));
               })
        .Param("Inheritance", Dispatch)
        .Param("ChildEntity", Dispatch);
    const std::initializer_list<std::int32_t> shown = {cp_store, cp_list, cp_ShowInExplorers, cp_Feature};
    RegisterModelList(r, "Entities", "{94A7DC30-242B-481B-8381-C793BCD34C40}", "Entities", true, shown,
                      "TLERENtityFactory", &ModelListGetter<&TLERModel::GetEntities>);
    RegisterModelList(r, "Relations", "{4BB4236D-7A06-44ED-B3DE-8A8D16A6F353}", "Relationships", true, shown,
                      "TLERRelationFactory", &ModelListGetter<&TLERModel::GetRelations>);
    RegisterModelList(r, "Domains", "{20B3B5A7-F506-4822-901E-F926B9692FEB}", "Domains", true, shown,
                      "TLERDomainFactory", &ModelListGetter<&TLERModel::GetDomains>);
    RegisterModelList(r, "Rules", "{180CA9F5-E571-4990-AC2D-EF1971CB6060}", "Rules", true, shown,
                      "TLERRuleFactory", &ModelListGetter<&TLERModel::GetRules>);
    RegisterModelList(r, "Defaults", "{76BB6DA9-91FD-48F4-B4FF-7E09F2AEB950}", "Defaults", true, shown,
                      "TLERDefaultFactory", &ModelListGetter<&TLERModel::GetDefaults>);
    RegisterModelList(r, "Inheritances", "{62D80720-B813-4094-85C7-396B9C508A25}", "Inheritances", false,
                      shown, "TLERInheritanceFactory", &ModelListGetter<&TLERModel::GetInheritances>);
    RegisterModelList(r, "InheritancesChild", "{20652782-D869-4626-AD59-157E4297AC9E}",
                      "Inheritances Descendents", false,
                      {cp_store, cp_list, cp_ShowInExplorers, cp_Feature, cp_NoDefaultValue},
                      "TLERInheritanceChildLinkFactory", &ModelListGetter<&TLERModel::GetInheritancesChild>);
    RegisterModelList(
        r, "InheritancesParent", "{7D4B50BA-AED0-4107-9CF6-724547712B6C}", "Inheritances Ancestors", false,
        {cp_store, cp_list, cp_ShowInExplorers, cp_Feature, cp_NoDefaultValue},
        "TLERInheritanceParentLinkFactory", &ModelListGetter<&TLERModel::GetInheritancesParent>);
    r.Property("WorkSpaces", "{924A24BA-1FC7-45BF-B958-92469870C239}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(ModelOf(object)->GetWorkSpaces());
               })
        .Caption("Workspaces")
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_ShowInAVTree, cp_ShowInExplorers, cp_Feature, cp_NoXSLTReport,
                     cp_NoDefaultValue})
        .AllowedFactories({"TLERWorkSpaceFactory"})
        .Override();
}
