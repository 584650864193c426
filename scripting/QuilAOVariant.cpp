#include "scripting/QuilAOVariant.h"

#include "core/DateTools.h"
#include "core/QuilException.h"
#include "platform/rtl/CodePage.h"
#include "scripting/ArgumentMarshalling.h"

#include <cmath>

namespace {

struct TypeEntry {
    std::uint8_t code;
    const char* name;    // nullptr: the code has no name
    const char* text;    // lower-case text of messages
    bool readableByName; // a declared parameter type may name it
};

constexpr TypeEntry kTypes[] = {
    {QuilAOType::Empty, nullptr, "unknown", false},
    {QuilAOType::Null, "Null", "NULL", true},
    {QuilAOType::Integer, "Integer", "integer", true},
    {QuilAOType::Real, "Real", "real", true},
    {QuilAOType::Date, "Date", "date", true},
    {QuilAOType::String, "String", "string", true},
    {QuilAOType::Boolean, "Boolean", "boolean", true},
    {QuilAOType::Dispatch, "Dispatch", "dispatch", true},
    {QuilAOType::Unknown, nullptr, "unknown", false},
    {QuilAOType::Variant, "Variant", "variant", true},
    {QuilAOType::List, "List", "list", false},
    {QuilAOType::WideString, "WideString", "widestring", true},
};

const TypeEntry* FindType(int code)
{
    for (const TypeEntry& t : kTypes)
        if (t.code == code) return &t;
    return nullptr;
}

// A text both ways: the wide text as given and its 8-bit form in the system code page.
void SetBothTexts(QuilAOVariant& value, const QString& text)
{
    value.WideValue = text;
    value.AnsiValue = rtl::ToAnsi(text);
}

} // namespace

void ResetQuilAOVariant(QuilAOVariant& value)
{
    value.Type = QuilAOType::Unknown;
    value.AnsiValue.clear();
    value.WideValue.clear();
    value.DispatchValue.reset();
    value.ListValue.reset();
    value.IntValue = 0;
    value.FloatValue = 0;
}

void ClearVariant(QuilAOVariant& value)
{
    value.Type = QuilAOType::Empty;
    value.IntValue = 0;
    value.AnsiValue.clear();
    value.DispatchValue.reset();
}

bool QuilAOVariantEquals(const QuilAOVariant& a, const QuilAOVariant& b)
{
    if (a.Type != b.Type) return false;
    switch (a.Type) {
    case QuilAOType::Empty:
    case QuilAOType::Null:
        return true;
    case QuilAOType::Integer:
        return a.IntValue == b.IntValue;
    case QuilAOType::Real:
    case QuilAOType::Date:
        // Two NaNs stand for the same (missing) value; a NaN and a number differ.
        return a.FloatValue == b.FloatValue || (std::isnan(a.FloatValue) && std::isnan(b.FloatValue));
    case QuilAOType::String:
        return a.AnsiValue == b.AnsiValue;
    case QuilAOType::WideString:
        return a.WideValue == b.WideValue;
    case QuilAOType::Boolean:
        return (a.IntValue & 0xFF) == (b.IntValue & 0xFF);
    case QuilAOType::Dispatch:
        return a.DispatchValue.get() == b.DispatchValue.get();
    default:
        return false;
    }
}

void QuilAODataTypeName(int code, QByteArray& name)
{
    if (const TypeEntry* t = FindType(code); t && t->name) name = t->name;
}

QString QuilAODataTypeText(int code)
{
    const TypeEntry* t = FindType(code);
    return QLatin1String(t ? t->text : "unknown");
}

std::uint8_t QuilAODataTypeFromName(const QString& name)
{
    const QByteArray upper = rtl::AsciiUpper(rtl::ToAnsi(name));
    for (const TypeEntry& t : kTypes)
        if (t.readableByName && upper == rtl::AsciiUpper(QByteArray(t.name))) return t.code;
    throw EQuilInternalException(QStringLiteral("Invalid parameter type \"%1\"!").arg(name), QString(), 1002,
                                 0);
}

std::uint8_t VarTypeToQuilAODataType(VARTYPE varType)
{
    switch (varType) {
    case VT_EMPTY:
        return QuilAOType::Empty;
    case VT_NULL:
        return QuilAOType::Null;
    case VT_I2:
    case VT_I4:
        return QuilAOType::Integer;
    case VT_R4:
    case VT_R8:
    case VT_DECIMAL:
        return QuilAOType::Real;
    case VT_DATE:
        return QuilAOType::Date;
    case VT_BSTR:
        return QuilAOType::WideString;
    case VT_DISPATCH:
        return QuilAOType::Dispatch;
    case VT_BOOL:
        return QuilAOType::Boolean;
    case VT_VARIANT:
    case VT_BYREF | VT_VARIANT:
        return QuilAOType::Variant;
    default:
        return QuilAOType::Unknown;
    }
}

namespace {

// The VT types that every outside form carries alike; false, with the record untouched, for any
// other type. Texts take the given code, both texts filled.
bool ReadCommonVarType(const VARIANT& v, QuilAOVariant& value, std::uint8_t textType)
{
    switch (v.vt) {
    case VT_EMPTY:
    case VT_NULL:
        ResetQuilAOVariant(value);
        value.Type = v.vt == VT_NULL ? QuilAOType::Null : QuilAOType::Empty;
        return true;
    case VT_I2:
    case VT_I4:
        value.IntValue = com::VariantToInt32(v);
        value.Type = QuilAOType::Integer;
        return true;
    case VT_R4:
    case VT_R8:
        value.FloatValue = com::VariantToDouble(v);
        value.Type = QuilAOType::Real;
        return true;
    case VT_DATE:
        value.FloatValue = v.date;
        value.Type = QuilAOType::Date;
        return true;
    case VT_BSTR:
        SetBothTexts(value, v.bstrVal);
        value.Type = textType;
        return true;
    case VT_DISPATCH:
        value.DispatchValue = v.pdispVal;
        value.Type = QuilAOType::Dispatch;
        return true;
    case VT_BOOL:
        value.SetBooleanValue(v.boolVal != 0);
        value.Type = QuilAOType::Boolean;
        return true;
    default:
        return false;
    }
}

} // namespace

void ArgToQuilAOVariant(const VARIANT& arg, QuilAOVariant& value)
{
    switch (arg.vt) {
    case VT_DECIMAL:
        value.FloatValue = com::VariantToDouble(arg);
        value.Type = QuilAOType::Real;
        return;
    case VT_BYREF | VT_VARIANT:
        // A script's variable passed by reference: read by the referenced variant's own type, its
        // text as String; a type without a code leaves the record as it was. A by-reference
        // argument without its variant carries nothing we could read.
        if (!arg.pvarVal)
            value.Type = QuilAOType::Unknown;
        else
            ReadCommonVarType(*arg.pvarVal, value, QuilAOType::String);
        return;
    default:
        if (!ReadCommonVarType(arg, value, QuilAOType::WideString)) value.Type = QuilAOType::Unknown;
        return;
    }
}

void VariantToQuilAOVariant(const VARIANT& variant, QuilAOVariant& value)
{
    ResetQuilAOVariant(value);
    if (ReadCommonVarType(variant, value, QuilAOType::WideString)) return;
    switch (variant.vt) {
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_I8:
        value.IntValue = com::VariantToInt32(variant);
        value.Type = QuilAOType::Integer;
        return;
    case VT_CY:
        value.FloatValue = com::VariantToDouble(variant);
        value.Type = QuilAOType::Real;
        return;
    case VT_STRING_ARG:
        SetBothTexts(value, variant.bstrVal);
        value.Type = QuilAOType::WideString;
        return;
    case VT_ANSI_STRING:
        value.AnsiValue = variant.ansiVal;
        value.WideValue = rtl::FromAnsi(variant.ansiVal);
        value.Type = QuilAOType::WideString;
        return;
    default:
        return; // the reset record: type 8
    }
}
void QuilAOVariantToArg(const QuilAOVariant& value, VARIANT& arg)
{
    switch (value.Type) {
    case QuilAOType::Empty:
        arg = VARIANT();
        return;
    case QuilAOType::Null:
        arg = VARIANT::Null();
        return;
    case QuilAOType::Integer:
        arg = VARIANT::I4(value.IntValue);
        return;
    case QuilAOType::Real:
        arg = VARIANT::R8(value.FloatValue);
        return;
    case QuilAOType::Date:
        arg = VARIANT::Date(value.FloatValue);
        return;
    case QuilAOType::String:
        arg = VARIANT::Bstr(AllocWideCopy(rtl::FromAnsi(value.AnsiValue)));
        return;
    case QuilAOType::WideString:
        arg = VARIANT::Bstr(AllocWideCopy(value.WideValue));
        return;
    case QuilAOType::Boolean:
        arg = VARIANT::Bool(value.BooleanValue());
        return;
    case QuilAOType::Dispatch:
        arg = VARIANT::Dispatch(value.DispatchValue.get());
        return;
    default:
        arg = VARIANT();
        arg.vt = VT_UNKNOWN;
        return;
    }
}

void QuilAOVariantToOleVariant(const QuilAOVariant& value, VARIANT& oleVariant)
{
    switch (value.Type) {
    case QuilAOType::Integer:
        oleVariant = VARIANT::I4(value.IntValue);
        return;
    case QuilAOType::Real:
        oleVariant = VARIANT::R8(value.FloatValue);
        return;
    case QuilAOType::String:
        oleVariant = VARIANT::Bstr(rtl::FromAnsi(value.AnsiValue));
        return;
    case QuilAOType::Boolean:
        oleVariant = VARIANT::Bool(value.BooleanValue());
        return;
    case QuilAOType::Dispatch:
        oleVariant = VARIANT::Dispatch(value.DispatchValue.get());
        return;
    case QuilAOType::WideString:
        oleVariant = VARIANT::Bstr(value.WideValue);
        return;
    default:
        return;
    }
}

void QuilAOVariantToVariant(const QuilAOVariant& value, VARIANT& variant)
{
    switch (value.Type) {
    case QuilAOType::Date:
        variant = VARIANT::Bstr(DateTimeToXmlText(value.FloatValue));
        return;
    case QuilAOType::String:
        // A String set only through its 8-bit text comes out as 8-bit text.
        if (value.AnsiValue == rtl::ToAnsi(value.WideValue))
            variant = VARIANT::Bstr(value.WideValue);
        else
            variant = VARIANT::AnsiString(value.AnsiValue);
        return;
    case QuilAOType::Dispatch:
        if (!value.DispatchValue) {
            variant = VARIANT::Null();
            return;
        }
        break;
    default:
        break;
    }
    QuilAOVariantToOleVariant(value, variant); // the other codes go as they go to scripts
}
