#pragma once
// The clipboard as a map of formats, for tests that copy and paste without a display.

#include "core/ClipboardText.h"

#include <QByteArray>
#include <QString>

#include <map>

namespace testsupport {

class FakeClipboard : public IClipboardPort {
public:
    std::map<QString, QByteArray> Formats;

    bool HasFormat(const QString& format) override { return Formats.count(format) != 0; }
    QByteArray GetData(const QString& format) override { return Formats[format]; }
    QString GetText() override { return QString::fromUtf8(Formats[ClipboardTextFormat()]); }
    void SetContents(const QString& format, const QByteArray& data, const QString* text) override
    {
        Formats.clear();
        Formats[format] = data;
        if (text) Formats[ClipboardTextFormat()] = text->toUtf8();
    }
    void SetText(const QString& text) override
    {
        Formats.clear();
        Formats[ClipboardTextFormat()] = text.toUtf8();
    }
};

} // namespace testsupport
