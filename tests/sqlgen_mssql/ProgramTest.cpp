// SQL Server DDL generated headless: zmr EXECUTE-SCRIPT ... -Silent builds a SQL Server 2008 model with
// a package script, saves it, and the system package's method opens the file and runs its native
// generator; the script matches its golden file. The program does not give objects the properties
// the SQL Server package declares yet, so the model uses the built-in ones.

#include "tests/app/ProgramRun.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using programrun::RunProgram;
using programrun::TRun;
using programrun::ZmrExecutable;

QStringList Command(const QString& script, const QString& method, const QString& parameters)
{
    return QStringList{"EXECUTE-SCRIPT", "-Parameter",
                       QStringLiteral("ScriptName=%1,MethodName=%2,%3").arg(script, method, parameters),
                       "-ZMR", "-Silent"};
}

const char* const kScript = R"js(
function Build(Path) {
  var definition = System.GetInterface("PackageManager").ModelDefs.GetObjectById("{764E56C6-F294-4F3E-9505-1AE2EAC8A7B5}");
  var m = Application.NewModel(2001, definition, false, true);
  m.Name = "Shop";
  var customer = m.CreateNewObject(2002);
  customer.Name = "Customer";
  customer.Comments = "Who buys";
  var id = customer.CreateNewObject(2003);
  id.Name = "CustomerId";
  id.ChangeDataType("Int");
  id.NotNull = true;
  var name = customer.CreateNewObject(2003);
  name.Name = "Name";
  name.ChangeDataType("Varchar(%p1)");
  name.DataTypeParam1 = "50";
  name.DefaultValue = "N'nobody'";
  var order = m.CreateNewObject(2002);
  order.Name = "Order";
  var orderKey = order.CreateNewObject(2003);
  orderKey.Name = "OrderId";
  orderKey.ChangeDataType("Int");
  var index = order.CreateNewObject(2012);
  index.Name = "IX_Order_Placed";
  var orderId = order.CreateNewObject(2003);
  orderId.Name = "Placed";
  orderId.ChangeDataType("Datetime");
  orderId.DefaultValue = "getdate()";
  if (!Application.SaveModelToFile(m, Path)) throw new Error("not saved: " + Path);
}
)js";

QString PackageXml()
{
    QString source = QString::fromUtf8(kScript);
    source.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    return QStringLiteral(
               R"(<?xml version="1.0" encoding="UTF-8"?>
<Package ObjectType="106" QuilAOName="Package" Version="1.20"><Id>{6E0A5D10-0000-4000-8000-0000000000A0}</Id><Name>SQL Server Build</Name><Dependencies><Id>{D298A54F-70EB-4E00-A119-7E8EA5914219}</Id></Dependencies><Scripts><Script ObjectType="105" QuilAOName="Script"><Id>{6E0A5D10-0000-4000-8000-0000000000A1}</Id><Name>MsBuild</Name><Language>---</Language><ScriptTypeId>0</ScriptTypeId><Source>%1</Source></Script></Scripts></Package>
)")
        .arg(source);
}

QString FindSettingsFile(const QString& root)
{
    for (QDirIterator it(root, {QStringLiteral("Application.zxc")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        return it.next();
    return QString();
}

// The header's dates are the day's.
QByteArray WithoutDates(QByteArray script)
{
    return QString::fromUtf8(script)
        .replace(QRegularExpression(QStringLiteral("(Created|Modified): [^\r]*")), QStringLiteral("\\1: -"))
        .toUtf8();
}

TEST(SqlServerProgram, GeneratesTheScriptOfAModelFile)
{
    ASSERT_TRUE(QFileInfo(ZmrExecutable()).isExecutable()) << ZmrExecutable().toStdString();
    const QString folder = testsupport::TempPath(QStringLiteral("work"));
    QDir().mkpath(folder);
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
    testsupport::WriteFile(packages + QStringLiteral("SQL Server Build.zxg"), PackageXml().toUtf8());

    const QString model = folder + QStringLiteral("/shop.zxp");
    run = RunProgram(Command("MsBuild", "Build", QStringLiteral("Path=%1").arg(model)), folder);
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString() << run.Output.toStdString();
    const QString script = folder + QStringLiteral("/shop.sql");
    run = RunProgram(Command("DDLGeneration", "GenerateToFile",
                             QStringLiteral("ModelFile=%1,ScriptFile=%2").arg(model, script)),
                     folder);
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString() << run.Output.toStdString();
    const QString golden = QStringLiteral(ZMR_FIXTURES_DIR "/../sqlgen_mssql/golden/program-ms08.sql");
    const QByteArray text = WithoutDates(testsupport::ReadFile(script));
    if (qEnvironmentVariableIsSet("ZMR_UPDATE_GOLDEN")) testsupport::WriteFile(golden, text);
    EXPECT_EQ(text.toStdString(), testsupport::ReadFile(golden).toStdString());
}

} // namespace
