#pragma once
// The OLE variant: a VT type code and a value. One class serves as the raw argument of a dispatch
// call, as the automation variant and as the program's general variant (which may also hold 8-bit
// text). Texts and interfaces are reference-counted members, so copying, assigning, clearing and
// destroying a variant always keep references right; by-reference pointers are never owned.

#include "platform/com/Com.h"
#include "platform/com/Dispatch.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

using VARTYPE = std::uint16_t;
using DATE = double; // days since 1899-12-30, the time as the fraction
using VARIANT_BOOL = std::int16_t;

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_TYPEMASK = 0x0FFF,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
};

// The program's general variant knows two text kinds besides VT_BSTR: wide text handed over as a
// dispatch argument (held in bstrVal) and 8-bit text in the system code page (held in ansiVal).
enum : VARTYPE {
    VT_STRING_ARG = 0x0048,
    VT_ANSI_STRING = 0x0100,
};

// Currency: a 64-bit integer scaled by 10000.
struct CY {
    std::int64_t int64;
};

// A 96-bit integer with a decimal scale of 0 to 28 and a sign byte (0x80 negative).
struct DECIMAL {
    std::uint16_t wReserved;
    std::uint8_t scale;
    std::uint8_t sign;
    std::uint32_t Hi32;
    std::uint64_t Lo64;
};

struct SAFEARRAY; // arrays travel by pointer only

class VARIANT {
public:
    VARTYPE vt = VT_EMPTY;
    // The plain value of vt; by-reference types point into the caller's storage.
    union {
        std::uint64_t ullVal = 0;
        std::int64_t llVal;
        std::int8_t cVal;
        std::uint8_t bVal;
        std::int16_t iVal;
        std::uint16_t uiVal;
        std::int32_t lVal;
        std::uint32_t ulVal;
        std::int32_t intVal;
        std::uint32_t uintVal;
        float fltVal;
        double dblVal;
        DATE date;
        VARIANT_BOOL boolVal;
        SCODE scode;
        CY cyVal;
        DECIMAL decVal;
        void* byref;
        std::int16_t* piVal;
        std::int32_t* plVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        BSTR* pbstrVal;
        IDispatch** ppdispVal;
        IUnknown** ppunkVal;
        VARIANT* pvarVal;
        SAFEARRAY* parray;
    };
    BSTR bstrVal;                 // VT_BSTR, VT_STRING_ARG
    QByteArray ansiVal;           // VT_ANSI_STRING
    com::Ptr<IDispatch> pdispVal; // VT_DISPATCH
    com::Ptr<IUnknown> punkVal;   // VT_UNKNOWN

    // Releases what the variant holds and leaves it VT_EMPTY.
    void Clear() { *this = VARIANT(); }

    static VARIANT Null();
    static VARIANT I4(std::int32_t value);
    static VARIANT R8(double value);
    static VARIANT Date(DATE value);
    static VARIANT Bool(bool value);
    static VARIANT Bstr(const QString& text);
    static VARIANT AnsiString(const QByteArray& text);
    static VARIANT Dispatch(IDispatch* object);
    // A by-reference variant of type VT_BYREF | type pointing at the caller's storage.
    static VARIANT ByRef(VARTYPE type, void* target);
};

using VARIANTARG = VARIANT;

// The argument block of a dispatch call: arguments in dispatch order (the last one first) and the
// ids of named arguments.
struct DISPPARAMS {
    VARIANTARG* rgvarg = nullptr;
    DISPID* rgdispidNamedArgs = nullptr;
    std::uint32_t cArgs = 0;
    std::uint32_t cNamedArgs = 0;
};

namespace com {

// The platform's conversions of a variant's value. Both raise rtl::EConvertError when the type does
// not convert, and when the value lies outside the range of the result.
// Integers of every width and VT_BOOL convert to a 32-bit integer.
std::int32_t VariantToInt32(const VARIANT& value);
// Integers, reals, dates, currency, decimals and VT_BOOL convert to a double.
double VariantToDouble(const VARIANT& value);

// "VT_I4", "VT_BYREF|VT_VARIANT"...: for messages.
QString VarTypeName(VARTYPE type);

} // namespace com
