#include "sqlparser/engine/Language.h"

#include "sqlparser/Dovekbase/PerfStats.h"
#include "sqlparser/Dovekbase/Timing.h"
#include "sqlparser/Dovekbase/Token.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkHeap.h"
#include "sqlparser/engine/ChunkList.h"
#include "sqlparser/engine/Environment.h"
#include "sqlparser/engine/Message.h"
#include "sqlparser/engine/NodeKinds.h"
#include "sqlparser/engine/SyntaxNode.h"
#include "sqlparser/engine/VersionFact.h"

#include <cctype>
#include <cstring>
#include <new>

namespace dovek5 {

namespace {

bool IsSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The names the injected tokens of the autocompletion take their node kinds from; the first match
// wins.
struct InjectedKind {
    const char* text;
    int kind;
};

constexpr InjectedKind InjectedKinds[] = {
    {"Identifier", 10074},
    {"\\", 10051},
    {"^", 10082},
    {"~", 10083},
    {"=>", 10084},
    {"(+)", 10085},
    {"**", 10086},
    {"@", 10087},
    {"@@", 10088},
    {"&", 10090},
    {"&&", 10091},
    {":=", 10092},
    {"*", 10093},
    {"\\", 10094},
    {"||", 10095},
    {":", 10096},
    {"::", 10097},
    {",", 10098},
    {"->", 10099},
    {"/", 10100},
    {"$", 10101},
    {".", 10102},
    {"=", 10104},
    {"<=>", 10105},
    {"!", 10106},
    {">", 10108},
    {">=", 10109},
    {"#", 10110},
    {"{", 10111},
    {"[", 10112},
    {"*=", 10113},
    {"(", 10114},
    {">", 10115},
    {"<=", 10116},
    {"-", 10117},
    {"*", 10118},
    {"!=", 10119},
    {"%", 10122},
    {"+", 10123},
    {"?", 10124},
    {"}", 10125},
    {"]", 10126},
    {"=*", 10127},
    {")", 10128},
    {";", 10129},
    {"|", 10133},
    {"||", 10134},
    {"<<", 10135},
    {">>", 10136},
    {"/=", 10137},
    {"|=", 10138},
    {"^=", 10139},
    {"+=", 10140},
    {"%=", 10141},
    {"&=", 10142},
    {"-=", 10143},
    {"*=", 10144},
    {"ForcedFloatLiteral", 10056},
    {"ColonIdentifier", 10074},
    {"NEW_alpha", 21242},
    {"NEW_nonalpha", 21242},
    {"BackSlash_N", 10051},
    {"WITH_sc", 22248},
};

} // namespace

Language::Language(const GrammarTableData& tables, KeywordHolder* keywordHolder, const char* name,
                   const SemanticValue* emptyValue)
    : GrammarParser(tables, keywordHolder, name, emptyValue)
{
    if (keywordHolder) FKeywords.SetTable(keywordHolder->table.load(std::memory_order_acquire));
}

Language::~Language()
{
    delete FCompletionSet;
    delete FInjectionHistory;
}

// --- slots ---------------------------------------------------------------------------------------

bool Language::IsCanceled()
{
    return FChunkList && FChunkList->IsCanceled();
}

ExpectedTokenSet* Language::NewExpectedTokenSet()
{
    return new ExpectedTokenSet;
}

void Language::RestartScan()
{
    Reset();
    FScanState = 0;
    FScanStatePointer = nullptr;
    FDeliverAgain = false;
    FDeliverAgainCount = 0;
    FDeliveredAgain = false;
    FExplorerEntered = false;
    FPendingInjection = -1;
    FSavedTextLength = -1;
    FHasSavedToken = false;
    FExplorerFlag2 = FExplorerFlag3 = false;
    FReportErrors = true;
    delete FCompletionSet;
    FCompletionSet = nullptr;
    delete FInjectionHistory;
    FInjectionHistory = nullptr;
    FInjectedCount = 0;
    FTrialWaits = 0;
    for (RecentTokenEntry& e : FRing)
        e = RecentTokenEntry();
    FRingIndex = 0;
    FSpanDepth = 0;
    FRecordSpans = false;
    FStateDepth = 0;
    FPendingText.Clear();
    ClearTerminator();
}

bool Language::WordContainsChar(const char* text, char c) const
{
    if (!text) return false;
    for (const char* p = text; *p && !IsSpace(static_cast<unsigned char>(*p)); --p) {
        if (*p == c) return true;
        if (p == Text()) break;
    }
    return false;
}

int Language::NextToken()
{
    if (Role() == 1) {
        // Statement splitters keep no token objects.
        const int t = Scan();
        FToken.token = t;
        return t;
    }
    int t;
    if (FPendingInjection < 0) {
        if (FDeliverAgain) {
            FDeliverAgain = false;
            ++FDeliverAgainCount;
            FDeliveredAgain = true;
            t = FToken.token;
        } else {
            FDeliverAgainCount = 0;
            t = Scan();
            FToken.token = t;
            if (t <= 0) {
                MarkTokenStart();
                FToken.length = 0;
                FToken.token = 0;
                FTokenKind = 0;
                t = 0;
            } else {
                MakeTokenObject();
            }
        }
    } else {
        t = FPendingInjection;
        FPendingInjection = -1;
        InjectTokenKind(t);
    }
    FRing[FRingIndex] = RecentTokenEntry{t, FToken.node};
    FRingIndex = (FRingIndex + 1) % 5;
    return t;
}

void Language::MakeTokenObject()
{
    Chunk* chunk = FChunk;
    if (!chunk) return;
    Token* token = ChunkNew<Token>(chunk, chunk, chunk->NextTokenId());
    if (!token) return;
    token->SetKind(FTokenKind);
    token->text = FToken.text;
    token->textLength = FToken.length;
    token->line = FToken.line;
    token->byteColumn = FToken.column;
    token->byteOffset = FToken.offset;
    chunk->AppendToken(token);
    SyntaxNode* node = ChunkNew<SyntaxNode>(chunk, token, chunk);
    FToken.tokenObject = token;
    FToken.node = node;
}

void Language::InjectTokenKind(int t)
{
    MarkTokenStart();
    FToken.length = 0;
    FToken.token = t;
    String name(t >= 0 && t <= FTables.maxToken && FTables.tokenNames[t] ? FTables.tokenNames[t] : "");
    name.Unquote();
    name.TrimRightChar('_');
    int kind = -1;
    for (const InjectedKind& k : InjectedKinds)
        if (name == k.text) {
            kind = k.kind;
            break;
        }
    if (kind < 0) kind = Environment::GetRpId((String("RPT_") + name).Text());
    if (kind < 0) {
        if (FChunk) FChunk->AddMessage(new Message(Message::Test, 522, {name.Text()}));
        kind = RPT_Garbage;
    }
    FTokenKind = kind;
    MakeTokenObject();
}

void Language::SkipAllTokens()
{
    if (AtEnd() || Role() == 1) return;
    FPendingInjection = -1;
    FDeliverAgain = false;
    // Every token is read, so the chunk's token list covers the whole text.
    for (int guard = 0; guard < 100000000; ++guard)
        if (NextToken() <= 0) break;
}

// --- reports -------------------------------------------------------------------------------------

void Language::ErrorAtToken(int number, const char* argument)
{
    FToken.node = nullptr;
    ReportMessageAt(Message::Error, Line(), Column(), Position(), number, argument);
}

void Language::ReportMessage(int severity, const SemanticValue& record, int number, const MessageArgs& args)
{
    if (Role() == 1 || !FChunk) return;
    Message* m;
    if (record.node && record.node->firstToken) {
        m = new Message(severity, record.node->firstToken, record.node->lastToken, number, args);
    } else if (record.tokenObject) {
        m = new Message(severity, record.tokenObject, record.tokenObject, number, args);
    } else {
        int column = 0;
        int offset = 0;
        FChunk->CharPosition(record.line, record.offset, column, offset);
        m = new Message(severity, record.line, column, offset, number, args);
    }
    FChunk->AddMessage(m);
}

void Language::ReportMessageAt(int severity, int line, int column, int position, int number,
                               const char* argument)
{
    if (Role() == 1 || !FChunk) return;
    // The character column and offset of the current character (the one before the position).
    const int index = position > 0 ? position - 1 : 0;
    int charColumn = 0;
    int charOffset = 0;
    FChunk->CharPosition(line, StartOffset() + index, charColumn, charOffset);
    FChunk->AddMessage(new Message(severity, line, charColumn, charOffset, number, {argument}));
}

void Language::ReportMessageSimple(int severity, int number, const char* argument)
{
    if (Role() == 1 || !FChunk) return;
    FChunk->AddMessage(new Message(severity, number, {argument}));
}

void Language::ReportExpectedTokens(const SemanticValue& record, ExpectedTokenSet* set)
{
    if (!set) return;
    if (Role() == 1 || !FChunk) {
        delete set;
        return;
    }
    if (record.node && record.node->firstToken) {
        FChunk->AddMessage(new Message(record.node->firstToken, record.node->lastToken, set));
        return;
    }
    int column = 0;
    int offset = 0;
    FChunk->CharPosition(record.line, record.offset, column, offset);
    FChunk->AddMessage(new Message(record.line, column, offset, set));
}

int Language::ReportError(int number, const SemanticValue& value, const MessageArgs& args)
{
    if (FTrialReduction) return 0;
    if (FCurrentHead) FCurrentHead->errorUnusable = true;
    const StackHead* first = FLiveFirst;
    if (!first || !first->stack.trial || FExplorerMode) {
        ReportMessage(Message::Error, value, number, args);
        return 0;
    }
    return FLiveCount > 1 ? ActionReject : 0;
}

int Language::ReportWarning(int number, const SemanticValue& value, const MessageArgs& args)
{
    if (FTrialReduction) return 0;
    const StackHead* first = FLiveFirst;
    if (!first || !first->stack.trial || FExplorerMode) ReportMessage(Message::Warning, value, number, args);
    return 0;
}

// --- the actions' runtime ------------------------------------------------------------------------

SyntaxNode* Language::MakeNode(int kind, std::initializer_list<SemanticValue*> values)
{
    return SyntaxNode::Make(FChunk, kind, values);
}

SyntaxNode* Language::MakeGroupNode(int kind, std::initializer_list<SemanticValue*> values)
{
    if (!FChunk) return nullptr;
    SyntaxNode* node = FChunk->PopFreeNode();
    if (!node) return SyntaxNode::Make(FChunk, kind, values);
    node->ResetForReuse();
    node->firstChild = node->lastChild = nullptr;
    node->prevSibling = node->nextSibling = nullptr;
    node->kind = uint32_t(kind);
    node->chunk = FChunk;
    for (SemanticValue* v : values)
        node->AdoptValue(v, false);
    return node;
}

SyntaxNode* Language::MakeTempNode(std::initializer_list<SemanticValue*> values)
{
    return MakeGroupNode(RPN_temp_node, values);
}

SyntaxNode* Language::MakeListNode(std::initializer_list<SemanticValue*> values)
{
    return MakeGroupNode(RPN_list_node, values);
}

void Language::DeliverAgain()
{
    if (InTrialReduction() || (FCurrentHead && FCurrentHead->stack.trial)) return;
    if (FDeliverAgainCount <= 999) FDeliverAgain = true;
}

const Language::RecentTokenEntry* Language::RecentToken(int n) const
{
    if (n < 1 || n > 5) return nullptr;
    return &FRing[(FRingIndex + 5 - n) % 5];
}

bool Language::IsSemicolonTerminator() const
{
    return FChunk && FChunk->TerminatorSetting().EqualsIgnoreCase(";");
}

// --- autocompletion ------------------------------------------------------------------------------

void Language::ExplorerReset()
{
    if (!FAutocompletion) return;
    FInjectedCount = 0;
    FTrialWaits = 0;
    FPendingInjection = -1;
}

bool Language::ExplorerStep(int errorState, const PodVector<int>& errorStack)
{
    if (!FAutocompletion) return true;
    auto giveUp = [this]() {
        RestoreCutText();
        FReportErrors = true;
        FPendingInjection = -1;
        SkipAllTokens();
    };
    if (FInjectedCount >= 51) {
        ReportMessageSimple(Message::Test, 500, "");
        giveUp();
        return true;
    }
    // A trial head outside the explorer waits for its replay; the wait counts as a step, so that a
    // head that is never replayed cannot hold the parse at the end of the text for ever.
    if (FCurrentHead && FCurrentHead->stack.trial && !FExplorerEntered) {
        if (++FTrialWaits <= 51) return false;
        ReportMessageSimple(Message::Test, 500, "");
        giveUp();
        return true;
    }
    FReportErrors = false;
    if (!FInjectionHistory) FInjectionHistory = new PodVector<SqlExpectedTokenSet::Injection>;
    if (!FCompletionSet) FCompletionSet = new SqlExpectedTokenSet(FChunk, FInjectionHistory);
    CollectExpectedTokens(errorStack, errorState, *FCompletionSet);
    int checksum = 0;
    for (unsigned i = 0; i < errorStack.Size(); ++i)
        checksum += errorStack[i];
    FCompletionSet->SetErrorPoint(int(errorStack.Size()), checksum, errorState);
    const int best = FCompletionSet->BestIndex();
    if (best < 0) {
        giveUp();
        return true;
    }
    const ExpectedTokenSet::Entry& entry = FCompletionSet->At(unsigned(best));
    if (entry.kind == 3 || entry.kind == 4) ReportMessageSimple(Message::Test, 501, entry.name.Text());
    if (FCurrentHead && FCurrentHead->stack.trial && FExplorerEntered) {
        EndExplorerMode();
        FExplorerEntered = false;
    }
    if (entry.token != 0) {
        FPendingInjection = entry.token;
        ++FInjectedCount;
        FInjectionHistory->Push({int(errorStack.Size()), checksum, errorState, best});
        return false;
    }
    giveUp();
    return true;
}

void Language::ExplorerBegin()
{
    if (!FAutocompletion || !FLiveFirst || FLiveFirst->stack.trial) return;
    if (BeginExplorerMode()) FExplorerEntered = true;
}

bool Language::ExplorerEnd()
{
    if (!FAutocompletion) return true;
    // While other readings live, the accepting one waits for them: the parse loop replays the
    // survivor, which ends the explorer when it accepts again.
    if (FCurrentHead && FCurrentHead->stack.trial && FLiveCount > 1) return true;
    if (FCurrentHead && FCurrentHead->stack.trial && FExplorerEntered) {
        EndExplorerMode();
        FExplorerEntered = false;
        return false;
    }
    RestoreCutText();
    FReportErrors = true;
    SkipAllTokens();
    return true;
}

void Language::RestoreCutText()
{
    if (FHasSavedToken) {
        FToken = FSavedToken;
        FHasSavedToken = false;
    }
    if (FSavedTextLength >= 0) {
        SetTextLength(FSavedTextLength);
        // The scanner goes back to where the cut stopped it, so that the tokens after the cut are
        // read as they would have been without it.
        RestorePosition(FCutPosition);
    }
    FSavedTextLength = -1;
}

bool Language::ScanToEnd()
{
    if (!FAutocompletion) {
        SkipAllTokens();
        return true;
    }
    if (!FHasSavedToken) {
        FSavedToken = FToken;
        FHasSavedToken = true;
        FSavedTextLength = TextLength();
        SavePosition(FCutPosition);
        if (const Token* last = FChunk ? FChunk->LastToken() : nullptr) {
            const int end = last->byteOffset - StartOffset() + last->textLength;
            if (end >= 0 && end < TextLength()) SetTextLength(end);
        }
        SetAtEnd(true);
    }
    FExplorerFlag2 = FExplorerFlag3 = true;
    if (BeginExplorerMode()) FExplorerEntered = true;
    return false;
}

// --- parse drivers -------------------------------------------------------------------------------

bool Language::ParseChunk(Chunk* chunk)
{
    FChunk = chunk;
    RestartScan();
    const int rawStart = Position();
    const int rawLine = Line();
    if (!FChunkList || !FChunkList->KeepAllWhitespace()) {
        do {
            Advance();
        } while (!AtEnd() && IsSpace(Current()));
        UngetChar();
    }
    const int language = FChunkList ? FChunkList->LanguageId() : 0;
    const bool batch =
        Environment::IsBatchLanguage(language) && FChunkList && FChunkList->Settings().batchChunkTypeIsBatch;
    const int startToken = StartRuleFor(batch ? 4 : 0);
    FReportErrors = Role() == 2;
    FErrorReported = false;
    ExplorerReset();
    SemanticValue result;
    bool accepted = false;
    try {
        accepted = Parse(&result, startToken);
    } catch (...) {
        RecycleHeads();
        FreeHeadPool();
        FreeQueue();
        throw;
    }
    RecycleHeads();
    FreeHeadPool();
    // The position goes back to the first character the step did not take.
    if (!AtEnd()) UngetChar();
    if (chunk) {
        chunk->RecordSplit(*this, rawStart, rawLine);
        chunk->RebuildMergedMessages();
    }
    ClearTerminator();
    return accepted;
}

bool Language::ParseChunkTimed(bool autocomplete, Chunk* chunk, int startToken)
{
    const bool measure = PerfStats::MonitoringOn();
    TimedInterval clock;
    FChunk = chunk;
    RestartScan();
    FAutocompletion = autocomplete;
    FReportErrors = Role() == 2;
    FErrorReported = false;
    ExplorerReset();
    bool accepted = false;
    try {
        accepted = Parse(nullptr, startToken);
    } catch (...) {
        RecycleHeads();
        FreeHeadPool();
        FreeQueue();
        FAutocompletion = false;
        throw;
    }
    RecycleHeads();
    FreeHeadPool();
    if (chunk) {
        chunk->FHasAutocompletedTree = autocomplete && FInjectedCount > 0 && chunk->Root();
        if (chunk->Root()) PropagateVersionsToTokens(chunk->Root());
        chunk->RunQueuedChecks();
        chunk->RebuildMergedMessages();
    }
    FAutocompletion = false;
    FInjectedCount = 0;
    FTrialWaits = 0;
    if (measure) {
        int64_t elapsed = clock.Elapsed();
        if (elapsed <= 0) elapsed = 1;
        PerfStats::Instance().AddTimer(PerfStats::DeepParsing, elapsed,
                                       chunk ? unsigned(chunk->StatementLength()) : 0);
    }
    return accepted;
}

} // namespace dovek5
