#pragma once
// Stored procedures (object type 2015) and functions (2028) of a physical model: twins that carry
// the routine's SQL text, a schema, a database owner (a user), permissions and to-do items.

#include "physical/PERBase.h"
#include "physical/PERProcedureIntf.h"

#include <vector>

// What both routines hold; Face is the routine's own interface.
template <class Face>
class TPERRoutine : public TPERBase,
                    public virtual IPERToDoItemsSupport,
                    public virtual IPERPermissionsSupport,
                    public virtual Face {
public:
    // permissionsFirst: the order in which the kind files its two lists.
    TPERRoutine(IQuilBase* owner, const QByteArray& scriptClassName, bool permissionsFirst);

    bool IsRenameLogged() override { return true; }
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;
    void ApplyDefaultValues() override;
    void CopyAllProperties(IQuilBase* source) override;
    void RestoreBackLinks() override;
    bool ImportQuil2Object(IUnknown* importObject) override;
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    // A permission that goes leaves the permissions, whoever asks.
    void UnlinkObject(IQuilBase* object) override;

    com::Ptr<IQuilList> GetToDoItems() override { return FToDoItems; }
    com::Ptr<IQuilList> GetInstanceUserGroupRelations() override { return FPermissions; }

    QString GetSQL() override { return FSQL; }
    void SetSQL(const QString& text) override { FSQL = text; }
    com::Ptr<IPERSchema> GetSchema() override;
    void SetSchema(IPERSchema* schema) override;
    com::Ptr<IQuilBase> GetDbOwner() override;
    void SetDbOwner(IQuilBase* user) override;
    bool GetGenerateSQLOnly() override { return FGenerateSQLOnly; }
    void SetGenerateSQLOnly(bool value) override { FGenerateSQLOnly = value; }

protected:
    void* GetInterface(const IID& iid) override;
    bool OffersCaptionNC() const override { return true; }
    bool OffersSQLProperties() const override { return true; }

private:
    com::Ptr<IQuilList> FToDoItems;
    com::Ptr<IQuilList> FPermissions;
    QString FSQL;
    bool FGenerateSQLOnly = false;
};

// Script class "PERProcedure" (script class name "Procedure").
class TPERProcedureFactory : public TPERBaseFactory {
    ZMR_QUILAO_FACTORY(TPERProcedureFactory, TPERBaseFactory, "PERProcedure")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERStoredProcedure : public TPERRoutine<IPERStoredProcedure> {
public:
    TPERStoredProcedure(IQuilBase* owner, const QByteArray& scriptClassName)
        : TPERRoutine(owner, scriptClassName, true)
    {
    }
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERProcedureFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERStoredProcedure); }
    std::int32_t GetObjectType() override { return PERObjectType::Procedure; }
    QString GetObjectTypeName() override { return QStringLiteral("Procedure"); }
    QString GetDefaultObjectName() override { return QStringLiteral("StoredProcedure"); }
    QString GetCodeFunctionName() override { return QStringLiteral("CodeProcedure"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyProcedure"); }
};

// Script class "PERFunction" (script class name "Function").
class TPERFunctionFactory : public TPERBaseFactory {
    ZMR_QUILAO_FACTORY(TPERFunctionFactory, TPERBaseFactory, "PERFunction")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERFunction : public TPERRoutine<IPERFunction> {
public:
    TPERFunction(IQuilBase* owner, const QByteArray& scriptClassName)
        : TPERRoutine(owner, scriptClassName, false)
    {
    }
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERFunctionFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERFunction); }
    std::int32_t GetObjectType() override { return PERObjectType::Function; }
    QString GetObjectTypeName() override { return QStringLiteral("Function"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Function"); }
    QString GetCodeFunctionName() override { return QStringLiteral("CodeFunction"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyFunction"); }
};

// Positions of a routine's single references.
namespace PERRoutineSlot {
constexpr int Schema = 0;
constexpr int DbOwner = 1;
} // namespace PERRoutineSlot

// The start-up registration of procedures, functions and triggers by object type.
void RegisterPERRoutineClasses();

// The functions of a physical model, in list order; none for another model. The file readers'
// repairs reach them through ModelFileServices().Functions.
std::vector<com::Ptr<IQuilBase>> PERFunctionsOf(IQuilBase* model);
