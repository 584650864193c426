// What physical objects write into SQL, checked by real engines: quoted and qualified names, and the
// data-type texts of the platform's data types.

#include "PhysicalFixture.h"

#include "physical/CodeGenerator.h"
#include "platform/rtl/Exception.h"
#include "scripting/QuilAOVariant.h"
#include "tests/support/DatabaseServers.h"

#include <QStringList>

#include <algorithm>
#include <memory>

using namespace phystest;

namespace {

// The engines, started once for the suite.
struct Engines {
    QTemporaryDir Folder;
    std::unique_ptr<testsupport::SqliteDatabase> Sqlite;
    std::unique_ptr<testsupport::SqliteDatabase> SqliteZero;
    testsupport::PostgreSqlServer PostgreSql;
    testsupport::MariaDbServer MariaDb;
};

Engines* g_engines = nullptr;

// A text as an SQL string literal (for the catalogue queries of the test).
QString Literal(const QString& text)
{
    QString inner = text;
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QStringList SortedLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Sets the definition's quotation marks for one test and puts the old ones back.
class QuotationMarks {
public:
    QuotationMarks(IPERDatabaseDef* definition, const QString& left, const QString& right)
        : FDefinition(definition), FLeft(definition->GetLeftQuotation()),
          FRight(definition->GetRightQuotation())
    {
        definition->SetLeftQuotation(left);
        definition->SetRightQuotation(right);
    }
    ~QuotationMarks()
    {
        FDefinition->SetLeftQuotation(FLeft);
        FDefinition->SetRightQuotation(FRight);
    }

private:
    IPERDatabaseDef* FDefinition;
    QString FLeft;
    QString FRight;
};

class PhysicalSqlTest : public PhysicalTest {
protected:
    static void SetUpTestSuite()
    {
        g_engines = new Engines;
        g_engines->Sqlite = std::make_unique<testsupport::SqliteDatabase>(g_engines->Folder.path() +
                                                                          QStringLiteral("/test.db"));
        g_engines->SqliteZero = std::make_unique<testsupport::SqliteDatabase>(g_engines->Folder.path() +
                                                                              QStringLiteral("/zero.db"));
    }
    static void TearDownTestSuite()
    {
        delete g_engines;
        g_engines = nullptr;
    }

    static testsupport::PostgreSqlServer& PostgreSql()
    {
        static bool started = false;
        if (!started) {
            started = true;
            EXPECT_TRUE(g_engines->PostgreSql.Start()) << g_engines->PostgreSql.Error().toStdString();
        }
        return g_engines->PostgreSql;
    }
    static testsupport::MariaDbServer& MariaDb()
    {
        static bool started = false;
        if (!started) {
            started = true;
            EXPECT_TRUE(g_engines->MariaDb.Start()) << g_engines->MariaDb.Error().toStdString();
        }
        return g_engines->MariaDb;
    }

    // A quoting physical code generator of the model.
    static TPERCodeGenerator* QuotingGenerator(TPERModel* model)
    {
        auto* generator = dynamic_cast<TPERCodeGenerator*>(model->CreateGeneratorSQL()->AsObject());
        generator->UseQuotations = true;
        return generator;
    }

    // A sequence of the test platform in the schema; its name is qualified by the schema.
    static com::Ptr<IQuilBase> SequenceIn(TPERModel* model, IQuilBase* schema, const QString& name)
    {
        const auto sequence = model->CreateNewObject(51000, name);
        com::Query<IQuilAO>(sequence)->SetPropertyValueByName(
            QStringLiteral("Schema"), QuilAODispatchValue(com::Query<IDispatch>(schema).get()));
        return sequence;
    }
};

// Names that end a quoted identifier early when the closing mark is not doubled, and one that
// would run a second statement.
const QStringList kAwkwardNames = {
    QStringLiteral("plain"),
    QStringLiteral("two words"),
    QStringLiteral("dou\"ble"),
    QStringLiteral("back`tick"),
    QStringLiteral("x\"; DROP TABLE victim; --"),
    QStringLiteral("x`; DROP TABLE victim; --"),
};

} // namespace

TEST_F(PhysicalSqlTest, QuotedFullNamesNameTheObjectOnEveryEngine)
{
    struct Case {
        testsupport::SqlEngine* Engine;
        std::int32_t FullNameMode;
        QString Left, Right;
        QString SchemaName;
        // Statements that make the schema (and choose it), and the catalogue query of its tables.
        QString MakeSchema;
        QString Catalogue;
        QString Victim;
    };
    const QString pgSchema = QStringLiteral("sa\"les");
    const QString mariaSchema = QStringLiteral("sa`les");
    const auto TablesOf = [](const QString& schema) {
        return QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = %1 AND "
                              "table_name <> 'victim';")
            .arg(Literal(schema));
    };
    const QString sqliteTables =
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'victim';");
    // Mode 2 qualifies by the schema; mode 0 names the table alone, in the schema the session uses.
    const Case cases[] = {
        {g_engines->Sqlite.get(), 2, QStringLiteral("\""), QStringLiteral("\""), QStringLiteral("main"),
         QString(), sqliteTables, QStringLiteral("victim")},
        {g_engines->SqliteZero.get(), 0, QStringLiteral("\""), QStringLiteral("\""), QStringLiteral("main"),
         QString(), sqliteTables, QStringLiteral("victim")},
        {&PostgreSql(), 2, QStringLiteral("\""), QStringLiteral("\""), pgSchema,
         QStringLiteral("CREATE SCHEMA \"sa\"\"les\";"), TablesOf(pgSchema), QStringLiteral("victim")},
        {&PostgreSql(), 0, QStringLiteral("\""), QStringLiteral("\""), QStringLiteral("zero"),
         QStringLiteral("CREATE SCHEMA zero; SET search_path TO zero;"), TablesOf(QStringLiteral("zero")),
         QStringLiteral("zero.victim")},
        {&MariaDb(), 2, QStringLiteral("`"), QStringLiteral("`"), mariaSchema,
         QStringLiteral("CREATE DATABASE `sa``les`; USE `sa``les`;"), TablesOf(mariaSchema),
         QStringLiteral("`sa``les`.victim")},
        {&MariaDb(), 0, QStringLiteral("`"), QStringLiteral("`"), QStringLiteral("zero"),
         QStringLiteral("CREATE DATABASE zero; USE zero;"), TablesOf(QStringLiteral("zero")),
         QStringLiteral("zero.victim")},
    };
    const std::int32_t mode = Definition()->GetFullNameMode();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Engine->Name().toStdString() + " mode " + std::to_string(c.FullNameMode));
        const QuotationMarks marks(Definition(), c.Left, c.Right);
        Definition()->SetFullNameMode(c.FullNameMode);
        const auto model = NewModel();
        auto* generator = QuotingGenerator(model.get());
        const auto schema = model->CreateNewObject(PERObjectType::Schema, c.SchemaName);
        QString sql = c.MakeSchema + QStringLiteral("CREATE TABLE victim (c integer);");
        for (const QString& name : kAwkwardNames) {
            const auto sequence = SequenceIn(model.get(), schema.get(), name);
            const QString fullName = com::Query<IPERQuotedNameSupport>(sequence)->GetQuotedFullNameFor(
                static_cast<IQuilBase*>(generator));
            EXPECT_EQ(fullName.contains(QLatin1Char('.')), c.FullNameMode == 2) << fullName.toStdString();
            sql += QStringLiteral("CREATE TABLE %1 (c integer);").arg(fullName);
        }
        Definition()->SetFullNameMode(mode);
        const auto made = c.Engine->Execute(sql);
        ASSERT_TRUE(made.Ok) << made.Output.toStdString() << "\n" << sql.toStdString();
        const auto tables = c.Engine->Execute(c.Catalogue);
        ASSERT_TRUE(tables.Ok) << tables.Output.toStdString();
        QStringList expected = kAwkwardNames;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(SortedLines(tables.Output), expected);
        const auto victim = c.Engine->Execute(QStringLiteral("SELECT count(*) FROM %1;").arg(c.Victim));
        EXPECT_TRUE(victim.Ok) << victim.Output.toStdString();
    }
}

TEST_F(PhysicalSqlTest, QualifiedNamesFollowTheGeneratorAndTheFullNameMode)
{
    const auto model = NewModel();
    auto* generator = QuotingGenerator(model.get());
    IQuilBase* asGenerator = generator;
    const auto schema = model->CreateNewObject(PERObjectType::Schema, QStringLiteral("Sales"));
    const auto sequence = SequenceIn(model.get(), schema.get(), QStringLiteral("Counter"));
    const auto names = com::Query<IPERQuotedNameSupport>(sequence);
    const auto loose = model->CreateNewObject(51000, QStringLiteral("Loose"));
    const auto looseNames = com::Query<IPERQuotedNameSupport>(loose);

    EXPECT_EQ(names->GetQuotedFullNameFor(asGenerator).toStdString(), "\"Sales\".\"Counter\"");
    EXPECT_EQ(names->GetQuotedNameFor(asGenerator).toStdString(), "\"Counter\"");
    EXPECT_EQ(names->GetQuotedFullNameFor(nullptr).toStdString(), "Sales.Counter");
    EXPECT_EQ(looseNames->GetQuotedFullNameFor(asGenerator).toStdString(), "\"Loose\"");

    generator->UseQualifiedNames = false;
    EXPECT_EQ(names->GetQuotedFullNameFor(asGenerator).toStdString(), "\"Counter\"");
    generator->UseQuotations = false;
    generator->UseQualifiedNames = true;
    EXPECT_EQ(names->GetQuotedFullNameFor(asGenerator).toStdString(), "Sales.Counter");

    // Mode 1 qualifies by the database owner, which a sequence of this platform does not have;
    // mode 0 qualifies by nothing.
    const std::int32_t mode = Definition()->GetFullNameMode();
    for (const std::int32_t other : {0, 1, 4}) {
        Definition()->SetFullNameMode(other);
        EXPECT_EQ(names->GetQuotedFullNameFor(nullptr).toStdString(), "Counter") << other;
    }
    Definition()->SetFullNameMode(mode);
}

TEST_F(PhysicalSqlTest, DataTypeTextsAreTypesOfTheEngines)
{
    const auto model = NewModel();
    const auto column = Create<TTestColumn>(AsBase(model.get()), QByteArray());
    const auto numeric = com::Query<IPERDataTypeCommonParams>(
        model->CreateNewObject(PERObjectType::UserDataType, QStringLiteral("numeric")));
    struct Case {
        int DataType; // index in the definition's data types; -1 the user data type "numeric"
        QString Param1Name, Param2Name; // of the user data type
        QString Param1, Param2;
        std::string Text;
        // The column type each catalogue reports: SQLite, PostgreSQL, MariaDB.
        QString Sqlite, PostgreSql, MariaDb;
    };
    const Case cases[] = {
        {0,
         {},
         {},
         QStringLiteral("50"),
         QString(),
         "varchar(50)",
         QStringLiteral("varchar(50)"),
         QStringLiteral("character varying(50)"),
         QStringLiteral("varchar(50)")},
        {1,
         {},
         {},
         QStringLiteral("10"),
         QStringLiteral("2"),
         "numeric(10,2)",
         QStringLiteral("numeric(10,2)"),
         QStringLiteral("numeric(10,2)"),
         QStringLiteral("decimal(10,2)")},
        // The marker is found in any letter case.
        {2,
         {},
         {},
         QStringLiteral("4"),
         QString(),
         "char(4)",
         QStringLiteral("char(4)"),
         QStringLiteral("character(4)"),
         QStringLiteral("char(4)")},
        {3,
         {},
         {},
         QString(),
         QString(),
         "integer",
         QStringLiteral("INTEGER"),
         QStringLiteral("integer"),
         QStringLiteral("int(11)")},
        // A user data type takes as many values as it names parameters.
        {-1,
         {},
         {},
         QStringLiteral("12"),
         QStringLiteral("4"),
         "numeric",
         QStringLiteral("numeric"),
         QStringLiteral("numeric"),
         QStringLiteral("decimal(10,0)")},
        {-1,
         QStringLiteral("Precision"),
         {},
         QStringLiteral("12"),
         QStringLiteral("4"),
         "numeric(12)",
         QStringLiteral("numeric(12)"),
         QStringLiteral("numeric(12,0)"),
         QStringLiteral("decimal(12,0)")},
        {-1, QStringLiteral("Precision"), QStringLiteral("Scale"), QStringLiteral("12"), QStringLiteral("4"),
         "numeric(12,4)", QStringLiteral("numeric(12,4)"), QStringLiteral("numeric(12,4)"),
         QStringLiteral("decimal(12,4)")},
    };
    QStringList columns;
    for (const Case& c : cases) {
        auto type = numeric;
        if (c.DataType >= 0)
            type = com::Query<IPERDataTypeCommonParams>(Definition()->GetDataTypes()->Get(c.DataType));
        numeric->SetParam1Name(c.Param1Name);
        numeric->SetParam2Name(c.Param2Name);
        column->Param1 = c.Param1;
        column->Param2 = c.Param2;
        const QString text = type->GetDataTypeAsText(column.get(), 0);
        EXPECT_EQ(text.toStdString(), c.Text);
        columns << QStringLiteral("c%1 %2").arg(columns.size()).arg(text);
    }
    column->ReleaseTree();

    const QString create = QStringLiteral("CREATE TABLE typed (%1);").arg(columns.join(QStringLiteral(", ")));
    struct Engine {
        testsupport::SqlEngine* Sql;
        QString Catalogue;
        QString Case::*Expected;
    };
    const Engine engines[] = {
        {g_engines->Sqlite.get(), QStringLiteral("SELECT type FROM pragma_table_info('typed') ORDER BY cid;"),
         &Case::Sqlite},
        {&PostgreSql(),
         QStringLiteral("SELECT format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = "
                        "'typed'::regclass AND attnum > 0 ORDER BY attnum;"),
         &Case::PostgreSql},
        {&MariaDb(),
         QStringLiteral("CREATE DATABASE IF NOT EXISTS types; USE types; %1 SELECT column_type FROM "
                        "information_schema.columns WHERE table_schema = 'types' AND table_name = 'typed' "
                        "ORDER BY ordinal_position;")
             .arg(create),
         &Case::MariaDb},
    };
    for (const Engine& engine : engines) {
        SCOPED_TRACE(engine.Sql->Name().toStdString());
        // MariaDB needs a database first, so its statements carry the table.
        const QString sql = engine.Catalogue.contains(create) ? engine.Catalogue : create + engine.Catalogue;
        const auto result = engine.Sql->Execute(sql);
        ASSERT_TRUE(result.Ok) << result.Output.toStdString() << "\n" << sql.toStdString();
        QStringList expected;
        for (const Case& c : cases)
            expected << c.*engine.Expected;
        EXPECT_EQ(result.Output.split(QLatin1Char('\n')), expected);
    }
}

TEST_F(PhysicalSqlTest, TheSQLiteUserDataTypesAreSQLiteTypes)
{
    const auto model = NewModel();
    model->CreateUserDataTypesForSQLite();
    const auto column = Create<TTestColumn>(AsBase(model.get()), QByteArray());
    column->Param1 = QStringLiteral("10");
    column->Param2 = QStringLiteral("2");
    const auto types = model->GetUserDataTypes();
    QStringList columns;
    QStringList expected;
    for (int i = 0; i < types->GetCount(); ++i) {
        const QString text =
            com::Query<IPERDataTypeCommonParams>(types->Get(i))->GetDataTypeAsText(column.get(), 0);
        columns << QStringLiteral("c%1 %2").arg(i).arg(text);
        expected << text;
    }
    column->ReleaseTree();
    const auto result =
        g_engines->Sqlite->Execute(QStringLiteral("CREATE TABLE udt_columns (%1); SELECT type FROM "
                                                  "pragma_table_info('udt_columns') ORDER BY cid;")
                                       .arg(columns.join(QStringLiteral(", "))));
    ASSERT_TRUE(result.Ok) << result.Output.toStdString();
    EXPECT_EQ(result.Output.toLower().split(QLatin1Char('\n')), expected);
}
