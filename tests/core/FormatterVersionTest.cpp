#include "core/FormatterVersion.h"
#include "core/QuilFormatterException.h"

#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatterVersion, TextsAndNumbers)
{
    const std::pair<const char*, std::int32_t> rows[] = {{"1.20", 1020}, {"1.2", 1002},  {"0.1", 1},
                                                         {"3", 3000},    {"1.05", 1005}, {"2.999", 2999}};
    for (const auto& [text, number] : rows)
        EXPECT_EQ(FormatterVersionNumber(text), number) << text;
    const std::pair<std::int32_t, const char*> back[] = {{1020, "1.20"}, {1002, "1.2"}, {3000, "3.0"},
                                                         {1005, "1.5"},  {1, "0.1"},    {0, "0.0"}};
    for (const auto& [number, text] : back)
        EXPECT_EQ(FormatterVersionText(number), QByteArray(text));
}

TEST(FormatterVersion, PartsThatAreNoNumbersRaiseTheConversionError)
{
    const char* texts[] = {"", "a.1", "1.b", "1.", ".5", "1.2.3", "99999999999"};
    for (const char* text : texts) {
        try {
            FormatterVersionNumber(text);
            ADD_FAILURE() << text;
        } catch (const rtl::EConvertError& e) {
            EXPECT_TRUE(e.Message().endsWith(QStringLiteral("is not a valid integer value")));
        }
    }
}

TEST(FormatterVersion, ExceptionCarriesTheFormatterCode)
{
    const EQuilFormatterException fromAnsi(QByteArray("Bad \xE4"));
    EXPECT_EQ(fromAnsi.ErrorText, QStringLiteral("Bad \u00E4"));
    const EQuilFormatterException detailed(QStringLiteral("Bad"), QStringLiteral("line 3"));
    for (const EQuilFormatterException* e : {&fromAnsi, &detailed}) {
        EXPECT_EQ(e->Code, 1020);
        EXPECT_EQ(e->Level, 5);
        EXPECT_EQ(e->InstanceID, 0);
    }
    EXPECT_EQ(detailed.Details, QStringLiteral("line 3"));
}

} // namespace
