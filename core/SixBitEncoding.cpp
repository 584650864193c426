#include "core/SixBitEncoding.h"

#include <array>
#include <cstdint>

namespace {

// One fixed table, used in both directions; text encoded earlier can only be read with this order.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
static_assert(sizeof(kAlphabet) == 65);

constexpr std::array<std::int8_t, 128> MakeDecodeTable()
{
    std::array<std::int8_t, 128> table{};
    for (auto& v : table)
        v = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}
constexpr auto kDecode = MakeDecodeTable();

} // namespace

QString SixBitEncode(const QByteArray& bytes)
{
    QString out;
    out.reserve((bytes.size() * 8 + 5) / 6);
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : bytes) {
        acc = (acc << 8) | static_cast<unsigned char>(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.append(QLatin1Char(kAlphabet[(acc >> bits) & 0x3F]));
            acc &= (1u << bits) - 1;
        }
    }
    if (bits > 0) out.append(QLatin1Char(kAlphabet[(acc << (6 - bits)) & 0x3F]));
    return out;
}

QByteArray SixBitDecode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() * 6 / 8);
    std::uint32_t acc = 0;
    int bits = 0;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        const int value = u < kDecode.size() ? kDecode[u] : -1;
        if (value < 0) break;
        acc = (acc << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.append(static_cast<char>((acc >> bits) & 0xFF));
            acc &= (1u << bits) - 1;
        }
    }
    return out;
}

QString SixBitEncodeWide(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar ch : text) {
        bytes.append(static_cast<char>(ch.unicode() & 0xFF));
        bytes.append(static_cast<char>(ch.unicode() >> 8));
    }
    return SixBitEncode(bytes);
}

QString SixBitDecodeWide(const QString& text)
{
    const QByteArray bytes = SixBitDecode(text);
    QString out;
    out.reserve(bytes.size() / 2);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        out.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                               (static_cast<unsigned char>(bytes[i + 1]) << 8))));
    return out;
}
