#pragma once
// Message senders broadcast the object messages of one root (or of the whole application) to the
// sinks connected to them, and keep per thread the modification transactions those messages open
// and close.

#include "core/QuilInterfacedObject.h"
#include "platform/com/ConnectionPoint.h"

#include <cstdint>
#include <vector>

struct IObjectManager;

// Edit objects, edit forms and diagram managers listen with this; a sender is itself one.
struct IQuilEditObjectsEventSink : virtual IUnknown {
    ZMR_INTERFACE("{F5085687-4184-4818-BD98-0D190B227C4E}")
    virtual void ObjectMessage(const GUID& SenderId, const GUID& ObjectId, const GUID& OwnerId,
                               const GUID& TransactionId, std::int32_t ObjectType, std::uint8_t Kind,
                               std::int32_t Parameter) = 0;
};

// The undo history and the diagram views listen with this.
struct IObjectEventSink : virtual IUnknown {
    ZMR_INTERFACE("{E5A4BCC9-54BB-4E78-BE2C-5358157B09BA}")
    virtual void ObjectEvent(const GUID& SenderId, const GUID& ObjectId, const GUID& OwnerId,
                             const GUID& TransactionId, std::int32_t Kind, std::uint8_t Flag,
                             std::int32_t Parameter) = 0;
};

// Application-wide listeners connect this to the relay sender; SourceSenderId names the sender the
// message passed through first.
struct IRelayMessageSink : virtual IUnknown {
    ZMR_INTERFACE("{0578A0BF-F56E-4BBD-9FC1-A53150EBBAB9}")
    virtual void RelayMessage(const GUID& SenderId, const GUID& ObjectId, const GUID& OwnerId,
                              const GUID& SourceSenderId, const GUID& TransactionId, std::int32_t ObjectType,
                              std::uint8_t Kind, std::int32_t Parameter) = 0;
};

// Sinks connect through IConnectionPointContainer (FindConnectionPoint with a sink interface id).
struct IMessageSender : virtual IUnknown {
    ZMR_INTERFACE("{A50A91C5-79C9-4309-A0E1-05B6FC271A24}")
    // The identity is the key the object manager keeps the sender under.
    virtual GUID GetId() = 0;
    virtual void SetId(const GUID& id) = 0;
    virtual com::Ptr<IObjectManager> GetObjectManager() = 0;
    virtual void SetObjectManager(const com::Ptr<IObjectManager>& manager) = 0;
    virtual void ObjectMessage(const GUID& SenderId, const GUID& ObjectId, const GUID& OwnerId,
                               const GUID& TransactionId, std::int32_t ObjectType, std::uint8_t Kind,
                               std::int32_t Parameter) = 0;
    virtual void RelayMessage(const GUID& SenderId, const GUID& ObjectId, const GUID& OwnerId,
                              const GUID& SourceSenderId, const GUID& TransactionId, std::int32_t ObjectType,
                              std::uint8_t Kind, std::int32_t Parameter) = 0;
    virtual void ObjectEvent(const GUID& SenderId, const GUID& ObjectId, const GUID& OwnerId,
                             const GUID& TransactionId, std::int32_t Kind, std::uint8_t Flag,
                             std::int32_t Parameter) = 0;
};

// The open modification transactions, each belonging to the thread that opened it: a thread never
// sees, fills in or closes another thread's transaction.
class _TTransactionList {
public:
    struct TTransaction {
        std::uint32_t ThreadId;
        GUID TransactionId;
    };

    // Opens the transaction for the calling thread and answers its index; raises the modification
    // error when the thread has it open already.
    int BeginTransaction(const GUID& transactionId);
    // Closes the calling thread's transaction; raises the modification error when it is not open.
    void EndTransaction(const GUID& transactionId);
    // Calling thread's entries only; the pointers stay valid until the list changes.
    const TTransaction* FindTransaction(const GUID& transactionId) const;
    const TTransaction* CurrentTransaction() const;
    // The null GUID when the calling thread has no open transaction.
    GUID CurrentTransactionId() const;
    int Count() const { return static_cast<int>(FList.size()); }

    // The id under which transactions are kept for the calling thread.
    static std::uint32_t CurrentThreadId();

private:
    int IndexOf(const GUID& transactionId) const;

    std::vector<TTransaction> FList;
};

class TMessageSender : public TQuilInterfacedObject,
                       public IQuilEditObjectsEventSink,
                       public IConnectionPointContainer,
                       public IMessageSender {
public:
    // The relay sender takes every message of the other senders; it relays nothing itself.
    explicit TMessageSender(bool isRelay = false);
    ~TMessageSender() override;

    GUID GetId() override { return FId; }
    void SetId(const GUID& id) override { FId = id; }
    com::Ptr<IObjectManager> GetObjectManager() override;
    void SetObjectManager(const com::Ptr<IObjectManager>& manager) override;

    // Kind 14 opens and 15 closes TransactionId for the calling thread, 16 carries it as given; any
    // other kind sent with the null transaction gets the calling thread's open one. The message is
    // then relayed (unless this is the relay sender) and broadcast to the edit-object sinks.
    void ObjectMessage(const GUID& SenderId, const GUID& ObjectId, const GUID& OwnerId,
                       const GUID& TransactionId, std::int32_t ObjectType, std::uint8_t Kind,
                       std::int32_t Parameter) override;
    void RelayMessage(const GUID& SenderId, const GUID& ObjectId, const GUID& OwnerId,
                      const GUID& SourceSenderId, const GUID& TransactionId, std::int32_t ObjectType,
                      std::uint8_t Kind, std::int32_t Parameter) override;
    void ObjectEvent(const GUID& SenderId, const GUID& ObjectId, const GUID& OwnerId,
                     const GUID& TransactionId, std::int32_t Kind, std::uint8_t Flag,
                     std::int32_t Parameter) override;

    std::vector<com::Ptr<IConnectionPoint>> EnumConnectionPoints() override;
    HRESULT FindConnectionPoint(const IID& iid, com::Ptr<IConnectionPoint>& point) override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::ConnectionPoints FConnectionPoints;
    com::ConnectionPoint<IQuilEditObjectsEventSink>* FEditObjectsPoint;
    com::ConnectionPoint<IObjectEventSink>* FObjectEventPoint;
    com::ConnectionPoint<IRelayMessageSink>* FRelayPoint;
    _TTransactionList FTransactions;
    com::Ptr<IObjectManager> FObjectManager;
    bool FIsRelay;
};
