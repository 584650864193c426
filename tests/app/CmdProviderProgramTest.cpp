// The built program run headless with EXECUTE-SCRIPT: a package script in a package folder of the
// test's own, what reaches standard output and standard error, and the exit codes.

#include "platform/registry/Registry.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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

// EXECUTE-SCRIPT -Parameter <pairs> -ZMR, then the switches given.
QStringList Command(const char* pairs, const QStringList& switches = {})
{
    return QStringList{"EXECUTE-SCRIPT", "-Parameter", QString::fromUtf8(pairs), "-ZMR"} + switches;
}

// Runs the program once to set the installation up, then points its package folder at a folder of
// the test's, which it answers (empty when that failed); settings receives the settings file.
QString SetUpInstallation(const QString& folder, QString& settings)
{
    const TRun run = RunProgram({}, folder);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    settings = FindFile(testsupport::HomeDir() + QStringLiteral("/data"), "Application.zxc");
    EXPECT_FALSE(settings.isEmpty());
    if (run.ExitCode != 0 || settings.isEmpty()) return QString();
    const QString packages = testsupport::TempPath(QStringLiteral("packages")) + QLatin1Char('/');
    QDir().mkpath(packages);
    QString content = QString::fromUtf8(testsupport::ReadFile(settings));
    content.replace(QRegularExpression(QStringLiteral("<PackagePath>[^<]*</PackagePath>")),
                    QStringLiteral("<PackagePath>%1</PackagePath>").arg(packages));
    testsupport::WriteFile(settings, content.toUtf8());
    return packages;
}

const char* const kPackage = R"(<?xml version="1.0" encoding="UTF-8"?>
<Package ObjectType="106" QuilAOName="Package" Version="1.20"><Id>{6A1F3C2D-1B4E-4F5A-9C7D-2E8B0A4D6F13}</Id><Name>Command Test</Name><Dependencies><Id>{D298A54F-70EB-4E00-A119-7E8EA5914219}</Id></Dependencies><Scripts><Script ObjectType="105" QuilAOName="Script"><Id>{0C5E7A91-3D2B-4E6F-8A1C-5B9D7E3F2A40}</Id><Name>CommandTest</Name><Language>---</Language><ScriptTypeId>0</ScriptTypeId><Source>function Run(a, b) {
  Log.Information('got ' + a + ' and ' + b + ', ' + This.ParamCount + ' parameters, B=' + This.GetParamByName('b') +
                  ', ' + typeof Application.MaxWorkspaceWidth);
  Log.Warning('careful', 'the details');
}
function Fail() { throw new Error('broken on purpose'); }</Source></Script></Scripts></Package>
)";

TEST(ZmrExecuteScript, RunsAPackageScriptHeadlessAndReportsFailures)
{
    ASSERT_TRUE(QFileInfo(ZmrExecutable()).isExecutable()) << ZmrExecutable().toStdString();
    const QString folder = testsupport::TempPath(QStringLiteral("work"));
    QDir().mkpath(folder);

    // A headless run cannot show the first run's dialogs: it refuses to set the installation up.
    TRun run = RunProgram(Command("ScriptName=CommandTest,MethodName=Run"), folder);
    ASSERT_FALSE(run.Crashed) << run.Errors.toStdString();
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Errors.contains(QStringLiteral("has not been set up yet"))) << run.Errors.toStdString();

    // The first ordinary start sets it up; then the packages come from a folder of the test's.
    QString settings;
    const QString packages = SetUpInstallation(folder, settings);
    ASSERT_FALSE(packages.isEmpty());
    testsupport::WriteFile(packages + QStringLiteral("Command Test.zxg"), kPackage);

    const QStringList runTwice = Command("ScriptName=CommandTest,MethodName=Run,a=1,b=x") +
                                 Command("ScriptName=CommandTest,MethodName=Fail");
    const struct {
        QStringList Arguments;
        int ExitCode;
        const char* Output; // each line expected in standard output
        const char* Error;  // expected in standard error
    } cases[] = {
        {Command("ScriptName=CommandTest,MethodName=Run,a=1,b=x"), 0,
         "got 1 and x, 2 parameters, B=x, number\nWarning: careful\nthe details", ""},
        {{"execute-script", "-parameter", "scriptname=CommandTest,methodname=Run,a=1,b=x", "-zmr", "-Silent"},
         0,
         "got 1 and x, 2 parameters, B=x, number\nWarning: careful\nthe details",
         ""},
        // The values are data, never script source; a value with blanks reads back whole.
        {Command("ScriptName=CommandTest,MethodName=Run,a=');Log.Error('injected,b=x; Log.Error('y')"), 0,
         "got ');Log.Error('injected and x; Log.Error('y'), 2 parameters, B=x; Log.Error('y'), number", ""},
        {Command("ScriptName=CommandTest,MethodName=Run,a=\"1, 2\",b=\"x y\"", {"-Silent"}), 0,
         "got 1, 2 and x y, 2 parameters, B=x y, number", ""},
        {Command("ScriptName=NoSuchScript,MethodName=Run"), 1, "", "Script NoSuchScript has not been found."},
        {Command("ScriptName=CommandTest,MethodName=NoSuchMethod"), 1, "",
         "Function NoSuchMethod has not been found"},
        {Command("ScriptName=CommandTest,MethodName=NoSuchMethod", {"-Silent"}), 1, "",
         "Function NoSuchMethod has not been found"},
        {Command("ScriptName=CommandTest,MethodName=Fail"), 1, "", "broken on purpose"},
        {Command("ScriptName=CommandTest,MethodName=Fail", {"-Silent"}), 1, "", "broken on purpose"},
        // A failure ends only its own command.
        {runTwice, 1, "got 1 and x, 2 parameters, B=x, number", "broken on purpose"},
        // Lines that cannot run start nothing.
        {Command("ScriptName=CommandTest"), 2, "", "Wrong number of parameters"},
        {{"EXECUTE-SCRIPT", "-Parameter", "ScriptName=CommandTest,MethodName=Run"},
         2,
         "",
         "Wrong number of parameters"},
        {Command("ScriptName=CommandTest,MethodName=Run,a=x\"y\""), 2, "",
         "Error when loading input parameters."},
        {Command("ScriptName=CommandTest,MethodName=Run") + QStringList{"OPEN-FILE", "-File:Name=m.kwx"}, 2,
         "", "cannot run without the main window"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Arguments.join(' ').toStdString());
        run = RunProgram(row.Arguments, folder);
        ASSERT_FALSE(run.Crashed) << run.Errors.toStdString();
        EXPECT_EQ(run.ExitCode, row.ExitCode) << run.Errors.toStdString();
        const QStringList output = run.Output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& line : QString::fromUtf8(row.Output).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            EXPECT_TRUE(output.contains(line)) << line.toStdString() << " in:\n" << run.Output.toStdString();
        if (row.ExitCode == 0) {
            EXPECT_TRUE(run.Errors.isEmpty()) << run.Errors.toStdString();
            EXPECT_FALSE(run.Output.contains(QStringLiteral("Error: injected")));
        } else {
            EXPECT_TRUE(run.Errors.contains(QString::fromUtf8(row.Error))) << run.Errors.toStdString();
            if (*row.Output == '\0') {
                EXPECT_TRUE(run.Output.isEmpty()) << run.Output.toStdString();
            }
        }
    }
}

const char* const kWorkPackage = R"(<?xml version="1.0" encoding="UTF-8"?>
<Package ObjectType="106" QuilAOName="Package" Version="1.20"><Id>{6A1F3C2D-1B4E-4F5A-9C7D-2E8B0A4D6F14}</Id><Name>Work Test</Name><Dependencies><Id>{D298A54F-70EB-4E00-A119-7E8EA5914219}</Id></Dependencies><Scripts><Script ObjectType="105" QuilAOName="Script"><Id>{0C5E7A91-3D2B-4E6F-8A1C-5B9D7E3F2A41}</Id><Name>WorkTest</Name><Language>---</Language><ScriptTypeId>0</ScriptTypeId><Source>function Projects() {
  var project = Application.CreateNewObjectInternal(90);
  project.Name = 'Demo';
  var projects = Application.Projects;
  Log.Information('projects: ' + projects.Count + ' ' + projects.GetObject(0).Name);
}
function AddScript() {
  var folder = System.GetInterface('PackageManager').ScriptFolders.GetObject(0);
  folder.CreateNewObjectInternal(105).Name = 'AddedBeforeShutdown';
}</Source></Script></Scripts></Package>
)";

TEST(ZmrExecuteScript, AScriptOpensAProjectAndAFailedSettingsSaveStillSavesThePackages)
{
    ASSERT_TRUE(QFileInfo(ZmrExecutable()).isExecutable()) << ZmrExecutable().toStdString();
    const QString folder = testsupport::TempPath(QStringLiteral("work"));
    QDir().mkpath(folder);
    QString settings;
    const QString packages = SetUpInstallation(folder, settings);
    ASSERT_FALSE(packages.isEmpty());
    testsupport::WriteFile(packages + QStringLiteral("Work Test.zxg"), kWorkPackage);
    const QString userPackage = packages + QStringLiteral("My Package.zxg");
    ASSERT_TRUE(QFile::copy(QFileInfo(ZmrExecutable()).absolutePath() +
                                QStringLiteral("/../Packages/User/My Package.zxg"),
                            userPackage));

    // The project the script made is among the application's projects.
    TRun run = RunProgram(Command("ScriptName=WorkTest,MethodName=Projects"), folder);
    ASSERT_FALSE(run.Crashed) << run.Errors.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    EXPECT_TRUE(run.Output.contains(QStringLiteral("projects: 1 Demo"))) << run.Output.toStdString();

    // Settings that cannot be saved make the program end with a failure that says so; the package
    // the script changed is saved all the same.
    ASSERT_TRUE(QFile::setPermissions(settings, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const QByteArray settingsBefore = testsupport::ReadFile(settings);
    run = RunProgram(Command("ScriptName=WorkTest,MethodName=AddScript"), folder);
    QFile::setPermissions(settings,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    ASSERT_FALSE(run.Crashed) << run.Errors.toStdString();
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Errors.contains(QStringLiteral("Settings could not be saved.")))
        << run.Errors.toStdString();
    EXPECT_TRUE(run.Errors.contains(QStringLiteral("File is read only."))) << run.Errors.toStdString();
    EXPECT_EQ(testsupport::ReadFile(settings), settingsBefore);
    EXPECT_TRUE(testsupport::ReadFile(userPackage).contains("AddedBeforeShutdown"));
}

} // namespace
