#pragma once
// The keyword table of one language's grammar: rows {text, token number, node kind, two flag words}
// found by their lower-case text. Rows with equal texts are found in table order, so the first row
// wins. A table is built once per process and only read afterwards; the grammars hold it through
// their KeywordHolder.

#include <atomic>
#include <cstdint>

namespace dovek5 {

struct KeywordRow {
    const char* text; // lower case; an empty text ends a row array
    int token;
    int kind;
    uint32_t flags1;
    uint32_t flags2;
};

struct KeywordEntry {
    char text[64];
    int token;
    int kind;
    uint32_t flags1;
    uint32_t flags2;
    KeywordEntry* next; // in its bucket
};

class KeywordTable {
public:
    static constexpr unsigned BucketCount = 3001;
    static constexpr unsigned MaxWordLength = 255;

    KeywordTable();
    virtual ~KeywordTable();
    KeywordTable(const KeywordTable&) = delete;
    KeywordTable& operator=(const KeywordTable&) = delete;

    // Appends the rows up to the one with an empty text; texts longer than 63 bytes are cut.
    void AddRows(const KeywordRow* rows);
    virtual void Insert(const KeywordEntry& entry);
    unsigned Count() const { return FCount; }

    static unsigned HashWord(const char* word, unsigned length);
    const KeywordEntry* BucketHead(unsigned bucket) const { return FBuckets[bucket]; }

private:
    KeywordEntry* FBuckets[BucketCount] = {};
    KeywordEntry* FTails[BucketCount] = {};
    unsigned FCount = 0;
};

// The address a grammar keeps: its table appears here once the language's tables are built.
struct KeywordHolder {
    std::atomic<KeywordTable*> table{nullptr};
};

// A look-up cursor over one table; scanners pass words in lower case.
class KeywordCursor {
public:
    explicit KeywordCursor(const KeywordTable* table = nullptr) : FTable(table) {}
    void SetTable(const KeywordTable* table) { FTable = table; }
    const KeywordTable* Table() const { return FTable; }
    // The first entry whose lower-cased text equals the word's first 255 bytes; null when none.
    const KeywordEntry* FindFirst(const char* word, unsigned length);
    const KeywordEntry* FindFirst(const char* word);
    const KeywordEntry* FindNext();

private:
    const KeywordEntry* Walk(const KeywordEntry* from);

    const KeywordTable* FTable;
    const KeywordEntry* FCurrent = nullptr;
    unsigned FHash = 0;
    unsigned FLength = 0;
    char FWord[KeywordTable::MaxWordLength + 1] = {};
};

} // namespace dovek5
