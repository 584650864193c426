#include "platform/com/AutoObject.h"

#include "platform/com/Object.h"
#include "platform/com/Variant.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// An object that offers IDispatch as an identity only.
struct IdentityOnly : com::Object<IDispatch> {};

class Counted : public com::AutoObject {
public:
    explicit Counted(bool* destroyed, bool failInitialize = false)
        : FDestroyed(destroyed), FFailInitialize(failInitialize)
    {
    }
    ~Counted() override { *FDestroyed = true; }
    void Initialize() override
    {
        Initialized = true;
        if (FFailInitialize) throw std::runtime_error("no");
    }
    bool Initialized = false;

private:
    bool* FDestroyed;
    bool FFailInitialize;
};

} // namespace

TEST(Dispatch, ConstantsHaveTheirAutomationValues)
{
    EXPECT_EQ(DISPATCH_METHOD, 1);
    EXPECT_EQ(DISPATCH_PROPERTYGET, 2);
    EXPECT_EQ(DISPATCH_PROPERTYPUT, 4);
    EXPECT_EQ(DISPATCH_PROPERTYPUTREF, 8);
    EXPECT_EQ(DISPID_VALUE, 0);
    EXPECT_EQ(DISPID_PROPERTYPUT, -3);
    EXPECT_EQ(DISPID_NEWENUM, -4);
    EXPECT_EQ(static_cast<std::uint32_t>(DISP_E_MEMBERNOTFOUND), 0x80020003u);
    EXPECT_EQ(static_cast<std::uint32_t>(DISP_E_PARAMNOTFOUND), 0x80020004u);
    EXPECT_EQ(static_cast<std::uint32_t>(DISP_E_TYPEMISMATCH), 0x80020005u);
    EXPECT_EQ(static_cast<std::uint32_t>(DISP_E_UNKNOWNNAME), 0x80020006u);
    EXPECT_EQ(static_cast<std::uint32_t>(DISP_E_EXCEPTION), 0x80020009u);
    EXPECT_EQ(static_cast<std::uint32_t>(DISP_E_BADPARAMCOUNT), 0x8002000Eu);
}

TEST(Dispatch, AnObjectWithoutNamesAnswersUnknownForEveryName)
{
    com::Ptr<IdentityOnly> object(new IdentityOnly);
    IDispatch* dispatch = object.get();
    std::uint32_t count = 9;
    EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
    EXPECT_EQ(dispatch->GetTypeInfo(0, 0, &info), DISP_E_BADINDEX);
    EXPECT_EQ(info, nullptr);

    const QString names[] = {QStringLiteral("A"), QStringLiteral("B")};
    DISPID ids[2] = {5, 6};
    EXPECT_EQ(dispatch->GetIDsOfNames(IID(), names, 2, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], DISPID_UNKNOWN);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);

    DISPPARAMS none;
    VARIANT result;
    EXCEPINFO excepInfo;
    EXPECT_EQ(dispatch->Invoke(1002, IID(), 0, DISPATCH_METHOD, &none, &result, &excepInfo, nullptr),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(result.vt, VT_EMPTY);
}

TEST(AutoObject, CountsReferencesAndOffersTheAutomationInterfaces)
{
    bool destroyed = false;
    Counted* raw = com::NewAuto<Counted>(&destroyed);
    EXPECT_TRUE(raw->Initialized);
    EXPECT_EQ(raw->RefCount(), 0);
    {
        com::Ptr<IDispatch> dispatch(raw);
        EXPECT_EQ(raw->RefCount(), 1);
        com::Ptr<ISupportErrorInfo> errors = com::Query<ISupportErrorInfo>(dispatch);
        ASSERT_TRUE(errors);
        EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_OF(IDispatch)), S_OK);
        EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_OF(ISupportErrorInfo)), S_FALSE);
        com::Ptr<IProvideClassInfo> classInfo = com::Query<IProvideClassInfo>(dispatch);
        ASSERT_TRUE(classInfo);
        ITypeInfo* info = nullptr;
        EXPECT_EQ(classInfo->GetClassInfo(&info), E_NOTIMPL);
        EXPECT_EQ(com::Identity(classInfo.get()), com::Identity(dispatch.get()));
        EXPECT_EQ(raw->RefCount(), 3);
        void* none = reinterpret_cast<void*>(1);
        EXPECT_EQ(dispatch->QueryInterface(QUuid::createUuid(), &none), E_NOINTERFACE);
        EXPECT_EQ(none, nullptr);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
}

TEST(AutoObject, AFailedInitializationDestroysTheObject)
{
    bool destroyed = false;
    EXPECT_THROW(com::NewAuto<Counted>(&destroyed, true), std::runtime_error);
    EXPECT_TRUE(destroyed);
}

TEST(AutoObject, ClassNamesLeaveTheirNamespacesOut)
{
    bool destroyed = false;
    com::Ptr<IDispatch> object(com::NewAuto<Counted>(&destroyed));
    EXPECT_EQ(dynamic_cast<Counted*>(object.get())->ClassName(), QStringLiteral("Counted"));
    EXPECT_EQ(com::PlainTypeName(typeid(com::AutoObject).name()), QStringLiteral("AutoObject"));
    EXPECT_EQ(com::PlainTypeName(typeid(com::Ptr<com::AutoObject>).name()),
              QStringLiteral("Ptr<com::AutoObject>"));
}
