#pragma once
// Semantic checks that grammar actions queue on syntax nodes while they reduce and that run once the
// chunk has a root: repeated clauses, options in the wrong place, list lengths that must agree, and
// the move of a trailing ORDER BY / LIMIT to the whole set operation. A check id fixes what is tested
// for every language; which rule queues which id is the dialect grammar's business.

#include <string>

namespace dovek5 {

class Chunk;
class SyntaxNode;

// One queued check: its id and the node it concerns (in the chunk's heap).
struct CheckEntry {
    CheckEntry* prev = nullptr;
    CheckEntry* next = nullptr;
    int checkId = 0;
    SyntaxNode* node = nullptr;
};

namespace PostParseChecks {

// Runs one check on its node; ids without a rule do nothing.
void Run(Chunk& chunk, int checkId, SyntaxNode* node);

// The batch-terminator line check: the index in the terminator text where the invalid part starts
// (after the word and the blanks that follow it), or -1 when the line is valid.
int InvalidTerminatorStart(const std::string& terminatorText, int wordLength);

// The length the initializer check counts for a string literal: blanks trimmed, enclosing quotes
// removed, a doubled delimiter counted once, characters when utf8 is set; an n' or u' literal counts
// three less, a uq' literal four less.
int LiteralValueLength(const std::string& literal, const std::string& delimiter, bool utf8);

} // namespace PostParseChecks

} // namespace dovek5
