// The create statements of a model whose names hold quotation marks, apostrophes, semicolons,
// comment marks and non-ASCII letters, run by MariaDB in its Oracle mode (started by the test):
// every statement runs and the catalog gives back exactly the names of the model: tables, columns,
// keys, indexes, foreign keys, sequences, views and check constraints.

#include "tests/sqlgen_oracle/OracleFixture.h"

#include "physical/PERDictionaryIntf.h"
#include "tests/physical/ViewFixture.h"
#include "tests/support/DatabaseServers.h"

using namespace oratest;

namespace {

const QString kTable = QStringLiteral("Ta\"b'le; DROP TABLE x; --*/ ü");
const QString kChild = QStringLiteral("Ch'ild\" /* é");
const QString kColumn = QStringLiteral("Co\"l'; --");
const QString kIndex = QStringLiteral("IX \"idx\"; --*/");
const QString kKey = QStringLiteral("PK'k\"ey");
const QString kSequence = QStringLiteral("Se'q\"; -- ñ");
const QString kView = QStringLiteral("Vi\"ew'; --*/ ø");
const QString kTextView = QStringLiteral("Te'xt \"view\"");
const QString kCheck = QStringLiteral("CK'x\" /*");
const QString kAlias = QStringLiteral("Al\"ias'");

QStringList Sorted(QStringList names)
{
    names.sort();
    return names;
}

TEST_F(OracleTest, MariaDbInOracleModeRunsTheCreateStatementsOfHostileNames)
{
    OracleModel m(QStringLiteral("OR12"));
    const auto parent = m.Table(kTable, {kColumn, "AMOUNT"});
    m.Type(m.Column(parent.get(), kColumn).get(), QStringLiteral("Number(%p1)"), QStringLiteral("10"));
    m.Type(m.Column(parent.get(), QStringLiteral("AMOUNT")).get(), QStringLiteral("Number(%p1,%p2)"),
           QStringLiteral("12"), QStringLiteral("2"));
    com::Query<IPERAttribute>(m.Column(parent.get(), kColumn))->SetNotNull(true);
    Set(m.Column(parent.get(), kColumn).get(), "ConstraintNotNullName", QStringLiteral("NN'x"));
    m.Key(parent.get(), kKey, {kColumn}, true);
    m.Index(parent.get(), kIndex, {"AMOUNT"});
    const auto child = m.Table(kChild, {"WHEN"});
    m.Type(m.Column(child.get(), QStringLiteral("WHEN")).get(), QStringLiteral("Date"));
    m.Relation(parent.get(), child.get(), QStringLiteral("FK'unnamed"));
    m.Custom(51000, kSequence);
    const auto check = parent->CreateNewObject(PERObjectType::CheckConstraintEntity, kCheck);
    com::Query<IPERCheckConstraint>(check)->SetSQL(QStringLiteral("\"AMOUNT\" >= 0"));
    // A view of the parent's columns, one under an alias, and a view of its own text with a check
    // option.
    const auto view = phystest::NewView(m.Model(), kView);
    const auto from = phystest::SelectFrom(m.Model(), view.get(), parent.get());
    from->SetAlias(QStringLiteral("P'\""));
    phystest::AddViewColumn(view.get(), from.get(), m.Column(parent.get(), kColumn).get());
    phystest::AddViewColumn(view.get(), from.get(), m.Column(parent.get(), QStringLiteral("AMOUNT")).get(), kAlias);
    const auto textView = phystest::NewView(m.Model(), kTextView);
    textView->SetSelectInViewsAsText(true);
    textView->SetSQL(QStringLiteral("SELECT \"AMOUNT\" FROM \"Ta\"\"b'le; DROP TABLE x; --*/ ü\" WHERE \"AMOUNT\" > 0"));
    SetFlag(com::Query<IQuilBase>(textView).get(), "IsRestriction", true);
    Set(com::Query<IQuilBase>(textView).get(), "Restriction", QStringLiteral("CO"));
    m.SelectAll(QStringLiteral("Create"));
    m.Generator()->GenerateConstraintNames = false;
    m.Generator()->CreateComments = false;
    const QStringList statements = Statements(m.Generate());
    ASSERT_EQ(statements.size(), 8) << statements.join('\n').toStdString();

    testsupport::MariaDbServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    QString sql = QStringLiteral("SET NAMES utf8mb4;\nCREATE DATABASE shop CHARACTER SET utf8mb4;\nUSE shop;\n"
                                 "SET sql_mode=ORACLE;\n");
    for (const QString& statement : statements)
        sql += statement + QStringLiteral(";\n");
    const auto run = server.Execute(sql);
    ASSERT_TRUE(run.Ok) << run.Output.toStdString() << "\n" << sql.toStdString();

    const auto query = [&server](const QString& select) {
        const auto result =
            server.Execute(QStringLiteral("SET NAMES utf8mb4;\n") + select + QStringLiteral(";"));
        EXPECT_TRUE(result.Ok) << result.Output.toStdString();
        return Sorted(result.Output.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    };
    EXPECT_EQ(query("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA='shop' AND "
                    "TABLE_TYPE='BASE TABLE'"),
              Sorted({kTable, kChild}));
    EXPECT_EQ(query("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA='shop' AND "
                    "TABLE_TYPE='SEQUENCE'"),
              QStringList{kSequence});
    EXPECT_EQ(query("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA='shop' AND "
                    "IS_NULLABLE='NO' AND TABLE_NAME IN (SELECT TABLE_NAME FROM information_schema.TABLES "
                    "WHERE TABLE_SCHEMA='shop' AND TABLE_TYPE='BASE TABLE')"),
              QStringList{kColumn});
    EXPECT_EQ(query("SELECT DISTINCT INDEX_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA='shop' "
                    "AND INDEX_NAME <> 'PRIMARY' AND TABLE_NAME = CONCAT('Ta\"b', CHAR(39), 'le; DROP TABLE x; --*/ ü')"),
              QStringList{kIndex});
    EXPECT_EQ(query("SELECT TABLE_NAME FROM information_schema.VIEWS WHERE TABLE_SCHEMA='shop'"),
              Sorted({kView, kTextView}));
    EXPECT_EQ(query("SELECT CHECK_OPTION FROM information_schema.VIEWS WHERE TABLE_SCHEMA='shop' ORDER BY "
                    "CHECK_OPTION"),
              Sorted({QStringLiteral("CASCADED"), QStringLiteral("NONE")}));
    EXPECT_EQ(query("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA='shop' AND TABLE_NAME IN "
                    "(SELECT TABLE_NAME FROM information_schema.VIEWS WHERE TABLE_SCHEMA='shop' AND CHECK_OPTION='NONE')"),
              Sorted({kColumn, kAlias}));
    EXPECT_EQ(query("SELECT CONSTRAINT_NAME FROM information_schema.CHECK_CONSTRAINTS WHERE CONSTRAINT_SCHEMA='shop'"),
              QStringList{kCheck});
    // The check holds: a negative amount is refused, a positive one taken.
    const auto insert = [&server](const char* values) {
        return server
            .Execute(QStringLiteral("SET NAMES utf8mb4;\nUSE shop;\nSET sql_mode=ORACLE;\n"
                                    "INSERT INTO \"Ta\"\"b'le; DROP TABLE x; --*/ ü\" VALUES ") +
                     QLatin1String(values) + QStringLiteral(";"))
            .Ok;
    };
    EXPECT_FALSE(insert("(1, -1)"));
    EXPECT_TRUE(insert("(2, 5)"));
    // The foreign key refers to the parent's key column.
    EXPECT_EQ(query("SELECT CONCAT(TABLE_NAME, '|', COLUMN_NAME, '|', REFERENCED_TABLE_NAME) FROM "
                    "information_schema.KEY_COLUMN_USAGE WHERE TABLE_SCHEMA='shop' AND REFERENCED_TABLE_NAME IS NOT NULL"),
              QStringList{kChild + '|' + kColumn + '|' + kTable});
}

} // namespace
