#include "sqlparser/engine/Message.h"

#include "sqlparser/Dovekbase/DLList.h"
#include "sqlparser/Dovekbase/Token.h"
#include "sqlparser/Dovekbase/XmlDoc.h"
#include "sqlparser/engine/Environment.h"
#include "sqlparser/engine/ExpectedTokenSet.h"

#include <cstring>

namespace dovek5 {

namespace {

struct MessageRow {
    int number;
    const char* text;
};

constexpr MessageRow EnglishTable[] = {
#define MESSAGE(number, text) {number, text},
#include "sqlparser/engine/MessageTexts.inc"
#undef MESSAGE
    {0, nullptr},
};

// The Chinese texts of the rows the engine itself composes; other numbers fall back to English.
constexpr MessageRow ChineseTable[] = {
    {1, "\xE9\x94\x99\xE8\xAF\xAF"},
    {2, "\xE8\xAD\xA6\xE5\x91\x8A"},
    {3, "\xE4\xBF\xA1\xE6\x81\xAF"},
    {4, "\xE6\xB5\x8B\xE8\xAF\x95"},
    {190, "   -\xE6\x88\x96-   "},
    {193, "\xE8\xA1\x8C {0}\xEF\xBC\x8C\xE5\x88\x97 {1}"},
    {192, "\xEF\xBC\x8C\xE7\xBB\x93\xE6\x9D\x9F\xE8\xA1\x8C {0}\xEF\xBC\x8C\xE5\x88\x97 {1}"},
    {194, "\xE6\x89\xBE\xE5\x88\xB0 '{0}'"},
    {195, ": "},
    {100, "{0}"},
    {106, "\xE5\xBA\x94\xE4\xB8\xBA\xEF\xBC\x9A {0}"},
    {0, nullptr},
};

const char* Find(const MessageRow* table, int number)
{
    for (const MessageRow* row = table; row->number > 0; ++row)
        if (row->number == number) return row->text;
    return nullptr;
}

String FormatTemplate(int number, const String& a0, const String& a1)
{
    String t = MessageTemplate(number);
    t.Replace("{0}", a0.Text());
    t.Replace("{1}", a1.Text());
    return t;
}

} // namespace

String MessageTemplate(int number)
{
    const char* text = nullptr;
    if (Environment::IsChineseMessages()) text = Find(ChineseTable, number);
    if (!text) text = Find(EnglishTable, number);
    return String(text ? text : "");
}

void DeleteMessage(Message* message)
{
    delete message;
}

void Message::Init(int severity, int number, const MessageArgs& args)
{
    FSeverity = severity;
    FNumber = number;
    FType = number == 129 || number == 221 || number == 1100 ? 9 : 1;
    for (int i = 0; i < 10; ++i)
        if (args.a[i] && args.a[i][0]) FArgs[i] = new String(args.a[i]);
}

Message::Message(int severity, int number, const MessageArgs& args) : ApiHandle(MessageHandle)
{
    Init(severity, number, args);
}

Message::Message(int severity, int line, int column, int offset, int number, const MessageArgs& args)
    : ApiHandle(MessageHandle), FLine(line), FColumn(column), FOffset(offset)
{
    Init(severity, number, args);
}

Message::Message(int severity, int line, int column, int offset, int endLine, int endColumn, int endOffset,
                 int number, const MessageArgs& args)
    : ApiHandle(MessageHandle), FLine(line), FColumn(column), FOffset(offset), FEndLine(endLine),
      FEndColumn(endColumn), FEndOffset(endOffset)
{
    Init(severity, number, args);
}

Message::Message(int line, int column, int offset, ExpectedTokenSet* set)
    : ApiHandle(MessageHandle), FLine(line), FColumn(column), FOffset(offset), FExpected(set)
{
    Init(Error, 106, {});
}

Message::Message(int severity, const Token* first, const Token* last, int number, const MessageArgs& args)
    : ApiHandle(MessageHandle)
{
    Init(severity, number, args);
    SetTokenRange(first, last);
}

Message::Message(const Token* first, const Token* last, ExpectedTokenSet* set)
    : ApiHandle(MessageHandle), FExpected(set)
{
    Init(Error, 106, {});
    SetTokenRange(first, last);
}

void Message::SetTokenRange(const Token* first, const Token* last)
{
    if (!first) return;
    if (!last) last = first;
    if (first->text && last->text && last->text + last->textLength >= first->text) {
        const unsigned length = unsigned(last->text + last->textLength - first->text);
        FFoundText = length > 30 ? String(first->text, 30) + String(" ...") : String(first->text, length);
    }
    FLine = first->line;
    FColumn = first->charColumn;
    FOffset = first->charOffset;
    last->GetEndPosition(true, FEndLine, FEndColumn, FEndOffset);
}

Message::~Message()
{
    for (String*& a : FArgs) {
        delete a;
        a = nullptr;
    }
    delete FExpected;
}

void Message::SetExpected(ExpectedTokenSet* set)
{
    if (set == FExpected) return;
    delete FExpected;
    FExpected = set;
}

ExpectedTokenSet* Message::TakeExpected()
{
    ExpectedTokenSet* set = FExpected;
    FExpected = nullptr;
    return set;
}

String Message::GetSeverityName() const
{
    if (FSeverity >= 1 && FSeverity <= 3) return MessageTemplate(FSeverity);
    if (FSeverity == 4) return String("TEST");
    return String();
}

String Message::GetBody() const
{
    String body = MessageTemplate(FNumber);
    if (FExpected) {
        body.Replace("{0}", FExpected->GetText().Text());
        return body;
    }
    for (int i = 0; i < 10; ++i) {
        if (!FArgs[i]) continue;
        char placeholder[4] = {'{', char('0' + i), '}', 0};
        body.Replace(placeholder, FArgs[i]->Text());
    }
    return body;
}

String Message::ComposeText(unsigned flags) const
{
    const String sep = MessageTemplate(195);
    String result;
    if (!(flags & 1)) result = GetSeverityName() + sep;
    if (!(flags & 2) && FLine > 0) {
        result += FormatTemplate(193, String(FLine), String(FColumn));
        if (FEndLine > 0) result += FormatTemplate(192, String(FEndLine), String(FEndColumn));
        result += sep;
    }
    if (!(flags & 4)) {
        const String found = FFoundText.Replaced("\n", " ");
        if (!found.IsEmpty()) {
            String f = MessageTemplate(194);
            f.Replace("{0}", found.Text());
            result += f;
            result += sep;
        }
    }
    result += GetBody();
    return result;
}

const String& Message::GetText(int width, unsigned flags, int wrapWidth)
{
    String result = ComposeText(flags);
    if (width == 16 || width == 32) {
        bool error = false;
        FTextBuffer = result.ToUtf(width, error);
        return FTextBuffer;
    }
    if (wrapWidth) result.WordWrapInPlace(0, wrapWidth);
    FTextBuffer = result;
    return FTextBuffer;
}

String Message::GetExpectedTokenListText() const
{
    return FExpected ? FExpected->GetText() : String();
}

String Message::GetExpectedTokenListXml() const
{
    return FExpected ? FExpected->GetXmlText() : String();
}

const String& Message::GetOffendingText(int width)
{
    if (width == 16 || width == 32) {
        bool error = false;
        FOffendingBuffer = FFoundText.ToUtf(width, error);
    } else {
        FOffendingBuffer = FFoundText;
    }
    return FOffendingBuffer;
}

void Message::WriteXml(XmlDoc& writer) const
{
    writer.OpenElement("MESSAGE");
    writer.WriteAttribute("severity", GetSeverityName().Lower().Text());
    writer.WriteAttributeInt("line", FLine);
    writer.WriteAttributeInt("col", FColumn);
    writer.WriteAttributeInt("offset", FOffset);
    if (FEndLine) {
        writer.WriteAttributeInt("ending_line", FEndLine);
        writer.WriteAttributeInt("ending_col", FEndColumn);
        writer.WriteAttributeInt("ending_offset", FEndOffset);
    }
    const String text = ComposeText(0);
    writer.WriteElement("TEXT_ONELINE", text.Text());
    writer.WriteElement("TEXT", text.Text());
    if (!FFoundText.IsEmpty()) writer.WriteElement("ERROR_TOKEN", FFoundText.Text());
    const String list = GetExpectedTokenListText();
    if (!list.IsEmpty()) {
        writer.OpenElement("EXPECTED_TOKENS");
        StringList* pieces = list.Split("\n");
        for (String* piece = pieces->First(); piece; piece = pieces->Next()) {
            writer.OpenElement("EXPECTED_TOKEN");
            writer.WriteAttribute("value", piece->Text());
            writer.CloseElement();
        }
        delete pieces;
        writer.CloseElement();
    }
    writer.CloseElement();
}

} // namespace dovek5
