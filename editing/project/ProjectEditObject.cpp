#include "editing/project/ProjectEditObject.h"

#include "model/EditObjectFactories.h"
#include "model/project/Project.h"
#include "model/project/ProjectServices.h"

#include <QDir>
#include <QFileInfo>

// ---- the project -------------------------------------------------------------------------------

void TProjectEditobject::Commit()
{
    CheckCommittable();
    auto* project =
        FOriginal ? dynamic_cast<TProject*>(com::Query<IQuilBase>(FOriginal)->AsObject()) : nullptr;
    const auto copy = com::Query<IProjectEx>(FWorkingCopy);
    if (project && copy) {
        const std::int32_t before = project->GetVCSType();
        const std::int32_t after = copy->GetVCSType();
        if (before != VCSType::None && after == VCSType::None) project->UnregisterRepository();
        if (before == VCSType::None && after != VCSType::None) project->RegisterRepository();
        if (before != after) project->ConnectProvider(after);
    }
    TQuilEditSingleObject::Commit();
}

// ---- a folder ----------------------------------------------------------------------------------

void TProjectFolderEditObject::Commit()
{
    CheckCommittable();
    const auto original = com::Query<IQuilBase>(FOriginal);
    const auto folder = com::Query<IProjectDiscLocation>(FOriginal);
    const QString name = FWorkingCopy ? FWorkingCopy->GetName() : QString();
    if (folder && original && FWorkingCopy && name != original->GetName()) {
        CheckProjectPathPart(name, QStringLiteral("folder"));
        const QString oldPath = folder->GetPath();
        const QString newPath = QFileInfo(oldPath).path() + QLatin1Char('/') + name;
        const auto project = ProjectOf(original.get());
        const QString root = project ? project->GetPath() : QString();
        // The disk follows when it can; the folder is renamed in the project all the same.
        if (IsInsideFolderOnDisk(newPath, root)) {
            const QFileInfo old(oldPath);
            if (old.isDir() || old.isSymLink()) {
                if (IsInsideFolderOnDisk(oldPath, root)) QDir().rename(oldPath, newPath);
            } else {
                QDir().mkdir(newPath);
            }
        }
    }
    TQuilEditSingleObject::Commit();
}

// ---- registration ------------------------------------------------------------------------------

void RegisterProjectEditObjects()
{
    RegisterEditObjectFactory(0, ProjectObjectType::Project, [](IQuilBase*, IQuilBase* object) {
        return com::Ptr<IUnknown>(static_cast<IQuilEditObject*>(
            CreateEditObject<TProjectEditobject>(object, object->GetOwner().get()).get()));
    });
    RegisterEditObjectFactory(0, ProjectObjectType::Folder, [](IQuilBase*, IQuilBase* object) {
        return com::Ptr<IUnknown>(static_cast<IQuilEditObject*>(
            CreateEditObject<TProjectFolderEditObject>(object, object->GetOwner().get()).get()));
    });
}

void UnregisterProjectEditObjects()
{
    RegisterEditObjectFactory(0, ProjectObjectType::Project, {});
    RegisterEditObjectFactory(0, ProjectObjectType::Folder, {});
}
