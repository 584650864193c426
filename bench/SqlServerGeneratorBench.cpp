// The SQL Server 2008 generator over a model of 2,000 tables of 30 columns, each with a primary key
// and 3 indexes, and 1,500 relationships, with 100 views built from columns, 100 procedures and
// functions, defaults, rules, types and synonyms, 10 roles of 40 users and 500 grants, every drop and
// create section chosen: a whole run into a file with the native steps (0), and with a JScript
// package member in place of CreateTable (1).

#include "sqlgen/mssql/PERCodeGeneratorMS.h"
#include "tests/dbdefs/ShippedDefinitions.h"
#include "tests/physical/ViewFixture.h"
#include "tests/sqlgen/GeneratorFixture.h"

#include "model/objecttypes/SelectedOTPs.h"
#include "physical/PEREntity.h"
#include "physical/PERGrant.h"
#include "physical/PERKeyConstraint.h"
#include "physical/PERUserIntf.h"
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
        if (com::Query<IPERDataType>(types->Get(i))->GetCaption() == caption)
            return com::Query<IQuilBase>(types->Get(i));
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
    const auto set = [](IQuilBase* object, const char* name, const QString& value) {
        object->AsObject()->SetPropertyValueByName(QString::fromLatin1(name), QuilAOWideStringValue(value));
    };
    const auto inSchema = [&schema](IQuilBase* object) {
        object->AsObject()->SetPropertyValueByName(QStringLiteral("Schema"), QuilAODispatchValueOf(schema));
    };
    for (int v = 0; v < 100; ++v) {
        const auto view = phystest::NewView(model, QStringLiteral("V%1").arg(v));
        inSchema(com::Query<IQuilBase>(view).get());
        const auto source = tables[static_cast<size_t>(v)];
        const auto link = phystest::SelectFrom(model, com::Query<IQuilBase>(view).get(), source.get());
        link->SetAlias(QStringLiteral("S"));
        const auto columns = com::Query<IPEREntity>(source)->GetAttributes();
        for (int c = 0; c < 3; ++c)
            phystest::AddViewColumn(view.get(), link.get(), com::Query<IQuilBase>(columns->Get(c)).get());
        view->SetWhereText(QStringLiteral("S.C0 > 0"));
    }
    for (int r = 0; r < 100; ++r) {
        const auto procedure = root->CreateNewObject(PERObjectType::Procedure, QStringLiteral("P%1").arg(r));
        inSchema(procedure.get());
        set(procedure.get(), "SQL", QStringLiteral("AS\r\nSELECT 1"));
        const auto function = root->CreateNewObject(PERObjectType::Function, QStringLiteral("F%1").arg(r));
        inSchema(function.get());
        set(function.get(), "Returns", QStringLiteral("int"));
        set(function.get(), "SQL", QStringLiteral("AS\r\nBEGIN\r\n  RETURN 1\r\nEND"));
    }
    for (int k = 0; k < 20; ++k) {
        const auto fallback = root->CreateNewObject(PERObjectType::Default, QStringLiteral("D%1").arg(k));
        inSchema(fallback.get());
        set(fallback.get(), "Value", QStringLiteral("0"));
        const auto rule = root->CreateNewObject(PERObjectType::Rule, QStringLiteral("R%1").arg(k));
        inSchema(rule.get());
        set(rule.get(), "Value", QStringLiteral("@value >= 0"));
        const auto alias = root->CreateNewObject(PERObjectType::DictType, QStringLiteral("A%1").arg(k));
        inSchema(alias.get());
        alias->AsObject()->SetPropertyValueByName(QStringLiteral("DataType"), QuilAODispatchValueOf(integer));
        alias->AsObject()->SetPropertyValueByName(QStringLiteral("DefaultObject"),
                                                  QuilAODispatchValueOf(fallback));
        const auto synonym = root->CreateNewObject(PERObjectType::Synonym, QStringLiteral("S%1").arg(k));
        inSchema(synonym.get());
        synonym->AsObject()->SetPropertyValueByName(QStringLiteral("Target"),
                                                    QuilAODispatchValueOf(tables[static_cast<size_t>(k)]));
    }
    std::vector<com::Ptr<IQuilBase>> roles;
    for (int g = 0; g < 10; ++g)
        roles.push_back(root->CreateNewObject(PERObjectType::UserGroup, QStringLiteral("Role%1").arg(g)));
    for (int u = 0; u < 40; ++u) {
        const auto user = root->CreateNewObject(PERObjectType::User, QStringLiteral("User%1").arg(u));
        roles[static_cast<size_t>(u % 10)]->LinkObject(user.get(), QByteArray(), 1);
        user->LinkObject(roles[static_cast<size_t>(u % 10)].get(), QByteArray(), 0);
    }
    const auto rights = com::Query<IUserRightDefSupport>(model->GetModelDef());
    const auto grant =
        com::Query<IQuilBase>(rights->GetUserRightOperations()->FindByName(QStringLiteral("Grant")));
    const auto select =
        com::Query<IQuilBase>(rights->GetUserRightObjectPrivileges()->FindByName(QStringLiteral("SELECT")));
    for (int t = 0; t < 500; ++t)
        AddUserRight(root, tables[static_cast<size_t>(t)].get(), roles[static_cast<size_t>(t % 10)].get(),
                     select.get(), grant.get(), nullptr);
    built->Generator = dynamic_cast<TPERCodeGeneratorMS*>(model->GetDefaultCodeGenerator()->AsObject());
    auto* selection =
        dynamic_cast<TSelectedOTPs*>(com::Query<IQuilBase>(built->Generator->GetSelectedOTPs())->AsObject());
    for (const char* property : {"Entities", "Relations", "Views", "Procedures", "Functions", "Defaults",
                                 "Rules", "DictTypes", "Synonyms"})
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
