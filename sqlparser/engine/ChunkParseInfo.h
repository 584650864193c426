#pragma once
// A chunk's parse info: built per (version, flags) and cached until the parse results go, the frame
// elements the chunk writes itself (PARSEINFO, CHUNK, PIECE, MESSAGES, ERROR), the XML text, the split
// into one tree per piece, and the check that every element's position matches its tokens.
//
// The elements between the frame come from a ParseInfoBuilder; until the real builder is installed a
// plain one writes the chunk's tokens.

#include "sqlparser/Dovekbase/String.h"
#include "sqlparser/engine/ParseInfo.h"

#include <memory>
#include <vector>

namespace dovek5 {

class Chunk;
class Piece;
class SyntaxNode;
class XmlTextWriter;

namespace piflags {
constexpr unsigned WithoutMessages = 0x100;
constexpr unsigned PreBuild = 0x200;
constexpr unsigned WithoutNodes = 0x20;
constexpr unsigned WithoutTokenLocation = 0x40;
constexpr unsigned WithUndelimitedValues = 0x80;
constexpr unsigned TokenCat = 0x800000;
constexpr unsigned DataTokens = 0x1000000;
constexpr unsigned LanguageTokens = 0x2000000;
constexpr unsigned Comments = 0x4000000;
constexpr unsigned NodeLocation = 0x20000000;
} // namespace piflags

// Walks a syntax tree into a writer; EmitToken writes one token or comment node.
class ParseInfoBuilder : public PiTokenEmitter {
public:
    virtual void Build(PiWriter& writer, SyntaxNode* root) = 0;
    // Whether the builder expands a statement of the kind in depth in the chunk's language; only the
    // size estimate of the XML text reads it.
    virtual bool IsDeepKind(int statementKind, const Chunk& chunk) const
    {
        (void)statementKind;
        (void)chunk;
        return true;
    }
};

// The process-wide builder (null restores the plain one); returns the previous one.
ParseInfoBuilder* SetParseInfoBuilder(ParseInfoBuilder* builder);
ParseInfoBuilder& GetParseInfoBuilder();

// Whether a parse-info version is valid for a language; the catalog installs its own test (null
// restores the plain one: versions 1 to LatestParseInfoVersion).
constexpr int LatestParseInfoVersion = 33;
using ParseInfoVersionCheck = bool (*)(int languageId, int version);
ParseInfoVersionCheck SetParseInfoVersionCheck(ParseInfoVersionCheck check);
bool IsParseInfoVersionValid(int languageId, int version);

extern const char* const InvalidParseInfoVersionText;

// The parse-info trees of one chunk; the chunk owns it and drops it with its parse results.
class ChunkParseInfo {
public:
    explicit ChunkParseInfo(Chunk& chunk) : FChunk(chunk) {}

    // The cached tree of the version and flags, built when missing; it becomes the current one.
    PiWriter* Get(int version, unsigned flags);
    PiWriter* Current() const { return FCurrent; }
    int BuildCount() const { return int(FCache.size()); }
    unsigned LastFlags() const { return FLastFlags; }

    // The XML text of the chunk's version and the flags; "" when the list is canceled.
    String XmlText(unsigned flags);
    // The same text kept in the chunk and handed out in the caller's width (16 and 32 convert). With
    // the diagnostic switch DumpParseInfoXml it is also written into the dump folder.
    const String& GetXml(unsigned flags, int width);
    // The bytes the XML text of a statement text is reserved at before it is written, so that large
    // chunks do not grow it again: indented text takes twice as much, and never above 20,100,100.
    static unsigned XmlReserve(unsigned flags, unsigned statementLength, bool indented, bool expanded);
    // The same XML into an open file; true when all of it was written.
    bool WriteXmlIntoHandle(unsigned flags, int fd);
    unsigned long long BytesWritten() const { return FBytesWritten; }
    // Builds or finds the tree; true when it has a root.
    bool Generate(unsigned flags);
    // One tree per piece, moved out of the current tree; once per tree (a second call finds them).
    void BuildPieceTrees();
    // The trees of the last split.
    PiWriter* PieceTree(int n) const;
    int PieceTreeCount() const;
    // The tree of a piece for the chunk's version and the flags, split when missing.
    PiWriter* PieceTreeOf(const Piece* piece, unsigned flags);
    // The piece's tree as XML text, or into an open file (true when all of it was written).
    String PieceXmlText(const Piece* piece, unsigned flags);
    bool WritePieceXmlIntoHandle(const Piece* piece, unsigned flags, int fd);
    // Failures of the element positions below the root of the tree for the flags; "" when the check
    // does not apply (it needs NODE_LOCATION and version 32 or more). Widths 16 and 32 convert.
    String ElementLocationTest(int version, unsigned flags, int width = 8);

    // 1 when the current tree holds a statement with content, 2 when it holds tokens only, 3 without
    // a tree.
    int Status() const;

    // The MESSAGES element for messages overlapping from..to; returns the count written in it.
    int AddMessagesElement(PiWriter& writer, int from, int to);

private:
    PiWriter* Build(int version, unsigned flags);
    void OpenRoot(PiWriter& writer);
    // The tree of the chunk's version for XML, with the writer's encoding set; null when canceled.
    PiWriter* TreeForXml(unsigned flags, XmlTextWriter& xml);
    void StartXml(XmlTextWriter& xml) const;
    unsigned XmlReserveOf(unsigned flags) const;

    // The per-piece trees of one chunk tree.
    struct PieceSet {
        const PiWriter* source;
        std::vector<std::unique_ptr<PiWriter>> trees;
    };

    struct Entry {
        std::unique_ptr<PiWriter> writer;
        int version;
        unsigned flags;
    };
    Chunk& FChunk;
    std::vector<Entry> FCache;
    std::vector<PieceSet> FPieceSets;
    PiWriter* FCurrent = nullptr;
    String FXml;
    String FXmlConverted;
    unsigned FLastFlags = 0;
    unsigned long long FBytesWritten = 0;
};

// The position check of an element's subtree; appends failures to report. Returns the first and
// last token elements of the subtree through first and last.
void CheckParseInfoLocations(PiElement* element, String& report, PiElement*& first, PiElement*& last);

// The token-node check of a chunk's syntax tree: token nodes against the chunk's tokens, comments
// passed over; the report is empty when they match.
String CheckChunkTokenNodes(Chunk& chunk);

} // namespace dovek5
