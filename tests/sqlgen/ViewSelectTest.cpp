// The SELECT statement a generator builds from a view's parts: golden strings for sources, aliases,
// DISTINCT, clause texts and items, then the same statements run by PostgreSQL and SQLite, and the
// script member through which a package's view step asks for it.

#include "tests/sqlgen/GeneratorFixture.h"

#include "physical/PERMembers.h"
#include "tests/physical/ViewFixture.h"
#include "tests/support/DatabaseServers.h"
#include "tests/support/TestEnvironment.h"

#include <functional>

using namespace sqlgentest;
using namespace phystest;

namespace {

// Two tables that share the column name ID.
struct Shop {
    com::Ptr<TPERModel> Model;
    TPERCodeGeneratorExt* Generator = nullptr;
    com::Ptr<IPEREntity> Orders;
    com::Ptr<IPEREntity> Customers;

    com::Ptr<IQuilBase> OrdersColumn(const char* name)
    {
        return Column(Orders.get(), QString::fromLatin1(name));
    }
    com::Ptr<IQuilBase> CustomersColumn(const char* name)
    {
        return Column(Customers.get(), QString::fromLatin1(name));
    }
};

const char* const kTablesSql =
    "CREATE TABLE \"Orders\" (\"ID\" integer, \"Total\" integer, \"CustomerID\" integer);\n"
    "CREATE TABLE \"Customers\" (\"ID\" integer, \"Name\" varchar(40));\n";

class ViewSelectTest : public GeneratorTest {
protected:
    Shop NewShop()
    {
        Shop shop;
        shop.Model = NewGeneratorModel();
        shop.Generator = dynamic_cast<TPERCodeGeneratorExt*>(GeneratorOf(shop.Model.get()));
        shop.Generator->UseQuotations = true;
        shop.Orders = NewTable(shop.Model.get(), QStringLiteral("Orders"),
                               {QStringLiteral("ID"), QStringLiteral("Total"), QStringLiteral("CustomerID")});
        shop.Customers = NewTable(shop.Model.get(), QStringLiteral("Customers"),
                                  {QStringLiteral("ID"), QStringLiteral("Name")});
        return shop;
    }
};

// The customers with their number of orders: a name in both sources, an aggregate, items.
com::Ptr<IPERView> CustomerCounts(Shop& shop)
{
    const auto view = NewView(shop.Model.get(), QStringLiteral("CustomerCounts"));
    SelectFrom(shop.Model.get(), view.get(), shop.Orders.get());
    const auto customers = SelectFrom(shop.Model.get(), view.get(), shop.Customers.get());
    const auto id = AddViewColumn(view.get(), customers.get(), shop.CustomersColumn("ID").get());
    const auto name = AddViewColumn(view.get(), customers.get(), shop.CustomersColumn("Name").get());
    const auto count =
        AddViewColumn(view.get(), nullptr, nullptr, QStringLiteral("N"), QStringLiteral("count(*)"));
    view->SetWhereText(QStringLiteral("\"Orders\".\"CustomerID\" = \"Customers\".\"ID\""));
    AddClauseItem(view.get(), id.get(), PERObjectType::ViewAttributeGroup);
    AddClauseItem(view.get(), name.get(), PERObjectType::ViewAttributeGroup);
    com::Query<IPERViewAttributeOrderBy>(
        AddClauseItem(view.get(), count.get(), PERObjectType::ViewAttributeOrderBy))
        ->SetDescending(true);
    AddClauseItem(view.get(), id.get(), PERObjectType::ViewAttributeOrderBy);
    return view;
}

// The same aggregate with its clauses as the user typed them.
com::Ptr<IPERView> CustomerCountsAsText(Shop& shop)
{
    const auto view = NewView(shop.Model.get(), QStringLiteral("Big Spenders"));
    SelectFrom(shop.Model.get(), view.get(), shop.Orders.get());
    AddViewColumn(view.get(), nullptr, nullptr, QStringLiteral("Customer"), QStringLiteral("\"CustomerID\""));
    AddViewColumn(view.get(), nullptr, nullptr, QStringLiteral("Sum"), QStringLiteral("sum(\"Total\")"));
    view->SetWhereText(QStringLiteral("\"Total\" > 0"));
    view->SetGroupText(QStringLiteral("\"CustomerID\""));
    view->SetHavingText(QStringLiteral("sum(\"Total\") > 100"));
    view->SetOrderByText(QStringLiteral("2 DESC"));
    return view;
}

// Link aliases qualify every column taken through them, in the select list and in the items.
com::Ptr<IPERView> AliasedSources(Shop& shop)
{
    const auto view = NewView(shop.Model.get(), QStringLiteral("Aliased"));
    const auto orders = SelectFrom(shop.Model.get(), view.get(), shop.Orders.get());
    const auto customers = SelectFrom(shop.Model.get(), view.get(), shop.Customers.get());
    orders->SetAlias(QStringLiteral("o"));
    customers->SetAlias(QStringLiteral("c"));
    AddViewColumn(view.get(), orders.get(), shop.OrdersColumn("ID").get());
    const auto total = AddViewColumn(view.get(), orders.get(), shop.OrdersColumn("Total").get());
    const auto name = AddViewColumn(view.get(), customers.get(), shop.CustomersColumn("Name").get(),
                                    QStringLiteral("Cust\"omer"));
    view->SetWhereText(QStringLiteral("\"o\".\"CustomerID\" = \"c\".\"ID\""));
    AddClauseItem(view.get(), name.get(), PERObjectType::ViewAttributeOrderBy);
    AddClauseItem(view.get(), total.get(), PERObjectType::ViewAttributeOrderBy);
    return view;
}

TEST_F(ViewSelectTest, BuildViewSelectGivesTheStatementOfTheViewsParts)
{
    struct Case {
        const char* Name;
        bool Quote;
        std::function<com::Ptr<IPERView>(Shop&)> Make;
        const char* Expected;
    };
    const Case cases[] = {
        {"one source, a column alias", true,
         [](Shop& shop) {
             const auto view = NewView(shop.Model.get(), QStringLiteral("V"));
             const auto orders = SelectFrom(shop.Model.get(), view.get(), shop.Orders.get());
             AddViewColumn(view.get(), orders.get(), shop.OrdersColumn("ID").get());
             AddViewColumn(view.get(), orders.get(), shop.OrdersColumn("Total").get(), QStringLiteral("Sum"));
             return view;
         },
         "SELECT \"ID\", \"Total\" AS \"Sum\"\r\nFROM \"Orders\""},
        {"DISTINCT, an expression, a column with neither source nor expression", true,
         [](Shop& shop) {
             const auto view = NewView(shop.Model.get(), QStringLiteral("V"));
             const auto orders = SelectFrom(shop.Model.get(), view.get(), shop.Orders.get());
             view->SetDistinct(true);
             AddViewColumn(view.get(), orders.get(), shop.OrdersColumn("CustomerID").get());
             AddViewColumn(view.get(), nullptr, nullptr, QStringLiteral("Two"), QStringLiteral("1 + 1"));
             AddViewColumn(view.get(), nullptr, nullptr, QStringLiteral("Nothing"));
             AddViewColumn(view.get(), nullptr, nullptr, QString(), QStringLiteral("3"));
             return view;
         },
         "SELECT DISTINCT \"CustomerID\", 1 + 1 AS \"Two\", 3\r\nFROM \"Orders\""},
        {"a column name found in two sources is qualified, the others are not", true,
         [](Shop& shop) {
             const auto view = NewView(shop.Model.get(), QStringLiteral("V"));
             const auto orders = SelectFrom(shop.Model.get(), view.get(), shop.Orders.get());
             const auto customers = SelectFrom(shop.Model.get(), view.get(), shop.Customers.get());
             AddViewColumn(view.get(), orders.get(), shop.OrdersColumn("ID").get());
             AddViewColumn(view.get(), orders.get(), shop.OrdersColumn("Total").get());
             AddViewColumn(view.get(), customers.get(), shop.CustomersColumn("Name").get());
             AddViewColumn(view.get(), customers.get(), shop.CustomersColumn("ID").get(),
                           QStringLiteral("Cust"));
             return view;
         },
         "SELECT \"Orders\".\"ID\", \"Total\", \"Name\", \"Customers\".\"ID\" AS \"Cust\"\r\n"
         "FROM \"Orders\", \"Customers\""},
        {"link aliases, ORDER BY items by alias and by aliased source", true, AliasedSources,
         "SELECT \"o\".\"ID\", \"o\".\"Total\", \"c\".\"Name\" AS \"Cust\"\"omer\"\r\n"
         "FROM \"Orders\" \"o\", \"Customers\" \"c\"\r\n"
         "WHERE \"o\".\"CustomerID\" = \"c\".\"ID\"\r\n"
         "ORDER BY \"Cust\"\"omer\", \"o\".\"Total\""},
        {"GROUP BY and ORDER BY items, DESC, an aggregate", true, CustomerCounts,
         "SELECT \"Customers\".\"ID\", \"Name\", count(*) AS \"N\"\r\n"
         "FROM \"Orders\", \"Customers\"\r\n"
         "WHERE \"Orders\".\"CustomerID\" = \"Customers\".\"ID\"\r\n"
         "GROUP BY \"Customers\".\"ID\", \"Name\"\r\n"
         "ORDER BY \"N\" DESC, \"Customers\".\"ID\""},
        {"clause texts win over items", true, CustomerCountsAsText,
         "SELECT \"CustomerID\" AS \"Customer\", sum(\"Total\") AS \"Sum\"\r\n"
         "FROM \"Orders\"\r\n"
         "WHERE \"Total\" > 0\r\n"
         "GROUP BY \"CustomerID\"\r\n"
         "HAVING sum(\"Total\") > 100\r\n"
         "ORDER BY 2 DESC"},
        {"without quotation plain names stay bare, the others are still quoted", false,
         [](Shop& shop) {
             const auto view = NewView(shop.Model.get(), QStringLiteral("V"));
             const auto orders = SelectFrom(shop.Model.get(), view.get(), shop.Orders.get());
             orders->SetAlias(QStringLiteral("o; DROP TABLE x"));
             AddViewColumn(view.get(), orders.get(), shop.OrdersColumn("ID").get());
             AddViewColumn(view.get(), orders.get(), shop.OrdersColumn("Total").get(),
                           QStringLiteral("Grand \"Total\""));
             return view;
         },
         "SELECT \"o; DROP TABLE x\".ID, \"o; DROP TABLE x\".Total AS \"Grand \"\"Total\"\"\"\r\n"
         "FROM Orders \"o; DROP TABLE x\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Shop shop = NewShop();
        shop.Generator->UseQuotations = c.Quote;
        const auto view = c.Make(shop);
        EXPECT_EQ(shop.Generator->BuildViewSelect(view.get()).toStdString(), c.Expected);
    }
}

TEST_F(ViewSelectTest, SourcesAreQualifiedAsTheGeneratorQualifiesNames)
{
    const std::int32_t mode = Definition()->GetFullNameMode();
    Definition()->SetFullNameMode(2);
    Shop shop = NewShop();
    const auto schema = com::Query<IPERSchema>(shop.Model->CreateNewObject(PERObjectType::Schema, "sa\"les"));
    shop.Orders->SetSchema(schema.get());
    shop.Customers->SetSchema(schema.get());
    const auto view = CustomerCounts(shop);
    const QString qualified = shop.Generator->BuildViewSelect(view.get());
    shop.Generator->UseQualifiedNames = false;
    const QString bare = shop.Generator->BuildViewSelect(view.get());
    Definition()->SetFullNameMode(mode);
    EXPECT_EQ(qualified.section(QStringLiteral("\r\n"), 0, 1).toStdString(),
              "SELECT \"sa\"\"les\".\"Customers\".\"ID\", \"Name\", count(*) AS \"N\"\r\n"
              "FROM \"sa\"\"les\".\"Orders\", \"sa\"\"les\".\"Customers\"");
    EXPECT_TRUE(bare.startsWith(QStringLiteral("SELECT \"Customers\".\"ID\", \"Name\", count(*) AS \"N\"\r\n"
                                               "FROM \"Orders\", \"Customers\"")))
        << bare.toStdString();
}

// Each built statement makes a view that the servers accept, with the columns in the model's order.
TEST_F(ViewSelectTest, PostgreSqlAndSqliteRunTheBuiltViews)
{
    Shop shop = NewShop();
    const std::vector<com::Ptr<IPERView>> views = {CustomerCounts(shop), CustomerCountsAsText(shop),
                                                   AliasedSources(shop)};
    QString sql = QString::fromLatin1(kTablesSql);
    for (const auto& view : views)
        sql +=
            QStringLiteral("CREATE VIEW %1 AS %2;\n")
                .arg(shop.Generator->QuoteName(view->GetName()), shop.Generator->BuildViewSelect(view.get()));
    sql += QStringLiteral("INSERT INTO \"Customers\" VALUES (1, 'Ann'), (2, 'Bob');\n"
                          "INSERT INTO \"Orders\" VALUES (10, 50, 1), (11, 70, 1), (12, 5, 2);\n");
    const QString query = QStringLiteral("SELECT * FROM \"CustomerCounts\"; SELECT * FROM \"Big Spenders\"; "
                                         "SELECT * FROM \"Aliased\";");
    // Ann has two orders, Bob one; only Ann spends over 100; the aliased view orders by name.
    const QString expected =
        QStringLiteral("1\tAnn\t2\n2\tBob\t1\n1\t120\n10\t50\tAnn\n11\t70\tAnn\n12\t5\tBob");

    testsupport::SqliteDatabase sqlite(testsupport::TempPath(QStringLiteral("views.db")));
    const auto lite = sqlite.Execute(sql + query);
    ASSERT_TRUE(lite.Ok) << lite.Output.toStdString() << "\n" << sql.toStdString();
    EXPECT_EQ(lite.Output.toStdString(), expected.toStdString());

    testsupport::PostgreSqlServer postgres;
    ASSERT_TRUE(postgres.Start()) << postgres.Error().toStdString();
    const auto pg = postgres.Execute(sql + query);
    ASSERT_TRUE(pg.Ok) << pg.Output.toStdString() << "\n" << sql.toStdString();
    EXPECT_EQ(pg.Output.toStdString(), expected.toStdString());
}

class ScriptedViewSelectTest : public ScriptedGeneratorTest {};

// A package's view step builds its CREATE VIEW on the native SELECT; SQLite runs the script.
TEST_F(ScriptedViewSelectTest, APackageViewStepCallsTheScriptMember)
{
    const auto model = NewGeneratorModel();
    auto* generator = dynamic_cast<TScriptedCodeGenerator*>(GeneratorOf(model.get()));
    ASSERT_TRUE(generator);
    generator->UseQuotations = true;
    const auto orders =
        NewTable(model.get(), QStringLiteral("Orders"),
                 {QStringLiteral("ID"), QStringLiteral("Total"), QStringLiteral("CustomerID")});
    const auto view = NewView(model.get(), QStringLiteral("Order Totals"));
    const auto link = SelectFrom(model.get(), view.get(), orders.get());
    AddViewColumn(view.get(), link.get(), Column(orders.get(), QStringLiteral("ID")).get(),
                  QStringLiteral("Order"));
    AddViewColumn(view.get(), link.get(), Column(orders.get(), QStringLiteral("Total")).get());

    TQuilAOVariantList params;
    params[0] = permembers::DispatchOf(view.get());
    QuilAOVariant text;
    generator->CallFunction(QStringLiteral("ProcessParsedViewsExt"), params, text);
    EXPECT_EQ(QuilAOVariantText(text).toStdString(),
              "SELECT \"ID\" AS \"Order\", \"Total\"\r\nFROM \"Orders\"");

    const std::initializer_list<std::pair<const char*, std::uint8_t>> code = {
        {"GeneratedObj", QuilAOType::Dispatch}, {"Flag", QuilAOType::Integer}};
    AddPackageFunction(
        *generator, QStringLiteral("CodeEntity"), code,
        QStringLiteral("function Method(GeneratedObj, Flag) { return (Flag & 1) ? '-- drop' : '%1'; }\n")
            .arg(QString::fromLatin1(kTablesSql)
                     .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
                     .replace(QLatin1Char('"'), QStringLiteral("\\\""))));
    AddPackageFunction(
        *generator, QStringLiteral("CodeView"), code,
        QStringLiteral("function Method(GeneratedObj, Flag) {\n"
                       "  if (Flag & 1) return '-- drop';\n"
                       "  return 'CREATE VIEW ' + Instance.Quote(GeneratedObj.Name) + ' AS ' +\n"
                       "    Instance.ProcessParsedViewsExt(GeneratedObj) + ';';\n}\n"));
    const QString file = testsupport::TempPath(QStringLiteral("views.sql"));
    generator->GenerateToFile(file);
    const QString script = QString::fromUtf8(testsupport::ReadFile(file));
    EXPECT_TRUE(script.contains(QStringLiteral(
        "CREATE VIEW \"Order Totals\" AS SELECT \"ID\" AS \"Order\", \"Total\"\r\nFROM \"Orders\";")))
        << script.toStdString();

    testsupport::SqliteDatabase sqlite(testsupport::TempPath(QStringLiteral("scripted-views.db")));
    const auto run =
        sqlite.Execute(script + QStringLiteral("\nSELECT name FROM pragma_table_info('Order Totals');"));
    ASSERT_TRUE(run.Ok) << run.Output.toStdString() << "\n" << script.toStdString();
    EXPECT_EQ(run.Output.toStdString(), "Order\nTotal");
}

} // namespace
