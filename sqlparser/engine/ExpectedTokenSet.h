#pragma once
// The tokens a parser would have accepted at a syntax error, and what the user sees of them: a short
// ordered list of display texts grouped by how directly each token continues the input, as plain text
// (for "Expecting: {0}") and as XML. SqlExpectedTokenSet gives the SQL grammars' display texts and
// scores the entries for the autocompletion.

#include "sqlparser/Dovekbase/String.h"
#include "sqlparser/engine/PodVector.h"

#include <cstdint>
#include <initializer_list>

namespace dovek5 {

class Chunk;

class ExpectedTokenSet {
public:
    // 0 final state, 1 shift, 2 reduce on the token, 3 conflict without shift, 4 conflict with shift.
    struct Entry {
        String name;
        int token = 0;
        int reductions = 0;
        int kind = 0;
    };

    ExpectedTokenSet() = default;
    virtual ~ExpectedTokenSet();
    ExpectedTokenSet(const ExpectedTokenSet&) = delete;
    ExpectedTokenSet& operator=(const ExpectedTokenSet&) = delete;

    // The display text of a token name; "" means the token is not shown.
    virtual String TokenText(const String& name) const { return name; }

    void Clear();
    void Add(const char* name, int token, int reductions, int kind);
    bool HasToken(int token) const;
    unsigned Count() const { return FEntries.Size(); }
    const Entry& At(unsigned i) const { return *FEntries[i]; }
    int State() const { return FState; }
    void SetState(int state) { FState = state; }

    // The display list: texts, with an empty item between two groups.
    const StringList& GetDisplayList();
    // "a  b   -or-   c" (the separator is message template 190).
    String GetText();
    String GetXmlText();

private:
    void BuildDisplayList();

    PodVector<Entry*> FEntries;
    StringList* FDisplay = nullptr;
    bool FSorted = false;
    int FState = -1;
};

class SqlExpectedTokenSet : public ExpectedTokenSet {
public:
    struct Injection {
        int depth;
        int checksum;
        int state;
        int index;
    };

    explicit SqlExpectedTokenSet(Chunk* chunk = nullptr, const PodVector<Injection>* history = nullptr)
        : FChunk(chunk), FHistory(history)
    {
    }

    String TokenText(const String& name) const override;
    // Lower is better; 1000 and more is never chosen.
    int Score(unsigned index) const;
    // The first entry with the lowest score below 1000; -1 for an empty set.
    int BestIndex() const;

    void SetErrorPoint(int depth, int checksum, int state)
    {
        FDepth = depth;
        FChecksum = checksum;
        FErrorState = state;
    }

private:
    int CountNames(std::initializer_list<const char*> names, int stopAt) const;
    bool OnlyNames(std::initializer_list<const char*> names) const;
    int LastTokenKind() const;
    int PreviousKindOfLast() const;

    Chunk* FChunk;
    const PodVector<Injection>* FHistory;
    int FDepth = 0;
    int FChecksum = 0;
    int FErrorState = 0;
};

} // namespace dovek5
