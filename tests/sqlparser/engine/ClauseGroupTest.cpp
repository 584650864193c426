// Clause-occurrence checks: repeated and conflicting clauses found by the test language's actions, and
// the group operations on their own.

#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ClauseGroups.h"
#include "sqlparser/engine/Environment.h"
#include "sqlparser/engine/Message.h"
#include "sqlparser/engine/NodeKinds.h"
#include "sqlparser/engine/SyntaxNode.h"
#include "tests/sqlparser/engine/EngineTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dovek5;
using namespace enginetest;

namespace {

// "number:severity:text" with the text without its position prefix ("ERROR: line ...: Found '...': ").
std::vector<std::string> ClauseMessages(const Chunk& chunk)
{
    std::vector<std::string> out;
    for (std::string m : Messages(chunk)) {
        const size_t head = m.find(':', m.find(':') + 1) + 1;
        const size_t found = m.find("': ", head);
        out.push_back(m.substr(0, head) +
                      (found == std::string::npos ? m.substr(head) : m.substr(found + 3)));
    }
    return out;
}

} // namespace

TEST(ClauseGroups, RepeatedOrConflictingColumnClauses)
{
    static const struct {
        const char* script;
        std::vector<std::string> messages; // "number:severity:text"
    } Cases[] = {
        {"CREATE TABLE t (a INT NOT NULL)", {}},
        {"CREATE TABLE t (a INT UNSIGNED NULL, b INT SIGNED NOT NULL)", {}},
        {"CREATE TABLE t (a INT NULL null)",
         {"101:1:Duplicate keyword null was already specified on line 1, column 23"}},
        {"CREATE TABLE t (a INT SIGNED\n  UNSIGNED)",
         {"102:1:Cannot use UNSIGNED together with SIGNED on line 1, column 23"}},
        {"CREATE TABLE t (a INT NOT NULL NULL)",
         {"504:1:Duplicate or conflicting clause which is already specified on line 1, column 23"}},
        // A third occurrence is reported against the first again.
        {"CREATE TABLE t (a INT NULL NULL NULL)",
         {"101:1:Duplicate keyword NULL was already specified on line 1, column 23",
          "101:1:Duplicate keyword NULL was already specified on line 1, column 23"}},
        // Each column is its own span.
        {"CREATE TABLE t (a INT NULL, b INT NULL)", {}},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.script);
        Script s = ParseFirst(c.script);
        std::vector<std::string> got = ClauseMessages(*s.First());
        EXPECT_EQ(got, c.messages);
        EXPECT_EQ(ClauseGroups::RecordCount(*s.First(), RPN_ColumnSpec), 0);
    }
    // The message sits at the later occurrence.
    Script s = ParseFirst("CREATE TABLE t (a INT SIGNED\n  UNSIGNED)");
    const Message* m = s.First()->FirstMergedMessage();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Line(), 2);
    EXPECT_EQ(m->Column(), 3);
}

TEST(ClauseGroups, RequireForbidHighItemsAndSpans)
{
    Script s = ParseFirst("SELECT a, b, c FROM t");
    Chunk& chunk = *s.First();
    SyntaxNode* list = chunk.Root()->FindDescendant(RPN_SelectList);
    ASSERT_NE(list, nullptr);
    SyntaxNode* a = list->firstChild;
    SyntaxNode* b = a->nextSibling->nextSibling;
    SyntaxNode* from = chunk.Root()->FindDescendant(RPN_TableRefList);
    ASSERT_NE(from, nullptr);
    const int group = 77;

    ClauseGroups::Require(chunk, 5, "X", a, group); // no group yet
    ClauseGroups::Register(chunk, 2001, group, a);
    ClauseGroups::Register(chunk, 2001, group, b); // items of 2000 and above only mark
    ClauseGroups::Register(chunk, 5, group, from); // outside the select list
    ClauseGroups::Forbid(chunk, 2001, "Y", b, group);
    ClauseGroups::Require(chunk, 2001, "Z", b, group); // present: nothing
    ClauseGroups::Evaluate(chunk, group, list);
    EXPECT_EQ(ClauseGroups::RecordCount(chunk, group), 1); // the one outside the span stays
    ClauseGroups::Register(chunk, 5, group, from);
    ClauseGroups::Evaluate(chunk, group, from);
    EXPECT_EQ(ClauseGroups::RecordCount(chunk, group), 0);
    chunk.RebuildMergedMessages();
    EXPECT_EQ(ClauseMessages(chunk),
              (std::vector<std::string>{
                  "105:1:Clause X is missing",
                  "103:1:Y is not allowed",
                  "504:1:Duplicate or conflicting clause which is already specified on line 1, column 16",
              }));
}

TEST(ClauseGroups, LeftoverRecordsAreReportedOnlyInTestMode)
{
    const bool was = Environment::IsTestMode();
    for (bool testMode : {false, true}) {
        SCOPED_TRACE(testMode);
        Environment::SetTestMode(testMode);
        Script s = ParseFirst("SELECT a FROM t");
        Chunk& chunk = *s.First();
        ClauseGroups::Register(chunk, 1, 4242, chunk.Root());
        ClauseGroups::ReportUnconsumed(chunk);
        chunk.RebuildMergedMessages();
        const std::vector<std::string> got = ClauseMessages(chunk);
        if (testMode)
            EXPECT_EQ(got, (std::vector<std::string>{"1114:4:USeq with Domain ID 4242 not cleaned up, "
                                                     "SetUSeqDomainFor(...) must be called in the .y file"}));
        else
            EXPECT_TRUE(got.empty());
    }
    Environment::SetTestMode(was);
}
