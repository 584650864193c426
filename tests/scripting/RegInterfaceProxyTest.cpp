#include "scripting/RegInterfaceProxy.h"

#include "core/QuilInterfacedObject.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct IProbe : virtual IUnknown {
    ZMR_INTERFACE("{6E1D3A0B-2C4F-4E8A-9B17-5D3C2A1F0E01}")
    virtual QString Tag() = 0;
};

// A script-visible object that knows one name ("Hello", dispatch id 7) and records its calls.
class TRegInterfaceProxyProbe : public com::AutoObject, public IProbe {
public:
    explicit TRegInterfaceProxyProbe(QString tag) : FTag(std::move(tag)) {}
    QString Tag() override { return FTag; }

    HRESULT GetIDsOfNames(const IID&, const QString* names, std::uint32_t count, LCID,
                          DISPID* dispIds) override
    {
        if (count != 1 || names[0] != QStringLiteral("Hello")) return DISP_E_UNKNOWNNAME;
        dispIds[0] = 7;
        return S_OK;
    }
    HRESULT Invoke(DISPID dispId, const IID&, LCID, std::uint16_t flags, DISPPARAMS*, VARIANT* result,
                   EXCEPINFO*, std::uint32_t*) override
    {
        LastDispId = dispId;
        LastFlags = flags;
        if (result) *result = VARIANT::Bstr(FTag);
        return S_OK;
    }

    DISPID LastDispId = 0;
    std::uint16_t LastFlags = 0;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IProbe>(this, iid)) return p;
        return com::AutoObject::GetInterface(iid);
    }

private:
    QString FTag;
};

const IID kNoIid;

DISPID IdOf(IDispatch* dispatch, const QString& name, HRESULT* hr = nullptr)
{
    DISPID id = 12345;
    const HRESULT answer = dispatch->GetIDsOfNames(kNoIid, &name, 1, 0, &id);
    if (hr) *hr = answer;
    return id;
}

class RegInterfaceProxyTest : public ::testing::Test {
protected:
    com::Ptr<TRegInterfaceProxy> FProxy = Create<TRegInterfaceProxy>();
    com::Ptr<IRegInterfaceProxy> FRegistry = com::Query<IRegInterfaceProxy>(FProxy);
    com::Ptr<TRegInterfaceProxyProbe> FFirst = Create<TRegInterfaceProxyProbe>(QStringLiteral("first"));
    com::Ptr<TRegInterfaceProxyProbe> FSecond = Create<TRegInterfaceProxyProbe>(QStringLiteral("second"));
};

TEST_F(RegInterfaceProxyTest, PlainNamesBecomeDispatchIdsFrom6412InOrder)
{
    ASSERT_TRUE(FRegistry);
    EXPECT_FALSE(FRegistry->Register(QStringLiteral("Log"), static_cast<IDispatch*>(FFirst.get()), false));
    EXPECT_FALSE(FRegistry->Register(QStringLiteral("Model"), static_cast<IDispatch*>(FSecond.get()), false));

    HRESULT hr = E_FAIL;
    EXPECT_EQ(IdOf(FProxy.get(), QStringLiteral("Log"), &hr), 6412);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(IdOf(FProxy.get(), QStringLiteral("Model"), &hr), 6413);
    EXPECT_EQ(hr, S_OK);
    // Names compare exactly.
    EXPECT_EQ(IdOf(FProxy.get(), QStringLiteral("log"), &hr), -1);
    EXPECT_EQ(hr, DISP_E_MEMBERNOTFOUND);
}

TEST_F(RegInterfaceProxyTest, InvokeAnswersTheRegisteredObjectWhateverTheFlags)
{
    FRegistry->Register(QStringLiteral("Log"), static_cast<IDispatch*>(FFirst.get()), false);
    for (std::uint16_t flags : {DISPATCH_PROPERTYGET, DISPATCH_METHOD, DISPATCH_PROPERTYPUT}) {
        VARIANT result;
        DISPPARAMS none;
        EXPECT_EQ(FProxy->Invoke(6412, kNoIid, 0, flags, &none, &result, nullptr, nullptr), S_OK);
        ASSERT_EQ(result.vt, VT_DISPATCH);
        EXPECT_EQ(com::Identity(result.pdispVal.get()), com::Identity(static_cast<IDispatch*>(FFirst.get())));
    }
    // No result variable: still a success.
    EXPECT_EQ(FProxy->Invoke(6412, kNoIid, 0, DISPATCH_PROPERTYGET, nullptr, nullptr, nullptr, nullptr),
              S_OK);
}

TEST_F(RegInterfaceProxyTest, IdsOutsideTheTableFail)
{
    FRegistry->Register(QStringLiteral("Log"), static_cast<IDispatch*>(FFirst.get()), false);
    for (DISPID id : {0, -1, 6411, 6413, 1 << 30}) {
        VARIANT result;
        EXPECT_EQ(FProxy->Invoke(id, kNoIid, 0, DISPATCH_PROPERTYGET, nullptr, &result, nullptr, nullptr),
                  DISP_E_EXCEPTION)
            << id;
        EXPECT_EQ(result.vt, VT_EMPTY);
    }
    // The lowest dispatch id minus the offset must not wrap into the table.
    EXPECT_EQ(FProxy->Invoke(std::numeric_limits<DISPID>::min(), kNoIid, 0, DISPATCH_PROPERTYGET, nullptr,
                             nullptr, nullptr, nullptr),
              DISP_E_EXCEPTION);
}

TEST_F(RegInterfaceProxyTest, RegisteringAPlainNameAgainReplacesItsObject)
{
    FRegistry->Register(QStringLiteral("Log"), static_cast<IDispatch*>(FFirst.get()), false);
    FRegistry->Register(QStringLiteral("Log"), static_cast<IDispatch*>(FSecond.get()), false);
    ASSERT_EQ(FProxy->Items().size(), 1u);
    VARIANT result;
    ASSERT_EQ(FProxy->Invoke(6412, kNoIid, 0, DISPATCH_PROPERTYGET, nullptr, &result, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(com::Query<IProbe>(result.pdispVal)->Tag(), QStringLiteral("second"));
}

TEST_F(RegInterfaceProxyTest, RegisteringTheSameGlobalNameTwiceKeepsOneWrapper)
{
    const com::Ptr<IDispatch> first =
        FRegistry->Register(QStringLiteral("Application"), static_cast<IDispatch*>(FFirst.get()), true);
    ASSERT_TRUE(first);
    const com::Ptr<IDispatch> second =
        FRegistry->Register(QStringLiteral("Application"), static_cast<IDispatch*>(FSecond.get()), true);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(FProxy->MemberWrappers().size(), 1u);
    // The engine keeps the first wrapper; calls through it now reach the second object.
    EXPECT_EQ(IdOf(first.get(), QStringLiteral("Hello")), 7);
    VARIANT result;
    EXPECT_EQ(first->Invoke(7, kNoIid, 0, DISPATCH_METHOD, nullptr, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.bstrVal, QStringLiteral("second"));
    EXPECT_EQ(FSecond->LastDispId, 7);
    EXPECT_EQ(FFirst->LastDispId, 0);
    // Global names are not names of the registry itself.
    EXPECT_EQ(IdOf(FProxy.get(), QStringLiteral("Application")), -1);
}

TEST_F(RegInterfaceProxyTest, MemberWrapperAnswersItsOwnInterfacesThenTheTargets)
{
    const com::Ptr<IDispatch> wrapper =
        FRegistry->Register(QStringLiteral("App"), static_cast<IDispatch*>(FFirst.get()), true);
    const com::Ptr<IRegInterfaceMemberWrapper> own = com::Query<IRegInterfaceMemberWrapper>(wrapper);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->GetName(), QStringLiteral("App"));
    // IDispatch is the wrapper's own; an interface only the target has comes from the target.
    EXPECT_EQ(com::Query<IDispatch>(wrapper).get(), wrapper.get());
    const com::Ptr<IProbe> probe = com::Query<IProbe>(wrapper);
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->Tag(), QStringLiteral("first"));
}

TEST_F(RegInterfaceProxyTest, AWrapperWithoutTargetAnswersNoInterface)
{
    const com::Ptr<IDispatch> wrapper = FRegistry->Register(QStringLiteral("App"), nullptr, true);
    ASSERT_TRUE(wrapper);
    EXPECT_FALSE(com::Query<IProbe>(wrapper));
    const QString name = QStringLiteral("Hello");
    DISPID id = 0;
    EXPECT_EQ(wrapper->GetIDsOfNames(kNoIid, &name, 1, 0, &id), E_NOINTERFACE);
    EXPECT_EQ(wrapper->Invoke(7, kNoIid, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
              E_NOINTERFACE);
}

TEST_F(RegInterfaceProxyTest, ClearWithoutFreeingKeepsNamesAndWrappersButDropsTheObjects)
{
    FRegistry->Register(QStringLiteral("Log"), static_cast<IDispatch*>(FFirst.get()), false);
    const com::Ptr<IDispatch> wrapper =
        FRegistry->Register(QStringLiteral("App"), static_cast<IDispatch*>(FSecond.get()), true);
    const int firstCount = FFirst->RefCount();
    const int secondCount = FSecond->RefCount();

    FRegistry->Clear(false);
    EXPECT_EQ(FFirst->RefCount(), firstCount - 1);
    EXPECT_EQ(FSecond->RefCount(), secondCount - 1);
    EXPECT_EQ(IdOf(FProxy.get(), QStringLiteral("Log")), 6412);
    VARIANT result;
    EXPECT_EQ(FProxy->Invoke(6412, kNoIid, 0, DISPATCH_PROPERTYGET, nullptr, &result, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(result.vt, VT_DISPATCH);
    EXPECT_FALSE(result.pdispVal);
    EXPECT_EQ(wrapper->Invoke(7, kNoIid, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
              E_NOINTERFACE);

    // The next run of a pooled engine registers its objects under the same names.
    EXPECT_EQ(FRegistry->Register(QStringLiteral("App"), static_cast<IDispatch*>(FFirst.get()), true).get(),
              wrapper.get());
    EXPECT_EQ(IdOf(wrapper.get(), QStringLiteral("Hello")), 7);
}

TEST_F(RegInterfaceProxyTest, ClearWithFreeingForgetsEverything)
{
    FRegistry->Register(QStringLiteral("Log"), static_cast<IDispatch*>(FFirst.get()), false);
    const com::Ptr<IDispatch> wrapper =
        FRegistry->Register(QStringLiteral("App"), static_cast<IDispatch*>(FSecond.get()), true);
    FRegistry->Clear(true);
    EXPECT_TRUE(FProxy->Items().empty());
    EXPECT_TRUE(FProxy->MemberWrappers().empty());
    EXPECT_EQ(IdOf(FProxy.get(), QStringLiteral("Log")), -1);
    // The engine's wrapper no longer reaches the object.
    EXPECT_FALSE(com::Query<IRegInterfaceMemberWrapper>(wrapper)->GetTarget());
    EXPECT_NE(FRegistry->Register(QStringLiteral("App"), static_cast<IDispatch*>(FSecond.get()), true).get(),
              wrapper.get());
}

TEST_F(RegInterfaceProxyTest, DestructionCutsTheWrappersTheEngineStillHolds)
{
    const int count = FFirst->RefCount();
    com::Ptr<IDispatch> wrapper =
        FRegistry->Register(QStringLiteral("App"), static_cast<IDispatch*>(FFirst.get()), true);
    FRegistry->Register(QStringLiteral("Log"), static_cast<IDispatch*>(FFirst.get()), false);
    FRegistry = nullptr;
    FProxy = nullptr;
    EXPECT_EQ(FFirst->RefCount(), count);
    EXPECT_EQ(wrapper->Invoke(7, kNoIid, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
              E_NOINTERFACE);
}

} // namespace
