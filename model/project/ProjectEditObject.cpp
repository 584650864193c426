#include "model/project/ProjectEditObject.h"

#include "model/HistoryManagerIntf.h"
#include "model/RootBaseIntf.h"
#include "model/project/Project.h"
#include "model/project/ProjectServices.h"

#include <QDir>
#include <QFileInfo>

// ---- the common part ---------------------------------------------------------------------------

TProjectEditObjectBase::TProjectEditObjectBase(IObjectManager* objectManager, IQuilBase* owner,
                                               IQuilBase* object)
    : FObjectManager(objectManager), FOwner(owner), FObject(object)
{
}

TProjectEditObjectBase::~TProjectEditObjectBase()
{
    // A project copy holds a history of its own that refers back to it.
    if (const auto internal = com::Query<_IQuilBaseInternal>(FCopy)) internal->ReleaseTree();
}

void* TProjectEditObjectBase::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IProjectEditObject>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

void TProjectEditObjectBase::CreateWorkingCopy()
{
    if (!FOwner || !FObject) return;
    FCopy = FOwner->CreateNewObjectInternal(GetEditObjectType(), true, false);
    if (const auto copy = com::Query<IQuilBaseEditable>(FCopy)) copy->AssignFrom(FObject.get());
}

void TProjectEditObjectBase::Commit()
{
    if (!FObject || !FCopy) return;
    const auto root = com::Query<_IQuilBaseInternal>(FObject->GetRoot());
    const auto history = root ? root->GetHistoryManager() : nullptr;
    InUndoStep(history.get(), FObject->GetId(), [this] {
        FObject->BeforeChange(2);
        com::Query<IQuilBaseEditable>(FObject)->AssignFrom(FCopy.get());
    });
    AfterCommit();
}

void TProjectEditObjectBase::AfterCommit()
{
    if (const auto root = com::Query<IQuilRootBase>(FObject->GetRoot())) root->SetStateFlag(1);
    FObject->NotifyRootKind(9);
}

// ---- the project -------------------------------------------------------------------------------

TProjectEditobject::TProjectEditobject(IObjectManager* objectManager, IQuilBase* owner, IQuilBase* project)
    : TProjectEditObjectBase(objectManager, owner, project)
{
    CreateWorkingCopy();
}

void TProjectEditobject::Commit()
{
    auto* project = FObject ? dynamic_cast<TProject*>(FObject->AsObject()) : nullptr;
    const auto copy = com::Query<IProjectEx>(FCopy);
    if (project && copy) {
        const std::int32_t before = project->GetVCSType();
        const std::int32_t after = copy->GetVCSType();
        if (before != VCSType::None && after == VCSType::None) project->UnregisterRepository();
        if (before == VCSType::None && after != VCSType::None) project->RegisterRepository();
        if (before != after) project->ConnectProvider(after);
    }
    TProjectEditObjectBase::Commit();
}

// ---- a folder ----------------------------------------------------------------------------------

TProjectFolderEditObject::TProjectFolderEditObject(IObjectManager* objectManager, IQuilBase* owner,
                                                   IQuilBase* folder)
    : TProjectEditObjectBase(objectManager, owner, folder)
{
    CreateWorkingCopy();
}

void TProjectFolderEditObject::Commit()
{
    const auto folder = com::Query<IProjectDiscLocation>(FObject);
    const QString name = FCopy ? FCopy->GetName() : QString();
    if (folder && FCopy && name != FObject->GetName()) {
        CheckProjectPathPart(name, QStringLiteral("folder"));
        const QString oldPath = folder->GetPath();
        const QString newPath = QFileInfo(oldPath).path() + QLatin1Char('/') + name;
        const auto project = ProjectOf(FObject.get());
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
    TProjectEditObjectBase::Commit();
}
