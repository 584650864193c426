// A view's columns as PostgreSQL sees them: the CREATE VIEW assembled from the columns' quoted names
// and their sources runs, and the server's catalogue lists exactly the names the model gives.

#include "ViewFixture.h"

#include "physical/CodeGenerator.h"
#include "tests/support/DatabaseServers.h"

using namespace phystest;

namespace {

// "<source>"."<column>" for a column through a relationship, the expression otherwise, followed by
// AS and the column's own quoted name.
QString SelectList(IPERView* view, IUnknown* generator)
{
    QStringList items;
    for (int i = 0; i < view->GetViewAttributes()->GetCount(); ++i) {
        const auto column = com::Query<IPERViewAttribute>(view->GetViewAttributes()->Get(i));
        const auto source = com::Query<IPERQuotedNameSupport>(column->GetAttribute());
        const auto relation = column->GetRelation();
        const auto from = com::Query<IPERQuotedNameSupport>(relation ? relation->GetSource() : nullptr);
        QString value = column->GetExpression();
        if (source && from)
            value =
                from->GetQuotedNameFor(generator) + QLatin1Char('.') + source->GetQuotedNameFor(generator);
        items << value + QStringLiteral(" AS ") + column->GetQuotedNameFor(generator);
    }
    return items.join(QStringLiteral(", "));
}

QStringList CatalogueColumns(testsupport::SqlEngine& server, const QString& quotedView)
{
    const auto listed =
        server.Execute(QStringLiteral("SELECT attname FROM pg_attribute WHERE attrelid = '%1'::regclass "
                                      "AND attnum > 0 ORDER BY attnum;")
                           .arg(QString(quotedView).replace(QLatin1Char('\''), QStringLiteral("''"))));
    EXPECT_TRUE(listed.Ok) << listed.Output.toStdString();
    return listed.Output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST_F(PhysicalTest, PostgreSqlListsTheViewColumnsUnderTheModelsNames)
{
    const auto model = NewModel();
    auto* generator = dynamic_cast<TPERCodeGenerator*>(model->CreateGeneratorSQL()->AsObject());
    ASSERT_TRUE(generator);
    generator->UseQuotations = true;
    IUnknown* quoting = static_cast<IQuilBase*>(generator);
    const auto orders =
        NewTable(model.get(), QStringLiteral("Orders"),
                 {QStringLiteral("ID"), QStringLiteral("Total"), QStringLiteral("Cust\"omer")});
    const auto recent = NewView(model.get(), QStringLiteral("Recent"));
    const auto byOrders = SelectFrom(model.get(), recent.get(), orders.get());
    const auto id =
        AddViewColumn(recent.get(), byOrders.get(), Column(orders.get(), QStringLiteral("ID")).get(),
                      QStringLiteral("Order Id"));
    AddViewColumn(recent.get(), byOrders.get(), Column(orders.get(), QStringLiteral("Total")).get());
    AddViewColumn(recent.get(), byOrders.get(), Column(orders.get(), QStringLiteral("Cust\"omer")).get());
    AddViewColumn(recent.get(), nullptr, nullptr, QStringLiteral("Two"), QStringLiteral("1 + 1"));
    // A view over the view takes the alias as its column name.
    const auto outer = NewView(model.get(), QStringLiteral("Out\"er"));
    AddViewColumn(outer.get(), SelectFrom(model.get(), outer.get(), recent.get()).get(), id.get());

    const QString script =
        QStringLiteral(
            "CREATE TABLE \"Orders\" (\"ID\" integer, \"Total\" integer, \"Cust\"\"omer\" integer);\n"
            "CREATE VIEW %1 AS SELECT %2 FROM \"Orders\";\n"
            "CREATE VIEW %3 AS SELECT %4 FROM %1;\n")
            .arg(com::Query<IPERQuotedNameSupport>(recent)->GetQuotedNameFor(quoting),
                 SelectList(recent.get(), quoting),
                 com::Query<IPERQuotedNameSupport>(outer)->GetQuotedNameFor(quoting),
                 SelectList(outer.get(), quoting));
    testsupport::PostgreSqlServer postgres;
    ASSERT_TRUE(postgres.Start()) << postgres.Error().toStdString();
    const auto created = postgres.Execute(script + QStringLiteral("SELECT 1;"));
    ASSERT_TRUE(created.Ok) << created.Output.toStdString() << "\n" << script.toStdString();
    EXPECT_EQ(CatalogueColumns(postgres, QStringLiteral("\"Recent\"")),
              NamesOf(recent->GetViewAttributes().get()));
    EXPECT_EQ(NamesOf(recent->GetViewAttributes().get()),
              (QStringList{QStringLiteral("Order Id"), QStringLiteral("Total"), QStringLiteral("Cust\"omer"),
                           QStringLiteral("Two")}));
    EXPECT_EQ(CatalogueColumns(postgres, QStringLiteral("\"Out\"\"er\"")),
              QStringList{QStringLiteral("Order Id")});
}

} // namespace
