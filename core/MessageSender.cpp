#include "core/MessageSender.h"

#include "core/ObjectManager.h"
#include "core/QuilException.h"

#include <unistd.h>

namespace {

constexpr std::uint8_t kTransactionBegins = 14;
constexpr std::uint8_t kTransactionEnds = 15;
constexpr std::uint8_t kOwnTransaction = 16;

constexpr int kModificationErrorCode = 1021;
constexpr int kModificationErrorLevel = 5;

[[noreturn]] void RaiseModificationError(const QString& details)
{
    throw EQuilInternalException::CreateDetailed(QStringLiteral("Unsuccessful object modification!"), details,
                                                 kModificationErrorCode, kModificationErrorLevel, 0);
}

} // namespace

std::uint32_t _TTransactionList::CurrentThreadId()
{
    return static_cast<std::uint32_t>(::gettid());
}

int _TTransactionList::IndexOf(const GUID& transactionId) const
{
    const std::uint32_t thread = CurrentThreadId();
    for (size_t i = 0; i < FList.size(); ++i)
        if (FList[i].ThreadId == thread && FList[i].TransactionId == transactionId)
            return static_cast<int>(i);
    return -1;
}

int _TTransactionList::BeginTransaction(const GUID& transactionId)
{
    if (IndexOf(transactionId) >= 0) RaiseModificationError(QString());
    FList.push_back(TTransaction{CurrentThreadId(), transactionId});
    return Count() - 1;
}

void _TTransactionList::EndTransaction(const GUID& transactionId)
{
    const int i = IndexOf(transactionId);
    if (i < 0)
        RaiseModificationError(QStringLiteral(
            "The transaction of modification does not exist. Modifications can't be finished properly."));
    FList.erase(FList.begin() + i);
}

const _TTransactionList::TTransaction* _TTransactionList::FindTransaction(const GUID& transactionId) const
{
    const int i = IndexOf(transactionId);
    return i < 0 ? nullptr : &FList[static_cast<size_t>(i)];
}

const _TTransactionList::TTransaction* _TTransactionList::CurrentTransaction() const
{
    const std::uint32_t thread = CurrentThreadId();
    for (const TTransaction& t : FList)
        if (t.ThreadId == thread) return &t;
    return nullptr;
}

GUID _TTransactionList::CurrentTransactionId() const
{
    const TTransaction* t = CurrentTransaction();
    return t ? t->TransactionId : GUID();
}

TMessageSender::TMessageSender(bool isRelay)
    : FConnectionPoints(static_cast<IConnectionPointContainer*>(this)), FIsRelay(isRelay)
{
    FEditObjectsPoint = FConnectionPoints.Add<IQuilEditObjectsEventSink>();
    FObjectEventPoint = FConnectionPoints.Add<IObjectEventSink>();
    FRelayPoint = FConnectionPoints.Add<IRelayMessageSink>();
}

TMessageSender::~TMessageSender()
{
    DebugTrace("TMessageSender.Destroy");
}

void* TMessageSender::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilEditObjectsEventSink, IConnectionPointContainer, IMessageSender>(
            this, iid))
        return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

com::Ptr<IObjectManager> TMessageSender::GetObjectManager()
{
    return FObjectManager;
}

void TMessageSender::SetObjectManager(const com::Ptr<IObjectManager>& manager)
{
    FObjectManager = manager;
}

void TMessageSender::ObjectMessage(const GUID& SenderId, const GUID& ObjectId, const GUID& OwnerId,
                                   const GUID& TransactionId, std::int32_t ObjectType, std::uint8_t Kind,
                                   std::int32_t Parameter)
{
    GUID transaction = TransactionId;
    switch (Kind) {
    case kTransactionBegins:
        FTransactions.BeginTransaction(transaction);
        break;
    case kTransactionEnds:
        FTransactions.EndTransaction(transaction);
        break;
    case kOwnTransaction:
        break;
    default:
        if (transaction.isNull()) transaction = FTransactions.CurrentTransactionId();
        break;
    }

    if (!FIsRelay && FObjectManager) {
        // A sender removed from the manager may outlive the manager's relay sender.
        if (com::Ptr<IMessageSender> relay = FObjectManager->GetRelaySender())
            relay->RelayMessage(SenderId, ObjectId, OwnerId, FId, transaction, ObjectType, Kind, Parameter);
    }

    FEditObjectsPoint->ForEach([&](IQuilEditObjectsEventSink* sink) {
        sink->ObjectMessage(SenderId, ObjectId, OwnerId, transaction, ObjectType, Kind, Parameter);
    });
}

void TMessageSender::RelayMessage(const GUID& SenderId, const GUID& ObjectId, const GUID& OwnerId,
                                  const GUID& SourceSenderId, const GUID& TransactionId,
                                  std::int32_t ObjectType, std::uint8_t Kind, std::int32_t Parameter)
{
    FRelayPoint->ForEach([&](IRelayMessageSink* sink) {
        sink->RelayMessage(SenderId, ObjectId, OwnerId, SourceSenderId, TransactionId, ObjectType, Kind,
                           Parameter);
    });
}

void TMessageSender::ObjectEvent(const GUID& SenderId, const GUID& ObjectId, const GUID& OwnerId,
                                 const GUID& TransactionId, std::int32_t Kind, std::uint8_t Flag,
                                 std::int32_t Parameter)
{
    FObjectEventPoint->ForEach([&](IObjectEventSink* sink) {
        sink->ObjectEvent(SenderId, ObjectId, OwnerId, TransactionId, Kind, Flag, Parameter);
    });
}

std::vector<com::Ptr<IConnectionPoint>> TMessageSender::EnumConnectionPoints()
{
    return FConnectionPoints.EnumConnectionPoints();
}

HRESULT TMessageSender::FindConnectionPoint(const IID& iid, com::Ptr<IConnectionPoint>& point)
{
    return FConnectionPoints.FindConnectionPoint(iid, point);
}
