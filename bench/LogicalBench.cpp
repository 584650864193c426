// What building, saving and loading a large logical model costs: N entities of 10 attributes each,
// each with its first attribute as primary key, 1.5 N relationships between entities picked at
// random (a fixed seed), all shown on three AutoFill workspaces, on a definition with the shipped
// data types. Run for N = 2,000 and 4,000.

#include "logical/LERAttribute.h"
#include "logical/LEREntity.h"
#include "logical/LERModel.h"
#include "logical/LERModelDef.h"
#include "logical/LERRegistration.h"
#include "logical/LERWorkSpace.h"
#include "model/HistoryManagerIntf.h"
#include "model/ModelBaseServices.h"
#include "model/persistence/FormatterModelXML.h"
#include "model/persistence/ModelFileServices.h"

#include "core/ObjectManager.h"
#include "scripting/BaseTemplateManager.h"
#include "scripting/QuilAOListProxy.h"
#include "scripting/QuilAOManager.h"

#include "platform/rtl/MainThread.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <memory>
#include <random>

namespace {

constexpr int kAttributes = 10;
constexpr int kWorkSpaces = 3;

com::Ptr<TLERModelDef> g_definition;

void MakeDefinition()
{
    g_definition = Create<TLERModelDef>(nullptr, QByteArray());
    g_definition->NewId();
    g_definition->SetName(QStringLiteral("Logical"));
    g_definition->SetAbbrev(QByteArrayLiteral("LER"));
    const struct {
        const char* Name;
        const char* Param1;
    } types[] = {{"Bigint", ""},  {"Byte", ""},    {"Character(%p1)", "Length"}, {"Float(%p1)", "Precision"},
                 {"Integer", ""}, {"VarChar", ""}, {"VarChar(%p1)", "Length"}};
    for (const auto& row : types) {
        const auto dataType =
            g_definition->CreateNewObjectByFactory(LERObjectType::DataType, QByteArray(), false, true);
        dataType->SetName(QString::fromLatin1(row.Name));
        com::Query<ILERDataType>(dataType)->SetParam1Name(QString::fromLatin1(row.Param1));
    }
    g_definition->SortDataTypes();
}

void Release(IUnknown* model)
{
    if (const auto internal = com::Query<_IQuilBaseInternal>(model)) internal->ReleaseTree();
}

struct TCounts {
    int Entities = 0;
    int Attributes = 0;
    int Relations = 0;
    int Shapes = 0;
    int Lines = 0;
};

// A new model filled as above.
com::Ptr<TLERModel> BuildModel(int entities, TCounts& counts)
{
    const auto object = CreateLogicalModel(nullptr, QByteArray(), g_definition.get());
    auto model = com::Ptr<TLERModel>(dynamic_cast<TLERModel*>(object->AsObject()));
    model->NewId();
    model->InitNewObject();
    model->SetName(QStringLiteral("Bench"));
    std::vector<com::Ptr<TLERWorkSpace>> workSpaces;
    for (int i = 0; i < kWorkSpaces; ++i) {
        const auto workSpace = model->NewWorkSpace(QString());
        workSpaces.emplace_back(dynamic_cast<TLERWorkSpace*>(workSpace->AsObject()));
        workSpaces.back()->SetAutoFill(true);
    }
    std::vector<com::Ptr<IQuilBase>> made;
    made.reserve(entities);
    const auto integer = g_definition->FindDataTypeByName(QStringLiteral("Integer"));
    const auto text = g_definition->FindDataTypeByName(QStringLiteral("VarChar(%p1)"));
    for (int e = 0; e < entities; ++e) {
        const auto entity = model->CreateNewObject(LERObjectType::Entity, QString());
        com::Query<ICaptionSupport>(entity)->SetCaption(QStringLiteral("Entity_%1").arg(e));
        for (int a = 0; a < kAttributes; ++a) {
            const auto attribute =
                com::Query<ILERAttribute>(entity->CreateNewObject(LERObjectType::Attribute, QString()));
            attribute->ChangeDataType(a == 0 ? integer.get() : text.get());
            if (a == 0) {
                com::Query<ILEREntity>(entity)->GetPrimaryIdentifier()->AddAttribute(attribute.get());
            } else {
                attribute->SetDataTypeParam1(QStringLiteral("40"));
            }
        }
        made.push_back(entity);
    }
    std::mt19937 random(20240617);
    std::uniform_int_distribution<int> pick(0, entities - 1);
    const int relations = entities * 3 / 2;
    for (int r = 0; r < relations; ++r) {
        const int parent = pick(random);
        int child = pick(random);
        if (child == parent) child = (child + 1) % entities;
        model->CreateLinkObjectNotify(made[parent].get(), made[child].get(), nullptr,
                                      LERObjectType::Relation);
    }
    counts.Entities = model->GetEntities()->GetCount();
    counts.Relations = model->GetRelations()->GetCount();
    counts.Attributes = counts.Entities * kAttributes;
    counts.Shapes = counts.Lines = 0;
    for (const auto& workSpace : workSpaces) {
        counts.Shapes += workSpace->GetShapes()->GetCount();
        counts.Lines += workSpace->GetLines()->GetCount();
    }
    return model;
}

// The model of each size and its file, made once for the save and load benchmarks.
struct TBenchModel {
    com::Ptr<TLERModel> Model;
    TCounts Counts;
    QString FileName;
};

std::map<int, std::unique_ptr<TBenchModel>> g_models;

TBenchModel& BenchModel(int entities)
{
    auto& slot = g_models[entities];
    if (!slot) {
        slot = std::make_unique<TBenchModel>();
        slot->Model = BuildModel(entities, slot->Counts);
        slot->FileName = QDir::temp().filePath(QStringLiteral("zmr-logical-bench-%1-%2.zxl")
                                                   .arg(QCoreApplication::applicationPid())
                                                   .arg(entities));
        SaveModelXmlFile(com::Query<IQuilBaseSerializable>(static_cast<IQuilBase*>(slot->Model.get())).get(),
                         slot->FileName);
    }
    return *slot;
}

void SetCounters(benchmark::State& state, const TCounts& counts, const QString& fileName = QString())
{
    state.counters["entities"] = counts.Entities;
    state.counters["attributes"] = counts.Attributes;
    state.counters["relationships"] = counts.Relations;
    state.counters["shapes"] = counts.Shapes;
    state.counters["lines"] = counts.Lines;
    if (!fileName.isEmpty())
        state.counters["file_MB"] = static_cast<double>(QFileInfo(fileName).size()) / (1024.0 * 1024.0);
}

void BM_CreateLogicalModel(benchmark::State& state)
{
    TCounts counts;
    for (auto _ : state) {
        const auto model = BuildModel(static_cast<int>(state.range(0)), counts);
        state.PauseTiming();
        Release(static_cast<IQuilBase*>(model.get()));
        state.ResumeTiming();
    }
    SetCounters(state, counts);
}

void BM_SaveLogicalModel(benchmark::State& state)
{
    TBenchModel& bench = BenchModel(static_cast<int>(state.range(0)));
    const QString fileName = bench.FileName + QStringLiteral(".save");
    const auto serializable = com::Query<IQuilBaseSerializable>(static_cast<IQuilBase*>(bench.Model.get()));
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveModelXmlFile(serializable.get(), fileName));
    QFile::remove(fileName);
    SetCounters(state, bench.Counts, bench.FileName);
}

void BM_LoadLogicalModel(benchmark::State& state)
{
    TBenchModel& bench = BenchModel(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto model = LoadModelXmlFile(nullptr, bench.FileName);
        state.PauseTiming();
        if (!model) state.SkipWithError("the model did not load");
        Release(model.get());
        state.ResumeTiming();
    }
    SetCounters(state, bench.Counts, bench.FileName);
}

BENCHMARK(BM_CreateLogicalModel)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLogicalModel)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLogicalModel)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    rtl::SetMainThread();
    CreateGlobalQuilAOManager();
    RegisterQuilAOListProxy();
    if (!GlobalBaseTemplateManager) CreateBaseTemplateManager();
    GlobalObjectManager = Create<TObjectManager>();
    // Undo on, as in the program.
    ModelBaseServices().GetUndoSteps = [] { return 50; };
    MakeDefinition();
    auto& services = ModelFileServices();
    services.FindModelDef = [](const GUID& id) -> com::Ptr<IModelDef> {
        return id == g_definition->GetId() ? com::Ptr<IModelDef>(static_cast<IModelDef*>(g_definition.get()))
                                           : nullptr;
    };
    services.CreateModel = [](IUnknown*, std::int32_t, const QByteArray& className,
                              IModelDef*) -> com::Ptr<IQuilBase> {
        return CreateLogicalModel(nullptr, className, nullptr);
    };
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (auto& [entities, bench] : g_models) {
        QFile::remove(bench->FileName);
        Release(static_cast<IQuilBase*>(bench->Model.get()));
    }
    g_models.clear();
    Release(static_cast<IQuilBase*>(g_definition.get()));
    g_definition = nullptr;
    benchmark::Shutdown();
    return 0;
}
