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
};

struct VersionFactList;

// Appends the facts of one list to another; the second list is left empty.
void AppendVersionFacts(VersionFactList& to, VersionFactList& from);

} // namespace dovek5
