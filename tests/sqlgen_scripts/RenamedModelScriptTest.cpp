// The rename engine on a PostgreSQL model: the renamed table and column occur in a view, a function,
// a trigger and the model's before-script (also in strings and comments, which keep the old names);
// the proposals are applied, and the model's script from the shipped package then runs on the
// server with the new names.

#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "physical/CodeGenerator.h"
#include "physical/PERIntf.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/ScriptExecutor.h"
#include "scripting/runtime/QuilAOSystem.h"
#include "sqlgen/rename/SQLRenamer.h"
#include "tests/dbdefs/ShippedDefinitions.h"
#include "tests/sqlgen_scripts/ScriptProgram.h"
#include "tests/support/DatabaseServers.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

void SetText(const com::Ptr<IQuilBase>& object, const char* property, const QString& text)
{
    dynamic_cast<TQuilAO*>(object->AsObject())->SetPropertyValueByName(QLatin1String(property),
                                                                      QuilAOWideStringValue(text));
}

QString TextOf(const com::Ptr<IQuilBase>& object, const char* property)
{
    QuilAOVariant value;
    dynamic_cast<TQuilAO*>(object->AsObject())->GetPropertyValueByName(QLatin1String(property), value);
    return QuilAOVariantText(value);
}

void Typed(TPERModel* model, const com::Ptr<IQuilBase>& column, const char* typeName, const char* param1)
{
    const auto types = model->GetDataTypes();
    for (int i = 0; i < types->GetCount(); ++i) {
        const auto type = com::Query<IPERDataType>(types->Get(i));
        if (com::Query<IQuilBase>(type)->GetName() != QLatin1String(typeName)) continue;
        const auto attribute = com::Query<IPERAttribute>(column);
        attribute->SetDataType(type.get());
        attribute->SetDataTypeParam1(QLatin1String(param1));
        return;
    }
    FAIL() << "no data type " << typeName;
}

TEST(RenamedModelScript, ViewFunctionTriggerAndBeforeScriptRenamedRunOnPostgreSql)
{
    auto oldUi = rtl::SetUiPort(std::make_unique<dbdefstest::SilentUi>());
    // The generator script writes through the "System" object, as in the program.
    ScriptEngineServices().CreateSystemObject = &CreateQuilAOSystem;
    dbdefstest::ShippedDefinitions();
    TPERDatabaseDef* definition = dbdefstest::DefinitionWithId(scripttest::DefinitionId(QStringLiteral("PG92")));
    ASSERT_NE(definition, nullptr);
    dbdefstest::TNewModel model(definition);
    const auto orders = model->CreateNewObject(PERObjectType::Entity, QStringLiteral("orders"));
    const auto amount = orders->CreateNewObject(PERObjectType::Attribute, QStringLiteral("amount"));
    Typed(model.operator->(), amount, "Integer", "");
    const auto note = orders->CreateNewObject(PERObjectType::Attribute, QStringLiteral("note"));
    Typed(model.operator->(), note, "Character varying(%p1)", "20");

    struct Source {
        com::Ptr<IQuilBase> Object;
        const char* Property;
        QString Before, After;
    };
    const auto view = model->CreateNewObject(PERObjectType::View, QStringLiteral("small_orders"));
    dynamic_cast<TQuilAO*>(view->AsObject())->SetPropertyValueByName(QStringLiteral("SelectInViewsAsText"),
                                                                    QuilAOBooleanValue(true));
    const auto total = model->CreateNewObject(PERObjectType::Function, QStringLiteral("amount_sum"));
    const auto stamp = model->CreateNewObject(PERObjectType::Function, QStringLiteral("stamp"));
    const auto trigger = orders->CreateNewObject(PERObjectType::TriggerEntity, QStringLiteral("orders_stamp"));
    const com::Ptr<IQuilBase> root(static_cast<IQuilBase*>(static_cast<TModel*>(model.operator->())));
    const Source sources[] = {
        {view, "SQL",
         "SELECT \"orders\".\"amount\", orders.note FROM orders WHERE orders.note <> 'orders' /* amount */",
         "SELECT \"purchase\".\"total\", purchase.note FROM purchase WHERE purchase.note <> 'orders' /* amount */"},
        {total, "SQL",
         "CREATE FUNCTION amount_sum() RETURNS bigint AS $$ SELECT sum(amount) FROM orders $$ LANGUAGE sql",
         "CREATE FUNCTION amount_sum() RETURNS bigint AS $$ SELECT sum(total) FROM purchase $$ LANGUAGE sql"},
        {stamp, "SQL",
         "CREATE FUNCTION stamp() RETURNS trigger AS $$\nBEGIN\n  NEW.amount := coalesce(NEW.amount, 0); -- "
         "amount\n  RETURN NEW;\nEND\n$$ LANGUAGE plpgsql",
         "CREATE FUNCTION stamp() RETURNS trigger AS $$\nBEGIN\n  NEW.total := coalesce(NEW.total, 0); -- "
         "amount\n  RETURN NEW;\nEND\n$$ LANGUAGE plpgsql"},
        {trigger, "SQL",
         "CREATE TRIGGER orders_stamp BEFORE INSERT ON orders FOR EACH ROW EXECUTE PROCEDURE stamp()",
         "CREATE TRIGGER orders_stamp BEFORE INSERT ON purchase FOR EACH ROW EXECUTE PROCEDURE stamp()"},
        {root, "BeforeScript", "-- orders.amount\nDROP TABLE IF EXISTS orders CASCADE;",
         "-- orders.amount\nDROP TABLE IF EXISTS purchase CASCADE;"},
    };
    for (const Source& source : sources)
        SetText(source.Object, source.Property, source.Before);
    orders->SetName(QStringLiteral("purchase"));
    amount->SetName(QStringLiteral("total"));

    com::Ptr<TSQLRenamer> renamer(new TSQLRenamer(root.get()));
    renamer->LoadItems();
    EXPECT_EQ(renamer->GetItems().size(), 2u);
    EXPECT_EQ(renamer->GetClientProperties().size(), std::size(sources));
    renamer->ApplyAll(renamer->GetClientProperties());
    for (const Source& source : sources)
        EXPECT_EQ(TextOf(source.Object, source.Property).toStdString(), source.After.toStdString())
            << source.Object->GetName().toStdString();

    auto* generator = dynamic_cast<TPERCodeGenerator*>(model->GetDefaultCodeGenerator()->AsObject());
    ASSERT_NE(generator, nullptr);
    const QString folder = testsupport::TempPath(QStringLiteral("renamed"));
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/renamed.sql");
    TQuilAOVariantList params;
    params[0] = QuilAOWideStringValue(file);
    try {
        generator->CallProcedure(QStringLiteral("GenerateToFileExt"), params);
    } catch (...) {
        std::string said;
        for (int i = 0; i < GlobalLog->GetCount(); ++i)
            said += (GlobalLog->GetShortText(i) + QLatin1Char('\n') + GlobalLog->GetLongText(i)).toStdString() + "\n";
        FAIL() << said;
    }
    const QString script = QString::fromUtf8(testsupport::ReadFile(file));
    ASSERT_FALSE(script.isEmpty());

    testsupport::PostgreSqlServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    for (int run = 0; run < 2; ++run) {
        const auto result = server.Execute(script);
        ASSERT_TRUE(result.Ok) << run << result.Output.toStdString() << script.toStdString();
    }
    const auto read = server.Execute(QStringLiteral(
        "INSERT INTO purchase (note) VALUES ('a');\nINSERT INTO purchase (total, note) VALUES (5, 'orders');\n"
        "SELECT (SELECT string_agg(table_name || '.' || column_name, ',' ORDER BY table_name, ordinal_position) "
        "FROM information_schema.columns WHERE table_schema = 'public'), (SELECT string_agg(total || ':' || note, "
        "',') FROM small_orders), amount_sum();"));
    EXPECT_TRUE(read.Ok) << read.Output.toStdString();
    EXPECT_EQ(read.Output.toStdString(), "purchase.total,purchase.note,small_orders.total,small_orders.note\t0:a\t5");
    ScriptEngineServices().CreateSystemObject = nullptr;
    rtl::SetUiPort(std::move(oldUi));
}

} // namespace
