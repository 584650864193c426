#pragma once
// The range of a valid value: a lower and an upper bound, each applying only when its Required
// flag is set. The integer kind keeps 32-bit bounds, the float kind extended-precision ones.

#include "model/ModelObject.h"
#include "model/validvalues/ValidValueIntf.h"

// Script class "ValidValueRange": the Required flags.
class TValidValueRangeFactory : public TModelObjectFactory {
    ZMR_QUILAO_FACTORY(TValidValueRangeFactory, TModelObjectFactory, "ValidValueRange")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TValidValueRangeIntFactory : public TValidValueRangeFactory {
    ZMR_QUILAO_FACTORY(TValidValueRangeIntFactory, TValidValueRangeFactory, "ValidValueRangeInt")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TValidValueRangeFloatFactory : public TValidValueRangeFactory {
    ZMR_QUILAO_FACTORY(TValidValueRangeFloatFactory, TValidValueRangeFactory, "ValidValueRangeFloat")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TValidValueRange : public TModelObject, public virtual IValidValueRange {
public:
    using TModelObject::TModelObject;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TValidValueRangeFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TValidValueRange); }
    QString GetObjectTypeName() override { return QStringLiteral("Valid Value Range"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    QString GetText() override;
    bool GetRequiredValueMin() override { return FRequiredValueMin; }
    void SetRequiredValueMin(bool required) override { FRequiredValueMin = required; }
    bool GetRequiredValueMax() override { return FRequiredValueMax; }
    void SetRequiredValueMax(bool required) override { FRequiredValueMax = required; }
    QString GetMinText() override;
    void SetMinText(const QString& text) override;
    QString GetMaxText() override;
    void SetMaxText(const QString& text) override;

protected:
    void* GetInterface(const IID& iid) override;
    // The bound's text, and the parse of a text into the bound (false leaves the bound as it was).
    virtual QString BoundText(bool upper) = 0;
    virtual bool ParseBound(const QString& text, bool upper) = 0;

    bool FRequiredValueMin = false;
    bool FRequiredValueMax = false;
};

class TValidValueRangeInt : public TValidValueRange, public virtual IValidValueRangeInt {
public:
    using TValidValueRange::TValidValueRange;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TValidValueRangeIntFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TValidValueRangeInt); }
    std::int32_t GetObjectType() override { return ValidValueObjectType::RangeInt; }
    QString GetObjectTypeName() override { return QStringLiteral("Valid Value Range Integer"); }

    std::int32_t GetMin() override { return FMin; }
    void SetMin(std::int32_t value) override { FMin = value; }
    std::int32_t GetMax() override { return FMax; }
    void SetMax(std::int32_t value) override { FMax = value; }

protected:
    void* GetInterface(const IID& iid) override;
    QString BoundText(bool upper) override;
    bool ParseBound(const QString& text, bool upper) override;

    std::int32_t FMin = 0;
    std::int32_t FMax = 0;
};

class TValidValueRangeFloat : public TValidValueRange, public virtual IValidValueRangeFloat {
public:
    using TValidValueRange::TValidValueRange;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TValidValueRangeFloatFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TValidValueRangeFloat); }
    std::int32_t GetObjectType() override { return ValidValueObjectType::RangeFloat; }
    QString GetObjectTypeName() override { return QStringLiteral("Valid Value Range Float"); }

    long double GetMin() override { return FMin; }
    void SetMin(long double value) override { FMin = value; }
    long double GetMax() override { return FMax; }
    void SetMax(long double value) override { FMax = value; }

protected:
    void* GetInterface(const IID& iid) override;
    // The general form with up to 15 significant digits and the current locale's decimal separator.
    QString BoundText(bool upper) override;
    bool ParseBound(const QString& text, bool upper) override;

    long double FMin = 0;
    long double FMax = 0;
};
