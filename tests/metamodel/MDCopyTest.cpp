// Copy and paste of metamodel objects between two metamodels through transfer text: data types and
// attributes stay behind and are found again in the target by id, same-named categories of the
// target are reused, and a workspace that completes itself gets its AutoFill back, also when the
// paste fails part-way.

#include "MDFixtures.h"

#include "core/ClipboardText.h"
#include "core/QuilList.h"
#include "core/QuilLog.h"
#include "metamodel/MDCopyManager.h"
#include "metamodel/MDModelExternalCopyWrapper.h"
#include "model/Category.h"
#include "model/LinkObject.h"
#include "model/copy/ClipboardCopy.h"
#include "model/workspace/WorkSpaceIntf.h"

#include "tests/support/FakeClipboard.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include <stdexcept>

namespace mdtest {
namespace {

constexpr std::int32_t kCategoryType = 1006;

// Fails after the objects were copied, before the paste is finished.
class TFailingMDCopyManager : public TMDCopyManager {
public:
    using TMDCopyManager::TMDCopyManager;
    void CopyAll(IQuilBase* target) override
    {
        TMDCopyManager::CopyAll(target);
        throw std::runtime_error("disk full");
    }
};

bool Same(IUnknown* a, IUnknown* b)
{
    return com::Identity(a) == com::Identity(b);
}

class CopyTest : public MetamodelTest {
protected:
    void SetUp() override
    {
        MetamodelTest::SetUp();
        FOldPort = SetClipboardPort(std::make_unique<testsupport::FakeClipboard>());
    }
    void TearDown() override
    {
        SetClipboardPort(std::move(FOldPort));
        for (const auto& definition : Definitions)
            com::Query<_IQuilBaseInternal>(static_cast<IQuilBase*>(definition.get()))->ReleaseTree();
        MetamodelTest::TearDown();
    }

    // A metamodel on a definition of its own (the same built-in data types, objects of its own).
    com::Ptr<TMDModel> NewModelOnOwnDefinition(const char* without = nullptr)
    {
        const auto definition = Create<TMDModelDef>(nullptr, QByteArray());
        definition->NewId();
        if (without) definition->GetDataTypes()->Remove(definition->FindDataType(without).get());
        Definitions.push_back(definition);
        auto model = Create<TMDModel>(nullptr, QByteArray());
        model->NewId();
        model->SetModelDef(definition.get());
        model->InitNewObject();
        Models.push_back(model);
        return model;
    }

    // Customer (Name: WideString with cp_store, Rename(To: String): Boolean) in category Core,
    // Order and the association between them.
    std::vector<IQuilBase*> BuildSource(TMDModel* model)
    {
        Customer = model->AddClass(QStringLiteral("Customer"));
        Order = model->AddClass(QStringLiteral("Order"));
        const auto name = NewProperty(Customer.get(), QStringLiteral("Name"));
        name->SetDataType(DataType("WideString").get());
        const auto store = com::Query<IQuilBase>(FindAttributeByValue(model->GetAttributes().get(), 1));
        name->LinkObject(store.get(), QByteArray(), 0);
        store->LinkObject(name.get(), QByteArray(), 0);
        const auto rename = NewMethod(Customer.get(), QStringLiteral("Rename"));
        rename->SetResultDataType(DataType("Boolean").get());
        NewParam(rename.get(), QStringLiteral("To"))->SetDataType(DataType("String").get());
        const auto core = model->CreateNewObject(kCategoryType, QStringLiteral("Core"));
        Customer->LinkObject(core.get(), QByteArray(), 0);
        core->LinkObject(Customer.get(), QByteArray(), 0);
        Places = model->AddAssociation(Customer.get(), Order.get());
        return {static_cast<IQuilBase*>(Customer.get()), static_cast<IQuilBase*>(Order.get()), Places.get()};
    }

    QString CopyText(TMDModel* model, const std::vector<IQuilBase*>& objects)
    {
        const QString text = CopyObjectsToClipboard(model, objects);
        const QString file = testsupport::TempPath(QStringLiteral("transfer.xml"));
        testsupport::WriteFile(file, text.toUtf8());
        const auto lint = testsupport::XmlLint(file);
        EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
        return text;
    }

    static com::Ptr<IMDClass> ClassNamed(TMDModel* model, const QString& name)
    {
        return com::Query<IMDClass>(model->GetClasses()->FindByName(name));
    }

    com::Ptr<IMDClass> Customer;
    com::Ptr<IMDClass> Order;
    com::Ptr<IMDAssociation> Places;
    std::vector<com::Ptr<TMDModelDef>> Definitions;

private:
    std::unique_ptr<IClipboardPort> FOldPort;
};

TEST_F(CopyTest, TheWrapperIsTheMetamodelsOwn)
{
    const auto model = NewModel();
    const auto wrapper = model->CreateExternalCopyWrapper(nullptr, nullptr);
    ASSERT_TRUE(com::Query<IMDModelExternalCopyWrapper>(wrapper));
    EXPECT_EQ(com::Query<IQuilBase>(wrapper)->GetObjectType(), 7);
    EXPECT_EQ(com::Query<IModelExternalCopyWrapper>(wrapper)->GetModelDefId(), Def->GetId());
    com::Query<_IQuilBaseInternal>(wrapper)->DismantleTree();
}

TEST_F(CopyTest, ClassesArePastedIntoAnotherMetamodelAndBoundToItsDataTypesAndAttributes)
{
    const auto source = NewModel();
    const auto objects = BuildSource(source.get());
    const QString text = CopyText(source.get(), objects);
    EXPECT_TRUE(text.contains(QStringLiteral("MDModelExternalCopyWrapper")));
    // Data types and attributes stay behind.
    EXPECT_FALSE(text.contains(QStringLiteral("QuilAOName=\"MDDataType")));
    EXPECT_FALSE(text.contains(QStringLiteral("QuilAOName=\"MDAttribute")));

    const auto target = NewModelOnOwnDefinition();
    const auto core = target->CreateNewObject(kCategoryType, QStringLiteral("Core"));
    ASSERT_EQ(PasteObjectsFromClipboard(target.get()), TClipboardPasteResult::Pasted);

    EXPECT_EQ(NamesOf(target->GetClasses().get()), (QStringList{"Customer", "Order"}));
    const auto customer = ClassNamed(target.get(), QStringLiteral("Customer"));
    const auto order = ClassNamed(target.get(), QStringLiteral("Order"));
    ASSERT_TRUE(customer && order);
    const auto name = com::Query<IMDProperty>(customer->GetProperties()->Get(0));
    const auto targetTypes = target->GetDataTypeSource();
    EXPECT_TRUE(Same(name->GetDataType().get(), targetTypes->FindDataType("WideString").get()));
    EXPECT_FALSE(Same(name->GetDataType().get(), DataType("WideString").get()));
    ASSERT_EQ(name->GetAttributes()->GetCount(), 1);
    EXPECT_TRUE(Same(name->GetAttributes()->Get(0).get(),
                     FindAttributeByValue(target->GetAttributes().get(), 1).get()));
    const auto rename = com::Query<IMDMethod>(customer->GetMethods()->Get(0));
    EXPECT_TRUE(Same(rename->GetResultDataType().get(), targetTypes->FindDataType("Boolean").get()));
    EXPECT_TRUE(Same(com::Query<IMDMethodParam>(rename->GetParams()->Get(0))->GetDataType().get(),
                     targetTypes->FindDataType("String").get()));
    // The association joins the copies; Core is the target's own.
    ASSERT_EQ(target->GetAssociations()->GetCount(), 1);
    const auto link = com::Query<IQuilLinkObject>(target->GetAssociations()->Get(0));
    EXPECT_TRUE(Same(link->GetO1().get(), customer.get()));
    EXPECT_TRUE(Same(link->GetO2().get(), order.get()));
    EXPECT_EQ(
        NamesOf(com::Query<IModelCategories>(static_cast<IQuilBase*>(target.get()))->GetCategories().get()),
        QStringList{"Core"});
    EXPECT_TRUE(Same(ClassOf(customer)->GetCategory().get(), core.get()));
}

TEST_F(CopyTest, WhatTheTargetLacksIsLeftEmptyAndAnotherCaseIsAnotherCategory)
{
    const auto source = NewModel();
    const auto objects = BuildSource(source.get());
    CopyText(source.get(), objects);
    const auto target = NewModelOnOwnDefinition("Boolean");
    target->CreateNewObject(kCategoryType, QStringLiteral("core"));
    // The target has no attribute of cp_store's id.
    const auto store = com::Query<IQuilBase>(FindAttributeByValue(target->GetAttributes().get(), 1));
    store->Delete();
    ASSERT_EQ(PasteObjectsFromClipboard(target.get()), TClipboardPasteResult::Pasted);

    const auto customer = ClassNamed(target.get(), QStringLiteral("Customer"));
    ASSERT_TRUE(customer);
    EXPECT_EQ(com::Query<IMDProperty>(customer->GetProperties()->Get(0))->GetAttributes()->GetCount(), 0);
    const auto rename = com::Query<IMDMethod>(customer->GetMethods()->Get(0));
    EXPECT_FALSE(rename->GetResultDataType());
    EXPECT_EQ(
        NamesOf(com::Query<IModelCategories>(static_cast<IQuilBase*>(target.get()))->GetCategories().get()),
        (QStringList{"core", "Core"}));
}

TEST_F(CopyTest, PastingIntoAnAutoFillWorkSpaceLeavesAutoFillOn)
{
    const auto source = NewModel();
    const auto objects = BuildSource(source.get());
    const auto target = NewModel();
    const auto workSpace = NewWorkSpace(target.get(), true);
    CopyText(source.get(), {objects[0], objects[1]});
    ASSERT_EQ(PasteObjectsFromClipboardAt(static_cast<IQuilBase*>(workSpace.get()), 10, 20),
              TClipboardPasteResult::Pasted);
    EXPECT_TRUE(workSpace->GetAutoFill());
    EXPECT_EQ(target->GetClasses()->GetCount(), 2);
    // One shape per pasted class, made by the paste; no line, since no association was copied.
    EXPECT_EQ(workSpace->GetShapes()->GetCount(), 2);
    EXPECT_EQ(workSpace->GetLines()->GetCount(), 0);
}

TEST_F(CopyTest, APasteThatFailsPartWayStillRestoresAutoFill)
{
    const auto model = NewModel();
    const auto cls = model->AddClass(QStringLiteral("Customer"));
    for (const bool autoFill : {true, false}) {
        SCOPED_TRACE(autoFill);
        const auto workSpace = NewWorkSpace(model.get(), autoFill);
        const auto manager = Create<TFailingMDCopyManager>(static_cast<IQuilBase*>(model.get()));
        manager->AddObject(cls.get());
        EXPECT_THROW(manager->Paste(static_cast<IQuilBase*>(workSpace.get())), std::runtime_error);
        EXPECT_EQ(workSpace->GetAutoFill(), autoFill);
        manager->ClearSourceRoot();
    }
}

TEST_F(CopyTest, AnAssociationWithoutBothClassesIsLeftOut)
{
    const auto model = NewModel();
    BuildSource(model.get());
    const auto manager = model->CreateCopyManager();
    manager->AddObject(Customer.get());
    manager->AddObject(Places.get());
    manager->Paste(model.get());
    manager->ClearSourceRoot();
    EXPECT_EQ(model->GetClasses()->GetCount(), 3);
    EXPECT_EQ(model->GetAssociations()->GetCount(), 1);
}

TEST_F(CopyTest, BrokenTransferTextIsRefusedAndNothingIsPasted)
{
    const auto source = NewModel();
    const QString text = CopyText(source.get(), BuildSource(source.get()));
    QString wrongClass = text;
    wrongClass.replace(QStringLiteral("QuilAOName=\"MDClass\""), QStringLiteral("QuilAOName=\"MDMethod\""));
    ASSERT_NE(wrongClass, text);
    struct Case {
        const char* Name;
        QString Text;
    };
    const Case cases[] = {
        {"not XML", QStringLiteral("<MDModelExternalCopyWrapper")},
        {"an external entity",
         QStringLiteral("<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>")},
        {"truncated", text.left(text.size() / 2)},
        {"a class of another kind", wrongClass},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto target = NewModel();
        const int before = GlobalLog->GetCount();
        const auto manager = target->CreateExternalCopyManager();
        manager->PasteFromText(target.get(), c.Text);
        EXPECT_TRUE(manager->GetFailed());
        EXPECT_EQ(target->GetClasses()->GetCount(), 0);
        bool reported = false;
        for (int i = before; i < GlobalLog->GetCount(); ++i)
            reported = reported || GlobalLog->GetShortText(i) == QStringLiteral("Objects can't be copied!");
        EXPECT_TRUE(reported);
    }
}

} // namespace
} // namespace mdtest
