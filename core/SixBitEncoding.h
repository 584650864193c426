#pragma once
// Six-bit text encoding: any byte string becomes printable ASCII text and back. The formatters use it
// for values XML cannot hold; stored passwords of earlier installations were kept in this form.
// Bit order is most significant first; no padding is written, so n bytes give ceil(8n/6) characters.

#include <QByteArray>
#include <QString>

QString SixBitEncode(const QByteArray& bytes);
// Never fails: decoding stops at the first character outside the alphabet, and the fill bits of the
// last character are dropped.
QByteArray SixBitDecode(const QString& text);

// UTF-16 code units as bytes, two per unit, low byte first.
QString SixBitEncodeWide(const QString& text);
// An odd last byte is dropped.
QString SixBitDecodeWide(const QString& text);
