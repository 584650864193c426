// What loading the packages of a large installation costs: about 50 MB of package files in the
// system folder (each package needs the root package, every tenth one also the package before
// it), each holding script folders and scripts with their sources, plus the user package. The
// packages go through the whole start-up load: reading, dependency resolution, cycle search, the
// scripts of every package and the basic contents.

#include "packages/PackageFile.h"
#include "packages/PackageManagerXML.h"
#include "tests/packages/PackageTestClasses.h"

#include "core/ObjectManager.h"
#include "core/QuilLog.h"
#include "platform/rtl/MainThread.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace packagetest;

constexpr int kPackages = 40;
constexpr int kFoldersPerPackage = 25;
constexpr int kScriptsPerFolder = 50;
constexpr int kSourceBytes = 1000;

QString IdText(int package, int item)
{
    return QStringLiteral("{%1-0000-4000-8000-%2}")
        .arg(package, 8, 16, QLatin1Char('0'))
        .arg(item, 12, 16, QLatin1Char('0'))
        .toUpper();
}

void WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
    file.write(text);
}

QByteArray PackageText(int index, const QString& name, const QString& id, const QStringList& dependencies)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    text += QStringLiteral("<Package ObjectType=\"106\" QuilAOName=\"Package\" "
                           "Version=\"1.20\"><Id>%1</Id><Name>%2</Name>\n")
                .arg(id, name)
                .toUtf8();
    if (!dependencies.isEmpty()) {
        text += "<Dependencies>";
        for (const QString& dependency : dependencies)
            text += "<Id>" + dependency.toUtf8() + "</Id>";
        text += "</Dependencies>\n";
    }
    const QByteArray source(kSourceBytes, 'x');
    text += "<ScriptFolders>";
    int item = 1;
    for (int f = 0; f < kFoldersPerPackage; ++f) {
        const QString folderId = IdText(index, item++);
        text +=
            QStringLiteral(
                "<TestFolder ObjectType=\"104\" QuilAOName=\"TestFolder\"><Id>%1</Id><Name>Folder %2</Name>"
                "<Description>Scripts of folder %2</Description></TestFolder>")
                .arg(folderId)
                .arg(f)
                .toUtf8();
    }
    text += "</ScriptFolders>\n<Scripts>";
    for (int s = 0; s < kFoldersPerPackage * kScriptsPerFolder; ++s)
        text += QStringLiteral("<TestScript ObjectType=\"105\" "
                               "QuilAOName=\"TestScript\"><Id>%1</Id><Name>Script %2 %3</Name>"
                               "<Category>Generation</Category><Source>")
                    .arg(IdText(index, item++))
                    .arg(index)
                    .arg(s)
                    .toUtf8() +
                source + "</Source></TestScript>\n";
    text += "</Scripts>\n</Package>\n";
    return text;
}

struct BenchFolders {
    QTemporaryDir Dir;
    QString System;
    QString User;
    qint64 Bytes = 0;

    BenchFolders()
    {
        System = Dir.filePath(QStringLiteral("System"));
        User = Dir.filePath(QStringLiteral("User"));
        QDir().mkpath(System);
        QDir().mkpath(User);
        for (int p = 0; p < kPackages; ++p) {
            const QString id = p == 0 ? kRootId : IdText(p, 0);
            QStringList dependencies;
            if (p > 0) dependencies << kRootId;
            if (p > 1 && p % 10 == 0) dependencies << IdText(p - 1, 0);
            const QByteArray text = PackageText(
                p, p == 0 ? QStringLiteral("Root") : QStringLiteral("Package %1").arg(p), id, dependencies);
            Bytes += text.size();
            WriteText(System + QStringLiteral("/Package%1.zxg").arg(p), text);
        }
        const QByteArray user = PackageText(kPackages, QStringLiteral("My Package"), kUserId, {});
        Bytes += user.size();
        WriteText(User + QStringLiteral("/My Package.zxg"), user);
    }
};

std::unique_ptr<BenchFolders> Folders;

void BM_LoadPackages(benchmark::State& state)
{
    for (auto _ : state) {
        const auto manager = Create<TFolderManager>(nullptr, QByteArray());
        manager->SystemFolder = Folders->System;
        manager->UserFolder = Folders->User;
        PackageManager = com::Ptr<IPackageManager>(static_cast<IPackageManager*>(manager.get()));
        manager->LoadPackages();
        state.PauseTiming();
        if (manager->GetPackages()->GetCount() != kPackages + 1)
            state.SkipWithError("not every package was loaded");
        PackageManager = nullptr;
        manager->Remove(static_cast<IQuilBase*>(manager.get()));
        manager->ReleaseTree();
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(Folders->Bytes) / (1024.0 * 1024.0);
}

BENCHMARK(BM_LoadPackages)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    rtl::SetMainThread();
    EnsureScripting();
    GlobalObjectManager = Create<TObjectManager>();
    RegisterPackageItemClass(kFolderType, &BaseClassOf<TTestFolder>());
    RegisterPackageItemClass(kScriptType, &BaseClassOf<TTestScript>());
    Folders = std::make_unique<BenchFolders>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Folders.reset();
    return 0;
}
