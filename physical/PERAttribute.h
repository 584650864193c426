#pragma once
// A column of a physical table (object type 2003). It carries its data type (a platform data type,
// a user data type, a dictionary type or a domain) with two parameters, a default, flags, its own
// check constraints, and back references to the key items, index items and foreign keys that use
// it. As the child of foreign keys it takes the migrated properties of its parent columns; as a
// parent it passes its changes and renames down to the columns migrated from it.

#include "model/CopyManagerIntf.h"
#include "physical/PERBase.h"
#include "physical/PERViewIntf.h"

// Script class "PERAttribute" (script class name "Attribute").
class TPERAttributeFactory : public TPERBaseFactory {
    ZMR_QUILAO_FACTORY(TPERAttributeFactory, TPERBaseFactory, "PERAttribute")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
    // The old name follows a name set by script, so that the rename is not passed on.
    void SetNameValue(IQuilBase* object, const QuilAOVariant& value) override;
};

class TPERAttribute : public TPERBase,
                      public virtual IPERConversionSupport,
                      public virtual IPEROldNameSupport,
                      public virtual IPERRootDataType,
                      public virtual IPERDataTypeOwnerItem,
                      public virtual IPERPermissionsSupport,
                      public virtual IDataTypeParamsSupport,
                      public virtual IPERDataTypeProvider,
                      public virtual IPERAttribute,
                      public virtual IPERViewAttributeSource,
                      public virtual ICopyExtended {
public:
    TPERAttribute(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERAttributeFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERAttribute); }
    std::int32_t GetObjectType() override { return PERObjectType::Attribute; }
    QString GetObjectTypeName() override { return QStringLiteral("Attribute"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Attribute"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyAttribute"); }
    bool IsRenameLogged() override { return true; }

    // The name of the child equals the parent's, or the mask of its case expanded with the child's
    // macros.
    static bool MatchesChildAttributeName(IPERAttribute* child, IPERAttribute* candidate);
    // Same kind of data-type object, same root data type and root parameters.
    static bool SameParentChildDataTypeOf(IPERAttribute* a, IPERAttribute* b);

    // --- lifecycle and links ---
    void InitNewObject() override;
    void ApplyDefaultValues() override;
    bool CanDelete(QString& reason) override;
    void Remove(IQuilBase* sender) override;
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    void UnlinkObject(IQuilBase* object) override;
    void CopyAllProperties(IQuilBase* source) override;
    void ConsolidateReferences() override;
    bool CheckValidity() override;
    // Its own check constraints (object type 2030); nothing else is made here.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;
    // The type objects and the default it refers to list it again.
    void RestoreBackLinks() override;
    // The attribute's own check constraints, then the proxies of its domain's.
    com::Ptr<IQuilList> GetCheckConstraintsResolved();
    // The type text generated SQL uses: empty without a type source.
    QString GetDataTypeAsTextFor(IUnknown* generator);
    // The new source replaces the others, which forget the attribute; the new one lists it. False
    // for a foreign-key attribute, nil or an object that is no type source.
    bool ChangeDataType(IQuilBase* object);

    // --- ICopyExtended ---
    // A column copied by itself: named uniquely in its table, its unique key made or taken.
    void AfterCopy(IQuilBase* original, IQuilBase* copy, ICopyManager* copyManager) override;
    void BeforeCopy(IQuilBase*, ICopyManager*) override {}
    // A column copied with its table.
    void AfterCopyPlain(IQuilBase* original, IQuilBase* copy, ICopyManager* copyManager) override;
    bool CanBeCopied() override { return true; }
    // A set Unique flag gets its key, a key sets the flag; a key being deleted goes.
    void SyncUniqueKey();

    // --- macros: ParentAttributeName, ParentAttributeCaption, TableName, TableFullName ---
    int GetMacroCount() override { return TPERBase::GetMacroCount() + 4; }
    void GetMacroName(int index, QString& name) override;
    QString GetMacroValue(int index, IUnknown* codeGenerator) override;

    // --- IPERConversionSupport ---
    bool IsConvertedDirectly() override { return FRelationFKItems->GetCount() == 0; }

    // --- IPEROldNameSupport ---
    QString GetOldName() override { return FOldName; }
    void SetOldName(const QString& name) override { FOldName = name; }
    QString GetOldCaption() override { return FOldCaption; }
    void StoreCaption(const QString& caption) override { SetCaptionValue(caption); }
    bool IsRenamed() override { return GetName() != FOldName; }
    void SynchronizeOldName() override;
    bool IsOldNameBlank() override { return FOldName.trimmed().isEmpty(); }

    // --- IPERRootDataType ---
    com::Ptr<IQuilBase> GetRootDataType() override;
    QString GetRootDataTypeParam1() override;
    QString GetRootDataTypeParam2() override;

    // --- IPERDataTypeOwnerItem, IDataTypeParamsSupport, IPERDataTypeProvider ---
    QString GetDataTypeParam1() override { return FDataTypeParam1; }
    void SetDataTypeParam1(const QString& text) override { FDataTypeParam1 = text; }
    QString GetDataTypeParam2() override { return FDataTypeParam2; }
    void SetDataTypeParam2(const QString& text) override { FDataTypeParam2 = text; }
    com::Ptr<IPERDataType> GetDataType() override;
    // A data type clears the domain, the dictionary type and the user data type.
    void SetDataType(IPERDataType* type) override;
    std::int32_t GetReserved() override { return 0; }
    QString GetDataTypeParamByIndex(std::int32_t index) override;
    QString GetReservedParamText(std::int32_t) override { return QString(); }
    void ApplyDefaultDataTypeParams() override;
    void ClearUnusedDataTypeParams() override;

    // --- IPERPermissionsSupport ---
    com::Ptr<IQuilList> GetInstanceUserGroupRelations() override { return FPermissions; }

    // --- IPERAttribute ---
    com::Ptr<IQuilBase> GetDictType() override;
    void SetDictType(IQuilBase* type) override;
    com::Ptr<IQuilBase> GetDomain() override;
    void SetDomain(IQuilBase* domain) override;
    // Stores the platform data type only.
    void StoreDataType(IPERDataType* type);
    com::Ptr<IQuilBase> GetDefault() override;
    void SetDefault(IQuilBase* value) override;
    com::Ptr<IPERUserDataType> GetUserDataType() override;
    void SetUserDataType(IPERUserDataType* type) override;
    QString GetDefaultValue() override { return FDefaultValue; }
    void SetDefaultValue(const QString& text) override { FDefaultValue = text; }
    QString GetCheckConstraintName() override { return FCheckConstraintName; }
    void SetCheckConstraintName(const QString& text) override { FCheckConstraintName = text; }
    QString GetCheckConstraint() override { return FCheckConstraint; }
    void SetCheckConstraint(const QString& text) override { FCheckConstraint = text; }
    QString GetRoleName() override { return GetName(); }
    bool GetKeepForeignKey() override { return FKeepForeignKey; }
    void SetKeepForeignKey(bool value) override { FKeepForeignKey = value; }
    QString GetDefaultValueAsText() override;
    bool GetNotNull() override { return FNotNull; }
    void SetNotNull(bool value) override { FNotNull = value; }
    bool GetMigrated() override { return FMigrated; }
    void SetMigrated(bool value) override { FMigrated = value; }
    bool GetUnique() override { return FUnique; }
    void SetUnique(bool value) override { FUnique = value; }
    com::Ptr<IQuilBase> GetKeyConstraint() override;
    void SetKeyConstraint(IQuilBase* key) override;
    QString GetOriginalName() override { return FOriginalName; }
    void SetOriginalName(const QString& text) override { FOriginalName = text; }
    bool IsPrimaryKey() override;
    bool IsAlternateKey() override;
    bool IsFK() override { return FRelationFKItems->GetCount() > 0; }
    void AddForeignKeyItem(IQuilBase* foreignKey, bool asParent) override;
    com::Ptr<IQuilList> GetKeyConstraintItems() override { return FKeyConstraintItems; }
    com::Ptr<IQuilList> GetIndexItems() override { return FIndexItems; }
    com::Ptr<IQuilList> GetRelationFKItems() override { return FRelationFKItems; }
    com::Ptr<IQuilList> GetRelationPKItems() override { return FRelationPKItems; }
    com::Ptr<IQuilList> GetCheckConstraints() override { return FCheckConstraints; }
    com::Ptr<IQuilList> GetViewAttributes() override { return FViewAttributes; }
    // --- IPERViewAttributeSource: a view column selecting it sees its name ---
    QString GetColumnName() override { return GetName(); }
    com::Ptr<IQuilBase> GetDataTypeObject() override;
    QString GetForeignKeySourcesText() override;
    std::int32_t GetParentAttributeCount() override { return FRelationFKItems->GetCount(); }
    com::Ptr<IPERAttribute> GetParentAttribute(std::int32_t index) override;
    std::int32_t GetChildAttributeCount() override { return FRelationPKItems->GetCount(); }
    com::Ptr<IPERAttribute> GetChildAttribute(std::int32_t index) override;
    bool IsFreeOfForeignKeys() override { return !FKeepForeignKey && FRelationFKItems->GetCount() == 0; }
    bool IsMigratedThroughIdentifying() override;
    com::Ptr<IPERKeyRelation> GetPrimaryKey() override;
    void AssignFromParent(IPERAttribute* parent, std::int32_t propagationMode, bool followCaption) override;
    void PropagateToChildren(IQuilBase* relationship, std::int32_t propagationMode, bool skipAssign) override;
    void RenameChildAttributes() override;
    QString GetDataTypeText(std::int32_t flags) override;

    // One step of PropagateToChildren: this attribute takes the parent's change, then its own
    // children, each attribute once.
    void PropagateFromParent(IQuilBase* relationship, IPERAttribute* parent, QList<GUID>& visited,
                             std::int32_t propagationMode, bool skipAssign);

protected:
    void* GetInterface(const IID& iid) override;
    bool OffersCaptionNC() const override { return true; }

private:
    void CopyPropertiesFromParent(IPERAttribute* parent, std::int32_t propagationMode, bool followCaption);
    void FollowParentDataTypeSource(IPERAttribute* parent);
    // Drops the reference of a slot: the object and the attribute unlink each other.
    void DropSlot(int slot);
    bool SameEntityAs(IPERAttribute* other);
    bool CaptionFollowsParent(IPERAttribute* parent);
    void ApplyParentCaption(IPERAttribute* parent);
    bool ChildNameFollowsParent(IPERAttribute* parent);
    QString NameMask();
    bool NullAllowedInPK();
    // The copy's caption and name: the source's, unique among the columns of its table.
    void NameCopyInTable(IQuilBase* source);
    void ApplyKeyNotNull();
    IQuilList* ListFor(IQuilBase* object);

    com::Ptr<IQuilList> FKeyConstraintItems;
    com::Ptr<IQuilList> FRelationPKItems;
    com::Ptr<IQuilList> FRelationFKItems;
    com::Ptr<IQuilList> FIndexItems;
    com::Ptr<IQuilList> FCheckConstraints;
    com::Ptr<IQuilList> FPermissions;
    com::Ptr<IQuilList> FViewAttributes;
    QString FDataTypeParam1;
    QString FDataTypeParam2;
    QString FDefaultValue;
    QString FCheckConstraint;
    QString FCheckConstraintName;
    QString FOriginalName;
    QString FOldName;
    QString FOldCaption;
    bool FNotNull = false;
    bool FUnique = false;
    bool FMigrated = false;
    bool FKeepForeignKey = false;
};

// Positions of the attribute's single references.
namespace PERAttributeSlot {
constexpr int DictType = 0;
constexpr int Domain = 1;
constexpr int DataType = 2;
constexpr int UserDataType = 3;
constexpr int Default = 4;
constexpr int KeyConstraint = 5;
} // namespace PERAttributeSlot
