#include "app/config/XmlFile.h"

#include "platform/rtl/SaveFile.h"
#include "platform/msxml/Document.h"

#include <QSaveFile>

bool LoadXmlFile(msxml::Document& document, const QString& fileName, QString& error)
{
    if (!document.Load(fileName)) {
        error = document.ParseError();
        return false;
    }
    // Below the document only the document type declaration shows as a node of no known kind.
    for (const msxml::Node& node : document.AsNode().ChildNodes()) {
        if (node.Type() != msxml::NodeType::Other) continue;
        document.Clear();
        error = QStringLiteral("A document type declaration is not allowed");
        return false;
    }
    return true;
}

bool SaveFileContent(const QString& fileName, const QByteArray& content, QString& error)
{
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && CommitSaveFile(file))
        return true;
    error = file.errorString();
    file.cancelWriting();
    return false;
}

bool SaveXmlFile(const msxml::Document& document, const QString& fileName, QString& error)
{
    QString text;
    try {
        text = document.Xml();
    } catch (const msxml::XmlError& e) {
        error = e.Message();
        return false;
    }
    return SaveFileContent(fileName, text.toUtf8(), error);
}
