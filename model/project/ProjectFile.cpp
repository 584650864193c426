#include "model/project/ProjectFile.h"

#include "core/PathTools.h"
#include "core/QuilException.h"
#include "model/RootBaseIntf.h"
#include "model/persistence/ModelFileServices.h"
#include "model/project/ProjectFileWrapper.h"
#include "model/project/ProjectServices.h"
#include "scripting/ThreadSaveDialogs.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

TFormatterProjectXML::TFormatterProjectXML()
{
    const auto formatted = ModelFileServices().FormattedXML;
    SetIndentedOutput(formatted && formatted());
}

QString ProjectFileNameOf(IProjectEx* project)
{
    return QStringLiteral("%1%2.%3").arg(NormalizePathSeparators(project->GetPath()), project->GetName(),
                                         QLatin1String(ProjectFileExtension));
}

namespace {

void CheckHolderNames(IProjectFolderBase* holder)
{
    const auto each = [](IQuilList* list, auto&& check) {
        for (int i = 0; list && i < list->GetCount(); ++i)
            if (const auto item = com::Query<IQuilBase>(list->Get(i))) check(item.get());
    };
    each(holder->GetFileWrappers().get(),
         [](IQuilBase* file) { CheckProjectPathPart(file->GetName(), QStringLiteral("file")); });
    each(holder->GetModelWrappers().get(), [](IQuilBase* item) {
        if (const auto wrapper = com::Query<IProjectModelWrapperEx>(item))
            CheckProjectPathPart(wrapper->GetModelFileName(), QStringLiteral("model file"));
    });
    each(holder->GetFolders().get(), [](IQuilBase* item) {
        CheckProjectPathPart(item->GetName(), QStringLiteral("folder"));
        if (const auto folder = com::Query<IProjectFolderBase>(item)) CheckHolderNames(folder.get());
    });
}

void ReleaseProjectTree(IUnknown* project)
{
    if (const auto internal = com::Query<_IQuilBaseInternal>(project)) internal->ReleaseTree();
}

} // namespace

void CheckProjectNames(IProjectEx* project)
{
    CheckProjectPathPart(project->GetName(), QStringLiteral("project"));
    CheckHolderNames(project);
}

com::Ptr<IProjectEx> LoadProjectFile(const QString& fileName, IQuilBaseSerializable* owner)
{
    const auto formatter = Create<TFormatterTBaseXML>();
    try {
        if (!formatter->LoadFromFile(fileName)) return nullptr;
    } catch (const EQuilException& e) {
        // A file that cannot be parsed: the user is told why, and there is no project.
        ThreadSafeMessageDlg(e.Message(), rtl::MsgDlgType::Error, rtl::mbOK, 0);
        return nullptr;
    }
    // A tree whose reading failed has been released by the formatter.
    const auto loaded = formatter->Deserialize(owner);
    const auto project = com::Query<IProjectEx>(loaded);
    if (!project) {
        ReleaseProjectTree(loaded.get());
        throw EQuilException(QStringLiteral("The file \"%1\" does not hold a project.").arg(fileName));
    }
    try {
        CheckProjectNames(project.get());
        project->SetPath(QFileInfo(PathWithSlashes(fileName)).path());
        // The stored file name follows the project's name, whatever the file was called.
        project->SetFileName(ProjectFileNameOf(project.get()));
        project->AfterOpen();
        project->NotifyRootKind(6);
    } catch (...) {
        ReleaseProjectTree(project.get());
        throw;
    }
    return project;
}

bool SaveProjectFile(IProjectEx* project)
{
    CheckProjectPathPart(project->GetName(), QStringLiteral("project"));
    const auto formatter = Create<TFormatterProjectXML>();
    formatter->Serialize(com::Query<IQuilBaseSerializable>(project).get());
    const QString fileName = ProjectFileNameOf(project);
    if (!formatter->SaveToFile(fileName)) return false;
    const QString previous = project->GetFileName();
    // The file of the previous name goes; only from the project folder itself.
    if (!previous.isEmpty() && previous != fileName && IsInsideFolderOnDisk(previous, project->GetPath()) &&
        QFileInfo(previous).path() == QFileInfo(fileName).path())
        QFile::remove(previous);
    project->SetFileName(fileName);
    if (const auto root = com::Query<IQuilRootBase>(project)) root->SetStateFlag(0);
    return true;
}

namespace {

void CollectModifiedModels(IProjectFolderBase* holder, std::vector<com::Ptr<IQuilBase>>& models)
{
    const auto wrappers = holder->GetModelWrappers();
    for (int i = 0; wrappers && i < wrappers->GetCount(); ++i) {
        const auto wrapper = com::Query<IProjectModelWrapperEx>(wrappers->Get(i));
        const auto model = wrapper ? wrapper->GetModel() : nullptr;
        const auto root = com::Query<IQuilRootBase>(model);
        if (root && root->GetStateFlag() != 0) models.push_back(model);
    }
    const auto folders = holder->GetFolders();
    for (int i = 0; folders && i < folders->GetCount(); ++i)
        if (const auto folder = com::Query<IProjectFolderBase>(folders->Get(i)))
            CollectModifiedModels(folder.get(), models);
}

} // namespace

bool AskSaveProjectModels(IProjectEx* project)
{
    std::vector<com::Ptr<IQuilBase>> models;
    CollectModifiedModels(project, models);
    const auto ask = ProjectServices().AskSaveModifiedModel;
    if (!ask) return true;
    for (const auto& model : models)
        if (!ask(model.get())) return false;
    return true;
}
