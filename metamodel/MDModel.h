#pragma once
// The metamodel (3013, model kind 103): it owns the classes, associations, generalizations and the
// 57 built-in attributes, keeps one reference per loaded package (3010), names the package it
// describes, creates its objects by type, allows single inheritance without cycles only, keeps its
// AutoFill diagrams in step and records no undo. Its model definition (3004) holds the 12 built-in
// data types.

#include "metamodel/MDIntf.h"
#include "model/Model.h"
#include "model/ModelPrototypePattern.h"
#include "model/QuilTestCase.h"
#include "packages/ProtoTypeList.h"
#include "packages/items/ModelDef.h"

#include <QPoint>

struct IPackageManager;

// What the metamodel needs of the program above it. Filled at start-up.
struct TMDServices {
    // The package manager whose packages a new metamodel refers to. Empty: no packages.
    com::Ptr<IPackageManager> (*GetPackageManager)() = nullptr;
};
TMDServices& MDServices();

// Script class "MDModel".
class TMDModelFactory : public TModelFactory {
    ZMR_QUILAO_FACTORY(TMDModelFactory, TModelFactory, "MDModel")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TMDModel : public TModel, public virtual IMDModel, public virtual ITestSuiteSupport {
public:
    TMDModel(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TMDModelFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TMDModel); }
    std::int32_t GetObjectType() override { return MDObjectType::Model; }
    std::int32_t GetModelKind() override { return kMDModelKind; }
    std::int32_t GetVerificatorObjectType() override { return MDObjectType::Verificator; }
    QString GetNewObjectBaseName(std::int32_t) override { return QStringLiteral("Error 11"); }

    // --- children ---
    // The common objects first; then the metamodel types. 3015 is made of the class its subsystem
    // registers ("not available" until then); other types raise.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;
    com::Ptr<IQuilBase> FindObjectById(const GUID& id) override;
    QString GenerateChildName(IQuilBase* child) override;
    QString AdjustNewName(const QString& name, std::int32_t objectType) override;
    // Classes keep the name unless another class has it.
    QString MakeUniqueObjectName(IQuilBase* object, const QString& proposed) override;

    // --- diagrams in step ---
    void ObjectCreated(IQuilBase* object) override;
    void UnlinkObject(IQuilBase* object) override;
    void HandleObjectMessage(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                             const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                             std::int32_t parameter) override;
    // A second parent is refused with a log entry, a cycle silently.
    bool CanLinkObjects(const GUID& sourceId, const GUID& targetId, std::int32_t linkType) override;
    bool HasWorkSpaceRepresentation(std::int32_t objectType) override
    {
        return objectType == MDObjectType::Class;
    }
    com::Ptr<IQuilList> GetWorkSpaceObjectLists() override;
    com::Ptr<IQuilBase> NewWorkSpace(const QString& name) override;
    // A note, title, categories, image, rectangle, ellipse or class with its shape on the workspace.
    com::Ptr<IQuilBase> NewObjectInWorkSpace(std::int32_t objectType, const GUID& workSpaceId,
                                             std::int32_t left, std::int32_t top) override;

    // --- lifecycle ---
    void InitNewObject() override;
    void ConsolidateReferences() override;
    // The consistency self-tests of the metamodel, prepared; RunSelfTests runs them into the log.
    com::Ptr<IUnknown> CreateTestSuite() override;
    void RunSelfTests();
    // The package references, kept outside the owned lists, are released with the tree.
    void ReleaseTree() override;
    com::Ptr<IUnknown> CreateWorkSpaceEditObject(const GUID& workSpaceId);
    com::Ptr<IUnknown> CreateEditObjectById(const GUID& id) override;

    // --- IMDModel ---
    GUID GetPackageID() override { return FPackageID; }
    void SetPackageID(const GUID& id) override { FPackageID = id; }
    com::Ptr<IQuilList> GetClasses() override { return FClasses; }
    com::Ptr<IQuilList> GetAssociations() override { return FAssociations; }
    com::Ptr<IQuilList> GetGeneralizations() override { return FGeneralizations; }
    com::Ptr<IQuilList> GetPackages() override { return FPackages; }
    com::Ptr<IQuilList> GetAttributes() override { return FAttributes; }
    com::Ptr<IMDDataType> GetDefaultDataType() override;
    bool IsNotAncestor(const GUID& classId, const GUID& candidateId) override;
    com::Ptr<IMDPackage> FindPackage(const GUID& packageId) override;
    com::Ptr<IMDClass> FindClassByClassID(const GUID& classId) override;
    com::Ptr<IMDAssociation> FindAssociationByAssociationID(const GUID& id) override;
    com::Ptr<IMDDataTypes> GetDataTypeSource() override;

    // Generalization name counters and the like, as loading left them.
    std::int32_t GetClassNameCounter() const { return FClassCounter; }

    // --- copy and paste ---
    com::Ptr<ICopyManager> CreateCopyManager() override;
    com::Ptr<IExternalCopyManager> CreateExternalCopyManager() override;
    com::Ptr<IExternalCopyWrapper> CreateExternalCopyWrapper(IQuilBase* source, IUnknown* data) override;

    // Takes in the contents of the source metamodel by names (TMDAppendModel); the source stays as
    // it is.
    void AppendModel(IQuilBase* source);

    // A new class, named and announced like one the user adds.
    com::Ptr<IMDClass> AddClass(const QString& name = QString());
    // A new association or generalization between the two classes; nil when the link is refused.
    com::Ptr<IMDAssociation> AddAssociation(IMDClass* o1, IMDClass* o2);
    com::Ptr<IMDGeneralization> AddGeneralization(IMDClass* parent, IMDClass* child);

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<IQuilList> ListForType(std::int32_t objectType);
    void CreateBuiltInAttributes();
    void CreatePackageReferences();
    void PlaceClassShapes(IQuilBase* object);
    void PlaceLinkLines(IQuilBase* link, std::int32_t lineType);

    com::Ptr<IQuilList> FClasses;
    com::Ptr<IQuilList> FAssociations;
    com::Ptr<IQuilList> FEditObjectAssociations;
    com::Ptr<IQuilList> FGeneralizations;
    com::Ptr<IQuilList> FAttributes;
    com::Ptr<IQuilList> FPackages;
    std::int32_t FClassCounter = 0;
    std::int32_t FAssociationCounter = 0;
    std::int32_t FGeneralizationCounter = 0;
    std::int32_t FWorkSpaceCounter = 0;
    std::int32_t FAttributeCounter = 0;
    GUID FPackageID;
};

// The placement of a class made on a diagram, its tag object while it is created.
struct _IMDClassInternalParams : virtual IUnknown {
    ZMR_INTERFACE("{7F0E2A61-3C4B-4E8D-9A5F-1B2C3D4E5F60}")
    virtual GUID GetWorkSpaceId() = 0;
    virtual void SetWorkSpaceId(const GUID& id) = 0;
    virtual QPoint GetPoint() = 0;
    virtual void SetPoint(const QPoint& point) = 0;
};

class _TMDClassInternalParams : public TQuilInterfacedObject, public virtual _IMDClassInternalParams {
public:
    GUID GetWorkSpaceId() override { return FWorkSpaceId; }
    void SetWorkSpaceId(const GUID& id) override { FWorkSpaceId = id; }
    QPoint GetPoint() override { return FPoint; }
    void SetPoint(const QPoint& point) override { FPoint = point; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    GUID FWorkSpaceId;
    QPoint FPoint;
};

// The reference of a metamodel to one loaded package.
class TMDPackageFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TMDPackageFactory, TBaseFactory, "MDPackage")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TMDPackage : public TBase, public virtual IMDPackage {
public:
    using TBase::TBase;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TMDPackageFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TMDPackage); }
    std::int32_t GetObjectType() override { return MDObjectType::Package; }
    QString GetObjectTypeName() override { return QStringLiteral("Package"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    GUID GetPackageId() override { return FPackageId; }
    void SetPackageId(const GUID& id) override { FPackageId = id; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    GUID FPackageId;
};

// The model definition of metamodels: the 12 built-in data types, made by the constructor (a
// package stores only the definition itself).
class TMDModelDef : public TModelDefXML, public virtual IMDDataTypes {
public:
    TMDModelDef(IQuilBase* owner, const QByteArray& scriptClassName);

    std::int64_t GetInstanceSize() override { return sizeof(TMDModelDef); }
    std::int32_t GetObjectType() override { return MDObjectType::ModelDef; }
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;

    com::Ptr<IQuilList> GetDataTypes() override { return FDataTypes; }
    com::Ptr<IMDDataType> FindDataType(const QByteArray& name) override;
    com::Ptr<IMDDataType> GetDefaultDataType() override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<IQuilList> FDataTypes;
};

// The prototype-list entry of the metamodel definition: kind caption "Metamodel".
const TModelDefClass& MDModelDefClass();

class TMDPrototypePattern : public TModelPrototypePattern {
public:
    const TBaseClass* GetClassForType(std::int32_t objectType) override;
};
