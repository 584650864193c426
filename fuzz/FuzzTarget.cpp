#include "fuzz/FuzzTarget.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "platform/rtl/Exception.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <set>

namespace {

std::vector<TFuzzTarget>& Targets()
{
    static std::vector<TFuzzTarget> targets;
    return targets;
}

// A dictionary entry: printable ASCII as it is, everything else, quotes and backslashes as \xNN.
QByteArray DictionaryEntry(const QByteArray& word)
{
    QByteArray entry = "\"";
    for (const char c : word) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\')
            entry += c;
        else
            entry += "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
    }
    return entry + '"';
}

} // namespace

bool RegisterFuzzTarget(const TFuzzTarget& target)
{
    Targets().push_back(target);
    return true;
}

const std::vector<TFuzzTarget>& FuzzTargets()
{
    return Targets();
}

const TFuzzTarget* FindFuzzTarget(const QByteArray& name)
{
    for (const TFuzzTarget& target : Targets())
        if (name == target.Name) return &target;
    return nullptr;
}

void RunFuzzInput(const TFuzzTarget& target, const QByteArray& input)
{
    try {
        target.Read(input);
    } catch (const rtl::Exception& e) {
        // The reader refused the input; what it made it has released (checked by the target).
        static const bool verbose = qEnvironmentVariableIsSet("ZMR_FUZZ_VERBOSE");
        if (verbose) {
            const auto* quil = dynamic_cast<const EQuilException*>(&e);
            QString text = e.Message() + QStringLiteral(" / ") + (quil ? quil->Details : QString());
            text.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
            std::fprintf(stderr, "Refused: %s\n", qPrintable(text));
        }
    }
    GlobalLog->Clear();
}

QStringList CorpusFiles(const QString& folder)
{
    QStringList files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        files << dir.filePath(name);
    return files;
}

QByteArray FuzzDictionary(const TFuzzTarget& target, const QString& seedFolder)
{
    if (!target.Words) return QByteArray();
    std::vector<QByteArray> seeds;
    for (const QString& path : CorpusFiles(seedFolder)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) seeds.push_back(file.readAll());
    }
    std::set<QByteArray> words;
    for (const QByteArray& word : target.Words(seeds))
        if (!word.isEmpty() && word.size() <= 128) words.insert(word);
    QByteArray text = "# The names of the " + QByteArray(target.Name) + " reader's files.\n";
    for (const QByteArray& word : words)
        text += DictionaryEntry(word) + '\n';
    return text;
}
