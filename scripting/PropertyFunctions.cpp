#include "scripting/PropertyFunctions.h"

#include "core/DateTools.h"
#include "core/QuilListProxy.h"
#include "core/QuilLog.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "scripting/BaseTemplate.h"

#include <QLocale>

namespace {

constexpr std::int32_t kXmlCategory = 1020;

com::Ptr<IQuilList> ListOf(const QuilAOVariant& value)
{
    if (value.Type != QuilAOType::Dispatch || !value.DispatchValue) return nullptr;
    if (const auto proxy = com::Query<IQuilListProxy>(value.DispatchValue)) return proxy->GetList();
    return com::Query<IQuilList>(value.DispatchValue);
}

[[noreturn]] void RaiseConvert(const QString& text, const char* kind)
{
    throw rtl::EConvertError(
        QStringLiteral("'%1' is not a valid %2 value").arg(text, QLatin1String(kind)).toUtf8());
}

std::int32_t TextToInteger(const QString& text)
{
    bool ok = false;
    const std::int32_t value = text.trimmed().toInt(&ok, 10);
    if (!ok) RaiseConvert(text, "integer");
    return value;
}

double TextToReal(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok) RaiseConvert(text, "floating point");
    return value;
}

TDateTime TextToDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    for (const auto format : {Qt::ISODateWithMs, Qt::ISODate}) {
        const QDateTime dateTime = QDateTime::fromString(trimmed, format);
        if (dateTime.isValid()) return QDateTimeToDateTime(dateTime);
    }
    const QDate date = QDate::fromString(trimmed, Qt::ISODate);
    if (date.isValid()) return QDateTimeToDateTime(date.startOfDay());
    return FixedTextToDateTime(trimmed); // raises for a text that is no date
}

bool TextToBoolean(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const double number = QLocale::c().toDouble(trimmed, &ok);
    if (!ok) RaiseConvert(text, "boolean");
    return number != 0;
}

// The text of the element's text node(s); null when it has none.
QString ElementText(const msxml::Node& element, bool& hasText)
{
    QString text;
    hasText = false;
    for (msxml::Node child = element.FirstChild(); child; child = child.NextSibling())
        if (child.Type() == msxml::NodeType::Text) {
            text += child.Text();
            hasText = true;
        }
    return text;
}

} // namespace

void LinkObjectToProperty(IQuilAOProperty* property, IQuilAO* owner, IUnknown* object)
{
    if (!property || !owner) return;
    const int index = property->GetPropertyIndex();
    QuilAOVariant value;
    owner->GetPropertyValueByIndex(index, value);
    if (property->HasAttribute(2)) {
        if (const auto list = ListOf(value)) list->Add(object);
        return;
    }
    value.Type = QuilAOType::Dispatch;
    value.DispatchValue = com::Query<IDispatch>(object);
    owner->SetPropertyValueByIndex(index, value);
}

void UnlinkObjectFromProperty(IQuilAOProperty* property, IQuilAO* owner, IUnknown* object)
{
    if (!property || !owner) return;
    const int index = property->GetPropertyIndex();
    QuilAOVariant value;
    owner->GetPropertyValueByIndex(index, value);
    if (property->HasAttribute(2)) {
        if (const auto list = ListOf(value)) list->Remove(object);
        return;
    }
    value.Type = QuilAOType::Dispatch;
    value.DispatchValue = nullptr;
    owner->SetPropertyValueByIndex(index, value);
}

com::Ptr<IQuilAOProperty> FindPropertyForObjectType(IPropertyDefStructList* properties,
                                                    std::int32_t objectType)
{
    if (!properties) return nullptr;
    for (int i = 0; i < properties->GetCount(); ++i) {
        const rPropertyStruct* entry = properties->Get(i);
        if (!entry || !entry->Struct) continue;
        const auto classDef = entry->Struct->GetClassDef();
        if (!classDef) continue;
        if (const auto source = com::Query<IBaseTemplate>(classDef->GetDefinitionSource()))
            if (source->GetObjectType() == objectType) return entry->Property;
        if (classDef->GetObjectType() == objectType) return entry->Property;
    }
    return nullptr;
}

bool FindObjectProperty(IQuilAO* object, const QByteArray& memberName, com::Ptr<IQuilAOProperty>& property)
{
    property = nullptr;
    const auto ext = com::Query<IQuilAOExt>(object);
    const auto classDef = ext ? ext->GetClassDef() : nullptr;
    const auto members = classDef ? classDef->GetMemberList() : nullptr;
    if (!members) return false;
    const QByteArray wanted = rtl::AsciiUpper(memberName);
    for (int i = members->GetCount() - 1; i >= 0; --i) {
        const auto member = members->GetMember(i);
        if (!member || rtl::AsciiUpper(rtl::ToAnsi(member->GetName())) != wanted) continue;
        const auto found = com::Query<IQuilAOProperty>(member);
        if (found && found->GetDataType() == QuilAOType::Dispatch && found->HasAttribute(4)) {
            property = found;
            return true;
        }
        return false;
    }
    return false;
}

QString XmlNodePath(const msxml::Node& node)
{
    QString path = node.NodeName();
    for (msxml::Node parent = node.ParentNode(); parent; parent = parent.ParentNode()) {
        // Up to the document element, which is not part of the path.
        const msxml::Node above = parent.ParentNode();
        if (!above || above.Type() != msxml::NodeType::Element) break;
        path = parent.NodeName() + QLatin1Char('/') + path;
    }
    return path;
}

QString QuilAOValueToText(const QuilAOVariant& value)
{
    switch (value.Type) {
    case QuilAOType::Integer:
        return QString::number(value.IntValue);
    case QuilAOType::Real:
        return QLocale::c().toString(value.FloatValue, 'g', 15);
    case QuilAOType::Date:
        return DateTimeToXmlText(value.FloatValue);
    case QuilAOType::String:
        return rtl::FromAnsi(value.AnsiValue);
    case QuilAOType::WideString:
        return value.WideValue;
    case QuilAOType::Boolean:
        return value.BooleanValue() ? QStringLiteral("-1") : QStringLiteral("0");
    default:
        return QString();
    }
}

void ReadXmlPropertyValue(const QByteArray& name, const msxml::Node& node, std::uint8_t typeCode,
                          QuilAOVariant& value)
{
    value.Type = typeCode;
    const QString propertyName = QString::fromLatin1(name);
    const msxml::Node element = node.ChildElement(propertyName);
    if (!element) {
        GlobalLog->AddMessage(
            QStringLiteral("Property \"%1\" can't be set!").arg(propertyName),
            QStringLiteral("XML node of the property not found in the document: \r\n%1/%2\r\n"
                           "The default value \"%3\" will be used for the property.")
                .arg(XmlNodePath(node), propertyName, QuilAOValueToText(value)),
            kXmlCategory, kLogWarning, 0, false);
        return;
    }
    bool hasText = false;
    const QString text = ElementText(element, hasText);
    switch (typeCode) {
    case QuilAOType::Integer:
        value.IntValue = TextToInteger(text);
        break;
    case QuilAOType::Real:
        value.FloatValue = TextToReal(text);
        break;
    case QuilAOType::Date:
        value.FloatValue = TextToDate(text);
        break;
    case QuilAOType::Boolean:
        value.SetBooleanValue(TextToBoolean(text));
        break;
    case QuilAOType::String:
        value.AnsiValue = rtl::ToAnsi(text);
        break;
    case QuilAOType::WideString:
        value.WideValue = text;
        break;
    default:
        break;
    }
}
