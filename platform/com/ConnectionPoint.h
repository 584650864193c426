#pragma once
// Connection points: a container hands out one point per sink interface; sinks connect with a
// cookie and are called back in slot order.

#include "platform/com/Com.h"
#include "platform/com/Object.h"

#include <cstdint>
#include <functional>
#include <vector>

struct IConnectionPointContainer;

struct CONNECTDATA {
    com::Ptr<IUnknown> pUnk;
    std::uint32_t dwCookie = 0;
};

struct IConnectionPoint : virtual IUnknown {
    ZMR_INTERFACE("{B196B286-BAB4-101A-B69C-00AA00341D07}")
    virtual IID GetConnectionInterface() = 0;
    virtual com::Ptr<IConnectionPointContainer> GetConnectionPointContainer() = 0;
    // Connects a sink that offers the point's interface; the cookie names the connection.
    virtual HRESULT Advise(IUnknown* sink, std::uint32_t& cookie) = 0;
    virtual HRESULT Unadvise(std::uint32_t cookie) = 0;
    // The connected sinks in slot order (what IEnumConnections walks).
    virtual std::vector<CONNECTDATA> EnumConnections() = 0;
};

struct IConnectionPointContainer : virtual IUnknown {
    ZMR_INTERFACE("{B196B284-BAB4-101A-B69C-00AA00341D07}")
    virtual std::vector<com::Ptr<IConnectionPoint>> EnumConnectionPoints() = 0;
    virtual HRESULT FindConnectionPoint(const IID& iid, com::Ptr<IConnectionPoint>& point) = 0;
};

namespace com {

// Sinks live in numbered slots: a new sink takes the lowest empty slot or a new one at the end;
// the cookie is the slot number plus one.
class ConnectionPointBase : public Object<IConnectionPoint> {
public:
    ConnectionPointBase(IConnectionPointContainer* container, const IID& iid) : FContainer(container), FIid(iid) {}

    IID GetConnectionInterface() override { return FIid; }
    Ptr<IConnectionPointContainer> GetConnectionPointContainer() override { return Ptr(FContainer); }
    HRESULT Advise(IUnknown* sink, std::uint32_t& cookie) override;
    HRESULT Unadvise(std::uint32_t cookie) override;
    std::vector<CONNECTDATA> EnumConnections() override;
    int SinkCount() const;
    // The container goes before its points; the points then answer no container.
    void DetachContainer() { FContainer = nullptr; }

protected:
    // Slot i's sink, already queried for the point's interface (as that interface's pointer).
    struct Slot {
        Ptr<IUnknown> unknown;
        void* sink = nullptr;
    };
    std::vector<Slot> FSlots;

private:
    IConnectionPointContainer* FContainer;
    IID FIid;
};

// The point of one sink interface, with the broadcast the senders use.
template <class Sink>
class ConnectionPoint : public ConnectionPointBase {
public:
    explicit ConnectionPoint(IConnectionPointContainer* container) : ConnectionPointBase(container, IID_OF(Sink)) {}

    // Calls fn on every sink, in ascending slot order, over the slots that existed when the
    // broadcast began; a sink connected meanwhile into a passed or new slot is not called. An
    // exception from a sink stops the broadcast and reaches the caller.
    void ForEach(const std::function<void(Sink*)>& fn)
    {
        const size_t n = FSlots.size();
        for (size_t i = 0; i < n && i < FSlots.size(); ++i) {
            if (!FSlots[i].sink) continue;
            // Held for the call: the sink may disconnect itself meanwhile.
            Ptr<Sink> sink(static_cast<Sink*>(FSlots[i].sink));
            fn(sink.get());
        }
    }
};

// A container of connection points, one per sink interface, kept in the order added.
class ConnectionPoints {
public:
    explicit ConnectionPoints(IConnectionPointContainer* owner) : FOwner(owner) {}
    ~ConnectionPoints();
    ConnectionPoints(const ConnectionPoints&) = delete;
    ConnectionPoints& operator=(const ConnectionPoints&) = delete;

    template <class Sink>
    ConnectionPoint<Sink>* Add()
    {
        auto* point = new ConnectionPoint<Sink>(FOwner);
        FPoints.push_back(Ptr<ConnectionPointBase>(point));
        return point;
    }
    std::vector<Ptr<IConnectionPoint>> EnumConnectionPoints() const;
    HRESULT FindConnectionPoint(const IID& iid, Ptr<IConnectionPoint>& point) const;

private:
    IConnectionPointContainer* FOwner;
    std::vector<Ptr<ConnectionPointBase>> FPoints;
};

} // namespace com
