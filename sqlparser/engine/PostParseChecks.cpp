#include "sqlparser/engine/PostParseChecks.h"

#include "sqlparser/Dovekbase/Token.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkList.h"
#include "sqlparser/engine/LineIndex.h"
#include "sqlparser/engine/Message.h"
#include "sqlparser/engine/NodeKinds.h"
#include "sqlparser/engine/NodeValue.h"
#include "sqlparser/engine/SyntaxNode.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace dovek5 {

namespace {

// Expression kinds the checks read.
constexpr int PpcWithinParens = 35;
constexpr int PpcValuesClause = 36;
constexpr int PpcFunctionCall = 205;
constexpr int PpcStringLiteral = 210;
constexpr int PpcList = 226;
constexpr int PpcCase = 232;
constexpr int PpcQuery = 233;
constexpr int PpcUnion = 247;
constexpr int PpcIntersect = 248;
constexpr int PpcExcept = 250;
constexpr int PpcParentPosition = -999999;

int KindOf(const SyntaxNode* n)
{
    return n ? int(n->kind) : 0;
}

bool KindIn(const SyntaxNode* n, std::initializer_list<int> kinds)
{
    return n && std::find(kinds.begin(), kinds.end(), int(n->kind)) != kinds.end();
}

int ExprKindOf(const SyntaxNode* n)
{
    return n && int(n->kind) == RPN_Expr && n->value ? n->value->GetKind() : 0;
}

SyntaxNode* SecondChild(const SyntaxNode* n)
{
    return n && n->firstChild ? n->firstChild->nextSibling : nullptr;
}

// The first child of the node's parent of the kind, the node itself included.
SyntaxNode* SameLevel(const SyntaxNode* n, int kind)
{
    if (!n) return nullptr;
    if (n->parent) return n->parent->FindChild(kind);
    return int(n->kind) == kind ? const_cast<SyntaxNode*>(n) : nullptr;
}

SyntaxNode* AncestorIn(const SyntaxNode* n, std::initializer_list<int> kinds)
{
    for (SyntaxNode* p = n ? n->parent : nullptr; p; p = p->parent)
        if (KindIn(p, kinds)) return p;
    return nullptr;
}

SyntaxNode* NextSiblingOfKind(const SyntaxNode* n, std::initializer_list<int> kinds)
{
    for (SyntaxNode* s = n ? n->nextSibling : nullptr; s; s = s->nextSibling)
        if (KindIn(s, kinds)) return s;
    return nullptr;
}

std::string StdText(const String& s)
{
    return std::string(s.Text() ? s.Text() : "", s.Length());
}

std::string PpcTextOf(const SyntaxNode* n)
{
    return n ? StdText(n->GetText()) : std::string();
}

std::string SourceOf(const SyntaxNode* n)
{
    return n ? StdText(n->GetSourceText()) : std::string();
}

std::string Lowered(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Uppered(std::string s)
{
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string TrimmedBlanks(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    const size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Trimmed, with enclosing quotes removed when it starts and ends with the same quote character.
std::string PpcUnquoted(const std::string& text)
{
    std::string s = TrimmedBlanks(text);
    if (s.size() >= 2 && (s.front() == '\'' || s.front() == '"') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    return s;
}

int LeadingInteger(const std::string& s)
{
    long long v = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        v = v * 10 + (c - '0');
        if (v > 0x7fffffff) return 0x7fffffff;
    }
    return int(v);
}

int CharCount(const std::string& s, bool utf8)
{
    return utf8 ? int(CountUtf8Chars(s.data(), unsigned(s.size()))) : int(s.size());
}

bool InList(const std::string& s, std::initializer_list<const char*> list)
{
    for (const char* e : list)
        if (s == e) return true;
    return false;
}

void ReportAt(Chunk& chunk, SyntaxNode* node, int number, const std::string& a0 = std::string(),
              const std::string& a1 = std::string(), int severity = Message::Error)
{
    chunk.ReportCheckMessage(severity, node, number, a0.empty() ? nullptr : a0.c_str(),
                             a1.empty() ? nullptr : a1.c_str());
}

// --- Oracle --------------------------------------------------------------------------------------

void CheckColumnDefinition(Chunk& chunk, SyntaxNode* x)
{
    if (KindOf(x->firstChild) != RPN_QName) return;
    SyntaxNode* type = SecondChild(x);
    const bool hasType = KindOf(type) == RPN_DataType;
    const std::string typeName = hasType ? Lowered(PpcTextOf(type->firstChild)) : std::string();
    if (hasType && type->FindChild(RPN_Size) &&
        InList(typeName, {"bfile",    "binary_double", "binary_float", "binary_integer", "blob",
                          "clob",     "int",           "integer",      "long",           "natural",
                          "naturaln", "nclob",         "pls_integer",  "positive",       "positiven",
                          "real",     "rowid",         "signtype",     "simple_integer", "smallint"})) {
        ReportAt(chunk, x, 627, PpcTextOf(type));
        return;
    }
    const std::string column = Lowered(PpcTextOf(x->firstChild));
    if (column != "constraint" && column != "constraints") return;
    if (hasType) {
        if (!InList(typeName,
                    {"char", "date", "float", "integer", "number", "smallint", "varchar", "varchar2"}))
            ReportAt(chunk, x, 628, typeName);
    } else if (!SameLevel(x->parent, RPN_CreateAs)) {
        ReportAt(chunk, x, 629);
    }
}

void CheckPragma(Chunk& chunk, SyntaxNode* x)
{
    const SyntaxNode* which = SecondChild(x);
    switch (KindOf(which)) {
    case RPT_EXCEPTION_INIT:
    case RPT_INTERFACE:
    case RPT_TIMESTAMP:
        if (KindOf(x->parent) != RPN_DeclSet)
            ReportAt(chunk, x, 632,
                     KindOf(which) == RPT_EXCEPTION_INIT ? "EXCEPTION_INIT"
                     : KindOf(which) == RPT_INTERFACE    ? "INTERFACE"
                                                         : "TIMESTAMP");
        break;
    case RPT_RESTRICT_REFERENCES:
        if (!AncestorIn(x, {RPN_PackageSpec, RPN_TypeSpec, RPN_PackageBody, RPN_TypeBody, RPN_AlterType,
                            RPN_AlterPackage}))
            ReportAt(chunk, x, 630);
        break;
    case RPT_SERIALLY_REUSABLE:
        if (!AncestorIn(x, {RPN_PackageSpec, RPN_PackageBody})) ReportAt(chunk, x, 631);
        break;
    default:
        break;
    }
}

void CheckTablePropertyRepeated(Chunk& chunk, SyntaxNode* x)
{
    const int k = KindOf(x);
    if (k == RPN_CompressionClause) {
        if (SyntaxNode* s = NextSiblingOfKind(x, {k}))
            ReportAt(chunk, s, 675, "(NO)COMPRESS", std::string(), Message::Warning);
        return;
    }
    struct Named {
        int kind;
        const char* name;
    };
    static const Named once[] = {{RPN_ParallelClause, "PARALLEL"}, {RPN_IotOverflow, "OVERFLOW"},
                                 {RPN_IotMappingTable, "MAPPING"}, {RPN_Pctthreshold, "PCTTHRESHOLD"},
                                 {RPN_Coalesce, "COALESCE"},       {RPN_UpgradeTable, "UPGRADE"}};
    if (k == RPN_LoggingClause) {
        if (SyntaxNode* s = NextSiblingOfKind(x, {k})) ReportAt(chunk, s, 674);
        return;
    }
    for (const Named& n : once)
        if (k == n.kind) {
            if (SyntaxNode* s = NextSiblingOfKind(x, {k})) ReportAt(chunk, s, 675, n.name);
            return;
        }
    if (k != RPN_PhysicalAttribute && k != RPN_TablespaceAttribute) return;
    SyntaxNode* s = x->nextSibling;
    for (; s; s = s->nextSibling)
        if (KindOf(s) == k && s->firstChild && x->firstChild && s->firstChild->kind == x->firstChild->kind)
            break;
    if (!s) return;
    SyntaxNode* named = s;
    for (SyntaxNode* c = s->firstChild; c; c = c->firstChild) {
        if (IsTokenKind(KindOf(c))) {
            named = c;
            break;
        }
        if (KindOf(c) < 40001 || KindOf(c) > 42764) break;
    }
    ReportAt(chunk, s, 616, Uppered(PpcTextOf(named)));
}

void CheckAllocateDeallocate(Chunk& chunk, SyntaxNode* x)
{
    SyntaxNode* j = NextSiblingOfKind(x, {RPN_AllocateExtent, RPN_DeallocateUnused});
    if (!j) return;
    if (KindOf(x) == RPN_DeallocateUnused && KindOf(j) == RPN_DeallocateUnused)
        ReportAt(chunk, j, 618);
    else if (KindOf(x) == RPN_AllocateExtent && KindOf(j) == RPN_AllocateExtent)
        ReportAt(chunk, j, 617);
    else
        ReportAt(chunk, j, 619);
}

void CheckLiteralAlias(Chunk& chunk, SyntaxNode* x)
{
    SyntaxNode* p = x->parent;
    if (KindOf(p) != RPN_Expr) return;
    while (KindOf(p) == RPN_Expr)
        p = p->parent;
    if (KindOf(p) == RPN_SelectItem) ReportAt(chunk, x, 637, std::string(), std::string(), Message::Info);
}

void CheckEditioningView(Chunk& chunk, SyntaxNode* x)
{
    if (SameLevel(x, RPN_WithCheckOption)) ReportAt(chunk, x, 653);
    SyntaxNode* as = SameLevel(x, RPN_CreateAs);
    SyntaxNode* q = as ? as->FindChild(RPN_Expr) : nullptr;
    if (!q) return;
    if (ExprKindOf(q) == PpcQuery) {
        if (KindOf(q->firstChild) == RPN_CommonTableAndUnitClause) ReportAt(chunk, q->firstChild, 654);
        if (KindOf(q->firstChild) == RPN_Expr) {
            ReportAt(chunk, q->firstChild, 655);
            return;
        }
    }
    if (ExprKindOf(q) == PpcWithinParens) ReportAt(chunk, q, 655);
    struct Named {
        int kind;
        const char* name;
    };
    static const Named invalid[] = {{RPT_DISTINCT, "DISTINCT"},      {RPN_ConnectBy, "CONNECT BY"},
                                    {RPN_GroupBy, "GROUP BY"},       {RPN_Having, "HAVING"},
                                    {RPN_JoinClause, "JOIN"},        {RPN_ModelClause, "MODEL"},
                                    {RPN_OrderByClause, "ORDER BY"}, {RPN_Where, "WHERE"}};
    for (SyntaxNode* n = q; n; n = n->NextInPreorder())
        for (const Named& v : invalid)
            if (KindOf(n) == v.kind) ReportAt(chunk, n, 656, v.name);
}

void CheckSchemaClauseStorage(Chunk& chunk, SyntaxNode* x)
{
    SyntaxNode* p = x->parent;
    for (; p; p = p->parent) {
        if (KindOf(p) == RPN_Stmt) return;
        if (KindOf(p) == RPN_CreateTable) break;
    }
    if (!p) return;
    SyntaxNode* storage = SameLevel(x, RPN_XmltypeStorage);
    if (!storage)
        if (SyntaxNode* props = SameLevel(x, RPN_XmlTypeColumnProperties))
            storage = props->FindChild(RPN_XmltypeStorage);
    if (!storage || !storage->FindChild(RPN_StoreAsBinaryXml)) ReportAt(chunk, x, 663);
}

void CheckLiteralParameter(Chunk& chunk, SyntaxNode* x)
{
    if (KindOf(x->firstChild) != RPN_Expr) return;
    if (KindOf(x) == RPN_Block || x->FindAncestor(RPN_Block)) return;
    if (ExprKindOf(x->firstChild) == PpcStringLiteral) return;
    ReportAt(chunk, x, 664, PpcTextOf(x));
}

void CheckModelExpression(Chunk& chunk, SyntaxNode* x)
{
    for (SyntaxNode* p = x->parent; p; p = p->parent) {
        if (KindOf(p) == RPN_ModelRulesClause) return;
        if (KindOf(p) == RPN_Stmt) break;
    }
    ReportAt(chunk, x, 665, PpcTextOf(x));
}

void CheckMiningArguments(Chunk& chunk, SyntaxNode* x)
{
    SyntaxNode* params = nullptr;
    for (SyntaxNode* s = x->prevSibling; s && !params; s = s->prevSibling)
        if (KindOf(s) == RPN_ParamList) params = s;
    if (!params || !x->parent) return;
    const std::string name = Uppered(SourceOf(x->parent->firstChild));
    const int n = params->ChildCount();
    const bool hasCostModel = x->FindChild(RPN_MiningCostModel) != nullptr;
    bool invalid =
        ((n == 2 || n == 3) && InList(name, {"CLUSTER_ID", "FEATURE_ID", "PREDICTION"})) ||
        ((n == 4 || n == 5) && InList(name, {"CLUSTER_DISTANCE", "CLUSTER_PROBABILITY", "FEATURE_VALUE",
                                             "PREDICTION_PROBABILITY", "PREDICTION_COST"}));
    invalid = invalid || (x->FindChild(RPN_AnalyticAttributeWeight) &&
                          !InList(name, {"CLUSTER_DETAILS", "FEATURE_DETAILS", "PREDICTION_DETAILS"}));
    invalid = invalid || (!hasCostModel && name == "PREDICTION_COST");
    invalid = invalid || (hasCostModel && !InList(name, {"PREDICTION", "PREDICTION_SET", "PREDICTION_COST"}));
    if (invalid) ReportAt(chunk, params, 669, name);
}

void CheckStringInitializer(Chunk& chunk, SyntaxNode* x)
{
    std::string delimiter = StdText(chunk.StringDelimiter());
    if (delimiter.empty()) delimiter = "'";
    SyntaxNode* t = SecondChild(x);
    if (KindOf(t) == RPT_CONSTANT) t = t->nextSibling;
    if (KindOf(t) != RPN_DataType || KindOf(t->firstChild) != RPN_QName) return;
    const std::string typeName = Lowered(PpcTextOf(t->firstChild));
    SyntaxNode* size = SameLevel(t->firstChild, RPN_Size);
    if ((typeName.find("string") == std::string::npos && typeName.find("char") == std::string::npos) || !size)
        return;
    const int s = LeadingInteger(SourceOf(size));
    if (s == 0) {
        ReportAt(chunk, t, 638);
        return;
    }
    SyntaxNode* def = x->FindChild(RPN_Default);
    SyntaxNode* e = SecondChild(def);
    if (KindOf(e) != RPN_Expr || ExprKindOf(e) == PpcCase) return;
    const bool utf8 = chunk.List() && chunk.List()->IsUtf8();
    const int top = e->DepthBelowChunk();
    long long total = 0;
    for (SyntaxNode* n = e; n && n->DepthBelowChunk() >= top;) {
        const int kind = ExprKindOf(n);
        if (kind == PpcCase && n != e) break;
        if (kind == PpcFunctionCall && KindOf(n->firstChild) == RPN_QName) {
            if (Lowered(PpcTextOf(n->firstChild->firstChild)) == "chr") ++total;
            n = n->firstChild->lastChild ? n->firstChild->lastChild->NextInPreorder() : n->NextInPreorder();
            continue;
        }
        if (kind == PpcStringLiteral)
            total += PostParseChecks::LiteralValueLength(PpcTextOf(n), delimiter, utf8);
        n = n->NextInPreorder();
    }
    if (s < total) ReportAt(chunk, t, 639);
}

// Text of a label or unit name: quoted names as written, others upper-cased.
std::string NormalisedLabel(const std::string& text)
{
    if (text.find('"') != std::string::npos || text.find('\'') != std::string::npos) return PpcUnquoted(text);
    return Uppered(text);
}

void CheckEndLabel(Chunk& chunk, SyntaxNode* x)
{
    if (x->IsGhost()) return;
    const std::string label = NormalisedLabel(PpcTextOf(x));
    SyntaxNode* unit = AncestorIn(x, {RPN_FunctionBody, RPN_PackageBody, RPN_PackageSpec, RPN_ProcedureBody,
                                      RPN_TriggerBody, RPN_TypeBody});
    SyntaxNode* q = unit ? unit->FindChild(RPN_QName) : nullptr;
    if (!q || !q->lastChild || q->lastChild->IsGhost()) return;
    const std::string name = NormalisedLabel(PpcTextOf(q->lastChild));
    if (label != name) ReportAt(chunk, x, 636, label, name);
}

// --- T-SQL ---------------------------------------------------------------------------------------

void CheckColumnList(Chunk& chunk, SyntaxNode* x)
{
    if (KindOf(x->firstChild) != RPN_ColumnSpec) {
        ReportAt(chunk, x, 625);
        return;
    }
    for (SyntaxNode* c = x->firstChild; c; c = c->nextSibling)
        if (KindOf(c) == RPN_ColumnSpec && c->firstChild && !c->FindChild(RPN_GeneratedColumn)) return;
    ReportAt(chunk, x, 626);
}

void CheckWithAppend(Chunk& chunk, SyntaxNode* x)
{
    SyntaxNode* s = x->prevSibling ? x->prevSibling->prevSibling : nullptr;
    for (; s; s = s->prevSibling)
        if (KindOf(s) == RPN_TriggerTiming) {
            if (KindOf(s->firstChild) != RPT_FOR) ReportAt(chunk, x, 634);
            return;
        }
}

void CheckNestedDataChange(Chunk& chunk, SyntaxNode* x)
{
    for (SyntaxNode* p = x->parent; p; p = p->parent) {
        if (KindOf(p) == RPN_Insert) return;
        if (KindIn(p, {RPN_Delete, RPN_Merge, RPN_Update})) {
            ReportAt(chunk, x, 620);
            return;
        }
    }
}

void CheckOrderByInView(Chunk& chunk, SyntaxNode* x)
{
    SyntaxNode* select = SameLevel(x, RPN_SelectClause);
    if (!select) return;
    if (select->FindDescendant(RPN_LimitRows) || SameLevel(x, RPN_LimitRows) || SameLevel(x, RPN_ForXml))
        return;
    ReportAt(chunk, x, 612);
}

void CheckIdentityType(Chunk& chunk, SyntaxNode* x)
{
    SyntaxNode* word = x->FindDescendant(RPT_KeywordIdentifier);
    const bool typeOk = !word || InList(Uppered(SourceOf(word)), {"NUMERIC", "DEC", "DECIMAL", "INTEGER",
                                                                  "INT", "BIGINT", "SMALLINT", "TINYINT"});
    SyntaxNode* scale = x->FindDescendant(RPN_Scale);
    if (typeOk && (!scale || LeadingInteger(SourceOf(scale)) == 0)) return;
    ReportAt(chunk, x, 608);
}

void CheckCreateUser(Chunk& chunk, SyntaxNode* x)
{
    SyntaxNode* item = x->FindChild(RPN_UserItem);
    const bool without = item && item->FindChild(RPT_WITHOUT);
    const bool key = item && item->FindChild(RPT_KEY);
    const bool certificate = item && item->FindChild(RPT_CERTIFICATE);
    const bool login = item && !without && item->FindChild(RPT_LOGIN);
    const bool password = x->FindChild(RPN_Password);
    const bool language = x->FindChild(RPN_DefaultLanguage);
    const bool schema = x->FindChild(RPN_DefaultSchema);
    if (!without && !login && !certificate && !key) return;
    if (without) {
        if (password || language) ReportAt(chunk, x, 603);
        return;
    }
    if ((certificate || key) && !password && !language && !schema) return;
    if (login && !password && !language) return;
    ReportAt(chunk, x, 603);
}

void CheckBatchTerminator(Chunk& chunk, SyntaxNode* x)
{
    if (!chunk.TerminatorLine()) return;
    const std::string text = StdText(chunk.Terminator());
    size_t word = 0;
    while (word < text.size() && !std::isspace(static_cast<unsigned char>(text[word])) &&
           !std::isdigit(static_cast<unsigned char>(text[word])) && text[word] != '-')
        ++word;
    const int start = PostParseChecks::InvalidTerminatorStart(text, int(word));
    if (start < 0) return;
    const bool utf8 = chunk.List() && chunk.List()->IsUtf8();
    const int before = CharCount(text.substr(0, size_t(start)), utf8);
    const int last = CharCount(text, utf8) - 1;
    const int line = chunk.TerminatorLine();
    const int column = chunk.TerminatorColumn();
    const int offset = chunk.TerminatorOffset();
    (void)x;
    chunk.AddMessage(new Message(Message::Error, line, column + before, offset + before, line, column + last,
                                 offset + last, 108));
}

void CheckTopWithOffset(Chunk& chunk, SyntaxNode* x)
{
    SyntaxNode* limit = SameLevel(x, RPN_LimitRows);
    if (!limit || KindOf(limit->firstChild) != RPN_LimitRowsOffset) return;
    SyntaxNode* list = x->FindChild(RPN_SelectListClause);
    SyntaxNode* top = list ? list->FindChild(RPN_LimitRows) : nullptr;
    if (top) ReportAt(chunk, top, 672);
}

void CheckOnlyStatement(Chunk& chunk, SyntaxNode* x, int message)
{
    if (!(chunk.GetLanguageExtensions() & 0x10)) return;
    SyntaxNode* list = x->FindAncestor(RPN_StmtList);
    if (list && list->ChildCount() != 1) ReportAt(chunk, x, message);
}

// --- PostgreSQL ----------------------------------------------------------------------------------

void CheckPrivileges(Chunk& chunk, SyntaxNode* x, int check)
{
    struct Allowed {
        int message;
        std::initializer_list<int> kinds;
    };
    static const Allowed table[] = {
        {642,
         {RPT_SELECT, RPT_INSERT, RPT_UPDATE, RPT_DELETE, RPT_TRUNCATE, RPT_REFERENCES, RPT_TRIGGER,
          RPT_RULE}},
        {643, {RPT_SELECT, RPT_INSERT, RPT_UPDATE, RPT_REFERENCES, RPT_RULE}},
        {644, {RPT_USAGE, RPT_SELECT, RPT_UPDATE}},
        {645, {RPT_CREATE, RPT_CONNECT, RPT_TEMPORARY, RPT_TEMP}},
        {646, {RPT_USAGE}},
        {647, {RPT_EXECUTE}},
        {648, {RPT_USAGE}},
        {650, {RPT_SELECT, RPT_UPDATE}},
        {651, {RPT_CREATE, RPT_USAGE}},
        {652, {RPT_CREATE}},
        {649, {RPT_USAGE}},
    };
    const Allowed& allowed = table[check - 33];
    SyntaxNode* list = x->parent ? x->parent->FindChild(RPN_GrantPrivilegeList) : nullptr;
    if (!list) return;
    std::string invalid;
    for (SyntaxNode* p = list->firstChild; p; p = p->nextSibling) {
        if (KindOf(p) != RPN_GrantPrivilege || !p->firstChild) continue;
        if (p->FindChild(RPN_ColumnList) && check != 33) {
            invalid = PpcTextOf(p);
            break;
        }
        const int k = KindOf(p->firstChild);
        if (k == RPT_ALL || k == RPT_Comma ||
            std::find(allowed.kinds.begin(), allowed.kinds.end(), k) != allowed.kinds.end())
            continue;
        if (!invalid.empty()) invalid += ", ";
        invalid += PpcTextOf(p->firstChild);
    }
    if (!invalid.empty()) ReportAt(chunk, x, allowed.message, invalid);
}

void CheckForUpdate(Chunk& chunk, SyntaxNode* x)
{
    const int kind = ExprKindOf(SameLevel(x, RPN_Expr));
    if (kind == PpcValuesClause)
        ReportAt(chunk, x, 623);
    else if (kind == PpcUnion || kind == PpcIntersect || kind == PpcExcept)
        ReportAt(chunk, x, 622);
}

void CheckLiteralComments(Chunk& chunk, SyntaxNode* x)
{
    for (const Token* t = x->firstToken; t && t != x->lastToken; t = t->next)
        if (t->Kind() == RPT_BlockLeadingCommentField || t->Kind() == RPT_BlockTrailingCommentField) {
            ReportAt(chunk, x, 666, std::string(t->text ? t->text : "", size_t(t->textLength)));
            return;
        }
}

void CheckClauseGivenTwice(Chunk& chunk, SyntaxNode* x)
{
    std::vector<int> before;
    for (SyntaxNode* s = x->prevSibling; s; s = s->prevSibling)
        before.push_back(KindOf(s));
    if (before.empty()) return;
    for (SyntaxNode* s = x->nextSibling; s; s = s->nextSibling) {
        if (std::find(before.begin(), before.end(), KindOf(s)) == before.end()) continue;
        const Token* t = s->firstToken;
        std::string word =
            Uppered(t && t->text ? std::string(t->text, size_t(t->textLength)) : std::string());
        if (word == "ORDER" || word == "GROUP") word += " BY";
        ReportAt(chunk, s, 675, word + " clause");
    }
}

// --- other dialects ------------------------------------------------------------------------------

void CheckHierarchicalUse(Chunk& chunk, SyntaxNode* x, int enclosing)
{
    SyntaxNode* a = x->FindAncestor(enclosing);
    if (!a || !(SameLevel(a, RPN_ConnectBy) || SameLevel(a, RPN_StartWith)))
        ReportAt(chunk, x, 610, PpcTextOf(x));
}

void CheckTableIndex(Chunk& chunk, SyntaxNode* x)
{
    SyntaxNode* params = x->firstChild ? SameLevel(x->firstChild, RPN_ParamList) : nullptr;
    if (!params) return;
    if (params->ChildCount() == 1) {
        SyntaxNode* p = params->FindChild(RPN_Param);
        if (!p || KindOf(p->firstChild) != RPN_ParamName) return;
    }
    ReportAt(chunk, x, 607);
}

void CheckTriggerTiming(Chunk& chunk, SyntaxNode* x)
{
    SyntaxNode* timing = x->FindDescendant(RPN_TriggerTiming);
    if (timing && (timing->FindChild(RPT_BEFORE) || timing->FindChild(RPT_INSTEAD))) return;
    ReportAt(chunk, x, 600);
}

void MoveTrailingOrderAndLimit(SyntaxNode* x)
{
    if (ExprKindOf(x) == PpcQuery) {
        SyntaxNode* grand = x->parent ? x->parent->parent : nullptr;
        if (!grand || (KindOf(grand) == RPN_Expr && ExprKindOf(grand) != PpcQuery)) return;
    }
    SyntaxNode* y = x->FindChild(RPN_OrderByClause);
    if (!y) y = x->FindChild(RPN_LimitRows);
    if (!y) return;
    SyntaxNode* z = x->parent;
    while (z && ExprKindOf(z) != PpcQuery)
        z = z->parent;
    if (!z) return;
    while (y) {
        SyntaxNode* next = y->nextSibling;
        y->MoveNodeTo(z);
        y = next;
    }
    if (z->firstChild) z->RecomputeLastToken();
}

void CheckParameterNames(Chunk& chunk, SyntaxNode* x)
{
    std::vector<std::string> seen;
    for (SyntaxNode* item = x->firstChild; item; item = item->nextSibling) {
        if (KindOf(item) != RPN_ParamDeclItem) continue;
        SyntaxNode* name = item->FindChild(RPN_QName);
        if (!name) continue;
        const std::string n = PpcTextOf(name);
        if (std::find(seen.begin(), seen.end(), n) != seen.end())
            ReportAt(chunk, item, 667, n, PpcTextOf(item));
        else
            seen.push_back(n);
    }
}

void CheckCaseEntries(Chunk& chunk, SyntaxNode* x)
{
    const int when = KindOf(x) == RPN_CaseStmt ? RPN_CaseStmtWhen : KindOf(x) == RPN_Case ? RPN_CaseWhen : 0;
    if (!when) return;
    std::vector<std::string> seen;
    for (SyntaxNode* w = x->firstChild; w; w = w->nextSibling) {
        if (KindOf(w) != when) continue;
        SyntaxNode* e = w->FindChild(RPN_Expr);
        if (!e) continue;
        const std::string v = PpcTextOf(e);
        if (std::find(seen.begin(), seen.end(), v) != seen.end())
            ReportAt(chunk, w, 668, SourceOf(e), std::string(), Message::Warning);
        else
            seen.push_back(v);
    }
}

// --- item counts ---------------------------------------------------------------------------------

struct ItemListKind {
    int list = 0;
    int exprKind = 0;
    int counted = 0;
};
struct ItemSide {
    int position = 0;
    ItemListKind alt1;
    ItemListKind alt2;
    int stop = RPN__first;
};
struct ItemCountRule {
    ItemSide a;
    ItemSide b;
    int message;
};

constexpr ItemListKind PpcSelectItems{RPN_SelectList, 0, RPN_SelectItem};
constexpr ItemListKind PpcExprList{RPN_Expr, PpcList, RPN_Expr};
constexpr ItemListKind PpcColumns{RPN_ColumnList, 0, RPN_Column};
constexpr ItemListKind PpcColumnSpecs{RPN_RelationalProperties, 0, RPN_ColumnSpec};

constexpr ItemSide ItemSideOf(int position, ItemListKind one, ItemListKind two, int stop = RPN__first)
{
    return ItemSide{position, one, two, stop};
}
constexpr ItemSide ItemSideOf(int position, ItemListKind one)
{
    return ItemSide{position, one, one, RPN__first};
}

const ItemCountRule ItemCountRules[20] = {
    {ItemSideOf(-2, PpcSelectItems, PpcExprList), ItemSideOf(0, PpcSelectItems, PpcExprList), 684}, // 101
    {ItemSideOf(-2, PpcExprList), ItemSideOf(0, PpcExprList), 685},                                 // 102
    {ItemSideOf(-1, PpcSelectItems), ItemSideOf(0, PpcColumns), 680},                               // 103
    {ItemSideOf(-2, PpcSelectItems), ItemSideOf(0, PpcColumns), 680},                               // 104
    {ItemSideOf(0, PpcColumns, PpcSelectItems), ItemSideOf(1, PpcSelectItems, PpcExprList), 682},   // 105
    {ItemSideOf(0, PpcColumns, PpcSelectItems), ItemSideOf(2, PpcSelectItems, PpcExprList), 682},   // 106
    {ItemSideOf(0, PpcColumns, PpcSelectItems), ItemSideOf(3, PpcSelectItems, PpcExprList), 682},   // 107
    {ItemSideOf(-2, PpcColumnSpecs), ItemSideOf(0, PpcSelectItems), 680},                           // 108
    {ItemSideOf(-2, ItemListKind{RPN_Lhs, 0, RPN_QName}), ItemSideOf(0, PpcExprList, PpcSelectItems),
     683},                                                                                         // 109
    {ItemSideOf(0, PpcColumns, PpcSelectItems), ItemSideOf(-1, PpcSelectItems, PpcExprList), 686}, // 110
    {ItemSideOf(-2, PpcSelectItems), ItemSideOf(0, PpcSelectItems), 684},                          // 111
    {ItemSideOf(-2, PpcColumns), ItemSideOf(2, PpcExprList), 681},                                 // 112
    {ItemSideOf(0, PpcColumns), ItemSideOf(1, PpcSelectItems, PpcExprList), 682},                  // 113
    {ItemSideOf(0, PpcColumns), ItemSideOf(2, PpcSelectItems, PpcExprList), 682},                  // 114
    {ItemSideOf(PpcParentPosition, PpcColumnSpecs), ItemSideOf(0, PpcSelectItems), 680},           // 115
    {ItemSideOf(-2, PpcColumnSpecs), ItemSideOf(0, PpcSelectItems), 680},                          // 116
    {ItemSideOf(0, ItemListKind{RPN_IntoListClause, 0, RPN_QName}), ItemSideOf(0, PpcSelectItems),
     687},                                                                        // 117
    {ItemSideOf(0, PpcColumns, PpcSelectItems), ItemSideOf(1, PpcExprList), 682}, // 118
    {ItemSideOf(0, PpcColumns), ItemSideOf(1, PpcExprList), 682},                 // 119
    {ItemSideOf(0, PpcColumns, PpcSelectItems, RPN_ParamList), ItemSideOf(1, PpcSelectItems, PpcExprList),
     682}, // 120
};

SyntaxNode* NodeAtPosition(SyntaxNode* x, int position)
{
    if (position == PpcParentPosition) return x->parent;
    SyntaxNode* n = x;
    for (int i = 0; n && i < position; ++i)
        n = n->nextSibling;
    for (int i = 0; n && i > position; --i)
        n = n->prevSibling;
    return n;
}

// The list of one side and its item count; false when there is none.
bool CountSideItems(SyntaxNode* node, const ItemSide& side, int& count, bool& open)
{
    SyntaxNode* list = node->FindShallowestEither(side.alt1.list, side.alt1.exprKind, side.alt2.list,
                                                  side.alt2.exprKind, side.stop);
    if (!list) return false;
    const ItemListKind& used = list->Matches(side.alt1.list, side.alt1.exprKind) ? side.alt1 : side.alt2;
    count = list->CountChildrenAndStar(used.counted, open);
    return true;
}

void CheckItemCounts(Chunk& chunk, SyntaxNode* x, const ItemCountRule& rule)
{
    SyntaxNode* a = NodeAtPosition(x, rule.a.position);
    SyntaxNode* b = NodeAtPosition(x, rule.b.position);
    if (!a || !b || KindOf(a) == NoNodeKind || KindOf(b) == NoNodeKind) return;
    int countA = 0, countB = 0;
    bool openA = false, openB = false;
    if (!CountSideItems(a, rule.a, countA, openA) || !CountSideItems(b, rule.b, countB, openB)) return;
    bool fine = true;
    if (!openA && !openB)
        fine = countA == countB;
    else if (openA && !openB)
        fine = countA <= countB;
    else if (!openA && openB)
        fine = countA >= countB;
    if (!fine) ReportAt(chunk, x, rule.message, std::string(), std::string(), Message::Warning);
}

} // namespace

namespace PostParseChecks {

int InvalidTerminatorStart(const std::string& line, int wordLength)
{
    // The line break and blanks at the end are not part of the line.
    const std::string text = line.substr(0, line.find_last_not_of(" \t\r\n") + 1);
    size_t i = size_t(std::max(0, std::min(wordLength, int(text.size()))));
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    const size_t start = i;
    bool invalid = false;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (c == '-') {
            if (i + 1 < text.size() && text[i + 1] == '-') break;
            invalid = true;
            ++i;
        } else if (std::isdigit(c)) {
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
                ++i;
            if (i < text.size()) return int(start);
            break;
        } else {
            return int(start);
        }
    }
    return invalid ? int(start) : -1;
}

int LiteralValueLength(const std::string& literal, const std::string& delimiter, bool utf8)
{
    std::string s = PpcUnquoted(literal);
    if (!delimiter.empty()) {
        const std::string twice = delimiter + delimiter;
        for (size_t at = s.find(twice); at != std::string::npos; at = s.find(twice, at + delimiter.size()))
            s.replace(at, twice.size(), delimiter);
    }
    int n = CharCount(s, utf8);
    const std::string lower = Lowered(literal.substr(0, 3));
    if (lower.rfind("n'", 0) == 0 || literal.rfind("u'", 0) == 0)
        n -= 3;
    else if (lower.rfind("uq'", 0) == 0)
        n -= 4;
    return n;
}

void Run(Chunk& chunk, int id, SyntaxNode* x)
{
    if (!x) return;
    switch (id) {
    case 2:
        if (SyntaxNode* unit =
                AncestorIn(x, {RPN_FunctionBody, RPN_ProcedureBody, RPN_FunctionSpec, RPN_ProcedureSpec}))
            if (AncestorIn(unit, {RPN_FunctionBody, RPN_ProcedureBody, RPN_PackageBody, RPN_PackageSpec,
                                  RPN_TypeSpec, RPN_TypeBody}))
                ReportAt(chunk, x, 615);
        break;
    case 3:
        CheckColumnDefinition(chunk, x);
        break;
    case 4:
        CheckPragma(chunk, x);
        break;
    case 5: {
        SyntaxNode* props = x->parent ? x->parent->FindChild(RPN_RelationalProperties) : nullptr;
        for (SyntaxNode* c = props ? props->firstChild : nullptr; c; c = c->nextSibling)
            if (KindOf(c) == RPN_ColumnSpec && c->FindChild(RPN_DataType))
                ReportAt(chunk, c, 624, PpcTextOf(c->firstChild));
        break;
    }
    case 6:
        if (!SameLevel(x, RPN_IotOverflow)) ReportAt(chunk, x, 633);
        break;
    case 7:
        CheckTablePropertyRepeated(chunk, x);
        break;
    case 8:
        CheckAllocateDeallocate(chunk, x);
        break;
    case 9:
        CheckLiteralAlias(chunk, x);
        break;
    case 10:
        CheckEditioningView(chunk, x);
        break;
    case 11:
        CheckSchemaClauseStorage(chunk, x);
        break;
    case 12: {
        SyntaxNode* org = SameLevel(x, RPN_TableOrganization);
        if (!org || !org->FindChild(RPT_INDEX)) ReportAt(chunk, x, 609);
        break;
    }
    case 13:
        CheckLiteralParameter(chunk, x);
        break;
    case 14:
        CheckModelExpression(chunk, x);
        break;
    case 15:
        if (!AncestorIn(x, {RPN_ForStmt, RPN_CursorForStmt, RPN_LoopStmt, RPN_WhileStmt}))
            ReportAt(chunk, x, 670);
        break;
    case 16:
        if (CharCount(PpcTextOf(x), true) <= 8)
            ReportAt(chunk, x, 606, std::string(), std::string(), Message::Warning);
        break;
    case 17:
        CheckMiningArguments(chunk, x);
        break;
    case 18:
        if (!x->FindAncestor(RPN_ModifyColumn)) ReportAt(chunk, x, 671);
        break;
    case 19:
        CheckStringInitializer(chunk, x);
        break;
    case 20:
        CheckEndLabel(chunk, x);
        break;
    case 21:
        CheckColumnList(chunk, x);
        break;
    case 22:
        CheckWithAppend(chunk, x);
        break;
    case 23:
        if (KindOf(x->parent) != RPN_ColumnSpec) ReportAt(chunk, x, 635);
        break;
    case 24:
        CheckNestedDataChange(chunk, x);
        break;
    case 25:
        CheckOrderByInView(chunk, x);
        break;
    case 26:
        CheckIdentityType(chunk, x);
        break;
    case 27:
        CheckCreateUser(chunk, x);
        break;
    case 28:
        CheckBatchTerminator(chunk, x);
        break;
    case 29:
        CheckTopWithOffset(chunk, x);
        break;
    case 30:
        CheckOnlyStatement(chunk, x, 613);
        break;
    case 31:
        CheckOnlyStatement(chunk, x, 614);
        break;
    case 32:
        if (!x->FindAncestor(RPN_Insert)) ReportAt(chunk, x, 621);
        break;
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 38:
    case 39:
    case 40:
    case 41:
    case 42:
    case 43:
        CheckPrivileges(chunk, x, id);
        break;
    case 44:
        CheckForUpdate(chunk, x);
        break;
    case 45:
        CheckLiteralComments(chunk, x);
        break;
    case 46:
        CheckClauseGivenTwice(chunk, x);
        break;
    case 47:
        if (x->CountChildrenOfKind(RPN_SelectItem) != 1) ReportAt(chunk, x, 611);
        break;
    case 48:
        ReportAt(chunk, x, 640, std::string(), std::string(), Message::Info);
        break;
    case 49:
        if (!x->FindAncestor(RPN_ConnectBy)) ReportAt(chunk, x, 610, PpcTextOf(x));
        break;
    case 50:
        CheckHierarchicalUse(chunk, x, RPN_SelectClause);
        break;
    case 51:
        CheckHierarchicalUse(chunk, x, RPN_OrderByClause);
        break;
    case 52:
        CheckTableIndex(chunk, x);
        break;
    case 53:
        if (SyntaxNode* c = x->FindChild(RPN_BulkLimit)) ReportAt(chunk, c, 605);
        break;
    case 54:
        CheckTriggerTiming(chunk, x);
        break;
    case 56:
        MoveTrailingOrderAndLimit(x);
        break;
    case 57:
        if (SyntaxNode* c = x->FindChild(RPN_OrderByClause)) ReportAt(chunk, c, 601);
        break;
    case 58:
        if (x->CountChildrenOfKind(RPN_XP_Predicate) > 9) ReportAt(chunk, x, 641);
        break;
    case 59:
        if (KindOf(x->parent ? x->parent->parent : nullptr) != RPN_XP_Step) ReportAt(chunk, x, 604);
        break;
    case 60:
        CheckParameterNames(chunk, x);
        break;
    case 61:
        CheckCaseEntries(chunk, x);
        break;
    case 62:
        if (SyntaxNode* c = x->FindChild(RPN_EnableQueryOptimization))
            if (c->firstToken && c->firstToken->Kind() == RPT_DISABLE) ReportAt(chunk, c, 602);
        break;
    case 121:
        if (x->FindAncestor(RPN_Block)) ReportAt(chunk, x, 673);
        break;
    case 122:
    case 123:
        if (x->FindAncestor(RPN_Grant)) ReportAt(chunk, x, id == 122 ? 771 : 772);
        break;
    default:
        if (id >= 101 && id <= 120) CheckItemCounts(chunk, x, ItemCountRules[id - 101]);
        break;
    }
}

} // namespace PostParseChecks

} // namespace dovek5
