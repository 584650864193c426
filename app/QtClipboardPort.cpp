#include "app/QtClipboardPort.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace vcl {

namespace {

QClipboard* QtSystemClipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                        : nullptr;
}

} // namespace

bool QtClipboardPort::HasFormat(const QString& format)
{
    QClipboard* clipboard = QtSystemClipboard();
    if (!clipboard) return false;
    const QMimeData* data = clipboard->mimeData();
    return data && data->hasFormat(format);
}

QByteArray QtClipboardPort::GetData(const QString& format)
{
    QClipboard* clipboard = QtSystemClipboard();
    if (!clipboard) return QByteArray();
    const QMimeData* data = clipboard->mimeData();
    return data ? data->data(format) : QByteArray();
}

QString QtClipboardPort::GetText()
{
    QClipboard* clipboard = QtSystemClipboard();
    return clipboard ? clipboard->text() : QString();
}

void QtClipboardPort::SetContents(const QString& format, const QByteArray& data, const QString* text)
{
    QClipboard* clipboard = QtSystemClipboard();
    if (!clipboard) return;
    auto* mime = new QMimeData;
    mime->setData(format, data);
    if (text) mime->setText(*text);
    clipboard->setMimeData(mime); // the clipboard takes the data
}

void QtClipboardPort::SetText(const QString& text)
{
    if (QClipboard* clipboard = QtSystemClipboard()) clipboard->setText(text);
}

} // namespace vcl
