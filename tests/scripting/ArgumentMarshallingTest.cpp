#include "scripting/ArgumentMarshalling.h"

#include "platform/com/Object.h"

#include <gtest/gtest.h>

namespace {

struct TestObject : com::Object<IDispatch> {};

int RefCount(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

QuilAOVariant MarshalledInt(std::int32_t value)
{
    QuilAOVariant v;
    v.Type = QuilAOType::Integer;
    v.IntValue = value;
    return v;
}

QuilAOVariant Text(const QString& text)
{
    QuilAOVariant v;
    v.Type = QuilAOType::WideString;
    v.WideValue = text;
    return v;
}

// Frees the block however a test leaves it, so a failing expectation does not also leak.
struct BlockGuard {
    DISPPARAMS& block;
    ~BlockGuard() { FreeDispParams(block, true); }
};

} // namespace

TEST(ArgumentMarshalling, CountStopsAtTheFirstEmptyRecord)
{
    TQuilAOVariantList params;
    EXPECT_EQ(CountParams(params), 0);
    params[0] = MarshalledInt(1);
    params[1] = MarshalledInt(2);
    params[3] = MarshalledInt(4);
    params[4] = MarshalledInt(5);
    EXPECT_EQ(CountParams(params), 2);
    params[2] = MarshalledInt(3);
    EXPECT_EQ(CountParams(params), 5);
    params[0].Type = QuilAOType::Null; // Null is a value, not the end
    EXPECT_EQ(CountParams(params), 5);

    ClearParams(params);
    for (const QuilAOVariant& p : params)
        EXPECT_EQ(p.Type, QuilAOType::Empty);
    EXPECT_EQ(CountParams(params), 0);
}

TEST(ArgumentMarshalling, BuildInSourceAndInDispatchOrder)
{
    TQuilAOVariantList params;
    params[0] = Text(QStringLiteral("a"));
    params[1] = Text(QStringLiteral("b"));
    params[2] = Text(QStringLiteral("c"));
    params[4] = MarshalledInt(99); // after the empty fourth record: not passed

    for (bool reverse : {false, true}) {
        DISPPARAMS block;
        block.cNamedArgs = 7; // an out block: whatever it held is replaced
        BuildDispParams(block, params, reverse);
        BlockGuard guard{block};
        ASSERT_EQ(block.cArgs, 3u);
        EXPECT_EQ(block.cNamedArgs, 0u);
        EXPECT_EQ(block.rgdispidNamedArgs, nullptr);
        ASSERT_NE(block.rgvarg, nullptr);
        const char* expected = reverse ? "cba" : "abc";
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(block.rgvarg[i].vt, VT_BSTR);
            EXPECT_EQ(block.rgvarg[i].bstrVal, QString(QLatin1Char(expected[i]))) << reverse << i;
        }
        // The two spare slots exist (the sanitizer catches a write past the array).
        block.rgvarg[3] = VARIANT::I4(0);
        block.rgvarg[4] = VARIANT::I4(0);
    }
}

TEST(ArgumentMarshalling, NoParametersStillGiveAnArray)
{
    TQuilAOVariantList params;
    DISPPARAMS block;
    BuildDispParams(block, params, true);
    EXPECT_EQ(block.cArgs, 0u);
    ASSERT_NE(block.rgvarg, nullptr);
    block.rgvarg[1] = VARIANT::I4(0);
    FreeDispParams(block, true);
    EXPECT_EQ(block.rgvarg, nullptr);
}

TEST(ArgumentMarshalling, EmptyTextIsPassedAsNoString)
{
    EXPECT_TRUE(AllocWideCopy(QString()).isNull());
    EXPECT_TRUE(AllocWideCopy(QStringLiteral("")).isNull());
    EXPECT_EQ(AllocWideCopy(QStringLiteral("x")), QStringLiteral("x"));

    TQuilAOVariantList params;
    params[0] = Text(QString());
    params[1].Type = QuilAOType::String; // 8-bit text, empty as well
    VARIANTARG* args = BuildVariantArgs(params, false);
    DISPPARAMS block{args, nullptr, 2, 0};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(args[i].vt, VT_BSTR);
        EXPECT_TRUE(args[i].bstrVal.isNull());
    }
    FreeVariantArgs(block, 2, true);
    EXPECT_EQ(block.rgvarg, nullptr);
}

TEST(ArgumentMarshalling, FreeingReleasesObjectsAndLeavesTheParametersIntact)
{
    com::Ptr<TestObject> object(new TestObject);
    TQuilAOVariantList params;
    params[0].Type = QuilAOType::Dispatch;
    params[0].DispatchValue = object.get();
    params[1] = Text(QStringLiteral("kept"));

    for (bool freeStrings : {true, false}) {
        DISPPARAMS block;
        BuildDispParams(block, params, false);
        EXPECT_EQ(block.rgvarg[0].pdispVal.get(), static_cast<IDispatch*>(object.get()));
        FreeDispParams(block, freeStrings);
        EXPECT_EQ(block.rgvarg, nullptr);
        EXPECT_EQ(block.cArgs, 0u);
        EXPECT_EQ(RefCount(object.get()), 2); // ours and the parameter's
        EXPECT_EQ(params[1].WideValue, QStringLiteral("kept"));
    }

    DISPPARAMS empty;
    FreeDispParams(empty, true); // nothing to free
    EXPECT_EQ(empty.rgvarg, nullptr);
}

TEST(ArgumentMarshalling, CopyKeepsTypesAndValues)
{
    com::Ptr<TestObject> object(new TestObject);
    VARIANTARG source[8];
    source[0] = VARIANT::I4(-5);
    source[1] = VARIANT::Bstr(QStringLiteral("text"));
    source[2] = VARIANT::Dispatch(object.get());
    source[3] = VARIANT::Bool(true);
    source[4].vt = VT_I8;
    source[4].llVal = 1LL << 40;
    source[5].vt = VT_I2;
    source[5].iVal = -2;
    source[6] = VARIANT::Date(45000.25);
    source[7] = VARIANT::Null();
    DISPID named[2] = {-3, 17};
    const DISPPARAMS in{source, named, 8, 2};

    DISPPARAMS copy;
    CopyDispParams(in, copy);
    ASSERT_EQ(copy.cArgs, 8u);
    ASSERT_EQ(copy.cNamedArgs, 2u);
    ASSERT_NE(copy.rgvarg, source);
    ASSERT_NE(copy.rgdispidNamedArgs, named);
    EXPECT_EQ(copy.rgdispidNamedArgs[0], -3);
    EXPECT_EQ(copy.rgdispidNamedArgs[1], 17);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(copy.rgvarg[i].vt, source[i].vt) << i;
    EXPECT_EQ(copy.rgvarg[0].lVal, -5);
    EXPECT_EQ(copy.rgvarg[1].bstrVal, QStringLiteral("text"));
    EXPECT_EQ(copy.rgvarg[2].pdispVal.get(), static_cast<IDispatch*>(object.get()));
    EXPECT_EQ(copy.rgvarg[3].boolVal, VARIANT_TRUE);
    EXPECT_EQ(copy.rgvarg[4].llVal, 1LL << 40);
    EXPECT_EQ(copy.rgvarg[5].iVal, -2);
    EXPECT_EQ(copy.rgvarg[6].date, 45000.25);

    // Freeing the copy, with or without its texts, leaves the caller's arguments as they were.
    FreeDispParams(copy, false);
    EXPECT_EQ(copy.rgvarg, nullptr);
    EXPECT_EQ(copy.rgdispidNamedArgs, nullptr);
    EXPECT_EQ(copy.cNamedArgs, 0u);
    EXPECT_EQ(source[1].bstrVal, QStringLiteral("text"));
    EXPECT_EQ(RefCount(object.get()), 2);
}

TEST(ArgumentMarshalling, CopyOfByReferenceArgumentsReachesTheCallersVariables)
{
    std::int32_t number = 1;
    std::int16_t shortNumber = 1;
    VARIANT variable = VARIANT::Bstr(QStringLiteral("before"));
    VARIANTARG source[3] = {VARIANT::ByRef(VT_I4, &number), VARIANT::ByRef(VT_VARIANT, &variable),
                            VARIANT::ByRef(VT_I2, &shortNumber)};
    const DISPPARAMS in{source, nullptr, 3, 0};

    DISPPARAMS copy;
    CopyDispParams(in, copy);
    *copy.rgvarg[0].plVal = 42;
    *copy.rgvarg[1].pvarVal = VARIANT::Bstr(QStringLiteral("after"));
    *copy.rgvarg[2].piVal = -7;
    FreeDispParams(copy, false);

    EXPECT_EQ(number, 42);
    EXPECT_EQ(variable.bstrVal, QStringLiteral("after"));
    EXPECT_EQ(shortNumber, -7);
}

TEST(ArgumentMarshalling, CopyReplacesWhatTheDestinationHeld)
{
    com::Ptr<TestObject> object(new TestObject);
    VARIANTARG first[1] = {VARIANT::Dispatch(object.get())};
    VARIANTARG second[2] = {VARIANT::I4(1), VARIANT::I4(2)};
    DISPID named[1] = {5};

    DISPPARAMS copy;
    CopyDispParams(DISPPARAMS{first, named, 1, 1}, copy);
    EXPECT_EQ(RefCount(object.get()), 3);
    CopyDispParams(DISPPARAMS{second, nullptr, 2, 0}, copy);
    EXPECT_EQ(RefCount(object.get()), 2); // the earlier copy's reference went with it
    EXPECT_EQ(copy.cArgs, 2u);
    EXPECT_EQ(copy.cNamedArgs, 0u);
    EXPECT_EQ(copy.rgdispidNamedArgs, nullptr);
    EXPECT_EQ(copy.rgvarg[1].lVal, 2);
    FreeDispParams(copy, false);

    CopyDispParams(DISPPARAMS{}, copy); // an empty block copies to an empty array
    EXPECT_EQ(copy.cArgs, 0u);
    EXPECT_NE(copy.rgvarg, nullptr);
    FreeDispParams(copy, false);
}

TEST(ArgumentMarshalling, BuiltArgumentsRoundTripThroughACopy)
{
    com::Ptr<TestObject> object(new TestObject);
    TQuilAOVariantList params;
    params[0] = MarshalledInt(3);
    params[1] = Text(QStringLiteral("x"));
    params[2].Type = QuilAOType::Dispatch;
    params[2].DispatchValue = object.get();

    DISPPARAMS built;
    BuildDispParams(built, params, true);
    DISPPARAMS copy;
    CopyDispParams(built, copy);
    FreeDispParams(built, true); // the caller's block goes first; the copy keeps its own references

    TQuilAOVariantList back;
    for (std::uint32_t i = 0; i < copy.cArgs; ++i)
        ArgToQuilAOVariant(copy.rgvarg[copy.cArgs - 1 - i], back[i]);
    FreeDispParams(copy, false);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(QuilAOVariantEquals(params[i], back[i])) << i;
}
