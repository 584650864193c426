#pragma once
// Getters and setters of script properties that call one method of the object's class or
// interface, named by its member pointer:
//
//     r.Property("Text", guid, WideString, &WideTextGetter<&IToDO::GetText>, &TextSetter<&IToDO::SetText>);
//
// The object is cast to the method's class first; EInvalidCast when it is of another class.

#include "scripting/InvalidCast.h"
#include "scripting/QuilAOFactory.h"

#include <QString>

#include <cstdint>

namespace memberaccessors {

template <class M> struct ClassOfMember;
template <class C, class R, class... A> struct ClassOfMember<R (C::*)(A...)> {
    using Type = C;
};

template <auto Method> auto& Target(TQuilAO* object)
{
    return CheckedCast<typename ClassOfMember<decltype(Method)>::Type>(object);
}

} // namespace memberaccessors

template <auto Get> void WideTextGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOWideStringValue((memberaccessors::Target<Get>(object).*Get)());
}

template <auto Set> void TextSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (memberaccessors::Target<Set>(object).*Set)(QuilAOVariantText(value));
}

template <auto Get> void IntegerGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOIntegerValue((memberaccessors::Target<Get>(object).*Get)());
}

template <auto Set> void IntegerSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (memberaccessors::Target<Set>(object).*Set)(value.IntValue);
}

template <auto Get> void BooleanGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOBooleanValue((memberaccessors::Target<Get>(object).*Get)());
}

template <auto Set> void BooleanSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (memberaccessors::Target<Set>(object).*Set)(value.BooleanValue());
}
