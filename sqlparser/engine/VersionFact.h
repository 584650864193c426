#pragma once
// What a grammar knows about the versions of a construct, attached to its syntax node: from which
// version it works although undocumented, from which it is supported, from which it is deprecated
// and what to use instead, with a description and the span of nodes it covers. Facts live in their
// chunk's heap; their texts come from that heap too.

#include "sqlparser/Dovekbase/String.h"

namespace dovek5 {

class Chunk;
class SyntaxNode;

struct VersionFact {
    virtual ~VersionFact() = default;

    VersionFact* prev = nullptr;
    VersionFact* next = nullptr;
    Chunk* chunk = nullptr;
    int undocCode = 0;
    int supportCode = 0;
    int deprCode = 0;
    String undoc;
    String support;
    String depr;
    String action;
    String txt;
    SyntaxNode* firstNode = nullptr;
    SyntaxNode* lastNode = nullptr;

    // 'support="8.1.5", txt="X", RPN_AlterIndex': the texts that are set (txt always), then the
    // kinds of the span's nodes.
    String GetText() const;
};

// Attaching facts to a node (nothing without a chunk). The fact goes to the node's list; its span is
// the node itself (a temp or list node: its first to last child), or the nodes given.
void AddVersionFact(SyntaxNode* node, const char* undoc, const char* support, const char* depr,
                    const char* action, const char* txt);
void AddVersionFactSpan(SyntaxNode* node, const char* undoc, const char* support, const char* depr,
                        const char* action, SyntaxNode* spanFirst, SyntaxNode* spanLast, const char* txt);
// The same with version codes, turned into texts with the node's language.
void AddVersionFactCodes(SyntaxNode* node, int undocCode, int supportCode, int deprCode, const char* action,
                         const char* txt);
void AddVersionFactCodesSpan(SyntaxNode* node, int undocCode, int supportCode, int deprCode,
                             const char* action, SyntaxNode* spanFirst, SyntaxNode* spanLast,
                             const char* txt);

// For the tree dump: per fact a line break, depth + 1 pairs of blanks and "<text>".
String GetVersionFactsText(const SyntaxNode& node, int depth);
// Raises the minimum version of every token a fact's span covers to the fact's support version, for
// the node and every node below it.
void PropagateVersionsToTokens(SyntaxNode* node);

// The text of a version code in a language ("" when it has none).
String VersionText(int code, int languageId);
// Whether a target version text is accepted for a language.
bool IsKnownTargetVersion(const char* text, int languageId);

struct VersionFactList;

// Appends the facts of one list to another; the second list is left empty.
void AppendVersionFacts(VersionFactList& to, VersionFactList& from);

} // namespace dovek5
