#pragma once
// The character-scanning layer of every grammar: the state of the text being scanned and the steps a
// dialect scanner takes through it (read, step back, mark and end a token, skip comments and quoted
// constructs), the stack of scanner start states, and the current token record.
//
// Position is the index of the next byte to read; the current character is the byte before it (0 at
// the end of the text, and a zero byte ends the text). Line counts from 1; column is the 1-based
// column of the current character (0 before the first one of a line).

#include "sqlparser/Dovekbase/String.h"
#include "sqlparser/engine/SemanticValue.h"

#include <exception>

namespace dovek5 {

class Chunk;
class Token;

// The exact lexer state a scanner needs to resume.
struct LexerPosition {
    int position = 0;
    int line = 1;
    int column = 0;
    bool atEnd = false;
    int current = 0;
};

// Raised when a scanner pushes more start states than the stack holds; it ends the call that parses.
class StartStateOverflow : public std::exception {
public:
    static constexpr int Code = 1001;
    const char* what() const noexcept override { return "start-state stack overflow"; }
};

// The nearest earlier token that is not a parser comment.
Token* PreviousNonCommentToken(const Token* token);

class LanguageLexer {
public:
    static constexpr int StateStackSize = 200;
    static constexpr int InStateFlag = 0x100000;

    LanguageLexer() = default;
    virtual ~LanguageLexer() = default;
    LanguageLexer(const LanguageLexer&) = delete;
    LanguageLexer& operator=(const LanguageLexer&) = delete;

    // --- the text --------------------------------------------------------------------------------
    void SetText(const char* text, int length);
    const char* Text() const { return FText; }
    int TextLength() const { return FLength; }
    void SetTextLength(int length) { FLength = length; }
    int Position() const { return FPosition; }
    void SetPosition(int position) { FPosition = position; }
    int Line() const { return FLine; }
    void SetLine(int line) { FLine = line; }
    int Column() const { return FColumn; }
    // Stores max(column - 1, 0), so that reading the next character gives that column.
    void SetColumn(int column) { FColumn = column > 1 ? column - 1 : 0; }
    void SetRawColumn(int column) { FColumn = column; }
    bool AtEnd() const { return FAtEnd; }
    void SetAtEnd(bool atEnd) { FAtEnd = atEnd; }
    int Current() const { return FCurrent; }
    bool IsUtf8() const { return FUtf8; }
    void SetUtf8(bool utf8) { FUtf8 = utf8; }
    // 0: a tab counts as one column.
    void SetTabWidth(int width) { FTabWidth = width; }
    // The script offset of the text's first byte: token offsets are text index + start offset.
    void SetStartOffset(int offset) { FStartOffset = offset; }
    int StartOffset() const { return FStartOffset; }
    int ParseStartLine() const { return FParseStartLine; }
    int ParseStartColumn() const { return FParseStartColumn; }
    int ParseStartPosition() const { return FParseStartPosition; }
    // The byte index of the current character (the text length at the end).
    int CurrentIndex() const { return FPosition > 0 ? FPosition - 1 : 0; }
    void SavePosition(LexerPosition& record) const;
    void RestorePosition(const LexerPosition& record);

    // --- stepping --------------------------------------------------------------------------------
    void NextChar();
    void Advance();
    int AdvanceAndGet();
    // Only one step back is exact.
    void UngetChar();
    int Peek(int ahead = 0) const;

    // --- tokens ----------------------------------------------------------------------------------
    void MarkTokenStart();
    // The token ends before the current character, less trailing white space.
    void EndToken(int kind);
    void EndTokenKeepSpace(int kind);
    const SemanticValue& CurrentToken() const { return FToken; }
    SemanticValue& CurrentToken() { return FToken; }
    int CurrentTokenKind() const { return FTokenKind; }
    // A token object for a comment the scanner keeps beside the grammar tokens, appended to the
    // chunk's token list.
    Token* MakeCommentToken(const SemanticValue& record, int kind);
    void AttachToken(const SemanticValue& record, Token* token);
    // trailing when the chunk's last token lies on the current token's line, or when the previous
    // comment started in the remembered column; leading otherwise.
    int CommentKind(int leading, int trailing);
    int BlockCommentKind() { return CommentKind(10015, 10024); }
    int DashCommentKind() { return CommentKind(10016, 10025); }
    int HashCommentKind() { return CommentKind(10017, 10026); }

    // --- start states ----------------------------------------------------------------------------
    // Throws StartStateOverflow when 199 states are pushed already.
    void PushState(int state);
    void PopState();
    int TopState() const { return FStates[FStateDepth]; }
    int StateDepth() const { return FStateDepth; }
    bool TopStateHas(int bits) const { return (FStates[FStateDepth] & bits) != 0; }
    bool InStateWithFlag() const;
    // A scanner start state apart from the stack: kept until cleared, a set one is not replaced.
    void SetState(int state);
    int ScanState() const { return FScanState; }

    // --- the terminator record of statement splitters -------------------------------------------
    void SetTerminatorPosition(int line, int column, int offset, int length);
    void SetTerminatorFromToken(const SemanticValue& record);
    int TerminatorLine() const { return FTermLine; }
    int TerminatorColumn() const { return FTermColumn; }
    int TerminatorOffset() const { return FTermOffset; }
    int TerminatorLength() const { return FTermLength; }
    void ClearTerminator() { FTermLine = FTermColumn = FTermOffset = FTermLength = 0; }

    // --- comments and quoted constructs ----------------------------------------------------------
    // Called with the current character at '/' or '-'.
    virtual bool SkipBlockComment();
    virtual bool SkipNestedBlockComment();
    virtual bool SkipLineComment();
    void SkipCommentsAndSpace();
    bool SkipDollarQuoted();
    bool SkipCurlyBracedMethod();
    // 1 when a marker or a word was read, 0 at the length limit, 2 when nothing was read.
    int SkipMarkerOrWord();

    // --- pending text --------------------------------------------------------------------------
    void SetPendingText(const char* text, unsigned length, bool firstWordOnly);
    const String& PendingText() const { return FPendingText; }
    void StorePendingDelimiter();

    void SetChunk(Chunk* chunk) { FChunk = chunk; }
    Chunk* CurrentChunk() const { return FChunk; }

    // The grammar's role (2 full grammar, 1 statement splitter) and internal name, and its report of
    // a scanner error at the current position.
    virtual int Role() const = 0;
    virtual const String& GrammarName() const = 0;
    virtual void ErrorAtToken(int number, const char* argument) = 0;

protected:
    void ResetLexer();
    void RecordParseStart();

    SemanticValue FToken;
    int FTokenKind = 0;
    Chunk* FChunk = nullptr;
    String FPendingText;
    int FScanState = 0;
    const char* FScanStatePointer = nullptr;
    bool FAfterCommentFlag = false;
    int FAfterCommentState = 0;

private:
    bool IsQuotingGrammar(const char* const* names) const;

    int FCurrent = 1;
    int FParseStartLine = 1;
    int FParseStartColumn = 0;
    int FParseStartPosition = 0;
    int FStartOffset = 0;
    int FTabWidth = 0;
    int FLine = 1;
    int FColumn = 0;
    int FLineBefore = 1;
    int FColumnBefore = 0;
    const char* FText = nullptr;
    int FPosition = 0;
    int FLength = 0;
    bool FAtEnd = false;
    bool FUtf8 = true;
    int FTokenStart = 0;
    int FStates[StateStackSize] = {};
    int FStateDepth = 0;
    int FTermLine = 0;
    int FTermColumn = 0;
    int FTermOffset = 0;
    int FTermLength = 0;
    int FRememberedCommentColumn = -1;

    friend class GrammarParser;
    friend class Language;
};

} // namespace dovek5
