// The renamer log: its text form, its entries and the renames that fill it.

#include "PhysicalFixture.h"

#include "platform/com/Guid.h"
#include "platform/rtl/Exception.h"
#include "scripting/QuilAOVariant.h"

#include <QStringList>

using namespace phystest;

namespace {

const QString kId1 = QStringLiteral("{11111111-1111-4111-8111-111111111111}");
const QString kId2 = QStringLiteral("{22222222-2222-4222-8222-222222222222}");
const QString kId3 = QStringLiteral("{33333333-3333-4333-8333-333333333333}");

// The entries as "name=id" lines.
QStringList EntriesOf(IPERRenamerLog* log)
{
    QStringList entries;
    for (std::int32_t i = 0; i < log->GetCount(); ++i)
        entries << log->GetName(i) + QLatin1Char('=') + com::GuidToString(log->GetId(i));
    return entries;
}

QString Entry(const QString& name, const QString& id)
{
    return name + QLatin1Char('=') + id;
}

} // namespace

TEST_F(PhysicalTest, RenamerLogReadsItsTextForm)
{
    struct Case {
        const char* What;
        QString Text;
        QStringList Entries;
    };
    const Case cases[] = {
        {"empty", QString(), {}},
        {"one entry", QStringLiteral("A;%1;").arg(kId1), {Entry(QStringLiteral("A"), kId1)}},
        {"a name with a semicolon",
         QStringLiteral("A;%1;B;C;%2;").arg(kId1, kId2),
         {Entry(QStringLiteral("A"), kId1), Entry(QStringLiteral("B;C"), kId2)}},
        {"no final semicolon", QStringLiteral("A;%1").arg(kId1), {Entry(QStringLiteral("A"), kId1)}},
        {"a last name without id",
         QStringLiteral("A;%1;Tail;").arg(kId1),
         {Entry(QStringLiteral("A"), kId1)}},
        {"a name that reads as an id", QStringLiteral("%1;%2;").arg(kId3, kId1), {Entry(kId3, kId1)}},
        {"an id text that is none",
         QStringLiteral("A;1111-not-an-id;%1;").arg(kId1),
         {Entry(QStringLiteral("A;1111-not-an-id"), kId1)}},
        {"a name ending in a semicolon",
         QStringLiteral("A;;%1;").arg(kId1),
         {Entry(QStringLiteral("A;"), kId1)}},
        {"an empty name",
         QStringLiteral("A;%1;;%2;").arg(kId1, kId2),
         {Entry(QStringLiteral("A"), kId1), Entry(QString(), kId2)}},
        {"ids only", QStringLiteral("%1;").arg(kId1), {}},
    };
    const auto model = NewModel();
    const auto log = model->GetRenamerLog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        log->Add(QStringLiteral("before"), QUuid::fromString(kId3));
        log->SetItems(c.Text);
        EXPECT_EQ(EntriesOf(log.get()), c.Entries);
    }
}

TEST_F(PhysicalTest, RenamerLogTextKeepsEveryName)
{
    const auto model = NewModel();
    const auto log = model->GetRenamerLog();
    const QStringList names = {QStringLiteral("plain"),
                               QStringLiteral("semi;colon"),
                               QStringLiteral("trailing;"),
                               QStringLiteral(";leading"),
                               kId3,
                               QStringLiteral("two;;marks")};
    QStringList entries;
    for (const QString& name : names) {
        const GUID id = com::CreateGuid();
        log->Add(name, id);
        entries << Entry(name, com::GuidToString(id));
    }
    const QString text = log->GetItems();
    EXPECT_TRUE(text.startsWith(QStringLiteral("plain;{"))) << text.toStdString();
    log->SetItems(QString());
    EXPECT_EQ(log->GetCount(), 0);
    // The script property holds the same text.
    com::Query<IQuilAO>(log)->SetPropertyValueByName(QStringLiteral("Items"), QuilAOWideStringValue(text));
    EXPECT_EQ(EntriesOf(log.get()), entries);
    QuilAOVariant value;
    com::Query<IQuilAO>(log)->GetPropertyValueByName(QStringLiteral("Items"), value);
    EXPECT_EQ(QuilAOVariantText(value), text);
}

TEST_F(PhysicalTest, RenamerLogEntriesByIndexAndById)
{
    const auto model = NewModel();
    const auto log = model->GetRenamerLog();
    log->Add(QStringLiteral("A"), QUuid::fromString(kId1));
    log->Add(QStringLiteral("B"), QUuid::fromString(kId2));
    EXPECT_EQ(log->IndexOfId(QUuid::fromString(kId2)), 1);
    EXPECT_EQ(log->IndexOfId(QUuid::fromString(kId3)), -1);
    EXPECT_EQ(log->DeleteById(QUuid::fromString(kId3)), -1);
    EXPECT_EQ(log->GetCount(), 2);
    log->SetName(1, QStringLiteral("B2"));
    log->SetId(1, QUuid::fromString(kId3));
    EXPECT_EQ(EntriesOf(log.get()),
              QStringList({Entry(QStringLiteral("A"), kId1), Entry(QStringLiteral("B2"), kId3)}));
    EXPECT_EQ(log->DeleteById(QUuid::fromString(kId1)), 0);
    EXPECT_EQ(EntriesOf(log.get()), QStringList({Entry(QStringLiteral("B2"), kId3)}));

    // An index outside the log is an error, not a read past the entries.
    EXPECT_THROW(log->GetName(1), rtl::EListError);
    EXPECT_THROW(log->GetName(-1), rtl::EListError);
    EXPECT_THROW(log->GetId(5), rtl::EListError);
    EXPECT_THROW(log->SetName(1, QStringLiteral("X")), rtl::EListError);
    EXPECT_THROW(log->Delete(1), rtl::EListError);
    EXPECT_EQ(log->GetCount(), 1);
}

TEST_F(PhysicalTest, RenamesLogTheFirstNameOnce)
{
    const auto model = NewModel();
    const auto log = model->GetRenamerLog();
    const auto schema = model->CreateNewObject(PERObjectType::Schema, QStringLiteral("Sales"));
    schema->SetName(QStringLiteral("Trade"));
    schema->SetName(QStringLiteral("Market"));
    EXPECT_EQ(EntriesOf(log.get()),
              QStringList({Entry(QStringLiteral("Sales"), com::GuidToString(schema->GetId()))}));
    EXPECT_EQ(schema->GetName(), QStringLiteral("Market"));

    // A generated default name, a rename to the same name and a temporary object log nothing.
    const auto unnamed = model->CreateNewObject(PERObjectType::Schema, QString());
    ASSERT_EQ(unnamed->GetName().toStdString(), "Schema1");
    unnamed->SetName(QStringLiteral("Alias"));
    const auto same = model->CreateNewObject(PERObjectType::Synonym, QStringLiteral("Kept"));
    same->SetName(QStringLiteral("Kept "));
    const auto temporary = model->CreateNewObjectInternal(PERObjectType::Schema, true, true);
    temporary->SetName(QStringLiteral("Scratch"));
    temporary->SetName(QStringLiteral("Scratch2"));
    EXPECT_EQ(log->GetCount(), 1);
    com::Query<_IQuilBaseInternal>(temporary)->ReleaseTree();

    // A custom object of the platform logs its renames too.
    const auto sequence = model->CreateNewObject(51000, QStringLiteral("Counter"));
    sequence->SetName(QStringLiteral("Ticker"));
    EXPECT_EQ(log->GetName(log->GetCount() - 1), QStringLiteral("Counter"));
}
