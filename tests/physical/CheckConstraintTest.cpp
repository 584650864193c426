// Check constraints of tables, columns and domains, with rules and defaults: the text a constraint
// stands for, the macros each kind offers (a domain's constraint seen through a column), the names a
// domain gives its constraints, and the type and CHECK texts of a table run by real engines.

#include "TableFixture.h"

#include "physical/PERCheckConstraint.h"
#include "physical/PERDictType.h"
#include "physical/PERDomain.h"
#include "platform/rtl/Exception.h"
#include "scripting/QuilAOVariant.h"
#include "tests/support/DatabaseServers.h"

#include <QTemporaryDir>

using namespace phystest;

namespace {

TPERCheckConstraint& ConstraintOf(IUnknown* object)
{
    return dynamic_cast<TPERCheckConstraint&>(*com::Query<IQuilBase>(object)->AsObject());
}

// The macro of that name; "<none>" when the constraint offers none.
QString Macro(IUnknown* object, const QString& name)
{
    auto& constraint = ConstraintOf(object);
    for (int i = 0; i < constraint.GetMacroCount(); ++i) {
        QString macro;
        constraint.GetMacroName(i, macro);
        if (macro == name) return constraint.GetMacroValue(i, nullptr);
    }
    return QStringLiteral("<none>");
}

QStringList OwnMacroNames(IUnknown* object)
{
    auto& constraint = ConstraintOf(object);
    QStringList names;
    for (int i = constraint.TPERBase::GetMacroCount(); i < constraint.GetMacroCount(); ++i) {
        QString macro;
        constraint.GetMacroName(i, macro);
        names << macro;
    }
    return names;
}

class CheckConstraintTest : public PhysicalTest {
protected:
    void SetUp() override
    {
        PhysicalTest::SetUp();
        Model = NewModel();
        Table = NewTable(Model.get(), QStringLiteral("ORDERS"),
                         {QStringLiteral("ID"), QStringLiteral("NOTE"), QStringLiteral("QTY")});
        Domain = com::Query<IPERDomain>(
            AsBase(Model.get())->CreateNewObject(PERObjectType::Domain, QStringLiteral("DOM_QTY")));
        DomainCheck = com::Query<IPERCheckConstraint>(com::Query<IQuilBase>(Domain)->CreateNewObject(
            PERObjectType::CheckConstraintDomain, QStringLiteral("CK_QTY")));
        DomainCheck->SetSQL(QStringLiteral("\"QTY\" > 0"));
        Qty = Column(Table.get(), QStringLiteral("QTY"));
        EXPECT_TRUE(dynamic_cast<TPERAttribute&>(*com::Query<IQuilBase>(Qty)->AsObject())
                        .ChangeDataType(com::Query<IQuilBase>(Domain).get()));
    }

    com::Ptr<IPERRule> NewRule(const QString& name, const QString& value)
    {
        const auto rule =
            com::Query<IPERRule>(AsBase(Model.get())->CreateNewObject(PERObjectType::Rule, name));
        rule->SetValue(value);
        return rule;
    }

    com::Ptr<IQuilList> Resolved(IPERAttribute* column)
    {
        return dynamic_cast<TPERAttribute&>(*com::Query<IQuilBase>(column)->AsObject())
            .GetCheckConstraintsResolved();
    }

    com::Ptr<TPERModel> Model;
    com::Ptr<IPEREntity> Table;
    com::Ptr<IPERDomain> Domain;
    com::Ptr<IPERCheckConstraint> DomainCheck;
    com::Ptr<IPERAttribute> Qty;
};

} // namespace

TEST_F(CheckConstraintTest, EachKindOffersItsMacros)
{
    const auto tableCheck =
        Table->CreateNewObject(PERObjectType::CheckConstraintEntity, QStringLiteral("CK_T"));
    const auto note = Column(Table.get(), QStringLiteral("NOTE"));
    const auto columnCheck = com::Query<IQuilBase>(note)->CreateNewObject(
        PERObjectType::CheckConstraintAttribute, QStringLiteral("CK_N"));
    ASSERT_TRUE(tableCheck && columnCheck);
    EXPECT_EQ(tableCheck->GetObjectType(), PERObjectType::CheckConstraintEntity);
    EXPECT_EQ(NamesOf(Table->GetCheckConstraints().get()), QStringList{"CK_T"});
    EXPECT_EQ(NamesOf(note->GetCheckConstraints().get()), QStringList{"CK_N"});
    EXPECT_EQ(OwnMacroNames(tableCheck.get()), (QStringList{"AsText", "TableName", "TableFullName"}));
    EXPECT_EQ(OwnMacroNames(columnCheck.get()),
              (QStringList{"AsText", "TableName", "ColumnName", "TableFullName"}));
    EXPECT_EQ(OwnMacroNames(DomainCheck.get()),
              (QStringList{"AsText", "TableName", "ColumnName", "TableFullName", "EntityName",
                           "AttributeName", "AttributeOrder"}));
    EXPECT_TRUE(Macro(columnCheck.get(), QStringLiteral("ColumnName")).contains(QStringLiteral("NOTE")));
    EXPECT_TRUE(Macro(tableCheck.get(), QStringLiteral("TableName")).contains(QStringLiteral("ORDERS")));

    // The domain's own constraint is seen through no column.
    for (const char* name :
         {"TableName", "ColumnName", "TableFullName", "EntityName", "AttributeName", "AttributeOrder"})
        EXPECT_EQ(Macro(DomainCheck.get(), QLatin1String(name)), QString()) << name;

    // At the column the domain's constraint comes as a proxy that knows the column.
    const auto resolved = Resolved(Qty.get());
    ASSERT_EQ(resolved->GetCount(), 1);
    const auto proxy = com::Query<IQuilBase>(resolved->Get(0));
    EXPECT_TRUE(com::Query<IPERCheckConstraintDomainProxy>(proxy));
    EXPECT_EQ(proxy->GetName(), QStringLiteral("CK_QTY"));
    EXPECT_EQ(Macro(proxy.get(), QStringLiteral("AttributeOrder")), QStringLiteral("2"));
    EXPECT_EQ(Macro(proxy.get(), QStringLiteral("AttributeName")), QStringLiteral("QTY"));
    EXPECT_EQ(Macro(proxy.get(), QStringLiteral("EntityName")), QStringLiteral("ORDERS"));
    EXPECT_EQ(Macro(proxy.get(), QStringLiteral("AsText")), QStringLiteral("\"QTY\" > 0"));
    // It shows the domain constraint's current text, not its own copy.
    DomainCheck->SetSQL(QStringLiteral("\"QTY\" >= 1"));
    com::Query<IPERCheckConstraint>(proxy)->SetSQL(QStringLiteral("ignored"));
    EXPECT_EQ(com::Query<IPERCheckConstraint>(proxy)->GetAsText(), QStringLiteral("\"QTY\" >= 1"));
    // A proxy is filed nowhere.
    EXPECT_EQ(Domain->GetCheckConstraints()->GetCount(), 1);
}

TEST_F(CheckConstraintTest, ARulesTextWinsOverTheConstraintsOwnSql)
{
    const auto rule = NewRule(QStringLiteral("R_POSITIVE"), QStringLiteral("\"QTY\" BETWEEN 1 AND 100"));
    com::Query<IQuilBase>(DomainCheck)->SetLinkedObject("Rule", com::Query<IQuilBase>(rule).get());
    EXPECT_EQ(DomainCheck->GetAsText(), QStringLiteral("\"QTY\" BETWEEN 1 AND 100"));
    EXPECT_EQ(DomainCheck->GetAsText2(nullptr), DomainCheck->GetAsText());
    EXPECT_EQ(rule->GetCheckConstraints()->GetCount(), 1);
    // The script property SQL is still the constraint's own text.
    QuilAOVariant sql;
    com::Query<IQuilAO>(DomainCheck)->GetPropertyValueByName(QStringLiteral("SQL"), sql);
    EXPECT_EQ(QuilAOVariantText(sql), QStringLiteral("\"QTY\" > 0"));
    // The proxy follows the rule too, and the rule does not list the proxy.
    const auto proxy = com::Query<IPERCheckConstraint>(Resolved(Qty.get())->Get(0));
    EXPECT_EQ(proxy->GetAsText(), QStringLiteral("\"QTY\" BETWEEN 1 AND 100"));
    EXPECT_EQ(rule->GetCheckConstraints()->GetCount(), 1);
    // A value that is no rule is refused.
    EXPECT_ANY_THROW(com::Query<IQuilAO>(DomainCheck)
                         ->SetPropertyValueByName(QStringLiteral("Rule"),
                                                  QuilAODispatchValue(com::Query<IDispatch>(Domain).get())));
    // The rule goes: the constraint's own text is back.
    com::Query<IQuilBase>(rule)->Delete();
    EXPECT_FALSE(DomainCheck->GetRule());
    EXPECT_EQ(DomainCheck->GetAsText(), QStringLiteral("\"QTY\" > 0"));
}

TEST_F(CheckConstraintTest, ADomainNumbersItsCheckConstraints)
{
    auto& domain = dynamic_cast<TPERDomain&>(*com::Query<IQuilBase>(Domain)->AsObject());
    const auto probe = com::Query<IQuilBase>(DomainCheck);
    EXPECT_EQ(domain.GenerateNameInRoot(probe.get()), QStringLiteral("CheckConstraint1"));
    EXPECT_EQ(domain.GenerateNameInRoot(probe.get()), QStringLiteral("CheckConstraint2"));
    EXPECT_EQ(domain.GenerateNameInRoot(com::Query<IQuilBase>(Table).get()), QString());
    // After loading, the counter continues after the highest number in use.
    // Loaded constraints carry their name as caption too.
    probe->SetName(QStringLiteral("CheckConstraint7"));
    com::Query<ICaptionSupport>(probe)->SetCaption(QStringLiteral("CheckConstraint7"));
    const auto third = com::Query<IQuilBase>(Domain)->CreateNewObject(PERObjectType::CheckConstraintDomain,
                                                                      QStringLiteral("CheckConstraint3"));
    com::Query<ICaptionSupport>(third)->SetCaption(QStringLiteral("CheckConstraint3"));
    domain.ConsolidateReferences();
    EXPECT_EQ(domain.GenerateNameInRoot(probe.get()), QStringLiteral("CheckConstraint8"));
    // A domain makes only its check constraints.
    EXPECT_FALSE(com::Query<IQuilBase>(Domain)->CreateNewObject(PERObjectType::Index, QStringLiteral("X")));
}

TEST_F(CheckConstraintTest, ADomainsDefaultTextComesFromItsDefaultObject)
{
    EXPECT_TRUE(Domain->IsDefaultEmpty());
    Domain->SetDefaultValue(QStringLiteral("   "));
    EXPECT_TRUE(Domain->IsDefaultEmpty());
    Domain->SetDefaultValue(QStringLiteral("1"));
    EXPECT_EQ(Domain->GetDefaultValueAsText(), QStringLiteral("1"));
    const auto value = com::Query<IPERDefault>(
        AsBase(Model.get())->CreateNewObject(PERObjectType::Default, QStringLiteral("DF_ONE")));
    value->SetValue(QStringLiteral("10"));
    com::Query<IQuilBase>(Domain)->SetLinkedObject("Default", com::Query<IQuilBase>(value).get());
    EXPECT_FALSE(Domain->IsDefaultEmpty());
    EXPECT_EQ(Domain->GetDefaultValueAsText(), QStringLiteral("10"));
    EXPECT_EQ(value->GetDomains()->GetCount(), 1);
    // The column on the domain takes the domain's default text.
    EXPECT_EQ(Qty->GetDefaultValueAsText(), QStringLiteral("10"));
}

TEST_F(CheckConstraintTest, TheTypeAndCheckTextsOfATableRunOnPostgreSqlAndSQLite)
{
    const auto varchar =
        com::Query<IPERDataType>(Definition()->GetDataTypes()->FindByName(QStringLiteral("varchar(%P1)")));
    const auto numeric = com::Query<IPERDataType>(
        Definition()->GetDataTypes()->FindByName(QStringLiteral("numeric(%P1,%P2)")));
    const auto dict = com::Query<IPERDictType>(
        AsBase(Model.get())->CreateNewObject(PERObjectType::DictType, QStringLiteral("D_NOTE")));
    dict->SetDataType(varchar.get());
    dict->SetDataTypeParam1(QStringLiteral("30"));
    com::Query<IQuilBase>(Domain)->SetLinkedObject("DataType", com::Query<IQuilBase>(numeric).get());
    Domain->SetDataTypeParam1(QStringLiteral("8"));
    Domain->SetDataTypeParam2(QStringLiteral("2"));
    auto& note = dynamic_cast<TPERAttribute&>(
        *com::Query<IQuilBase>(Column(Table.get(), QStringLiteral("NOTE")))->AsObject());
    ASSERT_TRUE(note.ChangeDataType(com::Query<IQuilBase>(dict).get()));
    auto& id = dynamic_cast<TPERAttribute&>(
        *com::Query<IQuilBase>(Column(Table.get(), QStringLiteral("ID")))->AsObject());
    ASSERT_TRUE(id.ChangeDataType(com::Query<IQuilBase>(varchar).get()));
    id.SetDataTypeParam1(QStringLiteral("12"));
    const auto rule = NewRule(QStringLiteral("R_RANGE"), QStringLiteral("\"QTY\" BETWEEN 1 AND 100"));
    const auto tableCheck = com::Query<IPERCheckConstraint>(
        Table->CreateNewObject(PERObjectType::CheckConstraintEntity, QStringLiteral("CK_RANGE")));
    com::Query<IQuilBase>(tableCheck)->SetLinkedObject("Rule", com::Query<IQuilBase>(rule).get());
    tableCheck->SetSQL(QStringLiteral("not used"));

    // The dictionary type becomes a database domain; the columns carry the SQL type texts, the
    // table its own and its columns' resolved checks.
    QStringList columns, checks;
    const auto attributes = Table->GetAttributes();
    for (int i = 0; i < attributes->GetCount(); ++i) {
        auto& column = dynamic_cast<TPERAttribute&>(*com::Query<IQuilBase>(attributes->Get(i))->AsObject());
        columns << QStringLiteral("\"%1\" %2").arg(column.GetName(), column.GetDataTypeAsTextFor(nullptr));
        const auto resolved = column.GetCheckConstraintsResolved();
        for (int j = 0; j < resolved->GetCount(); ++j)
            checks << QStringLiteral("CHECK (%1)")
                          .arg(com::Query<IPERCheckConstraint>(resolved->Get(j))->GetAsText());
    }
    checks << QStringLiteral("CHECK (%1)").arg(tableCheck->GetAsText());
    const QString noteType = com::Query<IPERBase>(dict)->GetQuotedFullNameFor(nullptr);
    EXPECT_EQ(columns, (QStringList{"\"ID\" varchar(12)", "\"NOTE\" " + noteType, "\"QTY\" numeric(8,2)"}));
    const QString table =
        QStringLiteral("CREATE TABLE \"ORDERS\" (%1);\n").arg((columns + checks).join(QStringLiteral(", ")));
    const QString domain =
        QStringLiteral("CREATE DOMAIN %1 AS %2;\n").arg(noteType, dict->GetDataTypeText(0));
    const QString rows = QStringLiteral("INSERT INTO \"ORDERS\" VALUES ('a', 'b', 5);\n");

    testsupport::PostgreSqlServer postgres;
    ASSERT_TRUE(postgres.Start()) << postgres.Error().toStdString();
    const auto created = postgres.Execute(domain + table + rows + QStringLiteral("SELECT 1;"));
    ASSERT_TRUE(created.Ok) << created.Output.toStdString() << "\n" << (domain + table).toStdString();
    const auto types =
        postgres.Execute(QStringLiteral("SELECT column_name || ':' || upper(coalesce(domain_name, "
                                        "data_type)) FROM information_schema.columns "
                                        "WHERE table_name = 'ORDERS' ORDER BY ordinal_position;"));
    ASSERT_TRUE(types.Ok) << types.Output.toStdString();
    EXPECT_EQ(types.Output.split(QLatin1Char('\n')),
              (QStringList{"ID:CHARACTER VARYING", "NOTE:D_NOTE", "QTY:NUMERIC"}));
    // The checks are in force: the domain's and the rule's.
    EXPECT_FALSE(postgres.Execute(QStringLiteral("INSERT INTO \"ORDERS\" VALUES ('a', 'b', 0);")).Ok);
    EXPECT_FALSE(postgres.Execute(QStringLiteral("INSERT INTO \"ORDERS\" VALUES ('a', 'b', 101);")).Ok);

    QTemporaryDir folder;
    testsupport::SqliteDatabase sqlite(folder.path() + QStringLiteral("/checks.db"));
    const auto accepted = sqlite.Execute(table + rows);
    ASSERT_TRUE(accepted.Ok) << accepted.Output.toStdString() << "\n" << table.toStdString();
    const auto info =
        sqlite.Execute(QStringLiteral("SELECT name || ':' || type FROM pragma_table_info('ORDERS');"));
    ASSERT_TRUE(info.Ok) << info.Output.toStdString();
    EXPECT_EQ(info.Output.split(QLatin1Char('\n')),
              (QStringList{"ID:varchar(12)", "NOTE:D_NOTE", "QTY:numeric(8,2)"}));
    EXPECT_FALSE(sqlite.Execute(QStringLiteral("INSERT INTO \"ORDERS\" VALUES ('a', 'b', 0);")).Ok);
    EXPECT_FALSE(sqlite.Execute(QStringLiteral("INSERT INTO \"ORDERS\" VALUES ('a', 'b', 101);")).Ok);
}
