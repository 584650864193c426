#pragma once
// The database definition of one platform and version, the model definition of physical models:
// its data types, its permission catalogue, which referential actions and index features it has,
// how it quotes and qualifies names, which connection kinds reach it, and the default data type of
// new columns with default parameters. Definitions come from packages.

#include "packages/items/DatabaseDef.h"
#include "physical/PERIntf.h"

#include <QString>

#include "scripting/InterfacedIntegerList.h"

// What a definition needs of the application above it; filled by start-up.
struct TPERDatabaseDefServices {
    // Applies the user's physical settings for the definition (its default data type and default
    // parameters), once per definition after loading. Empty: the package's values stay.
    void (*ApplyPhysicalSettings)(IPERDatabaseDef* definition, const QByteArray& abbrev) = nullptr;
};

TPERDatabaseDefServices& PERDatabaseDefServices();

// The position (0 to 42) of a definition id in the platform table; 0 when it is not listed.
std::uint8_t PlatformNumberOf(const GUID& definitionId);

// Script class "PERDatabaseDef" (script class name "Database Definition").
class TPERDatabaseDefFactory : public TDatabaseDefFactory {
    ZMR_QUILAO_FACTORY(TPERDatabaseDefFactory, TDatabaseDefFactory, "PERDatabaseDef")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERDatabaseDef : public TDatabaseDef,
                        public virtual IDataTypeDefSupport,
                        public virtual IUserRightDefSupport,
                        public virtual IPERDatabaseDef {
public:
    TPERDatabaseDef(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERDatabaseDefFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERDatabaseDef); }
    std::int32_t GetObjectType() override { return PERObjectType::DatabaseDef; }
    QString GetObjectTypeName() override { return QStringLiteral("Database Definition"); }

    // --- IDataTypeDefSupport, IPERDatabaseDef ---
    com::Ptr<IQuilList> GetDataTypes() override { return FDataTypes; }
    bool HasConnectionKind(std::uint8_t kind) override;
    std::uint8_t GetPlatformNumber() override { return FPlatformNumber; }
    bool GetSupportsIndexExpression() override { return FSupportsIndexExpression; }
    bool GetSupportsIndexItemsSorting() override { return FSupportsIndexItemsSorting; }
    bool GetSupportsKeyItemsSorting() override { return FSupportsKeyItemsSorting; }
    bool GetSupportsParentRestrictUpdate() override { return FSupportsParentRestrictUpdate; }
    bool GetSupportsParentRestrictDelete() override { return FSupportsParentRestrictDelete; }
    bool GetSupportsParentCascadeUpdate() override { return FSupportsParentCascadeUpdate; }
    bool GetSupportsParentCascadeDelete() override { return FSupportsParentCascadeDelete; }
    bool GetSupportsParentSetNullUpdate() override { return FSupportsParentSetNullUpdate; }
    bool GetSupportsParentSetNullDelete() override { return FSupportsParentSetNullDelete; }
    bool GetSupportsParentSetDefaultUpdate() override { return FSupportsParentSetDefaultUpdate; }
    bool GetSupportsParentSetDefaultDelete() override { return FSupportsParentSetDefaultDelete; }
    bool GetSupportsChildRestrictInsert() override { return FSupportsChildRestrictInsert; }
    bool GetSupportsChildRestrictUpdate() override { return FSupportsChildRestrictUpdate; }
    std::int32_t GetFullNameMode() override { return FFullNameMode; }
    QString GetLeftQuotation() override { return FLeftQuotation; }
    QString GetRightQuotation() override { return FRightQuotation; }
    com::Ptr<IPERDataType> GetDefaultDataType() override;
    com::Ptr<IPERDataType> GetStoredDefaultDataType() override { return FDefaultDataType; }
    void SetSupportsIndexExpression(bool value) override { FSupportsIndexExpression = value; }
    void SetSupportsIndexItemsSorting(bool value) override { FSupportsIndexItemsSorting = value; }
    void SetSupportsKeyItemsSorting(bool value) override { FSupportsKeyItemsSorting = value; }
    void SetSupportsParentRestrictUpdate(bool value) override { FSupportsParentRestrictUpdate = value; }
    void SetSupportsParentRestrictDelete(bool value) override { FSupportsParentRestrictDelete = value; }
    void SetSupportsParentCascadeUpdate(bool value) override { FSupportsParentCascadeUpdate = value; }
    void SetSupportsParentCascadeDelete(bool value) override { FSupportsParentCascadeDelete = value; }
    void SetSupportsParentSetNullUpdate(bool value) override { FSupportsParentSetNullUpdate = value; }
    void SetSupportsParentSetNullDelete(bool value) override { FSupportsParentSetNullDelete = value; }
    void SetSupportsParentSetDefaultUpdate(bool value) override { FSupportsParentSetDefaultUpdate = value; }
    void SetSupportsParentSetDefaultDelete(bool value) override { FSupportsParentSetDefaultDelete = value; }
    void SetSupportsChildRestrictInsert(bool value) override { FSupportsChildRestrictInsert = value; }
    void SetSupportsChildRestrictUpdate(bool value) override { FSupportsChildRestrictUpdate = value; }
    void SetFullNameMode(std::int32_t mode) override { FFullNameMode = mode; }
    void SetLeftQuotation(const QString& text) override { FLeftQuotation = text; }
    void SetRightQuotation(const QString& text) override { FRightQuotation = text; }
    void SetDefaultDataType(IPERDataType* dataType) override { FDefaultDataType = dataType; }
    // Empty unless the default data type has the parameter; then the stored text, or the type's
    // own default when the stored text is blank.
    QString GetDefaultParam1Value() override;
    QString GetDefaultParam2Value() override;
    void SetDefaultParam1Value(const QString& text) override { FDefaultParam1 = text; }
    void SetDefaultParam2Value(const QString& text) override { FDefaultParam2 = text; }
    void SetAlterScriptSupport(bool value) override { FAlterScriptSupport = value; }
    bool GetAlterScriptSupport() override { return FAlterScriptSupport; }
    void SetAllowNullAttributesInPK(bool value) override { FAllowNullAttributesInPK = value; }
    bool GetAllowNullAttributesInPK() override { return FAllowNullAttributesInPK; }
    void SetAllowNullAttributesInAK(bool value) override { FAllowNullAttributesInAK = value; }
    bool GetAllowNullAttributesInAK() override { return FAllowNullAttributesInAK; }
    com::Ptr<IUnknown> GetSelectedOTPs() override { return FSelectedOTPs; }
    void HandleSelectedOTPs(IUnknown* selection) override { FSelectedOTPs = selection; }
    void BuildSelectedOTPs(IUnknown* instance) override;

    // --- IUserRightDefSupport ---
    bool GetGrantorEnabled() override { return FGrantorEnabled; }
    bool GetUserEnabled() override { return FUserEnabled; }
    bool GetUserGroupEnabled() override { return FUserGroupEnabled; }
    bool GetGrantorUserGroupEnabled() override { return FGrantorUserGroupEnabled; }
    bool GetWithGrantOptionEnabled() override { return FWithGrantOptionEnabled; }
    com::Ptr<IQuilList> GetUserRightOperations() override { return FUserRightOperations; }
    com::Ptr<IQuilList> GetUserRightObjects() override { return FUserRightObjects; }
    com::Ptr<IQuilList> GetUserRightObjectPrivileges() override { return FUserRightObjectPrivileges; }
    void SetGrantorEnabled(bool value) override { FGrantorEnabled = value; }
    void SetUserEnabled(bool value) override { FUserEnabled = value; }
    void SetUserGroupEnabled(bool value) override { FUserGroupEnabled = value; }
    void SetGrantorUserGroupEnabled(bool value) override { FGrantorUserGroupEnabled = value; }
    void SetWithGrantOptionEnabled(bool value) override { FWithGrantOptionEnabled = value; }
    com::Ptr<IQuilList> GetUserRightObjectPrivilegesByObjectType(std::int32_t objectType) override;

    com::Ptr<TInterfacedIntegerList> GetConnectionTypes() { return FConnectionTypes; }

    // --- TBase and the model definition ---
    // Connection types, then data types and the permission catalogue; other types raise.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    // Data types and catalogue entries go to their lists and into the root's object index.
    void AddChildToList(IQuilBase* object) override;
    void Remove(IQuilBase* sender) override;
    // Then the stored default data type, the platform number and, once, the user's physical settings.
    void ConsolidateReferences() override;
    // The default data type has no script member: the package file keeps its id and the two default
    // parameters in elements of their own after the stored members.
    void SaveExtraData(IUnknown* writer) override;
    void LoadExtraData(IUnknown* reader) override;
    // Once fully read, the catalogue's references among its own entries are resolved.
    void AfterLoad() override;
    QString GetKindCaption() override { return QStringLiteral("Physical Model"); }

protected:
    void* GetInterface(const IID& iid) override;

private:
    // The data types and the catalogue entries, known to the package manager's object index.
    void RegisterCatalogue();
    com::Ptr<IQuilList> FDataTypes;
    com::Ptr<IQuilList> FUserRightObjects;
    com::Ptr<IQuilList> FUserRightObjectPrivileges;
    com::Ptr<IQuilList> FUserRightOperations;
    com::Ptr<TInterfacedIntegerList> FConnectionTypes;
    std::uint8_t FPlatformNumber = 0;
    bool FSettingsApplied = false;
    bool FGrantorEnabled = false;
    bool FUserEnabled = false;
    bool FUserGroupEnabled = false;
    bool FGrantorUserGroupEnabled = false;
    bool FWithGrantOptionEnabled = false;
    bool FSupportsIndexExpression = false;
    bool FSupportsIndexItemsSorting = false;
    bool FSupportsKeyItemsSorting = false;
    bool FSupportsParentRestrictUpdate = false;
    bool FSupportsParentRestrictDelete = false;
    bool FSupportsParentCascadeUpdate = false;
    bool FSupportsParentCascadeDelete = false;
    bool FSupportsParentSetNullUpdate = false;
    bool FSupportsParentSetNullDelete = false;
    bool FSupportsParentSetDefaultUpdate = false;
    bool FSupportsParentSetDefaultDelete = false;
    bool FSupportsChildRestrictInsert = false;
    bool FSupportsChildRestrictUpdate = false;
    std::int32_t FFullNameMode = 0;
    QString FLeftQuotation;
    QString FRightQuotation;
    com::Ptr<IPERDataType> FDefaultDataType;
    // The stored default's id until the data types are read and it is found among them.
    GUID FDefaultDataTypeId{};
    QString FDefaultParam1;
    QString FDefaultParam2;
    bool FAlterScriptSupport = false;
    bool FAllowNullAttributesInPK = false;
    bool FAllowNullAttributesInAK = false;
    com::Ptr<IUnknown> FSelectedOTPs;
};
