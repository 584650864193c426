// Package members in JScript take over steps by name: every caller of the step gets the script's
// text, and a script that replaces a whole statement can still ask for the native clause.

#include "tests/sqlgen_oracle/OracleFixture.h"

#include "physical/PERMembers.h"
#include "platform/com/Guid.h"
#include "platform/rtl/UiPort.h"
#include "physical/PERProcedureIntf.h"
#include "tests/physical/ViewFixture.h"
#include "tests/sqlgen/GeneratorFixture.h"

using namespace oratest;

namespace {

// A class of its own, so the package members reach no other test.
class TScriptedOracleGeneratorFactory : public TPERCodeGeneratorOR12Factory {
    ZMR_QUILAO_FACTORY(TScriptedOracleGeneratorFactory, TPERCodeGeneratorOR12Factory, "ScriptedOracleGenerator")
};

class TScriptedOracleGenerator : public TPERCodeGeneratorOR12 {
public:
    using TPERCodeGeneratorOR12::TPERCodeGeneratorOR12;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TScriptedOracleGeneratorFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TScriptedOracleGenerator); }
    QString GetDefaultClassName() override { return TPERCodeGeneratorExt::GetDefaultClassName(); }
};

class OraclePackageStepTest : public OracleTest {
protected:
    void SetUp() override
    {
        OracleTest::SetUp();
        GUID id;
        com::TryParseGuid(QStringLiteral("{97A2FA8C-9665-4119-9B2D-DB2530CEBB08}"), id);
        RegisterCodeGeneratorClass(id, &BaseClassOf<TScriptedOracleGenerator>());
        FUi = rtl::SetUiPort(std::make_unique<rtl::ScriptedUiPort>());
        sqlgentest::StartScriptServices();
    }
    void TearDown() override
    {
        sqlgentest::StopScriptServices();
        rtl::SetUiPort(std::move(FUi));
        RegisterOracleCodeGenerators();
        OracleTest::TearDown();
    }

private:
    std::unique_ptr<rtl::UiPort> FUi;
};

TEST_F(OraclePackageStepTest, AScriptedCreateIndexReplacesEveryIndexStatement)
{
    OracleModel m(QStringLiteral("OR12"));
    ASSERT_TRUE(dynamic_cast<TScriptedOracleGenerator*>(m.Generator()));
    const auto table = m.Table(QStringLiteral("T"), {"A", "B"});
    m.Key(table.get(), QStringLiteral("PK_T"), {"A"}, true);
    m.Index(table.get(), QStringLiteral("IX_B"), {"B"});
    m.SelectAll(QStringLiteral("Create"));
    sqlgentest::AddPackageFunction(*m.Generator(), QStringLiteral("CreateIndex"), {{"Index", QuilAOType::Dispatch}},
                                   QStringLiteral("function Method(Index) {\n"
                                                  "  return 'CREATE INDEX scripted_' + Index.Name + ' ON t (b)';\n}\n"));
    sqlgentest::AddPackageFunction(*m.Generator(), QStringLiteral("CreatePrimaryKey"), {{"Key", QuilAOType::Dispatch}},
                                   QStringLiteral("function Method(Key) {\n"
                                                  "  return 'ALTER TABLE t ADD /* scripted */ PRIMARY KEY (' + Key.Name + ')';\n}\n"));
    for (int position : {0, 1}) {
        SCOPED_TRACE(position);
        m.Generator()->GetOrderSettings()->AddItem(2012, QStringLiteral("Indexes"), position);
        const QString script = m.Generate();
        EXPECT_EQ(script.count(QStringLiteral("CREATE INDEX scripted_IX_B ON t (b)\r\n/")), 1) << script.toStdString();
        EXPECT_FALSE(script.contains(QStringLiteral("CREATE INDEX \"IX_B\"")));
        // The section the index went to.
        EXPECT_EQ(script.contains(QStringLiteral("-- Create indexes for tables section")), position == 1);
        EXPECT_TRUE(script.contains(QStringLiteral("ALTER TABLE t ADD /* scripted */ PRIMARY KEY (PK_T)\r\n/")))
            << script.toStdString();
    }
    // The native clause stays reachable to whoever replaced the whole statement.
    TQuilAOVariantList params;
    params[0] = permembers::DispatchOf(com::Query<IQuilBase>(com::Query<IPEREntity>(table)->GetPK()));
    EXPECT_EQ(m.Generator()->Step("CreatePrimaryKey_core", params).toStdString(),
              "CONSTRAINT \"PK_T\" PRIMARY KEY (\"A\")");
}

TEST_F(OraclePackageStepTest, ScriptedViewAndViewTriggerStepsReplaceTheirStatementsWhereverTheyGo)
{
    OracleModel m(QStringLiteral("OR12"));
    const auto view = com::Query<IQuilBase>(phystest::NewView(m.Model(), QStringLiteral("V")));
    const auto trigger = view->CreateNewObject(PERObjectType::TriggerView, QStringLiteral("T_V"));
    com::Query<IPERTrigger>(trigger)->SetSQL(QStringLiteral("BEGIN NULL; END;"));
    m.SelectAll(QStringLiteral("Create"));
    sqlgentest::AddPackageFunction(*m.Generator(), QStringLiteral("CreateView"),
                                   {{"View", QuilAOType::Dispatch}, {"Flag", QuilAOType::Integer}},
                                   QStringLiteral("function Method(View, Flag) {\n"
                                                  "  return 'CREATE VIEW scripted_' + View.Name + ' AS SELECT 1 FROM DUAL\\r\\n/';\n}\n"));
    sqlgentest::AddPackageFunction(*m.Generator(), QStringLiteral("CreateTriggerView"),
                                   {{"Trigger", QuilAOType::Dispatch}, {"Flag", QuilAOType::Integer}},
                                   QStringLiteral("function Method(Trigger, Flag) {\n"
                                                  "  return 'CREATE TRIGGER scripted_' + Trigger.Name;\n}\n"));
    for (int position : {0, 1}) {
        SCOPED_TRACE(position);
        m.Generator()->GetOrderSettings()->AddItem(2032, QStringLiteral("View Triggers"), position);
        const QString script = m.Generate();
        EXPECT_EQ(script.count(QStringLiteral("CREATE VIEW scripted_V AS SELECT 1 FROM DUAL\r\n/")), 1)
            << script.toStdString();
        EXPECT_EQ(script.count(QStringLiteral("CREATE TRIGGER scripted_T_V\r\n/")), 1) << script.toStdString();
        EXPECT_EQ(script.contains(QStringLiteral("-- Create triggers for views section")), position == 1);
    }
}

} // namespace
