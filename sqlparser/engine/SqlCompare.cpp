#include "sqlparser/engine/SqlCompare.h"

#include "sqlparser/Dovekbase/Token.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkList.h"
#include "sqlparser/engine/NodeKinds.h"
#include "sqlparser/engine/SyntaxNode.h"

#include <cstring>
#include <strings.h>

namespace dovek5 {

namespace {

bool IsLiteralKind(int kind)
{
    return kind >= 10055 && kind <= 10065;
}

bool IsIdentifierKind(int kind)
{
    return kind >= 10068 && kind <= 10079;
}

bool IsNotSign(int kind)
{
    return kind == 170 || kind == 172 || kind == RPT_Caret || kind == RPT_ExclamationMark;
}

String TextOf(const Token* t)
{
    return String(t->text ? t->text : "", unsigned(t->textLength));
}

bool EqualNoCase(const Token* a, const Token* b)
{
    return a->textLength == b->textLength && strncasecmp(a->text, b->text, size_t(a->textLength)) == 0;
}

bool EqualBytes(const Token* a, const Token* b)
{
    return a->textLength == b->textLength && std::memcmp(a->text, b->text, size_t(a->textLength)) == 0;
}

bool IsBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

bool IsWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Block, line and hash comments without their brackets, each line trimmed, runs of blanks and tabs
// as one blank, surrounding white space gone.
String CanonicalComment(const String& text, char bracket)
{
    String s = text;
    if (bracket == '/') {
        s = s.Length() >= 4 ? s.Mid(2, int(s.Length()) - 4) : String();
    } else if (bracket == '-') {
        s = s.Mid(2);
    } else if (bracket == '#') {
        s = s.Mid(1);
    }
    s.TrimRight(" \t\n");
    s.TrimLeft(" \t\n\r\v\f");
    String out;
    bool lineStart = false;
    for (unsigned i = 0; i < s.Length(); ++i) {
        const char c = s.Text()[i];
        if (IsBlankOrTab(c)) {
            unsigned j = i;
            while (j < s.Length() && IsBlankOrTab(s.Text()[j]))
                ++j;
            if (!lineStart && j < s.Length() && s.Text()[j] != '\n') out += ' ';
            i = j - 1;
            continue;
        }
        out += c;
        lineStart = c == '\n';
    }
    return out;
}

String CanonicalDirective(const String& text)
{
    String out;
    for (unsigned i = 0; i < text.Length(); ++i) {
        if (IsWhite(text.Text()[i])) {
            while (i + 1 < text.Length() && IsWhite(text.Text()[i + 1]))
                ++i;
            out += ' ';
        } else {
            out += text.Text()[i];
        }
    }
    return out;
}

const Token* SkipComments(const Token* t, const Token* last)
{
    while (t && t != last && IsCommentKind(t->Kind()))
        t = t->next;
    return t;
}

// The next token with text, not past the last one; with flag 1 comments are passed over too.
const Token* NextCompared(const Token* t, const Token* last, unsigned flags)
{
    while (t != last) {
        t = t->next;
        if (!t) return nullptr;
        if (!t->textLength && t != last) continue;
        if ((flags & 1) && IsCommentKind(t->Kind()) && t != last) continue;
        return t;
    }
    return t;
}

bool AllComments(const Token* first, const Token* last, const Token** firstOther)
{
    for (const Token* t = first; t; t = t->next) {
        if (!IsCommentKind(t->Kind())) {
            if (firstOther) *firstOther = t;
            return false;
        }
        if (t == last) break;
    }
    return true;
}

// How many tokens starting at t spell the operator of kind single; 0 when they do not.
int SpelledAs(int single, const Token* t, const Token* last)
{
    const Token* u = t && t != last ? t->next : nullptr;
    const Token* v = u && u != last ? u->next : nullptr;
    const int k1 = t ? t->Kind() : 0;
    const int k2 = u ? u->Kind() : 0;
    const int k3 = v ? v->Kind() : 0;
    switch (single) {
    case RPT_OuterJoin:
        return k1 == RPT_LeftParen && k2 == RPT_PlusSign && k3 == RPT_RightParen ? 3 : 0;
    case RPT_ColonColon:
        return k1 == RPT_Colon && k2 == RPT_Colon ? 2 : 0;
    case RPT_GreaterThanOrEqual:
        return (IsNotSign(k1) && k2 == RPT_LessThan) || (k1 == RPT_GreaterThan && k2 == RPT_Equal) ? 2 : 0;
    case RPT_LessThanOrEqual:
        return (IsNotSign(k1) && k2 == RPT_GreaterThan) || (k1 == RPT_LessThan && k2 == RPT_Equal) ? 2 : 0;
    case RPT_NotEqual:
        return ((IsNotSign(k1) || k1 == RPT_Tilde) && k2 == RPT_Equal) ||
                       (k1 == RPT_LessThan && k2 == RPT_GreaterThan)
                   ? 2
                   : 0;
    default:
        return 0;
    }
}

void SetMismatch(CompareMismatch* m, const Token* a, const Token* b)
{
    if (!m) return;
    m->a = a;
    m->b = b;
    m->kindA = a ? a->Kind() : 0;
    m->kindB = b ? b->Kind() : 0;
}

ShellSettings SettingsOfChunk(Chunk* chunk)
{
    ShellSettings s = chunk->List()->Settings();
    s.languageExtensions = chunk->GetLanguageExtensions();
    s.doubleQuotedIdentifier = chunk->DoubleQuotedIdentifier();
    s.decimalPointIsComma = chunk->DecimalPointIsComma();
    s.stringDelimiter = chunk->StringDelimiter();
    s.chunkTerminator = chunk->TerminatorSetting();
    s.sqlPlus = chunk->SqlPlus();
    s.eightBitIsUtf8 = chunk->List()->IsUtf8();
    return s;
}

// A list over the text, split with the chunk's settings; null unless the text gives exactly one chunk.
ChunkList* SplitOne(Chunk* chunk, const char* text)
{
    if (!chunk || !chunk->List() || !text) return nullptr;
    ChunkList* list = new ChunkList(SettingsOfChunk(chunk), 0, text);
    Chunk* first = list->GetFirstChunk();
    if (!first || first->GetNextChunk()) {
        delete list;
        return nullptr;
    }
    return list;
}

} // namespace

bool CompareComments(const String& a, const String& b, unsigned flags)
{
    String x = a.Replaced("\r\n", "\n").Replaced("\r", "\n");
    String y = b.Replaced("\r\n", "\n").Replaced("\r", "\n");
    const bool dx = x.At(0) == '$';
    const bool dy = y.At(0) == '$';
    if (!dx && !dy) {
        if (!(flags & 2)) return x == y;
        const char bracket = x.At(0);
        return CanonicalComment(x, bracket) == CanonicalComment(y, bracket);
    }
    if (dx && dy) {
        if (!(flags & 4)) return x == y;
        return CanonicalDirective(x) == CanonicalDirective(y);
    }
    return false;
}

bool CompareTokens(const Token* firstA, const Token* lastA, const Token* firstB, const Token* lastB,
                   unsigned flags, CompareMismatch* mismatch)
{
    SetMismatch(mismatch, nullptr, nullptr);
    if (!firstA && !firstB) return true;
    if (!firstA || !firstB) {
        if (!(flags & 1)) {
            SetMismatch(mismatch, firstA, firstB);
            return false;
        }
        const Token* other = nullptr;
        if (AllComments(firstA ? firstA : firstB, firstA ? lastA : lastB, &other)) return true;
        SetMismatch(mismatch, firstA ? other : nullptr, firstB ? other : nullptr);
        return false;
    }
    const Token* a = firstA;
    const Token* b = firstB;
    if (flags & 1) {
        a = SkipComments(a, lastA);
        b = SkipComments(b, lastB);
    }
    for (;;) {
        const int ka = a->Kind();
        const int kb = b->Kind();
        bool equal;
        int stepA = 1;
        int stepB = 1;
        if (ka == kb || (IsCommentKind(ka) && IsCommentKind(kb))) {
            if (IsCommentKind(ka))
                equal = (flags & 1) || CompareComments(TextOf(a), TextOf(b), flags);
            else if (IsLiteralKind(ka))
                equal = EqualBytes(a, b);
            else if (IsIdentifierKind(ka))
                equal = std::strpbrk(TextOf(a).Text(), "`'\"[") ? EqualBytes(a, b) : EqualNoCase(a, b);
            else
                equal = EqualNoCase(a, b);
        } else if ((IsIdentifierKind(ka) && IsKeywordKind(kb)) ||
                   (IsKeywordKind(ka) && IsIdentifierKind(kb))) {
            equal = EqualNoCase(a, b);
        } else if (const int n = SpelledAs(kb, a, lastA)) {
            equal = true;
            stepA = n;
        } else if (const int m = SpelledAs(ka, b, lastB)) {
            equal = true;
            stepB = m;
        } else {
            equal = false;
        }
        if (!equal) {
            SetMismatch(mismatch, a, b);
            return false;
        }
        for (int i = 1; i < stepA && a != lastA; ++i)
            a = a->next;
        for (int i = 1; i < stepB && b != lastB; ++i)
            b = b->next;
        if (a == lastA || b == lastB) {
            // What is left on either side may only be comments, and only when they are ignored.
            const Token* restA = a == lastA ? nullptr : a->next;
            const Token* restB = b == lastB ? nullptr : b->next;
            const Token* other = nullptr;
            if (restA && (!(flags & 1) || !AllComments(restA, lastA, &other))) {
                SetMismatch(mismatch, other ? other : restA, b);
                return false;
            }
            if (restB && (!(flags & 1) || !AllComments(restB, lastB, &other))) {
                SetMismatch(mismatch, a, other ? other : restB);
                return false;
            }
            return true;
        }
        a = NextCompared(a, lastA, flags);
        b = NextCompared(b, lastB, flags);
        if (!a || !b) {
            SetMismatch(mismatch, a, b);
            return false;
        }
    }
}

bool CompareChunks(Chunk* x, Chunk* y, unsigned flags, CompareMismatch* mismatch)
{
    if (!x) return false;
    x->Parse(true);
    if (y) y->Parse(true);
    const Token* xf = x->FirstToken();
    const Token* yf = y ? y->FirstToken() : nullptr;
    if (xf && yf) return CompareTokens(xf, x->LastToken(), yf, y->LastToken(), flags, mismatch);
    if (!yf) return !xf || ((flags & 1) && AllComments(xf, x->LastToken(), nullptr));
    return (flags & 1) && AllComments(yf, y->LastToken(), nullptr);
}

bool CompareChunkWithText(Chunk* chunk, const char* text, unsigned flags)
{
    ChunkList* list = SplitOne(chunk, text);
    if (!list) return false;
    const bool equal = CompareChunks(chunk, list->GetFirstChunk(), flags);
    delete list;
    return equal;
}

// --- snippets ------------------------------------------------------------------------------------

Snippet::Snippet(Chunk* chunk, SyntaxNode* pattern, SyntaxNode* match)
    : ApiHandle(SnippetHandle), FChunk(chunk), FPattern(pattern), FMatch(match)
{
    if (match && match->firstToken) {
        FLine = match->firstToken->line;
        FColumn = match->firstToken->charColumn;
    }
}

int Snippet::Offset() const
{
    return FChunk && FChunk->List() ? FChunk->List()->LineColumnToOffset(FLine, FColumn) : 0;
}

const String& Snippet::GetText()
{
    FText = FMatch ? FMatch->GetSourceText() : String();
    return FText;
}

SnippetSearch::~SnippetSearch()
{
    ReleaseSnippets();
    delete FPatternList;
}

void SnippetSearch::ReleaseSnippets()
{
    for (Snippet* s = FFirst; s;) {
        Snippet* next = s->next;
        delete s;
        s = next;
    }
    FFirst = FLast = nullptr;
}

Snippet* SnippetSearch::SearchFrom(SyntaxNode* start, SyntaxNode* pattern)
{
    for (SyntaxNode* n = start; n; n = n->NextInPreorder()) {
        if (int(n->kind) != RPN_Stmt && int(n->kind) != RPN_DeclSet) continue;
        if (!CompareTokens(n->firstToken, n->lastToken, pattern->firstToken, pattern->lastToken, FFlags))
            continue;
        Snippet* s = new Snippet(FChunk, pattern, n);
        s->prev = FLast;
        if (FLast)
            FLast->next = s;
        else
            FFirst = s;
        FLast = s;
        return s;
    }
    return nullptr;
}

Snippet* SnippetSearch::FindFirst(const char* text, unsigned flags)
{
    if (!FChunk) return nullptr;
    FChunk->Parse(true);
    const SyntaxNode* root = FChunk->Root();
    if (!root) return nullptr;
    delete FPatternList;
    FPatternList = nullptr;
    ReleaseSnippets();
    ChunkList* list = SplitOne(FChunk, text);
    if (!list) return nullptr;
    Chunk* patternChunk = list->GetFirstChunk();
    patternChunk->Parse(true);
    const SyntaxNode* patternRoot = patternChunk->Root();
    SyntaxNode* pattern =
        patternRoot && patternRoot->firstChild ? patternRoot->firstChild->firstChild : nullptr;
    if (!pattern || !root->firstChild || !root->firstChild->firstChild) {
        delete list;
        return nullptr;
    }
    FFlags = flags;
    Snippet* found = SearchFrom(root->firstChild->firstChild, pattern);
    if (found)
        FPatternList = list;
    else
        delete list;
    return found;
}

Snippet* SnippetSearch::FindNext(Snippet* snippet)
{
    if (!snippet || !snippet->Match() || !snippet->Pattern()) return nullptr;
    return SearchFrom(snippet->Match()->NextInPreorder(), snippet->Pattern());
}

SnippetSearch& SnippetsOf(Chunk* chunk)
{
    return chunk->Snippets();
}

} // namespace dovek5
