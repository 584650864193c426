#pragma once
// Compares two texts ignoring white space (except between two word characters, where a run counts as
// one blank) and ASCII letter case, and reports each place where they differ with the surrounding lines
// of both, resynchronising at the next ';'.

#include "sqlparser/Dovekbase/String.h"

namespace dovek5 {

class TextDiffer {
public:
    // The report; empty when the texts match.
    String Compare(const char* input, const char* output, int maxDifferences);
    // The lines around a position with a caret line under it.
    static String Excerpt(const char* text, unsigned position, int linesBefore, int linesAfter,
                          const char* extra);

private:
    struct Side {
        const char* start = nullptr;
        const char* at = nullptr;
        int last = 0;
        bool wasWord = false;
        bool pending = false;
        // The position of the character returned last.
        unsigned lastPosition = 0;
        int Next();
        void SkipToSemicolon();
    };
    static void Position(const char* text, unsigned position, unsigned& line, unsigned& column);
    String Block(bool first);

    Side FInput, FOutput;
};

} // namespace dovek5
