#pragma once
// A node of a chunk's syntax tree. Inner nodes own an ordered, doubly linked list of children; token
// nodes stand for one token each. Every node covers a run of tokens of its chunk (first token to last
// token), kept up to date by the linking operations. Nodes live in their chunk's heap and die with it;
// temp and list nodes (RPN_temp_node, RPN_list_node) are absorbed by the node they are added to and
// go to the chunk's free-node list for reuse.

#include "sqlparser/Dovekbase/String.h"

#include <cstdint>
#include <initializer_list>

namespace dovek5 {

class Chunk;
class Message;
class NodeValue;
class StringSink;
class Token;
struct SemanticValue;
struct VersionFact;

// The version facts attached to a node (first and last of a doubly linked list).
struct VersionFactList {
    VersionFact* first = nullptr;
    VersionFact* last = nullptr;
};

class SyntaxNode {
public:
    // Every constructor clears links, tokens, value, facts, extension, template values and chunk.
    SyntaxNode(int kind, Chunk* chunk);
    // A token node: kind and tokens from the token, whose node it becomes.
    SyntaxNode(Token* token, Chunk* chunk);
    // A shallow copy: kind, tokens, parent, facts, value and chunk; no siblings, no children.
    SyntaxNode(const SyntaxNode& other);
    SyntaxNode& operator=(const SyntaxNode&) = delete;
    virtual ~SyntaxNode() = default;

    // A node of the kind in the chunk's heap whose children are the nodes of the values, added in
    // order; values without a node are skipped.
    static SyntaxNode* Make(Chunk* chunk, int kind);
    static SyntaxNode* Make(Chunk* chunk, int kind, std::initializer_list<SemanticValue*> values);

    // --- children ------------------------------------------------------------------------------
    // The core linking rule: token nodes are linked, empty nonterminals dropped, temp and list nodes
    // absorbed (their children take their place), anything else linked.
    void AddChild(SyntaxNode* child, bool atFront = false);
    void AdoptValue(SemanticValue* value, bool atFront = false);
    virtual void LinkFirstChild(SyntaxNode* child);
    virtual void LinkLastChild(SyntaxNode* child);
    void AdoptChildrenOf(SyntaxNode* other);
    void DissolveIntoParent(bool atFront);
    void ClearChildrenAndTokens();
    void ResetForReuse();

    // --- search --------------------------------------------------------------------------------
    SyntaxNode* FindChild(int kind) const;
    int CountChildrenOfKind(int kind) const;
    int ChildCount() const;
    bool ChildKindAt(int n, int kind) const;
    SyntaxNode* FindInParent(int kind) const;
    SyntaxNode* FindDescendant(int kind) const;
    SyntaxNode* FindFromHere(int kind, int valueKind) const;
    SyntaxNode* FindDescendantToDepth(int kind, int valueKind, int depth) const;
    SyntaxNode* FindShallowest(int kind, int valueKind, int maxDepth) const;
    SyntaxNode* FindDescendantEither(int kind1, int vk1, int kind2, int vk2, int stopKind, int depth) const;
    SyntaxNode* FindShallowestEither(int kind1, int vk1, int kind2, int vk2, int stopKind) const;
    SyntaxNode* FindChildEither(int kind1, int kind2) const;
    SyntaxNode* FindAncestor(int kind) const;
    SyntaxNode* FindAncestor4(int k1, int k2, int k3, int k4) const;
    SyntaxNode* FindAncestor8(int k1, int k2, int k3, int k4, int k5, int k6, int k7, int k8) const;
    bool Matches(int kind, int valueKind) const;
    bool ExprKindIs(int valueKind) const;
    bool IsGhost() const;
    // (star flag, count) of the children of a kind; see the select-item rule.
    int CountChildrenAndStar(int kind, bool& star) const;
    int DepthBelowChunk() const;

    // --- traversal -----------------------------------------------------------------------------
    SyntaxNode* NextInPreorder() const;
    SyntaxNode* PrevInPreorder() const;
    SyntaxNode* NextSiblingOrUp(int& depth) const;
    SyntaxNode* DescendFirst(int& depth) const;

    // --- positions (from the tokens) -----------------------------------------------------------
    int GetLine() const;
    int GetColumn() const;
    int GetOffset() const;
    int GetEndOffset() const;
    int GetCharLength() const;
    int GetCharLengthWithComments() const;
    // The first token's text and the byte length up to the end of the last token's text.
    const char* GetTextSpan(unsigned& length) const;

    // --- text ----------------------------------------------------------------------------------
    String GetSourceText() const;
    String GetText() const;
    String GetIdentifierText(bool unquote) const;
    const char* GetKindName() const;
    String GetKindShortName(bool upper) const;

    // --- kind edits ----------------------------------------------------------------------------
    void SetKind(int kind) { this->kind = kind; }
    void SetKindAndToken(int kind);
    void ReplaceKindInSubtree(int from, int to);
    void ReplaceKindBelow(int from, int to, int anchor, bool active);
    void KeywordsToIdentifiers();

    // --- values, facts, chunk services ---------------------------------------------------------
    void AttachValue(NodeValue* v);
    void DetachValue() { value = nullptr; }
    virtual int GetLanguageId() const;
    uint32_t GetLanguageExtensions() const;
    void AddMessage(Message* m);
    void QueueCheck(int checkId);

    static bool TokenTextEqualsNoCase(const Token* token, const char* text);

    // The indented dump of the subtree; flag bits 0x20 addresses, 0x10 no values, 8 no rule findings,
    // 4 no version facts.
    void Dump(StringSink& out, int depth, bool showText, int flags) const;

    SyntaxNode* prevSibling = nullptr;
    SyntaxNode* nextSibling = nullptr;
    uint32_t kind = 0;
    Token* firstToken = nullptr;
    Token* lastToken = nullptr;
    SyntaxNode* parent = nullptr;
    SyntaxNode* firstChild = nullptr;
    SyntaxNode* lastChild = nullptr;
    SyntaxNode* nextFree = nullptr;
    void* extension = nullptr;
    VersionFactList* versionFacts = nullptr;
    uint8_t templateValue1 = 0;
    uint8_t templateValue2 = 0;
    NodeValue* value = nullptr;
    Chunk* chunk = nullptr;

private:
    void AbsorbTemp(SyntaxNode* temp, bool atFront);
    void MergeValueFrom(SyntaxNode* other);
    void AppendFactsFrom(SyntaxNode* other);
};

// The dump of a node's version facts and rule findings, supplied by the parts that own them.
struct SyntaxNodeDumpHooks {
    void (*versionFacts)(const SyntaxNode& node, StringSink& out, int depth) = nullptr;
    void (*ruleFindings)(const SyntaxNode& node, StringSink& out) = nullptr;
};
SyntaxNodeDumpHooks& DumpHooks();

} // namespace dovek5
