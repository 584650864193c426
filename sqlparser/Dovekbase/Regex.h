#pragma once
// The library's small regular-expression engine: a pattern compiles into a compact byte program that
// a backtracking matcher walks. Alternation, groups (at most nine), * + ? and their minimal forms on
// single-byte atoms, byte sets, ^ $ . and the word bounds \< \>. A Regex keeps the positions of the
// last match and an error text; one Regex is used by one thread at a time.
//
// Patterns may come from settings, so a match is bounded: past a number of steps that grows with the
// text, or past a recursion depth, the match fails with an error text.

#include "sqlparser/Dovekbase/String.h"

namespace dovek5 {

class Regex {
public:
    static constexpr unsigned char ProgramTag = 0x9C;
    static constexpr unsigned MaxProgramSize = 32767;
    static constexpr unsigned Groups = 10;

    Regex() = default;
    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // Replaces any previous program; false, with an error text, when the pattern does not compile.
    bool Compile(const char* pattern);
    void FreeProgram();
    bool HasProgram() const { return FProgram != nullptr; }
    const unsigned char* Program() const { return FProgram; }
    unsigned ProgramSize() const { return FProgramSize; }

    // True when the pattern matches somewhere in the text; a Regex without a program matches all.
    bool Match(const char* text);
    // Group n of the last match (0: the whole match); null when it took no part.
    const char* MatchStart(unsigned n) const { return n < Groups ? FStart[n] : nullptr; }
    const char* MatchEnd(unsigned n) const { return n < Groups ? FEnd[n] : nullptr; }

    // Expands a template after a match: \0 to \9 insert the groups, \\ a backslash. The destination is
    // always terminated; false on error.
    bool Substitute(const char* source, char* destination, unsigned size);

    // Records "regexp: <message>": replaces the text when the error mode is armed, else appends it.
    void Error(const char* message);
    // The accumulated error text; arms the error mode so that the next error replaces it.
    String TakeErrorText();
    const String& ErrorText() const { return FErrorText; }

private:
    friend class RegexCompiler;
    friend class RegexMatcher;

    const char* FStart[Groups] = {};
    const char* FEnd[Groups] = {};
    unsigned char FFirstChar = 0;
    bool FAnchored = false;
    const char* FMust = nullptr;
    unsigned FMustLength = 0;
    unsigned char* FProgram = nullptr;
    unsigned FProgramSize = 0;
    bool FErrorMode = true;
    String FErrorText;
};

} // namespace dovek5
