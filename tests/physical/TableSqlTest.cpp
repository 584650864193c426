// Tables, keys and relationships as real engines see them: CREATE TABLE statements whose PRIMARY
// KEY, UNIQUE and FOREIGN KEY clauses are taken from the model are accepted by PostgreSQL and by
// SQLite with foreign keys on, and both list the column pairs the relationships migrated.

#include "TableFixture.h"

#include "tests/support/DatabaseServers.h"

#include <QStringList>

#include <algorithm>

using namespace phystest;

namespace {

QStringList SortedTrimmedLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& line : lines)
        line = line.trimmed();
    std::sort(lines.begin(), lines.end());
    return lines;
}

class TableSqlTest : public PhysicalTest {
protected:
    // P (ID, NO, NAME): primary key (ID, NO), alternate key AK_NAME (NAME), a self-relationship;
    // C (POS) identifying child of P; D (X) non-identifying child of C; E (Y) child of P through
    // the alternate key.
    void MakeFixture()
    {
        Model = NewModel();
        const auto p = NewTable(Model.get(), QStringLiteral("P"),
                                {QStringLiteral("ID"), QStringLiteral("NO"), QStringLiteral("NAME")});
        const auto c = NewTable(Model.get(), QStringLiteral("C"), {QStringLiteral("POS")});
        const auto d = NewTable(Model.get(), QStringLiteral("D"), {QStringLiteral("X")});
        const auto e = NewTable(Model.get(), QStringLiteral("E"), {QStringLiteral("Y")});
        AddKeyColumns(PrimaryKeyOf(p.get()).get(), {QStringLiteral("ID"), QStringLiteral("NO")});
        AddKeyColumns(PrimaryKeyOf(c.get()).get(), {QStringLiteral("POS")});
        AddKeyColumns(PrimaryKeyOf(d.get()).get(), {QStringLiteral("X")});
        AddKeyColumns(PrimaryKeyOf(e.get()).get(), {QStringLiteral("Y")});
        const auto alternate = p->CreateNewObject(PERObjectType::KeyConstraint, QStringLiteral("AK_NAME"));
        AddKeyColumns(alternate.get(), {QStringLiteral("NAME")});
        Relate(Model.get(), p.get(), c.get(), true);
        Relate(Model.get(), c.get(), d.get(), false);
        Relate(Model.get(), p.get(), p.get(), false);
        Model->SetPresetKey(alternate.get());
        Relate(Model.get(), p.get(), e.get(), false);
        Model->SetPresetKey(nullptr);
        Tables = {p, c, d, e};
    }

    QString Script()
    {
        QString sql;
        for (const auto& table : Tables)
            sql += CreateTable(table.get());
        return sql;
    }

    com::Ptr<TPERModel> Model;
    std::vector<com::Ptr<IPEREntity>> Tables;
};

} // namespace

TEST_F(TableSqlTest, TheFixtureHasEveryKindOfRelationship)
{
    MakeFixture();
    EXPECT_EQ(ModelPairs(Model.get()),
              (QStringList{"C.ID>P.ID", "C.NO>P.NO", "D.ID>C.ID", "D.NO>C.NO", "D.POS>C.POS", "E.NAME>P.NAME",
                           "P.Parent_ID>P.ID", "P.Parent_NO>P.NO"}));
    EXPECT_EQ(PrimaryKeyColumns(Tables[1].get()), (QStringList{"POS", "ID", "NO"}));
    EXPECT_TRUE(PrimaryKeyColumns(Tables[2].get()) == QStringList{"X"});
}

TEST_F(TableSqlTest, PostgreSqlAndSQLiteAcceptTheTablesAndListTheSamePairs)
{
    MakeFixture();
    const QString script = Script();
    const QStringList expected = ModelPairs(Model.get());

    testsupport::PostgreSqlServer postgres;
    ASSERT_TRUE(postgres.Start()) << postgres.Error().toStdString();
    const auto created = postgres.Execute(script + QStringLiteral("SELECT 1;"));
    ASSERT_TRUE(created.Ok) << created.Output.toStdString() << "\n" << script.toStdString();
    const auto listed = postgres.Execute(
        QStringLiteral("SELECT ct.relname || '.' || a.attname || '>' || pt.relname || '.' || pa.attname "
                       "FROM pg_constraint c CROSS JOIN LATERAL unnest(c.conkey, c.confkey) AS k(col, pcol) "
                       "JOIN pg_class ct ON ct.oid = c.conrelid JOIN pg_class pt ON pt.oid = c.confrelid "
                       "JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = k.col "
                       "JOIN pg_attribute pa ON pa.attrelid = c.confrelid AND pa.attnum = k.pcol "
                       "WHERE c.contype = 'f';"));
    ASSERT_TRUE(listed.Ok) << listed.Output.toStdString();
    EXPECT_EQ(SortedTrimmedLines(listed.Output), expected);
    const auto unique = postgres.Execute(QStringLiteral(
        "SELECT t.relname || ':' || c.contype::text || ':' || array_length(c.conkey, 1) FROM pg_constraint c "
        "JOIN pg_class t ON t.oid = c.conrelid WHERE c.contype IN ('p', 'u') AND t.relnamespace = "
        "'public'::regnamespace;"));
    ASSERT_TRUE(unique.Ok) << unique.Output.toStdString();
    EXPECT_EQ(SortedTrimmedLines(unique.Output), (QStringList{"C:p:3", "D:p:1", "E:p:1", "P:p:2", "P:u:1"}));

    QTemporaryDir folder;
    testsupport::SqliteDatabase sqlite(folder.path() + QStringLiteral("/tables.db"));
    const auto accepted = sqlite.Execute(QStringLiteral("PRAGMA foreign_keys = ON;\n") + script +
                                         QStringLiteral("PRAGMA foreign_key_check;"));
    ASSERT_TRUE(accepted.Ok) << accepted.Output.toStdString();
    QString pairs;
    for (const char* table : {"P", "C", "D", "E"}) {
        const auto rows =
            sqlite.Execute(QStringLiteral("SELECT '%1.' || \"from\" || '>' || \"table\" || '.' || "
                                          "\"to\" FROM pragma_foreign_key_list('%1');")
                               .arg(QLatin1String(table)));
        ASSERT_TRUE(rows.Ok) << rows.Output.toStdString();
        pairs += rows.Output + QLatin1Char('\n');
    }
    EXPECT_EQ(SortedTrimmedLines(pairs), expected);
    // The engine enforces them: a child row without its parent is refused.
    EXPECT_FALSE(
        sqlite.Execute(QStringLiteral("PRAGMA foreign_keys = ON; INSERT INTO \"E\" VALUES (1, 5);")).Ok);
}
