#include "app/config/ConfigFormatter.h"

#include "app/config/Config.h"
#include "app/config/XmlFile.h"

#include "core/FormatterVersion.h"
#include "core/PathTools.h"
#include "core/QuilFormatterException.h"
#include "core/QuilListProxy.h"
#include "model/Base.h"
#include "platform/rtl/Exception.h"
#include "scripting/QuilAOClassDef.h"
#include "scripting/QuilAOProperty.h"

#include <algorithm>
#include <vector>

namespace {

const QByteArray kVersion = "1.20";
constexpr std::int32_t kReferenceAttribute = 4;
constexpr std::int32_t kNeverStoredAttribute = 31;

std::uint8_t DataTypeOf(IQuilAOProperty* property)
{
    return property->GetDataType() & 0x7F;
}

com::Ptr<IInterfaceList> ItemsOf(const QuilAOVariant& value)
{
    if (value.Type != QuilAOType::Dispatch || !value.DispatchValue) return nullptr;
    if (const auto proxy = com::Query<IQuilListProxy>(value.DispatchValue))
        return com::Query<IInterfaceList>(proxy->GetList());
    return com::Query<IInterfaceList>(value.DispatchValue);
}

// Line breaks of any kind become CR LF, as the program's texts keep them.
QString WithCrLf(QString text, bool lineSeparator)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (lineSeparator) text.replace(QChar(0x2028), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// The first text node directly inside the element; false when it has none.
bool TextOf(const msxml::Node& element, QString& text)
{
    for (const msxml::Node& child : element.ChildNodes())
        if (child.Type() == msxml::NodeType::Text || child.Type() == msxml::NodeType::CData) {
            text = child.Text();
            return true;
        }
    return false;
}

std::vector<msxml::Node> ChildElements(const msxml::Node& node)
{
    std::vector<msxml::Node> elements;
    for (const msxml::Node& child : node.ChildNodes())
        if (child.Type() == msxml::NodeType::Element) elements.push_back(child);
    return elements;
}

std::int32_t DecimalOf(const QString& text)
{
    bool ok = false;
    const std::int32_t value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw rtl::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text).toLocal8Bit());
    return value;
}

class Writer {
public:
    explicit Writer(msxml::Document& document) : FDocument(document) {}

    msxml::Node WriteObject(msxml::Node parent, IUnknown* object)
    {
        const auto serializable = com::Query<IQuilBaseSerializable>(object);
        if (!serializable) throw rtl::EIntfCastError();
        msxml::Node element = FDocument.CreateElement(serializable->GetScriptClassName());
        if (parent)
            parent.AppendChild(element);
        else
            FDocument.AsNode().AppendChild(element);
        element.SetAttribute(QStringLiteral("ObjectType"), QString::number(serializable->GetObjectType()));
        const QByteArray className = serializable->GetScriptClassNameA();
        if (!className.isEmpty())
            element.SetAttribute(QStringLiteral("QuilAOName"), QString::fromLatin1(className));
        const auto quil = com::Query<IQuilAO>(object);
        const auto classDef = com::Query<IQuilAOClassDef>(object);
        element.SetAttribute(QStringLiteral("QuilAOCaption"),
                             classDef ? classDef->GetFactoryName() : QString());
        const auto extended = com::Query<IQuilBaseSerializableExtended>(object);
        if (extended) extended->BeforeSave();
        const auto properties = com::Query<IPropertyList>(object);
        const auto stored = com::Query<IConfigStoredValues>(object);
        for (int i = 0; properties && quil && i < properties->GetPropertyCount(); ++i) {
            const auto property = properties->GetPropertyDef(i);
            if (!property || !serializable->IsStoredProperty(property.get()) ||
                property->HasAttribute(kNeverStoredAttribute))
                continue;
            QuilAOVariant value;
            quil->GetPropertyValueByIndex(property->GetPropertyIndex(), value);
            if (stored) stored->ToStoredValue(property.get(), value);
            WriteProperty(element, property.get(), value);
        }
        return element;
    }

private:
    void WriteProperty(msxml::Node element, IQuilAOProperty* property, const QuilAOVariant& value)
    {
        const auto type = DataTypeOf(property);
        QString text;
        switch (type) {
        case QuilAOType::Integer:
            text = QString::number(value.IntValue);
            break;
        case QuilAOType::Real:
            text = QString::number(value.FloatValue, 'g', 15);
            break;
        case QuilAOType::String:
        case QuilAOType::WideString:
            text = QuilAOVariantText(value);
            break;
        case QuilAOType::Boolean:
            text = value.BooleanValue() ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case QuilAOType::Dispatch: {
            if (property->HasAttribute(kReferenceAttribute)) return;
            msxml::Node holder = AppendElement(element, property->GetName());
            if (property->HasAttribute(ConfigAttribute::List)) {
                const auto items = ItemsOf(value);
                // A list that cannot be reached (no script proxy for lists) must not be saved as empty.
                if (!items)
                    throw EQuilException(QStringLiteral("The list of property \"%1\" cannot be read.")
                                             .arg(property->GetName()));
                for (int i = 0; i < items->GetCount(); ++i)
                    if (const auto item = items->Get(i)) WriteObject(holder, item.get());
            } else if (value.DispatchValue) {
                WriteObject(holder, value.DispatchValue.get());
            }
            return;
        }
        default:
            return;
        }
        AppendElement(element, property->GetName()).SetText(text);
    }

    msxml::Node AppendElement(msxml::Node parent, const QString& name)
    {
        msxml::Node child = FDocument.CreateElement(name);
        parent.AppendChild(child);
        return child;
    }

    msxml::Document& FDocument;
};

class Reader {
public:
    // The object element's properties into an existing object.
    void ReadInto(IUnknown* object, const msxml::Node& element)
    {
        const auto extended = com::Query<IQuilBaseSerializableExtended>(object);
        if (extended) extended->BeforeLoad();
        ReadProperties(object, element);
        if (extended) extended->AfterLoad();
    }

private:
    // A new child of owner read from its element and filed by the owner.
    com::Ptr<IUnknown> ReadChild(IUnknown* owner, const msxml::Node& element)
    {
        const auto serializable = com::Query<IQuilBaseSerializable>(owner);
        if (!serializable) throw rtl::EIntfCastError();
        const std::int32_t objectType = DecimalOf(element.GetAttribute(QStringLiteral("ObjectType")));
        const QByteArray className = element.GetAttribute(QStringLiteral("QuilAOName")).toLatin1();
        const auto child = serializable->CreateObjectForLoading(objectType, className);
        if (!child)
            throw EQuilFormatterException(QStringLiteral("Error during processing XML in object %1!")
                                              .arg(QStringLiteral("TConfigFormatter")),
                                          QStringLiteral("An object of type %1 cannot be created in %2.")
                                              .arg(objectType)
                                              .arg(serializable->GetScriptClassName()));
        ReadInto(child.get(), element);
        serializable->AddLoadedChild(child.get());
        return com::Ptr<IUnknown>(child.get());
    }

    void ReadProperties(IUnknown* object, const msxml::Node& element)
    {
        const auto serializable = com::Query<IQuilBaseSerializable>(object);
        const auto properties = com::Query<IPropertyList>(object);
        const auto quil = com::Query<IQuilAO>(object);
        if (!serializable || !properties || !quil) throw rtl::EIntfCastError();
        std::vector<com::Ptr<IQuilAOProperty>> pending;
        for (int i = 0; i < properties->GetPropertyCount(); ++i)
            if (auto property = properties->GetPropertyDef(i);
                property && serializable->IsStoredProperty(property.get()))
                pending.push_back(std::move(property));
        const auto stored = com::Query<IConfigStoredValues>(object);
        for (const msxml::Node& child : ChildElements(element)) {
            const QString name = child.NodeName();
            auto it = std::find_if(pending.begin(), pending.end(),
                                   [&](const com::Ptr<IQuilAOProperty>& p) { return p->GetName() == name; });
            if (it == pending.end()) continue;
            const com::Ptr<IQuilAOProperty> property = *it;
            pending.erase(it);
            ReadProperty(object, quil.get(), property.get(), stored.get(), child);
        }
        const auto extended = com::Query<IQuilBaseSerializableExtended>(object);
        if (!extended) return;
        for (const auto& property : pending)
            if (!property->HasAttribute(kNeverStoredAttribute)) extended->ClearPropertyValue(property.get());
    }

    void ReadProperty(IUnknown* object, IQuilAO* quil, IQuilAOProperty* property, IConfigStoredValues* stored,
                      const msxml::Node& element)
    {
        const int index = property->GetPropertyIndex();
        QString text;
        const bool hasText = TextOf(element, text);
        QuilAOVariant value;
        switch (DataTypeOf(property)) {
        case QuilAOType::Integer:
            if (!hasText) return;
            value = QuilAOIntegerValue(DecimalOf(text));
            break;
        case QuilAOType::Real: {
            if (!hasText) return;
            bool ok = false;
            value.Type = QuilAOType::Real;
            value.FloatValue = text.trimmed().toDouble(&ok);
            if (!ok)
                throw rtl::EConvertError(
                    QStringLiteral("'%1' is not a valid floating point value").arg(text).toLocal8Bit());
            break;
        }
        case QuilAOType::String:
            value = QuilAOStringValue(WithCrLf(text, false));
            break;
        case QuilAOType::WideString:
            value = QuilAOWideStringValue(WithCrLf(text, true));
            break;
        case QuilAOType::Boolean:
            if (!hasText) return;
            if (text == QLatin1String("1"))
                value = QuilAOBooleanValue(true);
            else if (text == QLatin1String("0") || text.isEmpty())
                value = QuilAOBooleanValue(false);
            else
                throw QuilAO_Exception::CreateDetailed2(
                    QStringLiteral("The Value of property can't be set!"),
                    QStringLiteral("Expression \"%1\" can't be converted to boolean value.").arg(text));
            break;
        case QuilAOType::Dispatch: {
            if (property->HasAttribute(kReferenceAttribute)) return;
            const std::vector<msxml::Node> children = ChildElements(element);
            if (property->HasAttribute(ConfigAttribute::List)) {
                // Each child lands in the owner's list through its filing.
                for (const msxml::Node& child : children)
                    ReadChild(object, child);
                return;
            }
            com::Ptr<IUnknown> child;
            if (!children.empty()) child = ReadChild(object, children.front());
            value = QuilAODispatchValue(com::Query<IDispatch>(child).get());
            break;
        }
        default:
            return;
        }
        if (stored) stored->FromStoredValue(property, value);
        quil->SetPropertyValueByIndex(index, value);
    }
};

} // namespace

TConfigFormatter::TConfigFormatter() = default;
TConfigFormatter::~TConfigFormatter() = default;

void TConfigFormatter::WriteRoot(IQuilBase* object)
{
    FDocument.Clear();
    FDocument.SetDeclaration(true);
    Writer(FDocument).WriteObject(msxml::Node(), object);
}

void TConfigFormatter::SaveToFile(const QString& fileName)
{
    const QString text = QStringLiteral("Error during saving file \"%1\".").arg(fileName);
    // The file's own read-only mark counts, whoever runs the program.
    if (IsFileReadOnly(fileName)) throw EQuilException(text, QStringLiteral("File is read only."), 0, 4, 0);
    msxml::Node root = FDocument.DocumentElement();
    if (!root) throw EQuilException(text, QStringLiteral("There is no document to save."), 0, 4, 0);
    root.SetAttribute(QStringLiteral("Version"), QString::fromLatin1(kVersion));
    QString error;
    if (!SaveXmlFile(FDocument, fileName, error)) throw EQuilException(text, error, 0, 4, 0);
}

void TConfigFormatter::LoadFromFile(const QString& fileName)
{
    QString error;
    if (!LoadXmlFile(FDocument, fileName, error) || !FDocument.DocumentElement())
        throw EQuilFormatterException(
            QStringLiteral("Error during loading of XML document %1.").arg(fileName), error);
    const msxml::Node root = FDocument.DocumentElement();
    // A version that is not a version text is an error of the file.
    if (root.HasAttribute(QStringLiteral("Version")))
        FormatterVersionNumber(root.GetAttribute(QStringLiteral("Version")).toLatin1());
}

void TConfigFormatter::ReadRootInto(IQuilBase* object)
{
    const msxml::Node root = FDocument.DocumentElement();
    if (!root || !object) return;
    Reader().ReadInto(object, root);
    if (const auto extended = com::Query<IQuilBaseSerializableExtended>(object)) {
        extended->ConsolidateReferences();
        extended->AfterLoadOwned();
    }
}
