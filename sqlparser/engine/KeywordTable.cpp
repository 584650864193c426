#include "sqlparser/engine/KeywordTable.h"

#include <cstring>

namespace dovek5 {

namespace {

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

// Whether the entry's text, lower-cased, equals the word.
bool SameWord(const KeywordEntry* entry, const char* word, unsigned length)
{
    for (unsigned i = 0; i < length; ++i)
        if (LowerAscii(entry->text[i]) != word[i] || !entry->text[i]) return false;
    return entry->text[length] == 0;
}

} // namespace

KeywordTable::KeywordTable() = default;

KeywordTable::~KeywordTable()
{
    for (KeywordEntry* head : FBuckets) {
        while (head) {
            KeywordEntry* next = head->next;
            delete head;
            head = next;
        }
    }
}

unsigned KeywordTable::HashWord(const char* word, unsigned length)
{
    unsigned h = 0;
    for (unsigned i = 0; i < length; ++i)
        h = h * 31 + static_cast<unsigned char>(LowerAscii(word[i]));
    return h % BucketCount;
}

void KeywordTable::AddRows(const KeywordRow* rows)
{
    for (const KeywordRow* row = rows; row && row->text && row->text[0]; ++row) {
        KeywordEntry entry{};
        std::strncpy(entry.text, row->text, sizeof entry.text - 1);
        entry.token = row->token;
        entry.kind = row->kind;
        entry.flags1 = row->flags1;
        entry.flags2 = row->flags2;
        Insert(entry);
    }
}

void KeywordTable::Insert(const KeywordEntry& entry)
{
    KeywordEntry* copy = new KeywordEntry(entry);
    copy->text[sizeof copy->text - 1] = 0;
    copy->next = nullptr;
    const unsigned b = HashWord(copy->text, unsigned(std::strlen(copy->text)));
    if (FTails[b])
        FTails[b]->next = copy;
    else
        FBuckets[b] = copy;
    FTails[b] = copy;
    ++FCount;
}

const KeywordEntry* KeywordCursor::FindFirst(const char* word)
{
    return FindFirst(word, word ? unsigned(std::strlen(word)) : 0);
}

const KeywordEntry* KeywordCursor::FindFirst(const char* word, unsigned length)
{
    FCurrent = nullptr;
    if (!FTable || !word) return nullptr;
    FLength = length > KeywordTable::MaxWordLength ? KeywordTable::MaxWordLength : length;
    std::memcpy(FWord, word, FLength);
    FWord[FLength] = 0;
    FHash = KeywordTable::HashWord(FWord, FLength);
    return Walk(FTable->BucketHead(FHash));
}

const KeywordEntry* KeywordCursor::FindNext()
{
    if (!FCurrent) return nullptr;
    return Walk(FCurrent->next);
}

const KeywordEntry* KeywordCursor::Walk(const KeywordEntry* from)
{
    for (const KeywordEntry* e = from; e; e = e->next)
        if (SameWord(e, FWord, FLength)) return FCurrent = e;
    FCurrent = nullptr;
    return nullptr;
}

} // namespace dovek5
