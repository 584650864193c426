// Saved selections of object types and properties (.zxo) as the program reads a definition's files:
// the installation's file, here the input, with no user file beside it.

#include "fuzz/FuzzEnvironment.h"
#include "fuzz/FuzzTarget.h"

#include "model/objecttypes/SelectedOTPsFolder.h"

#include <QFileInfo>

namespace savedselectionsfuzz {

void SetUp()
{
    fuzzsupport::StartModelFiles();
}

void TearDown()
{
    fuzzsupport::StopModelFiles();
}

void Read(const QByteArray& input)
{
    const QString path = fuzzsupport::InputFile(QStringLiteral("Fuzz.zxo"), input);
    const auto folder = LoadSelectedOTPsFolder(QFileInfo(path).absolutePath(), QString(),
                                               QFileInfo(path).fileName());
    if (folder) {
        // What a generator asks of a loaded folder.
        folder->FindSavedSelection(QStringLiteral("PERCodeGeneratorExt"));
        SelectedOTPsFolderText(folder.get());
        folder->ReleaseTree();
    }
}

QByteArrayList Words(const std::vector<QByteArray>& seeds)
{
    return fuzzsupport::XmlWords(seeds) << "ObjectType=\"118\"" << "ObjectType=\"119\""
                                        << "ObjectType=\"120\"" << "ObjectType=\"121\"";
}

const bool registered = RegisterFuzzTarget({"saved_selections", &SetUp, &TearDown, &Read, &Words});

} // namespace savedselectionsfuzz
