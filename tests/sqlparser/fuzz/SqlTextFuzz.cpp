// libFuzzer target of the SQL text reader: the bytes split and parse as UTF-8, 8-bit, UTF-16 and
// UTF-32 text with the test language; a broken promise of the engine aborts.

#include "tests/sqlparser/toy/ToyChecks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string why = toy::ExerciseScript(std::string(reinterpret_cast<const char*>(data), size));
    if (!why.empty()) {
        std::fprintf(stderr, "broken promise: %s\n", why.c_str());
        std::abort();
    }
    return 0;
}
