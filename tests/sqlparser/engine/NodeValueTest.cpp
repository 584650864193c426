// Names of node-value codes and their modifier bits.

#include "sqlparser/engine/NodeValue.h"

#include <gtest/gtest.h>

#include <string>

using namespace dovek5;

TEST(NodeValueNames, CodesAndModifiers)
{
    static const struct {
        int valueClass;
        uint32_t word;
        const char* text;
    } Cases[] = {
        {4, 40, "equal"},
        {4, 40 | 0x80000000u, "equal (not_bit)"},
        {4, 40 | 0x08000000u | 0x80000000u, "equal (distinct_bit + not_bit)"},
        {4, 0x80000000u, "not_bit"},
        {4, 37, "?"},
        {4, 34, "error"},
        {4, 274, "undefined_yet"},
        {4, 100 | 0x200000u | 0x1000u, "between (default_values)"}, // bits 12 to 20 have no name
        {2, 39 | 0x80000000u, "foreign_key (not_bit)"},
        {2, 46, "history_table"},
        {5, 35 | 0x80000000u, "cascade"}, // no modifiers for referential actions
        {1, 35, "parallel"},
        {3, 58, "reftable"},
        {3, 59, "?"},
        {6, 41, "descendant"},
        {6, 0, ""},
        {1, 0, ""},
        {0, 40, ""},
    };
    for (const auto& c : Cases) {
        const NodeValue value(c.valueClass, c.word);
        EXPECT_EQ(std::string(value.GetText(32).Text()), c.text) << c.valueClass << " " << c.word;
    }
    // A word other than 32 is named directly.
    const NodeValue axis(6, 41);
    EXPECT_EQ(std::string(axis.GetText(45).Text()), "ancestor");
}
