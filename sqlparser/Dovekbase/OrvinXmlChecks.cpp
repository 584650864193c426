// The "Testing class XmlDoc" group of the ORVIN suite.

#include "sqlparser/Dovekbase/OrvinChecks.h"
#include "sqlparser/Dovekbase/XmlDoc.h"

namespace dovek5 {

namespace {

constexpr const char* RomansXml = "<ROMANS><EMPEROR><GIVEN_NAME>Julius</GIVEN_NAME>"
                                  "<FAMILY_NAME>Caesar</FAMILY_NAME></EMPEROR></ROMANS>";
constexpr const char* GalliansXml = "<GALLIANS><ASTERISK></ASTERISK></GALLIANS>";

} // namespace

void OrvinSelfTest::XmlDocChecks()
{
    Heading("const char*");
    {
        XmlDoc doc{String(RomansXml)};
        ORV_CHECK(doc.Text() == RomansXml);
    }
    Heading("operator=");
    {
        XmlDoc doc;
        doc = RomansXml;
        ORV_CHECK(doc.Text() == RomansXml);
    }
    Heading("ReadXml");
    {
        XmlDoc doc{String(RomansXml)};
        ORV_CHECK(doc.ReadXml("ROMANS") ==
                  "<EMPEROR><GIVEN_NAME>Julius</GIVEN_NAME><FAMILY_NAME>Caesar</FAMILY_NAME></EMPEROR>");
        ORV_CHECK(doc.ReadXml("EMPEROR") ==
                  "<GIVEN_NAME>Julius</GIVEN_NAME><FAMILY_NAME>Caesar</FAMILY_NAME>");
        ORV_CHECK(doc.ReadXml("FAMILY_NAME") == "Caesar");
    }
    Heading("RemoveLine");
    {
        XmlDoc doc{String(RomansXml)};
        const char* expected = "<ROMANS><EMPEROR><FAMILY_NAME>Caesar</FAMILY_NAME></EMPEROR></ROMANS>";
        ORV_CHECK(doc.RemoveLine("GIVEN_NAME") && doc.Text() == expected);
        ORV_CHECK(!doc.RemoveLine("GIVEN_NAME") && doc.Text() == expected);
    }
    Heading("AddXmlText");
    {
        const String expected = String(RomansXml) + String(GalliansXml);
        for (const String& added :
             {String(GalliansXml), String("<?xml version=\"1.0\"?>") + String(GalliansXml)}) {
            XmlDoc doc{String(RomansXml)};
            ORV_CHECK(doc.AddXmlText(added) && doc.Text() == expected);
        }
    }
    Heading("AddXmlDoc");
    {
        const String expected = String(RomansXml) + String(GalliansXml);
        for (const String& added :
             {String(GalliansXml), String("<?xml version=\"1.0\"?>") + String(GalliansXml)}) {
            XmlDoc doc{String(RomansXml)};
            XmlDoc other{added};
            ORV_CHECK(doc.AddXmlDoc(other) && doc.Text() == expected);
        }
        for (const char* complete : {"<A></A>", "  <A></A>  ", "<A><B/></A>"})
            ORV_CHECK(XmlDoc(String(complete)).IsComplete());
        for (const char* incomplete : {"<A><A/></A>", "<A></A><A/>", "<A></A><B/>", "<ABCD></ABCD><XYZU/>",
                                       "<A></A> <A/>", "<ABCD></ABCD>  <XYZU/>"})
            ORV_CHECK(!XmlDoc(String(incomplete)).IsComplete());
    }
    Heading("DecodeXML");
    {
        ORV_CHECK(DecodeXML("hello", true) == "hello");
        ORV_CHECK(DecodeXML("&#xe9;l&#xE8;ve", true) == "\xC3\xA9l\xC3\xA8ve");
        for (const char* same : {"hello", "\xC3\xA9l\xC3\xA8ve", "\xE9l\xE8ve", "\xF0\x9D\x8D\xA7"})
            ORV_CHECK(EncodeXML(same, true) == same);
        ORV_CHECK(EncodeXML("a<b & 'c'", true) == "a&lt;b &amp; &apos;c&apos;");
        ORV_CHECK(EncodeXML("a\r\nb", true) == "a\nb");
        ORV_CHECK(EncodeXML("a\rb\nc", true) == "a\nb\nc");
        // Control characters are no XML characters: they are written as U+FFFD.
        ORV_CHECK(EncodeXML("a\x01"
                            "b",
                            true) == "a\xEF\xBF\xBD"
                                     "b");
        ORV_CHECK(DecodeXML("1 & 2", true) == "1 & 2");
    }
    Heading("Read");
    {
        XmlDoc doc{String("<ROMANS> <EMPEROR>\n<FAMILY>Julii</FAMILY> <GIVEN_NAME>Julius</GIVEN_NAME>"
                          "<FAMILY_NAME>Caesar</FAMILY_NAME><CHILD_NAME >Julia</CHILD_NAME >"
                          "</EMPEROR>\n</ROMANS>")};
        char buffer[64];
        ORV_CHECK(doc.Read("FAMILY", "none", buffer, sizeof buffer) && String(buffer) == "Julii");
        ORV_CHECK(doc.Read("FAMILY_NAME", "none", buffer, sizeof buffer) && String(buffer) == "Caesar");
        ORV_CHECK(doc.Read("GIVEN_NAME", "none", buffer, sizeof buffer) && String(buffer) == "Julius");
        ORV_CHECK(doc.Read("CHILD_NAME", "none", buffer, sizeof buffer) && String(buffer) == "Julia");
        for (const char* absent : {"MIDDLE_NAME", "FAMIL", "F"})
            ORV_CHECK(doc.Read(absent, "none", buffer, sizeof buffer) && String(buffer) == "none");
    }
}

} // namespace dovek5
