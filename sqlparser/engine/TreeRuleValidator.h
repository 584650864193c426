#pragma once
// A small grammar of syntax trees: rules per node kind (allowed and required children, parent and
// ancestors, child counts, languages) and a validator that describes every way a node breaks the
// rules of its kind. Diagnostic only: it serves the tree dump and never changes a tree. Rules exist
// for the kinds the grammars build so far; value-category operators (11 to 13, 15, 17, 22 to 25) are
// read but check nothing yet.

#include "sqlparser/Dovekbase/String.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace dovek5 {

class SyntaxNode;
class StringSink;

class TreeRuleValidator {
public:
    static TreeRuleValidator& Instance();

    // "" when the node is valid or unchecked (null, ignored kind, no rule); otherwise the findings,
    // each line led by "==> ".
    String Validate(const SyntaxNode* node) const;

    // A validator over another table (tests); the table has the same layout as the built-in one.
    explicit TreeRuleValidator(const std::vector<int>& table);

private:
    bool Ignored(int kind) const;
    String EvaluateRule(const SyntaxNode* node, std::size_t at, unsigned& errors) const;

    std::vector<int> FTable;
    std::vector<int> FIgnored;
    std::unordered_map<int, std::vector<std::size_t>> FIndex; // kind -> positions of its rules' groups
};

// The validator's findings for the tree dump.
void DumpTreeRuleFindings(const SyntaxNode& node, StringSink& out);

} // namespace dovek5
