#pragma once
// A fuzz target: one reader of outside input, fed arbitrary bytes. A target file registers itself
// once and is compiled both into its libFuzzer executable (fuzz/FuzzMain.cpp) and into the corpus
// replay of the default test run (fuzz/CorpusReplayTest.cpp):
//
//     namespace modelxmlfuzz {
//     void SetUp() { fuzzsupport::StartModelFiles(); }
//     void TearDown() { fuzzsupport::StopModelFiles(); }
//     void Read(const QByteArray& input) { ... LoadModelXmlFile(...) ... }
//     const bool registered = RegisterFuzzTarget({"model_xml", &SetUp, &TearDown, &Read, &Words});
//     }
//
// Read reads one input the way the program reads such a file and releases everything it made. The
// errors the reader reports (the system's exceptions) are expected and go to Read's caller; any
// other exception, a crash, a hang, a leak or a sanitizer report is a finding.

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>

#include <vector>

struct TFuzzTarget {
    // Also the name of its corpus folder fuzz/corpus/<Name> and of its executable fuzz_<Name>.
    const char* Name;
    // The global state the reader needs, made once per process before the first input; may be nil.
    void (*SetUp)();
    // Undoes SetUp; may be nil.
    void (*TearDown)();
    void (*Read)(const QByteArray& input);
    // The dictionary for the fuzzer: the system's names that this reader's files hold, gathered from
    // the seed inputs (and format words of the target's own); may be nil.
    QByteArrayList (*Words)(const std::vector<QByteArray>& seeds);
};

// Registers a target at start-up; answers true so that a namespace-scope constant can hold it.
bool RegisterFuzzTarget(const TFuzzTarget& target);
const std::vector<TFuzzTarget>& FuzzTargets();
// Nil when no target has the name.
const TFuzzTarget* FindFuzzTarget(const QByteArray& name);

// Reads one input: the system's errors (rtl::Exception and what derives from it) are the reader's
// answer to damaged input and end here (with ZMR_FUZZ_VERBOSE set, written to standard error);
// anything else passes on. The log the input filled is cleared.
void RunFuzzInput(const TFuzzTarget& target, const QByteArray& input);
// The files of a corpus folder, sorted by name.
QStringList CorpusFiles(const QString& folder);
// The target's dictionary over the seed files of the folder, in libFuzzer's dictionary format.
QByteArray FuzzDictionary(const TFuzzTarget& target, const QString& seedFolder);
