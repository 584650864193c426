#include "physical/PERModel.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "model/HistoryManagerIntf.h"
#include "model/ModelPrototypePattern.h"
#include "model/ModelTitle.h"
#include "model/RootBase.h"
#include "model/persistence/ModelFileServices.h"
#include "packages/items/DatabaseType.h"
#include "packages/items/ModelDef.h"
#include "physical/CodeGenerator.h"
#include "physical/PERBase.h"
#include "physical/PERDataTypeParams.h"
#include "physical/PERGrant.h"
#include "physical/PERLists.h"
#include "physical/PERMembers.h"
#include "physical/PERNaming.h"
#include "physical/PERObjectBase.h"
#include "physical/PERReferences.h"
#include "physical/PERRenamerLog.h"
#include "physical/PERStructure.h"
#include "physical/PERTest.h"
#include "physical/PERViewIntf.h"
#include "physical/Verificator2.h"
#include "physical/WorkingSet.h"

using namespace permembers;

namespace {

constexpr std::int32_t kSQLiteDatabaseType = 15;

// The object types copies make through the physical structure; any other goes to the model base.
constexpr std::int32_t kCopiedTypes[] = {1015, 1017, 2002, 2003, 2004, 2005, 2006, 2007, 2008,
                                         2009, 2010, 2011, 2012, 2013, 2014, 2015, 2016, 2017,
                                         2018, 2022, 2024, 2028, 2029, 2030, 2031, 2032, 2033,
                                         2035, 2036, 2501, 2502, 2503, 2504, 2505, 2506};

// The class a copy of an object of a physical type is made of; a non-identifying relationship
// (2021) is a relationship (2004).
class TPERPrototypePattern : public TModelPrototypePattern {
public:
    const TBaseClass* GetClassForType(std::int32_t objectType) override
    {
        if (objectType == PERObjectType::NonIdentifyingRelation) objectType = PERObjectType::Relation;
        if (std::find(std::begin(kCopiedTypes), std::end(kCopiedTypes), objectType) != std::end(kCopiedTypes))
            return PERClassOf(objectType);
        return TModelPrototypePattern::GetClassForType(objectType);
    }
};

// The built-in user data types of SQLite: name, first and second parameter name.
struct TSQLiteType {
    const char* Name;
    const char* Param1;
    const char* Param2;
};

constexpr TSQLiteType kSQLiteTypes[] = {
    {"bigint", "", ""},
    {"decimal", "Precision", "Scale"},
    {"double precision", "", ""},
    {"float", "", ""},
    {"int", "", ""},
    {"numeric", "Precision", "Scale"},
    {"smallint", "", ""},
    {"char", "Length", ""},
    {"character", "Length", ""},
    {"character varying", "Length", ""},
    {"nchar", "Length", ""},
    {"national character", "Length", ""},
    {"national character varying", "Length", ""},
    {"varchar", "Length", ""},
    {"clob", "", ""},
    {"bit", "Length", ""},
    {"bit varying", "Length", ""},
    {"date", "", ""},
    {"datetime", "", ""},
    {"interval", "", ""},
    {"time", "", ""},
    {"time with time zone", "", ""},
    {"timestamp", "", ""},
    {"timestamp with time zone", "", ""},
    {"boolean", "", ""},
    {"blob", "", ""},
};

TPERModel* ModelOf(rScriptingParams& call)
{
    return &CheckedCast<TPERModel>(call.Object);
}

} // namespace

com::Ptr<IQuilBase> NewPERModel(IQuilBase* owner, const QByteArray& className, IModelDef* modelDef)
{
    // A new model of a definition takes the definition's model class ("PERModel" and the
    // abbreviation), which brings the definition's own object kinds and their lists.
    const QByteArray scriptClass = className.isEmpty() && modelDef ? "*" + modelDef->GetAbbrev() : className;
    const auto model = Create<TPERModel>(owner, scriptClass);
    model->CreateTemplateLists();
    if (modelDef) model->SetModelDef(modelDef);
    return com::Ptr<IQuilBase>(static_cast<IQuilBase*>(static_cast<TModel*>(model.get())));
}

TPERModel::TPERModel(IQuilBase* owner, const QByteArray& scriptClassName) : TModel(owner, scriptClassName)
{
    FBaseClass = &BaseClassOf<TPERModel>();
    FEntities = NewOwnedList(QStringLiteral("Entities"));
    FViews = NewOwnedList(QStringLiteral("Views"));
    FUserDataTypes = NewOwnedList(QStringLiteral("UserDataTypes"));
    FDictTypes = NewOwnedList(QStringLiteral("DictTypes"));
    FDomains = NewOwnedList(QStringLiteral("Domains"));
    FProcedures = NewOwnedList(QStringLiteral("Procedures"));
    FFunctions = NewOwnedList(QStringLiteral("Functions"));
    FRelations = NewOwnedList(QStringLiteral("Relations"));
    FRelationViews = NewOwnedList(QStringLiteral("RelationViews"));
    FViewRelations = NewOwnedList(QStringLiteral("ViewRelations"));
    FUsers = NewOwnedList(QStringLiteral("Users"));
    FUserGroups = NewOwnedList(QStringLiteral("UserGroups"));
    FInstanceUserGroupRelations = NewOwnedList(QStringLiteral("InstanceUserGroupRelations"));
    FDefaults = NewOwnedList(QStringLiteral("Defaults"));
    FRules = NewOwnedList(QStringLiteral("Rules"));
    FSchemas = NewOwnedList(QStringLiteral("Schemas"));
    FSynonyms = NewOwnedList(QStringLiteral("Synonyms"));
    FMaterializedViews = NewOwnedList(QStringLiteral("MaterializedViews"));
    FRenamerLogSlot = FOwnedObjects->Add(nullptr);
    FPrototypePattern = Create<TPERPrototypePattern>();
}

void* TPERModel::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERSQLPropertiesSupport, IPERBase, IPERQuil2ImportSupport,
                                     IPERUserRightsModel, ITestSuiteSupport, IPERModel>(this, iid))
        return p;
    return TModel::GetInterface(iid);
}

// ---- IPERSQLPropertiesSupport and IPERBase ------------------------------------------------------

std::int32_t TPERModel::GetSQLPropertyCount()
{
    return SQLPropertyCount(this);
}

void TPERModel::GetSQLPropertyValue(std::int32_t index, QString& text)
{
    ::GetSQLPropertyValue(this, index, text);
}

void TPERModel::SetSQLPropertyValue(std::int32_t index, const QString& text)
{
    ::SetSQLPropertyValue(this, index, text);
}

void TPERModel::GetSQLPropertyName(std::int32_t index, QString& name)
{
    ::GetSQLPropertyName(this, index, name);
}

QString TPERModel::GetNotes()
{
    const auto title = com::Query<IModelTitle>(GetModelTitle());
    return title ? title->GetDescription() : QString();
}

void TPERModel::SetNotes(const QString& notes)
{
    if (const auto title = com::Query<IModelTitle>(GetModelTitle())) title->SetDescription(notes);
}

// ---- IPERModel -----------------------------------------------------------------------------------

com::Ptr<IUnknown> TPERModel::CreateListEditObject(std::int32_t objectType)
{
    const auto creator = PEREditObjectCreatorOf(objectType);
    IQuilList* list = objectType == PERObjectType::DataType ? GetDataTypes().get() : CollectionOf(objectType);
    if (!creator || !list)
        throw EQuilException(
            QStringLiteral("Objects of type %1 cannot be edited in this version.").arg(objectType));
    return creator(static_cast<IQuilBase*>(static_cast<TModel*>(this)), list);
}

com::Ptr<IUnknown> TPERModel::CreateTestSuite()
{
    return NewPERTestSuite(static_cast<IQuilBase*>(static_cast<TModel*>(this)));
}

com::Ptr<IPERDatabaseDef> TPERModel::GetDatabaseDef()
{
    return com::Query<IPERDatabaseDef>(GetModelDef());
}

com::Ptr<IQuilList> TPERModel::GetDataTypes()
{
    const auto definition = GetDatabaseDef();
    return definition ? definition->GetDataTypes() : nullptr;
}

com::Ptr<IQuilList> TPERModel::GetUserGroupsAndUsers()
{
    const auto list = NewPERList(QStringLiteral("UserGroupsAndUsers"));
    list->AddList(FUsers.get());
    list->AddList(FUserGroups.get());
    return list;
}

com::Ptr<IPERDataType> TPERModel::GetDefaultDataType()
{
    const auto definition = GetDatabaseDef();
    return definition ? definition->GetDefaultDataType() : nullptr;
}

QString TPERModel::GetDefaultParam1Value()
{
    const auto definition = GetDatabaseDef();
    return definition ? definition->GetDefaultParam1Value() : QString();
}

QString TPERModel::GetDefaultParam2Value()
{
    const auto definition = GetDatabaseDef();
    return definition ? definition->GetDefaultParam2Value() : QString();
}

bool TPERModel::AllowCreateViewRelation(const GUID& viewId, const GUID& otherViewId)
{
    return CheckViewNoCycle(viewId, otherViewId);
}

bool TPERModel::CheckViewNoCycle(const GUID& viewId, const GUID& sourceViewId)
{
    if (viewId == sourceViewId) return false;
    const auto view = com::Query<IPERView>(FViews->GetById(viewId));
    if (!view) return true;
    return !view->DependsOn(com::Query<IQuilBase>(FViews->GetById(sourceViewId)).get());
}

bool TPERModel::AllowNullAttributesInPK()
{
    const auto definition = GetDatabaseDef();
    return definition && definition->GetAllowNullAttributesInPK();
}

bool TPERModel::AllowNullAttributesInAK()
{
    const auto definition = GetDatabaseDef();
    return definition && definition->GetAllowNullAttributesInAK();
}

com::Ptr<IQuilList> TPERModel::GetOwnedTablesAndViews(const GUID& id, std::int32_t kind)
{
    com::Ptr<IQuilBase> owner;
    if (kind == PERObjectType::User)
        owner = com::Query<IQuilBase>(FUsers->GetById(id));
    else if (kind == PERObjectType::Schema)
        owner = com::Query<IQuilBase>(FSchemas->GetById(id));
    else if (kind == PERObjectType::AnyObject)
        owner = FindObjectById(id);
    const auto internal = com::Query<_IQuilBaseInternal>(owner);
    if (!internal) return nullptr;
    const auto result = NewPERList(QStringLiteral("OwnedTablesAndViews"));
    const auto lists = internal->GetNotOwnedLists();
    for (int i = 0; lists && i < lists->GetCount(); ++i) {
        const auto list = com::Query<IQuilList>(lists->Get(i));
        for (int j = 0; list && j < list->GetCount(); ++j) {
            const auto object = com::Query<IQuilBase>(list->Get(j));
            if (!object) continue;
            const std::int32_t type = object->GetObjectType();
            if (type == PERObjectType::Entity || type == PERObjectType::View ||
                type == PERObjectType::MaterializedView)
                AddOnce(result.get(), object.get());
        }
    }
    return result;
}

com::Ptr<IPERRenamerLog> TPERModel::GetRenamerLog()
{
    const auto owned = com::Query<IInterfaceList>(FOwnedObjects);
    if (!owned || FRenamerLogSlot < 0 || FRenamerLogSlot >= owned->GetCount()) return nullptr;
    return com::Query<IPERRenamerLog>(owned->Get(FRenamerLogSlot));
}

void TPERModel::SetRenamerLog(IPERRenamerLog* log)
{
    const auto owned = com::Query<IInterfaceList>(FOwnedObjects);
    if (owned && FRenamerLogSlot >= 0 && FRenamerLogSlot < owned->GetCount())
        owned->Put(FRenamerLogSlot, log);
}

bool TPERModel::CheckIdentifyingNoCycle(const GUID& parentId, const GUID& childId)
{
    if (parentId == childId) return false;
    // Walks up the identifying relationships from the parent; each entity is visited once, so a
    // cycle already in the model ends the walk instead of recursing for ever.
    QList<GUID> pending{parentId};
    QList<GUID> visited;
    while (!pending.isEmpty()) {
        const GUID current = pending.takeLast();
        if (visited.contains(current)) continue;
        visited << current;
        const auto entity = com::Query<IPEREntity>(FEntities->GetById(current));
        const auto relations = entity ? entity->GetRelations() : nullptr;
        for (int i = 0; relations && i < relations->GetCount(); ++i) {
            const auto relation = com::Query<IPERRelation>(relations->Get(i));
            if (!relation || !relation->GetIdentifying()) continue;
            const auto parent = relation->GetParentEntity();
            const auto child = relation->GetChildEntity();
            if (!parent || !child || child->GetId() != current) continue;
            if (parent->GetId() == childId || parent->GetId() == child->GetId()) return false;
            pending << parent->GetId();
        }
    }
    return true;
}

bool TPERModel::CanLinkObjects(const GUID& sourceId, const GUID& targetId, std::int32_t linkType)
{
    if (!TModel::CanLinkObjects(sourceId, targetId, linkType)) return false;
    // A view relationship from a view to a view: the source may not already select from the view.
    if (linkType == PERObjectType::RelationView) return CheckViewNoCycle(sourceId, targetId);
    if (linkType != PERObjectType::Relation) return true;
    if (!FEntities->GetById(sourceId) || !FEntities->GetById(targetId)) return true;
    return CheckIdentifyingNoCycle(sourceId, targetId);
}

com::Ptr<IQuilBase> TPERModel::CreateLinkObjectNotify(IQuilBase* o1, IQuilBase* o2, IUnknown* tagObject,
                                                      std::int32_t linkType)
{
    using namespace PERObjectType;
    if (linkType == RelationView) {
        // The table is always the source; a view may not come to select from itself.
        if (o2 && o2->GetObjectType() == Entity) std::swap(o1, o2);
        if (o1 && o2 && o1->GetObjectType() == View && !CheckViewNoCycle(o1->GetId(), o2->GetId()))
            throw EQuilInternalException(QStringLiteral("View Relationship cannot be created\r\nrecursion"),
                                         QString(), 1000);
    }
    if (linkType != Relation && linkType != NonIdentifyingRelation)
        return TModel::CreateLinkObjectNotify(o1, o2, tagObject, linkType);
    // A new relationship is identifying from the start, so the cycle test comes before anything is made.
    if (linkType == Relation && com::Query<IPEREntity>(o1) && com::Query<IPEREntity>(o2) &&
        !CheckIdentifyingNoCycle(o1->GetId(), o2->GetId()))
        throw EQuilInternalException(
            QStringLiteral("Identifying Relationship cannot be created\r\nrecursion"), QString(), 1000);
    const auto history = GetHistoryManager();
    com::Ptr<IQuilBase> link;
    InUndoStep(history.get(), FBaseId, [&] {
        link = TModel::CreateLinkObjectNotify(o1, o2, tagObject, Relation);
        const auto relation = com::Query<IPERRelation>(link);
        if (!relation) return;
        if (linkType == NonIdentifyingRelation) {
            relation->SetIdentifying(false);
            // The class default is a display text ("Relation Dependent"): no value, so it stays false.
            relation->SetMandatoryParent(false);
        }
        const auto parent = com::Query<IPEREntity>(o1);
        if (!parent || !com::Query<IPEREntity>(o2) || !parent->GetPK()) return;
        com::Ptr<IPERKeyRelation> key = com::Query<IPERKeyRelation>(FPresetKey);
        if (key)
            relation->SetUseExistingAttributes(true);
        else
            key = parent->GetPK();
        relation->SetKey(key.get());
        key->BeforeChange(2);
        key->LinkObject(link.get(), QByteArray(), 0);
        relation->MigrateKey(key.get(), linkType == Relation);
        relation->SetUseExistingAttributes(false);
        relation->UpdateMandatoryParent();
    });
    return link;
}

com::Ptr<IQuilBase> TPERModel::NewLinkInWorkSpaceWithKey(std::int32_t linkType, const GUID& shapeId1,
                                                         const GUID& shapeId2, const GUID& workSpaceId,
                                                         const TPointList* points, bool lockPoints,
                                                         IUnknown* key)
{
    FPresetKey = key;
    try {
        auto link = NewLinkInWorkSpace(linkType, shapeId1, shapeId2, workSpaceId, points, lockPoints);
        FPresetKey = nullptr;
        return link;
    } catch (...) {
        FPresetKey = nullptr;
        throw;
    }
}

com::Ptr<IQuilBase> TPERModel::CreateGeneratorSQL()
{
    const auto definition = GetModelDef();
    const QByteArray className = "*" + (definition ? definition->GetName().toUtf8() : QByteArray());
    return CreateObjectOfClass(*CodeGeneratorClassFor(definition ? definition->GetId() : com::NullGuid),
                               false, true, className);
}

void TPERModel::CreateUserDataTypesForSQLite()
{
    for (const auto& row : kSQLiteTypes) {
        const auto created = CreateNewObjectInternal(PERObjectType::UserDataType, false, true);
        const auto type = com::Query<IPERDataTypeCommonParams>(created);
        if (!type) continue;
        const QString name = QString::fromLatin1(row.Name);
        created->SetName(name);
        if (const auto caption = com::Query<ICaptionSupport>(created)) caption->SetCaption(name);
        type->SetParam1Name(QString::fromLatin1(row.Param1));
        type->SetParam2Name(QString::fromLatin1(row.Param2));
    }
}

// ---- the model and its children -----------------------------------------------------------------

IQuilList* TPERModel::CollectionOf(std::int32_t objectType)
{
    using namespace PERObjectType;
    switch (objectType) {
    case User:
        return FUsers.get();
    case UserGroup:
        return FUserGroups.get();
    case InstanceUserGroupRelation:
        return FInstanceUserGroupRelations.get();
    case 1043:
    case PERObjectType::Verificator:
        return TModel::GetVerificators().get();
    case Entity:
        return FEntities.get();
    case Relation:
        return FRelations.get();
    case View:
        return FViews.get();
    case Domain:
        return FDomains.get();
    case DictType:
        return FDictTypes.get();
    case UserDataType:
        return FUserDataTypes.get();
    case Procedure:
        return FProcedures.get();
    case Default:
        return FDefaults.get();
    case Rule:
        return FRules.get();
    case Schema:
        return FSchemas.get();
    case PERObjectType::CodeGenerator:
        return TModel::GetCodeGenerators().get();
    case Function:
        return FFunctions.get();
    case Synonym:
        return FSynonyms.get();
    case MaterializedView:
        return FMaterializedViews.get();
    case RelationView:
        return FRelationViews.get();
    case WorkSpace:
        return GetWorkSpaces().get();
    default:
        return nullptr;
    }
}

com::Ptr<IQuilBase> TPERModel::CreateNewObjectByFactory(std::int32_t objectType,
                                                        const QByteArray& factoryName, bool temp, bool init)
{
    if (auto object = TModel::CreateNewObjectByFactory(objectType, factoryName, temp, init)) return object;
    const TBaseClass* cls = nullptr;
    switch (objectType) {
    case ModelObjectType::Verificator2:
        // The rule set of the definition's platform.
        cls = Verificator2ClassFor(static_cast<IModel*>(this));
        break;
    case PERObjectType::CodeGenerator: {
        const auto definition = GetModelDef();
        cls = CodeGeneratorClassFor(definition ? definition->GetId() : com::NullGuid);
        break;
    }
    case PERObjectType::NonIdentifyingRelation:
        cls = PERClassOf(PERObjectType::Relation);
        break;
    default:
        cls = PERClassOf(objectType);
        break;
    }
    if (cls) return CreateObjectOfClass(*cls, temp, init, factoryName);
    if (auto child = CreateChildOfType(objectType, temp, init)) return child;
    RaiseCannotCreateInternal(objectType);
}

void TPERModel::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    const std::int32_t type = object->GetObjectType();
    if (type == PERObjectType::RenamerLog) {
        SetRenamerLog(com::Query<IPERRenamerLog>(object).get());
    } else if (IQuilList* list = CollectionOf(type)) {
        list->Add(object);
    } else {
        FileCustomChild(object);
        TModel::AddChildToList(object);
    }
    RegisterObject(object);
}

com::Ptr<IQuilBase> TPERModel::CreateCustomObject(IQuilBase* owner, IUnknown* definition,
                                                  const QByteArray& className)
{
    // The model makes custom objects only; extended properties belong to physical objects.
    const auto kind = com::Query<IBaseTemplate>(definition);
    if (!kind) return nullptr;
    return CreatePERCustomChild(owner, definition, className.isEmpty() ? kind->GetName() : className, false);
}

com::Ptr<IQuilBase> TPERModel::NewWorkSpace(const QString& name)
{
    const auto definition = GetModelDef();
    const QByteArray className = "*" + (definition ? definition->GetName().toUtf8() : QByteArray());
    const auto workSpace = CreateNewObjectByFactory(PERObjectType::WorkSpace, className, false, true);
    if (!workSpace) return nullptr;
    workSpace->SetName(IsBlankText(name) ? GenerateChildName(workSpace.get()) : name);
    return workSpace;
}

QString TPERModel::GenerateChildName(IQuilBase* child)
{
    using namespace PERObjectType;
    if (!child) return QString();
    switch (const std::int32_t type = child->GetObjectType()) {
    case User:
    case UserGroup:
    case Entity:
    case Relation:
    case View:
    case Domain:
    case DictType:
    case UserDataType:
    case Procedure:
    case Default:
    case Rule:
    case Schema:
    case Function:
    case MaterializedView:
    case RelationView:
    case WorkSpace:
        return GenerateNameInList(child, CollectionOf(type));
    default:
        return TModel::GenerateChildName(child);
    }
}

QString TPERModel::AdjustNewName(const QString& name, std::int32_t objectType)
{
    using namespace PERObjectType;
    switch (objectType) {
    case User:
    case UserGroup:
    case Entity:
    case Relation:
    case View:
    case Domain:
    case DictType:
    case UserDataType:
    case Procedure:
    case Default:
    case Rule:
    case Schema:
    case Synonym:
    case RelationView:
    case WorkSpace:
        return MakeUniqueName(name, CollectionOf(objectType));
    default:
        return TModel::AdjustNewName(name, objectType);
    }
}

QString TPERModel::MakeUniqueObjectName(IQuilBase* object, const QString& proposed)
{
    using namespace PERObjectType;
    if (!object) return proposed;
    switch (const std::int32_t type = object->GetObjectType()) {
    case Entity:
    case Relation:
    case View:
    case MaterializedView:
        return MakeUniqueNameExcept(proposed, CollectionOf(type), object->GetId());
    default:
        return proposed;
    }
}

com::Ptr<IQuilBase> TPERModel::FindObjectById(const GUID& id)
{
    if (auto found = TModel::FindObjectById(id)) return found;
    const auto log = com::Query<IQuilBase>(GetRenamerLog());
    return log && log->GetId() == id ? log : nullptr;
}

void TPERModel::UnlinkObject(IQuilBase* object)
{
    BeforeChange(2);
    TModel::UnlinkObject(object);
    if (!object) return;
    switch (object->GetObjectType()) {
    case PERObjectType::InstanceUserGroupRelation:
        RemoveAll(FInstanceUserGroupRelations.get(), object);
        break;
    case 1001:
    case PERObjectType::Entity:
    case PERObjectType::View:
    case PERObjectType::MaterializedView:
        DeleteShapesOfObjectInWorkSpaces(object->GetId());
        break;
    case 1003:
    case PERObjectType::Relation:
    case PERObjectType::RelationView:
        DeleteLinesOfObjectInWorkSpaces(object->GetId());
        break;
    default:
        break;
    }
}

bool TPERModel::HasWorkSpaceRepresentation(std::int32_t objectType)
{
    using namespace PERObjectType;
    return objectType == Entity || objectType == Relation || objectType == View ||
           objectType == MaterializedView;
}

com::Ptr<IQuilList> TPERModel::GetWorkSpaceObjectLists()
{
    const auto lists = NewPERList(QStringLiteral("WorkSpaceObjectLists"));
    for (const auto& list : {FEntities, FViews, FMaterializedViews, FRelations, FRelationViews})
        lists->Add(list.get());
    return lists;
}

void TPERModel::EnsureRenamerLog()
{
    if (!GetRenamerLog()) CreateNewObjectInternal(PERObjectType::RenamerLog, false, true);
}

void TPERModel::InitNewObject()
{
    TModel::InitNewObject();
    CreateTemplateLists();
    if (const auto mode = PERModelServices().NamesDisplayMode) {
        const std::int32_t value = mode();
        if (value >= 1 && value <= 3) SetRootInteger(value - 1);
    }
    EnsureRenamerLog();
    if (!FInitialised && DatabaseTypeOfDefinition(GetModelDef().get()) == kSQLiteDatabaseType) {
        // A package may replace the built-in types through a script procedure of that name.
        CallProcedure(QStringLiteral("CreateUserDataTypesForSQLite"), TQuilAOVariantList());
    }
    FInitialised = true;
}

void TPERModel::BeforeLoad()
{
    TModel::BeforeLoad();
    CreateTemplateLists();
}

void TPERModel::ConsolidateReferences()
{
    // The definition is bound again and loaded completely before the objects look for theirs.
    if (const auto find = ModelFileServices().FindModelDef)
        if (const auto definition = find(GetModelDefId())) AttachModelDef(definition.get());
    if (const auto packaged = com::Query<IPackageModelDef>(GetModelDef())) packaged->EnsureLoaded();
    TModel::ConsolidateReferences();
    EnsureRenamerLog();
    RepairPERModelAfterLoad(static_cast<IQuilBase*>(static_cast<TModel*>(this)));
    FInitialised = true;
}

// ---- script members ----------------------------------------------------------------------------

namespace {

template <TListGet<IPERModel> Get>
void ModelList(TQuilAOMemberRegistrar& r, const char* name, const char* guid, const char* caption,
               std::initializer_list<std::int32_t> attributes, const char* factory)
{
    r.Property(QString::fromLatin1(name), QString::fromLatin1(guid), QuilAOType::Dispatch,
               &GetList<IPERModel, Get>)
        .Caption(QString::fromLatin1(caption))
        .ReadOnly()
        .Attributes(attributes)
        .AllowedFactories({factory});
}

// The four forms of AddUserRight, with the grantor as fifth argument or without.
template <bool Grantor>
void AddUserRightHandler(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    ScriptAddUserRight(call.Object, call.Params, Grantor, result);
}

} // namespace

void TPERModelFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using M = IPERModel;
    using F = CommonFunction;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Model"));
    r.Function("GetGeneratorSQL", "{86D84EC2-1E69-435C-913A-67D9DEC9A5C7}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = DispatchOf(ModelOf(call)->CreateGeneratorSQL());
               });
    RegisterCommonFunction(
        r, {F::CreateImportedObject, "{6159826F-3EA5-4C73-9EB3-F8E3C34210ED}", {"ImportObject"}});
    RegisterCommonFunction(
        r, {F::ImportQuil2Object, "{B1AFDDCC-BD75-4DE4-84B2-10D6797ECC7D}", {"ImportObject"}});
    // The four forms of AddUserRight: by objects or by names, with or without the grantor.
    struct UserRightForm {
        const char* Guid;
        const char* PrivilegeParam;
        const char* OperationParam;
        std::uint8_t NameType;
        bool Grantor;
    };
    static const UserRightForm kUserRightForms[] = {
        {"{80DD6378-2EA7-4B45-B09C-CB4EEAB7AD8C}", "AUserRightObjectPrivilege", "AUserRightOperation",
         Dispatch, true},
        {"{EF9B8561-AA2A-409B-829C-A7B2D124CE55}", "AUserRightObjectPrivilege", "AUserRightOperation",
         Dispatch, false},
        {"{9C296C92-90A7-424D-9C78-91B5DE81ABD8}", "AUserRightObjectPrivilegeName", "AUserRightOperationName",
         WideString, true},
        {"{535E5D1E-A43A-4459-BFA5-A74EBEE9C527}", "AUserRightObjectPrvilegeName", "AUserRightOperationName",
         WideString, false},
    };
    for (const UserRightForm& form : kUserRightForms) {
        auto function = r.Function("AddUserRight", form.Guid,
                                   form.Grantor ? &AddUserRightHandler<true> : &AddUserRightHandler<false>);
        function.Param("AInstance", Dispatch)
            .Param("AUserGroupRelation", Dispatch)
            .Param(form.PrivilegeParam, form.NameType)
            .Param(form.OperationParam, form.NameType);
        if (form.Grantor) function.Param("AGrantor", Dispatch);
    }
    r.Function("AllowCreateIdentifyingRelation", "{F84E13FB-EF01-4C7B-8F63-3B357AF0A46D}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAOBooleanValue(
                       ModelOf(call)->CheckIdentifyingNoCycle(GuidOfText(QuilAOVariantText(call.Params[0])),
                                                              GuidOfText(QuilAOVariantText(call.Params[1]))));
               })
        .Param("Ent1ID", WideString)
        .Param("Ent2ID", WideString);
    r.Procedure("CreateUserDataTypesForSQLite", "{CB2E9EFF-8BCE-4748-947C-C62B4EB02F4E}",
                [](TQuilAOFactory* factory, rScriptingParams& call) {
                    const QString name = QStringLiteral("CreateUserDataTypesForSQLite");
                    if (!factory->RunningMethodNames().contains(name)) {
                        QuilAOVariant result;
                        TQuilAO::InvokeScriptMethod(factory, name, call, result);
                        return;
                    }
                    ModelOf(call)->CreateUserDataTypesForSQLite();
                });
    r.Property("BeforeScript", "{8D025F6A-85FA-4BD8-8663-8DF784CF719A}", WideString,
               &GetText<M, &M::GetBeforeScript>, &SetText<M, &M::SetBeforeScript>)
        .Caption("Before Script")
        .Attributes({1, 42, 43, 53});
    r.Property("AfterScript", "{36EBDC93-89BE-4D79-A03B-14A1DF5BA4E7}", WideString,
               &GetText<M, &M::GetAfterScript>, &SetText<M, &M::SetAfterScript>)
        .Caption("After Script")
        .Attributes({1, 42, 43, 53});
    r.Property("DefaultREWoSSerialized", "{F888BA87-8D4C-468E-81B8-A13D50763F1E}", WideString,
               &GetText<M, &M::GetDefaultREWoSSerialized>, &SetText<M, &M::SetDefaultREWoSSerialized>)
        .Caption("DefaultREWoSSerialized");
    ModelList<&M::GetEntities>(r, "Entities", "{E3AA54CB-1EBE-48EE-A344-DF3863992BFC}", "Entities",
                               {1, 2, 27, 32, 43, 46}, "TPEREntityFactory");
    ModelList<&M::GetDomains>(r, "Domains", "{87BCEDDB-D633-45F6-9168-63EDD7924E58}", "Domains",
                              {1, 2, 32, 43, 46}, "TPERDomainFactory");
    ModelList<&M::GetDictTypes>(r, "DictTypes", "{DC5E2CFE-F217-4F98-BAB9-18E816DD7B23}", "Dictionary Types",
                                {1, 2, 27, 32, 43, 46}, "TPERDictTypeFactory");
    ModelList<&M::GetUserDataTypes>(r, "UserDataTypes", "{4591F408-40F2-43A9-BE92-078E7D2FCD23}",
                                    "User Data Types", {1, 2, 27, 32, 43, 46}, "TPERUserDataTypeFactory");
    ModelList<&M::GetRelations>(r, "Relations", "{96AF9885-F75B-499E-A1B1-B91813A885BD}", "Relationships",
                                {1, 2, 32, 43, 46}, "TPERRelationFactory");
    ModelList<&M::GetDefaults>(r, "Defaults", "{4FA4110B-9ECF-4705-BA85-27D713969ECB}", "Defaults",
                               {1, 2, 27, 32, 43, 46}, "TPERDefaultFactory");
    ModelList<&M::GetRules>(r, "Rules", "{91DD5E2A-E802-4657-B18B-8E0C0BBBF977}", "Check Constraint Rules",
                            {1, 2, 27, 32, 43, 46}, "TPERRuleFactory");
    r.Property("UserGroups", "{6EB74E22-D92D-4DFE-837F-3288EE03CAA9}", Dispatch,
               &GetList<IPERUserRightsModel, &IPERUserRightsModel::GetUserGroups>)
        .Caption("User Groups")
        .ReadOnly()
        .Attributes({1, 2, 43, 46})
        .AllowedFactories({"TUserGroupFactory"});
    r.Property("Users", "{AE18E280-0DF3-4F01-B957-3FDF183F8236}", Dispatch,
               &GetList<IPERUserRightsModel, &IPERUserRightsModel::GetUsers>)
        .Caption("Users")
        .ReadOnly()
        .Attributes({1, 2, 43, 46})
        .AllowedFactories({"TUserFactory"});
    r.Property("InstanceUserGroupRelations", "{5EEC23AE-9B4B-4124-A8F9-7BB23195BC22}", Dispatch,
               &GetList<IPERUserRightsModel, &IPERUserRightsModel::GetInstanceUserGroupRelations>)
        .Caption("Permissions to Objects")
        .ReadOnly()
        .Attributes({1, 2, 43})
        .AllowedFactories({"TInstanceUserGroupRelationFactory"});
    ModelList<&M::GetProcedures>(r, "Procedures", "{34DFECC9-A1DE-4AD7-B3A7-638B112C7915}", "Procedures",
                                 {1, 2, 27, 32, 43, 46}, "TPERProcedureFactory");
    ModelList<&M::GetViews>(r, "Views", "{AF0AD0E1-8C73-430A-A8D9-147B810B28C6}", "Views",
                            {1, 2, 27, 32, 43, 46}, "TPERViewFactory");
    ModelList<&M::GetSchemas>(r, "Schemas", "{FF169879-1D39-4CBB-98AC-EE9CCB58A486}", "Schemas",
                              {1, 2, 32, 43, 46}, "TPERSchemaFactory");
    ModelList<&M::GetFunctions>(r, "Functions", "{2ABE0E11-6ABB-4D0C-8586-3007B93B5E38}", "Functions",
                                {1, 2, 27, 32, 43, 46}, "TPERFunctionFactory");
    ModelList<&M::GetSynonyms>(r, "Synonyms", "{1043A5AA-2E56-4FA4-B8A6-3E2C5A3FE1D2}", "Synonyms",
                               {1, 2, 27, 32, 43, 46}, "TPERSynonymFactory");
    ModelList<&M::GetMaterializedViews>(r, "MaterializedViews", "{CBEB1BFA-C237-4857-ADD8-0964BF1F2E99}",
                                        "Materialized Views", {1, 2, 27, 32, 43, 46},
                                        "TPERMaterializedViewFactory");
    ModelList<&M::GetUserGroupsAndUsers>(r, "UserGroupsAndUsers", "{226F0AA7-AC8F-44FF-BA64-E2247F21682B}",
                                         "Users and User Groups", {2}, "TUserGroupFactory");
    r.Property("Verificators", "{DF37DC71-F5F2-4683-864D-DD88DAA66971}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(CheckedCast<TPERModel>(object).GetVerificators());
               })
        .Caption("Verificators")
        .ReadOnly()
        .Attributes({2, 31, 34, 44, 47})
        .AllowedFactories({"TPERVerificatorFactory"})
        .Override();
    r.Property("CodeGenerators", "{42C4E77F-73D2-49DC-AB4D-F5BE0013F4B9}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(CheckedCast<TPERModel>(object).GetCodeGenerators());
               })
        .Caption("Generators")
        .ReadOnly()
        .Attributes({1, 2, 34, 43, 44, 47})
        .AllowedFactories({"TPERCodeGeneratorFactory"})
        .Override();
    r.Property("WorkSpaces", "{7B1B76B8-9109-4607-B4FF-3E6227FE86C7}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(CheckedCast<TPERModel>(object).GetWorkSpaces());
               })
        .Caption("WorkSpaces")
        .ReadOnly()
        .Attributes({1, 2, 22, 32, 43, 44, 50})
        .AllowedFactories({"TPERWorkSpaceFactory"})
        .Override();
    ModelList<&M::GetRelationViews>(r, "RelationViews", "{E7F54CEF-C287-4339-B902-23BCB74416C4}",
                                    "View Relationship", {1, 2, 32, 43, 46}, "TPERRelationViewFactory");
    r.Property(
         "RenamerLog", "{4751047B-3492-4938-94B8-67B538D5C821}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<M>(object)->GetRenamerLog());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<M>(object)->SetRenamerLog(ArgAs<IPERRenamerLog>(value).get());
         })
        .Caption("RenamerLog")
        .Attributes({1})
        .AllowedFactories({"TPERRenamerLogFactory"});
}

void TPERModel::EnsureDefaultCodeGenerator()
{
    TModel::EnsureDefaultCodeGenerator();
    const auto generator = GetDefaultCodeGenerator();
    if (!generator) return;
    try {
        if (const auto ext = com::Query<IPERCodeGeneratorExt>(generator)) {
            ext->InitSelectedOTPDefinitions(generator.get());
            return;
        }
        auto* scripting = dynamic_cast<TQuilAO*>(generator->AsObject());
        if (!scripting) return;
        TQuilAOVariantList params;
        params[0] = permembers::DispatchOf(generator);
        QuilAOVariant ignored;
        scripting->CallFunction(QStringLiteral("InitSelectedOTPDefinitions"), params, ignored);
    } catch (const rtl::Exception& error) {
        // A failing package script costs the offered generation modes, not the model.
        GlobalLog->AddMessage(QStringLiteral("Generation options not defined."), error.Message(), 1045, 3, 0,
                              false);
    }
}
