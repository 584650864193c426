#include "sqlparser/engine/SyntaxNode.h"

#include "sqlparser/Dovekbase/StringSink.h"
#include "sqlparser/Dovekbase/Token.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkHeap.h"
#include "sqlparser/engine/Environment.h"
#include "sqlparser/engine/Message.h"
#include "sqlparser/engine/NodeKinds.h"
#include "sqlparser/engine/NodeValue.h"
#include "sqlparser/engine/SemanticValue.h"
#include "sqlparser/engine/TreeRuleValidator.h"
#include "sqlparser/engine/VersionFact.h"

#include <cctype>
#include <cstring>
#include <new>

namespace dovek5 {

namespace {

bool IsWordLike(unsigned char c)
{
    return std::isalnum(c) || c == '#' || c == '$' || c == '*' || c == '@' || c == '_' || c >= 0x80;
}

// A token text with line breaks and tabs escaped, for the dump.
String Escaped(const Token* token)
{
    if (!token) return String("{null}");
    if (!token->textLength) return String("{ghost}");
    String out;
    for (int i = 0; i < token->textLength; ++i) {
        const char c = token->text[i];
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

} // namespace

SyntaxNodeDumpHooks& DumpHooks()
{
    static SyntaxNodeDumpHooks hooks = [] {
        SyntaxNodeDumpHooks h;
        h.ruleFindings = DumpTreeRuleFindings;
        return h;
    }();
    return hooks;
}

SyntaxNode::SyntaxNode(int kind, Chunk* chunk) : kind(uint32_t(kind)), chunk(chunk) {}

SyntaxNode::SyntaxNode(Token* token, Chunk* chunk) : chunk(chunk)
{
    if (!token) return;
    kind = uint32_t(token->Kind());
    firstToken = lastToken = token;
    token->syntaxNode = this;
}

SyntaxNode::SyntaxNode(const SyntaxNode& other)
    : kind(other.kind), firstToken(other.firstToken), lastToken(other.lastToken), parent(other.parent),
      versionFacts(other.versionFacts), value(other.value), chunk(other.chunk)
{
}

SyntaxNode* SyntaxNode::Make(Chunk* chunk, int kind)
{
    return ChunkNew<SyntaxNode>(chunk, kind, chunk);
}

SyntaxNode* SyntaxNode::Make(Chunk* chunk, int kind, std::initializer_list<SemanticValue*> values)
{
    SyntaxNode* node = Make(chunk, kind);
    if (!node) return nullptr;
    for (SemanticValue* v : values)
        node->AdoptValue(v, false);
    return node;
}

// --- children ------------------------------------------------------------------------------------

void SyntaxNode::LinkFirstChild(SyntaxNode* child)
{
    child->prevSibling = nullptr;
    child->nextSibling = firstChild;
    if (firstChild)
        firstChild->prevSibling = child;
    else
        lastChild = child;
    firstChild = child;
    firstToken = child->firstToken;
    if (!lastToken) lastToken = child->lastToken;
    child->parent = this;
}

void SyntaxNode::LinkLastChild(SyntaxNode* child)
{
    child->nextSibling = nullptr;
    child->prevSibling = lastChild;
    if (lastChild)
        lastChild->nextSibling = child;
    else
        firstChild = child;
    lastChild = child;
    if (!firstToken) firstToken = child->firstToken;
    lastToken = child->lastToken;
    child->parent = this;
}

void SyntaxNode::MergeValueFrom(SyntaxNode* other)
{
    if (!other->value) return;
    if (value)
        value->MergeFrom(*other->value);
    else
        value = other->value;
    other->value = nullptr;
}

void SyntaxNode::AppendFactsFrom(SyntaxNode* other)
{
    VersionFactList* facts = other->versionFacts;
    other->versionFacts = nullptr;
    if (!facts || !facts->first) return;
    if (!versionFacts || !versionFacts->first) {
        versionFacts = facts;
        return;
    }
    AppendVersionFacts(*versionFacts, *facts);
}

void SyntaxNode::AddChild(SyntaxNode* child, bool atFront)
{
    if (!child || child == this) return;
    if (IsTokenKind(int(child->kind))) {
        if (atFront)
            LinkFirstChild(child);
        else
            LinkLastChild(child);
        MergeValueFrom(child);
        return;
    }
    if (!child->firstChild) return;
    if (IsTempOrListKind(int(child->kind))) {
        AbsorbTemp(child, atFront);
        return;
    }
    if (atFront)
        LinkFirstChild(child);
    else
        LinkLastChild(child);
}

void SyntaxNode::AbsorbTemp(SyntaxNode* temp, bool atFront)
{
    for (SyntaxNode* c = temp->firstChild; c; c = c->nextSibling)
        c->parent = this;
    SyntaxNode* head = temp->firstChild;
    SyntaxNode* tail = temp->lastChild;
    if (atFront) {
        tail->nextSibling = firstChild;
        if (firstChild)
            firstChild->prevSibling = tail;
        else
            lastChild = tail;
        head->prevSibling = nullptr;
        firstChild = head;
    } else {
        head->prevSibling = lastChild;
        if (lastChild)
            lastChild->nextSibling = head;
        else
            firstChild = head;
        tail->nextSibling = nullptr;
        lastChild = tail;
    }
    temp->firstChild = temp->lastChild = nullptr;
    AppendFactsFrom(temp);
    MergeValueFrom(temp);
    if (atFront) {
        firstToken = firstChild->firstToken;
        if (!lastToken) lastToken = lastChild->lastToken;
    } else {
        if (!firstToken) firstToken = firstChild->firstToken;
        lastToken = lastChild->lastToken;
    }
    if (Chunk* owner = temp->chunk ? temp->chunk : chunk) owner->PushFreeNode(temp);
}

void SyntaxNode::AdoptValue(SemanticValue* value, bool atFront)
{
    if (!value || !value->node) return;
    if (!chunk) chunk = value->node->chunk;
    AddChild(value->node, atFront);
}

void SyntaxNode::AdoptChildrenOf(SyntaxNode* other)
{
    if (!other || !other->firstChild) return;
    for (SyntaxNode* c = other->firstChild; c; c = c->nextSibling)
        c->parent = this;
    if (!firstToken) firstToken = other->firstChild->firstToken;
    lastToken = other->lastChild->lastToken;
    other->firstChild->prevSibling = lastChild;
    if (lastChild)
        lastChild->nextSibling = other->firstChild;
    else
        firstChild = other->firstChild;
    lastChild = other->lastChild;
    other->firstChild = other->lastChild = nullptr;
}

void SyntaxNode::DissolveIntoParent(bool atFront)
{
    SyntaxNode* p = parent;
    if (!p) return;
    kind = RPN_temp_node;
    if (prevSibling)
        prevSibling->nextSibling = nextSibling;
    else
        p->firstChild = nextSibling;
    if (nextSibling)
        nextSibling->prevSibling = prevSibling;
    else
        p->lastChild = prevSibling;
    prevSibling = nextSibling = nullptr;
    parent = nullptr;
    if (firstChild) {
        p->AddChild(this, atFront);
    } else {
        p->AppendFactsFrom(this);
        p->MergeValueFrom(this);
        if (chunk) chunk->PushFreeNode(this);
    }
}

void SyntaxNode::ClearChildrenAndTokens()
{
    firstChild = lastChild = nullptr;
    firstToken = lastToken = nullptr;
}

void SyntaxNode::ResetForReuse()
{
    kind = 0;
    firstToken = lastToken = nullptr;
    parent = nullptr;
    value = nullptr;
    versionFacts = nullptr;
    extension = nullptr;
    templateValue1 = templateValue2 = 0;
    chunk = nullptr;
    nextFree = nullptr;
}

// --- search --------------------------------------------------------------------------------------

bool SyntaxNode::Matches(int k, int valueKind) const
{
    if (int(kind) != k) return false;
    if (valueKind == 0 || valueKind == 32) return true;
    return value && value->GetKind() == valueKind;
}

SyntaxNode* SyntaxNode::FindChild(int k) const
{
    for (SyntaxNode* c = firstChild; c; c = c->nextSibling)
        if (int(c->kind) == k) return c;
    return nullptr;
}

SyntaxNode* SyntaxNode::FindChildEither(int k1, int k2) const
{
    for (SyntaxNode* c = firstChild; c; c = c->nextSibling)
        if (int(c->kind) == k1 || int(c->kind) == k2) return c;
    return nullptr;
}

int SyntaxNode::CountChildrenOfKind(int k) const
{
    int n = 0;
    for (SyntaxNode* c = firstChild; c; c = c->nextSibling)
        n += int(c->kind) == k;
    return n;
}

int SyntaxNode::ChildCount() const
{
    int n = 0;
    for (SyntaxNode* c = firstChild; c; c = c->nextSibling)
        ++n;
    return n;
}

bool SyntaxNode::ChildKindAt(int n, int k) const
{
    if (n <= 0) return false;
    SyntaxNode* c = firstChild;
    for (int i = 1; c && i < n; ++i)
        c = c->nextSibling;
    return c && int(c->kind) == k;
}

SyntaxNode* SyntaxNode::FindInParent(int k) const
{
    return parent ? parent->FindChild(k) : nullptr;
}

SyntaxNode* SyntaxNode::FindDescendant(int k) const
{
    for (SyntaxNode* c = firstChild; c; c = c->nextSibling) {
        if (int(c->kind) == k) return c;
        if (SyntaxNode* d = c->FindDescendant(k)) return d;
    }
    return nullptr;
}

SyntaxNode* SyntaxNode::FindFromHere(int k, int vk) const
{
    for (const SyntaxNode* n = this; n; n = n->nextSibling)
        if (n->Matches(k, vk)) return const_cast<SyntaxNode*>(n);
    return nullptr;
}

SyntaxNode* SyntaxNode::FindDescendantToDepth(int k, int vk, int depth) const
{
    for (SyntaxNode* c = firstChild; c; c = c->nextSibling) {
        if (c->Matches(k, vk)) return c;
        if (depth <= 0) return nullptr;
        if (SyntaxNode* d = c->FindDescendantToDepth(k, vk, depth - 1)) return d;
    }
    return nullptr;
}

SyntaxNode* SyntaxNode::FindShallowest(int k, int vk, int maxDepth) const
{
    if (SyntaxNode* n = FindFromHere(k, vk)) return n;
    if (maxDepth <= 0 || !FindDescendantToDepth(k, vk, maxDepth)) return nullptr;
    for (int d = 1; d <= maxDepth; ++d)
        if (SyntaxNode* n = FindDescendantToDepth(k, vk, d)) return n;
    return nullptr;
}

SyntaxNode* SyntaxNode::FindDescendantEither(int k1, int vk1, int k2, int vk2, int stopKind, int depth) const
{
    for (SyntaxNode* c = firstChild; c; c = c->nextSibling) {
        if (c->Matches(k1, vk1) || c->Matches(k2, vk2)) return c;
        if (depth <= 0 || int(c->kind) == stopKind) return nullptr;
        if (SyntaxNode* d = c->FindDescendantEither(k1, vk1, k2, vk2, stopKind, depth - 1)) return d;
    }
    return nullptr;
}

namespace {

int SubtreeDepth(const SyntaxNode* node)
{
    int deepest = 0;
    for (const SyntaxNode* c = node->firstChild; c; c = c->nextSibling) {
        const int d = 1 + SubtreeDepth(c);
        if (d > deepest) deepest = d;
    }
    return deepest;
}

} // namespace

SyntaxNode* SyntaxNode::FindShallowestEither(int k1, int vk1, int k2, int vk2, int stopKind) const
{
    if (Matches(k1, vk1) || Matches(k2, vk2)) return const_cast<SyntaxNode*>(this);
    // Levels below the subtree's depth add nothing.
    const int deepest = SubtreeDepth(this);
    for (int d = 1; d <= 9999999 && d <= deepest; ++d)
        if (SyntaxNode* n = FindDescendantEither(k1, vk1, k2, vk2, stopKind, d)) return n;
    return nullptr;
}

SyntaxNode* SyntaxNode::FindAncestor(int k) const
{
    for (SyntaxNode* p = parent; p; p = p->parent)
        if (int(p->kind) == k) return p;
    return nullptr;
}

SyntaxNode* SyntaxNode::FindAncestor4(int k1, int k2, int k3, int k4) const
{
    for (SyntaxNode* p = parent; p; p = p->parent) {
        const int k = int(p->kind);
        if (k == k1 || k == k2 || k == k3 || k == k4) return p;
    }
    return nullptr;
}

SyntaxNode* SyntaxNode::FindAncestor8(int k1, int k2, int k3, int k4, int k5, int k6, int k7, int k8) const
{
    for (SyntaxNode* p = parent; p; p = p->parent) {
        const int k = int(p->kind);
        if (k == k1 || k == k2 || k == k3 || k == k4 || k == k5 || k == k6 || k == k7 || k == k8) return p;
    }
    return nullptr;
}

bool SyntaxNode::ExprKindIs(int vk) const
{
    const SyntaxNode* n = this;
    if (int(n->kind) != RPN_Expr) return false;
    for (;;) {
        if (!n->value) return false;
        if (n->value->GetKind() != 35) break;
        if (!n->firstChild || !n->firstChild->nextSibling) return false;
        n = n->firstChild->nextSibling;
        if (int(n->kind) != RPN_Expr) return false;
    }
    return n->value->GetKind() == vk;
}

bool SyntaxNode::IsGhost() const
{
    if (!firstToken) return false;
    for (const Token* t = firstToken; t; t = t->next) {
        if (t->textLength) return false;
        if (t == lastToken) break;
    }
    return true;
}

int SyntaxNode::CountChildrenAndStar(int k, bool& star) const
{
    star = false;
    const int count = CountChildrenOfKind(k);
    if (k != RPN_SelectItem) return count;
    for (SyntaxNode* item = firstChild; item; item = item->nextSibling) {
        if (int(item->kind) != RPN_SelectItem || !item->firstChild || item->firstChild != item->lastChild)
            continue;
        const SyntaxNode* n = item->firstChild;
        while (n && n->value && n->value->GetKind() == 35)
            n = n->FindChild(RPN_Expr);
        if (!n) continue;
        const SyntaxNode* qname = n->FindChild(RPN_QName);
        if (!qname && int(n->kind) == RPN_QName) qname = n;
        if (!qname) continue;
        for (SyntaxNode* c = qname->firstChild; c; c = c->nextSibling) {
            if ((int(c->kind) == RPT_Identifier_ || int(c->kind) == RPT_KeywordIdentifier) && c->firstToken &&
                c->firstToken->textLength == 1 && c->firstToken->text[0] == '*')
                star = true;
        }
    }
    return count;
}

int SyntaxNode::DepthBelowChunk() const
{
    int depth = 0;
    for (const SyntaxNode* n = this; n; n = n->parent) {
        if (int(n->kind) == RPN_Chunk) return depth;
        ++depth;
    }
    return depth;
}

// --- traversal -----------------------------------------------------------------------------------

SyntaxNode* SyntaxNode::NextInPreorder() const
{
    if (firstChild) return firstChild;
    for (const SyntaxNode* n = this; n; n = n->parent)
        if (n->nextSibling) return n->nextSibling;
    return nullptr;
}

SyntaxNode* SyntaxNode::PrevInPreorder() const
{
    if (!prevSibling) return parent;
    SyntaxNode* n = prevSibling;
    while (n->lastChild)
        n = n->lastChild;
    return n;
}

SyntaxNode* SyntaxNode::NextSiblingOrUp(int& depth) const
{
    if (nextSibling) return nextSibling;
    for (const SyntaxNode* n = parent; n; n = n->parent) {
        --depth;
        if (n->nextSibling) return n->nextSibling;
    }
    --depth;
    return nullptr;
}

SyntaxNode* SyntaxNode::DescendFirst(int& depth) const
{
    if (firstChild) ++depth;
    return firstChild;
}

// --- positions -----------------------------------------------------------------------------------

int SyntaxNode::GetLine() const
{
    return firstToken ? firstToken->line : 0;
}

int SyntaxNode::GetColumn() const
{
    return firstToken ? firstToken->byteColumn : 0;
}

int SyntaxNode::GetOffset() const
{
    return firstToken ? firstToken->byteOffset : 0;
}

int SyntaxNode::GetEndOffset() const
{
    return lastToken ? lastToken->byteOffset + lastToken->textLength - 1 : 0;
}

int SyntaxNode::GetCharLength() const
{
    if (!firstToken) return 0;
    if (IsOwnLengthKind(int(kind))) return firstToken->charLength;
    if (!lastToken) return 0;
    return lastToken->charOffset + lastToken->charLength - firstToken->charOffset;
}

int SyntaxNode::GetCharLengthWithComments() const
{
    if (!firstToken || !lastToken) return GetCharLength();
    const Token* end = lastToken;
    while (end->next && IsTrailingCommentKind(end->next->Kind()))
        end = end->next;
    if (IsOwnLengthKind(int(kind)) && end == lastToken) return firstToken->charLength;
    return end->charOffset + end->charLength - firstToken->charOffset;
}

const char* SyntaxNode::GetTextSpan(unsigned& length) const
{
    length = 0;
    if (!firstToken || !lastToken || !firstToken->text || !lastToken->text)
        return firstToken ? firstToken->text : nullptr;
    const char* end = lastToken->text + lastToken->textLength;
    if (end >= firstToken->text) length = unsigned(end - firstToken->text);
    return firstToken->text;
}

// --- text ----------------------------------------------------------------------------------------

String SyntaxNode::GetSourceText() const
{
    unsigned length = 0;
    const char* text = GetTextSpan(length);
    return text ? String(text, length) : String();
}

String SyntaxNode::GetText() const
{
    if (IsTokenKind(int(kind)))
        return firstToken && firstToken->text ? String(firstToken->text, unsigned(firstToken->textLength))
                                              : String();
    String out;
    if (!firstToken) return out;
    const int language = GetLanguageId();
    const bool batch = Environment::IsBatchLanguage(language);
    unsigned char prev = 0;
    bool noBlank = false;
    for (const Token* t = firstToken; t; t = t->next) {
        const unsigned char b = t->textLength ? static_cast<unsigned char>(t->text[0]) : 0;
        if (noBlank) {
            noBlank = false;
        } else if (!IsWordLike(prev)) {
            if (prev == '"' || prev == '\'' || prev == '`') {
                if (b == prev || std::isalnum(b)) out += ' ';
            } else if (prev == ',') {
                if (b != ',') out += ' ';
            } else if (prev == ';') {
                if (!(std::isdigit(b) && batch)) out += ' ';
            }
        } else if (IsWordLike(b)) {
            if (!(language == 10 && (b == '@' || prev == '@'))) out += ' ';
        } else if (b == ':' && b != prev && batch) {
            if (!(t->textLength > 1 && t->text[1] == ':')) out += ' ';
        }
        if (t->textLength) out.Append(t->text, unsigned(t->textLength));
        const bool last = t == lastToken;
        if (IsLineCommentKind(t->Kind())) {
            out += '\n';
            noBlank = true;
        } else {
            prev = t->textLength ? static_cast<unsigned char>(t->text[t->textLength - 1]) : 0;
        }
        if (last) break;
    }
    return out;
}

String SyntaxNode::GetIdentifierText(bool unquote) const
{
    String source = GetSourceText();
    if (source.IsEmpty()) return source;
    source.TrimLeft(" \n\t\r");
    source.TrimRight(" \n\t\r");
    const bool quoted = source.At(0) == '\'' || source.At(0) == '"';
    String joined;
    const char* s = source.Text();
    const unsigned n = source.Length();
    for (unsigned i = 0; i < n;) {
        if (s[i] != '-') {
            joined += s[i++];
            continue;
        }
        unsigned j = i + 1;
        while (j < n && (s[j] == ' ' || s[j] == '\t'))
            ++j;
        if (j < n && (s[j] == '\n' || s[j] == '\r')) {
            const bool cr = s[j] == '\r';
            ++j;
            if (cr && j < n && s[j] == '\n')
                ++j;
            else if (!cr && j < n && s[j] == '\r')
                ++j;
            if (quoted) {
                joined += ' ';
                while (j < n && (s[j] == ' ' || s[j] == '\t'))
                    ++j;
            }
            i = j;
        } else {
            joined.Append(s + i, j - i);
            if (j < n) joined += s[j++];
            i = j;
        }
    }
    if (!unquote) return joined;
    if (quoted) {
        joined.UnquoteUnescape();
        return joined;
    }
    joined.Unquote();
    return joined;
}

const char* SyntaxNode::GetKindName() const
{
    return Environment::GetRpName(int(kind));
}

String SyntaxNode::GetKindShortName(bool upper) const
{
    const char* name = GetKindName();
    String s(name);
    if (s.IsEmpty()) return s;
    if (s.Length() >= 4 && s.At(3) == '_') s.RemoveLeft(4);
    s.TrimRightChar('_');
    if (upper) s.MakeUpper();
    return s;
}

// --- kind edits ----------------------------------------------------------------------------------

void SyntaxNode::SetKindAndToken(int k)
{
    kind = uint32_t(k);
    if (firstToken) firstToken->SetKind(k);
}

void SyntaxNode::ReplaceKindInSubtree(int from, int to)
{
    if (int(kind) == from) SetKindAndToken(to);
    for (SyntaxNode* c = firstChild; c; c = c->nextSibling)
        c->ReplaceKindInSubtree(from, to);
}

void SyntaxNode::ReplaceKindBelow(int from, int to, int anchor, bool active)
{
    if (int(kind) == anchor) active = true;
    if (active && int(kind) == from) SetKindAndToken(to);
    for (SyntaxNode* c = firstChild; c; c = c->nextSibling)
        c->ReplaceKindBelow(from, to, anchor, active);
}

void SyntaxNode::KeywordsToIdentifiers()
{
    if (IsKeywordKind(int(kind))) {
        SetKindAndToken(RPT_KeywordIdentifier);
        return;
    }
    for (SyntaxNode* c = firstChild; c; c = c->nextSibling)
        c->KeywordsToIdentifiers();
}

// --- values, facts and chunk services -----------------------------------------------------------

void SyntaxNode::AttachValue(NodeValue* v)
{
    if (!v) return;
    if (value)
        value->MergeFrom(*v);
    else
        value = v;
}

int SyntaxNode::GetLanguageId() const
{
    return chunk ? chunk->GetLanguageId() : 0;
}

uint32_t SyntaxNode::GetLanguageExtensions() const
{
    return chunk ? chunk->GetLanguageExtensions() : 0;
}

void SyntaxNode::AddMessage(Message* m)
{
    if (chunk)
        chunk->AddMessage(m);
    else
        DeleteMessage(m);
}

void SyntaxNode::QueueCheck(int checkId)
{
    if (IsTempOrListKind(int(kind)) || !chunk) return;
    chunk->QueueCheck(this, checkId);
}

bool SyntaxNode::TokenTextEqualsNoCase(const Token* token, const char* text)
{
    if (!token || !text) return false;
    const size_t n = std::strlen(text);
    if (size_t(token->textLength) != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(token->text[i])) !=
            std::tolower(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// --- dump ----------------------------------------------------------------------------------------

void SyntaxNode::Dump(StringSink& out, int depth, bool showText, int flags) const
{
    String line;
    if (!out.Text().IsEmpty()) line += '\n';
    line.AppendRepeated(' ', unsigned(depth) * 2);
    line += GetKindShortName(false);
    const bool ghost = IsGhost();
    if (ghost) line += " +";
    if (IsTokenKind(int(kind))) {
        if ((showText || IsBasicTokenKind(int(kind))) && !ghost) {
            line += "  [";
            line += Escaped(firstToken);
            line += "]";
        }
        if (flags & 0x20)
            line.AppendFormat("   0x%p [0x%p]", static_cast<const void*>(this),
                              static_cast<const void*>(firstToken));
        if (firstToken && firstToken->Layout() && firstToken->Layout()->a)
            line.AppendFormat("    (F %d, %dB, %dB, %dC)", firstToken->Layout()->a, firstToken->Layout()->b,
                              firstToken->Layout()->c, firstToken->Layout()->charLength);
        if (templateValue1 && templateValue2) line.AppendFormat("    %u~~%u", templateValue1, templateValue2);
        out.Write(line.Text());
        if (DumpHooks().versionFacts) DumpHooks().versionFacts(*this, out, depth);
        return;
    }
    if (showText) {
        line += "  [";
        line += Escaped(firstToken);
        line += "...";
        line += Escaped(lastToken);
        line += "]";
    }
    if (flags & 0x20)
        line.AppendFormat("   0x%p [0x%p...0x%p]", static_cast<const void*>(this),
                          static_cast<const void*>(firstToken), static_cast<const void*>(lastToken));
    if (!(flags & 0x10) && value) {
        line += "      cat ";
        line += value->GetText(32);
    }
    line.AppendFormat("     (%d,%dB)", firstToken ? firstToken->line : 0,
                      firstToken ? firstToken->byteColumn : 0);
    if (templateValue1 && templateValue2) line.AppendFormat("    %u~~%u", templateValue1, templateValue2);
    out.Write(line.Text());
    if (!(flags & 8) && DumpHooks().ruleFindings) DumpHooks().ruleFindings(*this, out);
    if (!(flags & 4) && DumpHooks().versionFacts) DumpHooks().versionFacts(*this, out, depth);
    for (SyntaxNode* c = firstChild; c; c = c->nextSibling)
        c->Dump(out, depth + 1, showText, flags);
}

} // namespace dovek5
