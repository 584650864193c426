#include "sqlparser/engine/GrammarParser.h"

#include "sqlparser/Dovekbase/Token.h"
#include "sqlparser/engine/ExpectedTokenSet.h"
#include "sqlparser/engine/NodeKinds.h"

namespace dovek5 {

// --- ParseStack ----------------------------------------------------------------------------------

void ParseStack::Reset()
{
    trial = false;
    savedState = 0;
    states.Clear();
    values.Clear();
    result = SemanticValue();
    states.Reserve(128);
    if (keepValues) values.Reserve(128);
    Push(0, SemanticValue());
}

void ParseStack::Push(int state, const SemanticValue& value)
{
    states.Push(state);
    if (keepValues) values.Push(value);
}

void ParseStack::Pop(int n)
{
    for (int i = 0; i < n && states.Size() > 1; ++i) {
        states.Pop();
        if (keepValues && values.Size() > 1) values.Pop();
    }
}

void ParseStack::CopyFrom(const ParseStack& other)
{
    states.Reserve(other.states.Size() + 16);
    states = other.states;
    if (keepValues) {
        values.Reserve(other.values.Size() + 16);
        values = other.values;
    }
    result = other.result;
    trial = other.trial;
}

// --- construction --------------------------------------------------------------------------------

GrammarParser::GrammarParser(const GrammarTableData& tables, KeywordHolder* keywordHolder, const char* name,
                             const SemanticValue* emptyValue)
    : FTables(tables), FKeywordHolder(keywordHolder), FName(name ? name : "")
{
    if (emptyValue) FEmptyValue = *emptyValue;
}

GrammarParser::~GrammarParser()
{
    RecycleHeads();
    FreeHeadPool();
    FreeQueue();
    delete FSnapshot;
}

ExpectedTokenSet* GrammarParser::NewExpectedTokenSet()
{
    return new ExpectedTokenSet;
}

void GrammarParser::ErrorAtToken(int number, const char* argument)
{
    ReportMessageAt(Message::Error, Line(), Column(), Position(), number, argument);
}

void GrammarParser::WarningAtToken(int number, const char* argument)
{
    ReportMessageAt(Message::Warning, Line(), Column(), Position(), number, argument);
}

void GrammarParser::ReportExpectedTokens(const SemanticValue&, ExpectedTokenSet* set)
{
    delete set;
}

void GrammarParser::Reset()
{
    FAtEnd = false;
    FreeQueue();
    RecycleHeads();
    FCurrent = 0;
    FLookahead = 0;
    FTrialReduction = false;
    FAbortTrial = false;
    FNextHeadId = 0;
    FExplorerMode = false;
    FReplayMode = false;
    FStamp = 1;
}

// --- heads ---------------------------------------------------------------------------------------

StackHead* GrammarParser::AllocHead(int id)
{
    StackHead* head = nullptr;
    for (StackHead* h = FFreeFirst; h && h != FFreeCursor; h = h->next)
        if (!h->HasUsableErrorPoint()) {
            head = h;
            break;
        }
    if (!head) {
        FFreeCursor = FFreeFirst;
        if (FFreeCount >= MaxFreeHeads) {
            head = FFreeFirst;
            while (head && head->next)
                head = head->next;
        }
    }
    if (head) {
        if (head == FFreeCursor) FFreeCursor = head->next;
        if (head->prev)
            head->prev->next = head->next;
        else
            FFreeFirst = head->next;
        if (head->next) head->next->prev = head->prev;
        --FFreeCount;
    } else {
        head = new StackHead;
    }
    head->prev = head->next = nullptr;
    head->lookahead = -1;
    head->state = 0;
    head->id = id;
    head->pendingSplit = head->inRecovery = head->preferShift = head->dead = false;
    head->stamp = 0;
    head->errorState = -1;
    head->errorStack.Clear();
    head->errorUnusable = false;
    head->errorLine = head->errorColumn = 0;
    head->choices.Clear();
    head->choiceRead = 0;
    head->stack.keepValues = true;
    head->stack.Reset();
    return head;
}

void GrammarParser::AppendLive(StackHead* head)
{
    head->next = nullptr;
    head->prev = FLiveLast;
    if (FLiveLast)
        FLiveLast->next = head;
    else
        FLiveFirst = head;
    FLiveLast = head;
    ++FLiveCount;
    if (unsigned(FLiveCount) > FCounters.maxLiveHeads) FCounters.maxLiveHeads = unsigned(FLiveCount);
}

void GrammarParser::ReleaseHead(StackHead* head)
{
    if (head->prev)
        head->prev->next = head->next;
    else
        FLiveFirst = head->next;
    if (head->next)
        head->next->prev = head->prev;
    else
        FLiveLast = head->prev;
    --FLiveCount;
    if (FCurrentHead == head) FCurrentHead = nullptr;
    head->prev = nullptr;
    head->next = FFreeFirst;
    if (FFreeFirst) FFreeFirst->prev = head;
    FFreeFirst = head;
    ++FFreeCount;
}

void GrammarParser::RecycleHeads()
{
    while (FLiveFirst)
        ReleaseHead(FLiveFirst);
    FCurrentHead = nullptr;
}

void GrammarParser::FreeHeadPool()
{
    while (FFreeFirst) {
        StackHead* next = FFreeFirst->next;
        delete FFreeFirst;
        FFreeFirst = next;
    }
    FFreeCount = 0;
    FFreeCursor = nullptr;
}

void GrammarParser::FreeQueue()
{
    FQueue.Clear();
    FQueueExists = false;
    FReplayCursor = 0;
}

void GrammarParser::StampCurrentStack()
{
    if (!FCurrentHead || FTrialReduction) return;
    FCurrentHead->stamp = FStamp++;
}

void GrammarParser::KeepOnlyStack(StackHead* keep)
{
    if (FLiveCount < 2 || !keep || FTrialReduction) return;
    for (StackHead* h = FLiveFirst; h;) {
        StackHead* next = h->next;
        if (h->id != keep->id) {
            if (FReportErrors) SaveErrorPoint(h);
            ReleaseHead(h);
        }
        h = next;
    }
    FHeadsRemoved = true;
}

void GrammarParser::DropLookahead()
{
    if (FCurrentHead) FCurrentHead->lookahead = -1;
}

// --- table look-ups and stack steps -------------------------------------------------------------

int GrammarParser::PackedLookup(const int* base, int s, int t) const
{
    const int b = base[s];
    if (!b) return -1;
    const long i = long(b) + t;
    if (i < 0 || i > FTables.tableSize || FTables.check[i] != t) return -1;
    return int(i);
}

void GrammarParser::Shift(int state)
{
    StackHead* h = FCurrentHead;
    h->lookahead = -1;
    h->inRecovery = false;
    h->state = state;
    h->stack.Push(state, FToken);
}

int GrammarParser::ApplyDefaultReductions()
{
    StackHead* h = FCurrentHead;
    while (h && FTables.defaultReduce[h->state]) {
        const int code = ApplyRule(FTables.defaultReduce[h->state]);
        if (code) return code;
        if (h->state == FinalState()) break;
    }
    return 0;
}

SemanticValue GrammarParser::TrialSpan(ParseStack& st, int n)
{
    // In trial no action builds a node, so the value of a reduction is made here: the text of its
    // symbols from the first one's start to the last one's end, and no node (the first symbol's node
    // would stand for that symbol alone, and a decision reading it would see a part only).
    SemanticValue span = st.Value(n - 1);
    span.node = nullptr;
    const char* start = nullptr;
    const char* end = nullptr;
    for (int i = n - 1; i >= 0; --i) {
        const SemanticValue& v = st.Value(i);
        if (!v.text || v.length <= 0) continue;
        if (!start) {
            start = v.text;
            span.text = v.text;
            span.line = v.line;
            span.column = v.column;
            span.offset = v.offset;
            span.tokenObject = v.tokenObject;
        }
        if (v.text >= start && v.text + v.length > (end ? end : start)) end = v.text + v.length;
    }
    if (start && end) span.length = int(end - start);
    return span;
}

int GrammarParser::ApplyRule(int rule)
{
    StackHead* h = FCurrentHead;
    ParseStack& st = h->stack;
    const int n = FTables.ruleLength[rule];
    st.result = n ? st.Value(n - 1) : FEmptyValue;
    const SemanticValue byDefault = st.result;
    const int code = Reduce(rule, &st);
    if (n > 1 && !ActionsTakeEffect(&st) && st.result.node == byDefault.node &&
        st.result.text == byDefault.text)
        st.result = TrialSpan(st, n);
    switch (code) {
    case ActionDone:
        break;
    case ActionKeepOnly:
        // The head goes on with the reduction; the others go at once.
        if (FLiveCount >= 2) KeepOnlyStack(h);
        break;
    case ActionRejectIfOther:
        if (FLiveCount >= 2) return ActionReject;
        break;
    case ActionAcceptNow:
        if (FLiveCount == 1 && !FHeadsRemoved) return ActionAcceptNow;
        break;
    case ActionReject:
    case ActionAbort:
        return code;
    default:
        ReportMessage(Message::Error, FToken, 503, {});
        return ActionAbort;
    }
    st.Pop(n);
    h->state = st.TopState();
    const int lhs = FTables.ruleLhs[rule];
    if (h->state != 0 || lhs != 0) {
        const int i = PackedLookup(FTables.gotoBase, lhs, h->state);
        const int target = i >= 0 ? FTables.table[i] : FTables.defaultGoto[lhs];
        st.Push(target, st.result);
        h->state = target;
        return 0;
    }
    // The goal symbol reduced in state 0: accept.
    h->state = FinalState();
    if (FResultDestination) {
        *FResultDestination = st.result;
        return ActionAcceptNow;
    }
    st.Push(FinalState(), st.result);
    if (h->lookahead < 0) {
        int t = NextToken();
        if (t < 0) t = 0;
        h->lookahead = t;
        FLookahead = t;
        h->errorState = FinalState();
        h->errorStack = st.states;
        h->errorUnusable = false;
    }
    if (h->lookahead == 0 && ExplorerEnd()) return ActionAcceptNow;
    return 0;
}

void GrammarParser::SplitHead(StackHead* parent, int conflictIndex)
{
    StackHead* h = AllocHead(FNextHeadId++);
    h->stack.CopyFrom(parent->stack);
    h->stack.trial = true;
    h->state = parent->state;
    h->lookahead = parent->lookahead;
    h->pendingSplit = true;
    h->choices = parent->choices;
    h->choices.Push(conflictIndex);
    h->stamp = parent->stamp;
    if (parent->errorState >= 0) {
        h->errorState = parent->errorState;
        h->errorStack = parent->errorStack;
        h->errorLine = parent->errorLine;
        h->errorColumn = parent->errorColumn;
        h->errorUnusable = parent->errorUnusable;
    }
    AppendLive(h);
    ++FCounters.splits;
}

bool GrammarParser::SaveErrorPoint(StackHead* head)
{
    head->errorState = head->state;
    head->errorStack = head->stack.states;
    head->errorUnusable = false;
    // The point is where the current token failed or may fail, so that the heads that died at one
    // token are found together by its position.
    head->errorLine = FToken.line;
    head->errorColumn = FToken.column;
    return FTokenKind == RPT_Dovek5StopParsingHere;
}

void GrammarParser::CopyUnparsedRest()
{
    if (!FUnparsedRest) return;
    const int end = Position() < TextLength() ? Position() : TextLength();
    *FUnparsedRest = end > FMark ? String(Text() + FMark, unsigned(end - FMark)) : String();
}

// --- one head, one lookahead ---------------------------------------------------------------------

int GrammarParser::RunGlrLoop()
{
    StackHead* h = FCurrentHead;
    h->lookahead = FLookahead;
    h->inRecovery = false;
    if (h->dead) return ActionReject;
    if (h->pendingSplit) {
        const int c = h->choices.Back();
        int code = ApplyRule(FTables.conflictTable[c]);
        if (!code) code = ApplyDefaultReductions();
        h->pendingSplit = false;
        if (code) return code;
    }
    if (h->lookahead < 0) return 0;
    const int* ct = FTables.conflictTable;
    for (;;) {
        int code = 0;
        int i = PackedLookup(FTables.conflictBase, h->state, h->lookahead);
        if (i >= 0) {
            const int list = FTables.table[i];
            if (FReplayMode) {
                int c;
                if (h->choiceRead < h->choices.Size()) {
                    c = h->choices[h->choiceRead++];
                } else {
                    // No recorded choice (not expected): the first alternative.
                    c = ct[list] == -1 ? list + 1 : list;
                }
                if (c == list && ct[list] != -1)
                    Shift(ct[c]);
                else
                    code = ApplyRule(ct[c]);
            } else {
                int s = list;
                const bool hasShift = ct[s] != -1;
                if (!hasShift) ++s;
                if (FExplorerMode && FLookahead != 0) {
                    ReportMessage(Message::Error, FToken, 502, {});
                    CopyUnparsedRest();
                    return -12;
                }
                int alternatives = 0;
                for (int k = s + 1; ct[k] != -1; ++k)
                    ++alternatives;
                if (FLiveCount + alternatives > FMaxLiveHeads) {
                    ReportMessage(Message::Error, FToken, 523, {String(FLiveCount + alternatives).Text()});
                    return ActionAbort;
                }
                if (!FSnapshot) {
                    FSnapshot = new ParseStack;
                    FSnapshot->CopyFrom(h->stack);
                    FSnapshot->savedState = h->state;
                    h->stack.trial = true;
                }
                if (!FQueueExists) {
                    FQueue.Clear();
                    FQueue.Push(QueuedToken{SemanticValue(), 0});
                    FQueue.Push(QueuedToken{FToken, FLookahead});
                    FQueueExists = true;
                }
                for (int k = s + 1; ct[k] != -1; ++k) {
                    SplitHead(h, k);
                    if (h->preferShift && hasShift) FLiveLast->dead = true;
                }
                if (FLiveCount >= 2) h->choices.Push(s);
                if (hasShift)
                    Shift(ct[s]);
                else
                    code = ApplyRule(ct[s]);
            }
            if (!code) code = ApplyDefaultReductions();
        } else if ((i = PackedLookup(FTables.shiftBase, h->state, h->lookahead)) >= 0) {
            Shift(FTables.table[i]);
            code = ApplyDefaultReductions();
        } else if ((i = PackedLookup(FTables.reduceBase, h->state, h->lookahead)) >= 0) {
            code = ApplyRule(FTables.table[i]);
            if (!code) code = ApplyDefaultReductions();
        } else if (h->lookahead < 1) {
            if (FReportErrors && h->stack.trial && !FExplorerMode) {
                h->errorLine = FToken.line;
                h->errorColumn = FToken.column;
            }
            return ActionReject;
        } else if (h->inRecovery) {
            h->lookahead = -1;
        } else {
            h->inRecovery = true;
            if (FReportErrors && (!h->stack.trial || FExplorerMode || h->errorState < 0)) SaveErrorPoint(h);
            // Try the error token at the top of the stack; the stack is never popped for it.
            for (;;) {
                if (PackedLookup(FTables.conflictBase, h->state, 256) >= 0) {
                    h->lookahead = 256;
                    break;
                }
                if ((i = PackedLookup(FTables.shiftBase, h->state, 256)) >= 0) {
                    // The error token stands for no token of the text: its value has no node.
                    SemanticValue error = FToken;
                    error.token = 256;
                    error.node = nullptr;
                    error.tokenObject = nullptr;
                    h->state = FTables.table[i];
                    h->stack.Push(h->state, error);
                    code = ApplyDefaultReductions();
                    break;
                }
                if ((i = PackedLookup(FTables.reduceBase, h->state, 256)) >= 0) {
                    code = ApplyRule(FTables.table[i]);
                    if (!code) code = ApplyDefaultReductions();
                    if (code) break;
                    continue;
                }
                if (FLiveCount >= 2) return ActionReject;
                ReportSyntaxError(FToken);
                CopyUnparsedRest();
                return -11;
            }
        }
        if (code) return code;
        if (h->lookahead < 0) return 0;
    }
}

// --- the parse -----------------------------------------------------------------------------------

int GrammarParser::DuplicateCheck(int code)
{
    StackHead* cur = FCurrentHead;
    for (StackHead* h = FLiveFirst; h && h != cur; h = h->next) {
        if (h->state != cur->state) continue;
        const PodVector<int>& a = h->stack.states;
        const PodVector<int>& b = cur->stack.states;
        if (a.Size() != b.Size()) return code;
        for (unsigned k = 0; k < a.Size(); ++k)
            if (a[k] != b[k]) return code;
        if (h->stamp == cur->stamp || h->stamp < 1 || cur->stamp < 1) {
            const int start = ParseStartPosition();
            const int available = TextLength() - start;
            String context;
            if (available > 0) {
                context = String(Text() + start, unsigned(available > 1000 ? 1000 : available));
                if (available > 1000) context += "...";
            }
            const String line(ParseStartLine());
            ReportMessage(Message::Error, FToken, 115, {FName.Text(), line.Text(), context.Text()});
            return ActionAbort;
        }
        return ActionReject;
    }
    return code;
}

void GrammarParser::QueueCurrentToken()
{
    FQueue.Push(QueuedToken{FToken, FLookahead});
    ++FCounters.queuedTokens;
}

void GrammarParser::ReadLookahead()
{
    int t;
    if (FReplayMode && FReplayCursor + 1 < FQueue.Size()) {
        ++FReplayCursor;
        FToken = FQueue[FReplayCursor].value;
        t = FQueue[FReplayCursor].token;
        FTokenKind = FToken.tokenObject ? FToken.tokenObject->Kind() : 0;
    } else {
        t = NextToken();
    }
    if (t < 0) t = 0;
    FLookahead = t;
    if (t == 0) ExplorerBegin();
}

void GrammarParser::BeginReplay()
{
    StackHead* h = FLiveFirst;
    if (!h || !FSnapshot) return;
    h->stack.states = FSnapshot->states;
    h->stack.values = FSnapshot->values;
    h->stack.result = FSnapshot->result;
    h->state = FSnapshot->savedState;
    delete FSnapshot;
    FSnapshot = nullptr;
    h->stack.trial = false;
    h->stamp = 0;
    h->pendingSplit = false;
    h->inRecovery = false;
    h->choiceRead = 0;
    FReplayMode = true;
    FReplayCursor = 0;
    // The removal of heads that asked for this replay is settled by it: an accept in the same step
    // (the explorer ends by replaying the survivor) is the replayed head's own.
    FHeadsRemoved = false;
    ++FCounters.replays;
}

bool GrammarParser::BeginExplorerMode()
{
    if (FExplorerMode || FReplayMode || !FLiveFirst) return false;
    FreeQueue();
    FCurrentHead = FLiveFirst;
    delete FSnapshot;
    FSnapshot = new ParseStack;
    FSnapshot->CopyFrom(FCurrentHead->stack);
    FSnapshot->savedState = FCurrentHead->state;
    FCurrentHead->stack.trial = true;
    FExplorerMode = true;
    return true;
}

void GrammarParser::EndExplorerMode()
{
    if (!FExplorerMode) return;
    BeginReplay();
    FExplorerMode = false;
}

void GrammarParser::ResetGlrState()
{
    FHeadsRemoved = false;
    delete FSnapshot;
    FSnapshot = nullptr;
    FreeQueue();
    FReplayMode = false;
    FExplorerMode = false;
    // Error points of earlier parses never join this parse's report.
    for (StackHead* h = FFreeFirst; h; h = h->next)
        h->errorUnusable = true;
}

bool GrammarParser::Parse(SemanticValue* resultDestination, int startToken)
{
    FResultDestination = resultDestination;
    RecordParseStart();
    ResetGlrState();
    FMark = Position();
    FEndPosition = Position();
    if (!FAtEnd) {
        FMark = Position();
        Advance();
    }
    if (FAtEnd) {
        if (FUnparsedRest) FUnparsedRest->Clear();
        return true;
    }
    StackHead* first = AllocHead(FNextHeadId++);
    AppendLive(first);
    FCurrentHead = first;
    while (FTables.defaultReduce[first->state] && ApplyRule(FTables.defaultReduce[first->state]) == 0) {
        if (first->state == FinalState()) break;
    }
    if (startToken >= 1) {
        MarkTokenStart();
        FToken.token = startToken;
        FTokenKind = 0;
        FLookahead = startToken;
    } else {
        ReadLookahead();
    }
    if (IsCanceled()) {
        RecycleHeads();
        FreeQueue();
        return false;
    }
    for (;;) {
        // One token step: every live head, in list order, consumes the lookahead.
        bool stepEnded = false;
        for (StackHead* head = FLiveFirst; head && !stepEnded;) {
            FCurrentHead = head;
            int code = RunGlrLoop();
            if (FLiveCount >= 2 && (code == 0 || code == ActionAcceptNow)) code = DuplicateCheck(code);
            StackHead* next = head->next;
            if (code >= 0) {
                head = next;
                continue;
            }
            switch (code) {
            case ActionAcceptNow:
                if (FLiveCount == 1 && !FHeadsRemoved) {
                    RecycleHeads();
                    FreeQueue();
                    CopyUnparsedRest();
                    return true;
                }
                break;
            case ActionRejectIfOther:
                if (FLiveCount < 2) break;
                [[fallthrough]];
            case ActionReject:
                if (FErrorReported) SaveErrorPoint(head);
                if (FLiveCount == 1) {
                    // A head that fails while still in trial is replayed from the first split
                    // without trial, so that the failure is reported where it happens.
                    if (head->stack.trial && !FExplorerMode && FSnapshot) {
                        FHeadsRemoved = true;
                        break;
                    }
                    ReportSyntaxError(FToken);
                    if (ExplorerStep(head->errorState, head->errorStack)) {
                        ReleaseHead(head);
                        CopyUnparsedRest();
                        RecycleHeads();
                        FreeQueue();
                        return false;
                    }
                } else {
                    ReleaseHead(head);
                    FHeadsRemoved = true;
                }
                break;
            case ActionKeepOnly:
                if (FLiveCount >= 2) {
                    KeepOnlyStack(head);
                    stepEnded = true;
                }
                break;
            case ActionAbort:
                RecycleHeads();
                FreeQueue();
                SkipAllTokens();
                CopyUnparsedRest();
                return false;
            case -12:
                RecycleHeads();
                FreeQueue();
                return false;
            case -11:
                if ((head->stack.trial && !FExplorerMode) || !ScanToEnd()) {
                    if (head->stack.trial && FSnapshot) FHeadsRemoved = true;
                    break;
                }
                RecycleHeads();
                FreeQueue();
                return false;
            default:
                break;
            }
            head = next;
        }
        if (!FLiveFirst) {
            FreeQueue();
            return false;
        }
        if (!FReplayMode && FHeadsRemoved && FLiveCount == 1) BeginReplay();
        FHeadsRemoved = false;
        if (FReplayMode && FReplayCursor + 1 >= FQueue.Size()) {
            FreeQueue();
            FReplayMode = false;
            if (FLiveFirst) {
                FLiveFirst->choices.Clear();
                FLiveFirst->choiceRead = 0;
            }
        }
        ReadLookahead();
        if (FReportErrors)
            for (StackHead* h = FLiveFirst; h; h = h->next)
                SaveErrorPoint(h);
        if (FTokenKind == RPT_Dovek5StopParsingHere && !FReplayMode) {
            for (StackHead* h = FLiveFirst ? FLiveFirst->next : nullptr; h;) {
                StackHead* next = h->next;
                h->errorLine = FToken.line;
                h->errorColumn = FToken.column;
                ReleaseHead(h);
                h = next;
            }
            if (FLiveFirst) FLiveFirst->stack.trial = false;
            ReportSyntaxError(FToken);
            RecycleHeads();
            FreeQueue();
            SkipAllTokens();
            CopyUnparsedRest();
            return false;
        }
        if (FLiveCount > 1) {
            if (FQueue.Size() >= FMaxQueuedTokens) {
                ReportMessage(Message::Error, FToken, 524, {String(FQueue.Size()).Text()});
                RecycleHeads();
                FreeQueue();
                SkipAllTokens();
                CopyUnparsedRest();
                return false;
            }
            QueueCurrentToken();
        }
        if (IsCanceled()) {
            RecycleHeads();
            FreeQueue();
            return false;
        }
    }
}

// --- expected tokens -----------------------------------------------------------------------------

void GrammarParser::ReportSyntaxError(const SemanticValue& token)
{
    if (FErrorReported || !FReportErrors) return;
    StackHead* first = FLiveFirst;
    if (first && first->stack.trial && !FExplorerMode) return;
    ExpectedTokenSet* set = NewExpectedTokenSet();
    if (first) {
        if (first->errorState < 0) {
            PodVector<int> states = first->stack.states;
            if (states.Size() > 1) states.Pop();
            CollectExpectedTokens(states, states.Back(), *set);
        } else {
            CollectExpectedTokens(first->errorStack, first->errorState, *set);
        }
    }
    for (StackHead* f = FFreeFirst; f; f = f->next) {
        if (!f->HasUsableErrorPoint() || f->errorLine != token.line || f->errorColumn != token.column)
            continue;
        ExpectedTokenSet more;
        CollectExpectedTokens(f->errorStack, f->errorState, more);
        for (unsigned i = 0; i < more.Count(); ++i) {
            const ExpectedTokenSet::Entry& e = more.At(i);
            if (!set->HasToken(e.token)) set->Add(e.name.Text(), e.token, e.reductions, e.kind);
        }
    }
    ReportExpectedTokens(token, set);
    FErrorReported = true;
}

void GrammarParser::CollectExpectedTokens(const PodVector<int>& states, int state, ExpectedTokenSet& set)
{
    if (state < 0) return;
    set.Clear();
    set.SetState(state);
    if (state == FinalState()) {
        set.Add(FTables.tokenNames[0], 0, 0, 0);
        return;
    }
    const bool byDefault = FTables.defaultReduce[state] != 0;
    for (int t = 0; t <= FTables.maxToken; ++t) {
        const char* name = FTables.tokenNames[t];
        if (!name) continue;
        int count = 0;
        if (byDefault) {
            if (CanShiftAfterReductions(states, state, t, count)) set.Add(name, t, count, 2);
            continue;
        }
        int i = PackedLookup(FTables.conflictBase, state, t);
        if (i >= 0) {
            const int list = FTables.table[i];
            if (FTables.conflictTable[list] != -1)
                set.Add(name, t, 0, 4);
            else if (CanShiftAfterReductions(states, state, t, count))
                set.Add(name, t, count, 3);
            continue;
        }
        if (PackedLookup(FTables.shiftBase, state, t) >= 0) {
            set.Add(name, t, 0, 1);
            continue;
        }
        if (PackedLookup(FTables.reduceBase, state, t) >= 0 &&
            CanShiftAfterReductions(states, state, t, count))
            set.Add(name, t, count, 2);
    }
}

bool GrammarParser::CanShiftAfterReductions(const PodVector<int>& states, int state, int token, int& count)
{
    ParseStack stack;
    stack.states.Reserve(states.Size() + 21);
    stack.values.Reserve(states.Size() + 21);
    for (unsigned k = 0; k < states.Size(); ++k)
        stack.Push(states[k], FEmptyValue);
    if (stack.states.IsEmpty()) stack.Push(0, FEmptyValue);
    stack.trial = true;
    int st = state;
    StackHead* savedHead = FCurrentHead;
    // Reductions only shrink or move the stack; the bound guards against malformed tables.
    for (int steps = 0; steps < 100000; ++steps) {
        int r = FTables.defaultReduce[st];
        if (!r) {
            if (PackedLookup(FTables.conflictBase, st, token) >= 0 ||
                PackedLookup(FTables.shiftBase, st, token) >= 0)
                return true;
            const int i = PackedLookup(FTables.reduceBase, st, token);
            if (i < 0) return false;
            r = FTables.table[i];
        }
        ++count;
        const int n = FTables.ruleLength[r];
        stack.result = n && stack.values.Size() > unsigned(n - 1) ? stack.Value(n - 1) : FEmptyValue;
        StackHead* liveFirst = FLiveFirst;
        const bool savedTrial = liveFirst ? liveFirst->stack.trial : false;
        if (liveFirst) liveFirst->stack.trial = true;
        const bool savedTrialReduction = FTrialReduction;
        FTrialReduction = true;
        FAbortTrial = false;
        Reduce(r, &stack);
        FTrialReduction = savedTrialReduction;
        if (liveFirst) liveFirst->stack.trial = savedTrial;
        FCurrentHead = savedHead;
        if (FAbortTrial) {
            FAbortTrial = false;
            return false;
        }
        stack.Pop(n);
        const int top = stack.TopState();
        const int lhs = FTables.ruleLhs[r];
        if (top == 0 && lhs == 0) return token == 0;
        const int i = PackedLookup(FTables.gotoBase, lhs, top);
        st = i >= 0 ? FTables.table[i] : FTables.defaultGoto[lhs];
        stack.Push(st, stack.result);
    }
    return false;
}

} // namespace dovek5
