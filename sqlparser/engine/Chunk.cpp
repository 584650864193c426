#include "sqlparser/engine/Chunk.h"

#include "sqlparser/engine/ChunkStatements.h"

#include "sqlparser/Dovekbase/OrvHeap.h"
#include "sqlparser/Dovekbase/PerfStats.h"
#include "sqlparser/Dovekbase/TextEncoding.h"
#include "sqlparser/Dovekbase/XmlDoc.h"
#include "sqlparser/engine/ChunkFormatting.h"
#include "sqlparser/engine/ChunkHeap.h"
#include "sqlparser/engine/ChunkList.h"
#include "sqlparser/engine/ChunkParseInfo.h"
#include "sqlparser/engine/ChunkTypes.h"
#include "sqlparser/engine/ClauseGroups.h"
#include "sqlparser/engine/Environment.h"
#include "sqlparser/engine/Language.h"
#include "sqlparser/engine/LineIndex.h"
#include "sqlparser/engine/Message.h"
#include "sqlparser/engine/NodeKinds.h"
#include "sqlparser/engine/PostParseChecks.h"
#include "sqlparser/engine/SemanticValue.h"
#include "sqlparser/engine/SqlCompare.h"
#include "sqlparser/engine/SyntaxNode.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

namespace dovek5 {

ChunkExtensionHooks& ChunkHooks()
{
    static ChunkExtensionHooks hooks;
    return hooks;
}

void* ChunkAlloc(std::size_t size, Chunk* chunk)
{
    if (!size || !chunk) return nullptr;
    OrvHeap* heap = chunk->NodeHeap();
    return heap ? heap->Alloc(unsigned(size)) : nullptr;
}

void ChunkFree(void* block, Chunk* chunk)
{
    if (!block || !chunk || !chunk->ExistingHeap()) return;
    chunk->ExistingHeap()->Free(block);
}

void* ChunkPlace(std::size_t size, Chunk* chunk)
{
    if (!size || !chunk) return nullptr;
    OrvHeap* heap = chunk->NodeHeap();
    return heap ? heap->AllocAligned(unsigned(size), alignof(std::max_align_t)) : nullptr;
}

// --- construction --------------------------------------------------------------------------------

Chunk::Chunk(ChunkList* list, unsigned heapHint) : ApiHandle(ChunkHandle), FList(list), FHeapHint(heapHint)
{
    InheritSettings();
    if (FList) FList->AppendChunk(this);
    FBatchLanguage = FList && Environment::IsBatchLanguage(FList->LanguageId());
}

void Chunk::InheritSettings()
{
    if (!FList) return;
    const ShellSettings& s = FList->Settings();
    const Chunk* prev = FList->LastExistingChunk();
    if (prev && FList->GetSeparator()) {
        FLanguageExtensions = prev->FLanguageExtensions;
        FSessionFlag = prev->FSessionFlag;
        FDoubleQuotedIdentifier = prev->FDoubleQuotedIdentifier;
        FDecimalPointIsComma = prev->FDecimalPointIsComma;
        FStringDelimiter =
            prev->FChangedStringDelimiter.IsEmpty() ? prev->FStringDelimiter : prev->FChangedStringDelimiter;
        FMarkerPrefix = prev->FMarkerPrefix;
        FMarkerSuffix = prev->FMarkerSuffix;
        FMarkerEscape = prev->FMarkerEscape;
        FSqlPlus = prev->FSqlPlus;
        FTerminatorSetting =
            prev->FChangedTerminator.IsEmpty() ? prev->FTerminatorSetting : prev->FChangedTerminator;
    } else {
        FLanguageExtensions = FList->LanguageExtensions();
        FSessionFlag = s.sessionFlag;
        FDoubleQuotedIdentifier = s.doubleQuotedIdentifier;
        FDecimalPointIsComma = s.decimalPointIsComma;
        FStringDelimiter = s.stringDelimiter;
        FMarkerPrefix = s.parameterMarkerPrefix;
        FMarkerSuffix = s.parameterMarkerSuffix;
        FMarkerEscape = s.parameterMarkerEscape;
        FSqlPlus = s.sqlPlus;
        FTerminatorSetting = s.chunkTerminator;
    }
}

Chunk::~Chunk()
{
    ClearParseResults();
    if (ChunkHooks().destroy) ChunkHooks().destroy(*this);
    ClearMessageList(FSplitFirst, FSplitLast);
    DeleteSpans();
    delete FFormatState;
}

ChunkFormatState& Chunk::FormatState()
{
    if (!FFormatState) FFormatState = new ChunkFormatState;
    return *FFormatState;
}

void Chunk::ClearFormatMessages()
{
    ClearMessageList(FFormatFirst, FFormatLast);
    RebuildMergedMessages();
}

SnippetSearch& Chunk::Snippets()
{
    if (!FSnippets) FSnippets = new SnippetSearch(this);
    return *FSnippets;
}

OrvHeap* Chunk::NodeHeap()
{
    if (!FHeap) FHeap = new OrvHeap(FHeapHint);
    return FHeap;
}

Chunk* Chunk::GetNextChunk()
{
    return FList ? FList->NextChunkAfter(this) : nullptr;
}

// --- split results -------------------------------------------------------------------------------

void Chunk::RecordSplit(const Language& splitter, int rawStart, int rawStartLine)
{
    const char* script = FList ? FList->ScriptText() : "";
    const int length = FList ? int(FList->ScriptLength()) : 0;
    const bool keepAll = FList && FList->KeepAllWhitespace();
    FRawStartOffset = rawStart;
    FRawStartLine = rawStartLine;
    FFirstLine = splitter.ParseStartLine();
    FFirstByteColumn = splitter.ParseStartColumn();
    FStartOffset = splitter.ParseStartPosition();
    if (FStartOffset > length) FStartOffset = length;
    int end = splitter.AtEnd() ? length : splitter.Position();
    if (end > length) end = length;
    if (end < FStartOffset) end = FStartOffset;
    FChunkText = String(script + FStartOffset, unsigned(end - FStartOffset));

    int parsedEnd = end;
    FHasTerminator = splitter.TerminatorLine() != 0;
    FTerminator.Clear();
    if (FHasTerminator) {
        int termStart = splitter.TerminatorOffset();
        if (termStart < FStartOffset) termStart = FStartOffset;
        if (termStart > end) termStart = end;
        parsedEnd = termStart;
        FTerminator = String(script + termStart, unsigned(end - termStart));
        FTerminator.TrimRight(" \t\r\n");
        FTerminatorLine = splitter.TerminatorLine();
        int column = 0;
        CharPosition(FTerminatorLine, termStart, column, FTerminatorOffset);
        FTerminatorColumn = column;
    }
    int statementLength = std::min(parsedEnd - FStartOffset, int(FChunkText.Length()));
    const char* trim = keepAll ? " " : "\r\n\t ";
    while (statementLength > 0 && std::strchr(trim, FChunkText.Text()[statementLength - 1]))
        --statementLength;
    FStatementText = FChunkText.Text();
    FStatementLength = statementLength;

    if (FFirstByteColumn <= 1) {
        FFirstCharColumn = 1;
    } else if (FList && FList->IsUtf8()) {
        const int lineStart = FStartOffset - (FFirstByteColumn - 1);
        FFirstCharColumn =
            1 + int(CountUtf8Chars(script + (lineStart > 0 ? lineStart : 0), unsigned(FFirstByteColumn - 1)));
    } else {
        FFirstCharColumn = FFirstByteColumn;
    }
    FStartCharOffset = FList ? FList->LineColumnToOffset(FFirstLine, FFirstCharColumn) : FStartOffset;
    FCharCount = -1;
    FParseState = 0;
}

String Chunk::StatementString() const
{
    return String(FStatementText, unsigned(FStatementLength));
}

bool Chunk::TerminatorRequiresNewline() const
{
    if (FTerminator.IsEmpty()) return false;
    const unsigned char c = static_cast<unsigned char>(FTerminator.At(0));
    return (c < 128 && std::isalpha(c)) || FTerminator == "/" || FTerminator.Length() > 1;
}

int Chunk::FirstLine() const
{
    return FPositionFromList ? FListLine : FFirstLine;
}

int Chunk::FirstCharColumn() const
{
    return FPositionFromList ? FListColumn : FFirstCharColumn;
}

void Chunk::SetPositionFromList(int line, int column)
{
    FPositionFromList = true;
    FListLine = line;
    FListColumn = column;
}

// --- type, subtype, name -------------------------------------------------------------------------

void Chunk::SetType(int type)
{
    if (!FTypeLocked || FType == 1 || type == 1) FType = type;
}

void Chunk::AppendToName(const SemanticValue& value)
{
    FName += value.GetText();
}

void Chunk::AppendTextToName(const char* text)
{
    if (text) FName += text;
}

// --- settings ------------------------------------------------------------------------------------

int Chunk::GetLanguageId() const
{
    return FList ? FList->LanguageId() : 0;
}

void Chunk::SetParameterMarkers(const String& prefix, const String& suffix, const String& escape)
{
    FMarkerPrefix = prefix.Left(1);
    FMarkerSuffix = suffix.Left(1);
    FMarkerEscape = escape.Left(1);
}

bool Chunk::SetTargetSqlVersion(const char* text)
{
    const int code = Environment::GetSqlVersionCode(text);
    if (code < 0) return false;
    FTargetSqlVersion = code;
    return true;
}

int Chunk::GetTargetSqlVersion() const
{
    return FTargetSqlVersion ? FTargetSqlVersion : (FList ? FList->TargetSqlVersion() : 0);
}

bool Chunk::SetParseInfoVersion(int version)
{
    FParseInfoVersion = version;
    return version > 0;
}

int Chunk::GetParseInfoVersion() const
{
    return FParseInfoVersion ? FParseInfoVersion : (FList ? FList->ParseInfoVersion() : 0);
}

uint32_t Chunk::GetParseInfoFlags() const
{
    return FParseInfoFlags ? FParseInfoFlags : (FList ? FList->ParseInfoFlags() : 0);
}

// --- parse ---------------------------------------------------------------------------------------

bool Chunk::CanBeParsed() const
{
    return IsChunkTypeParsable(GetLanguageId(), FType);
}

Language* Chunk::GetParser() const
{
    if (!FList) return nullptr;
    return FWithAuxiliary ? FList->GetAuxiliaryGrammar() : FList->GetGrammar();
}

namespace {

// Whether a text is nothing but semicolons, blanks and tabs (a line break fails the test).
bool OnlySemicolons(const char* text, int length)
{
    int n = length;
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == ';'))
        --n;
    for (int i = 0; i < n; ++i)
        if (text[i] != ';' && text[i] != ' ' && text[i] != '\t') return false;
    return n == 0;
}

} // namespace

void Chunk::ResetParseResults()
{
    ClearCheckQueue();
    FParseState = 0;
    FFirstToken = FLastToken = nullptr;
    FNextTokenId = 1;
    FRoot = nullptr;
    FFreeNodes = nullptr;
    ClearMessageList(FParserFirst, FParserLast);
    FMergedFirst = nullptr;
    FHasAutocompletedTree = false;
    FCharLine = 0;
}

bool Chunk::Parse(bool autocomplete)
{
    if (FParseState == 1) {
        RebuildMergedMessages();
        return FParseResult;
    }
    ResetParseResults();
    const int language = GetLanguageId();
    if (language == 10 && FType == ChunkType::SqlPlus) FWithAuxiliary = true;
    Language* grammar = GetParser();
    if (!grammar) {
        FParseResult = false;
        return false;
    }
    if (!FStatementLength) {
        FParseState = 1;
        RebuildMergedMessages();
        FParseResult = true;
        return true;
    }
    grammar->SetChunkList(FList);
    grammar->SetChunk(this);
    grammar->SetText(FStatementText, FStatementLength);
    grammar->SetUtf8(FList->IsUtf8());
    grammar->SetStartOffset(FStartOffset);
    grammar->SetLine(FFirstLine);
    grammar->SetRawColumn(FFirstByteColumn > 1 ? FFirstByteColumn - 1 : 0);
    grammar->SetAtEnd(false);
    int startRule = 0;
    if (CanBeParsed()) {
        if (language == 10 && FType == ChunkType::Unknown &&
            OnlySemicolons(FStatementText, FStatementLength)) {
            AddMessage(new Message(Message::Warning, FirstLine(), FirstCharColumn(), GetOffset(), 107));
            startRule = grammar->StartRuleFor(1);
        }
    } else if (!(language == 10 && FType == ChunkType::Slash)) {
        if (OnlySemicolons(FStatementText, FStatementLength))
            AddMessage(new Message(Message::Warning, FirstLine(), FirstCharColumn(), GetOffset(), 107));
        else
            AddMessage(new Message(Message::Info, FirstLine(), FirstCharColumn(), GetOffset(), 1100));
        if (language != 10) {
            FParseState = 1;
            RebuildMergedMessages();
            FParseResult = true;
            return true;
        }
        startRule = grammar->StartRuleFor(1);
    } else {
        startRule = grammar->StartRuleFor(3);
    }
    if (language == 10 && FType == ChunkType::SqlPlus) autocomplete = false;
    bool result = false;
    try {
        result = grammar->ParseChunkTimed(autocomplete, this, startRule);
    } catch (...) {
        FParseState = 1;
        FParseResult = false;
        RebuildMergedMessages();
        throw;
    }
    FParseState = 1;
    if (FList && FList->IsFragment()) AdjustFragmentResults();
    RebuildMergedMessages();
    if (result && HasErrorMessages()) result = false;
    FParseResult = result;
    return FList && FList->IsCanceled() ? false : result;
}

void Chunk::Trim()
{
    if (!FHeap) return;
    ClearParseResults();
}

ChunkParseInfo& Chunk::ParseInfo()
{
    if (!FParseInfoTrees) FParseInfoTrees = new ChunkParseInfo(*this);
    return *FParseInfoTrees;
}

void Chunk::ClearParseResults()
{
    // Snippets point into the tree.
    delete FSnippets;
    FSnippets = nullptr;
    delete FParseInfoTrees; // its elements are in the heap released below
    FParseInfoTrees = nullptr;
    if (ChunkHooks().clearParseResults) ChunkHooks().clearParseResults(*this);
    ClearCheckQueue();
    DeletePieces();
    ClauseGroups::Clear(*this);
    ClearMessageList(FParserFirst, FParserLast);
    ClearMessageList(FFormatFirst, FFormatLast);
    FMergedFirst = nullptr;
    FFirstToken = FLastToken = nullptr;
    FRoot = nullptr;
    FFreeNodes = nullptr;
    FNextTokenId = 1;
    FHasAutocompletedTree = false;
    FParseState = 0;
    FParseResult = false;
    FCharLine = 0;
    if (FHeap) {
        if (PerfStats::MonitoringOn())
            PerfStats::Instance().RecordHeapRelease(FHeap->BigBlockTotal(),
                                                    uint64_t(FHeap->CommittedPages()) * 4096);
        delete FHeap;
        FHeap = nullptr;
    }
    RebuildMergedMessages();
}

// --- tokens and tree -----------------------------------------------------------------------------

void Chunk::AppendToken(Token* token)
{
    token->previous = FLastToken;
    token->next = nullptr;
    if (FLastToken)
        FLastToken->next = token;
    else
        FFirstToken = token;
    FLastToken = token;
    SetCharPositions(token);
}

void Chunk::CharPosition(int line, int byteOffset, int& charColumn, int& charOffset)
{
    if (!FList || !FList->ScriptText()) {
        charColumn = 0;
        charOffset = byteOffset;
        return;
    }
    const LineIndex& lines = FList->Lines();
    const unsigned k = lines.LineOfByte(byteOffset);
    const int lineStart = lines.LineStartByte(k);
    if (!FList->IsUtf8()) {
        charColumn = byteOffset - lineStart + 1;
        charOffset = lines.LineStartOffset(k) + charColumn - 1;
        return;
    }
    const char* script = FList->ScriptText();
    const int at = byteOffset > int(FList->ScriptLength()) ? int(FList->ScriptLength()) : byteOffset;
    // Tokens come in text order: count on from the previous one of the same line.
    if (FCharLine == int(k) + 1 && at >= FCharByteOffset) {
        charColumn =
            FCharColumnAt + int(CountUtf8Chars(script + FCharByteOffset, unsigned(at - FCharByteOffset)));
    } else {
        charColumn =
            1 + int(CountUtf8Chars(script + lineStart, unsigned(at > lineStart ? at - lineStart : 0)));
    }
    FCharLine = int(k) + 1;
    FCharByteOffset = at;
    FCharColumnAt = charColumn;
    charOffset = lines.LineStartOffset(k) + charColumn - 1;
    (void)line;
}

void Chunk::SetCharPositions(Token* token)
{
    CharPosition(token->line, token->byteOffset, token->charColumn, token->charOffset);
    token->charLength = FList && FList->IsUtf8()
                            ? int(CountUtf8Chars(token->text, unsigned(token->textLength)))
                            : token->textLength;
}

void Chunk::SetRootNode(SyntaxNode* root)
{
    const bool isNew = root && root != FRoot;
    FRoot = root;
    if (isNew) {
        if (int(root->kind) == RPN_Chunk && !(GetLanguageId() == 10 && FType == ChunkType::NoCode)) {
            root->chunk = this;
            if (FFirstToken) root->firstToken = FFirstToken;
            if (FLastToken) root->lastToken = FLastToken;
        }
        if (Environment::IsTestMode()) ClauseGroups::ReportUnconsumed(*this);
        if (Environment::IsTestMode() && ChunkHooks().reportUnconsumedGroups)
            ChunkHooks().reportUnconsumedGroups(*this);
    }
    FParseState = 0;
}

SyntaxNode* Chunk::PopFreeNode()
{
    SyntaxNode* node = FFreeNodes;
    if (node) FFreeNodes = node->nextFree;
    return node;
}

void Chunk::PushFreeNode(SyntaxNode* node)
{
    if (!node) return;
    node->nextFree = FFreeNodes;
    FFreeNodes = node;
}

void Chunk::QueueCheck(SyntaxNode* node, int checkId)
{
    if (!node || IsTempOrListKind(int(node->kind))) return;
    void* block = ChunkAlloc(sizeof(CheckEntry), this);
    if (!block) return;
    CheckEntry* entry = new (block) CheckEntry;
    entry->checkId = checkId;
    entry->node = node;
    entry->prev = FCheckLast;
    if (FCheckLast)
        FCheckLast->next = entry;
    else
        FCheckFirst = entry;
    FCheckLast = entry;
}

void Chunk::RunQueuedChecks()
{
    if (!FRoot) return;
    // Entries a check appends are run too.
    for (CheckEntry* e = FCheckFirst; e; e = e->next)
        PostParseChecks::Run(*this, e->checkId, e->node);
}

void Chunk::ClearCheckQueue()
{
    if (FHeap)
        for (CheckEntry* e = FCheckFirst; e;) {
            CheckEntry* next = e->next;
            ChunkFree(e, this);
            e = next;
        }
    FCheckFirst = FCheckLast = nullptr;
}

// --- messages ------------------------------------------------------------------------------------

void Chunk::AppendTo(Message*& first, Message*& last, Message* message)
{
    message->prev = last;
    message->next = nullptr;
    if (last)
        last->next = message;
    else
        first = message;
    last = message;
}

void Chunk::ClearMessageList(Message*& first, Message*& last)
{
    for (Message* m = first; m;) {
        Message* next = m->next;
        DeleteMessage(m);
        m = next;
    }
    first = last = nullptr;
}

void Chunk::AddMessage(Message* message)
{
    if (!message) return;
    const Language* grammar = GetParser();
    if (grammar && grammar->InjectingTokens() && message->Severity() != Message::Test) {
        DeleteMessage(message);
        return;
    }
    AppendTo(FParserFirst, FParserLast, message);
}

void Chunk::AddSplitMessage(Message* message)
{
    if (message) AppendTo(FSplitFirst, FSplitLast, message);
}

void Chunk::AddFormatMessage(Message* message)
{
    if (!message) return;
    message->SetType(9);
    AppendTo(FFormatFirst, FFormatLast, message);
}

void Chunk::ReportCheckMessage(int severity, SyntaxNode* node, int number, const char* text,
                               const char* text2)
{
    if (!node) return;
    AddMessage(new Message(severity, node->firstToken, node->lastToken, number, {text, text2}));
}

void Chunk::ReportUtfError()
{
    AddMessage(new Message(Message::Error, 116));
}

void Chunk::RebuildMergedMessages()
{
    Message* last = nullptr;
    FMergedFirst = nullptr;
    for (Message* list : {FSplitFirst, FParserFirst, FFormatFirst})
        for (Message* m = list; m; m = m->next) {
            m->publishedPrev = last;
            m->publishedNext = nullptr;
            if (last)
                last->publishedNext = m;
            else
                FMergedFirst = m;
            last = m;
        }
}

Message* Chunk::FirstMessage() const
{
    Message* m = FMergedFirst;
    if (m && m->Severity() == Message::Test && !Environment::IsTestMode()) return NextMessage(m);
    return m;
}

Message* Chunk::NextMessage(const Message* message)
{
    Message* m = message ? message->publishedNext : nullptr;
    while (m && m->Severity() == Message::Test && !Environment::IsTestMode())
        m = m->publishedNext;
    return m;
}

unsigned Chunk::MessageCount() const
{
    unsigned n = 0;
    for (const Message* m = FirstMessage(); m; m = NextMessage(m))
        ++n;
    return n;
}

bool Chunk::HasErrorMessages() const
{
    for (const Message* m = FMergedFirst; m; m = m->publishedNext)
        if (m->Severity() == Message::Error) return true;
    return false;
}

// --- positions -----------------------------------------------------------------------------------

int Chunk::GetOffset() const
{
    return FList ? FList->LineColumnToOffset(FirstLine(), FirstCharColumn()) : FStartOffset;
}

int Chunk::GetByteOffset() const
{
    const int source = FList ? FList->SourceByteOffset() : 0;
    if (!FRawStartOffset) return source;
    return source + FRawStartOffset - (FList ? FList->WrapperPrefixLength() : 0);
}

int Chunk::GetSize()
{
    if (!FList || !FList->IsUtf8()) return FStatementLength;
    bool error = false;
    const unsigned n = Utf8CharCount(FStatementText, FStatementLength, error);
    if (error) {
        ReportUtfError();
        return FStatementLength;
    }
    return int(n);
}

int Chunk::GetCharCount()
{
    if (FCharCount >= 0) return FCharCount;
    if (!FList || !FList->IsUtf8()) return FCharCount = FStatementLength;
    bool error = false;
    const unsigned n = Utf8CharCount(FStatementText, FStatementLength, error);
    if (error) {
        ReportUtfError();
        return FCharCount = FStatementLength;
    }
    return FCharCount = int(n);
}

// --- XML -----------------------------------------------------------------------------------------

const String& Chunk::GetChunkXml(unsigned flags)
{
    XmlTextWriter writer;
    const String& encoding = FList ? FList->EightBitEncodingName() : String();
    writer.SetEncoding(encoding.Text(), FList && FList->IsUtf8());
    if (!encoding.IsEmpty()) writer.WriteDeclaration();
    writer.OpenElement("CHUNK");
    writer.WriteAttribute("version", "10");
    writer.WriteAttributeInt("type", FType);
    if (FSubtype != 900) writer.WriteAttributeInt("subtype", FSubtype);
    writer.WriteAttributeInt("content", FType);
    writer.WriteAttribute("name", FName.Text());
    writer.WriteAttributeInt("line", FirstLine());
    writer.WriteAttributeInt("col", FirstCharColumn());
    writer.WriteAttributeInt("size", GetSize());
    writer.WriteAttributeInt("offset", GetOffset());
    if (!(flags & 1)) writer.WriteElement("TEXT", StatementString().Text());
    writer.WriteElement("TERMINATOR", FTerminator.Text());
    writer.CloseAll();
    FXml = writer.GetText();
    return FXml;
}

// --- pieces --------------------------------------------------------------------------------------

void Chunk::DeletePieces()
{
    while (FFirstPiece) {
        Piece* p = FFirstPiece;
        FFirstPiece = p->next;
        delete p;
    }
    FLastPiece = nullptr;
}

void Chunk::ParseAndBuildPieces()
{
    if (!FParseState) {
        Parse(true);
        DeletePieces();
    }
    if (FFirstPiece || !FRoot) return;
    auto append = [this](Piece* p) {
        p->prev = FLastPiece;
        if (FLastPiece)
            FLastPiece->next = p;
        else
            FFirstPiece = p;
        FLastPiece = p;
    };
    SyntaxNode* top = FRoot->firstChild;
    if (!top) return;
    if (!FBatchLanguage) {
        if (int(top->kind) == RPN_ChunkComment) {
            if (top->firstToken) append(new Piece(this, top->firstToken));
        } else if (int(top->kind) == RPN_StmtList && top->firstChild) {
            append(new Piece(this, top->firstChild, FLastToken));
        }
        return;
    }
    // Batch languages: the leading comments, then each statement with its trailing comments and
    // semicolons, each comment after it a piece of its own.
    Token* t = FFirstToken;
    for (; t && IsParserCommentKind(t->Kind()); t = t->next)
        append(new Piece(this, t));
    bool made = FFirstPiece != nullptr;
    for (SyntaxNode* c = top->firstChild; c; c = c->nextSibling) {
        const int kind = int(c->kind);
        SyntaxNode* node = c;
        Token* end = nullptr;
        if (kind == RPT_Semicolon) {
            end = c->lastToken;
        } else if (kind == RPN_DeclSet || kind == RPN_Stmt || kind == RPN_Label) {
            end = c->lastToken;
            while (end && end->next &&
                   (IsTrailingCommentKind(end->next->Kind()) || end->next->Kind() == RPT_Semicolon)) {
                Token* next = end->next;
                const SyntaxNode* owner = static_cast<const SyntaxNode*>(next->syntaxNode);
                end = next;
                if (next->Kind() == RPT_Semicolon) {
                    if (owner && owner->parent && int(owner->parent->kind) == RPN_DanglingTokens) break;
                    // An absorbed semicolon takes its node with it.
                    if (c->nextSibling && c->nextSibling->firstToken == next) c = c->nextSibling;
                }
            }
        } else {
            continue;
        }
        append(new Piece(this, node, end));
        made = true;
        for (Token* after = end ? end->next : nullptr; after && IsParserCommentKind(after->Kind());
             after = after->next)
            append(new Piece(this, after));
    }
    if (made && top->nextSibling && FLastPiece) FLastPiece->SetEnd(top->nextSibling->lastToken);
}

Piece* Chunk::GetFirstPiece()
{
    ParseAndBuildPieces();
    return FFirstPiece;
}

int Chunk::GetPieceCount()
{
    ParseAndBuildPieces();
    int n = 0;
    for (Piece* p = FFirstPiece; p; p = p->next)
        ++n;
    return n;
}

// --- span records --------------------------------------------------------------------------------

void Chunk::AppendSpan(SpanRecord* record)
{
    record->next = nullptr;
    record->prev = FSpanLast;
    if (FSpanLast)
        FSpanLast->next = record;
    else
        FSpanFirst = record;
    FSpanLast = record;
}

void Chunk::PrependSpan(SpanRecord* record)
{
    record->prev = nullptr;
    record->next = FSpanFirst;
    if (FSpanFirst)
        FSpanFirst->prev = record;
    else
        FSpanLast = record;
    FSpanFirst = record;
}

void Chunk::DeleteSpans()
{
    for (SpanRecord* s = FSpanFirst; s;) {
        SpanRecord* next = s->next;
        delete s;
        s = next;
    }
    FSpanFirst = FSpanLast = nullptr;
}

// --- fragment lists ------------------------------------------------------------------------------

void Chunk::GetFragmentRange(int& start, int& end) const
{
    start = 0;
    end = INT_MAX;
    if (!FList || !FList->IsFragment()) return;
    const int bodyStart = FList->FragmentBodyStart();
    const int bodyEnd = FList->FragmentBodyEnd();
    if (FList->OffsetOfByte(FStartOffset) >= bodyStart &&
        FList->OffsetOfByte(FStartOffset + FStatementLength) <= bodyEnd)
        return;
    start = bodyStart;
    end = bodyEnd;
}

void Chunk::AdjustFragmentResults()
{
    int bodyStart = 0, bodyEnd = 0;
    GetFragmentRange(bodyStart, bodyEnd);
    const auto inBody = [&](const Token* t) { return t->charOffset >= bodyStart && t->charOffset < bodyEnd; };
    const Token* anchor = nullptr;
    for (const Token* t = FFirstToken; t && !anchor; t = t->next)
        if (inBody(t)) anchor = t;
    // Wrapper tokens add nothing to positions and sizes.
    if (anchor)
        for (Token* t = FFirstToken; t; t = t->next) {
            if (inBody(t)) continue;
            t->textLength = 0;
            t->charLength = 0;
            t->line = anchor->line;
            t->byteColumn = anchor->byteColumn;
            t->byteOffset = anchor->byteOffset;
            t->charColumn = anchor->charColumn;
            t->charOffset = anchor->charOffset;
        }
    for (Message* m = FParserFirst; m;) {
        Message* next = m->next;
        if (m->Offset() >= bodyEnd) {
            (m->prev ? m->prev->next : FParserFirst) = m->next;
            (m->next ? m->next->prev : FParserLast) = m->prev;
            DeleteMessage(m);
        } else if (m->Offset() < bodyStart) {
            int line = m->Line(), column = m->Column(), offset = m->Offset();
            int endLine = m->EndLine(), endColumn = m->EndColumn(), endOffset = m->EndOffset();
            FList->MapFragmentPosition(line, column, offset);
            FList->MapFragmentPosition(endLine, endColumn, endOffset);
            m->SetPosition(line, column, offset, endLine, endColumn, endOffset);
        }
        m = next;
    }
}

} // namespace dovek5
