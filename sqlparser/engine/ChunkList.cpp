#include "sqlparser/engine/ChunkList.h"

#include "sqlparser/Dovekbase/PerfStats.h"
#include "sqlparser/Dovekbase/TextEncoding.h"
#include "sqlparser/Dovekbase/Timing.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkTypes.h"
#include "sqlparser/engine/Environment.h"
#include "sqlparser/engine/Language.h"
#include "sqlparser/engine/LanguageFactory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace dovek5 {

namespace {

char* CopyText(const char* text, unsigned length)
{
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (!copy) throw std::bad_alloc();
    if (length) std::memcpy(copy, text, length);
    copy[length] = 0;
    return copy;
}

// Every NEL (C2 85) becomes a line feed.
unsigned ReplaceNel(char* text, unsigned length)
{
    unsigned out = 0;
    for (unsigned i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < length &&
            static_cast<unsigned char>(text[i + 1]) == 0x85) {
            text[out++] = '\n';
            ++i;
        } else {
            text[out++] = text[i];
        }
    }
    text[out] = 0;
    return out;
}

} // namespace

ChunkList::ChunkList(const ShellSettings& settings, int width, const void* text, unsigned length)
    : ApiHandle(ChunkListHandle), FSettings(settings), FWidth(width)
{
    if (FSettings.languageId == 21) FSettings.languageExtensions |= 0x10;
    if (FSettings.chunkTerminator.Length() > 100) FSettings.chunkTerminator.Truncate(100);
    if (FSettings.userBatchRegexp.Length() > 1000) FSettings.userBatchRegexp.Truncate(1000);
    FUtf8 = width != 0 || FSettings.eightBitIsUtf8;
    FEntry = LanguageFactory::Find(FSettings.languageId);

    if (width == 16 || width == 32) {
        bool error = false;
        char* utf8 = width == 16 ? Utf16ToNewUtf8(static_cast<const char16_t*>(text), error)
                                 : Utf32ToNewUtf8(static_cast<const char32_t*>(text), error);
        if (error || !utf8) {
            std::free(utf8);
            const char* message = width == 16 ? "--- UTF-16 to UTF-8 conversion error ---\n"
                                              : "--- UTF-32 to UTF-8 conversion error ---\n";
            FLength = unsigned(std::strlen(message));
            FText = CopyText(message, FLength);
        } else {
            FLength = unsigned(std::strlen(utf8));
            FText = CopyText(utf8, FLength);
            std::free(utf8);
        }
    } else {
        const char* bytes = static_cast<const char*>(text);
        FLength = bytes ? (length ? length : unsigned(std::strlen(bytes))) : 0;
        FText = CopyText(bytes ? bytes : "", FLength);
        // The engine reads C strings: a zero byte inside the given length becomes a blank, so that
        // the rest of the script is kept and every offset stays.
        std::replace(FText, FText + FLength, '\0', ' ');
    }
    if (FSettings.languageId == 41 && (FUtf8 || width != 0)) FLength = ReplaceNel(FText, FLength);
    FLines.Build(FText, FLength, FUtf8, FBaseOffset);

    GetSeparator();
    GetGrammar();
    GetAuxiliaryGrammar();
    ResetSplitState();
    if (PerfStats::MonitoringOn()) PerfStats::Instance().AddDataProcessed(FLength);
}

ChunkList::~ChunkList()
{
    while (FFirst) {
        Chunk* chunk = FFirst;
        UnlinkChunk(chunk);
        delete chunk;
    }
    delete FSeparator;
    delete FSecondSeparator;
    delete FGrammar;
    delete FAuxiliary;
    std::free(FText);
}

// --- grammars ------------------------------------------------------------------------------------

void ChunkList::BuildKeywordTablesOnce()
{
    const int id = FSettings.languageId;
    if (!FEntry || Environment::TablesReady(id)) return;
    CriticalSectionGuard guard(Environment::TableLock());
    if (Environment::TablesReady(id)) return;
    if (FEntry->buildKeywordTables) FEntry->buildKeywordTables();
    Environment::SetTablesReady(id);
}

Language* ChunkList::GetSeparator()
{
    if (FSeparator || !FEntry || !FEntry->createSeparator) return FSeparator;
    BuildKeywordTablesOnce();
    FSeparator = FEntry->createSeparator();
    if (FSeparator) {
        FSeparator->SetChunkList(this);
        FSeparator->SetText(FText, int(FLength));
        FSeparator->SetUtf8(FUtf8);
        FSeparator->SetStartOffset(0);
    }
    if (FEntry->createSecondSeparator && !FSecondSeparator) {
        FSecondSeparator = FEntry->createSecondSeparator();
        if (FSecondSeparator) {
            FSecondSeparator->SetChunkList(this);
            FSecondSeparator->SetText(FText, int(FLength));
            FSecondSeparator->SetUtf8(FUtf8);
        }
    }
    return FSeparator;
}

Language* ChunkList::GetGrammar()
{
    if (FGrammar || !FEntry || !FEntry->createGrammar) return FGrammar;
    BuildKeywordTablesOnce();
    FGrammar = FEntry->createGrammar();
    if (FGrammar) FGrammar->SetChunkList(this);
    return FGrammar;
}

Language* ChunkList::GetAuxiliaryGrammar()
{
    if (FAuxiliaryMade || !FEntry) return FAuxiliary;
    FAuxiliaryMade = true;
    if (!FEntry->createAuxiliaryGrammar) return nullptr;
    BuildKeywordTablesOnce();
    FAuxiliary = FEntry->createAuxiliaryGrammar();
    if (FAuxiliary) FAuxiliary->SetChunkList(this);
    return FAuxiliary;
}

// --- text and positions --------------------------------------------------------------------------

const char* ChunkList::GetEncodingName() const
{
    if (FWidth == 16) return "UTF-16";
    if (FWidth == 32) return "UTF-32";
    return FUtf8 ? "UTF-8" : "8-bit";
}

void ChunkList::OffsetToLineColumn(int offset, int& line, int& column) const
{
    FLines.OffsetToLineColumn(offset, FFirstLine, line, column);
}

int ChunkList::LineColumnToOffset(int line, int column) const
{
    return FLines.LineColumnToOffset(line, column, FFirstLine);
}

bool ChunkList::SetTargetSqlVersion(const char* text)
{
    const int code = Environment::GetSqlVersionCode(text);
    if (code < 0) return false;
    FSettings.targetSqlVersion = code;
    return true;
}

bool ChunkList::SetParseInfoVersion(int version)
{
    FSettings.parseInfoVersion = version;
    return version > 0;
}

// --- chunks --------------------------------------------------------------------------------------

void ChunkList::AppendChunk(Chunk* chunk)
{
    chunk->FPrev = FLast;
    chunk->FNext = nullptr;
    if (FLast)
        FLast->FNext = chunk;
    else
        FFirst = chunk;
    FLast = chunk;
}

void ChunkList::UnlinkChunk(Chunk* chunk)
{
    if (chunk->FPrev)
        chunk->FPrev->FNext = chunk->FNext;
    else if (FFirst == chunk)
        FFirst = chunk->FNext;
    if (chunk->FNext)
        chunk->FNext->FPrev = chunk->FPrev;
    else if (FLast == chunk)
        FLast = chunk->FPrev;
    chunk->FPrev = chunk->FNext = nullptr;
}

void ChunkList::DeleteChunk(Chunk* chunk)
{
    if (!chunk || chunk->FList != this) return;
    UnlinkChunk(chunk);
    delete chunk;
}

unsigned ChunkList::ChunkCount() const
{
    unsigned n = 0;
    for (const Chunk* c = FFirst; c; c = c->FNext)
        ++n;
    return n;
}

void ChunkList::ResetSplitState()
{
    FSplitState[0] = 1;
    for (int i = 1; i < 5; ++i)
        FSplitState[i] = 0;
}

bool ChunkList::SplitStep(Chunk* chunk)
{
    FSeparator->SetChunk(chunk);
    return FSeparator->ParseChunk(chunk);
}

bool ChunkList::DropIfEmpty(Chunk* chunk)
{
    String statement = chunk->StatementString();
    if (FSettings.keepAllWhitespace) {
        statement.TrimRight(" ");
    } else {
        statement.TrimLeft("\r\n\t ");
        statement.TrimRight("\r\n\t ");
    }
    if (!statement.IsEmpty() || chunk->HasTerminator()) return false;
    UnlinkChunk(chunk);
    delete chunk;
    return true;
}

Chunk* ChunkList::GetFirstChunk()
{
    if (!GetSeparator()) return nullptr;
    ResetSplitState();
    if (FFirst) return FFirst;
    if (FFirstProduced) return nullptr;
    TimedInterval clock;
    FSeparator->SetPosition(0);
    FSeparator->SetAtEnd(false);
    FSeparator->SetLine(FFirstLine);
    FSeparator->SetRawColumn(0);
    Chunk* chunk = new Chunk(this, 0);
    SplitStep(chunk);
    FFirstProduced = true;
    if (DropIfEmpty(chunk)) return nullptr;
    chunk->FLeadingText =
        String(FText + chunk->FRawStartOffset, unsigned(chunk->FStartOffset > chunk->FRawStartOffset
                                                            ? chunk->FStartOffset - chunk->FRawStartOffset
                                                            : 0));
    if (FFragment && chunk->FLeadingText.IsEmpty()) chunk->SetPositionFromList(FFirstLine, FFirstColumn);
    Environment::CountChunkType(chunk->Type());
    if (chunk->Type() == ChunkType::Dovek5Pragma) chunk->Parse(false);
    if (PerfStats::MonitoringOn())
        PerfStats::Instance().AddTimer(PerfStats::Chunking, clock.Elapsed(),
                                       unsigned(chunk->ChunkText().Length()));
    return FFirst;
}

Chunk* ChunkList::NextChunkAfter(Chunk* chunk)
{
    if (!chunk || !GetSeparator()) return nullptr;
    if (chunk->FNext) return chunk->FNext;
    // A chunk in the middle of the list was deleted: its successor is not split again.
    if (chunk != FLast) return nullptr;
    if (FSeparator->AtEnd() || FSeparator->Position() > int(FLength)) return nullptr;
    TimedInterval clock;
    Chunk* next = new Chunk(this, 0);
    SplitStep(next);
    if (DropIfEmpty(next)) return nullptr;
    next->FLeadingText =
        String(FText + next->FRawStartOffset, unsigned(next->FStartOffset > next->FRawStartOffset
                                                           ? next->FStartOffset - next->FRawStartOffset
                                                           : 0));
    Environment::CountChunkType(next->Type());
    if (next->Type() == ChunkType::Dovek5Pragma) next->Parse(false);
    if (PerfStats::MonitoringOn())
        PerfStats::Instance().AddTimer(PerfStats::Chunking, clock.Elapsed(),
                                       unsigned(next->ChunkText().Length()));
    return chunk->FNext;
}

void ChunkList::ParseAll()
{
    for (Chunk* c = GetFirstChunk(); c; c = c->GetNextChunk())
        c->Parse(true);
}

} // namespace dovek5
