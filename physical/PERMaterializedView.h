#pragma once
// A materialized view (object type 2035): a stored query result described by its SELECT text alone,
// with a schema, a database owner (a user) and a category.

#include "model/Category.h"
#include "model/CopyManagerIntf.h"
#include "physical/PERBase.h"
#include "physical/PERViewIntf.h"

// Script class "PERMaterializedView" (script class name "Materialized View").
class TPERMaterializedViewFactory : public TPERBaseFactory {
    ZMR_QUILAO_FACTORY(TPERMaterializedViewFactory, TPERBaseFactory, "PERMaterializedView")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERMaterializedView : public TPERBase,
                             public virtual IPERToDoItemsSupport,
                             public virtual IPERPermissionsSupport,
                             public virtual ICategorySupport,
                             public virtual ICopyExtended,
                             public virtual IPERMaterializedView {
public:
    TPERMaterializedView(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERMaterializedViewFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERMaterializedView); }
    std::int32_t GetObjectType() override { return PERObjectType::MaterializedView; }
    QString GetObjectTypeName() override { return QStringLiteral("Materialized View"); }
    QString GetDefaultObjectName() override { return QStringLiteral("MaterializedView"); }
    QString GetCodeFunctionName() override { return QStringLiteral("CodeMaterializedView"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyMaterializedView"); }
    bool IsRenameLogged() override { return true; }

    void ApplyDefaultValues() override;
    void CopyAllProperties(IQuilBase* source) override;
    void RestoreBackLinks() override;
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    // A category, user or schema that goes clears its slot only when the slot holds it.
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    void UnlinkObject(IQuilBase* object) override;

    // --- ICopyExtended ---
    // A copy that takes new ids is named apart from the model's materialized views and announced
    // to its owner.
    void AfterCopy(IQuilBase* original, IQuilBase* copy, ICopyManager* copyManager) override;
    void BeforeCopy(IQuilBase*, ICopyManager*) override {}
    void AfterCopyPlain(IQuilBase*, IQuilBase*, ICopyManager*) override {}
    bool CanBeCopied() override { return true; }

    com::Ptr<IQuilList> GetToDoItems() override { return FToDoItems; }
    com::Ptr<IQuilList> GetInstanceUserGroupRelations() override { return FPermissions; }

    QString GetSQL() override { return FSQL; }
    void SetSQL(const QString& text) override { FSQL = text; }
    com::Ptr<IQuilBase> GetDbOwner() override;
    void SetDbOwner(IQuilBase* user) override;
    com::Ptr<IPERSchema> GetSchema() override;
    void SetSchema(IPERSchema* schema) override;
    com::Ptr<IQuilList> GetNoteLines() override { return FNoteLines; }
    com::Ptr<ICategory> GetCategory() override;
    void SetCategory(ICategory* category) override;
    bool GetGenerateSQLOnly() override { return FGenerateSQLOnly; }
    void SetGenerateSQLOnly(bool value) override { FGenerateSQLOnly = value; }
    bool HasCategory() override { return GetCategory() != nullptr; }
    std::int32_t GetCategoryColor() override;

protected:
    void* GetInterface(const IID& iid) override;
    bool OffersCaptionNC() const override { return true; }
    bool OffersSQLProperties() const override { return true; }

private:
    com::Ptr<IQuilList> FNoteLines;
    com::Ptr<IQuilList> FPermissions;
    com::Ptr<IQuilList> FToDoItems;
    QString FSQL;
    bool FGenerateSQLOnly = false;
};
