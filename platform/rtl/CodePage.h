#pragma once
// The 8-bit system code page (Windows-1252) and the text rules that depend on it.

#include <QByteArray>
#include <QString>

namespace rtl {

// Wide text to Windows-1252; characters the code page lacks become '?'.
QByteArray ToAnsi(const QString& text);
// Windows-1252 bytes to wide text; the five undefined bytes map to the control characters of equal value.
QString FromAnsi(const QByteArray& bytes);
QChar AnsiCharToWide(unsigned char c);

// Upper-cases only the letters a to z of 8-bit text.
QByteArray AsciiUpper(QByteArray text);
// Wide text through the code page and back, with only a to z upper-cased: the rule of the
// case-insensitive name look-ups.
QString AnsiAsciiUpper(const QString& text);

} // namespace rtl
