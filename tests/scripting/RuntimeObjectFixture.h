#pragma once
// Runs JScript on the real engine with the real "System" object, as package scripts see it.

#include "ScriptEngineFixture.h"

#include "scripting/ScriptExecutor.h"
#include "scripting/runtime/QuilAOSystem.h"

namespace enginetest {

class RuntimeObjectTest : public ScriptEnginesTest {
protected:
    void SetUp() override
    {
        ScriptEnginesTest::SetUp();
        ScriptEngineServices().CreateSystemObject = &CreateQuilAOSystem;
    }
    void TearDown() override
    {
        ScriptEngineServices().CreateSystemObject = nullptr;
        ScriptEnginesTest::TearDown();
    }

    // The body of main(); what it returns as text, or "error: " and the message of what it raised.
    QString Run(const QString& body)
    {
        const com::Ptr<TTestScript> script = Scripts->Add(
            QStringLiteral("Runtime%1").arg(++FRuns),
            QStringLiteral("function main() { try {\n%1\n} catch (e) { return 'error: ' + e.message; } }")
                .arg(body));
        const com::Ptr<IScriptExecutor> executor = ScriptExecutor(script, QStringLiteral("main"));
        if (!executor->Activate()) return QStringLiteral("not activated");
        VARIANT result;
        executor->Execute(result);
        executor->Deactivate(true);
        return result.vt == VT_BSTR ? result.bstrVal : QStringLiteral("(no text)");
    }

private:
    int FRuns = 0;
};

} // namespace enginetest
