#include "app/config/VersionInfo.h"

#include "app/StartLog.h"
#include "app/Version.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <tuple>

namespace {

QString OwnFileName()
{
    return QCoreApplication::applicationFilePath();
}

// Cuts the text into at most four parts, the last holding the rest, and converts the first
// `wanted` of them; fewer parts than wanted fail.
bool ParseFields(const QString& text, int wanted, int* fields)
{
    const QChar separator = text.contains(QLatin1Char('.')) ? QLatin1Char('.') : QLatin1Char(',');
    QStringList parts;
    QString rest = text;
    while (parts.size() < 3) {
        const qsizetype at = rest.indexOf(separator);
        if (at < 0) break;
        parts << rest.left(at);
        rest = rest.mid(at + 1);
    }
    parts << rest;
    if (parts.size() < wanted) return false;
    for (int i = 0; i < wanted; ++i) {
        bool ok = false;
        fields[i] = parts[i].toInt(&ok, 10);
        if (!ok) fields[i] = -1;
    }
    return true;
}

template <class Version> int Compare(const Version& a, const Version& b)
{
    if (a == b) return 0;
    return a < b ? -1 : 1;
}

} // namespace

QStringList ReadVersionInfo(const QString& fileName)
{
    const QString own = QFileInfo(OwnFileName()).canonicalFilePath();
    if (own.isEmpty() || QFileInfo(fileName).canonicalFilePath() != own) return {};
    const QStringList values = {
        QStringLiteral("Vexa Software"),      // CompanyName
        QStringLiteral("Brinn Data Voruriz"), // FileDescription
        ZmrVersion(),                         // FileVersion
        QStringLiteral("ZMR"),                // InternalName
        QString(),                            // LegalCopyright
        QString(),                            // LegalTradeMarks
        QFileInfo(OwnFileName()).fileName(),  // OriginalFileName
        QStringLiteral("Brinn Data Voruriz"), // ProductName
        ZmrVersion(),                         // ProductVersion
        QString(),                            // Comments
    };
    // The size the texts take as UTF-16 with their terminating zeros.
    qsizetype size = 0;
    for (const QString& value : values)
        size += (value.size() + 1) * 2;
    return QStringList{QStringLiteral("VersionInfoSize = %1").arg(size)} + values;
}

QStringList GetOwnVersionInfo()
{
    return ReadVersionInfo(OwnFileName());
}

TLongVersion GetFileLongVersion(const QString& fileName)
{
    WriteStartLog(QStringLiteral("LongVersionNumber 1"));
    const QStringList info = ReadVersionInfo(fileName);
    WriteStartLog(QStringLiteral("LongVersionNumber 2"));
    return ParseLongVersion(info.value(kFileVersionIndex));
}

TLongVersion GetOwnLongVersion()
{
    return GetFileLongVersion(OwnFileName());
}

TShortVersion GetFileShortVersion(const QString& fileName)
{
    WriteStartLog(QStringLiteral("ShortVersionNumber 1 ") + fileName);
    const QStringList info = ReadVersionInfo(fileName);
    WriteStartLog(QStringLiteral("ShortVersionNumber 2"));
    return ParseVersionPair(info.value(kFileVersionIndex));
}

TShortVersion GetOwnShortVersion()
{
    return GetFileShortVersion(OwnFileName());
}

QString GetOwnShortVersionText()
{
    const TShortVersion version = GetOwnShortVersion();
    return QStringLiteral("%1.%2").arg(version.Major).arg(version.Minor);
}

TLongVersion ParseLongVersion(const QString& text)
{
    int fields[4] = {};
    if (!ParseFields(text, 4, fields)) return {};
    return {fields[0], fields[1], fields[2], fields[3]};
}

TShortVersion ParseVersionPair(const QString& text)
{
    int fields[2] = {};
    if (!ParseFields(text, 2, fields)) return {};
    return {fields[0], fields[1]};
}

QString LongVersionToText(const TLongVersion& version)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(version.Major)
        .arg(version.Minor)
        .arg(version.Release)
        .arg(version.Build);
}

int CompareShortVersions(const TShortVersion& a, const TShortVersion& b)
{
    return Compare(std::tie(a.Major, a.Minor), std::tie(b.Major, b.Minor));
}

int CompareLongVersions(const TLongVersion& a, const TLongVersion& b)
{
    return Compare(std::tie(a.Major, a.Minor, a.Release, a.Build),
                   std::tie(b.Major, b.Minor, b.Release, b.Build));
}
