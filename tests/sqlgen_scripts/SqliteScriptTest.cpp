// The SQLite script of the shipped package: a rich model generated headless runs twice on sqlite3,
// and the catalog read back through PRAGMA gives the model's tables, columns, keys, foreign keys
// with their actions, indexes, views and the triggers of tables and views; comments stay inside the
// statement that SQLite keeps, and the views and the triggers do what the model says.

#include "tests/sqlgen_scripts/ScriptProgram.h"
#include "tests/support/DatabaseServers.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(SqliteScript, RichModelRunsTwiceAndReadsBack)
{
    scripttest::ScriptProgram program;
    const QString failed = program.SetUp();
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    QString error;
    const QString script =
        program.Script(QStringLiteral("Rich"), QStringLiteral("SL37"), QStringLiteral("SQLite"), error);
    ASSERT_FALSE(script.isEmpty()) << error.toStdString();
    testsupport::SqliteDatabase database(program.PathOf(QStringLiteral("shop.db")));
    for (int run = 0; run < 2; ++run) {
        const auto result = database.Execute(script);
        ASSERT_TRUE(result.Ok) << run << result.Output.toStdString() << script.toStdString();
    }
    struct Case {
        const char* What;
        const char* Query;
        const char* Expected; // nullptr: the statement fails
    };
    const Case cases[] = {
        {"tables: the one that is not generated is missing",
         "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name;", "Customer\nOrderNote\nOrders"},
        {"columns with type (as SQLite spells it), nullability, default and key",
         "SELECT name, type, \"notnull\", ifnull(dflt_value, '-'), pk FROM pragma_table_info('Customer');",
         "Id\tINTEGER\t1\t-\t1\nName\tTEXT\t1\t'Nobody'\t0\nEmail\tTEXT\t0\t-\t0\nScore\tINTEGER\t0\t0\t0"},
        {"the migrated column", "SELECT name, type, \"notnull\", pk FROM pragma_table_info('Orders');",
         "No\tINTEGER\t1\t1\nPlaced\tNumeric\t0\t0\nTotal\tREAL\t0\t0\nId\tINTEGER\t0\t0"},
        {"foreign key with its actions",
         "SELECT \"table\", \"from\", \"to\", on_update, on_delete FROM pragma_foreign_key_list('Orders');",
         "Customer\tId\tId\tRESTRICT\tCASCADE"},
        {"a relationship not selected itself but with a generated child",
         "SELECT \"table\", \"from\", \"to\", on_update, on_delete FROM "
         "pragma_foreign_key_list('OrderNote');",
         "Orders\tNo\tNo\tNO ACTION\tSET NULL"},
        {"indexes and the alternate key",
         "SELECT name, \"unique\", origin FROM pragma_index_list('Customer') ORDER BY name;",
         "IX_Customer_Name\t0\tc\nUX_Customer_Score\t1\tc\nsqlite_autoindex_Customer_1\t1\tu"},
        {"index columns in order with their direction",
         "SELECT name, \"desc\" FROM pragma_index_xinfo('UX_Customer_Score') WHERE key = 1;",
         "Score\t1\nName\t0"},
        {"the check holds", "INSERT INTO Customer (Id, Name, Score) VALUES (1, 'x', -1);", nullptr},
        {"comments with apostrophes stay whole inside the statement",
         "SELECT instr(sql, '  -- Who buys; it''s ''quoted''') > 0, instr(sql, '  -- The customer''s name') "
         "> 0 "
         "FROM sqlite_master WHERE name = 'Customer';",
         "1\t1"},
        {"views, the one over another view and the one written whole among them",
         "SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY name;",
         "CustomerView\nNamedCustomers\nOrderTotals\nWhole"},
        {"view columns under their aliases", "SELECT name FROM pragma_table_info('CustomerView');",
         "Customer Id\nName\nNext Score"},
        {"the triggers on their table and view",
         "SELECT name, tbl_name FROM sqlite_master WHERE type = 'trigger' ORDER BY name;",
         "CustomerView_Insert\tCustomerView\nOrders_Stamp\tOrders"},
        {"the views select what their parts say: aliases, expression, WHERE and ORDER BY",
         "INSERT INTO Customer (Id, Name, Score) VALUES (1, 'Ann', 2), (2, 'Bob', 5), (3, 'x', 1);\n"
         "INSERT INTO Orders (No, Id) VALUES (10, 1), (11, 1), (12, 2);\nSELECT * FROM CustomerView;",
         "3\tx\t2\n2\tBob\t6\n1\tAnn\t3"},
        {"the qualified column of two sources, grouped", "SELECT * FROM OrderTotals ORDER BY 1;",
         "1\tAnn\t2\n2\tBob\t1"},
        {"the view over a view", "SELECT * FROM NamedCustomers ORDER BY 1;", "1\n2"},
        {"the trigger ran", "SELECT count(*) FROM Orders WHERE Total = 0;", "3"},
        {"the view takes an insert through its trigger",
         "INSERT INTO CustomerView VALUES (7, 'Eve', 4);\nSELECT Name, Score FROM Customer WHERE Id = 7;", "Eve\t3"},
    };
    for (const Case& c : cases) {
        const auto result = database.Execute(QString::fromUtf8(c.Query));
        if (!c.Expected) {
            EXPECT_FALSE(result.Ok) << c.What;
            continue;
        }
        EXPECT_TRUE(result.Ok) << c.What << result.Output.toStdString();
        EXPECT_EQ(result.Output.toStdString(), c.Expected) << c.What;
    }
}

// The choices of the generator's selection decide the passes: tables only dropped, views only
// created.
TEST(SqliteScript, SelectionChoicesDecideTheDropAndCreatePasses)
{
    scripttest::ScriptProgram program;
    const QString failed = program.SetUp();
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    QString error;
    const QString script =
        program.Script(QStringLiteral("Chosen"), QStringLiteral("SL37"), QStringLiteral("SQLite"), error);
    ASSERT_FALSE(script.isEmpty()) << error.toStdString();
    EXPECT_TRUE(script.contains(QStringLiteral("DROP TABLE IF EXISTS \"Customer\";"))) << script.toStdString();
    EXPECT_FALSE(script.contains(QStringLiteral("CREATE TABLE"))) << script.toStdString();
    EXPECT_TRUE(script.contains(QStringLiteral("CREATE VIEW \"CustomerView\""))) << script.toStdString();
    EXPECT_FALSE(script.contains(QStringLiteral("DROP VIEW"))) << script.toStdString();
}

} // namespace
