#pragma once
// One part of a parsed chunk as callers see it: a statement, a comment or a stray semicolon, with its
// statement kind (a chunk type), subtype, the name of the object a DDL statement is about, its
// position and text, and its XML description. The chunk builds its pieces after parsing and deletes
// them with its parse results; a piece's text points into the chunk list's script text, which the
// list keeps while chunks live.

#include "sqlparser/Dovekbase/ApiHandle.h"
#include "sqlparser/Dovekbase/String.h"

namespace dovek5 {

class Chunk;
class SyntaxNode;
struct Token;

class Piece : public ApiHandle {
public:
    // A statement piece from its node (an RPN_Stmt stands for its first child) through endToken.
    Piece(Chunk* chunk, SyntaxNode* node, Token* endToken);
    // A comment piece of one comment token.
    Piece(Chunk* chunk, Token* commentToken);
    ~Piece() override;

    // The end token becomes the last token of the chain that starts at record; the length follows.
    void SetEnd(Token* record);

    int Type() const { return FType; }
    int Subtype() const { return FSubtype; }
    const String& Name() const { return FName; }
    int Line() const { return FLine; }
    int Column() const { return FColumn; }
    int Length() const { return FLength; }
    const char* Text() const { return FText; }
    String TextString() const;
    SyntaxNode* Node() const { return FNode; }
    Token* StartToken() const { return FStartToken; }
    Token* EndToken() const { return FEndToken; }
    Chunk* GetChunk() const { return FChunk; }
    // The character offset of the piece's first character in the chunk list's text.
    int GetOffset() const;
    // Characters of the text when the list's text is UTF-8, else bytes.
    int GetSize() const;
    // The character offset of the last character of the end token.
    int GetEndCharOffset() const;
    // The PIECE element; flag bit 1 leaves out its TEXT.
    const String& GetXml(unsigned flags);

    // The results handed to callers in their text width: 16 and 32 convert, any other width gives the
    // list's own text. Each is kept in the piece until the next call of its kind.
    const String& GetName(int width);
    const String& GetText(int width);
    const String& GetXml(unsigned flags, int width);
    // The piece's own parse info for the chunk's version and the flags (the chunk's tree is split into
    // one tree per piece first), as XML text or into an open file (true when all of it was written).
    const String& GetParseInfoXml(unsigned flags, int width);
    bool WriteParseInfoXml(unsigned flags, int fd);

    Piece* prev = nullptr;
    Piece* next = nullptr;

    // The chunk type of a statement node kind in batch languages; 1 (Unknown) when it has none.
    static int TypeOfNodeKind(int kind);

private:
    void Classify();
    void MakeName();
    void SetPositionFrom(const Token* first);

    Chunk* FChunk;
    int FType = 1;
    int FSubtype = 900;
    int FLine = 0;
    int FColumn = 0;
    int FLength = 0;
    const char* FText = "";
    SyntaxNode* FNode = nullptr;
    Token* FStartToken = nullptr;
    Token* FEndToken = nullptr;
    String FName;
    String FNameConverted;
    String FTextBuffer;
    String FTextConverted;
    String FXml;
    String FXmlConverted;
    String FParseInfoXml;
    String FParseInfoXmlConverted;
};

} // namespace dovek5
