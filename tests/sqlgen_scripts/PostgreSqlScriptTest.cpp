// The PostgreSQL script of the shipped package on a server the test starts: the rich model of every
// version generated headless runs twice, and the catalog read back gives the model's schema,
// tables, columns, keys, checks, foreign keys with their actions, indexes, comments, views,
// sequences, functions and triggers of tables and (from 9.1 on) views; the views, functions, the
// triggers and the sequence do what the model says.

#include "tests/sqlgen_scripts/ScriptProgram.h"
#include "tests/support/DatabaseServers.h"
#include "tests/support/TestEnvironment.h"

#include <QFileInfo>
#include <QHash>

#include <gtest/gtest.h>

namespace {

TEST(PostgreSqlScript, RichModelOfEveryVersionRunsTwiceAndReadsBack)
{
    scripttest::ScriptProgram program;
    const QString failed = program.SetUp();
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    testsupport::PostgreSqlServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    const QStringList versions = {"PG82", "PG81", "PG83", "PG84", "PG90", "PG91", "PG92"};
    QHash<QString, QString> scripts;
    for (const QString& version : versions) {
        QString error;
        scripts[version] =
            program.Script(QStringLiteral("Rich"), version, QStringLiteral("PostgreSQL"), error);
        ASSERT_FALSE(scripts[version].isEmpty()) << version.toStdString() << error.toStdString();
        const QString use = QStringLiteral("\\c %1\n").arg(version.toLower());
        ASSERT_TRUE(server.Execute(QStringLiteral("CREATE DATABASE %1;").arg(version.toLower())).Ok);
        // 8.1 knows no DROP ... IF EXISTS: its drop pass needs the objects, which a first run that
        // goes on past errors makes.
        if (version == QLatin1String("PG81")) {
            const auto result = server.Execute(use + QStringLiteral("\\set ON_ERROR_STOP 0\n") + scripts[version]);
            ASSERT_TRUE(result.Ok) << result.Output.toStdString();
        }
        for (int run = 0; run < 2; ++run) {
            const auto result = server.Execute(use + scripts[version]);
            ASSERT_TRUE(result.Ok) << version.toStdString() << " run " << run << "\n"
                                   << result.Output.toStdString() << scripts[version].toStdString();
        }
    }
    EXPECT_FALSE(scripts[QStringLiteral("PG81")].contains(QStringLiteral("IF EXISTS")));
    // The user's stored password stays out of the script.
    EXPECT_FALSE(scripts[QStringLiteral("PG92")].contains(QStringLiteral("Secret-4711")));
    EXPECT_TRUE(scripts[QStringLiteral("PG92")].contains(
        QStringLiteral("DROP TABLE IF EXISTS \"Customer\" CASCADE;")));

    struct Case {
        const char* What;
        const char* Query;
        const char* Expected;
    };
    const Case cases[] = {
        {"tables in their schemas, without the one not generated",
         "SELECT table_schema, table_name FROM information_schema.tables WHERE table_schema IN ('public', "
         "'Sales') "
         "AND table_type = 'BASE TABLE' ORDER BY 1, 2;",
         "Sales\tOrders\npublic\tCustomer\npublic\tOrderNote"},
        {"columns with type, nullability and default",
         "SELECT table_name, column_name, data_type, is_nullable, coalesce(column_default, '-') FROM "
         "information_schema.columns WHERE table_schema IN ('public', 'Sales') AND table_name NOT IN (SELECT "
         "viewname FROM pg_views) ORDER BY table_name, ordinal_position;",
         "Customer\tId\tinteger\tNO\t-\n"
         "Customer\tName\tcharacter varying\tNO\t'Nobody'::character varying\n"
         "Customer\tEmail\tcharacter varying\tYES\t-\n"
         "Customer\tScore\tinteger\tYES\t0\n"
         "OrderNote\tNoteId\tinteger\tNO\t-\n"
         "OrderNote\tBody\tcharacter varying\tYES\t-\n"
         "OrderNote\tNo\tinteger\tYES\t-\n"
         "Orders\tNo\tinteger\tNO\t-\n"
         "Orders\tPlaced\tdate\tYES\t-\n"
         "Orders\tTotal\tnumeric\tYES\t-\n"
         "Orders\tId\tinteger\tYES\t-"},
        {"keys, the check and the foreign keys with their actions; the one not selected but with a generated "
         "child is there, the one whose child is not generated is not",
         "SELECT conrelid::regclass, conname, contype, pg_get_constraintdef(c.oid) FROM pg_constraint c JOIN "
         "pg_namespace n ON n.oid = c.connamespace WHERE nspname IN ('public', 'Sales') ORDER BY 1, 2;",
         "\"Customer\"\tAK_Customer_Email\tu\tUNIQUE (\"Email\")\n"
         "\"Customer\"\tCustomer_Score_check\tc\tCHECK ((\"Score\" >= 0))\n"
         "\"Customer\"\tPK_Customer\tp\tPRIMARY KEY (\"Id\")\n"
         "\"Sales\".\"Orders\"\tFK_Orders_Customer\tf\tFOREIGN KEY (\"Id\") REFERENCES \"Customer\"(\"Id\") "
         "ON "
         "UPDATE RESTRICT ON DELETE CASCADE\n"
         "\"Sales\".\"Orders\"\tPK_Orders\tp\tPRIMARY KEY (\"No\")\n"
         "\"OrderNote\"\tFK_OrderNote_Orders\tf\tFOREIGN KEY (\"No\") REFERENCES "
         "\"Sales\".\"Orders\"(\"No\") ON "
         "DELETE SET NULL\n"
         "\"OrderNote\"\tPK_OrderNote\tp\tPRIMARY KEY (\"NoteId\")"},
        {"indexes with their columns and directions",
         "SELECT indexname, indexdef FROM pg_indexes WHERE schemaname IN ('public', 'Sales') AND indexname "
         "LIKE "
         "'%X_Customer%' ORDER BY 1;",
         "IX_Customer_Name\tCREATE INDEX \"IX_Customer_Name\" ON public.\"Customer\" USING btree (\"Name\")\n"
         "UX_Customer_Score\tCREATE UNIQUE INDEX \"UX_Customer_Score\" ON public.\"Customer\" USING btree "
         "(\"Score\" DESC, \"Name\")"},
        {"comments with apostrophes, whole",
         "SELECT obj_description('\"Customer\"'::regclass, 'pg_class'), "
         "col_description('\"Customer\"'::regclass, "
         "2), obj_description('\"Sales\"'::regnamespace, 'pg_namespace');",
         "Who buys; it's 'quoted'\tThe customer's name\tWhere the sales are"},
        {"the relationship's comment",
         "SELECT conname, obj_description(oid, 'pg_constraint') FROM pg_constraint WHERE "
         "obj_description(oid, "
         "'pg_constraint') IS NOT NULL;",
         "FK_Orders_Customer\tOrders of a customer"},
        {"views with their comments, the one over another view and the one written whole among them",
         "SELECT schemaname, viewname, coalesce(obj_description(format('%I.%I', schemaname, viewname)::regclass, "
         "'pg_class'), '-') FROM pg_views WHERE schemaname IN ('public', 'Sales') ORDER BY 2;",
         "public\tCustomerView\tCustomers' view\npublic\tNamedCustomers\t-\npublic\tOrderTotals\t-\n"
         "public\tWhole\t-"},
        {"view columns under their aliases",
         "SELECT attname FROM pg_attribute WHERE attrelid = '\"CustomerView\"'::regclass AND attnum > 0 ORDER "
         "BY attnum;",
         "Customer Id\nName\nNext Score"},
        {"functions with their parameters and comments; the procedure is a function",
         "SELECT proname, pg_get_function_identity_arguments(oid), coalesce(obj_description(oid, 'pg_proc'), "
         "'-') FROM pg_proc WHERE pronamespace = 'public'::regnamespace ORDER BY 1;",
         "CustomerCount\tsince integer, upto integer\tHow many; it's counted\nCustomerViewInsert\t\t-\n"
         "ResetScores\t\t-\nStampOrder\t\t-"},
        {"the trigger on its table, with its comment",
         "SELECT tgname, tgrelid::regclass, obj_description(oid, 'pg_trigger') FROM pg_trigger WHERE NOT "
         "tgisinternal AND tgrelid IN (SELECT oid FROM pg_class WHERE relkind = 'r');",
         "Orders_Stamp\t\"Sales\".\"Orders\"\tStamps the total"},
        {"the views, the functions and the trigger do what the model says",
         "INSERT INTO \"Customer\" (\"Id\", \"Name\", \"Score\") VALUES (1, 'Ann', 2), (2, 'Bob', 5), (3, "
         "'x', 1);\nINSERT INTO \"Sales\".\"Orders\" (\"No\", \"Id\") VALUES (10, 1), (11, 1), (12, 2);\n"
         "SELECT (SELECT string_agg(\"Customer Id\" || ':' || \"Next Score\", ',') FROM \"CustomerView\"), "
         "(SELECT string_agg(\"Id\" || ':' || \"Orders\", ',' ORDER BY \"Id\") FROM \"OrderTotals\"), "
         "(SELECT string_agg(\"Customer Id\"::text, ',' ORDER BY \"Customer Id\") FROM \"NamedCustomers\"), "
         "\"CustomerCount\"(2), (SELECT sum(\"Total\") FROM \"Sales\".\"Orders\"), (SELECT \"One\" FROM "
         "\"Whole\");",
         "3:2,2:6,1:3\t1:2,2:1\t1,2\t2\t0.00\t1"},
        // Roles belong to the server: the fixture's carry the version, which the queries take off.
        {"sequences with their options and comment",
         "SELECT sequence_name, start_value, minimum_value, maximum_value, increment, cycle_option, "
         "coalesce(obj_description(format('%I', sequence_name)::regclass, 'pg_class'), '-') FROM "
         "information_schema.sequences WHERE sequence_schema = 'public' ORDER BY 1;",
         "Order No\t100\t100\t1000000\t5\tYES\tNumbers the orders; it's shared\n"
         "Plain\t1\t1\t9223372036854775807\t1\tNO\t-"},
        {"the sequence counts from its start by its step",
         "SELECT nextval('\"Order No\"'), nextval('\"Order No\"');", "100\t105"},
        {"the user logs in, the group does not",
         "SELECT replace(rolname, '_' || upper(current_database()), ''), rolcanlogin FROM pg_roles WHERE "
         "rolname LIKE '%\\_' || upper(current_database()) ORDER BY 1;",
         "Ann\tt\nClerks\tf"},
        {"the user is a member of the group",
         "SELECT replace(g.rolname || '>' || u.rolname, '_' || upper(current_database()), '') FROM "
         "pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid JOIN pg_roles u ON u.oid = m.member WHERE "
         "u.rolname LIKE '%\\_' || upper(current_database());",
         "Clerks>Ann"},
        {"grants on tables and views, the one with the grant option",
         "SELECT replace(grantee, '_' || upper(current_database()), ''), table_name, privilege_type, "
         "is_grantable FROM information_schema.table_privileges WHERE grantee LIKE '%\\_' || "
         "upper(current_database()) ORDER BY 1, 2, 3;",
         "Ann\tCustomer\tUPDATE\tNO\nAnn\tCustomerView\tSELECT\tYES\nClerks\tCustomer\tINSERT\tNO\n"
         "Clerks\tCustomer\tSELECT\tNO"},
        {"grants on the function",
         "SELECT replace(grantee, '_' || upper(current_database()), ''), routine_name, privilege_type FROM "
         "information_schema.routine_privileges WHERE grantee LIKE '%\\_' || upper(current_database()) "
         "ORDER BY 1;",
         "Ann\tCustomerCount\tEXECUTE\nClerks\tCustomerCount\tEXECUTE"},
    };
    for (const QString& version : {QStringLiteral("PG81"), QStringLiteral("PG92")})
        for (const Case& c : cases) {
            const auto result = server.Execute(QStringLiteral("\\c %1\n").arg(version.toLower()) +
                                               QString::fromUtf8(c.Query));
            EXPECT_TRUE(result.Ok) << c.What << result.Output.toStdString();
            EXPECT_EQ(result.Output.toStdString(), c.Expected) << version.toStdString() << ": " << c.What;
        }

    // Views take INSTEAD OF triggers from 9.1 on; the older versions' scripts say theirs is left out.
    const Case viewTriggers[] = {
        {"the view's trigger with its comment",
         "SELECT tgname, tgrelid::regclass, obj_description(oid, 'pg_trigger') FROM pg_trigger WHERE tgrelid = "
         "'\"CustomerView\"'::regclass;",
         "CustomerView_Insert\t\"CustomerView\"\tTakes new customers; it's a view"},
        {"the view takes an insert",
         "INSERT INTO \"CustomerView\" VALUES (7, 'Eve', 4);\nSELECT \"Name\", \"Score\" FROM \"Customer\" WHERE "
         "\"Id\" = 7;",
         "Eve\t3"},
    };
    for (const QString& version : {QStringLiteral("PG91"), QStringLiteral("PG92")})
        for (const Case& c : viewTriggers) {
            const auto result = server.Execute(QStringLiteral("\\c %1\n").arg(version.toLower()) +
                                               QString::fromUtf8(c.Query));
            EXPECT_TRUE(result.Ok) << c.What << result.Output.toStdString();
            EXPECT_EQ(result.Output.toStdString(), c.Expected) << version.toStdString() << ": " << c.What;
        }
    for (const QString& version : {QStringLiteral("PG81"), QStringLiteral("PG90")}) {
        EXPECT_FALSE(scripts[version].contains(QStringLiteral("INSTEAD OF"))) << version.toStdString();
        EXPECT_TRUE(scripts[version].contains(QStringLiteral(
            "-- The trigger CustomerView_Insert of the view CustomerView is left out: PostgreSQL %1 has no "
            "triggers on views.")
                                                  .arg(version == QLatin1String("PG81") ? "8.1" : "9.0")))
            << scripts[version].toStdString();
    }
}

TEST(PostgreSqlScript, SequenceOptionThatIsNotANumberStopsTheRun)
{
    scripttest::ScriptProgram program;
    const QString failed = program.SetUp();
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    const auto built = program.Build(QStringLiteral("BadSequence"), QStringLiteral("PG92"),
                                     QStringLiteral("PostgreSQL"), QStringLiteral("Bad.zxp"));
    ASSERT_EQ(built.ExitCode, 0) << scripttest::Said(built);
    const auto run = program.Generate(QStringLiteral("Bad.zxp"), QStringLiteral("Bad.sql"));
    EXPECT_NE(run.ExitCode, 0) << scripttest::Said(run);
    EXPECT_TRUE(scripttest::Said(run).find("The sequence \"Steps\" has \"1 CYCLE; DROP TABLE sentinel; --\" as "
                                           "IncrementBy, which is not a whole number.") != std::string::npos)
        << scripttest::Said(run);
    EXPECT_FALSE(QFileInfo::exists(program.PathOf(QStringLiteral("Bad.sql"))));
}

} // namespace
