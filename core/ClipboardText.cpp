#include "core/ClipboardText.h"

#include <QtEndian>

namespace {

std::unique_ptr<IClipboardPort>& Port()
{
    static std::unique_ptr<IClipboardPort> port;
    return port;
}

std::function<void()>& ClearCopiedObjects()
{
    static std::function<void()> hook;
    return hook;
}

void DropCopiedObjects()
{
    if (const auto& hook = ClearCopiedObjects()) hook();
}

} // namespace

std::unique_ptr<IClipboardPort> SetClipboardPort(std::unique_ptr<IClipboardPort> port)
{
    std::swap(Port(), port);
    return port;
}

void SetClearCopiedObjectsHook(std::function<void()> hook)
{
    ClearCopiedObjects() = std::move(hook);
}

QString ClipboardTextFormat()
{
    return QStringLiteral("text/plain");
}

QString RegisterClipboardFormat(const QString& name)
{
    // Names are kept as given (percent-encoded), so different names never share a format.
    return QStringLiteral("application/x-zmr-clipboard;name=") +
           QString::fromLatin1(name.toUtf8().toPercentEncoding());
}

QByteArray EncodeClipboardTextBlock(const QString& text)
{
    const auto byteLength = static_cast<quint32>(text.size() * 2);
    QByteArray block(4 + static_cast<qsizetype>(byteLength), '\0');
    qToLittleEndian<quint32>(byteLength, block.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text[i].unicode(), block.data() + 4 + 2 * i);
    return block;
}

QString DecodeClipboardTextBlock(const QByteArray& block)
{
    if (block.size() < 4) return QString();
    const quint32 byteLength = qFromLittleEndian<quint32>(block.constData());
    // The length comes from whoever wrote the clipboard: it must fit the block.
    if (byteLength > static_cast<quint64>(block.size() - 4)) return QString();
    QString text;
    text.reserve(byteLength / 2);
    for (quint32 i = 0; i + 1 < byteLength; i += 2)
        text.append(QChar(qFromLittleEndian<quint16>(block.constData() + 4 + i)));
    return text;
}

void CopyTextToClipboard(const QString& text)
{
    DropCopiedObjects();
    if (Port()) Port()->SetText(text);
}

void WriteClipboardTextByFormatName(const QString& text, const QString& formatName, bool alsoAsText)
{
    DropCopiedObjects();
    if (!Port()) return;
    Port()->SetContents(RegisterClipboardFormat(formatName), EncodeClipboardTextBlock(text),
                        alsoAsText ? &text : nullptr);
}

QString ReadClipboardText(const QString& format)
{
    if (!Port() || !Port()->HasFormat(format)) return QString();
    if (format == ClipboardTextFormat()) return Port()->GetText();
    return DecodeClipboardTextBlock(Port()->GetData(format));
}

QString ReadClipboardTextByFormatName(const QString& formatName)
{
    return ReadClipboardText(RegisterClipboardFormat(formatName));
}
