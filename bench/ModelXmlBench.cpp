// What saving a model file and loading it again costs for a model of 10,000 shapes and lines:
// 5,000 entities drawn on one workspace, each linked to the one before it by a line with inner
// points (plus a second workspace and a sub-workspace showing a few of them). The model is of the
// test diagram kind.

#include "model/ModelServices.h"
#include "model/persistence/FormatterModelXML.h"
#include "model/persistence/ModelFileServices.h"
#include "tests/model/ModelXmlDiagram.h"

#include "core/ObjectManager.h"
#include "scripting/BaseTemplateManager.h"
#include "scripting/QuilAOListProxy.h"
#include "scripting/QuilAOManager.h"

#include "platform/com/Guid.h"
#include "platform/rtl/MainThread.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

constexpr int kEntities = 5000;

class TBenchModelDef : public com::Object<IModelDef> {
public:
    GUID GetId() override { return com::Guid("{6A300000-0000-0000-0000-000000000001}"); }
    QByteArray GetAbbrev() override { return "BENCH"; }
    QString GetName() override { return QStringLiteral("BenchDB"); }
};

TBenchModelDef* ModelDef()
{
    static com::Ptr<TBenchModelDef> def(new TBenchModelDef);
    return def.get();
}

void Release(IUnknown* model)
{
    if (const auto internal = com::Query<_IQuilBaseInternal>(model)) internal->ReleaseTree();
}

// The generated model and its file, made once for all benchmarks.
struct BenchModel {
    com::Ptr<modelxmltest::TWSFileModel> Model;
    QString FileName;
    int Shapes = 0;
    int Lines = 0;

    BenchModel()
    {
        Model = Create<modelxmltest::TWSFileModel>(nullptr, QByteArray());
        Model->NewId();
        Model->CreateTemplateLists();
        Model->SetModelDef(ModelDef());
        Model->InitNewObject();
        Model->SetName(QStringLiteral("Bench"));
        modelxmltest::FillDiagram(Model.get(), kEntities);
        CountDiagramObjects();
        FileName = QDir::temp().filePath(
            QStringLiteral("zmr-modelxml-bench-%1.zxp").arg(QCoreApplication::applicationPid()));
        SaveModelXmlFile(static_cast<IQuilBaseSerializable*>(Model.get()), FileName);
    }

    ~BenchModel()
    {
        QFile::remove(FileName);
        Release(static_cast<IQuilBase*>(Model.get()));
    }

    void CountDiagramObjects()
    {
        const auto workSpaces = Model->GetWorkSpaces();
        for (int i = 0; i < workSpaces->GetCount(); ++i) {
            const auto workSpace = com::Query<IWorkSpace>(workSpaces->Get(i));
            Shapes += workSpace->GetShapeCount();
            Lines += workSpace->GetLineCount();
            const auto subs = com::Query<IWorkSpaceRecursive>(workSpace)->GetWorkSpaces();
            for (int k = 0; k < subs->GetCount(); ++k) {
                const auto sub = com::Query<IWorkSpace>(subs->Get(k));
                Shapes += sub->GetShapeCount();
                Lines += sub->GetLineCount();
            }
        }
    }
};

// Made in main before the benchmarks run and released before the object manager goes.
std::unique_ptr<BenchModel> TheBench;

BenchModel& Bench()
{
    return *TheBench;
}

void SetCounters(benchmark::State& state)
{
    state.counters["shapes"] = Bench().Shapes;
    state.counters["lines"] = Bench().Lines;
    state.counters["file_MB"] = static_cast<double>(QFileInfo(Bench().FileName).size()) / (1024.0 * 1024.0);
}

void BM_SaveModelXml(benchmark::State& state)
{
    const QString fileName = Bench().FileName + QStringLiteral(".save");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            SaveModelXmlFile(static_cast<IQuilBaseSerializable*>(Bench().Model.get()), fileName));
    QFile::remove(fileName);
    SetCounters(state);
}

void BM_LoadModelXml(benchmark::State& state)
{
    for (auto _ : state) {
        const auto model = LoadModelXmlFile(nullptr, Bench().FileName);
        state.PauseTiming();
        Release(model.get());
        state.ResumeTiming();
    }
    SetCounters(state);
}

BENCHMARK(BM_SaveModelXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadModelXml)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    rtl::SetMainThread();
    CreateGlobalQuilAOManager();
    RegisterQuilAOListProxy();
    if (!GlobalBaseTemplateManager) CreateBaseTemplateManager();
    GlobalObjectManager = Create<TObjectManager>();
    ModelServices().CommonObjectClass = &wstest::WorkSpaceTestObjectClass;
    auto& services = ModelFileServices();
    services.FindModelDef = [](const GUID& id) -> com::Ptr<IModelDef> {
        return id == ModelDef()->GetId() ? com::Ptr<IModelDef>(ModelDef()) : nullptr;
    };
    services.CreateModel = [](IUnknown*, std::int32_t, const QByteArray& className,
                              IModelDef* modelDef) -> com::Ptr<IQuilBase> {
        const auto model = Create<modelxmltest::TWSFileModel>(nullptr, className);
        model->CreateTemplateLists();
        model->AttachModelDef(modelDef);
        return com::Ptr<IQuilBase>(static_cast<IQuilBase*>(model.get()));
    };
    benchmark::Initialize(&argc, argv);
    TheBench = std::make_unique<BenchModel>();
    benchmark::RunSpecifiedBenchmarks();
    TheBench.reset();
    benchmark::Shutdown();
    return 0;
}
