// The built program builds a logical model from a package script (zmr EXECUTE-SCRIPT ... -Silent) on
// the shipped logical model definition, saves it as .zxl, opens and saves it again to the same
// text, and converts it to .zbl and back; xmllint accepts the files. A failing script ends the run
// with exit code 1 and the reason.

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

QString FindFile(const QString& root, const QString& name)
{
    for (QDirIterator it(root, {name}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        return it.next();
    return QString();
}

QStringList Command(const QString& method, const QString& parameters)
{
    return QStringList{"EXECUTE-SCRIPT", "-Parameter",
                       QStringLiteral("ScriptName=LogicalBuild,MethodName=%1,%2").arg(method, parameters),
                       "-ZMR", "-Silent"};
}

// Builds a model with every kind of logical object on the shipped definition.
const char* const kScript = R"js(
function Definition() {
  var defs = System.GetInterface("PackageManager").ModelDefs;
  return defs.GetObjectById("{EA48A89F-FEB3-4113-84D4-339BA56EF52D}");
}
function NewAttribute(entity, caption, type) {
  var a = entity.CreateNewObject(4007);
  a.Caption = caption;
  if (type) a.ChangeDataType(type);
  return a;
}
function AddToKey(key, attribute) {
  var item = key.CreateNewObject(4012);
  item.LinkObject(attribute);
  attribute.LinkObject(item);
}
// What AddAllObjects does, through the members scripts have: a shape per entity and inheritance,
// a line per relationship and inheritance link.
function ShowAll(ws, model) {
  var i;
  for (i = 0; i < model.Entities.Count; i++) {
    var shape = ws.NewWorkSpaceShape(4502, model.Entities.GetObject(i));
    shape.Left = 100 + 400 * i; shape.Top = 100;
  }
  for (i = 0; i < model.Relations.Count; i++) ws.CreateWorkspaceLineByParentobject(model.Relations.GetObject(i), 4503);
  for (i = 0; i < model.Inheritances.Count; i++) ws.CreateInheritance(model.Inheritances.GetObject(i));
}
function Build(Path) {
  var m = Application.NewModel(4003, Definition(), false, true);
  m.Name = "Orders";
  var main = m.CreateNewObject(4501);
  main.AutoFill = true;
  var customer = m.CreateNewObject(4004);
  customer.Caption = "Customer";
  var id = NewAttribute(customer, "CustomerId", "Integer");
  var name = NewAttribute(customer, "Name", "VarChar(%p1)");
  name.DataTypeParam1 = "40";
  name.Mandatory = true;
  AddToKey(customer.PrimaryIdentifier, id);
  var order = m.CreateNewObject(4004);
  order.Caption = "Order";
  var number = NewAttribute(order, "OrderNumber", "Integer");
  AddToKey(order.PrimaryIdentifier, number);
  var alternate = order.CreateNewObject(4011);
  AddToKey(alternate, number);
  var rule = m.CreateNewObject(4008);
  rule.Code = "value > 0";
  var zero = m.CreateNewObject(4010);
  zero.Code = "0";
  var amount = m.CreateNewObject(4009);
  amount.Caption = "Amount";
  amount.DataType = Definition().DataTypes.GetObjectByName("Float(%p1)");
  amount.DataTypeParam1 = "12";
  amount.Default = zero; zero.LinkObject(amount);
  var ruleItem = amount.CreateNewObject(4016);
  ruleItem.Rule = rule; rule.LinkObject(ruleItem);
  var total = NewAttribute(order, "Total");
  if (!total.ChangeDataType(amount)) throw new Error("the domain was not bound");
  var places = m.AddLinkObject(4005, customer, order);
  places.Caption = "places";
  var vip = m.CreateNewObject(4004);
  vip.Caption = "VipCustomer";
  var inheritance = m.CreateInheritance(customer, vip);
  inheritance.Caption = "CustomerKinds";
  var overview = m.CreateNewObject(4501);
  overview.Name = "Overview";
  ShowAll(overview, m);
  overview.AutoFill = true;
  var late = m.CreateNewObject(4004);
  late.Caption = "Invoice";
  if (main.ShapeList.Count != 5 || overview.ShapeList.Count != 5) throw new Error("AutoFill missed a shape");
  if (!Application.SaveModelToFile(m, Path)) throw new Error("not saved");
}
function Resave(Path, Target) {
  var m = Application.OpenModelFromFile(Path);
  if (!m) throw new Error("not opened: " + Path);
  if (!Application.SaveModelToFile(m, Target)) throw new Error("not saved: " + Target);
}
function Fail(Path) {
  var m = Application.NewModel(4003, Definition(), false, true);
  m.CreateNewObject(4017);
}
)js";

QString PackageXml()
{
    QString source = QString::fromUtf8(kScript);
    source.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    return QStringLiteral(
               R"(<?xml version="1.0" encoding="UTF-8"?>
<Package ObjectType="106" QuilAOName="Package" Version="1.20"><Id>{7B3E9A10-5C2D-4E8F-9A61-2D4C8B0E1F31}</Id><Name>Logical Build</Name><Dependencies><Id>{D298A54F-70EB-4E00-A119-7E8EA5914219}</Id></Dependencies><Scripts><Script ObjectType="105" QuilAOName="Script"><Id>{3A8F6C21-0B4D-4E7A-8C95-6E1D2F3B4A50}</Id><Name>LogicalBuild</Name><Language>---</Language><ScriptTypeId>0</ScriptTypeId><Source>%1</Source></Script></Scripts></Package>
)")
        .arg(source);
}

QString Text(const QString& fileName)
{
    return QString::fromUtf8(testsupport::ReadFile(fileName));
}

TEST(LogicalProgram, BuildsSavesReopensAndConvertsAModel)
{
    ASSERT_TRUE(QFileInfo(ZmrExecutable()).isExecutable()) << ZmrExecutable().toStdString();
    const QString folder = testsupport::TempPath(QStringLiteral("work"));
    QDir().mkpath(folder);
    // The first ordinary start sets the installation up; then the packages come from a folder of
    // the test's, beside the shipped system packages.
    TRun run = RunProgram({}, folder);
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    const QString settings = FindFile(testsupport::HomeDir() + QStringLiteral("/data"), "Application.zxc");
    ASSERT_FALSE(settings.isEmpty());
    const QString packages = testsupport::TempPath(QStringLiteral("packages")) + QLatin1Char('/');
    QDir().mkpath(packages);
    QString content = Text(settings);
    content.replace(QRegularExpression(QStringLiteral("<PackagePath>[^<]*</PackagePath>")),
                    QStringLiteral("<PackagePath>%1</PackagePath>").arg(packages));
    testsupport::WriteFile(settings, content.toUtf8());
    testsupport::WriteFile(packages + QStringLiteral("Logical Build.zxg"), PackageXml().toUtf8());

    const QString first = folder + QStringLiteral("/orders.zxl");
    run = RunProgram(Command(QStringLiteral("Build"), QStringLiteral("Path=") + first), folder);
    ASSERT_FALSE(run.Crashed) << run.Errors.toStdString();
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString() << run.Output.toStdString();
    ASSERT_TRUE(QFileInfo::exists(first));

    const QString second = folder + QStringLiteral("/again.zxl");
    const QString binary = folder + QStringLiteral("/orders.zbl");
    const QString back = folder + QStringLiteral("/back.zxl");
    for (const auto& [from, to] :
         {std::pair{first, second}, std::pair{first, binary}, std::pair{binary, back}}) {
        SCOPED_TRACE(to.toStdString());
        run = RunProgram(Command(QStringLiteral("Resave"), QStringLiteral("Path=%1,Target=%2").arg(from, to)),
                         folder);
        ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    }
    const QString text = Text(first);
    EXPECT_EQ(Text(second), text);
    EXPECT_EQ(Text(back), text);
    for (const QString& file : {first, second, back}) {
        const auto lint = testsupport::XmlLint(file);
        EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
    }
    // The model holds what the script made.
    for (const char* expected : {"Customer", "VipCustomer", "CustomerKinds", "places", "Amount",
                                 "value &gt; 0", "Invoice", "Overview"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(text.contains(QStringLiteral("Error ")));

    run = RunProgram(Command(QStringLiteral("Fail"), QStringLiteral("Path=x")), folder);
    ASSERT_FALSE(run.Crashed) << run.Errors.toStdString();
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Errors.contains(QStringLiteral("not available in this version")))
        << run.Errors.toStdString();
}

} // namespace
