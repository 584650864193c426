#pragma once
// Syntax trees built by hand for tests: every token of the tree is a word of one script text (so node
// texts and positions are real), expression nodes carry an expression kind, and marked nodes get a
// post-parse check queued.

#include "sqlparser/engine/NodeKinds.h"
#include "tests/sqlparser/engine/EngineTestSupport.h"

#include <string>
#include <utility>
#include <vector>

namespace enginetest {

// A node of a tree to build: a token (text set) or a node with children; check queues a check on it.
struct D {
    int kind = 0;
    std::string text;
    int expr = 0;
    std::vector<D> kids;
    int check = 0;
};

D T(int kind, const char* text);
D I(const char* text); // an identifier
D N(int kind, std::vector<D> kids);
D E(int exprKind, std::vector<D> kids); // an expression of a kind
D Lit(const char* text);                // a string literal expression
D Q(int check, D d);                    // d with a check queued on it

struct Built {
    Script script;
    dovek5::Chunk* chunk = nullptr;
    std::vector<std::pair<int, dovek5::SyntaxNode*>> checks;
};

// The tree under a chunk root; the checks are queued in document order.
Built Build(const D& tree);

} // namespace enginetest
