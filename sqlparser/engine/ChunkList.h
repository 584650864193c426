#pragma once
// What the library makes of one script: the script text in the internal 8-bit or UTF-8 form with its
// line index, a frozen copy of the session's settings, the grammars of the session's language, and the
// chunks that splitting has produced so far. Splitting is lazy: each request for the first chunk or
// the chunk after another runs one split step of the language's statement splitter. The list owns its
// chunks, its grammars and its text, which it keeps while chunks live.

#include "sqlparser/Dovekbase/ApiHandle.h"
#include "sqlparser/Dovekbase/String.h"
#include "sqlparser/engine/FragmentWrapper.h"
#include "sqlparser/engine/LineIndex.h"
#include "sqlparser/engine/ShellSettings.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace dovek5 {

class Chunk;
class Language;
struct LanguageEntry;

class ChunkList : public ApiHandle {
public:
    // width: 0 for 8-bit text in the session's encoding, 8 for UTF-8 bytes, 16 or 32 for UTF-16 or
    // UTF-32 text ending in a zero unit. length: bytes of 8-bit input (0: up to the zero byte).
    ChunkList(const ShellSettings& settings, int width, const void* text, unsigned length = 0);
    ~ChunkList() override;

    // --- chunks ----------------------------------------------------------------------------------
    // The first chunk, split on the first call; null when the script holds none.
    Chunk* GetFirstChunk();
    Chunk* NextChunkAfter(Chunk* chunk);
    Chunk* FirstExistingChunk() const { return FFirst; }
    Chunk* LastExistingChunk() const { return FLast; }
    unsigned ChunkCount() const;
    void DeleteChunk(Chunk* chunk);
    // Splits the whole script and parses every chunk with autocompletion.
    void ParseAll();

    // --- grammars --------------------------------------------------------------------------------
    Language* GetSeparator();
    Language* GetGrammar();
    Language* GetAuxiliaryGrammar();

    // --- the text --------------------------------------------------------------------------------
    const char* ScriptText() const { return FText; }
    unsigned ScriptLength() const { return FLength; }
    int InputWidth() const { return FWidth; }
    bool IsUtf8() const { return FUtf8; }
    const char* GetEncodingName() const;
    const String& EightBitEncodingName() const { return FSettings.encodingName; }
    const LineIndex& Lines() const { return FLines; }
    void OffsetToLineColumn(int offset, int& line, int& column) const;
    // -1 for a line outside the text.
    int LineColumnToOffset(int line, int column) const;
    int FirstLine() const { return FFirstLine; }
    int FirstColumn() const { return FFirstColumn; }

    // --- settings --------------------------------------------------------------------------------
    int LanguageId() const { return FSettings.languageId; }
    uint32_t LanguageExtensions() const { return FSettings.languageExtensions; }
    const ShellSettings& Settings() const { return FSettings; }
    bool KeepAllWhitespace() const { return FSettings.keepAllWhitespace; }
    bool SetTargetSqlVersion(const char* text);
    int TargetSqlVersion() const { return FSettings.targetSqlVersion; }
    bool SetParseInfoVersion(int version);
    int ParseInfoVersion() const { return FSettings.parseInfoVersion; }
    void SetParseInfoFlags(uint32_t flags) { FSettings.parseInfoFlags = flags; }
    uint32_t ParseInfoFlags() const { return FSettings.parseInfoFlags; }
    void SetCanceled(bool on) { FCanceled = on; }
    bool IsCanceled() const { return FCanceled.load(std::memory_order_relaxed); }
    // The splitters' running state between statements.
    int SplitState(int i) const { return i >= 0 && i < 5 ? FSplitState[i] : 0; }
    void SetSplitState(int i, int value)
    {
        if (i >= 0 && i < 5) FSplitState[i] = value;
    }
    // The copy of the split state that formatting takes before each format run.
    int FormatSplitState(int i) const { return i >= 0 && i < 5 ? FFormatSplitState[i] : 0; }
    void CopySplitStateForFormatting()
    {
        for (int i = 0; i < 5; ++i)
            FFormatSplitState[i] = FSplitState[i];
    }

    // Fragment lists (code-fragment wrappers): where the list's text lies in its source script.
    int SourceByteOffset() const { return FSourceByteOffset; }
    int WrapperPrefixLength() const { return FWrapperPrefixLength; }
    int BodyLength() const { return FBodyLength; }
    bool IsFragment() const { return FFragment; }
    // A new list over the wrapped text of the fragment [start, start + length) (list position unit);
    // null for a start outside the text, a length of 0, a fragment list or a script without chunks.
    // The caller owns the list.
    ChunkList* GetFragment(int start, int length);
    // The source position of a position in the wrapper's prefix (unchanged outside fragment lists).
    void MapFragmentPosition(int& line, int& column, int& offset) const;
    // The list positions where the body starts and ends.
    int FragmentBodyStart() const { return FBodyStartOffset; }
    int FragmentBodyEnd() const { return FBodyEndOffset; }
    // The list position of a byte offset of the text, and the byte offset of a list position.
    int OffsetOfByte(int byte) const;
    int ByteOfOffset(int offset) const;

private:
    friend class Chunk;

    void AppendChunk(Chunk* chunk);
    void UnlinkChunk(Chunk* chunk);
    bool SplitStep(Chunk* chunk);
    // Drops a chunk with nothing but white space and no terminator; true when it was dropped.
    bool DropIfEmpty(Chunk* chunk);
    void ResetSplitState();
    void BuildKeywordTablesOnce();

    ShellSettings FSettings;
    const LanguageEntry* FEntry = nullptr;
    Chunk* FFirst = nullptr;
    Chunk* FLast = nullptr;
    bool FFirstProduced = false;
    Language* FSeparator = nullptr;
    Language* FSecondSeparator = nullptr;
    Language* FGrammar = nullptr;
    Language* FAuxiliary = nullptr;
    bool FAuxiliaryMade = false;
    int FWidth = 0;
    bool FUtf8 = true;
    char* FText = nullptr;
    unsigned FLength = 0;
    LineIndex FLines;
    int FFirstLine = 1;
    int FFirstColumn = 1;
    int FSourceByteOffset = 0;
    int FBaseOffset = 0;
    int FWrapperPrefixLength = 0;
    int FBodyLength = 0;
    bool FFragment = false;
    int FBodyStartOffset = 0;
    int FBodyEndOffset = 0;
    int FBodyLine = 1;
    int FBodyColumn = 1;
    std::vector<FragmentLineOrigin> FPrefixLines;
    std::atomic<bool> FCanceled{false};
    int FSplitState[5] = {1, 0, 0, 0, 0};
    int FFormatSplitState[5] = {1, 0, 0, 0, 0};
};

} // namespace dovek5
