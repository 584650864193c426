// Hostile names on all three engines: tables, columns, keys, indexes, relationships, views and view
// triggers (on PostgreSQL also sequences) named by texts with quote marks of every platform, a
// statement, comment markers, a line break, non-ASCII letters and a keyword, with the same texts in
// comments and the model title. Each script runs twice; the catalog gives back exactly those names
// and comments, and a sentinel table survives.

#include "tests/sqlgen_scripts/ScriptProgram.h"
#include "tests/support/DatabaseServers.h"
#include "tests/support/TestEnvironment.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The texts of the fixture's Hostile function, in its order.
const QStringList kHostile = {
    QStringLiteral("a\"b"), QStringLiteral("a`b"), QStringLiteral("a]b"), QStringLiteral("a'b"),
    QStringLiteral("x; DROP TABLE sentinel; --"), QStringLiteral("*/ x /*"),
    // Model files keep line breaks as CR LF, so the names hold them so.
    QStringLiteral("line\r\nbreak"), QStringLiteral("Zürich_ñ"), QStringLiteral("select")};

QStringList Sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

QStringList Prefixed(const QString& prefix, qsizetype from = 0)
{
    QStringList result;
    for (qsizetype i = from; i < kHostile.size(); ++i)
        result << prefix + kHostile[i];
    return result;
}

// "table|column" of every column: its own two and the one its parent's key migrated.
QStringList Columns()
{
    QStringList result;
    for (qsizetype i = 0; i < kHostile.size(); ++i) {
        const QString table = QStringLiteral("T ") + kHostile[i];
        result << table + QStringLiteral("|C ") + kHostile[i] << table + QStringLiteral("|D ") + kHostile[i];
        if (i > 0) result << table + QStringLiteral("|C ") + kHostile[i - 1];
    }
    return result;
}

// The rows of a query whose fields are hex texts (UTF-8), decoded, fields joined by "|".
QStringList HexRows(const testsupport::SqlResult& result)
{
    QStringList rows;
    if (!result.Ok) return {QStringLiteral("failed: ") + result.Output};
    for (const QString& line : result.Output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList fields;
        for (const QString& field : line.trimmed().split(QLatin1Char('\t')))
            fields << QString::fromUtf8(QByteArray::fromHex(field.toLatin1()));
        rows << fields.join(QLatin1Char('|'));
    }
    return Sorted(rows);
}

struct Engine {
    const char* Abbrev;
    const char* Platform;
    // What a CR LF inside a name or comment becomes: the command-line clients of SQLite and MariaDB
    // read their input by lines and drop the CR; psql keeps it.
    QString LineBreak;
    // Statements before the script and around each query (database selection).
    QString Prefix;
    QString Tables, ColumnsQuery, Constraints, Indexes, TableComments, ColumnComments, Sentinel;
    // The views, "view|column" of their columns and their comments (empty: not kept).
    QString Views, ViewColumns, ViewComments;
    // "user|table" of the grants (empty: no users), and statements before the first run.
    QString Grants, Before;
};

// "view|column" of every view column: the aliased one and the one under its source's name.
QStringList ViewColumnNames()
{
    QStringList result;
    for (const QString& text : kHostile)
        result << QStringLiteral("V %1|A %1").arg(text) << QStringLiteral("V %1|D %1").arg(text);
    return result;
}

QString GenerateHostile(scripttest::ScriptProgram& program, const Engine& engine)
{
    QString error;
    const QString script = program.Script(QStringLiteral("Hostile"), QString::fromLatin1(engine.Abbrev),
                                          QString::fromLatin1(engine.Platform), error);
    EXPECT_FALSE(script.isEmpty()) << error.toStdString();
    // The title's texts stay on comment lines of their own; the sentinel check proves they ran as
    // nothing else.
    EXPECT_TRUE(script.contains(QStringLiteral("\r\n-- Author: O'Brien */ DROP TABLE sentinel; /*\r\n")));
    EXPECT_TRUE(script.contains(QStringLiteral("\r\n-- Project: line one\r\n-- DROP TABLE sentinel;\r\n")));
    EXPECT_TRUE(
        script.startsWith(QStringLiteral("-- Script of the model Hostile */ model\r\n-- -- name\r\n")));
    return script;
}

QStringList As(const Engine& engine, QStringList list)
{
    for (QString& text : list)
        text.replace(QStringLiteral("\r\n"), engine.LineBreak);
    return Sorted(list);
}

// Runs the script twice on the engine after making the sentinel; checks what comes back.
void CheckEngine(testsupport::SqlEngine& sql, const Engine& engine, const QString& script,
                 const QStringList& constraints, const QStringList& indexes)
{
    const auto made = sql.Execute(engine.Prefix + QStringLiteral("CREATE TABLE sentinel (x int);\n"
                                                                 "INSERT INTO sentinel VALUES (1);\n"));
    ASSERT_TRUE(made.Ok) << made.Output.toStdString();
    if (!engine.Before.isEmpty()) {
        const auto before = sql.Execute(engine.Before);
        ASSERT_TRUE(before.Ok) << before.Output.toStdString();
    }
    for (int run = 0; run < 2; ++run) {
        const auto result = sql.Execute(engine.Prefix + script);
        ASSERT_TRUE(result.Ok) << engine.Abbrev << " run " << run << "\n"
                               << result.Output.toStdString() << script.toStdString();
    }
    const auto sentinel = sql.Execute(engine.Prefix + engine.Sentinel);
    EXPECT_TRUE(sentinel.Ok && sentinel.Output.trimmed() == QLatin1String("1"))
        << sentinel.Output.toStdString();
    const auto rows = [&](const QString& query) { return HexRows(sql.Execute(engine.Prefix + query)); };
    EXPECT_EQ(rows(engine.Tables), As(engine, Prefixed(QStringLiteral("T ")) << QStringLiteral("sentinel")))
        << engine.Abbrev;
    EXPECT_EQ(rows(engine.ColumnsQuery), As(engine, Columns() << QStringLiteral("sentinel|x")))
        << engine.Abbrev;
    if (!engine.Constraints.isEmpty()) {
        EXPECT_EQ(rows(engine.Constraints), As(engine, constraints)) << engine.Abbrev;
    }
    EXPECT_EQ(rows(engine.Indexes), As(engine, indexes)) << engine.Abbrev;
    if (!engine.TableComments.isEmpty()) {
        EXPECT_EQ(rows(engine.TableComments), As(engine, Prefixed(QStringLiteral("table "))))
            << engine.Abbrev;
    }
    if (!engine.ColumnComments.isEmpty()) {
        EXPECT_EQ(rows(engine.ColumnComments), As(engine, Prefixed(QStringLiteral("column "))))
            << engine.Abbrev;
    }
    EXPECT_EQ(rows(engine.Views), As(engine, Prefixed(QStringLiteral("V ")))) << engine.Abbrev;
    EXPECT_EQ(rows(engine.ViewColumns), As(engine, ViewColumnNames())) << engine.Abbrev;
    if (!engine.ViewComments.isEmpty()) {
        EXPECT_EQ(rows(engine.ViewComments), As(engine, Prefixed(QStringLiteral("view ")))) << engine.Abbrev;
    }
    if (!engine.Grants.isEmpty()) {
        QStringList grants;
        for (const QString& text : kHostile)
            grants << QStringLiteral("U %1|T %1").arg(text);
        EXPECT_EQ(rows(engine.Grants), As(engine, grants)) << engine.Abbrev;
    }
}

TEST(HostileNamesScript, SqliteKeepsEveryNameAndComment)
{
    scripttest::ScriptProgram program;
    const QString failed = program.SetUp();
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    Engine engine{
        "SL37",
        "SQLite",
        QStringLiteral("\n"),
        QString(),
        QStringLiteral("SELECT hex(name) FROM sqlite_master WHERE type = 'table';"),
        QStringLiteral(
            "SELECT hex(m.name || '|' || p.name) FROM sqlite_master m, pragma_table_info(m.name) p "
            "WHERE m.type = 'table';"),
        QString(),
        QStringLiteral("SELECT hex(name) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL;"),
        QString(),
        QString(),
        QStringLiteral("SELECT count(*) FROM sentinel;")};
    engine.Views = QStringLiteral("SELECT hex(name) FROM sqlite_master WHERE type = 'view';");
    engine.ViewColumns = QStringLiteral("SELECT hex(m.name || '|' || p.name) FROM sqlite_master m, "
                                        "pragma_table_info(m.name) p WHERE m.type = 'view';");
    const QString script = GenerateHostile(program, engine);
    ASSERT_FALSE(script.isEmpty());
    testsupport::SqliteDatabase database(program.PathOf(QStringLiteral("hostile.db")));
    CheckEngine(database, engine, script, {}, Prefixed(QStringLiteral("IX ")));
    EXPECT_EQ(HexRows(database.Execute(QStringLiteral("SELECT hex(name) FROM sqlite_master WHERE type = 'trigger';"))),
              As(engine, Prefixed(QStringLiteral("VT "))));
    // SQLite keeps the statement with its comment lines: each comment is there whole, a line break
    // continuing as a new comment line.
    const auto stored =
        HexRows(database.Execute(QStringLiteral("SELECT hex(sql) FROM sqlite_master WHERE type = 'table';")));
    const QString all = stored.join(QLatin1Char('\n'));
    for (const QString& text : kHostile) {
        const QString comment = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n  -- "));
        EXPECT_TRUE(all.contains(QStringLiteral("  -- table ") + comment)) << text.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("  -- column ") + comment)) << text.toStdString();
    }
    // The foreign keys point at their parents.
    const auto parents = HexRows(database.Execute(QStringLiteral(
        "SELECT hex(m.name || '>' || f.\"table\" || '.' || f.\"to\" || '@' || f.on_delete) FROM "
        "sqlite_master m, pragma_foreign_key_list(m.name) f WHERE m.type = 'table';")));
    QStringList expected;
    for (qsizetype i = 1; i < kHostile.size(); ++i)
        expected << QStringLiteral("T %1>T %2.C %2@CASCADE").arg(kHostile[i], kHostile[i - 1]);
    EXPECT_EQ(parents, As(engine, expected));
}

QStringList KeyNames(const QString& primaryName)
{
    QStringList names = primaryName.isEmpty() ? Prefixed(QStringLiteral("PK ")) : QStringList();
    names << Prefixed(QStringLiteral("AK ")) << Prefixed(QStringLiteral("FK "), 1);
    return names;
}

TEST(HostileNamesScript, PostgreSqlKeepsEveryNameAndComment)
{
    scripttest::ScriptProgram program;
    const QString failed = program.SetUp();
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    testsupport::PostgreSqlServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    const QString hex = QStringLiteral("encode(convert_to(%1, 'UTF8'), 'hex')");
    const QString tables =
        QStringLiteral(" FROM pg_class c WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'r'");
    Engine engine{"PG92",
                  "PostgreSQL",
                  QStringLiteral("\r\n"),
                  QString(),
                  QStringLiteral("SELECT ") + hex.arg(QStringLiteral("c.relname")) + tables +
                      QLatin1Char(';'),
                  QStringLiteral("SELECT ") + hex.arg(QStringLiteral("c.relname || '|' || a.attname")) +
                      QStringLiteral(
                          " FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid WHERE c.relnamespace = "
                          "'public'::regnamespace AND c.relkind = 'r' AND a.attnum > 0;"),
                  QStringLiteral("SELECT ") + hex.arg(QStringLiteral("conname")) +
                      QStringLiteral(" FROM pg_constraint WHERE connamespace = 'public'::regnamespace;"),
                  QStringLiteral("SELECT ") + hex.arg(QStringLiteral("indexname")) +
                      QStringLiteral(" FROM pg_indexes WHERE schemaname = 'public';"),
                  QStringLiteral("SELECT ") + hex.arg(QStringLiteral("obj_description(c.oid, 'pg_class')")) +
                      tables + QStringLiteral(" AND c.relname <> 'sentinel';"),
                  QStringLiteral("SELECT ") + hex.arg(QStringLiteral("col_description(c.oid, a.attnum)")) +
                      QStringLiteral(
                          " FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid WHERE c.relnamespace = "
                          "'public'::regnamespace AND col_description(c.oid, a.attnum) IS NOT NULL;"),
                  QStringLiteral("SELECT count(*) FROM sentinel;")};
    const QString views =
        QStringLiteral(" FROM pg_class c WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'v'");
    engine.Views = QStringLiteral("SELECT ") + hex.arg(QStringLiteral("c.relname")) + views + QLatin1Char(';');
    engine.ViewColumns = QStringLiteral("SELECT ") + hex.arg(QStringLiteral("c.relname || '|' || a.attname")) +
                         QStringLiteral(" FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid WHERE "
                                        "c.relnamespace = 'public'::regnamespace AND c.relkind = 'v' AND "
                                        "a.attnum > 0;");
    engine.ViewComments =
        QStringLiteral("SELECT ") + hex.arg(QStringLiteral("obj_description(c.oid, 'pg_class')")) + views + QLatin1Char(';');
    engine.Grants = QStringLiteral("SELECT ") + hex.arg(QStringLiteral("grantee || '|' || table_name")) +
                    QStringLiteral(" FROM information_schema.table_privileges WHERE grantee LIKE 'U %';");
    const QString script = GenerateHostile(program, engine);
    ASSERT_FALSE(script.isEmpty());
    QStringList indexes = Prefixed(QStringLiteral("PK "));
    indexes << Prefixed(QStringLiteral("AK ")) << Prefixed(QStringLiteral("IX "));
    CheckEngine(server, engine, script, KeyNames(QString()), indexes);
    const auto comments = HexRows(server.Execute(
        QStringLiteral("SELECT ") + hex.arg(QStringLiteral("obj_description(oid, 'pg_constraint')")) +
        QStringLiteral(" FROM pg_constraint WHERE obj_description(oid, 'pg_constraint') IS NOT NULL;")));
    EXPECT_EQ(comments, Sorted(Prefixed(QStringLiteral("relationship "), 1)));
    // The views' triggers, with their comments.
    const QString viewTriggers = QStringLiteral(" FROM pg_trigger WHERE NOT tgisinternal AND tgrelid IN (SELECT oid FROM "
                                                "pg_class WHERE relkind = 'v');");
    EXPECT_EQ(HexRows(server.Execute(QStringLiteral("SELECT ") + hex.arg(QStringLiteral("tgname")) + viewTriggers)),
              Sorted(Prefixed(QStringLiteral("VT "))));
    EXPECT_EQ(HexRows(server.Execute(QStringLiteral("SELECT ") +
                                     hex.arg(QStringLiteral("obj_description(oid, 'pg_trigger')")) + viewTriggers)),
              Sorted(Prefixed(QStringLiteral("view trigger "))));
    // Sequences of the same texts, with the texts in their comments.
    const QString sequences = QStringLiteral(" FROM pg_class c WHERE c.relnamespace = 'public'::regnamespace AND "
                                             "c.relkind = 'S';");
    EXPECT_EQ(HexRows(server.Execute(QStringLiteral("SELECT ") + hex.arg(QStringLiteral("c.relname")) + sequences)),
              Sorted(Prefixed(QStringLiteral("S "))));
    EXPECT_EQ(HexRows(server.Execute(QStringLiteral("SELECT ") +
                                     hex.arg(QStringLiteral("obj_description(c.oid, 'pg_class')")) + sequences)),
              Sorted(Prefixed(QStringLiteral("sequence "))));
}

TEST(HostileNamesScript, MariaDbKeepsEveryNameAndComment)
{
    scripttest::ScriptProgram program;
    const QString failed = program.SetUp();
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    testsupport::MariaDbServer server;
    // Users live in the system tables.
    server.SystemTables = true;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    const QString schema = QStringLiteral(" WHERE TABLE_SCHEMA = 'hostile'");
    const QString baseTables = QStringLiteral(" AND TABLE_NAME NOT IN (SELECT TABLE_NAME FROM "
                                              "information_schema.VIEWS WHERE TABLE_SCHEMA = 'hostile')");
    Engine engine{
        "MY55",
        "MySQL",
        QStringLiteral("\n"),
        QStringLiteral("CREATE DATABASE IF NOT EXISTS hostile;\nUSE hostile;\n"),
        QStringLiteral("SELECT HEX(TABLE_NAME) FROM information_schema.TABLES") + schema + baseTables +
            QLatin1Char(';'),
        QStringLiteral("SELECT HEX(CONCAT(TABLE_NAME, '|', COLUMN_NAME)) FROM information_schema.COLUMNS") +
            schema + baseTables + QLatin1Char(';'),
        QStringLiteral("SELECT HEX(CONSTRAINT_NAME) FROM information_schema.TABLE_CONSTRAINTS") + schema +
            QStringLiteral(" AND CONSTRAINT_TYPE <> 'PRIMARY KEY';"),
        QStringLiteral("SELECT DISTINCT HEX(INDEX_NAME) FROM information_schema.STATISTICS") + schema +
            QStringLiteral(" AND INDEX_NAME <> 'PRIMARY' AND INDEX_NAME NOT LIKE 'FK %';"),
        QStringLiteral("SELECT HEX(TABLE_COMMENT) FROM information_schema.TABLES") + schema + baseTables +
            QStringLiteral(" AND TABLE_NAME <> 'sentinel';"),
        QStringLiteral("SELECT HEX(COLUMN_COMMENT) FROM information_schema.COLUMNS") + schema + baseTables +
            QStringLiteral(" AND COLUMN_COMMENT <> '';"),
        QStringLiteral("SELECT count(*) FROM sentinel;")};
    engine.Views = QStringLiteral("SELECT HEX(TABLE_NAME) FROM information_schema.VIEWS") + schema + QLatin1Char(';');
    engine.Grants = QStringLiteral("SELECT HEX(CONCAT(User, '|', Table_name)) FROM mysql.tables_priv WHERE Db = "
                                   "'hostile';");
    // 5.x knows no DROP USER IF EXISTS: the drop pass needs the users.
    for (const QString& text : kHostile)
        engine.Before += QStringLiteral("CREATE USER IF NOT EXISTS 'U %1'@'%';\n")
                             .arg(QString(text).replace(QLatin1Char('\''), QStringLiteral("''")));
    engine.ViewColumns = QStringLiteral("SELECT HEX(CONCAT(TABLE_NAME, '|', COLUMN_NAME)) FROM "
                                        "information_schema.COLUMNS") +
                         schema +
                         QStringLiteral(" AND TABLE_NAME IN (SELECT TABLE_NAME FROM information_schema.VIEWS") +
                         schema + QStringLiteral(");");
    const QString script = GenerateHostile(program, engine);
    ASSERT_FALSE(script.isEmpty());
    QStringList indexes = Prefixed(QStringLiteral("AK "));
    indexes << Prefixed(QStringLiteral("IX "));
    CheckEngine(server, engine, script, KeyNames(QStringLiteral("PRIMARY")), indexes);
    // Views take no triggers here: each is left out on comment lines, its name and all.
    for (const QString& text : kHostile)
        EXPECT_TRUE(script.contains(QStringLiteral("-- The trigger VT %1 of the view V %1 is left out")
                                        .arg(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\r\n-- ")))))
            << text.toStdString();
}

} // namespace
