#include "platform/msxml/Document.h"
#include "platform/msxml/XmlInput.h"

#include "tests/support/XmlLint.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <unistd.h>

using msxml::Document;
using msxml::Node;
using msxml::XmlError;

using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

Node AddElement(Document& doc, Node parent, const QString& name, const QString& text)
{
    Node e = parent.AppendChild(doc.CreateElement(name));
    e.AppendChild(doc.CreateTextNode(text));
    return e;
}

} // namespace

TEST(MsxmlDocument, SavedDocumentIsWellFormedAndReadsBackUnchanged)
{
    const QString tricky = QStringLiteral("a < b & \"c\" > 'd' ]]> Zürich ✓ \U0001D11E");
    Document doc;
    doc.SetDeclaration(true);
    Node root = doc.AsNode().AppendChild(doc.CreateElement(QStringLiteral("messages")));
    Node message = root.AppendChild(doc.CreateElement(QStringLiteral("Message")));
    message.SetAttribute(QStringLiteral("ID"), QStringLiteral("1 & \"2\" <3>"));
    AddElement(doc, message, QStringLiteral("ShortText"), tricky);
    AddElement(doc, message, QStringLiteral("LongText"), QStringLiteral("line1\r\nline2\ttab"));
    // Characters XML 1.0 cannot hold must not make the file unreadable.
    AddElement(doc, message, QStringLiteral("Control"), QStringLiteral("bell\x01\x1F end") + QChar(0xD800));

    const QString path = testsupport::TempPath(QStringLiteral("out/doc.xml"));
    doc.Save(path);
    const auto lint = testsupport::XmlLint(path);
    EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
    EXPECT_TRUE(ReadFile(path).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    Document back;
    ASSERT_TRUE(back.Load(path)) << back.ParseError().toStdString();
    Node m = back.DocumentElement().FirstChild();
    EXPECT_EQ(back.DocumentElement().NodeName(), QStringLiteral("messages"));
    EXPECT_EQ(m.NodeName(), QStringLiteral("Message"));
    EXPECT_EQ(m.GetAttribute(QStringLiteral("ID")), QStringLiteral("1 & \"2\" <3>"));
    ASSERT_EQ(m.ChildNodes().size(), 3u);
    EXPECT_EQ(m.ChildNodes()[0].Text(), tricky);
    EXPECT_EQ(m.ChildNodes()[1].Text(), QStringLiteral("line1\r\nline2\ttab"));
    EXPECT_EQ(m.ChildNodes()[2].Text(), QStringLiteral("bell\uFFFD\uFFFD end\uFFFD"));
}

TEST(MsxmlDocument, DeclarationOnlyWhenAsked)
{
    Document doc;
    doc.AsNode().AppendChild(doc.CreateElement(QStringLiteral("r")));
    EXPECT_FALSE(doc.Xml().startsWith(QStringLiteral("<?xml")));
    doc.SetDeclaration(true);
    EXPECT_TRUE(doc.Xml().startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")));
}

TEST(MsxmlDocument, FailedLoadLeavesTheDocumentEmpty)
{
    const QString dir = testsupport::TempPath(QStringLiteral("load"));
    QDir().mkpath(dir);
    struct Case {
        const char* name;
        QByteArray content; // null: no file at all
    };
    const Case cases[] = {
        {"missing", QByteArray()},
        {"empty", QByteArray("")},
        {"truncated", QByteArray("<?xml version=\"1.0\"?><messages><Message>")},
        {"two roots", QByteArray("<a/><b/>")},
        {"text only", QByteArray("just text")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir + QLatin1Char('/') + QString::fromLatin1(c.name) + QStringLiteral(".xml");
        if (!c.content.isNull()) WriteFile(path, c.content);
        Document doc;
        ASSERT_TRUE(doc.LoadXml(QStringLiteral("<old><child/></old>")));
        EXPECT_FALSE(doc.Load(path));
        EXPECT_FALSE(doc.DocumentElement());
        EXPECT_FALSE(doc.ParseError().isEmpty());
    }
}

TEST(MsxmlDocument, LoadAcceptsBackslashSeparators)
{
    const QString path = testsupport::TempPath(QStringLiteral("sub/a.xml"));
    WriteFile(path, "<a>x</a>");
    Document doc;
    ASSERT_TRUE(doc.Load(QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'))))
        << doc.ParseError().toStdString();
    EXPECT_EQ(doc.DocumentElement().Text(), QStringLiteral("x"));
}

// A document from outside must not make us read anything beside it: neither an external entity,
// nor an external DTD (with its entities and attribute defaults), nor an external parameter entity,
// even when a caller asks the parser for entity substitution and DTD loading.
TEST(MsxmlDocument, ExternalEntitiesAndDtdsAreNeverLoaded)
{
    const QString dir = testsupport::TempPath(QStringLiteral("xxe"));
    QDir().mkpath(dir);
    const QString secret = dir + QStringLiteral("/secret.txt");
    WriteFile(secret, "TOP-SECRET");
    WriteFile(dir + QStringLiteral("/ext.dtd"),
              "<!ENTITY inj \"DTD-INJECTED\"><!ATTLIST r def CDATA \"DEFAULTED\">");
    WriteFile(dir + QStringLiteral("/pe.dtd"), "<!ENTITY peinj \"PE-INJECTED\">");
    const QString url = QUrl::fromLocalFile(dir).toString();
    const QString text = QStringLiteral("<?xml version=\"1.0\"?>\n"
                                        "<!DOCTYPE r SYSTEM \"%1/ext.dtd\" [\n"
                                        "  <!ENTITY secret SYSTEM \"%1/secret.txt\">\n"
                                        "  <!ENTITY %% pe SYSTEM \"%1/pe.dtd\">\n"
                                        "  %%pe;\n"
                                        "]>\n"
                                        "<r>[&secret;][&inj;][&peinj;]</r>\n")
                             .arg(url)
                             .replace(QStringLiteral("%%"), QStringLiteral("%"));
    const QString file = dir + QStringLiteral("/doc.xml");
    WriteFile(file, text.toUtf8());

    auto check = [](const QString& content) {
        EXPECT_FALSE(content.contains(QStringLiteral("TOP-SECRET")));
        EXPECT_FALSE(content.contains(QStringLiteral("INJECTED")));
    };
    Document doc;
    ASSERT_TRUE(doc.Load(file)) << doc.ParseError().toStdString();
    EXPECT_EQ(doc.DocumentElement().Text(), QStringLiteral("[][][]"));
    check(doc.Xml());
    EXPECT_FALSE(doc.DocumentElement().HasAttribute(QStringLiteral("def")));
    ASSERT_TRUE(doc.LoadXml(text)) << doc.ParseError().toStdString();
    EXPECT_EQ(doc.DocumentElement().Text(), QStringLiteral("[][][]"));

    QString error;
    const int asked = XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID;
    msxml::DocHandle raw = msxml::ParseXml(text.toUtf8(), file, nullptr, asked, &error);
    if (raw) {
        xmlChar* content = xmlNodeGetContent(xmlDocGetRootElement(raw.get()));
        check(QString::fromUtf8(reinterpret_cast<const char*>(content)));
        xmlFree(content);
        EXPECT_EQ(xmlHasProp(xmlDocGetRootElement(raw.get()), BAD_CAST "def"), nullptr);
    }
}

TEST(MsxmlDocument, EntityExpansionBombIsRefused)
{
    QString text =
        QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE b [<!ENTITY e0 \"lollollollollollollollollol\">");
    for (int i = 1; i < 10; ++i)
        text += QStringLiteral("<!ENTITY e%1 \"%2\">")
                    .arg(i)
                    .arg(QStringLiteral("&e%1;").arg(i - 1).repeated(10));
    text += QStringLiteral("]><b>&e9;</b>");
    Document doc;
    EXPECT_FALSE(doc.LoadXml(text));
    EXPECT_FALSE(doc.ParseError().isEmpty());
    EXPECT_FALSE(doc.DocumentElement());
}

TEST(MsxmlDocument, NodesStayValidAfterRemovalEditAndReload)
{
    const QString path = testsupport::TempPath(QStringLiteral("n/other.xml"));
    WriteFile(path, "<other/>");
    Node removed, replacedText, orphan;
    {
        Document doc;
        Node root = doc.AsNode().AppendChild(doc.CreateElement(QStringLiteral("root")));
        Node a = AddElement(doc, root, QStringLiteral("a"), QStringLiteral("one"));
        // Two text nodes side by side stay two nodes: neither handle is freed by a merge.
        Node t2 = a.AppendChild(doc.CreateTextNode(QStringLiteral("two")));
        EXPECT_EQ(a.Text(), QStringLiteral("onetwo"));
        EXPECT_EQ(t2.Text(), QStringLiteral("two"));
        replacedText = a.FirstChild();
        a.SetText(QStringLiteral("new"));
        EXPECT_EQ(a.Text(), QStringLiteral("new"));
        EXPECT_EQ(replacedText.Text(), QStringLiteral("one"));
        EXPECT_FALSE(replacedText.ParentNode());

        removed = root.RemoveChild(a);
        EXPECT_FALSE(root.FirstChild());
        orphan = doc.CreateElement(QStringLiteral("never-appended"));
        ASSERT_TRUE(doc.Load(path));
        EXPECT_EQ(doc.DocumentElement().NodeName(), QStringLiteral("other"));
        // The removed node still belongs to the old tree, not to the loaded one.
        EXPECT_FALSE(removed.ParentNode());
        EXPECT_THROW(doc.DocumentElement().AppendChild(removed), XmlError);
    }
    EXPECT_EQ(removed.NodeName(), QStringLiteral("a"));
    EXPECT_EQ(removed.Text(), QStringLiteral("new"));
    EXPECT_EQ(replacedText.Text(), QStringLiteral("one"));
    EXPECT_EQ(orphan.Xml(), QStringLiteral("<never-appended/>"));
}

TEST(MsxmlDocument, InvalidTreesAreRefused)
{
    Document doc;
    Document other;
    Node root = doc.AsNode().AppendChild(doc.CreateElement(QStringLiteral("root")));
    Node child = root.AppendChild(doc.CreateElement(QStringLiteral("child")));
    Node text = doc.CreateTextNode(QStringLiteral("t"));

    EXPECT_THROW(doc.AsNode().AppendChild(doc.CreateElement(QStringLiteral("second"))), XmlError);
    EXPECT_THROW(doc.AsNode().AppendChild(text), XmlError);
    EXPECT_THROW(child.AppendChild(root), XmlError);
    EXPECT_THROW(child.AppendChild(child), XmlError);
    EXPECT_THROW(text.AppendChild(doc.CreateElement(QStringLiteral("x"))), XmlError);
    EXPECT_THROW(root.AppendChild(other.CreateElement(QStringLiteral("foreign"))), XmlError);
    EXPECT_THROW(root.RemoveChild(doc.CreateElement(QStringLiteral("stranger"))), XmlError);
    EXPECT_THROW(Node().AppendChild(child), XmlError);
    EXPECT_THROW(Node().SetAttribute(QStringLiteral("a"), QStringLiteral("b")), XmlError);
    EXPECT_THROW(text.SetAttribute(QStringLiteral("a"), QStringLiteral("b")), XmlError);
    for (const char* bad : {"", "1abc", "a b", "a<b", "-x"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(doc.CreateElement(QString::fromLatin1(bad)), XmlError);
        EXPECT_THROW(root.SetAttribute(QString::fromLatin1(bad), QStringLiteral("v")), XmlError);
    }
    // Moving the document element to the end of the document is no second element.
    EXPECT_NO_THROW(doc.AsNode().AppendChild(root));
    EXPECT_EQ(doc.Xml(), QStringLiteral("<root><child/></root>\n"));
}

TEST(MsxmlDocument, SaveReplacesTheFileThroughARename)
{
    const QString path = testsupport::TempPath(QStringLiteral("save/doc.xml"));
    const QString link = testsupport::TempPath(QStringLiteral("save/old-content.xml"));
    WriteFile(path, "<old/>");
    // A second name for the old file: writing in place would change what it shows too.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
    Document doc;
    doc.AsNode().AppendChild(doc.CreateElement(QStringLiteral("new")));
    doc.Save(path);
    EXPECT_EQ(ReadFile(path), QByteArray("<new/>\n"));
    EXPECT_EQ(ReadFile(link), QByteArray("<old/>"));
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files).size(), 2) << "no temporary file is left";
}

TEST(MsxmlDocument, FailedSaveRaisesAndKeepsWhatWasThere)
{
    Document doc;
    doc.AsNode().AppendChild(doc.CreateElement(QStringLiteral("new")));
    // The target is a folder with a file in it: the rename cannot replace it.
    const QString folder = testsupport::TempPath(QStringLiteral("busy/log.xml"));
    QDir().mkpath(folder);
    WriteFile(folder + QStringLiteral("/inside"), "keep");
    EXPECT_THROW(doc.Save(folder), XmlError);
    EXPECT_EQ(ReadFile(folder + QStringLiteral("/inside")), QByteArray("keep"));
    EXPECT_EQ(QDir(QFileInfo(folder).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);

    EXPECT_THROW(
        doc.Save(testsupport::TempPath(QStringLiteral("nowhere")) + QStringLiteral("/missing/x.xml")),
        XmlError);
}

TEST(MsxmlDocument, FailedSaveIntoAReadOnlyFolderKeepsTheOldFile)
{
    Document doc;
    doc.AsNode().AppendChild(doc.CreateElement(QStringLiteral("new")));
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const QString dir = testsupport::TempPath(QStringLiteral("ro"));
    QDir().mkpath(dir);
    WriteFile(dir + QStringLiteral("/doc.xml"), "<old/>");
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_THROW(doc.Save(dir + QStringLiteral("/doc.xml")), XmlError);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(ReadFile(dir + QStringLiteral("/doc.xml")), QByteArray("<old/>"));
}

TEST(MsxmlDocument, DtdAndEntityDeclarationsStayOutOfReach)
{
    Document doc;
    ASSERT_TRUE(doc.LoadXml(QStringLiteral("<!DOCTYPE r [<!ENTITY e \"inner\">]><r>a&e;b</r>")));
    Node dtd = doc.AsNode().FirstChild();
    ASSERT_EQ(dtd.Type(), msxml::NodeType::Other);
    EXPECT_FALSE(dtd.FirstChild());
    EXPECT_THROW(doc.AsNode().RemoveChild(dtd), XmlError);
    EXPECT_THROW(doc.DocumentElement().AppendChild(dtd), XmlError);

    Node r = doc.DocumentElement();
    EXPECT_EQ(r.Text(), QStringLiteral("ainnerb"));
    ASSERT_EQ(r.ChildNodes().size(), 3u);
    Node reference = r.ChildNodes()[1];
    EXPECT_FALSE(reference.FirstChild());
    // The reference may go; the declaration it points to stays.
    r.RemoveChild(reference);
    EXPECT_EQ(r.Text(), QStringLiteral("ab"));
    EXPECT_TRUE(doc.Xml().contains(QStringLiteral("<!ENTITY e \"inner\">")));
}
