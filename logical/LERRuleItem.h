#pragma once
// The bindings of a rule: a rule item (4015) binds it to an attribute, which owns the item; a domain
// rule item (4016) binds it to a domain, which owns the item. An item refers to its rule, shows the
// rule's name and goes away when the rule does; unlinking the rule from a rule item removes the
// item too, while a domain rule item stays without a rule.

#include "logical/LERBase.h"

class TLERRuleItemBase : public TLERBase, public virtual IQuilWrapper, public virtual ILERRuleItem {
public:
    TLERRuleItemBase(IQuilBase* owner, const QByteArray& scriptClassName);
    std::int64_t GetInstanceSize() override { return sizeof(TLERRuleItemBase); }

    // The rule's name; empty without a rule.
    QString GetName() override;
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    // The rule going away removes the item.
    void UnlinkObject(IQuilBase* object) override;

    com::Ptr<ILERRule> GetRule() override;
    void SetRule(ILERRule* rule) override;
    com::Ptr<IQuilBase> GetWrapped() override;
    void SetWrapped(IQuilBase* object) override;

protected:
    void* GetInterface(const IID& iid) override;
    // Whether unlinking the rule removes the item.
    virtual bool GoesWithoutRule() const = 0;
};

// Script class "LERRuleItem", caption "Rule Item".
class TLERRuleItemFactory : public TLERBaseFactory {
    ZMR_QUILAO_FACTORY(TLERRuleItemFactory, TLERBaseFactory, "LERRuleItem")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TLERRuleItem : public TLERRuleItemBase {
public:
    using TLERRuleItemBase::TLERRuleItemBase;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLERRuleItemFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLERRuleItem); }
    std::int32_t GetObjectType() override { return LERObjectType::RuleItem; }
    QString GetObjectTypeName() override { return QStringLiteral("Rule Item"); }

protected:
    bool GoesWithoutRule() const override { return true; }
};

// Script class "LERDomainRuleItem", caption "Domain Rule Item".
class TLERDomainRuleItemFactory : public TLERBaseFactory {
    ZMR_QUILAO_FACTORY(TLERDomainRuleItemFactory, TLERBaseFactory, "LERDomainRuleItem")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TLERDomainRuleItem : public TLERRuleItemBase {
public:
    using TLERRuleItemBase::TLERRuleItemBase;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLERDomainRuleItemFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLERDomainRuleItem); }
    std::int32_t GetObjectType() override { return LERObjectType::DomainRuleItem; }
    QString GetObjectTypeName() override { return QStringLiteral("Domain Rule Item"); }

protected:
    bool GoesWithoutRule() const override { return false; }
};

// The "OnlyLogical" and "Name" overrides of the logical items and links: the handlers of the base
// factories without attributes, so the values are neither stored nor shown in the inspector.
void RegisterOnlyLogicalOverride(TQuilAOMemberRegistrar& r, const char* guid);
void RegisterNameOverride(TQuilAOMemberRegistrar& r, const char* guid);
