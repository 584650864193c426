#pragma once
// The valid-values object an owner keeps: the valid values of one kind, or none for the empty kind.

#include "model/ModelObject.h"
#include "model/validvalues/ValidValueIntf.h"

class TValidValuesFactory : public TModelObjectFactory {
    ZMR_QUILAO_FACTORY(TValidValuesFactory, TModelObjectFactory, "ValidValues")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TValidValuesIntFactory : public TValidValuesFactory {
    ZMR_QUILAO_FACTORY(TValidValuesIntFactory, TValidValuesFactory, "ValidValuesInt")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TValidValuesFloatFactory : public TValidValuesFactory {
    ZMR_QUILAO_FACTORY(TValidValuesFloatFactory, TValidValuesFactory, "ValidValuesFloat")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TValidValuesWStrFactory : public TValidValuesFactory {
    ZMR_QUILAO_FACTORY(TValidValuesWStrFactory, TValidValuesFactory, "ValidValuesWStr")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TValidValues : public TModelObject, public virtual IValidValues {
public:
    TValidValues(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TValidValuesFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TValidValues); }
    QString GetObjectTypeName() override { return QStringLiteral("Valid Values"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // The class of the kind's values; nil for the empty kind.
    virtual const TBaseClass* GetValueClass() = 0;

    std::int32_t GetCount() override { return FValidValues->GetCount(); }
    com::Ptr<IValidValue> GetValue(std::int32_t index) override;
    com::Ptr<IQuilList> GetValues() override { return FValidValues; }
    com::Ptr<IValidValue> CreateValue() override;
    std::int32_t GetValueObjectType() override = 0;
    QString GetText() override;

    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;
    // From valid values of the same kind: surplus values are deleted, the others assigned in order.
    void Assign(IQuilBase* source) override;

protected:
    void* GetInterface(const IID& iid) override;

    com::Ptr<IQuilList> FValidValues;
};

template <class Kind, class Factory, std::int32_t Type, std::int32_t ValueType>
class TValidValuesOf : public TValidValues {
public:
    using TValidValues::TValidValues;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override { return &Factory::StaticClass(); }
    std::int64_t GetInstanceSize() override { return sizeof(Kind); }
    std::int32_t GetObjectType() override { return Type; }
    const TBaseClass* GetClassType() override { return &BaseClassOf<Kind>(); }
    std::int32_t GetValueObjectType() override { return ValueType; }
};

class TValidValuesInt
    : public TValidValuesOf<TValidValuesInt, TValidValuesIntFactory, ValidValueObjectType::ValuesInt,
                            ValidValueObjectType::ValueInt> {
public:
    using TValidValuesOf::TValidValuesOf;
    QString GetObjectTypeName() override { return QStringLiteral("Valid Values Integer"); }
    const TBaseClass* GetValueClass() override;
};

class TValidValuesFloat
    : public TValidValuesOf<TValidValuesFloat, TValidValuesFloatFactory, ValidValueObjectType::ValuesFloat,
                            ValidValueObjectType::ValueFloat> {
public:
    using TValidValuesOf::TValidValuesOf;
    QString GetObjectTypeName() override { return QStringLiteral("Valid Values Float"); }
    const TBaseClass* GetValueClass() override;
};

class TValidValuesWStr
    : public TValidValuesOf<TValidValuesWStr, TValidValuesWStrFactory, ValidValueObjectType::ValuesWStr,
                            ValidValueObjectType::ValueWStr> {
public:
    using TValidValuesOf::TValidValuesOf;
    QString GetObjectTypeName() override { return QStringLiteral("Valid Values Widestring"); }
    const TBaseClass* GetValueClass() override;
};

// For owners whose data type has no valid values: it creates, files and announces nothing.
class TValidValuesNULL : public TValidValues {
public:
    using TValidValues::TValidValues;
    std::int64_t GetInstanceSize() override { return sizeof(TValidValuesNULL); }
    std::int32_t GetObjectType() override { return ValidValueObjectType::ValuesNULL; }
    const TBaseClass* GetClassType() override { return &BaseClassOf<TValidValuesNULL>(); }
    const TBaseClass* GetValueClass() override { return nullptr; }
    std::int32_t GetValueObjectType() override { return 0; }
};
