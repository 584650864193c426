#pragma once
// The logical (entity-relationship) model (object type 4003, model kind 102): it owns the entities,
// relationships, inheritances with their links, domains, rules and defaults, creates its children
// by object type, files and names them, decides which objects may be linked, keeps the diagrams in
// step when objects come and go (workspaces with AutoFill get shapes and lines of new objects at
// once) and hands out the edit objects of the logical dialogs. Its data types live in its model
// definition.

#include "logical/LERIntf.h"
#include "model/Model.h"
#include "model/ModelCompleteManager.h"
#include "model/QuilTestCase.h"

// Script class "LERModel", caption "Model".
class TLERModelFactory : public TModelFactory {
    ZMR_QUILAO_FACTORY(TLERModelFactory, TModelFactory, "LERModel")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TLERModel : public TModel,
                  public virtual ILERModel,
                  public virtual IModelCompleteManagerFactory,
                  public virtual ITestSuiteSupport {
public:
    TLERModel(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLERModelFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLERModel); }
    std::int32_t GetObjectType() override { return LERObjectType::Model; }
    std::int32_t GetModelKind() override { return kLERModelKind; }
    std::int32_t GetVerificatorObjectType() override { return LERObjectType::Verificator; }
    std::int32_t GetConvertorOTPsObjectType() override { return LERObjectType::ConvertorOTPs; }

    // --- children ---
    // The common objects of every model first; then the logical types. 4017 and 28021 are made of
    // the classes their subsystems register ("not available" until then); other types raise.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    // Into the list of the type; every child into the index of all objects.
    void AddChildToList(IQuilBase* object) override;
    com::Ptr<IQuilBase> FindObjectById(const GUID& id) override;
    // The default name followed by the model's next number of the type.
    QString GenerateChildName(IQuilBase* child) override;
    // The proposed name followed by 1, 2 ... new in the list of the type.
    QString AdjustNewName(const QString& name, std::int32_t objectType) override;
    // Entities and relationships keep the name when no other of their kind has it; else its trailing
    // number rises until it is free.
    QString MakeUniqueObjectName(IQuilBase* object, const QString& proposed) override;
    QString GetNewObjectBaseName(std::int32_t) override { return QStringLiteral("Error 12"); }
    QString GetTypeNameBase(std::int32_t) { return QStringLiteral("Error 13"); }

    // --- diagrams in step ---
    // New entities and inheritances get shapes, new links lines, in the AutoFill workspaces.
    std::span<const TWorkSpaceDiagramType> GetDiagramTypes() override;
    // The object's shapes or lines go from every workspace; a domain leaves "Domains".
    void UnlinkObject(IQuilBase* object) override;
    void HandleObjectMessage(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                             const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                             std::int32_t parameter) override;
    bool CanLinkObjects(const GUID& sourceId, const GUID& targetId, std::int32_t linkType) override;
    // The link kinds 4019 and 4020 make a relationship without Dependency2.
    com::Ptr<IQuilBase> CreateLinkObjectNotify(IQuilBase* o1, IQuilBase* o2, IUnknown* tagObject,
                                               std::int32_t linkType) override;
    // Also deletes relationships without both ends.
    void DeleteBrokenNoteLines() override;
    bool HasWorkSpaceRepresentation(std::int32_t objectType) override;
    com::Ptr<IQuilList> GetWorkSpaceObjectLists() override;

    // --- workspaces ---
    com::Ptr<IQuilBase> NewWorkSpace(const QString& name) override;
    // An entity or an inheritance with its shape on the workspace, as one undo step; the other
    // AutoFill workspaces show it too. The common objects as every model places them.
    com::Ptr<IQuilBase> NewObjectInWorkSpace(std::int32_t objectType, const GUID& workSpaceId,
                                             std::int32_t left, std::int32_t top) override;
    // A child link drawn from an inheritance shape is made from the entity's shape.
    com::Ptr<IQuilBase> NewLinkInWorkSpace(std::int32_t linkType, const GUID& shapeId1, const GUID& shapeId2,
                                           const GUID& workSpaceId, const TPointList* points,
                                           bool lockPoints) override;

    // --- lifecycle ---
    void InitNewObject() override;
    // The definition is loaded completely first: its data types are the model's.
    void SetModelDef(IModelDef* modelDef) override;
    // The model definition attached and loaded, then the base step.
    void ConsolidateReferences() override;
    // The after-load steps of the logical objects (links and domains restore their two-way links).
    void AfterLoadOwned() override;
    // 2 is stored as 1: a logical model knows 0 and 1.
    void SetRootInteger(std::int32_t value) override;

    // --- copy and paste ---
    com::Ptr<ICopyManager> CreateCopyManager() override;
    com::Ptr<IExternalCopyManager> CreateExternalCopyManager() override;
    // A logical wrapper that names the model's definition.
    com::Ptr<IExternalCopyWrapper> CreateExternalCopyWrapper(IQuilBase* source, IUnknown* data) override;

    // --- workspace completion ---
    com::Ptr<IModelCompleteManager> CreateModelCompleteManager() override;

    // --- self-test ---
    // A "LER Test" suite over this model, its tests prepared and not run.
    com::Ptr<IUnknown> CreateTestSuite() override;

    // --- inheritances made by script ---
    com::Ptr<ILERInheritance> CreateInheritance(ILEREntity* parent, ILEREntity* child);
    com::Ptr<ILERInheritanceChildLink> CreateChildInheritance(ILERInheritance* inheritance,
                                                              ILEREntity* child);

    // --- edit objects ---
    com::Ptr<IUnknown> CreateEditObjectById(const GUID& id);
    com::Ptr<IUnknown> CreateWorkSpaceEditObject(const GUID& workSpaceId);
    com::Ptr<IUnknown> CreateWorkSpaceObjectsEditList(const GUID& workSpaceId, IUnknown* designer);
    com::Ptr<IUnknown> CreateCompleteObjects();

    // --- ILERModel ---
    com::Ptr<IQuilList> GetEntities() override { return FEntities; }
    com::Ptr<IQuilList> GetRelations() override { return FRelations; }
    com::Ptr<IQuilList> GetInheritances() override { return FInheritances; }
    com::Ptr<IQuilList> GetNotes() override { return TModel::GetNotes(); }
    com::Ptr<IQuilList> GetNoteLines() override { return TModel::GetNoteLines(); }
    com::Ptr<IQuilList> GetDomains() override { return FDomains; }
    com::Ptr<IQuilList> GetRules() override { return FRules; }
    com::Ptr<IQuilList> GetDefaults() override { return FDefaults; }
    com::Ptr<IQuilList> GetInheritancesParent() override { return FInheritancesParent; }
    com::Ptr<IQuilList> GetInheritancesChild() override { return FInheritancesChild; }
    com::Ptr<ILERDataTypesContainer> GetDataTypeSource() override;
    com::Ptr<IUnknown> CreateAttributeEditObject(const GUID& id) override;
    com::Ptr<IUnknown> CreateDataTypesEditObject() override;
    com::Ptr<IUnknown> CreateDefaultEditObject(const GUID& id) override;
    com::Ptr<IUnknown> CreateDefaultsEditObject() override;
    com::Ptr<IUnknown> CreateDomainEditObject(const GUID& id) override;
    com::Ptr<IUnknown> CreateDomainsEditObject() override;
    com::Ptr<IUnknown> CreateEntitiesEditObject() override;
    com::Ptr<IUnknown> CreateInheritancesEditObject() override;
    // Raises "Entity has not been found!" for an id that is not one of the entities.
    com::Ptr<IUnknown> CreateEntityEditObject(const GUID& id) override;
    com::Ptr<IUnknown> CreateInheritanceEditObject(const GUID& id) override;
    com::Ptr<IUnknown> CreateModelEditObject() override;
    com::Ptr<IUnknown> CreateRelationEditObject(const GUID& id) override;
    com::Ptr<IUnknown> CreateRelationsEditObject() override;
    com::Ptr<IUnknown> CreateRuleEditObject(const GUID& id) override;
    com::Ptr<IUnknown> CreateRulesEditObject() override;
    com::Ptr<IUnknown> CreateCompleteLinksEditObject(IQuilList* objects) override;
    // Nil when the definition has no data types.
    com::Ptr<ILERDataType> GetDefaultDataType() override;
    QList<GUID> GetEntityShapesUsingDomain(const GUID& domainId, const GUID& workSpaceId) override;
    QList<GUID> GetEntityShapesOwningAttribute(const GUID& attributeId, const GUID& workSpaceId) override;
    QList<GUID> GetEntityShapesOwningUniqueIdentifier(const GUID& keyId, const GUID& workSpaceId) override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    // The model's list that holds (and names) children of the type; nil for other types.
    com::Ptr<IQuilList> ListForType(std::int32_t objectType);
    // The edit object of one object found among the model's, with its owner and navigation list.
    com::Ptr<IUnknown> SingleEditObject(const char* className, std::int32_t objectType, IQuilBase* object,
                                        IQuilList* list);
    com::Ptr<IUnknown> ListEditObject(const char* className, std::int32_t itemType, IQuilList* list);
    // The ids of the workspace's entity shapes whose entity passes the test, each once.
    template <class Test> QList<GUID> EntityShapesWhere(const GUID& workSpaceId, Test&& test);

    com::Ptr<IQuilList> FEntities;
    com::Ptr<IQuilList> FRelations;
    com::Ptr<IQuilList> FInheritancesParent;
    com::Ptr<IQuilList> FInheritancesChild;
    com::Ptr<IQuilList> FInheritances;
    com::Ptr<IQuilList> FDomains;
    com::Ptr<IQuilList> FRules;
    com::Ptr<IQuilList> FDefaults;
};

