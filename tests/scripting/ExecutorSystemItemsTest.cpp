// The named items that the system object ("System") brings along reach every script after
// "System" itself.

#include "ScriptEngineFixture.h"

#include "scripting/ScriptExecutor.h"

using namespace enginetest;

namespace {

// A system object offering the named item "Extra" (global: its members are global names).
class TTestSystem : public com::Object<IDispatch, IQuilAOSystem> {
public:
    std::int32_t GetNamedItemCount() override { return 2; }
    void GetNamedItem(std::int32_t index, QString& name, com::Ptr<IUnknown>& item, bool& global) override
    {
        name = index == 0 ? QStringLiteral("Extra") : QString();
        item = com::Ptr<IUnknown>(static_cast<IDispatch*>(Extra.get()));
        global = true;
    }
    HRESULT GetIDsOfNames(const IID&, const QString*, std::uint32_t, LCID, DISPID* ids) override
    {
        ids[0] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID, const IID&, LCID, std::uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                   std::uint32_t*) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }

    com::Ptr<TTestItem> Extra{new TTestItem};
};

TTestSystem* g_system = nullptr;

class ExecutorSystemItemsTest : public ScriptEnginesTest {};

TEST_F(ExecutorSystemItemsTest, TheSystemObjectsNamedItemsAreNamesOfTheScript)
{
    com::Ptr<TTestSystem> system(new TTestSystem);
    g_system = system.get();
    ScriptEngineServices().CreateSystemObject = [] {
        return com::Ptr<IDispatch>(static_cast<IDispatch*>(g_system));
    };
    com::Ptr<TTestScript> script = Scripts->Add(
        QStringLiteral("UsesSystem"),
        QStringLiteral("function main() { Extra.Write('named'); Write('global'); return typeof System; }"));
    com::Ptr<IScriptExecutor> executor = ScriptExecutor(script, QStringLiteral("main"));
    ASSERT_TRUE(executor->Activate());
    VARIANT result;
    executor->Execute(result);
    executor->Deactivate(true);
    g_system = nullptr;
    EXPECT_EQ(result.bstrVal, QStringLiteral("object"));
    EXPECT_EQ(system->Extra->Written(), (QStringList{QStringLiteral("named"), QStringLiteral("global")}));
}

} // namespace
