#include "platform/com/ConnectionPoint.h"

namespace com {

HRESULT ConnectionPointBase::Advise(IUnknown* sink, std::uint32_t& cookie)
{
    cookie = 0;
    if (!sink) return E_POINTER;
    void* iface = nullptr;
    if (Failed(sink->QueryInterface(FIid, &iface)) || !iface) return CONNECT_E_CANNOTCONNECT;
    Slot slot;
    slot.unknown = Ptr<IUnknown>::attach(Identity(sink));
    slot.unknown->AddRef();
    slot.sink = iface;
    // The queried reference is held through `unknown`: drop the one QueryInterface took.
    sink->Release();
    size_t i = 0;
    while (i < FSlots.size() && FSlots[i].sink) ++i;
    if (i == FSlots.size()) FSlots.push_back(std::move(slot));
    else FSlots[i] = std::move(slot);
    cookie = static_cast<std::uint32_t>(i + 1);
    return S_OK;
}

HRESULT ConnectionPointBase::Unadvise(std::uint32_t cookie)
{
    if (cookie == 0 || cookie > FSlots.size() || !FSlots[cookie - 1].sink) return CONNECT_E_NOCONNECTION;
    Slot old = std::move(FSlots[cookie - 1]);
    FSlots[cookie - 1] = Slot{};
    return S_OK;
}

std::vector<CONNECTDATA> ConnectionPointBase::EnumConnections()
{
    std::vector<CONNECTDATA> result;
    for (size_t i = 0; i < FSlots.size(); ++i)
        if (FSlots[i].sink) result.push_back(CONNECTDATA{FSlots[i].unknown, static_cast<std::uint32_t>(i + 1)});
    return result;
}

int ConnectionPointBase::SinkCount() const
{
    int n = 0;
    for (const Slot& s : FSlots)
        if (s.sink) ++n;
    return n;
}

ConnectionPoints::~ConnectionPoints()
{
    for (auto& p : FPoints) p->DetachContainer();
}

std::vector<Ptr<IConnectionPoint>> ConnectionPoints::EnumConnectionPoints() const
{
    std::vector<Ptr<IConnectionPoint>> result;
    for (const auto& p : FPoints) result.emplace_back(p.get());
    return result;
}

HRESULT ConnectionPoints::FindConnectionPoint(const IID& iid, Ptr<IConnectionPoint>& point) const
{
    point = nullptr;
    for (const auto& p : FPoints)
        if (p->GetConnectionInterface() == iid) {
            point = p.get();
            return S_OK;
        }
    return CONNECT_E_NOCONNECTION;
}

} // namespace com
