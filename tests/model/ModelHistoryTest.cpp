// The test model on its real root base with the real undo history: objects built with defaults and
// unique names, linked by their templates, removed without leaving references behind, the object
// messages of those changes, and steps that undo and redo back to exactly the model they started
// from.

#include "ModelTestClasses.h"

#include "core/MessageSender.h"
#include "core/QuilList.h"
#include "model/HistoryManager.h"
#include "platform/com/Guid.h"
#include "platform/com/Object.h"
#include "scripting/QuilAOProperty.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <set>
#include <vector>

using namespace modeltest;

namespace {

std::int32_t gUndoSteps = 10;

com::Ptr<_IQuilBaseInternal> Internal(IUnknown* object)
{
    return com::Query<_IQuilBaseInternal>(object);
}

com::Ptr<IQuilList> ListOf(IUnknown* object, const char* name)
{
    return Internal(object)->GetListProperty(name);
}

std::vector<com::Ptr<IQuilBase>> ItemsOf(IUnknown* object, const char* name)
{
    std::vector<com::Ptr<IQuilBase>> items;
    const auto list = com::Query<IInterfaceList>(ListOf(object, name));
    for (int i = 0; list && i < list->GetCount(); ++i)
        items.push_back(com::Query<IQuilBase>(list->Get(i)));
    return items;
}

bool Holds(IUnknown* object, const char* name, IUnknown* item)
{
    const auto list = com::Query<IInterfaceList>(ListOf(object, name));
    return list && list->IndexOf(item) >= 0;
}

void SetText(IQuilBase* object, const char* property, const QString& value)
{
    Internal(object)->AsObject()->SetPropertyValueByName(QString::fromLatin1(property),
                                                         QuilAOWideStringValue(value));
}

QString Label(IQuilBase* object)
{
    return object ? object->GetName() + QLatin1Char('#') + com::GuidToString(object->GetId()).mid(1, 8)
                  : QStringLiteral("nil");
}

// Every object of the tree in list order, the root first.
std::vector<com::Ptr<IQuilBase>> TreeOf(IQuilBase* root)
{
    std::vector<com::Ptr<IQuilBase>> objects;
    TBase::WalkTree(root, nullptr, [&](IQuilBase* object, void*, bool&) { objects.emplace_back(object); });
    return objects;
}

// The whole model as text: per object its class, name, id, owner, delete state, history, property
// text and the items of every list property in order. Two equal dumps mean an equal model.
QString Dump(IQuilBase* root)
{
    const auto history = Internal(root)->GetHistoryManager();
    QStringList lines;
    for (const auto& object : TreeOf(root)) {
        TBase* base = object->AsObject();
        lines << QStringLiteral("%1 %2 owner=%3 deleted=%4 history=%5")
                     .arg(base->ClassName(), Label(object.get()), Label(object->GetOwner().get()))
                     .arg(base->GetDeleteState())
                     .arg(base->GetHistoryManager().get() == history.get() ? "root's" : "other");
        lines << object->GetPropertiesText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (int i = 0; i < base->GetPropertyCount(); ++i) {
            const auto property = base->GetPropertyDef(i);
            if (property->GetDataType() != QuilAOType::Dispatch || !property->HasAttribute(2)) continue;
            QStringList items;
            for (const auto& item : ItemsOf(object.get(), property->GetName().toLatin1().constData()))
                items << Label(item.get());
            lines << QStringLiteral("  %1: %2").arg(property->GetName(), items.join(QStringLiteral(", ")));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// No object of the tree refers to an object outside it, owned children name their container as
// owner, and every reference is held from both ends.
void ExpectNothingDangles(IQuilBase* root)
{
    std::set<IUnknown*> tree;
    for (const auto& object : TreeOf(root))
        tree.insert(com::Identity(object.get()));
    for (const auto& object : TreeOf(root)) {
        SCOPED_TRACE(object->GetName().toStdString());
        EXPECT_EQ(Internal(object.get())->GetDeleteState(), 0);
        for (const char* owned : {"Entities", "Attributes"})
            for (const auto& child : ItemsOf(object.get(), owned))
                EXPECT_EQ(com::Identity(child->GetOwner().get()), com::Identity(object.get()));
        for (const auto& [list, back] :
             {std::pair{"Watchers", "WatchedEntities"}, {"WatchedEntities", "Watchers"}})
            for (const auto& item : ItemsOf(object.get(), list)) {
                EXPECT_TRUE(tree.count(com::Identity(item.get())))
                    << list << " holds " << Label(item.get()).toStdString();
                EXPECT_TRUE(Holds(item.get(), back, object.get())) << list << " one-sided";
            }
    }
}

struct SentMessage {
    GUID Sender;
    GUID Object;
    GUID Owner;
    GUID Transaction;
    std::uint8_t Kind;
    std::int32_t Parameter;
};

class TMessageRecorder : public com::Object<IQuilEditObjectsEventSink> {
public:
    void ObjectMessage(const GUID& sender, const GUID& object, const GUID& owner, const GUID& transaction,
                       std::int32_t, std::uint8_t kind, std::int32_t parameter) override
    {
        Messages.push_back({sender, object, owner, transaction, kind, parameter});
    }
    std::vector<SentMessage> Messages;
};

class ModelHistoryTest : public ModelTest {
public:
    void SetUp() override
    {
        ModelTest::SetUp();
        gUndoSteps = 10;
        ModelBaseServices().GetUndoSteps = [] { return gUndoSteps; };
        Before = modeltest::LiveObjects();
        Model = NewModel();
        Manager = Create<THistoryManager>(static_cast<IQuilRootBase*>(Model.get()));
        Model->SetHistoryManager(Manager.get());

        // Shop [Customer [Id, Name], Order [Id, CustomerId -> Customer]]
        Customer = Model->CreateNewObject(modeltest::kEntityType, QStringLiteral("Customer"));
        Order = Model->CreateNewObject(modeltest::kEntityType, QStringLiteral("Order"));
        CustomerId = Customer->CreateNewObject(kAttributeType, QStringLiteral("Id"));
        CustomerName = Customer->CreateNewObject(kAttributeType, QStringLiteral("Name"));
        OrderId = Order->CreateNewObject(kAttributeType, QStringLiteral("Id"));
        OrderCustomer = Order->CreateNewObject(kAttributeType, QStringLiteral("CustomerId"));
        OrderCustomer->AddLink(Customer.get(), true);
        Model->Messages.clear();
    }

    void TearDown() override
    {
        Manager->Detach();
        Model->ReleaseTree();
        Model = nullptr;
        Manager = nullptr;
        Customer = Order = CustomerId = CustomerName = OrderId = OrderCustomer = nullptr;
        EXPECT_EQ(modeltest::LiveObjects(), Before)
            << "the released tree and the history's copies must all go";
        ModelTest::TearDown();
    }

    void Step(const QString& name, const std::function<void()>& change)
    {
        Manager->BeginStep(com::CreateGuid(), name);
        change();
        Manager->EndStep();
    }

    QString State() { return Dump(Model.get()); }

    int Before = 0;
    com::Ptr<TTestModel> Model;
    com::Ptr<THistoryManager> Manager;
    com::Ptr<IQuilBase> Customer, Order, CustomerId, CustomerName, OrderId, OrderCustomer;
};

// ---- building, linking, removing and releasing -------------------------------------------------------

TEST_F(ModelHistoryTest, NewObjectsGetDefaultsAndUniqueNamesAndLinkThroughTheirTemplates)
{
    const auto first = Model->CreateNewObject(modeltest::kEntityType, QString());
    const auto second = Model->CreateNewObject(modeltest::kEntityType, QString());
    const auto attribute = first->CreateNewObject(kAttributeType, QString());
    EXPECT_EQ(first->GetName(), "Entity1");
    EXPECT_EQ(second->GetName(), "Entity2");
    EXPECT_EQ(attribute->GetName(), "Attribute1");
    // The name defaults followed the first name; the author came from the application.
    EXPECT_TRUE(first->GetPropertiesText().contains(QStringLiteral("Comment=Entity1 comment")));
    EXPECT_TRUE(first->GetPropertiesText().contains(QStringLiteral("Note=by alice")));
    EXPECT_TRUE(second->GetPropertiesText().contains(QStringLiteral("Comment=Entity2 comment")));

    // One call files the link at both ends, in the lists the templates name; a second adds nothing.
    attribute->AddLink(second.get(), true);
    attribute->AddLink(second.get(), true);
    EXPECT_EQ(ItemsOf(second.get(), "Watchers").size(), 1u);
    EXPECT_EQ(ItemsOf(attribute.get(), "WatchedEntities").size(), 1u);
    ExpectNothingDangles(Model.get());
}

TEST_F(ModelHistoryTest, RemovingAnObjectTakesEveryLinkToItAlong)
{
    const com::Ptr<IQuilBase> customer = Customer;
    customer->Delete();

    EXPECT_FALSE(Holds(Model.get(), "Entities", customer.get()));
    EXPECT_FALSE(Model->FindObjectById(customer->GetId()));
    EXPECT_TRUE(ItemsOf(OrderCustomer.get(), "WatchedEntities").empty());
    // The removed object and its children are cut loose and unindexed, but kept alive for undo.
    EXPECT_EQ(Internal(customer.get())->GetDeleteState(), 1);
    EXPECT_FALSE(customer->GetOwner());
    EXPECT_FALSE(CustomerId->GetOwner());
    EXPECT_TRUE(ItemsOf(customer.get(), "Attributes").empty());
    EXPECT_TRUE(ItemsOf(customer.get(), "Watchers").empty());
    // Children go last first.
    EXPECT_EQ(Model->Unindexed, QStringList({"Name", "Id", "Customer"}));
    ExpectNothingDangles(Model.get());

    // A removal is one step; undo brings all of it back.
    EXPECT_EQ(Manager->GetSnapshotCount(), 1);
    EXPECT_EQ(Manager->GetUndoCaption(), "Undo deleting Customer");
}

TEST_F(ModelHistoryTest, RemovingWithUndoOffFreesTheObjectsAtOnce)
{
    gUndoSteps = 0;
    const int alive = modeltest::LiveObjects();
    Customer->Delete();
    Customer = CustomerId = CustomerName = nullptr;
    EXPECT_EQ(modeltest::LiveObjects(), alive - 3);
    EXPECT_EQ(Manager->GetSnapshotCount(), 0);
    ExpectNothingDangles(Model.get());
}

TEST_F(ModelHistoryTest, ReleaseTreeFreesALinkedTreeWithItsHistory)
{
    Step("rename", [&] {
        CustomerName->BeforeChange(2);
        CustomerName->SetName(QStringLiteral("FullName"));
    });
    Step(QString(), [&] { Order->Delete(); });
    Manager->Undo();
    // TearDown detaches the history and releases the tree; nothing may stay behind.
    EXPECT_EQ(Manager->GetSnapshotCount(), 2);
}

// ---- object messages ---------------------------------------------------------------------------------

class ModelMessagesTest : public ModelHistoryTest {
protected:
    void SetUp() override
    {
        ModelHistoryTest::SetUp();
        Model->Sender = Create<TMessageSender>();
        const auto container = com::Query<IConnectionPointContainer>(Model->Sender);
        ASSERT_TRUE(container);
        ASSERT_EQ(container->FindConnectionPoint(IID_OF(IQuilEditObjectsEventSink), Point), S_OK);
        ASSERT_EQ(Point->Advise(static_cast<IQuilEditObjectsEventSink*>(Sink.get()), Cookie), S_OK);
    }
    void TearDown() override
    {
        Point->Unadvise(Cookie);
        Point = nullptr;
        ModelHistoryTest::TearDown();
    }

    // "kind name/parameter" of every message the sink received since the last call.
    QStringList Received()
    {
        QStringList out;
        for (const auto& m : Sink->Messages) {
            QString name = QStringLiteral("-");
            if (m.Object != com::NullGuid)
                for (const auto& object : {Customer, CustomerId, CustomerName, Order, OrderId, OrderCustomer})
                    if (object->GetId() == m.Object) name = object->GetName();
            if (m.Object == Model->GetId()) name = Model->GetName();
            out << QStringLiteral("%1 %2/%3").arg(m.Kind).arg(name).arg(m.Parameter);
        }
        Sink->Messages.clear();
        return out;
    }

    com::Ptr<TMessageRecorder> Sink = new TMessageRecorder;
    com::Ptr<IConnectionPoint> Point;
    std::uint32_t Cookie = 0;
};

TEST_F(ModelMessagesTest, CreationAndRemovalAreAnnouncedInOrderWithTheirOwners)
{
    const auto invoice = Model->CreateNewObject(modeltest::kEntityType, QStringLiteral("Invoice"));
    ASSERT_EQ(Sink->Messages.size(), 1u);
    EXPECT_EQ(Sink->Messages[0].Kind, 6);
    EXPECT_EQ(Sink->Messages[0].Object, invoice->GetId());
    EXPECT_EQ(Sink->Messages[0].Owner, Model->GetId());
    EXPECT_EQ(Sink->Messages[0].Sender, com::NullGuid);
    EXPECT_EQ(Sink->Messages[0].Transaction, com::NullGuid);
    Sink->Messages.clear();

    // The removal starts (8) before the children go, and finishes (7) after them.
    Customer->Delete();
    ASSERT_EQ(Sink->Messages.size(), 6u);
    EXPECT_EQ(Received(),
              QStringList({"8 Customer/0", "8 Name/0", "7 Name/0", "8 Id/0", "7 Id/0", "7 Customer/0"}));
    // The root's hook saw the same messages first.
    ASSERT_EQ(Model->Messages.size(), 7u);
    EXPECT_EQ(Model->Messages.back().Kind, 7);
    EXPECT_EQ(Model->Messages.back().OwnerId, Model->GetId());
}

TEST_F(ModelMessagesTest, UndoAndRedoAnnounceTheirChangesInsideOneTransaction)
{
    Step(QString(), [&] {
        Customer->BeforeChange(2);
        SetText(Customer.get(), "Comment", QStringLiteral("changed"));
    });
    Sink->Messages.clear();

    Manager->Undo();
    ASSERT_EQ(Sink->Messages.size(), 4u) << Received().join(", ").toStdString();
    const GUID transaction = Sink->Messages[0].Transaction;
    EXPECT_NE(transaction, com::NullGuid);
    for (const auto& m : Sink->Messages)
        EXPECT_EQ(m.Transaction, transaction);
    // The history's own begin and end carry its id as sender; the change comes from the object.
    EXPECT_EQ(Sink->Messages[0].Sender, Manager->GetId());
    EXPECT_EQ(Sink->Messages[1].Sender, com::NullGuid);
    // The attribute that refers to the customer was recorded along with it ("CustomerId" of Order).
    EXPECT_EQ(Received(), QStringList({"14 -/0", "9 Customer/118", "9 CustomerId/118", "15 -/0"}));

    // Redo restores from the items it built last first.
    Manager->Redo();
    EXPECT_EQ(Received(), QStringList({"14 -/0", "9 CustomerId/118", "9 Customer/118", "15 -/0"}));
}

TEST_F(ModelMessagesTest, UndoOfARemovalReinsertsTheObjectsAndSaysSo)
{
    Step(QString(), [&] { Customer->Delete(); });
    Sink->Messages.clear();
    Manager->Undo();
    const QStringList received = Received();
    ASSERT_GE(received.size(), 2);
    EXPECT_EQ(received.first(), "14 -/0");
    EXPECT_EQ(received.last(), "15 -/0");
    // The removed objects come back (6) in the order they were recorded, before the objects
    // that referred to them are told that they changed (9).
    EXPECT_EQ(received.filter(QRegularExpression("^6 ")),
              QStringList({"6 Customer/118", "6 Id/118", "6 Name/118"}));
    EXPECT_TRUE(received.contains("9 CustomerId/118"));
    EXPECT_TRUE(received.contains("9 Shop/118"));
}

// ---- steps, undo and redo on added, modified, deleted and moved objects -------------------------------

struct ModelHistoryChangeCase {
    const char* name;
    std::function<void(ModelHistoryTest&)> change;
};

class ModelUndoCases : public ModelHistoryTest,
                       public ::testing::WithParamInterface<ModelHistoryChangeCase> {};

// A move as the editing layer makes it: the old owner records a change, a copy is made in the new
// owner and recorded as the replacement of the object, which is then deleted.
void MoveAttribute(const com::Ptr<IQuilBase>& attribute, const com::Ptr<IQuilBase>& target)
{
    attribute->GetOwner()->BeforeChange(2);
    const auto moved = target->CreateNewObject(kAttributeType, attribute->GetName());
    moved->SetPropertiesText(attribute->GetPropertiesText());
    moved->BeforeChangeWithId(5, attribute->GetId());
    attribute->BeforeChange(3);
    attribute->Delete();
}

const ModelHistoryChangeCase kChanges[] = {
    {"AddedEntityWithALinkedAttribute",
     [](ModelHistoryTest& t) {
         const auto invoice = t.Model->CreateNewObject(modeltest::kEntityType, QStringLiteral("Invoice"));
         invoice->BeforeChange(1);
         const auto number = invoice->CreateNewObject(kAttributeType, QStringLiteral("CustomerNo"));
         number->BeforeChange(1);
         number->AddLink(t.Customer.get(), true);
     }},
    {"ModifiedPropertiesNameAndLinks",
     [](ModelHistoryTest& t) {
         t.Customer->BeforeChange(2);
         SetText(t.Customer.get(), "Comment", QStringLiteral("best customers"));
         t.Customer->SetName(QStringLiteral("Client"));
         // Modified twice in one step: undo goes back to the state before the first change.
         t.Customer->BeforeChange(2);
         SetText(t.Customer.get(), "Remark", QStringLiteral("checked"));
         t.CustomerName->AddLink(t.Order.get(), true);
         t.OrderCustomer->RemoveLink(t.Customer.get(), true);
     }},
    {"DeletedEntityWithItsAttributesAndReferences", [](ModelHistoryTest& t) { t.Customer->Delete(); }},
    {"DeletedReferringAttribute", [](ModelHistoryTest& t) { t.OrderCustomer->Delete(); }},
    {"MovedAttribute", [](ModelHistoryTest& t) { MoveAttribute(t.CustomerName, t.Order); }},
    {"AddedThenDeletedInOneStep",
     [](ModelHistoryTest& t) {
         // The container announces its change before it takes the new child, as the editing
         // layer does; otherwise its first record would already hold the child.
         t.Model->BeforeChange(2);
         const auto scratch = t.Model->CreateNewObject(modeltest::kEntityType, QStringLiteral("Scratch"));
         scratch->BeforeChange(1);
         scratch->Delete();
         t.Order->BeforeChange(2);
         SetText(t.Order.get(), "Comment", QStringLiteral("touched"));
     }},
};

TEST_P(ModelUndoCases, UndoGivesBackTheModelBeforeTheStepAndRedoTheModelAfterIt)
{
    const QString before = State();
    Step(QString(), [&] { GetParam().change(*this); });
    const QString after = State();
    ASSERT_NE(before, after);
    ExpectNothingDangles(Model.get());
    ASSERT_EQ(Manager->GetSnapshotCount(), 1);
    EXPECT_EQ(Model->GetStateFlag(), 1);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(Manager->CanUndo());
        Manager->Undo();
        EXPECT_EQ(State(), before);
        ExpectNothingDangles(Model.get());
        EXPECT_FALSE(Manager->CanUndo());
        ASSERT_TRUE(Manager->CanRedo());
        Manager->Redo();
        EXPECT_EQ(State(), after);
        ExpectNothingDangles(Model.get());
        EXPECT_FALSE(Manager->CanRedo());
    }
    EXPECT_FALSE(Manager->IsBusy());
}

INSTANTIATE_TEST_SUITE_P(Changes, ModelUndoCases, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModelHistoryTest, NestedStepsMakeOneStepThatUndoesAsAWhole)
{
    const QString before = State();
    Manager->BeginStep(com::CreateGuid(), QStringLiteral("tidy up"));
    Customer->BeforeChange(2);
    SetText(Customer.get(), "Comment", QStringLiteral("outer"));
    // The removal opens and closes a step of its own inside.
    OrderId->Delete();
    Manager->EndStep();

    EXPECT_EQ(Manager->GetSnapshotCount(), 1);
    EXPECT_EQ(Manager->GetUndoCaption(), "Undo tidy up");
    Manager->Undo();
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Manager->GetCurrentSnapshot()->GetRedoCaption(), "Redo tidy up");
}

TEST_F(ModelHistoryTest, ACancelledInnerStepDropsTheRecordButKeepsTheStepsBefore)
{
    Step(QStringLiteral("first"), [&] {
        Customer->BeforeChange(2);
        SetText(Customer.get(), "Comment", QStringLiteral("first"));
    });
    const QString afterFirst = State();

    Manager->BeginStep(com::CreateGuid(), QStringLiteral("second"));
    Manager->BeginStep(com::CreateGuid(), QString());
    Order->BeforeChange(2);
    Manager->CancelStep();
    Manager->EndStep();
    EXPECT_EQ(Manager->GetSnapshotCount(), 1);
    EXPECT_FALSE(Manager->IsRecording());
    EXPECT_EQ(Manager->GetUndoCaption(), "Undo first");

    // The cancel only dropped the record (the editing layer undoes its own changes); the first step
    // still undoes.
    EXPECT_EQ(State(), afterFirst);
    Manager->Undo();
    EXPECT_FALSE(State().contains(QStringLiteral("Comment=first")));
}

TEST_F(ModelHistoryTest, TrimmingKeepsTheLastStepsAndReleasesTheOthers)
{
    gUndoSteps = 3;
    QStringList states{State()};
    for (int i = 1; i <= 4; ++i) {
        Step(QStringLiteral("step %1").arg(i), [&] {
            Customer->BeforeChange(2);
            SetText(Customer.get(), "Comment", QStringLiteral("v%1").arg(i));
            // Each step also deletes an object, so the trimmed steps hold removed objects.
            if (i == 1) OrderId->Delete();
            if (i == 2) CustomerId->Delete();
        });
        states << State();
    }
    EXPECT_EQ(Manager->GetSnapshotCount(), 3);
    for (int i = 4; i >= 2; --i) {
        ASSERT_TRUE(Manager->CanUndo()) << i;
        EXPECT_EQ(Manager->GetUndoCaption(), QStringLiteral("Undo step %1").arg(i));
        Manager->Undo();
        EXPECT_EQ(State(), states[i - 1]);
    }
    EXPECT_FALSE(Manager->CanUndo());

    // A new step after undo discards what could have been redone.
    Step(QString(), [&] {
        Order->BeforeChange(2);
        SetText(Order.get(), "Comment", QStringLiteral("new"));
    });
    EXPECT_FALSE(Manager->CanRedo());
    EXPECT_EQ(Manager->GetSnapshotCount(), 1);
}

} // namespace
