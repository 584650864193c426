#include "tests/sqlgen_scripts/ScriptProgram.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QRegularExpression>

namespace scripttest {

using programrun::RunProgram;
using programrun::TRun;

QString DefinitionId(const QString& abbrev)
{
    static const QHash<QString, QString> ids = {
        {"SL37", "{055E905F-13FC-44FF-818F-7F998B83AD6B}"},
        {"MY50", "{91852CC6-AA58-48F3-9B08-763033A5CA1D}"},
        {"MY51", "{77A30133-73C5-4888-9D9C-780674E02DAF}"},
        {"MY55", "{0C8DC906-EDCE-4735-A724-927214301F43}"},
        {"PG81", "{1695DC86-D845-4408-B807-217C698FFE80}"},
        {"PG82", "{1C35416A-1BDA-43DD-8518-EB7738BB3B5A}"},
        {"PG83", "{56EB9F88-06E3-460B-ADA0-CF5426AFD4DD}"},
        {"PG84", "{8D86B40A-0284-4528-ADD7-7EE0CA21DCF1}"},
        {"PG90", "{196A61EF-C763-4F5F-96DE-2970A8DC1A40}"},
        {"PG91", "{E1D8A55C-AEDA-4B81-947A-FAA1FF65C5DC}"},
        {"PG92", "{912AE1C7-32A7-4043-A97B-0A6CE27BB462}"},
    };
    return ids.value(abbrev);
}

namespace {

QStringList Command(const QString& script, const QString& method, const QString& parameters)
{
    return QStringList{"EXECUTE-SCRIPT", "-Parameter",
                       QStringLiteral("ScriptName=%1,MethodName=%2,%3").arg(script, method, parameters),
                       "-ZMR", "-Silent"};
}

QString PackageXml()
{
    QString source = QString::fromUtf8(
        testsupport::ReadFile(testsupport::FixturePath(QStringLiteral("sqlgen_scripts/Fixtures.js"))));
    source.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    return QStringLiteral(
               R"(<?xml version="1.0" encoding="UTF-8"?>
<Package ObjectType="106" QuilAOName="Package" Version="1.20"><Id>{6E0A5D20-0000-4000-8000-000000000000}</Id><Name>DDL Fixtures</Name><Dependencies><Id>{D298A54F-70EB-4E00-A119-7E8EA5914219}</Id></Dependencies><Scripts><Script ObjectType="105" QuilAOName="Script"><Id>{6E0A5D20-0000-4000-8000-000000000001}</Id><Name>DDLFixtures</Name><Language>---</Language><ScriptTypeId>0</ScriptTypeId><Source>%1</Source></Script></Scripts></Package>
)")
        .arg(source);
}

} // namespace

std::string Said(const TRun& run)
{
    return (QStringLiteral("exit %1%2\n")
                .arg(run.ExitCode)
                .arg(run.Crashed ? QStringLiteral(" (crashed)") : QString()) +
            run.Errors + run.Output)
        .toStdString();
}

QString ScriptProgram::SetUp()
{
    if (!QFileInfo(programrun::ZmrExecutable()).isExecutable())
        return QStringLiteral("no program at ") + programrun::ZmrExecutable();
    FFolder = testsupport::TempPath(QStringLiteral("work"));
    QDir().mkpath(FFolder);
    TRun run = RunProgram({}, FFolder);
    if (run.ExitCode != 0) return QStringLiteral("the first start failed: ") + run.Errors;
    QString settings;
    for (QDirIterator it(testsupport::HomeDir() + QStringLiteral("/data"),
                         {QStringLiteral("Application.zxc")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        settings = it.next();
        break;
    }
    if (settings.isEmpty()) return QStringLiteral("no settings file");
    const QString packages = testsupport::TempPath(QStringLiteral("packages")) + QLatin1Char('/');
    QDir().mkpath(packages);
    QString content = QString::fromUtf8(testsupport::ReadFile(settings));
    content.replace(QRegularExpression(QStringLiteral("<PackagePath>[^<]*</PackagePath>")),
                    QStringLiteral("<PackagePath>%1</PackagePath>").arg(packages));
    testsupport::WriteFile(settings, content.toUtf8());
    testsupport::WriteFile(packages + QStringLiteral("DDL Fixtures.zxg"), PackageXml().toUtf8());
    return QString();
}

TRun ScriptProgram::Build(const QString& function, const QString& abbrev, const QString& platform,
                          const QString& modelName)
{
    return RunProgram(Command(QStringLiteral("DDLFixtures"), function,
                              QStringLiteral("Path=%1,DefinitionId=%2,Platform=%3")
                                  .arg(PathOf(modelName), DefinitionId(abbrev), platform)),
                      FFolder);
}

TRun ScriptProgram::Generate(const QString& modelName, const QString& scriptName)
{
    return RunProgram(
        Command(QStringLiteral("DDLGeneration"), QStringLiteral("GenerateToFile"),
                QStringLiteral("ModelFile=%1,ScriptFile=%2").arg(PathOf(modelName), PathOf(scriptName))),
        FFolder);
}

QString ScriptProgram::Script(const QString& function, const QString& abbrev, const QString& platform,
                              QString& error)
{
    const QString model = function + abbrev + QStringLiteral(".zxp");
    const QString script = function + abbrev + QStringLiteral(".sql");
    TRun run = Build(function, abbrev, platform, model);
    if (run.ExitCode != 0 || run.Crashed) {
        error = QString::fromStdString(Said(run));
        return QString();
    }
    run = Generate(model, script);
    if (run.ExitCode != 0 || run.Crashed) {
        error = QString::fromStdString(Said(run));
        return QString();
    }
    return QString::fromUtf8(testsupport::ReadFile(PathOf(script)));
}

} // namespace scripttest
