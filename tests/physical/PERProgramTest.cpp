// The built program makes a physical model from a package script (zmr EXECUTE-SCRIPT ... -Silent) on
// the test platform's definition and on shipped definitions: two tables with columns and primary
// keys, related, saved as .zxp.
// Reopened, the child holds the migrated column; xmllint accepts the file; a failing script ends
// the run with exit code 1 and its message.

#include "tests/app/ProgramRun.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using programrun::RunProgram;
using programrun::TRun;
using programrun::ZmrExecutable;

QString FindSettings(const QString& root)
{
    for (QDirIterator it(root, {QStringLiteral("Application.zxc")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        return it.next();
    return QString();
}

QStringList Command(const QString& method, const QString& path)
{
    return QStringList{"EXECUTE-SCRIPT", "-Parameter",
                       QStringLiteral("ScriptName=PhysicalBuild,MethodName=%1,Path=%2").arg(method, path),
                       "-ZMR", "-Silent"};
}

const char* const kPhysicalScript = R"js(
function Definition() {
  var defs = System.GetInterface("PackageManager").ModelDefs;
  return defs.GetObjectById("%DEFINITION%");
}
function Table(m, name, columns) {
  var t = m.CreateNewObject(2002);
  t.Name = name;
  for (var i = 0; i < columns.length; i++) {
    var c = t.CreateNewObject(2003);
    c.Name = columns[i];
  }
  return t;
}
function Build(Path) {
  var m = Application.NewModel(2001, Definition(), false, true);
  m.Name = "Shop";
  var customer = Table(m, "CUSTOMER", ["ID", "NAME"]);
  customer.PK.AddAttribute(customer.Attributes.GetObjectByName("ID"));
  var orders = Table(m, "ORDERS", ["NO"]);
  orders.PK.AddAttribute(orders.Attributes.GetObjectByName("NO"));
  var places = m.AddLinkObject(2021, customer, orders);
  if (places.ForeignKeys.Count != 1) throw new Error("no foreign key");
  if (!Application.SaveModelToFile(m, Path)) throw new Error("not saved");
}
function Reopen(Path) {
  var m = Application.OpenModelFromFile(Path);
  if (!m) throw new Error("not opened: " + Path);
  var orders = m.Entities.GetObjectByName("ORDERS");
  var id = orders.Attributes.GetObjectByName("ID");
  if (!id || !id.IsFK() || id.CountParentAttributes != 1) throw new Error("the migrated column is missing");
  if (m.Relations.Count != 1 || m.Relations.GetObject(0).Identifying) throw new Error("the relationship is wrong");
}
function Fail(Path) {
  var m = Application.NewModel(2001, Definition(), false, true);
  var t = Table(m, "T", ["ID"]);
  t.PK.AddAttribute(t.Attributes.GetObject(0));
  m.AddLinkObject(2004, t, t);
}
)js";

QString PackageXml(const QString& definitionId)
{
    QString source = QString::fromUtf8(kPhysicalScript).replace(QStringLiteral("%DEFINITION%"), definitionId);
    source.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    return QStringLiteral(
               R"(<?xml version="1.0" encoding="UTF-8"?>
<Package ObjectType="106" QuilAOName="Package" Version="1.20"><Id>{5C1D7E20-3A4B-4F6C-8D9E-0A1B2C3D4E61}</Id><Name>Physical Build</Name><Dependencies><Id>{7E570000-0000-4000-8000-000000000001}</Id></Dependencies><Scripts><Script ObjectType="105" QuilAOName="Script"><Id>{5C1D7E20-3A4B-4F6C-8D9E-0A1B2C3D4E62}</Id><Name>PhysicalBuild</Name><Language>---</Language><ScriptTypeId>0</ScriptTypeId><Source>%1</Source></Script></Scripts></Package>
)")
        .arg(source);
}

TEST(PhysicalProgram, BuildsSavesAndReopensARelatedModel)
{
    ASSERT_TRUE(QFileInfo(ZmrExecutable()).isExecutable()) << ZmrExecutable().toStdString();
    const QString folder = testsupport::TempPath(QStringLiteral("work"));
    QDir().mkpath(folder);
    // The first ordinary start sets the installation up; then the packages come from a folder of
    // the test's: the test platform and the script package.
    TRun run = RunProgram({}, folder);
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    const QString settings = FindSettings(testsupport::HomeDir() + QStringLiteral("/data"));
    ASSERT_FALSE(settings.isEmpty());
    const QString packages = testsupport::TempPath(QStringLiteral("packages")) + QLatin1Char('/');
    QDir().mkpath(packages);
    QString content = QString::fromUtf8(testsupport::ReadFile(settings));
    content.replace(QRegularExpression(QStringLiteral("<PackagePath>[^<]*</PackagePath>")),
                    QStringLiteral("<PackagePath>%1</PackagePath>").arg(packages));
    testsupport::WriteFile(settings, content.toUtf8());
    QFile::copy(testsupport::FixturePath(QStringLiteral("physical/TestPlatform.zxg")),
                packages + QStringLiteral("TestPlatform.zxg"));

    struct Case {
        const char* Name;
        const char* DefinitionId;
    };
    const Case cases[] = {
        {"test platform", "{7E570000-0000-4000-8000-000000000022}"},
        {"PostgreSQL 9.2", "{912AE1C7-32A7-4043-A97B-0A6CE27BB462}"},
        {"SQLite 3.7", "{055E905F-13FC-44FF-818F-7F998B83AD6B}"},
        {"MySQL 5.5", "{0C8DC906-EDCE-4735-A724-927214301F43}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        testsupport::WriteFile(packages + QStringLiteral("Physical Build.zxg"),
                               PackageXml(QLatin1String(c.DefinitionId)).toUtf8());
        const QString path = folder + QStringLiteral("/shop-%1.zxp").arg(&c - cases);
        run = RunProgram(Command(QStringLiteral("Build"), path), folder);
        ASSERT_FALSE(run.Crashed) << run.Errors.toStdString();
        ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString() << run.Output.toStdString();
        ASSERT_TRUE(QFileInfo::exists(path));
        EXPECT_TRUE(QString::fromUtf8(testsupport::ReadFile(path)).contains(QLatin1String(c.DefinitionId)));
        const auto lint = testsupport::XmlLint(path);
        EXPECT_TRUE(lint.accepted) << lint.output.toStdString();

        run = RunProgram(Command(QStringLiteral("Reopen"), path), folder);
        EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString() << run.Output.toStdString();
    }

    run = RunProgram(Command(QStringLiteral("Fail"), folder + QStringLiteral("/fail.zxp")), folder);
    ASSERT_FALSE(run.Crashed) << run.Errors.toStdString();
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Errors.contains(QStringLiteral("Identifying Relationship cannot be created")))
        << run.Errors.toStdString();
}

} // namespace
