// What building, saving and loading a large physical model costs: 2,000 tables of 10 columns,
// every other table with a two-column primary key, the others with a one-column key, and 2,000
// non-identifying relationships between tables picked at random (a fixed seed), each migrating its
// parent's key; then 1,000,000 reads of Name, FullName and DataTypeParam1 by name, and one run of
// the model's consistency self-tests. Reports the
// file size and the peak resident memory of the process.

#include "model/ModelBaseServices.h"
#include "model/persistence/FormatterModelXML.h"
#include "model/persistence/ModelFileServices.h"
#include "physical/PERAttribute.h"
#include "physical/PERDatabaseDef.h"
#include "physical/PEREntity.h"
#include "physical/PERKeyConstraint.h"
#include "physical/PERModel.h"

#include "core/ObjectManager.h"
#include "core/QuilLog.h"
#include "model/QuilTestCase.h"
#include "core/QuilException.h"
#include "scripting/BaseTemplateManager.h"
#include "scripting/QuilAOListProxy.h"
#include "scripting/QuilAOManager.h"

#include "platform/rtl/MainThread.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <random>

#include <sys/resource.h>

namespace {

constexpr int kTables = 2000;
constexpr int kColumns = 10;
constexpr int kRelations = 2000;

// A bare database definition the models are made on and found by when loaded.
com::Ptr<TPERDatabaseDef> g_definition;

double PeakResidentMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void ReleaseModel(IQuilBase* model)
{
    if (const auto internal = com::Query<_IQuilBaseInternal>(model)) internal->ReleaseTree();
}

com::Ptr<IQuilBase> BuildModel(int& columns, int& foreignKeys)
{
    const auto model = NewPERModel(nullptr, QByteArray(), g_definition.get());
    model->NewId();
    model->InitNewObject();
    model->SetName(QStringLiteral("Bench"));
    std::vector<com::Ptr<IPEREntity>> tables;
    tables.reserve(kTables);
    for (int t = 0; t < kTables; ++t) {
        const auto table = com::Query<IPEREntity>(
            model->CreateNewObject(PERObjectType::Entity, QStringLiteral("T%1").arg(t)));
        const auto key = com::Query<IPERKeyConstraint>(table->GetPK());
        for (int c = 0; c < kColumns; ++c) {
            const auto column = com::Query<IPERAttribute>(
                table->CreateNewObject(PERObjectType::Attribute, QStringLiteral("C%1_%2").arg(t).arg(c)));
            column->SetDataTypeParam1(QStringLiteral("40"));
            if (c == 0 || (c == 1 && t % 2 == 0)) key->AddAttribute(column.get());
        }
        tables.push_back(table);
    }
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> pick(0, kTables - 1);
    auto* physical = dynamic_cast<TPERModel*>(model->AsObject());
    for (int r = 0; r < kRelations; ++r) {
        const int parent = pick(random);
        int child = pick(random);
        if (child == parent) child = (child + 1) % kTables;
        physical->CreateLinkObjectNotify(tables[parent].get(), tables[child].get(), nullptr,
                                         PERObjectType::NonIdentifyingRelation);
    }
    columns = 0;
    for (const auto& table : tables)
        columns += table->GetAttributes()->GetCount();
    foreignKeys = 0;
    const auto relations = physical->GetRelations();
    for (int i = 0; i < relations->GetCount(); ++i)
        foreignKeys += com::Query<IPERRelation>(relations->Get(i))->GetForeignKeys()->GetCount();
    return model;
}

QString FileName()
{
    return QDir::temp().filePath(
        QStringLiteral("zmr-physical-bench-%1.zxp").arg(QCoreApplication::applicationPid()));
}

void BM_BuildPhysicalModel(benchmark::State& state)
{
    int columns = 0, foreignKeys = 0;
    for (auto _ : state) {
        const auto model = BuildModel(columns, foreignKeys);
        state.PauseTiming();
        ReleaseModel(model.get());
        state.ResumeTiming();
    }
    state.counters["columns"] = columns;
    state.counters["foreign_keys"] = foreignKeys;
    state.counters["PeakRSS_MB"] = PeakResidentMB();
}

void BM_SaveAndLoadPhysicalModel(benchmark::State& state)
{
    int columns = 0, foreignKeys = 0;
    const auto model = BuildModel(columns, foreignKeys);
    const auto serializable = com::Query<IQuilBaseSerializable>(model);
    const QString file = FileName();
    const bool save = state.range(0) == 0;
    try {
        if (!save) SaveModelXmlFile(serializable.get(), file);
        if (save) SaveModelXmlFile(serializable.get(), file);
    } catch (const EQuilException& e) {
        state.SkipWithError(qPrintable(e.ErrorText + QStringLiteral(": ") + e.Details));
        ReleaseModel(model.get());
        return;
    }
    for (auto _ : state) {
        if (save) {
            benchmark::DoNotOptimize(SaveModelXmlFile(serializable.get(), file));
        } else {
            com::Ptr<IQuilBase> loaded;
            try {
                loaded = LoadModelXmlFile(nullptr, file);
            } catch (const EQuilException& e) {
                state.SkipWithError(qPrintable(e.ErrorText + QStringLiteral(": ") + e.Details));
                break;
            }
            state.PauseTiming();
            auto* physical = loaded ? dynamic_cast<TPERModel*>(loaded->AsObject()) : nullptr;
            if (!physical || physical->GetEntities()->GetCount() != kTables ||
                physical->GetRelations()->GetCount() != kRelations)
                state.SkipWithError("the model did not load whole");
            ReleaseModel(loaded.get());
            state.ResumeTiming();
        }
    }
    state.counters["file_MB"] = static_cast<double>(QFileInfo(file).size()) / (1024.0 * 1024.0);
    state.counters["PeakRSS_MB"] = PeakResidentMB();
    QFile::remove(file);
    ReleaseModel(model.get());
}

void BM_ReadByName(benchmark::State& state)
{
    int columns = 0, foreignKeys = 0;
    const auto model = BuildModel(columns, foreignKeys);
    std::vector<TQuilAO*> objects;
    const auto tables = dynamic_cast<TPERModel*>(model->AsObject())->GetEntities();
    for (int t = 0; t < tables->GetCount(); ++t) {
        const auto attributes = com::Query<IPEREntity>(tables->Get(t))->GetAttributes();
        for (int a = 0; a < attributes->GetCount(); ++a)
            objects.push_back(dynamic_cast<TQuilAO*>(com::Query<IQuilBase>(attributes->Get(a))->AsObject()));
    }
    const QString names[] = {QStringLiteral("Name"), QStringLiteral("FullName"),
                             QStringLiteral("DataTypeParam1")};
    for (auto _ : state) {
        for (int i = 0; i < 1000000; ++i) {
            QuilAOVariant value;
            objects[static_cast<size_t>(i) % objects.size()]->GetPropertyValueByName(names[i % 3], value);
            benchmark::DoNotOptimize(value);
        }
    }
    state.counters["reads"] = 1000000;
    ReleaseModel(model.get());
}

// The consistency self-tests ("PER DUnit") over the whole model; the number of log entries they
// wrote (the start and the end over a sound model).
void BM_PERDUnit(benchmark::State& state)
{
    int columns = 0, foreignKeys = 0;
    const auto model = BuildModel(columns, foreignKeys);
    int entries = 0;
    for (auto _ : state) {
        const int before = GlobalLog->GetCount();
        const auto suite = com::Query<IQuilTestSuite>(com::Query<ITestSuiteSupport>(model)->CreateTestSuite());
        suite->Run();
        entries = GlobalLog->GetCount() - before;
    }
    state.counters["log_entries"] = entries;
    ReleaseModel(model.get());
}

BENCHMARK(BM_BuildPhysicalModel)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PERDUnit)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SaveAndLoadPhysicalModel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadByName)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    rtl::SetMainThread();
    CreateGlobalQuilAOManager();
    RegisterQuilAOListProxy();
    if (!GlobalBaseTemplateManager) CreateBaseTemplateManager();
    GlobalObjectManager = Create<TObjectManager>();
    ModelBaseServices().GetUndoSteps = [] { return 50; };
    g_definition = Create<TPERDatabaseDef>(nullptr, QByteArray());
    g_definition->NewId();
    g_definition->SetName(QStringLiteral("BENCH"));
    ModelFileServices().FindModelDef = [](const GUID& id) -> com::Ptr<IModelDef> {
        return id == g_definition->GetId()
                   ? com::Query<IModelDef>(static_cast<IQuilBase*>(g_definition.get()))
                   : nullptr;
    };
    // As the program does: the loaded file brings what a new model gets from its definition, and the
    // definition is attached before the objects are read (the verificator's class follows it).
    ModelFileServices().CreateModel = [](IUnknown*, std::int32_t, const QByteArray& className,
                                         IModelDef* modelDef) -> com::Ptr<IQuilBase> {
        const auto model = Create<TPERModel>(nullptr, className);
        model->CreateTemplateLists();
        model->AttachModelDef(modelDef);
        return com::Ptr<IQuilBase>(static_cast<IQuilBase*>(static_cast<TModel*>(model.get())));
    };
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_definition->ReleaseTree();
    g_definition = nullptr;
    return 0;
}
