// XML written by XmlDoc and XmlTextWriter: well-formed by xmllint, and read back by the library.

#include "sqlparser/Dovekbase/XmlDoc.h"
#include "tests/sqlparser/SqlParserTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>

using namespace dovek5;
using namespace sqlparsertest;

namespace {

// Texts that XML must escape or cannot hold, and what reading them back gives.
const struct AwkwardText {
    const char* what;
    const char* text;
    const char* readBack;
} AwkwardTexts[] = {
    {"markup", "a<b>&c</b>", "a<b>&c</b>"},
    {"entity look-alikes", "&amp; &#60; &lt", "&amp; &#60; &lt"},
    {"quotes", "he said \"it's\"", "he said \"it's\""},
    {"control characters", "x\x01y\x1Fz\x0B", "x\xEF\xBF\xBDy\xEF\xBF\xBDz\xEF\xBF\xBD"},
    {"tab and line breaks", "a\tb\r\nc\rd\ne", "a\tb\nc\nd\ne"},
    {"non-BMP", "\xF0\x9D\x84\x9E and \xF0\x9F\x98\x80", "\xF0\x9D\x84\x9E and \xF0\x9F\x98\x80"},
    {"non-characters",
     "a\xEF\xBF\xBE"
     "b\xEF\xBF\xBF",
     "a\xEF\xBF\xBD"
     "b\xEF\xBF\xBD"},
    {"CDATA end", "]]> and ]]&gt;", "]]> and ]]&gt;"},
    {"empty", "", ""},
};

bool XmlLintAccepts(const std::string& xml, std::string* diagnostics)
{
    const std::string path = TempPath("doc.xml");
    WriteFile(path, xml);
    return Run({"xmllint", "--noout", "--nonet", path}, diagnostics) == 0;
}

// The decoded text between an element's start and end tags.
std::string ElementText(const String& xml, const char* name)
{
    const std::string text = xml.Text();
    const std::string open = std::string("<") + name;
    size_t at = text.find(open);
    at = text.find('>', at);
    const size_t end = text.find(std::string("</") + name + ">", at);
    return DecodeXML(text.substr(at + 1, end - at - 1).c_str(), true).Text();
}

} // namespace

TEST(XmlDoc, AwkwardTextsAreWellFormedAndReadBack)
{
    for (const AwkwardText& t : AwkwardTexts) {
        SCOPED_TRACE(t.what);
        XmlDoc doc;
        doc.SetDeclaration("UTF-8");
        doc.OpenElement("ROOT");
        doc.WriteAttribute("value", t.text);
        doc.WriteRawAttribute("raw", t.text);
        doc.WriteElement("INLINE", t.text, true);
        doc.OpenElement("BLOCK");
        doc.WriteText(t.text, false);
        doc.CloseElement();
        doc.CloseAll();
        std::string diagnostics;
        EXPECT_TRUE(XmlLintAccepts(doc.Text().Text(), &diagnostics)) << diagnostics << doc.Text().Text();
        EXPECT_EQ(std::string(doc.Text().XmlAttributeValue("value").Text()), t.readBack);
        EXPECT_EQ(std::string(doc.Text().XmlAttributeValue("raw").Text()), t.readBack);
        if (*t.text) {
            EXPECT_EQ(ElementText(doc.Text(), "INLINE"), t.readBack);
        }
        // ReadValue turns line feeds into carriage returns, as its callers expect.
        String expected(t.readBack);
        expected.TranslateCharsInPlace("\n\r");
        if (*t.text) {
            EXPECT_EQ(doc.ReadValue("INLINE", "none"), expected);
        }
    }
}

TEST(XmlDoc, TextWriterOutputIsWellFormed)
{
    for (const AwkwardText& t : AwkwardTexts) {
        SCOPED_TRACE(t.what);
        XmlTextWriter writer;
        writer.SetEncoding("UTF-8", true);
        writer.WriteDeclaration();
        writer.OpenElement("PARSE_INFO");
        writer.WriteIntegerAttribute("line", -12);
        writer.WriteAttribute("text", t.text);
        writer.WriteElement("TOKEN", t.text);
        writer.OpenElement("EMPTY");
        writer.CloseAll();
        std::string diagnostics;
        EXPECT_TRUE(XmlLintAccepts(writer.GetText().Text(), &diagnostics)) << diagnostics;
        EXPECT_TRUE(writer.GetText().StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
        EXPECT_GE(writer.GetText().Find("<EMPTY />"), 0);
        EXPECT_EQ(writer.GetText().XmlAttributeValue("line"), "-12");
    }
}

TEST(XmlDoc, OutputShapeAndIndentation)
{
    XmlDoc doc;
    doc.OpenElement("A");
    doc.WriteAttribute("x", "1");
    doc.OpenElement("B");
    doc.WriteText("hi", true);
    doc.CloseElement();
    doc.CloseElement();
    EXPECT_EQ(doc.Text(), "<A x=\"1\">\n  <B>hi</B>\n</A>\n");
    EXPECT_FALSE(doc.CloseElement()) << "nothing is open any more";
    EXPECT_FALSE(doc.WriteAttribute("y", "2")) << "no start tag is open";

    const bool previous = SetXmlIndentOff(true);
    XmlDoc flat;
    flat.OpenElement("A");
    flat.OpenElement("B");
    flat.WriteText("t");
    flat.CloseAll();
    SetXmlIndentOff(previous);
    EXPECT_EQ(flat.Text(), "<A>\n<B>\nt\n</B>\n</A>\n");
    EXPECT_EQ(flat.Depth(), -2);

    XmlDoc paths;
    paths.OpenElement("ROOT");
    paths.OpenElement("ITEM");
    paths.OpenElement("LEAF");
    EXPECT_EQ(paths.CurrentElement(), "LEAF");
    EXPECT_TRUE(paths.CloseUntil("ROOT"));
    EXPECT_EQ(paths.CurrentElement(), "ROOT");
    EXPECT_FALSE(paths.WriteAttribute("v", nullptr)) << "ROOT's start tag was closed by ITEM";
    EXPECT_TRUE(paths.CloseUpTo("ROOT"));
    EXPECT_EQ(paths.Text(), "<ROOT>\n  <ITEM>\n    <LEAF />\n  </ITEM>\n</ROOT>\n");
    XmlDoc attribute;
    attribute.OpenElement("E");
    EXPECT_TRUE(attribute.WriteAttribute("flag", nullptr));
    attribute.CloseElement();
    EXPECT_EQ(attribute.Text(), "<E flag=\"true\" />\n");
}

TEST(XmlDoc, LongNamesAndDeepNestingNeedNoFixedBuffers)
{
    const std::string longName(600, 'N');
    XmlDoc doc;
    for (int i = 0; i < 120; ++i)
        doc.OpenElement(longName.c_str());
    doc.WriteRawAttributeText((std::string("a=\"") + std::string(400, 'v') + "\"").c_str());
    doc.CloseAll();
    std::string diagnostics;
    EXPECT_TRUE(XmlLintAccepts(doc.Text().Text(), &diagnostics)) << diagnostics;
    // Indentation stops growing at 100 levels.
    EXPECT_GE(doc.Text().Find((std::string("\n") + std::string(200, ' ') + "<" + longName).c_str()), 0);
    EXPECT_LT(doc.Text().Find((std::string("\n") + std::string(202, ' ')).c_str()), 0);

    doc.Rewind();
    String tag, value;
    unsigned elements = 0;
    while (doc.ReadNextElement(tag, value))
        ++elements;
    EXPECT_EQ(elements, 239u) << "120 start tags and 119 end tags: the innermost element is empty";
}

TEST(XmlDoc, ReadNextElementWalksTagsAndTexts)
{
    XmlDoc doc{String("<A x=\"1\"> \n <B>one &amp; &lt;two&gt; &quot;x&quot;&#65;</B><C>l1\nl2</C></A>")};
    String tag, value;
    ASSERT_TRUE(doc.ReadNextElement(tag, value));
    EXPECT_EQ(tag, "A x=\"1\"");
    EXPECT_EQ(value, "") << "blanks and line feeds only";
    ASSERT_TRUE(doc.ReadNextElement(tag, value));
    EXPECT_EQ(tag, "B");
    EXPECT_EQ(value, "one & <two> x");
    ASSERT_TRUE(doc.ReadNextElement(tag, value));
    ASSERT_TRUE(doc.ReadNextElement(tag, value));
    EXPECT_EQ(tag, "C");
    EXPECT_EQ(value, "l1\rl2");
    while (doc.ReadNextElement(tag, value)) {
    }
    EXPECT_EQ(tag, "");
    doc.Rewind();
    ASSERT_TRUE(doc.ReadNextElement(tag, value));
    EXPECT_EQ(tag, "A x=\"1\"");
}

TEST(XmlDoc, ReadCutsToTheBufferAndFallsBackToTheDefault)
{
    XmlDoc doc{String("<R><V>abcdef</V><E/><W/></R>")};
    char small[4];
    EXPECT_TRUE(doc.Read("V", "d", small, sizeof small));
    EXPECT_STREQ(small, "abc");
    EXPECT_EQ(doc.ReadValue("E", "dflt"), "dflt") << "<E/> holds no value";
    EXPECT_EQ(doc.ReadValue("X", nullptr), "");
    EXPECT_FALSE(doc.Read("V", "d", small, 0));
}

TEST(XmlDoc, AttributeAndElementReaders)
{
    const String xml(
        "<e xid=\"wrong\" id='right' n=\"&#65;&amp;&quot;\"><name>A &amp; B</name><name a=\"1\">x</name>");
    EXPECT_EQ(xml.XmlAttributeValue("id"), "right") << "xid is another attribute";
    EXPECT_EQ(xml.XmlAttributeValue("n"), "A&\"");
    EXPECT_EQ(xml.XmlAttributeValue("missing"), "");
    EXPECT_EQ(xml.XmlElementText("name"), "A & B");
    EXPECT_EQ(xml.XmlElementText("name", 60), "");
}

TEST(XmlDoc, FileWriterFlushesPast64KiB)
{
    const std::string path = TempPath("out.xml");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    {
        XmlFileWriter writer(fd);
        writer.OpenElement("ROWS");
        const std::string row(100, 'r');
        for (int i = 0; i < 1000; ++i)
            writer.WriteElement("ROW", row.c_str(), true);
        EXPECT_GT(writer.BytesWritten(), 65535u) << "flushed along the way";
        EXPECT_LE(writer.Text().Length(), 65535u + 200);
        EXPECT_EQ(writer.Size(), writer.BytesWritten() + writer.Text().Length());
        EXPECT_TRUE(writer.CloseAll());
        EXPECT_EQ(writer.Text().Length(), 0u);
        EXPECT_TRUE(writer.Succeeded());
    }
    ::close(fd);
    std::string diagnostics;
    EXPECT_TRUE(XmlLintAccepts(ReadFile(path), &diagnostics)) << diagnostics;

    // A failed write keeps the text and says so.
    const int readOnly = ::open(path.c_str(), O_RDONLY);
    XmlFileWriter failing(readOnly);
    failing.OpenElement("A");
    EXPECT_FALSE(failing.CloseAll());
    EXPECT_FALSE(failing.Succeeded());
    EXPECT_GT(failing.Text().Length(), 0u);
    ::close(readOnly);
    XmlFileWriter noFile(-1);
    noFile.OpenElement("A");
    EXPECT_FALSE(noFile.CloseElement());
}

TEST(XmlDoc, XmlToHtmlColoursTheParts)
{
    const String html = String("<?xml version=\"1.0\"?><A x=\"1\">t<B/></A>").XmlToHtml();
    EXPECT_EQ(
        html,
        "<font color=\"navy\">&lt;?xml version=\"1.0\"?&gt;</font>"
        "<font color=\"navy\">&lt;</font><font color=\"blue\">A</font> "
        "<font color=\"red\">x</font><font color=\"navy\">=\"<font color=\"black\">1</font>\"</font>"
        "<font color=\"navy\">&gt;</font><font color=\"black\">t"
        "</font><font color=\"navy\">&lt;</font><font color=\"blue\">B</font>"
        "<font color=\"navy\">/&gt;</font>"
        "<font color=\"navy\">&lt;/</font><font color=\"blue\">A</font><font color=\"navy\">&gt;</font>");
    EXPECT_EQ(String("").XmlToHtml(), "");
}
