// Every file of every target's corpus (fuzz/corpus/<target>/) read through the target's reader, as
// the fuzzer reads it, in the sanitized default test run: a finding fixed once stays fixed. A crash,
// a sanitizer report or a leak fails the target's test; the last "Replaying" line names the file.

#include "fuzz/FuzzTarget.h"

#include "platform/rtl/Exception.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::vector<std::string> TargetNames()
{
    std::vector<std::string> names;
    for (const TFuzzTarget& target : FuzzTargets())
        names.emplace_back(target.Name);
    return names;
}

// fuzz/corpus/<target>; ZMR_FUZZ_CORPUS=<folder> replays <folder>/<target> instead (new inputs or
// findings of a fuzzer run, say).
QString CorpusFolder(const std::string& target)
{
    const QByteArray other = qgetenv("ZMR_FUZZ_CORPUS");
    const QString root = other.isEmpty() ? QStringLiteral(ZMR_FUZZ_CORPUS_DIR) : QFile::decodeName(other);
    return root + QLatin1Char('/') + QString::fromStdString(target);
}

class CorpusReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusReplay, ReadsEveryFileWithoutAFinding)
{
    const TFuzzTarget* target = FindFuzzTarget(QByteArray::fromStdString(GetParam()));
    ASSERT_TRUE(target);
    const QStringList files = CorpusFiles(CorpusFolder(GetParam()));
    ASSERT_FALSE(files.isEmpty()) << "the target has no seed corpus in "
                                  << CorpusFolder(GetParam()).toStdString();
    if (target->SetUp) target->SetUp();
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        std::fprintf(stderr, "Replaying %s\n", qPrintable(path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_NO_THROW(RunFuzzInput(*target, file.readAll()));
    }
    if (target->TearDown) target->TearDown();
}

TEST_P(CorpusReplay, HasADictionaryOfTheSystemsNames)
{
    const TFuzzTarget* target = FindFuzzTarget(QByteArray::fromStdString(GetParam()));
    ASSERT_TRUE(target);
    const QByteArray dictionary = FuzzDictionary(*target, CorpusFolder(GetParam()));
    EXPECT_GE(dictionary.count('\n'), 10) << dictionary.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, ::testing::ValuesIn(TargetNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
