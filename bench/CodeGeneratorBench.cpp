// The generator's order and decisions over a large physical model, and calls of a script-overridable
// Code member with and without a package member. The model: 2,000 tables and 3,000 relationships
// between them, 500 views (each over two tables that share a column name) and 300 procedures.

#include "tests/physical/TableFixture.h"
#include "tests/physical/ViewFixture.h"
#include "tests/sqlgen/GeneratorFixture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

using namespace sqlgentest;

struct TBenchModel {
    com::Ptr<TPERModel> Model;
    TPERCodeGenerator* Generator = nullptr;
    std::vector<GUID> Ids;
    std::vector<com::Ptr<IPERView>> Views;
};

TBenchModel& BenchModel()
{
    static TBenchModel* built = nullptr;
    if (built) return *built;
    built = new TBenchModel;
    phystest::Platform();
    RegisterCodeGeneratorClass(phystest::kTestPlatformId, &BaseClassOf<TScriptedCodeGenerator>());
    const auto created = NewPERModel(nullptr, QByteArray(), nullptr);
    built->Model = phystest::AsPERModel(created.get());
    built->Model->NewId();
    built->Model->InitNewObject();
    built->Model->SetModelDef(static_cast<IModelDef*>(phystest::Platform().Definition));
    TPERModel* model = built->Model.get();
    std::vector<com::Ptr<IPEREntity>> tables;
    for (int i = 0; i < 2000; ++i)
        tables.push_back(phystest::NewTable(model, QStringLiteral("T%1").arg(i), {QStringLiteral("ID")}));
    for (int i = 0; i < 500; ++i) {
        const auto view = phystest::NewView(model, QStringLiteral("V%1").arg(i));
        const auto left = tables[static_cast<size_t>(i)];
        const auto right = tables[static_cast<size_t>(i + 1000)];
        const auto fromLeft = phystest::SelectFrom(model, view.get(), left.get());
        phystest::SelectFrom(model, view.get(), right.get());
        phystest::AddViewColumn(view.get(), fromLeft.get(),
                                phystest::Column(left.get(), QStringLiteral("ID")).get());
        built->Views.push_back(view);
    }
    for (int i = 0; i < 300; ++i)
        phystest::AsBase(model)->CreateNewObject(PERObjectType::Procedure, QStringLiteral("P%1").arg(i));
    for (int i = 0; i < 3000; ++i)
        phystest::Relate(model, tables[static_cast<size_t>(i % 2000)].get(),
                         tables[static_cast<size_t>((i * 7 + 1) % 2000)].get(), false);
    built->Generator = dynamic_cast<TPERCodeGenerator*>(model->GetDefaultCodeGenerator()->AsObject());
    const auto all = model->GetAllObjects();
    for (int i = 0; i < all->GetCount(); ++i)
        built->Ids.push_back(all->Get(i)->GetId());
    return *built;
}

void BM_CreateGlobalOrderList(benchmark::State& state)
{
    TBenchModel& bench = BenchModel();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.Generator->CreateGlobalOrderList());
}
BENCHMARK(BM_CreateGlobalOrderList)->Unit(benchmark::kMillisecond);

// The SELECT of every view; each finds its column's name in the other source and qualifies it.
void BM_BuildViewSelect(benchmark::State& state)
{
    TBenchModel& bench = BenchModel();
    auto* generator = dynamic_cast<TPERCodeGeneratorExt*>(bench.Generator);
    for (auto _ : state)
        for (const auto& view : bench.Views)
            benchmark::DoNotOptimize(generator->BuildViewSelect(view.get()));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(bench.Views.size()));
}
BENCHMARK(BM_BuildViewSelect)->Unit(benchmark::kMillisecond);

// Every object of the model, by its own settings (0) or by the selection (1).
void BM_IsGenerated(benchmark::State& state)
{
    TBenchModel& bench = BenchModel();
    bench.Generator->GenerateFromModel = state.range(0) == 0;
    for (auto _ : state)
        for (const GUID& id : bench.Ids)
            benchmark::DoNotOptimize(bench.Generator->IsGenerated(id));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(bench.Ids.size()));
    bench.Generator->GenerateFromModel = true;
}
BENCHMARK(BM_IsGenerated)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// CodeEntity called by name: the native member (0), then with a JScript package member (1).
void BM_CodeEntityCall(benchmark::State& state)
{
    TBenchModel& bench = BenchModel();
    static bool scripted = false;
    if (state.range(0) == 1 && !scripted) {
        StartScriptServices();
        AddPackageFunction(*bench.Generator, QStringLiteral("CodeEntity"),
                           {{"GeneratedObj", QuilAOType::Dispatch}, {"Flag", QuilAOType::Integer}},
                           QStringLiteral("function Method(GeneratedObj, Flag) { return 'x' + Flag; }\n"));
        scripted = true;
    }
    const auto table = com::Query<IQuilBase>(bench.Model->GetEntities()->Get(0));
    TQuilAOVariantList params;
    params[0] = QuilAODispatchValueOf(table);
    params[1] = QuilAOIntegerValue(2);
    QuilAOVariant text;
    for (auto _ : state) {
        bench.Generator->CallFunction(QStringLiteral("CodeEntity"), params, text);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CodeEntityCall)->Arg(0)->Arg(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
