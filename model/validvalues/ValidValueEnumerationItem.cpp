#include "model/validvalues/ValidValueEnumerationItem.h"

#include "model/validvalues/ValidValueText.h"
#include "scripting/InvalidCast.h"

namespace {

} // namespace

void* TValidValueEnumerationItem::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IValidValueEnumerationItem>(this, iid)) return p;
    return TModelObject::GetInterface(iid);
}

void* TValidValueEnumerationItemInt::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IValidValueEnumerationItemInt>(this, iid)) return p;
    return TValidValueEnumerationItem::GetInterface(iid);
}

QuilAOVariant TValidValueEnumerationItemInt::GetValue()
{
    return QuilAOIntegerValue(FValue);
}

void TValidValueEnumerationItemInt::SetValue(const QuilAOVariant& value)
{
    FValue = VariantInteger(value);
}

void* TValidValueEnumerationItemFloat::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IValidValueEnumerationItemFloat>(this, iid)) return p;
    return TValidValueEnumerationItem::GetInterface(iid);
}

QString TValidValueEnumerationItemFloat::GetText()
{
    return PlainFloatText(FValue);
}

QuilAOVariant TValidValueEnumerationItemFloat::GetValue()
{
    return RealVariant(FValue);
}

void TValidValueEnumerationItemFloat::SetValue(const QuilAOVariant& value)
{
    FValue = VariantReal(value);
}

void* TValidValueEnumerationItemWStr::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IValidValueEnumerationItemWStr>(this, iid)) return p;
    return TValidValueEnumerationItem::GetInterface(iid);
}

QuilAOVariant TValidValueEnumerationItemWStr::GetValue()
{
    return QuilAOWideStringValue(FValue);
}

void TValidValueEnumerationItemWStr::SetValue(const QuilAOVariant& value)
{
    FValue = QuilAOVariantText(value);
}

QString ValidValueSqlLiteral(IValidValueEnumerationItem* item)
{
    if (!item) return QString();
    if (const auto text = com::Query<IValidValueEnumerationItemWStr>(item))
        return SqlStringLiteral(text->GetWStrValue());
    if (const auto number = com::Query<IValidValueEnumerationItemFloat>(item))
        return PlainFloatText(number->GetFloatValue());
    if (const auto number = com::Query<IValidValueEnumerationItemInt>(item))
        return QString::number(number->GetIntValue());
    return QString();
}

// ---- script members -----------------------------------------------------------------------------

namespace {

// The typed Value member of an item kind: the item's variant accessors do the conversion.
void GetItemValue(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = CheckedCast<IValidValueEnumerationItem>(object).GetValue();
}

void SetItemValue(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    CheckedCast<IValidValueEnumerationItem>(object).SetValue(value);
}

void RegisterValue(TQuilAOFactory* target, bool inherited, const QString& caption, const char* guid,
                   std::uint8_t dataType)
{
    TQuilAOMemberRegistrar r(target, inherited, caption);
    r.Property("Value", guid, dataType, &GetItemValue, &SetItemValue).Attributes({cp_store, cp_editable});
}

} // namespace

void TValidValueEnumerationItemFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Valid Value Enumeration Item"));
}

void TValidValueEnumerationItemIntFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    RegisterValue(target, inherited, QStringLiteral("Valid Value Enumeration Item Integer"),
                  "{168E303F-D722-4678-AD38-E13615CA5561}", QuilAOType::Integer);
}

void TValidValueEnumerationItemFloatFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    RegisterValue(target, inherited, QStringLiteral("Valid Value Enumeration Item Float"),
                  "{49B33452-B088-45C4-B6FC-995CA0BB5E7C}", QuilAOType::Real);
}

void TValidValueEnumerationItemWstrFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    RegisterValue(target, inherited, QStringLiteral("Valid Value Enumeration Item Widestring"),
                  "{71B1E5DB-DCCC-4093-A1ED-37235AA8A1BB}", QuilAOType::WideString);
}
