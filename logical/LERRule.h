#pragma once
// A rule of the logical model (object type 4008): a named code text, bound to attributes by rule
// items and to domains by domain rule items, which it lists. Removing the rule removes its items.

#include "logical/LERBase.h"
#include "model/Category.h"

// Script class "LERRule", caption "Rule".
class TLERRuleFactory : public TLERBaseFactory {
    ZMR_QUILAO_FACTORY(TLERRuleFactory, TLERBaseFactory, "LERRule")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TLERRule : public TLERBase2, public virtual ILERRule, public virtual IToDoItemsHolder {
public:
    TLERRule(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLERRuleFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLERRule); }
    std::int32_t GetObjectType() override { return LERObjectType::Rule; }
    QString GetObjectTypeName() override { return QStringLiteral("Rule"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Rule"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyRule"); }

    // To-do items and the two kinds of items; other objects are ignored.
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    void CopyAllProperties(IQuilBase* source) override;
    // One undo step with the items that go with it.
    void Remove(IQuilBase* sender) override;

    QString GetCode() override { return FCode; }
    void SetCode(const QString& code) override { FCode = code; }
    com::Ptr<IQuilList> GetRuleItems() override { return FRuleItems; }
    com::Ptr<IQuilList> GetDomainRuleItems() override { return FDomainRuleItems; }
    com::Ptr<IQuilList> GetToDoItems() override { return FToDoItems; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    // The lists that take linked objects, by object type.
    std::vector<TTypedList> LinkedLists();

    com::Ptr<IQuilList> FRuleItems;
    com::Ptr<IQuilList> FDomainRuleItems;
    com::Ptr<IQuilList> FToDoItems;
    QString FCode;
};
