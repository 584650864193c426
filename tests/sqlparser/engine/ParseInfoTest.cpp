// Parse-info elements and attributes (names, attribute order, computed and stored values, navigation)
// and the writer (root and current element, pending tokens, per-kind chains, XML through xmllint).

#include "sqlparser/engine/ParseInfo.h"
#include "sqlparser/Dovekbase/Token.h"
#include "sqlparser/Dovekbase/XmlDoc.h"
#include "sqlparser/engine/ChunkHeap.h"
#include "sqlparser/engine/NodeKinds.h"
#include "sqlparser/engine/SyntaxNode.h"
#include "tests/sqlparser/engine/EngineTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace dovek5;
using namespace enginetest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

std::vector<std::string> PiAttributeOrder(const PiElement& e)
{
    std::vector<std::string> names;
    for (int id = e.FirstAttribute(); id > 0 && names.size() < 20; id = e.NextAttribute(id))
        names.push_back(e.AttributeName(id).Text());
    return names;
}

SyntaxNode* PiTokenNode(Chunk* chunk, int n)
{
    Token* t = chunk->FirstToken();
    while (t && n-- > 0)
        t = t->next;
    return t ? static_cast<SyntaxNode*>(t->syntaxNode) : nullptr;
}

SyntaxNode* PiStatementNode(Chunk* chunk)
{
    return chunk->Root()->FindDescendant(RPN_Select);
}

struct PiRecordingEmitter : PiTokenEmitter {
    std::vector<SyntaxNode*> seen;
    void EmitToken(PiWriter& writer, SyntaxNode* node) override
    {
        seen.push_back(node);
        writer.OpenElementNoDrain(pi::PIE_COMMENT, node);
        writer.CloseElement();
    }
};

} // namespace

TEST(ParseInfo, NameTables)
{
    EXPECT_STREQ(PiElementIdName(400001), "PIE_ADD_COLUMN");
    EXPECT_STREQ(PiElementIdName(pi::PIE_CHUNK), "PIE_CHUNK");
    EXPECT_STREQ(PiElementIdName(pi::PIE_PARSEINFO), "PIE_PARSEINFO");
    EXPECT_STREQ(PiElementIdName(pi::PIE_TOKEN), "PIE_TOKEN");
    EXPECT_STREQ(PiElementIdName(401062), "FILETABLE_STREAMID_UNIQUE_CONSTRAINT_NAME");
    EXPECT_STREQ(PiElementIdName(401221), "PIE_CURRENT_USER");
    EXPECT_STREQ(PiElementIdName(400000), "bad_ID");
    EXPECT_STREQ(PiElementIdName(401222), "bad_ID");
    EXPECT_STREQ(PiAttributeIdName(500001), "PIA_acquire_locks");
    EXPECT_STREQ(PiAttributeIdName(pi::PIA_undelimited_value), "PIA_undelimited_value");
    EXPECT_STREQ(PiAttributeIdName(500183), "PIA_max");
    EXPECT_STREQ(PiAttributeIdName(500184), "bad_ID");
    Script s = ParseFirst("SELECT a FROM t");
    PiElement bad(399999, s.First(), nullptr);
    EXPECT_STREQ(bad.GetName(), "ID");
}

TEST(ParseInfo, AttributeIterationOrder)
{
    Script s = ParseFirst("SELECT a FROM t");
    Chunk* chunk = s.First();
    SyntaxNode* token = PiTokenNode(chunk, 0);
    ASSERT_NE(token, nullptr);
    static const struct {
        int element;
        unsigned bits;
        std::vector<int> listed;
        std::vector<std::string> order;
    } Cases[] = {
        {pi::PIE_CHUNK, 0, {}, {}},
        {pi::PIE_TOKEN,
         15,
         {pi::PIA_type},
         {"line", "col", "offset", "size", "value", "undelimited_value", "cat"}},
        {pi::PIE_TOKEN, 1 | 8, {}, {"line", "col", "offset", "size", "cat"}},
        {pi::PIE_TOKEN, 1, {pi::PIA_value}, {"line", "col", "offset", "size", "value"}},
        {pi::PIE_CHUNK,
         1,
         {pi::PIA_status, pi::PIA_type},
         {"line", "col", "offset", "size", "status", "type"}},
        {pi::PIE_QNAME, 1 | 2, {pi::PIA_type}, {"line", "col", "offset", "size", "value"}},
        // Nothing follows a computed undelimited value outside tokens.
        {pi::PIE_IDENTIFIER,
         1 | 2 | 4,
         {pi::PIA_type},
         {"line", "col", "offset", "size", "value", "undelimited_value"}},
        {pi::PIE_IDENTIFIER, 1 | 2, {pi::PIA_type}, {"line", "col", "offset", "size", "value", "type"}},
        {pi::PIE_CHUNK, 0, {pi::PIA_type, pi::PIA_status}, {"type", "status"}},
        {pi::PIE_CHUNK, 8, {pi::PIA_type}, {"cat"}},
        {pi::PIE_CHUNK, 4, {pi::PIA_value, pi::PIA_type}, {"value", "undelimited_value"}},
    };
    for (const auto& c : Cases) {
        PiElement e(c.element, chunk, token);
        e.computed = c.bits;
        for (int id : c.listed)
            e.AddTextAttribute(id, "x");
        EXPECT_EQ(PiAttributeOrder(e), c.order) << e.GetName() << " bits " << c.bits;
    }
}

TEST(ParseInfo, ComputedAndStoredValues)
{
    Script s = ParseFirst("SELECT a FROM `t`");
    Chunk* chunk = s.First();
    SyntaxNode* select = PiTokenNode(chunk, 0);
    SyntaxNode* quoted = PiTokenNode(chunk, 3);
    ASSERT_TRUE(select && quoted);

    PiElement keyword(pi::PIE_TOKEN, chunk, select);
    keyword.computed = 15;
    EXPECT_EQ(keyword.GetTextValue(pi::PIA_cat), String("keyword"));
    EXPECT_TRUE(std::isnan(keyword.GetNumberValue(pi::PIA_cat)));
    EXPECT_EQ(keyword.GetNumberValue(pi::PIA_line), 1.0);
    EXPECT_EQ(keyword.GetIntegerValue(pi::PIA_size), 6);
    EXPECT_EQ(keyword.GetIntegerValue(pi::PIA_value), -1);
    EXPECT_EQ(keyword.GetBooleanValue(pi::PIA_line), -1);
    EXPECT_EQ(keyword.GetTextValue(pi::PIA_line), String(""));
    EXPECT_EQ(keyword.AttributeKind(pi::PIA_offset), PiInteger);
    EXPECT_EQ(keyword.AttributeKind(pi::PIA_cat), PiText);
    EXPECT_EQ(keyword.AttributeKind(pi::PIA_type), PiNoValue);
    EXPECT_EQ(keyword.GetAttributeValue(pi::PIA_value), String("SELECT"));

    // A double-quoted text loses its delimiters (the statement does not parse; its tokens have nodes).
    Script q = ParseFirst("SELECT a FROM \"t\"");
    PiElement name(pi::PIE_TOKEN, q.First(), PiTokenNode(q.First(), 3));
    name.computed = 1 | 2 | 4;
    EXPECT_EQ(name.GetAttributeValue(pi::PIA_col), String("15"));
    EXPECT_EQ(name.GetAttributeValue(pi::PIA_offset), String("14"));
    EXPECT_EQ(name.GetValueText(), String("\"t\""));
    EXPECT_EQ(name.GetUndelimitedValueText(), String("t"));
    EXPECT_EQ(name.GetTextValue(pi::PIA_undelimited_value), String("t"));

    // Stored values: repeated ids stay, set and find take the first; booleans keep the low byte.
    PiElement e(pi::PIE_CHUNK, chunk, nullptr);
    e.AddIntegerAttribute(pi::PIA_count, 1);
    e.AddIntegerAttribute(pi::PIA_count, 2);
    e.SetIntegerValue(pi::PIA_count, 7);
    EXPECT_EQ(e.FindAttribute(pi::PIA_count)->Value().integer, 7);
    EXPECT_EQ(e.FindAttribute(pi::PIA_count)->next->Value().integer, 2);
    e.AddBooleanAttribute(pi::PIA_status, 0x101);
    EXPECT_EQ(e.GetBooleanValue(pi::PIA_status), 1);
    EXPECT_EQ(e.GetAttributeValue(pi::PIA_status), String("true"));
    EXPECT_EQ(e.GetIntegerValue(pi::PIA_status), -1);
    static const char constant[] = "a constant text";
    e.AddTextAttributeNoCopy(pi::PIA_type, constant);
    EXPECT_EQ(e.FindAttribute(pi::PIA_type)->Value().text, constant); // a full-width pointer
    e.AddTextAttribute(pi::PIA_version, "12.5");
    EXPECT_EQ(e.GetNumberValue(pi::PIA_version), 12.5);
    e.SetTextValue(pi::PIA_version, "12x");
    EXPECT_TRUE(std::isnan(e.GetNumberValue(pi::PIA_version)));
    EXPECT_EQ(e.GetNumberValue(pi::PIA_flags), 0.0);
    EXPECT_EQ(e.GetAttributeValue(pi::PIA_count), String("7"));
    EXPECT_EQ(e.AttributeName(pi::PIA_flags), String(""));
    e.SetText("  42 ");
    EXPECT_TRUE(std::isnan(e.GetTextAsNumber()));
    e.SetText("  42");
    EXPECT_EQ(e.GetTextAsNumber(), 42.0);

    // A comment without computed position reads its listed attributes.
    PiElement comment(pi::PIE_COMMENT, chunk, select);
    comment.AddIntegerAttribute(pi::PIA_line, 3);
    EXPECT_EQ(comment.Line(), 3);
    EXPECT_EQ(comment.Column(), -1);
    EXPECT_EQ(keyword.Column(), 1);
    EXPECT_EQ(PiElement(pi::PIE_STMT, chunk, PiStatementNode(chunk)).Size(), 17);
}

TEST(ParseInfo, WriterRootCurrentAndSequence)
{
    Script s = ParseFirst("SELECT a FROM t");
    Chunk* chunk = s.First();
    PiWriter w(chunk, 33, 0);
    EXPECT_FALSE(w.AddText(pi::PIA_type, "x"));
    EXPECT_FALSE(w.CloseElement());
    ASSERT_TRUE(w.OpenElement(pi::PIE_PARSEINFO, nullptr));
    PiElement* root = w.Root();
    EXPECT_EQ(root->GetSequence(), 10);
    w.OpenElement(pi::PIE_CHUNK, chunk->Root());
    w.AddLeafElement(pi::PIE_ERROR, "text");
    EXPECT_EQ(w.Current()->GetId(), pi::PIE_CHUNK);
    w.CloseElement();
    w.CloseElement();
    EXPECT_EQ(w.Current(), nullptr);
    EXPECT_FALSE(w.AddText(pi::PIA_type, "x"));
    EXPECT_FALSE(w.SetElementText("x"));
    EXPECT_EQ(root->firstChild->firstChild->GetText(), String("text"));
    EXPECT_EQ(root->firstChild->firstChild->GetEndSequence(0), 0x7fffffff);
    EXPECT_EQ(root->GetEndSequence(0), 0x7fffffff);
    // A second root replaces the first; the numbering goes on in a new build of the same chunk.
    w.OpenElement(pi::PIE_PARSEINFO, nullptr);
    EXPECT_NE(w.Root(), root);
    EXPECT_EQ(w.Root()->GetParent(), nullptr);
    PiWriter again(chunk, 33, 0);
    again.OpenElement(pi::PIE_PARSEINFO, nullptr);
    EXPECT_EQ(again.Root()->GetSequence(), 14);

    // Set forms change a visited attribute, add one otherwise; a computed position is not changed.
    again.Current()->computed = pi::ComputedPosition;
    EXPECT_TRUE(again.SetIntegerAttribute(pi::PIA_line, 9));
    EXPECT_EQ(again.Current()->FindAttribute(pi::PIA_line), nullptr);
    EXPECT_TRUE(again.SetIntegerAttribute(pi::PIA_count, 1));
    EXPECT_TRUE(again.SetIntegerAttribute(pi::PIA_count, 2));
    EXPECT_EQ(again.Current()->GetIntegerValue(pi::PIA_count), 2);
    EXPECT_EQ(again.Current()->FindAttribute(pi::PIA_count)->next, nullptr);
    again.AddConcatenatedText(pi::PIA_type, "ab", nullptr);
    again.AddLowerSpanText(pi::PIA_content, "XYZw", 3);
    again.AddLowerNodeText(pi::PIA_language, chunk->Root());
    EXPECT_EQ(again.Current()->GetTextValue(pi::PIA_type), String("ab"));
    EXPECT_EQ(again.Current()->GetTextValue(pi::PIA_content), String("xyz"));
    EXPECT_EQ(again.Current()->GetTextValue(pi::PIA_language), String("select a from t"));
}

TEST(ParseInfo, PendingTokensAndKindChains)
{
    Script s = ParseFirst("SELECT a FROM t");
    Chunk* chunk = s.First();
    PiWriter w(chunk, 33, 0);
    PiRecordingEmitter emitter;
    w.SetTokenEmitter(&emitter);
    SyntaxNode* select = PiTokenNode(chunk, 0);
    SyntaxNode* from = PiTokenNode(chunk, 2);
    SyntaxNode* a = PiTokenNode(chunk, 1);
    w.OpenElement(pi::PIE_PARSEINFO, nullptr);
    w.QueuePendingToken(a);
    w.QueuePendingToken(from);
    w.OpenElementNoDrain(pi::PIE_TOKEN, select); // keyword
    w.CloseElement();
    EXPECT_EQ(w.PendingCount(), 2u);
    w.OpenElement(pi::PIE_TOKEN, from); // keyword, after the two drained comments
    w.CloseElement();
    w.OpenElement(pi::PIE_TOKEN, a); // identifier
    w.CloseElement();
    EXPECT_EQ(w.PendingCount(), 0u);
    EXPECT_THAT(emitter.seen, ElementsAre(a, from));
    std::vector<std::string> children;
    for (PiElement* e = w.Root()->firstChild; e; e = e->nextSibling)
        children.push_back(e->GetName());
    EXPECT_THAT(children, ElementsAre("TOKEN", "COMMENT", "COMMENT", "TOKEN", "TOKEN"));

    const int keyword = PiWriter::CategoryBase + 1;
    EXPECT_EQ(w.CountOfKind(keyword), 2);
    EXPECT_EQ(w.FirstOfKind(keyword)->nextSameCategory, w.LastOfKind(keyword));
    EXPECT_EQ(w.CountOfKind(PiWriter::CategoryBase + 3), 1);
    EXPECT_EQ(w.CountOfKind(pi::PIE_TOKEN - pi::ElementBase), 3);
    EXPECT_EQ(w.CountOfKind(pi::PIE_COMMENT - pi::ElementBase), 2);
    EXPECT_EQ(w.FirstOfKind(pi::PIE_COMMENT - pi::ElementBase)->nextSameId,
              w.LastOfKind(pi::PIE_COMMENT - pi::ElementBase));
    // A token without a node counts as category 8 ("other"), in the element count and its kind too.
    w.OpenElement(pi::PIE_TOKEN, nullptr);
    EXPECT_EQ(w.CountOfKind(PiWriter::CategoryBase + 8), 1);
    EXPECT_EQ(w.CountOfKind(pi::PIE_TOKEN - pi::ElementBase), 4);
    EXPECT_EQ(w.ElementCount(), 7);
    // Ids outside the table are opened but not indexed.
    w.OpenElement(123, nullptr);
    EXPECT_EQ(w.ElementCount(), 8);
    EXPECT_EQ(w.CountOfKind(0), 0);
}

TEST(ParseInfo, Navigation)
{
    Script s = ParseFirst("SELECT a FROM t");
    Chunk* chunk = s.First();
    PiWriter w(chunk, 33, 0);
    // PARSEINFO( CHUNK( TOKEN, STMT( COMMENT, SQL_INFO ), TOKEN ), ERROR )
    w.OpenElement(pi::PIE_PARSEINFO, nullptr);
    w.OpenElement(pi::PIE_CHUNK, nullptr);
    w.AddLeafElement(pi::PIE_TOKEN, "");
    w.OpenElement(pi::PIE_STMT, nullptr);
    w.AddLeafElement(pi::PIE_COMMENT, "");
    w.AddLeafElement(pi::PIE_SQL_INFO, "");
    w.CloseElement();
    w.AddLeafElement(pi::PIE_TOKEN, "");
    w.CloseElement();
    w.AddLeafElement(pi::PIE_ERROR, "");
    PiElement* root = w.Root();
    PiElement* chunkE = root->firstChild;
    PiElement* stmt = chunkE->firstChild->nextSibling;
    PiElement* error = root->lastChild;
    EXPECT_EQ(chunkE->FirstChild(pi::SkipTokens), stmt);
    EXPECT_EQ(chunkE->LastChild(pi::SkipTokens), stmt);
    EXPECT_EQ(stmt->FirstChild(pi::SkipComments | pi::SkipSqlInfo), nullptr);
    EXPECT_EQ(stmt->NextSibling(pi::SkipTokens), nullptr);
    EXPECT_EQ(stmt->firstChild->NextWithin(root, 0), stmt->lastChild);
    EXPECT_EQ(stmt->lastChild->NextWithin(root, 0), chunkE->lastChild);
    EXPECT_EQ(stmt->lastChild->NextWithin(root, pi::SkipTokens), error);
    EXPECT_EQ(stmt->lastChild->NextWithin(stmt, 0), nullptr);
    EXPECT_EQ(error->NextWithin(error, 0), nullptr); // the bound itself: its next sibling does not count
    EXPECT_EQ(stmt->NextWithinExclusive(stmt, 0), nullptr);
    EXPECT_EQ(stmt->PrevWithinExclusive(root, 0), stmt->lastChild);
    EXPECT_EQ(stmt->firstChild->PrecedingWithin(root, 0), chunkE->firstChild);
    EXPECT_EQ(stmt->lastChild->FollowingWithin(chunkE, 0), chunkE->lastChild);
    EXPECT_EQ(stmt->lastChild->FollowingWithin(stmt, 0), nullptr);
    EXPECT_EQ(chunkE->Following(0), error);
    EXPECT_EQ(chunkE->GetEndSequence(0), error->GetSequence());
    EXPECT_EQ(stmt->GetParentWithin(stmt), nullptr);
    std::vector<int> preorder;
    for (PiElement* e = root; e; e = e->NextInPreorder())
        preorder.push_back(e->GetSequence());
    EXPECT_THAT(preorder, ElementsAre(10, 11, 12, 13, 14, 15, 16, 17));
    // Unlinking keeps the sibling chains whole.
    stmt->Unlink();
    EXPECT_EQ(chunkE->firstChild->nextSibling, chunkE->lastChild);
    EXPECT_EQ(chunkE->lastChild->prevSibling, chunkE->firstChild);
    EXPECT_EQ(stmt->GetParent(), nullptr);
}

TEST(ParseInfo, XmlOfATreeIsWellFormedAndMessagesAreWrittenOnce)
{
    Script s = ParseFirst("SELECT a FROM `t`");
    Chunk* chunk = s.First();
    PiWriter w(chunk, 33, 0x24000000);
    w.OpenElement(pi::PIE_PARSEINFO, nullptr);
    w.AddText(pi::PIA_language, "toy <&> \"quoted\" 'single'");
    w.AddInteger(pi::PIA_version, -3);
    w.AddBoolean(pi::PIA_status, 0);
    w.OpenElement(pi::PIE_CHUNK, PiStatementNode(chunk));
    w.Current()->computed = pi::ComputedPosition;
    w.AddText(pi::PIA_type, "Select");
    for (int n = 0; n < 4; ++n) {
        w.OpenElement(pi::PIE_TOKEN, PiTokenNode(chunk, n));
        w.Current()->computed = 15;
        w.CloseElement();
    }
    w.AddLeafElement(pi::PIE_ERROR, "a < b & c");
    PiElement* chunkE = w.Root()->firstChild;
    auto* record = ChunkNew<PiValidationRecord>(chunk);
    record->Add(chunk, "no such table");
    record->Add(chunk, "second <one>");
    record->summary = "line 1\nline 2";
    chunkE->validation = record;

    XmlTextWriter first;
    w.WriteXml(first);
    first.CloseAll();
    const std::string xml = first.GetText().Text();
    EXPECT_EQ(XmlLint(xml), "") << xml;
    EXPECT_THAT(xml, HasSubstr("<PARSEINFO language=\"toy &lt;&amp;&gt; &quot;quoted&quot;"));
    EXPECT_THAT(xml, HasSubstr("version=\"-3\" status=\"false\""));
    EXPECT_THAT(xml, HasSubstr("<CHUNK line=\"1\" col=\"1\" offset=\"0\" size=\"17\" type=\"Select\""));
    EXPECT_THAT(xml, HasSubstr("<TOKEN line=\"1\" col=\"15\" offset=\"14\" size=\"3\" value=\"`t`\" "
                               "undelimited_value=\"`t`\" cat=\"identifier\""));
    EXPECT_THAT(xml, HasSubstr("<M>*** no such table\n{line 1\nline 2} ***</M>"));
    EXPECT_THAT(xml, HasSubstr("<M>*** second &lt;one&gt; ***</M>"));
    EXPECT_THAT(xml, HasSubstr(">a &lt; b &amp; c</ERROR>"));

    const std::string second = chunkE->ToXml().Text();
    EXPECT_EQ(XmlLint(second), "") << second;
    EXPECT_THAT(second, Not(HasSubstr("<M>")));
    EXPECT_THAT(second, HasSubstr("<CHUNK"));

    XmlTextWriter none;
    PiWriter(chunk, 33, 0).WriteXml(none);
    EXPECT_EQ(none.GetText(), String(""));
}
