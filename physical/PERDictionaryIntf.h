#pragma once
// The faces of the objects a physical model shares among its columns: domains, dictionary types,
// defaults, rules and check constraints.

#include "physical/PERIntf.h"

#include <QString>

struct IPERDictType;
struct IPERDefault;
struct IPERRule;

// Data-type text flags: 1 the object's own name, 2 the foreign-key form of the type.
namespace PERDataTypeTextFlag {
constexpr std::int32_t OwnName = 1;
constexpr std::int32_t ForeignKey = 2;
} // namespace PERDataTypeTextFlag

struct IPERDomain : virtual IQuilBase {
    ZMR_INTERFACE("{62515096-46AB-4F75-AC9C-FDC041901E20}")
    virtual com::Ptr<IPERDataType> GetDataType() = 0;
    // Stores the platform data type only (IPERDataTypeOwnerItem.SetDataType also clears the
    // competing types); the object is taken as IPERDataType.
    virtual void SetDataType(IQuilBase* type) = 0;
    virtual com::Ptr<IPERDictType> GetDictType() = 0;
    virtual void SetDictType(IPERDictType* type) = 0;
    virtual com::Ptr<IPERUserDataType> GetUserDataType() = 0;
    virtual void SetUserDataType(IPERUserDataType* type) = 0;
    virtual com::Ptr<IQuilList> GetAttributes() = 0;
    virtual com::Ptr<IQuilList> GetCheckConstraints() = 0;
    // The platform data type, else the user data type, else the dictionary type; nil.
    virtual com::Ptr<IQuilBase> GetTypeObject() = 0;
    virtual QString GetDataTypeParam1() = 0;
    virtual void SetDataTypeParam1(const QString& text) = 0;
    virtual QString GetDataTypeParam2() = 0;
    virtual void SetDataTypeParam2(const QString& text) = 0;
    virtual com::Ptr<IPERDefault> GetDefault() = 0;
    virtual void SetDefault(IPERDefault* value) = 0;
    virtual QString GetDefaultValue() = 0;
    virtual void SetDefaultValue(const QString& text) = 0;
    virtual QString GetDefaultValueAsText() = 0;
    // The display text; empty when the domain rests on no type.
    virtual QString GetDataTypeText(std::int32_t flags) = 0;
    // The text a generated column of this domain carries; empty without a type.
    virtual QString GetDataTypeAsText(IUnknown* generator, bool useFkMigration) = 0;
    virtual bool IsDefaultEmpty() = 0;
};

struct IPERDictType : virtual IQuilBase {
    ZMR_INTERFACE("{42883942-C384-466B-8BF0-B57DFC079CEA}")
    virtual void SetDataType(IPERDataType* type) = 0;
    virtual com::Ptr<IPERDataType> GetDataType() = 0;
    virtual void SetUserDataType(IPERUserDataType* type) = 0;
    virtual com::Ptr<IPERUserDataType> GetUserDataType() = 0;
    virtual com::Ptr<IQuilList> GetAttributes() = 0;
    virtual com::Ptr<IQuilList> GetDomains() = 0;
    virtual QString GetDataTypeParam1() = 0;
    virtual void SetDataTypeParam1(const QString& text) = 0;
    virtual QString GetDataTypeParam2() = 0;
    virtual void SetDataTypeParam2(const QString& text) = 0;
    // The display text; empty when the dictionary type rests on no type.
    virtual QString GetDataTypeText(std::int32_t flags) = 0;
    virtual QString GetDataTypeAsText(IUnknown* generator, bool useFkMigration) = 0;
    virtual bool HasDataType() = 0;
    virtual bool HasUserDataType() = 0;
    // The platform data type, else the user data type; nil.
    virtual com::Ptr<IQuilBase> GetTypeObject() = 0;
};

struct IPERDefault : virtual IQuilBase {
    ZMR_INTERFACE("{087FF8D3-8D10-4D99-B586-0F0FAAA6686D}")
    virtual QString GetValue() = 0;
    virtual void SetValue(const QString& text) = 0;
    virtual com::Ptr<IQuilList> GetAttributes() = 0;
    virtual com::Ptr<IQuilList> GetDomains() = 0;
};

struct IPERRule : virtual IQuilBase {
    ZMR_INTERFACE("{F5F849A6-7126-5C5F-AFD2-7AC1CF7DF168}") // the name-based GUID of "IPERRule"
    virtual QString GetValue() = 0;
    virtual void SetValue(const QString& text) = 0;
    virtual com::Ptr<IQuilList> GetCheckConstraints() = 0;
};

struct IPERCheckConstraint : virtual IQuilBase {
    ZMR_INTERFACE("{A597B9A3-43E5-455C-9167-2CB14E2C8BE5}")
    virtual com::Ptr<IPERRule> GetRule() = 0;
    virtual void SetRule(IPERRule* rule) = 0;
    virtual QString GetSQL() = 0;
    virtual void SetSQL(const QString& text) = 0;
    // The rule's text when a rule is set, else the constraint's own SQL.
    virtual QString GetAsText() = 0;
    virtual QString GetAsText2(IUnknown* generator) = 0;
};

// A domain's check constraint as one attribute of the domain sees it.
struct IPERCheckConstraintDomainProxy : virtual IUnknown {
    ZMR_INTERFACE("{85C0EE0A-71A5-4B80-9D09-622ABD8B265D}")
    virtual void SetAttribute(IQuilBase* attribute) = 0;
    virtual void SetDomain(IUnknown* domain) = 0;
    virtual void SetCheckConstraint(IPERCheckConstraint* constraint) = 0;
};
