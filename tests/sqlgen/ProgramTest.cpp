// DDL generated headless: zmr EXECUTE-SCRIPT ... -Silent runs the system package's method that opens
// a model file and runs its generator. The test platform's package gives its plain generator a run
// and a table step in script, as platforms without a native generator get theirs; sqlite3 runs the
// script and lists the model's columns. A platform without any run fails with its name.

#include "tests/app/ProgramRun.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using programrun::RunProgram;
using programrun::TRun;
using programrun::ZmrExecutable;

QString FindSettingsFile(const QString& root)
{
    for (QDirIterator it(root, {QStringLiteral("Application.zxc")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        return it.next();
    return QString();
}

QStringList Command(const QString& script, const QString& method, const QString& parameters)
{
    return QStringList{"EXECUTE-SCRIPT", "-Parameter",
                       QStringLiteral("ScriptName=%1,MethodName=%2,%3").arg(script, method, parameters),
                       "-ZMR", "-Silent"};
}

// Builds models, and generates SQLite DDL as the plain generator's package members.
const char* const kScript = R"js(
function Definition(id) {
  return System.GetInterface("PackageManager").ModelDefs.GetObjectById(id);
}
function Table(model, name, columns) {
  var table = model.CreateNewObject(2002);
  table.Name = name;
  for (var i = 0; i < columns.length; i++) table.CreateNewObject(2003).Name = columns[i];
  return table;
}
function Build(Path, DefinitionId) {
  var m = Application.NewModel(2001, Definition(DefinitionId), false, true);
  m.Name = "Shop";
  Table(m, "Customer", ["CustomerId", "Name", "Order"]);
  Table(m, "Purchase", ["PurchaseId", "CustomerId"]);
  Table(m, "Skipped", ["Nothing"]).GenerateCode = false;
  if (!Application.SaveModelToFile(m, Path)) throw new Error("not saved: " + Path);
}
function GenerateToFileExt(AFileName) {
  var stream = System.CreateObject("TextStream");
  stream.FileName = AFileName;
  stream.Encoding = "UTF8 without BOM";
  var tables = Instance.Model.Entities;
  for (var i = 0; i < tables.Count; i++) {
    var table = tables.GetObject(i);
    if (Instance.IsGenerated(table.Id)) stream.WriteLine(Instance.CodeEntity(table, i == 0 ? 2 : 0));
  }
  if (!stream.SaveToFile()) throw new Error("not written: " + AFileName);
}
function CodeEntity(GeneratedObj, Flag) {
  Instance.UseQuotations = true;
  var columns = [];
  var attributes = GeneratedObj.Attributes;
  for (var i = 0; i < attributes.Count; i++) columns.push(Instance.Quote(attributes.GetObject(i).Name));
  return "CREATE TABLE " + Instance.Quote(GeneratedObj.Name) + " (" + columns.join(", ") + ");";
}
)js";

QString ParamXml(int kind, const char* id, const char* name, const char* type)
{
    return QStringLiteral(R"(<ParamDef ObjectType="%1" QuilAOName="ParamDef"><Name>%2</Name><Id>%3</Id>)"
                          R"(<DataType>%4</DataType></ParamDef>)")
        .arg(kind)
        .arg(QLatin1String(name), QLatin1String(id), QLatin1String(type));
}

QString MethodXml(const char* method)
{
    return QStringLiteral(R"(<ExternalSource ObjectType="407" QuilAOName="ExternalSource">)"
                          R"(<Language>JScript</Language><Method>%1</Method></ExternalSource>)")
        .arg(QLatin1String(method));
}

QString GeneratorMembersXml()
{
    return QStringLiteral(
               R"(<ExternalProcedure ObjectType="402" QuilAOName="ExternalProcedure">)"
               R"(<Id>{6E0A5D10-0000-4000-8000-000000000002}</Id><Name>GenerateToFileExt</Name>)"
               R"(<Parameters>%1</Parameters><Method>%2</Method></ExternalProcedure>)"
               R"(<ExternalFunction ObjectType="403" QuilAOName="ExternalFunction">)"
               R"(<Id>{6E0A5D10-0000-4000-8000-000000000004}</Id><Name>CodeEntity</Name>)"
               R"(<Parameters>%3%4</Parameters><Method>%5</Method><Result>%6</Result></ExternalFunction>)")
        .arg(ParamXml(410, "{6E0A5D10-0000-4000-8000-000000000003}", "AFileName", "WideString"),
             MethodXml("SqliteDDL.GenerateToFileExt"),
             ParamXml(410, "{6E0A5D10-0000-4000-8000-000000000005}", "GeneratedObj", "Dispatch"),
             ParamXml(410, "{6E0A5D10-0000-4000-8000-000000000006}", "Flag", "Integer"),
             MethodXml("SqliteDDL.CodeEntity"),
             ParamXml(411, "{6E0A5D10-0000-4000-8000-000000000007}", "Result", "WideString"));
}

QString GeneratorClassXml()
{
    return QStringLiteral(
               R"(<ExternalClass ObjectType="103" QuilAOName="ExternalClass"><Id>{6E0A5D10-0000-4000-8000-000000000001}</Id>)"
               R"(<Name>PERCodeGeneratorTP10</Name><Members>%1</Members></ExternalClass>)")
        .arg(GeneratorMembersXml());
}

// The user's package with the scripts; with the generator class, as a user package extends a
// platform's class, when classInPackage is set.
QString PackageXml(bool classInPackage)
{
    QString source = QString::fromUtf8(kScript);
    source.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    return QStringLiteral(
               R"(<?xml version="1.0" encoding="UTF-8"?>
<Package ObjectType="106" QuilAOName="Package" Version="1.20"><Id>{6E0A5D10-0000-4000-8000-000000000000}</Id><Name>SQLite DDL</Name><Dependencies><Id>{D298A54F-70EB-4E00-A119-7E8EA5914219}</Id><Id>{7E570000-0000-4000-8000-000000000001}</Id></Dependencies>%2<Scripts><Script ObjectType="105" QuilAOName="Script"><Id>{6E0A5D10-0000-4000-8000-000000000008}</Id><Name>SqliteDDL</Name><Language>---</Language><ScriptTypeId>0</ScriptTypeId><Source>%1</Source></Script></Scripts></Package>
)")
        .arg(source,
             classInPackage
                 ? QStringLiteral("<ExtQuilAOClassDefs>%1</ExtQuilAOClassDefs>").arg(GeneratorClassXml())
                 : QString());
}

// The physical tests' platform with the script generator class a platform package gives its plain
// generator.
QByteArray PlatformXml(bool classInPlatform)
{
    QByteArray platform =
        testsupport::ReadFile(testsupport::FixturePath(QStringLiteral("physical/TestPlatform.zxg")));
    if (classInPlatform)
        platform.replace("<ExtQuilAOClassDefs>", "<ExtQuilAOClassDefs>" + GeneratorClassXml().toUtf8());
    return platform;
}

// A first run makes the settings; the packages then come from a folder of the test's own.
void InstallPackages(const QString& folder, bool classInUserPackage)
{
    TRun run = RunProgram({}, folder);
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    const QString settings = FindSettingsFile(testsupport::HomeDir() + QStringLiteral("/data"));
    ASSERT_FALSE(settings.isEmpty());
    const QString packages = testsupport::TempPath(QStringLiteral("packages")) + QLatin1Char('/');
    QDir().mkpath(packages);
    QString content = QString::fromUtf8(testsupport::ReadFile(settings));
    content.replace(QRegularExpression(QStringLiteral("<PackagePath>[^<]*</PackagePath>")),
                    QStringLiteral("<PackagePath>%1</PackagePath>").arg(packages));
    testsupport::WriteFile(settings, content.toUtf8());
    testsupport::WriteFile(packages + QStringLiteral("SQLite DDL.zxg"),
                           PackageXml(classInUserPackage).toUtf8());
    testsupport::WriteFile(packages + QStringLiteral("TestPlatform.zxg"), PlatformXml(!classInUserPackage));
}

// The column names of each table in the database after sqlite3 ran the script.
QString Sqlite(const QString& database, const QString& input)
{
    QProcess sqlite;
    sqlite.setProcessChannelMode(QProcess::MergedChannels);
    sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), database});
    sqlite.write(input.toUtf8());
    sqlite.closeWriteChannel();
    if (!sqlite.waitForFinished(60000)) return QStringLiteral("sqlite3 did not finish");
    return QString::fromUtf8(sqlite.readAll()) +
           (sqlite.exitCode() ? QStringLiteral("exit code") : QString());
}

TEST(SqlGenProgram, GeneratesAScriptThatSqliteRuns)
{
    ASSERT_TRUE(QFileInfo(ZmrExecutable()).isExecutable()) << ZmrExecutable().toStdString();
    const QString folder = testsupport::TempPath(QStringLiteral("work"));
    QDir().mkpath(folder);
    InstallPackages(folder, false);
    ASSERT_FALSE(HasFatalFailure());

    const QString model = folder + QStringLiteral("/shop.zxp");
    TRun run = RunProgram(
        Command("SqliteDDL", "Build",
                QStringLiteral("Path=%1,DefinitionId={7E570000-0000-4000-8000-000000000022}").arg(model)),
        folder);
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString() << run.Output.toStdString();

    const QString script = folder + QStringLiteral("/shop.sql");
    run = RunProgram(Command("DDLGeneration", "GenerateToFile",
                             QStringLiteral("ModelFile=%1,ScriptFile=%2").arg(model, script)),
                     folder);
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString() << run.Output.toStdString();
    const QByteArray text = testsupport::ReadFile(script);
    EXPECT_EQ(text.toStdString(), "CREATE TABLE \"Customer\" (\"CustomerId\", \"Name\", \"Order\");\r\n"
                                  "CREATE TABLE \"Purchase\" (\"PurchaseId\", \"CustomerId\");\r\n");
    const QString database = folder + QStringLiteral("/shop.db");
    const QString columns =
        Sqlite(database, QStringLiteral(".read %1\nSELECT name FROM pragma_table_info('Customer');\n"
                                        "SELECT name FROM pragma_table_info('Purchase');\n"
                                        "SELECT count(*) FROM sqlite_master WHERE name = 'Skipped';\n")
                             .arg(script));
    EXPECT_EQ(columns.toStdString(), "CustomerId\nName\nOrder\nPurchaseId\nCustomerId\n0\n");

    // A platform without a generator of its own and without package members names itself, and the
    // old script stays.
    const QString other = folder + QStringLiteral("/other.zxp");
    run = RunProgram(
        Command("SqliteDDL", "Build",
                QStringLiteral("Path=%1,DefinitionId={7AB52986-9B17-41EB-B041-127364414797}").arg(other)),
        folder);
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    run = RunProgram(Command("DDLGeneration", "GenerateToFile",
                             QStringLiteral("ModelFile=%1,ScriptFile=%2").arg(other, script)),
                     folder);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Errors.contains(
        QStringLiteral("DDL scripts cannot be generated for the platform \"Teradata 13\"")))
        << run.Errors.toStdString();
    EXPECT_EQ(testsupport::ReadFile(script), text);
    run = RunProgram(
        Command(
            "DDLGeneration", "GenerateToFile",
            QStringLiteral("ModelFile=%1,ScriptFile=%2").arg(folder + QStringLiteral("/none.zxp"), script)),
        folder);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(testsupport::ReadFile(script), text);
}

// The same generator class in the user's package, which depends on the platform's package: the
// platform's generator class takes the package's members all the same.
TEST(SqlGenProgram, AUserPackageExtendsThePlatformsGeneratorClass)
{
    ASSERT_TRUE(QFileInfo(ZmrExecutable()).isExecutable()) << ZmrExecutable().toStdString();
    const QString folder = testsupport::TempPath(QStringLiteral("user-class"));
    QDir().mkpath(folder);
    InstallPackages(folder, true);
    ASSERT_FALSE(HasFatalFailure());
    const QString model = folder + QStringLiteral("/shop.zxp");
    TRun run = RunProgram(
        Command("SqliteDDL", "Build",
                QStringLiteral("Path=%1,DefinitionId={7E570000-0000-4000-8000-000000000022}").arg(model)),
        folder);
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString() << run.Output.toStdString();
    const QString script = folder + QStringLiteral("/shop.sql");
    run = RunProgram(Command("DDLGeneration", "GenerateToFile",
                             QStringLiteral("ModelFile=%1,ScriptFile=%2").arg(model, script)),
                     folder);
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString() << run.Output.toStdString();
    EXPECT_EQ(testsupport::ReadFile(script).toStdString(),
              "CREATE TABLE \"Customer\" (\"CustomerId\", \"Name\", \"Order\");\r\n"
              "CREATE TABLE \"Purchase\" (\"PurchaseId\", \"CustomerId\");\r\n");
}

} // namespace
