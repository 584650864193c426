// dovek5-parse: splits and parses a script of the test language and prints, per chunk, its type,
// position, result and messages, optionally its syntax tree, its pieces and XML. Exit status 1 when a chunk
// has an error message, 2 when a chunk breaks an invariant of the engine (an error placed outside its chunk,
// a token of an accepted chunk outside its tree, a rejected chunk without an error).
//
//   dovek5-parse [--tree] [--xml] [--pieces] [--quiet] [--summary] [--width 8|16|32] [--utf8-off] [file]
//
// --width converts the (UTF-8) input to UTF-16 or UTF-32 first, as wide callers hand it over.
// --summary prints acceptance per chunk type and the commonest tokens that errors were found at.

#include "sqlparser/Dovekbase/StringSink.h"
#include "sqlparser/Dovekbase/TextEncoding.h"
#include "sqlparser/Dovekbase/XmlDoc.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkList.h"
#include "sqlparser/engine/ChunkTypes.h"
#include "sqlparser/engine/LanguageLexer.h"
#include "sqlparser/engine/Message.h"
#include "sqlparser/engine/NodeKinds.h"
#include "sqlparser/engine/ChunkStatements.h"
#include "sqlparser/engine/SyntaxNode.h"
#include "tests/sqlparser/toy/ToyChecks.h"
#include "tests/sqlparser/toy/ToyLanguage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace dovek5;

namespace {

struct Options {
    bool tree = false;
    bool xml = false;
    bool pieces = false;
    bool quiet = false;
    bool summary = false;
    bool utf8 = true;
    int width = 8;
    std::string file;
};

std::string ReadInput(const std::string& file)
{
    std::ostringstream s;
    if (file.empty() || file == "-") {
        s << std::cin.rdbuf();
    } else {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::cerr << "dovek5-parse: cannot read " << file << "\n";
            std::exit(3);
        }
        s << in.rdbuf();
    }
    return s.str();
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--tree")
            o.tree = true;
        else if (a == "--xml")
            o.xml = true;
        else if (a == "--pieces")
            o.pieces = true;
        else if (a == "--quiet")
            o.quiet = true;
        else if (a == "--summary")
            o.summary = true;
        else if (a == "--utf8-off")
            o.utf8 = false;
        else if (a == "--width" && i + 1 < argc)
            o.width = std::atoi(argv[++i]);
        else if (!a.empty() && a[0] == '-' && a != "-") {
            std::cerr
                << "usage: dovek5-parse [--tree] [--xml] [--pieces] [--quiet] [--summary] [--width 8|16|32] "
                   "[--utf8-off] [file]\n";
            return 3;
        } else
            o.file = a;
    }
    const std::string input = ReadInput(o.file);
    ShellSettings settings = toy::ToySettings();
    settings.eightBitIsUtf8 = o.utf8;

    // Wide input is made from the UTF-8 bytes, as wide callers hand it over.
    const void* text = input.c_str();
    int width = 0;
    toy::WideText wide;
    if (o.width == 16 || o.width == 32) {
        wide = toy::ToWide(input, o.width);
        width = o.width;
        text = wide.Data(width);
    }

    ChunkList list(settings, width, text, width ? 0 : unsigned(input.size()));
    int status = 0;
    int number = 0;
    struct KindCount {
        int accepted = 0;
        int rejected = 0;
    };
    std::map<std::string, KindCount> kinds;
    std::map<std::string, int> errorTokens;
    try {
        for (Chunk* chunk = list.GetFirstChunk(); chunk; chunk = chunk->GetNextChunk()) {
            ++number;
            const bool ok = chunk->Parse(true);
            const char* kind = StatementKindName(chunk->Type());
            (ok ? kinds[kind].accepted : kinds[kind].rejected)++;
            const std::string why = toy::CheckParsedChunk(*chunk, ok);
            if (!why.empty()) {
                std::cout << "INVARIANT chunk " << number << ": " << why << "\n";
                status = 2;
            }
            if (chunk->HasErrorMessages() && status == 0) status = 1;
            for (const Message* m = chunk->FirstMergedMessage(); m; m = m->publishedNext)
                if (m->Severity() == Message::Error)
                    errorTokens[m->FoundText().IsEmpty() ? "(end)" : m->FoundText().Text()]++;
            if (o.quiet) continue;
            std::cout << "CHUNK " << number << " " << kind << " line " << chunk->GetLine() << " col "
                      << chunk->GetColumn() << " offset " << chunk->GetOffset() << " size "
                      << chunk->GetSize() << ": " << (ok ? "ok" : "failed") << "\n";
            for (Message* m = chunk->FirstMessage(); m; m = Chunk::NextMessage(m))
                std::cout << "  " << m->GetText(0, 0, 0).Text() << "\n";
            if (o.tree && chunk->Root()) {
                StringSink sink;
                chunk->Root()->Dump(sink, 1, true, 0);
                std::cout << sink.Text().Text() << "\n";
            }
            if (o.pieces)
                for (Piece* p = chunk->GetFirstPiece(); p; p = p->next)
                    std::cout << p->GetXml(0).Text() << "\n";
            if (o.xml) {
                std::cout << chunk->GetChunkXml(0).Text() << "\n";
                for (Message* m = chunk->FirstMessage(); m; m = Chunk::NextMessage(m)) {
                    XmlTextWriter writer;
                    m->WriteXml(writer);
                    writer.CloseAll();
                    std::cout << writer.GetText().Text() << "\n";
                }
            }
        }
    } catch (const StartStateOverflow& e) {
        std::cout << "STOPPED: " << e.what() << "\n";
        status = status ? status : 1;
    }
    if (o.summary) {
        std::cout << "SUMMARY " << number << " chunks\n";
        for (const auto& [kind, c] : kinds)
            std::cout << "  " << kind << ": " << c.accepted << " accepted, " << c.rejected << " rejected\n";
        std::vector<std::pair<int, std::string>> top;
        for (const auto& [token, count] : errorTokens)
            top.emplace_back(count, token);
        std::sort(top.rbegin(), top.rend());
        std::cout << "  commonest error tokens:";
        for (size_t i = 0; i < top.size() && i < 15; ++i)
            std::cout << " '" << top[i].second << "' " << top[i].first
                      << (i + 1 < top.size() && i < 14 ? "," : "");
        std::cout << "\n";
    }
    return status;
}
