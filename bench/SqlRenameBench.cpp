// The rename engine's scan over a model of 2,000 tables and 2,000 views of 5 KB of SQL each in which
// 200 renamed tables occur; and the lexer alone on one such text, with position look-ups on its kept
// prefix sums.

#include "physical/PERIntf.h"
#include "scripting/QuilAOFactory.h"
#include "sqlgen/rename/SQLRenamer.h"
#include "tests/physical/TableFixture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

// A view-like SELECT of about 5 KB over the tables of the numbers.
QString ViewText(int seed)
{
    QString text = QStringLiteral("CREATE VIEW \"V%1\" AS\r\nSELECT ").arg(seed);
    int n = 0;
    while (text.size() < 5000) {
        const int table = (seed * 31 + n * 17) % 2000;
        text += QStringLiteral("T%1.C%2 AS \"A%3\", /* note %3 */ 'lit T%1' || T%1.NAME, ")
                    .arg(table)
                    .arg(n % 30)
                    .arg(n);
        ++n;
    }
    text +=
        QStringLiteral("1\r\nFROM T%1 JOIN T%2 ON T%1.ID = T%2.ID;").arg(seed % 2000).arg((seed + 1) % 2000);
    return text;
}

struct TRenameModel {
    com::Ptr<TPERModel> Model;
};

TRenameModel& RenameModel()
{
    static TRenameModel* built = nullptr;
    if (built) return *built;
    built = new TRenameModel;
    phystest::Platform();
    const auto created = NewPERModel(nullptr, QByteArray(), nullptr);
    built->Model = phystest::AsPERModel(created.get());
    built->Model->NewId();
    built->Model->InitNewObject();
    built->Model->SetModelDef(static_cast<IModelDef*>(phystest::Platform().Definition));
    TPERModel* model = built->Model.get();
    std::vector<com::Ptr<IQuilBase>> tables;
    for (int i = 0; i < 2000; ++i) {
        tables.push_back(
            phystest::AsBase(model)->CreateNewObject(PERObjectType::Entity, QStringLiteral("T%1").arg(i)));
        const auto view =
            phystest::AsBase(model)->CreateNewObject(PERObjectType::View, QStringLiteral("V%1").arg(i));
        auto* scripting = dynamic_cast<TQuilAO*>(view->AsObject());
        scripting->SetPropertyValueByName(QStringLiteral("SelectInViewsAsText"), QuilAOBooleanValue(true));
        scripting->SetPropertyValueByName(QStringLiteral("SQL"), QuilAOWideStringValue(ViewText(i)));
    }
    for (int i = 0; i < 2000; i += 10)
        tables[static_cast<std::size_t>(i)]->SetName(QStringLiteral("Renamed%1").arg(i));
    return *built;
}

void BM_RenameScan(benchmark::State& state)
{
    TRenameModel& bench = RenameModel();
    std::size_t found = 0;
    for (auto _ : state) {
        com::Ptr<TSQLRenamer> renamer(new TSQLRenamer(bench.Model.get()));
        renamer->LoadItems();
        found = renamer->GetClientProperties().size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["properties"] = static_cast<double>(found);
}
BENCHMARK(BM_RenameScan)->Unit(benchmark::kMillisecond);

void BM_LexOneView(benchmark::State& state)
{
    const QString text = ViewText(7);
    for (auto _ : state) {
        com::Ptr<TSQLLexParser> lexer(new TSQLLexParser());
        lexer->SetText(text);
        lexer->Parse();
        benchmark::DoNotOptimize(lexer->GetTokens().size());
        lexer->Clear();
    }
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_LexOneView)->Unit(benchmark::kMicrosecond);

// Every position of a parsed view looked up once (the window's cursor moves).
void BM_FindEveryPosition(benchmark::State& state)
{
    const QString text = ViewText(7);
    com::Ptr<TSQLLexParser> lexer(new TSQLLexParser());
    lexer->SetText(text);
    lexer->Parse();
    for (auto _ : state)
        for (int p = 1; p <= text.size(); p += 7)
            benchmark::DoNotOptimize(lexer->FindTokenAt(p));
    state.SetItemsProcessed(state.iterations() * (text.size() / 7));
    lexer->Clear();
}
BENCHMARK(BM_FindEveryPosition)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
