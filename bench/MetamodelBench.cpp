// What synchronising a large package into a metamodel costs, and saving and loading the result: a
// package of 500 class definitions with 30 members each (20 properties, 10 functions of two
// parameters), every class but the first under the one before it, and 500 template links between
// neighbouring classes, synchronised into a metamodel with one AutoFill workspace; then the
// metamodel written back into the package, and appended into a copy of itself (nothing is made).

#include "metamodel/MDAppendModel.h"
#include "metamodel/MDModel.h"
#include "metamodel/MDRegistration.h"
#include "metamodel/MDSynchronizer.h"
#include "metamodel/MDWorkSpace.h"
#include "model/persistence/FormatterModelXML.h"
#include "model/persistence/ModelFileServices.h"
#include "packages/PackageManagerXML.h"
#include "packages/items/ClassDefItems.h"
#include "packages/items/DefinitionItems.h"
#include "packages/items/ScriptItems.h"

#include "core/ObjectManager.h"
#include "core/QuilList.h"
#include "platform/com/Guid.h"
#include "platform/rtl/MainThread.h"
#include "scripting/BaseTemplateManager.h"
#include "scripting/QuilAOExternalSource.h"
#include "scripting/QuilAOListProxy.h"
#include "scripting/QuilAOManager.h"
#include "scripting/QuilAOMemberWrapper.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// ZMR_BENCH_CLASSES overrides the class count, to see how the costs grow.
const int kClasses = [] {
    const int n = qEnvironmentVariableIntValue("ZMR_BENCH_CLASSES");
    return n > 1 ? n : 500;
}();
constexpr int kProperties = 20;
constexpr int kFunctions = 10;
const char* const kPackageId = "{3E5F9A10-7B2C-4D8E-9F01-A2B3C4D5E6F7}";

class TBenchManager : public TPackageManagerXML {
public:
    using TPackageManagerXML::TPackageManagerXML;
    QString GetSystemPackageFolder() override { return SystemFolder; }
    QString GetUserPackageFolder() override { return UserFolder; }
    QString SystemFolder;
    QString UserFolder;
};

com::Ptr<TBenchManager> g_manager;
com::Ptr<IModelDef> g_definition;
com::Ptr<TMDModel> g_synchronised;
QString g_fileName;
std::unique_ptr<QTemporaryDir> g_folder;

QString BenchId()
{
    return com::GuidToString(com::CreateGuid());
}

QString BenchPackageXml()
{
    QString classes;
    for (int c = 0; c < kClasses; ++c) {
        QString members;
        for (int p = 0; p < kProperties; ++p)
            members += QStringLiteral(
                           R"(<ExternalProperty ObjectType="401" QuilAOName="ExternalProperty"><Id>%1</Id>)"
                           R"(<Name>Property%2</Name><Attributes><Item>1</Item><Item>3</Item></Attributes>)"
                           R"(<DataType>%3</DataType></ExternalProperty>)")
                           .arg(BenchId())
                           .arg(p)
                           .arg(p % 2 ? QStringLiteral("Integer") : QStringLiteral("WideString"));
        for (int f = 0; f < kFunctions; ++f)
            members +=
                QStringLiteral(
                    R"(<ExternalFunction ObjectType="403" QuilAOName="ExternalFunction"><Id>%1</Id>)"
                    R"(<Name>Function%2</Name><Parameters>)"
                    R"(<ParamDef ObjectType="410" QuilAOName="ParamDef"><Name>A</Name><Id>%3</Id><DataType>String</DataType></ParamDef>)"
                    R"(<ParamDef ObjectType="410" QuilAOName="ParamDef"><Name>B</Name><Id>%4</Id><DataType>Integer</DataType></ParamDef>)"
                    R"(</Parameters><Method><ExternalSource ObjectType="407" QuilAOName="ExternalSource">)"
                    R"(<Language>JScript</Language><Method>Class%5.Function%2</Method></ExternalSource></Method>)"
                    R"(<Result><ParamDef ObjectType="411" QuilAOName="ParamDef"><Name>Result</Name><Id>%6</Id>)"
                    R"(<DataType>Boolean</DataType></ParamDef></Result></ExternalFunction>)")
                    .arg(BenchId())
                    .arg(f)
                    .arg(BenchId(), BenchId())
                    .arg(c)
                    .arg(BenchId());
        const QString parent = c == 0 ? QString()
                                      : QStringLiteral("<ParentFactoryName>Class%1</ParentFactoryName>"
                                                       "<ParentClassType>%2</ParentClassType>")
                                            .arg(c - 1)
                                            .arg(60000 + c - 1);
        classes += QStringLiteral(R"(<ExternalClass ObjectType="103" QuilAOName="ExternalClass"><Id>%1</Id>)"
                                  R"(<Name>Class%2</Name><QuilAOObjectType>%3</QuilAOObjectType>%4)"
                                  R"(<Members>%5</Members></ExternalClass>)")
                       .arg(BenchId())
                       .arg(c)
                       .arg(60000 + c)
                       .arg(parent, members);
    }
    QString links;
    const auto end = [](const char* element, int c, bool many) {
        return QStringLiteral(
                   R"(<%1><Association ObjectType="108" QuilAOName="Association"><Name>Link%2</Name>)"
                   R"(<QuilAOClassName>Class%2</QuilAOClassName><QuilAOObjectType>%3</QuilAOObjectType>)"
                   R"(<Many>%4</Many><Owned>0</Owned><RoleName>Link%2</RoleName></Association></%1>)")
            .arg(QLatin1String(element))
            .arg(c)
            .arg(60000 + c)
            .arg(many ? 1 : 0);
    };
    for (int c = 0; c < kClasses; ++c)
        links += QStringLiteral(R"(<Associations ObjectType="107" QuilAOName="Associations"><Id>%1</Id>)"
                                R"(<Name>Links%2</Name><External>0</External>%3%4</Associations>)")
                     .arg(BenchId())
                     .arg(c)
                     .arg(end("Association1", c, false), end("Association2", (c + 1) % kClasses, true));
    return QStringLiteral(
               R"(<?xml version="1.0" encoding="UTF-8"?>)"
               R"(<Package ObjectType="106" QuilAOName="Package" Version="1.20"><Id>%1</Id>)"
               R"(<Name>Bench Package</Name><Dependencies><Id>{D298A54F-70EB-4E00-A119-7E8EA5914219}</Id>)"
               R"(</Dependencies><ExtQuilAOClassDefs>%2</ExtQuilAOClassDefs><TemplateLinks>%3)"
               R"(</TemplateLinks></Package>)")
        .arg(QLatin1String(kPackageId), classes, links);
}

void Release(IUnknown* model)
{
    if (const auto internal = com::Query<_IQuilBaseInternal>(model)) internal->ReleaseTree();
}

com::Ptr<TMDModel> Synchronised()
{
    const auto object = CreateMetamodel(nullptr, QByteArray(), g_definition.get());
    auto model = com::Ptr<TMDModel>(dynamic_cast<TMDModel*>(object->AsObject()));
    model->NewId();
    model->InitNewObject();
    model->SetName(QStringLiteral("Bench"));
    model->SetPackageID(QUuid::fromString(QLatin1String(kPackageId)));
    model->NewWorkSpace(QString());
    TMDPackageSynchronizer(model.get()).SynchronizeMetaModel();
    return model;
}

void SetCounters(benchmark::State& state, TMDModel* model)
{
    int members = 0;
    const auto classes = model->GetClasses();
    for (int i = 0; i < classes->GetCount(); ++i) {
        const auto cls = com::Query<IMDClass>(classes->Get(i));
        members += cls->GetProperties()->GetCount() + cls->GetMethods()->GetCount();
    }
    state.counters["classes"] = classes->GetCount();
    state.counters["members"] = members;
    state.counters["associations"] = model->GetAssociations()->GetCount();
    state.counters["generalizations"] = model->GetGeneralizations()->GetCount();
    if (!g_fileName.isEmpty())
        state.counters["file_MB"] = static_cast<double>(QFileInfo(g_fileName).size()) / (1024.0 * 1024.0);
}

void BM_SynchronizeMetaModel(benchmark::State& state)
{
    for (auto _ : state) {
        const auto model = Synchronised();
        state.PauseTiming();
        Release(static_cast<IQuilBase*>(model.get()));
        state.ResumeTiming();
    }
    SetCounters(state, g_synchronised.get());
}

void BM_ResynchronizeMetaModel(benchmark::State& state)
{
    for (auto _ : state)
        TMDPackageSynchronizer(g_synchronised.get()).SynchronizeMetaModel();
    SetCounters(state, g_synchronised.get());
}

void BM_SynchronizePackage(benchmark::State& state)
{
    for (auto _ : state)
        TMDPackageSynchronizer(g_synchronised.get()).SynchronizePackage();
    SetCounters(state, g_synchronised.get());
}

void BM_AppendIntoCopyOfItself(benchmark::State& state)
{
    int created = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto copy = LoadModelXmlFile(nullptr, g_fileName);
        if (!copy) state.SkipWithError("the metamodel did not load");
        state.ResumeTiming();
        TMDAppendModel append(static_cast<IQuilBase*>(g_synchronised.get()), copy.get());
        append.Execute();
        state.PauseTiming();
        created += append.CreatedCount();
        Release(copy.get());
        state.ResumeTiming();
    }
    if (created != 0) state.SkipWithError("appending into a copy of itself made objects");
    SetCounters(state, g_synchronised.get());
}

void BM_SaveMetamodel(benchmark::State& state)
{
    const auto serializable =
        com::Query<IQuilBaseSerializable>(static_cast<IQuilBase*>(g_synchronised.get()));
    const QString fileName = g_fileName + QStringLiteral(".save");
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveModelXmlFile(serializable.get(), fileName));
    QFile::remove(fileName);
    SetCounters(state, g_synchronised.get());
}

void BM_LoadMetamodel(benchmark::State& state)
{
    for (auto _ : state) {
        const auto model = LoadModelXmlFile(nullptr, g_fileName);
        state.PauseTiming();
        if (!model) state.SkipWithError("the metamodel did not load");
        Release(model.get());
        state.ResumeTiming();
    }
    SetCounters(state, g_synchronised.get());
}

BENCHMARK(BM_SynchronizeMetaModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResynchronizeMetaModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SynchronizePackage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveMetamodel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMetamodel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendIntoCopyOfItself)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    rtl::SetMainThread();
    CreateGlobalQuilAOManager();
    RegisterQuilAOListProxy();
    if (!GlobalBaseTemplateManager) CreateBaseTemplateManager();
    GlobalObjectManager = Create<TObjectManager>();
    RegisterScriptItemClasses();
    RegisterDefinitionItemClasses();
    RegisterClassDefItemClasses();
    RegisterMemberWrapperClasses();
    InstallExternalSources();

    g_folder = std::make_unique<QTemporaryDir>();
    const QString shipped = QStringLiteral(ZMR_RESOURCES_DIR "/Packages");
    g_manager = Create<TBenchManager>(nullptr, QByteArray());
    g_manager->SystemFolder = g_folder->filePath(QStringLiteral("System"));
    g_manager->UserFolder = g_folder->filePath(QStringLiteral("User"));
    QDir().mkpath(g_manager->SystemFolder);
    QDir().mkpath(g_manager->UserFolder);
    for (const QString& name : {QStringLiteral("Root.zxg"), QStringLiteral("Metamodel.zxg")})
        QFile::copy(shipped + QStringLiteral("/System/") + name,
                    g_manager->SystemFolder + QLatin1Char('/') + name);
    QFile::copy(shipped + QStringLiteral("/User/My Package.zxg"),
                g_manager->UserFolder + QStringLiteral("/My Package.zxg"));
    QFile package(g_manager->UserFolder + QStringLiteral("/Bench Package.zxg"));
    if (!package.open(QIODevice::WriteOnly)) return 1;
    package.write(BenchPackageXml().toUtf8());
    package.close();
    RegisterMetamodelPrototypes(static_cast<IPackageManager*>(g_manager.get()));
    g_manager->LoadPackages();
    g_definition = com::Query<IModelDef>(g_manager->GetModelDefs()->GetById(
        QUuid::fromString(QLatin1String("{285D444F-7529-401C-A494-3A18EE9224ED}"))));
    if (!g_definition) return 1;
    auto& services = ModelFileServices();
    services.FindModelDef = [](const GUID& id) -> com::Ptr<IModelDef> {
        return id == g_definition->GetId() ? g_definition : nullptr;
    };
    services.CreateModel = [](IUnknown*, std::int32_t objectType, const QByteArray& className,
                              IModelDef*) -> com::Ptr<IQuilBase> {
        if (objectType != MDObjectType::Model) return nullptr;
        return CreateMetamodel(nullptr, className, nullptr);
    };
    g_synchronised = Synchronised();
    g_fileName = g_folder->filePath(QStringLiteral("bench.zxm"));
    SaveModelXmlFile(com::Query<IQuilBaseSerializable>(static_cast<IQuilBase*>(g_synchronised.get())).get(),
                     g_fileName);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Release(static_cast<IQuilBase*>(g_synchronised.get()));
    g_synchronised = nullptr;
    g_definition = nullptr;
    return 0;
}
