// The MySQL script of the shipped package on a MariaDB server the test starts: the rich model of
// every version generated headless runs twice, and information_schema gives back the model's
// tables, columns, keys, foreign keys with their actions, indexes, comments, views, routines and
// triggers; the routines, written between DELIMITER lines, and the views do what the model says.

#include "tests/sqlgen_scripts/ScriptProgram.h"
#include "tests/support/DatabaseServers.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(MariaDbScript, RichModelOfEveryVersionRunsTwiceAndReadsBack)
{
    scripttest::ScriptProgram program;
    const QString failed = program.SetUp();
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    testsupport::MariaDbServer server;
    // Stored routines live in the system tables.
    server.SystemTables = true;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    QString newest;
    for (const QString& version : {QStringLiteral("MY50"), QStringLiteral("MY51"), QStringLiteral("MY55")}) {
        QString error;
        const QString script =
            program.Script(QStringLiteral("Rich"), version, QStringLiteral("MySQL"), error);
        ASSERT_FALSE(script.isEmpty()) << version.toStdString() << error.toStdString();
        newest = script;
        const QString use =
            QStringLiteral("CREATE DATABASE IF NOT EXISTS %1;\nUSE %1;\n").arg(version.toLower());
        // 5.x knows no DROP USER IF EXISTS: the drop pass needs the user.
        const auto made =
            server.Execute(QStringLiteral("CREATE USER IF NOT EXISTS 'Ann_%1'@'%';").arg(version));
        ASSERT_TRUE(made.Ok) << made.Output.toStdString();
        EXPECT_FALSE(script.contains(QStringLiteral("Secret-4711"))) << "the user's password";
        for (int run = 0; run < 2; ++run) {
            const auto result = server.Execute(use + script);
            ASSERT_TRUE(result.Ok) << version.toStdString() << " run " << run << "\n"
                                   << result.Output.toStdString() << script.toStdString();
        }
    }
    EXPECT_TRUE(newest.contains(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0;")));
    // Views take no triggers here: the script says the view's trigger is left out.
    EXPECT_TRUE(newest.contains(QStringLiteral(
        "-- The trigger CustomerView_Insert of the view CustomerView is left out: MySQL has no triggers on views.")))
        << newest.toStdString();

    struct Case {
        const char* What;
        const char* Query;
        const char* Expected;
    };
    const Case cases[] = {
        // The client's output is trimmed: the empty last field goes.
        {"tables with their comments, without the one not generated",
         "SELECT TABLE_NAME, TABLE_COMMENT FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1' AND "
         "TABLE_TYPE = 'BASE TABLE' ORDER BY 1;",
         "Customer\tWho buys; it's 'quoted'\nOrderNote\t\nOrders"},
        {"columns with type, nullability, default and comment",
         "SELECT TABLE_NAME, COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, COLUMN_DEFAULT, COLUMN_COMMENT FROM "
         "information_schema.COLUMNS WHERE TABLE_SCHEMA = '%1' AND TABLE_NAME IN (SELECT TABLE_NAME FROM "
         "information_schema.TABLES WHERE TABLE_SCHEMA = '%1' AND TABLE_TYPE = 'BASE TABLE') ORDER BY TABLE_NAME, "
         "ORDINAL_POSITION;",
         "Customer\tId\tint(11)\tNO\tNULL\t\n"
         "Customer\tName\tvarchar(50)\tNO\t'Nobody'\tThe customer's name\n"
         "Customer\tEmail\tvarchar(50)\tYES\tNULL\t\n"
         "Customer\tScore\tint(11)\tYES\t0\t\n"
         "OrderNote\tNoteId\tint(11)\tNO\tNULL\t\n"
         "OrderNote\tBody\tvarchar(50)\tYES\tNULL\t\n"
         "OrderNote\tNo\tint(11)\tYES\tNULL\t\n"
         "Orders\tNo\tint(11)\tNO\tNULL\t\n"
         "Orders\tPlaced\tdate\tYES\tNULL\t\n"
         "Orders\tTotal\tdecimal(10,2)\tYES\tNULL\t\n"
         "Orders\tId\tint(11)\tYES\tNULL"},
        {"keys and indexes with their columns and directions",
         "SELECT TABLE_NAME, INDEX_NAME, NON_UNIQUE, SEQ_IN_INDEX, COLUMN_NAME, COLLATION FROM "
         "information_schema.STATISTICS WHERE TABLE_SCHEMA = '%1' AND TABLE_NAME = 'Customer' ORDER BY 1, 2, "
         "4;",
         "Customer\tAK_Customer_Email\t0\t1\tEmail\tA\n"
         "Customer\tIX_Customer_Name\t1\t1\tName\tA\n"
         "Customer\tPRIMARY\t0\t1\tId\tA\n"
         "Customer\tUX_Customer_Score\t0\t1\tScore\tD\n"
         "Customer\tUX_Customer_Score\t0\t2\tName\tA"},
        // The server reports an explicit RESTRICT as NO ACTION and a missing clause as RESTRICT (the same
        // action to InnoDB).
        {"foreign keys with their actions; the one not selected but with a generated child is there",
         "SELECT CONSTRAINT_NAME, TABLE_NAME, REFERENCED_TABLE_NAME, UPDATE_RULE, DELETE_RULE FROM "
         "information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = '%1' ORDER BY 1;",
         "FK_OrderNote_Orders\tOrderNote\tOrders\tRESTRICT\tSET NULL\n"
         "FK_Orders_Customer\tOrders\tCustomer\tNO ACTION\tCASCADE"},
        {"foreign key columns",
         "SELECT CONSTRAINT_NAME, COLUMN_NAME, REFERENCED_COLUMN_NAME FROM "
         "information_schema.KEY_COLUMN_USAGE "
         "WHERE TABLE_SCHEMA = '%1' AND REFERENCED_COLUMN_NAME IS NOT NULL ORDER BY 1;",
         "FK_OrderNote_Orders\tNo\tNo\nFK_Orders_Customer\tId\tId"},
        {"the check",
         "SELECT TABLE_NAME, CHECK_CLAUSE FROM information_schema.CHECK_CONSTRAINTS WHERE "
         "CONSTRAINT_SCHEMA = '%1';",
         "Customer\t`Score` >= 0"},
        {"views, the one over another view and the one written whole among them",
         "SELECT TABLE_NAME FROM information_schema.VIEWS WHERE TABLE_SCHEMA = '%1' ORDER BY 1;",
         "CustomerView\nNamedCustomers\nOrderTotals\nWhole"},
        {"view columns under their aliases",
         "SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '%1' AND TABLE_NAME = "
         "'CustomerView' ORDER BY ORDINAL_POSITION;",
         "Customer Id\nName\nNext Score"},
        {"the procedure and the function",
         "SELECT ROUTINE_TYPE, ROUTINE_NAME FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = '%1' "
         "ORDER BY 2;",
         "FUNCTION\tCustomerCount\nPROCEDURE\tResetScores\nPROCEDURE\tTouch"},
        {"the trigger on its table",
         "SELECT TRIGGER_NAME, EVENT_OBJECT_TABLE, ACTION_TIMING, EVENT_MANIPULATION FROM "
         "information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = '%1';",
         "Orders_Stamp\tOrders\tBEFORE\tINSERT"},
        {"the views, the function, the procedure and the trigger do what the model says",
         "USE %1;\nINSERT INTO Customer (Id, Name, Score) VALUES (1, 'Ann', 2), (2, 'Bob', 5), (3, 'x', 1);\n"
         "INSERT INTO Orders (No, Id) VALUES (10, 1), (11, 1), (12, 2);\nCALL ResetScores();\n"
         "SELECT (SELECT GROUP_CONCAT(CONCAT_WS(':', `Customer Id`, `Next Score`) ORDER BY `Name` DESC) FROM "
         "CustomerView), (SELECT GROUP_CONCAT(CONCAT_WS(':', Id, Orders) ORDER BY Id) FROM OrderTotals), "
         "(SELECT GROUP_CONCAT(`Customer Id` ORDER BY 1) FROM NamedCustomers), CustomerCount(0), @mark, "
         "(SELECT SUM(Total) FROM Orders WHERE Total = 0 GROUP BY Total), (SELECT One FROM Whole);",
         "3:1,2:1,1:1\t1:2,2:1\t1,2\t3\t$$\t0.00\t1"},
        // Users belong to the server: the fixture's carry the version, which the queries take off.
        // 5.x has no roles: the group and what is granted to it are not written.
        {"the user's grants on tables and views, the one with the grant option",
         "SELECT REPLACE(GRANTEE, UPPER('_%1'), ''), TABLE_NAME, PRIVILEGE_TYPE, IS_GRANTABLE FROM "
         "information_schema.TABLE_PRIVILEGES WHERE TABLE_SCHEMA = '%1' ORDER BY 1, 2, 3;",
         "'Ann'@'%'\tCustomer\tUPDATE\tNO\n'Ann'@'%'\tCustomerView\tSELECT\tYES"},
        {"the user's grant on the function",
         "SELECT REPLACE(User, UPPER('_%1'), ''), Host, Routine_name, Routine_type, Proc_priv FROM "
         "mysql.procs_priv WHERE Db = '%1';",
         "Ann\t%\tCustomerCount\tFUNCTION\tExecute"},
        {"the account is locked until the administrator sets a password",
         "SELECT authentication_string FROM mysql.user WHERE User = CONCAT('Ann', UPPER('_%1'));",
         "*0000000000000000000000000000000000000000"},
    };
    for (const QString& version : {QStringLiteral("my50"), QStringLiteral("my55")})
        for (const Case& c : cases) {
            const auto result = server.Execute(QString::fromUtf8(c.Query).arg(version));
            EXPECT_TRUE(result.Ok) << c.What << result.Output.toStdString();
            EXPECT_EQ(result.Output.toStdString(), c.Expected) << version.toStdString() << ": " << c.What;
        }
}

} // namespace
