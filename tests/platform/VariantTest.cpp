#include "platform/com/Variant.h"

#include "platform/com/Object.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct VariantTestObject : com::Object<IDispatch> {};

int VariantRefCount(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

VARIANT Raw(VARTYPE type, std::uint64_t bits)
{
    VARIANT v;
    v.vt = type;
    v.ullVal = bits;
    return v;
}

} // namespace

TEST(Variant, FreshVariantIsEmpty)
{
    const VARIANT v;
    EXPECT_EQ(v.vt, VT_EMPTY);
    EXPECT_EQ(v.ullVal, 0u);
    EXPECT_TRUE(v.bstrVal.isNull());
    EXPECT_FALSE(v.pdispVal);
}

TEST(Variant, CopiesHoldTheirOwnReferenceAndClearReleasesIt)
{
    com::Ptr<VariantTestObject> object(new VariantTestObject);
    IDispatch* dispatch = object.get();
    ASSERT_EQ(VariantRefCount(dispatch), 1);
    {
        VARIANT a = VARIANT::Dispatch(dispatch);
        EXPECT_EQ(VariantRefCount(dispatch), 2);
        VARIANT b = a;
        EXPECT_EQ(VariantRefCount(dispatch), 3);
        EXPECT_EQ(b.vt, VT_DISPATCH);
        EXPECT_EQ(b.pdispVal.get(), dispatch);

        b = VARIANT::I4(7); // assigning over a variant releases what it held
        EXPECT_EQ(VariantRefCount(dispatch), 2);
        EXPECT_EQ(b.vt, VT_I4);
        EXPECT_EQ(b.lVal, 7);

        a.Clear();
        EXPECT_EQ(a.vt, VT_EMPTY);
        EXPECT_FALSE(a.pdispVal);
        EXPECT_EQ(VariantRefCount(dispatch), 1);

        VARIANT c = VARIANT::Dispatch(dispatch);
        EXPECT_EQ(VariantRefCount(dispatch), 2);
    }
    EXPECT_EQ(VariantRefCount(dispatch), 1); // going out of scope released the last copy
}

TEST(Variant, TextsAreIndependentValues)
{
    VARIANT a = VARIANT::Bstr(QStringLiteral("abc"));
    VARIANT b = a;
    a.bstrVal[0] = QLatin1Char('x');
    EXPECT_EQ(b.bstrVal, QStringLiteral("abc"));
    a.Clear();
    EXPECT_EQ(b.vt, VT_BSTR);
    EXPECT_EQ(b.bstrVal, QStringLiteral("abc"));

    const VARIANT ansi = VARIANT::AnsiString(QByteArray("\xE9t\xE9"));
    EXPECT_EQ(ansi.vt, VT_ANSI_STRING);
    EXPECT_EQ(ansi.ansiVal, QByteArray("\xE9t\xE9"));
}

TEST(Variant, ByReferenceCopiesLeadToTheCallersStorage)
{
    std::int32_t callerInt = 5;
    VARIANT callerVar = VARIANT::Bstr(QStringLiteral("before"));

    const VARIANT refInt = VARIANT::ByRef(VT_I4, &callerInt);
    const VARIANT refVar = VARIANT::ByRef(VT_VARIANT, &callerVar);
    EXPECT_EQ(refInt.vt, VT_BYREF | VT_I4);
    EXPECT_EQ(refVar.vt, VT_BYREF | VT_VARIANT);

    VARIANT copyInt = refInt;
    VARIANT copyVar = refVar;
    *copyInt.plVal = 42;
    *copyVar.pvarVal = VARIANT::I4(9);
    copyInt.Clear(); // clearing a by-reference variant leaves the target alone
    copyVar.Clear();

    EXPECT_EQ(callerInt, 42);
    EXPECT_EQ(callerVar.vt, VT_I4);
    EXPECT_EQ(callerVar.lVal, 9);
}

TEST(Variant, ConversionToInt32)
{
    VARIANT i1 = Raw(VT_I1, 0), ui1 = Raw(VT_UI1, 0), i2 = Raw(VT_I2, 0), ui2 = Raw(VT_UI2, 0);
    i1.cVal = -5;
    ui1.bVal = 200;
    i2.iVal = -1;
    ui2.uiVal = 65535;
    VARIANT ui4 = Raw(VT_UI4, 0), i8 = Raw(VT_I8, 0), i8neg = Raw(VT_I8, 0), uint = Raw(VT_UINT, 0);
    ui4.ulVal = 0x7FFFFFFF;
    i8.llVal = 123456789;
    i8neg.llVal = std::numeric_limits<std::int32_t>::min();
    uint.uintVal = 17;
    const struct {
        VARIANT v;
        std::int32_t expected;
    } cases[] = {
        {i1, -5},
        {ui1, 200},
        {i2, -1},
        {ui2, 65535},
        {VARIANT::I4(-77), -77},
        {ui4, 0x7FFFFFFF},
        {i8, 123456789},
        {i8neg, std::numeric_limits<std::int32_t>::min()},
        {uint, 17},
        {VARIANT::Bool(true), -1},
        {VARIANT::Bool(false), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(com::VariantToInt32(c.v), c.expected) << com::VarTypeName(c.v.vt).toStdString();
}

TEST(Variant, ConversionToInt32RaisesOnOverflowAndOnOtherTypes)
{
    VARIANT ui4 = Raw(VT_UI4, 0), i8big = Raw(VT_I8, 0), i8small = Raw(VT_I8, 0), ui8 = Raw(VT_UI8, ~0ull);
    ui4.ulVal = 0x80000000u;
    i8big.llVal = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    i8small.llVal = std::int64_t(std::numeric_limits<std::int32_t>::min()) - 1;
    for (const VARIANT& v : {ui4, i8big, i8small, ui8}) {
        try {
            com::VariantToInt32(v);
            ADD_FAILURE() << "no overflow for " << com::VarTypeName(v.vt).toStdString();
        } catch (const rtl::EConvertError& e) {
            EXPECT_TRUE(QString::fromLatin1(e.what()).startsWith(QStringLiteral("Overflow"))) << e.what();
        }
    }
    for (const VARIANT& v :
         {VARIANT::R8(1.0), VARIANT::Bstr(QStringLiteral("1")), VARIANT(), VARIANT::Null()})
        EXPECT_THROW(com::VariantToInt32(v), rtl::EConvertError) << com::VarTypeName(v.vt).toStdString();
}

TEST(Variant, ConversionToDouble)
{
    VARIANT r4 = Raw(VT_R4, 0), cy = Raw(VT_CY, 0), dec = Raw(VT_DECIMAL, 0), i2 = Raw(VT_I2, 0);
    r4.fltVal = 1.5f;
    cy.cyVal.int64 = 12345678; // 1234.5678
    dec.decVal = DECIMAL{0, 2, 0x80, 0, 12345};
    i2.iVal = -3;
    VARIANT bigDec = Raw(VT_DECIMAL, 0);
    bigDec.decVal = DECIMAL{0, 0, 0, 1, 0}; // 2^64
    const struct {
        VARIANT v;
        double expected;
    } cases[] = {
        {r4, 1.5},
        {VARIANT::R8(-2.25), -2.25},
        {VARIANT::Date(45000.5), 45000.5},
        {cy, 1234.5678},
        {dec, -123.45},
        {bigDec, 18446744073709551616.0},
        {i2, -3.0},
        {VARIANT::I4(1 << 30), double(1 << 30)},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(com::VariantToDouble(c.v), c.expected) << com::VarTypeName(c.v.vt).toStdString();
    EXPECT_THROW(com::VariantToDouble(VARIANT::Bstr(QStringLiteral("1.5"))), rtl::EConvertError);
    EXPECT_THROW(com::VariantToDouble(VARIANT::ByRef(VT_R8, nullptr)), rtl::EConvertError);
}

TEST(Variant, TypeNamesShowTheFlags)
{
    EXPECT_EQ(com::VarTypeName(VT_I4), QStringLiteral("VT_I4"));
    EXPECT_EQ(com::VarTypeName(VT_BYREF | VT_VARIANT), QStringLiteral("VT_BYREF|VT_VARIANT"));
    EXPECT_EQ(com::VarTypeName(VT_ARRAY | VT_BSTR), QStringLiteral("VT_ARRAY|VT_BSTR"));
    EXPECT_EQ(com::VarTypeName(99), QStringLiteral("99"));
}

TEST(Variant, DispatchInterfaceId)
{
    EXPECT_EQ(IID_OF(IDispatch), QUuid::fromString(u"{00020400-0000-0000-C000-000000000046}"));
    com::Ptr<VariantTestObject> object(new VariantTestObject);
    EXPECT_TRUE(com::Query<IDispatch>(object.get()));
}
