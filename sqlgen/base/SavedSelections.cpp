#include "sqlgen/base/SavedSelections.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "model/ModelBaseServices.h"
#include "packages/items/ModelDef.h"
#include "physical/CodeGenerator.h"

#include <QDir>
#include <QFileInfo>

#include <map>

namespace {

struct TSavedSelectionPlaces {
    QString SystemFolder;
    QString UserFolder;
    std::map<QString, com::Ptr<TSelectedOTPsFolder>> Folders;
};

TSavedSelectionPlaces& Places()
{
    static TSavedSelectionPlaces places;
    return places;
}

com::Ptr<IQuilBase> FindFolderModelDef(const GUID& id)
{
    return com::Query<IQuilBase>(FindPackageModelDef(id));
}

void ReleaseFolders()
{
    for (auto& [name, folder] : Places().Folders)
        if (folder) folder->ReleaseTree();
    Places().Folders.clear();
}

} // namespace

void InstallSavedSelections(const QString& systemFolder, const QString& userFolder)
{
    ReleaseFolders();
    Places().SystemFolder = systemFolder;
    Places().UserFolder = userFolder;
    ModelDefServices().LoadObjectTypeSelections = &LoadSavedSelections;
    SelectedOTPsFolderServices().FindModelDef = &FindFolderModelDef;
    CodeGeneratorServices().FindSavedSelection = &FindSavedSelection;
}

void UninstallSavedSelections()
{
    if (ModelDefServices().LoadObjectTypeSelections == &LoadSavedSelections)
        ModelDefServices().LoadObjectTypeSelections = nullptr;
    if (CodeGeneratorServices().FindSavedSelection == &FindSavedSelection)
        CodeGeneratorServices().FindSavedSelection = nullptr;
    if (SelectedOTPsFolderServices().FindModelDef == &FindFolderModelDef)
        SelectedOTPsFolderServices().FindModelDef = nullptr;
    ReleaseFolders();
}

void LoadSavedSelections(const QString& fileName)
{
    com::Ptr<TSelectedOTPsFolder> folder;
    try {
        folder = LoadSelectedOTPsFolder(Places().SystemFolder, Places().UserFolder, fileName);
    } catch (const rtl::Exception& error) {
        // A damaged file costs its selections, not the definition.
        GlobalLog->AddMessage(QStringLiteral("Saved selections not loaded."),
                              QStringLiteral("%1: %2").arg(fileName, error.Message()), 1002, 3, 0, false);
        return;
    }
    // Found again by the definition's name whatever the case of the file's extension.
    auto& slot = Places().Folders[SelectedOTPsFileName(QFileInfo(fileName).completeBaseName())];
    if (slot) slot->ReleaseTree();
    slot = folder;
}

void LoadAllSavedSelections()
{
    const QString folder = QString(Places().UserFolder).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (folder.isEmpty()) return;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& file : files)
        if (file.suffix().compare(QStringLiteral("zxo"), Qt::CaseInsensitive) == 0)
            LoadSavedSelections(file.fileName());
}

TSelectedOTPsFolder* SavedSelectionFolder(const QString& definitionName)
{
    const auto found = Places().Folders.find(SelectedOTPsFileName(definitionName));
    return found == Places().Folders.end() ? nullptr : found->second.get();
}

com::Ptr<ISelectedOTPs> FindSavedSelection(IQuilBase* model, const QString& category)
{
    const auto root = model ? model->GetRoot() : nullptr;
    const auto provider = com::Query<IModelDefProvider>(root ? root : com::Ptr<IQuilBase>(model));
    const auto definition = provider ? provider->GetModelDef() : nullptr;
    auto* folder = definition ? SavedSelectionFolder(definition->GetName()) : nullptr;
    TSelectedOTPs* saved = folder ? folder->FindSavedSelection(category) : nullptr;
    return saved ? com::Ptr<ISelectedOTPs>(static_cast<ISelectedOTPs*>(saved)) : nullptr;
}
