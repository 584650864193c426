#include "sqlparser/engine/VersionFact.h"

#include "sqlparser/Dovekbase/StringSink.h"
#include "sqlparser/Dovekbase/Token.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkHeap.h"
#include "sqlparser/engine/NodeKinds.h"
#include "sqlparser/engine/SyntaxNode.h"

#include <cstring>

namespace dovek5 {

void AppendVersionFacts(VersionFactList& to, VersionFactList& from)
{
    if (!from.first) return;
    if (!to.first) {
        to.first = from.first;
    } else {
        to.last->next = from.first;
        from.first->prev = to.last;
    }
    to.last = from.last;
    from.first = from.last = nullptr;
}

namespace {

// A temp or list node does not survive in the tree: its span is the token nodes of its first and
// last tokens.
SyntaxNode* FactSpanNode(SyntaxNode* node, bool last)
{
    if (!node || !IsTempOrListKind(int(node->kind))) return node;
    Token* t = last ? node->lastToken : node->firstToken;
    return t ? static_cast<SyntaxNode*>(t->syntaxNode) : nullptr;
}

void AttachFact(SyntaxNode* node, VersionFact* fact, SyntaxNode* first, SyntaxNode* last)
{
    fact->firstNode = FactSpanNode(first, false);
    fact->lastNode = FactSpanNode(last ? last : first, true);
    if (!node->versionFacts) node->versionFacts = ChunkNew<VersionFactList>(node->chunk);
    if (!node->versionFacts) return;
    VersionFactList one{fact, fact};
    AppendVersionFacts(*node->versionFacts, one);
}

VersionFact* NewFact(SyntaxNode* node, const char* undoc, const char* support, const char* depr,
                     const char* action, const char* txt)
{
    VersionFact* f = ChunkNew<VersionFact>(node->chunk);
    if (!f) return nullptr;
    OrvHeap* heap = node->chunk->NodeHeap();
    f->chunk = node->chunk;
    f->undoc = String(undoc ? undoc : "", heap);
    f->support = String(support ? support : "", heap);
    f->depr = String(depr ? depr : "", heap);
    f->action = String(action ? action : "", heap);
    f->txt = String(txt ? txt : "", heap);
    return f;
}

// The node itself, or for a temp or list node its first to last child.
void OwnSpan(SyntaxNode* node, SyntaxNode*& first, SyntaxNode*& last)
{
    if (IsTempOrListKind(int(node->kind)) && node->firstChild) {
        first = node->firstChild;
        last = node->lastChild;
    } else {
        first = last = node;
    }
}

struct CodeText {
    int code;
    const char* text;
};

constexpr CodeText OracleCodes[] = {{0, "0"},         {100, "1.0.0"},   {700, "7.0.0"}, {710, "7.1.0"},
                                    {720, "7.2.0"},   {730, "7.3.0"},   {805, "8.0.5"}, {815, "8.1.5"},
                                    {816, "8.1.6"},   {817, "8.1.7"},   {901, "9.0.1"}, {920, "9.2.0"},
                                    {1010, "10.1.0"}, {1020, "10.2.0"}, {-1, ""}};
constexpr CodeText TsqlCodes[] = {{0, "0"}, {650, "6.5"}, {700, "7.0"}, {800, "8.0"}, {900, "9.0"}, {-1, ""}};
constexpr CodeText MySqlCodes[] = {{0, "0"},       {322, "3.22.0"}, {323, "3.23.0"}, {400, "4.0.0"},
                                   {401, "4.1.0"}, {500, "5.0.0"},  {-1, ""}};

template <size_t N> const char* FindCode(const CodeText (&table)[N], int code)
{
    for (const CodeText& c : table)
        if (c.code == code) return c.text;
    return nullptr;
}

const char* const OracleTargets[] = {"10.1.0", "10.2.0", "9.2.0", "9.0.1", "8.1.7", "8.1.6", "8.1.5",
                                     "8.0.5",  "7.3.0",  "7.2.0", "7.1.0", "7.0.0", "1.0.0", "0"};
const char* const TsqlTargets[] = {"10.0.0", "9.0.0", "8.0.0", "7.0.0", "6.5.0", "0"};

void DumpVersionFacts(const SyntaxNode& node, StringSink& out, int depth)
{
    const String text = GetVersionFactsText(node, depth);
    if (!text.IsEmpty()) out.Write(text.Text());
}

// The tree dump shows facts once this part is linked.
const bool VersionFactDumpRegistered = [] {
    DumpHooks().versionFacts = DumpVersionFacts;
    return true;
}();

} // namespace

String VersionFact::GetText() const
{
    String s;
    const struct {
        const char* name;
        const String* text;
    } Fields[] = {
        {"undoc", &undoc}, {"support", &support}, {"depr", &depr}, {"action", &action}, {"txt", &txt}};
    for (const auto& f : Fields) {
        if (f.text->IsEmpty() && f.text != &txt) continue;
        s += f.name;
        s += "=\"";
        s += f.text->Text();
        s += "\", ";
    }
    if (firstNode) s += firstNode->GetKindName();
    if (lastNode && lastNode != firstNode) {
        s += " & ";
        s += lastNode->GetKindName();
    }
    return s;
}

void AddVersionFact(SyntaxNode* node, const char* undoc, const char* support, const char* depr,
                    const char* action, const char* txt)
{
    if (!node || !node->chunk) return;
    SyntaxNode *first, *last;
    OwnSpan(node, first, last);
    if (VersionFact* f = NewFact(node, undoc, support, depr, action, txt)) AttachFact(node, f, first, last);
}

void AddVersionFactSpan(SyntaxNode* node, const char* undoc, const char* support, const char* depr,
                        const char* action, SyntaxNode* spanFirst, SyntaxNode* spanLast, const char* txt)
{
    if (!node || !node->chunk || (!spanFirst && !spanLast)) return;
    if (VersionFact* f = NewFact(node, undoc, support, depr, action, txt))
        AttachFact(node, f, spanFirst ? spanFirst : spanLast, spanLast);
}

void AddVersionFactCodes(SyntaxNode* node, int undocCode, int supportCode, int deprCode, const char* action,
                         const char* txt)
{
    if (!node || !node->chunk) return;
    SyntaxNode *first, *last;
    OwnSpan(node, first, last);
    AddVersionFactCodesSpan(node, undocCode, supportCode, deprCode, action, first, last, txt);
}

void AddVersionFactCodesSpan(SyntaxNode* node, int undocCode, int supportCode, int deprCode,
                             const char* action, SyntaxNode* spanFirst, SyntaxNode* spanLast, const char* txt)
{
    if (!node || !node->chunk || !spanFirst) return;
    const int language = node->GetLanguageId();
    VersionFact* f =
        NewFact(node, VersionText(undocCode, language).Text(), VersionText(supportCode, language).Text(),
                VersionText(deprCode, language).Text(), action, txt);
    if (!f) return;
    f->undocCode = undocCode;
    f->supportCode = supportCode;
    f->deprCode = deprCode;
    AttachFact(node, f, spanFirst, spanLast);
}

String GetVersionFactsText(const SyntaxNode& node, int depth)
{
    String s;
    if (!node.versionFacts) return s;
    for (const VersionFact* f = node.versionFacts->first; f; f = f->next) {
        s += '\n';
        for (int i = 0; i <= depth; ++i)
            s += "  ";
        s += '<';
        s += f->GetText().Text();
        s += '>';
    }
    return s;
}

void PropagateVersionsToTokens(SyntaxNode* node)
{
    for (SyntaxNode* n = node; n;) {
        for (const VersionFact* f = n->versionFacts ? n->versionFacts->first : nullptr; f; f = f->next) {
            if (f->support.IsEmpty() || !f->firstNode) continue;
            const SyntaxNode* last = f->lastNode ? f->lastNode : f->firstNode;
            Token* end = last->lastToken;
            for (Token* t = f->firstNode->firstToken; t; t = t->next) {
                t->RaiseMinimumVersion(f->support.Text());
                if (t == end) break;
            }
        }
        // Preorder, inside the subtree.
        if (n->firstChild) {
            n = n->firstChild;
            continue;
        }
        while (n != node && !n->nextSibling)
            n = n->parent;
        n = n == node ? nullptr : n->nextSibling;
    }
}

String VersionText(int code, int languageId)
{
    const char* text = nullptr;
    switch (languageId) {
    case 10:
        text = FindCode(OracleCodes, code);
        if (!text) text = FindCode(TsqlCodes, code);
        return String(text ? text : "?");
    case 20:
        text = FindCode(TsqlCodes, code);
        return String(text ? text : "?");
    case 21:
        return String("?");
    case 30:
        text = FindCode(MySqlCodes, code);
        return String(text ? text : "");
    case 50:
    case 60:
        return String(code == 0 ? "0" : "");
    default:
        return String();
    }
}

bool IsKnownTargetVersion(const char* text, int languageId)
{
    if (!text) return false;
    switch (languageId) {
    case 10:
    case 40:
        for (const char* t : OracleTargets)
            if (std::strcmp(t, text) == 0) return true;
        return false;
    case 20:
        for (const char* t : TsqlTargets)
            if (std::strcmp(t, text) == 0) return true;
        return false;
    case 41:
        return std::strcmp(text, "7.3.0") == 0;
    case 11:
    case 12:
    case 21:
    case 30:
    case 35:
    case 50:
    case 51:
    case 60:
    case 70:
    case 80:
    case 90:
        return true;
    default:
        return false;
    }
}

} // namespace dovek5
