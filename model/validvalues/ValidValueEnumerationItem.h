#pragma once
// The literals of a valid value's enumeration: an integer, a float or a wide-string value each.

#include "model/ModelObject.h"
#include "model/validvalues/ValidValueIntf.h"

class TValidValueEnumerationItemFactory : public TModelObjectFactory {
    ZMR_QUILAO_FACTORY(TValidValueEnumerationItemFactory, TModelObjectFactory, "ValidValueEnumerationItem")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TValidValueEnumerationItemIntFactory : public TValidValueEnumerationItemFactory {
    ZMR_QUILAO_FACTORY(TValidValueEnumerationItemIntFactory, TValidValueEnumerationItemFactory,
                       "ValidValueEnumerationItemInt")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TValidValueEnumerationItemFloatFactory : public TValidValueEnumerationItemFactory {
    ZMR_QUILAO_FACTORY(TValidValueEnumerationItemFloatFactory, TValidValueEnumerationItemFactory,
                       "ValidValueEnumerationItemFloat")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TValidValueEnumerationItemWstrFactory : public TValidValueEnumerationItemFactory {
    ZMR_QUILAO_FACTORY(TValidValueEnumerationItemWstrFactory, TValidValueEnumerationItemFactory,
                       "ValidValueEnumerationItemWstr")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TValidValueEnumerationItem : public TModelObject, public virtual IValidValueEnumerationItem {
public:
    using TModelObject::TModelObject;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TValidValueEnumerationItemFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TValidValueEnumerationItem); }
    QString GetObjectTypeName() override { return QStringLiteral("Valid Value Enumeration Item"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    QString GetText() override { return QStringLiteral("-- None --"); }
    std::int32_t GetValueKind() override { return ValidValueKind::Text; }

protected:
    void* GetInterface(const IID& iid) override;
};

class TValidValueEnumerationItemInt : public TValidValueEnumerationItem,
                                      public virtual IValidValueEnumerationItemInt {
public:
    using TValidValueEnumerationItem::TValidValueEnumerationItem;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TValidValueEnumerationItemIntFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TValidValueEnumerationItemInt); }
    std::int32_t GetObjectType() override { return ValidValueObjectType::ItemInt; }
    QString GetObjectTypeName() override { return QStringLiteral("Valid Value Enumeration Item Integer"); }

    QString GetText() override { return QString::number(FValue); }
    std::int32_t GetValueKind() override { return ValidValueKind::Integer; }
    QuilAOVariant GetValue() override;
    void SetValue(const QuilAOVariant& value) override;
    std::int32_t GetIntValue() override { return FValue; }
    void SetIntValue(std::int32_t value) override { FValue = value; }

protected:
    void* GetInterface(const IID& iid) override;

    std::int32_t FValue = 0;
};

class TValidValueEnumerationItemFloat : public TValidValueEnumerationItem,
                                        public virtual IValidValueEnumerationItemFloat {
public:
    using TValidValueEnumerationItem::TValidValueEnumerationItem;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TValidValueEnumerationItemFloatFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TValidValueEnumerationItemFloat); }
    std::int32_t GetObjectType() override { return ValidValueObjectType::ItemFloat; }
    QString GetObjectTypeName() override { return QStringLiteral("Valid Value Enumeration Item Float"); }

    // Always with a full stop, whatever the locale.
    QString GetText() override;
    std::int32_t GetValueKind() override { return ValidValueKind::Float; }
    QuilAOVariant GetValue() override;
    void SetValue(const QuilAOVariant& value) override;
    double GetFloatValue() override { return FValue; }
    void SetFloatValue(double value) override { FValue = value; }

protected:
    void* GetInterface(const IID& iid) override;

    double FValue = 0;
};

class TValidValueEnumerationItemWStr : public TValidValueEnumerationItem,
                                       public virtual IValidValueEnumerationItemWStr {
public:
    using TValidValueEnumerationItem::TValidValueEnumerationItem;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TValidValueEnumerationItemWstrFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TValidValueEnumerationItemWStr); }
    std::int32_t GetObjectType() override { return ValidValueObjectType::ItemWStr; }
    QString GetObjectTypeName() override { return QStringLiteral("Valid Value Enumeration Item Widestring"); }

    // The value in double quotes as it is (for display; SQL text goes through ValidValueSqlLiteral).
    QString GetText() override { return QLatin1Char('"') + FValue + QLatin1Char('"'); }
    QuilAOVariant GetValue() override;
    void SetValue(const QuilAOVariant& value) override;
    QString GetWStrValue() override { return FValue; }
    void SetWStrValue(const QString& value) override { FValue = value; }

protected:
    void* GetInterface(const IID& iid) override;

    QString FValue;
};

// The item's value as an SQL literal: numbers with a full stop, texts in single quotes with every
// single quote doubled. Whatever builds SQL text from valid values goes through it.
QString ValidValueSqlLiteral(IValidValueEnumerationItem* item);
