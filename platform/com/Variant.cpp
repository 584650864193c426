#include "platform/com/Variant.h"

#include "platform/rtl/Exception.h"

#include <cmath>
#include <limits>

VARIANT VARIANT::Null()
{
    VARIANT v;
    v.vt = VT_NULL;
    return v;
}

VARIANT VARIANT::I4(std::int32_t value)
{
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

VARIANT VARIANT::R8(double value)
{
    VARIANT v;
    v.vt = VT_R8;
    v.dblVal = value;
    return v;
}

VARIANT VARIANT::Date(DATE value)
{
    VARIANT v;
    v.vt = VT_DATE;
    v.date = value;
    return v;
}

VARIANT VARIANT::Bool(bool value)
{
    VARIANT v;
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

VARIANT VARIANT::Bstr(const QString& text)
{
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = text;
    return v;
}

VARIANT VARIANT::AnsiString(const QByteArray& text)
{
    VARIANT v;
    v.vt = VT_ANSI_STRING;
    v.ansiVal = text;
    return v;
}

VARIANT VARIANT::Dispatch(IDispatch* object)
{
    VARIANT v;
    v.vt = VT_DISPATCH;
    v.pdispVal = object;
    return v;
}

VARIANT VARIANT::ByRef(VARTYPE type, void* target)
{
    VARIANT v;
    v.vt = static_cast<VARTYPE>(VT_BYREF | type);
    v.byref = target;
    return v;
}

namespace com {

namespace {

struct TypeName {
    VARTYPE type;
    const char* name;
};

constexpr TypeName kTypeNames[] = {
    {VT_EMPTY, "VT_EMPTY"},
    {VT_NULL, "VT_NULL"},
    {VT_I2, "VT_I2"},
    {VT_I4, "VT_I4"},
    {VT_R4, "VT_R4"},
    {VT_R8, "VT_R8"},
    {VT_CY, "VT_CY"},
    {VT_DATE, "VT_DATE"},
    {VT_BSTR, "VT_BSTR"},
    {VT_DISPATCH, "VT_DISPATCH"},
    {VT_ERROR, "VT_ERROR"},
    {VT_BOOL, "VT_BOOL"},
    {VT_VARIANT, "VT_VARIANT"},
    {VT_UNKNOWN, "VT_UNKNOWN"},
    {VT_DECIMAL, "VT_DECIMAL"},
    {VT_I1, "VT_I1"},
    {VT_UI1, "VT_UI1"},
    {VT_UI2, "VT_UI2"},
    {VT_UI4, "VT_UI4"},
    {VT_I8, "VT_I8"},
    {VT_UI8, "VT_UI8"},
    {VT_INT, "VT_INT"},
    {VT_UINT, "VT_UINT"},
    {VT_STRING_ARG, "VT_STRING_ARG"},
    {VT_ANSI_STRING, "VT_ANSI_STRING"},
};

[[noreturn]] void RaiseCast(VARTYPE from, VARTYPE to)
{
    throw rtl::EConvertError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                                 .arg(VarTypeName(from), VarTypeName(to)));
}

[[noreturn]] void RaiseOverflow(VARTYPE from, VARTYPE to)
{
    throw rtl::EConvertError(QStringLiteral("Overflow while converting variant of type (%1) into type (%2)")
                                 .arg(VarTypeName(from), VarTypeName(to)));
}

// The value of an integer type (or VT_BOOL) widened without loss; false for any other type.
bool WideInteger(const VARIANT& v, std::int64_t& out, bool& unsignedHigh)
{
    unsignedHigh = false;
    switch (v.vt) {
    case VT_I1:
        out = v.cVal;
        return true;
    case VT_UI1:
        out = v.bVal;
        return true;
    case VT_I2:
        out = v.iVal;
        return true;
    case VT_UI2:
        out = v.uiVal;
        return true;
    case VT_I4:
        out = v.lVal;
        return true;
    case VT_INT:
        out = v.intVal;
        return true;
    case VT_UI4:
        out = v.ulVal;
        return true;
    case VT_UINT:
        out = v.uintVal;
        return true;
    case VT_I8:
        out = v.llVal;
        return true;
    case VT_UI8:
        // Above the signed range no 32-bit result can hold it anyway.
        unsignedHigh = v.ullVal > std::uint64_t(std::numeric_limits<std::int64_t>::max());
        out = static_cast<std::int64_t>(v.ullVal);
        return true;
    case VT_BOOL:
        out = v.boolVal ? -1 : 0;
        return true;
    default:
        return false;
    }
}

double DecimalToDouble(const DECIMAL& d)
{
    const double magnitude = double(d.Hi32) * 18446744073709551616.0 + double(d.Lo64);
    const double value = magnitude / std::pow(10.0, d.scale);
    return (d.sign & 0x80) ? -value : value;
}

} // namespace

std::int32_t VariantToInt32(const VARIANT& value)
{
    std::int64_t wide = 0;
    bool unsignedHigh = false;
    if (!WideInteger(value, wide, unsignedHigh)) RaiseCast(value.vt, VT_I4);
    if (unsignedHigh || wide < std::numeric_limits<std::int32_t>::min() ||
        wide > std::numeric_limits<std::int32_t>::max())
        RaiseOverflow(value.vt, VT_I4);
    return static_cast<std::int32_t>(wide);
}

double VariantToDouble(const VARIANT& value)
{
    switch (value.vt) {
    case VT_R4:
        return value.fltVal;
    case VT_R8:
        return value.dblVal;
    case VT_DATE:
        return value.date;
    case VT_CY:
        return double(value.cyVal.int64) / 10000.0;
    case VT_DECIMAL:
        return DecimalToDouble(value.decVal);
    case VT_UI8:
        return double(value.ullVal);
    default:
        break;
    }
    std::int64_t wide = 0;
    bool unsignedHigh = false;
    if (!WideInteger(value, wide, unsignedHigh)) RaiseCast(value.vt, VT_R8);
    return double(wide);
}

QString VarTypeName(VARTYPE type)
{
    QString prefix;
    if (type & VT_BYREF) prefix += QStringLiteral("VT_BYREF|");
    if (type & VT_ARRAY) prefix += QStringLiteral("VT_ARRAY|");
    const VARTYPE base = type & ~(VT_BYREF | VT_ARRAY);
    for (const TypeName& t : kTypeNames)
        if (t.type == base) return prefix + QLatin1String(t.name);
    return prefix + QString::number(base);
}

} // namespace com
