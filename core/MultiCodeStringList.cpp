#include "core/MultiCodeStringList.h"

#include "core/QuilException.h"
#include "platform/rtl/SaveFile.h"
#include "platform/rtl/CodePage.h"

#include <QSaveFile>

namespace {

// Replaces the file through a temporary file in its folder; a failed save leaves the old file.
void WriteFile(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !CommitSaveFile(file))
        throw EQuilException(
            QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
}

} // namespace

QString TMultiCodeStringList::Text() const
{
    QString text;
    for (const QString& line : *this)
        text += line + QStringLiteral("\r\n");
    return text;
}

void TMultiCodeStringList::SaveToFileEncoded(const QString& fileName, int encoding) const
{
    switch (encoding) {
    case 0:
        SaveToFileAnsi(fileName);
        break;
    case 1:
        SaveToFileUTF8(fileName);
        break;
    case 2:
        SaveToFileUnicode(fileName);
        break;
    default:
        break;
    }
}

void TMultiCodeStringList::SaveToFileAnsi(const QString& fileName) const
{
    WriteFile(fileName, rtl::ToAnsi(Text()));
}

void TMultiCodeStringList::SaveToFileUTF8(const QString& fileName) const
{
    WriteFile(fileName, QByteArray("\xEF\xBB\xBF") + Text().toUtf8());
}

void TMultiCodeStringList::SaveToFileUnicode(const QString& fileName) const
{
    const QString text = Text();
    QByteArray bytes("\xFF\xFE");
    bytes.reserve(2 + text.size() * 2);
    for (QChar c : text) {
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    WriteFile(fileName, bytes);
}
