#pragma once
// The root of every model document. The physical model, the logical model and the metamodel derive
// from TModel, add their own lists and implement what TModel leaves abstract (their workspaces and
// the objects drawn on them). TModel owns what every model kind shares: the common object lists,
// the title and categories objects, the index of all objects by id, the default-name provider, the
// undo history, the model's message sender and lock manager (kept by the object manager under the
// model's own sender key), the model definition, the storage parameters and the project links.
//
// A model kind:
//
//     class TPERModel : public TModel {
//     public:
//         TPERModel(IQuilBase* owner, const QByteArray& name) : TModel(owner, name)
//         {
//             FBaseClass = &BaseClassOf<TPERModel>();
//             FPrototypePattern = Create<TPERPrototypePattern>();
//         }
//         com::Ptr<IQuilBase> NewWorkSpace(const QString& name) override;
//         com::Ptr<IQuilBase> CreateNewObjectByFactory(...) override; // own types, then TModel's
//         void AddChildToList(IQuilBase* object) override;             // own types, then TModel's
//         ...
//     };

#include "model/Category.h"
#include "model/EditObjectFactories.h"
#include "model/ModelBase.h"
#include "model/ModelServices.h"
#include "model/ModelTitle.h"
#include "model/NameSuffix.h"
#include "model/NamingConvention.h"
#include "model/ObjectNameProvider.h"
#include "model/PrototypePattern.h"
#include "model/RootBase.h"
#include "model/workspace/WorkSpaceTypes.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class TQuilHashList;
struct IReport;
struct IReportConfig;
class TPointList;
struct IWorkSpace;
struct IREAlias;

// Object types of the common objects of every model.
namespace ModelObjectType {
constexpr std::int32_t Note = 1001;
constexpr std::int32_t NoteLine = 1003;
constexpr std::int32_t ToDo = 1004;
constexpr std::int32_t Category = 1006;
constexpr std::int32_t ModelTitle = 1011;
constexpr std::int32_t Categories = 1012;
constexpr std::int32_t HTMLReport = 1035;
constexpr std::int32_t RTFReport = 1038;
constexpr std::int32_t Verificator = 1043;
constexpr std::int32_t CodeGenerator = 1044;
constexpr std::int32_t ReportHTMLConfig = 1062;
constexpr std::int32_t ReportRTFConfig = 1063;
constexpr std::int32_t ReportPDFConfig = 1065;
constexpr std::int32_t DefaultDataSourceFirst = 1066;
constexpr std::int32_t DefaultDataSourceLast = 1069;
constexpr std::int32_t Image = 1073;
constexpr std::int32_t Rectangle = 1074;
constexpr std::int32_t Ellipse = 1075;
constexpr std::int32_t SimpleText = 1076;
constexpr std::int32_t LabelQuadrangle = 1077;
constexpr std::int32_t LabelEllipse = 1078;
constexpr std::int32_t WorkingSet = 1080;
constexpr std::int32_t Verificator2 = 1245;
constexpr std::int32_t Convertor = 25000;
constexpr std::int32_t ConvertorOTPs = 25080;
} // namespace ModelObjectType

// Window messages the model posts to the main window (WM_USER + 127 and WM_USER + 123).
constexpr std::uint32_t kRefreshModelMessage = 1151;
constexpr std::uint32_t kRefreshWorkspaceMessage = 1147;

// Object-message kinds the model sends besides those of the root.
namespace ModelMessageKind {
constexpr std::uint8_t Locked = 19;
constexpr std::uint8_t Unlocked = 20;
constexpr std::uint8_t ModifiedChanged = 22;
} // namespace ModelMessageKind

// The registry of a model's objects.
struct IObjectRegistry : virtual IUnknown {
    ZMR_INTERFACE("{4D2C8A1E-6B3F-4E95-A7D0-9C1E5F8B2A63}")
    virtual void RegisterObject(IQuilBase* object) = 0;
    virtual com::Ptr<IQuilList> GetAllObjects() = 0;
};

// The workspace face of a model: its kind creates the workspaces; the linked model is another open
// model this one refers to.
struct IModelWorkSpaceSupport : virtual IUnknown {
    ZMR_INTERFACE("{3E6A1C0B-7D42-4F19-A8E5-9B2C6D0F4A71}")
    virtual com::Ptr<IQuilBase> NewWorkSpace(const QString& name) = 0;
    virtual GUID GetLinkedModelId() = 0;
    virtual void SetLinkedModelId(const GUID& id) = 0;
};

// Script class "Model".
class TModelFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TModelFactory, TBaseFactory, "Model")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TModel : public TRootBase,
               public virtual IModelBase,
               public virtual IModel,
               public virtual IModelDefProvider,
               public virtual IModelCategories,
               public virtual IModelProject,
               public virtual IModelNamingConvention,
               public virtual IToDoItemsHolder,
               public virtual IProjectFileState,
               public virtual IObjectRegistry,
               public virtual IObjectIdIndex,
               public virtual IModelWorkSpaceSupport,
               public virtual IModelEditObjects,
               public virtual INameTextListener {
public:
    TModel(IQuilBase* owner, const QByteArray& scriptClassName);
    ~TModel() override;

    // --- scripting and class definition ---
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TModelFactory::StaticClass();
    }
    const TQuilAOClassDefClass& GetClassDefClass() const override
    {
        return TModelBaseClassDef::StaticClass();
    }
    // The class definition also keeps the model definition.
    com::Ptr<IQuilAOClassDef> CreateClassDef(const QString& key) override;
    // With a model definition, built once and kept in the definition (wrapped, with its cache),
    // together with the packages' object-type selection over it; shared, so callers do not tear it
    // down. Without one, or when the definition keeps none, a new structure of the caller's.
    com::Ptr<IClassDefStruct> CreateClassDefStruct() override;
    // The structure the packages' object-type selection leaves for models of the definition; the
    // whole structure when there is no selection.
    com::Ptr<IClassDefStruct> GetClassDefStruct();
    // The model's class definition is renamed to its name followed by the model definition's name.
    void RenameClassDefinition();
    std::int64_t GetInstanceSize() override { return sizeof(TModel); }
    QString GetObjectTypeName() override { return QStringLiteral("Model"); }
    // Declared by the base for the model kinds; no kind gives them a meaning.
    void AbstractProcedure() override {}
    // Looks the id up and answers 0.
    std::int32_t AbstractIdQuery(const GUID& id) override;

    // --- the model's own virtual operations ---
    virtual com::Ptr<IHistoryManager> CreateHistoryManager();
    virtual bool CanLinkObjects(const GUID& sourceId, const GUID& targetId, std::int32_t linkType)
    {
        return true;
    }
    // 0; the physical model 101, the logical model 102, the metamodel 103.
    virtual std::int32_t GetModelKind() { return 0; }
    virtual std::int32_t GetVerificatorObjectType() { return ModelObjectType::Verificator; }
    virtual std::int32_t GetCodeGeneratorObjectType() { return ModelObjectType::CodeGenerator; }
    virtual std::int32_t GetConvertorOTPsObjectType() { return ModelObjectType::ConvertorOTPs; }
    virtual void EnsureDefaultCodeGenerator();
    virtual void EnsureDefaultVerificatorAndWorkingSet();
    void EnsureAllObjectsWorkingSet();
    // Each kind creates its workspace class; the model itself has none.
    com::Ptr<IQuilBase> NewWorkSpace(const QString& name) override = 0;
    // NewWorkSpaceWithUndo; a workspace with an AutoFill switch (physical, logical) gets it on.
    virtual com::Ptr<IQuilBase> AddWorkSpace(const QString& name);
    // NewWorkSpace inside an undo step that records the new workspace as added.
    virtual com::Ptr<IQuilBase> NewWorkSpaceWithUndo(const QString& name);
    // Nothing here; each kind answers a new list of its lists whose objects are drawn on workspaces.
    virtual com::Ptr<IQuilList> GetWorkSpaceObjectLists() { return nullptr; }
    // false; the physical model answers true for the types it draws.
    virtual bool HasWorkSpaceRepresentation(std::int32_t objectType) { return false; }
    // Deletes, the last first, every note line whose link lacks an end.
    virtual void DeleteBrokenNoteLines();
    // The proposed name unchanged; the kinds check their own lists.
    virtual QString MakeUniqueObjectName(IQuilBase* object, const QString& proposed) { return proposed; }
    // The title's modification date becomes now and the title is refreshed (message 9).
    virtual void RefreshModelTitle();
    // A model object of the type together with its shape on the workspace, as one undo step. Here
    // the objects every model kind draws: notes and images (new, named), the model title and the
    // categories object (the model's own), the drawings (rectangle, ellipse, text and the two
    // labels); each kind adds its own types. Nil for other types and unknown workspaces.
    virtual com::Ptr<IQuilBase> NewObjectInWorkSpace(std::int32_t objectType, const GUID& workSpaceId,
                                                     std::int32_t left, std::int32_t top);
    // The model kind's diagram types: which shape or line shows objects of a type. A new object of
    // such a type gets its shape (its line) on every AutoFill workspace. None here.
    virtual std::span<const TWorkSpaceDiagramType> GetDiagramTypes() { return {}; }
    // A shape of the type for the shown object, placed and announced (message 6); nil when the
    // workspace is unknown or makes no shape of that type.
    virtual com::Ptr<IQuilBase> AddShapeToWorkSpace(const GUID& workSpaceId, std::int32_t objectType,
                                                    IQuilBase* shownObject, std::int32_t left,
                                                    std::int32_t top);
    // A link object of the type between the objects of the two shapes and its line, with the given
    // bend points, as one undo step. Unknown workspace or shape ids raise EQuilException.
    virtual com::Ptr<IQuilBase> NewLinkInWorkSpace(std::int32_t linkType, const GUID& shapeId1,
                                                   const GUID& shapeId2, const GUID& workSpaceId,
                                                   const TPointList* points, bool lockPoints);
    // The same without undo step, parameters and points. Unknown ids raise EQuilException.
    virtual com::Ptr<IQuilBase> AddLinkBetweenShapes(std::int32_t linkType, const GUID& sourceShapeId,
                                                     const GUID& targetShapeId, const GUID& workSpaceId);
    // Verification: the verificator (an IVerificator) checks the object with this model as context.
    virtual bool VerifyWith(IUnknown* verificator, IQuilBase* object, std::int32_t flag);
    bool VerifyWithDefault();
    bool VerifyWithVerificator(IUnknown* verificator);
    // The verificator's script method "VerifyModel" (WithObject, OnObject, Direction).
    bool CallVerifyModel(IUnknown* verificator, IUnknown* withObject, std::int32_t direction,
                         IUnknown* onObject);
    // No effect in any model kind; scripts do the work in their own "Tidy".
    virtual void Tidy() {}

    // --- names ---
    QString GetName() override;
    void SetName(const QString& name) override;
    QString GenerateChildName(IQuilBase* child) override;
    QString AdjustNewName(const QString& name, std::int32_t objectType) override;
    QString GenerateNameInList(IQuilBase* object, IQuilList* list) override;
    QString GenerateNameWithKey(IQuilBase* object, IQuilList* list, IQuilBase* keyObject) override;
    TObjectNameProvider& NameProvider() { return *FNameProvider; }

    // --- children ---
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;
    void ObjectCreated(IQuilBase* object) override;
    void UnlinkObject(IQuilBase* object) override;
    // A model links nothing through this operation.
    void LinkObject(IQuilBase*, const QByteArray&, std::int32_t) override {}
    com::Ptr<IUnknown> GetPattern() override;
    com::Ptr<IQuilList> CollectObjects() override;

    // --- the index of all objects ---
    void RegisterObject(IQuilBase* object) override;
    void UnregisterObject(IQuilBase* object) override;
    void ObjectIdChanged(IQuilBase* object, const GUID& oldId) override;
    void UnindexObject(IQuilBase* object) override { UnregisterObject(object); }
    com::Ptr<IQuilList> GetAllObjects() override;
    // The index, then the model definition's objects, then the tree.
    com::Ptr<IQuilBase> FindObjectById(const GUID& id) override;
    // Also every indexed object must be in the tree.
    void CheckOwnership() override;
    // Keeps the index of name suffixes (when the model keeps one) up to date.
    void NameTextChanged(IQuilBase* object, bool caption, const QString& before,
                         const QString& after) override;

    // --- lifecycle ---
    void InitNewObject() override;
    // After loading: the name counters of categories and to-do items, the standard working sets,
    // then history recording starts.
    void ConsolidateReferences() override;
    void Remove(IQuilBase* sender) override;
    void ReleaseReferences() override;
    void ReleaseTree() override;
    void Delete() override;
    void ClearOwnedTree() override;

    // --- root ---
    GUID GetSenderKey() override { return FSenderKey; }
    // The model's transfer wrapper, named after the model's definition (unless the root services
    // supply the wrappers).
    com::Ptr<IExternalCopyWrapper> CreateExternalCopyWrapper(IQuilBase* source, IUnknown* data) override;
    com::Ptr<IMessageSender> GetMessageSender() override { return FMessageSender; }
    com::Ptr<ILockManager> QueryMessageSender() override { return FLockManager; }
    // The root's flag, but never modified while version control holds the model.
    std::uint8_t GetStateFlag() override;
    void SetStateFlag(std::uint8_t flag) override;
    void StateFlagChanged() override;
    // A changed category refreshes the categories object (message 9).
    void HandleObjectMessage(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                             const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                             std::int32_t parameter) override;
    bool GetModifiedFlag() override { return FModifiedFlag; }
    void SetModifiedFlag(bool modified) override { FModifiedFlag = modified; }
    GUID BeginTransaction(const QString& caption) override;
    void EndTransaction(const GUID& transactionId) override;

    // --- IModel ---
    com::Ptr<IModelDef> GetModelDef() override { return FModelDef; }
    // Also creates the title and categories objects and the default verificator, working set and
    // code generator the definition asks for.
    void SetModelDef(IModelDef* modelDef) override;
    // Stores the definition without the work of SetModelDef (no title, categories or default
    // objects): for a model that is about to be loaded, whose file brings those objects.
    void AttachModelDef(IModelDef* modelDef);
    GUID GetModelDefId() override { return FModelDefId; }
    void SetModelDefId(const GUID& id) { FModelDefId = id; }
    com::Ptr<IQuilBase> GetModelTitle() override;
    void SetModelTitle(IQuilBase* title);
    // Nil when the slot is beyond the owned-object list.
    com::Ptr<IQuilBase> GetCategoriesObject() override;
    void SetCategoriesObject(IQuilBase* categories);
    com::Ptr<IStorageModelParams> GetStorageParams() { return FStorageParams; }
    void SetStorageParams(IStorageModelParams* params) { FStorageParams = params; }
    com::Ptr<IQuilApplication> GetApplication() { return FApplication; }
    void SetApplication(IQuilApplication* application) { FApplication = application; }
    QString GetFileNameOrUnsaved() override;
    QString GetDisplayCaption() override;
    std::uint8_t GetConversionFlag() { return FConversionFlag; }
    void SetConversionFlag(std::uint8_t flag) { FConversionFlag = flag; }
    GUID GetLinkedModelId() override { return FLinkedModelId; }
    void SetLinkedModelId(const GUID& id) override { FLinkedModelId = id; }
    std::int32_t GetVerificationState() { return FVerificationState; }
    void SetVerificationState(std::int32_t state) { FVerificationState = state; }

    // --- object slots ---
    com::Ptr<IQuilBase> GetDefaultVerificator();
    void SetDefaultVerificator(IQuilBase* verificator);
    com::Ptr<IQuilBase> GetDefaultCodeGenerator();
    void SetDefaultCodeGenerator(IQuilBase* generator);

    // --- workspaces (sub-workspaces are reached through their workspaces) ---
    com::Ptr<IQuilList> GetWorkSpaces() { return FWorkSpaces; }
    int GetWorkSpaceCount() { return FWorkSpaces->GetCount(); }
    // The workspace at that index of "WorkSpaces"; nil out of range.
    com::Ptr<IWorkSpace> GetWorkSpace(int index);
    // Any workspace of the model by id, sub-workspaces included; nil when the id is no workspace.
    com::Ptr<IWorkSpace> FindWorkSpaceById(const GUID& id);
    // Every workspace and sub-workspace, depth first in list order.
    std::vector<com::Ptr<IWorkSpace>> AllWorkSpaces();
    // Whether a shape (asLine false) or a line (asLine true) of any workspace, at any depth, shows
    // the object with that id. The orphan checks of drawn objects use it.
    bool IsShownOnAnyWorkSpace(const GUID& objectId, bool asLine = false);
    // Every workspace deletes its shapes, respectively lines, that show the object.
    void DeleteShapesOfObjectInWorkSpaces(const GUID& objectId);
    void DeleteLinesOfObjectInWorkSpaces(const GUID& objectId);
    // Deletion through the model by workspace and diagram-object ids. An unknown workspace id raises
    // EQuilException; an unknown shape or line id does nothing.
    void DeleteObjectOfShape(const GUID& workSpaceId, const GUID& shapeId);
    void DeleteObjectOfLine(const GUID& workSpaceId, const GUID& lineId);
    void DeleteShape(const GUID& workSpaceId, const GUID& shapeId);
    void DeleteLine(const GUID& workSpaceId, const GUID& lineId);
    // Every workspace re-anchors its lines.
    void ReanchorAllLines();

    // --- maintenance ---
    // Drops broken list entries and note lines, runs the repair steps of every live object
    // (CheckValidity, ClearReferenceLists, RestoreBackLinks) and removes diagram objects that show
    // nothing; logs "Repair Done".
    virtual void Repair();
    // The objects whose formatted names clash with another entry of the same stored list, in the
    // order found.
    com::Ptr<IQuilList> FindDuplicateNames();

    // --- report configurations (the settings last used per report kind) ---
    // The first configuration whose report class name is the name (case-sensitive); nil when none.
    com::Ptr<IReportConfig> FindReportConfig(const QString& reportClassName) override;
    // Stores the report's settings in its configuration (made when missing) as one undo step. A
    // report of a type without configurations raises EQuilInternalException "Bad ObjectType %d".
    void SaveReportConfig(IReport* report) override;
    // Applies the configuration of the report class and the type the report asks for; with
    // layoutOnly, every such configuration applies its layout only.
    void LoadReportConfig(const QString& reportClassName, IReport* report, bool layoutOnly) override;

    // --- lists ---
    com::Ptr<IQuilList> GetCategories() override { return FCategories; }
    com::Ptr<IQuilList> GetToDoItems() override { return FToDoItems; }
    com::Ptr<IQuilList> GetNoteLines() { return FNoteLines; }
    com::Ptr<IQuilList> GetNotes() { return FNotes; }
    com::Ptr<IQuilList> GetVerificators() { return FVerificators; }
    com::Ptr<IQuilList> GetVerificators2() { return FVerificators2; }
    com::Ptr<IQuilList> GetCodeGenerators() { return FCodeGenerators; }
    com::Ptr<IQuilList> GetConvertors() { return FConvertors; }
    com::Ptr<IQuilList> GetReportConfigs() { return FReportConfigs; }
    com::Ptr<IQuilList> GetDefaultDataSources() { return FDefaultDataSources; }
    // The alias of the last reverse-engineering data source of the model that holds one: the
    // reverse-engineering manager's alias of that name, else the data source's own copy; nil
    // without such a source.
    com::Ptr<IREAlias> GetDefaultREDataSource();
    com::Ptr<IQuilList> GetImages() { return FImages; }
    com::Ptr<IQuilList> GetRectangles() { return FRectangles; }
    com::Ptr<IQuilList> GetEllipses() { return FEllipses; }
    com::Ptr<IQuilList> GetSimpleTexts() { return FSimpleTexts; }
    com::Ptr<IQuilList> GetLabelQuadrangles() { return FLabelQuadrangles; }
    com::Ptr<IQuilList> GetLabelEllipses() { return FLabelEllipses; }
    com::Ptr<IQuilList> GetWorkingSets() { return FWorkingSets; }
    std::int32_t GetLastCategoryNumber() const { return FLastCategoryNumber; }
    std::int32_t GetLastToDoNumber() const { return FLastToDoNumber; }

    // --- naming convention ---
    QString GetNamingConvFile() { return FNamingConvFile; }
    // Loads the definition of a new, non-empty file name; an empty name drops the loaded one.
    void SetNamingConvFile(const QString& fileName);
    com::Ptr<INamingConvention> GetNamingConvention() override { return FNamingConvention; }
    void SetNamingConvention(INamingConvention* convention);

    // --- project ---
    bool HasProject() { return static_cast<bool>(FProject); }
    com::Ptr<IQuilBase> GetProject() override { return com::Query<IQuilBase>(FProject); }
    void SetProject(IProject* project) { FProject = project; }
    com::Ptr<IProjectModelWrapper> GetProjectModelWrapper() { return FProjectModelWrapper; }
    void SetProjectModelWrapper(IProjectModelWrapper* wrapper) { FProjectModelWrapper = wrapper; }
    // In a project under version control and locked there (lock state 3).
    bool IsHeldByVersionControl();
    QString GetFilePath() override;
    std::uint8_t GetFileState() override;
    void SetFileState(std::uint8_t state) override { FFileState = state; }
    std::uint8_t GetLockState() override;
    void SetLockState(std::uint8_t state) override { FLockState = state; }
    QString GetVersion() override;
    void SetVersion(const QString& version) override { FVersion = version; }

    // --- locks (the model's lock face; the lock manager of the sender key keeps them) ---
    // 0 free, 1 the model is locked, 2 objects of the model are locked, 3 reserved by the lock
    // service. (Named apart from the lock state of IProjectFileState.)
    std::int32_t GetModelLockState();
    // Locks the model when the state is 0 and answers the state found; on success message 19.
    std::int32_t LockModel();
    // 1 when the model was not locked; else unlocks, answers 0 and sends message 20 unless the
    // model is being removed.
    std::int32_t UnlockModel();
    // 1 the model is locked, 2 the id is locked already, 3 reserved by the lock service, else 0.
    std::int32_t LockObjectById(const GUID& id);
    // 2 when the id is not locked, else 0.
    std::int32_t UnlockObjectById(const GUID& id);
    // The model lock; false without a lock manager.
    bool GetLockFlag();
    // The script procedures: the model's own id in the lock service, announced in a transaction.
    bool Lock() override;
    bool UnLock() override;

    // --- edit objects (registered by the editing layers for the model's kind) ---
    com::Ptr<IUnknown> CreateEditObjectById(const GUID& id) override;
    com::Ptr<IUnknown> CreateCategoriesEditObject() override;
    com::Ptr<IUnknown> CreateToDoItemsEditObject() override;
    com::Ptr<IUnknown> CreateModelTitleEditObject() override;

    // --- refreshing the user interface ---
    void RefreshModel();
    // The main window receives a heap copy of the id, which becomes its own.
    void RefreshWorkspace(const GUID& workSpaceId);
    void RefreshAllWorkspaces() { RefreshWorkspace(com::NullGuid); }

protected:
    void* GetInterface(const IID& iid) override;
    // InitNewObject of a new object placed on a diagram: while it runs, the AutoFill workspaces
    // other than the one it is placed on show it at the position (the placing workspace draws its
    // own shape).
    void InitNewObjectPlaced(IQuilBase* object, const GUID& workSpaceId, std::int32_t left, std::int32_t top);
    // A shape of the type for the new object on every AutoFill workspace of the model that does not
    // show it yet: at the placement of InitNewObjectPlaced, else at a random place.
    void PlaceShapesOnAutoFillWorkSpaces(IQuilBase* object, std::int32_t shapeType);
    // A line of the type for the new link on every AutoFill workspace that shows both its ends and
    // not the link, except the workspace the link is drawn on.
    void PlaceLinesOnAutoFillWorkSpaces(IQuilBase* link, std::int32_t lineType);
    // A shape of the type for the new object on the workspace at the position, announced and
    // recorded as added; nil when the workspace makes no such shape.
    com::Ptr<IQuilBase> AddNewObjectShape(IWorkSpace* workSpace, std::int32_t shapeType, IQuilBase* object,
                                          std::int32_t left, std::int32_t top);
    // From now on the first number of a name counter over all objects comes from an index kept up to
    // date, instead of reading every object each time.
    void IndexNameSuffixes();
    // A loaded model makes the categories object, which files do not hold, under the id its
    // categories shapes stored.
    void EnsureLoadedCategoriesObject();
    // Under that id, or a new one for the null GUID.
    void CreateCategoriesObject(const GUID& id);
    // The workspace of the id; raises EQuilException naming the id when there is none.
    com::Ptr<IWorkSpace> WorkSpaceOrRaise(const GUID& workSpaceId);
    // A child of the class, or nil for no class.
    com::Ptr<IQuilBase> CreateChildOfClass(const TBaseClass* cls, bool temp, bool init,
                                           const QByteArray& factoryName);
    // A new child of the type named "*" followed by the model definition's name, for the model's
    // defaults.
    com::Ptr<IQuilBase> CreateDefaultChild(std::int32_t objectType);
    com::Ptr<IQuilBase> CreateWorkingSet(const QString& name);
    com::Ptr<IQuilList> NewOwnedList(const QString& name);
    // Sends an object message about the model itself through its sender, under a fresh transaction.
    void BroadcastInTransaction(std::uint8_t kind);
    // Removes the model from the application's open models when it is there.
    void LeaveApplication();
    void ReleaseHistory();

    com::Ptr<IStorageModelParams> FStorageParams;
    GUID FSenderKey;
    com::Ptr<IMessageSender> FMessageSender;
    int FDefaultVerificatorSlot = -1;
    int FDefaultCodeGeneratorSlot = -1;
    int FModelTitleSlot = -1;
    int FCategoriesObjectSlot = -1;
    QString FPendingName;
    std::uint8_t FConversionFlag = 0;
    std::uint8_t FFileState = 0;
    std::uint8_t FLockState = 0;
    com::Ptr<IProject> FProject;
    com::Ptr<IProjectModelWrapper> FProjectModelWrapper;
    QString FNamingConvFile;
    com::Ptr<INamingConvention> FNamingConvention;
    bool FModifiedFlag = false;
    GUID FModelDefId;
    com::Ptr<IModelDef> FModelDef;
    com::Ptr<IQuilApplication> FApplication;
    com::Ptr<IQuilList> FCategories;
    std::int32_t FLastCategoryNumber = 0;
    std::int32_t FLastToDoNumber = 0;
    com::Ptr<IQuilList> FToDoItems;
    com::Ptr<IQuilList> FNoteLines;
    com::Ptr<IQuilList> FNotes;
    com::Ptr<IPrototypePattern> FPrototypePattern;
    com::Ptr<IQuilList> FVerificators;
    com::Ptr<IQuilList> FVerificators2;
    com::Ptr<IQuilList> FCodeGenerators;
    std::unique_ptr<TObjectNameProvider> FNameProvider;
    com::Ptr<IQuilList> FConvertors;
    com::Ptr<IQuilList> FReportConfigs;
    GUID FLinkedModelId;
    com::Ptr<IQuilList> FDefaultDataSources;
    com::Ptr<IQuilList> FImages;
    com::Ptr<IQuilList> FRectangles;
    com::Ptr<IQuilList> FEllipses;
    com::Ptr<IQuilList> FSimpleTexts;
    com::Ptr<IQuilList> FLabelQuadrangles;
    com::Ptr<IQuilList> FLabelEllipses;
    com::Ptr<IQuilList> FWorkingSets;
    QString FVersion;
    std::int32_t FVerificationState = 0;
    com::Ptr<IQuilList> FWorkSpaces;
    com::Ptr<TQuilHashList> FAllObjects;
    // The highest name suffixes of FAllObjects; nil unless the model keeps them.
    std::unique_ptr<TNameSuffixIndex> FSuffixIndex;
    com::Ptr<IObjectManager> FObjectManager;
    com::Ptr<ILockManager> FLockManager;
    // Set when removal starts; no unlock message is sent after it.
    bool FRemoving = false;
    // Where the object that InitNewObjectPlaced initialises is placed.
    struct TNewObjectPlacement {
        bool Set = false;
        GUID WorkSpaceId;
        std::int32_t Left = 0;
        std::int32_t Top = 0;
    };
    TNewObjectPlacement FNewObjectPlacement;
};

// The class of a common model object type: the class a model kind supplies through
// ModelServices().CommonObjectClass, else the model layer's own. Nil when none.
const TBaseClass* CommonModelObjectClass(std::int32_t objectType);
// Whether TModel creates objects of the type (when their class is available).
bool IsCommonModelObjectType(std::int32_t objectType);
