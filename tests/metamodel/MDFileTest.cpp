// Metamodel files: classes with members and parameters, a two-way association, a generalization
// chain and an AutoFill workspace go to .zxm and come back to the same text, which xmllint accepts.

#include "MDFixtures.h"

#include "core/QuilList.h"
#include "model/persistence/FormatterModelXML.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "platform/com/Guid.h"

#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include <QFile>

namespace mdtest {
namespace {

class FileTest : public MetamodelTest {
protected:
    // Order, Customer and VipCustomer under Customer, with members of every kind.
    com::Ptr<TMDModel> Sample();
};

com::Ptr<TMDModel> FileTest::Sample()
{
    const auto model = NewModel();
    NewWorkSpace(model.get(), true, QStringLiteral("Main"));
    const auto customer = model->AddClass(QStringLiteral("Customer"));
    customer->SetFactoryClassName("TCustomerFactory");
    customer->SetMDInterfaceName("ICustomer");
    customer->SetOT(70001);
    customer->SetQuilAOClassCaption(QStringLiteral("Customer <&> \"caption\""));
    const auto name = NewProperty(customer.get(), QStringLiteral("Name"));
    name->SetDataType(DataType("WideString").get());
    name->SetConstantName("cpName");
    name->SetGetScriptMethod(QStringLiteral("Customer.GetName"));
    name->SetDefaultValue(QStringLiteral("Nobody"));
    name->LinkObject(com::Query<IQuilBase>(FindAttributeByValue(model->GetAttributes().get(), 1)).get(),
                     QByteArray(), 0);
    const auto method = NewMethod(customer.get(), QStringLiteral("Rename"));
    method->SetResultDataType(DataType("Boolean").get());
    method->SetGetMethod(QStringLiteral("Customer.Rename"));
    NewParam(method.get(), QStringLiteral("NewName"))->SetDataType(DataType("String").get());
    NewParam(method.get(), QStringLiteral("Force"));
    const auto vip = model->AddClass(QStringLiteral("VipCustomer"));
    const auto gold = model->AddClass(QStringLiteral("GoldCustomer"));
    EXPECT_TRUE(model->AddGeneralization(customer.get(), vip.get()));
    EXPECT_TRUE(model->AddGeneralization(vip.get(), gold.get()));
    const auto order = model->AddClass(QStringLiteral("Order"));
    const auto association = model->AddAssociation(customer.get(), order.get());
    association->SetRole1(QStringLiteral("Customer"));
    association->SetRole2(QStringLiteral("Orders"));
    association->SetMany2(true);
    association->UpdateEndAttributes();
    return model;
}

TEST_F(FileTest, AMetamodelComesBackFromItsFileAsSaved)
{
    const auto model = Sample();
    const QString text = ModelText(model.get());
    EXPECT_FALSE(text.contains(QStringLiteral("Error")));
    const QString fileName = testsupport::TempPath(QStringLiteral("sample.zxm"));
    const auto loaded = SaveAndLoad(model.get(), fileName);
    ASSERT_TRUE(loaded);
    const auto lint = testsupport::XmlLint(fileName);
    EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
    EXPECT_EQ(ModelText(loaded.get()).toStdString(), text.toStdString());

    // The loaded objects know one another both ways.
    ASSERT_EQ(loaded->GetClasses()->GetCount(), 4);
    const auto customer = com::Query<IMDClass>(loaded->GetClasses()->Get(0));
    const auto gold = com::Query<IMDClass>(loaded->GetClasses()->Get(2));
    EXPECT_EQ(customer->GetAssociations()->GetCount(), 1);
    EXPECT_EQ(customer->GetChildGeneralizations()->GetCount(), 1);
    ASSERT_TRUE(gold->GetParentClass());
    EXPECT_EQ(gold->GetParentClass()->GetName(), QStringLiteral("VipCustomer"));
    EXPECT_EQ(NamesOf(gold->GetInheritedProperties().get()), QStringList{QStringLiteral("Name")});
    const auto name = com::Query<IMDProperty>(customer->GetProperties()->Get(0));
    EXPECT_EQ(name->GetDataTypeName(), QByteArray("WideString"));
    EXPECT_EQ(name->GetAttributes()->GetCount(), 1);
    const auto method = com::Query<IMDMethod>(customer->GetMethods()->Get(0));
    EXPECT_EQ(method->GetParamsText(), QStringLiteral("NewName:String,\r\nForce:n/a"));
    const auto association = com::Query<IMDAssociation>(loaded->GetAssociations()->Get(0));
    EXPECT_EQ(association->GetAttributes1()->GetCount(), 3);
    EXPECT_EQ(NamesOf(customer->GetAllProperties().get()), (QStringList{"Name", "Orders"}));
    // The workspace shows every class and both kinds of line, AutoFill still set.
    const auto workSpace = com::Query<IMDWorkSpace>(loaded->GetWorkSpaces()->Get(0));
    EXPECT_TRUE(workSpace->GetAutoFill());
    const auto diagram = com::Query<IWorkSpace>(workSpace);
    EXPECT_EQ(diagram->GetShapes()->GetCount(), 4);
    EXPECT_EQ(diagram->GetLines()->GetCount(), 3);
    // The name counters follow the loaded names.
    EXPECT_EQ(loaded->AddClass()->GetName(), QStringLiteral("Class1"));

    // Changed and saved again, it comes back as it is now.
    const QString changed = ModelText(loaded.get());
    const auto second = SaveAndLoad(loaded.get(), testsupport::TempPath(QStringLiteral("again.zxm")));
    ASSERT_TRUE(second);
    EXPECT_EQ(ModelText(second.get()).toStdString(), changed.toStdString());
}

TEST_F(FileTest, DamagedFilesLoadOrAreRefused)
{
    const QString text = ModelText(Sample().get());
    QStringList damaged;
    for (int i = 1; i < 30; ++i)
        damaged << text.left(text.size() * i / 30);
    damaged << QString(text).replace(QStringLiteral("<OT>70001</OT>"), QStringLiteral("<OT>7x</OT>"));
    damaged << QString(text).replace(QStringLiteral("{C62D88F5-E557-4707-97C5-E3A7EB865134}"),
                                     QStringLiteral("{C62D88F5-E557-4707-97C5-E3A7EB86513X}"));
    int n = 0;
    for (const QString& bad : damaged) {
        const QString fileName = testsupport::TempPath(QStringLiteral("damaged%1.zxm").arg(n++));
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bad.toUtf8());
        file.close();
        try {
            const auto loaded = LoadModelXmlFile(nullptr, fileName);
            if (!loaded) continue;
            Models.push_back(com::Ptr<TMDModel>(dynamic_cast<TMDModel*>(loaded->AsObject())));
            EXPECT_FALSE(ModelText(loaded.get()).isEmpty());
        } catch (const std::exception&) {
        }
    }
}

} // namespace
} // namespace mdtest
