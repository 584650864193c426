// The shipped database definitions: one per row of the platform table, each on its database type,
// with its default data type, quotation marks, name qualification, catalogue of permissions and the
// custom object kinds of the platform; the package files are well-formed and save back unchanged.

#include "ShippedDefinitions.h"

#include "core/QuilLog.h"
#include "packages/PackageIntf.h"
#include "packages/PackageServices.h"
#include "packages/items/DatabaseType.h"
#include "packages/items/ExtQuilAOClassDef.h"
#include "packages/items/TemplateLink.h"
#include "packages/items/TemplateLinks.h"
#include "physical/CodeGenerator.h"
#include "physical/PERModel.h"
#include "platform/com/Guid.h"
#include "scripting/QuilAOVariant.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

using namespace dbdefstest;

namespace {

struct Row {
    int Number; // the row of the platform table, which is the platform number
    const char* Id;
    const char* Abbrev;
    const char* Caption;
    int DatabaseType; // position of the database type in the table of database types
    const char* DefaultType;
    const char* DefaultParam1;
    const char* DefaultParam2;
    const char* Left;
    const char* Right;
    int FullNameMode; // 0 none, 1 owner, 2 schema, 3 database
};

// clang-format off
const Row kRows[kDefinitionCount] = {
    {1, "{3A21C899-E5A8-4FBE-AE8D-B7FFD0D4EFFB}", "DB8", "DB2 LUW 8", 1, "Varchar(%p1)", "20", "", "\"", "\"", 2},
    {2, "{198A285A-E7FA-4278-9DA0-B5B377C56502}", "DB9", "DB2 LUW 9", 1, "Varchar(%p1)", "20", "", "\"", "\"", 2},
    {3, "{5FF3B927-20D8-4842-8193-8348E5BC9451}", "DB95", "DB2 LUW 9.5", 1, "Varchar(%p1)", "20", "", "\"", "\"", 2},
    {4, "{E6E6D8C3-5E23-45EF-8FDB-986FBD6FDFFA}", "DB97", "DB2 LUW 9.7", 1, "Varchar(%p1)", "20", "", "\"", "\"", 2},
    {5, "{2DDC0149-D1BC-4046-B178-8692D9AF3105}", "DB101", "DB2 LUW 10.1", 1, "Varchar(%p1)", "20", "", "\"", "\"", 2},
    {6, "{6B74C6A0-0EFA-4C0F-850A-1CBE77E8B1D1}", "DBzOS9", "DB2 z/OS 9", 2, "Varchar(%p1)", "20", "", "\"", "\"", 2},
    {7, "{ABC32FAF-889E-464A-9D56-3137CB015730}", "DBzOS10", "DB2 z/OS 10", 2, "Varchar(%p1)", "20", "", "\"", "\"", 2},
    {8, "{0D6B1870-CCE3-4B64-BAD4-6B8558C431A4}", "MA0x", "MS Access (.mdb files)", 3, "Text(%p1)", "50", "", "[", "]", 0},
    {9, "{E479B057-B52A-4823-BA8B-9FF357BF5AFE}", "MA0710", "MS Access 2007/2010 (.accdb files)", 3, "Text(%p1)", "50", "", "[", "]", 0},
    {10, "{52848BAF-B149-40E1-8386-74299085FBA1}", "MZ00", "SQL Azure", 6, "Varchar(%p1)", "20", "", "[", "]", 2},
    {11, "{E0760300-3F9E-458F-B0FA-52FFCF32B8FE}", "MS2k", "SQL Server 2000", 5, "Varchar(%p1)", "20", "", "[", "]", 1},
    {12, "{BCBF80BF-7A73-4DD9-8009-CC441CE3D778}", "MS05", "SQL Server 2005", 4, "Varchar(%p1)", "20", "", "[", "]", 2},
    {13, "{764E56C6-F294-4F3E-9505-1AE2EAC8A7B5}", "MS08", "SQL Server 2008", 4, "Varchar(%p1)", "20", "", "[", "]", 2},
    {14, "{A2240501-9CBF-4531-898B-281D2446AF49}", "MS12", "SQL Server 2012", 4, "Varchar(%p1)", "20", "", "[", "]", 2},
    {15, "{91852CC6-AA58-48F3-9B08-763033A5CA1D}", "MY50", "MySQL 5.0", 7, "Varchar(%p1)", "20", "", "`", "`", 3},
    {16, "{77A30133-73C5-4888-9D9C-780674E02DAF}", "MY51", "MySQL 5.1", 7, "Varchar(%p1)", "20", "", "`", "`", 3},
    {17, "{0C8DC906-EDCE-4735-A724-927214301F43}", "MY55", "MySQL 5.5", 7, "Varchar(%p1)", "20", "", "`", "`", 3},
    {18, "{44EF0F97-AB22-4272-918C-4ABC4D478926}", "OR9", "Oracle 9i", 8, "Varchar2(%p1 %p2)", "20", "", "\"", "\"", 1},
    {19, "{0876C9BF-54EC-4834-91C0-8AE61B0873CA}", "OR10", "Oracle 10g", 8, "Varchar2(%p1 %p2)", "20", "", "\"", "\"", 1},
    {20, "{9CE95025-6FB7-4559-96E8-8140F05E9DFB}", "OR11", "Oracle 11 R1", 8, "Varchar2(%p1 %p2)", "20", "", "\"", "\"", 1},
    {21, "{FB42B238-C3B9-4246-B289-FEA5FB4C4E7D}", "OR11R2", "Oracle 11 R2", 8, "Varchar2(%p1 %p2)", "20", "", "\"", "\"", 1},
    {22, "{97A2FA8C-9665-4119-9B2D-DB2530CEBB08}", "OR12", "Oracle 12c", 8, "Varchar2(%p1 %p2)", "20", "", "\"", "\"", 1},
    {23, "{1695DC86-D845-4408-B807-217C698FFE80}", "PG81", "PostgreSQL 8.1", 9, "Character varying(%p1)", "20", "", "\"", "\"", 2},
    {24, "{1C35416A-1BDA-43DD-8518-EB7738BB3B5A}", "PG82", "PostgreSQL 8.2", 9, "Character varying(%p1)", "20", "", "\"", "\"", 2},
    {25, "{56EB9F88-06E3-460B-ADA0-CF5426AFD4DD}", "PG83", "PostgreSQL 8.3", 9, "Character varying(%p1)", "20", "", "\"", "\"", 2},
    {26, "{8D86B40A-0284-4528-ADD7-7EE0CA21DCF1}", "PG84", "PostgreSQL 8.4", 9, "Character varying(%p1)", "20", "", "\"", "\"", 2},
    {27, "{196A61EF-C763-4F5F-96DE-2970A8DC1A40}", "PG90", "PostgreSQL 9.0", 9, "Character varying(%p1)", "20", "", "\"", "\"", 2},
    {28, "{E1D8A55C-AEDA-4B81-947A-FAA1FF65C5DC}", "PG91", "PostgreSQL 9.1", 9, "Character varying(%p1)", "20", "", "\"", "\"", 2},
    {29, "{912AE1C7-32A7-4043-A97B-0A6CE27BB462}", "PG92", "PostgreSQL 9.2", 9, "Character varying(%p1)", "20", "", "\"", "\"", 2},
    {30, "{52F59E29-BB82-4CE7-941C-90337C939EBE}", "AN11", "SQL Anywhere 11", 12, "varchar(%p1 %p2)", "20", "", "\"", "\"", 1},
    {31, "{334F2E73-EE8C-44E1-BD73-8A0E40D558A5}", "AS125", "Sybase ASE 12.5", 10, "Varchar(%p1)", "20", "", "\"", "\"", 1},
    {32, "{E4D27A5A-9A76-4FAF-AF3D-4CCC2B2CBC0C}", "AS15", "Sybase ASE 15", 10, "Varchar(%p1)", "20", "", "\"", "\"", 1},
    {33, "{9FF12384-8844-4AE4-96F1-6C0949486629}", "AS155", "Sybase ASE 15.5", 10, "Varchar(%p1)", "20", "", "\"", "\"", 1},
    {34, "{1F638231-BB30-47EC-B48C-20BD862EF1FF}", "AS157", "Sybase ASE 15.7", 10, "Varchar(%p1)", "20", "", "\"", "\"", 1},
    {35, "{3D070869-B296-4B66-BF19-8B1189C13972}", "Un", "Universal", 17, "Varchar(%p1)", "20", "", "\"", "\"", 2},
    {36, "{EB885E1F-F8DB-43FF-A0C4-89447447AAB9}", "IG93", "Ingres 9.3", 13, "Varchar(%p1)", "20", "", "\"", "\"", 1},
    {37, "{2F4EABFB-F175-4BB8-A922-EFA7C11AC61B}", "IG100", "Ingres 10", 13, "Varchar(%p1)", "20", "", "\"", "\"", 1},
    {38, "{7AB52986-9B17-41EB-B041-127364414797}", "TR130", "Teradata 13", 14, "Varchar(%p1)", "20", "", "\"", "\"", 2},
    {39, "{055E905F-13FC-44FF-818F-7F998B83AD6B}", "SL37", "SQLite 3.7", 15, "Text", "", "", "\"", "\"", 3},
    {40, "{071A5D05-18D9-4293-8409-546D7481DF14}", "IQ15", "Sybase IQ 15", 11, "varchar(%p1 %p2)", "20", "", "\"", "\"", 1},
    {41, "{640895CC-38AB-4916-A82C-7220F2308CEC}", "GP41", "Greenplum 4.1", 16, "Character varying(%p1)", "20", "", "\"", "\"", 2},
    {42, "{5E6B146D-203F-4E60-9F2F-935C2BCE16CF}", "GP42", "Greenplum 4.2", 16, "Character varying(%p1)", "20", "", "\"", "\"", 2},
};
// clang-format on

TPERDatabaseDef* Definition(const Row& row)
{
    return DefinitionWithId(QString::fromLatin1(row.Id));
}

QStringList NamesOf(IQuilList* list)
{
    QStringList names;
    for (int i = 0; list && i < list->GetCount(); ++i)
        names << list->Get(i)->GetName();
    return names;
}

class ShippedDefinitionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OldUi = rtl::SetUiPort(std::make_unique<SilentUi>());
        ASSERT_NE(ShippedDefinitions().Manager.get(), nullptr) << "the shipped packages could not be copied";
    }
    void TearDown() override { rtl::SetUiPort(std::move(OldUi)); }

    std::unique_ptr<rtl::UiPort> OldUi;
};

} // namespace

TEST_F(ShippedDefinitionsTest, EveryRowLoadsOnItsDatabaseTypeWithItsPlatformNumber)
{
    EXPECT_EQ(ShippedDefinitions().Definitions.size(), static_cast<size_t>(kDefinitionCount));
    QSet<int> databaseTypes;
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.Abbrev);
        TPERDatabaseDef* definition = Definition(row);
        ASSERT_NE(definition, nullptr);
        EXPECT_TRUE(definition->IsLoaded());
        EXPECT_EQ(definition->GetPlatformNumber(), row.Number);
        EXPECT_EQ(definition->GetName(), QLatin1String(row.Abbrev));
        EXPECT_EQ(definition->GetAbbrev(), QByteArray(row.Abbrev));
        EXPECT_EQ(definition->GetCaption(), QLatin1String(row.Caption));
        EXPECT_FALSE(definition->IsDatabaseTypeUnresolved());
        const auto type = com::Query<IDatabaseType>(definition->GetDatabaseType());
        ASSERT_TRUE(type);
        EXPECT_EQ(type->GetIndex(), row.DatabaseType);
        databaseTypes.insert(row.DatabaseType);
        EXPECT_EQ(definition->GetFullNameMode(), row.FullNameMode);
        EXPECT_EQ(definition->GetLeftQuotation(), QLatin1String(row.Left));
        EXPECT_EQ(definition->GetRightQuotation(), QLatin1String(row.Right));
    }
    // Every position of the table of database types but the null one stands for a family.
    EXPECT_EQ(databaseTypes.size(), 17);
    for (const LogLine& line : ShippedDefinitions().Messages)
        EXPECT_LT(line.Type, 3) << line.Text.toStdString();
}

TEST_F(ShippedDefinitionsTest, NewModelsTakeTheStoredDefaultTypeAndQuoteWithTheDefinitionsMarks)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.Abbrev);
        TPERDatabaseDef* definition = Definition(row);
        ASSERT_NE(definition, nullptr);
        // Stored in every definition, so the order of the list never decides.
        const auto stored = definition->GetStoredDefaultDataType();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->GetName(), QLatin1String(row.DefaultType));
        EXPECT_NE(com::Identity(stored.get()), com::Identity(definition->GetDataTypes()->Get(0).get()))
            << "the default is also the first data type, so the fallback to the first is not told apart";

        TNewModel model(definition);
        ASSERT_EQ(com::Identity(model->GetModelDef().get()),
                  com::Identity(static_cast<IModelDef*>(definition)));
        EXPECT_EQ(com::Identity(model->GetDefaultDataType().get()), com::Identity(stored.get()));
        EXPECT_EQ(model->GetDefaultParam1Value(), QLatin1String(row.DefaultParam1));
        EXPECT_EQ(model->GetDefaultParam2Value(), QLatin1String(row.DefaultParam2));

        auto* generator = dynamic_cast<TPERCodeGenerator*>(model->CreateGeneratorSQL()->AsObject());
        ASSERT_NE(generator, nullptr);
        generator->UseQuotations = true;
        const auto schema = model->CreateNewObject(PERObjectType::Schema, QStringLiteral("Orders"));
        EXPECT_EQ(
            com::Query<IPERQuotedNameSupport>(schema)->GetQuotedNameFor(static_cast<IQuilBase*>(generator)),
            QLatin1String(row.Left) + QStringLiteral("Orders") + QLatin1String(row.Right));
        // The database type of SQLite brings the SQLite user data types into every new model.
        EXPECT_EQ(model->GetUserDataTypes()->GetCount(), row.DatabaseType == 15 ? 26 : 0);
    }
}

TEST_F(ShippedDefinitionsTest, ConnectionKindsAgreeWithTheConnectionType)
{
    for (TPERDatabaseDef* definition : ShippedDefinitions().Definitions) {
        SCOPED_TRACE(definition->GetName().toStdString());
        const auto connection = definition->GetConnectionType();
        ASSERT_TRUE(connection);
        bool any = false;
        // The kinds of the connection type (1 native, 2 TCP/IP, 3 ODBC, 4 ADO) are the kinds the
        // definition's list of connection-type ids answers.
        for (std::uint8_t kind = 1; kind <= 4; ++kind) {
            EXPECT_EQ(definition->HasConnectionKind(kind), connection->Supports(kind)) << int(kind);
            any = any || connection->Supports(kind);
        }
        EXPECT_TRUE(any);
        EXPECT_FALSE(definition->HasConnectionKind(0));
    }
}

TEST_F(ShippedDefinitionsTest, PackageFilesAreWellFormedAndSaveBackToTheSameText)
{
    // The root package and one package per platform family.
    const QStringList files = PackageFiles();
    EXPECT_EQ(files, QStringList({"DB2 LUW.zxg", "DB2 z-OS.zxg", "Greenplum.zxg", "Ingres.zxg",
                                  "MS Access.zxg", "MySQL.zxg", "Oracle.zxg", "PostgreSQL.zxg", "Root.zxg",
                                  "SQL Anywhere.zxg", "SQL Server.zxg", "SQLite.zxg", "Sybase ASE.zxg",
                                  "Sybase IQ.zxg", "Teradata.zxg", "Universal.zxg"}));
    for (const QString& file : files) {
        const auto lint = testsupport::XmlLint(SourceFolder() + QLatin1Char('/') + file);
        EXPECT_TRUE(lint.accepted) << file.toStdString() << ": " << lint.output.toStdString();
    }
    // System packages are written only in expert mode.
    const auto oldExpertMode = PackageServices().GetExpertMode;
    PackageServices().GetExpertMode = [] { return true; };
    testsupport::TFolderPackageManager* manager = ShippedDefinitions().Manager.get();
    const std::int32_t logStart = GlobalLog->GetCount();
    QStringList written;
    for (TPERDatabaseDef* definition : ShippedDefinitions().Definitions) {
        const auto package = com::Query<IPackage>(definition->GetOwner());
        ASSERT_TRUE(package);
        const auto file = com::Query<IPackageFile>(package);
        ASSERT_TRUE(file);
        // A family's package holds several definitions: it is written once.
        if (written.contains(file->GetFileName())) continue;
        written << file->GetFileName();
        package->MarkPackageModified();
        ASSERT_EQ(package->Save(), PackageSaveResult::Saved) << file->GetFileName().toStdString();
        const QByteArray saved =
            testsupport::ReadFile(manager->SystemFolder + QLatin1Char('/') + file->GetFileName());
        const QByteArray shipped =
            testsupport::ReadFile(SourceFolder() + QLatin1Char('/') + file->GetFileName());
        EXPECT_FALSE(saved.isEmpty());
        EXPECT_TRUE(saved == shipped) << file->GetFileName().toStdString() << " is written differently";
    }
    EXPECT_EQ(written.size(), files.size() - 1) << "every family's package holds a definition";
    PackageServices().GetExpertMode = oldExpertMode;
    for (std::int32_t i = logStart; i < GlobalLog->GetCount(); ++i)
        ADD_FAILURE() << GlobalLog->GetShortText(i).toStdString() << " / "
                      << GlobalLog->GetLongText(i).toStdString();
}
