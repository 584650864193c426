// The parser engine with its test language beside libpg_query, on the CREATE TABLE, SELECT and INSERT
// INTO statements of MariaDB's test suite that both accept: lexing and parsing MB/s and tokens/s, and
// heap held per statement.

#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkList.h"
#include "sqlparser/engine/ChunkParseInfo.h"
#include "tests/sqlparser/engine/MariaDbCorpus.h"
#include "tests/sqlparser/toy/ToyLanguage.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <pg_query.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace dovek5;

namespace {

// The toy grammar's scanner run alone over a text.
class BenchScanner : public toy::ToyGrammar {
public:
    size_t Count(const std::string& text)
    {
        size_t tokens = 0;
        SetText(text.c_str(), int(text.size()));
        Advance();
        for (int t = Scan(); t > 0; t = Scan())
            ++tokens;
        return tokens;
    }
};

bool ToyAccepts(const std::string& statement)
{
    ChunkList list(toy::ToySettings(), 8, statement.c_str(), unsigned(statement.size()));
    Chunk* chunk = list.GetFirstChunk();
    return chunk && !chunk->GetNextChunk() && chunk->Parse(false);
}

bool PgAccepts(const std::string& statement)
{
    PgQueryParseResult r = pg_query_parse(statement.c_str());
    const bool ok = !r.error;
    pg_query_free_parse_result(r);
    return ok;
}

struct Corpus {
    std::vector<std::string> statements;
    std::string script; // the statements, each ended by ";\n"
    size_t bytes = 0;
    size_t tokens = 0;
};

const Corpus& BothAccept(const char* kind)
{
    static std::vector<std::pair<std::string, Corpus>> cache;
    for (const auto& [k, c] : cache)
        if (k == kind) return c;
    Corpus c;
    size_t all = 0, toyOnly = 0, pgOnly = 0;
    for (const std::string& s : mariadbcorpus::CorpusStatements(kind)) {
        ++all;
        const bool toy = ToyAccepts(s), pg = PgAccepts(s);
        toyOnly += toy;
        pgOnly += pg;
        if (!toy || !pg) continue;
        c.statements.push_back(s);
        c.script += s + ";\n";
        c.bytes += s.size() + 2;
    }
    BenchScanner scanner;
    c.tokens = scanner.Count(c.script);
    std::fprintf(stderr,
                 "%s: %zu statements, toy accepts %zu, libpg_query %zu, both %zu (%zu bytes, %zu tokens)\n",
                 kind, all, toyOnly, pgOnly, c.statements.size(), c.bytes, c.tokens);
    cache.emplace_back(kind, std::move(c));
    return cache.back().second;
}

void Report(benchmark::State& state, const Corpus& c)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.bytes));
    state.counters["tokens/s"] =
        benchmark::Counter(double(c.tokens) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["statements"] = double(c.statements.size());
}

void BM_ToyLex(benchmark::State& state, const char* kind)
{
    const Corpus& c = BothAccept(kind);
    ChunkList keepTables(toy::ToySettings(), 8, "SELECT 1", 8);
    keepTables.GetFirstChunk();
    for (auto _ : state) {
        BenchScanner scanner;
        benchmark::DoNotOptimize(scanner.Count(c.script));
    }
    Report(state, c);
}

void BM_ToyParse(benchmark::State& state, const char* kind)
{
    const Corpus& c = BothAccept(kind);
    double heap = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        ChunkList list(toy::ToySettings(), 8, c.script.c_str(), unsigned(c.script.size()));
        for (Chunk* chunk = list.GetFirstChunk(); chunk; chunk = chunk->GetNextChunk())
            chunk->Parse(false);
        heap = double(mallinfo2().uordblks - before);
    }
    Report(state, c);
    state.counters["heap/statement"] = heap / double(c.statements.size());
}

// Parse info of the parsed chunks built and written as XML (the flags the program uses); parsing is
// outside the timing.
void BM_ToyParseInfoXml(benchmark::State& state, const char* kind)
{
    const Corpus& c = BothAccept(kind);
    double heap = 0;
    size_t chunks = 0, xmlBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ChunkList list(toy::ToySettings(), 8, c.script.c_str(), unsigned(c.script.size()));
        list.SetParseInfoVersion(33);
        chunks = 0;
        for (Chunk* chunk = list.GetFirstChunk(); chunk; chunk = chunk->GetNextChunk(), ++chunks)
            chunk->Parse(false);
        const size_t before = mallinfo2().uordblks;
        state.ResumeTiming();
        xmlBytes = 0;
        for (Chunk* chunk = list.GetFirstChunk(); chunk; chunk = chunk->GetNextChunk())
            xmlBytes += chunk->ParseInfo().XmlText(0x25800000).Length();
        heap = double(mallinfo2().uordblks - before);
    }
    Report(state, c);
    state.counters["heap/chunk"] = chunks ? heap / double(chunks) : 0;
    state.counters["xml bytes"] = double(xmlBytes);
}

// The two halves of the above apart: building the parse-info trees (Generate), and writing the XML of
// trees built before the timing.
void BM_ToyParseInfoBuild(benchmark::State& state, const char* kind)
{
    const Corpus& c = BothAccept(kind);
    double heap = 0;
    size_t chunks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ChunkList list(toy::ToySettings(), 8, c.script.c_str(), unsigned(c.script.size()));
        list.SetParseInfoVersion(33);
        chunks = 0;
        for (Chunk* chunk = list.GetFirstChunk(); chunk; chunk = chunk->GetNextChunk(), ++chunks)
            chunk->Parse(false);
        const size_t before = mallinfo2().uordblks;
        state.ResumeTiming();
        for (Chunk* chunk = list.GetFirstChunk(); chunk; chunk = chunk->GetNextChunk())
            benchmark::DoNotOptimize(chunk->ParseInfo().Generate(0x25800000));
        heap = double(mallinfo2().uordblks - before);
    }
    Report(state, c);
    state.counters["heap/chunk"] = chunks ? heap / double(chunks) : 0;
}

void BM_ToyParseInfoWrite(benchmark::State& state, const char* kind)
{
    const Corpus& c = BothAccept(kind);
    size_t xmlBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ChunkList list(toy::ToySettings(), 8, c.script.c_str(), unsigned(c.script.size()));
        list.SetParseInfoVersion(33);
        for (Chunk* chunk = list.GetFirstChunk(); chunk; chunk = chunk->GetNextChunk()) {
            chunk->Parse(false);
            chunk->ParseInfo().Generate(0x25800000);
        }
        state.ResumeTiming();
        xmlBytes = 0;
        for (Chunk* chunk = list.GetFirstChunk(); chunk; chunk = chunk->GetNextChunk())
            xmlBytes += chunk->ParseInfo().XmlText(0x25800000).Length();
    }
    Report(state, c);
    state.counters["xml bytes"] = double(xmlBytes);
    state.counters["xml MB/s"] =
        benchmark::Counter(double(xmlBytes) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void BM_PgQueryScan(benchmark::State& state, const char* kind)
{
    const Corpus& c = BothAccept(kind);
    for (auto _ : state)
        for (const std::string& s : c.statements) {
            PgQueryScanResult r = pg_query_scan(s.c_str());
            benchmark::DoNotOptimize(r.pbuf.len);
            pg_query_free_scan_result(r);
        }
    Report(state, c);
}

void BM_PgQueryParseProtobuf(benchmark::State& state, const char* kind)
{
    const Corpus& c = BothAccept(kind);
    double heap = 0;
    std::vector<PgQueryProtobufParseResult> held;
    held.reserve(c.statements.size());
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        for (const std::string& s : c.statements)
            held.push_back(pg_query_parse_protobuf(s.c_str()));
        heap = double(mallinfo2().uordblks - before);
        for (PgQueryProtobufParseResult& r : held)
            pg_query_free_protobuf_parse_result(r);
        held.clear();
    }
    Report(state, c);
    state.counters["heap/statement"] = heap / double(c.statements.size());
}

#define SQL_KINDS(bm)                                                                                        \
    BENCHMARK_CAPTURE(bm, CreateTable, "CREATE TABLE")->Unit(benchmark::kMillisecond);                       \
    BENCHMARK_CAPTURE(bm, Select, "SELECT")->Unit(benchmark::kMillisecond);                                  \
    BENCHMARK_CAPTURE(bm, InsertInto, "INSERT INTO")->Unit(benchmark::kMillisecond)

SQL_KINDS(BM_ToyLex);
SQL_KINDS(BM_ToyParse);
SQL_KINDS(BM_ToyParseInfoXml);
SQL_KINDS(BM_ToyParseInfoBuild);
SQL_KINDS(BM_ToyParseInfoWrite);
SQL_KINDS(BM_PgQueryScan);
SQL_KINDS(BM_PgQueryParseProtobuf);

} // namespace

BENCHMARK_MAIN();
