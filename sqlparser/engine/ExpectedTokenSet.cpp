#include "sqlparser/engine/ExpectedTokenSet.h"

#include "sqlparser/Dovekbase/DLList.h"
#include "sqlparser/Dovekbase/Token.h"
#include "sqlparser/Dovekbase/XmlDoc.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/Language.h"
#include "sqlparser/engine/Message.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace dovek5 {

namespace {

struct DisplayText {
    const char* name;
    const char* text;
};

// Display texts of the SQL grammars' token names; "" hides a token.
constexpr DisplayText DisplayTexts[] = {
    {"AliasIdentifier", "identifier"},
    {"Identifier", "identifier"},
    {"Assign", ":="},
    {"LessThan", "<"},
    {"Assoc", "=>"},
    {"LessThanOrEqual", "<="},
    {"AmpersandAmpersand", "&&"},
    {"Label", "label"},
    {"AmpersandAndAssign", "&="},
    {"LessThanGreaterThan", "<>"},
    {"AtAbs", "@"},
    {"LeftJoin", "*="},
    {"AtAtIdentifier", "global-variable"},
    {"LessThanLessThan", "<<"},
    {"AtIdentifier", "variable"},
    {"MoneyLiteral", "money-number"},
    {"AtAtSign", "@@"},
    {"MinusAndAssign", "-="},
    {"BindIdentifier", "host-variable"},
    {"NEXT_value", "NEXT"},
    {"BitFieldLiteral", "binary-number"},
    {"NEW_alpha", "NEW"},
    {"NEW_nonalpha", "NEW"},
    {"BEGIN2", ""},
    {"DECLARE2", ""},
    {"END2", ""},
    {"NotEqual", "!="},
    {"BackSlash_N", "\\N"},
    {"OuterJoin", "(+)"},
    {"Block_Comment", "/*multi-line-comment*/"},
    {"OsFileNameLiteral", "file-name"},
    {"CUBE_leftparen", "CUBE"},
    {"PARTITION_p", "PARTITION"},
    {"Cat", "||"},
    {"PgDataType", "data-type"},
    {"CASE_non_when", "CASE"},
    {"CASE_when", "CASE"},
    {"PlusAndAssign", "+="},
    {"CaretAndAssign", "^="},
    {"PercentAndAssign", "%="},
    {"ColonColon", "::"},
    {"PlBeginLabel", ""},
    {"PlEndLabel", ""},
    {"ColonIdentifier", ":"},
    {"PercentPercentIdentifier", "identifier"},
    {"CrossCrossIdentifier", "identifier"},
    {"CrossIdentifier", "identifier"},
    {"PgSqlBinaryOperator", "|&>  |>>  ~=  ?-|  ?||  ?-  ?#  ?|  #<>  #<=  #>=  ##  #<  #>  #=  @>"},
    {"CubeRoot", "||/"},
    {"PgSqlUnaryOperator", "@-@  @@"},
    {"DecimalLiteral", "decimal-number"},
    {"Dovek5PRAGMA", ""},
    {"Dovek5_CANNED_SQLPLUS", ""},
    {"Dovek5_CANNED_SLASH", ""},
    {"Dovek5_CANNED_OTHER", ""},
    {"Dovek5_OTHER", ""},
    {"Dash_Comment", "--single-line-comment"},
    {"Quoted_identifier_XMLTYPE", "XMLTYPE"},
    {"DoubleExclamationMark", "!!"},
    {"VexaParameterMarker", "Q?"},
    {"DotDot", ".."},
    {"RightJoin", "=*"},
    {"Dereference", "->"},
    {"ROLLUP_leftparen", "ROLLUP"},
    {"DivideAndAssign", "/="},
    {"StringLiteral", "string"},
    {"DollarSign_PARTITION", "$PARTITION"},
    {"SUBPARTITION_p", "SUBPARTITION"},
    {"DollarSign_IDENTITY", "$IDENTITY"},
    {"SubstitutionVariable", ""},
    {"SubsequentStringLiteral", ""},
    {"DollarSign_ROWGUID", "$ROWGUID"},
    {"SquareRoot", "|/"},
    {"DollarSign_ACTION", "$ACTION"},
    {"TEMPORARY_table", "TEMPORARY"},
    {"Dlr_ELSE", "$ELSE"},
    {"Dlr_IF", "$IF"},
    {"Dlr_ELSIF", "$ELSIF"},
    {"Dlr_END", "$END"},
    {"Dlr_THEN", "$THEN"},
    {"Dlr_ERROR", "$ERROR"},
    {"TildeAsterisk", "~*"},
    {"DollarSignIdentifier", "routine-parameter"},
    {"TildeTildeAsterisk", "~~*"},
    {"END_conversation", "END"},
    {"UnicodeStringLiteral", "unicode-string"},
    {"EOS", "statement-terminator"},
    {"VerticalBarBar", "||"},
    {"Equal", "="},
    {"VerticalBarAndAssign", "|="},
    {"Equality", "<=>"},
    {"WITH_sc", "WITH"},
    {"ExclamationTilde", "!~"},
    {"ExclamationTildeAsterisk", "!~*"},
    {"ExclamationTildeTildeAsterisk", "!~~*"},
    {"end-of-file", "end-of-input"},
    {"ExponentSign", "**"},
    {"GreaterThan", ">"},
    {"FloatLiteral", ""},
    {"ForcedFloatLiteral", ""},
    {"FORCEDIFFERENCE", ""},
    {"GreaterThanOrEqual", ">="},
    {"GLOBAL_temporary", "GLOBAL"},
    {"GreaterThanGreaterThan", ">>"},
};

bool IsSummaryGroup(const String& joined, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (joined.Find(w) < 0) return false;
    return true;
}

int CompareItems(const String* a, const String* b)
{
    const char* x = a->Text();
    const char* y = b->Text();
    while (*x == ' ')
        ++x;
    while (*y == ' ')
        ++y;
    return strcasecmp(x, y);
}

} // namespace

ExpectedTokenSet::~ExpectedTokenSet()
{
    Clear();
    delete FDisplay;
}

void ExpectedTokenSet::Clear()
{
    for (unsigned i = 0; i < FEntries.Size(); ++i)
        delete FEntries[i];
    FEntries.Clear();
    FSorted = false;
}

void ExpectedTokenSet::Add(const char* name, int token, int reductions, int kind)
{
    Entry* e = new Entry;
    e->name = name ? name : "";
    e->token = token;
    e->reductions = reductions;
    e->kind = kind;
    FEntries.Push(e);
    FSorted = false;
}

bool ExpectedTokenSet::HasToken(int token) const
{
    for (unsigned i = 0; i < FEntries.Size(); ++i)
        if (FEntries[i]->token == token) return true;
    return false;
}

const StringList& ExpectedTokenSet::GetDisplayList()
{
    if (!FDisplay) FDisplay = new StringList;
    if (!FSorted) BuildDisplayList();
    return *FDisplay;
}

void ExpectedTokenSet::BuildDisplayList()
{
    FDisplay->DeleteAll();
    FSorted = true;
    if (FEntries.IsEmpty()) return;
    PodVector<String*> items;
    for (unsigned i = 0; i < FEntries.Size(); ++i) {
        const String text = TokenText(FEntries[i]->name);
        if (text.IsEmpty()) continue;
        bool seen = false;
        for (unsigned k = 0; k < items.Size() && !seen; ++k)
            seen = std::strcmp(items[k]->Text() + 2, text.Text()) == 0;
        if (seen) continue;
        const int reductions = std::clamp(FEntries[i]->reductions, 0, 99);
        items.Push(new String(String::Format("%2.2d", 99 - reductions) + text));
    }
    if (items.Size() > 1)
        std::stable_sort(items.Data(), items.Data() + items.Size(),
                         [](const String* a, const String* b) { return CompareItems(a, b) < 0; });

    // Groups by prefix; each group may be summarised into one phrase.
    PodVector<String*> out;
    unsigned groupStart = 0;
    int group = -1;
    auto summarise = [&out](unsigned from) {
        String joined;
        for (unsigned k = from; k < out.Size(); ++k)
            joined += String(" ") + *out[k] + String(" ");
        if (joined.Length() <= 50) return;
        const char* summary = nullptr;
        if (IsSummaryGroup(joined, {" SELECT", " DELETE ", " CREATE ", " ALTER "}))
            summary = "a statement";
        else if (IsSummaryGroup(joined, {" _ASCII ", " _LATIN1 ", " _UTF8 "}))
            summary = "a character set introducer";
        else if (IsSummaryGroup(joined, {" CHARACTER ", " BINARY ", " NUMBER "}))
            summary = "a datatype";
        if (!summary) return;
        for (unsigned k = from; k < out.Size(); ++k)
            delete out[k];
        out.Resize(from);
        out.Push(new String(summary));
    };
    for (unsigned i = 0; i < items.Size(); ++i) {
        String* item = items[i];
        const int prefix = (item->At(0) - '0') * 10 + (item->At(1) - '0');
        if (std::isdigit(static_cast<unsigned char>(item->At(0)))) item->RemoveLeft(2);
        if (group < 0) group = prefix;
        if (prefix > group) {
            summarise(groupStart);
            out.Push(new String);
            groupStart = out.Size();
            group = prefix;
        }
        out.Push(item);
    }
    summarise(groupStart);
    for (unsigned k = 0; k < out.Size(); ++k)
        FDisplay->Append(out[k]);
}

String ExpectedTokenSet::GetText()
{
    const StringList& list = GetDisplayList();
    String text;
    bool previousItem = false;
    for (const DLList::Node* n = list.Head(); n; n = n->next) {
        const String* item = StringList::ItemOf(n);
        if (item->IsEmpty()) {
            if (!text.IsEmpty()) text += MessageTemplate(190);
            previousItem = false;
            continue;
        }
        if (previousItem) text += "  ";
        text += *item;
        previousItem = true;
    }
    return text;
}

String ExpectedTokenSet::GetXmlText()
{
    const StringList& list = GetDisplayList();
    XmlTextWriter writer;
    writer.OpenElement("EXPECTED_TOKENS");
    for (const DLList::Node* n = list.Head(); n; n = n->next) {
        const String* item = StringList::ItemOf(n);
        if (item->IsEmpty()) {
            writer.OpenElement("SEPARATOR");
        } else {
            writer.OpenElement("TOKEN");
            writer.WriteAttribute("value", item->TrimmedLeft(" \t").TrimmedRight(" \t").Text());
        }
        writer.CloseElement();
    }
    writer.CloseAll();
    return writer.GetText();
}

// --- SqlExpectedTokenSet --------------------------------------------------------------------------

String SqlExpectedTokenSet::TokenText(const String& name) const
{
    String n = name.TrimmedRightChar('_');
    for (const DisplayText& d : DisplayTexts)
        if (n == d.name) return String(d.text);
    if (n.Length() >= 2 && (n.At(0) == '\'' || n.At(0) == '"') && n.LastChar() == n.At(0))
        n = n.Mid(1, int(n.Length()) - 2);
    n.MakeUpper();
    return n;
}

int SqlExpectedTokenSet::CountNames(std::initializer_list<const char*> names, int stopAt) const
{
    int count = 0;
    for (unsigned i = 0; i < Count(); ++i) {
        for (const char* n : names)
            if (At(i).name == n) {
                ++count;
                break;
            }
        if (stopAt && count >= stopAt) break;
    }
    return count;
}

bool SqlExpectedTokenSet::OnlyNames(std::initializer_list<const char*> names) const
{
    for (unsigned i = 0; i < Count(); ++i) {
        bool listed = false;
        for (const char* n : names)
            listed = listed || At(i).name == n;
        if (!listed) return false;
    }
    return true;
}

int SqlExpectedTokenSet::LastTokenKind() const
{
    const Token* last = FChunk ? FChunk->LastToken() : nullptr;
    return last ? last->Kind() : 0;
}

int SqlExpectedTokenSet::PreviousKindOfLast() const
{
    const Token* last = FChunk ? FChunk->LastToken() : nullptr;
    const Token* prev = last ? PreviousNonCommentToken(last) : nullptr;
    return prev ? prev->Kind() : 0;
}

int SqlExpectedTokenSet::Score(unsigned index) const
{
    const Entry& e = At(index);
    if (FHistory)
        for (unsigned i = 0; i < FHistory->Size(); ++i) {
            const Injection& h = (*FHistory)[i];
            if (h.depth == FDepth && h.checksum == FChecksum && h.state == FErrorState &&
                h.index == int(index))
                return 888;
        }
    const String& n = e.name;
    if (n == "end-of-file") return 1;
    if (n == "END" || n == "Dlr_END") return 2;
    if (n == "']'") return 3;
    if (n == "')'") return 4;
    if (n == "'}'") return 5;
    const int last = LastTokenKind();
    const bool afterPrefix =
        (last == 20251 || last == 20883 || last == 21081) && PreviousKindOfLast() == 20647;
    if (n == "Identifier") {
        if (last == 10074 || last == 20647 || afterPrefix ||
            CountNames({"Identifier", "CURSOR", "FUNCTION", "PRAGMA", "PROCEDURE", "SUBTYPE", "TYPE"}, 0) > 4)
            return 999;
        return 15;
    }
    for (const char* id :
         {"AtIdentifier", "AtAtIdentifier", "CrossIdentifier", "CrossCrossIdentifier", "DollarSignIdentifier",
          "DollarDollarSignIdentifier", "HostIdentifier", "BindIdentifier"})
        if (n == id) return 15;
    const auto operators = {"'+'", "'-'", "'*'", "'/'", "MOD", "REM", "ExponentSign", "'%'", "Cat"};
    if (n == "IntegerLiteral") return 16;
    if (n == "StringLiteral") {
        if ((last == 10074 && CountNames(operators, 5) > 4) || last == 20647 || afterPrefix) return 999;
        return 16;
    }
    for (const char* lit : {"DecimalLiteral", "FloatLiteral", "MoneyLiteral", "HexLiteral", "VersionLiteral",
                            "BitFieldLiteral"})
        if (n == lit) return 16;
    if (n == "CONSTRUCTOR") return 18;
    if (n == "OR") return 999;
    if (n == "SubstitutionVariable") return 998;
    const auto statementWords = {"CHECKPOINT", "DEALLOCATE", "DENY",    "DISK",      "DUMP",
                                 "EXECUTE",    "READTEXT",   "RECEIVE", "SETUSER",   "UPDATETEXT",
                                 "WAITFOR",    "WRITETEXT",  "PRINT",   "RAISERROR", "USE"};
    if (n == "'('") {
        const int selects = CountNames({"'('", "SELECT", "WITH", "WITH_sc"}, 0);
        if ((OnlyNames({"'('", "SELECT", "WITH", "WITH_sc"}) && (selects == 2 || selects == 3)) ||
            CountNames(statementWords, 0) > 9)
            return 777;
    }
    if (n == "'['" || n == "','" || n == "'.'") {
        bool highest = true;
        for (unsigned i = 0; i < Count() && highest; ++i)
            if (i != index && At(i).reductions >= e.reductions) highest = false;
        if (!highest) return 999;
    }
    if (n == "DotDot" && CountNames(operators, 5) > 4) return 50;
    if (n == "AND" && !CountNames({"OR"}, 0) && CountNames({"'+'", "'-'", "'*'", "'/'"}, 0) > 2) return 50;
    if (n == "ON" &&
        CountNames({"CROSS", "FULL", "INNER", "JOIN", "LEFT", "ON", "OUTER", "PIVOT", "RIGHT", "UNPIVOT"},
                   0) > 4)
        return 50;
    if (n == "RETURN" && CountNames(statementWords, 0) > 9) return 50;
    return 200 - e.reductions;
}

int SqlExpectedTokenSet::BestIndex() const
{
    int best = -1;
    int bestScore = 1000;
    for (unsigned i = 0; i < Count(); ++i) {
        const int s = Score(i);
        if (s < bestScore) {
            bestScore = s;
            best = int(i);
        }
    }
    return best;
}

} // namespace dovek5
