#include "tests/sqlparser/toy/ToyLanguage.h"

#include "ToyGrammarGrammar.h"
#include "ToySeparatorGrammar.h"
#include "sqlparser/Dovekbase/Token.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkHeap.h"
#include "sqlparser/engine/ChunkTypes.h"
#include "sqlparser/engine/ClauseGroups.h"
#include "sqlparser/engine/Environment.h"
#include "sqlparser/engine/KeywordTable.h"
#include "sqlparser/engine/LanguageFactory.h"
#include "sqlparser/engine/NodeKinds.h"
#include "sqlparser/engine/SyntaxNode.h"
#include "sqlparser/engine/VersionFact.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>

using namespace dovek5;

namespace toy {

namespace {

KeywordHolder g_keywords;

bool IsWordStart(int c)
{
    return std::isalpha(c) || c == '_' || c == '$' || c >= 0x80;
}

bool IsWordChar(int c)
{
    return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80;
}

bool IsBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string Upper(const SemanticValue& v)
{
    std::string s(v.text ? v.text : "", size_t(v.length));
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Lower(const String& s)
{
    std::string out(s.Text(), s.Length());
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Keyword rows from the grammar's token names: every named token that is a word.
void BuildKeywords()
{
    static KeywordTable table;
    static std::vector<std::string> texts;
    static std::vector<KeywordRow> rows;
    const GrammarTableData& t = ToyGrammarTables;
    static const char* const NotKeywords[] = {"Identifier",
                                              "IntegerLiteral",
                                              "DecimalLiteral",
                                              "FloatLiteral",
                                              "StringLiteral",
                                              "HexLiteral",
                                              "BitLiteral",
                                              "AtIdentifier",
                                              "AtAtIdentifier",
                                              "ParamMarker",
                                              "OtherChar",
                                              "LE",
                                              "GE",
                                              "NE",
                                              "NULLSAFE_EQ",
                                              "CONCAT",
                                              "SHL",
                                              "SHR",
                                              "ASSIGN",
                                              "ANDAND",
                                              "LOWER_THAN_ON",
                                              "UMINUS"};
    texts.reserve(size_t(t.maxToken));
    for (int token = 257; token <= t.maxToken; ++token) {
        const char* name = t.tokenNames[token];
        if (!name) continue;
        bool keyword = true;
        for (const char* n : NotKeywords)
            keyword = keyword && std::strcmp(n, name) != 0;
        if (!keyword) continue;
        std::string word(name);
        while (!word.empty() && word.back() == '_')
            word.pop_back();
        const int kind = Environment::GetRpId(("RPT_" + word).c_str());
        for (char& c : word)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        texts.push_back(word);
        rows.push_back(KeywordRow{nullptr, token, kind > 0 ? kind : RPT_Identifier_, 0, 0});
    }
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].text = texts[i].c_str();
    rows.push_back(KeywordRow{"", 0, 0, 0, 0});
    table.AddRows(rows.data());
    g_keywords.table.store(&table);
}

// The kinds of the N_<Kind> actions, by action id.
const std::vector<int>& ActionKinds()
{
    static const std::vector<int> kinds = [] {
        std::vector<int> k(ToyGrammarActionCount, 0);
        for (unsigned a = 0; a < ToyGrammarActionCount; ++a)
            if (!std::strncmp(ToyGrammarActionNames[a], "N_", 2))
                k[a] = Environment::GetRpId((std::string("RPN_") + (ToyGrammarActionNames[a] + 2)).c_str());
        return k;
    }();
    return kinds;
}

bool IsTypeName(const String& name)
{
    static const char* const Types[] = {"char",     "varchar",   "binary",    "varbinary", "decimal",
                                        "numeric",  "int",       "integer",   "bigint",    "smallint",
                                        "tinyint",  "mediumint", "float",     "double",    "date",
                                        "datetime", "time",      "timestamp", "bit",       "year"};
    const std::string lower = Lower(name);
    for (const char* t : Types)
        if (lower == t) return true;
    return false;
}

} // namespace

ToyGrammar::Log& ToyGrammar::ActionLog()
{
    static Log log;
    return log;
}

ToyGrammar::ToyGrammar() : Language(ToyGrammarTables, &g_keywords, "TOY") {}

ExpectedTokenSet* ToyGrammar::NewExpectedTokenSet()
{
    return new SqlExpectedTokenSet;
}

// --- scanner -------------------------------------------------------------------------------------

bool ToyGrammar::ScanComment()
{
    const int c = Current();
    int kind = 0;
    if (c == '#') {
        kind = HashCommentKind();
    } else if (c == '-' && Peek() == '-' && (Peek(1) == 0 || Peek(1) <= ' ')) {
        kind = DashCommentKind();
    } else if (c == '/' && Peek() == '*') {
        kind = BlockCommentKind();
    } else {
        return false;
    }
    if (c == '/') {
        Advance();
        Advance();
        bool closed = false;
        while (Current()) {
            if (Current() == '*' && Peek() == '/') {
                Advance();
                Advance();
                closed = true;
                break;
            }
            Advance();
        }
        if (!closed) ErrorAtToken(519, "");
    } else {
        while (Current() && Current() != '\n' && Current() != '\r')
            Advance();
    }
    EndToken(kind);
    AttachToken(CurrentToken(), MakeCommentToken(CurrentToken(), kind));
    return true;
}

int ToyGrammar::ScanQuoted(int quote, int kind, int token, int unbalancedMessage)
{
    Advance();
    bool closed = false;
    while (Current()) {
        if (Current() == '\\' && quote != '`') {
            Advance();
            if (Current()) Advance();
            continue;
        }
        if (Current() == quote) {
            Advance();
            if (Current() == quote) {
                Advance();
                continue;
            }
            closed = true;
            break;
        }
        Advance();
    }
    if (!closed) ErrorAtToken(unbalancedMessage, "");
    EndToken(kind);
    return token;
}

int ToyGrammar::ScanNumber()
{
    using namespace ToyGrammarToken;
    int c = Current();
    if (c == '0' && (Peek() == 'x' || Peek() == 'X') && std::isxdigit(Peek(1))) {
        Advance();
        Advance();
        while (std::isxdigit(Current()))
            Advance();
        if (!IsWordChar(Current())) {
            EndToken(RPT_HexLiteral);
            return HexLiteral;
        }
    }
    bool dot = false;
    bool exponent = false;
    while (std::isdigit(Current()))
        Advance();
    if (Current() == '.' && std::isdigit(Peek())) {
        dot = true;
        Advance();
        while (std::isdigit(Current()))
            Advance();
    } else if (Current() == '.' && c != '.' && !IsWordChar(Peek())) {
        dot = true;
        Advance();
    }
    if ((Current() == 'e' || Current() == 'E') &&
        (std::isdigit(Peek()) || ((Peek() == '+' || Peek() == '-') && std::isdigit(Peek(1))))) {
        exponent = true;
        Advance();
        Advance();
        while (std::isdigit(Current()))
            Advance();
    }
    if (!dot && !exponent && IsWordChar(Current())) {
        // "1a" is a name in this family
        while (IsWordChar(Current()))
            Advance();
        EndToken(RPT_Identifier_);
        return Identifier;
    }
    if (exponent) {
        EndToken(RPT_FloatLiteral);
        return FloatLiteral;
    }
    if (dot) {
        EndToken(RPT_DecimalLiteral);
        return DecimalLiteral;
    }
    EndToken(RPT_IntegerLiteral);
    return IntegerLiteral;
}

int ToyGrammar::ScanWord()
{
    using namespace ToyGrammarToken;
    const int first = Current();
    while (IsWordChar(Current()))
        Advance();
    const SemanticValue& word = CurrentToken();
    const int length = int(Text() + Position() - 1 - word.text);
    const int quote = Current();
    if ((quote == '\'' || quote == '"') && length >= 1) {
        // Literals with a prefix: _charset'...', N'...', X'...', B'...'
        if (first == '_' || (length == 1 && (first == 'n' || first == 'N')))
            return ScanQuoted(quote, RPT_StringLiteral, StringLiteral, 512);
        if (length == 1 && (first == 'x' || first == 'X'))
            return ScanQuoted(quote, RPT_HexLiteral, HexLiteral, 513);
        if (length == 1 && (first == 'b' || first == 'B'))
            return ScanQuoted(quote, RPT_BitFieldLiteral, BitLiteral, 514);
    }
    EndToken(RPT_Identifier_);
    if (FPreviousToken == '.') return Identifier;
    char lower[KeywordTable::MaxWordLength + 1];
    const int n = length < int(KeywordTable::MaxWordLength) ? length : int(KeywordTable::MaxWordLength);
    for (int i = 0; i < n; ++i)
        lower[i] = char(std::tolower(static_cast<unsigned char>(word.text[i])));
    if (const KeywordEntry* entry = Keywords().FindFirst(lower, unsigned(n))) {
        EndToken(entry->kind);
        return entry->token;
    }
    return Identifier;
}

int ToyGrammar::Punctuation()
{
    using namespace ToyGrammarToken;
    const int c = Current();
    const int next = Peek();
    Advance();
    switch (c) {
    case '<':
        if (next == '=' && Peek() == '>') {
            Advance();
            Advance();
            EndToken(RPT_Equality);
            return NULLSAFE_EQ;
        }
        if (next == '=') return Advance(), EndToken(RPT_LessThanOrEqual), LE;
        if (next == '>') return Advance(), EndToken(RPT_LessThanGreaterThan), NE;
        if (next == '<') return Advance(), EndToken(RPT_LessThanLessThan), SHL;
        EndToken(RPT_LessThan);
        return '<';
    case '>':
        if (next == '=') return Advance(), EndToken(RPT_GreaterThanOrEqual), GE;
        if (next == '>') return Advance(), EndToken(RPT_GreaterThanGreaterThan), SHR;
        EndToken(RPT_GreaterThan);
        return '>';
    case '!':
        if (next == '=') return Advance(), EndToken(RPT_NotEqual), NE;
        EndToken(RPT_ExclamationMark);
        return '!';
    case '|':
        if (next == '|') return Advance(), EndToken(RPT_VerticalBarBar), CONCAT;
        EndToken(RPT_VerticalBar);
        return '|';
    case '&':
        if (next == '&') return Advance(), EndToken(RPT_AmpersandAmpersand), ANDAND;
        EndToken(RPT_Ampersand);
        return '&';
    case ':':
        if (next == '=') return Advance(), EndToken(RPT_Assign), ASSIGN;
        EndToken(RPT_Colon);
        return OtherChar;
    case '=':
        EndToken(RPT_Equal);
        return '=';
    case '+':
        EndToken(RPT_PlusSign);
        return '+';
    case '-':
        EndToken(RPT_MinusSign);
        return '-';
    case '*':
        EndToken(RPT_Asterisk);
        return '*';
    case '/':
        EndToken(RPT_DivideSign);
        return '/';
    case '%':
        EndToken(RPT_PercentSign);
        return '%';
    case '^':
        EndToken(RPT_Caret);
        return '^';
    case '~':
        EndToken(RPT_Tilde);
        return '~';
    case '(':
        EndToken(RPT_LeftParen);
        return '(';
    case ')':
        EndToken(RPT_RightParen);
        return ')';
    case ',':
        EndToken(RPT_Comma);
        return ',';
    case '.':
        EndToken(RPT_Dot);
        return '.';
    case ';':
        EndToken(RPT_Semicolon);
        return ';';
    case '?':
        EndToken(RPT_QuestionMark);
        return ParamMarker;
    default:
        // One character of its own; a multi-byte character stays whole.
        if (c >= 0xC0)
            while (Current() >= 0x80 && Current() < 0xC0)
                Advance();
        EndToken(RPT_OtherCharacter);
        return OtherChar;
    }
}

int ToyGrammar::Scan()
{
    using namespace ToyGrammarToken;
    for (;;) {
        while (Current() && IsBlank(Current()))
            Advance();
        MarkTokenStart();
        if (!Current()) return 0;
        if (ScanComment()) continue;
        int token;
        const int c = Current();
        if (std::isdigit(c) || (c == '.' && std::isdigit(Peek())))
            token = ScanNumber();
        else if (IsWordStart(c))
            token = ScanWord();
        else if (c == '\'')
            token = ScanQuoted(c, RPT_StringLiteral, StringLiteral, 512);
        else if (c == '"')
            token = CurrentChunk() && CurrentChunk()->DoubleQuotedIdentifier()
                        ? ScanQuoted(c, RPT_Identifier_, Identifier, 508)
                        : ScanQuoted(c, RPT_StringLiteral, StringLiteral, 512);
        else if (c == '`')
            token = ScanQuoted(c, RPT_Identifier_, Identifier, 509);
        else if (c == '@') {
            const bool global = Peek() == '@';
            Advance();
            if (global) Advance();
            if (Current() == '\'' || Current() == '"' || Current() == '`') {
                ScanQuoted(Current(), global ? RPT_AtAtIdentifier : RPT_AtIdentifier, 0, 516);
            } else {
                while (IsWordChar(Current()) || (global && Current() == '.' && IsWordChar(Peek())))
                    Advance();
                EndToken(global ? RPT_AtAtIdentifier : RPT_AtIdentifier);
            }
            token = global ? AtAtIdentifier : AtIdentifier;
        } else {
            token = Punctuation();
        }
        FPreviousToken = token;
        return token;
    }
}

// --- actions -------------------------------------------------------------------------------------

int ToyGrammar::Decide(int action, ParseStack* stack, int n)
{
    using A = ToyGrammarAction;
    Log& log = ActionLog();
    auto note = [&](const char* what) {
        if (log.enabled) log.decisions.push_back(std::string(what) + (stack->trial ? " trial" : ""));
    };
    switch (A(action)) {
    case A::TypeCtor:
        note("TypeCtor");
        return IsTypeName(stack->Rhs(n, 1).GetText()) ? ActionDone : ActionReject;
    case A::IndexName: {
        note("IndexName");
        const std::string name = Lower(stack->Rhs(n, 1).GetText());
        if (name.rfind("stamp", 0) == 0 && stack->trial) StampCurrentStack();
        return ActionDone;
    }
    case A::TableIndex: {
        note("TableIndex");
        const std::string name = Lower(stack->Rhs(n, 1).GetText());
        if (name.find('.') != std::string::npos) return ActionKeepOnly;
        if (name.rfind("stamp", 0) == 0) {
            if (stack->trial) StampCurrentStack();
            return ActionDone;
        }
        if (name.rfind("amb", 0) == 0) return ActionDone;
        return ActionRejectIfOther;
    }
    case A::HelpNow:
        note("HelpNow");
        return ActionAcceptNow;
    case A::N_SubQuery:
    case A::N_TableRef:
    case A::SubQueryExpr:
        // The same parenthesised query can be read two ways that meet again: the later reading dies.
        if (stack->trial) StampCurrentStack();
        return ActionDone;
    default:
        return ActionDone;
    }
}

void ToyGrammar::Build(int action, ParseStack* stack, int n)
{
    using A = ToyGrammarAction;
    SemanticValue& result = stack->result;
    auto make = [&](int kind) {
        SyntaxNode* node = SyntaxNode::Make(CurrentChunk(), kind);
        for (int i = 1; i <= n; ++i)
            node->AdoptValue(&stack->Rhs(n, i));
        return node;
    };
    switch (A(action)) {
    case A::Temp:
    case A::Union: {
        SyntaxNode* temp = MakeTempNode({});
        for (int i = 1; i <= n; ++i)
            temp->AdoptValue(&stack->Rhs(n, i));
        result = SemanticValue(temp);
        return;
    }
    case A::Append:
        for (int i = 2; i <= n; ++i)
            result.AppendChild(stack->Rhs(n, i));
        return;
    case A::N_Column: {
        SyntaxNode* column = make(RPN_Column);
        SemanticValue c(column);
        result = SemanticValue(SyntaxNode::Make(CurrentChunk(), RPN_ColumnList, {&c}));
        return;
    }
    case A::AppendColumn: {
        result.AppendChild(stack->Rhs(n, 2));
        SemanticValue c(SyntaxNode::Make(CurrentChunk(), RPN_Column, {&stack->Rhs(n, 3)}));
        result.AppendChild(c);
        return;
    }
    case A::KeywordIdentifier:
        result.SetKind(RPT_KeywordIdentifier);
        return;
    case A::Chunk: {
        SyntaxNode* root = make(RPN_Chunk);
        CurrentChunk()->SetRootNode(root);
        result = SemanticValue(root);
        return;
    }
    case A::ChunkComment: {
        Token* first = CurrentChunk()->FirstToken();
        if (!first) return;
        SyntaxNode* tokenNode = static_cast<SyntaxNode*>(first->syntaxNode);
        if (!tokenNode) tokenNode = ChunkNew<SyntaxNode>(CurrentChunk(), first, CurrentChunk());
        SemanticValue t(tokenNode);
        SemanticValue comment(SyntaxNode::Make(CurrentChunk(), RPN_ChunkComment, {&t}));
        SyntaxNode* root = SyntaxNode::Make(CurrentChunk(), RPN_Chunk, {&comment});
        CurrentChunk()->SetRootNode(root);
        result = SemanticValue(root);
        return;
    }
    case A::ErrorItem:
        ReportSyntaxError(CurrentToken());
        result = SemanticValue(make(RPN_SelectItem));
        return;
    case A::SubQueryExpr:
    case A::TypeCtor:
        result = SemanticValue(make(A(action) == A::TypeCtor ? RPN_DataType : RPN_Expr));
        return;
    case A::None:
        // A rule of several symbols without an action of its own keeps them all.
        if (n > 1) {
            SyntaxNode* temp = MakeTempNode({});
            for (int i = 1; i <= n; ++i)
                temp->AdoptValue(&stack->Rhs(n, i));
            result = SemanticValue(temp);
        }
        return;
    case A::IndexName:
    case A::TableIndex:
    case A::HelpNow:
        return;
    // Clause occurrences of a column: nullability (item 1) and sign (item 2), each at most once.
    case A::NullAttr: {
        SyntaxNode* attr = make(RPN_ColumnAttribute);
        ClauseGroups::Register(*CurrentChunk(), 1, RPN_ColumnSpec, attr);
        result = SemanticValue(attr);
        return;
    }
    case A::SignWord: {
        const Token* word = stack->Rhs(n, 1).tokenObject;
        ClauseGroups::RegisterTokens(*CurrentChunk(), 2, RPN_ColumnSpec, word, word);
        return;
    }
    case A::N_ColumnSpec: {
        SyntaxNode* column = make(RPN_ColumnSpec);
        ClauseGroups::EvaluateOwnGroup(*CurrentChunk(), column);
        result = SemanticValue(column);
        return;
    }
    case A::N_DropOnTable: {
        // "ON table" in DROP INDEX: a construct with a known first version.
        SyntaxNode* on = make(RPN_DropOnTable);
        AddVersionFact(on, "", "8.1.5", "", "", "DROP INDEX ... ON");
        result = SemanticValue(on);
        return;
    }
    default: {
        const int kind = ActionKinds()[size_t(action)];
        if (kind > 0) result = SemanticValue(make(kind));
        return;
    }
    }
}

int ToyGrammar::Reduce(int rule, ParseStack* stack)
{
    const int n = Tables().ruleLength[rule];
    const int action = ToyGrammarRuleActions[rule];
    const int code = Decide(action, stack, n);
    if (code == ActionReject || code == ActionAcceptNow || !ActionsTakeEffect(stack)) return code;
    Log& log = ActionLog();
    if (log.enabled) log.reductions.push_back(rule);
    Build(action, stack, n);
    return code;
}

// --- the statement splitter ----------------------------------------------------------------------

ToySeparator::ToySeparator() : Language(ToySeparatorTables, nullptr, "TOY SEPARATOR") {}

void ToySeparator::RestartScan()
{
    Language::RestartScan();
    FItems = 0;
    FFirst.clear();
    FSecond.clear();
    FNameMode = 0;
    FCommentType = 0;
}

int ToySeparator::Scan()
{
    using namespace ToySeparatorToken;
    while (Current() && IsBlank(Current()))
        Advance();
    MarkTokenStart();
    const int c = Current();
    if (!c) return 0;
    if (c == '#' || (c == '-' && Peek() == '-' && (Peek(1) == 0 || Peek(1) <= ' ')) ||
        (c == '/' && Peek() == '*')) {
        if (c == '/') {
            Advance();
            Advance();
            while (Current() && !(Current() == '*' && Peek() == '/'))
                Advance();
            if (Current()) {
                Advance();
                Advance();
            }
        } else {
            while (Current() && Current() != '\n' && Current() != '\r')
                Advance();
        }
        EndToken(c == '#' ? RPT_HashCommentField : c == '-' ? RPT_DashCommentField : RPT_BlockCommentField);
        return Comment;
    }
    if (c == '\'' || c == '"' || c == '`') {
        Advance();
        while (Current()) {
            if (Current() == '\\' && c != '`') {
                Advance();
                if (Current()) Advance();
                continue;
            }
            if (Current() == c) {
                Advance();
                if (Current() != c) break;
            }
            Advance();
        }
        EndToken(c == '`' ? RPT_Identifier_ : RPT_StringLiteral);
        return c == '`' ? QuotedName : ToySeparatorToken::String;
    }
    if (std::isdigit(c)) {
        while (IsWordChar(Current()) || Current() == '.')
            Advance();
        EndToken(RPT_IntegerLiteral);
        return Number;
    }
    if (IsWordStart(c) || c == '@') {
        Advance();
        while (IsWordChar(Current()) || Current() == '@')
            Advance();
        EndToken(RPT_Identifier_);
        return Word;
    }
    Advance();
    EndToken(RPT_OtherCharacter);
    if (c == ';' || c == '(' || c == ')' || c == ',' || c == '.') return c;
    return Other;
}

void ToySeparator::Classify(const SemanticValue& item, bool first)
{
    Chunk* chunk = CurrentChunk();
    const std::string word = item.token == ToySeparatorToken::Word ? Upper(item) : std::string();
    if (first) {
        FFirst = word.empty() ? std::string(item.text ? item.text : "", size_t(item.length)) : word;
        if (FFirst == "SELECT" || FFirst == "WITH")
            chunk->SetType(ChunkType::Select);
        else if (FFirst == "INSERT")
            chunk->SetType(ChunkType::Insert);
        else if (FFirst == "REPLACE")
            chunk->SetType(ChunkType::Replace);
        else if (FFirst == "HELP")
            chunk->SetType(ChunkType::Help);
        else
            chunk->SetType(ChunkType::Unknown);
        return;
    }
    if (FItems == 2) FSecond = word;
    if (FItems == 2 && FFirst == "(" && word == "SELECT") chunk->SetType(ChunkType::Select);
    if (FFirst == "CREATE" && FNameMode == 0 && FItems <= 3 && word == "TABLE" &&
        (FItems == 2 || FSecond == "TEMPORARY")) {
        chunk->SetType(ChunkType::CreateTable);
        FNameMode = 1;
        return;
    }
    if (FFirst == "DROP" && FItems == 2 && word == "INDEX") {
        chunk->SetType(ChunkType::DropIndex);
        FNameMode = 1;
        return;
    }
    if (FNameMode <= 0) return;
    const int t = item.token;
    if (FNameMode == 1 && chunk->Name().IsEmpty() && (word == "IF" || word == "NOT" || word == "EXISTS"))
        return;
    if (FNameMode == 1 && (t == ToySeparatorToken::Word || t == ToySeparatorToken::QuotedName) &&
        word != "ON") {
        chunk->AppendToName(item);
        FNameMode = 2;
    } else if (FNameMode == 2 && t == '.') {
        chunk->AppendTextToName(".");
        FNameMode = 1;
    } else if (FNameMode == 2 && t == ',' && chunk->Type() == ChunkType::DropIndex) {
        chunk->AppendTextToName("\n");
        FNameMode = 1;
    } else if (t != ToySeparatorToken::Comment) {
        FNameMode = -1;
    }
}

int ToySeparator::Reduce(int rule, ParseStack* stack)
{
    using A = ToySeparatorAction;
    const int n = Tables().ruleLength[rule];
    Chunk* chunk = CurrentChunk();
    if (!chunk || !ActionsTakeEffect(stack)) return ActionDone;
    switch (A(ToySeparatorRuleActions[rule])) {
    case A::Terminated:
        SetTerminatorFromToken(stack->Rhs(n, 2));
        break;
    case A::LoneTerminator:
        SetTerminatorFromToken(stack->Rhs(n, 1));
        chunk->SetType(ChunkType::NoCode);
        break;
    case A::FirstComment: {
        const SemanticValue& c = stack->Rhs(n, 1);
        FCommentType = c.length && c.text[0] == '#'   ? ChunkType::HashComment
                       : c.length && c.text[0] == '-' ? ChunkType::DashComment
                                                      : ChunkType::BlockComment;
        break;
    }
    case A::CommentsOnly:
        chunk->SetType(FCommentType ? FCommentType : ChunkType::BlockComment);
        break;
    case A::FirstItem:
        FItems = 1;
        Classify(stack->Rhs(n, 1), true);
        break;
    case A::NextItem:
        ++FItems;
        Classify(stack->Rhs(n, 2), false);
        break;
    default:
        break;
    }
    return ActionDone;
}

// --- registration --------------------------------------------------------------------------------

void RegisterToyLanguage()
{
    static std::once_flag once;
    std::call_once(once, [] {
        LanguageEntry entry;
        entry.languageId = ToyLanguageId;
        entry.name = "ToySQL";
        entry.createSeparator = []() -> Language* { return new ToySeparator; };
        entry.createGrammar = []() -> Language* { return new ToyGrammar; };
        entry.buildKeywordTables = BuildKeywords;
        // Statements the toy grammar does not know are not parsed.
        entry.isParsable = [](int type) { return type != ChunkType::Unknown; };
        LanguageFactory::Register(entry);
    });
}

ShellSettings ToySettings()
{
    RegisterToyLanguage();
    ShellSettings s;
    s.languageId = ToyLanguageId;
    s.chunkTerminator = ";";
    return s;
}

} // namespace toy
