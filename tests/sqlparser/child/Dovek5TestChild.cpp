// A helper program for the parser library's tests: each mode exercises the library in a process of its
// own (tracing and performance reports written at exit, a crash, a pipe client, argument printing).

#include "sqlparser/Dovekbase/ApiDescription.h"
#include "sqlparser/Dovekbase/CallStackDumper.h"
#include "sqlparser/Dovekbase/OrvHeap.h"
#include "sqlparser/Dovekbase/Pipe.h"
#include "sqlparser/Dovekbase/Trace.h"

#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

using namespace dovek5;

namespace {

// Chunk heaps as a parse makes them: size-class blocks, raw carves, a big block, frees.
void AllocateLikeAChunk(int rounds)
{
    for (int r = 0; r < rounds; ++r) {
        OrvHeap heap;
        void* blocks[10];
        for (int i = 0; i < 10; ++i)
            blocks[i] = heap.Alloc(unsigned(24 + i * 8));
        for (int i = 0; i < 5; ++i)
            heap.Free(blocks[i]);
        heap.AllocZeroed(100);
        heap.AllocZeroed(5000);
    }
}

__attribute__((noinline, no_sanitize("undefined"))) void CrashingTestFunction(volatile int* target)
{
    *target = 42;
}

int PrintArguments(int argc, char** argv)
{
    for (int i = 2; i < argc; ++i)
        std::printf("[%s]\n", argv[i]);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    const char* mode = argv[1];
    if (std::strcmp(mode, "argv") == 0) return PrintArguments(argc, argv);
    if (std::strcmp(mode, "trace") == 0) {
        // A note and one traced call without a registered API description.
        Trace::Instance().Note(argc > 2 ? argv[2] : "child note");
        Trace::Instance().BeforeCall(5100, 0, 0, 0, 8);
        TraceCallRecord record;
        record.functionId = 5100;
        Trace::Instance().AfterCall(record);
        return 0;
    }
    if (std::strcmp(mode, "perf") == 0) {
        std::vector<std::thread> threads;
        for (int t = 0; t < 3; ++t)
            threads.emplace_back([t] { AllocateLikeAChunk(5 + t); });
        for (auto& thread : threads)
            thread.join();
        return 0;
    }
    if (std::strcmp(mode, "crash") == 0 && argc > 2) {
        if (!InstallCrashReport(argv[2])) return 3;
        CrashingTestFunction(nullptr);
        return 4;
    }
    if (std::strcmp(mode, "pipe-client") == 0 && argc > 4) {
        ClientPipe client(argv[2], argv[3]);
        String reply;
        if (!client.Request(argv[4], reply, 5000)) return 5;
        std::printf("%s", reply.Text());
        return 0;
    }
    return 2;
}
