// The undo history on a small tree of test objects: the objects keep a value, a reference and their
// children as their whole state, and copy all of it, owner included, as the history's copies.

#include "core/LockManager.h"
#include "core/MessageSender.h"
#include "core/QuilInterfaceList.h"
#include "model/Base.h"
#include "model/HistoryManager.h"
#include "model/HistoryServices.h"
#include "model/HistorySnapShot.h"
#include "model/ModelBaseServices.h"
#include "model/RootBaseIntf.h"
#include "platform/com/Guid.h"
#include "platform/com/Object.h"
#include "platform/rtl/Exception.h"
#include "scripting/QuilAOManager.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

class THistNode : public TBase {
public:
    explicit THistNode(const QString& name) : TBase(TBase::EmptyTag{})
    {
        FName = name;
        FBaseId = com::CreateGuid();
    }

    IQuilBase* Me() { return Self(); }
    QString GetObjectTypeName() override { return QStringLiteral("Node"); }
    std::int32_t GetObjectType() override { return 7001; }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    void AddChildToList(IQuilBase* object) override
    {
        if (std::find(Children.begin(), Children.end(), com::Ptr<IQuilBase>(object)) == Children.end())
            Children.emplace_back(object);
    }
    void RemoveOwnedObject(IQuilBase* object) override { std::erase(Children, com::Ptr<IQuilBase>(object)); }
    com::Ptr<IQuilBase> FindObjectById(const GUID& id) override
    {
        for (const auto& child : Children) {
            if (child->GetId() == id) return child;
            if (auto found = child->FindObjectById(id)) return found;
        }
        return nullptr;
    }
    com::Ptr<IInterfaceList> GetOwnedLists() override
    {
        const auto children = Create<TQuilInterfaceList>();
        for (const auto& child : Children)
            children->Add(child.get());
        const auto lists = Create<TQuilInterfaceList>();
        lists->Add(static_cast<IInterfaceList*>(children.get()));
        return com::Ptr<IInterfaceList>(lists.get());
    }
    com::Ptr<IInterfaceList> GetNotOwnedObjects() override
    {
        const auto objects = Create<TQuilInterfaceList>();
        if (Ref) objects->Add(Ref.get());
        return com::Ptr<IInterfaceList>(objects.get());
    }
    com::Ptr<IInterfaceList> GetOwnedObjects() override { return nullptr; }
    com::Ptr<IInterfaceList> GetNotOwnedLists() override { return nullptr; }

    void CopyAllProperties(IQuilBase* source) override
    {
        if (FailCopy) throw rtl::Exception("copy failed");
        auto* node = dynamic_cast<THistNode*>(source->AsObject());
        FName = node->FName;
        Value = node->Value;
        Ref = node->Ref;
        Children = node->Children;
        SetOwner(node->GetOwner().get());
    }
    com::Ptr<IQuilBase> Duplicate() override
    {
        const auto copy = Create<THistNode>(FName);
        copy->FBaseId = FBaseId;
        copy->CopyAllProperties(Self());
        copy->SetHistoryManager(FHistoryManager.get());
        return com::Ptr<IQuilBase>(copy->Self());
    }
    void ReleaseReferences() override
    {
        Ref = nullptr;
        Children.clear();
    }
    // Removal as the model does it: announced (with the subtree), then out of the owner.
    void Delete() override
    {
        BeforeChange(3);
        if (const auto owner = GetOwner()) owner->RemoveOwnedObject(Self());
        SetOwner(nullptr);
        FDeleteState = 2;
    }

    // Cuts the tree's cycles.
    void Dismantle()
    {
        for (const auto& child : Children)
            dynamic_cast<THistNode*>(child->AsObject())->Dismantle();
        Children.clear();
        Ref = nullptr;
        SetOwner(nullptr);
        SetHistoryManager(nullptr);
    }

    QString Value;
    com::Ptr<IQuilBase> Ref;
    std::vector<com::Ptr<IQuilBase>> Children;
    bool FailCopy = false;

    // The hooks of the undo items, as "hook:kind".
    void HistoryItemHook1(std::uint8_t kind) override { Hooks << QStringLiteral("1:%1").arg(kind); }
    void HistoryItemHook2(std::uint8_t kind) override { Hooks << QStringLiteral("2:%1").arg(kind); }
    void HistoryItemHook3(std::uint8_t kind) override { Hooks << QStringLiteral("3:%1").arg(kind); }
    void HistoryItemHook4(std::uint8_t kind) override { Hooks << QStringLiteral("4:%1").arg(kind); }
    QStringList Hooks;
};

class THistRoot : public THistNode, public IQuilRootBase {
public:
    using THistNode::THistNode;
    com::Ptr<IQuilBase> GetRoot() override { return com::Ptr<IQuilBase>(Self()); }
    void SetStateFlag(std::uint8_t flag) override { StateFlag = flag; }
    std::uint8_t GetStateFlag() override { return StateFlag; }
    void DispatchObjectMessage(const GUID&, const GUID& objectId, const GUID&, const GUID&, std::int32_t,
                               std::uint8_t kind, std::int32_t parameter) override
    {
        Messages << QStringLiteral("%1:%2").arg(kind).arg(parameter);
    }
    com::Ptr<IMessageSender> GetMessageSender() override;
    com::Ptr<ILockManager> QueryMessageSender() override;
    // Not what these tests look at.
    bool GetConsolidationFailed() override { return false; }
    void SetConsolidationFailed(bool) override {}
    bool IsLogicalNames() override { return true; }
    void SetLogicalNames(bool) override {}
    void UnindexObject(IQuilBase*) override {}
    GUID GetSenderKey() override { return {}; }
    QString NameHook(const QString&) override { return {}; }
    std::int32_t GetRootInteger() override { return 0; }
    void SetRootInteger(std::int32_t) override {}

    std::uint8_t StateFlag = 0;
    QStringList Messages;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IQuilRootBase>(this, iid)) return p;
        return THistNode::GetInterface(iid);
    }
};

THistNode* Node(const com::Ptr<IQuilBase>& object)
{
    return dynamic_cast<THistNode*>(object->AsObject());
}

// The whole state of a tree as text: names, values, references and children. A re-inserted object
// is appended to its owner's list (the real lists sort by ordinal), so children are compared sorted.
QString StateOf(IQuilBase* object)
{
    auto* node = dynamic_cast<THistNode*>(object->AsObject());
    QString text = node->GetName() + QLatin1Char('=') + node->Value;
    if (node->Ref) text += QStringLiteral("->") + node->Ref->GetName();
    QStringList children;
    for (const auto& child : node->Children) {
        EXPECT_EQ(com::Identity(child->GetOwner().get()), com::Identity(object))
            << child->GetName().toStdString();
        children << StateOf(child.get());
    }
    children.sort();
    return children.isEmpty() ? text
                              : text + QLatin1Char('[') + children.join(QLatin1Char(',')) + QLatin1Char(']');
}

struct TCommandState : com::Object<IUndoEnabled> {
    void SetUndoState(bool enabled, const QString& caption, IUnknown*) override
    {
        UndoEnabled = enabled;
        UndoCaption = caption;
    }
    void SetRedoState(bool enabled, const QString& caption, IUnknown*) override
    {
        RedoEnabled = enabled;
        RedoCaption = caption;
    }
    void UpdateLogicalNamesCommand(IUnknown*) override {}
    bool UndoEnabled = false;
    bool RedoEnabled = false;
    QString UndoCaption;
    QString RedoCaption;
};

// What the hooks answer in a test.
struct TEnvironment {
    std::int32_t UndoSteps = 10;
    com::Ptr<TCommandState> Commands;
    com::Ptr<TMessageSender> Sender;
    com::Ptr<TLockManager> Locks;
    QStringList Usage;
};

TEnvironment* Env = nullptr;

com::Ptr<IMessageSender> THistRoot::GetMessageSender()
{
    return Env ? com::Ptr<IMessageSender>(Env->Sender.get()) : nullptr;
}

com::Ptr<ILockManager> THistRoot::QueryMessageSender()
{
    return Env ? com::Ptr<ILockManager>(Env->Locks.get()) : nullptr;
}

class HistoryTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // The objects are scripting objects: they need the manager of the scripting classes.
        CreateGlobalQuilAOManager();
        Env = &FEnv;
        FEnv.Commands = com::Ptr<TCommandState>(new TCommandState);
        FEnv.Sender = Create<TMessageSender>();
        FEnv.Locks = Create<TLockManager>();
        ModelBaseServices().GetUndoSteps = [] { return Env->UndoSteps; };
        auto& services = HistoryServices();
        services.GetUndoEnabled = [] { return com::Ptr<IUndoEnabled>(Env->Commands.get()); };
        services.UsageStatisticsAllowed = [] { return true; };
        services.ReportFeatureUsage = [](const QString& feature) { Env->Usage << feature; };

        // Model
        //   E1 = e1 -> E2 [A1 = a1, A2 = a2]
        //   E2 = e2 [A3 = a3]
        Root = Create<THistRoot>(QStringLiteral("Model"));
        History = Create<THistoryManager>(static_cast<IQuilRootBase*>(Root.get()));
        Root->SetHistoryManager(History.get());
        History->Connect();
        E1 = AddChild(Root->Me(), "E1", "e1");
        E2 = AddChild(Root->Me(), "E2", "e2");
        A1 = AddChild(E1.get(), "A1", "a1");
        A2 = AddChild(E1.get(), "A2", "a2");
        A3 = AddChild(E2.get(), "A3", "a3");
        Node(E1)->Ref = E2;
    }

    void TearDown() override
    {
        History->Detach();
        Root->Dismantle();
        Root->SetHistoryManager(nullptr);
        ModelBaseServices() = TModelBaseServices();
        HistoryServices() = THistoryServices();
        Env = nullptr;
    }

    com::Ptr<IQuilBase> AddChild(IQuilBase* owner, const char* name, const char* value)
    {
        const auto node = Create<THistNode>(QString::fromLatin1(name));
        node->Value = QString::fromLatin1(value);
        node->SetOwner(owner);
        node->SetHistoryManager(History.get());
        owner->AddChildToList(node->Me());
        node->BeforeChange(1);
        return com::Ptr<IQuilBase>(node->Me());
    }

    void Modify(const com::Ptr<IQuilBase>& object, const char* value)
    {
        object->BeforeChange(2);
        Node(object)->Value = QString::fromLatin1(value);
    }

    void Move(const com::Ptr<IQuilBase>& object, const com::Ptr<IQuilBase>& target)
    {
        const auto owner = object->GetOwner();
        owner->BeforeChange(2);
        target->BeforeChange(2);
        object->BeforeChange(2);
        owner->RemoveOwnedObject(object.get());
        target->AddChildToList(object.get());
        Node(object)->SetOwner(target.get());
    }

    void Step(const QString& name, const std::function<void()>& change)
    {
        History->BeginStep(com::CreateGuid(), name);
        change();
        History->EndStep();
    }

    QString State() { return StateOf(Root->Me()); }

    TEnvironment FEnv;
    com::Ptr<THistRoot> Root;
    com::Ptr<THistoryManager> History;
    com::Ptr<IQuilBase> E1, E2, A1, A2, A3;
};

// ---- undo and redo of each kind of change --------------------------------------------------------

struct ChangeCase {
    const char* name;
    std::function<void(HistoryTest&)> change;
};

TEST_F(HistoryTest, UndoRestoresTheModelAndRedoRepeatsTheChange)
{
    const std::vector<ChangeCase> cases = {
        {"add", [](HistoryTest& t) { t.AddChild(t.E2.get(), "A4", "a4"); }},
        {"modify", [](HistoryTest& t) { t.Modify(t.A1, "changed"); }},
        {"modify twice",
         [](HistoryTest& t) {
             t.Modify(t.A1, "first");
             t.Modify(t.A1, "second");
         }},
        {"delete leaf", [](HistoryTest& t) { t.A2->Delete(); }},
        {"delete subtree", [](HistoryTest& t) { t.E1->Delete(); }},
        {"move", [](HistoryTest& t) { t.Move(t.A1, t.E2); }},
        {"mixed",
         [](HistoryTest& t) {
             t.Modify(t.E2, "x");
             t.Move(t.A3, t.E1);
             t.AddChild(t.E1.get(), "A5", "a5");
             t.A2->Delete();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        History->Clear();
        const QString before = State();
        Step(QString::fromLatin1(c.name), [&] { c.change(*this); });
        const QString after = State();
        ASSERT_NE(before, after);
        ASSERT_EQ(History->GetSnapshotCount(), 1);
        EXPECT_TRUE(FEnv.Commands->UndoEnabled);

        History->Undo();
        EXPECT_EQ(State().toStdString(), before.toStdString());
        EXPECT_FALSE(History->IsBusy());
        EXPECT_TRUE(FEnv.Commands->RedoEnabled);
        EXPECT_FALSE(FEnv.Commands->UndoEnabled);

        History->Redo();
        EXPECT_EQ(State().toStdString(), after.toStdString());
        History->Undo();
        EXPECT_EQ(State().toStdString(), before.toStdString());
        // Put the model back for the next case.
        History->Redo();
        History->Undo();
        ASSERT_EQ(State().toStdString(), before.toStdString());
    }
    EXPECT_TRUE(FEnv.Usage.contains(QStringLiteral("Undo")));
    EXPECT_TRUE(FEnv.Usage.contains(QStringLiteral("Redo")));
}

TEST_F(HistoryTest, DeletingAnObjectRecordsItsSubtreeAsDeletedAndItsReferencesAsModified)
{
    Step("delete", [&] { E1->Delete(); });
    const auto snapshot = History->GetCurrentSnapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->FindUndoItem(E1->GetId())->GetKind(), historykind::Deleted);
    EXPECT_EQ(snapshot->FindUndoItem(A1->GetId())->GetKind(), historykind::Deleted);
    EXPECT_EQ(snapshot->FindUndoItem(A2->GetId())->GetKind(), historykind::Deleted);
    EXPECT_EQ(snapshot->FindUndoItem(E2->GetId())->GetKind(), historykind::Modified);
    EXPECT_FALSE(snapshot->FindUndoItem(A3->GetId()));
    EXPECT_EQ(snapshot->GetUndoCaption(), QStringLiteral("Undo delete"));
    History->Undo();
    EXPECT_EQ(Root->Messages.count(QStringLiteral("6:118")), 3);
}

TEST_F(HistoryTest, ADeletedObjectThatItsChildrenReferToIsStillRecordedAsDeleted)
{
    // Recording A1 records what it refers to, E1, as modified: E1 must stay a deletion.
    Node(A1)->Ref = E1;
    const QString before = State();
    Step("delete", [&] { E1->Delete(); });
    EXPECT_EQ(History->GetCurrentSnapshot()->FindUndoItem(E1->GetId())->GetKind(), historykind::Deleted);
    EXPECT_EQ(E1->GetHistoryAction(), historykind::Deleted);
    History->Undo();
    EXPECT_EQ(State().toStdString(), before.toStdString());
}

TEST_F(HistoryTest, AnObjectAddedAndDeletedInOneStepIsLeftAlone)
{
    com::Ptr<IQuilBase> added;
    Step("", [&] {
        added = AddChild(E1.get(), "A9", "a9");
        added->Delete();
    });
    const QString after = State();
    ASSERT_EQ(History->GetSnapshotCount(), 1);
    EXPECT_EQ(History->GetCurrentSnapshot()->FindUndoItem(added->GetId())->GetKind(), historykind::None);
    History->Undo();
    EXPECT_EQ(State().toStdString(), after.toStdString());
    History->Redo();
    EXPECT_EQ(State().toStdString(), after.toStdString());
}

TEST_F(HistoryTest, ObjectsAddedInOneStepComeBackInTheirOrderOnRedo)
{
    // The owner is not recorded: only the re-insertion decides the order of its list.
    Step("add three", [&] {
        AddChild(E2.get(), "A4", "a4");
        AddChild(E2.get(), "A5", "a5");
        AddChild(E2.get(), "A6", "a6");
    });
    const auto names = [&] {
        QStringList result;
        for (const auto& child : Node(E2)->Children)
            result << child->GetName();
        return result;
    };
    const QStringList added{"A3", "A4", "A5", "A6"};
    ASSERT_EQ(names(), added);
    for (int round = 0; round < 2; ++round) {
        History->Undo();
        EXPECT_EQ(names(), QStringList{"A3"});
        History->Redo();
        EXPECT_EQ(names(), added) << "round " << round;
    }
}

TEST_F(HistoryTest, CaptionsNameTheStepOrTheFirstChange)
{
    Step("", [&] { AddChild(E1.get(), "A7", "a7"); });
    EXPECT_EQ(History->GetUndoCaption(), QStringLiteral("Undo adding A7"));
    EXPECT_EQ(FEnv.Commands->UndoCaption, QStringLiteral("Undo adding A7"));
    Step("change to E2", [&] { Modify(E2, "z"); });
    EXPECT_EQ(History->GetUndoCaption(), QStringLiteral("Undo change to E2"));
    History->Undo();
    EXPECT_EQ(FEnv.Commands->RedoCaption, QStringLiteral("Redo change to E2"));
    EXPECT_EQ(History->GetRedoCaption(), QStringLiteral("Redo change to E2"));
    EXPECT_EQ(FEnv.Commands->UndoCaption, QStringLiteral("Undo adding A7"));
}

// ---- steps ---------------------------------------------------------------------------------------

TEST_F(HistoryTest, NestedStepsMakeOneSnapshotNamedAfterTheOuterStep)
{
    const QString before = State();
    History->BeginStep(com::CreateGuid(), "outer");
    History->BeginStep(com::CreateGuid(), "inner");
    Modify(A1, "inner");
    History->EndStep();
    EXPECT_TRUE(History->IsRecording());
    Modify(A2, "outer");
    History->EndStep();
    EXPECT_FALSE(History->IsRecording());
    ASSERT_EQ(History->GetSnapshotCount(), 1);
    EXPECT_EQ(History->GetUndoCaption(), QStringLiteral("Undo outer"));
    History->Undo();
    EXPECT_EQ(State().toStdString(), before.toStdString());
}

TEST_F(HistoryTest, ACancelledInnerStepDropsTheWholeStep)
{
    Step("first", [&] { Modify(A1, "kept"); });
    History->BeginStep(com::CreateGuid(), "outer");
    Modify(A2, "dropped");
    History->BeginStep(com::CreateGuid(), "inner");
    History->CancelStep();
    EXPECT_TRUE(History->IsRecording());
    History->EndStep();
    EXPECT_FALSE(History->IsRecording());
    EXPECT_EQ(History->GetSnapshotCount(), 1);
    EXPECT_EQ(History->GetCurrentIndex(), 0);
    EXPECT_TRUE(FEnv.Commands->UndoEnabled);
    EXPECT_EQ(FEnv.Commands->UndoCaption, QStringLiteral("Undo first"));
    // The next step records again.
    Step("next", [&] { Modify(A2, "again"); });
    EXPECT_EQ(History->GetSnapshotCount(), 2);
}

TEST_F(HistoryTest, AStepThatRecordsNothingLeavesNoSnapshotAndTheRedoAsItWas)
{
    Step("one", [&] { Modify(A1, "1"); });
    History->Undo();
    ASSERT_TRUE(FEnv.Commands->RedoEnabled);
    Step("empty", [] {});
    EXPECT_EQ(History->GetSnapshotCount(), 1);
    EXPECT_TRUE(History->CanRedo());
    EXPECT_TRUE(FEnv.Commands->RedoEnabled);
}

TEST_F(HistoryTest, ANewChangeAfterUndoDiscardsTheRedoSteps)
{
    Step("one", [&] { Modify(A1, "1"); });
    Step("two", [&] { Modify(A1, "2"); });
    History->Undo();
    ASSERT_TRUE(History->CanRedo());
    Step("three", [&] { Modify(A2, "3"); });
    EXPECT_FALSE(History->CanRedo());
    EXPECT_EQ(History->GetSnapshotCount(), 2);
    EXPECT_EQ(History->GetUndoCaption(), QStringLiteral("Undo three"));
}

TEST_F(HistoryTest, OnlyTheConfiguredNumberOfStepsStayUndoable)
{
    FEnv.UndoSteps = 3;
    std::vector<QString> states{State()};
    for (const char* value : {"1", "2", "3", "4"}) {
        Step(QString::fromLatin1(value), [&] { Modify(A1, value); });
        states.push_back(State());
    }
    EXPECT_EQ(History->GetSnapshotCount(), 3);
    for (int i = 0; i < 3; ++i)
        History->Undo();
    EXPECT_FALSE(History->CanUndo());
    EXPECT_EQ(State().toStdString(), states[1].toStdString());
    History->Undo();
    EXPECT_EQ(State().toStdString(), states[1].toStdString());
    for (int i = 0; i < 3; ++i)
        History->Redo();
    EXPECT_EQ(State().toStdString(), states[4].toStdString());
}

TEST_F(HistoryTest, WithUndoOffNothingIsRecordedAndTheCommandsStayOff)
{
    FEnv.UndoSteps = 0;
    Step("off", [&] { Modify(A1, "x"); });
    EXPECT_EQ(History->GetSnapshotCount(), 0);
    History->Undo();
    EXPECT_FALSE(FEnv.Commands->UndoEnabled);
    EXPECT_EQ(FEnv.Commands->UndoCaption, QStringLiteral("Undo"));
    EXPECT_FALSE(FEnv.Commands->RedoEnabled);
}

TEST_F(HistoryTest, TheItemHooksRunAroundEachPassWithTheKindOfTheItem)
{
    Step("both", [&] {
        Modify(A1, "1");
        A2->Delete();
    });
    History->Undo();
    History->Redo();
    // Prepare (3), then after the undo (1); prepare (4), then after the redo (2).
    EXPECT_EQ(Node(A1)->Hooks, QStringList({"3:2", "1:2", "4:2", "2:2"}));
    EXPECT_EQ(Node(A2)->Hooks, QStringList({"3:3", "1:3", "4:3", "2:3"}));
}

// ---- failures and refusals -----------------------------------------------------------------------

TEST_F(HistoryTest, AFailedUndoOrRedoLeavesTheManagerRecording)
{
    Step("one", [&] { Modify(A1, "1"); });
    Node(A1)->FailCopy = true;
    EXPECT_THROW(History->Undo(), rtl::Exception);
    EXPECT_FALSE(History->IsBusy());
    EXPECT_FALSE(History->IsRestoring());
    Node(A1)->FailCopy = false;
    History->Undo();
    EXPECT_EQ(Node(A1)->Value, QStringLiteral("a1"));

    Node(A1)->FailCopy = true;
    EXPECT_THROW(History->Redo(), rtl::Exception);
    EXPECT_FALSE(History->IsBusy());
    EXPECT_FALSE(History->CanUndo()); // the step was not redone
    Node(A1)->FailCopy = false;

    // Recording works, and the sender's transaction of the failed restore was closed.
    Step("two", [&] { Modify(A2, "2"); });
    EXPECT_EQ(History->GetUndoCaption(), QStringLiteral("Undo two"));
    History->Undo();
    EXPECT_EQ(Node(A2)->Value, QStringLiteral("a2"));
}

TEST_F(HistoryTest, UndoOfAStepWithALockedObjectIsRefused)
{
    Step("one", [&] { Modify(A1, "1"); });
    FEnv.Locks->LockObject(A1->GetId(), com::CreateGuid(), com::NullGuid, 2);
    EXPECT_FALSE(History->CanUndo());
    History->Undo();
    EXPECT_EQ(Node(A1)->Value, QStringLiteral("1"));
    EXPECT_FALSE(FEnv.Commands->UndoEnabled);
    EXPECT_FALSE(FEnv.Commands->RedoEnabled);
    EXPECT_EQ(History->GetCurrentIndex(), 0);
}

TEST_F(HistoryTest, CancellingAStepEnablesUndoOnlyForAStepThatStaysUndoable)
{
    // A cancelled step that recorded something leaves the step before it current.
    Step("first", [&] { Modify(A1, "kept"); });
    History->BeginStep(com::CreateGuid(), "dropped");
    Modify(A2, "x");
    History->CancelStep();
    EXPECT_EQ(History->GetSnapshotCount(), 1);
    EXPECT_TRUE(FEnv.Commands->UndoEnabled);
    EXPECT_EQ(FEnv.Commands->UndoCaption, QStringLiteral("Undo first"));

    // With nothing before it, Undo goes off.
    History->Undo();
    History->Clear();
    History->BeginStep(com::CreateGuid(), "alone");
    Modify(A2, "y");
    History->CancelStep();
    EXPECT_EQ(History->GetSnapshotCount(), 0);
    EXPECT_FALSE(FEnv.Commands->UndoEnabled);
    EXPECT_EQ(FEnv.Commands->UndoCaption, QStringLiteral("Undo"));

    // A step that recorded nothing: Undo follows the current snapshot, which an empty step that
    // was ended before has dropped.
    Step("kept", [&] { Modify(A1, "z"); });
    History->BeginStep(com::CreateGuid(), "nothing");
    History->CancelStep();
    EXPECT_TRUE(FEnv.Commands->UndoEnabled);
    EXPECT_EQ(FEnv.Commands->UndoCaption, QStringLiteral("Undo kept"));
    EXPECT_FALSE(FEnv.Commands->RedoEnabled);
}

// ---- steps made in diagram designers ------------------------------------------------------------

// The designers of the main window as the history sees them: each designer id shows one workspace of
// the test root; bringing a designer forward makes it the active one.
struct TDesigners {
    GUID Active;
    std::vector<std::pair<GUID, GUID>> Shown; // designer, workspace
    QStringList Shows;
};
TDesigners* Designers = nullptr;

class HistoryDesignerTest : public HistoryTest {
public:
    void SetUp() override
    {
        HistoryTest::SetUp();
        Designers = &FDesigners;
        auto& services = HistoryServices();
        services.ActiveDesignerId = [] { return Designers->Active; };
        services.WorkspaceOfDesigner = [](const GUID& designer, const GUID&) -> std::optional<GUID> {
            for (const auto& [id, workspace] : Designers->Shown)
                if (id == designer) return workspace;
            return std::nullopt;
        };
        services.DesignerShowsWorkspace = [](const GUID& designer, const GUID& workspace) {
            for (const auto& [id, shown] : Designers->Shown)
                if (id == designer && shown == workspace) return true;
            return false;
        };
        services.ShowStepView = [](const GUID& designer, const GUID& workspace, IQuilRootBase*) {
            Designers->Shows << com::GuidToString(designer) + QLatin1Char('/') + com::GuidToString(workspace);
            Designers->Active = designer;
        };
        FDesigners.Shown = {{First, FirstSpace}, {Second, SecondSpace}, {Other, SecondSpace}};
    }
    void TearDown() override
    {
        HistoryTest::TearDown();
        Designers = nullptr;
    }

    TDesigners FDesigners;
    const GUID First = com::CreateGuid();
    const GUID Second = com::CreateGuid();
    const GUID Other = com::CreateGuid();
    const GUID FirstSpace = com::CreateGuid();
    const GUID SecondSpace = com::CreateGuid();
};

TEST_F(HistoryDesignerTest, AStepRemembersTheDesignerAndWorkspaceItWasMadeIn)
{
    FDesigners.Active = First;
    Step("in first", [&] { Modify(A1, "1"); });
    FDesigners.Active = GUID();
    Step("outside", [&] { Modify(A1, "2"); });
    const auto snapshots = History->GetSnapshots();
    const auto first = com::Query<IHistorySnapShot>(snapshots->Get(0));
    const auto outside = com::Query<IHistorySnapShot>(snapshots->Get(1));
    EXPECT_EQ(first->GetDesignerId(), First);
    EXPECT_EQ(first->GetWorkspaceId(), FirstSpace);
    EXPECT_EQ(outside->GetDesignerId(), GUID());
    EXPECT_EQ(outside->GetWorkspaceId(), GUID());
}

TEST_F(HistoryDesignerTest, UndoOfAStepOfAnotherDesignerFirstBringsItForward)
{
    FDesigners.Active = First;
    Step("in first", [&] { Modify(A1, "1"); });
    FDesigners.Active = Second;
    History->Undo();
    EXPECT_EQ(Node(A1)->Value, QStringLiteral("1")) << "the first Undo only shows the step's view";
    EXPECT_EQ(FDesigners.Shows,
              QStringList{com::GuidToString(First) + QLatin1Char('/') + com::GuidToString(FirstSpace)});
    EXPECT_EQ(History->GetCurrentIndex(), 0);
    History->Undo();
    EXPECT_EQ(Node(A1)->Value, QStringLiteral("a1"));
    EXPECT_EQ(FDesigners.Shows.size(), 1);

    // Redo the same way: from another designer the step's view comes first.
    FDesigners.Active = Second;
    History->Redo();
    EXPECT_EQ(Node(A1)->Value, QStringLiteral("a1"));
    EXPECT_EQ(History->GetCurrentIndex(), -1) << "the position stays";
    EXPECT_EQ(FDesigners.Shows.size(), 2);
    History->Redo();
    EXPECT_EQ(Node(A1)->Value, QStringLiteral("1"));
}

TEST_F(HistoryDesignerTest, AViewIsReadyWithoutDesignerOrWhenTheActiveOneShowsTheStepsWorkspace)
{
    struct Case {
        const char* Label;
        GUID Active;
        bool Ready;
    };
    FDesigners.Active = Second;
    Step("in second", [&] { Modify(A1, "1"); });
    const Case cases[] = {
        {"no active designer", GUID(), true},
        {"the step's designer", Second, true},
        {"another designer showing the step's workspace", Other, true},
        {"a designer of another workspace", First, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        FDesigners.Shows.clear();
        FDesigners.Active = c.Active;
        History->Undo();
        EXPECT_EQ(Node(A1)->Value, QString::fromLatin1(c.Ready ? "a1" : "1"));
        EXPECT_EQ(FDesigners.Shows.isEmpty(), c.Ready);
        if (c.Ready) History->Redo();
        EXPECT_EQ(Node(A1)->Value, QStringLiteral("1"));
    }
}

TEST_F(HistoryDesignerTest, RedoOfAStepWithALockedObjectIsRefused)
{
    Step("one", [&] { Modify(A1, "1"); });
    History->Undo();
    ASSERT_EQ(Node(A1)->Value, QStringLiteral("a1"));
    FEnv.Locks->LockObject(A1->GetId(), com::CreateGuid(), com::NullGuid, 2);
    EXPECT_FALSE(History->CanRedo());
    History->Redo();
    EXPECT_EQ(Node(A1)->Value, QStringLiteral("a1"));
    EXPECT_EQ(History->GetCurrentIndex(), -1);
    EXPECT_FALSE(FEnv.Commands->UndoEnabled);
    EXPECT_FALSE(FEnv.Commands->RedoEnabled);
}

// ---- events of the message sender ---------------------------------------------------------------

TEST_F(HistoryTest, TransactionsOfOtherSendersBecomeStepsButTheManagersOwnDoNot)
{
    const GUID diagram = com::CreateGuid();
    FEnv.Sender->ObjectEvent(diagram, com::NullGuid, E2->GetId(), com::CreateGuid(), 0, 1, 0);
    EXPECT_TRUE(History->IsRecording());
    Modify(E2, "moved");
    FEnv.Sender->ObjectEvent(diagram, A1->GetId(), com::NullGuid, com::NullGuid, 12, 0, 0);
    FEnv.Sender->ObjectEvent(diagram, com::NullGuid, com::NullGuid, com::NullGuid, 1, 1, 0);
    EXPECT_FALSE(History->IsRecording());
    ASSERT_EQ(History->GetSnapshotCount(), 1);
    const auto snapshot = History->GetCurrentSnapshot();
    EXPECT_EQ(snapshot->GetStepName(), QStringLiteral("change to E2"));
    EXPECT_EQ(snapshot->FindUndoItem(A1->GetId())->GetKind(), historykind::Geometry);
    EXPECT_EQ(snapshot->GetScope(), 3);

    // The undo sends its own transaction events: they open no step.
    History->Undo();
    EXPECT_FALSE(History->IsRecording());
    EXPECT_EQ(History->GetSnapshotCount(), 1);
    EXPECT_EQ(Node(E2)->Value, QStringLiteral("e2"));
}

TEST(HistoryDummyTest, AnswersEmpty)
{
    const auto dummy = Create<TDummyHistoryManager>();
    dummy->BeginStep(com::CreateGuid(), "x");
    EXPECT_FALSE(dummy->IsRecording());
    EXPECT_EQ(dummy->GetUndoCaption(), QStringLiteral("Dummy"));
    EXPECT_EQ(dummy->GetId(), com::NullGuid);
    EXPECT_FALSE(dummy->GetCurrentSnapshot());
}

} // namespace
