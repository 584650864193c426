#include "sqlparser/engine/SemanticValue.h"

#include "sqlparser/Dovekbase/Token.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/Message.h"
#include "sqlparser/engine/NodeKinds.h"
#include "sqlparser/engine/NodeValue.h"
#include "sqlparser/engine/SyntaxNode.h"

#include <cctype>
#include <cstring>

namespace dovek5 {

void SemanticValue::SetKind(int kind)
{
    if (node) node->SetKindAndToken(kind);
    if (tokenObject) tokenObject->SetKind(kind);
}

void SemanticValue::SetKindIf(int oldKind, int newKind)
{
    if (node && int(node->kind) == oldKind) SetKind(newKind);
}

void SemanticValue::ReplaceKind(int oldKind, int newKind)
{
    if (!node) return;
    SetKindIf(oldKind, newKind);
    node->ReplaceKindInSubtree(oldKind, newKind);
}

void SemanticValue::ReplaceKindBetween(int oldKind, int newKind, int limit)
{
    if (!node) return;
    if (int(node->kind) == oldKind && int(node->kind) == limit) SetKind(newKind);
    node->ReplaceKindBelow(oldKind, newKind, limit, false);
}

void SemanticValue::KeywordsToIdentifiers()
{
    if (node) node->KeywordsToIdentifiers();
}

int SemanticValue::GetKind() const
{
    return node ? int(node->kind) : NoNodeKind;
}

void SemanticValue::AttachValue(NodeValue* value)
{
    if (node) node->AttachValue(value);
}

NodeValue* SemanticValue::GetNodeValue() const
{
    return node ? node->value : nullptr;
}

void SemanticValue::RequestCheck(int checkId)
{
    if (node) node->QueueCheck(checkId);
}

void SemanticValue::MakeAxisValue(Chunk* chunk)
{
    if (!node) return;
    int code = 34;
    if (const SyntaxNode* step = node->FindChild(41802)) {
        const int first = step->firstChild ? int(step->firstChild->kind) : 0;
        switch (first) {
        case 10087:
        case 20146:
            code = 40;
            break;
        case 10102:
            code = 38;
            break;
        case 10103:
            code = 36;
            break;
        case 20296:
            code = 34;
            break;
        case 20779:
            code = 43;
            break;
        case 21426:
            code = 37;
            break;
        case 21496:
            code = 47;
            break;
        case 21790:
            code = 39;
            break;
        case 23271:
            code = 45;
            break;
        case 23272:
            code = 46;
            break;
        case 23273:
            code = 41;
            break;
        case 23274:
            code = 42;
            break;
        case 23275:
            code = 44;
            break;
        case 23276:
            code = 48;
            break;
        default:
            code = 32;
            break;
        }
    } else if (node->FindChild(RPN_Expr)) {
        code = 49;
    } else if (node->FindChild(RPT_SlashSlash__second_slash)) {
        code = 35;
    }
    node->AttachValue(NodeValue::Make(chunk ? chunk : node->chunk, NodeValue::XPathAxis, uint32_t(code)));
}

SyntaxNode* SemanticValue::FindChild(int kind) const
{
    return node ? node->FindChild(kind) : nullptr;
}

SyntaxNode* SemanticValue::FindDescendant(int kind1, int kind2, int depth) const
{
    return node ? node->FindDescendantEither(kind1, 0, kind2, 0, -1, depth) : nullptr;
}

SyntaxNode* SemanticValue::FindDescendantOf(int kind) const
{
    return node ? node->FindDescendant(kind) : nullptr;
}

SyntaxNode* SemanticValue::FindInParent(int kind) const
{
    return node ? node->FindInParent(kind) : nullptr;
}

int SemanticValue::CountChildren(int kind) const
{
    return node ? node->CountChildrenOfKind(kind) : 0;
}

bool SemanticValue::ChildKindIs(int n, int kind) const
{
    return node && node->ChildKindAt(n, kind);
}

int SemanticValue::ChildCount() const
{
    return node ? node->ChildCount() : 0;
}

SyntaxNode* SemanticValue::FindChildEither(int kind1, int kind2) const
{
    return node ? node->FindChildEither(kind1, kind2) : nullptr;
}

String SemanticValue::GetText() const
{
    if (node) return node->GetText();
    return text ? String(text, unsigned(length)) : String();
}

bool SemanticValue::TokenEquals(const char* t) const
{
    if (!t || !text) return false;
    const size_t n = std::strlen(t);
    if (size_t(length) != n) return false;
    return strncasecmp(text, t, n) == 0;
}

bool SemanticValue::TokenStartsWith(const char* t) const
{
    if (!t || !text) return false;
    const size_t n = std::strlen(t);
    if (size_t(length) < n) return false;
    return strncasecmp(text, t, n) == 0;
}

void SemanticValue::AppendChild(SemanticValue& v)
{
    if (node) node->AdoptValue(&v, false);
}

void SemanticValue::PrependChild(SemanticValue& v)
{
    if (node) node->AdoptValue(&v, true);
}

void SemanticValue::AppendChildren2(SemanticValue& a, SemanticValue& b)
{
    AppendChild(a);
    AppendChild(b);
}

void SemanticValue::AppendChildren3(SemanticValue& a, SemanticValue& b, SemanticValue& c)
{
    AppendChildren2(a, b);
    AppendChild(c);
}

void SemanticValue::AppendChildren4(SemanticValue& a, SemanticValue& b, SemanticValue& c, SemanticValue& d)
{
    AppendChildren3(a, b, c);
    AppendChild(d);
}

void SemanticValue::SetFormatA(int n)
{
    const uint32_t v = uint32_t(n < 0 ? 0 : n > 127 ? 127 : n);
    last = (last & ~0xFF00u) | (v << 8);
    if (node) node->templateValue1 = uint8_t(v);
}

void SemanticValue::SetFormatB(int n)
{
    const uint32_t v = uint32_t(n < 0 ? 0 : n > 127 ? 127 : n);
    last = (last & ~0xFF0000u) | (v << 16);
    if (node) node->templateValue2 = uint8_t(v);
}

bool SemanticValue::RequireExtension(uint32_t bits, bool invert, int message)
{
    const uint32_t word = node ? node->GetLanguageExtensions() : 0;
    if (((bits & word) != 0) != invert) return true;
    if (node && node->firstToken)
        node->AddMessage(new Message(Message::Error, node->firstToken, node->lastToken, message));
    return false;
}

bool SemanticValue::RequireHeterogeneousOrObiee()
{
    const uint32_t word = node ? node->GetLanguageExtensions() : 0;
    if (word & (0x40 | 0x100)) return true;
    RequireExtension(64, false, 706);
    RequireExtension(256, false, 708);
    return false;
}

} // namespace dovek5
