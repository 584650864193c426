// Post-parse semantic checks over hand-built trees: each case builds a tree whose tokens are the words
// of one script text, queues a check on a marked node, runs the queue and compares the messages
// (number, severity, text and the span's text).

#include "sqlparser/engine/PostParseChecks.h"
#include "sqlparser/Dovekbase/Token.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkHeap.h"
#include "sqlparser/engine/Message.h"
#include "sqlparser/engine/NodeKinds.h"
#include "sqlparser/engine/NodeValue.h"
#include "sqlparser/engine/SyntaxNode.h"
#include "tests/sqlparser/engine/EngineTestSupport.h"
#include "tests/sqlparser/engine/HandBuiltTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dovek5;
using namespace enginetest;

namespace {

std::vector<std::string> RunChecks(Built& b)
{
    b.chunk->RunQueuedChecks();
    b.chunk->RebuildMergedMessages();
    std::vector<std::string> out;
    for (Message* m = b.chunk->FirstMergedMessage(); m; m = m->publishedNext)
        out.push_back(std::to_string(m->Number()) + " " + std::to_string(m->Severity()) + " " +
                      m->GetBody().Text() + " [" + m->FoundText().Text() + "]");
    return out;
}

std::vector<D> Items(int kind, int count, const char* word = "x")
{
    std::vector<D> items;
    for (int i = 0; i < count; ++i)
        items.push_back(N(kind, {I(word)}));
    return items;
}
D SelectList(int count, bool star = false)
{
    std::vector<D> items = Items(RPN_SelectItem, count);
    if (star) items.push_back(N(RPN_SelectItem, {E(1, {N(RPN_QName, {I("*")})})}));
    return N(RPN_SelectList, items);
}
D ColumnList(int count)
{
    return N(RPN_ColumnList, Items(RPN_Column, count, "c"));
}
D ExprList(int count)
{
    std::vector<D> items;
    for (int i = 0; i < count; ++i)
        items.push_back(E(1, {T(RPT_IntegerLiteral, "1")}));
    return E(226, items);
}
D Column(const char* name, std::vector<D> type)
{
    std::vector<D> kids = {N(RPN_QName, {I(name)})};
    if (!type.empty()) kids.push_back(N(RPN_DataType, type));
    return N(RPN_ColumnSpec, kids);
}
D Initialized(const char* type, const char* size, std::vector<D> value)
{
    return N(RPN_VariableDecl,
             {N(RPN_QName, {I("v")}),
              N(RPN_DataType, {N(RPN_QName, {I(type)}), N(RPN_Size, {T(RPT_IntegerLiteral, size)})}),
              N(RPN_Default, {T(RPT_Colon, ":="), E(1, value)})});
}

struct CheckCase {
    const char* name;
    D tree;
    std::vector<std::string> messages;
};

} // namespace

TEST(PostParseChecks, TableOfHandBuiltTrees)
{
    const D concat = T(RPT_Identifier_, "||");
    // clang-format off
    const std::vector<CheckCase> cases = {
        {"3: no size for the type", Q(3, Column("a", {I("INTEGER"), N(RPN_Size, {T(RPT_IntegerLiteral, "5")})})),
         {"627 1 A size is not supported in datatype 'INTEGER 5' for table column [a INTEGER 5]"}},
        {"3: CONSTRAINT with a type it cannot have", Q(3, Column("constraint", {I("BLOB")})),
         {"628 1 Data type 'blob' is not allowed with a column named 'CONSTRAINT' [constraint BLOB]"}},
        {"3: CONSTRAINT with an allowed type", Q(3, Column("constraint", {I("VARCHAR2")})), {}},
        {"3: CONSTRAINT without type", N(RPN_RelationalProperties, {Q(3, Column("Constraints", {}))}),
         {"629 1 Data type must be specified for the column called 'CONSTRAINT' [Constraints]"}},
        {"3: CONSTRAINT without type in CREATE TABLE AS",
         N(RPN_CreateTable, {N(RPN_RelationalProperties, {Q(3, Column("constraint", {}))}),
                             N(RPN_CreateAs, {I("AS")})}), {}},
        {"7: COMPRESS twice is a warning at the second",
         N(RPN_RelationalProperties, {Q(7, N(RPN_CompressionClause, {I("COMPRESS")})), N(RPN_LoggingClause, {I("LOGGING")}),
                                      N(RPN_CompressionClause, {I("NOCOMPRESS")})}),
         {"675 2 (NO)COMPRESS was specified more than once [NOCOMPRESS]"}},
        {"7: PARALLEL twice is an error",
         N(RPN_RelationalProperties, {Q(7, N(RPN_ParallelClause, {I("PARALLEL")})), N(RPN_ParallelClause, {I("NOPARALLEL")})}),
         {"675 1 PARALLEL was specified more than once [NOPARALLEL]"}},
        {"7: LOGGING and NOLOGGING",
         N(RPN_RelationalProperties, {Q(7, N(RPN_LoggingClause, {I("LOGGING")})), N(RPN_LoggingClause, {I("NOLOGGING")})}),
         {"674 1 Specifying both LOGGING and NOLOGGING is invalid [NOLOGGING]"}},
        {"7: a physical attribute of the same kind twice",
         N(RPN_RelationalProperties, {Q(7, N(RPN_PhysicalAttribute, {N(RPN_Size, {I("pctfree"), T(RPT_IntegerLiteral, "10")})})),
                                      N(RPN_PhysicalAttribute, {N(RPN_Scale, {I("initrans")})}),
                                      N(RPN_PhysicalAttribute, {N(RPN_Size, {I("pctfree"), T(RPT_IntegerLiteral, "20")})})}),
         {"616 1 The PCTFREE option is specified more than once [pctfree 20]"}},
        {"16: a wrapped unit of 8 characters", Q(16, N(RPN_Wrapped, {I("abcdefgh")})), {"606 2 Invalid wrapped unit [abcdefgh]"}},
        {"16: 9 characters", Q(16, N(RPN_Wrapped, {I("abcdefghi")})), {}},
        {"19: a concatenation longer than the size",
         Q(19, Initialized("VARCHAR2", "3", {Lit("'ab'"), concat, Lit("'cd'")})),
         {"639 1 The string initializer is too long [VARCHAR2 3]"}},
        {"19: a doubled quote counts once", Q(19, Initialized("VARCHAR2", "3", {Lit("'a''b'")})), {}},
        {"19: chr() counts one", Q(19, Initialized("char", "2", {E(205, {N(RPN_QName, {I("CHR")}), N(RPN_ParamList, {T(RPT_IntegerLiteral, "10")})}), concat, Lit("'ab'")})),
         {"639 1 The string initializer is too long [char 2]"}},
        {"19: an N literal counts its value", Q(19, Initialized("NVARCHAR2", "2", {Lit("N'ab'")})), {}},
        {"19: zero size", Q(19, Initialized("VARCHAR2", "0", {Lit("''")})), {"638 1 This variable has a zero size [VARCHAR2 0]"}},
        {"19: not a string type", Q(19, Initialized("NUMBER", "1", {Lit("'abc'")})), {}},
        {"20: END label differs",
         N(RPN_FunctionBody, {N(RPN_QName, {I("s"), T(RPT_Dot, "."), I("f")}), Q(20, N(RPN_EndLabel, {I("g")}))}),
         {"636 1 The END label 'G' must match the routine name 'F' [g]"}},
        {"20: unquoted label in upper case matches",
         N(RPN_FunctionBody, {N(RPN_QName, {I("f")}), Q(20, N(RPN_EndLabel, {I("F")}))}), {}},
        {"20: a quoted label is compared as written",
         N(RPN_ProcedureBody, {N(RPN_QName, {I("f")}), Q(20, N(RPN_EndLabel, {I("\"f\"")}))}),
         {"636 1 The END label 'f' must match the routine name 'F' [\"f\"]"}},
        {"46: ORDER BY twice",
         N(RPN_Select, {N(RPN_SelectClause, {I("SELECT")}), N(RPN_OrderByClause, {I("ORDER"), I("BY"), I("a")}),
                        Q(46, N(RPN_Where, {I("WHERE")})), N(RPN_OrderByClause, {I("order"), I("by"), I("b")}),
                        N(RPN_Having, {I("having")})}),
         {"675 1 ORDER BY clause was specified more than once [order by b]"}},
        {"46: nothing before X", N(RPN_Select, {Q(46, N(RPN_Where, {I("WHERE")})), N(RPN_Where, {I("WHERE")})}), {}},
        {"47: no select item", Q(47, N(RPN_Select, {I("SELECT")})), {"611 1 This query does not return a single value [SELECT]"}},
        {"47: two select items", Q(47, N(RPN_Select, {N(RPN_SelectItem, {I("a")}), N(RPN_SelectItem, {I("b")})})),
         {"611 1 This query does not return a single value [a b]"}},
        {"47: one select item", Q(47, N(RPN_Select, {N(RPN_SelectItem, {I("a")})})), {}},
        {"58: 9 predicates", Q(58, N(RPN_XP_PredicateList, Items(RPN_XP_Predicate, 9, "p"))), {}},
        {"58: 10 predicates", Q(58, N(RPN_XP_PredicateList, Items(RPN_XP_Predicate, 10, "p"))),
         {"641 1 No more than 9 predicates are supported. Consider splitting the step into two steps: "
          "/[ ][ ]...[ ]/self::*[ ][ ]...[ ]/  [p p p p p p p p p p]"}},
        {"61: duplicate WHEN values",
         Q(61, N(RPN_Case, {N(RPN_CaseWhen, {I("WHEN"), E(1, {T(RPT_IntegerLiteral, "1")})}),
                            N(RPN_CaseWhen, {I("WHEN"), E(1, {T(RPT_StringLiteral, "'A'")})}),
                            N(RPN_CaseWhen, {I("WHEN"), E(1, {T(RPT_StringLiteral, "'a'")})}),
                            N(RPN_CaseWhen, {I("when"), E(1, {T(RPT_IntegerLiteral, "1")})})})),
         {"668 2 Duplicate case entry found: 1 [when 1]"}},
        {"61: other nodes", Q(61, N(RPN_Select, {N(RPN_CaseWhen, {E(1, {I("a")})}), N(RPN_CaseWhen, {E(1, {I("a")})})})), {}},
        {"2: AUTHID in a nested unit",
         N(RPN_PackageBody, {N(RPN_ProcedureBody, {Q(2, N(RPN_Unknown, {I("AUTHID")}))})}),
         {"615 1 AUTHID can only be used in a top level program unit [AUTHID]"}},
        {"2: AUTHID at the top", N(RPN_ProcedureBody, {Q(2, N(RPN_Unknown, {I("AUTHID")}))}), {}},
        {"15: EXIT outside a loop", N(RPN_Block, {Q(15, N(RPN_Unknown, {I("EXIT")}))}),
         {"670 1 An EXIT statement can only be used inside a LOOP/WHILE statement [EXIT]"}},
        {"24: nested UPDATE", N(RPN_Update, {N(RPN_Select, {Q(24, N(RPN_Unknown, {I("INSERT")}))})}),
         {"620 1 Nested INSERT, UPDATE, DELETE or MERGE statement is not allowed in a SELECT statement that is not "
          "the immediate source of rows for an INSERT statement [INSERT]"}},
        {"24: the source of an INSERT", N(RPN_Update, {N(RPN_Insert, {Q(24, N(RPN_Unknown, {I("INSERT")}))})}), {}},
        {"33: privileges for a table",
         N(RPN_Grant, {Q(33, N(RPN_Unknown, {I("ON")})),
                       N(RPN_GrantPrivilegeList, {N(RPN_GrantPrivilege, {T(RPT_SELECT, "SELECT")}),
                                                  N(RPN_GrantPrivilege, {T(RPT_USAGE, "USAGE")}),
                                                  N(RPN_GrantPrivilege, {T(RPT_EXECUTE, "EXECUTE")})})}),
         {"642 1 Invalid privilege type(s) USAGE, EXECUTE for table [ON]"}},
        {"60: a parameter name twice",
         Q(60, N(RPN_ParamList, {N(RPN_ParamDeclItem, {N(RPN_QName, {I("p")}), I("INT")}),
                                 N(RPN_ParamDeclItem, {N(RPN_QName, {I("q")})}),
                                 N(RPN_ParamDeclItem, {N(RPN_QName, {I("p")}), I("TEXT")})})),
         {"667 1 Duplicate parameter name found: p (p TEXT) [p TEXT]"}},
        {"55 and 150 have no rule", N(RPN_Select, {Q(55, N(RPN_Where, {I("a")})), Q(150, N(RPN_Where, {I("b")}))}), {}},
        // item counts
        {"103: fewer select items than aliases",
         N(RPN_CreateView, {E(233, {SelectList(2)}), Q(103, ColumnList(3))}),
         {"680 2 The number of items in the alias-list and query does not match [c c c]"}},
        {"103: SELECT * with three aliases", N(RPN_CreateView, {E(233, {SelectList(0, true)}), Q(103, ColumnList(3))}), {}},
        {"103: a star and more items than aliases", N(RPN_CreateView, {E(233, {SelectList(3, true)}), Q(103, ColumnList(2))}),
         {"680 2 The number of items in the alias-list and query does not match [c c]"}},
        {"101: a star on both sides", N(RPN_Unknown, {SelectList(1, true), I("UNION"), Q(101, SelectList(3, true))}), {}},
        {"101: rows of different length", N(RPN_Unknown, {SelectList(2), I("UNION"), Q(101, ExprList(3))}),
         {"684 2 The number or items in the all parts of CONNECTED query does not match [1 1 1]"}},
        {"105: INTO and VALUES", N(RPN_Insert, {Q(105, ColumnList(2)), N(RPN_Unknown, {ExprList(3)})}),
         {"682 2 The number of items in the INTO and VALUES clauses does not match [c c]"}},
        {"105: equal counts", N(RPN_Insert, {Q(105, ColumnList(3)), N(RPN_Unknown, {ExprList(3)})}), {}},
        {"105: the other side is missing", N(RPN_Insert, {Q(105, ColumnList(3))}), {}},
        {"109: SET lists", N(RPN_Update, {N(RPN_Lhs, {N(RPN_QName, {I("a")}), N(RPN_QName, {I("b")})}), I("="), Q(109, ExprList(1))}),
         {"683 2 The number of items in the right and left sides of the SET statement does not match [1]"}},
        {"115: the parent's column specs", N(RPN_RelationalProperties, {Column("a", {}), Q(115, SelectList(2))}),
         {"680 2 The number of items in the alias-list and query does not match [x x]"}},
        {"117: INTO list", Q(117, N(RPN_Select, {SelectList(2), N(RPN_IntoListClause, {N(RPN_QName, {I("v")})})})),
         {"687 2 The number or items in the select list and INTO clause are not match [x x v]"}},
        {"120: the search stops at a parameter list",
         N(RPN_Insert, {Q(120, N(RPN_Unknown, {N(RPN_ParamList, {ColumnList(2)})})), ExprList(3)}), {}},
        {"119: without the stop kind",
         N(RPN_Insert, {Q(119, N(RPN_Unknown, {N(RPN_ParamList, {ColumnList(2)})})), ExprList(3)}),
         {"682 2 The number of items in the INTO and VALUES clauses does not match [c c]"}},
    };
    // clang-format on
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        Built b = Build(c.tree);
        ASSERT_FALSE(b.checks.empty());
        EXPECT_EQ(RunChecks(b), c.messages);
    }
}

TEST(PostParseChecks, TrailingOrderByAndLimitMoveToTheSetOperation)
{
    // (SELECT a UNION SELECT b ORDER BY b LIMIT 1): the grammar put ORDER BY and LIMIT on the second query.
    const D tree =
        E(233, {E(247, {E(233, {N(RPN_SelectClause, {I("SELECT"), I("a")})}), I("UNION"),
                        Q(56, E(233, {N(RPN_SelectClause, {I("SELECT"), I("b")}),
                                      N(RPN_OrderByClause, {I("ORDER"), I("BY"), I("b")}),
                                      N(RPN_LimitRows, {I("LIMIT"), T(RPT_IntegerLiteral, "1")})}))})});
    Built b = Build(tree);
    EXPECT_EQ(RunChecks(b), std::vector<std::string>{});
    SyntaxNode* whole = b.chunk->Root()->firstChild;
    ASSERT_EQ(whole->ChildCount(), 3);
    EXPECT_EQ(int(whole->firstChild->nextSibling->kind), RPN_OrderByClause);
    EXPECT_EQ(int(whole->lastChild->kind), RPN_LimitRows);
    SyntaxNode* second = whole->firstChild->lastChild;
    EXPECT_EQ(second->ChildCount(), 1);
    EXPECT_EQ(std::string(second->GetSourceText().Text()), "SELECT b");
    EXPECT_EQ(std::string(whole->firstChild->GetSourceText().Text()), "SELECT a UNION SELECT b");
    EXPECT_EQ(whole->lastToken, whole->lastChild->lastToken);
}

TEST(PostParseChecks, BatchTerminatorLines)
{
    struct Case {
        const char* text;
        int invalidAt;
    };
    for (const Case& c : std::vector<Case>{{"GO", -1},
                                           {"GO 5", -1},
                                           {"GO   12  ", -1},
                                           {"GO -- comment", -1},
                                           {"GO 5 -- comment", 3},
                                           {"GO 5x", 3},
                                           {"GO x", 3},
                                           {"GO - x", 3},
                                           {"GO   -", 5},
                                           {"go\t--", -1}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PostParseChecks::InvalidTerminatorStart(c.text, 2), c.invalidAt);
    }
}

TEST(PostParseChecks, StringLiteralLengths)
{
    struct Case {
        const char* literal;
        bool utf8;
        int length;
    };
    for (const Case& c : std::vector<Case>{{"'abc'", true, 3},
                                           {"  'a''b'  ", true, 3},
                                           {"'\xC3\xA9t\xC3\xA9'", true, 3},
                                           {"'\xC3\xA9t\xC3\xA9'", false, 5},
                                           {"N'ab'", true, 2},
                                           {"n'ab'", true, 2},
                                           {"u'ab'", true, 2},
                                           {"U'ab'", true, 5},
                                           {"uq'[ab]'", true, 4},
                                           {"\"ab\"", true, 2}}) {
        SCOPED_TRACE(c.literal);
        EXPECT_EQ(PostParseChecks::LiteralValueLength(c.literal, "'", c.utf8), c.length);
    }
}

TEST(PostParseChecks, QueueLifecycle)
{
    // Temp and list nodes are not queued; no root runs nothing.
    Built b = Build(Q(47, N(RPN_Select, {I("x")})));
    Chunk* chunk = b.chunk;
    chunk->QueueCheck(SyntaxNode::Make(chunk, RPN_temp_node), 47);
    chunk->QueueCheck(SyntaxNode::Make(chunk, RPN_list_node), 47);
    chunk->QueueCheck(nullptr, 47);
    int queued = 0;
    for (CheckEntry* e = chunk->FirstCheck(); e; e = e->next)
        ++queued;
    EXPECT_EQ(queued, 1);
    SyntaxNode* root = chunk->Root();
    chunk->SetRootNode(nullptr);
    EXPECT_TRUE(RunChecks(b).empty());
    chunk->SetRootNode(root);
    // The queue is kept: a second run reports again.
    EXPECT_EQ(RunChecks(b).size(), 1u);
    EXPECT_EQ(RunChecks(b).size(), 2u);
    // A new parse starts with an empty queue.
    chunk->ClearParseResults();
    EXPECT_EQ(chunk->FirstCheck(), nullptr);
    chunk->Parse();
    EXPECT_EQ(chunk->FirstCheck(), nullptr);
}

TEST(PostParseChecks, QueuedByGrammarActionsAndRunAfterTheParse)
{
    // The test language queues check 47 on the select list of a subquery used as a value.
    Script two = ParseFirst("SELECT (SELECT a, b FROM t) FROM u");
    EXPECT_EQ(Messages(*two.First()),
              std::vector<std::string>{
                  "611:1:ERROR: line 1, column 16, ending line 1, column 19: Found 'a, b': This "
                  "query does not return a single value"});
    EXPECT_FALSE(two.First()->ParseResult());
    Script one = ParseFirst("SELECT (SELECT a FROM t) FROM u");
    EXPECT_TRUE(Messages(*one.First()).empty());
    EXPECT_TRUE(one.First()->ParseResult());
    // A rejected parse runs no check.
    Script failed = ParseFirst("SELECT (SELECT a, b FROM t) FROM");
    for (const std::string& m : Messages(*failed.First()))
        EXPECT_EQ(m.find("611:"), std::string::npos) << m;
}
