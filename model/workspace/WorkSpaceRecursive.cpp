#include "model/workspace/WorkSpaceRecursive.h"

#include "core/QuilException.h"
#include "model/QuilListOfLists.h"
#include "model/RootBase.h"

TWorkSpaceRecursive::TWorkSpaceRecursive(IQuilBase* owner, const QByteArray& scriptClassName)
    : TWorkSpace(owner, scriptClassName)
{
    FWorkSpaces = com::Ptr<IQuilList>(Create<TQuilNamedObjectList>().get());
    FWorkSpaces->SetName(QStringLiteral("Workspaces"));
    FOwnedLists->Add(FWorkSpaces.get());
}

void* TWorkSpaceRecursive::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IWorkSpaceRecursive>(this, iid)) return p;
    return TWorkSpace::GetInterface(iid);
}

com::Ptr<IWorkSpace> TWorkSpaceRecursive::CreateSubWorkSpace(const QString&)
{
    throw EQuilInternalException(QStringLiteral("Abstract Error"));
}

com::Ptr<IWorkSpace> TWorkSpaceRecursive::NewSubWorkSpace(const QString& name)
{
    const auto root = GetRoot();
    const auto internal = com::Query<_IQuilBaseInternal>(root);
    const auto history = internal ? internal->GetHistoryManager() : nullptr;
    com::Ptr<IWorkSpace> workSpace;
    InUndoStep(history.get(), FBaseId, [&] {
        workSpace = CreateSubWorkSpace(name);
        if (history && workSpace) {
            workSpace->NotifyRootKind(ObjectMessageKind::Created);
            workSpace->BeforeChange(1);
        }
    });
    return workSpace;
}

void TWorkSpaceRecursive::DeleteShapesOfObject(const GUID& objectId)
{
    TWorkSpace::DeleteShapesOfObject(objectId);
    for (int i = 0; i < FWorkSpaces->GetCount(); ++i)
        if (const auto sub = com::Query<IWorkSpace>(FWorkSpaces->Get(i))) sub->DeleteShapesOfObject(objectId);
}

void TWorkSpaceRecursive::DeleteLinesOfObject(const GUID& objectId)
{
    TWorkSpace::DeleteLinesOfObject(objectId);
    for (int i = 0; i < FWorkSpaces->GetCount(); ++i)
        if (const auto sub = com::Query<IWorkSpace>(FWorkSpaces->Get(i))) sub->DeleteLinesOfObject(objectId);
}
