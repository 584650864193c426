#include "platform/rtl/CodePage.h"

namespace rtl {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0 marks the five undefined positions.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char WideCharToAnsi(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
        if (kHighControls[i] == 0 && c == 0x80 + i) return static_cast<char>(c);
    }
    return '?';
}

} // namespace

QChar AnsiCharToWide(unsigned char c)
{
    if (c < 0x80 || c >= 0xA0) return QChar(c);
    const char16_t w = kHighControls[c - 0x80];
    return QChar(w ? w : c);
}

QByteArray ToAnsi(const QString& text)
{
    QByteArray out;
    out.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) out[i] = WideCharToAnsi(text.at(i).unicode());
    return out;
}

QString FromAnsi(const QByteArray& bytes)
{
    QString out;
    out.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) out[i] = AnsiCharToWide(static_cast<unsigned char>(bytes.at(i)));
    return out;
}

QByteArray AsciiUpper(QByteArray text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

QString AnsiAsciiUpper(const QString& text)
{
    return FromAnsi(AsciiUpper(ToAnsi(text)));
}

} // namespace rtl
