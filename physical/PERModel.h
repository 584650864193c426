#pragma once
// The physical (database) model: the root of one model document built on one database definition.
// It owns the collections of physical objects, creates every top-level physical object by object
// type and files it in its collection, names new objects, keeps the renamer log and answers the
// model-wide settings (database definition, default data type, quoting generator) that the
// physical objects ask for.

#include "model/Model.h"
#include "model/QuilTestCase.h"
#include "physical/PERIntf.h"

#include <QList>
#include <QString>

// Script class "PERModel" (script class name "Model").
class TPERModelFactory : public TModelFactory {
    ZMR_QUILAO_FACTORY(TPERModelFactory, TModelFactory, "PERModel")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERModel : public TModel,
                  public virtual IPERSQLPropertiesSupport,
                  public virtual IPERBase,
                  public virtual IPERQuil2ImportSupport,
                  public virtual IPERUserRightsModel,
                  public virtual ITestSuiteSupport,
                  public virtual IPERModel {
public:
    TPERModel(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERModelFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERModel); }
    std::int32_t GetObjectType() override { return PERObjectType::Model; }
    std::int32_t GetModelKind() override { return 101; }
    std::int32_t GetVerificatorObjectType() override { return PERObjectType::Verificator; }
    std::int32_t GetCodeGeneratorObjectType() override { return PERObjectType::CodeGenerator; }
    std::int32_t GetConvertorOTPsObjectType() override { return 26039; }

    // --- IPERSQLPropertiesSupport (BeforeScript and AfterScript) ---
    std::int32_t GetSQLPropertyCount() override;
    void GetSQLPropertyValue(std::int32_t index, QString& text) override;
    void SetSQLPropertyValue(std::int32_t index, const QString& text) override;
    void GetSQLPropertyName(std::int32_t index, QString& name) override;

    // --- IPERBase: the model's names are its plain name; its notes are the title's description;
    // it has no comments ---
    QString GetBeforeScript() override { return FBeforeScript; }
    void SetBeforeScript(const QString& text) override { FBeforeScript = text; }
    QString GetAfterScript() override { return FAfterScript; }
    void SetAfterScript(const QString& text) override { FAfterScript = text; }
    QString GetFullName() override { return GetName(); }
    QString GetBuiltInFullName() override { return GetName(); }
    QString GetQuotedFullName() override { return GetName(); }
    QString GetQuotedName() override { return GetName(); }
    QString GetNotes() override;
    void SetNotes(const QString& notes) override;
    QString GetComments() override { return QString(); }
    void SetComments(const QString&) override {}
    QString GetQuotedNameFor(IUnknown*) override { return GetName(); }
    QString GetQuotedFullNameFor(IUnknown*) override { return GetName(); }

    // --- IPERQuil2ImportSupport ---
    bool ImportQuil2Object(IUnknown*) override { return true; }
    bool CreateNewObjectInternalQuil2Import(IUnknown*, com::Ptr<IQuilBase>& object) override
    {
        object = nullptr;
        return false;
    }

    // --- IPERUserRightsModel ---
    com::Ptr<IQuilList> GetUsers() override { return FUsers; }
    com::Ptr<IQuilList> GetUserGroups() override { return FUserGroups; }
    com::Ptr<IQuilList> GetInstanceUserGroupRelations() override { return FInstanceUserGroupRelations; }

    // --- ITestSuiteSupport: the consistency self-tests ("PER DUnit"), prepared, not run ---
    com::Ptr<IUnknown> CreateTestSuite() override;

    // --- IPERModel ---
    com::Ptr<IUnknown> CreateListEditObject(std::int32_t objectType) override;
    com::Ptr<IQuilList> GetUserDataTypes() override { return FUserDataTypes; }
    com::Ptr<IQuilList> GetDictTypes() override { return FDictTypes; }
    com::Ptr<IQuilList> GetDomains() override { return FDomains; }
    com::Ptr<IQuilList> GetEntities() override { return FEntities; }
    com::Ptr<IQuilList> GetRelations() override { return FRelations; }
    com::Ptr<IQuilList> GetRelationViews() override { return FRelationViews; }
    com::Ptr<IPERDatabaseDef> GetDatabaseDef() override;
    com::Ptr<IQuilList> GetRules() override { return FRules; }
    com::Ptr<IQuilList> GetDefaults() override { return FDefaults; }
    com::Ptr<IQuilList> GetCategories() override { return TModel::GetCategories(); }
    com::Ptr<IQuilList> GetProcedures() override { return FProcedures; }
    com::Ptr<IQuilList> GetViews() override { return FViews; }
    com::Ptr<IQuilList> GetMaterializedViews() override { return FMaterializedViews; }
    com::Ptr<IQuilList> GetSchemas() override { return FSchemas; }
    com::Ptr<IQuilList> GetFunctions() override { return FFunctions; }
    com::Ptr<IQuilList> GetSynonyms() override { return FSynonyms; }
    com::Ptr<IQuilList> GetDataTypes() override;
    com::Ptr<IQuilList> GetUserGroupsAndUsers() override;
    com::Ptr<IPERDataType> GetDefaultDataType() override;
    QString GetDefaultParam1Value() override;
    QString GetDefaultParam2Value() override;
    bool AllowCreateViewRelation(const GUID& viewId, const GUID& otherViewId) override;
    bool AllowNullAttributesInPK() override;
    bool AllowNullAttributesInAK() override;
    bool NullAttributesAllowedInPK() override;
    bool NullAttributesAllowedInAK() override;
    void SynchronizeForeignKeyDataTypes() override;
    com::Ptr<IQuilList> GetOwnedTablesAndViews(const GUID& id, std::int32_t kind) override;
    com::Ptr<IPERRenamerLog> GetRenamerLog() override;
    void SetRenamerLog(IPERRenamerLog* log) override;
    com::Ptr<IUnknown> GetCreationParams() override { return FCreationParams; }
    void SetCreationParams(IUnknown* params) override { FCreationParams = params; }
    QString GetDefaultREWoSSerialized() override { return FDefaultREWoSSerialized; }
    void SetDefaultREWoSSerialized(const QString& text) override { FDefaultREWoSSerialized = text; }

    // The identifying-relationship cycle test of AllowCreateIdentifyingRelation: false for equal
    // ids or when the first entity already depends on the second through identifying relations.
    bool CheckIdentifyingNoCycle(const GUID& parentId, const GUID& childId);
    // False for equal ids or when the first view already selects from the second; true when the
    // first is no view of the model.
    bool CheckViewNoCycle(const GUID& viewId, const GUID& sourceViewId);
    bool CanLinkObjects(const GUID& sourceId, const GUID& targetId, std::int32_t linkType) override;
    // Relationships (2004, and 2021 for a non-identifying one) take the preset key or the parent's
    // primary key and migrate it into the child.
    com::Ptr<IQuilBase> CreateLinkObjectNotify(IQuilBase* o1, IQuilBase* o2, IUnknown* tagObject,
                                               std::int32_t linkType) override;
    // NewLinkInWorkSpace with the key preset for the new relationship; the preset is cleared again
    // whatever happens.
    com::Ptr<IQuilBase> NewLinkInWorkSpaceWithKey(std::int32_t linkType, const GUID& shapeId1,
                                                  const GUID& shapeId2, const GUID& workSpaceId,
                                                  const TPointList* points, bool lockPoints, IUnknown* key);
    com::Ptr<IUnknown> GetPresetKey() { return FPresetKey; }
    void SetPresetKey(IUnknown* key) { FPresetKey = key; }
    // A new physical code generator owned by the model (not filed), for scripts.
    com::Ptr<IQuilBase> CreateGeneratorSQL();
    // The built-in user data types of SQLite, in their order.
    void CreateUserDataTypesForSQLite();

    // --- the model and its children ---
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;
    com::Ptr<IQuilBase> CreateCustomObject(IQuilBase* owner, IUnknown* definition,
                                           const QByteArray& className) override;
    com::Ptr<IQuilBase> NewWorkSpace(const QString& name) override;
    QString GetNewObjectBaseName(std::int32_t) override { return QStringLiteral("Error 6"); }
    QString GenerateChildName(IQuilBase* child) override;
    QString AdjustNewName(const QString& name, std::int32_t objectType) override;
    QString MakeUniqueObjectName(IQuilBase* object, const QString& proposed) override;
    // TPERCopyManager, TPERExternalCopyManager and TPERModelExternalCopyWrapper
    // (physical/PERCopyManager.cpp).
    com::Ptr<ICopyManager> CreateCopyManager() override;
    com::Ptr<IExternalCopyManager> CreateExternalCopyManager() override;
    com::Ptr<IExternalCopyWrapper> CreateExternalCopyWrapper(IQuilBase* source, IUnknown* data) override;
    com::Ptr<IQuilBase> FindObjectById(const GUID& id) override;
    // A removed permission leaves the permissions to objects; the shapes and lines of a removed note,
    // table, view, note line or relationship leave the workspaces.
    void UnlinkObject(IQuilBase* object) override;
    bool HasWorkSpaceRepresentation(std::int32_t objectType) override;
    com::Ptr<IQuilList> GetWorkSpaceObjectLists() override;
    void InitNewObject() override;
    void BeforeLoad() override;
    void ConsolidateReferences() override;

    // --- repairs after loading (PERModelServices.cpp) ---
    // Relationships that lost their parent or child entity go, each with a log entry.
    void DeleteBrokenNoteLines() override;
    // Then the default generator's selectable generation modes: the script-driven generator's own
    // set-up, else its script function "InitSelectedOTPDefinitions".
    void EnsureDefaultCodeGenerator() override;
    // The primary keys without items that are not hidden yet. With interactive set the user is
    // asked through the UI port and only Yes hides them; a silent or scripted run asks nothing and
    // changes nothing. Answers how many keys were hidden.
    std::int32_t RepairEmptyPrimaryKeys(bool interactive);
    std::int32_t CountEmptyPrimaryKeys();
    // Moves one end of a relationship onto another entity: the old relationship goes and a new one
    // of the same name and kind joins the target and the other end, as one undo step. Moving the
    // child end keeps the relationship's key, which stays the new relationship's key, so its key
    // and its migrated columns agree. Nil when nothing was moved (unknown ids, the end already on
    // the target, or an identifying cycle).
    com::Ptr<IPERRelation> MoveRelation(const GUID& relationId, const GUID& targetId, bool parentEnd);

    // --- diagrams (PERModelWorkSpaces.cpp) ---
    // A new table, view or materialized view gets a shape, and a new relationship or view
    // relationship a line, on every AutoFill workspace (but the one it was created on) that does
    // not show it yet.
    std::span<const TWorkSpaceDiagramType> GetDiagramTypes() override;
    // A new object of the type with its shape at (left, top) on the workspace, as one undo step;
    // the other AutoFill workspaces show it too. The common objects as every model places them.
    com::Ptr<IQuilBase> NewObjectInWorkSpace(std::int32_t objectType, const GUID& workSpaceId,
                                             std::int32_t left, std::int32_t top) override;
    // The non-identifying relationships that the keys of the tables shown on the workspace
    // suggest over plain columns of the others, as one undo step.
    void InferRelationships(IQuilBase* workSpace);

    // --- refreshes, queries and edit objects (PERModelQueries.cpp) ---
    // Changes of tables, columns, keys, indexes and relationships refresh their shapes and lines;
    // a renamed user, schema or database (the qualifier of the definition's FullNameMode)
    // announces the objects it qualifies as modified.
    void HandleObjectMessage(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                             const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                             std::int32_t parameter) override;
    // The tables, views and materialized views that the user (1015), schema (2024) or database
    // (53000) with the id lists; nil without such a qualifier.
    com::Ptr<IQuilList> GetQualifiedObjects(const GUID& id, std::int32_t objectType);
    // The entity shapes of the workspace whose table has a column on the domain (2006), user data
    // type (2008) or dictionary type (2007) with the id, each once.
    QList<GUID> GetShapesUsing(std::int32_t typeObjectType, const GUID& id, const GUID& workSpaceId);
    // The list an object's edit form moves through to the previous and next object; nil for the
    // model and permissions.
    com::Ptr<IQuilList> GetEditNavigationList(IQuilBase* object);
    // The registered edit object of the workspace (any depth); an unknown id raises "Workspace has
    // not been found!".
    com::Ptr<IUnknown> CreateWorkSpaceEditObject(const GUID& workSpaceId);
    // The registered edit object; an object of the model without one raises the internal error.
    com::Ptr<IUnknown> CreateEditObjectById(const GUID& id) override;
    std::int32_t GetFullNameMode();

protected:
    void* GetInterface(const IID& iid) override;

private:
    // The collection of an object type; nil for types the model keeps in no collection of its own.
    IQuilList* CollectionOf(std::int32_t objectType);
    void EnsureRenamerLog();

    bool FInitialised = false;
    com::Ptr<IQuilList> FUsers;
    com::Ptr<IQuilList> FUserGroups;
    QString FBeforeScript;
    QString FAfterScript;
    int FRenamerLogSlot = -1;
    com::Ptr<IUnknown> FCreationParams;
    com::Ptr<IUnknown> FPresetKey;
    QString FDefaultREWoSSerialized;
    com::Ptr<IQuilList> FEntities;
    com::Ptr<IQuilList> FViews;
    com::Ptr<IQuilList> FMaterializedViews;
    com::Ptr<IQuilList> FDomains;
    com::Ptr<IQuilList> FDictTypes;
    com::Ptr<IQuilList> FUserDataTypes;
    com::Ptr<IQuilList> FRelations;
    com::Ptr<IQuilList> FRelationViews;
    com::Ptr<IQuilList> FViewRelations;
    com::Ptr<IQuilList> FInstanceUserGroupRelations;
    com::Ptr<IQuilList> FProcedures;
    com::Ptr<IQuilList> FDefaults;
    com::Ptr<IQuilList> FRules;
    com::Ptr<IQuilList> FSchemas;
    com::Ptr<IQuilList> FFunctions;
    com::Ptr<IQuilList> FSynonyms;
};

// What physical models need of the application's settings. Empty hooks answer as noted.
struct TPERModelServices {
    // The NamesDisplayMode of the first model configuration of physical models: 1, 2 and 3 show
    // logical names, physical names, both. Empty or 0: the model's own state stays.
    std::int32_t (*NamesDisplayMode)() = nullptr;
};
TPERModelServices& PERModelServices();

// Fills the model file services that physical models answer (the empty-primary-key question of old
// files, the placeholder texts of checks and rules).
void RegisterPERModelFileServices();

// The application's construction of a physical model on a definition (its model class of 2001).
com::Ptr<IQuilBase> NewPERModel(IQuilBase* owner, const QByteArray& className, IModelDef* modelDef);
