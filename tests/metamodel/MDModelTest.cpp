// A new metamodel's built-in attributes and data types, single inheritance without cycles, the
// hierarchy walks and the names the classes and methods give their new members.

#include "MDFixtures.h"

#include "core/QuilList.h"
#include "core/QuilLog.h"
#include "metamodel/MDRegistration.h"
#include "platform/com/Guid.h"

#include <QProcess>
#include <QSet>

namespace mdtest {
namespace {

using ModelTest = MetamodelTest;

TEST_F(ModelTest, ANewMetamodelHoldsTheBuiltInAttributesAndDataTypes)
{
    const auto model = NewModel();
    const auto attributes = model->GetAttributes();
    ASSERT_EQ(attributes->GetCount(), 57);
    QSet<int> values;
    QList<int> order;
    for (int i = 0; i < attributes->GetCount(); ++i) {
        const auto attribute = com::Query<IMDAttribute>(attributes->Get(i));
        values.insert(attribute->GetConstantValue());
        order << attribute->GetConstantValue();
        EXPECT_EQ(attribute->GetId(), QUuid::fromString(QLatin1String(MDBuiltInAttributes()[i].Id)));
    }
    EXPECT_EQ(values.size(), 57);
    EXPECT_EQ(*std::min_element(order.begin(), order.end()), 1);
    EXPECT_EQ(*std::max_element(order.begin(), order.end()), 57);
    // 9 to 19 follow 4, then 5 to 8, then 20 to 57.
    EXPECT_EQ(order.mid(0, 6), (QList<int>{1, 2, 3, 4, 9, 10}));
    EXPECT_EQ(order.mid(15, 5), (QList<int>{5, 6, 7, 8, 20}));
    const auto store = FindAttributeByValue(attributes.get(), 1);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetConstantName(), QByteArray("cp_store"));
    EXPECT_EQ(store->GetName(), QStringLiteral("Store property"));
    const auto czech = FindAttributeByValue(attributes.get(), 35);
    EXPECT_TRUE(rtl::FromAnsi(czech->GetDescription()).startsWith(QStringLiteral("Zpetná vazba")));
    EXPECT_FALSE(FindAttributeByValue(attributes.get(), 58));

    const auto dataTypes = Def->GetDataTypes();
    ASSERT_EQ(dataTypes->GetCount(), 12);
    EXPECT_EQ(model->GetDefaultDataType()->GetName(), QStringLiteral("Boolean"));
    EXPECT_EQ(DataType("WideString")->GetConstantName(), QByteArray("ptWString"));
    // A data type is found through the model by its id.
    EXPECT_TRUE(model->FindObjectById(DataType("Variant")->GetId()));
}

TEST_F(ModelTest, EveryFixedIdIsGuidTextForPython)
{
    QStringList ids;
    for (const auto& row : MDBuiltInAttributes())
        ids << QString::fromLatin1(row.Id);
    for (const auto& row : MDBuiltInDataTypes())
        ids << QString::fromLatin1(row.Id);
    ids << MDClassIdMemberGuid();
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QStringLiteral("import sys, uuid\n"
                                                       "for line in sys.stdin.read().split():\n"
                                                       "    uuid.UUID(line)\n"
                                                       "print('ok')")});
    ASSERT_TRUE(python.waitForStarted());
    python.write(ids.join(QLatin1Char('\n')).toLatin1());
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromLatin1(python.readAllStandardOutput()).trimmed(), QStringLiteral("ok"));
}

TEST_F(ModelTest, ASecondParentIsRefusedWithAMessageAndACycleSilently)
{
    const auto model = NewModel();
    const auto a = model->AddClass(QStringLiteral("A"));
    const auto b = model->AddClass(QStringLiteral("B"));
    const auto c = model->AddClass(QStringLiteral("C"));
    ASSERT_TRUE(model->AddGeneralization(a.get(), b.get()));
    ASSERT_TRUE(model->AddGeneralization(b.get(), c.get()));
    const std::int32_t before = GlobalLog->GetCount();
    // C has B as its parent already.
    EXPECT_FALSE(model->AddGeneralization(a.get(), c.get()));
    ASSERT_EQ(GlobalLog->GetCount(), before + 1);
    EXPECT_EQ(GlobalLog->GetShortText(before), QStringLiteral("Multiple inheritance can not be created."));
    EXPECT_EQ(GlobalLog->GetLongText(before), QStringLiteral("Multiple inheritance can not be created."));
    // A under C would close a cycle: refused without a message.
    EXPECT_FALSE(model->AddGeneralization(c.get(), a.get()));
    EXPECT_EQ(GlobalLog->GetCount(), before + 1);
    EXPECT_FALSE(model->IsNotAncestor(c->GetId(), a->GetId()));
    EXPECT_TRUE(model->IsNotAncestor(a->GetId(), c->GetId()));
    EXPECT_EQ(model->GetGeneralizations()->GetCount(), 2);
    EXPECT_EQ(c->GetParentClass()->GetId(), b->GetId());
    EXPECT_EQ(a->GetChildGeneralizations()->GetCount(), 1);
}

TEST_F(ModelTest, InheritedMembersComeParentFirstAndWalksStopAtACycle)
{
    const auto model = NewModel();
    const auto grand = model->AddClass(QStringLiteral("Grand"));
    const auto parent = model->AddClass(QStringLiteral("Parent"));
    const auto child = model->AddClass(QStringLiteral("Child"));
    NewProperty(grand.get(), QStringLiteral("G1"))->SetDynamic(true);
    NewProperty(parent.get(), QStringLiteral("P1"))->SetDynamic(true);
    NewProperty(parent.get(), QStringLiteral("P2"));
    const auto c1 = NewProperty(child.get(), QStringLiteral("C1"));
    const auto c2 = NewProperty(child.get(), QStringLiteral("C2"));
    const auto c3 = NewProperty(child.get(), QStringLiteral("C3"));
    EXPECT_TRUE(child->GetInheritedProperties()->GetCount() == 0);
    ASSERT_TRUE(model->AddGeneralization(grand.get(), parent.get()));
    ASSERT_TRUE(model->AddGeneralization(parent.get(), child.get()));
    EXPECT_EQ(NamesOf(child->GetInheritedProperties().get()), (QStringList{"P1", "P2", "G1"}));
    // Renumbering starts after the ancestors' dynamic properties and skips blank constant names.
    c1->SetConstantName("ONE");
    c2->SetConstantName("   ");
    c3->SetConstantName("THREE");
    ClassOf(child)->RenumberProperties();
    EXPECT_EQ(c1->GetPropertyNumber(), 3);
    EXPECT_EQ(c2->GetPropertyNumber(), 0);
    EXPECT_EQ(c3->GetPropertyNumber(), 4);

    // A cycle forced past the model's checks ends the walks instead of looping.
    const auto loop =
        model->CreateNewObjectByFactory(MDObjectType::Generalization, QByteArray(), false, false);
    const auto link = com::Query<IQuilLinkObject>(loop);
    link->SetO1(child.get());
    link->SetO2(grand.get());
    ClassOf(grand)->SetParentGeneralization(com::Query<IMDGeneralization>(loop).get());
    EXPECT_EQ(NamesOf(child->GetInheritedProperties().get()), (QStringList{"P1", "P2", "G1"}));
    EXPECT_EQ(ClassOf(child)->CountDynamicProperties(), 2);
    const auto collected = com::Ptr<IQuilList>(Create<TQuilList>().get());
    ClassOf(grand)->CollectProperties(collected.get());
    EXPECT_EQ(NamesOf(collected.get()), (QStringList{"G1", "C1", "C2", "C3", "P1", "P2"}));
    ClassOf(grand)->ClearParentGeneralization();
}

TEST_F(ModelTest, MembersAndParametersAreNumberedOnFromTheHighestName)
{
    const auto model = NewModel();
    const auto order = model->AddClass();
    EXPECT_EQ(order->GetName(), QStringLiteral("Class1"));
    EXPECT_EQ(NewProperty(order.get())->GetName(), QStringLiteral("Property1"));
    EXPECT_EQ(NewProperty(order.get())->GetName(), QStringLiteral("Property2"));
    NewProperty(order.get(), QStringLiteral("Property7"));
    const auto method = NewMethod(order.get());
    EXPECT_EQ(method->GetName(), QStringLiteral("Method1"));
    EXPECT_EQ(NewParam(method.get())->GetName(), QStringLiteral("Param1"));
    NewParam(method.get(), QStringLiteral("Param4"));
    ClassOf(order)->ConsolidateReferences();
    method->ConsolidateReferences();
    EXPECT_EQ(NewProperty(order.get())->GetName(), QStringLiteral("Property8"));
    EXPECT_EQ(NewParam(method.get())->GetName(), QStringLiteral("Param5"));
}

TEST_F(ModelTest, ParamsTextAndDataTypeNames)
{
    const auto model = NewModel();
    const auto owner = model->AddClass();
    const auto method = NewMethod(owner.get());
    EXPECT_EQ(method->GetParamsText(), QString());
    NewParam(method.get(), QStringLiteral("a"))->SetDataType(DataType("String").get());
    const auto b = NewParam(method.get(), QStringLiteral("b"));
    EXPECT_EQ(method->GetParamsText(), QStringLiteral("a:String,\r\nb:n/a"));
    b->SetDataType(DataType("Integer").get());
    b->DoRemoveObjectLink(nullptr, QByteArray(), MDObjectType::DataType);
    EXPECT_EQ(b->GetDataTypeName(), QByteArray("n/a"));
    const auto property = NewProperty(owner.get());
    EXPECT_EQ(property->GetDataTypeName(), QByteArray("n/a"));
    EXPECT_EQ(property->GetDataTypeConstantName(), QByteArray("n/a"));
    EXPECT_FALSE(method->HasResultDataType());
    method->SetResultDataType(DataType("Real").get());
    EXPECT_EQ(method->GetResultDataTypeConstantName(), QByteArray("ptReal"));
}

TEST_F(ModelTest, ScriptImplementationTextsSplitAtTheFirstDot)
{
    struct Case {
        const char* Text;
        const char* Script;
        const char* Function;
    };
    for (const Case& c : {Case{"Orders.GetTotal", "Orders", "GetTotal"}, Case{"GetTotal", "", "GetTotal"},
                          Case{"A.B.C", "A", "B.C"}, Case{"", "", ""}, Case{".F", "", "F"}}) {
        TMDScriptImplementation record;
        SplitScriptImplementation(QString::fromLatin1(c.Text), record);
        EXPECT_EQ(record.ScriptName, QString::fromLatin1(c.Script)) << c.Text;
        EXPECT_EQ(record.FunctionName, QString::fromLatin1(c.Function)) << c.Text;
    }
    const auto model = NewModel();
    const auto property = NewProperty(model->AddClass().get());
    property->SetGetScriptMethod(QStringLiteral("S.Get"));
    TMDScriptImplementation record{QStringLiteral("kept"), QStringLiteral("kept"), nullptr};
    property->GetScriptImplementation(2, record);
    EXPECT_EQ(record.ScriptName, QStringLiteral("kept"));
    property->GetScriptImplementation(0, record);
    EXPECT_EQ(record.FunctionName, QStringLiteral("Get"));
}

TEST_F(ModelTest, RemovingAGeneralizationClearsTheRightEnd)
{
    const auto model = NewModel();
    const auto parent = model->AddClass(QStringLiteral("Parent"));
    const auto child = model->AddClass(QStringLiteral("Child"));
    const auto generalization = model->AddGeneralization(parent.get(), child.get());
    ASSERT_TRUE(generalization);
    EXPECT_TRUE(child->HasParentGeneralization());
    child->DoRemoveObjectLink(generalization.get(), QByteArray(), 0);
    EXPECT_FALSE(child->HasParentGeneralization());
    parent->DoRemoveObjectLink(generalization.get(), QByteArray(), 0);
    EXPECT_EQ(parent->GetChildGeneralizations()->GetCount(), 0);
    EXPECT_EQ(child->GetCategoryColor(), 16777215);
}

TEST_F(ModelTest, SelfTestsReportBrokenGeneralizationsLastFirst)
{
    const auto model = NewModel();
    const auto a = model->AddClass(QStringLiteral("A"));
    const auto b = model->AddClass(QStringLiteral("B"));
    const auto c = model->AddClass(QStringLiteral("C"));
    const auto ab = model->AddGeneralization(a.get(), b.get());
    const auto ac = model->AddGeneralization(a.get(), c.get());
    ASSERT_TRUE(ab && ac);
    // C points at the wrong generalization; the second one loses its descendant.
    ClassOf(c)->SetParentGeneralization(ab.get());
    const auto run = [&] {
        const std::int32_t before = GlobalLog->GetCount();
        model->RunSelfTests();
        QStringList entries;
        for (std::int32_t i = before; i < GlobalLog->GetCount(); ++i)
            entries << GlobalLog->GetShortText(i) + QStringLiteral(": ") + GlobalLog->GetLongText(i);
        return entries;
    };
    QStringList entries = run();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[1].toStdString(),
              "Failed test TMDGeneralizationTest.CheckParentGeneralizationProperty: Property "
              "\"ParentGeneralization\" "
              "of descendent class C is set to wrong generalization.");
    com::Query<IQuilLinkObject>(ac)->SetO2(nullptr);
    ClassOf(c)->ClearParentGeneralization();
    entries = run();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(
        entries[1].toStdString(),
        "Failed test TMDGeneralizationTest.CheckLinkedObjects: Descendent object is empty in generalization "
        "Generalization2.");
    com::Query<IQuilLinkObject>(ac)->SetO2(c.get());
    ClassOf(c)->SetParentGeneralization(ac.get());
    EXPECT_EQ(run().size(), 2);
}

TEST_F(ModelTest, DeletingAnEndClassRemovesItsLinksAndShapes)
{
    const auto model = NewModel();
    const auto workSpace = NewWorkSpace(model.get(), true);
    const auto a = model->AddClass(QStringLiteral("A"));
    const auto b = model->AddClass(QStringLiteral("B"));
    ASSERT_TRUE(model->AddAssociation(a.get(), b.get()));
    ASSERT_TRUE(model->AddGeneralization(a.get(), b.get()));
    EXPECT_EQ(workSpace->GetShapes()->GetCount(), 2);
    EXPECT_EQ(workSpace->GetLines()->GetCount(), 2);
    b->Delete();
    EXPECT_EQ(model->GetClasses()->GetCount(), 1);
    EXPECT_EQ(model->GetAssociations()->GetCount(), 0);
    EXPECT_EQ(model->GetGeneralizations()->GetCount(), 0);
    EXPECT_EQ(workSpace->GetShapes()->GetCount(), 1);
    EXPECT_EQ(workSpace->GetLines()->GetCount(), 0);
    EXPECT_EQ(a->GetAssociations()->GetCount(), 0);
    EXPECT_EQ(a->GetChildGeneralizations()->GetCount(), 0);
}

} // namespace
} // namespace mdtest
