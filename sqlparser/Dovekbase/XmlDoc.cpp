#include "sqlparser/Dovekbase/XmlDoc.h"

#include "sqlparser/Dovekbase/CharClass.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace dovek5 {

namespace {

std::atomic<bool> g_indentOff{false};

constexpr unsigned MaxIndentLevels = 100;
constexpr const char* ReplacementUtf8 = "\xEF\xBF\xBD";

// Finds "<" and the tag followed by a blank or ">" at or after from; -1 when absent.
int FindStartTag(const String& text, const char* tag, int from)
{
    const String open = String("<") + String(tag);
    for (int at = text.FindInRange(open.Text(), from, -2); at >= 0;
         at = text.FindInRange(open.Text(), at + 1, -2)) {
        const char next = text.At(at + int(open.Length()));
        if (next == ' ' || next == '>') return at;
    }
    return -1;
}

void AppendCodePoint(String& out, unsigned long value, bool utf8)
{
    if (!utf8) {
        out += value >= 1 && value <= 255 ? char(value) : '?';
        return;
    }
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
        out += ReplacementUtf8;
        return;
    }
    char bytes[4];
    unsigned n;
    if (value < 0x80) {
        bytes[0] = char(value);
        n = 1;
    } else if (value < 0x800) {
        bytes[0] = char(0xC0 | (value >> 6));
        bytes[1] = char(0x80 | (value & 0x3F));
        n = 2;
    } else if (value < 0x10000) {
        bytes[0] = char(0xE0 | (value >> 12));
        bytes[1] = char(0x80 | ((value >> 6) & 0x3F));
        bytes[2] = char(0x80 | (value & 0x3F));
        n = 3;
    } else {
        bytes[0] = char(0xF0 | (value >> 18));
        bytes[1] = char(0x80 | ((value >> 12) & 0x3F));
        bytes[2] = char(0x80 | ((value >> 6) & 0x3F));
        bytes[3] = char(0x80 | (value & 0x3F));
        n = 4;
    }
    out.Append(bytes, n);
}

// The value of a reference body ("#x..", "#.." or a name); false for a body that is none of them.
bool ReferenceValue(const char* body, unsigned length, unsigned long& value, bool& numeric)
{
    static constexpr struct {
        const char* name;
        char c;
    } Names[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
    numeric = false;
    if (length >= 2 && body[0] == '#') {
        const bool hex = body[1] == 'x' || body[1] == 'X';
        unsigned i = hex ? 2 : 1;
        if (i >= length) return false;
        value = 0;
        for (; i < length; ++i) {
            const char c = body[i];
            unsigned d;
            if (chars::IsDigit(c))
                d = unsigned(c - '0');
            else if (hex && c >= 'a' && c <= 'f')
                d = unsigned(c - 'a' + 10);
            else if (hex && c >= 'A' && c <= 'F')
                d = unsigned(c - 'A' + 10);
            else
                return false;
            value = value * (hex ? 16 : 10) + d;
        }
        numeric = true;
        return true;
    }
    for (const auto& n : Names) {
        if (std::strlen(n.name) == length && std::memcmp(n.name, body, length) == 0) {
            value = static_cast<unsigned char>(n.c);
            return true;
        }
    }
    return false;
}

// The scan of ReadNextElement and the attribute readers: &amp;, &lt; and &gt; (and the others the
// caller allows) by name, other references dropped.
String DecodeNamedOnly(const char* text, unsigned length, bool quotesToo, bool numbers)
{
    String out;
    for (unsigned i = 0; i < length; ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        // As in DecodeXML, a reference ends with ";" within the next ten characters.
        const unsigned window = length - i - 1 < 10 ? length - i - 1 : 10;
        const void* semi = std::memchr(text + i + 1, ';', window);
        if (!semi) {
            out += text[i];
            continue;
        }
        const unsigned end = unsigned(static_cast<const char*>(semi) - text);
        unsigned long value;
        bool numeric;
        if (ReferenceValue(text + i + 1, end - i - 1, value, numeric) &&
            (numeric ? numbers : (quotesToo || (value != '\'' && value != '"'))))
            AppendCodePoint(out, value, false);
        i = end;
    }
    return out;
}

bool IsBlankOrLineFeed(const String& s)
{
    for (unsigned i = 0; i < s.Length(); ++i)
        if (s.Text()[i] != ' ' && s.Text()[i] != '\n') return false;
    return true;
}

} // namespace

bool SetXmlIndentOff(bool off)
{
    return g_indentOff.exchange(off);
}

bool GetXmlIndentOff()
{
    return g_indentOff.load(std::memory_order_relaxed);
}

String EncodeXML(const char* text, bool quotes)
{
    String out;
    if (!text) return out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; p[i]; ++i) {
        const unsigned char c = p[i];
        switch (c) {
        case '\t':
        case '\n':
            out += char(c);
            break;
        case '\r':
            out += '\n';
            if (p[i + 1] == '\n') ++i;
            break;
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += quotes ? "&quot;" : "\"";
            break;
        case '\'':
            out += quotes ? "&apos;" : "'";
            break;
        default:
            if (c < 0x20) {
                out += ReplacementUtf8;
            } else if (c == 0xEF && p[i + 1] == 0xBF && (p[i + 2] == 0xBE || p[i + 2] == 0xBF)) {
                // U+FFFE and U+FFFF are no XML characters.
                out += ReplacementUtf8;
                i += 2;
            } else {
                out += char(c);
            }
            break;
        }
    }
    return out;
}

String DecodeXML(const char* text, bool utf8)
{
    String out;
    if (!text) return out;
    if (!std::strchr(text, '&')) return String(text);
    for (size_t i = 0; text[i]; ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        // A reference ends with ";" within the next ten characters.
        size_t end = 0;
        for (size_t j = i + 1; j <= i + 10 && text[j]; ++j) {
            if (text[j] == ';') {
                end = j;
                break;
            }
        }
        if (!end) {
            out += '&';
            continue;
        }
        unsigned long value;
        bool numeric;
        if (ReferenceValue(text + i + 1, unsigned(end - i - 1), value, numeric)) {
            if (numeric)
                AppendCodePoint(out, value, utf8);
            else
                out += char(value);
        }
        i = end;
    }
    return out;
}

// --- String operations ---------------------------------------------------------------------------

void String::EncodeXML()
{
    *this = dovek5::EncodeXML(Text(), true);
}

String String::EncodedXML() const
{
    return dovek5::EncodeXML(Text(), true);
}

void String::EncodeXMLText()
{
    *this = dovek5::EncodeXML(Text(), false);
}

String String::EncodedXMLText() const
{
    return dovek5::EncodeXML(Text(), false);
}

void String::DecodeXML(bool utf8)
{
    *this = dovek5::DecodeXML(Text(), utf8);
}

String String::DecodedXML(bool utf8) const
{
    return dovek5::DecodeXML(Text(), utf8);
}

String String::XmlAttributeValue(const char* name, unsigned start) const
{
    if (!name || !*name) return String();
    const String pattern = String(name) + String("=");
    for (int at = FindInRange(pattern.Text(), int(start), -2); at >= 0;
         at = FindInRange(pattern.Text(), at + 1, -2)) {
        // The name must stand on its own: "xid=" is no value of "id".
        if (at > 0 && (chars::IsWord(Text()[at - 1]) || Text()[at - 1] == '-' || Text()[at - 1] == ':'))
            continue;
        const int quoteAt = FindFirstOf("\"'", at + int(pattern.Length()), -2);
        if (quoteAt < 0) return String();
        const char quote = Text()[quoteAt];
        const int closeAt = FindChar(quote, quoteAt + 1, -2);
        if (closeAt < 0) return String();
        return DecodeNamedOnly(Text() + quoteAt + 1, unsigned(closeAt - quoteAt - 1), true, true);
    }
    return String();
}

String String::XmlElementText(const char* name, unsigned start) const
{
    if (!name || !*name) return String();
    const String tag = String("<") + String(name) + String(">");
    const int at = FindInRange(tag.Text(), int(start), -2);
    if (at < 0) return String();
    const unsigned from = unsigned(at) + tag.Length();
    const int end = FindChar('<', int(from), -2);
    const unsigned to = end < 0 ? FLength : unsigned(end);
    return DecodeNamedOnly(Text() + from, to - from, false, true);
}

namespace {

enum class HtmlState { Outside, ElementName, AfterName, InTag, AfterAttributeName, BeforeValue, Value };

// The next token of XmlToHtml from i; returns its end.
unsigned HtmlToken(const char* t, unsigned length, unsigned i)
{
    const char c = t[i];
    if (chars::IsSpace(c)) {
        while (i < length && chars::IsSpace(t[i]))
            ++i;
        return i;
    }
    if (c == '"' || c == '=' || c == '>') return i + 1;
    if (c == '/') {
        unsigned j = i + 1;
        while (j < length && t[j] == ' ')
            ++j;
        return j < length && t[j] == '>' ? j + 1 : i + 1;
    }
    if (c == '<') {
        if (i + 1 < length && t[i + 1] == '?') {
            const void* end = std::memchr(t + i, '>', length - i);
            return end ? unsigned(static_cast<const char*>(end) - t) + 1 : length;
        }
        return i + 1 < length && t[i + 1] == '/' ? i + 2 : i + 1;
    }
    while (i < length && !chars::IsSpace(t[i]) && !std::strchr("\"/=><", t[i]))
        ++i;
    return i;
}

void Colored(String& out, const char* colour, const String& token)
{
    out.AppendFormat("<font color=\"%s\">", colour);
    out += token;
    out += "</font>";
}

} // namespace

String String::XmlToHtml() const
{
    String out;
    const char* t = Text();
    HtmlState state = HtmlState::Outside;
    bool blackOpen = false;
    for (unsigned i = 0; i < FLength;) {
        const unsigned end = HtmlToken(t, FLength, i);
        String raw;
        raw.Append(t + i, end - i);
        i = end;
        const String token = raw.EncodedXMLText();
        const bool space = chars::IsSpace(raw.Text()[0]);
        switch (state) {
        case HtmlState::Outside:
            if (raw.StartsWith("<?")) {
                Colored(out, "navy", token);
            } else if (raw == "<" || raw == "</") {
                if (blackOpen) out += "</font>";
                blackOpen = false;
                Colored(out, "navy", token);
                state = HtmlState::ElementName;
            } else if (space) {
                out += token;
            } else {
                if (!blackOpen) out += "<font color=\"black\">";
                blackOpen = true;
                out += token;
            }
            break;
        case HtmlState::ElementName:
            Colored(out, "blue", token);
            state = HtmlState::AfterName;
            break;
        case HtmlState::AfterName:
        case HtmlState::InTag:
            if (raw.EndsWith(">")) {
                Colored(out, "navy", token);
                state = HtmlState::Outside;
            } else if (state == HtmlState::AfterName) {
                out += token;
                state = HtmlState::InTag;
            } else {
                Colored(out, "red", token);
                state = HtmlState::AfterAttributeName;
            }
            break;
        case HtmlState::AfterAttributeName:
            if (raw == "=") {
                out += "<font color=\"navy\">=";
                state = HtmlState::BeforeValue;
            } else {
                out += token;
            }
            break;
        case HtmlState::BeforeValue:
            out += token;
            if (raw == "\"") state = HtmlState::Value;
            break;
        case HtmlState::Value:
            if (raw == "\"") {
                out += token;
                out += "</font>";
                state = HtmlState::AfterName;
            } else {
                Colored(out, "black", token);
            }
            break;
        }
    }
    return out;
}

// --- XmlDoc --------------------------------------------------------------------------------------

XmlDoc::XmlDoc(OrvHeap* heap) : FText(heap), FHeap(heap), FPath(heap) {}

XmlDoc::XmlDoc(const String& text, OrvHeap* heap) : FText(heap), FHeap(heap), FPath(heap)
{
    FText = text;
    FText.TrimLeft(" \n\r\t");
    FText.TrimRight(" \n\r\t");
}

XmlDoc::~XmlDoc() = default;

XmlDoc& XmlDoc::operator=(const String& text)
{
    FText = text;
    return *this;
}

XmlDoc& XmlDoc::operator=(const char* text)
{
    FText = text;
    return *this;
}

unsigned XmlDoc::Size() const
{
    return FText.Length();
}

void XmlDoc::Clear()
{
    FText.Clear();
    FCursor = 0;
    FDepth = -1;
    FTagOpen = false;
    FInlineText = false;
}

void XmlDoc::SetDeclaration(const char* encoding)
{
    if (!encoding || !*encoding) return;
    FText.Clear();
    FText.AppendFormat("<?xml version=\"1.0\" encoding=\"%s\"?>\n", encoding);
}

bool XmlDoc::IsComplete() const
{
    const String& t = FText;
    if (t.Length() < 4) return false;
    int at = 0;
    if (t.StartsWith("<?")) {
        at = t.FindChar('>');
        if (at < 0) return false;
        at = t.FindChar('<', at, -2);
        if (at < 0) return false;
    }
    if (t.At(at) != '<') return false;
    int nameEnd = at + 1;
    while (chars::IsWord(t.At(nameEnd)))
        ++nameEnd;
    const String name = t.Mid(at + 1, nameEnd - at - 1);
    if (name.IsEmpty()) return false;
    if (t.FindInRange((String("<") + name + String(">")).Text(), nameEnd, -2) >= 0 ||
        t.FindInRange((String("<") + name + String("/>")).Text(), nameEnd, -2) >= 0)
        return false;
    const String endTag = String("</") + name + String(">");
    const int end = t.FindInRange(endTag.Text(), nameEnd, -2);
    return end >= 0 && unsigned(end) + endTag.Length() == t.Length();
}

String XmlDoc::CurrentElement() const
{
    const int bar = FPath.FindLastChar('|');
    return bar < 0 ? String() : FPath.Mid(bar + 1);
}

void XmlDoc::Indent(int count)
{
    if (!GetXmlIndentOff() && count > 0) FText.AppendRepeated(' ', 2 * unsigned(count));
}

void XmlDoc::AppendIndent(int levels)
{
    if (levels > int(MaxIndentLevels)) levels = int(MaxIndentLevels);
    Indent(levels);
}

void XmlDoc::CloseStartTag(bool lineFeed)
{
    if (!FTagOpen) return;
    FText += lineFeed ? ">\n" : ">";
    FTagOpen = false;
}

bool XmlDoc::OpenElement(const char* name)
{
    FInlineText = false;
    if (FDepth < 0) FDepth = 0;
    CloseStartTag(true);
    FTagOpen = true;
    AppendIndent(FDepth);
    FText += '<';
    FText += name;
    FPath += '|';
    FPath += name;
    ++FDepth;
    return true;
}

bool XmlDoc::WriteAttribute(const char* name, const char* value)
{
    if (!FTagOpen) return false;
    FText += ' ';
    FText += name;
    FText += "=\"";
    // Parsers normalise raw line feeds and tabs in attribute values to blanks: write them as references.
    const String encoded = dovek5::EncodeXML(value ? value : "true", true);
    for (const char* p = encoded.Text(); *p; ++p) {
        if (*p == '\n')
            FText += "&#10;";
        else if (*p == '\t')
            FText += "&#9;";
        else
            FText += *p;
    }
    FText += '"';
    return true;
}

bool XmlDoc::WriteAttributeUnsigned(const char* name, unsigned long long value)
{
    return WriteRawAttribute(name, String(value).Text());
}

bool XmlDoc::WriteAttributeInt(const char* name, long long value)
{
    return WriteRawAttribute(name, String(value).Text());
}

bool XmlDoc::WriteRawAttribute(const char* name, const char* value)
{
    if (!FTagOpen) return false;
    return WriteAttribute(name, value ? value : "");
}

bool XmlDoc::WriteRawAttributeText(const char* text)
{
    if (!FTagOpen) return false;
    FText += ' ';
    FText += text;
    return true;
}

bool XmlDoc::WriteText(const char* text, bool inlineText)
{
    CloseStartTag(false);
    if (!inlineText) {
        FText += '\n';
        AppendIndent(FDepth);
    }
    FText += dovek5::EncodeXML(text, false);
    if (!inlineText) FText += '\n';
    FInlineText = inlineText;
    return true;
}

bool XmlDoc::AppendXml(const String& xml, bool lineFeedAfterTag)
{
    if (xml.IsEmpty()) return true;
    CloseStartTag(lineFeedAfterTag);
    const int declaration = xml.Find("<?");
    if (declaration < 0) {
        FText += xml;
        return true;
    }
    const int end = xml.FindChar('>', declaration, -2);
    if (end >= 0) FText.Append(xml.Text() + end + 1, xml.Length() - unsigned(end) - 1);
    return true;
}

bool XmlDoc::AddXmlText(const String& xml)
{
    return AppendXml(xml, false);
}

bool XmlDoc::AddXmlDoc(const XmlDoc& other)
{
    return AppendXml(other.Text(), true);
}

bool XmlDoc::CloseElement()
{
    if (FDepth <= 0) return false;
    --FDepth;
    const String name = CurrentElement();
    if (FTagOpen) {
        FText += " />\n";
        FTagOpen = false;
        FInlineText = false;
    } else {
        if (FInlineText)
            FInlineText = false;
        else
            AppendIndent(FDepth);
        FText += "</";
        FText += name;
        FText += ">\n";
    }
    FPath.Truncate(FPath.FindLastChar('|'));
    return true;
}

bool XmlDoc::CloseTo(int depth)
{
    if (FDepth <= 0) return false;
    while (FDepth > depth && FDepth > 0)
        CloseElement();
    return true;
}

bool XmlDoc::CloseUpTo(const char* name)
{
    if (FDepth <= 0) return false;
    while (FDepth > 0) {
        const String current = CurrentElement();
        CloseElement();
        if (name && current == name) break;
    }
    return true;
}

bool XmlDoc::CloseUntil(const char* name)
{
    if (FDepth <= 0) return false;
    while (FDepth > 0 && !(name && CurrentElement() == name))
        CloseElement();
    return true;
}

bool XmlDoc::WriteElement(const char* name, const char* text, bool inlineText)
{
    OpenElement(name);
    if (text && *text) WriteText(text, inlineText);
    return CloseElement();
}

bool XmlDoc::CloseAll()
{
    while (FDepth > 0)
        CloseElement();
    FDepth = -2;
    return true;
}

String XmlDoc::ReadValue(const char* tag, const char* defaultText) const
{
    const int at = tag ? FindStartTag(FText, tag, 0) : -1;
    const int close = at < 0 ? -1 : FText.FindChar('>', at, -2);
    if (close < 0 || FText.At(close - 1) == '/') return String(defaultText ? defaultText : "");
    const int end = FText.FindChar('<', close + 1, -2);
    String raw = FText.Mid(close + 1, end < 0 ? -1 : end - close - 1);
    raw.TranslateCharsInPlace("\n\r");
    return dovek5::DecodeXML(raw.Text(), true);
}

bool XmlDoc::Read(const char* tag, const char* defaultText, char* buffer, unsigned size)
{
    if (!buffer || !size) return false;
    const String value = ReadValue(tag, defaultText);
    const unsigned n = value.Length() < size ? value.Length() : size - 1;
    std::memcpy(buffer, value.Text(), n);
    buffer[n] = 0;
    return true;
}

String XmlDoc::ReadXml(const char* tag)
{
    if (!tag || !*tag) return String();
    const String open = String("<") + String(tag);
    const int at = FText.Find(open.Text());
    if (at < 0 || (at > 0 && FText.At(at - 1) == '/')) return String();
    const int close = FText.FindChar('>', at, -2);
    if (close < 0) return String();
    const String endTag = String("</") + String(tag);
    const int end = FText.FindInRange(endTag.Text(), close + 1, -2);
    if (end < 0) return String();
    return FText.Mid(close + 1, end - close - 1);
}

bool XmlDoc::RemoveLine(const char* tag)
{
    if (!tag || !*tag) return false;
    const int at = FText.Find((String("<") + String(tag)).Text());
    if (at < 0) return false;
    const int end = FText.FindInRange((String("</") + String(tag)).Text(), at + 1, -2);
    if (end < 0) return false;
    const int close = FText.FindChar('>', end, -2);
    if (close < 0) return false;
    FText.Delete(at, close - at + 1);
    return true;
}

void XmlDoc::Rewind()
{
    FCursor = 0;
}

bool XmlDoc::ReadNextElement(String& tag, String& value)
{
    tag.Clear();
    value.Clear();
    const int open = FCursor < FText.Length() ? FText.FindChar('<', int(FCursor), -2) : -1;
    if (open < 0) {
        FCursor = FText.Length();
        return false;
    }
    const int close = FText.FindChar('>', open, -2);
    const unsigned tagEnd = close < 0 ? FText.Length() : unsigned(close);
    tag.Append(FText.Text() + open + 1, tagEnd - unsigned(open) - 1);
    FCursor = close < 0 ? FText.Length() : unsigned(close) + 1;
    const int next = FCursor < FText.Length() ? FText.FindChar('<', int(FCursor), -2) : -1;
    const unsigned valueEnd = next < 0 ? FText.Length() : unsigned(next);
    value = DecodeNamedOnly(FText.Text() + FCursor, valueEnd - FCursor, false, false);
    if (IsBlankOrLineFeed(value)) value.Clear();
    value.TranslateCharsInPlace("\n\r");
    FCursor = valueEnd;
    return true;
}

// --- XmlFileWriter -------------------------------------------------------------------------------

XmlFileWriter::XmlFileWriter(int fd, OrvHeap* heap) : XmlDoc(heap), FFd(fd), FToFile(true) {}

XmlFileWriter::XmlFileWriter(int fd, bool toFile, OrvHeap* heap) : XmlDoc(heap), FFd(fd), FToFile(toFile) {}

XmlFileWriter::~XmlFileWriter()
{
    // What is still buffered goes out rather than being lost.
    if (FToFile && FFd >= 0) Flush(true);
}

unsigned XmlFileWriter::Size() const
{
    return unsigned(FWritten + FText.Length());
}

bool XmlFileWriter::Read(const char* tag, const char* defaultText, char* buffer, unsigned size)
{
    if (!FToFile) return XmlDoc::Read(tag, defaultText, buffer, size);
    return false;
}

String XmlFileWriter::ReadXml(const char* tag)
{
    return FToFile ? String() : XmlDoc::ReadXml(tag);
}

bool XmlFileWriter::Flush(bool force)
{
    if (!FToFile) return true;
    if (FFd < 0) return false;
    if (!force && FText.Length() <= 65535) return true;
    unsigned done = 0;
    while (done < FText.Length()) {
        const ssize_t n = ::write(FFd, FText.Text() + done, FText.Length() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += unsigned(n);
    }
    FWritten += done;
    const bool ok = done == FText.Length();
    // What went out leaves the buffer; the rest stays for a later flush.
    FText.Delete(0, int(done));
    if (!ok) FOk = false;
    return ok;
}

bool XmlFileWriter::After(bool result)
{
    if (!FToFile) return result;
    if (FFd < 0) return false;
    return Flush(false) && result;
}

bool XmlFileWriter::CloseUpTo(const char* name)
{
    return After(XmlDoc::CloseUpTo(name));
}

bool XmlFileWriter::CloseTo(int depth)
{
    return After(XmlDoc::CloseTo(depth));
}

bool XmlFileWriter::CloseElement()
{
    return After(XmlDoc::CloseElement());
}

bool XmlFileWriter::CloseUntil(const char* name)
{
    return After(XmlDoc::CloseUntil(name));
}

bool XmlFileWriter::WriteElement(const char* name, const char* text, bool inlineText)
{
    return After(XmlDoc::WriteElement(name, text, inlineText));
}

bool XmlFileWriter::CloseAll()
{
    const bool result = XmlDoc::CloseAll();
    if (!FToFile) return result;
    return Flush(true) && result;
}

// --- XmlTextWriter -------------------------------------------------------------------------------

XmlTextWriter::XmlTextWriter(OrvHeap* heap) : XmlFileWriter(-1, false, heap), FEncoding(heap) {}

XmlTextWriter::XmlTextWriter(int fd, OrvHeap* heap) : XmlFileWriter(fd, true, heap), FEncoding(heap) {}

void XmlTextWriter::SetEncoding(const char* name, bool utf8)
{
    FEncoding = name;
    FUtf8 = utf8;
}

void XmlTextWriter::WriteDeclaration()
{
    if (FEncoding.IsEmpty()) return;
    FText.AppendFormat("<?xml version=\"1.0\" encoding=\"%s\"?>\n", FEncoding.Text());
}

} // namespace dovek5
