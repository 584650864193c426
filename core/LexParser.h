#pragma once
// A small table-driven lexer shared by the program's text parsers. A concrete lexer registers its
// symbols and its delimited token kinds (strings, quoted names, comments); the base scans an 8-bit
// text into tokens that carry their type, their text and their place in the source (1-based).

#include "core/QuilException.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <memory>
#include <vector>

enum TTokenType : std::uint8_t {
    ttNone = 0,
    ttIdentifier = 1,
    ttBlockComment = 2,
    ttLineComment = 3,
    ttString = 4,
    ttQuotedName = 5,
    ttNumber = 6,
    ttSymbol = 7,
    ttWhitespace = 8,
    ttEnd = 9,
};

struct TToken {
    // First character; for a delimited token the first character of its opening text.
    std::int32_t StartPos = 0;
    // First character after the token (after the closing text of a delimited token).
    std::int32_t EndPos = 0;
    std::uint8_t TokenType = ttNone;
    // As written; for a delimited token the characters between its opening and closing texts.
    QByteArray Text;
    // Delimited tokens: reading reached the end of the text.
    bool HitEnd = false;
    // 0 unless HitEnd; then 1 for strings and quoted names, 2 for comments.
    std::uint8_t OpenKind = 0;
};

struct TTokenKind {
    std::uint32_t Id = 0;
    std::uint8_t TokenType = ttNone;
    // Every kind but block comments; a single-line kind without EndText ends before a line break.
    bool SingleLine = true;
    QByteArray StartText;
    QByteArray EndText;
};

// The message is the given message, CR LF and the detail.
class EQuil3LexParserException : public EQuilException {
public:
    EQuil3LexParserException(const QString& message, const QString& detail);
    const char* ClassName() const override { return "EQuil3LexParserException"; }
};

// For a text split into lines, each line counted with a CR LF after it: the 0-based row and column
// of a 1-based character position. A position past the last line gives the row after it.
void PositionToRowColumn(const QList<QByteArray>& lines, int position, int& column, int& row);

class TAbstractParser {
public:
    TAbstractParser() = default;
    virtual ~TAbstractParser() = default;
    TAbstractParser(const TAbstractParser&) = delete;
    TAbstractParser& operator=(const TAbstractParser&) = delete;

    virtual void ClearTokens() = 0;
    virtual void Tokenize() = 0;

protected:
    virtual void RegisterTokenKinds() {}
    virtual void AfterTokenize() {}
};

class TLexParser : public TAbstractParser {
public:
    TLexParser() = default;
    ~TLexParser() override;

    void ClearTokens() override;
    // Appends the tokens of Source to the list (it is not emptied first), then one ttEnd token.
    void Tokenize() override;

    void AddSymbol(const QByteArray& text);
    void AddTokenKind(std::uint32_t id, const QByteArray& startText, const QByteArray& endText,
                      std::uint8_t tokenType, bool singleLine);
    // Deletes every block and line comment token.
    void RemoveComments();

    int TokenCount() const { return static_cast<int>(FTokens.size()); }
    // An index outside the list raises rtl::EListError.
    void GetToken(int index, TToken& token) const;
    TToken& TokenAt(int index);

    const QByteArray& GetSource() const { return FSource; }
    void SetSource(const QByteArray& source) { FSource = source; }

protected:
    // The kinds are registered on first use, so that the override of RegisterTokenKinds runs.
    void EnsureKindsRegistered();
    void AfterTokenize() override;
    void NextChar();
    void StepBack();

    char FCurrentChar = 0;
    std::int32_t FPosition = 0;
    QByteArray FTokenText;
    std::uint8_t FState = ttNone;
    QByteArray FSource;

private:
    void SortKinds();
    const TTokenKind* MatchKind();
    void ReadIdentifier();
    void ReadNumber();
    void ReadDelimited(const TTokenKind& kind);
    void StoreToken(std::int32_t startPos, std::uint8_t type, const QByteArray& text, bool hitEnd);
    [[noreturn]] void RaiseUnknownChar();

    std::vector<std::unique_ptr<TToken>> FTokens;
    std::vector<std::unique_ptr<TTokenKind>> FKinds;
    bool FKindsRegistered = false;
};

// The lexer of the program's scripts and templates.
class TQuil3LexParser : public TLexParser {
protected:
    void RegisterTokenKinds() override;
};
