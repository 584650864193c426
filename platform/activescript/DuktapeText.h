#pragma once
// Text between QString and Duktape. Duktape keeps ECMAScript strings as CESU-8: every UTF-16 code
// unit, a lone surrogate too, is one 1- to 3-byte sequence, so a pair is two sequences. Qt's UTF-8
// codec refuses such surrogate sequences, hence these conversions.

#include <QByteArray>
#include <QString>

#include "duktape.h"

namespace activescript {

QByteArray ToCesu8(const QString& text);
// Also reads the 4-byte sequences Duktape keeps for text pushed from C as UTF-8.
QString FromCesu8(const char* bytes, std::size_t length);

void PushText(duk_context* ctx, const QString& text);
// The string at idx; a null QString when the value is no string.
QString GetText(duk_context* ctx, duk_idx_t idx);

} // namespace activescript
