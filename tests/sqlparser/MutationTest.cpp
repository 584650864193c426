// The readers of outside input (XML texts, regular-expression patterns from settings, UTF-8 text) run
// over the seed corpus and over seeded mutations of it: under the sanitizers nothing may crash or
// read out of bounds, every walk ends, and counting and converting UTF-8 agree.

#include "sqlparser/Dovekbase/DLList.h"
#include "sqlparser/Dovekbase/Regex.h"
#include "sqlparser/Dovekbase/TextEncoding.h"
#include "sqlparser/Dovekbase/XmlDoc.h"
#include "tests/sqlparser/SqlParserTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace dovek5;

namespace {

std::vector<std::string> Corpus(const char* kind)
{
    std::vector<std::string> items;
    const std::filesystem::path dir = std::filesystem::path(SQLPARSER_TEST_DIR) / "corpus" / kind;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        items.push_back(sqlparsertest::ReadFile(entry.path().string()));
    return items;
}

std::string Mutate(std::string s, std::mt19937& rng)
{
    static const char Interesting[] = "<>&;#x/\"'=?! \n\r\t]-*+()[\\|^$.\x80\xC3\xED\xF0\xFF";
    const int steps = 1 + int(rng() % 8);
    for (int i = 0; i < steps; ++i) {
        const size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
        switch (rng() % 6) {
        case 0:
            if (at < s.size()) s[at] = char(rng());
            break;
        case 1:
            s.insert(at, 1, Interesting[rng() % (sizeof Interesting - 1)]);
            break;
        case 2:
            if (at < s.size()) s.erase(at, 1 + rng() % 8);
            break;
        case 3:
            if (at < s.size()) s.insert(at, s.substr(at, 1 + rng() % 16));
            break;
        case 4:
            s.resize(at);
            break;
        default:
            if (!s.empty()) std::swap(s[at % s.size()], s[rng() % s.size()]);
            break;
        }
    }
    return s;
}

void ReadXml(const std::string& text)
{
    const String s(text.c_str());
    XmlDoc doc(s);
    doc.IsComplete();
    for (const char* tag : {"ROMANS", "EMPEROR", "FAMILY_NAME", "TOKEN", "A", "B", "E", "IndentXML", "x"}) {
        doc.ReadValue(tag, "d");
        doc.ReadXml(tag);
        s.XmlAttributeValue(tag);
        s.XmlElementText(tag);
    }
    String tag, value;
    unsigned steps = 0;
    while (doc.ReadNextElement(tag, value))
        ASSERT_LE(++steps, s.Length() + 1) << "the walk moves on";
    XmlDoc removing(s);
    for (unsigned i = 0; i < 4 && removing.RemoveLine("B"); ++i) {
    }
    DecodeXML(s.Text(), true);
    DecodeXML(s.Text(), false);
    s.XmlToHtml();
    XmlDoc target;
    target.OpenElement("R");
    target.AddXmlText(s);
    target.CloseAll();
}

void RunPattern(const std::string& pattern, const std::string& text)
{
    Regex r;
    if (!r.Compile(pattern.c_str())) {
        EXPECT_TRUE(r.ErrorText().StartsWith("regexp: "));
        return;
    }
    if (r.Match(text.c_str()) && r.MatchStart(0)) {
        ASSERT_GE(r.MatchStart(0), text.c_str());
        ASSERT_LE(r.MatchEnd(0), text.c_str() + text.size());
        char out[64];
        r.Substitute("<\\0|\\1|\\9>", out, sizeof out);
    }
    String s(text.c_str());
    s.ReplaceFirst(r, ReplaceTemplates{{"#"}});
    delete s.AllMatches(r);
}

void CheckUtf8(const std::string& bytes)
{
    bool countError, convertError;
    const unsigned count = Utf8CharCount(bytes.c_str(), (long long)bytes.size(), countError);
    std::vector<char32_t> out(bytes.size() + 2);
    const unsigned units =
        Utf8ToUtf32(bytes.c_str(), (long long)bytes.size(), out.data(), unsigned(out.size()), convertError);
    const bool hasZero = bytes.find('\0') != std::string::npos;
    if (!hasZero) {
        ASSERT_EQ(countError, convertError);
        if (!countError)
            ASSERT_EQ(count, units);
        else
            ASSERT_EQ(units, Utf8CharCount(bytes.substr(0, count).c_str(), -1, countError));
    }
}

} // namespace

TEST(Mutation, XmlReadersOnTheCorpusAndItsMutations)
{
    const std::vector<std::string> seeds = Corpus("xml");
    ASSERT_FALSE(seeds.empty());
    std::mt19937 rng(20240617);
    for (const std::string& seed : seeds)
        ReadXml(seed);
    for (int i = 0; i < 4000; ++i)
        ReadXml(Mutate(seeds[size_t(i) % seeds.size()], rng));
}

TEST(Mutation, RegexPatternsAndTextsFromTheCorpusAndItsMutations)
{
    std::vector<std::string> patterns;
    for (const std::string& file : Corpus("regex")) {
        size_t start = 0;
        for (size_t end; (end = file.find('\n', start)) != std::string::npos; start = end + 1)
            patterns.push_back(file.substr(start, end - start));
    }
    ASSERT_FALSE(patterns.empty());
    const std::vector<std::string> texts = Corpus("xml");
    std::mt19937 rng(7);
    for (const std::string& p : patterns)
        for (const std::string& t : texts)
            RunPattern(p, t);
    for (int i = 0; i < 4000; ++i)
        RunPattern(Mutate(patterns[size_t(i) % patterns.size()], rng),
                   Mutate(texts[size_t(i) % texts.size()], rng));
}

TEST(Mutation, Utf8CountingAndConvertingAgree)
{
    std::mt19937 rng(99);
    for (const std::string& seed : Corpus("xml")) {
        CheckUtf8(seed);
        for (int i = 0; i < 2000; ++i)
            CheckUtf8(Mutate(seed, rng));
    }
}
