#include "platform/com/Com.h"
#include "platform/com/Guid.h"

#include <gtest/gtest.h>

TEST(Guid, CompileTimeTextMatchesRuntimeParse)
{
    constexpr QUuid g = com::Guid("{3AE52CCF-AA64-4CE0-9697-70CF8273261D}");
    EXPECT_EQ(com::GuidToString(g), QStringLiteral("{3AE52CCF-AA64-4CE0-9697-70CF8273261D}"));
    EXPECT_EQ(IID_OF(IUnknown), QUuid::fromString(u"{00000000-0000-0000-C000-000000000046}"));
}

TEST(Guid, WrittenUpperCaseWithBraces)
{
    const QUuid g = QUuid::fromString(u"{a50a91c5-79c9-4309-a0e1-05b6fc271a24}");
    EXPECT_EQ(com::GuidToString(g), QStringLiteral("{A50A91C5-79C9-4309-A0E1-05B6FC271A24}"));
    EXPECT_EQ(com::GuidToAnsi(g), QByteArray("{A50A91C5-79C9-4309-A0E1-05B6FC271A24}"));
}

TEST(Guid, StrictParser)
{
    struct Case {
        const char16_t* text;
        bool ok;
    };
    const Case cases[] = {
        {u"{A50A91C5-79C9-4309-A0E1-05B6FC271A24}", true},
        {u"{a50a91c5-79c9-4309-a0e1-05b6fc271a24}", true},
        {u"A50A91C5-79C9-4309-A0E1-05B6FC271A24", false},   // no braces
        {u"{A50A91C5-79C9-4309-A0E1-05B6FC271A2}", false},  // short
        {u"{A50A91C5-79C9-4309-A0E1-05B6FC271A245}", false},
        {u"{A50A91C579C9-4309-A0E1-05B6FC271A24-}", false}, // dash misplaced
        {u"{VUZ0A91C5-79C9-4309-A0E1-05B6FC271A2}", false}, // letters beyond F
        {u"", false},
        {u" {A50A91C5-79C9-4309-A0E1-05B6FC271A24}", false},
    };
    for (const Case& c : cases) {
        QUuid g;
        EXPECT_EQ(com::TryParseGuid(QStringView(c.text), g), c.ok) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(Guid, NameGuidIsStableVersion5)
{
    const QUuid a = com::NameGuid(QStringLiteral("VUZ"));
    EXPECT_EQ(a, com::NameGuid(QStringLiteral("VUZ")));
    EXPECT_NE(a, com::NameGuid(QStringLiteral("VUY")));
    EXPECT_EQ(a.version(), QUuid::Sha1);
}
