#pragma once
// Asks the real xmllint whether a file is well-formed XML: the judge of every XML file we write.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

struct XmlLintResult {
    bool accepted = false;
    QString output;
};

inline XmlLintResult XmlLint(const QString& fileName)
{
    QProcess lint;
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start(QStringLiteral("/usr/bin/xmllint"),
               {QStringLiteral("--noout"), QStringLiteral("--nonet"), fileName});
    if (!lint.waitForFinished(30000))
        return {false, QStringLiteral("xmllint did not run: ") + lint.errorString()};
    const QString output = QString::fromLocal8Bit(lint.readAll());
    return {lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0, output};
}

} // namespace testsupport
