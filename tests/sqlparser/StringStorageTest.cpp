#include "sqlparser/Dovekbase/String.h"

#include <gtest/gtest.h>

using dovek5::String;

TEST(StringStorage, Placeholder)
{
    String s("hello");
    EXPECT_EQ(s, "hello");
}
