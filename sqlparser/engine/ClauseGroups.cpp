#include "sqlparser/engine/ClauseGroups.h"

#include "sqlparser/Dovekbase/Token.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkHeap.h"
#include "sqlparser/engine/Environment.h"
#include "sqlparser/engine/Message.h"
#include "sqlparser/engine/NodeKinds.h"
#include "sqlparser/engine/SyntaxNode.h"

#include <string>
#include <vector>

namespace dovek5 {

struct ClauseRecord {
    virtual ~ClauseRecord() = default;
    ClauseRecord* next = nullptr;
    ClauseRecord* prev = nullptr;
    int item = 0;
    const Token* first = nullptr;
    const Token* last = nullptr;
};

struct ClauseGroup {
    int id = 0;
    ClauseRecord* first = nullptr;
    ClauseRecord* last = nullptr;
    ClauseGroup* next = nullptr;
};

namespace {

ClauseGroup* FindGroup(const Chunk& chunk, int id)
{
    for (ClauseGroup* g = chunk.ClauseGroupList(); g; g = g->next)
        if (g->id == id) return g;
    return nullptr;
}

bool HasItem(const ClauseGroup* g, int item)
{
    for (const ClauseRecord* r = g ? g->first : nullptr; r; r = r->next)
        if (r->item == item) return true;
    return false;
}

void Unlink(ClauseGroup& g, ClauseRecord* r)
{
    (r->prev ? r->prev->next : g.first) = r->next;
    (r->next ? r->next->prev : g.last) = r->prev;
    r->next = r->prev = nullptr;
}

bool IsSingleKeyword(const ClauseRecord& r)
{
    return r.first && r.first == r.last && IsKeywordKind(r.first->Kind());
}

std::string ClauseTokenText(const Token* t)
{
    return t && t->text ? std::string(t->text, size_t(t->textLength)) : std::string();
}

void ReportRepeat(Chunk& chunk, const ClauseRecord& earlier, const ClauseRecord& later)
{
    const std::string line = std::to_string(earlier.first ? earlier.first->line : 0);
    const std::string column = std::to_string(earlier.first ? earlier.first->charColumn : 0);
    Message* m;
    if (IsSingleKeyword(earlier) && IsSingleKeyword(later)) {
        const std::string e = ClauseTokenText(earlier.first), l = ClauseTokenText(later.first);
        if (String(e.c_str()).EqualsIgnoreCase(l.c_str()))
            m = new Message(Message::Error, later.first, later.first, 101,
                            {l.c_str(), line.c_str(), column.c_str()});
        else
            m = new Message(Message::Error, later.first, later.first, 102,
                            {l.c_str(), e.c_str(), line.c_str(), column.c_str()});
    } else {
        m = new Message(Message::Error, later.first, later.first, 504, {line.c_str(), column.c_str()});
    }
    chunk.AddMessage(m);
}

} // namespace

namespace ClauseGroups {

void Register(Chunk& chunk, int item, int groupId, const SyntaxNode* node)
{
    if (node) RegisterTokens(chunk, item, groupId, node->firstToken, node->lastToken);
}

void RegisterTokens(Chunk& chunk, int item, int groupId, const Token* first, const Token* last)
{
    if (!first || !last) return;
    ClauseGroup* g = FindGroup(chunk, groupId);
    if (!g) {
        g = new ClauseGroup;
        g->id = groupId;
        g->next = chunk.ClauseGroupList();
        chunk.SetClauseGroupList(g);
    }
    ClauseRecord* r = ChunkNew<ClauseRecord>(&chunk);
    if (!r) return;
    r->item = item;
    r->first = first;
    r->last = last;
    r->prev = g->last;
    (g->last ? g->last->next : g->first) = r;
    g->last = r;
}

void Require(Chunk& chunk, int item, const char* text, const SyntaxNode* node, int groupId)
{
    if (HasItem(FindGroup(chunk, groupId), item)) return;
    chunk.AddMessage(new Message(Message::Error, node ? node->firstToken : nullptr,
                                 node ? node->lastToken : nullptr, 105, {text ? text : ""}));
}

void Forbid(Chunk& chunk, int item, const char* text, const SyntaxNode* node, int groupId)
{
    if (!HasItem(FindGroup(chunk, groupId), item)) return;
    chunk.AddMessage(new Message(Message::Error, node ? node->firstToken : nullptr,
                                 node ? node->lastToken : nullptr, 103, {text ? text : ""}));
}

void Evaluate(Chunk& chunk, int groupId, const SyntaxNode* spanNode)
{
    ClauseGroup* g = FindGroup(chunk, groupId);
    if (!g || !spanNode || !spanNode->firstToken || !spanNode->lastToken) return;
    const int from = spanNode->firstToken->charOffset, to = spanNode->lastToken->charOffset;
    std::vector<ClauseRecord*> inside;
    for (ClauseRecord* r = g->first; r;) {
        ClauseRecord* next = r->next;
        if (r->first && r->last && r->first->charOffset >= from && r->last->charOffset <= to) {
            Unlink(*g, r);
            inside.push_back(r);
        }
        r = next;
    }
    std::vector<const ClauseRecord*> walked;
    for (const ClauseRecord* r : inside) {
        if (r->item >= 2000) continue;
        for (const ClauseRecord* e : walked)
            if (e->item == r->item) {
                ReportRepeat(chunk, *e, *r);
                break;
            }
        walked.push_back(r);
    }
    // The records stay in the chunk heap until it is released; nothing refers to them any more.
}

void EvaluateOwnGroup(Chunk& chunk, const SyntaxNode* node)
{
    if (node) Evaluate(chunk, int(node->kind), node);
}

void ReportUnconsumed(Chunk& chunk)
{
    if (!Environment::IsTestMode()) return;
    for (ClauseGroup* g = chunk.ClauseGroupList(); g; g = g->next)
        if (g->first)
            chunk.AddMessage(new Message(Message::Test, g->first->first, g->first->last, 1114,
                                         {std::to_string(g->id).c_str()}));
}

int RecordCount(const Chunk& chunk, int groupId)
{
    int n = 0;
    const ClauseGroup* g = FindGroup(chunk, groupId);
    for (const ClauseRecord* r = g ? g->first : nullptr; r; r = r->next)
        ++n;
    return n;
}

void Clear(Chunk& chunk)
{
    for (ClauseGroup* g = chunk.ClauseGroupList(); g;) {
        ClauseGroup* next = g->next;
        delete g;
        g = next;
    }
    chunk.SetClauseGroupList(nullptr);
}

} // namespace ClauseGroups

} // namespace dovek5
