// Copy and paste of logical objects: between two models through transfer text on the clipboard
// (same-named domains, rules, defaults and categories of the target are reused, data types are bound
// again by id, names become unique), within a model (inheritances that would arrive incomplete are
// left out), and into a workspace that completes itself (its AutoFill comes back, also when the
// paste fails part-way).

#include "LERFixtures.h"

#include "core/ClipboardText.h"
#include "core/QuilList.h"
#include "logical/LERCopyManager.h"
#include "logical/LERDefault.h"
#include "logical/LERDomain.h"
#include "logical/LERInheritance.h"
#include "logical/LERModelExternalCopyWrapper.h"
#include "logical/LERRule.h"
#include "model/ModelBaseServices.h"
#include "model/copy/ClipboardCopy.h"

#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include <map>
#include <stdexcept>

namespace lertest {
namespace {

class TCopyTestClipboard : public IClipboardPort {
public:
    std::map<QString, QByteArray> Formats;
    bool HasFormat(const QString& format) override { return Formats.count(format) != 0; }
    QByteArray GetData(const QString& format) override { return Formats[format]; }
    QString GetText() override { return QString::fromUtf8(Formats[ClipboardTextFormat()]); }
    void SetContents(const QString& format, const QByteArray& data, const QString* text) override
    {
        Formats.clear();
        Formats[format] = data;
        if (text) Formats[ClipboardTextFormat()] = text->toUtf8();
    }
    void SetText(const QString& text) override
    {
        Formats.clear();
        Formats[ClipboardTextFormat()] = text.toUtf8();
    }
};

// Fails after the objects were copied, before the paste is finished.
class TFailingCopyManager : public TLERCopyManager {
public:
    using TLERCopyManager::TLERCopyManager;
    void CopyAll(IQuilBase* target) override
    {
        TLERCopyManager::CopyAll(target);
        throw std::runtime_error("disk full");
    }
};

template <class T> com::Ptr<T> Item(IQuilList* list, int index)
{
    return com::Query<T>(list->Get(index));
}

com::Ptr<IQuilBase> ByName(IQuilList* list, const QString& name)
{
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (const auto item = com::Query<IQuilBase>(list->Get(i)); item && item->GetName() == name)
            return item;
    return nullptr;
}

bool Same(IUnknown* a, IUnknown* b)
{
    return com::Identity(a) == com::Identity(b);
}

class LERCopyTest : public LogicalTest {
protected:
    void SetUp() override
    {
        LogicalTest::SetUp();
        FOldPort = SetClipboardPort(std::make_unique<TCopyTestClipboard>());
    }
    void TearDown() override
    {
        SetClipboardPort(std::move(FOldPort));
        LogicalTest::TearDown();
    }

    com::Ptr<IQuilBase> NewShared(TLERModel* model, std::int32_t type, const QString& name)
    {
        auto object = model->CreateNewObject(type, QString());
        object->SetName(name);
        return object;
    }

    // Money (Float) with its default Zero and its rule Positive.
    com::Ptr<ILERDomain> NewMoney(TLERModel* model)
    {
        const auto domain = com::Query<ILERDomain>(NewShared(model, LERObjectType::Domain, "Money"));
        domain->SetDataType(DataType(QStringLiteral("Float(%p1)")).get());
        const auto zero = NewShared(model, LERObjectType::Default, QStringLiteral("Zero"));
        domain->SetDefault(com::Query<ILERDefault>(zero).get());
        zero->LinkObject(com::Query<IQuilBase>(domain).get(), QByteArray(), 0);
        const auto rule = NewShared(model, LERObjectType::Rule, QStringLiteral("Positive"));
        const auto item =
            com::Query<IQuilBase>(domain)->CreateNewObject(LERObjectType::DomainRuleItem, QString());
        com::Query<ILERRuleItem>(item)->SetRule(com::Query<ILERRule>(rule).get());
        rule->LinkObject(item.get(), QByteArray(), 0);
        return domain;
    }

    // Customer (CustomerId Integer in its primary key, Name VarChar), Order (Total on Money) and
    // the relationship "places" between them.
    std::vector<IQuilBase*> BuildSource(TLERModel* model)
    {
        Customer = NewEntity(model, QStringLiteral("Customer"));
        const auto id = NewAttribute(Customer.get(), QStringLiteral("CustomerId"));
        id->SetDataType(DataType(QStringLiteral("Integer")).get());
        Customer->GetPrimaryIdentifier()->AddAttribute(id.get());
        NewAttribute(Customer.get(), QStringLiteral("Name"))
            ->SetDataType(DataType(QStringLiteral("VarChar")).get());
        Order = NewEntity(model, QStringLiteral("Order"));
        const auto total = NewAttribute(Order.get(), QStringLiteral("Total"));
        EXPECT_TRUE(total->ChangeDataType(NewMoney(model).get()));
        Places = NewRelation(model, Customer.get(), Order.get());
        Places->SetName(QStringLiteral("places"));
        return {static_cast<IQuilBase*>(Customer.get()), static_cast<IQuilBase*>(Order.get()), Places.get()};
    }

    QString CopyText(TLERModel* model, const std::vector<IQuilBase*>& objects)
    {
        const QString text = CopyObjectsToClipboard(model, objects);
        const QString file = testsupport::TempPath(QStringLiteral("transfer.xml"));
        testsupport::WriteFile(file, text.toUtf8());
        const auto lint = testsupport::XmlLint(file);
        EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
        return text;
    }

    com::Ptr<TLEREntity> Customer;
    com::Ptr<TLEREntity> Order;
    com::Ptr<IQuilBase> Places;

private:
    std::unique_ptr<IClipboardPort> FOldPort;
};

TEST_F(LERCopyTest, TheWrapperSortsDomainsRulesAndDefaultsIntoTheirLists)
{
    const auto model = NewModel();
    const auto wrapper = model->CreateExternalCopyWrapper(nullptr, nullptr);
    const auto logical = com::Query<ILERModelExternalCopyWrapper>(wrapper);
    ASSERT_TRUE(logical);
    EXPECT_EQ(com::Query<IQuilBase>(wrapper)->GetObjectType(), 6);
    EXPECT_EQ(logical->GetModelDefId(), Def->GetId());
    const auto domain = NewMoney(model.get());
    const auto typed =
        dynamic_cast<TLERModelExternalCopyWrapper*>(com::Query<_IQuilBaseInternal>(wrapper)->AsObject());
    ASSERT_TRUE(typed);
    typed->AddToTypedList(com::Query<IQuilBase>(domain).get());
    EXPECT_EQ(logical->GetDomains()->GetCount(), 1);
    EXPECT_EQ(logical->GetListForInterface(IID_OF(ILERDomain))->GetCount(), 1);
    EXPECT_EQ(logical->GetListForInterface(IID_OF(ILERRule))->GetCount(), 0);
    typed->RemoveOwnedObject(com::Query<IQuilBase>(domain).get());
    EXPECT_EQ(logical->GetDomains()->GetCount(), 0);
    com::Query<_IQuilBaseInternal>(wrapper)->DismantleTree();
}

TEST_F(LERCopyTest, PastingIntoAnotherModelReusesNamesakesAndMakesNamesUnique)
{
    const auto source = NewModel();
    const auto objects = BuildSource(source.get());
    const auto target = NewModel();
    const auto ownCustomer = NewEntity(target.get(), QStringLiteral("Customer"));
    const auto ownMoney = NewMoney(target.get());

    const QString text = CopyText(source.get(), objects);
    EXPECT_TRUE(text.contains(QStringLiteral("LERModelExternalCopyWrapper")));
    ASSERT_EQ(PasteObjectsFromClipboard(target.get()), TClipboardPasteResult::Pasted);

    EXPECT_EQ(NamesOf(target->GetEntities().get()), (QStringList{"Customer", "Customer1", "Order"}));
    const auto copy =
        com::Query<ILEREntity>(ByName(target->GetEntities().get(), QStringLiteral("Customer1")));
    ASSERT_TRUE(copy);
    EXPECT_EQ(com::Query<ICaptionSupport>(copy)->GetCaption(), QStringLiteral("Customer1"));
    ASSERT_EQ(copy->GetAttributes()->GetCount(), 2);
    const auto id = Item<ILERAttribute>(copy->GetAttributes().get(), 0);
    EXPECT_TRUE(Same(id->GetDataType().get(), DataType(QStringLiteral("Integer")).get()));
    ASSERT_TRUE(copy->GetPrimaryIdentifier());
    ASSERT_EQ(copy->GetPrimaryIdentifier()->GetItems()->GetCount(), 1);
    const auto keyItem = Item<ILERUniqueIdentifierItem>(copy->GetPrimaryIdentifier()->GetItems().get(), 0);
    EXPECT_TRUE(Same(keyItem->GetAttribute().get(), id.get()));

    // The relationship joins the copies.
    ASSERT_EQ(target->GetRelations()->GetCount(), 1);
    const auto relation = com::Query<IQuilLinkObject>(target->GetRelations()->Get(0));
    const auto order = ByName(target->GetEntities().get(), QStringLiteral("Order"));
    EXPECT_TRUE(Same(relation->GetO1().get(), copy.get()));
    EXPECT_TRUE(Same(relation->GetO2().get(), order.get()));

    // Money is the target's own; the pasted attribute keeps it bound.
    EXPECT_EQ(target->GetDomains()->GetCount(), 1);
    const auto total = Item<ILERAttribute>(com::Query<ILEREntity>(order)->GetAttributes().get(), 0);
    EXPECT_TRUE(Same(total->GetDomain().get(), ownMoney.get()));
    EXPECT_FALSE(total->GetDataType());
    EXPECT_EQ(ownMoney->GetAttributes()->GetCount(), 1);
    EXPECT_EQ(NamesOf(target->GetRules().get()), QStringList{"Positive"});
    EXPECT_EQ(NamesOf(target->GetDefaults().get()), QStringList{"Zero"});
    Q_UNUSED(ownCustomer);
}

TEST_F(LERCopyTest, ADomainTravelsWithItsRuleAndDefault)
{
    const auto source = NewModel();
    const auto objects = BuildSource(source.get());
    const auto target = NewModel();
    // Another case of the name is another domain.
    NewShared(target.get(), LERObjectType::Domain, QStringLiteral("money"));

    CopyText(source.get(), objects);
    ASSERT_EQ(PasteObjectsFromClipboard(target.get()), TClipboardPasteResult::Pasted);
    EXPECT_EQ(NamesOf(target->GetDomains().get()), (QStringList{"money", "Money"}));
    const auto money = com::Query<ILERDomain>(ByName(target->GetDomains().get(), QStringLiteral("Money")));
    ASSERT_TRUE(money);
    EXPECT_TRUE(Same(money->GetDataType().get(), DataType(QStringLiteral("Float(%p1)")).get()));
    ASSERT_TRUE(money->GetDefault());
    EXPECT_EQ(com::Query<IQuilBase>(money->GetDefault())->GetName(), QStringLiteral("Zero"));
    EXPECT_TRUE(Same(money->GetDefault().get(), target->GetDefaults()->Get(0).get()));
    EXPECT_EQ(NamesOf(target->GetRules().get()), QStringList{"Positive"});
    const auto order = com::Query<ILEREntity>(ByName(target->GetEntities().get(), QStringLiteral("Order")));
    const auto total = Item<ILERAttribute>(order->GetAttributes().get(), 0);
    EXPECT_TRUE(Same(total->GetDomain().get(), money.get()));
}

TEST_F(LERCopyTest, ADataTypeTheTargetDefinitionLacksIsLeftEmpty)
{
    const auto source = NewModel();
    const auto objects = BuildSource(source.get());
    CopyText(source.get(), objects);
    // The target's definition no longer has Integer.
    const auto integer = com::Query<IQuilBase>(DataType(QStringLiteral("Integer")));
    const auto target = NewModel();
    Def->GetDataTypes()->Remove(integer.get());
    ASSERT_EQ(PasteObjectsFromClipboard(target.get()), TClipboardPasteResult::Pasted);
    Def->GetDataTypes()->Add(integer.get());
    const auto copy = com::Query<ILEREntity>(ByName(target->GetEntities().get(), QStringLiteral("Customer")));
    ASSERT_TRUE(copy);
    EXPECT_FALSE(Item<ILERAttribute>(copy->GetAttributes().get(), 0)->GetDataType());
    EXPECT_TRUE(Same(Item<ILERAttribute>(copy->GetAttributes().get(), 1)->GetDataType().get(),
                     DataType(QStringLiteral("VarChar")).get()));
}

TEST_F(LERCopyTest, PastingIntoAnAutoFillWorkSpaceLeavesAutoFillOn)
{
    const auto source = NewModel();
    const auto objects = BuildSource(source.get());
    const auto target = NewModel();
    const auto workSpace = NewWorkSpace(target.get(), true);
    CopyText(source.get(), objects);
    ASSERT_EQ(PasteObjectsFromClipboardAt(target.get() ? static_cast<IQuilBase*>(workSpace.get()) : nullptr,
                                          10, 20),
              TClipboardPasteResult::Pasted);
    EXPECT_TRUE(workSpace->GetAutoFill());
    EXPECT_EQ(target->GetEntities()->GetCount(), 2);
    // One shape per pasted entity, made by the paste; no line, since none was copied.
    EXPECT_EQ(workSpace->GetShapeCount(), 2);
    EXPECT_EQ(workSpace->GetLineCount(), 0);
}

TEST_F(LERCopyTest, APasteThatFailsPartWayStillRestoresAutoFill)
{
    const auto model = NewModel();
    const auto entity = NewEntity(model.get(), QStringLiteral("Customer"));
    for (const bool autoFill : {true, false}) {
        const auto workSpace = NewWorkSpace(model.get(), autoFill);
        const auto manager = Create<TFailingCopyManager>(static_cast<IQuilBase*>(model.get()));
        manager->AddObject(entity.get());
        EXPECT_THROW(manager->Paste(static_cast<IQuilBase*>(workSpace.get())), std::runtime_error);
        EXPECT_EQ(workSpace->GetAutoFill(), autoFill);
        manager->ClearSourceRoot();
    }
}

TEST_F(LERCopyTest, AnInheritanceArrivesOnlyWithItsParentAndOneChild)
{
    const auto model = NewModel();
    const auto parent = NewEntity(model.get(), QStringLiteral("Customer"));
    const auto child = NewEntity(model.get(), QStringLiteral("VipCustomer"));
    const auto inheritance = model->CreateInheritance(parent.get(), child.get());
    const auto parentLink = com::Query<IQuilBase>(inheritance->GetParentLink());
    const auto childLink = com::Query<IQuilBase>(inheritance->GetChildLinks()->Get(0));
    struct Case {
        const char* Name;
        bool WithChild;
        int Inheritances;
    };
    for (const Case& c : {Case{"without the child", false, 1}, Case{"with the child", true, 2}}) {
        SCOPED_TRACE(c.Name);
        const auto manager = model->CreateCopyManager();
        manager->AddObject(parent.get());
        if (c.WithChild) manager->AddObject(child.get());
        manager->AddObject(com::Query<IQuilBase>(inheritance).get());
        manager->AddObject(parentLink.get());
        manager->AddObject(childLink.get());
        manager->Paste(model.get());
        manager->ClearSourceRoot();
        EXPECT_EQ(model->GetInheritances()->GetCount(), c.Inheritances);
    }
}

TEST_F(LERCopyTest, CopyingIntoAWrapperLeavesDataTypesBehindAndTakesTheDomainDefault)
{
    const auto source = NewModel();
    const auto objects = BuildSource(source.get());
    const QString text = CopyText(source.get(), {static_cast<IQuilBase*>(Order.get())});
    EXPECT_FALSE(text.contains(QStringLiteral("LERDataType")));
    const auto target = NewModel();
    const auto manager = target->CreateExternalCopyManager();
    const auto wrapper = com::Query<ILERModelExternalCopyWrapper>(manager->LoadFromText(text));
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(NamesOf(wrapper->GetDomains().get()), QStringList{"Money"});
    EXPECT_EQ(NamesOf(wrapper->GetListForInterface(IID_OF(ILERDefault)).get()), QStringList{"Zero"});
    com::Query<_IQuilBaseInternal>(wrapper)->DismantleTree();
    Q_UNUSED(objects);
}

} // namespace
} // namespace lertest
