#pragma once
// A table of a physical model (object type 2002). It owns its columns, keys, indexes, triggers and
// check constraints, lists the relationships it takes part in, and refers to its primary key, its
// category, its database owner and its schema. Every entity has a primary key from creation on;
// the key stays invisible until it has items.

#include "core/QuilInterfacedObject.h"
#include "model/Category.h"
#include "model/CopyManagerIntf.h"
#include "physical/PERBase.h"
#include "physical/PERViewIntf.h"

#include <QPoint>

// Where a table made on a diagram is being placed: the workspace it is drawn on and the position of
// its shape. The model hands it to the new table as its tag object.
struct _IPEREntityInternalParams : virtual IUnknown {
    ZMR_INTERFACE("{4F70708F-6701-45BD-85F2-885DE7E60CE2}")
    virtual GUID GetWorkSpaceId() = 0;
    virtual void SetWorkSpaceId(const GUID& id) = 0;
    virtual QPoint GetPosition() = 0;
    virtual void SetPosition(const QPoint& position) = 0;
};

class _TPEREntityInternalParams : public TQuilInterfacedObject, public _IPEREntityInternalParams {
public:
    GUID GetWorkSpaceId() override { return FWorkSpaceId; }
    void SetWorkSpaceId(const GUID& id) override { FWorkSpaceId = id; }
    QPoint GetPosition() override { return FPosition; }
    void SetPosition(const QPoint& position) override { FPosition = position; }

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<_IPEREntityInternalParams>(this, iid)) return p;
        return TQuilInterfacedObject::GetInterface(iid);
    }

private:
    GUID FWorkSpaceId;
    QPoint FPosition{0, 0};
};

// Script class "PEREntity" (script class name "Entity").
class TPEREntityFactory : public TPERBaseFactory {
    ZMR_QUILAO_FACTORY(TPEREntityFactory, TPERBaseFactory, "PEREntity")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPEREntity : public TPERBase,
                   public virtual ICategorySupport,
                   public virtual IPERToDoItemsSupport,
                   public virtual IPERPermissionsSupport,
                   public virtual IPEREntity,
                   public virtual IPERViewSource,
                   public virtual ICopyExtended {
public:
    TPEREntity(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPEREntityFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPEREntity); }
    std::int32_t GetObjectType() override { return PERObjectType::Entity; }
    QString GetObjectTypeName() override { return QStringLiteral("Entity"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Entity"); }
    QString GetCodeFunctionName() override { return QStringLiteral("CodeEntity"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyEntity"); }
    bool IsRenameLogged() override { return true; }
    // "Entity", a carriage return and the name.
    QString GetKindAndNameText();
    // Qualified by the definition's full-name mode; a mode outside 0 to 3 gives the plain name.
    QString FormatName(const QString& name) override;

    // --- children ---
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;
    com::Ptr<IQuilList> GetListFor(IQuilBase* object) override;
    QString GenerateChildName(IQuilBase* child) override;
    QString GenerateNameInRoot(IQuilBase* object) override { return GenerateChildName(object); }
    QString AdjustNewName(const QString& name, std::int32_t objectType) override;

    // --- lifecycle ---
    void InitNewObject() override;
    void ApplyDefaultValues() override;
    void BeforeChange(std::uint8_t kind) override;
    void ObjectCreated(IQuilBase* object) override;
    void Remove(IQuilBase* sender) override;
    void CopyAllProperties(IQuilBase* source) override;
    // A table without primary key gets a visible one.
    bool CheckValidity() override;

    // --- links ---
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    void UnlinkObject(IQuilBase* object) override;

    // --- ICategorySupport, IPERToDoItemsSupport, IPERPermissionsSupport ---
    com::Ptr<ICategory> GetCategory() override;
    void SetCategory(ICategory* category) override;
    com::Ptr<IQuilList> GetToDoItems() override { return FToDoItems; }
    com::Ptr<IQuilList> GetInstanceUserGroupRelations() override { return FPermissions; }

    // --- IPEREntity ---
    com::Ptr<IQuilList> GetAttributes() override { return FAttributes; }
    com::Ptr<IQuilList> GetKeys() override { return FKeys; }
    com::Ptr<IQuilList> GetIndexes() override { return FIndexes; }
    com::Ptr<IQuilList> GetRelations() override { return FRelations; }
    com::Ptr<IQuilList> GetTriggers() override { return FTriggers; }
    com::Ptr<IQuilList> GetCheckConstraints() override { return FCheckConstraints; }
    com::Ptr<IQuilList> GetCheckConstraintsResolved() override { return FCheckConstraints; }
    com::Ptr<IQuilList> GetNoteLines() override { return FNoteLines; }
    com::Ptr<IQuilList> GetRelationViews() override { return FViewRelations; }
    com::Ptr<IPERKeyRelation> GetPK() override;
    void SetPK(IPERKeyRelation* key) override;
    bool IsPrimaryKey(IUnknown* key) override;
    std::int32_t GetPKAttributeCount() override;
    std::int32_t GetSize() override { return FSize; }
    void SetSize(std::int32_t value) override { FSize = value; }
    std::int32_t GetDataWarehouseType() override { return FDataWarehouseType; }
    void SetDataWarehouseType(std::int32_t value) override { FDataWarehouseType = value; }
    bool GetDependent() override;
    std::int32_t GetCategoryColor() override;
    com::Ptr<IQuilBase> GetDbOwner() override;
    void SetDbOwner(IQuilBase* owner) override;
    com::Ptr<IPERSchema> GetSchema() override;
    void SetSchema(IPERSchema* schema) override;
    bool GetMarkFlag() override { return FMarkFlag; }
    void SetMarkFlag(bool value) override { FMarkFlag = value; }
    com::Ptr<IQuilList> GetKeysAndIndexes() override;
    com::Ptr<IPERAttribute> FindMatchingAttribute(IPERAttribute* parent, bool includePrimaryKey) override;
    void GetMatchingKeys(IPEREntity* other, IQuilList* target, bool allowPK) override;
    com::Ptr<IPERAttribute> FindAttributeByName(const QString& name) override;

    // --- ICopyExtended ---
    // The copy takes the copy of the source's primary key; unless the copy keeps its source's id,
    // its caption becomes unique among the tables and its name follows.
    void AfterCopy(IQuilBase* original, IQuilBase* copy, ICopyManager* copyManager) override;
    void BeforeCopy(IQuilBase*, ICopyManager*) override {}
    void AfterCopyPlain(IQuilBase*, IQuilBase*, ICopyManager*) override {}
    bool CanBeCopied() override { return true; }

    // --- IPERViewSource: a view selects from the table's columns ---
    std::int32_t GetAttributeCount() override { return FAttributes->GetCount(); }
    com::Ptr<IQuilBase> GetAttribute(std::int32_t index) override;

protected:
    void* GetInterface(const IID& iid) override;
    bool OffersCaptionNC() const override { return true; }
    bool OffersSQLProperties() const override { return true; }

private:
    IQuilList* ListOfChildType(std::int32_t objectType);
    IQuilList* ListFor(IQuilBase* object);
    com::Ptr<IQuilBase> CreatePrimaryKey(bool temp);
    void NameKey(IQuilBase* key);

    com::Ptr<IQuilList> FAttributes;
    com::Ptr<IQuilList> FRelations;
    com::Ptr<IQuilList> FTriggers;
    com::Ptr<IQuilList> FNoteLines;
    com::Ptr<IQuilList> FToDoItems;
    com::Ptr<IQuilList> FKeys;
    com::Ptr<IQuilList> FIndexes;
    com::Ptr<IQuilList> FCheckConstraints;
    com::Ptr<IQuilList> FPermissions;
    com::Ptr<IQuilList> FViewRelations;
    std::int32_t FSize = 0;
    std::int32_t FDataWarehouseType = 0;
    bool FMarkFlag = false;
    // The primary key was made while the entity was temporary and waits for its announcement.
    bool FPrimaryKeyPending = false;
};

// Positions of the entity's single references.
namespace PEREntitySlot {
constexpr int PrimaryKey = 0;
constexpr int Category = 1;
constexpr int DbOwner = 2;
constexpr int Schema = 3;
} // namespace PEREntitySlot
