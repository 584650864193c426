// Package-defined members of scripting classes run through the external-function executors: the
// member's external source asks the script engine manager for an executor, runs the package
// function and gives the executor back to the pool. Also the cache of internal scripts.

#include "ScriptEngineFixture.h"

#include "scripting/ExtFunctionExecutorPool.h"
#include "scripting/ExternalSource.h"
#include "scripting/InternalScriptPool.h"
#include "scripting/QuilAOProperty.h"
#include "scripting/QuilAOScripting.h"
#include "scripting/QuilEnginesPool.h"
#include "scripting/ScriptExecutorExtPool.h"
#include "scripting/ScriptProxy.h"
#include "tests/scripting/ScriptCall.h"

using namespace enginetest;

namespace {

// A scripting class whose members the tests add.
class TEngineHostFactory : public TQuilAOScriptingFactory {
    ZMR_QUILAO_FACTORY(TEngineHostFactory, TQuilAOScriptingFactory, "EngineHost")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override
    {
        Inherited::RegisterMembers(target, true);
    }
};

class TEngineHost : public TQuilAOScripting {
public:
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TEngineHostFactory::StaticClass();
    }
};

// An external source as the package members' sources run their code: an executor from the
// manager, the arguments, ExecuteExt, and the executor given back whatever happens.
class TPoolSource : public TQuilAOSerializableWrappableObject, public IQuilAOExternalSource {
public:
    void AssignTo(IExternalSource*) override {}
    void Prepare() override {}
    QStringList& GetInterfaceNames() override { return FNames; }
    void Execute(IDispatch* object, std::int32_t level, VARIANT& result, DISPPARAMS& arguments) override
    {
        com::Ptr<IScriptExecutorExtFunction> executor = GlobalScriptEngineManager()->GetExtFunctionExecutor(
            "EngineHost", "Colour", nullptr, 1, level, QString::fromLatin1(Function),
            QString::fromLatin1(Script));
        Serials.push_back(executor->GetSerial());
        executor->SetParamArray(arguments.rgvarg, static_cast<std::int32_t>(arguments.cArgs));
        try {
            executor->ExecuteExt(object, object, result);
        } catch (...) {
            executor->SetParamArray(nullptr, 0);
            GlobalScriptEngineManager()->ReturnExtFunctionExecutor(executor.get());
            throw;
        }
        executor->SetParamArray(nullptr, 0);
        GlobalScriptEngineManager()->ReturnExtFunctionExecutor(executor.get());
    }
    void SetLanguage(const QByteArray&) override {}
    QByteArray GetLanguage() override { return "JScript"; }
    void SetSource(const QByteArray& text) override { Function = text; }
    QByteArray GetFunctionName() override { return Function; }
    void SetScriptName(const QByteArray& name) override { Script = name; }
    QByteArray GetScriptName() override { return Script; }
    std::int32_t GetSerializationKind() override { return 405; }

    QByteArray Function = "GetColour";
    QByteArray Script = "Colours";
    std::vector<std::int32_t> Serials;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IExternalSource, IQuilAOExternalSource>(this, iid)) return p;
        return TQuilAOSerializableWrappableObject::GetInterface(iid);
    }

private:
    QStringList FNames;
};

class ExtFunctionPoolTest : public ScriptEnginesTest {
protected:
    void SetUp() override
    {
        ScriptEnginesTest::SetUp();
        Host = Create<TEngineHost>();
        Source = Create<TPoolSource>();
        // The member is added to the class definition unless it still holds it from an earlier test.
        const GUID colourId = com::Guid("{5C0E7A3B-9D21-4F68-B4E2-1A7C3D5E9F80}");
        com::Ptr<IMemberList> members = Host->GetMemberList();
        if (members->IndexOfId(colourId) < 0) {
            com::Ptr<TQuilAOExtProperty> colour(New<TQuilAOExtProperty>(Host->GetClassDef().get()));
            colour->SetName(QStringLiteral("Colour"));
            colour->SetId(colourId);
            colour->SetDataType(QuilAOType::WideString);
            colour->SetReadOnly(true);
            members->AddMember(colour.get());
        }
        Colour = com::Query<_IQuilAOExtProperty>(members->GetMember(members->IndexOfId(colourId)));
        ASSERT_TRUE(Colour);
        Colour->SetGetterSource(Source.get());
        Scripts->Add(QStringLiteral("Colours"),
                     QStringLiteral("function GetColour() { return 'red from ' + typeof Instance; }"));
    }
    void TearDown() override
    {
        Colour->SetGetterSource(nullptr);
        ScriptEnginesTest::TearDown();
    }

    com::Ptr<TEngineHost> Host;
    com::Ptr<TPoolSource> Source;
    com::Ptr<_IQuilAOExtProperty> Colour;
};

} // namespace

TEST_F(ExtFunctionPoolTest, APackageDefinedGetterRunsItsScriptThroughAPooledExecutor)
{
    IDispatch* host = Host->GetDispatch().get();
    for (int call = 0; call < 2; ++call) {
        const scriptcall::Outcome out = scriptcall::Get(host, QStringLiteral("Colour"));
        ASSERT_EQ(out.Code, S_OK) << out.Info.bstrDescription.toStdString();
        EXPECT_EQ(out.Result.bstrVal, QStringLiteral("red from object"));
    }
    TScriptExecutorExtPool* pool = GlobalScriptExecutorExtPool();
    EXPECT_EQ(pool->FreeCount(), 1);
    EXPECT_EQ(pool->InUseCount(), 0);
    ASSERT_EQ(Source->Serials.size(), 2u);
    EXPECT_EQ(Source->Serials[0], Source->Serials[1]) << "the second call reused the free executor";
    EXPECT_EQ(GlobalEnginesPool()->EngineCount(), 0) << "a free executor holds no engine";
}

TEST_F(ExtFunctionPoolTest, AGetterUsedByARunningScriptRunsOnThatScriptsThread)
{
    com::Ptr<IScriptExecutor> executor = GlobalScriptEngineManager()->CreateExecutor(nullptr, 1);
    com::Query<ISourceScriptExecutor>(executor)->SetSource(
        QStringLiteral("function main() { return Host.Colour + '!'; }"));
    executor->AddNamedItem("Host", static_cast<IDispatch*>(Host->GetDispatch().get()), false);
    executor->Activate();
    VARIANT result;
    executor->Execute(result);
    EXPECT_EQ(result.bstrVal, QStringLiteral("red from object!"));
    EXPECT_EQ(GlobalScriptThreadManager()->ThreadCount(), 1)
        << "the member's engine shared the script's thread";
    executor->Deactivate(true);
}

TEST_F(ExtFunctionPoolTest, AFailingMemberScriptReachesTheCallerAndTheExecutorComesBack)
{
    Scripts->Add(QStringLiteral("Broken"), QStringLiteral("function GetColour() { throw 'no colour'; }"));
    Source->Script = "Broken";
    // The script's error was reported by its engine; the member call ends with the silent abort.
    EXPECT_THROW(scriptcall::Get(Host->GetDispatch().get(), QStringLiteral("Colour")), rtl::EAbort);
    EXPECT_EQ(GlobalScriptExecutorExtPool()->InUseCount(), 0);
    EXPECT_EQ(GlobalScriptExecutorExtPool()->FreeCount(), 1);
}

TEST_F(ExtFunctionPoolTest, TheFreeListKeepsTheTwentyNewestExecutors)
{
    IScriptEngineManager* manager = GlobalScriptEngineManager();
    std::vector<com::Ptr<IScriptExecutorExtFunction>> executors;
    for (int i = 0; i < 21; ++i)
        executors.push_back(manager->GetExtFunctionExecutor("EngineHost", "Member" + QByteArray::number(i),
                                                            nullptr, 1, i, QStringLiteral("GetColour"),
                                                            QStringLiteral("Colours")));
    EXPECT_EQ(executors[3]->GetLevel(), 3);
    TScriptExecutorExtPool* pool = GlobalScriptExecutorExtPool();
    EXPECT_EQ(pool->InUseCount(), 21);
    for (const auto& executor : executors)
        manager->ReturnExtFunctionExecutor(executor.get());
    EXPECT_EQ(pool->FreeCount(), TScriptExecutorExtPool::MaxFree);
    EXPECT_EQ(pool->GetAt(0)->GetMemberName(), QByteArray("Member1")) << "the oldest went first";
    // The same member at another level takes the free executor and gets the new level.
    com::Ptr<IScriptExecutorExtFunction> again = manager->GetExtFunctionExecutor(
        "EngineHost", "MEMBER5", nullptr, 1, 9, QStringLiteral("getcolour"), QStringLiteral("colours"));
    EXPECT_EQ(again.get(), executors[5].get());
    EXPECT_EQ(again->GetLevel(), 9);
    manager->ReturnExtFunctionExecutor(again.get());
    pool->DropScript(executors[5]->GetScriptId());
    EXPECT_EQ(pool->FreeCount(), 0) << "all of them served the same script";
}

TEST(InternalScriptPool, KeepsGeneratedCodeUntilTheScriptChanges)
{
    com::Ptr<TInternalScriptPool> pool(new TInternalScriptPool);
    const GUID id = com::Guid("{7E5C1A20-3B4D-4F6E-8A9B-0C1D2E3F4A5B}");
    QString language = QStringLiteral("unchanged");
    QString code = QStringLiteral("old");
    pool->Get(id, language, code);
    EXPECT_TRUE(code.isEmpty());
    EXPECT_EQ(language, QStringLiteral("unchanged"));
    pool->Add(QStringLiteral("function main() {}"), id, QStringLiteral("JScript"));
    EXPECT_EQ(pool->IndexOf(id), 0);
    pool->Get(id, language, code);
    EXPECT_EQ(code, QStringLiteral("function main() {}"));
    EXPECT_EQ(language, QStringLiteral("JScript"));
    pool->Remove(id);
    EXPECT_EQ(pool->IndexOf(id), -1);
}

TEST_F(ExtFunctionPoolTest, AnInternalScriptIsPreprocessedOnceAndRunInTheLanguageItNames)
{
    static int preprocessed = 0;
    preprocessed = 0;
    ScriptEngineServices().PreprocessInternalScript = [](IPackageScript* script, QString& code,
                                                         QString& language) {
        ++preprocessed;
        code = script->GetText().replace(QStringLiteral("<%VALUE%>"), QStringLiteral("42"));
        language = QStringLiteral("JScript");
    };
    com::Ptr<TTestScript> script =
        Scripts->Add(QStringLiteral("Template"), QStringLiteral("function main() { return <%VALUE%>; }"), 2);
    for (int run = 0; run < 2; ++run) {
        com::Ptr<IScriptExecutor> executor = ScriptExecutor(script, QStringLiteral("main"));
        executor->Activate();
        VARIANT result;
        executor->Execute(result);
        EXPECT_EQ(com::VariantToInt32(result), 42);
    }
    EXPECT_EQ(preprocessed, 1);
    GlobalInternalScriptPool()->Remove(script->GetId());
    com::Ptr<IScriptExecutor> executor = ScriptExecutor(script, QStringLiteral("main"));
    executor->Activate();
    EXPECT_EQ(preprocessed, 2) << "a changed script is preprocessed again";
}

TEST_F(ExtFunctionPoolTest, TheSourcesPoolInterfaceHandsOutTheManagersExecutors)
{
    InstallExtFunctionExecutorPool();
    com::Ptr<IExtFunctionExecutorPool> pool = ExtFunctionExecutorPool();
    ASSERT_TRUE(pool);
    com::Ptr<IExtFunctionExecutor> executor = pool->GetExtFunctionExecutor(
        QStringLiteral("EngineHost"), "Colour", nullptr, true, 0, "GetColour", "Colours");
    ASSERT_TRUE(executor);
    DISPPARAMS none;
    executor->SetParamArray(&none);
    VARIANT result;
    IDispatch* host = Host->GetDispatch().get();
    executor->ExecuteExt(host, host, result);
    EXPECT_EQ(result.bstrVal, QStringLiteral("red from object"));
    pool->ReturnExecutor(executor.get());
    EXPECT_EQ(GlobalScriptExecutorExtPool()->FreeCount(), 1);
    UninstallExtFunctionExecutorPool();
}
