#include "editing/shared/ModelTitleEditObject.h"

#include "model/Model.h"

#include <QDateTime>

#include <cmath>

TModelTitleEditProxy::TModelTitleEditProxy(IQuilBase* title, IQuilEditObject* editObject,
                                           const QByteArray& scriptClassName)
    : TQuilEditProxy(title, editObject, scriptClassName)
{
}

void* TModelTitleEditProxy::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IModelTitle>(this, iid)) return p;
    return TQuilEditProxy::GetInterface(iid);
}

void TModelTitleEditProxy::TouchModifiedDate()
{
    FModifiedDate = std::floor(QDateTimeToDateTime(QDateTime::currentDateTime()));
}

// --- the edit object ---

com::Ptr<IQuilBaseEditable> TModelTitleEditObject::CreateWorkingCopy()
{
    const auto title = com::Query<IQuilBase>(FOriginal);
    if (!title) return nullptr;
    const auto proxy = Create<TModelTitleEditProxy>(title.get(), static_cast<IQuilEditObject*>(this),
                                                    title->AsObject()->GetScriptClassNameA());
    return com::Ptr<IQuilBaseEditable>(static_cast<IQuilBaseEditable*>(proxy.get()));
}

com::Ptr<IQuilBase> TModelTitleEditObject::ProjectItem()
{
    auto* model = FModel ? dynamic_cast<TModel*>(FModel->AsObject()) : nullptr;
    return model && model->HasProject() ? com::Query<IQuilBase>(model->GetProjectModelWrapper()) : nullptr;
}

void TModelTitleEditObject::DispatchToProject(IQuilBase* item, const GUID& transactionId, std::uint8_t kind)
{
    const auto project = com::Query<IQuilRootBase>(item->GetRoot());
    if (!project) return;
    const auto owner = item->GetOwner();
    project->DispatchObjectMessage(GetId(), item->GetId(), owner ? owner->GetId() : GUID(), transactionId,
                                   item->GetObjectType(), kind, 0);
}

namespace {

com::Ptr<ILockManager> LocksOf(IQuilBase* item)
{
    const auto project = com::Query<IQuilRootBase>(item ? item->GetRoot() : nullptr);
    return project ? project->QueryMessageSender() : nullptr;
}

} // namespace

void TModelTitleEditObject::Open()
{
    TQuilEditSingleObject::Open();
    if (FModel) LockObject(FModel->GetId(), LockMode::Opened);
    if (const auto item = ProjectItem()) {
        if (const auto locks = LocksOf(item.get()))
            locks->LockObject(item->GetId(), GetId(), GUID(), LockMode::Opened);
        DispatchToProject(item.get(), GUID(), EditMessage::Opened);
    }
}

void TModelTitleEditObject::CommitChanges(const GUID& transactionId)
{
    const bool modified = FWorkingCopy && FWorkingCopy->GetEditState() == EditState::Modified;
    if (modified && FModel) {
        FModel->BeforeChange(2);
        UnlockObject(FModel->GetId());
    }
    TQuilEditSingleObject::CommitChanges(transactionId);
    if (!modified) return;
    if (const auto item = ProjectItem()) {
        if (const auto title = com::Query<IModelTitle>(FWorkingCopy)) {
            item->BeforeChange(2);
            item->SetName(title->GetModelName());
        }
        if (const auto locks = LocksOf(item.get())) locks->UnlockObject(item->GetId(), GetId());
        DispatchToProject(item.get(), transactionId, EditMessage::Modified);
    }
}

void TModelTitleEditObject::Cancel()
{
    if (FWorkingCopy && FWorkingCopy->GetEditState() == EditState::Modified && FModel)
        UnlockObject(FModel->GetId());
    TQuilEditSingleObject::Cancel();
    if (const auto item = ProjectItem()) {
        if (const auto locks = LocksOf(item.get())) locks->UnlockObject(item->GetId(), GetId());
        DispatchToProject(item.get(), GUID(), EditMessage::Cancelled);
    }
}

void TModelTitleEditObject::Notify(const GUID& objectId, const GUID& ownerId, const GUID& transactionId,
                                   std::int32_t objectType, std::uint8_t kind, std::int32_t parameter)
{
    TQuilEditSingleObject::Notify(objectId, ownerId, transactionId, objectType, kind, parameter);
    if (kind == EditMessage::CommitBegins || kind == EditMessage::CommitEnds || !FModel) return;
    FModel->DispatchObjectMessage(GetId(), FModel->GetId(), objectId, transactionId, FModel->GetObjectType(),
                                  kind, parameter);
}
