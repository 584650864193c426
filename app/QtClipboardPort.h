#pragma once
// The GUI's clipboard: the system clipboard of Qt Gui. Set at start-up with
// SetClipboardPort(std::make_unique<vcl::QtClipboardPort>()); needs a QGuiApplication.

#include "core/ClipboardText.h"

namespace vcl {

class QtClipboardPort : public IClipboardPort {
public:
    bool HasFormat(const QString& format) override;
    QByteArray GetData(const QString& format) override;
    QString GetText() override;
    void SetContents(const QString& format, const QByteArray& data, const QString* text) override;
    void SetText(const QString& text) override;
};

} // namespace vcl
