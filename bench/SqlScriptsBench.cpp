// Each platform script of the shipped packages on a generated model of 2,000 tables (30 columns, a
// primary and an alternate key and 3 indexes each, 1,500 foreign keys) and 200 views:
// the headless run that writes the script (time and peak memory of the zmr process, through
// /usr/bin/time), and the time its engine takes to run the script, on sqlite3 and on a PostgreSQL and
// a MariaDB server started here.

#include "tests/sqlgen_scripts/ScriptProgram.h"
#include "tests/support/DatabaseServers.h"
#include "tests/support/TestEnvironment.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

struct TPlatform {
    const char* Abbrev;
    const char* Family;
};
const TPlatform kPlatforms[] = {{"SL37", "SQLite"}, {"PG92", "PostgreSQL"}, {"MY55", "MySQL"}};

scripttest::ScriptProgram* g_program = nullptr;

// One headless run under /usr/bin/time: seconds and peak resident kilobytes.
bool TimedRun(const QStringList& arguments, double& seconds, double& peakKb)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(g_program->Folder());
    process.start(QStringLiteral("/usr/bin/time"),
                  QStringList{QStringLiteral("-f"), QStringLiteral("ZMRTIME %e %M"), programrun::ZmrExecutable()} +
                      arguments);
    if (!process.waitForFinished(3600000) || process.exitCode() != 0) return false;
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    const QStringList fields = errors.mid(errors.lastIndexOf(QStringLiteral("ZMRTIME"))).split(QLatin1Char(' '));
    if (fields.size() < 3) return false;
    seconds = fields[1].toDouble();
    peakKb = fields[2].trimmed().toDouble();
    return true;
}

QStringList Command(const QString& script, const QString& method, const QString& parameters)
{
    return QStringList{"EXECUTE-SCRIPT", "-Parameter",
                       QStringLiteral("ScriptName=%1,MethodName=%2,%3").arg(script, method, parameters), "-ZMR",
                       "-Silent"};
}

QString ModelOf(const TPlatform& platform)
{
    return g_program->PathOf(QStringLiteral("large%1.zxp").arg(QLatin1String(platform.Abbrev)));
}

QString ScriptOf(const TPlatform& platform)
{
    return g_program->PathOf(QStringLiteral("large%1.sql").arg(QLatin1String(platform.Abbrev)));
}

void BM_BuildModel(benchmark::State& state)
{
    const TPlatform& platform = kPlatforms[state.range(0)];
    for (auto _ : state) {
        double seconds = 0, peak = 0;
        if (!TimedRun(Command(QStringLiteral("DDLFixtures"), QStringLiteral("Large"),
                              QStringLiteral("Path=%1,DefinitionId=%2,Platform=%3")
                                  .arg(ModelOf(platform), scripttest::DefinitionId(QLatin1String(platform.Abbrev)),
                                       QLatin1String(platform.Family))),
                      seconds, peak)) {
            state.SkipWithError("the model was not built");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["peak_MB"] = peak / 1024.0;
    }
    state.SetLabel(platform.Family);
}
BENCHMARK(BM_BuildModel)->DenseRange(0, 2)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_GenerateScript(benchmark::State& state)
{
    const TPlatform& platform = kPlatforms[state.range(0)];
    for (auto _ : state) {
        double seconds = 0, peak = 0;
        if (!TimedRun(Command(QStringLiteral("DDLGeneration"), QStringLiteral("GenerateToFile"),
                              QStringLiteral("ModelFile=%1,ScriptFile=%2").arg(ModelOf(platform), ScriptOf(platform))),
                      seconds, peak)) {
            state.SkipWithError("the script was not generated");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["peak_MB"] = peak / 1024.0;
        state.counters["script_MB"] = QFileInfo(ScriptOf(platform)).size() / 1048576.0;
    }
    state.SetLabel(platform.Family);
}
BENCHMARK(BM_GenerateScript)->DenseRange(0, 2)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The drop-and-create script run twice on its engine (the second run drops what the first made).
void BM_RunScriptOnEngine(benchmark::State& state)
{
    const TPlatform& platform = kPlatforms[state.range(0)];
    const QString script = QString::fromUtf8(testsupport::ReadFile(ScriptOf(platform)));
    std::unique_ptr<testsupport::SqlEngine> engine;
    QString prefix;
    if (state.range(0) == 0) {
        engine = std::make_unique<testsupport::SqliteDatabase>(g_program->PathOf(QStringLiteral("large.db")));
    } else if (state.range(0) == 1) {
        auto server = std::make_unique<testsupport::PostgreSqlServer>();
        if (!server->Start()) {
            state.SkipWithError("PostgreSQL did not start");
            return;
        }
        engine = std::move(server);
    } else {
        auto server = std::make_unique<testsupport::MariaDbServer>();
        if (!server->Start()) {
            state.SkipWithError("MariaDB did not start");
            return;
        }
        engine = std::move(server);
        prefix = QStringLiteral("CREATE DATABASE IF NOT EXISTS large;\nUSE large;\n");
    }
    // A loaded machine takes minutes where a test's statements take seconds.
    engine->TimeoutMs = 3600000;
    for (auto _ : state) {
        for (int run = 0; run < 2; ++run) {
            QElapsedTimer timer;
            timer.start();
            const auto result = engine->Execute(prefix + script);
            if (!result.Ok) {
                // The state may keep the pointer: the text outlives the run.
                static std::string refusal;
                refusal = ("the engine refused the script: " + result.Output.left(300)).toStdString();
                state.SkipWithError(refusal.c_str());
                return;
            }
            state.counters[run == 0 ? "first_s" : "second_s"] = timer.elapsed() / 1000.0;
        }
    }
    state.SetLabel(platform.Family);
}
BENCHMARK(BM_RunScriptOnEngine)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir home;
    testsupport::UseHome(home.path());
    scripttest::ScriptProgram program;
    const QString failed = program.SetUp();
    if (!failed.isEmpty()) {
        fprintf(stderr, "%s\n", qPrintable(failed));
        return 1;
    }
    g_program = &program;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
