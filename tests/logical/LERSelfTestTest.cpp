// The logical model's self-test suite ("LER Test"): over a healthy model, and over that model saved
// and loaded again, the log file receives exactly "Test Start" and "Test End" (checked by xmllint and
// an XPath query); each hand-broken fixture gives its "Failed test" entry; a test that raises ends
// with status 3 and the run goes on; object names are never read as formats.

#include "LERFixtures.h"

#include "core/QuilList.h"
#include "core/QuilLog.h"
#include "logical/LERDomain.h"
#include "logical/LERInheritance.h"
#include "logical/LERTest.h"
#include "model/QuilTestCase.h"
#include "model/workspace/WorkSpaceLineIntf.h"

#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include <QProcess>

#include <stdexcept>

namespace lertest {
namespace {

struct TLogEntry {
    QString ShortText;
    QString LongText;
};

// xmllint's answer to an XPath query over the file.
QString XPath(const QString& file, const QString& query)
{
    QProcess lint;
    lint.start(QStringLiteral("/usr/bin/xmllint"),
               {QStringLiteral("--nonet"), QStringLiteral("--xpath"), query, file});
    if (!lint.waitForFinished(30000)) return QStringLiteral("xmllint did not run");
    return QString::fromUtf8(lint.readAllStandardOutput()).trimmed();
}

// Raises in its first test; its second test passes.
class TRaisingTest : public TLERTest {
public:
    using TLERTest::TLERTest;
    QString GetTestClassName() override { return QStringLiteral("TRaisingTest"); }
    void TestRaises() { throw std::runtime_error("nil reference"); }
    void TestFails() { throw QuilDunitException(QStringLiteral("expected 1")); }
    void TestPasses() { Check(true, QStringLiteral("never logged")); }

protected:
    void AppendTests(std::vector<TTestEntry>& tests) override
    {
        AddOwnTests<TRaisingTest>(tests, {{"TestRaises", &TRaisingTest::TestRaises},
                                          {"TestFails", &TRaisingTest::TestFails},
                                          {"TestPasses", &TRaisingTest::TestPasses}});
        TLERTest::AppendTests(tests);
    }
};

// Redeclares one of its parent's tests: it runs once, in the child's place.
class TRedeclaringTest : public TRaisingTest {
public:
    using TRaisingTest::TRaisingTest;
    QString GetTestClassName() override { return QStringLiteral("TRedeclaringTest"); }
    void TestOwn() {}

protected:
    void AppendTests(std::vector<TTestEntry>& tests) override
    {
        AddOwnTests<TRedeclaringTest>(
            tests, {{"TestOwn", &TRedeclaringTest::TestOwn}, {"TestPasses", &TRedeclaringTest::TestOwn}});
        TRaisingTest::AppendTests(tests);
    }
};

class TRaisingSuite : public TQuilTestSuite {
public:
    using TQuilTestSuite::TQuilTestSuite;
    void AddTests() override { AddCase<TRaisingTest>(); }
};

class LERSelfTest : public LogicalTest {
protected:
    // What the logical build script makes: Customer and Order with keys, a domain with its default
    // and rule bound to an attribute, a relationship, an inheritance, two workspaces that show all.
    com::Ptr<TLERModel> HealthyModel()
    {
        const auto model = NewModel();
        NewWorkSpace(model.get(), true, QStringLiteral("Main"));
        const auto customer = NewEntity(model.get(), QStringLiteral("Customer"));
        const auto id = NewAttribute(customer.get(), QStringLiteral("CustomerId"));
        EXPECT_TRUE(id->ChangeDataTypeByName(QStringLiteral("Integer")));
        customer->GetPrimaryIdentifier()->AddAttribute(id.get());
        EXPECT_TRUE(NewAttribute(customer.get(), QStringLiteral("Name"))
                        ->ChangeDataTypeByName(QStringLiteral("VarChar")));
        const auto order = NewEntity(model.get(), QStringLiteral("Order"));
        const auto number = NewAttribute(order.get(), QStringLiteral("OrderNumber"));
        EXPECT_TRUE(number->ChangeDataTypeByName(QStringLiteral("Integer")));
        order->GetPrimaryIdentifier()->AddAttribute(number.get());
        const auto alternate = com::Query<ILERUniqueIdentifier>(
            order->CreateNewObject(LERObjectType::UniqueIdentifier, QString()));
        alternate->AddAttribute(number.get());
        const auto rule = model->CreateNewObject(LERObjectType::Rule, QString());
        com::Query<ILERRule>(rule)->SetCode(QStringLiteral("value > 0"));
        const auto zero = model->CreateNewObject(LERObjectType::Default, QString());
        const auto amount = com::Query<ILERDomain>(model->CreateNewObject(LERObjectType::Domain, QString()));
        amount->SetDataType(DataType(QStringLiteral("Float(%p1)")).get());
        amount->SetDefault(com::Query<ILERDefault>(zero).get());
        zero->LinkObject(com::Query<IQuilBase>(amount).get(), QByteArray(), 0);
        const auto item =
            com::Query<IQuilBase>(amount)->CreateNewObject(LERObjectType::DomainRuleItem, QString());
        com::Query<ILERRuleItem>(item)->SetRule(com::Query<ILERRule>(rule).get());
        rule->LinkObject(item.get(), QByteArray(), 0);
        EXPECT_TRUE(NewAttribute(order.get(), QStringLiteral("Total"))
                        ->ChangeDataType(com::Query<IQuilBase>(amount).get()));
        NewRelation(model.get(), customer.get(), order.get())->SetName(QStringLiteral("places"));
        const auto vip = NewEntity(model.get(), QStringLiteral("VipCustomer"));
        model->CreateInheritance(customer.get(), vip.get())->SetName(QStringLiteral("CustomerKinds"));
        const auto overview = NewWorkSpace(model.get(), false, QStringLiteral("Overview"));
        overview->AddAllObjects(false, GUID());
        overview->SetAutoFill(true);
        NewEntity(model.get(), QStringLiteral("Invoice"));
        return model;
    }

    // Runs the model's suite with the log file on; answers the messages the run logged.
    std::vector<TLogEntry> RunSuite(IQuilBase* model, const QString& logName = QStringLiteral("log.xml"))
    {
        LogFile = testsupport::TempPath(logName);
        const auto file = GlobalLog->GetLogFile();
        file->SetFileName(LogFile);
        file->SetOverwrite(true);
        file->SetActive(true);
        const int before = GlobalLog->GetCount();
        const auto support = com::Query<ITestSuiteSupport>(model);
        EXPECT_TRUE(support);
        if (support) {
            const auto suite = com::Query<IQuilTestSuite>(support->CreateTestSuite());
            EXPECT_TRUE(suite);
            if (suite) suite->Run();
        }
        file->SetActive(false);
        std::vector<TLogEntry> entries;
        for (int i = before; i < GlobalLog->GetCount(); ++i)
            entries.push_back({GlobalLog->GetShortText(i), GlobalLog->GetLongText(i)});
        return entries;
    }

    // The long texts of the entries with the short text.
    static QStringList Failures(const std::vector<TLogEntry>& entries, const QString& shortText)
    {
        QStringList texts;
        for (const auto& entry : entries)
            if (entry.ShortText == shortText) texts << entry.LongText;
        return texts;
    }

    void ExpectOnlyStartAndEnd(const std::vector<TLogEntry>& entries)
    {
        QStringList shortTexts;
        for (const auto& entry : entries)
            shortTexts << entry.ShortText + QStringLiteral(": ") + entry.LongText;
        EXPECT_EQ(shortTexts.join(QLatin1Char('\n')).toStdString(),
                  "Test Start: Test Start\nTest End: Test End");
        const auto lint = testsupport::XmlLint(LogFile);
        EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
        EXPECT_EQ(XPath(LogFile, QStringLiteral("count(/messages/Message)")), QStringLiteral("2"));
        EXPECT_EQ(XPath(LogFile, QStringLiteral("string(/messages/Message[1]/ShortText)")),
                  QStringLiteral("Test Start"));
        EXPECT_EQ(XPath(LogFile, QStringLiteral("string(/messages/Message[2]/ShortText)")),
                  QStringLiteral("Test End"));
    }

    QString LogFile;
};

TEST_F(LERSelfTest, AHealthyModelLogsOnlyStartAndEndAlsoAfterReloading)
{
    const auto model = HealthyModel();
    ExpectOnlyStartAndEnd(RunSuite(model.get()));
    const auto loaded = SaveAndLoad(model.get(), testsupport::TempPath(QStringLiteral("orders.zxl")));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetEntities()->GetCount(), 4);
    ExpectOnlyStartAndEnd(RunSuite(loaded.get(), QStringLiteral("again.xml")));
}

TEST_F(LERSelfTest, TheSuiteHoldsItsCasesInOrderAndEachCaseItsOwnTestsFirst)
{
    const auto model = NewModel();
    const auto suite = com::Query<IQuilTestSuite>(model->CreateTestSuite());
    ASSERT_TRUE(suite);
    QStringList names;
    for (int i = 0; i < suite->GetTestCaseCount(); ++i)
        names << suite->GetTestCase(i)->GetTestClassName();
    EXPECT_EQ(names.size(), 21);
    EXPECT_EQ(names.first(), QStringLiteral("TQuilAloneGrObjects"));
    EXPECT_EQ(names[2], QStringLiteral("TLERAttributeTest"));
    EXPECT_EQ(names.last(), QStringLiteral("TLERBaseTest"));
    const auto line = suite->GetTestCase(names.indexOf(QStringLiteral("TLERWorkSpaceLineRelationTest")));
    ASSERT_TRUE(line);
    ASSERT_EQ(line->GetTestCount(), 2);
    EXPECT_EQ(line->GetTestRecord(0)->Name, QByteArray("TestPairingLinkObject"));
    EXPECT_EQ(line->GetTestRecord(1)->Name, QByteArray("TestPairingParentBase"));
    EXPECT_EQ(suite->GetTestCase(20)->GetTestCount(), 13);

    const auto redeclaring = Create<TRedeclaringTest>(static_cast<IQuilBase*>(model.get()));
    redeclaring->EnumerateTests();
    QStringList tests;
    for (int i = 0; i < redeclaring->GetTestCount(); ++i)
        tests << QString::fromLatin1(redeclaring->GetTestRecord(i)->Name);
    EXPECT_EQ(tests, (QStringList{"TestOwn", "TestPasses", "TestRaises", "TestFails"}));
}

TEST_F(LERSelfTest, ATestThatRaisesEndsWithStatusThreeAndTheRunGoesOn)
{
    const auto model = NewModel();
    const auto suite = NewTestSuite<TRaisingSuite>(static_cast<IQuilBase*>(model.get()));
    const int before = GlobalLog->GetCount();
    suite->Run();
    const auto testCase = suite->GetTestCase(0);
    ASSERT_EQ(testCase->GetTestCount(), 3);
    EXPECT_EQ(testCase->GetTestRecord(0)->Status, 3);
    EXPECT_EQ(testCase->GetTestRecord(0)->Message, QStringLiteral("nil reference"));
    EXPECT_EQ(testCase->GetTestRecord(1)->Status, 2);
    EXPECT_EQ(testCase->GetTestRecord(1)->Message, QStringLiteral("expected 1"));
    EXPECT_EQ(testCase->GetTestRecord(2)->Status, 1);
    EXPECT_EQ(testCase->GetTestRecord(2)->Message, QStringLiteral("Ok"));
    QStringList logged;
    for (int i = before; i < GlobalLog->GetCount(); ++i)
        logged << GlobalLog->GetShortText(i);
    EXPECT_EQ(logged, (QStringList{"Test Start", "Failed test TRaisingTest.TestRaises",
                                   "Failed test  TRaisingTest.TestFails", "Test End"}));
}

// One hand-broken fixture each.
struct TBrokenCase {
    const char* Name;
    std::function<void(TLERModel*, ILERDataType* integer)> Break;
    const char* ShortText;
    const char* LongText;
};

TEST_F(LERSelfTest, EachBrokenFixtureGivesItsFailedTestEntry)
{
    const TBrokenCase cases[] = {
        {"one-sided relationship",
         [](TLERModel* model, ILERDataType*) {
             const auto order = com::Query<ILEREntity>(model->GetEntities()->Get(1));
             order->GetRelations()->Remove(model->GetRelations()->Get(0).get());
         },
         "Failed test TLERRelationTest.TestPairingEnties",
         "Entity \"Order\"(child) has not link to relation \"places\""},
        {"key item without attribute",
         [](TLERModel* model, ILERDataType*) {
             const auto customer = com::Query<ILEREntity>(model->GetEntities()->Get(0));
             const auto item =
                 com::Query<ILERUniqueIdentifierItem>(customer->GetPrimaryIdentifier()->GetItems()->Get(0));
             item->SetAttribute(nullptr);
         },
         "Failed test TLERKeyItemTest.TestExistsAttribute", "Attribute is not assigned"},
        {"shape showing a missing object",
         [](TLERModel* model, ILERDataType*) {
             const auto workSpace = com::Query<IWorkSpace>(model->GetWorkSpaces()->Get(0));
             workSpace->GetShape(0)->SetParentBase(nullptr);
         },
         "Failed test TLERWorkSpaceShapeEntityTest.TestPairingParentBase", "ParentBase is not assigned"},
        {"attribute with a data type and a domain",
         [](TLERModel* model, ILERDataType* integer) {
             const auto order = com::Query<ILEREntity>(model->GetEntities()->Get(1));
             const auto total = com::Query<ILERAttribute>(order->GetAttributes()->Get(1));
             const auto domain = total->GetDomain();
             total->SetDataType(integer);
             total->SetDomain(domain.get());
         },
         "Failed test TLERAttributeTest.TestAssignmentTypes",
         "Attribute \"Order.Total\" has been assigned more types (data type, domain)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto model = HealthyModel();
        c.Break(model.get(), DataType(QStringLiteral("Integer")).get());
        const auto entries = RunSuite(model.get());
        EXPECT_TRUE(Failures(entries, QString::fromUtf8(c.ShortText)).contains(QString::fromUtf8(c.LongText)))
            << [&] {
                   std::string all;
                   for (const auto& e : entries)
                       all += (e.ShortText + QStringLiteral(" / ") + e.LongText).toStdString() + "\n";
                   return all;
               }();
        EXPECT_EQ(entries.front().ShortText, QStringLiteral("Test Start"));
        EXPECT_EQ(entries.back().ShortText, QStringLiteral("Test End"));
    }
}

TEST_F(LERSelfTest, ObjectNamesAreNeverFormats)
{
    const auto model = HealthyModel();
    const auto order = com::Query<ILEREntity>(model->GetEntities()->Get(1));
    order->SetName(QStringLiteral("%s<&>%1"));
    const auto total = com::Query<ILERAttribute>(order->GetAttributes()->Get(1));
    total->SetName(QStringLiteral("%2%d"));
    const auto domain = total->GetDomain();
    total->SetDataType(DataType(QStringLiteral("Integer")).get());
    total->SetDomain(domain.get());
    const auto entries = RunSuite(model.get());
    const QString expected =
        QStringLiteral("Attribute \"%s<&>%1.%2%d\" has been assigned more types (data type, domain)");
    EXPECT_TRUE(Failures(entries, QStringLiteral("Failed test TLERAttributeTest.TestAssignmentTypes"))
                    .contains(expected));
    const QString text = QString::fromUtf8(testsupport::ReadFile(LogFile));
    EXPECT_TRUE(text.contains(QStringLiteral("&quot;%s&lt;&amp;&gt;%1.%2%d&quot;")) ||
                text.contains(QStringLiteral("\"%s&lt;&amp;&gt;%1.%2%d\"")))
        << text.toStdString();
    const auto lint = testsupport::XmlLint(LogFile);
    EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
}

} // namespace
} // namespace lertest
