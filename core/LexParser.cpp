#include "core/LexParser.h"

#include "platform/rtl/CodePage.h"

#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool LexIsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool LexIsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool LexIsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool LexIsIdentifierChar(char c)
{
    return LexIsLetter(c) || LexIsDigit(c) || c == '_' || c == '\\';
}

// Longer opening texts are tried first; for equal lengths delimited kinds before symbols.
int KindRank(std::uint8_t type)
{
    switch (type) {
    case ttBlockComment:
    case ttLineComment:
    case ttString:
    case ttQuotedName:
        return 4;
    case ttNone:
    case ttEnd:
        return 3;
    case ttSymbol:
    case ttWhitespace:
        return 2;
    default:
        return 1;
    }
}

// 0-based row and column of a 1-based position, counting CR LF, CR and LF as one line break each.
void SourceRowColumn(const QByteArray& source, int position, int& row, int& column)
{
    row = 0;
    int lineStart = 0;
    const int end = std::min<int>(position - 1, source.size());
    for (int i = 0; i < end; ++i) {
        const char c = source[i];
        if (c == '\r' && i + 1 < end && source[i + 1] == '\n') ++i;
        if (c == '\r' || c == '\n') {
            ++row;
            lineStart = i + 1;
        }
    }
    column = position - 1 - lineStart;
}

} // namespace

EQuil3LexParserException::EQuil3LexParserException(const QString& message, const QString& detail)
    : EQuilException(message + kCrLf + detail, detail, 1000, 4, 0)
{
}

void PositionToRowColumn(const QList<QByteArray>& lines, int position, int& column, int& row)
{
    int sum = 0;
    for (int k = 0; k < lines.size(); ++k) {
        const int before = sum;
        sum += static_cast<int>(lines[k].size()) + 2;
        if (sum > position) {
            row = k;
            column = position - before - 1;
            return;
        }
    }
    row = static_cast<int>(lines.size());
    column = position - sum - 1;
}

TLexParser::~TLexParser()
{
    ClearTokens();
}

void TLexParser::ClearTokens()
{
    FTokens.clear();
}

void TLexParser::EnsureKindsRegistered()
{
    if (FKindsRegistered) return;
    FKindsRegistered = true;
    RegisterTokenKinds();
}

void TLexParser::AddSymbol(const QByteArray& text)
{
    AddTokenKind(0, text, QByteArray(), ttSymbol, true);
}

void TLexParser::AddTokenKind(std::uint32_t id, const QByteArray& startText, const QByteArray& endText,
                              std::uint8_t tokenType, bool singleLine)
{
    EnsureKindsRegistered();
    FKinds.push_back(std::make_unique<TTokenKind>(TTokenKind{id, tokenType, singleLine, startText, endText}));
}

void TLexParser::RemoveComments()
{
    for (int i = TokenCount() - 1; i >= 0; --i) {
        const std::uint8_t type = FTokens[static_cast<std::size_t>(i)]->TokenType;
        if (type == ttBlockComment || type == ttLineComment) FTokens.erase(FTokens.begin() + i);
    }
}

void TLexParser::GetToken(int index, TToken& token) const
{
    if (index < 0 || index >= TokenCount()) throw rtl::EListError::IndexOutOfBounds(index);
    token = *FTokens[static_cast<std::size_t>(index)];
}

TToken& TLexParser::TokenAt(int index)
{
    if (index < 0 || index >= TokenCount()) throw rtl::EListError::IndexOutOfBounds(index);
    return *FTokens[static_cast<std::size_t>(index)];
}

void TLexParser::NextChar()
{
    const int length = static_cast<int>(FSource.size());
    if (FPosition < length) {
        ++FPosition;
        FCurrentChar = FSource[FPosition - 1];
    } else if (FPosition == length) {
        FCurrentChar = 0;
        ++FPosition;
    } else {
        throw EQuil3LexParserException(
            QStringLiteral("Next char can't be given"),
            QStringLiteral("Position of character is beyond the end of the source text."));
    }
}

void TLexParser::StepBack()
{
    if (FPosition < 2) {
        FCurrentChar = 0;
        return;
    }
    --FPosition;
    FCurrentChar = FSource[FPosition - 1];
}

void TLexParser::SortKinds()
{
    std::stable_sort(FKinds.begin(), FKinds.end(), [](const auto& a, const auto& b) {
        if (a->StartText.size() != b->StartText.size()) return a->StartText.size() > b->StartText.size();
        return KindRank(a->TokenType) > KindRank(b->TokenType);
    });
}

const TTokenKind* TLexParser::MatchKind()
{
    for (const auto& kind : FKinds) {
        const QByteArray& text = kind->StartText;
        if (text.isEmpty()) continue;
        int matched = 0;
        while (matched < text.size() && FCurrentChar == text[matched]) {
            NextChar();
            ++matched;
        }
        if (matched == text.size()) return kind.get();
        for (int i = 0; i < matched; ++i)
            StepBack();
    }
    return nullptr;
}

void TLexParser::StoreToken(std::int32_t startPos, std::uint8_t type, const QByteArray& text, bool hitEnd)
{
    auto token = std::make_unique<TToken>();
    token->StartPos = startPos;
    token->EndPos = FPosition;
    token->TokenType = type;
    token->Text = text;
    token->HitEnd = hitEnd;
    if (hitEnd) {
        if (type == ttString || type == ttQuotedName) token->OpenKind = 1;
        if (type == ttBlockComment || type == ttLineComment) token->OpenKind = 2;
    }
    FTokens.push_back(std::move(token));
    FState = ttNone;
}

void TLexParser::RaiseUnknownChar()
{
    int row = 0;
    int column = 0;
    SourceRowColumn(FSource, FPosition, row, column);
    const QString character(rtl::AnsiCharToWide(static_cast<unsigned char>(FCurrentChar)));
    throw EQuil3LexParserException(
        QStringLiteral("Source text can't be processed!"),
        QStringLiteral("Char %1, row %2, column\\ %3").arg(character).arg(row + 1).arg(column + 1));
}

void TLexParser::ReadIdentifier()
{
    const std::int32_t start = FPosition;
    while (LexIsIdentifierChar(FCurrentChar)) {
        // A backslash takes the next character whatever it is; past the end this raises.
        if (FCurrentChar == '\\') NextChar();
        NextChar();
    }
    StoreToken(start, ttIdentifier, FSource.mid(start - 1, FPosition - start), false);
}

void TLexParser::ReadNumber()
{
    const std::int32_t start = FPosition;
    while (LexIsDigit(FCurrentChar))
        NextChar();
    StoreToken(start, ttNumber, FSource.mid(start - 1, FPosition - start), false);
}

void TLexParser::ReadDelimited(const TTokenKind& kind)
{
    const std::int32_t start = FPosition - static_cast<std::int32_t>(kind.StartText.size());
    FTokenText.clear();
    bool escaped = false;
    // Nothing follows the opening text: the token is open at the end of the text.
    bool hitEnd = FCurrentChar == 0 && !kind.EndText.isEmpty();
    bool done = hitEnd;
    while (!done) {
        bool closed = false;
        if (kind.EndText.isEmpty()) {
            closed = FCurrentChar == 0 || FCurrentChar == '\r' || FCurrentChar == '\n';
        } else {
            int matched = 0;
            while (matched < kind.EndText.size() && !escaped && FCurrentChar == kind.EndText[matched]) {
                NextChar();
                ++matched;
                if (FCurrentChar == 0) {
                    done = hitEnd = true;
                    break;
                }
            }
            if (matched == kind.EndText.size()) {
                closed = true;
            } else if (matched > 0 && !kind.SingleLine) {
                // A partly matched closing text is content after all.
                for (int i = 0; i < matched; ++i)
                    StepBack();
            }
        }
        if (closed || done) break;
        FTokenText += FCurrentChar;
        escaped = FCurrentChar == '\\' && !escaped;
        try {
            NextChar();
        } catch (const EQuil3LexParserException&) {
            hitEnd = true;
            break;
        }
        if (FCurrentChar == 0) {
            hitEnd = true;
            break;
        }
    }
    StoreToken(start, kind.TokenType, FTokenText, hitEnd);
}

void TLexParser::Tokenize()
{
    EnsureKindsRegistered();
    SortKinds();
    FState = ttNone;
    FPosition = 0;
    NextChar();
    const TTokenKind* kind = nullptr;
    while (FCurrentChar != 0 || FState != ttNone) {
        switch (FState) {
        case ttNone:
            kind = MatchKind();
            if (kind) {
                FState = kind->TokenType;
            } else if (LexIsBlank(FCurrentChar)) {
                FState = ttWhitespace;
            } else if (LexIsLetter(FCurrentChar) || FCurrentChar == '_' || FCurrentChar == '\\') {
                FState = ttIdentifier;
            } else if (LexIsDigit(FCurrentChar)) {
                FState = ttNumber;
            } else {
                RaiseUnknownChar();
            }
            break;
        case ttIdentifier:
            ReadIdentifier();
            break;
        case ttBlockComment:
        case ttLineComment:
        case ttString:
        case ttQuotedName:
            ReadDelimited(*kind);
            break;
        case ttNumber:
            ReadNumber();
            break;
        case ttWhitespace:
            while (LexIsBlank(FCurrentChar))
                NextChar();
            FState = ttNone;
            break;
        default:
            // Symbols, and any other type a lexer registers, are stored as their opening text.
            StoreToken(FPosition - static_cast<std::int32_t>(kind->StartText.size()), kind->TokenType,
                       kind->StartText, false);
            break;
        }
    }
    auto end = std::make_unique<TToken>();
    end->StartPos = end->EndPos = FPosition;
    end->TokenType = ttEnd;
    FTokens.push_back(std::move(end));
    AfterTokenize();
}

void TLexParser::AfterTokenize()
{
    for (const auto& token : FTokens)
        if (token->TokenType == ttSymbol && token->Text == "\\\\") token->Text = "\\";
}

void TQuil3LexParser::RegisterTokenKinds()
{
    static const char* const kSymbols[] = {
        ",", "!=", "(", ")", "<", ">", "<>", "=", ">=", "<=", ".",   "/",   ";", "+", "-",
        "*", "?",  ":", "!", "&", "^", "|",  "~", ">>", "<<", "\\n", "\\r", "#", "@"};
    for (const char* symbol : kSymbols)
        AddSymbol(QByteArray(symbol));
    AddTokenKind(1, "\"", "\"", ttQuotedName, true);
    AddTokenKind(2, "'", "'", ttString, true);
    AddTokenKind(3, "/*", "*/", ttBlockComment, false);
    AddTokenKind(4, "//", QByteArray(), ttLineComment, true);
}
