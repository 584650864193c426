#pragma once
// A view column (object type 2037): a column taken from a source (a table's column or another
// view's column, reached through one of the view's view relationships) or a free expression, with
// an optional alias; and the ORDER BY (2038) and GROUP BY (2039) items that each wrap one column.
// A column's name is computed from its alias, source and expression whenever it is asked.

#include "model/ModelBase.h"
#include "physical/PERBase.h"
#include "physical/PERReferences.h"
#include "physical/PERViewIntf.h"

#include <QSet>

// Script class "PERViewAttribute" (script class name "View Attribute").
class TPERViewAttributeFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TPERViewAttributeFactory, TBaseFactory, "PERViewAttribute")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERViewAttribute : public TModelBase,
                          public virtual IPERQuotedNameSupport,
                          public virtual IPERViewAttributeSource,
                          public virtual IPERViewAttribute,
                          public virtual IPERLoadRepair {
public:
    TPERViewAttribute(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERViewAttributeFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERViewAttribute); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    std::int32_t GetObjectType() override { return PERObjectType::ViewAttribute; }
    QString GetObjectTypeName() override { return QStringLiteral("View Attribute"); }
    QString GetDefaultObjectName() override { return QStringLiteral("ViewAttribute"); }
    virtual bool IsRenameLogged() { return true; }

    // The alias; else the source's name; else the expression; else the stored name.
    QString GetName() override;
    void SetName(const QString& name) override;

    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    void CloneInto(IQuilBase* target) override;
    // Files the column again with its view relationship and its source after loading.
    bool CheckValidity() override;
    void RepairAfterLoad() override { CheckValidity(); }

    // --- IPERQuotedNameSupport ---
    QString GetQuotedNameFor(IUnknown* generator) override;
    QString GetQuotedFullNameFor(IUnknown* generator) override;
    QString GetQuotedFullName() override;
    QString GetQuotedName() override;

    // --- IPERViewAttributeSource ---
    QString GetColumnName() override;
    com::Ptr<IQuilList> GetViewAttributes() override { return FViewAttributes; }

    // --- IPERViewAttribute ---
    com::Ptr<IPERViewAttributeSource> GetAttribute() override;
    void SetAttribute(IPERViewAttributeSource* source) override;
    com::Ptr<IPERRelationView> GetRelation() override;
    void SetRelation(IPERRelationView* relation) override;
    QString GetExpression() override { return FExpression; }
    void SetExpression(const QString& text) override { FExpression = text; }
    QString GetAlias() override { return FAlias; }
    void SetAlias(const QString& text) override { FAlias = text; }
    com::Ptr<IQuilBase> GetViewAttributeOrder() override;
    void SetViewAttributeOrder(IQuilBase* item) override;
    com::Ptr<IQuilBase> GetViewAttributeGroup() override;
    void SetViewAttributeGroup(IQuilBase* item) override;
    com::Ptr<IPERAttribute> GetBaseAttribute() override;

    // The walks along a chain of view columns; each column is passed once, so a chain that
    // returns to itself (a damaged file) ends instead of recursing for ever.
    QString NameVisiting(QSet<GUID>& visited);
    QString ColumnNameVisiting(QSet<GUID>& visited);

protected:
    void* GetInterface(const IID& iid) override;

private:
    QString FExpression;
    QString FAlias;
    com::Ptr<IQuilList> FViewAttributes;
};

// Positions of the column's single references.
namespace PERViewAttributeSlot {
constexpr int Attribute = 0;
constexpr int Relation = 1;
constexpr int Order = 2;
constexpr int Group = 3;
} // namespace PERViewAttributeSlot

// Script class "PERViewAttributeWrapper" (script class name "View Attribute Wrapper").
class TPERViewAttributeWrapperFactory : public TPERBaseFactory {
    ZMR_QUILAO_FACTORY(TPERViewAttributeWrapperFactory, TPERBaseFactory, "PERViewAttributeWrapper")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERViewAttributeWrapper : public TPERBase,
                                 public virtual IPERViewAttributeWrapper,
                                 public virtual IPERLoadRepair {
public:
    TPERViewAttributeWrapper(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERViewAttributeWrapperFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERViewAttributeWrapper); }
    QString GetObjectTypeName() override { return QStringLiteral("View Attribute Wrapper"); }

    // The column's name; empty without a column.
    QString GetName() override;
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    // The item goes with its column.
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    void AssignProperties(IQuilBase* source) override;
    // After loading: an item without a column is re-attached to the column of its view that names
    // it, or deleted; the column's position takes the item when it has none.
    bool CheckValidity() override;
    void RepairAfterLoad() override { CheckValidity(); }

    com::Ptr<IPERViewAttribute> GetAttribute() override;
    void SetAttribute(IPERViewAttribute* column) override;

protected:
    void* GetInterface(const IID& iid) override;
    // The column's position that names items of this kind.
    virtual int ColumnSlot() const = 0;
};

// Script class "PERViewAttributeOrderBy" (script class name "View Attribute Order By").
class TPERViewAttributeOrderByFactory : public TPERViewAttributeWrapperFactory {
    ZMR_QUILAO_FACTORY(TPERViewAttributeOrderByFactory, TPERViewAttributeWrapperFactory,
                       "PERViewAttributeOrderBy")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERViewAttributeOrderBy : public TPERViewAttributeWrapper, public virtual IPERViewAttributeOrderBy {
public:
    using TPERViewAttributeWrapper::TPERViewAttributeWrapper;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERViewAttributeOrderByFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERViewAttributeOrderBy); }
    std::int32_t GetObjectType() override { return PERObjectType::ViewAttributeOrderBy; }
    QString GetObjectTypeName() override { return QStringLiteral("View Attribute Order By"); }
    com::Ptr<IPERViewAttribute> GetAttribute() override { return TPERViewAttributeWrapper::GetAttribute(); }
    void SetAttribute(IPERViewAttribute* column) override { TPERViewAttributeWrapper::SetAttribute(column); }
    bool GetDescending() override { return FDescending; }
    void SetDescending(bool value) override { FDescending = value; }

protected:
    void* GetInterface(const IID& iid) override;
    int ColumnSlot() const override { return PERViewAttributeSlot::Order; }

private:
    bool FDescending = false;
};

// Script class "PERViewAttributeGroup" (script class name "View Attribute Group").
class TPERViewAttributeGroupFactory : public TPERViewAttributeWrapperFactory {
    ZMR_QUILAO_FACTORY(TPERViewAttributeGroupFactory, TPERViewAttributeWrapperFactory,
                       "PERViewAttributeGroup")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERViewAttributeGroup : public TPERViewAttributeWrapper, public virtual IPERViewAttributeGroup {
public:
    using TPERViewAttributeWrapper::TPERViewAttributeWrapper;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERViewAttributeGroupFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERViewAttributeGroup); }
    std::int32_t GetObjectType() override { return PERObjectType::ViewAttributeGroup; }
    QString GetObjectTypeName() override { return QStringLiteral("View Attribute Group"); }
    // The name of the column's source (the alias is not used); the column's name without a source.
    QString GetName() override;
    com::Ptr<IPERViewAttribute> GetAttribute() override { return TPERViewAttributeWrapper::GetAttribute(); }
    void SetAttribute(IPERViewAttribute* column) override { TPERViewAttributeWrapper::SetAttribute(column); }

protected:
    void* GetInterface(const IID& iid) override;
    int ColumnSlot() const override { return PERViewAttributeSlot::Group; }
};
