#include "SqlFluff.h"

#include "tests/support/TestEnvironment.h"

#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

namespace dbdefstest {

namespace {

// T-SQL ends a batch with GO; without it sqlfluff reads the whole file as one batch.
QString StatementsOf(const QString& dialect, const QStringList& texts)
{
    QString sql;
    for (const QString& text : texts) {
        sql += QStringLiteral("CREATE TABLE x (c %1);\n").arg(text);
        if (dialect == QLatin1String("tsql")) sql += QStringLiteral("GO\n");
    }
    return sql;
}

int LinesPerStatement(const QString& dialect)
{
    return dialect == QLatin1String("tsql") ? 2 : 1;
}

} // namespace

FluffVerdict ParseColumnTypes(const QString& dialect, const QStringList& texts)
{
    FluffVerdict verdict;
    static const QRegularExpression unparsable(QStringLiteral(R"(L:\s*(\d+) \| P:\s*\d+ \|  PRS)"));
    const QString file = testsupport::TempPath(QStringLiteral("sqlfluff")) + QStringLiteral("/types.sql");
    QStringList pending = texts;
    while (!pending.isEmpty()) {
        testsupport::WriteFile(file, StatementsOf(dialect, pending).toUtf8());
        QProcess fluff;
        fluff.setProcessChannelMode(QProcess::MergedChannels);
        fluff.start(QStringLiteral("/usr/bin/sqlfluff"),
                    {QStringLiteral("parse"), QStringLiteral("--dialect"), dialect, file});
        if (!fluff.waitForFinished(300000)) {
            verdict.output = QStringLiteral("sqlfluff did not run: ") + fluff.errorString();
            return verdict;
        }
        verdict.output = QString::fromUtf8(fluff.readAll());
        // A parse tree starts with its file node; anything else is sqlfluff refusing to run.
        if (!verdict.output.contains(QLatin1String("|file:"))) return verdict;
        int first = -1;
        for (auto it = unparsable.globalMatch(verdict.output); it.hasNext();) {
            const int line = it.next().captured(1).toInt();
            const int index = (line - 1) / LinesPerStatement(dialect);
            if (first < 0 || index < first) first = index;
        }
        if (first < 0 || first >= pending.size()) break;
        verdict.rejected << pending[first];
        pending = pending.mid(first + 1);
    }
    verdict.ran = true;
    return verdict;
}

} // namespace dbdefstest
