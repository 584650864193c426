#pragma once
// One lexical token of a parsed chunk: its kind (an RPT_ id), its text in the chunk's heap, its line,
// byte and character positions, its neighbours in the chunk's token list, and one attached record
// (the highest minimum-version text seen for it, or the formatter's layout record).

#include "sqlparser/Dovekbase/String.h"

#include <cstdint>

namespace dovek5 {

class OrvHeap;

// What a token needs of the chunk that owns it.
class TokenChunk {
public:
    virtual ~TokenChunk() = default;
    virtual int ParseInfoVersion() const = 0;
    virtual OrvHeap* NodeHeap() = 0;
};

// -1, 0 or 1 comparing the first count fields of two version texts; fields are separated by any of
// ".,-:? " and read as decimal numbers (an empty or non-numeric field is 0).
int CompareVersions(const char* a, const char* b, int count);

class Token {
public:
    static constexpr int KeywordIdentifier = 10075;

    Token(TokenChunk* chunk, int id) : FChunk(chunk), FId(id) {}
    ~Token();
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;

    int Id() const { return FId; }
    int Kind() const { return FKind; }
    void SetKind(int kind) { FKind = kind; }
    TokenChunk* Chunk() const { return FChunk; }

    const char* text = nullptr; // UTF-8, in the chunk's heap
    int textLength = 0;
    int line = 0;
    int byteColumn = 0;
    int byteOffset = 0;
    int charColumn = 0;
    int charLength = 0;
    int charOffset = 0;
    Token* previous = nullptr;
    Token* next = nullptr;
    void* syntaxNode = nullptr;
    // The formatter's position record, when the token has one instead of a version text.
    void* layout = nullptr;

    // Line, column and offset of the token's last character; a CR LF pair is one line break.
    // characterMode counts columns and offsets in UTF-8 characters.
    void GetEndPosition(bool characterMode, int& endLine, int& endColumn, int& endOffset) const;
    // Keeps the text when the token has no minimum version yet or when the text is greater in its
    // first three fields.
    void RaiseMinimumVersion(const char* versionText);
    const String* MinimumVersion() const { return FMinimumVersion; }
    // 1 keyword, 2 punctuation, 3 identifier, 4 literal, 5 label, 6 text, 7 comment, 8 other.
    int Category() const;
    static const char* CategoryName(int category);

private:
    TokenChunk* FChunk;
    int FId;
    int FKind = 0;
    String* FMinimumVersion = nullptr;
    bool FVersionInHeap = false;
};

} // namespace dovek5
