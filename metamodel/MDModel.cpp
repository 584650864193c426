#include "metamodel/MDModel.h"

#include "metamodel/MDAppendModel.h"

#include "core/QuilException.h"
#include "core/QuilList.h"
#include "core/QuilLog.h"
#include "metamodel/MDAssociation.h"
#include "metamodel/MDAttribute.h"
#include "metamodel/MDClass.h"
#include "metamodel/MDMembers.h"
#include "metamodel/MDWorkSpace.h"
#include "model/HistoryManager.h"
#include "model/LinkObject.h"
#include "model/QuilListOfLists.h"
#include "model/persistence/ModelFileServices.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "model/workspace/WorkSpaceTypes.h"
#include "packages/PackageManagerIntf.h"
#include "platform/com/Guid.h"
#include "platform/rtl/CodePage.h"

#include <set>

using namespace mdmembers;

namespace {

constexpr std::int32_t kMDNoteType = 1001;
constexpr std::int32_t kMDNoteLine = 1003;
constexpr std::int32_t kMDLogWarning = 2;
constexpr std::int32_t kMDLogId = 1026;

template <class I> com::Ptr<I> MDItemOf(IQuilList* list, int index)
{
    return com::Query<I>(list->Get(index));
}

} // namespace

TMDServices& MDServices()
{
    static TMDServices services;
    return services;
}

void* _TMDClassInternalParams::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<_IMDClassInternalParams>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

// ---- construction -----------------------------------------------------------------------------------

TMDModel::TMDModel(IQuilBase* owner, const QByteArray& scriptClassName) : TModel(owner, scriptClassName)
{
    FBaseClass = &BaseClassOf<TMDModel>();
    // The metamodel records no undo.
    if (FHistoryManager) FHistoryManager->Detach();
    FHistoryManager = com::Ptr<IHistoryManager>(Create<TDummyHistoryManager>().get());
    FClasses = NewOwnedList(QStringLiteral("Classes"));
    FAssociations = NewOwnedList(QStringLiteral("Associations"));
    FEditObjectAssociations = NewOwnedList(QStringLiteral("EditObjectAssociations"));
    FGeneralizations = NewOwnedList(QStringLiteral("Generalizations"));
    FAttributes = NewOwnedList(QStringLiteral("Attributes"));
    FPackages = NewMDList(nullptr, QStringLiteral("Packages"));
    FPrototypePattern = com::Ptr<IPrototypePattern>(Create<TMDPrototypePattern>().get());
    CreateBuiltInAttributes();
    CreatePackageReferences();
}

void* TMDModel::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IMDModel, ITestSuiteSupport>(this, iid)) return p;
    return TModel::GetInterface(iid);
}

void TMDModel::CreateBuiltInAttributes()
{
    for (const auto& row : MDBuiltInAttributes()) {
        const auto object =
            CreateObjectOfClass(BaseClassOf<TMDAttribute>(), false, false, QByteArrayLiteral("*MT"));
        object->SetId(QUuid::fromString(QLatin1String(row.Id)));
        object->SetName(QString::fromUtf8(row.Name));
        const auto attribute = com::Query<IMDAttribute>(object);
        attribute->SetConstantName(QByteArray(row.ConstantName));
        attribute->SetConstantValue(row.Value);
        attribute->SetDescription(rtl::ToAnsi(QString::fromUtf8(row.Description)));
        attribute->SetVisibility(row.Visibility);
        // Filed once: the creation above files the child already when it is not temporary.
        if (FAttributes->IndexOfId(object->GetId()) < 0) FAttributes->Add(object.get());
    }
}

void TMDModel::CreatePackageReferences()
{
    const auto getManager = MDServices().GetPackageManager;
    const auto manager = getManager ? getManager() : nullptr;
    const auto packages = manager ? manager->GetPackages() : nullptr;
    for (int i = 0; packages && i < packages->GetCount(); ++i) {
        const auto package = MDItemOf<IQuilBase>(packages.get(), i);
        if (!package) continue;
        const auto object =
            CreateObjectOfClass(BaseClassOf<TMDPackage>(), false, false, QByteArrayLiteral("*MT"));
        object->SetName(package->GetName());
        com::Query<IMDPackage>(object)->SetPackageId(package->GetId());
        if (FPackages->IndexOfId(object->GetId()) < 0) FPackages->Add(object.get());
    }
}

// ---- children ---------------------------------------------------------------------------------------

com::Ptr<IQuilBase> TMDModel::CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                       bool temp, bool init)
{
    if (auto object = TModel::CreateNewObjectByFactory(objectType, factoryName, temp, init)) return object;
    if (IsCommonModelObjectType(objectType)) return nullptr;
    switch (objectType) {
    case MDObjectType::Class:
        return CreateObjectOfClass(BaseClassOf<TMDClass>(), temp, init, factoryName);
    case MDObjectType::Association:
        return CreateObjectOfClass(BaseClassOf<TMDAssociation>(), temp, init, factoryName);
    case MDObjectType::Generalization:
        return CreateObjectOfClass(BaseClassOf<TMDGeneralization>(), temp, init, factoryName);
    case MDObjectType::Package:
        return CreateObjectOfClass(BaseClassOf<TMDPackage>(), temp, init, factoryName);
    case MDObjectType::Attribute:
        return CreateObjectOfClass(BaseClassOf<TMDAttribute>(), temp, init, factoryName);
    case MDObjectType::WorkSpace:
        return CreateObjectOfClass(BaseClassOf<TMDWorkSpace>(), temp, init, factoryName);
    case MDObjectType::Verificator:
        throw EQuilException(QStringLiteral(
            "Objects of type 3015 (verificator of metamodels) are not available in this version."));
    default:
        RaiseCannotCreateInternal(objectType);
    }
}

com::Ptr<IQuilList> TMDModel::ListForType(std::int32_t objectType)
{
    switch (objectType) {
    case MDObjectType::Class:
        return FClasses;
    case MDObjectType::Association:
        return FAssociations;
    case MDObjectType::Generalization:
        return FGeneralizations;
    case MDObjectType::Package:
        return FPackages;
    case MDObjectType::Attribute:
        return FAttributes;
    case MDObjectType::WorkSpace:
        return FWorkSpaces;
    default:
        return nullptr;
    }
}

void TMDModel::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    if (const auto list = ListForType(object->GetObjectType())) {
        if (list->IndexOfId(object->GetId()) < 0) list->Add(object);
    } else {
        TModel::AddChildToList(object);
    }
    RegisterObject(object);
}

com::Ptr<IQuilBase> TMDModel::FindObjectById(const GUID& id)
{
    if (auto found = TModel::FindObjectById(id)) return found;
    const auto source = GetDataTypeSource();
    const auto dataTypes = source ? source->GetDataTypes() : nullptr;
    return dataTypes ? com::Query<IQuilBase>(dataTypes->GetById(id)) : nullptr;
}

QString TMDModel::GenerateChildName(IQuilBase* child)
{
    if (!child) return QString();
    const std::int32_t type = child->GetObjectType();
    if (type == MDObjectType::Class || type == MDObjectType::Association ||
        type == MDObjectType::Generalization || type == MDObjectType::WorkSpace)
        return GenerateNameInList(child, ListForType(type).get());
    return TModel::GenerateChildName(child);
}

QString TMDModel::AdjustNewName(const QString& name, std::int32_t objectType)
{
    if (const auto list = ListForType(objectType)) return MakeUniqueName(name, list.get());
    return TModel::AdjustNewName(name, objectType);
}

QString TMDModel::MakeUniqueObjectName(IQuilBase* object, const QString& proposed)
{
    if (object && object->GetObjectType() == MDObjectType::Class)
        return MakeUniqueNameExcept(proposed, FClasses.get(), object->GetId());
    return TModel::MakeUniqueObjectName(object, proposed);
}

// ---- diagrams in step -------------------------------------------------------------------------------

void TMDModel::PlaceClassShapes(IQuilBase* object)
{
    GUID origin;
    QPoint point;
    if (const auto params = com::Query<_IMDClassInternalParams>(object->GetTagObject())) {
        origin = params->GetWorkSpaceId();
        point = params->GetPoint();
    } else {
        point = QPoint(WorkSpaceRandomBelow(2000), WorkSpaceRandomBelow(2000));
        origin = com::CreateGuid();
    }
    for (int i = 0; i < FWorkSpaces->GetCount(); ++i) {
        const auto workSpace = MDItemOf<IWorkSpace>(FWorkSpaces.get(), i);
        const auto md = com::Query<IMDWorkSpace>(workSpace);
        if (!md || !md->GetAutoFill() || workSpace->GetId() == origin) continue;
        if (workSpace->FindShapeByParentBaseId(object->GetId())) continue;
        const auto shape = workSpace->NewWorkSpaceShape(MDObjectType::ShapeClass, object);
        if (!shape) continue;
        shape->SetShapeLeft(point.x());
        shape->SetShapeTop(point.y());
        if (const auto base = com::Query<IQuilBase>(shape)) base->NotifyRootKind(ObjectMessageKind::Created);
    }
    object->SetTagObject(nullptr);
}

void TMDModel::PlaceLinkLines(IQuilBase* link, std::int32_t lineType)
{
    const auto ends = com::Query<IQuilLinkObject>(link);
    const auto o1 = ends ? ends->GetO1() : nullptr;
    const auto o2 = ends ? ends->GetO2() : nullptr;
    if (!o1 || !o2) return;
    const auto params = com::Query<_ILinkObjectInternalParams>(link->GetTagObject());
    const GUID origin = params ? params->GetLineId() : com::CreateGuid();
    for (int i = 0; i < FWorkSpaces->GetCount(); ++i) {
        const auto workSpace = MDItemOf<IWorkSpace>(FWorkSpaces.get(), i);
        const auto md = com::Query<IMDWorkSpace>(workSpace);
        if (!md || !md->GetAutoFill() || workSpace->GetId() == origin) continue;
        if (workSpace->FindLineByParentBaseId(link->GetId())) continue;
        const auto shape1 = workSpace->FindShapeByParentBaseId(o1->GetId());
        const auto shape2 = workSpace->FindShapeByParentBaseId(o2->GetId());
        if (!shape1 || !shape2) continue;
        const auto line = workSpace->NewWorkSpaceLineOfType(lineType, com::Query<IQuilBase>(shape1).get(),
                                                            com::Query<IQuilBase>(shape2).get());
        if (!line) continue;
        line->SetParentBase(link);
        if (const auto base = com::Query<IQuilBase>(line)) base->NotifyRootKind(ObjectMessageKind::Created);
    }
}

void TMDModel::ObjectCreated(IQuilBase* object)
{
    TModel::ObjectCreated(object);
    if (!object) return;
    switch (object->GetObjectType()) {
    case MDObjectType::Class:
        PlaceClassShapes(object);
        break;
    case MDObjectType::Association:
        PlaceLinkLines(object, MDObjectType::LineAssociation);
        break;
    case MDObjectType::Generalization:
        PlaceLinkLines(object, MDObjectType::LineGeneralization);
        break;
    default:
        break;
    }
}

void TMDModel::UnlinkObject(IQuilBase* object)
{
    TModel::UnlinkObject(object);
    if (!object) return;
    switch (object->GetObjectType()) {
    case kMDNoteType:
    case MDObjectType::Class:
        DeleteShapesOfObjectInWorkSpaces(object->GetId());
        break;
    case kMDNoteLine:
    case MDObjectType::Association:
    case MDObjectType::Generalization:
        DeleteLinesOfObjectInWorkSpaces(object->GetId());
        break;
    default:
        break;
    }
}

void TMDModel::HandleObjectMessage(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                                   const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                                   std::int32_t parameter)
{
    TModel::HandleObjectMessage(sender, objectId, ownerId, transactionId, objectType, kind, parameter);
    const auto notifyShapes = [this](const GUID& id) {
        for (int i = 0; i < FWorkSpaces->GetCount(); ++i)
            if (const auto workSpace = MDItemOf<IWorkSpace>(FWorkSpaces.get(), i))
                workSpace->NotifyShapesOfObject(id, ObjectMessageKind::Changed);
    };
    switch (objectType) {
    case MDObjectType::Class:
        notifyShapes(objectId);
        break;
    case MDObjectType::Association:
        for (int i = 0; i < FWorkSpaces->GetCount(); ++i)
            if (const auto workSpace = MDItemOf<IWorkSpace>(FWorkSpaces.get(), i))
                workSpace->NotifyLinesOfObject(objectId, ObjectMessageKind::Changed);
        break;
    case MDObjectType::Property:
    case MDObjectType::Method:
        if (const auto member = FindObjectById(objectId))
            if (const auto owner = member->GetOwner()) notifyShapes(owner->GetId());
        break;
    default:
        break;
    }
}

bool TMDModel::CanLinkObjects(const GUID& sourceId, const GUID& targetId, std::int32_t linkType)
{
    if (!TModel::CanLinkObjects(sourceId, targetId, linkType)) return false;
    if (linkType != MDObjectType::Generalization) return true;
    if (const auto child = com::Query<IMDClass>(FindObjectById(targetId));
        child && child->HasParentGeneralization()) {
        const QString text = QStringLiteral("Multiple inheritance can not be created.");
        GlobalLog->AddMessage(text, text, 0, kMDLogWarning, kMDLogId, false);
        return false;
    }
    return IsNotAncestor(sourceId, targetId);
}

com::Ptr<IQuilList> TMDModel::GetWorkSpaceObjectLists()
{
    com::Ptr<IQuilList> lists(Create<TQuilList>().get());
    lists->Add(FClasses.get());
    return lists;
}

com::Ptr<IQuilBase> TMDModel::NewWorkSpace(const QString& name)
{
    const auto workSpace = CreateNewObjectByFactory(MDObjectType::WorkSpace, QByteArray(), false, true);
    workSpace->SetName(name.trimmed().isEmpty() ? GenerateChildName(workSpace.get()) : name);
    return workSpace;
}

com::Ptr<IQuilBase> TMDModel::NewObjectInWorkSpace(std::int32_t objectType, const GUID& workSpaceId,
                                                   std::int32_t left, std::int32_t top)
{
    if (objectType != MDObjectType::Class)
        return TModel::NewObjectInWorkSpace(objectType, workSpaceId, left, top);
    const auto workSpace = FindWorkSpaceById(workSpaceId);
    if (!workSpace) return nullptr;
    const auto object = CreateNewObjectByFactory(MDObjectType::Class, QByteArray(), false, false);
    const auto params = Create<_TMDClassInternalParams>();
    params->SetWorkSpaceId(workSpaceId);
    params->SetPoint(QPoint(left, top));
    object->SetTagObject(static_cast<_IMDClassInternalParams*>(params.get()));
    object->SetName(GenerateChildName(object.get()));
    // Shapes in the other AutoFill diagrams, then the one drawn here.
    object->InitNewObject();
    object->NotifyRootKind(ObjectMessageKind::Created);
    const auto shape = workSpace->NewWorkSpaceShape(MDObjectType::ShapeClass, object.get());
    if (!shape) return nullptr;
    shape->SetShapeLeft(left);
    shape->SetShapeTop(top);
    const auto base = com::Query<IQuilBase>(shape);
    if (base) base->NotifyRootKind(ObjectMessageKind::Created);
    return base;
}

// ---- lifecycle --------------------------------------------------------------------------------------

void TMDModel::InitNewObject()
{
    TModel::InitNewObject();
    if (FPackages->GetCount() > 0)
        if (const auto package = MDItemOf<IMDPackage>(FPackages.get(), 0))
            FPackageID = package->GetPackageId();
}

void TMDModel::ConsolidateReferences()
{
    if (!FModelDef && !FModelDefId.isNull())
        if (const auto find = ModelFileServices().FindModelDef) AttachModelDef(find(FModelDefId).get());
    if (const auto definition = com::Query<IPackageModelDef>(FModelDef)) definition->EnsureLoaded();
    TModel::ConsolidateReferences();
    FAttributeCounter = MDHighestSuffix(FAttributes.get(), QStringLiteral("Attribute"));
    FClassCounter = MDHighestSuffix(FClasses.get(), QStringLiteral("Class"));
    FAssociationCounter = MDHighestSuffix(FAssociations.get(), QStringLiteral("Association"));
    FGeneralizationCounter = MDHighestSuffix(FGeneralizations.get(), QStringLiteral("Generalization"));
    FWorkSpaceCounter = MDHighestSuffix(FWorkSpaces.get(), QStringLiteral("Workspace"));
}

void TMDModel::ReleaseTree()
{
    for (int i = 0; i < FPackages->GetCount(); ++i)
        if (const auto package = com::Query<_IQuilBaseInternal>(FPackages->Get(i))) package->ReleaseTree();
    FPackages->Clear();
    TModel::ReleaseTree();
}

com::Ptr<IUnknown> TMDModel::CreateWorkSpaceEditObject(const GUID& workSpaceId)
{
    if (!FindWorkSpaceById(workSpaceId))
        throw EQuilException(
            QStringLiteral("Workspace has not been found!"),
            QStringLiteral("There Workspace has not been found in the model, edit will not be "
                           "allowed."),
            1026, 5, 0);
    throw EQuilException(QStringLiteral("The metamodel edit objects are not available in this version."));
}

com::Ptr<IUnknown> TMDModel::CreateEditObjectById(const GUID& id)
{
    if (auto made = TModel::CreateEditObjectById(id)) return made;
    const auto object = FindObjectById(id);
    if (!object) return nullptr;
    throw EQuilException(QStringLiteral("The edit objects of %1 objects are not available in this version.")
                             .arg(object->GetObjectType()));
}

// ---- IMDModel ---------------------------------------------------------------------------------------

com::Ptr<IMDDataTypes> TMDModel::GetDataTypeSource()
{
    return com::Query<IMDDataTypes>(FModelDef);
}

com::Ptr<IMDDataType> TMDModel::GetDefaultDataType()
{
    const auto source = GetDataTypeSource();
    return source ? source->GetDefaultDataType() : nullptr;
}

bool TMDModel::IsNotAncestor(const GUID& classId, const GUID& candidateId)
{
    auto current = com::Query<IMDClass>(FindObjectById(classId));
    std::set<GUID> seen;
    while (current && seen.insert(current->GetId()).second) {
        const auto parent = current->GetParentClass();
        if (!parent) return true;
        if (parent->GetId() == candidateId) return false;
        current = parent;
    }
    return true;
}

com::Ptr<IMDPackage> TMDModel::FindPackage(const GUID& packageId)
{
    for (int i = 0; i < FPackages->GetCount(); ++i)
        if (const auto package = MDItemOf<IMDPackage>(FPackages.get(), i);
            package && package->GetPackageId() == packageId)
            return package;
    return nullptr;
}

com::Ptr<IMDClass> TMDModel::FindClassByClassID(const GUID& classId)
{
    for (int i = 0; i < FClasses->GetCount(); ++i)
        if (const auto item = MDItemOf<IMDClass>(FClasses.get(), i); item && item->GetClassID() == classId)
            return item;
    return nullptr;
}

com::Ptr<IMDAssociation> TMDModel::FindAssociationByAssociationID(const GUID& id)
{
    for (int i = 0; i < FAssociations->GetCount(); ++i)
        if (const auto item = MDItemOf<IMDAssociation>(FAssociations.get(), i);
            item && item->GetAssociationID() == id)
            return item;
    return nullptr;
}

com::Ptr<IMDClass> TMDModel::AddClass(const QString& name)
{
    const auto object = CreateNewObjectByFactory(MDObjectType::Class, QByteArray(), false, false);
    object->SetName(name.trimmed().isEmpty() ? GenerateChildName(object.get()) : name);
    object->InitNewObject();
    object->NotifyRootKind(ObjectMessageKind::Created);
    return com::Query<IMDClass>(object);
}

com::Ptr<IMDAssociation> TMDModel::AddAssociation(IMDClass* o1, IMDClass* o2)
{
    if (!o1 || !o2 || !CanLinkObjects(o1->GetId(), o2->GetId(), MDObjectType::Association)) return nullptr;
    const auto link = CreateLinkObjectNotify(o1, o2, nullptr, MDObjectType::Association);
    return com::Query<IMDAssociation>(link);
}

com::Ptr<IMDGeneralization> TMDModel::AddGeneralization(IMDClass* parent, IMDClass* child)
{
    if (!parent || !child || !CanLinkObjects(parent->GetId(), child->GetId(), MDObjectType::Generalization))
        return nullptr;
    const auto link = CreateLinkObjectNotify(parent, child, nullptr, MDObjectType::Generalization);
    return com::Query<IMDGeneralization>(link);
}

void TMDModelFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using M = IMDModel;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TMDModelFactory"));
    r.Property("PackageID", "{18040CC7-EDF2-46C6-A9F2-72E5C7127B60}", String, &MDGuidGet<M, &M::GetPackageID>,
               &MDGuidSet<M, &M::SetPackageID>)
        .Attributes({cp_store});
    r.Property("Classes", "{D4F2930F-2032-4BD2-A88E-525DC8A816A3}", Dispatch, &MDListGet<M, &M::GetClasses>)
        .ReadOnly()
        .Attributes({cp_store, cp_list});
    r.Property("Associations", "{C1910D64-4883-4783-A81D-D994D30E5726}", Dispatch,
               &MDListGet<M, &M::GetAssociations>)
        .ReadOnly()
        .Attributes({cp_store, cp_list});
    r.Property("Generalizations", "{83E6A4B8-0B6E-425E-A4BB-BCAE68B1686A}", Dispatch,
               &MDListGet<M, &M::GetGeneralizations>)
        .ReadOnly()
        .Attributes({cp_store, cp_list});
    r.Property("Attributes", "{301D0371-A8B6-4855-877A-686AA1B257A4}", Dispatch,
               &MDListGet<M, &M::GetAttributes>)
        .ReadOnly()
        .Attributes({cp_list});
}

// ---- TMDPackage -------------------------------------------------------------------------------------

void* TMDPackage::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IMDPackage>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

void TMDPackageFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using P = IMDPackage;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TMDPackageFactory"));
    r.Property("QuilPackageID", "{AB93029A-B511-4B2B-B7F6-9C46C16B18CE}", String,
               &MDGuidGet<P, &P::GetPackageId>, &MDGuidSet<P, &P::SetPackageId>)
        .Attributes({cp_store});
}

// ---- TMDModelDef ------------------------------------------------------------------------------------

TMDModelDef::TMDModelDef(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelDefXML(owner, scriptClassName)
{
    FDataTypes = NewMDList(FOwnedLists.get(), QStringLiteral("DataTypes"));
    for (const auto& row : MDBuiltInDataTypes()) {
        const auto object = CreateNewObjectByFactory(MDObjectType::DataType, QByteArray(), false, false);
        object->SetId(QUuid::fromString(QLatin1String(row.Id)));
        object->SetName(QString::fromLatin1(row.Name));
        com::Query<IMDDataType>(object)->SetConstantName(QByteArray(row.ConstantName));
        if (FDataTypes->IndexOfId(object->GetId()) < 0) FDataTypes->Add(object.get());
    }
}

void* TMDModelDef::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IMDDataTypes>(this, iid)) return p;
    return TModelDefXML::GetInterface(iid);
}

com::Ptr<IQuilBase> TMDModelDef::CreateNewObjectByFactory(std::int32_t objectType,
                                                          const QByteArray& factoryName, bool temp, bool init)
{
    if (objectType != MDObjectType::DataType) return nullptr;
    return CreateObjectOfClass(BaseClassOf<TMDDataType>(), temp, init, factoryName);
}

void TMDModelDef::AddChildToList(IQuilBase* object)
{
    if (object && object->GetObjectType() == MDObjectType::DataType && FDataTypes &&
        FDataTypes->IndexOfId(object->GetId()) < 0)
        FDataTypes->Add(object);
    TModelDefXML::AddChildToList(object);
}

com::Ptr<IMDDataType> TMDModelDef::FindDataType(const QByteArray& name)
{
    return com::Query<IMDDataType>(FDataTypes->FindByName(rtl::FromAnsi(name)));
}

com::Ptr<IMDDataType> TMDModelDef::GetDefaultDataType()
{
    return FDataTypes->GetCount() > 0 ? com::Query<IMDDataType>(FDataTypes->Get(0)) : nullptr;
}

const TModelDefClass& MDModelDefClass()
{
    static const TModelDefClass cls{&BaseClassOf<TMDModelDef>(), [] { return QStringLiteral("Metamodel"); },
                                    [] { return true; }};
    return cls;
}

// ---- TMDPrototypePattern ----------------------------------------------------------------------------

const TBaseClass* TMDPrototypePattern::GetClassForType(std::int32_t objectType)
{
    switch (objectType) {
    case MDObjectType::Class:
        return &BaseClassOf<TMDClass>();
    case MDObjectType::Association:
        return &BaseClassOf<TMDAssociation>();
    case MDObjectType::Generalization:
        return &BaseClassOf<TMDGeneralization>();
    case MDObjectType::Property:
        return &BaseClassOf<TMDProperty>();
    case MDObjectType::Method:
        return &BaseClassOf<TMDMethod>();
    case MDObjectType::MethodParam:
        return &BaseClassOf<TMDMethodParam>();
    case MDObjectType::Package:
        return &BaseClassOf<TMDPackage>();
    case MDObjectType::Attribute:
        return &BaseClassOf<TMDAttribute>();
    case MDObjectType::ShapeClass:
        return &BaseClassOf<TWorkSpaceShapeMDClass>();
    case MDObjectType::LineAssociation:
        return &BaseClassOf<TWorkSpaceLineMDAssociation>();
    case MDObjectType::LineGeneralization:
        return &BaseClassOf<TWorkSpaceLineMDGeneralization>();
    default:
        return TModelPrototypePattern::GetClassForType(objectType);
    }
}

void TMDModel::AppendModel(IQuilBase* source)
{
    TMDAppendModel(source, static_cast<IQuilBase*>(this)).Execute();
}
