#pragma once
// What the script-member registrations of the physical classes share: conversions between script
// values and the objects' faces, and getters and setters made from interface operations.
//
//     r.Property("Param1Name", "{...}", WideString,
//                &permembers::GetText<IPERDataTypeCommonParams, &IPERDataTypeCommonParams::GetParam1Name>,
//                &permembers::SetText<IPERDataTypeCommonParams, &IPERDataTypeCommonParams::SetParam1Name>)

#include "core/QuilList.h"
#include "core/QuilListProxy.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Guid.h"
#include "platform/rtl/Exception.h"
#include "scripting/InvalidCast.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOVariant.h"
#include "scripting/TextConversion.h"

#include <QString>

#include <cstdint>
#include <type_traits>

namespace permembers {

// An object as its script value; nil gives an empty dispatch value.
inline QuilAOVariant DispatchOf(IUnknown* object)
{
    return QuilAODispatchValue(com::Query<IDispatch>(object).get());
}

template <class T> QuilAOVariant DispatchOf(const com::Ptr<T>& object)
{
    return DispatchOf(static_cast<IUnknown*>(object.get()));
}

// A Dispatch value taken as I: nil passes as nil, an object without I raises the interface-cast
// error.
template <class I> com::Ptr<I> ArgAs(const QuilAOVariant& value)
{
    if (!value.DispatchValue) return nullptr;
    return RequiredInterface<I>(value.DispatchValue.get());
}

// The object a handler works on, through its face I (the interface-cast error when it lacks I).
template <class I> com::Ptr<I> FaceOf(TQuilAO* object)
{
    return RequiredInterface<I>(object);
}

// GUID text in the registry form; an empty text is the null GUID, anything else raises the
// conversion error.
inline GUID GuidOfText(const QString& text)
{
    if (text.isEmpty()) return com::NullGuid;
    GUID id;
    if (!com::TryParseGuid(text, id))
        throw rtl::EConvertError(QStringLiteral("'%1' is not a valid GUID value").arg(text));
    return id;
}

// An integer handed to a native member: defaults arrive as their text ("0").
inline std::int32_t IntegerOf(const QuilAOVariant& value)
{
    if (value.Type == QuilAOType::String || value.Type == QuilAOType::WideString)
        return QuilAOVariantText(value).trimmed().toInt();
    return value.IntValue;
}

// A flag handed to a native member: defaults arrive as their text ("True").
inline bool FlagOf(const QuilAOVariant& value)
{
    if (value.Type == QuilAOType::String || value.Type == QuilAOType::WideString)
        return TextToBool(QuilAOVariantText(value));
    return value.BooleanValue();
}

template <class I> using TTextGet = QString (I::*)();
template <class I> using TTextSet = void (I::*)(const QString&);
template <class I> using TFlagGet = bool (I::*)();
template <class I> using TFlagSet = void (I::*)(bool);
template <class I> using TIntGet = std::int32_t (I::*)();
template <class I> using TIntSet = void (I::*)(std::int32_t);
template <class I> using TListGet = com::Ptr<IQuilList> (I::*)();

template <class I, TTextGet<I> Get> void GetText(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOWideStringValue((FaceOf<I>(object).get()->*Get)());
}

template <class I, TTextSet<I> Set> void SetText(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (FaceOf<I>(object).get()->*Set)(QuilAOVariantText(value));
}

template <class I, TFlagGet<I> Get> void GetFlag(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOBooleanValue((FaceOf<I>(object).get()->*Get)());
}

template <class I, TFlagSet<I> Set> void SetFlag(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (FaceOf<I>(object).get()->*Set)(FlagOf(value));
}

template <class I, TIntGet<I> Get> void GetInt(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOIntegerValue((FaceOf<I>(object).get()->*Get)());
}

template <class I, TIntSet<I> Set> void SetInt(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (FaceOf<I>(object).get()->*Set)(IntegerOf(value));
}

template <class I, TListGet<I> Get> void GetList(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = DispatchOf((FaceOf<I>(object).get()->*Get)());
}

// A public field of the class as a script property: Boolean, WideString or Integer by its type.
template <class T, class V, V T::*Field> void GetField(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    const V& field = CheckedCast<T>(object).*Field;
    if constexpr (std::is_same_v<V, bool>)
        value = QuilAOBooleanValue(field);
    else if constexpr (std::is_same_v<V, QString>)
        value = QuilAOWideStringValue(field);
    else
        value = QuilAOIntegerValue(field);
}

template <class T, class V, V T::*Field>
void SetField(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    V& field = CheckedCast<T>(object).*Field;
    if constexpr (std::is_same_v<V, bool>)
        field = FlagOf(value);
    else if constexpr (std::is_same_v<V, QString>)
        field = QuilAOVariantText(value);
    else
        field = IntegerOf(value);
}

} // namespace permembers
