#include "tests/sqlparser/engine/EngineTestSupport.h"

#include "sqlparser/Dovekbase/StringSink.h"
#include "sqlparser/engine/Message.h"
#include "sqlparser/engine/SyntaxNode.h"
#include "tests/sqlparser/SqlParserTestSupport.h"

#include <sstream>

using namespace dovek5;

namespace enginetest {

Script Split(const std::string& text, ShellSettings settings)
{
    Script s;
    s.list = std::make_unique<ChunkList>(settings, 0, text.c_str(), unsigned(text.size()));
    for (Chunk* c = s.list->GetFirstChunk(); c; c = c->GetNextChunk())
        s.chunks.push_back(c);
    return s;
}

Script ParseFirst(const std::string& text, bool autocomplete)
{
    Script s = Split(text);
    if (s.First()) s.First()->Parse(autocomplete);
    return s;
}

std::vector<std::string> Messages(const Chunk& chunk)
{
    std::vector<std::string> out;
    for (Message* m = chunk.FirstMergedMessage(); m; m = m->publishedNext)
        out.push_back(std::to_string(m->Number()) + ":" + std::to_string(m->Severity()) + ":" +
                      m->ComposeText(0).Text());
    return out;
}

std::vector<std::string> MessageTexts(Chunk& chunk)
{
    std::vector<std::string> out;
    for (Message* m = chunk.FirstMergedMessage(); m; m = m->publishedNext)
        out.push_back(m->GetText(0, 0, 0).Text());
    return out;
}

namespace {

// A grammar whose scanner runs alone over a text.
class Scanner : public toy::ToyGrammar {
public:
    std::vector<int> Tokens(const std::string& text)
    {
        std::vector<int> tokens;
        SetText(text.c_str(), int(text.size()));
        Advance();
        for (int t = Scan(); t > 0; t = Scan())
            tokens.push_back(t);
        return tokens;
    }
};

} // namespace

std::vector<int> TokenNumbers(const std::string& statement)
{
    // The keyword table is built with the first chunk list of the language.
    Script keepTables = Split("SELECT 1");
    Scanner scanner;
    return scanner.Tokens(statement);
}

std::vector<int> YaccReductions(const std::vector<int>& tokens, bool* accepted)
{
    std::string input;
    for (int t : tokens)
        input += std::to_string(t) + "\n";
    const std::string in = sqlparsertest::TempPath("tokens.txt");
    sqlparsertest::WriteFile(in, input);
    std::string output;
    // The generated reference parser does not free its trial states.
    const int status = sqlparsertest::Run({DOVEK5_TOY_YACC}, &output, {"ASAN_OPTIONS=detect_leaks=0"}, in);
    if (accepted) *accepted = status == 0;
    std::vector<int> rules;
    std::istringstream lines(output);
    std::string line;
    // "yydebug[3]: state 5, reducing by rule 12 (...)"; trial reductions say "yydebug(trial)".
    while (std::getline(lines, line)) {
        if (line.rfind("yydebug[", 0) != 0) continue;
        const size_t at = line.find("reducing by rule ");
        if (at == std::string::npos) continue;
        rules.push_back(std::stoi(line.substr(at + 17)));
    }
    return rules;
}

std::string XmlLint(const std::string& xml)
{
    const std::string file = sqlparsertest::TempPath("lint.xml");
    sqlparsertest::WriteFile(file, xml);
    std::string output;
    const int status = sqlparsertest::Run({"xmllint", "--noout", file}, &output);
    return status == 0 ? std::string() : output.empty() ? "xmllint failed" : output;
}

std::string TreeDump(const Chunk& chunk, int flags)
{
    if (!chunk.Root()) return std::string();
    StringSink sink;
    chunk.Root()->Dump(sink, 0, true, flags);
    return sink.Text().Text();
}

} // namespace enginetest
