#include "core/ObjectManager.h"
#include "core/QuilException.h"
#include "platform/com/Guid.h"
#include "platform/rtl/MainThread.h"

#include <gtest/gtest.h>

#include <exception>
#include <iterator>
#include <thread>
#include <vector>

namespace {

struct Message {
    GUID SenderId, ObjectId, OwnerId, SourceSenderId, TransactionId;
    std::int32_t ObjectType = 0;
    std::int32_t Kind = 0;
    std::int32_t Parameter = 0;
    std::thread::id Thread;
};

// Records what reaches it through any of the three sink interfaces.
struct RecordingSink : com::Object<IQuilEditObjectsEventSink, IObjectEventSink, IRelayMessageSink> {
    void ObjectMessage(const GUID& s, const GUID& o, const GUID& w, const GUID& t, std::int32_t type,
                       std::uint8_t kind, std::int32_t p) override
    {
        edit.push_back({s, o, w, {}, t, type, kind, p, std::this_thread::get_id()});
    }
    void ObjectEvent(const GUID& s, const GUID& o, const GUID& w, const GUID& t, std::int32_t kind,
                     std::uint8_t flag, std::int32_t p) override
    {
        events.push_back({s, o, w, {}, t, flag, kind, p, std::this_thread::get_id()});
    }
    void RelayMessage(const GUID& s, const GUID& o, const GUID& w, const GUID& src, const GUID& t,
                      std::int32_t type, std::uint8_t kind, std::int32_t p) override
    {
        relayed.push_back({s, o, w, src, t, type, kind, p, std::this_thread::get_id()});
    }
    std::vector<Message> edit, events, relayed;
};

std::uint32_t Connect(const com::Ptr<IMessageSender>& sender, const IID& sinkIid, IUnknown* sink)
{
    com::Ptr<IConnectionPointContainer> container = com::Query<IConnectionPointContainer>(sender);
    com::Ptr<IConnectionPoint> point;
    EXPECT_EQ(container->FindConnectionPoint(sinkIid, point), S_OK);
    std::uint32_t cookie = 0;
    EXPECT_EQ(point->Advise(sink, cookie), S_OK);
    return cookie;
}

class ObjectManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager = Create<TObjectManager>();
        sink = new RecordingSink;
    }
    // Without it the senders and the manager keep each other alive.
    void TearDown() override { manager->DisconnectSenders(); }

    void Send(const com::Ptr<IMessageSender>& s, std::uint8_t kind, const GUID& transaction = GUID())
    {
        s->ObjectMessage(senderId, objectId, ownerId, transaction, 42, kind, 7);
    }

    com::Ptr<TObjectManager> manager;
    com::Ptr<RecordingSink> sink;
    const GUID key = com::CreateGuid();
    const GUID senderId = com::CreateGuid();
    const GUID objectId = com::CreateGuid();
    const GUID ownerId = com::CreateGuid();
    const GUID T = com::CreateGuid();
};

} // namespace

TEST_F(ObjectManagerTest, SendersAndLockManagersAreKeptPerKey)
{
    com::Ptr<IMessageSender> first = manager->GetMessageSender(key);
    EXPECT_EQ(first->GetId(), key);
    EXPECT_EQ(manager->GetMessageSender(key), first);
    EXPECT_NE(manager->GetMessageSender(com::CreateGuid()), first);
    EXPECT_EQ(first->GetObjectManager().get(), static_cast<IObjectManager*>(manager.get()));

    Connect(first, IID_OF(IQuilEditObjectsEventSink), sink.get());
    manager->RemoveMessageSender(key);
    com::Ptr<IMessageSender> second = manager->GetMessageSender(key);
    EXPECT_NE(second, first);
    Send(second, 3);
    EXPECT_TRUE(sink->edit.empty()) << "a sender made after the removal starts unconnected";

    com::Ptr<ILockManager> locks = manager->GetLockManager(key);
    EXPECT_EQ(locks->GetId(), key);
    EXPECT_EQ(manager->GetLockManager(key), locks);
    manager->RemoveLockManager(key);
    EXPECT_NE(manager->GetLockManager(key), locks);
}

TEST_F(ObjectManagerTest, ApplicationSenderIsAnsweredForItsOwnId)
{
    com::Ptr<IMessageSender> app = manager->GetApplicationSender();
    ASSERT_TRUE(app);
    EXPECT_EQ(manager->GetMessageSender(app->GetId()), app);
    EXPECT_NE(manager->GetRelaySender(), app);
}

TEST_F(ObjectManagerTest, SenderOffersItsThreeConnectionPointsInOrder)
{
    com::Ptr<IConnectionPointContainer> container =
        com::Query<IConnectionPointContainer>(manager->GetMessageSender(key));
    ASSERT_TRUE(container);
    std::vector<IID> iids;
    for (const auto& point : container->EnumConnectionPoints())
        iids.push_back(point->GetConnectionInterface());
    EXPECT_EQ(iids, (std::vector<IID>{IID_OF(IQuilEditObjectsEventSink), IID_OF(IObjectEventSink),
                                      IID_OF(IRelayMessageSink)}));
    com::Ptr<IConnectionPoint> point;
    EXPECT_EQ(container->FindConnectionPoint(IID_OF(IMessageSender), point), CONNECT_E_NOCONNECTION);
}

TEST_F(ObjectManagerTest, TransactionIdIsFilledInOnlyForOrdinaryKindsSentWithNone)
{
    com::Ptr<IMessageSender> sender = manager->GetMessageSender(key);
    Connect(sender, IID_OF(IQuilEditObjectsEventSink), sink.get());
    const GUID other = com::CreateGuid();
    struct Case {
        std::uint8_t kind;
        GUID given;
        GUID expected;
    } cases[] = {
        {14, T, T},           // opens T
        {3, GUID(), T},       // ordinary kind: the open transaction
        {3, other, other},    // an explicit id stays
        {16, GUID(), GUID()}, // carries its id as given, even when none
        {15, T, T},           // closes T
        {3, GUID(), GUID()},  // nothing open any more
    };
    for (const Case& c : cases)
        Send(sender, c.kind, c.given);
    ASSERT_EQ(sink->edit.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(sink->edit[i].TransactionId, cases[i].expected) << "message " << i;
        EXPECT_EQ(sink->edit[i].Kind, cases[i].kind);
        EXPECT_EQ(sink->edit[i].SenderId, senderId);
        EXPECT_EQ(sink->edit[i].ObjectId, objectId);
        EXPECT_EQ(sink->edit[i].OwnerId, ownerId);
        EXPECT_EQ(sink->edit[i].ObjectType, 42);
        EXPECT_EQ(sink->edit[i].Parameter, 7);
    }
}

TEST_F(ObjectManagerTest, NestedTransactionsAnswerTheFirstOpenOne)
{
    com::Ptr<IMessageSender> sender = manager->GetMessageSender(key);
    Connect(sender, IID_OF(IQuilEditObjectsEventSink), sink.get());
    const GUID inner = com::CreateGuid();
    Send(sender, 14, T);
    Send(sender, 14, inner);
    Send(sender, 3);
    Send(sender, 15, T);
    Send(sender, 3);
    Send(sender, 15, inner);
    EXPECT_EQ(sink->edit[2].TransactionId, T);
    EXPECT_EQ(sink->edit[4].TransactionId, inner);
}

TEST_F(ObjectManagerTest, WorkerThreadDoesNotSeeTheGuiThreadsTransaction)
{
    ASSERT_TRUE(rtl::IsMainThread());
    com::Ptr<IMessageSender> sender = manager->GetMessageSender(key);
    Connect(sender, IID_OF(IQuilEditObjectsEventSink), sink.get());
    Send(sender, 14, T);

    std::exception_ptr closeError;
    std::thread::id workerThread;
    const GUID workerTransaction = com::CreateGuid();
    // The GUI thread waits meanwhile: the object model is used by one thread at a time.
    std::thread worker([&] {
        workerThread = std::this_thread::get_id();
        Send(sender, 3);
        Send(sender, 14, workerTransaction);
        Send(sender, 3);
        Send(sender, 15, workerTransaction);
        try {
            Send(sender, 15, T);
        } catch (...) {
            closeError = std::current_exception();
        }
    });
    worker.join();

    Send(sender, 3);
    Send(sender, 15, T);

    ASSERT_EQ(sink->edit.size(), 7u);
    EXPECT_TRUE(sink->edit[1].TransactionId.isNull()) << "the worker must not inherit the GUI thread's T";
    EXPECT_EQ(sink->edit[1].Thread, workerThread) << "delivered on the sending thread";
    EXPECT_EQ(sink->edit[3].TransactionId, workerTransaction);
    EXPECT_EQ(sink->edit[5].TransactionId, T) << "the worker's transactions do not disturb the GUI thread's";
    ASSERT_TRUE(closeError) << "a worker cannot close the GUI thread's transaction";
    try {
        std::rethrow_exception(closeError);
    } catch (const EQuilInternalException& e) {
        EXPECT_EQ(e.ErrorText, QStringLiteral("Unsuccessful object modification!"));
    }
}

TEST_F(ObjectManagerTest, ModificationErrorsReachTheCallerAndNoSink)
{
    com::Ptr<IMessageSender> sender = manager->GetMessageSender(key);
    Connect(sender, IID_OF(IQuilEditObjectsEventSink), sink.get());
    Connect(manager->GetRelaySender(), IID_OF(IRelayMessageSink), sink.get());
    const auto expectError = [&](std::uint8_t kind, const GUID& transaction, const QString& details) {
        sink->edit.clear();
        sink->relayed.clear();
        try {
            Send(sender, kind, transaction);
            ADD_FAILURE() << "kind " << int(kind) << ": no exception";
        } catch (const EQuilInternalException& e) {
            EXPECT_EQ(e.ErrorText, QStringLiteral("Unsuccessful object modification!"));
            EXPECT_EQ(e.Details, details);
            EXPECT_EQ(e.Code, 1021);
            EXPECT_EQ(e.Level, 5);
            EXPECT_EQ(e.InstanceID, 0);
        }
        EXPECT_TRUE(sink->edit.empty());
        EXPECT_TRUE(sink->relayed.empty());
    };

    Send(sender, 14, T);
    expectError(14, T, QString());
    Send(sender, 15, T);
    expectError(
        15, T,
        QStringLiteral(
            "The transaction of modification does not exist. Modifications can't be finished properly."));
}

TEST_F(ObjectManagerTest, PerKeyMessagesAreRelayedWithTheirSourceSender)
{
    com::Ptr<IMessageSender> sender = manager->GetMessageSender(key);
    com::Ptr<IMessageSender> relay = manager->GetRelaySender();
    Connect(relay, IID_OF(IRelayMessageSink), sink.get());
    Connect(relay, IID_OF(IQuilEditObjectsEventSink), sink.get());

    Send(sender, 14, T);
    Send(sender, 3);
    ASSERT_EQ(sink->relayed.size(), 2u);
    EXPECT_EQ(sink->relayed[1].SourceSenderId, key);
    EXPECT_EQ(sink->relayed[1].SenderId, senderId);
    EXPECT_EQ(sink->relayed[1].TransactionId, T) << "relayed with the filled transaction";
    EXPECT_TRUE(sink->edit.empty()) << "relaying reaches only the relay sinks";

    Send(manager->GetApplicationSender(), 3);
    ASSERT_EQ(sink->relayed.size(), 3u);
    EXPECT_EQ(sink->relayed[2].SourceSenderId, manager->GetApplicationSender()->GetId());

    // Sent to the relay sender itself: its own edit sinks only, nothing relayed.
    Send(relay, 3);
    EXPECT_EQ(sink->relayed.size(), 3u);
    EXPECT_EQ(sink->edit.size(), 1u);
    Send(sender, 15, T);
}

TEST_F(ObjectManagerTest, ObjectEventsAndRelayMessagesPassUnchangedToTheirOwnSinks)
{
    com::Ptr<IMessageSender> sender = manager->GetMessageSender(key);
    Connect(sender, IID_OF(IObjectEventSink), sink.get());
    Connect(sender, IID_OF(IRelayMessageSink), sink.get());
    Send(sender, 14, T);
    sender->ObjectEvent(senderId, objectId, ownerId, GUID(), 300, 1, 9);
    const GUID source = com::CreateGuid();
    sender->RelayMessage(senderId, objectId, ownerId, source, GUID(), 5, 3, 8);
    Send(sender, 15, T);

    ASSERT_EQ(sink->events.size(), 1u);
    EXPECT_EQ(sink->events[0].Kind, 300);
    EXPECT_EQ(sink->events[0].ObjectType, 1) << "the flag";
    EXPECT_TRUE(sink->events[0].TransactionId.isNull());
    ASSERT_EQ(sink->relayed.size(), 1u);
    EXPECT_EQ(sink->relayed[0].SourceSenderId, source);
    EXPECT_TRUE(sink->relayed[0].TransactionId.isNull());
    EXPECT_TRUE(sink->edit.empty());
}

TEST_F(ObjectManagerTest, SenderCanListenToAnotherSender)
{
    com::Ptr<IMessageSender> outer = manager->GetMessageSender(key);
    com::Ptr<IMessageSender> inner = manager->GetMessageSender(com::CreateGuid());
    Connect(outer, IID_OF(IQuilEditObjectsEventSink), inner.get());
    Connect(inner, IID_OF(IQuilEditObjectsEventSink), sink.get());
    Connect(manager->GetRelaySender(), IID_OF(IRelayMessageSink), sink.get());

    Send(outer, 3);
    ASSERT_EQ(sink->edit.size(), 1u);
    EXPECT_EQ(sink->edit[0].SenderId, senderId);
    ASSERT_EQ(sink->relayed.size(), 2u);
    EXPECT_EQ(sink->relayed[0].SourceSenderId, key);
    EXPECT_EQ(sink->relayed[1].SourceSenderId, inner->GetId());
}

TEST_F(ObjectManagerTest, DisconnectSendersCutsTheSendersButKeepsTheLockManagers)
{
    com::Ptr<IMessageSender> sender = manager->GetMessageSender(key);
    com::Ptr<IMessageSender> removed = manager->GetMessageSender(com::CreateGuid());
    manager->RemoveMessageSender(removed->GetId());
    com::Ptr<ILockManager> locks = manager->GetLockManager(key);
    Connect(sender, IID_OF(IQuilEditObjectsEventSink), sink.get());

    manager->DisconnectSenders();
    EXPECT_FALSE(manager->GetRelaySender());
    EXPECT_FALSE(manager->GetApplicationSender());
    EXPECT_FALSE(sender->GetObjectManager());
    EXPECT_EQ(manager->GetLockManager(key), locks);

    Send(sender, 3);
    EXPECT_EQ(sink->edit.size(), 1u) << "a cut sender still broadcasts to its own sinks";
    // A sender removed earlier still knows the manager, whose relay sender is gone now.
    EXPECT_TRUE(removed->GetObjectManager());
    EXPECT_NO_THROW(Send(removed, 3));
    removed->SetObjectManager(nullptr);
}
