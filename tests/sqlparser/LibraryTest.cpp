// libDovek5.so keeps its allocation operators to itself and needs no Qt.

#include "tests/sqlparser/SqlParserTestSupport.h"

#include <gtest/gtest.h>

#include <string>

TEST(Library, ExportsNoAllocationOperatorsAndNeedsNoQt)
{
    std::string symbols;
    ASSERT_EQ(sqlparsertest::Run({"nm", "-D", "--defined-only", DOVEK5_SO_PATH}, &symbols), 0) << symbols;
    for (const char* mangled : {"_Znwm", "_Znam", "_ZdlPv", "_ZdaPv"})
        EXPECT_EQ(symbols.find(mangled), std::string::npos) << mangled << " in\n" << symbols;
    std::string all;
    ASSERT_EQ(sqlparsertest::Run({"nm", DOVEK5_SO_PATH}, &all), 0);
    EXPECT_NE(all.find("_Znwm"), std::string::npos) << "the library has operator new of its own";

    std::string dynamic;
    ASSERT_EQ(sqlparsertest::Run({"readelf", "-d", DOVEK5_SO_PATH}, &dynamic), 0) << dynamic;
    EXPECT_NE(dynamic.find("NEEDED"), std::string::npos);
    EXPECT_EQ(dynamic.find("Qt"), std::string::npos) << dynamic;
}
