// The grammar-rule validator of syntax trees: trees of the test language pass, a deliberately wrong
// tree is described, alternatives and operators over a table of our own.

#include "sqlparser/engine/TreeRuleValidator.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/NodeKinds.h"
#include "sqlparser/engine/SyntaxNode.h"
#include "tests/sqlparser/engine/EngineTestSupport.h"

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
