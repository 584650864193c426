// What loading the shipped system folder costs: the root package and the 15 database-definition
// packages (one per platform family, 42 definitions) with the user package, through the start-up
// load, then every definition read completely with its package's contents, as a program that uses
// them all does. Reports the package bytes and the peak resident memory of the process.

#include "tests/dbdefs/ShippedDefinitions.h"

#include "core/ObjectManager.h"
#include "platform/rtl/MainThread.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

using namespace dbdefstest;

// The copies the loads read, and the bytes of their package files.
QTemporaryDir* Folder = nullptr;
qint64 PackageBytes = 0;
// The peak before the first load: the services and the copies.
double BaselinePeakMB = 0;

QString CopiedFolder(const QString& from, const QString& name)
{
    const QString to = Folder->filePath(name);
    QDir().mkpath(to);
    for (const QFileInfo& file : QDir(from).entryInfoList({QStringLiteral("*.zxg")}, QDir::Files)) {
        if (!QFile::copy(file.filePath(), to + QLatin1Char('/') + file.fileName()))
            qFatal("cannot copy %s", qPrintable(file.filePath()));
        PackageBytes += file.size();
    }
    return to;
}

double PeakResidentMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_LoadSystemFolder(benchmark::State& state)
{
    for (auto _ : state) {
        Shipped shipped = LoadShippedPackages(Folder->filePath(QStringLiteral("System")),
                                              Folder->filePath(QStringLiteral("User")));
        state.PauseTiming();
        if (shipped.Definitions.size() != static_cast<size_t>(kDefinitionCount))
            state.SkipWithError("not every definition was loaded");
        PackageManager = nullptr;
        shipped.Manager->Remove(static_cast<IQuilBase*>(shipped.Manager.get()));
        shipped.Manager->ReleaseTree();
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(PackageBytes) / (1024.0 * 1024.0);
    state.counters["PeakRSS_MB"] = PeakResidentMB();
    state.counters["BaselinePeakRSS_MB"] = BaselinePeakMB;
}

BENCHMARK(BM_LoadSystemFolder)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    rtl::SetMainThread();
    testsupport::StartPackageServices();
    QTemporaryDir folder;
    Folder = &folder;
    CopiedFolder(SourceFolder(), QStringLiteral("System"));
    CopiedFolder(SourceFolder() + QStringLiteral("/../User"), QStringLiteral("User"));
    BaselinePeakMB = PeakResidentMB();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
