#pragma once
// The base of every grammar and statement splitter of the library: the GLR parser with the scanning
// operations that turn scanned tokens into token objects and nodes of the current chunk, message
// reporting into the chunk, the parse drivers for split steps and chunk parses, the runtime the
// grammar actions build nodes with, and the autocompletion that completes a text that ends too
// early by injecting expected tokens.
//
// A dialect's leaf passes its GrammarTableData, keyword holder and internal name to the constructor
// and supplies Role, Name, Scan and Reduce.

#include "sqlparser/engine/ExpectedTokenSet.h"
#include "sqlparser/engine/GrammarParser.h"
#include "sqlparser/engine/KeywordTable.h"

namespace dovek5 {

class Chunk;
class ChunkList;
class SyntaxNode;

class Language : public GrammarParser {
public:
    Language(const GrammarTableData& tables, KeywordHolder* keywordHolder, const char* name,
             const SemanticValue* emptyValue = nullptr);
    ~Language() override;

    // --- slots -----------------------------------------------------------------------------------
    int NextToken() override;
    bool IsCanceled() override;
    bool InScanState() const override { return FScanState != 0; }
    ExpectedTokenSet* NewExpectedTokenSet() override;
    bool ScanToEnd() override;
    void SkipAllTokens() override;
    bool ExplorerStep(int errorState, const PodVector<int>& errorStack) override;
    void ExplorerReset() override;
    void ExplorerBegin() override;
    bool ExplorerEnd() override;
    void ErrorAtToken(int number, const char* argument) override;
    void ReportMessage(int severity, const SemanticValue& record, int number,
                       const MessageArgs& args) override;
    void ReportMessageAt(int severity, int line, int column, int position, int number,
                         const char* argument) override;
    void ReportMessageSimple(int severity, int number, const char* argument) override;
    void ReportExpectedTokens(const SemanticValue& record, ExpectedTokenSet* set) override;
    // Everything Reset does, and the scanner's state, the autocompletion and the span records too.
    virtual void RestartScan();
    // The dialect scanner: the next grammar token number, 0 at the end.
    virtual int Scan() = 0;
    virtual bool WordContainsChar(const char* text, char c) const;
    virtual const char* ScanStateName(int state) const { return ""; }
    // The start token of a chunk for a selector (batch languages); 0 for none.
    virtual int StartRuleFor(int selector) const { return 0; }

    // --- the owning chunk list -----------------------------------------------------------------
    void SetChunkList(ChunkList* list) { FChunkList = list; }
    ChunkList* OwnerList() const { return FChunkList; }

    // --- parse drivers ---------------------------------------------------------------------------
    // One split step of a statement splitter over its text from the current position.
    bool ParseChunk(Chunk* chunk);
    // The parse of a chunk's statement text with the full (or auxiliary) grammar.
    bool ParseChunkTimed(bool autocomplete, Chunk* chunk, int startToken);
    bool Autocompletion() const { return FAutocompletion; }
    // Whether the autocompletion has injected tokens in this parse: messages then no longer count.
    bool InjectingTokens() const { return FInjectedCount > 0; }

    // --- grammar actions -------------------------------------------------------------------------
    // Reports of actions: nothing during a trial reduction; with several heads in trial an error
    // kills the head (-93) instead of being reported.
    int ReportError(int number, const SemanticValue& value, const MessageArgs& args = {});
    int ReportWarning(int number, const SemanticValue& value, const MessageArgs& args = {});
    // Nodes of the kind with the values as children, in the current chunk's heap; temp and list
    // nodes come from the chunk's free-node list when it has one.
    SyntaxNode* MakeNode(int kind, std::initializer_list<SemanticValue*> values);
    SyntaxNode* MakeTempNode(std::initializer_list<SemanticValue*> values);
    SyntaxNode* MakeListNode(std::initializer_list<SemanticValue*> values);
    // Delivers the current token once more (outside trial, at most 999 times in a row).
    void DeliverAgain();
    // The n-th most recent token (1 to 5): its number and its node.
    struct RecentTokenEntry {
        int token = 0;
        SyntaxNode* node = nullptr;
    };
    const RecentTokenEntry* RecentToken(int n) const;
    bool TokenDeliveredAgain() const { return FDeliveredAgain; }

    // Span records of statement splitters.
    int SpanDepth() const { return FSpanDepth; }
    void SetSpanDepth(int depth) { FSpanDepth = depth; }
    bool RecordSpans() const { return FRecordSpans; }
    void SetRecordSpans(bool on) { FRecordSpans = on; }

    bool IsSemicolonTerminator() const;

    // The keyword cursor over the holder's table (bound when the grammar is made).
    KeywordCursor& Keywords() { return FKeywords; }

protected:
    // Makes a token object and node for the scanned token record (full grammars).
    void MakeTokenObject();
    void GraftPendingCompletions();

private:
    SyntaxNode* MakeGroupNode(int kind, std::initializer_list<SemanticValue*> values);
    void InjectTokenKind(int token);
    // Gives back the token and the text that the autocompletion's cut took away.
    void RestoreCutText();

    ChunkList* FChunkList = nullptr;
    KeywordCursor FKeywords;
    bool FDeliverAgain = false;
    int FDeliverAgainCount = 0;
    bool FDeliveredAgain = false;
    int FPreviousCommentColumn = 0;
    bool FAutocompletion = false;
    SqlExpectedTokenSet* FCompletionSet = nullptr;
    PodVector<SqlExpectedTokenSet::Injection>* FInjectionHistory = nullptr;
    int FInjectedCount = 0;
    int FTrialWaits = 0; // explorer steps of a trial head waiting for its replay
    int FPendingInjection = -1;
    int FSavedTextLength = -1;
    // Where the scanner stood when the autocompletion ended the text at the failing token.
    LexerPosition FCutPosition;
    SemanticValue FSavedToken;
    bool FHasSavedToken = false;
    bool FExplorerEntered = false;
    bool FExplorerFlag2 = false;
    bool FExplorerFlag3 = false;
    RecentTokenEntry FRing[5];
    int FRingIndex = 0;
    int FSpanDepth = 0;
    bool FRecordSpans = false;
};

} // namespace dovek5
