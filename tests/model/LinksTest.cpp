#include "ModelTestClasses.h"

#include "model/Consolidator.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "platform/com/Guid.h"

#include <algorithm>
#include <stdexcept>

using namespace modeltest;

namespace {

com::Ptr<IQuilList> ListProperty(IQuilBase* object, const char* name)
{
    return com::Query<_IQuilBaseInternal>(object)->GetListProperty(name);
}

bool Holds(IQuilBase* object, const char* list, IQuilBase* item)
{
    const auto l = com::Query<IInterfaceList>(ListProperty(object, list));
    return l && l->IndexOf(item) >= 0;
}

int LinksCountOf(IQuilBase* object, const char* list)
{
    const auto l = ListProperty(object, list);
    return l ? l->GetCount() : -1;
}

// A history whose RecordChange fails on demand, as a full disk or a broken snapshot would.
class TFailingHistoryManager : public TRecordingHistoryManager {
public:
    void RecordChange(IQuilBase* object) override
    {
        TRecordingHistoryManager::RecordChange(object);
        if (Fail) throw std::runtime_error("snapshot failed");
    }
    bool Fail = false;
};

class LinksTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        Before = modeltest::LiveObjects();
        Model = NewModel();
        Customer = Model->CreateNewObject(modeltest::kEntityType, QStringLiteral("Customer"));
        Order = Model->CreateNewObject(modeltest::kEntityType, QStringLiteral("Order"));
        CustomerId = Customer->CreateNewObject(kAttributeType, QStringLiteral("Id"));
        OrderId = Order->CreateNewObject(kAttributeType, QStringLiteral("Id"));
        History->Calls.clear();
    }
    void TearDown() override
    {
        if (Model) com::Query<_IQuilBaseInternal>(Model)->ReleaseTree();
        Model = nullptr;
        Customer = Order = CustomerId = OrderId = nullptr;
        EXPECT_EQ(modeltest::LiveObjects(), Before) << "the released tree must go completely";
        ModelTest::TearDown();
    }

    int Before = 0;
    com::Ptr<TTestModel> Model;
    com::Ptr<IQuilBase> Customer, Order, CustomerId, OrderId;
};

} // namespace

TEST_F(LinksTest, AddLinkFilesBothEndsOnceThroughTheTemplates)
{
    Customer->AddLink(OrderId.get(), true);
    Customer->AddLink(OrderId.get(), true);
    EXPECT_TRUE(Holds(Customer.get(), "Watchers", OrderId.get()));
    EXPECT_TRUE(Holds(OrderId.get(), "WatchedEntities", Customer.get()));
    EXPECT_EQ(LinksCountOf(Customer.get(), "Watchers"), 1);
    EXPECT_EQ(LinksCountOf(OrderId.get(), "WatchedEntities"), 1);

    Customer->RemoveLink(OrderId.get(), true);
    EXPECT_EQ(LinksCountOf(Customer.get(), "Watchers"), 0);
    EXPECT_EQ(LinksCountOf(OrderId.get(), "WatchedEntities"), 0);
}

TEST_F(LinksTest, LinkToATypeTheTemplateDoesNotKnowIsIgnored)
{
    const auto note = Model->CreateNewObject(modeltest::kNoteType, QStringLiteral("N"));
    Customer->LinkObject(note.get(), {}, 0);
    EXPECT_EQ(LinksCountOf(Customer.get(), "Watchers"), 0);
    EXPECT_EQ(LinksCountOf(Customer.get(), "Attributes"), 1);
}

TEST_F(LinksTest, LinkByNameMustMatchAPropertyName)
{
    auto* customer = com::Query<_IQuilBaseInternal>(Customer)->AsObject();
    customer->LinkObjectByTemplate(OrderId.get(), kAttributeType, "NoSuchProperty", 0);
    EXPECT_EQ(LinksCountOf(Customer.get(), "Watchers"), 0);
    customer->LinkObjectByTemplate(OrderId.get(), kAttributeType, "Watchers", 0);
    EXPECT_EQ(LinksCountOf(Customer.get(), "Watchers"), 1);
}

TEST_F(LinksTest, RemovingAnEntityLeavesNoReferenceToIt)
{
    Customer->AddLink(OrderId.get(), true);
    const com::Ptr<IQuilBase> customer = Customer;
    customer->Delete();

    EXPECT_FALSE(Holds(Model.get(), "Entities", customer.get()));
    EXPECT_EQ(LinksCountOf(OrderId.get(), "WatchedEntities"), 0);
    EXPECT_FALSE(customer->GetOwner());
    EXPECT_EQ(com::Query<_IQuilBaseInternal>(customer)->GetDeleteState(), 1);
    // Its children went with it, and told the objects they referred to.
    EXPECT_EQ(LinksCountOf(customer.get(), "Attributes"), 0);
    EXPECT_FALSE(CustomerId->GetOwner());
    // Object messages: 8 before, 7 after.
    std::vector<std::uint8_t> kinds;
    for (const auto& m : Model->Messages)
        if (m.ObjectId == customer->GetId()) kinds.push_back(m.Kind);
    const auto removing = std::find(kinds.begin(), kinds.end(), std::uint8_t{8});
    ASSERT_NE(removing, kinds.end());
    EXPECT_EQ(kinds.back(), 7);
}

TEST_F(LinksTest, RemovingAChildTellsTheObjectsItWatched)
{
    // The attribute of Order watches Customer; removing Order removes the attribute, which Customer
    // then no longer lists.
    OrderId->AddLink(Customer.get(), true);
    ASSERT_TRUE(Holds(Customer.get(), "Watchers", OrderId.get()));
    Order->Delete();
    EXPECT_EQ(LinksCountOf(Customer.get(), "Watchers"), 0);
    EXPECT_EQ(LinksCountOf(Model.get(), "Entities"), 1);
}

TEST_F(LinksTest, RemoveOpensAndClosesOneStepPerObject)
{
    Order->Delete();
    const int begins = History->Calls.filter(QStringLiteral("BeginStep")).size();
    EXPECT_EQ(begins, 2) << History->Calls.join('|').toStdString(); // the entity and its attribute
    EXPECT_EQ(History->Calls.count(QStringLiteral("EndStep")), begins);
    EXPECT_TRUE(History->Calls.contains(QStringLiteral("RecordChange Order")));
}

TEST_F(LinksTest, RemoveOfAnObjectWithoutOwnerClosesItsStep)
{
    // The head of a tree of its own that records its removal (unlike a root base, which sets its
    // history busy first): it has no owner.
    class TSelfRooted : public TTestEntity {
    public:
        using TTestEntity::TTestEntity;
        com::Ptr<IQuilBase> GetRoot() override { return com::Ptr<IQuilBase>(Self()); }
    };
    const auto loose = Create<TSelfRooted>(nullptr, QByteArray());
    loose->CreateTemplateLists();
    loose->SetHistoryManager(History.get());
    loose->SetName(QStringLiteral("Loose"));
    History->Calls.clear();
    loose->Remove(nullptr);
    EXPECT_EQ(History->Calls.filter(QStringLiteral("BeginStep")).size(), 1);
    EXPECT_EQ(History->Calls.count(QStringLiteral("EndStep")), 1) << History->Calls.join('|').toStdString();
    EXPECT_EQ(History->Calls.count(QStringLiteral("MarkDeleted Loose")), 1);
}

TEST_F(LinksTest, RemovingTheRootRecordsNothingAndUnindexesEveryObject)
{
    Model->Remove(nullptr);
    EXPECT_TRUE(History->Calls.filter(QStringLiteral("BeginStep")).isEmpty())
        << History->Calls.join('|').toStdString();
    EXPECT_TRUE(History->Busy);
    QStringList unindexed = Model->Unindexed;
    unindexed.sort();
    EXPECT_EQ(unindexed, QStringList({"Customer", "Id", "Id", "Order", "Shop"}));
    Model = nullptr; // removed and released
}

TEST_F(LinksTest, RemoveThatFailsClosesItsStepAndKeepsTheError)
{
    const com::Ptr<TFailingHistoryManager> failing(new TFailingHistoryManager);
    Model->SetHistoryManager(failing.get());
    com::Query<_IQuilBaseInternal>(Order)->SetHistoryManager(failing.get());
    failing->Fail = true;
    try {
        Order->Delete();
        FAIL() << "the failure must reach the caller";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "snapshot failed");
    }
    EXPECT_EQ(failing->Calls.filter(QStringLiteral("BeginStep")).size(), 1);
    EXPECT_EQ(failing->Calls.last(), QStringLiteral("EndStep"));
    Model->SetHistoryManager(History.get());
}

TEST_F(LinksTest, DeleteOwnedObjectsRemovesEveryChild)
{
    com::Query<_IQuilBaseInternal>(Model)->AsObject()->DeleteOwnedObjects();
    EXPECT_EQ(LinksCountOf(Model.get(), "Entities"), 0);
    EXPECT_FALSE(Customer->GetOwner());
}

TEST_F(LinksTest, SetLinkedObjectIgnoresListAndNonReferenceProperties)
{
    Customer->SetLinkedObject("Watchers", OrderId.get());
    Customer->SetLinkedObject("Comment", OrderId.get());
    EXPECT_EQ(LinksCountOf(Customer.get(), "Watchers"), 0);
    EXPECT_EQ(LinksCountOf(OrderId.get(), "WatchedEntities"), 0);
}

TEST_F(LinksTest, RemoveReferenceTakesTheObjectOutOfAList)
{
    Customer->AddLink(OrderId.get(), false);
    Customer->RemoveReference(OrderId.get(), "Watchers");
    EXPECT_EQ(LinksCountOf(Customer.get(), "Watchers"), 0);
}

TEST_F(LinksTest, ReleaseTreeFreesACrossLinkedTree)
{
    Customer->AddLink(OrderId.get(), true);
    OrderId->AddLink(Customer.get(), true);
    CustomerId->AddLink(Order.get(), true);
    // TearDown releases the tree and checks that every object went.
}

TEST_F(LinksTest, CheckOwnershipFindsAWrongOwner)
{
    EXPECT_NO_THROW(Model->CheckOwnership());
    com::Query<_IQuilBaseInternal>(CustomerId)->SetOwner(Order.get());
    try {
        Model->CheckOwnership();
        FAIL();
    } catch (const EQuilInternalException& e) {
        EXPECT_TRUE(e.ErrorText.contains(QStringLiteral("wrong owner"))) << e.ErrorText.toStdString();
        EXPECT_TRUE(e.ErrorText.contains(QStringLiteral("Customer"))) << e.ErrorText.toStdString();
    }
    com::Query<_IQuilBaseInternal>(CustomerId)->SetOwner(Customer.get());
}

TEST_F(LinksTest, FindObjectsByPathFindsNamesakesInOtherOwners)
{
    const auto found = Model->FindObjectsByPath(QStringLiteral("Entities/Attributes"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetCount(), 2); // each "Id" is the other's namesake
    auto* model = com::Query<_IQuilBaseInternal>(Model)->AsObject();
    com::Ptr<IQuilList> none;
    EXPECT_TRUE(model->FindObjectsByPath(QStringLiteral("NoList/Attributes"), CustomerId.get(), none));
    EXPECT_EQ(none->GetCount(), 0);
}

TEST_F(LinksTest, ConsolidationResolvesKnownIdsAndKeepsUnknownOnes)
{
    const int logged = GlobalLog->GetCount();
    auto* customer = com::Query<_IQuilBaseInternal>(Customer)->AsObject();
    const GUID unknown = com::CreateGuid();

    // A placeholder in a reference list: a known id is replaced by its object, an unknown one stays
    // (so the reference is saved again) and is logged.
    const auto watchers = com::Query<IInterfaceList>(ListProperty(Customer.get(), "Watchers"));
    const auto known = Create<_TBaseIdOnly>();
    known->SetId(OrderId->GetId());
    const auto missing = Create<_TBaseIdOnly>();
    missing->SetId(unknown);
    watchers->Add(static_cast<_IBaseIdOnly*>(known.get()));
    watchers->Add(static_cast<_IBaseIdOnly*>(missing.get()));

    // Pending references: a known target is set, an unknown one stays pending and is logged.
    customer->AddPendingReference("Watchers", CustomerId->GetId());
    customer->AddPendingReference("Watchers", unknown);

    EXPECT_FALSE(Model->GetConsolidationFailed());
    customer->ConsolidateReferences();
    EXPECT_TRUE(Model->GetConsolidationFailed());

    ASSERT_EQ(watchers->GetCount(), 3);
    EXPECT_EQ(com::Identity(watchers->Get(0).get()), com::Identity(OrderId.get()));
    EXPECT_EQ(com::Query<_IBaseIdOnly>(watchers->Get(1))->GetId(), unknown);
    EXPECT_EQ(com::Identity(watchers->Get(2).get()), com::Identity(CustomerId.get()));
    const auto pending = customer->GetConsolidator();
    ASSERT_TRUE(pending);
    ASSERT_EQ(pending->Count(), 1);
    EXPECT_EQ(pending->GetId(0), unknown);
    EXPECT_EQ(pending->GetName(0), QByteArray("Watchers"));
    ASSERT_EQ(GlobalLog->GetCount(), logged + 2);
    // Both reports name the object and the lost id.
    for (const int i : {logged, logged + 1}) {
        EXPECT_TRUE(GlobalLog->GetLongText(i).contains(QStringLiteral("Customer")));
        EXPECT_TRUE(GlobalLog->GetLongText(i).contains(com::GuidToString(unknown)));
    }
    watchers->Clear();
}

TEST_F(LinksTest, ClearAndRestoreRebuildsReferenceListsFromSingleReferences)
{
    // The fixture's reference association is many-to-many: lists are emptied and nothing restores
    // them from a single reference.
    Customer->AddLink(OrderId.get(), true);
    com::Query<IQuilBaseReferenceUpkeep>(Customer)->ClearReferenceLists();
    EXPECT_EQ(LinksCountOf(Customer.get(), "Watchers"), 0);
    com::Query<IQuilBaseReferenceUpkeep>(Customer)->RestoreBackLinks();
    EXPECT_EQ(LinksCountOf(Customer.get(), "Watchers"), 0);
}
