// The parser library's base: String copies, appends and replacements; the private heap against the C
// library's malloc; the text-keyed hash table; UTF-8 to UTF-16 against iconv.

#include "sqlparser/Dovekbase/DirList.h"
#include "sqlparser/Dovekbase/Hashtab.h"
#include "sqlparser/Dovekbase/OrvHeap.h"
#include "sqlparser/Dovekbase/String.h"
#include "sqlparser/Dovekbase/TextEncoding.h"
#include "sqlparser/Dovekbase/ThreadStats.h"
#include "sqlparser/Dovekbase/Trace.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iconv.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace dovek5;

namespace {

void BM_StringCopyShort(benchmark::State& state)
{
    const String source("a short name");
    for (auto _ : state) {
        String copy(source);
        benchmark::DoNotOptimize(copy.Text());
    }
}
BENCHMARK(BM_StringCopyShort);

void BM_StringCopyShared(benchmark::State& state)
{
    const String source(std::string(4000, 'x').c_str());
    for (auto _ : state) {
        String copy(source);
        benchmark::DoNotOptimize(copy.Text());
    }
}
BENCHMARK(BM_StringCopyShared);

void BM_StringAppend(benchmark::State& state)
{
    for (auto _ : state) {
        String s;
        for (int i = 0; i < 1000; ++i)
            s += "token ";
        benchmark::DoNotOptimize(s.Text());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StringAppend);

// 1000 runs of Replace on a copy of a text, as the library's own Replace benchmark does.
void BM_StringReplace1000(benchmark::State& state)
{
    static const char* const Finds[] = {"ab", "ab", "ab"};
    static const char* const Replacements[] = {"xy", "x", "xyzw"};
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "ab cd ef ";
    const String source(text.c_str());
    const auto which = size_t(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            String copy(source);
            copy.Replace(Finds[which], Replacements[which]);
            benchmark::DoNotOptimize(copy.Text());
        }
    }
}
BENCHMARK(BM_StringReplace1000)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_OrvHeapAlloc1M(benchmark::State& state)
{
    for (auto _ : state) {
        OrvHeap heap;
        for (int i = 0; i < 1000000; ++i)
            benchmark::DoNotOptimize(heap.Alloc(unsigned(16 + (i & 63))));
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_OrvHeapAlloc1M)->Unit(benchmark::kMillisecond);

void BM_MallocAlloc1M(benchmark::State& state)
{
    std::vector<void*> blocks(1000000);
    for (auto _ : state) {
        for (int i = 0; i < 1000000; ++i)
            blocks[size_t(i)] = std::calloc(1, size_t(16 + (i & 63)));
        for (void* b : blocks)
            std::free(b);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_MallocAlloc1M)->Unit(benchmark::kMillisecond);

// Steady state: blocks freed and taken again from their size class, against free and malloc.
void BM_OrvHeapReuse1M(benchmark::State& state)
{
    OrvHeap heap;
    std::vector<void*> live(1024);
    for (size_t i = 0; i < live.size(); ++i)
        live[i] = heap.Alloc(unsigned(16 + (i & 63)));
    for (auto _ : state) {
        for (int i = 0; i < 1000000; ++i) {
            const size_t slot = size_t(i) & 1023;
            heap.Free(live[slot]);
            live[slot] = heap.Alloc(unsigned(16 + (slot & 63)));
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_OrvHeapReuse1M)->Unit(benchmark::kMillisecond);

void BM_MallocReuse1M(benchmark::State& state)
{
    std::vector<void*> live(1024);
    for (size_t i = 0; i < live.size(); ++i)
        live[i] = std::calloc(1, 16 + (i & 63));
    for (auto _ : state) {
        for (int i = 0; i < 1000000; ++i) {
            const size_t slot = size_t(i) & 1023;
            std::free(live[slot]);
            live[slot] = std::calloc(1, 16 + (slot & 63));
        }
    }
    for (void* b : live)
        std::free(b);
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_MallocReuse1M)->Unit(benchmark::kMillisecond);

void BM_HashtabAddFind1M(benchmark::State& state)
{
    std::vector<String*> keys;
    for (int i = 0; i < 1000000; ++i)
        keys.push_back(new String((std::string("name_") + std::to_string(i)).c_str()));
    for (auto _ : state) {
        Hashtab table(97, false);
        for (String* key : keys)
            table.Add(key);
        for (String* key : keys)
            benchmark::DoNotOptimize(table.Find(key->Text()));
    }
    for (String* key : keys)
        delete key;
    state.SetItemsProcessed(state.iterations() * 2000000);
}
BENCHMARK(BM_HashtabAddFind1M)->Unit(benchmark::kMillisecond);

std::string MixedUtf8()
{
    std::string text;
    while (text.size() < (4u << 20))
        text += "SELECT name, \xC3\xA9l\xC3\xA8ve FROM t -- \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80\n";
    return text;
}

void BM_Utf8ToUtf16(benchmark::State& state)
{
    const std::string text = MixedUtf8();
    std::vector<char16_t> out(text.size() + 2);
    for (auto _ : state) {
        bool error;
        benchmark::DoNotOptimize(
            Utf8ToUtf16(text.data(), (long long)text.size(), out.data(), unsigned(out.size()), error));
    }
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_Utf8ToUtf16)->Unit(benchmark::kMillisecond);

void BM_IconvUtf8ToUtf16(benchmark::State& state)
{
    const std::string text = MixedUtf8();
    std::vector<char> out(2 * text.size() + 4);
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    for (auto _ : state) {
        char* in = const_cast<char*>(text.data());
        size_t inLeft = text.size();
        char* o = out.data();
        size_t outLeft = out.size();
        benchmark::DoNotOptimize(iconv(cd, &in, &inLeft, &o, &outLeft));
    }
    iconv_close(cd);
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_IconvUtf8ToUtf16)->Unit(benchmark::kMillisecond);

// One traced call: the before- and after-call entries, with tracing off and on.
void BM_TraceCallEntry(benchmark::State& state)
{
    char folder[] = "/tmp/dovek5-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const bool on = state.range(0) != 0;
    Trace& trace = Trace::Instance();
    trace.Enable((std::string(folder) + "/bench_").c_str(), on, "benchmark");
    const std::string text = "SELECT name FROM emp WHERE id = 1";
    for (auto _ : state) {
        trace.BeforeCall(5100, 0, intptr_t(text.c_str()), 0, 8);
        TraceCallRecord record;
        record.functionId = 5100;
        record.duration = 1000;
        trace.AfterCall(record);
    }
    trace.Enable(nullptr, false, "benchmark done");
    Trace::Destroy();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_TraceCallEntry)->Arg(0)->Arg(1);

// 100 threads that each find (and first make) their statistics record 10,000 times.
void BM_ThreadStatsOn100Threads(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int t = 0; t < 100; ++t)
            threads.emplace_back([] {
                for (int i = 0; i < 10000; ++i)
                    benchmark::DoNotOptimize(ThreadStats::ForCurrentThread());
            });
        for (auto& thread : threads)
            thread.join();
    }
    state.SetItemsProcessed(state.iterations() * 100 * 10000);
}
BENCHMARK(BM_ThreadStatsOn100Threads)->Unit(benchmark::kMillisecond);

void BM_DirList10000Files(benchmark::State& state)
{
    char folder[] = "/tmp/dovek5-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (int i = 0; i < 10000; ++i) {
        const std::string name =
            std::string(folder) + "/file" + std::to_string(i) + (i % 2 ? ".sql" : ".txt");
        FILE* f = std::fopen(name.c_str(), "w");
        if (f) std::fclose(f);
    }
    const FilePath pattern((std::string(folder) + "/*.sql").c_str());
    for (auto _ : state) {
        DirList list;
        benchmark::DoNotOptimize(list.Read(pattern, false));
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_DirList10000Files)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
