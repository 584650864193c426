#pragma once
// Text functions. Texts are wide (QString) unless a function works on 8-bit text in the system code
// page (QByteArray). Trimming removes every character up to and including the blank (code 32).

#include "platform/rtl/CodePage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

QString RemoveWhitespace(const QString& text);
bool SameTextTrimmed(const QByteArray& a, const QByteArray& b);
bool IsBlankA(const QByteArray& text);
bool IsBlankW(const QString& text);
QString FirstLineWithEllipsis(const QString& text);
int CountLeadingZeros(const QByteArray& text);

struct TTrailingNumber {
    QString Text;
    int Number = 0;
};
// The trailing digits of a name as a number and the rest of the name. Leading zeros of the digits
// stay in Text ("T007" gives "T00" and 7), so Text followed by the number gives the name back.
// No digits: the whole name and 0; digits beyond 32 bits: the whole name and -1.
TTrailingNumber SplitTrailingNumber(const QString& name);

constexpr bool IsDigitChar(char16_t c)
{
    return c >= u'0' && c <= u'9';
}
inline bool IsDigitChar(QChar c)
{
    return IsDigitChar(c.unicode());
}

// 1-based position of sub in text at or after start; 0 when absent.
int WidePosEx(const QString& sub, const QString& text, int start = 1);

namespace texttools_detail {
inline void Append(QString& out, const QString& text)
{
    out += text;
}
inline void Append(QString& out, QStringView text)
{
    out += text;
}
inline void Append(QString& out, QChar c)
{
    out += c;
}
inline void Append(QString& out, char16_t c)
{
    out += QChar(c);
}
inline void Append(QString& out, const char16_t* text)
{
    out += QString::fromUtf16(text);
}
// 8-bit characters and texts are in the system code page.
inline void Append(QString& out, char c)
{
    out += rtl::AnsiCharToWide(static_cast<unsigned char>(c));
}
inline void Append(QString& out, const char* text)
{
    out += rtl::FromAnsi(QByteArray(text));
}
inline void Append(QString& out, const QByteArray& text)
{
    out += rtl::FromAnsi(text);
}
} // namespace texttools_detail

// Wide and 8-bit characters and texts joined into one wide text.
template <typename... Parts> QString WideConcat(const Parts&... parts)
{
    QString result;
    (texttools_detail::Append(result, parts), ...);
    return result;
}

QByteArray WideToUtf8(const QString& text);
// The text's characters, or nullptr for the empty text.
const char16_t* PWideCharOrNil(const QString& text);

// Clears the list, then adds each non-empty piece between separators, the last piece included.
void SplitTextByChar(QStringList& list, QChar separator, const QString& text);
// Appends each piece between separators, trimmed, the last piece included; nothing without a list
// or a separator.
void SplitTextBySeparator(const QString& text, const QString& separator, QStringList* list);

QString GetEnvironmentText(const QString& name);
// Expands the %name% variables of an 8-bit text; the text unchanged when the result would pass
// 1024 characters. A variable that is not set stays as written.
QByteArray ExpandEnvironmentText(const QByteArray& text);

// A text file as wide text: UTF-16 little-endian after the mark FF FE, UTF-8 otherwise. Control
// characters other than tab, line feed and carriage return become blanks; a NUL that ends the file
// ends the text. Raises rtl::Exception when the file cannot be read.
QString LoadTextFileWide(const QString& fileName);
