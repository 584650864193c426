#pragma once
// Checks of what the engine makes of a script of the test language, shared by the driver, the
// mutation tests and the fuzz target.

#include <string>
#include <vector>

namespace dovek5 {
class Chunk;
}

namespace toy {

// The engine's promises about a parsed chunk: a rejected chunk has an error message; error messages
// lie inside their chunk; an accepted tree holds every token but comments. "" when they hold.
std::string CheckParsedChunk(dovek5::Chunk& chunk, bool accepted);

// A wide copy of UTF-8 bytes (width 16 or 32) ending in a zero unit, as wide callers hand text over;
// bytes that do not convert are dropped.
struct WideText {
    std::vector<char16_t> u16;
    std::vector<char32_t> u32;
    const void* Data(int width) const
    {
        return width == 16 ? (const void*)u16.data() : (const void*)u32.data();
    }
};
WideText ToWide(const std::string& utf8, int width);

// Splits and parses the bytes as UTF-8, as 8-bit text and as UTF-16 and UTF-32 copies; every chunk is
// parsed, its tree dumped and its chunk and message XML written. The first broken promise, or "".
std::string ExerciseScript(const std::string& bytes);

} // namespace toy
