#pragma once
// An extended property: a named text value attached to a physical object, of a kind (object type
// 2042) that a database definition's package declares.

#include "physical/PERBase.h"

// Script class "PERExtendedProperty" (script class name "Extended Property").
class TPERExtendedPropertyFactory : public TPERBaseFactory {
    ZMR_QUILAO_FACTORY(TPERExtendedPropertyFactory, TPERBaseFactory, "PERExtendedProperty")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERExtendedProperty : public TPERBase, public virtual IPERExtendedProperty {
public:
    using TPERBase::TPERBase;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERExtendedPropertyFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERExtendedProperty); }
    std::int32_t GetObjectType() override { return PERObjectType::ExtendedProperty; }
    QString GetObjectTypeName() override { return QStringLiteral("Extended Property"); }

    QString GetValue() override { return FValue; }
    void SetValue(const QString& value) override { FValue = value; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    QString FValue;
};
