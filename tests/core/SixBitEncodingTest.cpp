#include "core/SixBitEncoding.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct SixBitCase {
    QByteArray bytes;
    const char* encoded;
};

TEST(SixBitEncoding, KnownBytesEncodeMostSignificantFirst)
{
    const SixBitCase cases[] = {
        {QByteArray(), ""},
        {QByteArray("\x00", 1), "AA"},
        {QByteArray("\xFF", 1), "/w"},      // 111111 11(0000)
        {QByteArray("\xFF\xFF", 2), "//8"}, // 111111 111111 1111(00)
        {QByteArray("Man"), "TWFu"},        // three bytes, four characters, no fill
        {QByteArray("Ma"), "TWE"},
        {QByteArray("M"), "TQ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(SixBitEncode(c.bytes), QString::fromLatin1(c.encoded));
        EXPECT_EQ(SixBitDecode(QString::fromLatin1(c.encoded)), c.bytes);
    }
}

TEST(SixBitEncoding, EveryByteValueRoundTripsAtEveryPhase)
{
    // Each byte value at each of the three bit phases of a group.
    for (int phase = 0; phase < 3; ++phase) {
        for (int b = 0; b < 256; ++b) {
            QByteArray bytes(phase, 'x');
            bytes.append(static_cast<char>(b));
            const QString encoded = SixBitEncode(bytes);
            ASSERT_EQ(encoded.size(), (bytes.size() * 8 + 5) / 6);
            ASSERT_EQ(SixBitDecode(encoded), bytes) << "byte " << b << " phase " << phase;
        }
    }
}

TEST(SixBitEncoding, RandomBytesRoundTripAndStayPrintable)
{
    std::mt19937 random(20261216);
    for (int round = 0; round < 500; ++round) {
        QByteArray bytes(static_cast<qsizetype>(random() % 200), '\0');
        for (auto& c : bytes)
            c = static_cast<char>(random() & 0xFF);
        const QString encoded = SixBitEncode(bytes);
        ASSERT_EQ(encoded.size(), (bytes.size() * 8 + 5) / 6);
        for (QChar ch : encoded)
            ASSERT_TRUE(ch.unicode() > 32 && ch.unicode() < 127);
        ASSERT_EQ(SixBitDecode(encoded), bytes);
    }
}

TEST(SixBitEncoding, DecodingStopsAtFirstForeignCharacter)
{
    const QString encoded = SixBitEncode("abcdef");
    EXPECT_EQ(SixBitDecode(encoded.left(4) + QStringLiteral("*") + encoded.mid(4)), QByteArray("abc"));
    EXPECT_EQ(SixBitDecode(encoded.left(4) + QChar(0x00C4) + encoded.mid(4)), QByteArray("abc"));
    EXPECT_EQ(SixBitDecode(encoded.left(4) + QChar(0x0141) + encoded.mid(4)), QByteArray("abc"));
    EXPECT_EQ(SixBitDecode(QStringLiteral(" ") + encoded), QByteArray());
    // A single character cannot make a byte.
    EXPECT_EQ(SixBitDecode(QStringLiteral("T")), QByteArray());
}

TEST(SixBitEncoding, WideTextRoundTripsWithLowByteFirst)
{
    const QString texts[] = {QString(), QStringLiteral("a"), QStringLiteral("Pässwört €"),
                             QString::fromUtf16(u"\U0001F600 surrogates"), QString(QChar(0xFFFF))};
    for (const auto& text : texts) {
        const QString encoded = SixBitEncodeWide(text);
        EXPECT_EQ(encoded.size(), (text.size() * 16 + 5) / 6);
        EXPECT_EQ(SixBitDecodeWide(encoded), text);
    }
    EXPECT_EQ(SixBitEncodeWide(QStringLiteral("A")), SixBitEncode(QByteArray("A\0", 2)));
    // An odd last byte is dropped.
    EXPECT_EQ(SixBitDecodeWide(SixBitEncode(QByteArray("A\0B", 3))), QStringLiteral("A"));
}

} // namespace
