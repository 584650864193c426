#pragma once
// The table-driven GLR parser of one grammar. Where the tables hold a conflict cell the parse splits
// into stack heads that advance in lock step, token by token; heads die on syntax errors or by the
// decision of grammar actions. When one head is left the parse goes back to the first split and
// replays the queued tokens along the choices the survivor made, so that grammar actions take effect
// once, on the surviving path only. While several heads live (or during a trial reduction) the
// stacks are in trial and actions must have no lasting effect.
//
// Grammar actions are reached through Reduce(rule, stack). Result codes: 0 done, -93 reject this
// alternative, -94 abort the parse, -96 keep only this alternative, -97 reject this alternative when
// another exists, -98 accept now.

#include "sqlparser/Dovekbase/String.h"
#include "sqlparser/engine/GrammarTables.h"
#include "sqlparser/engine/LanguageLexer.h"
#include "sqlparser/engine/Message.h"
#include "sqlparser/engine/PodVector.h"
#include "sqlparser/engine/SemanticValue.h"

namespace dovek5 {

class ExpectedTokenSet;
struct KeywordHolder;

enum ActionCode {
    ActionDone = 0,
    ActionReject = -93,
    ActionAbort = -94,
    ActionKeepOnly = -96,
    ActionRejectIfOther = -97,
    ActionAcceptNow = -98,
};

struct ParseStack {
    bool trial = false;
    int savedState = 0;
    bool keepValues = true;
    PodVector<int> states;
    PodVector<SemanticValue> values;
    // The value of the reduction in progress.
    SemanticValue result;

    void Reset();
    int Depth() const { return int(states.Size()); }
    int TopState() const { return states.Back(); }
    void Push(int state, const SemanticValue& value);
    void Pop(int n);
    // The value n entries below the top (0: the top).
    SemanticValue& Value(int fromTop) { return values[values.Size() - 1 - unsigned(fromTop)]; }
    // The i-th of the n right-hand values of a rule (1-based), as $i.
    SemanticValue& Rhs(int n, int i) { return Value(n - i); }
    void CopyFrom(const ParseStack& other);
};

struct StackHead {
    ParseStack stack;
    int lookahead = -1;
    int state = 0;
    int id = 0;
    bool pendingSplit = false;
    bool inRecovery = false;
    bool preferShift = false;
    bool dead = false;
    int stamp = 0;
    StackHead* prev = nullptr;
    StackHead* next = nullptr;
    int errorState = -1;
    PodVector<int> errorStack;
    int errorLine = 0;
    int errorColumn = 0;
    bool errorUnusable = false;
    PodVector<int> choices;
    unsigned choiceRead = 0;

    bool HasUsableErrorPoint() const { return errorState >= 0 && !errorUnusable; }
};

class GrammarParser : public LanguageLexer {
public:
    // Live heads and queued tokens beyond these stop the parse with an error message.
    static constexpr int DefaultMaxLiveHeads = 256;
    static constexpr unsigned DefaultMaxQueuedTokens = 200000;
    static constexpr int MaxFreeHeads = 50;

    GrammarParser(const GrammarTableData& tables, KeywordHolder* keywordHolder, const char* name,
                  const SemanticValue* emptyValue);
    ~GrammarParser() override;

    // --- the virtual operations ---------------------------------------------------------------
    virtual int NextToken() = 0;
    int Role() const override { return 0; }
    virtual const char* Name() const { return nullptr; }
    virtual int TokenLine() const { return FToken.line; }
    virtual int TokenColumn() const { return FToken.column; }
    virtual bool IsCanceled() { return false; }
    virtual bool InScanState() const { return false; }
    virtual ExpectedTokenSet* NewExpectedTokenSet();
    virtual bool ScanToEnd() { return true; }
    virtual void SkipAllTokens() {}
    virtual void AfterSkipAll() {}
    virtual int FinalState() const { return FTables.finalState; }
    virtual int RuleCount() const { return FTables.ruleCount + 2; }
    virtual const char* const* RuleTexts() const { return FTables.ruleTexts; }
    virtual KeywordHolder* KeywordTableHolder() const { return FKeywordHolder; }
    virtual bool ExplorerStep(int errorState, const PodVector<int>& errorStack) { return true; }
    virtual void ExplorerReset() {}
    virtual void ExplorerBegin() {}
    virtual bool ExplorerEnd() { return true; }
    virtual void Reset();
    void ErrorAtToken(int number, const char* argument) override;
    virtual void WarningAtToken(int number, const char* argument);
    virtual void ReportMessage(int severity, const SemanticValue& record, int number, const MessageArgs& args)
    {
    }
    virtual void ReportMessageAt(int severity, int line, int column, int position, int number,
                                 const char* argument)
    {
    }
    virtual void ReportMessageSimple(int severity, int number, const char* argument) {}
    virtual void ReportExpectedTokens(const SemanticValue& record, ExpectedTokenSet* set);
    // The grammar-action dispatcher.
    virtual int Reduce(int rule, ParseStack* stack) = 0;

    const String& GrammarName() const override { return FName; }
    const GrammarTableData& Tables() const { return FTables; }

    // --- the parse ------------------------------------------------------------------------------
    // True when the text was accepted (or empty). With a destination the parse accepts as soon as
    // the goal symbol is reduced, without waiting for the end of input; a start token of 1 or more is
    // the first lookahead instead of a scanned token.
    bool Parse(SemanticValue* resultDestination, int startToken);
    void RecycleHeads();
    void FreeHeadPool();
    void FreeQueue();

    // --- for grammar actions ------------------------------------------------------------------
    void StampCurrentStack();
    void KeepOnlyStack(StackHead* head);
    // The value of a reduction of n symbols that no action made (in trial).
    static SemanticValue TrialSpan(ParseStack& st, int n);
    StackHead* CurrentHead() const { return FCurrentHead; }
    int LiveHeadCount() const { return FLiveCount; }
    StackHead* FirstLiveHead() const { return FLiveFirst; }
    bool InTrialReduction() const { return FTrialReduction; }
    void SetAbortTrialReduction() { FAbortTrial = true; }
    void DropLookahead();
    bool ExplorerMode() const { return FExplorerMode; }
    bool ReplayMode() const { return FReplayMode; }
    int CurrentLookahead() const { return FLookahead; }
    // Whether actions may have a lasting effect now.
    bool ActionsTakeEffect(const ParseStack* stack) const
    {
        return !FTrialReduction && !(stack && stack->trial);
    }

    // --- error reporting ----------------------------------------------------------------------
    bool ReportsSyntaxErrors() const { return FReportErrors; }
    void SetReportsSyntaxErrors(bool on) { FReportErrors = on; }
    bool SyntaxErrorReported() const { return FErrorReported; }
    void ClearSyntaxErrorReported() { FErrorReported = false; }
    void ReportSyntaxError(const SemanticValue& token);
    // Fills the set with the tokens acceptable in a state over a state stack.
    void CollectExpectedTokens(const PodVector<int>& states, int state, ExpectedTokenSet& set);
    bool CanShiftAfterReductions(const PodVector<int>& states, int state, int token, int& count);

    int PackedLookup(const int* base, int s, int t) const;
    void SetLimits(int maxLiveHeads, unsigned maxQueuedTokens)
    {
        FMaxLiveHeads = maxLiveHeads;
        FMaxQueuedTokens = maxQueuedTokens;
    }

    // Counters for tests and statistics.
    struct Counters {
        unsigned splits = 0;
        unsigned replays = 0;
        unsigned maxLiveHeads = 0;
        unsigned queuedTokens = 0;
    };
    const Counters& ParseCounters() const { return FCounters; }

protected:
    int RunGlrLoop();
    int ApplyRule(int rule);
    int ApplyDefaultReductions();
    void SplitHead(StackHead* parent, int conflictIndex);
    StackHead* AllocHead(int id);
    void ReleaseHead(StackHead* head);
    void BeginReplay();
    void ReadLookahead();
    bool SaveErrorPoint(StackHead* head);
    int DuplicateCheck(int code);
    void CopyUnparsedRest();
    void Shift(int state);
    void QueueCurrentToken();
    bool BeginExplorerMode();
    void EndExplorerMode();
    void AppendLive(StackHead* head);
    void ResetGlrState();

    const GrammarTableData& FTables;
    KeywordHolder* FKeywordHolder;
    String FName;
    SemanticValue FEmptyValue;

    bool FReportErrors = false;
    bool FErrorReported = false;
    unsigned char FModeByte1 = 1;
    unsigned char FModeByte2 = 0;
    bool FAbortTrial = false;
    bool FTrialReduction = false;
    bool FExplorerMode = false;
    bool FReplayMode = false;
    bool FHeadsRemoved = false;
    int FStamp = 1;
    int FLookahead = 0;
    int FNextHeadId = 0;
    SemanticValue* FResultDestination = nullptr;
    String* FUnparsedRest = nullptr;
    int FMark = 0;
    int FEndPosition = 0;
    Counters FCounters;
    int FMaxLiveHeads = DefaultMaxLiveHeads;
    unsigned FMaxQueuedTokens = DefaultMaxQueuedTokens;

    StackHead* FLiveFirst = nullptr;
    StackHead* FLiveLast = nullptr;
    int FLiveCount = 0;
    StackHead* FCurrentHead = nullptr;
    StackHead* FFreeFirst = nullptr;
    StackHead* FFreeCursor = nullptr;
    int FFreeCount = 0;

    struct QueuedToken {
        SemanticValue value;
        int token;
    };
    PodVector<QueuedToken> FQueue;
    bool FQueueExists = false;
    unsigned FReplayCursor = 0;
    ParseStack* FSnapshot = nullptr;
};

} // namespace dovek5
