// The scripts of the rich model of each version under a few option sets, compared byte for byte with
// their golden files (ZMR_UPDATE_GOLDEN=1 writes them), and every statement of every script parsed
// by sqlfluff's tsql dialect.

#include "tests/sqlgen_mssql/SqlServerFixture.h"

#include "core/QuilException.h"
#include "model/persistence/FormatterModelXML.h"
#include "model/persistence/ModelFileServices.h"
#include "packages/items/ModelDef.h"
#include "physical/PEREntity.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>

using namespace mssqltest;

namespace {

QString GoldenPath(const QString& name)
{
    return QStringLiteral(ZMR_FIXTURES_DIR "/../sqlgen_mssql/golden/") + name + QStringLiteral(".sql");
}

struct OptionSet {
    const char* Name;
    const char* Definition;
    std::function<void(SqlServerTest&, TPERModel*, TPERCodeGeneratorMS*)> Configure;
};

class GoldenTest : public SqlServerTest {
public:
    using SqlServerTest::Choose;
};

void DropAndCreate(GoldenTest& test, TPERModel* model)
{
    for (const char* property :
         {"Entities", "Relations", "Views", "Procedures", "Functions", "DictTypes", "UserDataTypes",
          "Defaults", "Rules", "XMLSchemaCollections", "Assemblies", "PartitionFunctions", "PartitionSchemes",
          "FulltextCatalogs", "Synonyms", "Sequences", "FileTables"})
        test.Choose(model, QStringLiteral("PERModel"), QString::fromLatin1(property),
                    QStringLiteral("Drop and Create"));
    for (const char* owner : {"PEREntity", "PERView"})
        test.Choose(model, QString::fromLatin1(owner), QStringLiteral("Triggers"),
                    QStringLiteral("Drop and Create"));
    test.Choose(model, QStringLiteral("PEREntity"), QStringLiteral("Keys"),
                QStringLiteral("Drop and Create All Keys"));
    test.Choose(model, QStringLiteral("PEREntity"), QStringLiteral("Indexes"),
                QStringLiteral("Drop and Create"));
}

const OptionSet kOptionSets[] = {
    {"ms05", kMS05, nullptr},
    {"ms08", kMS08, nullptr},
    {"ms12", kMS12, nullptr},
    {"ms08-drop-checking", kMS08,
     [](SqlServerTest& test, TPERModel* model, TPERCodeGeneratorMS* generator) {
         DropAndCreate(static_cast<GoldenTest&>(test), model);
         generator->DropChecking = true;
         generator->DropFulltextIndexes = true;
     }},
    {"ms12-drop-checking", kMS12,
     [](SqlServerTest& test, TPERModel* model, TPERCodeGeneratorMS* generator) {
         DropAndCreate(static_cast<GoldenTest&>(test), model);
         generator->DropChecking = true;
     }},
    {"ms08-sections", kMS08,
     [](SqlServerTest&, TPERModel*, TPERCodeGeneratorMS* generator) {
         const auto order = generator->GetOrderSettings();
         order->AddItem(2012, QStringLiteral("Indexes"), 1);
         order->AddItem(2010, QStringLiteral("Keys"), 1);
         order->AddItem(2016, QStringLiteral("Entity Triggers"), 1);
         order->AddItem(2032, QStringLiteral("View Triggers"), 1);
     }},
    {"ms08-keys-section", kMS08,
     [](SqlServerTest&, TPERModel*, TPERCodeGeneratorMS* generator) {
         generator->GetOrderSettings()->AddItem(2010, QStringLiteral("Keys"), 1);
     }},
    {"ms08-inline-keys", kMS08,
     [](SqlServerTest&, TPERModel*, TPERCodeGeneratorMS* generator) {
         generator->GetOrderSettings()->AddItem(2010, QStringLiteral("Keys"), 2);
     }},
    {"ms08-ignore-selection", kMS08,
     [](SqlServerTest& test, TPERModel* model, TPERCodeGeneratorMS* generator) {
         // Tables and relationships chosen for dropping only: the run creates them all the same.
         for (const char* property : {"Entities", "Relations"})
             static_cast<GoldenTest&>(test).Choose(model, QStringLiteral("PERModel"),
                                                   QString::fromLatin1(property), QStringLiteral("Drop"));
         generator->IgnoreSelection = true;
     }},
    {"ms08-no-quotation", kMS08,
     [](SqlServerTest&, TPERModel*, TPERCodeGeneratorMS* generator) {
         generator->UseQuotations = false;
         generator->CreateExtendedProperties = false;
     }},
};

class GoldenScripts : public GoldenTest {
protected:
    QString Script(const OptionSet& set)
    {
        TPERModel* model = RichModel(set.Definition);
        if (!model) return QString();
        TPERCodeGeneratorMS* generator = GeneratorOf(model);
        if (set.Configure) set.Configure(*this, model, generator);
        return Generate(model);
    }
};

TEST_F(GoldenScripts, EachOptionSetWritesItsGoldenScript)
{
    const bool update = qEnvironmentVariableIsSet("ZMR_UPDATE_GOLDEN");
    for (const OptionSet& set : kOptionSets) {
        SCOPED_TRACE(set.Name);
        const QByteArray script = Script(set).toUtf8();
        ASSERT_FALSE(script.isEmpty());
        EXPECT_FALSE(script.contains("\n") && script.count("\n") != script.count("\r\n"))
            << "bare line feeds";
        // No object is written twice, whatever the placements and the selection.
        QStringList seen;
        for (const QString& statement : Statements(QString::fromUtf8(script))) {
            EXPECT_FALSE(seen.contains(statement)) << "written twice:\n" << statement.toStdString();
            seen << statement;
        }
        const QString path = GoldenPath(QString::fromLatin1(set.Name));
        if (update) {
            QDir().mkpath(QFileInfo(path).path());
            testsupport::WriteFile(path, script);
            continue;
        }
        EXPECT_EQ(script.toStdString(), testsupport::ReadFile(path).toStdString());
    }
}

// The valid forms sqlfluff 1.4.5 cannot parse in tsql, by statement kind. Where a form can be taken
// out (a computed column, NO ACTION), the rest of the statement must parse without it.
struct RejectedForm {
    const char* Kind;
    const char* Marker;           // a pattern found in the rejected statement
    const char* Removed;          // the pattern of what is taken out before parsing again; nullptr: nothing
    const char* Replacement = ""; // what takes the place of the removed text
};
const RejectedForm kRejectedForms[] = {
    {"CREATE TABLE with a computed column", R"(\n \S+ AS )", R"(\n \S+ AS [^\n]*)"},
    {"CREATE TABLE ... WITH (DATA_COMPRESSION = ...)", R"(\)\s*WITH \(DATA_COMPRESSION)",
     R"(\s*WITH \(DATA_COMPRESSION = \w+\)$)"},
    {"ALTER TABLE ... FOREIGN KEY ... ON UPDATE/DELETE NO ACTION (sqlfluff fails on it)", "NO ACTION",
     R"( ON (UPDATE|DELETE) NO ACTION)"},
    {"ALTER TABLE ... NOCHECK CONSTRAINT", "NOCHECK CONSTRAINT", nullptr},
    {"CREATE FULLTEXT INDEX", "CREATE FULLTEXT INDEX", nullptr},
    {"DROP FULLTEXT INDEX", "DROP FULLTEXT INDEX", nullptr},
    {"CREATE [PRIMARY] XML INDEX", "XML INDEX", nullptr},
    {"CREATE TRIGGER ... WITH ENCRYPTION, EXECUTE AS (each alone parses)", R"(WITH ENCRYPTION, EXECUTE AS)",
     R"(, EXECUTE AS ('(?:[^']|'')*'|\w+))"},
    {"CREATE PROCEDURE ... WITH RECOMPILE / ENCRYPTION / EXECUTE AS", R"(CREATE PROCEDURE[\s\S]*\n WITH )",
     R"(\n WITH [^\n]*)"},
    {"CREATE TYPE ... FROM ... NOT NULL", R"(CREATE TYPE \S+ FROM [^\n]* NOT NULL)", R"( NOT NULL(?=\n|$))"},
    {"CREATE TYPE ... EXTERNAL NAME", R"(CREATE TYPE \S+\nEXTERNAL NAME)", nullptr},
    {"CREATE PROCEDURE / FUNCTION ... AS EXTERNAL NAME", "AS EXTERNAL NAME", nullptr},
    {"CREATE SPATIAL INDEX", "CREATE SPATIAL INDEX", nullptr},
    {"CREATE DEFAULT", "CREATE DEFAULT", nullptr},
    {"CREATE RULE", "CREATE RULE", nullptr},
    {"CREATE XML SCHEMA COLLECTION", "CREATE XML SCHEMA COLLECTION", nullptr},
    {"CREATE ASSEMBLY", "CREATE ASSEMBLY", nullptr},
    {"CREATE FULLTEXT CATALOG", "CREATE FULLTEXT CATALOG", nullptr},
    {"CREATE PARTITION FUNCTION", "CREATE PARTITION FUNCTION", nullptr},
    {"CREATE PARTITION SCHEME", "CREATE PARTITION SCHEME", nullptr},
    {"DROP RULE / DEFAULT / ASSEMBLY / XML SCHEMA COLLECTION / PARTITION FUNCTION / PARTITION SCHEME / "
     "FULLTEXT CATALOG",
     "DROP (RULE|DEFAULT|ASSEMBLY|XML SCHEMA COLLECTION|PARTITION FUNCTION|PARTITION SCHEME|FULLTEXT "
     "CATALOG) ",
     nullptr},
    {"CREATE FUNCTION ... RETURNS NULL ON NULL INPUT (sqlfluff fails on it)", "RETURNS NULL ON NULL INPUT",
     R"(, RETURNS NULL ON NULL INPUT|\n WITH RETURNS NULL ON NULL INPUT(?=\n))"},
    {"CREATE TABLE ... AS FileTable", "AS FileTable", nullptr},
    {"CREATE COLUMNSTORE INDEX", "CREATE COLUMNSTORE INDEX", nullptr},
    // A procedure call opening its batch needs no EXEC; the arguments must parse with it.
    {"sp_addrolemember without EXEC", R"((?m)^sp_addrolemember )", R"((?m)^sp_addrolemember )",
     "EXEC sp_addrolemember "},
};

TEST_F(GoldenScripts, EveryStatementParsesInTsql)
{
    QStringList statements;
    for (const OptionSet& set : kOptionSets)
        for (const QString& statement :
             Statements(testsupport::ReadFile(GoldenPath(QString::fromLatin1(set.Name)))))
            if (!statements.contains(statement)) statements << statement;
    ASSERT_GT(statements.size(), 20);
    const FluffResult result = ParseTsql(statements);
    ASSERT_TRUE(result.Ran) << result.Output.toStdString();
    QStringList reduced;
    for (const QString& rejected : result.Rejected) {
        QString rest = rejected;
        bool known = false;
        bool removable = false;
        for (const RejectedForm& form : kRejectedForms) {
            if (!rejected.contains(QRegularExpression(QString::fromLatin1(form.Marker)))) continue;
            known = true;
            if (!form.Removed) continue;
            removable = true;
            rest.replace(QRegularExpression(QString::fromLatin1(form.Removed)),
                         QString::fromLatin1(form.Replacement));
        }
        EXPECT_TRUE(known) << "sqlfluff rejects:\n" << rejected.toStdString();
        if (removable) reduced << rest;
    }
    const FluffResult again = ParseTsql(reduced);
    ASSERT_TRUE(again.Ran) << again.Output.toStdString();
    for (const QString& rejected : again.Rejected)
        ADD_FAILURE() << "sqlfluff rejects the rest of:\n" << rejected.toStdString();
}

} // namespace

namespace {

// Loading makes the model itself; the file brings the objects a new model gets from its definition.
com::Ptr<IQuilBase> ModelForFile(IUnknown*, std::int32_t objectType, const QByteArray& className,
                                 IModelDef* modelDef)
{
    if (objectType != PERObjectType::Model) return nullptr;
    const auto model = Create<TPERModel>(nullptr, className);
    model->CreateTemplateLists();
    model->AttachModelDef(modelDef);
    return com::Ptr<IQuilBase>(static_cast<IQuilBase*>(static_cast<TModel*>(model.get())));
}

// A rich model saved and loaded again generates the same script: every property the generator reads,
// the references the definitions add included, comes back from the file. (References the definitions
// declared as plain properties were written as owned copies, which no model could load again.)
TEST_F(GoldenScripts, ASavedModelGeneratesTheSameScript)
{
    for (const char* definition : {kMS05, kMS08, kMS12}) {
        SCOPED_TRACE(definition);
        TPERModel* model = RichModel(definition);
        ASSERT_TRUE(model);
        // A column cannot read its extended properties back from a file yet: they are left out here.
        QuilAOVariant tables;
        model->GetPropertyValueByName(QStringLiteral("Entities"), tables);
        const auto tableList = com::Query<IQuilList>(tables.DispatchValue);
        for (int i = 0; tableList && i < tableList->GetCount(); ++i) {
            const auto entity = com::Query<IPEREntity>(tableList->Get(i));
            const auto columns = entity ? entity->GetAttributes() : nullptr;
            for (int c = 0; columns && c < columns->GetCount(); ++c) {
                QuilAOVariant value;
                com::Query<IQuilBase>(columns->Get(c))
                    ->AsObject()
                    ->GetPropertyValueByName(QStringLiteral("ExtendedProperties"), value);
                const auto properties = com::Query<IQuilList>(value.DispatchValue);
                while (properties && properties->GetCount() > 0) {
                    const auto property = com::Query<IQuilBase>(properties->Get(0));
                    properties->Delete(0);
                    property->Delete();
                }
            }
        }
        const QString script = Generate(model);
        const QString file = testsupport::TempPath(QStringLiteral("mssql-saved.zxp"));
        ASSERT_TRUE(SaveModelXmlFile(static_cast<IQuilBaseSerializable*>(static_cast<TModel*>(model)), file));
        auto& services = ModelFileServices();
        const auto oldFind = services.FindModelDef;
        const auto oldCreate = services.CreateModel;
        services.FindModelDef = &FindPackageModelDef;
        services.CreateModel = &ModelForFile;
        com::Ptr<IQuilBase> loaded;
        try {
            loaded = LoadModelXmlFile(nullptr, file);
        } catch (const EQuilException& e) {
            ADD_FAILURE() << e.ErrorText.toStdString() << ": " << e.Details.toStdString();
        }
        services.FindModelDef = oldFind;
        services.CreateModel = oldCreate;
        ASSERT_TRUE(loaded);
        auto* again = dynamic_cast<TPERModel*>(loaded->AsObject());
        ASSERT_TRUE(again);
        // Extended properties do not come back from files yet; every other statement does.
        const auto kept = [](const QString& text) {
            QStringList statements = Statements(text);
            statements.removeIf([](const QString& statement) {
                return statement.startsWith(QLatin1String("EXEC sp_addextendedproperty\n  @name="));
            });
            return statements.join(QStringLiteral("\ngo\n")).toStdString();
        };
        EXPECT_EQ(kept(Generate(again)), kept(script));
        if (const auto internal = com::Query<_IQuilBaseInternal>(loaded)) internal->ReleaseTree();
    }
}

} // namespace
