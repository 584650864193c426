#pragma once
// One unit of a script as the statement splitter found it (a statement, block, command or comment),
// an API object owned by its chunk list. It carries what the split step recorded (positions, texts,
// terminator, type, subtype, name), the settings in force at its place in the script, and once parsed
// its tokens, syntax tree and messages. Everything a parse makes lives in the chunk's node heap and
// goes at once when the parse results are cleared.

#include "sqlparser/Dovekbase/ApiHandle.h"
#include "sqlparser/Dovekbase/String.h"
#include "sqlparser/Dovekbase/Token.h"
#include "sqlparser/engine/ShellSettings.h"

#include <cstdint>

namespace dovek5 {

class Chunk;
class ChunkList;
class Language;
class Message;
class OrvHeap;
class SnippetSearch;
class SyntaxNode;
struct SemanticValue;

// A block or span record that a statement splitter appends to the chunk it splits.
struct SpanRecord {
    SpanRecord* next = nullptr;
    SpanRecord* prev = nullptr;
    int depth = 0;
    // below 100 plain; 100 chunk start; 101-499 block opener; 500 chunk end; 501 and above closer
    int kind = 0;
    int length = 0;
    int startOffset = 0;
    int line = 0;
    int column = 0;
};

// What the parts built on the engine add to chunks: pieces, clause groups and per-parse records they
// keep. Each is optional.
struct ChunkExtensionHooks {
    void (*reportUnconsumedGroups)(Chunk& chunk) = nullptr;
    void (*clearParseResults)(Chunk& chunk) = nullptr;
    void (*destroy)(Chunk& chunk) = nullptr;
};
ChunkExtensionHooks& ChunkHooks();

class Piece;
class ChunkParseInfo;
struct CheckEntry;
struct ChunkFormatState;
struct ClauseGroup;

class Chunk : public ApiHandle, public TokenChunk {
public:
    Chunk(ChunkList* list, unsigned heapHint = 0);
    ~Chunk() override;

    // --- TokenChunk ------------------------------------------------------------------------------
    int ParseInfoVersion() const override { return GetParseInfoVersion(); }
    // The node heap, made on first use.
    OrvHeap* NodeHeap() override;
    OrvHeap* ExistingHeap() const { return FHeap; }

    // --- links -----------------------------------------------------------------------------------
    Chunk* Previous() const { return FPrev; }
    Chunk* Next() const { return FNext; }
    ChunkList* List() const { return FList; }
    // The chunk after this one, split when it does not exist yet; null at the end.
    Chunk* GetNextChunk();

    // --- split results ---------------------------------------------------------------------------
    // From the first token through the terminator.
    const String& ChunkText() const { return FChunkText; }
    // The text the parser reads: without terminator and trailing white space.
    const char* StatementText() const { return FStatementText; }
    int StatementLength() const { return FStatementLength; }
    String StatementString() const;
    const String& LeadingText() const { return FLeadingText; }
    bool HasTerminator() const { return FHasTerminator; }
    const String& Terminator() const { return FTerminator; }
    int TerminatorLine() const { return FTerminatorLine; }
    int TerminatorColumn() const { return FTerminatorColumn; }
    int TerminatorOffset() const { return FTerminatorOffset; }
    bool TerminatorRequiresNewline() const;
    int FirstLine() const;
    int FirstByteColumn() const { return FFirstByteColumn; }
    int FirstCharColumn() const;
    int StartOffset() const { return FStartOffset; }
    int RawStartOffset() const { return FRawStartOffset; }
    int RawStartLine() const { return FRawStartLine; }
    void SetPositionFromList(int line, int column);

    // --- type, subtype, name ---------------------------------------------------------------------
    int Type() const { return FType; }
    // Kept while the type is locked, unless either type is Unknown.
    void SetType(int type);
    void SetTypeLocked(bool locked) { FTypeLocked = locked; }
    int Subtype() const { return FSubtype; }
    void SetSubtype(int subtype) { FSubtype = subtype; }
    const String& Name() const { return FName; }
    void AppendToName(const SemanticValue& value);
    void AppendTextToName(const char* text);
    void SetName(const String& name) { FName = name; }
    bool ParsesWithAuxiliaryGrammar() const { return FWithAuxiliary; }
    void SetParseWithAuxiliaryGrammar(bool on) { FWithAuxiliary = on; }

    // --- settings --------------------------------------------------------------------------------
    int GetLanguageId() const;
    uint32_t GetLanguageExtensions() const { return FLanguageExtensions; }
    void SetLanguageExtensions(uint32_t word) { FLanguageExtensions = word; }
    bool DoubleQuotedIdentifier() const { return FDoubleQuotedIdentifier; }
    void SetDoubleQuotedIdentifier(bool on) { FDoubleQuotedIdentifier = on; }
    bool DecimalPointIsComma() const { return FDecimalPointIsComma; }
    void SetDecimalPointIsComma(bool on) { FDecimalPointIsComma = on; }
    bool StandardConformingStrings() const { return FStandardStrings; }
    void SetStandardConformingStrings(bool on) { FStandardStrings = on; }
    const String& StringDelimiter() const { return FStringDelimiter; }
    void SetChangedStringDelimiter(const String& delimiter) { FChangedStringDelimiter = delimiter; }
    const String& ParameterMarkerPrefix() const { return FMarkerPrefix; }
    const String& ParameterMarkerSuffix() const { return FMarkerSuffix; }
    const String& ParameterMarkerEscape() const { return FMarkerEscape; }
    void SetParameterMarkers(const String& prefix, const String& suffix, const String& escape);
    const SqlPlusSettings& SqlPlus() const { return FSqlPlus; }
    SqlPlusSettings& SqlPlus() { return FSqlPlus; }
    const String& TerminatorSetting() const { return FTerminatorSetting; }
    const String& ChangedTerminator() const { return FChangedTerminator; }
    void SetChangedTerminator(const String& terminator) { FChangedTerminator = terminator; }
    bool SessionFlag() const { return FSessionFlag; }
    // Stores the code of a version text valid for the language; false keeps the old code.
    bool SetTargetSqlVersion(const char* text);
    int GetTargetSqlVersion() const;
    bool SetParseInfoVersion(int version);
    int GetParseInfoVersion() const;
    void SetParseInfoFlags(uint32_t flags) { FParseInfoFlags = flags; }
    uint32_t GetParseInfoFlags() const;
    bool IsBatchLanguage() const { return FBatchLanguage; }

    // --- parse -----------------------------------------------------------------------------------
    // Parses once; later calls give the stored result. False when the list's cancel flag is set after
    // the parse; true for a chunk type that cannot be parsed.
    bool Parse(bool autocomplete = true);
    bool IsParsed() const { return FParseState == 1; }
    bool ParseResult() const { return FParseResult; }
    bool CanBeParsed() const;
    Language* GetParser() const;
    // Frees the parse results and prepares the chunk for a new parse.
    void Trim();
    void ClearParseResults();
    // Reset before a new parse with the same heap (the retry of a grammar).
    void ResetParseResults();
    void SetParseState(int state) { FParseState = state; }
    bool HasAutocompletedTree() const { return FHasAutocompletedTree; }

    // --- tokens and tree -------------------------------------------------------------------------
    Token* FirstToken() const { return FFirstToken; }
    Token* LastToken() const { return FLastToken; }
    int NextTokenId() { return FNextTokenId++; }
    void AppendToken(Token* token);
    // Character column, offset and length of a token from its byte offset.
    void SetCharPositions(Token* token);
    // The character column and offset of a script byte offset.
    void CharPosition(int line, int byteOffset, int& charColumn, int& charOffset);
    SyntaxNode* Root() const { return FRoot; }
    void SetRootNode(SyntaxNode* root);
    SyntaxNode* PopFreeNode();
    void PushFreeNode(SyntaxNode* node);
    // Post-parse checks: queued by grammar actions, run once after a parse that made a root.
    void QueueCheck(SyntaxNode* node, int checkId);
    void RunQueuedChecks();
    void ClearCheckQueue();
    CheckEntry* FirstCheck() const { return FCheckFirst; }

    // --- messages --------------------------------------------------------------------------------
    // Parser messages; dropped (unless of severity 4) while the grammar injects completion tokens.
    void AddMessage(Message* message);
    void AddSplitMessage(Message* message);
    // Format messages get message type 9.
    void AddFormatMessage(Message* message);
    void ClearFormatMessages();
    // A message over the node's tokens with the texts of {0} and {1}.
    void ReportCheckMessage(int severity, SyntaxNode* node, int number, const char* text,
                            const char* text2 = nullptr);
    void ReportUtfError();
    void RebuildMergedMessages();
    // The merged list: split messages, parser messages, format messages.
    Message* FirstMergedMessage() const { return FMergedFirst; }
    Message* FirstSplitMessage() const { return FSplitFirst; }
    Message* FirstParserMessage() const { return FParserFirst; }
    // The first merged message the API shows (severity 4 only in test mode), and the next.
    Message* FirstMessage() const;
    static Message* NextMessage(const Message* message);
    unsigned MessageCount() const;
    bool HasErrorMessages() const;

    // --- positions -------------------------------------------------------------------------------
    int GetLine() const { return FirstLine(); }
    int GetColumn() const { return FirstCharColumn(); }
    int GetOffset() const;
    int GetByteOffset() const;
    int GetSize();
    int GetCharCount();

    // --- XML -------------------------------------------------------------------------------------
    const String& GetChunkXml(unsigned flags);

    // --- pieces ----------------------------------------------------------------------------------
    // Parses the chunk (with autocompletion) when it is not parsed and builds its pieces.
    void ParseAndBuildPieces();
    Piece* GetFirstPiece();
    int GetPieceCount();
    void DeletePieces();

    // --- clause-occurrence groups (ClauseGroups) -------------------------------------------------
    ClauseGroup* ClauseGroupList() const { return FClauseGroups; }
    void SetClauseGroupList(ClauseGroup* first) { FClauseGroups = first; }
    // The parse-info sequence counter: starts at 10 and is never reset, so rebuilt parse info goes on
    // numbering.
    int NextParseInfoSequence() { return FParseInfoSequence++; }
    // The chunk's parse-info trees, made on first use and dropped with the parse results.
    ChunkParseInfo& ParseInfo();
    ChunkParseInfo* ExistingParseInfo() const { return FParseInfoTrees; }

    // --- span records ----------------------------------------------------------------------------
    SpanRecord* FirstSpan() const { return FSpanFirst; }
    SpanRecord* LastSpan() const { return FSpanLast; }
    void AppendSpan(SpanRecord* record);
    void PrependSpan(SpanRecord* record);

    // What formatting keeps for the chunk, made on first use.
    ChunkFormatState& FormatState();

    // The chunk's snippets and their search state, made on first use.
    SnippetSearch& Snippets();

    // What the parts built on the engine keep per chunk (owned and released by them).
    void* extensionData = nullptr;

    // What the split step records (Language::ParseChunk).
    void RecordSplit(const Language& splitter, int rawStart, int rawStartLine);

    // The part of the chunk's text that belongs to the fragment in a fragment list, as list positions
    // [start, end): from the end of the wrapper's prefix to the end of the body. The whole text (0 to
    // INT_MAX) outside fragment lists and when the chunk's statement text lies inside the body.
    void GetFragmentRange(int& start, int& end) const;

private:
    friend class ChunkList;
    friend class Language;

    void InheritSettings();
    // Wrapper tokens take the first body token's position with no length; messages in the wrapper's
    // prefix get source positions and those after the body go.
    void AdjustFragmentResults();
    void ClearMessageList(Message*& first, Message*& last);
    void DeleteSpans();
    static void AppendTo(Message*& first, Message*& last, Message* message);

    ChunkList* FList;
    Chunk* FPrev = nullptr;
    Chunk* FNext = nullptr;
    String FChunkText;
    String FLeadingText;
    const char* FStatementText = "";
    int FStatementLength = 0;
    int FParseInfoSequence = 10;
    int FFirstLine = 1;
    int FFirstByteColumn = 1;
    int FFirstCharColumn = 1;
    int FRawStartOffset = 0;
    int FRawStartLine = 1;
    int FStartOffset = 0;
    int FStartCharOffset = 0;
    bool FPositionFromList = false;
    int FListLine = 1;
    int FListColumn = 1;
    int FCharCount = -1;
    bool FHasTerminator = false;
    String FTerminator;
    int FTerminatorLine = 0;
    int FTerminatorColumn = 0;
    int FTerminatorOffset = 0;
    String FTerminatorSetting;
    String FChangedTerminator;
    bool FWithAuxiliary = false;
    int FType = 1;
    int FSubtype = 900;
    bool FTypeLocked = false;
    String FName;
    String FXml;

    uint32_t FLanguageExtensions = 0;
    bool FSessionFlag = false;
    bool FDoubleQuotedIdentifier = false;
    bool FDecimalPointIsComma = false;
    bool FStandardStrings = false;
    String FStringDelimiter;
    String FChangedStringDelimiter;
    String FMarkerPrefix;
    String FMarkerSuffix;
    String FMarkerEscape;
    SqlPlusSettings FSqlPlus;
    int FTargetSqlVersion = 0;

    Token* FFirstToken = nullptr;
    Token* FLastToken = nullptr;
    int FNextTokenId = 1;
    SyntaxNode* FRoot = nullptr;
    bool FHasAutocompletedTree = false;
    SyntaxNode* FFreeNodes = nullptr;
    OrvHeap* FHeap = nullptr;
    unsigned FHeapHint;

    Message* FSplitFirst = nullptr;
    Message* FSplitLast = nullptr;
    Message* FParserFirst = nullptr;
    Message* FParserLast = nullptr;
    Message* FFormatFirst = nullptr;
    Message* FFormatLast = nullptr;
    Message* FMergedFirst = nullptr;

    int FParseState = 0;
    bool FParseResult = false;
    int FParseInfoVersion = 0;
    uint32_t FParseInfoFlags = 0;
    bool FBatchLanguage = false;

    ClauseGroup* FClauseGroups = nullptr;
    CheckEntry* FCheckFirst = nullptr;
    CheckEntry* FCheckLast = nullptr;
    Piece* FFirstPiece = nullptr;
    Piece* FLastPiece = nullptr;

    SpanRecord* FSpanFirst = nullptr;
    SpanRecord* FSpanLast = nullptr;
    SnippetSearch* FSnippets = nullptr;
    ChunkParseInfo* FParseInfoTrees = nullptr;
    ChunkFormatState* FFormatState = nullptr;

    // Incremental character columns of the tokens of one line.
    int FCharLine = 0;
    int FCharByteOffset = 0;
    int FCharColumnAt = 0;
};

} // namespace dovek5
