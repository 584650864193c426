#include "sqlparser/engine/LanguageLexer.h"

#include "sqlparser/Dovekbase/Token.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkHeap.h"
#include "sqlparser/engine/NodeKinds.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

namespace dovek5 {

namespace {

bool IsBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool IsWordStart(int c)
{
    return std::isalpha(c) || c == '_';
}

bool IsWordChar(int c)
{
    return std::isalnum(c) || c == '_';
}

} // namespace

Token* PreviousNonCommentToken(const Token* token)
{
    for (Token* t = token ? token->previous : nullptr; t; t = t->previous)
        if (!IsParserCommentKind(t->Kind())) return t;
    return nullptr;
}

void LanguageLexer::SetText(const char* text, int length)
{
    FText = text;
    FPosition = 0;
    FLength = length;
}

void LanguageLexer::SavePosition(LexerPosition& record) const
{
    record.position = FPosition;
    record.line = FLine;
    record.column = FColumn;
    record.atEnd = FAtEnd;
    record.current = FCurrent;
}

void LanguageLexer::RestorePosition(const LexerPosition& record)
{
    FPosition = record.position;
    FLine = record.line;
    FColumn = record.column;
    FAtEnd = record.atEnd;
    FCurrent = record.current;
}

void LanguageLexer::ResetLexer()
{
    FAtEnd = false;
    FCurrent = 0;
}

void LanguageLexer::RecordParseStart()
{
    FParseStartLine = FLine;
    FParseStartColumn = FColumn + 1;
    FParseStartPosition = FPosition;
}

// --- stepping ------------------------------------------------------------------------------------

void LanguageLexer::NextChar()
{
    if (FAtEnd) {
        FCurrent = 0;
        return;
    }
    if (FPosition >= FLength || !FText) {
        ++FPosition;
        FAtEnd = true;
        FCurrent = 0;
        return;
    }
    const unsigned char c = static_cast<unsigned char>(FText[FPosition]);
    FCurrent = c;
    ++FPosition;
    switch (c) {
    case 0:
        FAtEnd = true;
        break;
    case '\n':
        ++FLine;
        FColumn = 0;
        break;
    case '\r':
        ++FLine;
        FColumn = 0;
        if (FPosition < FLength && FText[FPosition] == '\n') {
            ++FPosition;
            FCurrent = '\n';
        }
        break;
    case '\t':
        ++FColumn;
        if (FTabWidth > 0) FColumn = (FColumn + FTabWidth - 1) / FTabWidth * FTabWidth;
        break;
    default:
        ++FColumn;
        break;
    }
}

void LanguageLexer::Advance()
{
    FLineBefore = FLine;
    FColumnBefore = FColumn;
    NextChar();
}

int LanguageLexer::AdvanceAndGet()
{
    Advance();
    return FCurrent;
}

void LanguageLexer::UngetChar()
{
    if (FAtEnd) {
        if (FPosition > 0) --FPosition;
        FAtEnd = false;
        return;
    }
    if (FPosition <= 0) return;
    const bool crlf =
        FCurrent == '\n' && FPosition >= 2 && FText[FPosition - 1] == '\n' && FText[FPosition - 2] == '\r';
    --FPosition;
    if (FPosition == 0) {
        FCurrent = 0;
        FLine = FLineBefore;
        FColumn = FColumnBefore;
        return;
    }
    if (crlf) --FPosition;
    FLine = FLineBefore;
    FColumn = FColumnBefore;
    FCurrent = FPosition > 0 ? static_cast<unsigned char>(FText[FPosition - 1])
                             : static_cast<unsigned char>(FText[0]);
}

int LanguageLexer::Peek(int ahead) const
{
    const int at = FPosition + ahead;
    return at >= 0 && at < FLength && FText ? static_cast<unsigned char>(FText[at]) : 0;
}

// --- tokens --------------------------------------------------------------------------------------

void LanguageLexer::MarkTokenStart()
{
    FTokenStart = FPosition > 0 ? FPosition - 1 : 0;
    if (FTokenStart > FLength) FTokenStart = FLength;
    FToken.line = FLine;
    FToken.column = FColumn;
    FToken.text = FText ? FText + FTokenStart : "";
    FToken.offset = FTokenStart + FStartOffset;
    FToken.length = 0;
    FToken.node = nullptr;
    FToken.tokenObject = nullptr;
    FToken.last = 0;
}

void LanguageLexer::EndToken(int kind)
{
    int end = FPosition > 0 ? FPosition - 1 : 0;
    if (end > FLength) end = FLength;
    if (!FAtEnd && FCurrent == '\n' && end > 0 && FText[end] == '\n' && FText[end - 1] == '\r') --end;
    int length = end - FTokenStart;
    while (length > 0 && IsBlank(static_cast<unsigned char>(FText[FTokenStart + length - 1])))
        --length;
    FToken.length = length > 0 ? length : 0;
    FTokenKind = kind;
}

void LanguageLexer::EndTokenKeepSpace(int kind)
{
    int end = FPosition > 0 ? FPosition - 1 : 0;
    if (end > FLength) end = FLength;
    const int length = end - FTokenStart;
    FToken.length = length > 0 ? length : 0;
    FTokenKind = kind;
}

Token* LanguageLexer::MakeCommentToken(const SemanticValue& record, int kind)
{
    if (!FChunk) return nullptr;
    Token* token = ChunkNew<Token>(FChunk, FChunk, 0);
    if (!token) return nullptr;
    token->SetKind(kind);
    token->text = record.text;
    token->textLength = record.length;
    return token;
}

void LanguageLexer::AttachToken(const SemanticValue& record, Token* token)
{
    if (!token || !FChunk) return;
    token->line = record.line;
    token->byteColumn = record.column;
    token->byteOffset = record.offset;
    FChunk->AppendToken(token);
}

int LanguageLexer::CommentKind(int leading, int trailing)
{
    const Token* last = FChunk ? FChunk->LastToken() : nullptr;
    if (last && !IsParserCommentKind(last->Kind())) FRememberedCommentColumn = -1;
    if (last && last->line == FToken.line) {
        if (FRememberedCommentColumn < 0) FRememberedCommentColumn = FToken.column;
        return trailing;
    }
    if (FRememberedCommentColumn >= 0 && FRememberedCommentColumn == FToken.column) return trailing;
    FRememberedCommentColumn = -1;
    return leading;
}

// --- start states --------------------------------------------------------------------------------

void LanguageLexer::PushState(int state)
{
    if (FStateDepth >= StateStackSize - 1) throw StartStateOverflow();
    FStates[++FStateDepth] = state;
}

void LanguageLexer::PopState()
{
    if (FStateDepth > 0) --FStateDepth;
}

bool LanguageLexer::InStateWithFlag() const
{
    for (int d = FStateDepth; d >= 1; --d)
        if (FStates[d] & InStateFlag) return true;
    return false;
}

void LanguageLexer::SetState(int state)
{
    if (state != 0 && FScanState != 0) return;
    FScanState = state;
    FScanStatePointer = FText ? FText + (FPosition > 0 ? FPosition - 1 : 0) : nullptr;
}

void LanguageLexer::SetTerminatorPosition(int line, int column, int offset, int length)
{
    FTermLine = line;
    FTermColumn = column;
    FTermOffset = offset;
    FTermLength = length;
}

void LanguageLexer::SetTerminatorFromToken(const SemanticValue& record)
{
    SetTerminatorPosition(record.line, record.column, record.offset, record.length);
}

// --- comments and quoted constructs -------------------------------------------------------------

bool LanguageLexer::SkipBlockComment()
{
    Advance();
    if (FCurrent != '*') {
        UngetChar();
        return false;
    }
    Advance();
    while (FCurrent) {
        if (FCurrent == '*' && Peek() == '/') {
            Advance();
            return true;
        }
        Advance();
    }
    return true;
}

bool LanguageLexer::SkipNestedBlockComment()
{
    Advance();
    if (FCurrent != '*') {
        UngetChar();
        return false;
    }
    int depth = 1;
    Advance();
    while (FCurrent) {
        if (FCurrent == '/' && Peek() == '*') {
            Advance();
            ++depth;
        } else if (FCurrent == '*' && Peek() == '/') {
            Advance();
            if (--depth == 0) return true;
        }
        Advance();
    }
    return true;
}

bool LanguageLexer::SkipLineComment()
{
    Advance();
    if (FCurrent != '-') {
        UngetChar();
        return false;
    }
    while (FCurrent && FCurrent != '\n' && FCurrent != '\r')
        Advance();
    return true;
}

void LanguageLexer::SkipCommentsAndSpace()
{
    for (;;) {
        bool skipped = false;
        if (FCurrent == '-')
            skipped = SkipLineComment();
        else if (FCurrent == '/')
            skipped = SkipBlockComment();
        if (!skipped) return;
        Advance();
        if (FAfterCommentFlag && FAfterCommentState == 1) FAfterCommentState = 0;
        while (FCurrent && IsBlank(FCurrent))
            Advance();
        if (!FCurrent) return;
    }
}

bool LanguageLexer::SkipDollarQuoted()
{
    if (FCurrent != '$') return false;
    const int start = FPosition - 1;
    String tag("$");
    const int next = Peek();
    if (next == '$') {
        Advance();
        tag += '$';
    } else if (std::isdigit(next)) {
        while (IsWordChar(Peek()))
            Advance();
        return false;
    } else if (IsWordStart(next)) {
        while (IsWordChar(Peek())) {
            Advance();
            tag += char(FCurrent);
        }
        if (Peek() != '$') {
            if (!Peek() && Role() == 2)
                ErrorAtToken(505, String(FText + start, unsigned(std::min(100, FLength - start))).Text());
            return false;
        }
        Advance();
        tag += '$';
    } else {
        return false;
    }
    if (!Peek() || FPosition >= FLength) {
        if (Role() == 2)
            ErrorAtToken(506, String(FText + start, unsigned(std::min(100, FLength - start))).Text());
        return true;
    }
    // Look for the tag again; after a mismatch the comparison restarts at the tag's first character
    // without testing the mismatching character again.
    unsigned matched = 0;
    while (FPosition < FLength) {
        Advance();
        if (!FCurrent) break;
        if (FCurrent == static_cast<unsigned char>(tag.At(int(matched)))) {
            if (++matched == tag.Length()) return true;
        } else {
            matched = 0;
        }
    }
    return true;
}

bool LanguageLexer::IsQuotingGrammar(const char* const* names) const
{
    for (const char* const* n = names; *n; ++n)
        if (GrammarName() == *n) return true;
    return false;
}

bool LanguageLexer::SkipCurlyBracedMethod()
{
    static const char* const Brackets[] = {"T-SQL",
                                           "MS TSQL SEPARATOR",
                                           "SYBASE",
                                           "SYBASE SEPARATOR",
                                           "SYBASE WATCOM SQL",
                                           "SYBASE WATCOM SQL SEPARATOR",
                                           nullptr};
    static const char* const MySqlNames[] = {"MySQL", "MYSQL SEPARATOR", "KelvarSQL", "KELVARSQL SEPARATOR",
                                             nullptr};
    static const char* const PgNames[] = {"PGSQL", "PGSQL SEPARATOR", nullptr};
    static const char* const HiveNames[] = {"Hive", "HIVE SEPARATOR", nullptr};
    const bool brackets = IsQuotingGrammar(Brackets);
    const bool mysql = IsQuotingGrammar(MySqlNames);
    const bool pg = IsQuotingGrammar(PgNames);
    const bool backslash =
        mysql || IsQuotingGrammar(HiveNames) || (pg && !(FChunk && FChunk->StandardConformingStrings()));

    Advance(); // the second '{'
    Advance(); // not examined
    int depth = 1;
    bool openQuote = false;
    while (FCurrent) {
        const int c = FCurrent;
        if (c == '{' && Peek() == '{') {
            Advance();
            ++depth;
        } else if (c == '}' && Peek() == '}') {
            Advance();
            if (--depth == 0) {
                Advance();
                return true;
            }
        } else if (c == '{' || c == '}') {
            Advance(); // a single brace takes the character after it
        } else if (c == '[' && brackets) {
            openQuote = true;
            Advance();
            while (FCurrent) {
                if (FCurrent == ']') {
                    if (Peek() == ']') {
                        Advance();
                    } else {
                        openQuote = false;
                        break;
                    }
                }
                Advance();
            }
        } else if (c == '\'' || c == '"' || (c == '`' && mysql)) {
            openQuote = true;
            Advance();
            while (FCurrent) {
                if (FCurrent == '\\' && backslash && c != '`') {
                    Advance();
                } else if (FCurrent == c) {
                    if (Peek() == c) {
                        Advance();
                    } else {
                        openQuote = false;
                        break;
                    }
                }
                Advance();
            }
        }
        if (!FCurrent) break;
        Advance();
    }
    if (Role() == 2) ErrorAtToken(openQuote ? 510 : 520, "");
    return false;
}

int LanguageLexer::SkipMarkerOrWord()
{
    Advance();
    const String suffix = FChunk ? FChunk->ParameterMarkerSuffix() : String();
    if (!suffix.IsEmpty()) {
        const String escape = FChunk->ParameterMarkerEscape();
        for (int n = 0; n < 99 && FCurrent; ++n) {
            if (!escape.IsEmpty() && FCurrent == static_cast<unsigned char>(escape.At(0))) {
                Advance();
            } else if (FCurrent == static_cast<unsigned char>(suffix.At(0))) {
                return 1;
            }
            Advance();
        }
        return FCurrent == static_cast<unsigned char>(suffix.At(0)) ? 1 : 0;
    }
    auto wordChar = [this](int c) {
        if (std::isalnum(c) || c == '_' || c == '@' || c == '$' || c == '#') return true;
        if (c < 128) return false;
        return FUtf8 || (c != 170 && c != 172);
    };
    if (!(std::isalnum(FCurrent) || FCurrent == '_' || FCurrent == '@' || FCurrent == '$' ||
          FCurrent == '#')) {
        UngetChar();
        return 2;
    }
    for (int n = 1; n < 100; ++n) {
        if (!wordChar(Peek())) return 1;
        Advance();
    }
    return wordChar(Peek()) ? 0 : 1;
}

// --- pending text -------------------------------------------------------------------------------

void LanguageLexer::SetPendingText(const char* text, unsigned length, bool firstWordOnly)
{
    String s(text ? text : "", length);
    s.TrimLeft(" \t\n");
    s.TrimRight(" \t\n");
    if (firstWordOnly) {
        const int blank = s.FindFirstOf(" \t\n\r");
        if (blank >= 0) s.Truncate(blank);
    }
    FPendingText = s;
}

void LanguageLexer::StorePendingDelimiter()
{
    if (FPendingText.IsEmpty() || !FChunk) return;
    FChunk->SetChangedTerminator(FPendingText);
}

} // namespace dovek5
