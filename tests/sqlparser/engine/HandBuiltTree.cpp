#include "tests/sqlparser/engine/HandBuiltTree.h"

#include "sqlparser/Dovekbase/Token.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkHeap.h"
#include "sqlparser/engine/ChunkList.h"
#include "sqlparser/engine/NodeValue.h"
#include "sqlparser/engine/SyntaxNode.h"

using namespace dovek5;

namespace enginetest {

D T(int kind, const char* text)
{
    D d;
    d.kind = kind;
    d.text = text;
    return d;
}
D I(const char* text)
{
    return T(RPT_Identifier_, text);
}
D N(int kind, std::vector<D> kids)
{
    D d;
    d.kind = kind;
    d.kids = std::move(kids);
    return d;
}
D E(int exprKind, std::vector<D> kids)
{
    D d = N(RPN_Expr, std::move(kids));
    d.expr = exprKind;
    return d;
}
D Lit(const char* text)
{
    return E(210, {T(RPT_StringLiteral, text)});
}
D Q(int check, D d)
{
    d.check = check;
    return d;
}

namespace {

void CollectHandBuiltText(const D& d, std::string& text)
{
    if (!d.text.empty()) text += d.text + " ";
    for (const D& k : d.kids)
        CollectHandBuiltText(k, text);
}

SyntaxNode* MakeHandBuiltNode(Built& b, const D& d, int& offset)
{
    Chunk* chunk = b.chunk;
    SyntaxNode* node = nullptr;
    if (!d.text.empty()) {
        Token* t = ChunkNew<Token>(chunk, chunk, chunk->NextTokenId());
        t->SetKind(d.kind);
        t->text = chunk->List()->ScriptText() + offset;
        t->textLength = int(d.text.size());
        t->line = 1;
        t->byteColumn = offset + 1;
        t->byteOffset = offset;
        chunk->AppendToken(t);
        offset += int(d.text.size()) + 1;
        node = ChunkNew<SyntaxNode>(chunk, t, chunk);
    } else {
        node = SyntaxNode::Make(chunk, d.kind);
        for (const D& k : d.kids)
            node->AddChild(MakeHandBuiltNode(b, k, offset));
    }
    if (d.expr) node->AttachValue(NodeValue::Make(chunk, NodeValue::ExpressionKind, uint32_t(d.expr)));
    if (d.check) b.checks.emplace_back(d.check, node);
    return node;
}

} // namespace

// The tree under a chunk root; the checks are queued in document order.
Built Build(const D& tree)
{
    std::string text;
    CollectHandBuiltText(tree, text);
    Built b;
    b.script = Split(text);
    b.chunk = b.script.First();
    int offset = 0;
    SyntaxNode* root = SyntaxNode::Make(b.chunk, RPN_Chunk);
    root->AddChild(MakeHandBuiltNode(b, tree, offset));
    b.chunk->SetRootNode(root);
    for (auto& [id, node] : b.checks)
        b.chunk->QueueCheck(node, id);
    return b;
}

} // namespace enginetest
