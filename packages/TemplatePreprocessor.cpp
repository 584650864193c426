#include "packages/TemplatePreprocessor.h"

#include "platform/rtl/CodePage.h"
#include "core/LexParser.h"
#include "scripting/ScriptEngineServices.h"

#include <algorithm>
#include <array>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kMaxOpenIfs = 256;

// Where error codes -40 to -43 come from: their texts differ per directive.
enum class TDirective { Other, Proc, Call };

// The parser's states; only "in text" matters to the main loop, the others record what came last.
enum TParserState : std::uint8_t {
    psStart = 0,
    psInText = 1,
    psAfterExpression = 2,
    psAfterComment = 4,
    psAfterIf = 5,
    psAfterScript = 6,
    psAfterEnd = 7,
    psProc = 8,
    psAfterCall = 9,
    psAfterMember = 10,
    psInForall = 11,
};

QString ErrorText(int code, TDirective directive)
{
    if (directive == TDirective::Proc) {
        switch (code) {
        case -40:
            return QStringLiteral("Name of procedure was expected after directive PROC.");
        case -41:
            return QStringLiteral("Parenthesis was expected after the name of procedure in directive PROC.");
        case -42:
            return QStringLiteral("Invalid token '%1' in the parameter list of directive PROC.");
        case -43:
            return QStringLiteral("Unexpected end of directive PROC.");
        }
    }
    if (directive == TDirective::Call) {
        switch (code) {
        case -40:
            return QStringLiteral("Name of procedure was expected after directive CALL.");
        case -41:
            return QStringLiteral("Parenthesis was expected after the name of procedure in directive CALL.");
        case -42:
            return QStringLiteral("Invalid token '%1' in the argument list of directive CALL.");
        case -43:
            return QStringLiteral("Unexpected end of directive CALL.");
        }
    }
    switch (code) {
    case -1:
        return QStringLiteral("Name of directive is expected");
    case -2:
        return QStringLiteral("Unexpected end of file");
    case -10:
        return QStringLiteral("Invalid name of directive '%1'.");
    case -11:
        return QStringLiteral("Unexpected end import of directive.\r\nName of interface is missing.");
    case -12:
        return QStringLiteral("Unexpected end import of directive.\r\nName of variable is missing.");
    case -13:
        return QStringLiteral("End of directive import was expected.\r\nMissing semicolon.");
    case -20:
        return QStringLiteral("Unexpected end of macro<@@>");
    case -21:
        return QStringLiteral("Unexpected end of macro<%%>");
    case -30:
        return QStringLiteral("Maximum number (%1) of IF directive is exceeded.");
    case -31:
        return QStringLiteral("Parenthesis was expected after IF directive.");
    case -32:
        return QStringLiteral("Unexpected directive ELSE");
    case -33:
        return QStringLiteral("Two ELSE directives in directive IF");
    case -34:
        return QStringLiteral("Unexpected end of IF directive");
    case -35:
        return QStringLiteral("Unexpected directive ENDIF");
    case -36:
        return QStringLiteral("Semicolon was expected at the end of directive ENDIF.");
    case -37:
        return QStringLiteral("Directive ENDIF was not found");
    case -40:
        return QStringLiteral("Keyword LANGUAGE was expected after directive SCRIPT.");
    case -41:
        return QStringLiteral("Operator = was expected after key word LANGUAGE");
    case -42:
        return QStringLiteral("Invalid script language %1.");
    case -43:
        return QStringLiteral("Directive ENDSCRIPT was not found");
    case -44:
        return QStringLiteral("In directive \"@\", identifier was expected");
    case -45:
        return QStringLiteral("In directive \"@\", identifier or symbol \"(\" were expected");
    case -46:
        return QStringLiteral("In directive \"@\", symbol \",\" or \")\" were expected ");
    case -47:
        return QStringLiteral("In directive \"forall\" identifier was expected");
    case -48:
        return QStringLiteral("In directive \"forall\" symbol \".\" or \"(\" were expected");
    }
    return QStringLiteral("Error %1").arg(code);
}

QString Ansi(const QByteArray& text)
{
    return rtl::FromAnsi(text);
}

bool IsSymbol(const TToken& token, const char* text)
{
    return token.TokenType == ttSymbol && token.Text == text;
}

bool IsComment(const TToken& token)
{
    return token.TokenType == ttBlockComment || token.TokenType == ttLineComment;
}

bool IsHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The body of a JScript string literal in the given quotes, from template text whose backslash
// escapes are meant for JScript. Unescaped quotes and line breaks are escaped; a backslash before a
// line break (or at the very end) escapes the break, which writes nothing; a \x or \u that is not
// followed by enough hex digits writes its letter, as any other unknown escape does.
QString LiteralBody(const QByteArray& body, char quote)
{
    QString out;
    const int n = static_cast<int>(body.size());
    for (int i = 0; i < n;) {
        const char c = body[i];
        if (c == '\\') {
            if (i + 1 >= n) break;
            const char d = body[i + 1];
            if (d == '\r' || d == '\n') {
                i += (d == '\r' && i + 2 < n && body[i + 2] == '\n') ? 3 : 2;
                continue;
            }
            const int digits = d == 'x' ? 2 : d == 'u' ? 4 : 0;
            bool wellFormed = i + 2 + digits <= n;
            for (int k = 0; wellFormed && k < digits; ++k)
                wellFormed = IsHex(body[i + 2 + k]);
            if (wellFormed) out += QLatin1Char('\\');
            out += rtl::AnsiCharToWide(static_cast<unsigned char>(d));
            i += 2;
            continue;
        }
        if (c == quote) {
            out += QLatin1Char('\\');
            out += QLatin1Char(quote);
        } else if (c == '\r') {
            out += QStringLiteral("\\r");
        } else if (c == '\n') {
            out += QStringLiteral("\\n");
        } else {
            out += rtl::AnsiCharToWide(static_cast<unsigned char>(c));
        }
        ++i;
    }
    return out;
}

// A string token as a JScript literal in its own quotes; any other token as written.
QString TokenText(const TToken& token)
{
    if (token.TokenType == ttString)
        return QLatin1Char('\'') + LiteralBody(token.Text, '\'') + QLatin1Char('\'');
    if (token.TokenType == ttQuotedName)
        return QLatin1Char('"') + LiteralBody(token.Text, '"') + QLatin1Char('"');
    return Ansi(token.Text);
}

bool IsWord(const TToken& token)
{
    return token.TokenType == ttIdentifier || token.TokenType == ttNumber;
}

// Tokens that stood apart in the template but would read as one in JScript once joined.
bool NeedsSeparator(const TToken& previous, const TToken& token)
{
    if (previous.EndPos >= token.StartPos) return false;
    if (IsWord(previous) && IsWord(token)) return true;
    if (previous.TokenType == ttNumber && IsSymbol(token, ".")) return true;
    if (previous.TokenType != ttSymbol || token.TokenType != ttSymbol) return false;
    static const QByteArray kJoining = "+-*/%<>=!&|^";
    return kJoining.contains(previous.Text.back()) && kJoining.contains(token.Text.front());
}

} // namespace

// The system's _TScriptParser: parses one text (the template, or a procedure body) into a block.
class TInnerScriptParser {
public:
    TInnerScriptParser(TScriptParser& owner, bool nested, int baseOffset)
        : FOwner(owner), FNested(nested), FBase(baseOffset)
    {
        // The double backslash stays part of the text, where it writes one backslash.
        for (const char* symbol : {"<@", "@>", "<%", "%>", "{", "}", "\\\\"})
            FLexer.AddSymbol(symbol);
    }

    // Fills the block from the text; the index of the token the parse ended at.
    int Parse(const QByteArray& text, TScriptCode& code);

private:
    void SetCurrent(int index) { FLexer.GetToken(index, FToken); }
    const TToken& Peek(int index) { return FLexer.TokenAt(index); }
    // The next token, or the error when there is none.
    void Next(int errorCode, TDirective directive = TDirective::Other);
    void NextSkippingComments(int errorCode, TDirective directive = TDirective::Other);
    bool TryNext();
    [[noreturn]] void RaiseError(int code, const TToken& token, TDirective directive = TDirective::Other,
                                 const QString& argument = QString());

    int LineOf(int position) const { return FOwner.LineOf(position + FBase); }
    QByteArray Slice(int start, int end) const { return FSource.mid(start - 1, end - start); }

    void FlushText(std::uint8_t newState, bool finalBreak);
    void EmitExpression(const QByteArray& text, int line);
    QByteArray ReadUntil(const char* symbol);
    QByteArray ReadAtExpression();
    void ParseDirective();
    void ParseImport(const QString& format);
    void ParseIf();
    void ParseElse();
    void ParseEndIf();
    void ParseScriptBlock();
    void ParseProc();
    void ParseCall();
    void ParseForall();

    TScriptParser& FOwner;
    TQuil3LexParser FLexer;
    QByteArray FSource;
    int FIndex = 0;
    TToken FToken;
    int FCount = 0;
    std::uint8_t FState = psStart;
    int FSegmentStart = 0;
    int FTokenStart = 0;
    std::array<std::uint8_t, kMaxOpenIfs> FIfStack{};
    // The "if" word of each open IF, to point at an IF that is never closed.
    std::array<TToken, kMaxOpenIfs> FIfWords;
    int FIfTop = -1;
    TScriptCode* FCode = nullptr;
    bool FNested;
    bool FEnded = false;
    int FBase;
};

void TInnerScriptParser::RaiseError(int code, const TToken& token, TDirective directive,
                                    const QString& argument)
{
    QString text = ErrorText(code, directive);
    if (code == -30) text = text.arg(kMaxOpenIfs - 1);
    if (code == -10 || code == -42) text = text.arg(argument);
    int row = 0;
    int column = 0;
    PositionToRowColumn(FOwner.Lines(), token.EndPos + FBase, column, row);
    EQuil3LexParserException error(
        kCrLf + kCrLf + text, QStringLiteral("Error in position [r.%1 c.%2].").arg(row + 1).arg(column + 1) +
                                  kCrLf + kCrLf + kCrLf);
    error.Code = code;
    throw error;
}

void TInnerScriptParser::Next(int errorCode, TDirective directive)
{
    if (!TryNext()) RaiseError(errorCode, FToken, directive);
}

void TInnerScriptParser::NextSkippingComments(int errorCode, TDirective directive)
{
    do {
        Next(errorCode, directive);
    } while (IsComment(FToken));
}

bool TInnerScriptParser::TryNext()
{
    if (FIndex + 1 >= FCount) return false;
    SetCurrent(++FIndex);
    return true;
}

int TInnerScriptParser::Parse(const QByteArray& text, TScriptCode& code)
{
    FCode = &code;
    FSource = text;
    FLexer.ClearTokens();
    FLexer.SetSource(text);
    FLexer.Tokenize();
    FState = psStart;
    FCount = FLexer.TokenCount();
    FIfTop = -1;
    FIndex = 0;
    FEnded = false;
    QByteArray pending;
    bool hasPending = false;
    int pendingLine = -1;
    try {
        while (FIndex < FCount) {
            SetCurrent(FIndex);
            FTokenStart = FToken.StartPos;
            if (FState != psInText) {
                if (hasPending) EmitExpression(pending, pendingLine);
                hasPending = false;
                pendingLine = -1;
                FSegmentStart = FTokenStart;
                FState = psInText;
            }
            if (IsComment(FToken)) {
                FlushText(psAfterComment, true);
            } else if (FToken.TokenType == ttEnd) {
                FlushText(psAfterEnd, true);
            } else if (IsSymbol(FToken, "#")) {
                ParseDirective();
                if (FEnded) break;
            } else if (IsSymbol(FToken, "<@")) {
                pendingLine = LineOf(FToken.StartPos);
                pending = ReadUntil("@>");
                hasPending = true;
            } else if (IsSymbol(FToken, "@>")) {
                RaiseError(-20, FToken);
            } else if (IsSymbol(FToken, "@")) {
                pending = ReadAtExpression();
                hasPending = true;
            } else if (IsSymbol(FToken, "<%")) {
                const int line = LineOf(FIndex + 1 < FCount ? Peek(FIndex + 1).StartPos : FToken.StartPos);
                FCode->AddLines(Ansi(ReadUntil("%>")), line);
            } else if (IsSymbol(FToken, "%>")) {
                RaiseError(-21, FToken);
            }
            ++FIndex;
        }
    } catch (const rtl::EListError&) {
        RaiseError(-2, FToken);
    }
    // An IF left open would leave the generated function without its closing braces.
    if (FIfTop >= 0) RaiseError(-37, FIfWords[static_cast<std::size_t>(FIfTop)]);
    return std::min(FIndex, FCount - 1);
}

void TInnerScriptParser::FlushText(std::uint8_t newState, bool finalBreak)
{
    if (FState != psInText) return;
    int line = LineOf(FSegmentStart);
    if (FSegmentStart != FTokenStart) {
        // The lexer skipped the blanks in front of the segment's first token; spaces come back.
        int spaces = 0;
        while (FSegmentStart - 2 - spaces >= 0 && FSource[FSegmentStart - 2 - spaces] == ' ')
            ++spaces;
        QByteArray text = QByteArray(spaces, ' ') + Slice(FSegmentStart, FTokenStart);
        if (finalBreak) text += "\r\n";
        for (qsizetype p = text.indexOf("\r\n"); p >= 0; p = text.indexOf("\r\n")) {
            if (p > 0)
                FCode->AddLines(QStringLiteral("Stream.Write('") + LiteralBody(text.left(p), '\'') +
                                    QStringLiteral("');"),
                                line);
            text.remove(0, p + 2);
            ++line;
        }
    }
    FState = newState;
}

void TInnerScriptParser::EmitExpression(const QByteArray& text, int line)
{
    if (line == -1) line = LineOf(FToken.StartPos);
    FCode->AddLines(QStringLiteral("Stream.Write(") + Ansi(text) + QStringLiteral(");"), line);
}

QByteArray TInnerScriptParser::ReadUntil(const char* symbol)
{
    FlushText(psAfterExpression, true);
    Next(-2);
    const int start = FToken.StartPos;
    while (!IsSymbol(FToken, symbol))
        Next(-2);
    return Slice(start, FToken.StartPos);
}

QByteArray TInnerScriptParser::ReadAtExpression()
{
    FlushText(psAfterExpression, true);
    NextSkippingComments(-2);
    enum { ExpectName, AfterName, AfterOpen, AfterArgument } state = ExpectName;
    const int start = FToken.StartPos;
    int end = start;
    for (bool done = false; !done;) {
        switch (state) {
        case ExpectName:
            if (FToken.TokenType != ttIdentifier) RaiseError(-44, FToken);
            end = FToken.EndPos;
            state = AfterName;
            Next(-2);
            break;
        case AfterName:
            if (IsSymbol(FToken, ".")) {
                state = ExpectName;
                Next(-2);
            } else if (IsSymbol(FToken, "(")) {
                state = AfterOpen;
                Next(-2);
            } else {
                done = true;
            }
            break;
        case AfterOpen:
        case AfterArgument:
            if (IsSymbol(FToken, ")")) {
                end = FToken.EndPos;
                state = AfterName;
            } else if (state == AfterOpen && FToken.TokenType == ttIdentifier) {
                state = AfterArgument;
            } else if (state == AfterArgument && IsSymbol(FToken, ",")) {
                Next(-2);
                if (FToken.TokenType != ttIdentifier) RaiseError(-44, FToken);
            } else {
                RaiseError(state == AfterOpen ? -45 : -46, FToken);
            }
            Next(-2);
            break;
        }
    }
    FState = psAfterMember;
    // The main loop goes on with the token that ended the chain.
    --FIndex;
    return Slice(start, end);
}

void TInnerScriptParser::ParseDirective()
{
    if (!TryNext() || FToken.TokenType != ttIdentifier) RaiseError(-1, FToken);
    const QByteArray word = FToken.Text;
    if (word == "import") {
        ParseImport(QStringLiteral("var %1 = System.GetInterface( '%2' );"));
    } else if (word == "require") {
        ParseImport(QStringLiteral("var %1 = System.CreateObject( '%2' );"));
    } else if (word == "if") {
        ParseIf();
    } else if (word == "else") {
        ParseElse();
    } else if (word == "endif") {
        ParseEndIf();
    } else if (word == "script") {
        ParseScriptBlock();
    } else if (word == "proc") {
        ParseProc();
    } else if (word == "endproc") {
        // Outside a procedure body the directive stays part of the text.
        if (!FNested) return;
        FlushText(psProc, true);
        FEnded = true;
    } else if (word == "forall") {
        ParseForall();
    } else if (word == "call") {
        ParseCall();
    } else if (word != "endscript") {
        RaiseError(-10, FToken, TDirective::Other, Ansi(word));
    }
}

void TInnerScriptParser::ParseImport(const QString& format)
{
    Next(-11);
    if (FToken.TokenType != ttIdentifier) RaiseError(-11, FToken);
    const QString first = Ansi(FToken.Text);
    Next(-12);
    if (FToken.TokenType != ttIdentifier) RaiseError(-12, FToken);
    const QString second = Ansi(FToken.Text);
    Next(-13);
    if (!IsSymbol(FToken, ";")) RaiseError(-13, FToken);
    FlushText(psAfterExpression, true);
    FCode->AddLines(format.arg(first, second), -3);
}

void TInnerScriptParser::ParseIf()
{
    if (FIfTop >= kMaxOpenIfs - 1) RaiseError(-30, FToken);
    const TToken word = FToken;
    ++FIfTop;
    FIfStack[static_cast<std::size_t>(FIfTop)] = 1;
    FIfWords[static_cast<std::size_t>(FIfTop)] = word;
    Next(-31);
    if (!IsSymbol(FToken, "(")) RaiseError(-31, FToken);
    // The condition as JScript: comments dropped, strings as proper literals, and a blank kept
    // where two tokens would otherwise run together.
    QString condition = QStringLiteral("(");
    TToken previous = FToken;
    for (int depth = 1;;) {
        Next(-34);
        if (IsComment(FToken)) continue;
        if (IsSymbol(FToken, "(")) ++depth;
        if (IsSymbol(FToken, ")")) --depth;
        if (NeedsSeparator(previous, FToken)) condition += QLatin1Char(' ');
        condition += TokenText(FToken);
        previous = FToken;
        if (depth == 0) break;
    }
    const int closeLine = LineOf(FToken.StartPos);
    FlushText(psAfterIf, true);
    FCode->AddLines(QStringLiteral("if") + condition, LineOf(word.StartPos));
    ++FCode->Indent;
    FCode->AddLines(QStringLiteral("{"), closeLine);
}

void TInnerScriptParser::ParseElse()
{
    if (FIfTop < 0) RaiseError(-32, FToken);
    if (FIfStack[static_cast<std::size_t>(FIfTop)] == 2) RaiseError(-33, FToken);
    const int line = LineOf(FToken.StartPos);
    FlushText(psAfterIf, true);
    FCode->AddLines(QStringLiteral("}"), line);
    --FCode->Indent;
    FCode->AddLines(QStringLiteral("else"), line);
    ++FCode->Indent;
    FCode->AddLines(QStringLiteral("{"), line);
    FIfStack[static_cast<std::size_t>(FIfTop)] = 2;
}

void TInnerScriptParser::ParseEndIf()
{
    if (FIfTop < 0) RaiseError(-35, FToken);
    --FIfTop;
    const int line = LineOf(FToken.StartPos);
    FlushText(psAfterIf, true);
    FCode->AddLines(QStringLiteral("};"), line);
    --FCode->Indent;
    Next(-36);
    if (!IsSymbol(FToken, ";")) RaiseError(-36, FToken);
}

void TInnerScriptParser::ParseScriptBlock()
{
    FlushText(psAfterScript, true);
    NextSkippingComments(-40);
    if (FToken.TokenType != ttIdentifier || FToken.Text != "language") RaiseError(-40, FToken);
    NextSkippingComments(-41);
    if (!IsSymbol(FToken, "=")) RaiseError(-41, FToken);
    NextSkippingComments(-42);
    if (FToken.TokenType != ttQuotedName) RaiseError(-42, FToken, TDirective::Other, TokenText(FToken));
    // The language keeps its quotes, as the engines' joined text never reads it.
    const QByteArray language = '"' + FToken.Text + '"';
    Next(-43);
    const int start = FToken.StartPos;
    while (!(IsSymbol(FToken, "#") && FIndex + 1 < FCount && Peek(FIndex + 1).TokenType == ttIdentifier &&
             Peek(FIndex + 1).Text == "endscript"))
        Next(-43);
    TScriptCode& block = FOwner.FRawCodes.Add();
    block.Language = rtl::AsciiUpper(language);
    block.AddLines(Ansi(Slice(start, FToken.StartPos)), LineOf(start));
    Next(-43);
    FState = psAfterScript;
}

void TInnerScriptParser::ParseProc()
{
    FlushText(psProc, true);
    NextSkippingComments(-43, TDirective::Proc);
    if (FToken.TokenType != ttIdentifier) RaiseError(-40, FToken, TDirective::Proc);
    const TToken name = FToken;
    NextSkippingComments(-43, TDirective::Proc);
    if (!IsSymbol(FToken, "(")) RaiseError(-41, FToken, TDirective::Proc);
    QStringList parameters;
    bool expectName = true;
    for (;;) {
        NextSkippingComments(-43, TDirective::Proc);
        // No separator may stand last, or the function header would not compile.
        if (IsSymbol(FToken, ")") && (!expectName || parameters.isEmpty())) break;
        if (expectName && FToken.TokenType == ttIdentifier) {
            parameters << Ansi(FToken.Text);
        } else if (expectName || FToken.TokenType != ttSymbol) {
            RaiseError(-42, FToken, TDirective::Proc, TokenText(FToken));
        }
        expectName = !expectName;
    }
    // The closing ")" is never the end token, so a body token always follows.
    const int bodyFirst = FIndex + 1;
    const int bodyStart = Peek(bodyFirst).StartPos;
    const int line = LineOf(name.StartPos);
    TScriptCode& block = FOwner.FRawCodes.Add();
    block.Language = "JSCRIPT";
    block.AddLines(QStringLiteral("function ") + Ansi(name.Text) + QLatin1Char('(') +
                       parameters.join(QLatin1Char(',')) + QLatin1Char(')'),
                   line);
    block.AddLines(QStringLiteral("{"), line);
    block.AddLines(QStringLiteral("var Stream = System.CreateObject('TextStream');"), line);
    TInnerScriptParser body(FOwner, true, bodyStart - 1 + FBase);
    const int endIndex = body.Parse(FSource.mid(bodyStart - 1), block);
    const int closeLine = block.LineNumbers.back() + 1;
    block.AddLines(QStringLiteral("return(Stream.Text);"), closeLine);
    block.AddLines(QStringLiteral("}"), closeLine);
    FIndex = bodyFirst + endIndex;
    SetCurrent(FIndex);
    FState = psProc;
}

void TInnerScriptParser::ParseCall()
{
    FlushText(psAfterCall, true);
    NextSkippingComments(-43, TDirective::Call);
    if (FToken.TokenType != ttIdentifier) RaiseError(-40, FToken, TDirective::Call);
    const QString name = Ansi(FToken.Text);
    NextSkippingComments(-43, TDirective::Call);
    if (!IsSymbol(FToken, "(")) RaiseError(-41, FToken, TDirective::Call);
    QString arguments;
    bool expectValue = true;
    for (;;) {
        NextSkippingComments(-43, TDirective::Call);
        if (IsSymbol(FToken, ")") && (!expectValue || arguments.isEmpty())) break;
        const bool value =
            FToken.TokenType == ttIdentifier || FToken.TokenType == ttString || FToken.TokenType == ttNumber;
        if (expectValue && value) {
            arguments += TokenText(FToken);
        } else if (!expectValue && FToken.TokenType == ttSymbol) {
            arguments += QLatin1Char(',');
        } else {
            RaiseError(-42, FToken, TDirective::Call, TokenText(FToken));
        }
        expectValue = !expectValue;
    }
    FCode->AddLines(name + QLatin1Char('(') + arguments + QStringLiteral(");"), -3);
    FState = psAfterCall;
}

void TInnerScriptParser::ParseForall()
{
    FlushText(psInForall, true);
    FState = psAfterMember;
    // Running out of tokens drops the directive without an error.
    if (FIndex + 1 >= FCount) return;
    const int line = LineOf(Peek(FIndex + 1).StartPos);
    auto nextSkippingComments = [this] {
        do {
            if (!TryNext()) return false;
        } while (IsComment(FToken));
        return true;
    };
    if (!nextSkippingComments()) return;
    if (FToken.TokenType != ttIdentifier) RaiseError(-47, FToken);
    QString path = Ansi(FToken.Text);
    QString last = path;
    for (;;) {
        if (!nextSkippingComments()) return;
        if (IsSymbol(FToken, "(")) break;
        if (!IsSymbol(FToken, ".")) RaiseError(-48, FToken);
        if (!nextSkippingComments()) return;
        if (FToken.TokenType != ttIdentifier) RaiseError(-47, FToken);
        last = Ansi(FToken.Text);
        path += QLatin1Char('.') + last;
    }
    const int argumentStart = FToken.StartPos;
    for (int depth = 1; depth > 0;) {
        if (!TryNext()) return;
        if (IsSymbol(FToken, "(")) ++depth;
        if (IsSymbol(FToken, ")")) --depth;
    }
    const QString arguments = Ansi(Slice(argumentStart, FToken.EndPos));
    FCode->AddLines(QStringLiteral("%1.ResetIterator();").arg(path), line);
    FCode->AddLines(QStringLiteral("if(%1.Count>0){").arg(path), line);
    FCode->AddLines(QStringLiteral("  var %1 = %2;").arg(last, path), line);
    FCode->AddLines(QStringLiteral("  while (%1.Iterate%2);").arg(path, arguments), line);
    FCode->AddLines(QStringLiteral("  Stream.Write(%1.IterateText);").arg(path), line);
    FCode->AddLines(QStringLiteral("};"), line);
}

int TScriptCode::AddLines(const QString& text, int firstLine)
{
    if (text.isEmpty()) return static_cast<int>(Lines.size()) - 1;
    QString normal = text;
    normal.replace(kCrLf, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList parts = normal.split(QLatin1Char('\n'));
    if (normal.endsWith(QLatin1Char('\n'))) parts.removeLast();
    const QString prefix(std::max(Indent, 0), QLatin1Char('\t'));
    for (const QString& part : parts) {
        Lines << prefix + part;
        LineNumbers << firstLine++;
    }
    return static_cast<int>(Lines.size()) - 1;
}

QString TScriptCode::GetText() const
{
    QString text;
    for (const QString& line : Lines)
        text += line + kCrLf;
    return text;
}

TScriptCode& TScriptCodeList::Add()
{
    FItems.push_back(std::make_unique<TScriptCode>());
    return *FItems.back();
}

int TScriptCodeList::IndexOfLanguage(const QByteArray& name) const
{
    const QByteArray upper = rtl::AsciiUpper(name);
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->Language == upper) return static_cast<int>(i);
    return -1;
}

TScriptParser::TScriptParser() : FParser(std::make_unique<TInnerScriptParser>(*this, false, 0)) {}

TScriptParser::~TScriptParser() = default;

void TScriptParser::SetText(const QString& text)
{
    FText = text;
    QString normal = text;
    normal.replace(kCrLf, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    FLines.clear();
    FLineEnds.clear();
    const QStringList lines = normal.split(QLatin1Char('\n'));
    int sum = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A final line break ends the last line; it starts no empty one.
        if (i == lines.size() - 1 && lines[i].isEmpty()) break;
        FLines << rtl::ToAnsi(lines[i]);
        sum += static_cast<int>(FLines.back().size()) + 2;
        FLineEnds << sum;
    }
    FAnsiText = rtl::ToAnsi(normal.replace(QLatin1Char('\n'), kCrLf));
}

int TScriptParser::LineOf(int position) const
{
    // The running sums grow, so the first sum above the position is found by bisection.
    return static_cast<int>(std::upper_bound(FLineEnds.begin(), FLineEnds.end(), position) -
                            FLineEnds.begin());
}

void TScriptParser::Preprocess()
{
    FRawCodes.Clear();
    TScriptCode& main = FRawCodes.Add();
    main.Language = "JSCRIPT";
    main.AddLines(QStringLiteral("function main( Stream )"), -1);
    main.AddLines(QStringLiteral("{"), -1);
    main.AddLines(QStringLiteral("var Stream = System.CreateObject('TextStream');"), -1);
    FParser->Parse(FAnsiText, main);
    main.AddLines(QStringLiteral("return(Stream.Text);"), LineCount());
    main.AddLines(QStringLiteral("}"), LineCount());

    TScriptCodeList merged;
    for (int i = 0; i < FRawCodes.Count(); ++i) {
        const TScriptCode& block = FRawCodes.Items(i);
        const int index = merged.IndexOfLanguage(block.Language);
        if (index < 0) {
            TScriptCode& copy = merged.Add();
            copy.Lines = block.Lines;
            copy.Language = block.Language;
            copy.LineNumbers = block.LineNumbers;
            continue;
        }
        // Joined texts: one empty line between them, numbered like the line before it.
        TScriptCode& target = merged.Items(index);
        const int last = target.LineNumbers.isEmpty() ? -1 : target.LineNumbers.back();
        target.Lines << QString() << block.Lines;
        target.LineNumbers << last << block.LineNumbers;
    }
    FCodes.Swap(merged);
    FRawCodes.Clear();
}

void PreprocessInternalScript(IPackageScript* script, QString& code, QString& language)
{
    TScriptParser parser;
    parser.SetText(script->GetText());
    parser.Preprocess();
    code.clear();
    for (int i = 0; i < parser.Codes().Count(); ++i)
        code += parser.Codes().Items(i).GetText();
    language = Ansi(parser.Codes().Items(0).Language);
}
