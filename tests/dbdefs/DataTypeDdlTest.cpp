// Every data type of the shipped definitions, written as the generators write it (the pattern with
// its default parameters, and with the bounds of its numeric parameters), makes a column: on real
// PostgreSQL (PostgreSQL and Greenplum), MariaDB (MySQL) and SQLite engines, whose catalogues then
// hold the columns; for the other platforms sqlfluff parses the statements in the platform's dialect,
// but for the types listed in sqlfluff-rejected.txt, which its grammar lacks.

#include "ShippedDefinitions.h"
#include "SqlFluff.h"

#include "tests/support/DatabaseServers.h"
#include "tests/support/TestEnvironment.h"

#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

using namespace dbdefstest;

namespace {

struct TypeCase {
    QString Type; // the data type's name (its pattern)
    QString Text; // the pattern with parameters
};

// Data types that stand for a column without a type text of its own: a computed column (SQL Server,
// Sybase ASE) and Oracle's virtual column ("Empty").
bool WritesNoType(const QString& name)
{
    return name == QLatin1String("Computed Column") || name == QLatin1String("Empty");
}

// A parameter's value for a variant: its bound when the parameter is numeric, else its default.
QString Parameter(bool has, bool numeric, const QString& fallback, const QString& bound)
{
    if (!has) return QString();
    return numeric ? bound : fallback;
}

std::vector<TypeCase> CasesOf(TPERDatabaseDef* definition)
{
    std::vector<TypeCase> cases;
    QSet<QString> seen;
    const auto types = definition->GetDataTypes();
    for (int i = 0; i < types->GetCount(); ++i) {
        const auto type = com::Query<IPERDataType>(types->Get(i));
        if (WritesNoType(type->GetName())) continue;
        const bool has1 = type->HasParam1(), has2 = type->HasParam2();
        const bool numeric1 = has1 && type->IsParam1Numeric(), numeric2 = has2 && type->IsParam2Numeric();
        QStringList texts{type->FormatDataTypeText(has1 ? type->GetParam1Default() : QString(),
                                                   has2 ? type->GetParam2Default() : QString())};
        if (numeric1 || numeric2) {
            texts << type->FormatDataTypeText(
                Parameter(has1, numeric1, type->GetParam1Default(), type->GetParam1Min()),
                Parameter(has2, numeric2, type->GetParam2Default(), type->GetParam2Min()));
            texts << type->FormatDataTypeText(
                Parameter(has1, numeric1, type->GetParam1Default(), type->GetParam1Max()),
                Parameter(has2, numeric2, type->GetParam2Default(), type->GetParam2Max()));
        }
        for (const QString& text : texts)
            if (!seen.contains(text)) {
                seen.insert(text);
                cases.push_back({type->GetName(), text});
            }
    }
    return cases;
}

std::vector<TPERDatabaseDef*> DefinitionsOfRows(std::initializer_list<std::pair<int, int>> ranges)
{
    std::vector<TPERDatabaseDef*> found;
    for (TPERDatabaseDef* definition : ShippedDefinitions().Definitions)
        for (const auto& [first, last] : ranges)
            if (definition->GetPlatformNumber() >= first && definition->GetPlatformNumber() <= last)
                found.push_back(definition);
    return found;
}

// What one engine needs: the statements that make a column of the text in table number n of the
// definition, and the query that lists (table, column type) of the definition's tables.
struct Dialect {
    std::function<QString(TPERDatabaseDef*)> Prepare;
    std::function<QString(TPERDatabaseDef*, int, const QString&)> CreateTable;
    std::function<QString(TPERDatabaseDef*)> Catalogue;
};

QString Container(TPERDatabaseDef* definition)
{
    return definition->GetName().toLower();
}

// Makes every column on the engine, then compares the engine's catalogue with the tables made.
void ExpectColumnsMade(testsupport::SqlEngine& engine, const std::vector<TPERDatabaseDef*>& definitions,
                       const Dialect& dialect)
{
    ASSERT_FALSE(definitions.empty());
    for (TPERDatabaseDef* definition : definitions) {
        SCOPED_TRACE(definition->GetName().toStdString());
        const std::vector<TypeCase> cases = CasesOf(definition);
        QString sql = dialect.Prepare(definition);
        for (size_t i = 0; i < cases.size(); ++i)
            sql += dialect.CreateTable(definition, int(i), cases[i].Text);
        const auto made = engine.Execute(sql);
        if (!made.Ok) {
            // Name every statement the engine refuses, one by one.
            engine.Execute(dialect.Prepare(definition));
            for (size_t i = 0; i < cases.size(); ++i) {
                const auto one = engine.Execute(dialect.CreateTable(definition, int(i), cases[i].Text));
                EXPECT_TRUE(one.Ok) << cases[i].Type.toStdString() << " as " << cases[i].Text.toStdString()
                                    << ": " << one.Output.toStdString();
            }
            continue;
        }
        const auto catalogue = engine.Execute(dialect.Catalogue(definition));
        ASSERT_TRUE(catalogue.Ok) << catalogue.Output.toStdString();
        std::map<QString, QString> columns;
        for (const QString& line : catalogue.Output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            columns[fields.value(0)] = fields.value(1);
        }
        EXPECT_EQ(columns.size(), cases.size());
        for (size_t i = 0; i < cases.size(); ++i) {
            const auto column = columns.find(QStringLiteral("t%1").arg(i));
            ASSERT_NE(column, columns.end()) << cases[i].Text.toStdString();
            EXPECT_FALSE(column->second.trimmed().isEmpty()) << cases[i].Text.toStdString();
        }
    }
}

// The types sqlfluff's grammars lack: dialect and type name.
QSet<QPair<QString, QString>> RejectedBySqlFluff()
{
    QSet<QPair<QString, QString>> rejected;
    const QString text = QString::fromUtf8(
        testsupport::ReadFile(testsupport::FixturePath(QStringLiteral("../dbdefs/sqlfluff-rejected.txt"))));
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('#'))) continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() == 2) rejected.insert({fields[0], fields[1]});
    }
    return rejected;
}

} // namespace

TEST(ShippedDataTypeTexts, PostgreSqlAndGreenplumMakeEveryColumn)
{
    testsupport::PostgreSqlServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    const Dialect dialect{
        [](TPERDatabaseDef* d) { return QStringLiteral("CREATE SCHEMA %1;\n").arg(Container(d)); },
        [](TPERDatabaseDef* d, int n, const QString& text) {
            return QStringLiteral("CREATE TABLE %1.t%2 (c %3);\n").arg(Container(d)).arg(n).arg(text);
        },
        [](TPERDatabaseDef* d) {
            return QStringLiteral(
                       "SELECT c.relname, format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
                       "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = "
                       "c.relnamespace WHERE n.nspname = '%1' AND a.attname = 'c';")
                .arg(Container(d));
        }};
    // Greenplum 4 is PostgreSQL 8.2 underneath.
    ExpectColumnsMade(server, DefinitionsOfRows({{23, 29}, {41, 42}}), dialect);
}

TEST(ShippedDataTypeTexts, MariaDbMakesEveryMySqlColumn)
{
    testsupport::MariaDbServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    const Dialect dialect{
        // The default character set of MySQL 5 is latin1, one byte a character: the upper bound of a
        // varchar fills the row of 65,535 bytes but for its length and null flag.
        [](TPERDatabaseDef* d) {
            return QStringLiteral("CREATE DATABASE %1 DEFAULT CHARACTER SET latin1;\n").arg(Container(d));
        },
        [](TPERDatabaseDef* d, int n, const QString& text) {
            return QStringLiteral("CREATE TABLE %1.t%2 (c %3);\n").arg(Container(d)).arg(n).arg(text);
        },
        [](TPERDatabaseDef* d) {
            return QStringLiteral("SELECT table_name, column_type FROM information_schema.columns WHERE "
                                  "table_schema = '%1' AND column_name = 'c';")
                .arg(Container(d));
        }};
    ExpectColumnsMade(server, DefinitionsOfRows({{15, 17}}), dialect);
}

TEST(ShippedDataTypeTexts, SqliteMakesEveryColumn)
{
    QTemporaryDir folder;
    testsupport::SqliteDatabase database(folder.path() + QStringLiteral("/types.db"));
    const Dialect dialect{
        [](TPERDatabaseDef*) { return QString(); },
        [](TPERDatabaseDef*, int n, const QString& text) {
            return QStringLiteral("CREATE TABLE t%1 (c %2);\n").arg(n).arg(text);
        },
        [](TPERDatabaseDef*) {
            return QStringLiteral(
                "SELECT m.name, p.type FROM sqlite_master m, pragma_table_info(m.name) p WHERE "
                "m.type = 'table' AND p.name = 'c';");
        }};
    ExpectColumnsMade(database, DefinitionsOfRows({{39, 39}}), dialect);
}

TEST(ShippedDataTypeTexts, OtherPlatformsParseInTheirSqlFluffDialects)
{
    const std::map<QString, std::vector<TPERDatabaseDef*>> dialects = {
        {QStringLiteral("db2"), DefinitionsOfRows({{1, 7}})},
        {QStringLiteral("tsql"), DefinitionsOfRows({{10, 14}, {31, 34}})},
        {QStringLiteral("oracle"), DefinitionsOfRows({{18, 22}})},
        {QStringLiteral("teradata"), DefinitionsOfRows({{38, 38}})},
        // The universal platform writes standard SQL.
        {QStringLiteral("ansi"), DefinitionsOfRows({{35, 35}})},
    };
    const auto rejected = RejectedBySqlFluff();
    ASSERT_FALSE(rejected.isEmpty());
    QSet<QPair<QString, QString>> listed;
    for (const auto& [dialect, definitions] : dialects) {
        SCOPED_TRACE(dialect.toStdString());
        ASSERT_FALSE(definitions.empty());
        QStringList texts;
        std::map<QString, QString> typeOfText;
        for (TPERDatabaseDef* definition : definitions)
            for (const TypeCase& c : CasesOf(definition)) {
                if (rejected.contains({dialect, c.Type})) {
                    listed.insert({dialect, c.Type});
                    continue;
                }
                if (typeOfText.count(c.Text)) continue;
                typeOfText[c.Text] = definition->GetName() + QStringLiteral(" ") + c.Type;
                texts << c.Text;
            }
        const FluffVerdict verdict = ParseColumnTypes(dialect, texts);
        ASSERT_TRUE(verdict.ran) << verdict.output.toStdString();
        for (const QString& text : verdict.rejected)
            ADD_FAILURE() << typeOfText[text].toStdString() << " as " << text.toStdString()
                          << " does not parse";
    }
    // The list names only types the definitions have.
    EXPECT_EQ(listed, rejected);
}
