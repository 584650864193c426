#pragma once
// Node and token kinds: the RPT_ (token) and RPN_ (nonterminal) ids of one numbering that every dialect
// shares, as constants named after the kinds, and the class tests over their ranges.

namespace dovek5 {

#define KIND(id, name) constexpr int name = id;
#include "sqlparser/engine/NodeKindList.inc"
#undef KIND

// The kind a semantic value without a syntax node reports; no node has it.
constexpr int NoNodeKind = 9911;

// A node that stands for one token.
constexpr bool IsTokenKind(int kind)
{
    return kind >= 10001 && kind <= 39999;
}
constexpr bool IsKeywordKind(int kind)
{
    return kind >= 20001 && kind <= 39999;
}
// Tokens whose text the tree dump always shows.
constexpr bool IsBasicTokenKind(int kind)
{
    return kind >= 10001 && kind <= 19999;
}
// Literals and everything before them: their character length is their own.
constexpr bool IsOwnLengthKind(int kind)
{
    return kind >= 10001 && kind <= 10066;
}
constexpr bool IsCommentKind(int kind)
{
    return kind >= 10007 && kind <= 10032;
}
constexpr bool IsParserCommentKind(int kind)
{
    return kind >= 10011 && kind <= 10031;
}
constexpr bool IsTrailingCommentKind(int kind)
{
    return kind >= 10024 && kind <= 10030;
}
// Line comments that end their line in joined text.
constexpr bool IsLineCommentKind(int kind)
{
    return kind == 10016 || kind == 10017 || kind == 10025 || kind == 10026;
}
constexpr bool IsTempOrListKind(int kind)
{
    return kind == RPN_temp_node || kind == RPN_list_node;
}

} // namespace dovek5
