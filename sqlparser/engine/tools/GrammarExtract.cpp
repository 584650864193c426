// Reads the C parser that "byacc -B -t" (or btyacc) wrote for a grammar and writes what the engine
// needs of it: <Name>Tables.cpp with the parse tables as a dovek5::GrammarTableData, and <Name>Grammar.h
// with the token numbers by name and the action label of every rule.
//
// Rules name their action with RULE(Label) inside their action block; rules that share a label share
// the action. A rule without RULE(...) has no action of its own (its value is its first symbol's).
//
// Usage: dovek5_grammar_extract <parser.c> <Name> <output prefix>
//        dovek5_grammar_extract --dump <parser.c>   (canonical text of the tables, for comparisons)

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& why)
{
    std::fprintf(stderr, "dovek5_grammar_extract: %s\n", why.c_str());
    std::exit(1);
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The body between the braces of "name[] = {"; empty when the array is missing.
std::string ArrayBody(const std::string& text, const std::string& name, bool required)
{
    const std::string key = name + "[] = {";
    size_t at = text.find(key);
    // The name must stand alone ("int yylhs[]", "char *yyname[]").
    while (at != std::string::npos && at > 0 && text[at - 1] != ' ' && text[at - 1] != '*')
        at = text.find(key, at + 1);
    if (at == std::string::npos) {
        if (required) Fail("no array " + name);
        return {};
    }
    const size_t start = at + key.size();
    // Strings may hold '}' inside quotes; skip them.
    bool inString = false;
    for (size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '}') {
            return text.substr(start, i - start);
        }
    }
    Fail("unterminated array " + name);
}

std::vector<long> Numbers(const std::string& body)
{
    std::vector<long> values;
    const char* p = body.c_str();
    while (*p) {
        if (*p == '-' || std::isdigit(static_cast<unsigned char>(*p))) {
            char* end = nullptr;
            values.push_back(std::strtol(p, &end, 10));
            p = end;
        } else {
            ++p;
        }
    }
    return values;
}

// Entries of a table of C strings: each is a literal or 0 (null, kept as an empty optional).
struct Name {
    bool present = false;
    std::string text;
};

std::vector<Name> Names(const std::string& body)
{
    std::vector<Name> names;
    size_t i = 0;
    while (i < body.size()) {
        const char c = body[i];
        if (c == '"') {
            Name n;
            n.present = true;
            for (++i; i < body.size() && body[i] != '"'; ++i) {
                if (body[i] == '\\' && i + 1 < body.size()) {
                    ++i;
                    switch (body[i]) {
                    case 'n':
                        n.text += '\n';
                        break;
                    case 't':
                        n.text += '\t';
                        break;
                    case 'r':
                        n.text += '\r';
                        break;
                    case '0':
                        n.text += '\0';
                        break;
                    default:
                        n.text += body[i];
                        break;
                    }
                } else {
                    n.text += body[i];
                }
            }
            ++i;
            names.push_back(n);
        } else if (c == '0') {
            names.push_back(Name{});
            ++i;
        } else {
            ++i;
        }
    }
    return names;
}

long Define(const std::string& text, const std::string& name)
{
    const std::string key = "#define " + name + " ";
    const size_t at = text.find(key);
    if (at == std::string::npos) Fail("no #define " + name);
    return std::strtol(text.c_str() + at + key.size(), nullptr, 10);
}

struct Grammar {
    std::vector<long> lhs, len, defred, dgoto, sindex, rindex, cindex, gindex, table, check, ctable;
    std::vector<Name> names; // maxToken + 1 entries
    std::vector<std::string> rules;
    long finalState = 0, maxToken = 0, tableSize = 0;
    std::map<long, std::string> labels; // rule -> label
};

// The C escape of a text, as a string literal.
std::string Literal(const std::string& s)
{
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (static_cast<unsigned char>(c) < 32) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\%03o", static_cast<unsigned char>(c));
            out += buffer;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

Grammar Read(const std::string& path)
{
    const std::string text = ReadAll(path);
    Grammar g;
    g.lhs = Numbers(ArrayBody(text, "yylhs", true));
    g.len = Numbers(ArrayBody(text, "yylen", true));
    g.defred = Numbers(ArrayBody(text, "yydefred", true));
    g.dgoto = Numbers(ArrayBody(text, "yydgoto", true));
    g.sindex = Numbers(ArrayBody(text, "yysindex", true));
    g.rindex = Numbers(ArrayBody(text, "yyrindex", true));
    g.cindex = Numbers(ArrayBody(text, "yycindex", true));
    g.gindex = Numbers(ArrayBody(text, "yygindex", true));
    g.table = Numbers(ArrayBody(text, "yytable", true));
    g.check = Numbers(ArrayBody(text, "yycheck", true));
    g.ctable = Numbers(ArrayBody(text, "yyctable", true));
    g.finalState = Define(text, "YYFINAL");
    g.maxToken = Define(text, "YYMAXTOKEN");
    g.tableSize = Define(text, "YYTABLESIZE");
    std::vector<Name> names = Names(ArrayBody(text, "yyname", true));
    if (long(names.size()) < g.maxToken + 1) Fail("short token name table");
    names.resize(g.maxToken + 1);
    // The two generators name the end of input differently and byacc names the error token; the
    // engine's tables call the first "end-of-file" and leave the error token unnamed, so that it
    // never shows among the expected tokens.
    names[0].present = true;
    names[0].text = "end-of-file";
    if (g.maxToken >= 256) names[256] = Name{};
    g.names = names;
    for (const Name& r : Names(ArrayBody(text, "yyrule", false)))
        g.rules.push_back(r.text);
    if (g.len.size() != g.lhs.size()) Fail("rule tables differ in length");
    if (g.rindex.size() != g.sindex.size() || g.defred.size() != g.sindex.size())
        Fail("state tables differ in length");
    if (long(g.table.size()) < g.tableSize + 1 || long(g.check.size()) < g.tableSize + 1)
        Fail("packed tables shorter than YYTABLESIZE");
    g.table.resize(g.tableSize + 1);
    g.check.resize(g.tableSize + 1);
    // byacc pads the conflict lists to the table size with -1; keep the lists only.
    long used = 0;
    for (size_t s = 0; s < g.cindex.size(); ++s) {
        if (!g.cindex[s]) continue;
        for (long t = 0; t <= g.maxToken; ++t) {
            const long i = g.cindex[s] + t;
            if (i < 0 || i > g.tableSize || g.check[i] != t) continue;
            long k = g.table[i];
            if (k < 0 || k >= long(g.ctable.size())) Fail("conflict index out of range");
            if (g.ctable[k] == -1) ++k;
            while (k < long(g.ctable.size()) && g.ctable[k] != -1)
                ++k;
            used = std::max(used, k + 1);
        }
    }
    g.ctable.resize(used);

    // Action labels: "case N:" up to the next "break;" holding RULE(Label).
    const size_t sw = text.find("switch (yyn)");
    if (sw != std::string::npos) {
        size_t at = sw;
        while ((at = text.find("\ncase ", at)) != std::string::npos) {
            const long rule = std::strtol(text.c_str() + at + 6, nullptr, 10);
            const size_t end = text.find("break;", at);
            const size_t mark = text.find("RULE(", at);
            if (mark != std::string::npos && (end == std::string::npos || mark < end)) {
                const size_t close = text.find(')', mark);
                std::string label = text.substr(mark + 5, close - mark - 5);
                if (label.empty()) Fail("empty RULE() label");
                g.labels[rule] = label;
            }
            at += 6;
        }
    }
    return g;
}

void WriteArray(std::ostream& out, const char* name, const std::vector<long>& values)
{
    out << "const int " << name << "[] = {";
    for (size_t i = 0; i < values.size(); ++i)
        out << (i % 16 ? " " : "\n    ") << values[i] << ",";
    if (values.empty()) out << "0";
    out << "\n};\n";
}

void WriteTables(const Grammar& g, const std::string& name, const std::string& prefix)
{
    std::ofstream out(prefix + "Tables.cpp");
    out << "// Generated from the grammar " << name << " by dovek5_grammar_extract; do not edit.\n"
        << "#include \"" << name << "Grammar.h\"\n\n"
        << "#include \"sqlparser/engine/GrammarTables.h\"\n\n"
        // A namespace of the grammar's own, so that the tables of two grammars can share a unity source.
        << "namespace {\nnamespace " << name << "Data {\n\n";
    WriteArray(out, "ruleLhs", g.lhs);
    WriteArray(out, "ruleLength", g.len);
    WriteArray(out, "defaultReduce", g.defred);
    WriteArray(out, "defaultGoto", g.dgoto);
    WriteArray(out, "shiftBase", g.sindex);
    WriteArray(out, "reduceBase", g.rindex);
    WriteArray(out, "conflictBase", g.cindex);
    WriteArray(out, "gotoBase", g.gindex);
    WriteArray(out, "table", g.table);
    WriteArray(out, "check", g.check);
    WriteArray(out, "conflictTable", g.ctable);
    out << "const char* const tokenNames[] = {";
    for (size_t i = 0; i < g.names.size(); ++i)
        out << (i % 8 ? " " : "\n    ") << (g.names[i].present ? Literal(g.names[i].text) : "nullptr") << ",";
    out << "\n};\nconst char* const ruleDescriptions[] = {";
    for (const std::string& r : g.rules)
        out << "\n    " << Literal(r) << ",";
    if (g.rules.empty()) out << "nullptr";
    const std::string n = name + "Data::";
    out << "\n};\nconst char* const emptyTexts[] = {\"\"};\n\n} // namespace " << name
        << "Data\n} // namespace\n\n"
        << "const dovek5::GrammarTableData " << name << "Tables = {\n"
        << "    " << n << "emptyTexts, " << n << "ruleLhs, " << n << "ruleLength, " << n << "defaultReduce,\n"
        << "    " << n << "defaultGoto, " << n << "shiftBase, " << n << "reduceBase, " << n
        << "conflictBase,\n"
        << "    " << n << "gotoBase, " << n << "table, " << n << "check, " << n << "conflictTable,\n"
        << "    " << n << "tokenNames, " << n << "emptyTexts,\n"
        << "    " << g.maxToken << ", " << g.tableSize << ", " << g.finalState << ", " << g.lhs.size() << ", "
        << g.sindex.size() << ", " << g.dgoto.size() << ", " << g.ctable.size() << ",\n"
        << "    " << (g.rules.empty() ? "nullptr" : n + "ruleDescriptions") << ",\n"
        << "    " << name << "RuleActions,\n};\n";
}

std::string Identifier(const std::string& s)
{
    std::string out;
    for (const char c : s)
        out += std::isalnum(static_cast<unsigned char>(c)) || c == '_' ? c : '_';
    return out;
}

void WriteHeader(const Grammar& g, const std::string& name, const std::string& prefix)
{
    std::ofstream out(prefix + "Grammar.h");
    std::map<std::string, int> actionIds;
    std::vector<std::string> actions{"None"};
    for (const auto& [rule, label] : g.labels)
        if (!actionIds.count(label)) {
            actionIds[label] = int(actions.size());
            actions.push_back(label);
        }
    out << "// Generated from the grammar " << name << " by dovek5_grammar_extract; do not edit.\n"
        << "#pragma once\n\n"
        << "namespace dovek5 {\nstruct GrammarTableData;\n}\n\n"
        << "extern const dovek5::GrammarTableData " << name << "Tables;\n\n"
        << "// Token numbers by token name.\nnamespace " << name << "Token {\n";
    for (long t = 257; t <= g.maxToken; ++t)
        if (g.names[t].present) out << "constexpr int " << Identifier(g.names[t].text) << " = " << t << ";\n";
    out << "} // namespace " << name << "Token\n\n"
        << "// The actions of the rules: " << name << "RuleActions[rule] is one of these.\n"
        << "enum class " << name << "Action : unsigned short {\n";
    for (const std::string& a : actions)
        out << "    " << a << ",\n";
    out << "};\n\ninline constexpr const char* " << name << "ActionNames[] = {";
    for (const std::string& a : actions)
        out << "\n    \"" << a << "\",";
    out << "\n};\ninline constexpr unsigned " << name << "ActionCount = " << actions.size() << ";\n\n"
        << "inline constexpr unsigned short " << name << "RuleActions[" << g.lhs.size() << "] = {";
    for (size_t r = 0; r < g.lhs.size(); ++r) {
        const auto it = g.labels.find(long(r));
        out << (r % 16 ? " " : "\n    ") << (it == g.labels.end() ? 0 : actionIds[it->second]) << ",";
    }
    out << "\n};\n";
}

// One line per table, for comparing what two generators wrote.
void Dump(const Grammar& g)
{
    auto line = [](const char* name, const std::vector<long>& v) {
        std::printf("%s", name);
        for (long x : v)
            std::printf(" %ld", x);
        std::printf("\n");
    };
    std::printf("final %ld\nmaxToken %ld\ntableSize %ld\n", g.finalState, g.maxToken, g.tableSize);
    line("ruleLhs", g.lhs);
    line("ruleLength", g.len);
    line("defaultReduce", g.defred);
    line("defaultGoto", g.dgoto);
    line("shiftBase", g.sindex);
    line("reduceBase", g.rindex);
    line("conflictBase", g.cindex);
    line("gotoBase", g.gindex);
    line("table", g.table);
    line("check", g.check);
    line("conflictTable", g.ctable);
    std::printf("tokenNames");
    for (const Name& n : g.names)
        std::printf(" %s", n.present ? n.text.c_str() : "-");
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--dump") {
        Dump(Read(argv[2]));
        return 0;
    }
    if (argc != 4) Fail("usage: dovek5_grammar_extract <parser.c> <Name> <output prefix>");
    const Grammar g = Read(argv[1]);
    WriteHeader(g, argv[2], argv[3]);
    WriteTables(g, argv[2], argv[3]);
    return 0;
}
