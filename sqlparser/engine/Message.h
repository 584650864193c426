#pragma once
// A numbered message about a text (syntax error, warning, note, check finding, internal diagnostic):
// severity, source position, the offending text, and up to ten arguments for the placeholders "{0}" to
// "{9}" of the template of its number in the current message language. Messages are API objects
// (handle type MSG) owned by their chunk.

#include "sqlparser/Dovekbase/ApiHandle.h"
#include "sqlparser/Dovekbase/String.h"

#include <initializer_list>

namespace dovek5 {

class ExpectedTokenSet;
class Token;
class XmlDoc;

// The template of a message number in the current message language (English when that language
// lacks the number); "" for an unknown number.
String MessageTemplate(int number);

// The ten argument texts of a message; empty ones stay unset.
struct MessageArgs {
    const char* a[10] = {};
    MessageArgs() = default;
    MessageArgs(std::initializer_list<const char*> list)
    {
        int i = 0;
        for (const char* s : list)
            if (i < 10) a[i++] = s;
    }
};

class Message : public ApiHandle {
public:
    enum Severity { Error = 1, Warning = 2, Info = 3, Test = 4 };

    Message(int severity, int number, const MessageArgs& args = {});
    Message(int severity, int line, int column, int offset, int number, const MessageArgs& args = {});
    Message(int severity, int line, int column, int offset, int endLine, int endColumn, int endOffset,
            int number, const MessageArgs& args = {});
    // Message 106 with the expected tokens (taken over).
    Message(int line, int column, int offset, ExpectedTokenSet* set);
    // Over the text from the first token's start to the last token's end.
    Message(int severity, const Token* first, const Token* last, int number, const MessageArgs& args = {});
    Message(const Token* first, const Token* last, ExpectedTokenSet* set);
    ~Message() override;

    int Number() const { return FNumber; }
    int Severity() const { return FSeverity; }
    // 9 for the numbers 129, 221 and 1100 (recognised but not supported), 1 otherwise.
    int Type() const { return FType; }
    void SetType(int type) { FType = type; }
    int Line() const { return FLine; }
    int Column() const { return FColumn; }
    int Offset() const { return FOffset; }
    int EndLine() const { return FEndLine; }
    int EndColumn() const { return FEndColumn; }
    int EndOffset() const { return FEndOffset; }
    const String& FoundText() const { return FFoundText; }
    const String* Arg(int i) const { return i >= 0 && i < 10 ? FArgs[i] : nullptr; }
    ExpectedTokenSet* Expected() const { return FExpected; }
    // The expected-token set, taken over or handed back.
    void SetExpected(ExpectedTokenSet* set);
    ExpectedTokenSet* TakeExpected();
    // The offending text of a message positioned by line and column.
    void SetFoundText(const String& text) { FFoundText = text; }

    String GetSeverityName() const;
    String GetBody() const;
    // The full text in UTF-8, unwrapped.
    String ComposeText(unsigned flags) const;
    // Flag bits: 1 no severity, 2 no position, 4 no offending text. Widths 16 and 32 convert (the
    // wrap width is then ignored); otherwise a wrap width word-wraps.
    const String& GetText(int width, unsigned flags, int wrapWidth);
    String GetExpectedTokenListText() const;
    String GetExpectedTokenListXml() const;
    const String& GetOffendingText(int width);
    void WriteXml(XmlDoc& writer) const;

    // Links of the chunk's source list and of its merged (published) list.
    Message* prev = nullptr;
    Message* publishedPrev = nullptr;
    Message* next = nullptr;
    Message* publishedNext = nullptr;

private:
    void Init(int severity, int number, const MessageArgs& args);
    void SetTokenRange(const Token* first, const Token* last);

    String FFoundText;
    int FLine = 0;
    int FColumn = 0;
    int FOffset = 0;
    int FEndLine = 0;
    int FEndColumn = 0;
    int FEndOffset = 0;
    String* FArgs[10] = {};
    int FSeverity = 0;
    int FType = 1;
    int FNumber = 0;
    ExpectedTokenSet* FExpected = nullptr;
    String FTextBuffer;
    String FOffendingBuffer;
};

// Deletes a message (null is ignored).
void DeleteMessage(Message* message);

} // namespace dovek5
