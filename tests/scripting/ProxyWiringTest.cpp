// "ParentScript", "VT" and other package scripts by name, reached from JScript run by the real
// executors and engines, with the package manager's script lists played by test doubles.

#include "ScriptEngineFixture.h"

#include "platform/rtl/Exception.h"
#include "scripting/QuilEnginesPool.h"
#include "scripting/ScriptExecutor.h"
#include "scripting/ScriptProxyWiring.h"

using namespace enginetest;

namespace {

// Three versions of the script "Shape", oldest first (the newest derives from the others); the
// middle one lacks "area", and only the oldest has "onlyOld".
class ProxyWiringTest : public ScriptEnginesTest {
protected:
    void SetUp() override
    {
        ScriptEnginesTest::SetUp();
        InstallScriptProxyWiring();
        V1 = Scripts->Add(QStringLiteral("Shape"),
                          QStringLiteral("function area() { return 'v1'; }\n"
                                         "function onlyOld() { return 'only-v1'; }\n"
                                         "function add(a, b) { return a + b; }\n"
                                         "function first() { return ParentScript.area(); }\n"
                                         "function virt() { return VT.area(); }\n"));
        V2 = Scripts->Add(QStringLiteral("Shape"), QStringLiteral("function helper() { return 'v2'; }\n"));
        V3 = Scripts->Add(QStringLiteral("Shape"),
                          QStringLiteral("function area() { return 'v3>' + ParentScript.area(); }\n"
                                         "function main() { return area(); }\n"));
    }

    void TearDown() override
    {
        UninstallScriptProxyWiring();
        ScriptEnginesTest::TearDown();
    }

    // Runs the function of the script (by id) and deactivates the executor.
    QString Run(const com::Ptr<TTestScript>& script, const QString& function)
    {
        com::Ptr<IScriptExecutor> executor = ScriptExecutor(script, function);
        com::Query<IScriptScriptExecutor>(executor)->SetScriptId(script->GetId());
        VARIANT result;
        try {
            executor->Activate();
            executor->Execute(result);
        } catch (...) {
            executor->Deactivate(true);
            throw;
        }
        executor->Deactivate(true);
        return result.vt == VT_BSTR ? result.bstrVal : QString::number(com::VariantToInt32(result));
    }

    com::Ptr<TTestScript> V1, V2, V3;
};

TEST_F(ProxyWiringTest, ParentScriptRunsTheNearestOlderVersionThatDefinesTheFunction)
{
    EXPECT_EQ(Run(V3, QStringLiteral("main")), QStringLiteral("v3>v1"));
    EXPECT_EQ(GlobalEnginesPool()->EngineCount(), 0) << "the engines the proxies opened were given back";
}

TEST_F(ProxyWiringTest, ParentScriptInTheFirstVersionIsAnUnknownName)
{
    EXPECT_THROW(Run(V1, QStringLiteral("first")), rtl::EAbort);
    EXPECT_EQ(GlobalEnginesPool()->EngineCount(), 0);
}

TEST_F(ProxyWiringTest, VTFromTheBaseVersionRunsTheMostDerivedVersion)
{
    EXPECT_EQ(Run(V1, QStringLiteral("virt")), QStringLiteral("v3>v1"));
}

TEST_F(ProxyWiringTest, AScriptNamedByAScriptRunsItsLatestVersionThatDefinesTheFunction)
{
    com::Ptr<TTestScript> client = Scripts->Add(
        QStringLiteral("Client"),
        QStringLiteral(
            "function main() { return Shape.area() + '|' + Shape.onlyOld() + '|' + Shape.add(2, 3); }"));
    EXPECT_EQ(Run(client, QStringLiteral("main")), QStringLiteral("v3>v1|only-v1|5"));
    EXPECT_EQ(GlobalEnginesPool()->EngineCount(), 0);
}

TEST_F(ProxyWiringTest, AnErrorInsideTheOtherScriptShowsBothScriptsOnTheCallStack)
{
    Scripts->Add(QStringLiteral("Faulty"),
                 QStringLiteral("function boom() { throw new Error('deep failure'); }"));
    com::Ptr<TTestScript> client =
        Scripts->Add(QStringLiteral("Caller"), QStringLiteral("function main() { return Faulty.boom(); }"));
    EXPECT_THROW(Run(client, QStringLiteral("main")), rtl::EAbort);
    const QString log = LogTexts().join(QLatin1Char('\n'));
    EXPECT_TRUE(log.contains(QStringLiteral("deep failure"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("\"Caller\" from package"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("\"Faulty\" from package"))) << log.toStdString();
}

TEST_F(ProxyWiringTest, WithoutTheWiringTheNamesAreUnknown)
{
    UninstallScriptProxyWiring();
    EXPECT_THROW(Run(V3, QStringLiteral("main")), rtl::EAbort);
}

TEST_F(ProxyWiringTest, ASourceExecutorHasNoParentScript)
{
    com::Ptr<IScriptExecutor> executor = GlobalScriptEngineManager()->CreateExecutor(nullptr, 1);
    com::Query<ISourceScriptExecutor>(executor)->SetSource(
        QStringLiteral("function main() { return typeof ParentScript; }"));
    executor->SetFunction(QStringLiteral("main"));
    ASSERT_TRUE(executor->Activate());
    VARIANT result;
    executor->Execute(result);
    executor->Deactivate(true);
    EXPECT_EQ(result.bstrVal, QStringLiteral("undefined"));
}

} // namespace

namespace {

TEST_F(ProxyWiringTest, AVersionThatDoesNotParseIsNamedInTheLogAndPassedOver)
{
    com::Ptr<TTestScript> broken = Scripts->Add(QStringLiteral("Shape"), QStringLiteral("function area( {"));
    com::Ptr<TTestScript> newest = Scripts->Add(
        QStringLiteral("Shape"), QStringLiteral("function main() { return ParentScript.area(); }"));
    EXPECT_EQ(Run(newest, QStringLiteral("main")), QStringLiteral("v3>v1"));
    const QString log = LogTexts().join(QLatin1Char('\n'));
    EXPECT_TRUE(log.contains(QStringLiteral("Error during parse script Shape, so as to find ParentScript")))
        << log.toStdString();
    EXPECT_EQ(GlobalEnginesPool()->EngineCount(), 0);
}

} // namespace
