#include "sqlparser/engine/NodeValue.h"

#include "sqlparser/engine/ChunkHeap.h"

#include <cstddef>
#include <iterator>
#include <new>

namespace dovek5 {

NodeValue* NodeValue::Make(Chunk* chunk, int valueClass, uint32_t word)
{
    return ChunkNew<NodeValue>(chunk, valueClass, word);
}

int NodeValue::GetKind() const
{
    return FClass == Generic ? 0 : int(FWord & 0xFFF);
}

uint32_t NodeValue::GetBits() const
{
    return FClass == Generic ? 0 : FWord & ~uint32_t(0xFFF);
}

namespace {

struct ValueName {
    int code;
    const char* name;
};

constexpr ValueName SerialParallelNames[] = {{34, "serial"}, {35, "parallel"}};
constexpr ValueName ConstraintNames[] = {{34, "unknown"},
                                         {35, "null"},
                                         {36, "unique"},
                                         {37, "primary_key"},
                                         {38, "partitioning_key"},
                                         {39, "foreign_key"},
                                         {40, "check"},
                                         {41, "scope"},
                                         {42, "ref_with_rowid"},
                                         {43, "range"},
                                         {44, "ref_with_primary_key"},
                                         {45, "exclusion"},
                                         {46, "history_table"}};
constexpr ValueName PlSqlTypeNames[] = {{34, "record"},
                                        {35, "subtype"},
                                        {36, "systype"},
                                        {37, "weak_ref_cursor"},
                                        {38, "strong_ref_cursor"},
                                        {39, "ref_cursor"},
                                        {40, "ref"},
                                        {41, "varray"},
                                        {42, "nested_table"},
                                        {43, "index_by_table"},
                                        {44, "associative_array"},
                                        {45, "table"},
                                        {46, "row"},
                                        {47, "enum_"},
                                        {48, "set"},
                                        {49, "object"},
                                        {50, "exception"},
                                        {51, "array"},
                                        {52, "map"},
                                        {53, "struct_"},
                                        {54, "union_"},
                                        {55, "distinct"},
                                        {56, "cursor_variable"},
                                        {57, "period"},
                                        {58, "reftable"}};
constexpr ValueName ExpressionNames[] = {
#define EXPRESSION_KIND(code, name) {code, name},
#include "sqlparser/engine/ExpressionKindNames.inc"
#undef EXPRESSION_KIND
};
constexpr ValueName ReferentialNames[] = {
    {34, "restrict"}, {35, "cascade"}, {36, "set_null"}, {37, "no_action"}, {38, "set_default"}};
constexpr ValueName XPathAxisNames[] = {{34, "child"},
                                        {35, "slashslash"},
                                        {36, "parent_dotdot"},
                                        {37, "parent"},
                                        {38, "self_dot"},
                                        {39, "self"},
                                        {40, "attribute"},
                                        {41, "descendant"},
                                        {42, "descendant_or_self"},
                                        {43, "following"},
                                        {44, "following_sibling"},
                                        {45, "ancestor"},
                                        {46, "ancestor_or_self"},
                                        {47, "preceding"},
                                        {48, "preceding_sibling"},
                                        {49, "expr"}};
constexpr const char* ExpressionModifiers[] = {"default_values", "null_values", "explicit_cursor_attr_bit",
                                               "nonboolean",     "condition",   "can_be_equal_bit",
                                               "distinct_bit",   "all_bit",     "any_bit",
                                               "some_bit",       "not_bit"}; // bits 21 to 31

const char* ValueCodeName(const ValueName* table, size_t count, int code)
{
    if (code == 0) return "";
    for (size_t i = 0; i < count; ++i)
        if (table[i].code == code) return table[i].name;
    return "?";
}

} // namespace

String NodeValue::GetText(int mask) const
{
    const uint32_t word = mask == 32 ? FWord : uint32_t(mask);
    const int code = int(word & 0xFFF);
    struct Table {
        const ValueName* names;
        size_t count;
    };
    static const Table Tables[] = {{nullptr, 0},
                                   {SerialParallelNames, std::size(SerialParallelNames)},
                                   {ConstraintNames, std::size(ConstraintNames)},
                                   {PlSqlTypeNames, std::size(PlSqlTypeNames)},
                                   {ExpressionNames, std::size(ExpressionNames)},
                                   {ReferentialNames, std::size(ReferentialNames)},
                                   {XPathAxisNames, std::size(XPathAxisNames)}};
    if (FClass < SerialParallel || FClass > XPathAxis) return String();
    const char* name = ValueCodeName(Tables[FClass].names, Tables[FClass].count, code);
    String modifiers;
    auto add = [&modifiers](const char* m) {
        if (!modifiers.IsEmpty()) modifiers += " + ";
        modifiers += m;
    };
    if (FClass == ConstraintKind && (word & 0x80000000u)) add("not_bit");
    if (FClass == ExpressionKind)
        for (int bit = 21; bit <= 31; ++bit)
            if (word & (uint32_t(1) << bit)) add(ExpressionModifiers[bit - 21]);
    if (modifiers.IsEmpty()) return String(name);
    if (!*name) return modifiers;
    String text(name);
    text += " (";
    text += modifiers.Text();
    text += ")";
    return text;
}

} // namespace dovek5
