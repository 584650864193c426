// The Oracle 12 generator's whole run over a model of 2,000 tables (30 columns, a primary and an
// alternate key, 3 indexes each), 1,500 foreign keys, 500 sequences that feed columns, 200 views
// built from the columns of two tables, 200 table triggers, 100 procedures and 100 functions, with
// the native steps (0) and with a JScript package member that replaces CreateIndex (1).

#include "physical/PERProcedureIntf.h"
#include "tests/physical/ViewFixture.h"
#include "tests/sqlgen/GeneratorFixture.h"
#include "tests/sqlgen_oracle/OracleFixture.h"

#include "platform/rtl/MainThread.h"
#include "tests/support/SilentUi.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using namespace oratest;

oratest::OracleModel& BenchModel()
{
    static oratest::OracleModel* built = nullptr;
    if (built) return *built;
    RegisterOracleCodeGenerators();
    built = new oratest::OracleModel(QStringLiteral("OR12"));
    oratest::OracleModel& m = *built;
    std::vector<com::Ptr<IQuilBase>> sequences;
    for (int i = 0; i < 500; ++i)
        sequences.push_back(m.Custom(51000, QStringLiteral("SEQ_%1").arg(i)));
    QStringList columns;
    for (int c = 0; c < 30; ++c)
        columns << QStringLiteral("C%1").arg(c);
    std::vector<com::Ptr<IQuilBase>> tables;
    for (int t = 0; t < 2000; ++t) {
        const auto table = m.Table(QStringLiteral("TABLE_%1").arg(t), columns);
        for (int c = 0; c < 30; ++c)
            m.Type(m.Column(table.get(), columns[c]).get(), c % 2 ? QStringLiteral("Date") : QStringLiteral("Integer"));
        com::Query<IPERAttribute>(m.Column(table.get(), QStringLiteral("C0")))->SetNotNull(true);
        m.Key(table.get(), QStringLiteral("PK_%1").arg(t), {"C0"}, true);
        m.Key(table.get(), QStringLiteral("AK_%1").arg(t), {"C2", "C4"}, false);
        for (int i = 0; i < 3; ++i)
            m.Index(table.get(), QStringLiteral("IX_%1_%2").arg(t).arg(i), {columns[5 + i], columns[10 + i]});
        if (t < 500) SetObject(m.Column(table.get(), QStringLiteral("C0")).get(), "Sequence", sequences[t].get());
        tables.push_back(table);
    }
    for (int r = 0; r < 1500; ++r)
        m.Relation(tables[static_cast<size_t>(r)].get(), tables[static_cast<size_t>((r * 7 + 1) % 2000)].get(),
                   QStringLiteral("FK_%1").arg(r));
    for (int v = 0; v < 200; ++v) {
        const auto view = phystest::NewView(m.Model(), QStringLiteral("VIEW_%1").arg(v));
        const auto left = phystest::SelectFrom(m.Model(), view.get(), tables[static_cast<size_t>(v)].get());
        left->SetAlias(QStringLiteral("A"));
        const auto right = phystest::SelectFrom(m.Model(), view.get(), tables[static_cast<size_t>(v + 1000)].get());
        right->SetAlias(QStringLiteral("B"));
        for (int c = 0; c < 5; ++c) {
            phystest::AddViewColumn(view.get(), left.get(), m.Column(tables[static_cast<size_t>(v)].get(), columns[c]).get());
            phystest::AddViewColumn(view.get(), right.get(),
                                    m.Column(tables[static_cast<size_t>(v + 1000)].get(), columns[c + 5]).get(),
                                    QStringLiteral("B_C%1").arg(c));
        }
        view->SetWhereText(QStringLiteral("\"A\".\"C0\" = \"B\".\"C0\""));
    }
    for (int t = 0; t < 200; ++t) {
        const auto trigger = tables[static_cast<size_t>(t)]->CreateNewObject(PERObjectType::TriggerEntity,
                                                                             QStringLiteral("TRG_%1").arg(t));
        Set(trigger.get(), "Fire", QStringLiteral("BEFORE"));
        SetFlag(trigger.get(), "EventInsert", true);
        SetFlag(trigger.get(), "EachRow", true);
        SetFlag(trigger.get(), "IsEnable", true);
        com::Query<IPERTrigger>(trigger)->SetSQL(QStringLiteral("BEGIN\r\n  :new.\"C1\" := SYSDATE;\r\nEND;"));
    }
    for (int r = 0; r < 100; ++r) {
        const auto procedure = m->CreateNewObject(PERObjectType::Procedure, QStringLiteral("PROC_%1").arg(r));
        Set(procedure.get(), "ArgumentList", QStringLiteral("P_ID IN NUMBER"));
        com::Query<IPERStoredProcedure>(procedure)->SetSQL(
            QStringLiteral("AS\r\nBEGIN\r\n  DELETE FROM \"TABLE_%1\" WHERE \"C0\" = P_ID;\r\nEND;").arg(r));
        const auto function = m->CreateNewObject(PERObjectType::Function, QStringLiteral("FUNC_%1").arg(r));
        Set(function.get(), "ArgumentList", QStringLiteral("P_ID IN NUMBER"));
        Set(function.get(), "ArgumentReturnList", QStringLiteral("NUMBER"));
        com::Query<IPERFunction>(function)->SetSQL(QStringLiteral("AS\r\nBEGIN\r\n  RETURN P_ID + %1;\r\nEND;").arg(r));
    }
    m.SelectAll();
    return m;
}

void BM_Oracle12Script(benchmark::State& state)
{
    oratest::OracleModel& m = BenchModel();
    static bool scripted = false;
    if (state.range(0) == 1 && !scripted) {
        sqlgentest::StartScriptServices();
        sqlgentest::AddPackageFunction(*m.Generator(), QStringLiteral("CreateIndex"),
                                       {{"Index", QuilAOType::Dispatch}},
                                       QStringLiteral("function Method(Index) {\n"
                                                      "  return 'CREATE INDEX ' + Index.Name + ' ON x (y)';\n}\n"));
        scripted = true;
    }
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("script.sql"));
    for (auto _ : state)
        m.Generator()->GenerateToFile(file);
    state.counters["ScriptMB"] = static_cast<double>(QFileInfo(file).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_Oracle12Script)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    rtl::SetMainThread();
    auto ui = rtl::SetUiPort(std::make_unique<testsupport::SilentUi>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
