#include "model/FormatterTBaseXML.h"
#include "model/LibXmlText.h"

#include "core/DateTools.h"
#include "core/QuilFormatterException.h"
#include "core/QuilInterfaceList.h"
#include "core/QuilList.h"
#include "core/QuilListProxy.h"
#include "core/SixBitEncoding.h"
#include "model/Base.h"
#include "model/PropertyListView.h"
#include "scripting/NamePropertyList.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilAOManager.h"
#include "scripting/QuilAOProperty.h"
#include "scripting/QuilDispInterfacedList.h"

#include "platform/com/Guid.h"
#include "platform/rtl/CodePage.h"

#include <libxml/tree.h>

#include <QRegularExpression>

#include <cmath>
#include <vector>

namespace {

bool IsWrittenType(std::uint8_t type)
{
    switch (type) {
    case QuilAOType::Integer:
    case QuilAOType::Real:
    case QuilAOType::String:
    case QuilAOType::Boolean:
    case QuilAOType::Dispatch:
    case QuilAOType::Variant:
    case QuilAOType::List:
    case QuilAOType::WideString:
        return true;
    default:
        return false;
    }
}

QString Attribute(xmlNodePtr element, const char* name, bool* present = nullptr)
{
    xmlChar* value = xmlGetProp(element, BAD_CAST name);
    if (present) *present = value != nullptr;
    const QString text = value ? QString::fromUtf8(reinterpret_cast<const char*>(value)) : QString();
    xmlFree(value);
    return text;
}

std::vector<xmlNodePtr> ChildElements(xmlNodePtr element)
{
    std::vector<xmlNodePtr> children;
    for (xmlNodePtr child = element->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE) children.push_back(child);
    return children;
}

// The first text or character-data node directly inside the element; nil when there is none.
xmlNodePtr TextNode(xmlNodePtr element)
{
    for (xmlNodePtr child = element->children; child; child = child->next)
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) return child;
    return nullptr;
}

QString NodeText(xmlNodePtr node)
{
    return node && node->content ? QString::fromUtf8(reinterpret_cast<const char*>(node->content))
                                 : QString();
}

std::int32_t ToInteger(const QString& text)
{
    bool ok = false;
    const std::int32_t value = text.trimmed().toInt(&ok);
    if (!ok) throw rtl::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

double ToReal(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw rtl::EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

// Every line break (CR, LF, CR LF; with wide text also U+2028) becomes CR LF.
QString NormalizeBreaks(const QString& text, bool wide)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    static const QRegularExpression wideBreaks(QStringLiteral("\r\n|\r|\n|\u2028"));
    QString out = text;
    out.replace(wide ? wideBreaks : breaks, QStringLiteral("\r\n"));
    return out;
}

// The Boolean conversion of a stored text: "-1", "1" and "true" in any case are true.
bool IsTrueText(const QString& text)
{
    const QString t = text.trimmed();
    return t == QLatin1String("1") || t == QLatin1String("-1") ||
           t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

bool ReadBooleanText(const QString& text)
{
    if (text == QLatin1String("1")) return true;
    if (text.isEmpty() || text == QLatin1String("0")) return false;
    throw QuilAO_Exception::CreateDetailed2(
        QStringLiteral("The Value of property can't be set!"),
        QStringLiteral("Expression \"%1\" can't be converted to boolean value.").arg(text));
}

GUID ToGuid(const QString& text)
{
    GUID id;
    if (!com::TryParseGuid(text.trimmed(), id))
        throw EQuilFormatterException(QStringLiteral("\"%1\" is not a valid object id.").arg(text),
                                      QString());
    return id;
}

// Object types of version 3 and older documents that later got new numbers.
std::int32_t RenumberedObjectType(std::int32_t objectType)
{
    static const std::pair<std::int32_t, std::int32_t> kRenumbered[] = {
        {2128, 52000}, {2129, 51000}, {2130, 51001}, {2132, 52200}, {2133, 52201}, {2134, 52202},
        {2135, 52203}, {2136, 52204}, {2137, 52600}, {2138, 53000}, {2139, 52400}};
    for (const auto& [from, to] : kRenumbered)
        if (objectType == from) return to;
    return objectType;
}

} // namespace

QString RealText(double value)
{
    if (value == 0 || !std::isfinite(value)) return QStringLiteral("0");
    // Not the C library's formatting: it follows the process's numeric locale.
    const QString text = QString::number(value, 'e', 14);
    const int e = text.indexOf(QLatin1Char('e'));
    const int exponent = text.mid(e + 1).toInt();
    const bool negative = text.startsWith(QLatin1Char('-'));
    QString digits = text.left(e).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    QString out;
    if (exponent < -5 || exponent >= 15) {
        out = digits.left(1);
        if (digits.size() > 1) out += QLatin1Char('.') + digits.mid(1);
        out += QLatin1Char('E') + QString::number(exponent);
    } else if (exponent < 0) {
        out = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    } else {
        if (digits.size() <= exponent) digits += QString(exponent + 1 - digits.size(), QLatin1Char('0'));
        out = digits.left(exponent + 1);
        if (digits.size() > exponent + 1) out += QLatin1Char('.') + digits.mid(exponent + 1);
    }
    return negative ? QLatin1Char('-') + out : out;
}

TFormatterTBaseXML::TFormatterTBaseXML() : FDeserializer(Create<TQuilXMLDeserializer>()) {}

bool TFormatterTBaseXML::LoadFromFile(const QString& fileName)
{
    FDeserializer->SetFileName(fileName);
    return TFormatterXML::LoadFromFile(fileName);
}

bool TFormatterTBaseXML::IsSkippedValue(IQuilAOProperty* property, const QuilAOVariant& value)
{
    if ((property->GetDataType() & 0x7F) != QuilAOType::Dispatch || !property->HasAttribute(cp_list))
        return false;
    return ListOf(value).Count() == 0;
}

bool TFormatterTBaseXMLConfig::IsSkippedValue(IQuilAOProperty*, const QuilAOVariant&)
{
    return false;
}

// --- writing ---

void TFormatterTBaseXML::WriteObject(_xmlNode* parent, IQuilBaseSerializable* object)
{
    if (!object) return;
    xmlNodePtr element = NewElement(object->GetScriptClassName());
    if (parent)
        xmlAddChild(parent, element);
    else
        xmlDocSetRootElement(FDocument.get(), element);
    xmlSetProp(element, BAD_CAST "ObjectType", XmlChars(QByteArray::number(object->GetObjectType())));
    const QByteArray className = object->GetScriptClassNameA();
    if (!className.isEmpty())
        xmlSetProp(element, BAD_CAST "QuilAOName", XmlChars(rtl::FromAnsi(className).toUtf8()));
    const auto scripting = com::Query<IQuilAO>(object);
    const auto ext = com::Query<IQuilAOExt>(object);
    const auto classDef = ext ? ext->GetClassDef() : nullptr;
    xmlSetProp(element, BAD_CAST "QuilAOCaption",
               XmlChars((classDef ? classDef->GetFactoryName() : QString()).toUtf8()));

    const auto extended = com::Query<IQuilBaseSerializableExtended>(object);
    if (extended) extended->BeforeSave();
    const auto members = scripting ? scripting->GetMemberList() : nullptr;
    const auto properties = members ? members->GetPropertyList() : nullptr;
    for (int i = 0; properties && i < properties->GetCount(); ++i) {
        const auto property = com::Query<IQuilAOProperty>(properties->Get(i));
        if (!property || !object->IsStoredProperty(property.get()) || property->HasAttribute(cp_Obsolete))
            continue;
        WriteProperty(element, scripting.get(), property.get(), i);
    }
    if (extended) {
        FCurrentElement = element;
        extended->SaveExtraData(static_cast<IQuilSerializer*>(this));
    }
}

void TFormatterTBaseXML::WriteText(_xmlNode* element, IQuilAOProperty* property, const QString& text)
{
    if (!property->HasAttribute(cp_CData)) {
        if (!text.isEmpty()) xmlAddChild(element, xmlNewDocText(FDocument.get(), XmlChars(text.toUtf8())));
        return;
    }
    // A section cannot hold its own end marker nor characters XML cannot carry: such texts go in
    // the six-bit encoding of their UTF-16 bytes.
    bool fits = !text.contains(QLatin1String("]]>"));
    for (int i = 0; fits && i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c)) {
            fits = i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode());
            ++i;
        } else {
            fits = (c >= 0x20 || c == 0x09 || c == 0x0A || c == 0x0D) && !QChar::isLowSurrogate(c) &&
                   c != 0xFFFE && c != 0xFFFF;
        }
    }
    const QByteArray content = (fits ? text : SixBitEncodeWide(text)).toUtf8();
    xmlAddChild(element, xmlNewCDataBlock(FDocument.get(), XmlChars(content), content.size()));
    if (!fits) xmlSetProp(element, BAD_CAST "Encrypted", BAD_CAST "true");
}

void TFormatterTBaseXML::WriteProperty(_xmlNode* parent, IQuilAO* object, IQuilAOProperty* property,
                                       int index)
{
    const std::uint8_t type = property->GetDataType() & 0x7F;
    if (!IsWrittenType(type)) return;
    QuilAOVariant value;
    object->GetPropertyValueByIndex(index, value);
    if (IsSkippedValue(property, value)) return;
    const QString name = property->GetName();

    switch (type) {
    case QuilAOType::Integer: {
        std::int32_t number = value.IntValue;
        if (property->HasAttribute(cp_TextHeightSize) && FScreenTextHeight > 0)
            number = static_cast<std::int32_t>(
                std::lround(static_cast<double>(number) * FStoredTextHeight / FScreenTextHeight));
        AppendTextElement(parent, name, QString::number(number));
        return;
    }
    case QuilAOType::Real:
        AppendTextElement(parent, name, RealText(value.FloatValue));
        return;
    case QuilAOType::String:
    case QuilAOType::WideString:
        WriteText(AppendTextElement(parent, name, QString()), property, QuilAOVariantText(value));
        return;
    case QuilAOType::Boolean:
        AppendTextElement(parent, name, value.BooleanValue() ? QStringLiteral("1") : QStringLiteral("0"));
        return;
    case QuilAOType::List: {
        xmlNodePtr element = AppendTextElement(parent, name, QString());
        IUnknown* holder = value.ListValue ? static_cast<IUnknown*>(value.ListValue.get())
                                           : static_cast<IUnknown*>(value.DispatchValue.get());
        if (const auto list = com::Query<IQuilSerializableList>(holder))
            for (int i = 0; i < list->GetCount(); ++i)
                AppendTextElement(element, QStringLiteral("Item"), list->GetItemText(i));
        return;
    }
    case QuilAOType::Variant: {
        // Only these types have a text form; an empty value writes nothing.
        QString text;
        switch (value.Type) {
        case QuilAOType::Integer:
            text = QString::number(value.IntValue);
            break;
        case QuilAOType::Date:
            text = DateTimeToXmlText(value.FloatValue);
            break;
        case QuilAOType::String:
        case QuilAOType::WideString:
            text = QuilAOVariantText(value);
            break;
        case QuilAOType::Boolean:
            text = value.BooleanValue() ? QStringLiteral("1") : QStringLiteral("0");
            break;
        default:
            return;
        }
        xmlNodePtr element = AppendTextElement(parent, name, QString());
        if (value.Type == QuilAOType::String || value.Type == QuilAOType::WideString)
            WriteText(element, property, text);
        else
            xmlAddChild(element, xmlNewDocText(FDocument.get(), XmlChars(text.toUtf8())));
        QByteArray typeName;
        QuilAODataTypeName(value.Type, typeName);
        xmlSetProp(element, BAD_CAST "Variant", XmlChars(typeName));
        return;
    }
    case QuilAOType::Dispatch: {
        xmlNodePtr element = AppendTextElement(parent, name, QString());
        const bool isList = property->HasAttribute(cp_list);
        const bool isReference = property->HasAttribute(cp_LinkOnly);
        if (isList) {
            const ListView list = ListOf(value);
            for (int i = 0; i < list.Count(); ++i) {
                const auto item = list.Get(i);
                GUID id;
                if (isReference) {
                    if (IdOf(item.get(), id))
                        AppendTextElement(element, QStringLiteral("Id"), com::GuidToString(id));
                } else if (const auto child = com::Query<IQuilBaseSerializable>(item)) {
                    WriteObject(element, child.get());
                }
            }
            return;
        }
        if (!value.DispatchValue) return;
        if (isReference) {
            GUID id;
            if (IdOf(value.DispatchValue.get(), id))
                AppendTextElement(element, QStringLiteral("Id"), com::GuidToString(id));
        } else if (const auto child = com::Query<IQuilBaseSerializable>(value.DispatchValue)) {
            WriteObject(element, child.get());
        }
        return;
    }
    default:
        return;
    }
}

// --- reading ---

void TFormatterTBaseXML::ReadObjectClass(_xmlNode* element, std::int32_t& objectType, QByteArray& className)
{
    bool present = false;
    const QString typeText = Attribute(element, "ObjectType", &present);
    bool ok = false;
    objectType = typeText.trimmed().toInt(&ok);
    if (!present || !ok)
        throw EQuilFormatterException(
            QStringLiteral("The element \"%1\" has no valid \"ObjectType\".")
                .arg(QString::fromUtf8(reinterpret_cast<const char*>(element->name))),
            QString());
    const std::int32_t version = FVersionNumber;
    if (version == kCurrentVersionNumber) {
        className = rtl::ToAnsi(Attribute(element, "QuilAOName"));
        return;
    }
    if (version <= 3) objectType = RenumberedObjectType(objectType);
    if (version > 2) {
        className = rtl::ToAnsi(Attribute(element, "QuilAOName"));
    } else {
        // "TPERModelFactory" names the class "PERModel": the first character and the first
        // "Factory" go.
        const QString factory = Attribute(element, "FactoryName");
        const int at = factory.indexOf(QLatin1String("Factory"));
        const QString name = at < 0 ? factory.mid(1) : factory.mid(1, at - 1) + factory.mid(at + 7, 50);
        className = rtl::ToAnsi(name);
    }
    static const std::int32_t kDefaultClassTypes[] = {1003, 1501, 1503, 1504, 1505, 2503};
    if (version <= 5)
        for (std::int32_t t : kDefaultClassTypes)
            if (objectType == t) className.clear();
    if (version <= 6 && objectType == 7520) {
        static const QString kMySql50 = QStringLiteral("{91852CC6-AA58-48F3-9B08-763033A5CA1D}");
        static const QString kMySql51 = QStringLiteral("{77A30133-73C5-4888-9D9C-780674E02DAF}");
        xmlNodePtr modelDef = nullptr;
        for (xmlNodePtr child : ChildElements(element))
            if (xmlStrEqual(child->name, BAD_CAST "ModelDef")) {
                modelDef = child;
                break;
            }
        xmlNodePtr id = nullptr;
        if (modelDef)
            for (xmlNodePtr child : ChildElements(modelDef))
                if (xmlStrEqual(child->name, BAD_CAST "Id")) {
                    id = child;
                    break;
                }
        const QString text = id ? XmlElementText(id).trimmed().toUpper() : QString();
        if (text == kMySql50 || text == kMySql51) {
            objectType = 7538;
            className.clear();
        }
    }
}

com::Ptr<IQuilBaseSerializable> TFormatterTBaseXML::CreateObject(IQuilBaseSerializable* owner,
                                                                 std::int32_t objectType,
                                                                 const QByteArray& className)
{
    auto object = owner->CreateObjectForLoading(objectType, className);
    if (!object)
        throw EQuilFormatterException(QStringLiteral("An object of type %1 (\"%2\") cannot be created.")
                                          .arg(objectType)
                                          .arg(rtl::FromAnsi(className)),
                                      QString());
    return object;
}

com::Ptr<IQuilBaseSerializable> TFormatterTBaseXML::ReadObject(IQuilBaseSerializable* owner,
                                                               _xmlNode* element, bool intoOwner)
{
    if (!owner) throw EQuilFormatterException(QByteArray("An owner must be given to load an object."));
    com::Ptr<IQuilBaseSerializable> object;
    bool existing = false;
    if (intoOwner) {
        object = owner;
    } else {
        std::int32_t objectType = 0;
        QByteArray className;
        ReadObjectClass(element, objectType, className);
        if (const auto partial = com::Query<IQuilBasePartiallySerializable>(owner))
            if (!partial->IsCreatedOnLoad(objectType)) {
                xmlNodePtr idElement = nullptr;
                for (xmlNodePtr child : ChildElements(element))
                    if (xmlStrEqual(child->name, BAD_CAST "Id")) {
                        idElement = child;
                        break;
                    }
                if (!idElement)
                    throw EQuilFormatterException(
                        QStringLiteral("The object of type %1 has no \"Id\".").arg(objectType), QString());
                object = partial->FindChildForLoad(objectType, ToGuid(XmlElementText(idElement)), className);
                existing = object != nullptr;
            }
        if (!object) {
            try {
                object = CreateObject(owner, objectType, className);
            } catch (const EQuilAOClassMismatch& e) {
                throw EQuilFormatterException(
                    QStringLiteral(
                        "The element \"%1\" of type %2 names the class \"%3\" of another kind of object.")
                        .arg(QString::fromUtf8(reinterpret_cast<const char*>(element->name)))
                        .arg(objectType)
                        .arg(e.Key),
                    e.Details);
            }
        }
    }
    const auto extended = com::Query<IQuilBaseSerializableExtended>(object);
    try {
        if (extended) {
            extended->BeforeLoad();
            FDeserializer->SetNode(element);
            extended->LoadExtraData(FDeserializer.get());
            // The node belongs to this document only; a reader kept beyond the hook finds nothing.
            FDeserializer->SetNode(nullptr);
        }
        ReadProperties(object.get(), element);
    } catch (...) {
        FDeserializer->SetNode(nullptr);
        // Not filed yet, so releasing the owner's tree would not reach it, and it holds its owner.
        if (!intoOwner && !existing)
            if (const auto internal = com::Query<_IQuilBaseInternal>(object)) internal->ReleaseTree();
        throw;
    }
    if (!intoOwner && !existing) owner->AddLoadedChild(object.get());
    if (extended) extended->AfterLoad();
    return object;
}

void TFormatterTBaseXML::ReadProperties(IQuilBaseSerializable* object, _xmlNode* element)
{
    const auto scripting = com::Query<IQuilAO>(object);
    const auto members = scripting ? scripting->GetMemberList() : nullptr;
    const auto properties = members ? members->GetPropertyList() : nullptr;
    if (!properties) return;
    TNamePropertyList names;
    names.Fill(properties.get(), [object](IQuilAOProperty* p) { return object->IsStoredProperty(p); });
    for (xmlNodePtr child : ChildElements(element)) {
        const int index = names.Extract(QString::fromUtf8(reinterpret_cast<const char*>(child->name)));
        if (index < 0) continue;
        const auto property = com::Query<IQuilAOProperty>(properties->Get(index));
        if (property) ReadProperty(object, scripting.get(), property.get(), index, child);
    }
    const auto extended = com::Query<IQuilBaseSerializableExtended>(object);
    if (!extended) return;
    for (int i = 0; i < names.Count(); ++i)
        if (!names.Items(i).Prop->HasAttribute(cp_Obsolete))
            extended->ClearPropertyValue(names.Items(i).Prop.get());
}

void TFormatterTBaseXML::ReadProperty(IQuilBaseSerializable* object, IQuilAO* scripting,
                                      IQuilAOProperty* property, int index, _xmlNode* element)
{
    const std::uint8_t type = property->GetDataType() & 0x7F;
    xmlNodePtr textNode = TextNode(element);
    const QString text = NodeText(textNode);
    // The text of a String or WideString property, decoded when it was stored in six bits.
    const auto storedText = [&](bool wide) {
        QString value = text;
        if (property->HasAttribute(cp_CData) && IsTrueText(Attribute(element, "Encrypted")))
            value = SixBitDecodeWide(value);
        return NormalizeBreaks(value, wide);
    };

    switch (type) {
    case QuilAOType::Integer: {
        if (!textNode) return;
        std::int32_t number = ToInteger(text);
        if (property->HasAttribute(cp_TextHeightSize) && FStoredTextHeight > 0)
            number = static_cast<std::int32_t>(
                std::lround(static_cast<double>(number) * FScreenTextHeight / FStoredTextHeight));
        scripting->SetPropertyValueByIndex(index, QuilAOIntegerValue(number));
        return;
    }
    case QuilAOType::Real: {
        if (!textNode) return;
        QuilAOVariant value;
        value.Type = QuilAOType::Real;
        value.FloatValue = ToReal(text);
        scripting->SetPropertyValueByIndex(index, value);
        return;
    }
    case QuilAOType::String:
        scripting->SetPropertyValueByIndex(index, QuilAOStringValue(storedText(false)));
        return;
    case QuilAOType::WideString:
        scripting->SetPropertyValueByIndex(index, QuilAOWideStringValue(storedText(true)));
        return;
    case QuilAOType::Boolean:
        if (!textNode) return;
        scripting->SetPropertyValueByIndex(index, QuilAOBooleanValue(ReadBooleanText(text)));
        return;
    case QuilAOType::Variant: {
        const QString typeName = Attribute(element, "Variant").toUpper();
        static const std::pair<const char*, std::uint8_t> kTypes[] = {
            {"INTEGER", QuilAOType::Integer}, {"WIDESTRING", QuilAOType::WideString},
            {"STRING", QuilAOType::String},   {"REAL", QuilAOType::Real},
            {"BOOLEAN", QuilAOType::Boolean}, {"DISPATCH", QuilAOType::Dispatch},
            {"DATE", QuilAOType::Date},       {"VARIANT", QuilAOType::Variant},
            {"NULL", QuilAOType::Null}};
        int valueType = -1;
        for (const auto& [n, code] : kTypes)
            if (typeName == QLatin1String(n)) valueType = code;
        if (valueType < 0)
            throw EQuilInternalException::CreateDetailed(QStringLiteral("Invalid parameter type \"") +
                                                             Attribute(element, "Variant") +
                                                             QStringLiteral("\"!"),
                                                         QString(), 1002, 4, 0);
        QuilAOVariant value;
        value.Type = static_cast<std::uint8_t>(valueType);
        switch (valueType) {
        case QuilAOType::Integer:
            value.IntValue = text.isEmpty() ? 0 : ToInteger(text);
            break;
        case QuilAOType::Date:
            value.FloatValue = XmlTextToDateTime(text);
            break;
        // Decoded like String properties: the writer stores such values in six bits too.
        case QuilAOType::String:
            value = QuilAOStringValue(storedText(false));
            break;
        case QuilAOType::WideString:
            value = QuilAOWideStringValue(storedText(true));
            break;
        case QuilAOType::Boolean:
            value.SetBooleanValue(ReadBooleanText(text));
            break;
        default:
            break;
        }
        scripting->SetPropertyValueByIndex(index, value);
        return;
    }
    case QuilAOType::List: {
        QuilAOVariant value;
        scripting->GetPropertyValueByIndex(index, value);
        IUnknown* holder = value.ListValue ? static_cast<IUnknown*>(value.ListValue.get())
                                           : static_cast<IUnknown*>(value.DispatchValue.get());
        const auto list = com::Query<IQuilSerializableList>(holder);
        if (!list) return;
        for (xmlNodePtr child : ChildElements(element))
            list->AddText(XmlElementText(child));
        return;
    }
    case QuilAOType::Dispatch: {
        const bool isList = property->HasAttribute(cp_list);
        const bool isReference = property->HasAttribute(cp_LinkOnly);
        if (isList && isReference) {
            QuilAOVariant value;
            scripting->GetPropertyValueByIndex(index, value);
            const ListView list = ListOf(value);
            if (!list) return;
            // Placeholders until the whole tree is read; ConsolidateReferences replaces them.
            for (xmlNodePtr child : ChildElements(element)) {
                const auto placeholder = Create<_TBaseIdOnly>();
                placeholder->SetId(ToGuid(XmlElementText(child)));
                list.Add(static_cast<_IBaseIdOnly*>(placeholder.get()));
            }
            return;
        }
        if (isReference) {
            const auto children = ChildElements(element);
            const QString idText = (children.empty() ? text : XmlElementText(children.front())).trimmed();
            if (idText.isEmpty()) return;
            const GUID id = ToGuid(idText);
            if (const auto extended = com::Query<IQuilBaseSerializableExtended>(object))
                extended->AddPendingReference(rtl::ToAnsi(property->GetName()), id);
            return;
        }
        if (isList) {
            for (xmlNodePtr child : ChildElements(element))
                ReadObject(object, child, false);
            return;
        }
        const auto children = ChildElements(element);
        com::Ptr<IQuilBaseSerializable> child;
        if (!children.empty()) child = ReadObject(object, children.front(), false);
        scripting->SetPropertyValueByIndex(index, QuilAODispatchValue(com::Query<IDispatch>(child).get()));
        return;
    }
    default:
        return;
    }
}
