// JScript's `new Enumerator(collection)` over host collections: the collection's DISPID_NEWENUM
// enumerator walked with atEnd(), moveNext(), item() and moveFirst().

#include "platform/activescript/ActiveScript.h"
#include "platform/activescript/ScriptEngineFactory.h"
#include "platform/com/EnumVariant.h"
#include "platform/com/Object.h"
#include "platform/com/Variant.h"
#include "tests/support/JScriptHost.h"
#include "tests/support/ScriptHostCalls.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using testsupport::VariantText;

// Hands out the values from the position on.
class TestEnum final : public com::Object<IEnumVARIANT> {
public:
    explicit TestEnum(std::vector<VARIANT> values) : FValues(std::move(values)) {}
    HRESULT Next(std::uint32_t count, VARIANT* values, std::uint32_t* fetched) override
    {
        std::uint32_t done = 0;
        while (done < count && FPosition < FValues.size())
            values[done++] = FValues[FPosition++];
        if (fetched) *fetched = done;
        return done == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(std::uint32_t count) override
    {
        FPosition = std::min(FValues.size(), FPosition + count);
        return S_OK;
    }
    HRESULT Reset() override
    {
        FPosition = 0;
        ++Resets;
        return S_OK;
    }
    HRESULT Clone(com::Ptr<IEnumVARIANT>& enumerator) override
    {
        enumerator = com::Ptr<IEnumVARIANT>(new TestEnum(FValues));
        return S_OK;
    }
    int Resets = 0;

private:
    std::vector<VARIANT> FValues;
    std::size_t FPosition = 0;
};

// A collection: DISPID_NEWENUM answers a new enumerator over its values (as VT_UNKNOWN), unless it
// is told to refuse; "Plain" is a member of an object that is no collection.
class TestCollection final : public com::Object<IDispatch> {
public:
    std::vector<VARIANT> Values;
    bool Refuse = false;
    int Enumerations = 0;

    HRESULT GetIDsOfNames(const IID&, const QString* names, std::uint32_t, LCID, DISPID* ids) override
    {
        ids[0] = names[0] == QLatin1String("Plain") ? 1 : DISPID_UNKNOWN;
        return ids[0] == 1 ? S_OK : DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID id, const IID&, LCID, std::uint16_t, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                   std::uint32_t*) override
    {
        if (id == 1) {
            if (result) *result = VARIANT::I4(1);
            return S_OK;
        }
        if (id != DISPID_NEWENUM || Refuse) return DISP_E_MEMBERNOTFOUND;
        ++Enumerations;
        if (result) {
            result->Clear();
            result->vt = VT_UNKNOWN;
            result->punkVal = com::Ptr<IUnknown>(static_cast<IEnumVARIANT*>(new TestEnum(Values)));
        }
        return S_OK;
    }
};

class EnumeratorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Things->Values = {VARIANT::I4(1), VARIANT::Bstr(QStringLiteral("two")), VARIANT::R8(3.5)};
    }

    // The text the expression's function answers; "<error>" when the call failed.
    QString Eval(const QString& body)
    {
        if (Failed(FEngine.Parse(QStringLiteral("function probe() { %1 }").arg(body))))
            return QStringLiteral("<parse>");
        VARIANT result;
        if (Failed(FEngine.Call(QStringLiteral("probe"), {}, &result))) return QStringLiteral("<error>");
        return VariantText(result);
    }

    com::Ptr<TestCollection> Things{new TestCollection};
    jscripthost::Engine FEngine{
        {{QStringLiteral("Things"), com::Ptr<IUnknown>(static_cast<IDispatch*>(Things.get()))}}};
};

TEST_F(EnumeratorTest, WalksTheCollectionInOrderAndStartsOverWithMoveFirst)
{
    EXPECT_EQ(
        Eval(QStringLiteral("var seen = [];\n"
                            "var e = new Enumerator(Things);\n"
                            "for (; !e.atEnd(); e.moveNext()) seen.push(typeof e.item() + ':' + e.item());\n"
                            "var after = e.item();\n"
                            "e.moveFirst();\n"
                            "return seen.join(',') + '|' + (after === undefined) + '|' + e.item();")),
        QStringLiteral("number:1,string:two,number:3.5|true|1"));
    EXPECT_EQ(Things->Enumerations, 1) << "the collection's enumerator is asked for once";
}

TEST_F(EnumeratorTest, AnEmptyCollectionAndNoArgumentAreAtTheEndAtOnce)
{
    Things->Values.clear();
    EXPECT_EQ(Eval(QStringLiteral("var a = new Enumerator(Things), b = new Enumerator();\n"
                                  "b.moveNext();\n"
                                  "return a.atEnd() + ',' + b.atEnd() + ',' + (a.item() === undefined);")),
              QStringLiteral("true,true,true"));
}

TEST_F(EnumeratorTest, SomethingThatIsNoCollectionIsAnErrorTheScriptCanCatch)
{
    Things->Refuse = true;
    EXPECT_EQ(Eval(QStringLiteral("var texts = [];\n"
                                  "var values = [Things, 5, 'text', {}];\n"
                                  "for (var i = 0; i < values.length; ++i) {\n"
                                  "    try { new Enumerator(values[i]); texts.push('made'); }\n"
                                  "    catch (e) { texts.push(e.message + ':' + (e.number & 0xFFFF)); }\n"
                                  "}\n"
                                  "return texts.join(',');")),
              QStringLiteral("Object not a collection:451,Object not a collection:451,"
                             "Object not a collection:451,Object not a collection:451"));
}

TEST_F(EnumeratorTest, MoveFirstRestartsAfterAWalkToTheEnd)
{
    EXPECT_EQ(Eval(QStringLiteral("var e = new Enumerator(Things);\n"
                                  "var n = 0; while (!e.atEnd()) { ++n; e.moveNext(); }\n"
                                  "e.moveFirst(); e.moveNext();\n"
                                  "return n + ':' + e.item();")),
              QStringLiteral("3:two"));
}

} // namespace
