// The SQL Server 2008 generator over a model of 2,000 tables of 30 columns, each with a primary key
// and 3 indexes, and 1,500 relationships, every drop and create section chosen: a whole run into a
// file with the native steps (0), and with a JScript package member in place of CreateTable (1).

#include "sqlgen/mssql/PERCodeGeneratorMS.h"
#include "tests/dbdefs/ShippedDefinitions.h"
#include "tests/sqlgen/GeneratorFixture.h"

#include "model/objecttypes/SelectedOTPs.h"
#include "physical/PEREntity.h"
#include "physical/PERKeyConstraint.h"
#include "platform/rtl/UiPort.h"
#include "tests/support/TestEnvironment.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>

namespace {

struct TBenchModel {
    std::unique_ptr<dbdefstest::TNewModel> Model;
    TPERCodeGeneratorMS* Generator = nullptr;
};

com::Ptr<IQuilBase> TypeNamed(TPERModel* model, const QString& caption)
{
    const auto types = com::Query<IPERDatabaseDef>(model->GetModelDef())->GetDataTypes();
    for (int i = 0; i < types->GetCount(); ++i)
        if (com::Query<IPERDataType>(types->Get(i))->GetCaption() == caption) return com::Query<IQuilBase>(types->Get(i));
    return nullptr;
}

TBenchModel& BenchModel()
{
    static TBenchModel* built = nullptr;
    if (built) return *built;
    built = new TBenchModel;
    static auto ui = rtl::SetUiPort(std::make_unique<dbdefstest::SilentUi>());
    RegisterSqlServerCodeGenerators();
    built->Model = std::make_unique<dbdefstest::TNewModel>(
        dbdefstest::DefinitionWithId(QStringLiteral("{764E56C6-F294-4F3E-9505-1AE2EAC8A7B5}")));
    TPERModel* model = built->Model->operator->();
    auto* root = static_cast<IQuilBase*>(static_cast<TModel*>(model));
    const auto integer = TypeNamed(model, QStringLiteral("Int"));
    const auto schema = root->CreateNewObject(PERObjectType::Schema, QStringLiteral("dbo"));
    std::vector<com::Ptr<IQuilBase>> tables;
    for (int t = 0; t < 2000; ++t) {
        const auto table = root->CreateNewObject(PERObjectType::Entity, QStringLiteral("T%1").arg(t));
        table->AsObject()->SetPropertyValueByName(QStringLiteral("Schema"), QuilAODispatchValueOf(schema));
        table->AsObject()->SetStringByName(QStringLiteral("Comments"), QStringLiteral("Table %1").arg(t));
        std::vector<com::Ptr<IQuilBase>> columns;
        for (int c = 0; c < 30; ++c) {
            const auto column =
                table->CreateNewObject(PERObjectType::Attribute, QStringLiteral("C%1").arg(c));
            column->AsObject()->SetPropertyValueByName(QStringLiteral("DataType"),
                                                       QuilAODispatchValueOf(integer));
            columns.push_back(column);
        }
        const auto key = com::Query<IPERKeyConstraint>(com::Query<IPEREntity>(table)->GetPK());
        key->AddAttribute(com::Query<IPERAttribute>(columns[0]).get());
        for (int i = 0; i < 3; ++i) {
            const auto index =
                table->CreateNewObject(PERObjectType::Index, QStringLiteral("IX_T%1_%2").arg(t).arg(i));
            const auto item = index->CreateNewObject(PERObjectType::IndexItem, QString());
            com::Query<IPERKeyRelationItem>(item)->SetAttribute(
                com::Query<IPERAttribute>(columns[1 + i]).get());
            columns[1 + i]->LinkObject(item.get(), QByteArray(), 0);
        }
        tables.push_back(table);
    }
    for (int r = 0; r < 1500; ++r)
        model->CreateLinkObjectNotify(tables[static_cast<size_t>(r)].get(),
                                      tables[static_cast<size_t>((r * 7 + 1) % 2000)].get(), nullptr,
                                      PERObjectType::NonIdentifyingRelation);
    built->Generator = dynamic_cast<TPERCodeGeneratorMS*>(model->GetDefaultCodeGenerator()->AsObject());
    auto* selection =
        dynamic_cast<TSelectedOTPs*>(com::Query<IQuilBase>(built->Generator->GetSelectedOTPs())->AsObject());
    for (const char* property : {"Entities", "Relations"})
        selection->FindOrCreateClassContainer(model->GetScriptClassName())
            ->FindOrCreateProperty(QString::fromLatin1(property))
            ->SetValue(QStringLiteral("Drop and Create"));
    selection->FindOrCreateClassContainer(QStringLiteral("PEREntityMS08"))
        ->FindOrCreateProperty(QStringLiteral("Keys"))
        ->SetValue(QStringLiteral("Drop and Create All Keys"));
    selection->FindOrCreateClassContainer(QStringLiteral("PEREntityMS08"))
        ->FindOrCreateProperty(QStringLiteral("Indexes"))
        ->SetValue(QStringLiteral("Drop and Create"));
    built->Generator->DropChecking = true;
    return *built;
}

void BM_SqlServer2008Run(benchmark::State& state)
{
    TBenchModel& bench = BenchModel();
    static bool scripted = false;
    if (state.range(0) == 1 && !scripted) {
        static auto scriptUi = rtl::SetUiPort(std::make_unique<rtl::ScriptedUiPort>());
        sqlgentest::StartScriptServices();
        sqlgentest::AddPackageFunction(
            *bench.Generator, QStringLiteral("CreateTable"),
            {{"Table", QuilAOType::Dispatch},
             {"OtherName", QuilAOType::WideString},
             {"arrAttrChangedUDTName", QuilAOType::Dispatch}},
            QStringLiteral("function Method(Table, OtherName, arrAttrChangedUDTName) {\n"
                           "  return 'CREATE TABLE ' + Instance.AddQuotes(Table.Name) + ' (x int)';\n}\n"));
        scripted = true;
    }
    const QString file = testsupport::TempPath(QStringLiteral("bench.sql"));
    for (auto _ : state)
        bench.Generator->GenerateToFile(file);
    state.counters["bytes"] = static_cast<double>(QFileInfo(file).size());
}
BENCHMARK(BM_SqlServer2008Run)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    dbdefstest::ShippedDefinitions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
