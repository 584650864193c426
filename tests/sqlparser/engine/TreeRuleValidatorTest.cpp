// The grammar-rule validator of syntax trees: trees of the test language pass, a deliberately wrong
// tree is described, alternatives and operators over a table of our own.

#include "sqlparser/engine/TreeRuleValidator.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/NodeKinds.h"
#include "sqlparser/engine/SyntaxNode.h"
#include "tests/sqlparser/engine/EngineTestSupport.h"
#include "tests/sqlparser/engine/HandBuiltTree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using namespace dovek5;
using namespace enginetest;
using ::testing::HasSubstr;

TEST(TreeRuleValidator, TreesOfTheTestLanguagePass)
{
    for (const char* text : {"CREATE TABLE s.t (a INT NOT NULL, b VARCHAR(3))", "DROP INDEX a, b",
                             "SELECT a, b FROM t", "-- only a comment"}) {
        SCOPED_TRACE(text);
        Script s = ParseFirst(text);
        ASSERT_NE(s.First()->Root(), nullptr);
        for (const SyntaxNode* n = s.First()->Root(); n; n = n->NextInPreorder())
            EXPECT_EQ(std::string(TreeRuleValidator::Instance().Validate(n).Text()), "") << n->GetKindName();
    }
}

TEST(TreeRuleValidator, AWrongTreeIsDescribed)
{
    Script s = ParseFirst("CREATE TABLE s.t (a INT)");
    Chunk* chunk = s.First();
    SyntaxNode* create = chunk->Root()->FindDescendant(RPN_CreateTable);
    ASSERT_NE(create, nullptr);
    SyntaxNode* name = create->FindChild(RPN_QName);
    ASSERT_NE(name, nullptr);
    name->SetKind(RPN_Expr); // the table name is gone
    EXPECT_EQ(std::string(TreeRuleValidator::Instance().Validate(create).Text()),
              "\n==> expecting count of child QName == 1");
    // The dump shows the findings after the node's line unless bit 8 is set.
    EXPECT_THAT(TreeDump(*chunk, 0x14), HasSubstr("==> expecting count of child QName == 1"));
    EXPECT_THAT(TreeDump(*chunk, 0x1C), ::testing::Not(HasSubstr("==>")));

    SyntaxNode* column = chunk->Root()->FindDescendant(RPN_ColumnSpec);
    ASSERT_NE(column, nullptr);
    column->FindChild(RPN_DataType)->SetKind(RPN_Unknown); // an ignored kind passes as a child
    EXPECT_EQ(std::string(TreeRuleValidator::Instance().Validate(column).Text()),
              "\n==> expecting count of child DataType == 1");
}

TEST(TreeRuleValidator, AlternativesCountsAndUncheckedNodes)
{
    // clang-format off
    const std::vector<int> table = {
        2, RPN_Todo, RPN_Unknown, RPN_NoCode, 0,
        RPN_Select, 10, RPN_Where, 0,                      // first alternative
        RPN_Select, 10, RPN_GroupBy, 21, 32, 201, 1005, 0, // second alternative
        RPN_Select, 4, RPN_SelectClause, 0,                // third: only select clauses
        47825103, 0, 0,
    };
    // clang-format on
    const TreeRuleValidator validator(table);
    Script s = ParseFirst("SELECT a FROM t");
    SyntaxNode* select = s.First()->Root()->FindDescendant(RPN_Select);
    ASSERT_NE(select, nullptr);
    // The third rule holds.
    EXPECT_EQ(std::string(validator.Validate(select).Text()), "");
    // Without it, the first two fail and are both described; a required child is also the only one
    // allowed.
    const std::vector<int> two(table.begin(), table.begin() + 17);
    std::vector<int> cut = two;
    cut.insert(cut.end(), {47825103, 0, 0});
    const TreeRuleValidator strict(cut);
    EXPECT_EQ(std::string(strict.Validate(select).Text()),
              "\n==> Select: child Where missing\n==> Select: invalid child SelectClause\n==> (3) OR:\n"
              "==> Select: child GroupBy missing\n==> expecting count of all children > 5\n"
              "==> Select: invalid child SelectClause");
    // Unchecked: null, an ignored kind, a kind without rules.
    EXPECT_EQ(std::string(strict.Validate(nullptr).Text()), "");
    SyntaxNode unknown(RPN_Unknown, s.First());
    EXPECT_EQ(std::string(strict.Validate(&unknown).Text()), "");
    SyntaxNode other(RPN_QName, s.First());
    EXPECT_EQ(std::string(strict.Validate(&other).Text()), "");
}

TEST(TreeRuleValidator, ValueCategoryOperators)
{
    // clang-format off
    const std::vector<int> table = {
        2, RPN_Todo, RPN_Unknown, RPN_NoCode, 0,
        RPN_Select, 17, RPN_Expr, 164, 165, 0,       // an Expr child must be plus or minus
        RPN_Where, 23, 40, 0,                        // an Expr child (through parentheses) must be equal
        RPN_Having, 15, 0,                           // no category
        RPN_GroupBy, 11, 164, 165, 0,                // plus or minus
        RPN_OrderByClause, 24, 250, 0,               // anything but q_except
        RPN_QName, 22, RPN_Expr, 204, 0,             // an Expr parent must be qname
        RPN_Column, 25, RPN_Expr, 250, 0,            // an Expr parent must not be q_except
        RPN_Size, 12, 0x200000, 0,                   // bits required
        RPN_Scale, 17, 0,                            // a rule error: no node kind
        47825103, 0, 0,
    };
    // clang-format on
    const TreeRuleValidator validator(table);
    const D plus = T(RPT_PlusSign, "+");
    D having = N(RPN_Having, {I("h")});
    having.expr = 164;
    D groupBy = N(RPN_GroupBy, {I("g")});
    groupBy.expr = 161;
    D orderBy = N(RPN_OrderByClause, {I("o")});
    orderBy.expr = 250;
    struct Case {
        const char* name;
        D tree; // the node validated is the tree's top node
        const char* findings;
    };
    const std::vector<Case> cases = {
        {"17 holds", N(RPN_Select, {E(164, {I("a"), plus, I("b")})}), ""},
        {"17 without such a child", N(RPN_Select, {I("a")}), ""},
        {"17 fails", N(RPN_Select, {E(161, {I("a")})}),
         "\n==> Select does not have child Expr with valid catname"},
        {"23 through parentheses",
         N(RPN_Where, {E(35, {T(RPT_LeftParen, "("), E(40, {I("a")}), T(RPT_RightParen, ")")})}), ""},
        {"23 fails", N(RPN_Where, {E(41, {I("a")})}),
         "\n==> Where does not have child RPN_Expr, optionally within parens, with valid catname"},
        {"15 fails", having, "\n==> Having: may not have a category"},
        {"11 fails", groupBy, "\n==> GroupBy: invalid catname 'mul'"},
        {"11 without a value", N(RPN_GroupBy, {I("g")}), "\n==> GroupBy: has no category"},
        {"24 fails", orderBy, "\n==> OrderByClause: not allowed catname 'q_except'"},
        {"12 without a value", N(RPN_Size, {I("s")}),
         "\n==> Size: has no category, expecting catbits '0x00200000'"},
        {"rule error", N(RPN_Scale, {I("s")}),
         "\n==> Scale: RULE ERROR: should have a RPN_ value followed by a serie of allowed catname values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Built b = Build(c.tree);
        EXPECT_EQ(std::string(validator.Validate(b.chunk->Root()->firstChild).Text()), c.findings);
    }
    // 22 and 25 look at the parent.
    Built parentOk = Build(E(204, {N(RPN_QName, {I("q")}), N(RPN_Column, {I("c")})}));
    EXPECT_EQ(std::string(validator.Validate(parentOk.chunk->Root()->firstChild->firstChild).Text()), "");
    EXPECT_EQ(std::string(validator.Validate(parentOk.chunk->Root()->firstChild->lastChild).Text()), "");
    Built parentBad = Build(E(250, {N(RPN_QName, {I("q")}), N(RPN_Column, {I("c")})}));
    EXPECT_EQ(std::string(validator.Validate(parentBad.chunk->Root()->firstChild->firstChild).Text()),
              "\n==> QName does not have parent Expr with valid catname");
    EXPECT_EQ(std::string(validator.Validate(parentBad.chunk->Root()->firstChild->lastChild).Text()),
              "\n==> Column has a parent Expr with an invalid catname");
}
