#pragma once
// The value of a parse-stack entry: a token as the scanner delivered it (number, text, position,
// token object and token node), or the value a grammar action built (a syntax node). Values are copied
// by value; the operations act on the value's node and do nothing (or answer null/0) without one.

#include "sqlparser/Dovekbase/String.h"

#include <cstdint>

namespace dovek5 {

class Chunk;
class NodeValue;
class SyntaxNode;
class Token;

struct SemanticValue {
    int token = 0;
    int length = 0;
    const char* text = nullptr;
    SyntaxNode* node = nullptr;
    Token* tokenObject = nullptr;
    int line = 0;
    int column = 0;
    int offset = 0;
    // Bytes 1 and 2 hold two small numbers of the formatter-template grammar.
    uint32_t last = 0;

    SemanticValue() = default;
    explicit SemanticValue(SyntaxNode* n) : node(n) {}

    // --- kind ----------------------------------------------------------------------------------
    void SetKind(int kind);
    void SetKindIf(int oldKind, int newKind);
    void ReplaceKind(int oldKind, int newKind);
    void ReplaceKindBetween(int oldKind, int newKind, int limit);
    void KeywordsToIdentifiers();
    // 9911 without a node.
    int GetKind() const;
    bool IsKind(int kind) const { return GetKind() == kind; }
    bool IsNotKind(int kind) const { return GetKind() != kind; }

    // --- values and checks ---------------------------------------------------------------------
    void AttachValue(NodeValue* value);
    NodeValue* GetNodeValue() const;
    // Queues a post-parse check for the node; ignored for temp and list nodes.
    void RequestCheck(int checkId);
    // An XPath axis value (class 6) chosen from the node's children, attached to the node.
    void MakeAxisValue(Chunk* chunk);

    // --- navigation ----------------------------------------------------------------------------
    SyntaxNode* FindChild(int kind) const;
    SyntaxNode* FindDescendant(int kind1, int kind2, int depth) const;
    SyntaxNode* FindDescendantOf(int kind) const;
    SyntaxNode* FindInParent(int kind) const;
    int CountChildren(int kind) const;
    bool ChildKindIs(int n, int kind) const;
    int ChildCount() const;
    SyntaxNode* FindChildEither(int kind1, int kind2) const;

    // --- text ----------------------------------------------------------------------------------
    // The node's text, or the token text without a node.
    String GetText() const;
    bool TokenEquals(const char* text) const;
    bool TokenStartsWith(const char* text) const;

    // --- children ------------------------------------------------------------------------------
    void AppendChild(SemanticValue& v);
    void PrependChild(SemanticValue& v);
    void AppendChildren2(SemanticValue& a, SemanticValue& b);
    void AppendChildren3(SemanticValue& a, SemanticValue& b, SemanticValue& c);
    void AppendChildren4(SemanticValue& a, SemanticValue& b, SemanticValue& c, SemanticValue& d);

    // --- small numbers of the template grammar -------------------------------------------------
    void SetFormatA(int n);
    void SetFormatB(int n);
    int FormatA() const { return int((last >> 8) & 0xFF); }
    int FormatB() const { return int((last >> 16) & 0xFF); }

    // --- language-extension checks -------------------------------------------------------------
    // Allowed when ((bits & the chunk's extension word) != 0) XOR invert; otherwise a message of
    // severity 1 over the node's tokens goes to the chunk and the answer is false.
    bool RequireExtension(uint32_t bits, bool invert, int message);
    bool RequireAzure() { return RequireExtension(16, false, 700); }
    bool RequireNotAzure() { return RequireExtension(16, true, 701); }
    bool RequireOdbc() { return RequireExtension(1, false, 702); }
    bool RequireEmbedded() { return RequireExtension(2, false, 703); }
    bool RequireInternal() { return RequireExtension(4, false, 704); }
    bool RequireDb2PlSql() { return RequireExtension(8, false, 705); }
    bool RequireHeterogeneous() { return RequireExtension(64, false, 706); }
    bool RequireNotHeterogeneous() { return RequireExtension(64, true, 707); }
    bool RequireObiee() { return RequireExtension(256, false, 708); }
    bool RequireHeterogeneousOrObiee();
};

} // namespace dovek5
