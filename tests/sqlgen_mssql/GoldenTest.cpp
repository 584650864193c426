// The scripts of the rich model of each version under a few option sets, compared byte for byte with
// their golden files (ZMR_UPDATE_GOLDEN=1 writes them), and every statement of every script parsed
// by sqlfluff's tsql dialect.

#include "tests/sqlgen_mssql/SqlServerFixture.h"

#include "app/ClassDefStructServices.h"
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

// The model saved to a file and loaded back through the packages' definitions; nil (and a failure)
// when it cannot be.
com::Ptr<IQuilBase> SaveAndLoad(TPERModel* model, const QString& name)
{
    const QString file = testsupport::TempPath(name);
    if (!SaveModelXmlFile(static_cast<IQuilBaseSerializable*>(static_cast<TModel*>(model)), file)) {
        ADD_FAILURE() << "not saved";
        return nullptr;
    }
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
    return loaded;
}

// A rich model saved and loaded again generates the same script: every property the generator reads,
// the references the definitions add and the extended properties included, comes back from the file.
// (References the definitions declared as plain properties were written as owned copies, which no
// model could load again.)
TEST_F(GoldenScripts, ASavedModelGeneratesTheSameScript)
{
    for (const char* definition : {kMS05, kMS08, kMS12}) {
        SCOPED_TRACE(definition);
        TPERModel* model = RichModel(definition);
        ASSERT_TRUE(model);
        const QString script = Generate(model);
        const auto loaded = SaveAndLoad(model, QStringLiteral("mssql-saved.zxp"));
        ASSERT_TRUE(loaded);
        auto* again = dynamic_cast<TPERModel*>(loaded->AsObject());
        ASSERT_TRUE(again);
        EXPECT_EQ(Generate(again).toStdString(), script.toStdString());
        EXPECT_TRUE(script.contains(QLatin1String("EXEC sp_addextendedproperty"))) << script.toStdString();
        if (const auto internal = com::Query<_IQuilBaseInternal>(loaded)) internal->ReleaseTree();
    }
}

// The extended properties of each kind: made through the owner's public path, filed once in its list,
// saved and loaded back with their values; a model with them builds its generator's class structure.
TEST_F(GoldenScripts, ExtendedPropertiesOfEveryKindComeBackFromAFile)
{
    // The application's class structures, which make a temporary child of every kind a class owns.
    struct Structures {
        Structures() { InstallApplicationClassDefStructs(); }
        ~Structures() { UninstallApplicationClassDefStructs(); }
    } structures;
    TPERModel* model = NewModel(kMS12);
    ASSERT_TRUE(model);
    const auto dbo = AddSchema(model, QStringLiteral("dbo"));
    const auto table = AddTable(model, QStringLiteral("Customer"), dbo.get());
    const auto column = AddColumn(table.get(), QStringLiteral("Id"), QStringLiteral("Int"));
    const auto key = PrimaryKey(table.get(), QStringLiteral("PK_Customer"), {QStringLiteral("Id")});
    const auto index = AddIndex(table.get(), QStringLiteral("IX_Customer"), {QStringLiteral("Id")});
    const auto child = AddTable(model, QStringLiteral("Orders"), dbo.get());
    PrimaryKey(child.get(), QStringLiteral("PK_Orders"), {});
    const auto relation = Relate(model, table.get(), child.get(), QStringLiteral("FK_Orders"));
    const auto view = AddObject(model, PERObjectType::View, QStringLiteral("Customers"), dbo.get());
    const auto procedure = AddObject(model, PERObjectType::Procedure, QStringLiteral("Touch"), dbo.get());
    const auto function = AddObject(model, PERObjectType::Function, QStringLiteral("Count"), dbo.get());
    const auto type = AddObject(model, PERObjectType::UserDataType, QStringLiteral("Money"), dbo.get());
    const auto domain = AddObject(model, PERObjectType::DictType, QStringLiteral("Price"), nullptr);
    // A custom kind of the definition (a sequence) holds them too.
    const auto sequence = AddObject(model, 51000, QStringLiteral("Numbers"), dbo.get());
    struct Case {
        const char* Kind;
        IQuilBase* Owner;
    };
    const Case cases[] = {
        {"table", table.get()},         {"column", column.get()}, {"key", key.get()},
        {"index", index.get()},         {"relation", relation.get()}, {"view", view.get()},
        {"procedure", procedure.get()}, {"function", function.get()}, {"user data type", type.get()},
        {"domain", domain.get()},       {"sequence", sequence.get()},
    };
    const auto propertiesOf = [](IQuilBase* owner) {
        QuilAOVariant value;
        owner->AsObject()->GetPropertyValueByName(QStringLiteral("ExtendedProperties"), value);
        return com::Query<IQuilList>(value.DispatchValue);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        ASSERT_TRUE(c.Owner);
        AddExtendedProperty(c.Owner, QStringLiteral("Kind"), QString::fromLatin1(c.Kind));
        const auto list = propertiesOf(c.Owner);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->GetCount(), 1);
    }
    // A kind the definition gives none still refuses them.
    EXPECT_THROW(dbo->CreateNewObject(PERObjectType::ExtendedProperty, QStringLiteral("Kind")), EQuilException);
    const auto generator = model->GetDefaultCodeGenerator();
    ASSERT_TRUE(generator);
    EXPECT_TRUE(dynamic_cast<TPERCodeGenerator*>(generator->AsObject())->GetClassDefStruct());

    const auto loaded = SaveAndLoad(model, QStringLiteral("mssql-extended.zxp"));
    ASSERT_TRUE(loaded);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        const auto owner = loaded->FindObjectById(c.Owner->GetId());
        ASSERT_TRUE(owner);
        const auto list = propertiesOf(owner.get());
        ASSERT_TRUE(list);
        ASSERT_EQ(list->GetCount(), 1);
        const auto property = com::Query<IPERExtendedProperty>(list->Get(0));
        ASSERT_TRUE(property);
        EXPECT_EQ(com::Query<IQuilBase>(property)->GetName(), QStringLiteral("Kind"));
        EXPECT_EQ(property->GetValue(), QString::fromLatin1(c.Kind));
    }
    auto* again = dynamic_cast<TPERModel*>(loaded->AsObject());
    ASSERT_TRUE(again);
    const auto loadedGenerator = again->GetDefaultCodeGenerator();
    ASSERT_TRUE(loadedGenerator);
    EXPECT_TRUE(dynamic_cast<TPERCodeGenerator*>(loadedGenerator->AsObject())->GetClassDefStruct());
    if (const auto internal = com::Query<_IQuilBaseInternal>(loaded)) internal->ReleaseTree();
}

} // namespace
