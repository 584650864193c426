#pragma once
// What the script-member registrations of the logical classes share: the property attribute codes
// and the conversions between script values and the objects' faces.

#include "core/QuilList.h"
#include "core/QuilListProxy.h"
#include "platform/com/Dispatch.h"
#include "scripting/InvalidCast.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOProperty.h"
#include "scripting/QuilAOVariant.h"

#include <cstdint>

namespace lermembers {

// Attribute codes the shared list does not name.
constexpr std::int32_t cp_ComparatorAtomic = 37;
constexpr std::int32_t cp_NoCheckDupl = 41;
constexpr std::int32_t cp_SQLDatabaseDependent = 42;
constexpr std::int32_t cp_ResolveAV = 48;

// An object as its script value; nil gives an empty dispatch value.
inline QuilAOVariant DispatchOf(IUnknown* object)
{
    return QuilAODispatchValue(com::Query<IDispatch>(object).get());
}

template <class T> QuilAOVariant DispatchOf(const com::Ptr<T>& object)
{
    return DispatchOf(static_cast<IUnknown*>(object.get()));
}

// A Dispatch argument taken as I: nil passes as nil, an object without I raises the interface-cast
// error.
template <class I> com::Ptr<I> ArgAs(const QuilAOVariant& value)
{
    if (!value.DispatchValue) return nullptr;
    return RequiredInterface<I>(value.DispatchValue.get());
}

// The integer a property setter takes. Defaults come as texts: a text that is no number (the
// defaults "N" and "n - 1") leaves the property as it was.
inline bool IntegerOf(const QuilAOVariant& value, std::int32_t& number)
{
    switch (value.Type) {
    case QuilAOType::Integer:
    case QuilAOType::Boolean:
        number = value.IntValue;
        return true;
    case QuilAOType::String:
    case QuilAOType::WideString: {
        bool ok = false;
        const std::int32_t parsed = QuilAOVariantText(value).trimmed().toInt(&ok);
        if (ok) number = parsed;
        return ok;
    }
    default:
        return false;
    }
}

// The Boolean a property setter takes; the texts "True", "False", "1", "0" and "-1" in any case.
inline bool BooleanOf(const QuilAOVariant& value, bool& flag)
{
    switch (value.Type) {
    case QuilAOType::Integer:
    case QuilAOType::Boolean:
        flag = value.BooleanValue();
        return true;
    case QuilAOType::String:
    case QuilAOType::WideString: {
        const QString text = QuilAOVariantText(value).trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1") ||
            text == QLatin1String("-1"))
            flag = true;
        else if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
            flag = false;
        else
            return false;
        return true;
    }
    default:
        return false;
    }
}

// A list argument: a list, or a list's script proxy; nil passes as nil.
inline com::Ptr<IQuilList> ListArg(const QuilAOVariant& value)
{
    if (!value.DispatchValue) return nullptr;
    if (const auto proxy = com::Query<IQuilListProxy>(value.DispatchValue)) return proxy->GetList();
    return RequiredInterface<IQuilList>(value.DispatchValue.get());
}

// The object a handler works on, through its face I.
template <class I> com::Ptr<I> FaceOf(TQuilAO* object)
{
    return RequiredInterface<I>(object);
}

// Getters and setters of properties that read and write one value through the face I.
template <class I, bool (I::*Get)()> void BoolGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOBooleanValue((FaceOf<I>(object).get()->*Get)());
}

template <class I, void (I::*Set)(bool)>
void BoolSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    bool flag = false;
    if (BooleanOf(value, flag)) (FaceOf<I>(object).get()->*Set)(flag);
}

template <class I, std::int32_t (I::*Get)()>
void IntGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOIntegerValue((FaceOf<I>(object).get()->*Get)());
}

template <class I, void (I::*Set)(std::int32_t)>
void IntSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    std::int32_t number = 0;
    if (IntegerOf(value, number)) (FaceOf<I>(object).get()->*Set)(number);
}

template <class I, QString (I::*Get)()>
void TextGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOWideStringValue((FaceOf<I>(object).get()->*Get)());
}

template <class I, void (I::*Set)(const QString&)>
void TextSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (FaceOf<I>(object).get()->*Set)(QuilAOVariantText(value));
}

// The members that several logical classes register alike, each under its own member id: "Caption"
// (the caption, ICaptionSupport), "ToDoItems" (IToDoItemsHolder; the to-do factory's name is
// spelled as the class spells it) and "Category" (ICategorySupport).
TQuilAOMemberRegistrar::PropertyEntry& RegisterCaption(TQuilAOMemberRegistrar& r, const char* guid);
TQuilAOMemberRegistrar::PropertyEntry& RegisterToDoItems(TQuilAOMemberRegistrar& r, const char* guid,
                                                         const char* toDoFactory);
TQuilAOMemberRegistrar::PropertyEntry& RegisterCategory(TQuilAOMemberRegistrar& r, const char* guid);

} // namespace lermembers
