#include "model/validvalues/ValidValueRange.h"

#include "model/validvalues/ValidValueText.h"
#include "scripting/InvalidCast.h"
#include "scripting/MemberAccessors.h"

// ---- TValidValueRange ---------------------------------------------------------------------------

void* TValidValueRange::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IValidValueRange>(this, iid)) return p;
    return TModelObject::GetInterface(iid);
}

QString TValidValueRange::GetText()
{
    if (FRequiredValueMin && FRequiredValueMax)
        return QStringLiteral("[%1; %2]").arg(GetMinText(), GetMaxText());
    if (FRequiredValueMin) return QStringLiteral("[%1; HIGH]").arg(GetMinText());
    if (FRequiredValueMax) return QStringLiteral("[LOW; %1]").arg(GetMaxText());
    return QString();
}

QString TValidValueRange::GetMinText()
{
    return FRequiredValueMin ? BoundText(false) : QString();
}

void TValidValueRange::SetMinText(const QString& text)
{
    FRequiredValueMin = ParseBound(text, false);
}

QString TValidValueRange::GetMaxText()
{
    return FRequiredValueMax ? BoundText(true) : QString();
}

void TValidValueRange::SetMaxText(const QString& text)
{
    FRequiredValueMax = ParseBound(text, true);
}

// ---- TValidValueRangeInt ------------------------------------------------------------------------

void* TValidValueRangeInt::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IValidValueRangeInt>(this, iid)) return p;
    return TValidValueRange::GetInterface(iid);
}

QString TValidValueRangeInt::BoundText(bool upper)
{
    return QString::number(upper ? FMax : FMin);
}

bool TValidValueRangeInt::ParseBound(const QString& text, bool upper)
{
    bool ok = false;
    const std::int32_t value = text.trimmed().toInt(&ok);
    if (ok) (upper ? FMax : FMin) = value;
    return ok;
}

// ---- TValidValueRangeFloat ----------------------------------------------------------------------

void* TValidValueRangeFloat::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IValidValueRangeFloat>(this, iid)) return p;
    return TValidValueRange::GetInterface(iid);
}

QString TValidValueRangeFloat::BoundText(bool upper)
{
    return LocaleFloatText(static_cast<double>(upper ? FMax : FMin));
}

bool TValidValueRangeFloat::ParseBound(const QString& text, bool upper)
{
    double value = 0;
    if (!ParseLocaleFloat(text, value)) return false;
    (upper ? FMax : FMin) = value;
    return true;
}

// ---- script members -----------------------------------------------------------------------------

// Every bound and flag carries cp_store, so ranges are saved and copied with their values.
void TValidValueRangeFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Valid Value Range"));
    using T = IValidValueRange;
    r.Property("RequiredValueMax", "{7A74FB72-5753-4F52-BE37-EEFC18C53094}", Boolean,
               &BooleanGetter<&T::GetRequiredValueMax>, &BooleanSetter<&T::SetRequiredValueMax>)
        .Caption("Required Value Max")
        .Attributes({cp_store});
    r.Property("RequiredValueMin", "{398D37CA-2141-4BB0-8C41-97FC8001819B}", Boolean,
               &BooleanGetter<&T::GetRequiredValueMin>, &BooleanSetter<&T::SetRequiredValueMin>)
        .Caption("Required Value Min")
        .Attributes({cp_store});
}

void TValidValueRangeIntFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Valid Value Range Integer"));
    r.Property(
         "Min", "{E1AEBE16-63B0-4BD1-BCF2-BBD57CA24DB7}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(CheckedCast<IValidValueRangeInt>(object).GetMin());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CheckedCast<IValidValueRangeInt>(object).SetMin(VariantInteger(value));
         })
        .Attributes({cp_store});
    r.Property(
         "Max", "{8E550647-A770-4D96-9C81-E95150EAF3E2}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(CheckedCast<IValidValueRangeInt>(object).GetMax());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CheckedCast<IValidValueRangeInt>(object).SetMax(VariantInteger(value));
         })
        .Attributes({cp_store});
}

void TValidValueRangeFloatFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Valid Value Range Float"));
    r.Property(
         "Min", "{91DBC20C-88BA-4C13-9B65-7EC888E152FF}", Real,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = RealVariant(static_cast<double>(CheckedCast<IValidValueRangeFloat>(object).GetMin()));
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CheckedCast<IValidValueRangeFloat>(object).SetMin(VariantReal(value));
         })
        .Attributes({cp_store});
    r.Property(
         "Max", "{1FDDBB6F-C7BE-440C-98F8-B770AC4C5250}", Real,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = RealVariant(static_cast<double>(CheckedCast<IValidValueRangeFloat>(object).GetMax()));
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CheckedCast<IValidValueRangeFloat>(object).SetMax(VariantReal(value));
         })
        .Attributes({cp_store});
}
