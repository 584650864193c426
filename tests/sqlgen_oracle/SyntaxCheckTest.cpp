// The statements of a core fixture (plain tables, keys, foreign keys, indexes, sequences, comments,
// check constraints, views, roles and grants), each ended by its "/" line, parsed by sqlfluff's
// Oracle dialect.

#include "tests/sqlgen_oracle/OracleFixture.h"

#include "physical/PERDictionaryIntf.h"
#include "physical/PERGrant.h"
#include "physical/PERUserIntf.h"
#include "tests/physical/ViewFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

using namespace oratest;

namespace {

void BuildCoreModel(OracleModel& m)
{
    const auto sequence = m.Custom(51000, QStringLiteral("SEQ_ORDER"));
    Set(sequence.get(), "StartWith", QStringLiteral("1000"));
    SetFlag(sequence.get(), "NoMaxValue", false);
    Set(sequence.get(), "MaxValue", QStringLiteral("999999"));
    // The dialect knows MINVALUE and MAXVALUE, not their NO forms: those the golden scripts hold.
    SetFlag(sequence.get(), "NoMinValue", false);
    Set(sequence.get(), "MinValue", QStringLiteral("1"));
    const auto customer = m.Table(QStringLiteral("CUSTOMER"), {"CUSTOMER_ID", "NAME", "BORN"});
    m.Type(m.Column(customer.get(), QStringLiteral("CUSTOMER_ID")).get(), QStringLiteral("Number(%p1)"),
           QStringLiteral("10"));
    m.Type(m.Column(customer.get(), QStringLiteral("NAME")).get(), QStringLiteral("Varchar2(%p1 %p2)"),
           QStringLiteral("60"), QStringLiteral("BYTE"));
    m.Type(m.Column(customer.get(), QStringLiteral("BORN")).get(), QStringLiteral("Date"));
    com::Query<IPERAttribute>(m.Column(customer.get(), QStringLiteral("NAME")))->SetNotNull(true);
    com::Query<IPERAttribute>(m.Column(customer.get(), QStringLiteral("NAME")))
        ->SetDefaultValue(QStringLiteral("'nobody'"));
    Set(m.Column(customer.get(), QStringLiteral("NAME")).get(), "ConstraintNotNullName", QStringLiteral("NN_NAME"));
    com::Query<IPERNotesSupport>(customer)->SetComments(QStringLiteral("People's table"));
    com::Query<IPERNotesSupport>(m.Column(customer.get(), QStringLiteral("BORN")))
        ->SetComments(QStringLiteral("Day of birth"));
    m.Key(customer.get(), QStringLiteral("PK_CUSTOMER"), {"CUSTOMER_ID"}, true);
    m.Key(customer.get(), QStringLiteral("AK_CUSTOMER"), {"NAME"}, false);
    m.Index(customer.get(), QStringLiteral("IX_BORN"), {"BORN", "NAME"});
    const auto orders = m.Table(QStringLiteral("ORDERS"), {"ORDER_ID", "AMOUNT"});
    m.Type(m.Column(orders.get(), QStringLiteral("ORDER_ID")).get(), QStringLiteral("Integer"));
    m.Type(m.Column(orders.get(), QStringLiteral("AMOUNT")).get(), QStringLiteral("Number(%p1,%p2)"),
           QStringLiteral("12"), QStringLiteral("2"));
    m.Key(orders.get(), QStringLiteral("PK_ORDERS"), {"ORDER_ID"}, true);
    const auto relation = m.Relation(customer.get(), orders.get(), QStringLiteral("FK_ORDERS_CUSTOMER"));
    com::Query<IPERRelation>(relation)->SetRefIntegrityParentDelete(3);
    SetFlag(relation.get(), "CreateIndexToFK", true);

    // The dialect knows column checks, not table checks, and no restriction clause of views: those
    // the golden scripts and MariaDB's Oracle mode hold.
    const auto check = m.Column(orders.get(), QStringLiteral("AMOUNT"))
                           ->CreateNewObject(PERObjectType::CheckConstraintAttribute, QStringLiteral("CK_AMOUNT"));
    com::Query<IPERCheckConstraint>(check)->SetSQL(QStringLiteral("\"AMOUNT\" >= 0"));
    // A view built from its columns, and one of its own text.
    const auto view = phystest::NewView(m.Model(), QStringLiteral("V_CUSTOMER_ORDERS"));
    const auto fromCustomer = phystest::SelectFrom(m.Model(), view.get(), customer.get());
    fromCustomer->SetAlias(QStringLiteral("C"));
    const auto fromOrders = phystest::SelectFrom(m.Model(), view.get(), orders.get());
    fromOrders->SetAlias(QStringLiteral("O"));
    phystest::AddViewColumn(view.get(), fromCustomer.get(), m.Column(customer.get(), QStringLiteral("NAME")).get());
    phystest::AddViewColumn(view.get(), fromOrders.get(), m.Column(orders.get(), QStringLiteral("AMOUNT")).get(),
                            QStringLiteral("ORDER_AMOUNT"));
    view->SetWhereText(QStringLiteral("\"C\".\"CUSTOMER_ID\" = \"O\".\"ORDER_ID\""));
    const auto textView = phystest::NewView(m.Model(), QStringLiteral("V_BIG_ORDERS"));
    textView->SetSelectInViewsAsText(true);
    textView->SetSQL(QStringLiteral("SELECT \"ORDER_ID\" FROM \"ORDERS\" WHERE \"AMOUNT\" > 100"));
    Set(com::Query<IQuilBase>(textView).get(), "Aliases", QStringLiteral("ORDER_ID"));
    // A role with a member and grants on a table and a column.
    const auto role = m->CreateNewObject(PERObjectType::UserGroup, QStringLiteral("R_CLERK"));
    const auto user = m->CreateNewObject(PERObjectType::User, QStringLiteral("U_ANN"));
    role->LinkObject(user.get(), QByteArray(), 1);
    user->LinkObject(role.get(), QByteArray(), 0);
    const auto rights = com::Query<IUserRightDefSupport>(m->GetDatabaseDef());
    const auto grantOperation = com::Query<IQuilBase>(rights->GetUserRightOperations()->FindByName(QStringLiteral("Grant")));
    const auto privilege = [&rights](const char* name) {
        return com::Query<IQuilBase>(rights->GetUserRightObjectPrivileges()->FindByName(QLatin1String(name)));
    };
    AddUserRight(m.Model(), customer.get(), role.get(), privilege("SELECT").get(), grantOperation.get(), nullptr);
    AddUserRight(m.Model(), m.Column(customer.get(), QStringLiteral("NAME")).get(), user.get(),
                 privilege("UPDATE").get(), grantOperation.get(), nullptr);
}

TEST_F(OracleTest, CoreStatementsParseInTheOracleDialect)
{
    for (const char* version : {"OR9", "OR12"}) {
        SCOPED_TRACE(version);
        OracleModel m(QString::fromLatin1(version));
        BuildCoreModel(m);
        m.SelectAll();
        m.Generator()->CreateIndexesToFKs = true;
        const QStringList statements = Statements(m.Generate());
        ASSERT_GT(statements.size(), 15);
        for (const char* kind : {"CREATE VIEW", "CREATE ROLE", "GRANT SELECT", "GRANT UPDATE(", "CHECK ("})
            EXPECT_TRUE(statements.join(QLatin1Char(' ')).contains(QLatin1String(kind))) << kind;
        QString sql;
        for (const QString& statement : statements)
            sql += QString(statement).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QStringLiteral(";\n");
        const QString folder = testsupport::TempPath(QStringLiteral("fluff"));
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/core.sql");
        testsupport::WriteFile(file, sql.toUtf8());
        QProcess fluff;
        fluff.setProcessChannelMode(QProcess::MergedChannels);
        fluff.start(QStringLiteral("/usr/bin/sqlfluff"),
                    {QStringLiteral("parse"), QStringLiteral("--dialect"), QStringLiteral("oracle"), file});
        ASSERT_TRUE(fluff.waitForFinished(300000)) << fluff.errorString().toStdString();
        const QString output = QString::fromUtf8(fluff.readAll());
        ASSERT_TRUE(output.contains(QLatin1String("|file:"))) << output.toStdString();
        static const QRegularExpression unparsable(QStringLiteral(R"(L:\s*(\d+) \| P:\s*\d+ \|  PRS)"));
        QStringList rejected;
        for (auto it = unparsable.globalMatch(output); it.hasNext();)
            rejected << statements.value(it.next().captured(1).toInt() - 1);
        EXPECT_TRUE(rejected.isEmpty()) << rejected.join(QStringLiteral("\n")).toStdString();
        // Each statement was seen as one statement.
        EXPECT_EQ(output.count(QRegularExpression(QStringLiteral(R"(\|\s+statement:)"))), statements.size());
    }
}

} // namespace
