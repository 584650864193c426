#include "sqlparser/engine/ChunkParseInfo.h"

#include "sqlparser/Dovekbase/Token.h"
#include "sqlparser/Dovekbase/XmlDoc.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkHeap.h"
#include "sqlparser/engine/ChunkList.h"
#include "sqlparser/engine/ChunkStatements.h"
#include "sqlparser/engine/ChunkTypes.h"
#include "sqlparser/engine/Environment.h"
#include "sqlparser/engine/Message.h"
#include "sqlparser/engine/NodeKinds.h"
#include "sqlparser/engine/OutputSupport.h"
#include "sqlparser/engine/ParseInfoValidation.h"
#include "sqlparser/engine/SyntaxNode.h"

#include "sqlparser/Dovekbase/ApiDescription.h"
#include "sqlparser/Dovekbase/DiagSettings.h"
#include "sqlparser/Dovekbase/FilePath.h"

#include <algorithm>
#include <atomic>

namespace dovek5 {

const char* const InvalidParseInfoVersionText =
    "Invalid/unsupported/obsoleted parse info version for this language";

namespace {

// The token node of a token; tokens the parser left out get a free node in the chunk.
SyntaxNode* PiNodeOfToken(Chunk& chunk, Token* token)
{
    if (token->syntaxNode) return static_cast<SyntaxNode*>(token->syntaxNode);
    return ChunkNew<SyntaxNode>(&chunk, token, &chunk);
}

// Writes every token node below the root as a TOKEN (or COMMENT) element.
class PlainParseInfoBuilder : public ParseInfoBuilder {
public:
    void Build(PiWriter& writer, SyntaxNode* root) override
    {
        for (SyntaxNode* child = root ? root->firstChild : nullptr; child; child = child->nextSibling) {
            if (!child->firstChild && child->firstToken && child->firstToken->syntaxNode == child) {
                EmitToken(writer, child);
                // Trailing comments go with the token, as the extents of the nodes do.
                for (Token* t = child->firstToken->next; t && IsTrailingCommentKind(t->Kind()); t = t->next)
                    EmitToken(writer, PiNodeOfToken(*writer.GetChunk(), t));
                continue;
            }
            writer.OpenElement(pi::PIE_STMT, child);
            writer.Current()->computed = (writer.Flags() & piflags::NodeLocation) ? pi::ComputedPosition : 0;
            Build(writer, child);
            writer.CloseElement();
        }
    }
    void EmitToken(PiWriter& writer, SyntaxNode* node) override
    {
        const bool comment = node->firstToken && IsCommentKind(node->firstToken->Kind());
        writer.OpenElementNoDrain(comment ? pi::PIE_COMMENT : pi::PIE_TOKEN, node);
        unsigned bits = pi::ComputedValue;
        if (!(writer.Flags() & piflags::WithoutTokenLocation)) bits |= pi::ComputedPosition;
        if (!comment && (writer.Flags() & piflags::WithUndelimitedValues)) bits |= pi::ComputedUndelimited;
        if (!comment && (writer.Flags() & piflags::TokenCat)) bits |= pi::ComputedCategory;
        writer.Current()->computed = bits;
        writer.CloseElement();
    }
};

PlainParseInfoBuilder& PlainBuilder()
{
    static PlainParseInfoBuilder builder;
    return builder;
}

std::atomic<ParseInfoBuilder*> CurrentParseInfoBuilder{nullptr};

bool PlainVersionCheck(int, int version)
{
    return version >= 1 && version <= LatestParseInfoVersion;
}

std::atomic<ParseInfoVersionCheck> CurrentVersionCheck{nullptr};

bool MessageOverlaps(const Message* m, int from, int to)
{
    return m->EndOffset() >= from && m->Offset() <= to;
}

// The start of an element for the per-piece split; -1 without one.
int PiElementStart(const PiElement* e)
{
    if (e->GetId() == pi::PIE_COMMENT) return e->HasAttribute(pi::PIA_offset) ? e->Offset() : -1;
    const SyntaxNode* node = e->GetSyntaxNode();
    if (e->GetId() == pi::PIE_TOKEN && !node) return e->GetIntegerValue(pi::PIA_offset);
    return node && node->firstToken ? node->firstToken->charOffset : -1;
}

} // namespace

ParseInfoBuilder* SetParseInfoBuilder(ParseInfoBuilder* builder)
{
    return CurrentParseInfoBuilder.exchange(builder);
}

ParseInfoBuilder& GetParseInfoBuilder()
{
    ParseInfoBuilder* builder = CurrentParseInfoBuilder.load();
    return builder ? *builder : PlainBuilder();
}

ParseInfoVersionCheck SetParseInfoVersionCheck(ParseInfoVersionCheck check)
{
    return CurrentVersionCheck.exchange(check);
}

bool IsParseInfoVersionValid(int languageId, int version)
{
    const ParseInfoVersionCheck check = CurrentVersionCheck.load();
    return (check ? check : PlainVersionCheck)(languageId, version);
}

// --- building ----------------------------------------------------------------------------------

PiWriter* ChunkParseInfo::Get(int version, unsigned flags)
{
    for (const Entry& e : FCache)
        if (e.version == version && e.flags == flags) return FCurrent = e.writer.get();
    return Build(version, flags);
}

void ChunkParseInfo::OpenRoot(PiWriter& writer)
{
    const ChunkList* list = FChunk.List();
    const int language = FChunk.GetLanguageId();
    writer.OpenElement(pi::PIE_PARSEINFO, nullptr);
    writer.AddText(pi::PIA_language, String(Environment::GetLanguageName(language)).Lower().Text());
    writer.AddInteger(pi::PIA_version, writer.Version());
    writer.AddConstText(pi::PIA_parser, Environment::GetVersionText());
    writer.AddText(pi::PIA_flags,
                   String::Format("0x%8.8lx", static_cast<unsigned long>(writer.Flags())).Text());
    writer.AddConstText(pi::PIA_source_encoding, list ? list->GetEncodingName() : "8-bit");
}

PiWriter* ChunkParseInfo::Build(int version, unsigned flags)
{
    if (!FChunk.IsParsed()) FChunk.Parse(true);
    FLastFlags = flags;
    if (flags & piflags::PreBuild) Environment::CountChunkType(FChunk.Type());
    FCache.push_back({std::make_unique<PiWriter>(&FChunk, version, flags), version, flags});
    PiWriter& writer = *FCache.back().writer;
    FCurrent = &writer;
    ParseInfoBuilder& builder = GetParseInfoBuilder();
    writer.SetTokenEmitter(&builder);
    OpenRoot(writer);
    const ChunkList* list = FChunk.List();
    if (IsParseInfoVersionValid(FChunk.GetLanguageId(), version)) {
        writer.OpenElement(pi::PIE_CHUNK, FChunk.Root());
        const int line = FChunk.GetLine();
        const int column = FChunk.GetColumn();
        writer.AddInteger(pi::PIA_line, line);
        writer.AddInteger(pi::PIA_col, column);
        writer.AddInteger(pi::PIA_offset, list ? list->LineColumnToOffset(line, column) : 0);
        writer.AddInteger(pi::PIA_size, FChunk.GetSize());
        writer.AddConstText(pi::PIA_status, FChunk.HasErrorMessages() ? "with_errors" : "ok");
        const char* type = StatementKindName(FChunk.Type());
        writer.AddConstText(pi::PIA_type, type);
        if (version < 32 || (version == 32 && FChunk.Type() == 291))
            writer.AddConstText(pi::PIA_content, type);
        SyntaxNode* root = FChunk.Root();
        Token* token = FChunk.FirstToken();
        if (root) {
            {
                PhaseTimer timer(PerfStats::ParseInfoTree, unsigned(std::max(0, FChunk.GetSize())));
                builder.Build(writer, root);
            }
            if (list && list->IsCanceled()) return FCurrent;
            token = root->lastToken ? root->lastToken->next : nullptr;
            while (token && IsCommentKind(token->Kind()))
                token = token->next;
        }
        for (; token; token = token->next) {
            builder.EmitToken(writer, PiNodeOfToken(FChunk, token));
            if (list && list->IsCanceled()) return FCurrent;
        }
        if (!(flags & piflags::WithoutMessages)) AddMessagesElement(writer, 0, 0x7fffffff);
        writer.CloseElement();
    } else {
        writer.AddLeafElement(pi::PIE_ERROR, InvalidParseInfoVersionText);
    }
    writer.CloseElement();
    if (list && list->Settings().validateGeneratedParseInfo)
        if (PiCatalog* catalog = GetParseInfoCatalog())
            ValidateParseInfo(writer, *catalog, FChunk.GetLanguageId(), version);
    return FCurrent;
}

int ChunkParseInfo::AddMessagesElement(PiWriter& writer, int from, int to)
{
    Message* const lists[] = {FChunk.FirstSplitMessage(), FChunk.FirstParserMessage()};
    int count = 0;
    for (const Message* first : lists)
        for (const Message* m = first; m; m = m->next)
            ++count;
    if (!count) return 0;
    writer.OpenElement(pi::PIE_MESSAGES, nullptr);
    writer.AddInteger(pi::PIA_count, count);
    for (const Message* first : lists)
        for (Message* m = const_cast<Message*>(first); m; m = m->next) {
            if (!MessageOverlaps(m, from, to)) continue;
            writer.OpenElement(pi::PIE_MESSAGE, nullptr);
            writer.AddConstText(pi::PIA_severity, m->Severity() == Message::Error     ? "error"
                                                  : m->Severity() == Message::Warning ? "warning"
                                                                                      : "info");
            writer.AddInteger(pi::PIA_line, m->Line());
            writer.AddInteger(pi::PIA_col, m->Column());
            writer.AddInteger(pi::PIA_offset, m->Offset());
            writer.SetElementText(m->GetText(0, 4, 0).Text());
            writer.CloseElement();
        }
    writer.CloseElement();
    return count;
}

// --- XML ---------------------------------------------------------------------------------------

unsigned ChunkParseInfo::XmlReserve(unsigned flags, unsigned statementLength, bool indented, bool expanded)
{
    unsigned long long c = 3;
    if (!(flags & piflags::WithoutTokenLocation)) c += 1;
    if (flags & piflags::DataTokens) c += 2;
    if (flags & piflags::LanguageTokens) c += 2;
    if (flags & piflags::WithUndelimitedValues) c += 1;
    if (expanded && !(flags & piflags::WithoutNodes)) c += (flags & piflags::NodeLocation) ? 10 : 8;
    unsigned long long bytes = c * statementLength;
    if (indented) bytes *= 2;
    return unsigned(std::min<unsigned long long>(bytes, 20100100));
}

unsigned ChunkParseInfo::XmlReserveOf(unsigned flags) const
{
    const bool expanded = Environment::IsBatchLanguage(FChunk.GetLanguageId()) ||
                          GetParseInfoBuilder().IsDeepKind(FChunk.Type(), FChunk);
    return XmlReserve(flags, unsigned(std::max(0, FChunk.StatementLength())), !GetXmlIndentOff(), expanded);
}

void ChunkParseInfo::StartXml(XmlTextWriter& xml) const
{
    const ChunkList* list = FChunk.List();
    const String encoding = list ? list->EightBitEncodingName() : String();
    xml.SetEncoding(encoding.Text(), list && list->IsUtf8());
    if (!encoding.IsEmpty()) xml.WriteDeclaration();
}

PiWriter* ChunkParseInfo::TreeForXml(unsigned flags, XmlTextWriter& xml)
{
    const ChunkList* list = FChunk.List();
    PiWriter* writer = Get(FChunk.GetParseInfoVersion(), flags);
    if (!writer || (list && list->IsCanceled())) return nullptr;
    StartXml(xml);
    return writer;
}

String ChunkParseInfo::XmlText(unsigned flags)
{
    XmlTextWriter xml;
    PiWriter* writer = TreeForXml(flags, xml);
    if (!writer) return String();
    xml.Reserve(XmlReserveOf(flags));
    {
        PhaseTimer timer(PerfStats::ParseInfoXml, unsigned(std::max(0, FChunk.GetSize())));
        writer->WriteXml(xml);
        xml.CloseAll();
    }
    return xml.GetText();
}

const String& ChunkParseInfo::GetXml(unsigned flags, int width)
{
    FXml = XmlText(flags);
    if (DiagSettings::Instance().Get("DumpParseInfoXml")) {
        FilePath file(DumpFolder().Text());
        file.Append(
            FilePath(String::Format("ParseInfo-%d-%d.xml", FChunk.GetLine(), FChunk.GetColumn()).Text()));
        file.WriteBinary(FXml);
    }
    return InCallerWidth(FXml, width, FXmlConverted);
}

bool ChunkParseInfo::WriteXmlIntoHandle(unsigned flags, int fd)
{
    XmlTextWriter xml(fd);
    PiWriter* writer = TreeForXml(flags, xml);
    if (!writer) return false;
    PhaseTimer timer(PerfStats::ParseInfoXml, unsigned(std::max(0, FChunk.GetSize())));
    writer->WriteXml(xml);
    const bool written = xml.CloseAll() && xml.Succeeded();
    FBytesWritten = xml.BytesWritten();
    return written;
}

bool ChunkParseInfo::Generate(unsigned flags)
{
    PiWriter* writer = Get(FChunk.GetParseInfoVersion(), flags);
    return writer && writer->Root();
}

// --- pieces ------------------------------------------------------------------------------------

PiWriter* ChunkParseInfo::PieceTree(int n) const
{
    if (FPieceSets.empty()) return nullptr;
    const auto& trees = FPieceSets.back().trees;
    return n >= 0 && n < int(trees.size()) ? trees[n].get() : nullptr;
}

int ChunkParseInfo::PieceTreeCount() const
{
    return FPieceSets.empty() ? 0 : int(FPieceSets.back().trees.size());
}

PiWriter* ChunkParseInfo::PieceTreeOf(const Piece* piece, unsigned flags)
{
    if (!piece || !Get(FChunk.GetParseInfoVersion(), flags)) return nullptr;
    BuildPieceTrees();
    const PieceSet* set = nullptr;
    for (const PieceSet& s : FPieceSets)
        if (s.source == FCurrent) set = &s;
    if (!set) return nullptr;
    int n = 0;
    for (Piece* p = FChunk.GetFirstPiece(); p && p != piece; p = p->next)
        ++n;
    return n < int(set->trees.size()) ? set->trees[n].get() : nullptr;
}

String ChunkParseInfo::PieceXmlText(const Piece* piece, unsigned flags)
{
    PiWriter* tree = PieceTreeOf(piece, flags);
    const ChunkList* list = FChunk.List();
    if (!tree || (list && list->IsCanceled())) return String();
    XmlTextWriter xml;
    StartXml(xml);
    PhaseTimer timer(PerfStats::ParseInfoXml, unsigned(std::max(0, piece->GetSize())));
    tree->WriteXml(xml);
    xml.CloseAll();
    return xml.GetText();
}

bool ChunkParseInfo::WritePieceXmlIntoHandle(const Piece* piece, unsigned flags, int fd)
{
    PiWriter* tree = PieceTreeOf(piece, flags);
    const ChunkList* list = FChunk.List();
    if (!tree || (list && list->IsCanceled())) return false;
    XmlTextWriter xml(fd);
    StartXml(xml);
    PhaseTimer timer(PerfStats::ParseInfoXml, unsigned(std::max(0, piece->GetSize())));
    tree->WriteXml(xml);
    return xml.CloseAll() && xml.Succeeded();
}

void ChunkParseInfo::BuildPieceTrees()
{
    Piece* pieces = FChunk.GetFirstPiece();
    PiWriter* current = FCurrent;
    if (!current || !current->Root()) return;
    // The split moves the elements out of the chunk's tree: it is done once per tree.
    for (const PieceSet& s : FPieceSets)
        if (s.source == current) return;
    FPieceSets.push_back({current, {}});
    auto& trees = FPieceSets.back().trees;
    const unsigned flags = current->Flags();
    PiElement* chunkElement = nullptr;
    bool error = false;
    for (PiElement* e = current->Root()->firstChild; e; e = e->nextSibling) {
        if (e->GetId() == pi::PIE_CHUNK && !chunkElement) chunkElement = e;
        if (e->GetId() == pi::PIE_ERROR) error = true;
    }
    const int version = current->Version();
    for (Piece* piece = pieces; piece; piece = piece->next) {
        auto tree = std::make_unique<PiWriter>(&FChunk, version, flags);
        tree->SetTokenEmitter(&GetParseInfoBuilder());
        OpenRoot(*tree);
        if (error || !chunkElement) {
            tree->AddLeafElement(pi::PIE_ERROR, InvalidParseInfoVersionText);
            trees.push_back(std::move(tree));
            continue;
        }
        const int start = piece->GetOffset();
        const int size = piece->GetSize();
        const bool lastPiece = !piece->next;
        const int end = lastPiece ? FChunk.GetOffset() + FChunk.GetSize() : piece->GetEndCharOffset();
        tree->OpenElement(pi::PIE_PIECE, nullptr);
        PiElement* pieceElement = tree->Current();
        tree->AddInteger(pi::PIA_line, piece->Line());
        tree->AddInteger(pi::PIA_col, piece->Column());
        tree->AddInteger(pi::PIA_offset, start);
        tree->AddInteger(pi::PIA_size, size);
        bool errors = false;
        for (const Message* m = FChunk.FirstMergedMessage(); m && !errors; m = m->next)
            errors = m->Severity() == Message::Error &&
                     MessageOverlaps(m, start, lastPiece ? end : start + size - 1);
        tree->AddConstText(pi::PIA_status, errors ? "with_errors" : "ok");
        tree->AddConstText(pi::PIA_type, StatementKindName(piece->Type()));
        if (version <= 31) tree->AddConstText(pi::PIA_content, StatementKindName(piece->Type()));
        for (PiElement* e = chunkElement->firstChild; e;) {
            PiElement* following = e->nextSibling;
            if (e->GetId() == pi::PIE_MESSAGES) {
                e = following;
                continue;
            }
            const bool moves =
                e->GetId() == pi::PIE_ANALYSIS_INFO || !e->GetSyntaxNode() || PiElementStart(e) <= end;
            if (moves) {
                e->Unlink();
                pieceElement->AppendChild(e);
            }
            e = following;
        }
        if (!(flags & piflags::WithoutMessages)) AddMessagesElement(*tree, start, end);
        if (pieceElement->firstChild) pieceElement->SetSequence(pieceElement->firstChild->GetSequence() - 1);
        tree->CloseElement();
        tree->CloseElement();
        trees.push_back(std::move(tree));
    }
}

// --- location check ----------------------------------------------------------------------------

namespace {
void PiReport(String& report, const char* format, const PiElement* e)
{
    String line = String::Format(format, e->GetName());
    if (line.Length() > 1023) line = String(line.Text(), 1023);
    report += line;
    report += "\n";
}

void PiReportValue(String& report, int got, int expected, const char* format, const PiElement* e)
{
    report += String::Format("got %d, expecting %d: ", got, expected);
    PiReport(report, format, e);
}
} // namespace

void CheckParseInfoLocations(PiElement* element, String& report, PiElement*& first, PiElement*& last)
{
    first = last = nullptr;
    const int id = element->GetId();
    if (id == pi::PIE_TOKEN || id == pi::PIE_COMMENT) {
        first = last = element;
        return;
    }
    if (id == pi::PIE_MESSAGES) return;
    for (PiElement* child = element->firstChild; child; child = child->nextSibling) {
        PiElement *childFirst = nullptr, *childLast = nullptr;
        CheckParseInfoLocations(child, report, childFirst, childLast);
        if (!first && childFirst) first = childFirst;
        if (childLast) last = childLast;
    }
    if (!first) {
        if (last)
            PiReport(report, "pair.end NOT NULL while pair.begin == NULL (internal error), in element %s",
                     element);
        if (id == pi::PIE_CHUNK) {
            if (!element->HasAttribute(pi::PIA_type)) {
                PiReport(report, "type attribute for element %s missing\n (Parse Info error)", element);
            } else if (element->GetAttributeValue(pi::PIA_type) == String("NoCode")) {
                return;
            }
        }
        if (element->HasAttribute(pi::PIA_offset))
            PiReport(report, "offset attribute found when having no child tokens, in element %s", element);
        if (element->HasAttribute(pi::PIA_line))
            PiReport(report, "line attribute found when having no child tokens, in element %s", element);
        if (element->HasAttribute(pi::PIA_col))
            PiReport(report, "col attribute found when having no child tokens, in element %s", element);
        if (!element->HasAttribute(pi::PIA_size))
            PiReport(report, "size attribute not found (when having no child tokens), in element %s",
                     element);
        else if (element->GetIntegerValue(pi::PIA_size) != 0)
            PiReport(report, "size attribute must be zero when having no child tokens, in element %s",
                     element);
        return;
    }
    if (id == pi::PIE_UNIMPLEMENTED) return;
    bool complete = true;
    static const struct {
        int attribute;
        const char* missing;
    } Needed[] = {
        {pi::PIA_offset, "offset attribute for element %s missing\n"},
        {pi::PIA_line, "line attribute for element %s missing\n"},
        {pi::PIA_col, "col attribute for element %s missing\n"},
        {pi::PIA_size, "size attribute for element %s missing\n"},
    };
    for (const auto& n : Needed)
        if (!element->HasAttribute(n.attribute)) {
            PiReport(report, n.missing, element);
            complete = false;
        }
    if (!last) {
        PiReport(report, "pair.end NULL while pair.begin NOT NULL (internal error), in element %s", element);
        return;
    }
    if (!complete) return;
    const auto value = [](const PiElement* e, int attribute) { return e->GetIntegerValue(attribute); };
    const int offset = value(first, pi::PIA_offset);
    const struct {
        int got, expected;
        const char* message;
    } Checks[] = {
        {value(element, pi::PIA_offset), offset, "wrong offset, in element %s"},
        {value(element, pi::PIA_line), value(first, pi::PIA_line), "wrong line, in element %s"},
        {value(element, pi::PIA_col), value(first, pi::PIA_col), "wrong col, in element %s"},
        {value(element, pi::PIA_size), value(last, pi::PIA_offset) + value(last, pi::PIA_size) - offset,
         "wrong size, in element %s"},
    };
    for (const auto& c : Checks)
        if (c.got != c.expected) PiReportValue(report, c.got, c.expected, c.message, element);
}

String ChunkParseInfo::ElementLocationTest(int version, unsigned flags, int width)
{
    if (!(flags & piflags::NodeLocation) || version < 32 || !FChunk.CanBeParsed()) return String();
    PiWriter* writer = Get(version, flags);
    if (!writer || !writer->Root() || !writer->Root()->firstChild) return String();
    String report;
    PiElement *first = nullptr, *last = nullptr;
    CheckParseInfoLocations(writer->Root()->firstChild, report, first, last);
    String converted;
    return InCallerWidth(report, width, converted);
}

// --- status and the token-node check ----------------------------------------------------------

namespace {
bool PiHasNonTokenChild(const PiElement* e)
{
    for (const PiElement* child = e->firstChild; child; child = child->nextSibling)
        if (child->GetId() != pi::PIE_TOKEN && child->GetId() != pi::PIE_COMMENT) return true;
    return false;
}
} // namespace

int ChunkParseInfo::Status() const
{
    const PiElement* chunkElement = FCurrent && FCurrent->Root() ? FCurrent->Root()->firstChild : nullptr;
    if (!chunkElement) return 3;
    const PiElement* first = chunkElement->FirstChild(pi::SkipTokens | pi::SkipComments);
    if (!first) return 2;
    if (FCurrent->Version() <= 32) return 1;
    if (first->GetId() != pi::PIE_STMT) return 3;
    return PiHasNonTokenChild(first) ? 1 : 2;
}

namespace {
constexpr bool IsCheckedCommentKind(int kind)
{
    return kind >= 10011 && kind <= 10031;
}

Token* PiNextNonComment(Token* token)
{
    while (token && IsCheckedCommentKind(token->Kind()))
        token = token->next;
    return token;
}

void CheckTokenNodes(const SyntaxNode* node, Token*& current, String& report)
{
    const int kind = int(node->kind);
    if (!current && kind != RPN_Chunk) {
        report +=
            String::Format("*** AST: MORE TOKEN-NODES than tokens, first extra token-node = %lu (%s) ***\n",
                           static_cast<unsigned long>(kind), node->GetKindName());
        return;
    }
    if (kind >= 10001 && kind <= 39999) {
        if (kind != current->Kind())
            report += String::Format("*** AST: token-node %lu (%s) WHILE token %lu (%s) ***\n",
                                     static_cast<unsigned long>(kind), node->GetKindName(),
                                     static_cast<unsigned long>(current->Kind()),
                                     Environment::GetRpName(current->Kind()));
        current = PiNextNonComment(current->next);
        if (node->firstChild)
            report += String::Format(
                "*** AST: token-node %lu (%s) SHOULD NOT HAVE CHILDREN, first child is %lu (%s) ***\n",
                static_cast<unsigned long>(kind), node->GetKindName(),
                static_cast<unsigned long>(node->firstChild->kind), node->firstChild->GetKindName());
    }
    for (const SyntaxNode* child = node->firstChild; child; child = child->nextSibling)
        CheckTokenNodes(child, current, report);
}
} // namespace

String CheckChunkTokenNodes(Chunk& chunk)
{
    String report;
    if (!chunk.Root()) return report;
    Token* current = PiNextNonComment(chunk.FirstToken());
    CheckTokenNodes(chunk.Root(), current, report);
    if (current)
        report += String::Format("*** AST: MORE TOKENS than token-nodes, first extra token = %lu (%s) ***\n",
                                 static_cast<unsigned long>(current->Kind()),
                                 Environment::GetRpName(current->Kind()));
    return report;
}

} // namespace dovek5
