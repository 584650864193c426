// The libFuzzer entry points of a target executable (fuzz_<name>), which holds exactly one target.
// The process gets a private home folder, a core application and the target's set-up once.
//
// With ZMR_FUZZ_DICT=<file> and ZMR_FUZZ_SEEDS=<folder> in the environment the executable writes the
// target's dictionary over the seed folder to the file and ends, instead of fuzzing.

#include "fuzz/FuzzTarget.h"

#include "platform/rtl/MainThread.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const TFuzzTarget* g_target = nullptr;

void WriteDictionary(const QString& fileName, const QString& seedFolder)
{
    QFile file(fileName);
    const QByteArray text = FuzzDictionary(*g_target, seedFolder);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(text) == text.size() && file.flush();
    file.close();
    if (!written) {
        std::fprintf(stderr, "The dictionary %s cannot be written.\n", qPrintable(fileName));
        std::exit(1);
    }
    std::exit(0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (FuzzTargets().size() != 1) {
        std::fprintf(stderr, "A fuzz executable holds exactly one target, not %zu.\n", FuzzTargets().size());
        std::exit(1);
    }
    g_target = &FuzzTargets().front();
    // Nothing the target writes may reach the user's own settings; the folder goes at exit.
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/zmr-fuzz-XXXXXX"));
    testsupport::UseHome(home.path());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int applicationArgc = 1;
    static QCoreApplication application(applicationArgc, *argv);
    rtl::SetMainThread();
    if (g_target->SetUp) g_target->SetUp();
    // Before the application and the home folder go.
    if (g_target->TearDown) std::atexit(g_target->TearDown);
    const QByteArray dictionary = qgetenv("ZMR_FUZZ_DICT");
    if (!dictionary.isEmpty())
        WriteDictionary(QFile::decodeName(dictionary), QFile::decodeName(qgetenv("ZMR_FUZZ_SEEDS")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RunFuzzInput(*g_target, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
