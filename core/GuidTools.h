#pragma once
// GUID and small number functions.

#include "platform/com/Com.h"

#include <QByteArray>
#include <QUuid>

// A new GUID; answers the result code of making it.
HRESULT NewGUID(QUuid& guid);
bool GUIDsEqual(const QUuid& a, const QUuid& b);
bool IsNullGUID(const QUuid& guid);
// The braced text form as a GUID; the empty text gives the null GUID. Raises rtl::EConvertError
// for any other text.
QUuid StrToGUIDDef(const QByteArray& text);
bool IsValidGUIDString(const QByteArray& text);

constexpr int IntMax(int a, int b)
{
    return a > b ? a : b;
}
constexpr int IntMin(int a, int b)
{
    return a < b ? a : b;
}
constexpr bool IsStrictlyBetween(int value, int low, int high)
{
    return low < value && value < high;
}
