// The rename engine on a physical model: renamed tables and columns are found in the SQL texts of
// the model and its objects; proposals sit on the code words only (not in strings or comments);
// ApplyAll writes the texts as one undo step that undo takes back; a property the object lacks is
// an error.

#include "sqlgen/rename/SQLRenamer.h"

#include "core/QuilException.h"
#include "model/Base.h"
#include "model/HistoryManagerIntf.h"
#include "model/ModelBaseServices.h"
#include "physical/PEREntity.h"
#include "tests/physical/PhysicalFixture.h"
#include "tests/support/DatabaseServers.h"

#include <QStringList>

namespace {

class RenamerTest : public phystest::PhysicalTest {
protected:
    void SetUp() override
    {
        PhysicalTest::SetUp();
        ModelBaseServices().GetUndoSteps = [] { return 20; };
        Model = NewModel();
        History = BaseInternal(static_cast<IQuilBase*>(Model.get()))->GetHistoryManager();
        ASSERT_TRUE(History);
        History->SetBusy(false);
    }
    void TearDown() override
    {
        History = nullptr;
        Model = nullptr;
        PhysicalTest::TearDown();
        ModelBaseServices().GetUndoSteps = nullptr;
    }

    com::Ptr<IQuilBase> Table(const QString& name)
    {
        return Model->CreateNewObject(PERObjectType::Entity, name);
    }
    static com::Ptr<IPERBase> Scripts(const com::Ptr<IQuilBase>& object)
    {
        return com::Query<IPERBase>(object);
    }

    // Each client property as "object.property: new text".
    static QStringList Proposed(ISQLRenamer* renamer)
    {
        QStringList result;
        for (const auto& property : renamer->GetClientProperties())
            result << property->GetObject()->GetName() + QLatin1Char('.') + property->GetPropertyName() +
                          QStringLiteral(": ") + property->GetNewText();
        return result;
    }

    com::Ptr<TPERModel> Model;
    com::Ptr<IHistoryManager> History;
};

const QString kModelBefore = QStringLiteral(
    "-- Orders before\r\nCREATE VIEW v AS SELECT \"Orders\".\"Amount\", o.Amount FROM Orders o\r\n"
    "WHERE o.Note = 'Orders' /* Orders.Amount */ AND Amount > 0;");
const QString kModelBeforeRenamed = QStringLiteral(
    "-- Orders before\r\nCREATE VIEW v AS SELECT \"Purchase\".\"Total\", o.Total FROM Purchase o\r\n"
    "WHERE o.Note = 'Orders' /* Orders.Amount */ AND Total > 0;");
const QString kAfter = QStringLiteral("UPDATE Orders SET Amount = 0; -- Amount");
const QString kAfterRenamed = QStringLiteral("UPDATE Purchase SET Total = 0; -- Amount");

TEST_F(RenamerTest, ProposesAppliesAndUndoes)
{
    const auto orders = Table(QStringLiteral("Orders"));
    const auto amount = orders->CreateNewObject(PERObjectType::Attribute, QStringLiteral("Amount"));
    const auto customer = Table(QStringLiteral("Customer"));
    const auto audit = Table(QStringLiteral("Audit"));
    Scripts(Model)->SetBeforeScript(kModelBefore);
    Scripts(customer)->SetAfterScript(kAfter);
    // Only a longer word and another case: the quick filter passes, no word matches.
    Scripts(audit)->SetBeforeScript(QStringLiteral("SELECT OrdersX FROM orders"));
    orders->SetName(QStringLiteral("Purchase"));
    amount->SetName(QStringLiteral("Total"));

    com::Ptr<TSQLRenamer> renamer(new TSQLRenamer(Model.get()));
    renamer->LoadItems();
    ASSERT_EQ(renamer->GetItems().size(), 2u);
    EXPECT_EQ(renamer->GetItems()[0]->GetOriginName(), QStringLiteral("Orders"));
    EXPECT_EQ(renamer->GetItems()[0]->GetCurrentName(), QStringLiteral("Purchase"));
    EXPECT_EQ(renamer->GetItems()[1]->GetObjectType(), PERObjectType::Attribute);
    EXPECT_FALSE(renamer->CanUseAdvancedParser());
    EXPECT_EQ(Proposed(renamer.get()),
              QStringList({Model->GetName() + QStringLiteral(".BeforeScript: ") + kModelBeforeRenamed,
                           QStringLiteral("Customer.AfterScript: ") + kAfterRenamed}));

    // The proposals sit on the code words.
    const auto property = renamer->GetClientProperties()[0];
    const auto lexer = property->GetLexer();
    QStringList proposed;
    for (const auto& token : lexer->GetTokens())
        if (const auto word = com::Query<ISQLToken>(token); word && !word->GetAlternatives().empty())
            proposed << QStringLiteral("%1@%2").arg(word->GetOriginalText()).arg(token->GetPosition());
    EXPECT_EQ(proposed, QStringList({"Orders@44", "Amount@53", "Amount@64", "Orders@76", "Amount@134"}));
    EXPECT_TRUE(property->IsEditable());

    const int steps = History->GetSnapshotCount();
    renamer->ApplyAll(renamer->GetClientProperties());
    EXPECT_EQ(Scripts(Model)->GetBeforeScript(), kModelBeforeRenamed);
    EXPECT_EQ(Scripts(customer)->GetAfterScript(), kAfterRenamed);
    EXPECT_EQ(History->GetSnapshotCount(), steps + 1);
    EXPECT_TRUE(History->GetUndoCaption().contains(QStringLiteral("Refactoring")))
        << History->GetUndoCaption().toStdString();
    History->Undo();
    EXPECT_EQ(Scripts(Model)->GetBeforeScript(), kModelBefore);
    EXPECT_EQ(Scripts(customer)->GetAfterScript(), kAfter);
}

TEST_F(RenamerTest, ApplyToAMissingPropertyIsAnError)
{
    const auto orders = Table(QStringLiteral("Orders"));
    Scripts(orders)->SetBeforeScript(QStringLiteral("DELETE FROM Orders"));
    orders->SetName(QStringLiteral("Purchase"));
    com::Ptr<TSQLRenamer> renamer(new TSQLRenamer(Model.get()));
    renamer->LoadItems();
    ASSERT_EQ(renamer->GetClientProperties().size(), 1u);
    const auto property = renamer->GetClientProperties()[0];
    property->SetPropertyName(QStringLiteral("NoSuchScript"));
    EXPECT_THROW(property->Apply(), EQuilException);
    EXPECT_EQ(Scripts(orders)->GetBeforeScript(), QStringLiteral("DELETE FROM Orders"));
    // Unchanged text: nothing to write, so no error either.
    property->GetLexer()->GetTokens().back()->SetText(QStringLiteral("Orders"));
    property->Apply();
}

TEST_F(RenamerTest, SourcesAndTheirChoices)
{
    struct Case {
        const char* What;
        QString Text;
        QString Suggested; // empty: the property is not listed
    };
    // Two objects once called X, one after the other.
    const auto x1 = Table(QStringLiteral("X"));
    x1->SetName(QStringLiteral("Y"));
    const auto x2 = Table(QStringLiteral("X"));
    x2->SetName(QStringLiteral("Z"));
    const auto back = Table(QStringLiteral("Back"));
    const auto twice = Table(QStringLiteral("A"));
    back->SetName(QStringLiteral("Elsewhere"));
    back->SetName(QStringLiteral("Back"));
    twice->SetName(QStringLiteral("B"));
    twice->SetName(QStringLiteral("C"));
    const Case cases[] = {
        {"two sources with one origin: two proposals, the first applied", "SELECT * FROM X",
         "SELECT * FROM Y"},
        {"renamed twice: the current name", "SELECT * FROM A", "SELECT * FROM C"},
        {"renamed back: nothing to propose", "SELECT * FROM Back", ""},
        {"a longer word", "SELECT * FROM XY", ""},
        {"only in a string", "SELECT 'A'", ""},
    };
    const auto holder = Table(QStringLiteral("Holder"));
    for (const Case& c : cases) {
        Scripts(holder)->SetAfterScript(c.Text);
        com::Ptr<TSQLRenamer> renamer(new TSQLRenamer(Model.get()));
        renamer->LoadItems();
        renamer->RemoveUnchangedItems();
        QString suggested;
        for (const auto& property : renamer->GetClientProperties())
            if (property->GetObject()->GetId() == holder->GetId()) suggested = property->GetNewText();
        EXPECT_EQ(suggested, c.Suggested) << c.What;
    }
    // The source renamed back left the log; the others stay.
    const auto log = Model->GetRenamerLog();
    EXPECT_EQ(log->IndexOfId(back->GetId()), -1);
    EXPECT_GE(log->IndexOfId(x1->GetId()), 0);

    // Both proposals of X, in log order; an unchecked source proposes nothing.
    Scripts(holder)->SetAfterScript(QStringLiteral("X"));
    com::Ptr<TSQLRenamer> renamer(new TSQLRenamer(Model.get()));
    renamer->LoadItems();
    ASSERT_EQ(renamer->GetClientProperties().size(), 1u);
    const auto word = com::Query<ISQLToken>(renamer->GetClientProperties()[0]->GetLexer()->GetTokens()[0]);
    ASSERT_EQ(word->GetAlternatives().size(), 2u);
    EXPECT_EQ(word->GetAlternatives()[0]->GetValue(), QStringLiteral("Y"));
    EXPECT_EQ(word->GetAlternatives()[1]->GetValue(), QStringLiteral("Z"));
    for (const auto& item : renamer->GetItems())
        item->SetChecked(false);
    renamer->RefreshClientProperties();
    EXPECT_TRUE(renamer->GetClientProperties().empty());
}

// The renamed texts are SQL the server takes: the table and column they create and read carry the
// new names, the string and the comment keep the old ones.
TEST_F(RenamerTest, RenamedTextsRunOnPostgreSql)
{
    const auto orders = Table(QStringLiteral("orders"));
    const auto amount = orders->CreateNewObject(PERObjectType::Attribute, QStringLiteral("amount"));
    const auto note = orders->CreateNewObject(PERObjectType::Attribute, QStringLiteral("note"));
    Scripts(Model)->SetBeforeScript(
        QStringLiteral("CREATE TABLE orders (amount integer, note text); -- orders"));
    Scripts(orders)->SetAfterScript(QStringLiteral(
        "CREATE VIEW orders_view AS SELECT \"orders\".\"amount\" AS a, orders.amount AS b FROM orders\r\n"
        "WHERE orders.note = 'orders' /* amount */;"));
    orders->SetName(QStringLiteral("purchase"));
    amount->SetName(QStringLiteral("total"));
    com::Ptr<TSQLRenamer> renamer(new TSQLRenamer(Model.get()));
    renamer->LoadItems();
    ASSERT_EQ(renamer->GetClientProperties().size(), 2u);
    renamer->ApplyAll(renamer->GetClientProperties());

    testsupport::PostgreSqlServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    const auto created = server.Execute(Scripts(Model)->GetBeforeScript() + QStringLiteral("\n") +
                                        Scripts(orders)->GetAfterScript());
    ASSERT_TRUE(created.Ok) << created.Output.toStdString();
    const auto columns =
        server.Execute(QStringLiteral("SELECT table_name, column_name FROM information_schema.columns WHERE "
                                      "table_schema = 'public' ORDER BY "
                                      "table_name, ordinal_position;"));
    EXPECT_EQ(columns.Output.toStdString(),
              "orders_view\ta\norders_view\tb\npurchase\ttotal\npurchase\tnote");
    const auto view = server.Execute(QStringLiteral("SELECT pg_get_viewdef('orders_view'::regclass);"));
    EXPECT_TRUE(view.Output.contains(QStringLiteral("'orders'::text"))) << view.Output.toStdString();
    (void)note;
}

} // namespace
