#pragma once
// Whether two pieces of SQL are the same statement although they differ in letter case, white space,
// comments, quoting or operator spelling: comparisons of token sequences (never raw text, except for
// comments), of chunks, and the search of a chunk's statements that equal a pattern statement
// (snippets).
//
// Flags: 1 ignore comments; 2 compare block, line and hash comments with white-space tolerance;
// 4 compare directive comments (beginning with "$") with white-space tolerance.

#include "sqlparser/Dovekbase/ApiHandle.h"
#include "sqlparser/Dovekbase/String.h"

namespace dovek5 {

class Chunk;
class ChunkList;
class SyntaxNode;
class Token;

// Where a comparison stopped: the two tokens and their kinds; all null/0 when the sequences are equal.
struct CompareMismatch {
    const Token* a = nullptr;
    const Token* b = nullptr;
    int kindA = 0;
    int kindB = 0;
};

bool CompareComments(const String& a, const String& b, unsigned flags);
bool CompareTokens(const Token* firstA, const Token* lastA, const Token* firstB, const Token* lastB,
                   unsigned flags, CompareMismatch* mismatch = nullptr);
// Both chunks are parsed first; a null or token-less second chunk equals a token-less first one, and
// with flag 1 one whose tokens are all comments.
bool CompareChunks(Chunk* x, Chunk* y, unsigned flags, CompareMismatch* mismatch = nullptr);
// The text split with the chunk's settings must give exactly one chunk, equal to the given one.
bool CompareChunkWithText(Chunk* chunk, const char* text, unsigned flags);

// A statement of a chunk that equals a pattern statement (handle type SNI).
class Snippet : public ApiHandle {
public:
    Snippet(Chunk* chunk, SyntaxNode* pattern, SyntaxNode* match);
    ~Snippet() override = default;

    Chunk* GetChunk() const { return FChunk; }
    SyntaxNode* Pattern() const { return FPattern; }
    SyntaxNode* Match() const { return FMatch; }
    int Line() const { return FLine; }
    int Column() const { return FColumn; }
    // The offset the chunk list computes for the snippet's line and column.
    int Offset() const;
    const String& GetText();

    Snippet* prev = nullptr;
    Snippet* next = nullptr;

private:
    Chunk* FChunk;
    SyntaxNode* FPattern;
    SyntaxNode* FMatch;
    int FLine = 0;
    int FColumn = 0;
    String FText;
};

// The snippets and the search state a chunk keeps; made on first use, released with the chunk.
class SnippetSearch {
public:
    explicit SnippetSearch(Chunk* chunk) : FChunk(chunk) {}
    ~SnippetSearch();
    SnippetSearch(const SnippetSearch&) = delete;
    SnippetSearch& operator=(const SnippetSearch&) = delete;

    // The first statement of the chunk that equals the statement of the text, appended as a new
    // snippet; null when none.
    Snippet* FindFirst(const char* text, unsigned flags);
    // The next statement after the snippet's that equals the same pattern.
    Snippet* FindNext(Snippet* snippet);
    Snippet* FirstSnippet() const { return FFirst; }
    unsigned SearchFlags() const { return FFlags; }

private:
    Snippet* SearchFrom(SyntaxNode* start, SyntaxNode* pattern);
    void ReleaseSnippets();

    Chunk* FChunk;
    ChunkList* FPatternList = nullptr;
    Snippet* FFirst = nullptr;
    Snippet* FLast = nullptr;
    unsigned FFlags = 0;
};

// The chunk's snippet search, made on first use.
SnippetSearch& SnippetsOf(Chunk* chunk);

} // namespace dovek5
