#pragma once
// A view of a physical model (object type 2005): its SELECT text, and for views whose SELECT is
// built, its columns, ORDER BY and GROUP BY items, the view relationships to the tables and views
// it selects from, and the WHERE, GROUP BY, HAVING and ORDER BY texts. It owns its view triggers
// and refers to its schema, database owner (a user or a user group) and category.

#include "model/Category.h"
#include "model/CopyManagerIntf.h"
#include "physical/PERBase.h"
#include "physical/PERViewIntf.h"

#include <QSet>

// Script class "PERView" (script class name "View").
class TPERViewFactory : public TPERBaseFactory {
    ZMR_QUILAO_FACTORY(TPERViewFactory, TPERBaseFactory, "PERView")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERView : public TPERBase,
                 public virtual ICategorySupport,
                 public virtual IPERToDoItemsSupport,
                 public virtual IPERPermissionsSupport,
                 public virtual IPERViewSource,
                 public virtual ICopyExtended,
                 public virtual IPERView {
public:
    TPERView(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERViewFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERView); }
    std::int32_t GetObjectType() override { return PERObjectType::View; }
    QString GetObjectTypeName() override { return QStringLiteral("View"); }
    QString GetDefaultObjectName() override { return QStringLiteral("View"); }
    QString GetCodeFunctionName() override { return QStringLiteral("CodeView"); }
    bool IsRenameLogged() override { return true; }

    // --- ICopyExtended ---
    // The copied columns select through the copied view relationships from the copies of their
    // source columns (or the same source columns when those stay in the model), each listed on
    // both sides; a column whose relationship was not copied leaves the copy; the ORDER BY and
    // GROUP BY items follow the copies of their columns or leave.
    void AfterCopy(IQuilBase* original, IQuilBase* copy, ICopyManager* copyManager) override;
    void BeforeCopy(IQuilBase*, ICopyManager*) override {}
    void AfterCopyPlain(IQuilBase*, IQuilBase*, ICopyManager*) override {}
    bool CanBeCopied() override { return true; }

    // --- children ---
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;
    QString GenerateChildName(IQuilBase* child) override;
    QString GenerateNameInRoot(IQuilBase* object) override { return GenerateChildName(object); }

    // --- lifecycle ---
    void ApplyDefaultValues() override;
    void ClearPropertyValue(IQuilAOProperty* property) override;
    void CopyAllProperties(IQuilBase* source) override;
    void RestoreBackLinks() override;
    bool ImportQuil2Object(IUnknown* importObject) override;

    // --- links ---
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    // A permission that goes leaves the permissions, whichever face it is asked through.
    void UnlinkObject(IQuilBase* object) override;

    // --- ICategorySupport, IPERToDoItemsSupport, IPERPermissionsSupport ---
    com::Ptr<ICategory> GetCategory() override;
    void SetCategory(ICategory* category) override;
    com::Ptr<IQuilList> GetToDoItems() override { return FToDoItems; }
    com::Ptr<IQuilList> GetInstanceUserGroupRelations() override { return FPermissions; }

    // --- IPERViewSource ---
    std::int32_t GetAttributeCount() override { return FViewAttributes->GetCount(); }
    com::Ptr<IQuilBase> GetAttribute(std::int32_t index) override;

    // --- IPERView ---
    QString GetSQL() override { return FSQL; }
    void SetSQL(const QString& text) override { FSQL = text; }
    com::Ptr<IQuilList> GetTriggers() override { return FTriggers; }
    com::Ptr<IPERSchema> GetSchema() override;
    void SetSchema(IPERSchema* schema) override;
    com::Ptr<IQuilBase> GetDbOwner() override;
    void SetDbOwner(IQuilBase* owner) override;
    com::Ptr<IQuilList> GetNoteLines() override { return FNoteLines; }
    bool GetGenerateSQLOnly() override { return FGenerateSQLOnly; }
    void SetGenerateSQLOnly(bool value) override { FGenerateSQLOnly = value; }
    com::Ptr<IQuilList> GetRelationViews() override { return FViewRelations; }
    com::Ptr<IQuilList> GetViewAttributes() override { return FViewAttributes; }
    com::Ptr<IQuilList> GetViewAttributesOrderBy() override { return FOrderBy; }
    bool HasCategory() override { return GetCategory() != nullptr; }
    std::int32_t GetCategoryColor() override;
    bool DependsOn(IQuilBase* other) override;
    QString GetOrderByText() override { return FOrderByText; }
    void SetOrderByText(const QString& text) override { FOrderByText = text; }
    com::Ptr<IQuilList> GetViewAttributesGroup() override { return FGroup; }
    QString GetGroupText() override { return FGroupText; }
    void SetGroupText(const QString& text) override { FGroupText = text; }
    QString GetHavingText() override { return FHavingText; }
    void SetHavingText(const QString& text) override { FHavingText = text; }
    QString GetWhereText() override { return FWhereText; }
    void SetWhereText(const QString& text) override { FWhereText = text; }
    bool GetSelectInViewsAsText() override { return FSelectInViewsAsText; }
    void SetSelectInViewsAsText(bool value) override { FSelectInViewsAsText = value; }
    bool GetDistinct() override { return FDistinct; }
    void SetDistinct(bool value) override { FDistinct = value; }

protected:
    void* GetInterface(const IID& iid) override;
    bool OffersCaptionNC() const override { return true; }
    bool OffersSQLProperties() const override { return true; }

private:
    IQuilList* ListOfChildType(std::int32_t objectType);
    // Each view of a chain is walked once, so a cycle of views read from a file ends the walk.
    bool DependsOnVisiting(IQuilBase* other, QSet<GUID>& visited);

    com::Ptr<IQuilList> FViewRelations;
    com::Ptr<IQuilList> FNoteLines;
    com::Ptr<IQuilList> FTriggers;
    com::Ptr<IQuilList> FPermissions;
    com::Ptr<IQuilList> FToDoItems;
    com::Ptr<IQuilList> FViewAttributes;
    com::Ptr<IQuilList> FOrderBy;
    com::Ptr<IQuilList> FGroup;
    QString FSQL;
    QString FOrderByText;
    QString FGroupText;
    QString FHavingText;
    QString FWhereText;
    bool FGenerateSQLOnly = false;
    bool FSelectInViewsAsText = false;
    bool FDistinct = false;
};

// Positions of the single references of views, materialized views, procedures and functions.
namespace PERViewSlot {
constexpr int Schema = 0;
constexpr int DbOwner = 1;
constexpr int Category = 2;
} // namespace PERViewSlot

// The start-up registration of the view classes by object type.
void RegisterPERViewClasses();
