#pragma once
// Clipboard texts. The diagram engine and list forms copy their own objects as text under a named
// format; the object inspector copies plain text. The clipboard itself is reached through
// IClipboardPort, which the GUI fills at start-up (core builds without Qt Gui); without a port the
// clipboard is empty and writes go nowhere.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// A clipboard format is named by a MIME type.
class IClipboardPort {
public:
    virtual ~IClipboardPort() = default;
    virtual bool HasFormat(const QString& format) = 0;
    virtual QByteArray GetData(const QString& format) = 0;
    virtual QString GetText() = 0;
    // Replaces the clipboard's contents by the given formats; text is also placed as plain text
    // when given.
    virtual void SetContents(const QString& format, const QByteArray& data, const QString* text) = 0;
    virtual void SetText(const QString& text) = 0;
};

// Answers the port that was set before.
std::unique_ptr<IClipboardPort> SetClipboardPort(std::unique_ptr<IClipboardPort> port);
// Run before anything is copied: the application drops its objects copied for pasting.
void SetClearCopiedObjectsHook(std::function<void()> hook);

// The standard text format.
QString ClipboardTextFormat();
// The format for a name: the same name always gives the same format.
QString RegisterClipboardFormat(const QString& name);

void CopyTextToClipboard(const QString& text);
// The block under the format holds the text's byte length (32-bit, little-endian) and its UTF-16
// code units, low byte first, without terminator.
void WriteClipboardTextByFormatName(const QString& text, const QString& formatName, bool alsoAsText);
// Empty when the clipboard does not hold the format or its block is malformed (a length that does
// not fit the block).
QString ReadClipboardText(const QString& format);
QString ReadClipboardTextByFormatName(const QString& formatName);

// The block format alone, for ports and tests.
QByteArray EncodeClipboardTextBlock(const QString& text);
QString DecodeClipboardTextBlock(const QByteArray& block);
