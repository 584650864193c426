// The generators as scripts see them: their classes and own members, steps called by name from
// scripts, and package members in JScript that take a step's place.

#include "tests/sqlgen/GeneratorFixture.h"
#include "tests/sqlgen_mssql/SqlServerFixture.h"

#include "platform/com/Guid.h"
#include "platform/rtl/UiPort.h"
#include "tests/support/MemberTables.h"

using namespace mssqltest;

namespace {

// The script members of the SQL Server generator in registration order.
const char* const kMSMembers =
    "CreateIndex CreateIndexRelational CreateIndexXML CreatePrimaryKey CreateAlternateKey "
    "CreatePrimaryKey_core CreateTrigger CreateTriggerView CreateAssembly CreateDefault CreateDictionaryType "
    "CreateTable CreateAttribute CreateFulltextCatalog CreateFunction CreatePartitionFunction "
    "CreatePartitionScheme CreateProcedure CreateRelation CreateRule CreateSynonym CreateUserDataType "
    "CreateView "
    "CreateXMLSchemaCollection CreateGrantMembership CreateRoles CreatePermission CreateKey_core "
    "CreateFulltextIndex GenerateCommentToTIndex GenerateCommentToDictUDT GenerateCommentToTable "
    "GenerateCommentToTColumn GenerateCommentToFunction GenerateCommentToRelation GenerateCommentToView "
    "GenerateCheckConstraints GenerateCommentToTKey GenerateCommentToProcedure DropFulltextIndexesFunc "
    "DropIndexes DropKeys DropRelations DropTriggers CodeAssembly CodeDefault CodeDictionaryType CodeEntity "
    "CodeFulltextCatalog CodeFunction CodePartitionFunction CodePartitionScheme CodeProcedure CodeRelation "
    "CodeRule CodeSynonym CodeTriggerEntity CodeTriggerView CodeUserDataType CodeView "
    "DisabledCheckConstraint "
    "BindDefaultRule CodeXMLSchemaCollection CreateAlternateKey_core AddQuotes GetSchema CreateIndexes "
    "CreateKeys CreateTriggers GenerateExtendedProperties GenerateCheckConstraintDomainNames "
    "DropFulltextIndexes CreateFulltextIndexes GenerateRowversion DropChecking TrigSetNocount "
    "GenerateConstraintNames GrantUserGroupsToUG GeneratePermissionsOnlyToSelectedObjectTypes "
    "CreateExtendedProperties";

QStringList MemberNames(TQuilAO& object, bool own)
{
    QStringList names;
    for (const auto& member : testsupport::MembersOf(object))
        if (!own || !member->GetInherited()) names << member->GetName();
    return names;
}

TEST_F(SqlServerTest, EachVersionHasItsClassAndMembers)
{
    const struct {
        const char* Definition;
        const char* Caption;
        const char* ClassName;
        const char* Added;
    } cases[] = {
        {kMS05, "PER Code Generator MS05", "PERCodeGeneratorMS05", ""},
        {kMS08, "PER Code Generator MS08", "PERCodeGeneratorMS08",
         "KeyForFilestreamDetector {FE1C8397-0C8C-49C3-AE93-020D22A73F0E} CreateIndexSpatial "
         "{E8D54724-8351-404D-BCAA-F76094B6FBF9}"},
        {kMS12, "PER Code Generator MS12", "PERCodeGeneratorMS12",
         "KeyForFilestreamDetector {FE1C8397-0C8C-49C3-AE93-020D22A73F0E} CreateIndexSpatial "
         "{E8D54724-8351-404D-BCAA-F76094B6FBF9} CodeSequence {5ECA380D-95E8-46BD-9FD4-0F17EB68890D} "
         "CodeFileTable "
         "{892D148F-1B2A-4F07-9B21-C3421B2E3F70} "
         "CreateSequence {173E146D-CF8F-4B92-B524-EB3EF3018479} GenerateCommentToSequence "
         "{3FF3F358-E75B-4AE0-8358-F0EC2FAF6BE5} CreateFileTable {345488AD-ED39-45A2-ACBF-3135AA9C48AB}"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Caption);
        TPERModel* model = NewModel(row.Definition);
        TPERCodeGeneratorMS* generator = GeneratorOf(model);
        ASSERT_TRUE(generator);
        EXPECT_EQ(generator->GetScriptClassName(), QString::fromLatin1(row.ClassName));
        EXPECT_EQ(generator->GetClassDef()->GetFactoryName(), QString::fromLatin1(row.Caption));
        const QStringList all = MemberNames(*generator, false);
        const QStringList ms = QString::fromLatin1(kMSMembers).split(QLatin1Char(' '));
        const auto first = all.indexOf(ms.front());
        ASSERT_GE(first, 0);
        EXPECT_EQ(all.mid(first, ms.size()), ms);
        QStringList added;
        for (const auto& member : testsupport::MembersOf(*generator)) {
            const QString name = member->GetName();
            if (all.indexOf(name) >= first + ms.size()) added << name << com::GuidToString(member->GetId());
        }
        EXPECT_EQ(added.join(QLatin1Char(' ')).toStdString(), row.Added);
    }
    // The 2005 definition's generator is the 2005 class; 2000 and Azure keep the plain generator.
    for (const char* other :
         {"{E0760300-3F9E-458F-B0FA-52FFCF32B8FE}", "{52848BAF-B149-40E1-8386-74299085FBA1}"}) {
        TPERModel* model = NewModel(other);
        EXPECT_FALSE(GeneratorOf(model)) << other;
    }
}

TEST_F(SqlServerTest, OptionsDefaultsAndScriptCallsOfSteps)
{
    TPERModel* model = RichModel(kMS08);
    TPERCodeGeneratorMS* generator = GeneratorOf(model);
    const struct {
        const char* Name;
        bool Default;
    } options[] = {
        {"GrantUserGroupsToUG", true},
        {"GenerateConstraintNames", true},
        {"TrigSetNocount", false},
        {"DropChecking", false},
        {"GenerateRowversion", false},
        {"CreateFulltextIndexes", true},
        {"DropFulltextIndexes", false},
        {"GenerateCheckConstraintDomainNames", false},
        {"GeneratePermissionsOnlyToSelectedObjectTypes", true},
        {"CreateExtendedProperties", true},
    };
    for (const auto& option : options) {
        SCOPED_TRACE(option.Name);
        EXPECT_EQ(generator->GetBooleanByName(QString::fromLatin1(option.Name)), option.Default);
    }
    EXPECT_EQ(generator->Terminator, QStringLiteral("go"));
    EXPECT_TRUE(generator->UseQuotations);
    // A step called from a script answers what the run writes for the object.
    const QString script = Generate(model);
    const auto tables = model->GetEntities();
    TQuilAOVariantList params;
    params[0] = QuilAODispatchValueOf(tables->Get(0));
    params[1] = QuilAOIntegerValue(2);
    QuilAOVariant text;
    generator->CallFunction(QStringLiteral("CodeEntity"), params, text);
    EXPECT_TRUE(script.contains(QuilAOVariantText(text)));
    EXPECT_TRUE(QuilAOVariantText(text).startsWith(QStringLiteral("\r\n-- Create tables section ")));
    // Drop mode without the tables chosen for dropping: nothing; with DropChecking set from a script,
    // the existence test.
    params[1] = QuilAOIntegerValue(3);
    generator->CallFunction(QStringLiteral("CodeEntity"), params, text);
    EXPECT_EQ(QuilAOVariantText(text), QString());
    Choose(model, QStringLiteral("PERModel"), QStringLiteral("Entities"), QStringLiteral("Drop"));
    generator->SetBooleanByName(QStringLiteral("DropChecking"), true);
    generator->CallFunction(QStringLiteral("CodeEntity"), params, text);
    EXPECT_EQ(QuilAOVariantText(text).toStdString(),
              "\r\n-- Drop tables section ---------------------------------------------------\r\n\r\n"
              "if exists (select * from sys.tables where object_id = object_id('[sales].[Customer]') and "
              "OBJECTPROPERTY(object_id, 'IsUserTable') = 1)\r\n\tDROP TABLE [sales].[Customer]\r\ngo");
    // The quoting members.
    TQuilAOVariantList name;
    name[0] = QuilAOWideStringValue(QStringLiteral("dbo.My Table"));
    generator->CallFunction(QStringLiteral("AddQuotes"), name, text);
    EXPECT_EQ(QuilAOVariantText(text), QStringLiteral("[dbo].[My Table]"));
    TQuilAOVariantList object;
    object[0] = params[0];
    generator->CallFunction(QStringLiteral("GetSchema"), object, text);
    EXPECT_EQ(QuilAOVariantText(text), QStringLiteral("[sales]."));
    generator->UseQualifiedNames = false;
    generator->CallFunction(QStringLiteral("GetSchema"), object, text);
    EXPECT_EQ(QuilAOVariantText(text), QString());
}

// Package members in JScript on the generator's class, which keeps them: each test of the suite runs
// in a process of its own (OWN_PROCESS), so no other test meets them.
class SqlServerScriptTest : public SqlServerTest {
protected:
    void SetUp() override
    {
        SqlServerTest::SetUp();
        FScriptUi = rtl::SetUiPort(std::make_unique<rtl::ScriptedUiPort>());
        sqlgentest::StartScriptServices();
    }
    void TearDown() override
    {
        SqlServerTest::TearDown();
        sqlgentest::StopScriptServices();
        rtl::SetUiPort(std::move(FScriptUi));
    }
    void AddMember(TPERCodeGeneratorMS* generator, const QString& name,
                   std::initializer_list<std::pair<const char*, std::uint8_t>> params, const QString& script)
    {
        sqlgentest::AddPackageFunction(*generator, name, params, script);
    }

private:
    std::unique_ptr<rtl::UiPort> FScriptUi;
};

TEST_F(SqlServerScriptTest, APackageCreateTableThatAnswersNothingRemovesTheTables)
{
    TPERModel* model = RichModel(kMS08);
    TPERCodeGeneratorMS* generator = GeneratorOf(model);
    const QString native = Generate(model);
    ASSERT_TRUE(native.contains(QStringLiteral("CREATE TABLE")));
    AddMember(generator, QStringLiteral("CreateTable"),
              {{"Table", QuilAOType::Dispatch},
               {"OtherName", QuilAOType::WideString},
               {"arrAttrChangedUDTName", QuilAOType::Dispatch}},
              QStringLiteral("function Method(Table, OtherName, arrAttrChangedUDTName) { return ''; }\n"));
    const QString scripted = Generate(model);
    EXPECT_FALSE(scripted.contains(QStringLiteral("CREATE TABLE")));
    // The rest of each table's text stays.
    for (const char* kept :
         {"-- Table sales.Customer", "-- Add keys for table dbo.Order", "ADD CONSTRAINT [PK_Order]",
          "CREATE INDEX [IX_Customer_Created]", "@name=N'Owner'", "FOREIGN KEY"})
        EXPECT_TRUE(scripted.contains(QLatin1String(kept))) << kept;

    // A package member that writes its own statement and calls a native step by name.
    AddMember(generator, QStringLiteral("CreateTable"),
              {{"Table", QuilAOType::Dispatch},
               {"OtherName", QuilAOType::WideString},
               {"arrAttrChangedUDTName", QuilAOType::Dispatch}},
              QStringLiteral("function Method(Table, OtherName, arrAttrChangedUDTName) {\n"
                             "  return 'CREATE TABLE ' + Instance.AddQuotes(Table.Name) + ' (x int)' +\n"
                             "    Instance.RowedTerminator + ' -- ' + Instance.GetSchema(Table);\n}\n"));
    const QString own = Generate(model);
    EXPECT_TRUE(own.contains(QStringLiteral("CREATE TABLE [Customer] (x int)\r\ngo -- [sales].")))
        << own.toStdString();
    // A package GetSchema does not change the native schema prefixes.
    AddMember(generator, QStringLiteral("GetSchema"), {{"AObject", QuilAOType::Dispatch}},
              QStringLiteral("function Method(AObject) { return 'other.'; }\n"));
    EXPECT_TRUE(
        Generate(model).contains(QStringLiteral("ALTER TABLE [dbo].[Order] ADD CONSTRAINT [PK_Order]")));
}

} // namespace
