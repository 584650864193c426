#pragma once
// Check constraints: a CHECK condition with its own SQL text or a rule whose text it takes. The
// three kinds belong to a table, a column or a domain and differ in the macros they offer. A
// domain's constraint is shown at each column of the domain through a proxy that knows the column.

#include "physical/PERBase.h"
#include "physical/PERDictionaryIntf.h"

// Script class "PERCheckConstraint" (script class name "Check Constraint").
class TPERCheckConstraintFactory : public TPERBaseFactory {
    ZMR_QUILAO_FACTORY(TPERCheckConstraintFactory, TPERBaseFactory, "PERCheckConstraint")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERCheckConstraintEntityFactory : public TPERCheckConstraintFactory {
    ZMR_QUILAO_FACTORY(TPERCheckConstraintEntityFactory, TPERCheckConstraintFactory,
                       "PERCheckConstraintEntity")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERCheckConstraintAttributeFactory : public TPERCheckConstraintFactory {
    ZMR_QUILAO_FACTORY(TPERCheckConstraintAttributeFactory, TPERCheckConstraintFactory,
                       "PERCheckConstraintAttribute")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERCheckConstraintDomainFactory : public TPERCheckConstraintFactory {
    ZMR_QUILAO_FACTORY(TPERCheckConstraintDomainFactory, TPERCheckConstraintFactory,
                       "PERCheckConstraintDomain")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERCheckConstraint : public TPERBase, public virtual IPERCheckConstraint {
public:
    TPERCheckConstraint(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERCheckConstraintFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERCheckConstraint); }
    std::int32_t GetObjectType() override { return PERObjectType::CheckConstraint; }
    QString GetObjectTypeName() override { return QStringLiteral("Check Constraint"); }
    QString GetDefaultObjectName() override { return QStringLiteral("CheckConstraint"); }
    bool IsRenameLogged() override { return true; }

    com::Ptr<IPERRule> GetRule() override;
    void SetRule(IPERRule* rule) override;
    QString GetSQL() override { return FSQL; }
    void SetSQL(const QString& text) override { FSQL = text; }
    QString GetAsText() override;
    QString GetAsText2(IUnknown*) override { return GetAsText(); }

    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    void AssignProperties(IQuilBase* source) override;
    void RestoreBackLinks() override;

    QString FSQL;

protected:
    void* GetInterface(const IID& iid) override;
    bool OffersCaptionNC() const override { return true; }
    bool OffersSQLProperties() const override { return true; }

    // The macros a kind adds after those of TPERBase: names and values by index from 0.
    virtual QStringList OwnMacroNames() const { return {}; }
    virtual QString OwnMacroValue(int index, IUnknown* generator);
    // The macros the kinds share by name: "AsText", "TableName", "ColumnName" and "TableFullName"
    // of the table and column given (either may be empty); empty for any other name.
    QString TableMacroValue(const QString& name, IQuilBase* table, IQuilBase* column, IUnknown* generator);

public:
    int GetMacroCount() override;
    void GetMacroName(int index, QString& name) override;
    QString GetMacroValue(int index, IUnknown* generator) override;
};

class TPERCheckConstraintEntity : public TPERCheckConstraint {
public:
    using TPERCheckConstraint::TPERCheckConstraint;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERCheckConstraintEntityFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERCheckConstraintEntity); }
    std::int32_t GetObjectType() override { return PERObjectType::CheckConstraintEntity; }
    QString GetObjectTypeName() override { return QStringLiteral("Check Constraint Entity"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyCheckConstraintEntity"); }

protected:
    QStringList OwnMacroNames() const override;
    QString OwnMacroValue(int index, IUnknown* generator) override;
};

class TPERCheckConstraintAttribute : public TPERCheckConstraint {
public:
    using TPERCheckConstraint::TPERCheckConstraint;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERCheckConstraintAttributeFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERCheckConstraintAttribute); }
    std::int32_t GetObjectType() override { return PERObjectType::CheckConstraintAttribute; }
    QString GetObjectTypeName() override { return QStringLiteral("Check Constraint Attribute"); }
    QString GetDefaultObjectName() override { return QStringLiteral("CheckConstraintA"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyCheckConstraintAttribute"); }

protected:
    QStringList OwnMacroNames() const override;
    QString OwnMacroValue(int index, IUnknown* generator) override;
};

class TPERCheckConstraintDomain : public TPERCheckConstraint {
public:
    using TPERCheckConstraint::TPERCheckConstraint;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERCheckConstraintDomainFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERCheckConstraintDomain); }
    std::int32_t GetObjectType() override { return PERObjectType::CheckConstraintDomain; }
    QString GetObjectTypeName() override { return QStringLiteral("Check Constraint Domain"); }
    QString GetDefaultObjectName() override { return QStringLiteral("CheckConstraintD"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyCheckConstraintDomain"); }

protected:
    QStringList OwnMacroNames() const override;
    QString OwnMacroValue(int index, IUnknown* generator) override;

    // The attribute through which the constraint is seen; empty outside proxies.
    com::Ptr<IQuilBase> FAttribute;
};

// A domain's constraint as one attribute sees it; never filed in a list, never saved.
class TPERCheckConstraintDomainProxy : public TPERCheckConstraintDomain,
                                       public virtual IPERCheckConstraintDomainProxy {
public:
    using TPERCheckConstraintDomain::TPERCheckConstraintDomain;
    std::int64_t GetInstanceSize() override { return sizeof(TPERCheckConstraintDomainProxy); }

    void SetAttribute(IQuilBase* attribute) override { FAttribute = attribute; }
    void SetDomain(IUnknown* domain) override;
    void SetCheckConstraint(IPERCheckConstraint* constraint) override { FSource = constraint; }
    // The current text of the domain's constraint, not the copy taken at creation.
    QString GetAsText() override;
    // A proxy is not the rule's constraint: it never files itself there.
    void RestoreBackLinks() override {}

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<IPERDomain> FDomain;
    com::Ptr<IPERCheckConstraint> FSource;
};

// The proxies of the domain's check constraints as the attribute sees them, in list order.
std::vector<com::Ptr<IQuilBase>> PERDomainCheckConstraintProxies(IQuilBase* attribute, IPERDomain* domain);

// Script class "PERDefault" (script class name "Default").
class TPERDefaultFactory : public TPERBaseFactory {
    ZMR_QUILAO_FACTORY(TPERDefaultFactory, TPERBaseFactory, "PERDefault")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// A named default value that attributes and domains refer to.
class TPERDefault : public TPERBase, public virtual IPERToDoItemsSupport, public virtual IPERDefault {
public:
    TPERDefault(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERDefaultFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERDefault); }
    std::int32_t GetObjectType() override { return PERObjectType::Default; }
    QString GetObjectTypeName() override { return QStringLiteral("Default"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Default"); }
    QString GetCodeFunctionName() override { return QStringLiteral("CodeDefault"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyDefault"); }
    bool IsRenameLogged() override { return true; }

    QString GetValue() override { return FValue; }
    void SetValue(const QString& text) override { FValue = text; }
    com::Ptr<IQuilList> GetAttributes() override { return FAttributes; }
    com::Ptr<IQuilList> GetDomains() override { return FDomains; }
    com::Ptr<IQuilList> GetToDoItems() override { return FToDoItems; }

    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    void CopyAllProperties(IQuilBase* source) override;
    void ClearReferenceLists() override;

    QString FValue;

protected:
    void* GetInterface(const IID& iid) override;
    bool OffersCaptionNC() const override { return true; }
    bool OffersSQLProperties() const override { return true; }

private:
    IQuilList* ListFor(IQuilBase* object);

    com::Ptr<IQuilList> FAttributes;
    com::Ptr<IQuilList> FDomains;
    com::Ptr<IQuilList> FToDoItems;
};

// Script class "PERRule" (script class name "Rule").
class TPERRuleFactory : public TPERBaseFactory {
    ZMR_QUILAO_FACTORY(TPERRuleFactory, TPERBaseFactory, "PERRule")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// A named check condition that check constraints take their text from.
class TPERRule : public TPERBase, public virtual IPERToDoItemsSupport, public virtual IPERRule {
public:
    TPERRule(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERRuleFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERRule); }
    std::int32_t GetObjectType() override { return PERObjectType::Rule; }
    QString GetObjectTypeName() override { return QStringLiteral("Rule"); }
    QString GetDefaultObjectName() override { return QStringLiteral("CheckRule"); }
    QString GetCodeFunctionName() override { return QStringLiteral("CodeRule"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyRule"); }
    bool IsRenameLogged() override { return true; }

    QString GetValue() override { return FValue; }
    void SetValue(const QString& text) override { FValue = text; }
    com::Ptr<IQuilList> GetCheckConstraints() override { return FCheckConstraints; }
    com::Ptr<IQuilList> GetToDoItems() override { return FToDoItems; }

    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    void CopyAllProperties(IQuilBase* source) override;
    void ClearReferenceLists() override;

    QString FValue;

protected:
    void* GetInterface(const IID& iid) override;
    bool OffersCaptionNC() const override { return true; }
    bool OffersSQLProperties() const override { return true; }

private:
    IQuilList* ListFor(IQuilBase* object);

    com::Ptr<IQuilList> FCheckConstraints;
    com::Ptr<IQuilList> FToDoItems;
};
