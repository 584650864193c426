#pragma once
// The attributes (3011) and data types (3009) of a metamodel. An attribute is a named numeric flag
// that properties, methods and association ends link ("cp_store", "cp_list" ...); every metamodel
// holds the same 57 built-in ones under fixed ids. A data type names the type of a property, a
// method's result or a parameter; the model definition holds the 12 built-in ones.

#include "metamodel/MDBase.h"

#include <cstdint>
#include <span>

// Script class "MDAttribute".
class TMDAttributeFactory : public TMDBaseFactory {
    ZMR_QUILAO_FACTORY(TMDAttributeFactory, TMDBaseFactory, "MDAttribute")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TMDAttribute : public TMDBase, public virtual IMDAttribute {
public:
    TMDAttribute(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TMDAttributeFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TMDAttribute); }
    std::int32_t GetObjectType() override { return MDObjectType::Attribute; }
    QString GetObjectTypeName() override { return QStringLiteral("Attribute"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyAttribute"); }
    // Associations, properties and methods go into their back-reference lists; others are ignored.
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;

    QByteArray GetConstantName() override { return FConstantName; }
    void SetConstantName(const QByteArray& value) override { FConstantName = value; }
    std::int32_t GetConstantValue() override { return FConstantValue; }
    void SetConstantValue(std::int32_t value) override { FConstantValue = value; }
    com::Ptr<IQuilList> GetProperties() override { return FProperties; }
    com::Ptr<IQuilList> GetMethods() { return FMethods; }
    com::Ptr<IQuilList> GetAssociations() { return FAssociations; }
    QByteArray GetNotes() override { return FNotes; }
    void SetNotes(const QByteArray& value) override { FNotes = value; }
    QByteArray GetDescription() override { return FDescription; }
    void SetDescription(const QByteArray& value) override { FDescription = value; }
    std::uint8_t GetVisibility() override { return FVisibility; }
    void SetVisibility(std::uint8_t value) override { FVisibility = value; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    QByteArray FConstantName;
    std::int32_t FConstantValue = 0;
    com::Ptr<IQuilList> FProperties;
    com::Ptr<IQuilList> FMethods;
    com::Ptr<IQuilList> FAssociations;
    QByteArray FDescription;
    QByteArray FNotes;
    std::uint8_t FVisibility = 0;
};

// Script class "MDDataType": the members of "MDBase" only.
class TMDDataTypeFactory : public TMDBaseFactory {
    ZMR_QUILAO_FACTORY(TMDDataTypeFactory, TMDBaseFactory, "MDDataType")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TMDDataType : public TMDBase, public virtual IMDDataType {
public:
    using TMDBase::TMDBase;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TMDDataTypeFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TMDDataType); }
    std::int32_t GetObjectType() override { return MDObjectType::DataType; }
    QString GetObjectTypeName() override { return QStringLiteral("Data Type"); }

    QByteArray GetConstantName() override { return FConstantName; }
    void SetConstantName(const QByteArray& value) override { FConstantName = value; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    QByteArray FConstantName;
};

// One built-in attribute: value, constant name, name, visibility, id, description (UTF-8).
struct TMDBuiltInAttribute {
    std::int32_t Value;
    const char* ConstantName;
    const char* Name;
    std::uint8_t Visibility;
    const char* Id;
    const char* Description;
};
// The 57 built-in attributes in creation order.
std::span<const TMDBuiltInAttribute> MDBuiltInAttributes();

struct TMDBuiltInDataType {
    const char* Name;
    const char* ConstantName;
    const char* Id;
};
// The 12 built-in data types in creation order; the first is the default.
std::span<const TMDBuiltInDataType> MDBuiltInDataTypes();

// The first attribute of the list whose constant value is value; nil when none.
com::Ptr<IMDAttribute> FindAttributeByValue(IQuilList* attributes, std::int32_t value);
