#include "model/QuilXMLDeserializer.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

#include <libxml/tree.h>

namespace {

xmlNodePtr FindChildElement(xmlNodePtr node, const QByteArray& name)
{
    if (!node) return nullptr;
    for (xmlNodePtr child = node->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE && name == reinterpret_cast<const char*>(child->name))
            return child;
    return nullptr;
}

} // namespace

QString XmlElementText(const _xmlNode* element)
{
    QString text;
    if (!element) return text;
    for (const xmlNode* child = element->children; child; child = child->next)
        if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) && child->content)
            text += QString::fromUtf8(reinterpret_cast<const char*>(child->content));
    return text;
}

void TQuilXMLDeserializer::MoveToChild(const QByteArray& name)
{
    if (xmlNodePtr child = FindChildElement(FCurrentNode, name)) FCurrentNode = child;
}

int TQuilXMLDeserializer::GetChildCount()
{
    int count = 0;
    if (FCurrentNode)
        for (xmlNodePtr child = FCurrentNode->children; child; child = child->next)
            ++count;
    return count;
}

void TQuilXMLDeserializer::MoveToChildIndex(int index)
{
    if (!FCurrentNode || index < 0) return;
    xmlNodePtr child = FCurrentNode->children;
    for (int i = 0; child && i < index; ++i)
        child = child->next;
    if (child) FCurrentNode = child;
}

void TQuilXMLDeserializer::MoveToParent()
{
    if (FCurrentNode && FCurrentNode->parent && FCurrentNode->parent->type == XML_ELEMENT_NODE)
        FCurrentNode = FCurrentNode->parent;
}

std::int32_t TQuilXMLDeserializer::ReadInteger(const QByteArray& name)
{
    xmlNodePtr child = FindChildElement(FCurrentNode, name);
    if (!child) return 0;
    const QString text = XmlElementText(child);
    bool ok = false;
    const std::int32_t value = text.trimmed().toInt(&ok);
    if (!ok) throw rtl::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

QByteArray TQuilXMLDeserializer::ReadString(const QByteArray& name)
{
    return rtl::ToAnsi(ReadWideString(name));
}

QString TQuilXMLDeserializer::ReadWideString(const QByteArray& name)
{
    return XmlElementText(FindChildElement(FCurrentNode, name));
}

QString TQuilXMLDeserializer::GetXML()
{
    if (!FCurrentNode) return QString();
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlNodeDump(buffer, FCurrentNode->doc, FCurrentNode, 0, 0);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                                           static_cast<int>(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    return text;
}

void* TQuilXMLDeserializer::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilDeserializer, IQuilDeserializerXML>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}
