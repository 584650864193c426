// Member calls in a worker thread: the callback receives the outcome once, on the main thread; the
// worker keeps its target alive and frees itself.

#include "QuilAOTestClasses.h"

#include "platform/com/Object.h"
#include "platform/rtl/MainThread.h"
#include "scripting/MethodExecutionThread.h"
#include "scripting/QuilAOHooks.h"

#include <atomic>
#include <stdexcept>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

using namespace quilaotest;

namespace {

class TRecordingCallBack : public com::Object<ICallBack> {
public:
    void OnCallBack(const QuilAOVariant& result, bool failed) override
    {
        Result = result;
        Failed = failed;
        OnMainThread = rtl::IsMainThread();
        ++Calls;
        if (Raise) throw std::runtime_error("receiver failed");
    }

    QuilAOVariant Result;
    bool Failed = false;
    bool OnMainThread = false;
    std::atomic<int> Calls{0};
    bool Raise = false;
};

class MethodExecutionThreadTest : public QuilAOTest {
protected:
    void SetUp() override
    {
        QuilAOTest::SetUp();
        InstallMethodExecutionThread();
    }
    void TearDown() override
    {
        // Workers free themselves through the main thread's queue.
        rtl::WaitServing([] { return TExecuteMethodWrapper::LiveCount() == 0; });
        UninstallMethodExecutionThread();
    }

    static void WaitFor(const TRecordingCallBack& callback, int calls = 1)
    {
        rtl::WaitServing([&] { return callback.Calls.load() >= calls; });
    }

    static TQuilAOVariantList Params(std::initializer_list<QuilAOVariant> values)
    {
        TQuilAOVariantList params;
        std::size_t i = 0;
        for (const QuilAOVariant& value : values)
            params[i++] = value;
        return params;
    }
};

TEST_F(MethodExecutionThreadTest, AFunctionsResultReachesTheCallbackOnTheMainThread)
{
    const auto object = Create<TTestLeaf>();
    const auto callback = com::Ptr<TRecordingCallBack>(new TRecordingCallBack);
    const std::int32_t threadId =
        object->CallFunctionInThread(QStringLiteral("Sum"), Params({Int(2), Int(40)}), callback.get());
    EXPECT_NE(threadId, 0);
    EXPECT_NE(threadId, static_cast<std::int32_t>(::syscall(SYS_gettid))) << "a thread of its own";

    WaitFor(*callback);
    EXPECT_EQ(callback->Calls.load(), 1);
    EXPECT_TRUE(callback->OnMainThread);
    EXPECT_FALSE(callback->Failed);
    EXPECT_EQ(callback->Result.Type, QuilAOType::Integer);
    EXPECT_EQ(callback->Result.IntValue, 42);
    EXPECT_EQ(object->LastCall, QStringLiteral("Sum"));
}

TEST_F(MethodExecutionThreadTest, AProcedureGivesAnEmptyResult)
{
    const auto object = Create<TTestLeaf>();
    const auto callback = com::Ptr<TRecordingCallBack>(new TRecordingCallBack);
    object->CallProcedureInThread(QStringLiteral("Touch"), TQuilAOVariantList(), callback.get());
    WaitFor(*callback);
    EXPECT_FALSE(callback->Failed);
    EXPECT_EQ(callback->Result.Type, QuilAOType::Empty);
    EXPECT_EQ(object->Counter, 1);
}

TEST_F(MethodExecutionThreadTest, AFailedCallReportsFailureWithAnEmptyResult)
{
    const auto object = Create<TTestLeaf>();
    struct Case {
        const char* Name;
        TQuilAOVariantList Params;
    };
    const Case cases[] = {
        {"NoSuchMember", {}},
        {"Sum", Params({Str(QStringLiteral("a")), Str(QStringLiteral("b"))})}, // wrong types
    };
    for (const Case& c : cases) {
        const auto callback = com::Ptr<TRecordingCallBack>(new TRecordingCallBack);
        EXPECT_NE(object->CallFunctionInThread(QString::fromLatin1(c.Name), c.Params, callback.get()), 0);
        WaitFor(*callback);
        EXPECT_EQ(callback->Calls.load(), 1) << c.Name;
        EXPECT_TRUE(callback->Failed) << c.Name;
        EXPECT_EQ(callback->Result.Type, QuilAOType::Empty) << c.Name;
    }
}

TEST_F(MethodExecutionThreadTest, TheWorkerKeepsItsTargetAliveAndFreesItself)
{
    const auto callback = com::Ptr<TRecordingCallBack>(new TRecordingCallBack);
    {
        auto object = Create<TTestLeaf>();
        object->CallProcedureInThread(QStringLiteral("Touch"), TQuilAOVariantList(), callback.get());
        // The caller lets go at once; the call still has its object.
    }
    WaitFor(*callback);
    EXPECT_FALSE(callback->Failed);
    rtl::WaitServing([] { return TExecuteMethodWrapper::LiveCount() == 0; });
    EXPECT_EQ(TExecuteMethodWrapper::LiveCount(), 0);
    callback->AddRef();
    EXPECT_EQ(callback->Release(), 1) << "the worker released the callback";
}

TEST_F(MethodExecutionThreadTest, SeveralCallsRunEachWithTheirOwnParameters)
{
    // One object per call: the test handlers record their calls without locks.
    constexpr int kCalls = 6;
    com::Ptr<TTestLeaf> objects[kCalls];
    com::Ptr<TRecordingCallBack> callbacks[kCalls];
    for (int i = 0; i < kCalls; ++i) {
        objects[i] = Create<TTestLeaf>();
        callbacks[i] = com::Ptr<TRecordingCallBack>(new TRecordingCallBack);
        TQuilAOVariantList params = Params({Int(i)});
        objects[i]->CallFunctionInThread(QStringLiteral("Find"), params, callbacks[i].get());
        params[0] = Int(-1); // the worker has its own copy
    }
    for (int i = 0; i < kCalls; ++i) {
        WaitFor(*callbacks[i]);
        EXPECT_EQ(callbacks[i]->Calls.load(), 1);
        EXPECT_EQ(callbacks[i]->Result.IntValue, i * 10);
    }
}

TEST_F(MethodExecutionThreadTest, AFailingReceiverIsReportedAndTheWorkerStillEnds)
{
    const auto object = Create<TTestLeaf>();
    const auto callback = com::Ptr<TRecordingCallBack>(new TRecordingCallBack);
    callback->Raise = true;
    object->CallProcedureInThread(QStringLiteral("Touch"), TQuilAOVariantList(), callback.get());
    WaitFor(*callback);
    rtl::WaitServing([] { return TExecuteMethodWrapper::LiveCount() == 0; });
    EXPECT_EQ(callback->Calls.load(), 1);
}

TEST_F(MethodExecutionThreadTest, WithoutTheHookCallsInAThreadRaise)
{
    UninstallMethodExecutionThread();
    const auto object = Create<TTestLeaf>();
    EXPECT_THROW(object->CallProcedureInThread(QStringLiteral("Touch"), TQuilAOVariantList(), nullptr),
                 EQuilInternalException);
}

} // namespace
