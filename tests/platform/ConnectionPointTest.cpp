#include "platform/com/ConnectionPoint.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ITestSink : virtual IUnknown {
    ZMR_INTERFACE("{11111111-2222-3333-4444-555555555555}")
    virtual void Ping(int value) = 0;
};

struct Recorder : com::Object<ITestSink> {
    Recorder(std::vector<int>* log, int id) : log(log), id(id) {}
    void Ping(int value) override
    {
        log->push_back(id);
        if (onPing) onPing(value);
    }
    std::vector<int>* log;
    int id;
    std::function<void(int)> onPing;
};

struct NotASink : com::Object<IConnectionPointContainer> {
    std::vector<com::Ptr<IConnectionPoint>> EnumConnectionPoints() override { return {}; }
    HRESULT FindConnectionPoint(const IID&, com::Ptr<IConnectionPoint>&) override { return E_NOTIMPL; }
};

struct Container : com::Object<IConnectionPointContainer> {
    Container() : points(this) { sinkPoint = points.Add<ITestSink>(); }
    std::vector<com::Ptr<IConnectionPoint>> EnumConnectionPoints() override { return points.EnumConnectionPoints(); }
    HRESULT FindConnectionPoint(const IID& iid, com::Ptr<IConnectionPoint>& p) override
    {
        return points.FindConnectionPoint(iid, p);
    }
    com::ConnectionPoints points;
    com::ConnectionPoint<ITestSink>* sinkPoint;
};

} // namespace

TEST(ConnectionPoint, CookiesReuseLowestEmptySlotAndBroadcastGoesInSlotOrder)
{
    com::Ptr<Container> c(new Container);
    std::vector<int> log;
    com::Ptr<IConnectionPoint> point;
    ASSERT_EQ(c->FindConnectionPoint(IID_OF(ITestSink), point), S_OK);
    std::uint32_t k1, k2, k3, k4;
    ASSERT_EQ(point->Advise(new Recorder(&log, 1), k1), S_OK);
    ASSERT_EQ(point->Advise(new Recorder(&log, 2), k2), S_OK);
    ASSERT_EQ(point->Advise(new Recorder(&log, 3), k3), S_OK);
    EXPECT_EQ(point->Unadvise(k2), S_OK);
    EXPECT_EQ(point->Unadvise(k2), CONNECT_E_NOCONNECTION);
    ASSERT_EQ(point->Advise(new Recorder(&log, 4), k4), S_OK);
    EXPECT_EQ(k4, k2);
    c->sinkPoint->ForEach([](ITestSink* s) { s->Ping(0); });
    EXPECT_EQ(log, (std::vector<int>{1, 4, 3}));
    EXPECT_EQ(point->EnumConnections().size(), 3u);
}

TEST(ConnectionPoint, SinkConnectedDuringBroadcastIsNotCalledForThatMessage)
{
    com::Ptr<Container> c(new Container);
    std::vector<int> log;
    com::Ptr<IConnectionPoint> point;
    c->FindConnectionPoint(IID_OF(ITestSink), point);
    auto* first = new Recorder(&log, 1);
    std::uint32_t k;
    point->Advise(first, k);
    first->onPing = [&](int) {
        std::uint32_t k2;
        point->Advise(new Recorder(&log, 2), k2);
    };
    c->sinkPoint->ForEach([](ITestSink* s) { s->Ping(0); });
    EXPECT_EQ(log, (std::vector<int>{1}));
    first->onPing = nullptr;
    log.clear();
    c->sinkPoint->ForEach([](ITestSink* s) { s->Ping(0); });
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

TEST(ConnectionPoint, RefusesObjectsWithoutTheSinkInterfaceAndUnknownPoints)
{
    com::Ptr<Container> c(new Container);
    com::Ptr<IConnectionPoint> point;
    EXPECT_EQ(c->FindConnectionPoint(IID_OF(IUnknown), point), CONNECT_E_NOCONNECTION);
    c->FindConnectionPoint(IID_OF(ITestSink), point);
    com::Ptr<NotASink> other(new NotASink);
    std::uint32_t k = 99;
    EXPECT_EQ(point->Advise(other.get(), k), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(k, 0u);
}

TEST(ConnectionPoint, SinkExceptionStopsBroadcast)
{
    com::Ptr<Container> c(new Container);
    std::vector<int> log;
    com::Ptr<IConnectionPoint> point;
    c->FindConnectionPoint(IID_OF(ITestSink), point);
    auto* thrower = new Recorder(&log, 1);
    thrower->onPing = [](int) { throw std::runtime_error("sink failed"); };
    std::uint32_t k;
    point->Advise(thrower, k);
    point->Advise(new Recorder(&log, 2), k);
    EXPECT_THROW(c->sinkPoint->ForEach([](ITestSink* s) { s->Ping(0); }), std::runtime_error);
    EXPECT_EQ(log, (std::vector<int>{1}));
}
