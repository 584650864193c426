#include "sqlparser/engine/ChunkStatements.h"

#include "sqlparser/Dovekbase/TextEncoding.h"
#include "sqlparser/Dovekbase/Token.h"
#include "sqlparser/Dovekbase/XmlDoc.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkList.h"
#include "sqlparser/engine/ChunkParseInfo.h"
#include "sqlparser/engine/ChunkTypes.h"
#include "sqlparser/engine/Environment.h"
#include "sqlparser/engine/NodeKinds.h"
#include "sqlparser/engine/OutputSupport.h"
#include "sqlparser/engine/SyntaxNode.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>
#include <unordered_map>

namespace dovek5 {

namespace {

// Node kinds whose statement pieces take a chunk type of their own in batch languages; kinds the
// kind table does not know yet are left out.
const std::unordered_map<int, int>& PieceTypeTable()
{
    static const std::unordered_map<int, int> table = [] {
        static const struct {
            const char* kind;
            const char* type;
        } Pairs[] = {
#define PIECE_TYPE(kind, type) {kind, type},
#include "sqlparser/engine/StatementTypeList.inc"
#undef PIECE_TYPE
        };
        std::unordered_map<int, int> map;
        for (const auto& p : Pairs) {
            const int kind = Environment::GetRpId(p.kind);
            const int type = ChunkTypeIdByName(p.type);
            if (kind > 0 && type > 0) map.emplace(kind, type); // the first pair of a kind wins
        }
        return map;
    }();
    return table;
}

int DbccSubtype(const char* keyword)
{
    static const struct {
        const char* keyword;
        const char* type;
    } Keywords[] = {
#define DBCC_SUBTYPE(keyword, type) {keyword, type},
#include "sqlparser/engine/DbccSubtypeList.inc"
#undef DBCC_SUBTYPE
    };
    for (const auto& k : Keywords)
        if (String(keyword).EqualsIgnoreCase(k.keyword)) return ChunkTypeIdByName(k.type);
    return 0;
}

bool PieceKindIn(int kind, std::initializer_list<int> kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

int PieceKindId(const char* name)
{
    return Environment::GetRpId(name);
}

} // namespace

int Piece::TypeOfNodeKind(int kind)
{
    const auto& table = PieceTypeTable();
    const auto at = table.find(kind);
    return at == table.end() ? 1 : at->second;
}

Piece::Piece(Chunk* chunk, SyntaxNode* node, Token* endToken) : ApiHandle(PieceHandle), FChunk(chunk)
{
    if (node && int(node->kind) == RPN_Stmt && node->firstChild) node = node->firstChild;
    FNode = node;
    FEndToken = endToken;
    Classify();
    MakeName();
    SetPositionFrom(node ? node->firstToken : nullptr);
}

Piece::Piece(Chunk* chunk, Token* commentToken) : ApiHandle(PieceHandle), FChunk(chunk)
{
    FStartToken = FEndToken = commentToken;
    const int kind = commentToken ? commentToken->Kind() : 0;
    if (kind == RPT_BlockChunkCommentField || kind == RPT_BlockLeadingCommentField ||
        kind == RPT_BlockTrailingCommentField)
        FType = ChunkType::BlockComment;
    else if (kind == RPT_DashChunkCommentField || kind == RPT_DashLeadingCommentField ||
             kind == RPT_DashTrailingCommentField)
        FType = ChunkType::DashComment;
    else if (kind == RPT_HashChunkCommentField || kind == RPT_HashLeadingCommentField ||
             kind == RPT_HashTrailingCommentField)
        FType = ChunkType::HashComment;
    SetPositionFrom(commentToken);
}

Piece::~Piece() = default;

void Piece::Classify()
{
    if (!FNode) return;
    const int kind = int(FNode->kind);
    if (kind == RPT_Semicolon) {
        FType = ChunkType::NoCode;
        return;
    }
    FType = FChunk && FChunk->IsBatchLanguage() ? TypeOfNodeKind(kind) : (FChunk ? FChunk->Type() : 1);
    const SyntaxNode* first = FNode->firstChild;
    if (FType == ChunkType::Dbcc && first && first->nextSibling) {
        const SyntaxNode* word = first->nextSibling;
        const String text = word->GetText();
        if (const int subtype = DbccSubtype(text.Text())) {
            FSubtype = subtype;
        } else if (word->nextSibling && int(word->nextSibling->kind) == RPT_LeftParen &&
                   word->nextSibling->nextSibling && int(word->nextSibling->nextSibling->kind) == RPT_FREE) {
            FSubtype = ChunkType::DbccFreeDll;
        }
    } else if (FType == ChunkType::Set && first && int(first->kind) == RPT_SET && first->nextSibling &&
               (int(first->nextSibling->kind) == RPT_CONSTRAINTS ||
                int(first->nextSibling->kind) == RPT_INTEGRITY) &&
               FChunk && FChunk->GetLanguageId() == 40) {
        FSubtype = ChunkType::Integrity;
    }
}

void Piece::MakeName()
{
    if (!FNode || !FNode->firstChild) return;
    const int kind = int(FNode->kind);
    const int lead = int(FNode->firstChild->kind);
    if (lead != RPT_ALTER && lead != RPT_CREATE && lead != RPT_DROP) return;
    static const int AlterAuthorization = PieceKindId("RPN_AlterAuthorization");
    static const int AlterDatabaseEncryptionKey = PieceKindId("RPN_AlterDatabaseEncryptionKey");
    static const int CreateDatabaseEncryptionKey = PieceKindId("RPN_CreateDatabaseEncryptionKey");
    static const int CreateTypeMapping = PieceKindId("RPN_CreateTypeMapping");
    static const int AlterIndex = PieceKindId("RPN_AlterIndex");
    static const int All = PieceKindId("RPN_All");
    static const int FunctionBody = PieceKindId("RPN_FunctionBody");
    static const int ProcedureBody = PieceKindId("RPN_ProcedureBody");
    static const int TriggerBody = PieceKindId("RPN_TriggerBody");
    static const int TypeSpec = PieceKindId("RPN_TypeSpec");
    static const int IndexOn = PieceKindId("RPN_IndexOn");
    static const int AlterFulltextIndex = PieceKindId("RPN_AlterFulltextIndex");
    static const int CreateFulltextIndex = PieceKindId("RPN_CreateFulltextIndex");
    static const int DropFulltextIndex = PieceKindId("RPN_DropFulltextIndex");
    static const int DroppedIndexList = PieceKindId("RPN_DroppedIndexList");
    static const int DroppedIndex = PieceKindId("RPN_DroppedIndex");
    if (PieceKindIn(kind, {AlterAuthorization, AlterDatabaseEncryptionKey, CreateDatabaseEncryptionKey,
                           CreateTypeMapping}))
        return;
    const bool fulltext = PieceKindIn(kind, {AlterFulltextIndex, CreateFulltextIndex, DropFulltextIndex});
    for (const SyntaxNode* c = FNode->firstChild->nextSibling; c;) {
        const int k = int(c->kind);
        if (k == RPN_QName || (k == All && kind == AlterIndex)) {
            FName = c->GetText();
            for (const SyntaxNode* s = c->nextSibling; s; s = s->nextSibling) {
                if (int(s->kind) == RPN_QName) {
                    FName += '\n';
                    FName += s->GetText();
                } else if (int(s->kind) != RPT_Comma && kind != RPN_DropIndex) {
                    break;
                }
            }
            return;
        }
        if (PieceKindIn(k, {FunctionBody, ProcedureBody, TriggerBody, TypeSpec}) ||
            (fulltext && k == IndexOn)) {
            c = c->firstChild;
            continue;
        }
        if (c->nextSibling && DroppedIndexList > 0 && int(c->nextSibling->kind) == DroppedIndexList) {
            for (const SyntaxNode* d = c->nextSibling->firstChild; d; d = d->nextSibling) {
                if (int(d->kind) != DroppedIndex || !d->firstChild || int(d->firstChild->kind) != RPN_QName)
                    continue;
                if (!FName.IsEmpty()) FName += '\n';
                FName += d->firstChild->GetText();
            }
            return;
        }
        c = c->nextSibling;
    }
}

void Piece::SetPositionFrom(const Token* first)
{
    if (!first) return;
    FLine = first->line;
    FColumn = first->charColumn;
    const ChunkList* list = FChunk ? FChunk->List() : nullptr;
    const int scriptLength = list ? int(list->ScriptLength()) : 0;
    if (list && first->byteOffset >= 0 && first->byteOffset <= scriptLength)
        FText = list->ScriptText() + first->byteOffset;
    else
        FText = first->text ? first->text : "";
    SetEnd(FEndToken);
}

void Piece::SetEnd(Token* record)
{
    Token* end = record;
    while (end && end->next)
        end = end->next;
    if (end) FEndToken = end;
    const Token* first = FNode ? FNode->firstToken : FStartToken;
    if (!first || !FEndToken) return;
    FLength = std::max(0, FEndToken->byteOffset + FEndToken->textLength - first->byteOffset);
    const ChunkList* list = FChunk ? FChunk->List() : nullptr;
    if (list) {
        const char* limit = list->ScriptText() + list->ScriptLength();
        if (FText + FLength > limit) FLength = int(std::max<long>(0, limit - FText));
    }
}

String Piece::TextString() const
{
    return String(FText, unsigned(FLength));
}

int Piece::GetOffset() const
{
    const ChunkList* list = FChunk ? FChunk->List() : nullptr;
    return list ? list->LineColumnToOffset(FLine, FColumn) : 0;
}

int Piece::GetSize() const
{
    const ChunkList* list = FChunk ? FChunk->List() : nullptr;
    if (!list || !list->IsUtf8()) return FLength;
    bool error = false;
    const unsigned n = Utf8CharCount(FText, FLength, error);
    return error ? FLength : int(n);
}

int Piece::GetEndCharOffset() const
{
    return FEndToken ? FEndToken->charOffset + FEndToken->charLength - 1 : 0;
}

const String& Piece::GetXml(unsigned flags)
{
    XmlTextWriter writer;
    const ChunkList* list = FChunk ? FChunk->List() : nullptr;
    const String encoding = list ? list->EightBitEncodingName() : String();
    writer.SetEncoding(encoding.Text(), list && list->IsUtf8());
    if (!encoding.IsEmpty()) writer.WriteDeclaration();
    writer.OpenElement("PIECE");
    writer.WriteAttribute("version", "10");
    writer.WriteAttribute("type", StatementKindName(FType));
    if (FSubtype != 900) writer.WriteAttribute("subtype", StatementKindName(FSubtype));
    writer.WriteAttribute("content", StatementKindName(FType));
    writer.WriteAttribute("name", FName.Text());
    writer.WriteAttributeInt("line", FLine);
    writer.WriteAttributeInt("col", FColumn);
    writer.WriteAttributeInt("size", GetSize());
    writer.WriteAttributeInt("offset", GetOffset());
    if (!(flags & 1)) writer.WriteElement("TEXT", TextString().Text());
    writer.CloseAll();
    FXml = writer.GetText();
    return FXml;
}

const String& Piece::GetName(int width)
{
    return InCallerWidth(FName, width, FNameConverted);
}

const String& Piece::GetText(int width)
{
    FTextBuffer = TextString();
    return InCallerWidth(FTextBuffer, width, FTextConverted);
}

const String& Piece::GetXml(unsigned flags, int width)
{
    return InCallerWidth(GetXml(flags), width, FXmlConverted);
}

const String& Piece::GetParseInfoXml(unsigned flags, int width)
{
    FParseInfoXml = FChunk ? FChunk->ParseInfo().PieceXmlText(this, flags) : String();
    return InCallerWidth(FParseInfoXml, width, FParseInfoXmlConverted);
}

bool Piece::WriteParseInfoXml(unsigned flags, int fd)
{
    return FChunk && FChunk->ParseInfo().WritePieceXmlIntoHandle(this, flags, fd);
}

} // namespace dovek5
