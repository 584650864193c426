// The root of an object tree: object messages through the hook and the root's message sender, the
// state flag, the name display mode, the lock service, the copy machinery and the name functions.

#include "ModelTestClasses.h"
#include "tests/support/NullCopyManager.h"

#include "core/ObjectManager.h"
#include "core/QuilList.h"
#include "model/HistoryManager.h"
#include "model/HistorySnapShot.h"
#include "model/RootBase.h"
#include "model/RootBaseServices.h"
#include "model/copy/CopyManager.h"
#include "model/copy/ExternalCopyManager.h"
#include "model/copy/ExternalCopyWrapper.h"

#include "platform/com/Guid.h"
#include "platform/com/Object.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <stdexcept>
#include <vector>

namespace {

using modeltest::ModelTest;

const GUID kObject = com::Guid("{10000000-0000-0000-0000-000000000001}");
const GUID kOwner = com::Guid("{10000000-0000-0000-0000-000000000002}");
const GUID kTransaction = com::Guid("{10000000-0000-0000-0000-000000000003}");
const GUID kRootKey = com::Guid("{10000000-0000-0000-0000-000000000004}");

struct Delivered {
    QString Who; // "hook", "sink", "event", "relay"
    GUID Sender;
    GUID Object;
    GUID Owner;
    GUID Source; // the relay's source sender
    GUID Transaction;
    std::int32_t ObjectType;
    std::uint8_t Kind;
    std::int32_t Parameter;
};

using Journal = std::vector<Delivered>;

// Listens at all three connection points and writes everything into one journal, so the order
// between the root's hook and the sinks shows.
class TRecordingSink : public com::Object<IQuilEditObjectsEventSink, IObjectEventSink, IRelayMessageSink> {
public:
    explicit TRecordingSink(Journal& journal) : FJournal(journal) {}
    void ObjectMessage(const GUID& s, const GUID& o, const GUID& w, const GUID& t, std::int32_t type,
                       std::uint8_t kind, std::int32_t p) override
    {
        FJournal.push_back({"sink", s, o, w, {}, t, type, kind, p});
    }
    void ObjectEvent(const GUID& s, const GUID& o, const GUID& w, const GUID& t, std::int32_t kind,
                     std::uint8_t flag, std::int32_t p) override
    {
        FJournal.push_back({"event", s, o, w, {}, t, kind, flag, p});
    }
    void RelayMessage(const GUID& s, const GUID& o, const GUID& w, const GUID& source, const GUID& t,
                      std::int32_t type, std::uint8_t kind, std::int32_t p) override
    {
        FJournal.push_back({"relay", s, o, w, source, t, type, kind, p});
    }

private:
    Journal& FJournal;
};

// A root whose sender is the object manager's sender for its key (when it has one).
class TTestRoot : public TRootBase {
public:
    TTestRoot(Journal* journal, bool hasSender)
        : TRootBase(nullptr, QByteArray()), FJournal(journal), FHasSender(hasSender)
    {
    }
    QString GetObjectTypeName() override { return QStringLiteral("TestRoot"); }
    std::int32_t GetObjectType() override { return 7000; }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    com::Ptr<IMessageSender> GetMessageSender() override
    {
        if (!FHasSender) return nullptr;
        return GlobalObjectManager->GetMessageSender(GetSenderKey());
    }
    GUID GetSenderKey() override { return OwnKey.isNull() ? TRootBase::GetSenderKey() : OwnKey; }
    void HandleObjectMessage(const GUID& s, const GUID& o, const GUID& w, const GUID& t, std::int32_t type,
                             std::uint8_t kind, std::int32_t p) override
    {
        if (FJournal) FJournal->push_back({"hook", s, o, w, {}, t, type, kind, p});
    }
    void StateFlagChanged() override { ++StateFlagChanges; }

    GUID OwnKey;
    int StateFlagChanges = 0;

private:
    Journal* FJournal;
    bool FHasSender;
};

// An object of the root's tree.
class TTestLeaf : public TBase {
public:
    using TBase::TBase;
    QString GetObjectTypeName() override { return QStringLiteral("Leaf"); }
    std::int32_t GetObjectType() override { return 7001; }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
};

class RootBaseTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        FSavedManager = GlobalObjectManager;
        GlobalObjectManager = Create<TObjectManager>();
    }
    void TearDown() override
    {
        for (const auto& [point, cookie] : FAdvised)
            point->Unadvise(cookie);
        FAdvised.clear();
        GlobalObjectManager->DisconnectSenders();
        GlobalObjectManager = FSavedManager;
        RootBaseServices() = TRootBaseServices();
        ModelTest::TearDown();
    }

    com::Ptr<TTestRoot> NewRoot(bool hasSender = true)
    {
        auto root = Create<TTestRoot>(&J, hasSender);
        root->OwnKey = kRootKey;
        return root;
    }

    void Connect(IMessageSender* sender, const IID& sinkIid)
    {
        const auto container = com::Query<IConnectionPointContainer>(sender);
        ASSERT_TRUE(container);
        com::Ptr<IConnectionPoint> point;
        ASSERT_EQ(container->FindConnectionPoint(sinkIid, point), S_OK);
        std::uint32_t cookie = 0;
        ASSERT_EQ(point->Advise(static_cast<IQuilEditObjectsEventSink*>(Sink.get()), cookie), S_OK);
        FAdvised.push_back({point, cookie});
    }
    void ConnectToRoot(TTestRoot* root)
    {
        const auto sender = root->GetMessageSender();
        Connect(sender.get(), IID_OF(IQuilEditObjectsEventSink));
        Connect(sender.get(), IID_OF(IObjectEventSink));
    }

    QStringList Trace() const
    {
        QStringList out;
        for (const auto& d : J)
            out << d.Who + " " + QString::number(d.Kind);
        return out;
    }

    Journal J;
    com::Ptr<TRecordingSink> Sink = new TRecordingSink(J);

private:
    com::Ptr<IObjectManager> FSavedManager;
    std::vector<std::pair<com::Ptr<IConnectionPoint>, std::uint32_t>> FAdvised;
};

TEST_F(RootBaseTest, EachMessageRunsTheHookThenReachesTheEditObjectSinks)
{
    const auto root = NewRoot();
    ConnectToRoot(root.get());
    const GUID sender = com::CreateGuid();

    root->DispatchObjectMessage(sender, kObject, kOwner, com::NullGuid, 42, ObjectMessageKind::Removing, 5);
    root->DispatchObjectMessage(sender, kObject, kOwner, com::NullGuid, 42, ObjectMessageKind::Removed, 6);

    // Object messages are not object events: the IObjectEventSink hears nothing of them.
    EXPECT_EQ(Trace(), QStringList({"hook 8", "sink 8", "hook 7", "sink 7"}));
    ASSERT_EQ(J.size(), 4u);
    for (const auto& d : J) {
        EXPECT_EQ(d.Sender, sender);
        EXPECT_EQ(d.Object, kObject);
        EXPECT_EQ(d.Owner, kOwner);
        EXPECT_EQ(d.Transaction, com::NullGuid);
        EXPECT_EQ(d.ObjectType, 42);
    }
    EXPECT_EQ(J[1].Parameter, 5);
    EXPECT_EQ(J[3].Parameter, 6);
}

TEST_F(RootBaseTest, ObjectsOfTheTreeReportToTheirRoot)
{
    const auto root = NewRoot();
    root->NewId();
    ConnectToRoot(root.get());
    const auto leaf = Create<TTestLeaf>(root.get(), QByteArray());
    leaf->NewId();

    EXPECT_EQ(com::Identity(leaf->GetRoot().get()), com::Identity(static_cast<IQuilBase*>(root.get())));
    leaf->NotifyRootKind(ObjectMessageKind::Created);
    leaf->NotifyRoot(ObjectMessageKind::Changed, 0);

    EXPECT_EQ(Trace(), QStringList({"hook 6", "sink 6", "hook 9", "sink 9"}));
    for (const auto& d : J) {
        EXPECT_EQ(d.Sender, com::NullGuid);
        EXPECT_EQ(d.Object, leaf->GetId());
        EXPECT_EQ(d.Owner, root->GetId());
        EXPECT_EQ(d.ObjectType, 7001);
        EXPECT_EQ(d.Parameter, 0);
    }
}

TEST_F(RootBaseTest, MessagesInsideATransactionCarryItsId)
{
    const auto root = NewRoot();
    ConnectToRoot(root.get());
    const auto send = [&](std::uint8_t kind, const GUID& transaction) {
        root->DispatchObjectMessage(com::NullGuid, kObject, kOwner, transaction, 42, kind,
                                    ObjectMessageParameter::RestoredChange);
    };

    send(ObjectMessageKind::BeginTransaction, kTransaction);
    send(ObjectMessageKind::Changed, com::NullGuid);
    send(ObjectMessageKind::Moved, com::NullGuid);
    send(ObjectMessageKind::EndTransaction, kTransaction);
    send(ObjectMessageKind::Changed, com::NullGuid);

    std::vector<std::pair<std::uint8_t, GUID>> atSink;
    for (const auto& d : J)
        if (d.Who == "sink") atSink.emplace_back(d.Kind, d.Transaction);
    const std::vector<std::pair<std::uint8_t, GUID>> expected = {
        {14, kTransaction}, {9, kTransaction}, {21, kTransaction}, {15, kTransaction}, {9, com::NullGuid}};
    EXPECT_EQ(atSink, expected);
    // The hook sees the message as sent, before the sender fills the transaction in.
    EXPECT_EQ(J[2].Who, "hook");
    EXPECT_EQ(J[2].Transaction, com::NullGuid);
}

TEST_F(RootBaseTest, ClosingATransactionThatIsNotOpenRaisesToTheSender)
{
    const auto root = NewRoot();
    ConnectToRoot(root.get());
    EXPECT_THROW(root->DispatchObjectMessage(com::NullGuid, com::NullGuid, com::NullGuid, kTransaction, 0,
                                             ObjectMessageKind::EndTransaction, 0),
                 EQuilException);
}

TEST_F(RootBaseTest, TheRelaySenderSeesTheRootsMessages)
{
    const auto root = NewRoot();
    Connect(GlobalObjectManager->GetRelaySender().get(), IID_OF(IRelayMessageSink));

    root->DispatchObjectMessage(com::NullGuid, kObject, kOwner, kTransaction, 42,
                                ObjectMessageKind::BeginTransaction, 0);
    root->DispatchObjectMessage(com::NullGuid, kObject, kOwner, com::NullGuid, 42, ObjectMessageKind::Created,
                                3);
    root->DispatchObjectMessage(com::NullGuid, kObject, kOwner, kTransaction, 42,
                                ObjectMessageKind::EndTransaction, 0);

    EXPECT_EQ(Trace(), QStringList({"hook 14", "relay 14", "hook 6", "relay 6", "hook 15", "relay 15"}));
    for (const auto& d : J) {
        if (d.Who != "relay") continue;
        EXPECT_EQ(d.Source, kRootKey); // the root's own sender
        EXPECT_EQ(d.Transaction, kTransaction);
    }
    EXPECT_EQ(J[3].Parameter, 3);
}

TEST_F(RootBaseTest, ARootWithoutSenderRunsOnlyItsHook)
{
    const auto root = NewRoot(false);
    Connect(GlobalObjectManager->GetRelaySender().get(), IID_OF(IRelayMessageSink));
    root->DispatchObjectMessage(com::NullGuid, kObject, kOwner, com::NullGuid, 42, ObjectMessageKind::Created,
                                0);
    root->BroadcastMessage(com::NullGuid, kObject, kOwner, com::NullGuid, 42, ObjectMessageKind::Created, 0);
    EXPECT_EQ(Trace(), QStringList({"hook 6"}));
}

TEST_F(RootBaseTest, BroadcastSkipsTheHook)
{
    const auto root = NewRoot();
    ConnectToRoot(root.get());
    com::Query<IMessageBroadcast>(static_cast<IQuilBase*>(root.get()))
        ->BroadcastMessage(com::NullGuid, kObject, kOwner, com::NullGuid, 42, ObjectMessageKind::Refresh, 0);
    EXPECT_EQ(Trace(), QStringList({"sink 0"}));
}

TEST_F(RootBaseTest, SenderKeyAndLockService)
{
    const auto root = NewRoot();
    root->OwnKey = com::NullGuid;

    // Without the application's key the root goes through the application sender.
    EXPECT_EQ(root->GetSenderKey(), GlobalObjectManager->GetApplicationSender()->GetId());
    EXPECT_EQ(root->GetMessageSender().get(), GlobalObjectManager->GetApplicationSender().get());

    static const GUID appKey = com::Guid("{10000000-0000-0000-0000-0000000000AA}");
    RootBaseServices().GetApplicationSenderKey = [] { return appKey; };
    EXPECT_EQ(root->GetSenderKey(), appKey);
    // The objects' locks find the key through the root's sender-key face.
    const auto keyFace = com::Query<IQuilRootSenderKey>(static_cast<IQuilRootBase*>(root.get()));
    ASSERT_TRUE(keyFace);
    EXPECT_EQ(keyFace->GetSenderKey(), appKey);

    // The lock service is the object manager's lock manager of the key: locks taken through the
    // root are seen by everyone who asks the manager.
    const auto locks = com::Query<IQuilRootBase>(static_cast<IQuilBase*>(root.get()))->QueryMessageSender();
    ASSERT_TRUE(locks);
    EXPECT_EQ(locks->GetId(), appKey);
    locks->LockObject(kObject, com::NullGuid, com::NullGuid, 2);
    EXPECT_TRUE(GlobalObjectManager->GetLockManager(appKey)->IsObjectLocked(kObject));
    EXPECT_FALSE(GlobalObjectManager->GetLockManager(kRootKey)->IsObjectLocked(kObject));

    root->OwnKey = kRootKey;
    EXPECT_EQ(root->QueryMessageSender()->GetId(), kRootKey);

    const auto saved = GlobalObjectManager;
    GlobalObjectManager = nullptr;
    EXPECT_FALSE(root->QueryMessageSender());
    GlobalObjectManager = saved;
}

TEST_F(RootBaseTest, StateFlagReportsOnlyChanges)
{
    const auto root = NewRoot();
    EXPECT_EQ(root->GetStateFlag(), 0);
    root->SetStateFlag(1);
    root->SetStateFlag(1);
    EXPECT_EQ(root->GetStateFlag(), 1);
    EXPECT_EQ(root->StateFlagChanges, 1);
    root->SetStateFlag(0);
    EXPECT_EQ(root->StateFlagChanges, 2);
}

TEST_F(RootBaseTest, ChangesOfTreeObjectsMarkTheRootModified)
{
    const auto root = NewRoot();
    const auto leaf = Create<TTestLeaf>(root.get(), QByteArray());
    leaf->BeforeChange(2);
    EXPECT_EQ(root->GetStateFlag(), 1);
    EXPECT_EQ(root->StateFlagChanges, 1);
}

TEST_F(RootBaseTest, LogicalNamesFollowTheRootInteger)
{
    struct Case {
        std::int32_t before;
        bool logical;
        std::int32_t after;
    } const cases[] = {{0, false, 1}, {5, false, 1}, {2, false, 1}, {5, true, 0}, {0, true, 0}};
    for (const auto& c : cases) {
        const auto root = NewRoot();
        // As the models' script properties and the main window reach it.
        const auto face = com::Query<IQuilRootBase>(static_cast<IQuilBase*>(root.get()));
        ASSERT_TRUE(face);
        face->SetRootInteger(c.before);
        EXPECT_EQ(face->IsLogicalNames(), c.before == 0);
        face->SetLogicalNames(c.logical);
        EXPECT_EQ(face->GetRootInteger(), c.after) << c.before << " " << c.logical;
        EXPECT_EQ(face->IsLogicalNames(), c.logical);
    }
}

TEST_F(RootBaseTest, RootIdentityAndFlags)
{
    const auto root = NewRoot();
    const GUID rootGuid = com::CreateGuid();
    root->SetRootGuid(rootGuid);
    EXPECT_EQ(root->GetRootGuid(), rootGuid);
    EXPECT_EQ(com::Identity(root->GetRoot().get()), com::Identity(static_cast<IQuilBase*>(root.get())));

    // Objects of the tree read and write the root's GUID.
    const auto leaf = Create<TTestLeaf>(root.get(), QByteArray());
    EXPECT_EQ(leaf->GetRootGuid(), rootGuid);
    const GUID other = com::CreateGuid();
    leaf->SetRootGuid(other);
    EXPECT_EQ(root->GetRootGuid(), other);

    EXPECT_FALSE(root->GetConsolidationFailed());
    root->SetConsolidationFailed(true);
    EXPECT_TRUE(root->GetConsolidationFailed());
    EXPECT_EQ(root->NameHook(QStringLiteral("x")), QString());

    const auto asRoot = com::Query<IQuilRootBase>(static_cast<IQuilBase*>(root.get()));
    ASSERT_TRUE(asRoot);
    asRoot->SetStateFlag(1);
    EXPECT_EQ(root->GetStateFlag(), 1);
    EXPECT_TRUE(com::Query<IRootCopySupport>(asRoot));
}

TEST_F(RootBaseTest, CopyAllPropertiesTakesTheNameDisplayMode)
{
    const auto source = NewRoot();
    const auto target = NewRoot();
    source->SetRootInteger(3);
    target->CopyAllProperties(source.get());
    EXPECT_EQ(target->GetRootInteger(), 3);

    // A source that is no root leaves the mode alone.
    const auto leaf = Create<TTestLeaf>(nullptr, QByteArray());
    target->CopyAllProperties(leaf.get());
    EXPECT_EQ(target->GetRootInteger(), 3);
}

TEST_F(RootBaseTest, RemovingTheRootRecordsNothing)
{
    const auto root = NewRoot();
    const auto history = Create<THistoryManager>(static_cast<IQuilRootBase*>(root.get()));
    root->SetHistoryManager(history.get());
    ASSERT_FALSE(history->IsBusy());
    root->Remove(nullptr);
    EXPECT_TRUE(history->IsBusy());
    history->Detach();
}

// --- copy machinery ---

struct TCopyDouble : testsupport::TNullCopyManagerOf<IExternalCopyManager, IExternalCopyWrapper> {
    QString CopyToText() override { return QString(); }
    com::Ptr<IExternalCopyWrapper> LoadFromText(const QString&) override { return nullptr; }
    void PasteFromTextAt(IQuilBase*, std::int32_t, std::int32_t, const QString&) override {}
    void PasteFromText(IQuilBase*, const QString&) override {}
    void DropDanglingReferences(IExternalCopyWrapper*) override {}
    com::Ptr<IQuilList> GetItems() override { return nullptr; }
    void AddItem(IQuilBase*) override {}
    void SetPrototypeAndOwner(IPrototypePattern*, IQuilAOClassDef*) override {}
    void AddItemsToCopyManager(ICopyManager*) override {}
    void AddExtraObject(IQuilBase*) override {}
    void DistributeExtraObjects() override {}
    GUID GetWrapperId() override { return GUID{}; }
    void SetWrapperId(const GUID&) override {}
    static inline IQuilBase* LastRoot = nullptr;
    static inline IQuilBase* LastSource = nullptr;
    static inline IUnknown* LastData = nullptr;
};

TEST_F(RootBaseTest, CopyManagersAreBuiltInUnlessTheRootServicesSupplyThem)
{
    const auto root = NewRoot();
    // Nothing installed: the built-in managers, and the plain transfer wrapper for a root that is no
    // model.
    EXPECT_TRUE(dynamic_cast<TCopyManager*>(root->CreateCopyManager().get()));
    EXPECT_TRUE(dynamic_cast<TExternalCopyManager*>(root->CreateExternalCopyManager().get()));
    {
        const auto wrapper = root->CreateExternalCopyWrapper(nullptr, nullptr);
        ASSERT_TRUE(dynamic_cast<TExternalCopyWrapper*>(wrapper.get()));
        EXPECT_FALSE(com::Query<IModelExternalCopyWrapper>(wrapper));
        com::Query<_IQuilBaseInternal>(wrapper)->DismantleTree();
    }

    RootBaseServices().CreateCopyManager = [](IQuilBase* r) -> com::Ptr<ICopyManager> {
        TCopyDouble::LastRoot = r;
        return com::Ptr<ICopyManager>(new TCopyDouble);
    };
    RootBaseServices().CreateExternalCopyManager = [](IQuilBase* r) -> com::Ptr<IExternalCopyManager> {
        TCopyDouble::LastRoot = r;
        return com::Ptr<IExternalCopyManager>(new TCopyDouble);
    };
    RootBaseServices().CreateExternalCopyWrapper = [](IQuilBase* s,
                                                      IUnknown* d) -> com::Ptr<IExternalCopyWrapper> {
        TCopyDouble::LastSource = s;
        TCopyDouble::LastData = d;
        return com::Ptr<IExternalCopyWrapper>(new TCopyDouble);
    };

    const IUnknown* self = com::Identity(static_cast<IQuilBase*>(root.get()));
    EXPECT_TRUE(root->CreateCopyManager());
    EXPECT_EQ(com::Identity(TCopyDouble::LastRoot), self);
    TCopyDouble::LastRoot = nullptr;
    EXPECT_TRUE(root->CreateExternalCopyManager());
    EXPECT_EQ(com::Identity(TCopyDouble::LastRoot), self);

    const auto leaf = Create<TTestLeaf>(nullptr, QByteArray());
    const auto data = com::Ptr<IExternalCopyWrapper>(new TCopyDouble);
    EXPECT_TRUE(root->CreateExternalCopyWrapper(leaf.get(), data.get()));
    EXPECT_EQ(TCopyDouble::LastSource, static_cast<IQuilBase*>(leaf.get()));
    EXPECT_EQ(TCopyDouble::LastData, data.get());
}

// --- name functions ---

constexpr GUID kNamingConventionSupportIid = com::Guid("{91A3627C-870E-4EDC-9990-D9B3723895A8}");
constexpr GUID kGenerableObjectIid = com::Guid("{5B32693A-B2D5-45C1-A5B0-D821DED79366}");

// A list item with a name, a caption and, on request, the two interfaces that make the caption its
// display name.
class TNamedItem : public com::Object<IQuilBaseCore, ICaptionSupport> {
public:
    TNamedItem(QString name, QString caption = {}, GUID marker = {}, bool caption_ = true)
        : FName(std::move(name)), FCaption(std::move(caption)), FMarker(marker), FHasCaption(caption_)
    {
    }
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!FMarker.isNull() && iid == FMarker) {
            *object = static_cast<IQuilBaseCore*>(this);
            AddRef();
            return S_OK;
        }
        if (!FHasCaption && iid == IID_OF(ICaptionSupport)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return com::Object<IQuilBaseCore, ICaptionSupport>::QueryInterface(iid, object);
    }
    GUID GetId() override { return FId; }
    void SetId(const GUID& id) override { FId = id; }
    std::int32_t GetOrdinal() override { return 0; }
    void SetOrdinal(std::int32_t) override {}
    QString GetName() override { return FName; }
    void SetName(const QString& name) override { FName = name; }
    QString GetCaption() override { return FCaption; }
    void SetCaption(const QString& caption) override { FCaption = caption; }

private:
    GUID FId = com::CreateGuid();
    QString FName, FCaption;
    GUID FMarker;
    bool FHasCaption;
};

com::Ptr<TQuilList> ListOf(std::initializer_list<TNamedItem*> items)
{
    auto list = Create<TQuilList>();
    for (auto* item : items)
        list->Add(static_cast<IQuilBaseCore*>(item));
    return list;
}

TEST(RootBaseNames, MakeUniqueNameNumbersFromOne)
{
    struct Case {
        QStringList taken;
        const char* expected;
    } const cases[] = {
        {{}, "X1"},     {{"X1"}, "X2"}, {{"X", "X1", "X2"}, "X3"}, {{"x1"}, "X1"}, // exact names
        {{"X2"}, "X1"},
    };
    for (const auto& c : cases) {
        auto list = Create<TQuilList>();
        for (const auto& name : c.taken)
            list->Add(static_cast<IQuilBaseCore*>(new TNamedItem(name)));
        EXPECT_EQ(MakeUniqueName("X", list.get()), c.expected) << c.taken.join(',').toStdString();
    }
    EXPECT_EQ(MakeUniqueName("X", nullptr), "X1");
}

TEST(RootBaseNames, MakeUniqueNameExceptIgnoresTheObjectItself)
{
    struct Case {
        QStringList others;
        const char* name;
        const char* expected;
    } const cases[] = {
        {{}, "X", "X"},
        {{"X"}, "X", "X1"},
        {{"X", "X1"}, "X", "X2"},
        {{"X5"}, "X5", "X6"},
        {{"X5", "X6"}, "X5", "X7"},
        {{"T007"}, "T007", "T008"},
        {{"x"}, "X", "X"},
        {{"X2147483647"}, "X2147483647", "X2147483648"},
    };
    for (const auto& c : cases) {
        auto list = Create<TQuilList>();
        for (const auto& name : c.others)
            list->Add(static_cast<IQuilBaseCore*>(new TNamedItem(name)));
        auto* self = new TNamedItem(c.name);
        list->Add(static_cast<IQuilBaseCore*>(self));
        EXPECT_EQ(MakeUniqueNameExcept(c.name, list.get(), self->GetId()), c.expected) << c.name;
    }
}

TEST(RootBaseNames, DisplayNameIsTheCaptionOnlyForNamingConventionObjects)
{
    auto* plain = new TNamedItem("Plain", "Shown");
    auto* convention = new TNamedItem("Name1", "Caption1", kNamingConventionSupportIid);
    auto* generable = new TNamedItem("Name2", "Caption2", kGenerableObjectIid);
    auto* markerOnly = new TNamedItem("Name3", "Caption3", kGenerableObjectIid, false);
    const auto list = ListOf({plain, convention, generable, markerOnly});

    EXPECT_EQ(FindOtherWithName("Plain", list.get(), com::NullGuid), 0);
    EXPECT_EQ(FindOtherWithName("Shown", list.get(), com::NullGuid), -1);
    EXPECT_EQ(FindOtherWithName("Caption1", list.get(), com::NullGuid), 1);
    EXPECT_EQ(FindOtherWithName("Name1", list.get(), com::NullGuid), -1);
    EXPECT_EQ(FindOtherWithName("Caption2", list.get(), com::NullGuid), 2);
    EXPECT_EQ(FindOtherWithName("Name3", list.get(), com::NullGuid), 3);
    EXPECT_EQ(FindOtherWithName("Caption1", list.get(), convention->GetId()), -1);
    EXPECT_EQ(FindOtherWithName("Plain", nullptr, com::NullGuid), -1);

    // Caption2 is the display name of the generable item, so the next free one follows.
    EXPECT_EQ(MakeUniqueNameExcept("Caption1", list.get(), plain->GetId()), "Caption3");
}

} // namespace
