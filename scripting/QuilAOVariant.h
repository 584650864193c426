#pragma once
// The value record that carries every value between program code and scripts, its type codes and
// its conversions from and to the outside forms: the raw argument of a dispatch call, the
// automation variant and the program's general variant (all three are platform VARIANTs).

#include "core/QuilInterfacedList.h"
#include "platform/com/Com.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

// Type codes of QuilAOVariant.
namespace QuilAOType {
enum : std::uint8_t {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Real = 3,
    Date = 4,
    String = 5,
    Boolean = 6,
    Dispatch = 7,
    Unknown = 8, // a VT type with no code of its own
    Variant = 9, // a declared parameter type only: accepts any value passed as a variant
    List = 10,
    WideString = 11,
};
} // namespace QuilAOType

// A fresh record is empty (type 0, zeros). Copying copies the texts and adds references; the
// record releases them when it goes.
struct QuilAOVariant {
    std::uint8_t Type = QuilAOType::Empty;
    QByteArray AnsiValue;                    // String; also filled for texts converted from outside
    QString WideValue;                       // WideString; also filled for texts converted from outside
    com::Ptr<IDispatch> DispatchValue;       // Dispatch
    com::Ptr<IQuilInterfacedList> ListValue; // List
    std::int32_t IntValue = 0;               // Integer; a Boolean is the lowest byte
    double FloatValue = 0;                   // Real; a Date in days since 1899-12-30

    bool BooleanValue() const { return (IntValue & 0xFF) != 0; }
    void SetBooleanValue(bool value) { IntValue = value ? 1 : 0; }
};

// The parameters of a member call, parameter 1 first; the call passes the leading non-empty ones.
using TQuilAOVariantList = std::array<QuilAOVariant, 5>;

// Type 8 with no value: both texts empty, both interfaces released, numbers 0.
void ResetQuilAOVariant(QuilAOVariant& value);
// The class-level ClearVariant of TQuilAOProperty: type 0, IntValue 0, the 8-bit text emptied and
// the object released (the wide text and the list stay).
void ClearVariant(QuilAOVariant& value);

// Same type and same value; Empty and Null values are equal, Unknown, Variant and List never.
bool QuilAOVariantEquals(const QuilAOVariant& a, const QuilAOVariant& b);

// The 8-bit type name ("Integer"...); name stays unchanged for a code without one.
void QuilAODataTypeName(int code, QByteArray& name);
// The lower-case text for messages ("integer"...); "unknown" for a code without one.
QString QuilAODataTypeText(int code);
// The code of a declared parameter type's name, ignoring the case of a to z; any other name raises
// EQuilInternalException, code 1002.
std::uint8_t QuilAODataTypeFromName(const QString& name);

// The code that takes a value of the VT type (flags included).
std::uint8_t VarTypeToQuilAODataType(VARTYPE varType);

// From the raw argument of a dispatch call.
void ArgToQuilAOVariant(const VARIANT& arg, QuilAOVariant& value);
// The class-level VariantToQuilAOVariant of TQuilAOProperty: from the program's general variant.
void VariantToQuilAOVariant(const VARIANT& variant, QuilAOVariant& value);

// To the raw argument of a call into a script; arg is replaced whatever the code.
void QuilAOVariantToArg(const QuilAOVariant& value, VARIANT& arg);
// To the automation variant of a result; oleVariant stays unchanged for codes it cannot carry.
void QuilAOVariantToOleVariant(const QuilAOVariant& value, VARIANT& oleVariant);
// To the program's general variant; variant stays unchanged for codes it cannot carry.
void QuilAOVariantToVariant(const QuilAOVariant& value, VARIANT& variant);
