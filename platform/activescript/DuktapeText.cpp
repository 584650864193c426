#include "platform/activescript/DuktapeText.h"

#include <QVarLengthArray>

namespace activescript {

namespace {

// Appends the text's UTF-16 units as CESU-8 (each unit, surrogates included, on its own).
template <class Bytes> void AppendCesu8(const QString& text, Bytes& out)
{
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            out.append(static_cast<char>(u));
        } else if (u < 0x800) {
            out.append(static_cast<char>(0xC0 | (u >> 6)));
            out.append(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            out.append(static_cast<char>(0xE0 | (u >> 12)));
            out.append(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.append(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
}

} // namespace

QByteArray ToCesu8(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    AppendCesu8(text, out);
    return out;
}

QString FromCesu8(const char* bytes, std::size_t length)
{
    QString out;
    out.reserve(static_cast<qsizetype>(length));
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* end = p + length;
    // A sequence of n bytes: the lead byte's payload, then n-1 continuation bytes.
    auto sequence = [&](int n, char32_t lead) -> char32_t {
        char32_t value = lead;
        for (int i = 1; i < n; ++i) {
            if (p + i >= end || (p[i] & 0xC0) != 0x80) return 0xFFFFFFFF;
            value = (value << 6) | (p[i] & 0x3F);
        }
        return value;
    };
    while (p < end) {
        const unsigned char b = *p;
        int n = 1;
        char32_t value = b;
        if (b >= 0xF0 && b < 0xF8) {
            n = 4;
            value = sequence(4, b & 0x07);
        } else if (b >= 0xE0) {
            n = 3;
            value = b < 0xF0 ? sequence(3, b & 0x0F) : 0xFFFFFFFF;
        } else if (b >= 0xC0) {
            n = 2;
            value = sequence(2, b & 0x1F);
        } else if (b >= 0x80) {
            value = 0xFFFFFFFF;
        }
        if (value == 0xFFFFFFFF) {
            out.append(QChar(0xFFFD));
            p += 1;
            continue;
        }
        if (value > 0xFFFF && value <= 0x10FFFF) {
            out.append(QChar(QChar::highSurrogate(value)));
            out.append(QChar(QChar::lowSurrogate(value)));
        } else if (value <= 0xFFFF) {
            out.append(QChar(static_cast<char16_t>(value)));
        } else {
            out.append(QChar(0xFFFD));
        }
        p += n;
    }
    return out;
}

void PushText(duk_context* ctx, const QString& text)
{
    // Short texts, the names and values of most member uses, need no allocation.
    QVarLengthArray<char, 256> bytes;
    AppendCesu8(text, bytes);
    duk_push_lstring(ctx, bytes.constData(), static_cast<duk_size_t>(bytes.size()));
}

QString GetText(duk_context* ctx, duk_idx_t idx)
{
    duk_size_t length = 0;
    const char* bytes = duk_get_lstring(ctx, idx, &length);
    if (!bytes) return QString();
    return FromCesu8(bytes, length);
}

} // namespace activescript
