// The platform packages hold the generator scripts exactly as sqlgen/scripts has them (written by
// sqlgen/scripts/embed.py in the form the program writes packages back), and one generator class
// per version, each deriving from the older one.

#include "tests/support/TestEnvironment.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QString SourcePath(const QString& relative)
{
    return testsupport::FixturePath(QStringLiteral("../../") + relative);
}

TEST(PackageScripts, PackagesHoldTheScriptSourcesAndOneClassPerVersion)
{
    struct Case {
        const char* Package;
        const char* Script;
        const char* Source;
        QStringList Versions;
    };
    const Case cases[] = {
        {"SQLite", "SQLiteDDL", "SQLite.js", {"SL37"}},
        {"PostgreSQL",
         "PostgreSQLDDL",
         "PostgreSQL.js",
         {"PG81", "PG82", "PG83", "PG84", "PG90", "PG91", "PG92"}},
        {"MySQL", "MySQLDDL", "MySQL.js", {"MY50", "MY51", "MY55"}},
    };
    const QString common =
        QString::fromUtf8(testsupport::ReadFile(SourcePath(QStringLiteral("sqlgen/scripts/Common.js"))));
    ASSERT_FALSE(common.isEmpty());
    for (const Case& c : cases) {
        const QString package = QString::fromUtf8(testsupport::ReadFile(
            SourcePath(QStringLiteral("resources/Packages/System/%1.zxg").arg(QLatin1String(c.Package)))));
        const QString own = QString::fromUtf8(
            testsupport::ReadFile(SourcePath(QStringLiteral("sqlgen/scripts/") + QLatin1String(c.Source))));
        const auto script =
            QRegularExpression(QStringLiteral("<Name>%1</Name>.*?<Source><!\\[CDATA\\[(.*?)\\]\\]></Source>")
                                   .arg(QLatin1String(c.Script)),
                               QRegularExpression::DotMatchesEverythingOption)
                .match(package);
        ASSERT_TRUE(script.hasMatch()) << c.Package;
        // The program writes script lines with CR LF.
        const QString expected =
            QString(common + QLatin1Char('\n') + own).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        EXPECT_TRUE(script.captured(1) == expected) << c.Package << ": run sqlgen/scripts/embed.py";
        QString parent = QStringLiteral("PERCodeGenerator");
        for (const QString& version : c.Versions) {
            const QString name = QStringLiteral("PERCodeGenerator") + version;
            EXPECT_TRUE(package.contains(
                QStringLiteral("<Name>%1</Name><Ordinal>0</Ordinal><GlobalOrder>0</GlobalOrder>"
                               "<ParentFactoryName>%2</ParentFactoryName>")
                    .arg(name, parent)))
                << name.toStdString();
            parent = name;
        }
    }
}

} // namespace
