#pragma once
// The faces of views, their columns, ORDER BY and GROUP BY items, view relationships and
// materialized views.

#include "model/Base.h"
#include "physical/PERIntf.h"

#include <QString>

#include <cstdint>

struct ICategory;
struct IPERAttribute;

// A source a view selects from (a table or a view), seen as a row of columns.
struct IPERViewSource : virtual IQuilBase {
    ZMR_INTERFACE("{88ADBDB1-069E-521C-9013-84931403F0F7}") // the name-based GUID of "IPERViewSource"
    virtual std::int32_t GetAttributeCount() = 0;
    // Nil outside 0 to count - 1.
    virtual com::Ptr<IQuilBase> GetAttribute(std::int32_t index) = 0;
};

// A column a view column can take its value from (a table's column or another view's column).
struct IPERViewAttributeSource : virtual IQuilBase {
    ZMR_INTERFACE(
        "{05380ADC-751C-5225-AEB9-FF499C1EBB83}") // the name-based GUID of "IPERViewAttributeSource"
    // The name a dependent column sees: empty for a view column without alias, source and expression.
    virtual QString GetColumnName() = 0;
    // The view columns that take this column as their source.
    virtual com::Ptr<IQuilList> GetViewAttributes() = 0;
};

struct IPERRelationView;

struct IPERViewAttribute : virtual IQuilBase {
    ZMR_INTERFACE("{D7EACE2A-C161-54CF-AC14-DEF2010922EF}") // the name-based GUID of "IPERViewAttribute"
    // The setters store only: the other side of each reference is left as it is.
    virtual com::Ptr<IPERViewAttributeSource> GetAttribute() = 0;
    virtual void SetAttribute(IPERViewAttributeSource* source) = 0;
    virtual com::Ptr<IPERRelationView> GetRelation() = 0;
    virtual void SetRelation(IPERRelationView* relation) = 0;
    virtual QString GetExpression() = 0;
    virtual void SetExpression(const QString& text) = 0;
    virtual QString GetAlias() = 0;
    virtual void SetAlias(const QString& text) = 0;
    virtual com::Ptr<IQuilBase> GetViewAttributeOrder() = 0;
    virtual void SetViewAttributeOrder(IQuilBase* item) = 0;
    virtual com::Ptr<IQuilBase> GetViewAttributeGroup() = 0;
    virtual void SetViewAttributeGroup(IQuilBase* item) = 0;
    virtual QString GetQuotedName() = 0;
    virtual QString GetQuotedNameFor(IUnknown* generator) = 0;
    // The table column at the end of the chain of sources; nil without a source (or on a chain
    // that returns to a column already passed).
    virtual com::Ptr<IPERAttribute> GetBaseAttribute() = 0;
};

struct IPERViewAttributeWrapper : virtual IQuilBase {
    ZMR_INTERFACE(
        "{7F29F957-E80C-5D9F-83FA-2F8DADE73ADC}") // the name-based GUID of "IPERViewAttributeWrapper"
    virtual com::Ptr<IPERViewAttribute> GetAttribute() = 0;
    virtual void SetAttribute(IPERViewAttribute* column) = 0;
};

struct IPERViewAttributeOrderBy : virtual IPERViewAttributeWrapper {
    ZMR_INTERFACE(
        "{15CE3B0B-3052-5E59-82A0-9E3FCA0CA112}") // the name-based GUID of "IPERViewAttributeOrderBy"
    virtual bool GetDescending() = 0;
    virtual void SetDescending(bool value) = 0;
};

struct IPERViewAttributeGroup : virtual IPERViewAttributeWrapper {
    ZMR_INTERFACE("{58554478-53AF-56B3-AE65-3F1166B50D70}") // the name-based GUID of "IPERViewAttributeGroup"
};

struct IPERView;

// O1 the source (a table or a view), O2 the view that selects from it.
struct IPERRelationView : virtual IQuilBase {
    ZMR_INTERFACE("{4B51214C-2EAF-5709-8F14-F1F994AC2CA2}") // the name-based GUID of "IPERRelationView"
    virtual com::Ptr<IPERView> GetView() = 0;
    virtual com::Ptr<IPERViewSource> GetSource() = 0;
    virtual QString GetAlias() = 0;
    virtual void SetAlias(const QString& text) = 0;
    virtual com::Ptr<IQuilList> GetViewAttributes() = 0;
};

struct IPERView : virtual IQuilBase {
    ZMR_INTERFACE("{B92C6725-E6BF-5D64-BA5B-E7DEBDB1CCAC}") // the name-based GUID of "IPERView"
    virtual QString GetSQL() = 0;
    virtual void SetSQL(const QString& text) = 0;
    virtual com::Ptr<IQuilList> GetTriggers() = 0;
    virtual com::Ptr<IPERSchema> GetSchema() = 0;
    virtual void SetSchema(IPERSchema* schema) = 0;
    // A user or a user group.
    virtual com::Ptr<IQuilBase> GetDbOwner() = 0;
    virtual void SetDbOwner(IQuilBase* owner) = 0;
    virtual com::Ptr<ICategory> GetCategory() = 0;
    virtual void SetCategory(ICategory* category) = 0;
    virtual com::Ptr<IQuilList> GetNoteLines() = 0;
    virtual bool GetGenerateSQLOnly() = 0;
    virtual void SetGenerateSQLOnly(bool value) = 0;
    virtual com::Ptr<IQuilList> GetRelationViews() = 0;
    virtual com::Ptr<IQuilList> GetViewAttributes() = 0;
    virtual com::Ptr<IQuilList> GetViewAttributesOrderBy() = 0;
    virtual bool HasCategory() = 0;
    // 16777215 without category.
    virtual std::int32_t GetCategoryColor() = 0;
    // The view selects from the other object, directly or through other views.
    virtual bool DependsOn(IQuilBase* other) = 0;
    virtual QString GetOrderByText() = 0;
    virtual void SetOrderByText(const QString& text) = 0;
    virtual com::Ptr<IQuilList> GetViewAttributesGroup() = 0;
    virtual QString GetGroupText() = 0;
    virtual void SetGroupText(const QString& text) = 0;
    virtual QString GetHavingText() = 0;
    virtual void SetHavingText(const QString& text) = 0;
    virtual QString GetWhereText() = 0;
    virtual void SetWhereText(const QString& text) = 0;
    virtual bool GetSelectInViewsAsText() = 0;
    virtual void SetSelectInViewsAsText(bool value) = 0;
    virtual bool GetDistinct() = 0;
    virtual void SetDistinct(bool value) = 0;
};

struct IPERMaterializedView : virtual IQuilBase {
    ZMR_INTERFACE("{120F874C-6B9D-58DC-BAF3-5C8ABFCFF2CA}") // the name-based GUID of "IPERMaterializedView"
    virtual QString GetSQL() = 0;
    virtual void SetSQL(const QString& text) = 0;
    // A user only.
    virtual com::Ptr<IQuilBase> GetDbOwner() = 0;
    virtual void SetDbOwner(IQuilBase* user) = 0;
    virtual com::Ptr<IPERSchema> GetSchema() = 0;
    virtual void SetSchema(IPERSchema* schema) = 0;
    virtual com::Ptr<IQuilList> GetNoteLines() = 0;
    virtual com::Ptr<ICategory> GetCategory() = 0;
    virtual void SetCategory(ICategory* category) = 0;
    virtual bool GetGenerateSQLOnly() = 0;
    virtual void SetGenerateSQLOnly(bool value) = 0;
    virtual bool HasCategory() = 0;
    virtual std::int32_t GetCategoryColor() = 0;
};
