#pragma once
// One lexical token of a parsed chunk, an API object (handle type TOK): its kind (an RPT_ id), its text,
// its line, byte and character positions, its neighbours in the chunk's token list, the highest
// minimum-version text seen for it and the formatter's layout record. Tokens live in their chunk's
// heap; their destructors are not run and nothing they hold outlives the heap.

#include "sqlparser/Dovekbase/ApiHandle.h"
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

// The formatter's record of where a token went: its values A, B and C, the token's character length
// at the first layout, and two derived values D and E.
struct TokenLayout {
    virtual ~TokenLayout() = default;
    int a = 0;
    int b = 0;
    int charLength = 0;
    int c = 0;
    int d = 0;
    int e = 0;
};

class Token : public ApiHandle {
public:
    static constexpr int KeywordIdentifier = 10075;

    Token(TokenChunk* chunk, int id) : ApiHandle(TokenHandle), FChunk(chunk), FId(id) {}
    // A copy in another chunk: kind, positions, version text and layout are copied, the text into the
    // new chunk's heap; the copy belongs to no syntax node.
    Token(TokenChunk* chunk, int id, const Token& other);
    ~Token() override;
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
    // "block", "dash", "hash", "conditional_compilation", "continuation", "mysql_extension",
    // "sqlplus_inlined_start" for comment kinds, "" for every other kind.
    static const char* CommentKindName(int kind);

    // The text in the caller's width (8, 16 or 32 bits), kept until the next call; error is set when
    // the conversion failed.
    const String& GetText(int width, bool& error);

    // Records the formatter's values; the layout record is made on first use.
    void SetLayout(int a, int b, int c);
    const TokenLayout* Layout() const { return FLayout; }

private:
    // A String placed in the chunk's heap when the chunk has one.
    String* NewString(const char* text);

    TokenChunk* FChunk;
    int FId;
    int FKind = 0;
    String* FMinimumVersion = nullptr;
    String* FResultText = nullptr;
    TokenLayout* FLayout = nullptr;
    bool FInHeap = false;
    bool FOwnsText = false;
};

} // namespace dovek5
