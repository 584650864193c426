#pragma once
// A valid value: a range (owned-objects slot 0, nil for the wide-string kind) and an enumeration
// of items, RangeOn choosing which of the two applies.

#include "model/ModelObject.h"
#include "model/validvalues/ValidValueIntf.h"

class TValidValueFactory : public TModelObjectFactory {
    ZMR_QUILAO_FACTORY(TValidValueFactory, TModelObjectFactory, "ValidValue")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TValidValueIntFactory : public TValidValueFactory {
    ZMR_QUILAO_FACTORY(TValidValueIntFactory, TValidValueFactory, "ValidValueInt")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TValidValueFloatFactory : public TValidValueFactory {
    ZMR_QUILAO_FACTORY(TValidValueFloatFactory, TValidValueFactory, "ValidValueFloat")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TValidValueWStrFactory : public TValidValueFactory {
    ZMR_QUILAO_FACTORY(TValidValueWStrFactory, TValidValueFactory, "ValidValueWStr")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TValidValue : public TModelObject, public virtual IValidValue {
public:
    TValidValue(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TValidValueFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TValidValue); }
    QString GetObjectTypeName() override { return QStringLiteral("Valid Value"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // The classes of the kind's range and items; nil when the kind has none.
    virtual const TBaseClass* GetRangeClass() { return nullptr; }
    virtual const TBaseClass* GetEnumerationItemClass() { return nullptr; }

    bool GetRangeOn() override { return FRangeOn; }
    void SetRangeOn(bool on) override { FRangeOn = on; }
    com::Ptr<IValidValueRange> GetRange() override;
    void SetRange(IValidValueRange* range) override;
    com::Ptr<IQuilList> GetEnumeration() override { return FEnumeration; }
    QString GetText() override;
    bool SupportsRange() override { return GetRangeClass() != nullptr; }
    bool SupportsEnumeration() override { return true; }
    com::Ptr<IValidValueEnumerationItem> CreateEnumerationItem() override;
    std::int32_t GetRangeObjectType() override { return 0; }
    std::int32_t GetEnumerationItemObjectType() override { return 0; }
    com::Ptr<IValidValueRange> CreateRange() override;

    // Creates the kind's range or item; any other type yields nil.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    // Items join the enumeration, a range becomes the range; both are indexed in the model.
    void AddChildToList(IQuilBase* object) override;
    // From another valid value: RangeOn, the range's bounds and the items, position by position.
    // Items beyond the source's count leave the enumeration and the model's index.
    void Assign(IQuilBase* source) override;
    // New values start with a range whose bounds are not required.
    void InitNewObject() override;
    void BeforeChange(std::uint8_t kind) override;
    void Remove(IQuilBase* sender) override;

protected:
    void* GetInterface(const IID& iid) override;
    // Files a range read or copied in as the range.
    void ReplaceRange(IQuilBase* range);

    com::Ptr<IQuilList> FEnumeration;
    bool FRangeOn = false;
};

class TValidValueInt : public TValidValue {
public:
    using TValidValue::TValidValue;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TValidValueIntFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return ValidValueObjectType::ValueInt; }
    QString GetObjectTypeName() override { return QStringLiteral("Valid Value Integer"); }
    const TBaseClass* GetRangeClass() override;
    const TBaseClass* GetEnumerationItemClass() override;
    std::int32_t GetRangeObjectType() override { return ValidValueObjectType::RangeInt; }
    std::int32_t GetEnumerationItemObjectType() override { return ValidValueObjectType::ItemInt; }
};

class TValidValueFloat : public TValidValue {
public:
    using TValidValue::TValidValue;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TValidValueFloatFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return ValidValueObjectType::ValueFloat; }
    QString GetObjectTypeName() override { return QStringLiteral("Valid Value Float"); }
    const TBaseClass* GetRangeClass() override;
    const TBaseClass* GetEnumerationItemClass() override;
    std::int32_t GetRangeObjectType() override { return ValidValueObjectType::RangeFloat; }
    std::int32_t GetEnumerationItemObjectType() override { return ValidValueObjectType::ItemFloat; }
};

// No range: RangeOn is stored but always read as false.
class TValidValueWStr : public TValidValue {
public:
    using TValidValue::TValidValue;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TValidValueWStrFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return ValidValueObjectType::ValueWStr; }
    QString GetObjectTypeName() override { return QStringLiteral("Valid Value Widestring"); }
    bool GetRangeOn() override { return false; }
    const TBaseClass* GetEnumerationItemClass() override;
    std::int32_t GetEnumerationItemObjectType() override { return ValidValueObjectType::ItemWStr; }
};

// The model of owner's tree indexes child (index true) or forgets it; nothing outside a model.
void IndexInModel(IQuilBase* owner, IQuilBase* child, bool index);
// Appends child to list unless the list holds it already (temporary children are not filed on
// creation).
void KeepInList(IQuilList* list, IQuilBase* child);
