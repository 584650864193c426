// Validation of parse info against a tiny synthetic catalog: hand-built element trees for the
// attribute, child-count, choice-group, duplicate-definition and expansion cases, and a toy chunk whose
// deepest failure is written as M elements once.

#include "sqlparser/engine/ParseInfoValidation.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkList.h"
#include "sqlparser/engine/ChunkParseInfo.h"
#include "sqlparser/engine/ParseInfo.h"
#include "tests/sqlparser/engine/EngineTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <string>
#include <thread>
#include <vector>

using namespace dovek5;
using namespace enginetest;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

class TinyCatalog : public PiCatalog {
public:
    const std::vector<const PiCatalogItem*>& TopLevel() const override { return FTop; }
    void RecordUsage(const PiCatalogItem& item, int language, int version) override
    {
        usage.push_back(item.name + "@" + std::to_string(language) + "/" + std::to_string(version));
    }

    // A top-level element definition with an attribute group; active for the languages (all when none).
    PiCatalogItem& Def(const std::string& name, int line, std::vector<int> languages = {},
                       int fromVersion = 0, int toVersion = 0x7fffffff)
    {
        PiCatalogItem& d = Item(PiCatalogItem::Element, name, line);
        d.hasAttributeGroup = true;
        if (!languages.empty()) d.properties = &Props(languages, fromVersion, toVersion);
        FTop.push_back(&d);
        return d;
    }
    // An attribute admitting the values ("*" any); required gives requirement 4 for the language.
    void Attr(PiCatalogItem& owner, const std::string& name, std::vector<std::string> values,
              bool required = false, int language = 10)
    {
        PiCatalogItem& a = Item(PiCatalogItem::Attribute, name, 0);
        if (required) {
            PiCatalogProperties& p = Props({language}, 0, 0x7fffffff);
            p.ranges[0].requirement = 4;
            a.properties = &p;
        }
        for (const std::string& v : values)
            a.values.push_back(&Item(PiCatalogItem::Value, v, 0));
        owner.attributes.push_back(&a);
    }
    // A locally defined child element (no attributes allowed) with a cardinality code.
    PiCatalogItem& Child(PiCatalogItem& owner, const std::string& name, int cardinality)
    {
        PiCatalogItem& c = Item(PiCatalogItem::Element, name, 0);
        c.hasAttributeGroup = true;
        c.cardinality = cardinality;
        owner.children.push_back(&c);
        return c;
    }
    PiCatalogItem& Group(PiCatalogItem& owner, int mode)
    {
        PiCatalogItem& g = Item(PiCatalogItem::ChoiceGroup, "", 0);
        g.groupMode = mode;
        owner.children.push_back(&g);
        return g;
    }
    PiCatalogProperties& Props(std::vector<int> languages, int from, int to)
    {
        FProps.emplace_back();
        for (int l : languages)
            FProps.back().ranges.push_back({l, from, to, 2, 1});
        return FProps.back();
    }

    std::vector<std::string> usage;

private:
    PiCatalogItem& Item(int kind, const std::string& name, int line)
    {
        FItems.emplace_back();
        FItems.back().kind = kind;
        FItems.back().name = name;
        FItems.back().line = line;
        return FItems.back();
    }
    std::deque<PiCatalogItem> FItems;
    std::deque<PiCatalogProperties> FProps;
    std::vector<const PiCatalogItem*> FTop;
};

std::vector<std::string> ValidationMessages(const PiElement* e)
{
    std::vector<std::string> out;
    if (e && e->validation)
        for (const PiMessageText* m = e->validation->first; m; m = m->next)
            out.push_back(m->text);
    return out;
}

// A chunk to place hand-built elements in.
struct Tree {
    Script script = Split("SELECT a FROM t");
    PiWriter writer{script.First(), 33, 0};
    PiElement* Open(int id, std::vector<std::pair<int, const char*>> attributes = {})
    {
        writer.OpenElement(id, nullptr);
        for (auto& [a, v] : attributes)
            writer.AddText(a, v);
        return writer.Current();
    }
    void Leaf(int id) { writer.AddLeafElement(id, nullptr); }
    void Close() { writer.CloseElement(); }
};

} // namespace

TEST(ParseInfoValidation, RequiredAttributeMissingIsReportedWithTheDefinitionLine)
{
    TinyCatalog catalog;
    PiCatalogItem& stmt = catalog.Def("STMT", 10);
    catalog.Attr(stmt, "type", {"*"}, true);
    catalog.Attr(stmt, "status", {"ok"});
    Tree t;
    PiElement* root = t.Open(pi::PIE_STMT, {{pi::PIA_status, "bad"}, {pi::PIA_flags, "1"}});
    t.Close();
    EXPECT_FALSE(ValidateParseInfo(t.writer, catalog, 10, 33));
    EXPECT_EQ(
        ValidationMessages(root),
        (std::vector<std::string>{"attribute 'type' missing in deepest definition with errors (line 10)",
                                  "value 'bad' for attribute 'status' invalid in deepest definition with "
                                  "errors (line 10)",
                                  "attribute 'flags' not found in catalog"}));
    // Not required for another language.
    EXPECT_FALSE(ValidateParseInfo(t.writer, catalog, 30, 33));
    EXPECT_THAT(ValidationMessages(root), Not(testing::Contains(HasSubstr("missing"))));
}

TEST(ParseInfoValidation, TwoValidDefinitionsAreReportedAndTheElementIsValid)
{
    TinyCatalog catalog;
    catalog.Def("STMT", 10);
    catalog.Def("STMT", 20);
    Tree t;
    PiElement* root = t.Open(pi::PIE_STMT);
    t.Close();
    EXPECT_TRUE(ValidateParseInfo(t.writer, catalog, 10, 33));
    EXPECT_EQ(ValidationMessages(root), (std::vector<std::string>{"Duplicate valid definition #2, line 20",
                                                                  "First valid definition #1, line 10"}));
    EXPECT_EQ(std::string(root->validation->summary), "2 candidate elements in catalog");
}

TEST(ParseInfoValidation, ChildCountsChoiceGroupsAndUnknownChildren)
{
    struct Case {
        const char* name;
        std::vector<int> children;
        bool choice;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"QNAME exactly once, twice",
         {pi::PIE_QNAME, pi::PIE_QNAME, pi::PIE_IDENTIFIER},
         false,
         "\nelement 'QNAME' occurs 1 times too often"},
        {"QNAME missing",
         {pi::PIE_IDENTIFIER, pi::PIE_IDENTIFIER},
         false,
         "\nelement 'QNAME' occurs 1 times too less"},
        {"tokens and comments do not count", {pi::PIE_QNAME, pi::PIE_TOKEN, pi::PIE_COMMENT}, false, ""},
        {"an unknown child twice",
         {pi::PIE_QNAME, pi::PIE_PIECE, pi::PIE_PIECE},
         false,
         "\nelement 'PIECE' occurs 2 times too often"},
        {"a choice between QNAME and IDENTIFIER, neither",
         {},
         true,
         "\nelement 'QNAME' occurs 1 times too less\n -OR-\nelement 'IDENTIFIER' occurs 1 times too less"},
        {"a choice, one taken", {pi::PIE_IDENTIFIER}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TinyCatalog catalog;
        PiCatalogItem& stmt = catalog.Def("STMT", 10);
        if (c.choice) {
            PiCatalogItem& group = catalog.Group(stmt, 1);
            catalog.Child(group, "QNAME", 4);
            catalog.Child(group, "IDENTIFIER", 4);
        } else {
            catalog.Child(stmt, "QNAME", 4);
            catalog.Child(stmt, "IDENTIFIER", 3);
        }
        Tree t;
        PiElement* root = t.Open(pi::PIE_STMT);
        for (int child : c.children)
            t.Leaf(child);
        t.Close();
        EXPECT_EQ(ValidateParseInfo(t.writer, catalog, 10, 33), c.message.empty());
        EXPECT_EQ(ValidationMessages(root),
                  c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
}

TEST(ParseInfoValidation, ExpansionOfDottedChildrenAndTheDeepestFailure)
{
    TinyCatalog catalog;
    PiCatalogItem& stmt = catalog.Def("STMT", 10);
    PiCatalogItem& dotted = catalog.Child(stmt, "QNAME", 4);
    PiCatalogProperties& props = catalog.Props({10}, 0, 0x7fffffff);
    props.dots = true;
    dotted.properties = &props;
    catalog.Def("QNAME", 30, {10}, 20, 20); // only for version 20
    Tree t;
    PiElement* root = t.Open(pi::PIE_STMT);
    PiElement* qname = t.Open(pi::PIE_QNAME);
    t.Close();
    t.Close();
    EXPECT_FALSE(ValidateParseInfo(t.writer, catalog, 10, 33));
    EXPECT_EQ(ValidationMessages(root), std::vector<std::string>{});
    EXPECT_EQ(
        ValidationMessages(qname),
        (std::vector<std::string>{"'QNAME' has no matching version in the catalog, cannot be expanded"}));
    // At version 20 the top-level definition is the candidate and validates.
    EXPECT_TRUE(ValidateParseInfo(t.writer, catalog, 10, 20));
    EXPECT_EQ(ValidationMessages(qname), std::vector<std::string>{});
    EXPECT_THAT(std::string(qname->validation->summary),
                HasSubstr("QNAME ... (dots) was expanded to 1 elements"));
    EXPECT_THAT(catalog.usage, testing::Contains("QNAME@10/20"));
}

TEST(ParseInfoValidation, SqlAzureIsValidatedAsTSql)
{
    TinyCatalog catalog;
    catalog.Def("STMT", 10, {20});
    Tree t;
    t.Open(pi::PIE_STMT);
    t.Close();
    EXPECT_TRUE(ValidateParseInfo(t.writer, catalog, 21, 33));
    EXPECT_TRUE(ValidateParseInfo(t.writer, catalog, 20, 33));
    EXPECT_FALSE(ValidateParseInfo(t.writer, catalog, 30, 33));
}

TEST(ParseInfoValidation, ChunkXmlCarriesTheDeepestFailureOnce)
{
    ShellSettings settings = toy::ToySettings();
    settings.validateGeneratedParseInfo = true;
    Script s = Split("SELECT a FROM t", settings);
    s.list->SetParseInfoVersion(33);
    const int language = s.First()->GetLanguageId();

    // The frame fits; every statement element lacks its required name.
    TinyCatalog catalog;
    PiCatalogItem& frame = catalog.Def("PARSEINFO", 1);
    for (const char* a : {"language", "version", "parser", "flags", "source_encoding"})
        catalog.Attr(frame, a, {"*"});
    PiCatalogItem& chunk = catalog.Child(frame, "CHUNK", 4);
    for (const char* a : {"line", "col", "offset", "size", "status", "type", "content"})
        catalog.Attr(chunk, a, {"*"});
    PiCatalogProperties& dots = catalog.Props({language}, 0, 0x7fffffff);
    dots.dots = true;
    catalog.Child(chunk, "STMT", 3).properties = &dots;
    catalog.Child(chunk, "MESSAGES", 2);
    PiCatalogItem& stmt = catalog.Def("STMT", 7);
    for (const char* a : {"line", "col", "offset", "size"})
        catalog.Attr(stmt, a, {"*"});
    catalog.Attr(stmt, "name", {"*"}, true, language);
    catalog.Child(stmt, "STMT", 3).properties = &dots;
    PiCatalog* previous = SetParseInfoCatalog(&catalog);
    const std::string first = s.First()->ParseInfo().XmlText(0x24000000).Text();
    const std::string second = s.First()->ParseInfo().XmlText(0x24000000).Text();
    SetParseInfoCatalog(previous);

    EXPECT_EQ(XmlLint(first), "") << first;
    // Reported on the outermost statement, the deepest failure below the chunk.
    EXPECT_THAT(
        first, HasSubstr("type=\"Select\">\n    <STMT line=\"1\" col=\"1\" offset=\"0\" size=\"15\">\n"
                         "      <M>*** attribute 'name' missing in deepest definition with errors (line 7)\n"
                         "{1 candidate child elements\nSTMT ... (dots) was expanded to 1 elements} ***</M>"));
    EXPECT_EQ(first.find("<M>"), first.rfind("<M>"));
    EXPECT_THAT(second, Not(HasSubstr("<M>")));
    // Without the setting nothing is validated.
    Script plain = Split("SELECT a FROM t");
    plain.list->SetParseInfoVersion(33);
    EXPECT_THAT(std::string(plain.First()->ParseInfo().XmlText(0x24000000).Text()), Not(HasSubstr("<M>")));
}

TEST(ParseInfoValidation, RunsOfTwoThreadsKeepTheirOwnLanguage)
{
    // The language and version a run checks against belong to the run: a run for another language in
    // another thread at the same time does not change what this one finds.
    std::atomic<int> wrong{0};
    const auto validate = [&wrong](int language, bool expected) {
        TinyCatalog catalog;
        catalog.Def("STMT", 10, {20});
        Tree t;
        t.Open(pi::PIE_STMT);
        t.Close();
        for (int n = 0; n < 300; ++n)
            if (ValidateParseInfo(t.writer, catalog, language, 33) != expected) ++wrong;
    };
    std::thread tsql(validate, 20, true);
    std::thread mysql(validate, 30, false);
    tsql.join();
    mysql.join();
    EXPECT_EQ(wrong.load(), 0);
}
