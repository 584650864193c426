#include "model/HistoryItem.h"

#include "core/LockManager.h"
#include "core/MessageSender.h"
#include "core/QuilList.h"
#include "model/Base.h"
#include "model/HistoryServices.h"
#include "model/RootBaseIntf.h"

namespace {

constexpr std::int32_t kHistoryParameter = 118;

GUID IdOf(IQuilBase* object)
{
    return object ? object->GetId() : com::NullGuid;
}

} // namespace

THistoryItem::THistoryItem(const GUID& stepId) : FStepId(stepId) {}

void* THistoryItem::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilBaseCore, IHistoryItem>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

GUID THistoryItem::GetId()
{
    if (FHistoryCopy) return FHistoryCopy->GetId();
    return IdOf(FLiveObject.get());
}

std::int32_t THistoryItem::GetOrdinal()
{
    if (FHistoryCopy) return FHistoryCopy->GetOrdinal();
    return FLiveObject ? FLiveObject->GetOrdinal() : 0;
}

QString THistoryItem::GetName()
{
    if (FHistoryCopy) return FHistoryCopy->GetName();
    return FLiveObject ? FLiveObject->GetName() : QString();
}

com::Ptr<IQuilRootBase> THistoryItem::GetRoot()
{
    return FItemRoot;
}

void THistoryItem::SetRoot(IQuilRootBase* root)
{
    FItemRoot = root;
    FHasRoot = root != nullptr;
}

com::Ptr<IQuilBase> THistoryItem::GetCopy()
{
    return FHistoryCopy;
}

void THistoryItem::SetCopy(IQuilBase* copy)
{
    FHistoryCopy = copy;
}

com::Ptr<IQuilBase> THistoryItem::GetObject()
{
    return FLiveObject;
}

void THistoryItem::SetObject(IQuilBase* object)
{
    FLiveObject = object;
    const auto root = object ? com::Query<IQuilRootBase>(object->GetRoot()) : nullptr;
    FItemRoot = root;
    if (!root) FHasRoot = false;
}

// --- prepare ---

void THistoryItem::UndoPrepare()
{
    if (!FLiveObject) return;
    const auto object = BaseInternal(FLiveObject.get());
    if (FItemKind == historykind::Deleted && FHistoryCopy && object) {
        const auto copy = BaseInternal(FHistoryCopy.get());
        object->SetOwner(FHistoryCopy->GetOwner().get());
        if (copy) object->SetHistoryManager(copy->GetHistoryManager().get());
    }
    if (object) object->HistoryItemHook3(FItemKind);
}

void THistoryItem::RedoPrepare()
{
    if (!FLiveObject) return;
    const auto object = BaseInternal(FLiveObject.get());
    const auto copy = FHistoryCopy ? BaseInternal(FHistoryCopy.get()) : nullptr;
    if (object && copy) {
        if (FItemKind == historykind::Added) {
            object->SetOwner(FHistoryCopy->GetOwner().get());
            object->SetHistoryManager(copy->GetHistoryManager().get());
        } else if (FItemKind == historykind::Deleted) {
            copy->SetOwner(FLiveObject->GetOwner().get());
            copy->SetHistoryManager(object->GetHistoryManager().get());
        }
    }
    if (object) object->HistoryItemHook4(FItemKind);
}

// --- restore ---

void THistoryItem::CopyFromCopy()
{
    const auto object = BaseInternal(FLiveObject.get());
    if (object && FHistoryCopy) object->CopyAllProperties(FHistoryCopy.get());
}

void THistoryItem::Reinsert()
{
    if (!FLiveObject) return;
    const GUID id = GetId();
    if (const auto owner = FLiveObject->GetOwner(); owner && !owner->FindObjectById(id))
        owner->AddChildToList(FLiveObject.get());
    if (FItemRoot && HistoryServices().RegisterInRoot)
        HistoryServices().RegisterInRoot(FItemRoot.get(), FLiveObject.get());
    CopyFromCopy();
    if (const auto object = BaseInternal(FLiveObject.get())) object->SetDeleteState(0);
    if (!FItemRoot) return;
    const auto locks = FItemRoot->QueryMessageSender();
    if (locks && locks->GetObjectLockKind(id) == 3) locks->UnlockObject(id, FStepId);
}

void THistoryItem::Restore(std::uint8_t reinsertedKind)
{
    switch (FItemKind) {
    case historykind::Modified:
    case historykind::Geometry:
    case historykind::DisplayOption:
    case historykind::Notation:
        CopyFromCopy();
        break;
    default:
        if (FItemKind == reinsertedKind) Reinsert();
        break;
    }
}

void THistoryItem::UndoRestore()
{
    Restore(historykind::Deleted);
}

void THistoryItem::RedoRestore()
{
    Restore(historykind::Added);
}

// --- notify ---

void THistoryItem::ResetObject()
{
    if (!FLiveObject) return;
    FLiveObject->SetHistoryAction(0);
    FLiveObject->SetModifiedFlag(false);
}

void THistoryItem::SetObjectEditState(std::uint8_t state)
{
    if (const auto editable = com::Query<IQuilBaseEditable>(FLiveObject)) editable->SetEditState(state);
}

void THistoryItem::DeleteIfLive()
{
    const auto object = BaseInternal(FLiveObject.get());
    if (object && object->GetDeleteState() == 0) FLiveObject->Delete();
}

void THistoryItem::SendRootMessageAbout(IQuilBase* object, const THistoryRestoreContext& context,
                                        std::uint8_t kind, std::int32_t parameter)
{
    if (!FItemRoot || !object) return;
    // The copy's owner: the live object may have left its owner by now.
    const GUID ownerId = FHistoryCopy ? IdOf(FHistoryCopy->GetOwner().get()) : com::NullGuid;
    FItemRoot->DispatchObjectMessage(com::NullGuid, object->GetId(), ownerId, context.ModelTransactionId,
                                     object->GetObjectType(), kind, parameter);
}

void THistoryItem::SendRootMessage(const THistoryRestoreContext& context, std::uint8_t kind,
                                   std::int32_t parameter)
{
    SendRootMessageAbout(FLiveObject.get(), context, kind, parameter);
}

void THistoryItem::SendDiagramEvent(const THistoryRestoreContext& context, std::int32_t kind,
                                    std::uint8_t flag, std::int32_t parameter)
{
    if (!context.Sender) return;
    context.Sender->ObjectEvent(com::NullGuid, GetId(), context.WorkspaceId, context.DiagramTransactionId,
                                kind, flag, parameter);
}

bool THistoryItem::NotifyAlike(const THistoryRestoreContext& context)
{
    switch (FItemKind) {
    case historykind::Modified:
        ResetObject();
        SendRootMessage(context, 9, kHistoryParameter);
        if (FGeometryToo) SendDiagramEvent(context, 8, 1, kHistoryParameter);
        return true;
    case historykind::Geometry:
        ResetObject();
        if (context.DiagramTransactionId != com::NullGuid) SendDiagramEvent(context, 8, 1, kHistoryParameter);
        return true;
    case historykind::DisplayOption:
        ResetObject();
        SendRootMessage(context, 9, 0);
        SendRootMessage(context, 0, 0);
        if (HistoryServices().GetUndoEnabled) {
            if (const auto commands = HistoryServices().GetUndoEnabled())
                commands->UpdateLogicalNamesCommand(FItemRoot.get());
        }
        return true;
    case historykind::Notation:
        ResetObject();
        SendRootMessage(context, 9, kHistoryParameter);
        if (HistoryServices().WorkspaceNotationOf) {
            if (const auto notation = HistoryServices().WorkspaceNotationOf(FLiveObject.get()))
                SendDiagramEvent(context, 9, 0, *notation);
        }
        return true;
    default:
        return false;
    }
}

void THistoryItem::UndoNotify(const THistoryRestoreContext& context)
{
    if (!NotifyAlike(context)) {
        switch (FItemKind) {
        case historykind::Added:
            DeleteIfLive();
            ResetObject();
            break;
        case historykind::Deleted:
            ResetObject();
            SetObjectEditState(0);
            SendRootMessage(context, 6, kHistoryParameter);
            break;
        case historykind::Replacement:
            DeleteIfLive();
            SendRootMessage(context, 21, 119);
            ResetObject();
            break;
        default:
            break;
        }
    }
    if (const auto object = BaseInternal(FLiveObject.get())) object->HistoryItemHook1(FItemKind);
}

void THistoryItem::RedoNotify(const THistoryRestoreContext& context)
{
    if (!NotifyAlike(context)) {
        switch (FItemKind) {
        case historykind::Added:
            ResetObject();
            SetObjectEditState(0);
            SendRootMessage(context, 6, kHistoryParameter);
            break;
        case historykind::Deleted:
            if (const auto object = BaseInternal(FLiveObject.get());
                object && object->GetDeleteState() == 0 && FLiveObject->GetRoot())
                FLiveObject->Delete();
            ResetObject();
            break;
        case historykind::Replacement:
            SendRootMessageAbout(FHistoryCopy.get(), context, 21, 120);
            DeleteIfLive();
            ResetObject();
            break;
        default:
            break;
        }
    }
    if (const auto object = BaseInternal(FLiveObject.get())) object->HistoryItemHook2(FItemKind);
}

// --- release and related objects ---

void ReleaseHistoryItems(IQuilList* items)
{
    while (items->GetCount() > 0) {
        const int last = items->GetCount() - 1;
        const auto item = com::Query<IHistoryItem>(items->Get(last));
        items->Delete(last);
        if (item) item->ReleaseItem();
    }
}

void THistoryItem::ReleaseItem()
{
    if (FHistoryCopy) {
        if (const auto copy = BaseInternal(FHistoryCopy.get())) {
            copy->SetTempObj(true);
            copy->ReleaseReferences();
            copy->SetOwner(nullptr);
        }
    }
    FHistoryCopy = nullptr;
    FLiveObject = nullptr;
    FItemRoot = nullptr;
}

void THistoryItem::TouchObject(IUnknown* candidate, std::uint8_t kind, bool sameRoot)
{
    const auto object = com::Query<IQuilBase>(candidate);
    const auto internal = BaseInternal(candidate);
    if (!object || !internal || !internal->GetHistoryManager()) return;
    if (sameRoot) {
        const auto root = com::Query<IQuilRootBase>(object->GetRoot());
        if (com::Identity(root.get()) != com::Identity(FItemRoot.get())) return;
    }
    object->BeforeChange(kind);
}

void THistoryItem::TouchObjects(IUnknown* singles, IUnknown* lists, std::uint8_t kind, bool sameRoot)
{
    if (const auto objects = com::Query<IInterfaceList>(singles)) {
        for (int i = 0; i < objects->GetCount(); ++i)
            TouchObject(objects->Get(i).get(), kind, sameRoot);
    }
    const auto listOfLists = com::Query<IInterfaceList>(lists);
    if (!listOfLists) return;
    for (int i = 0; i < listOfLists->GetCount(); ++i) {
        const auto list = com::Query<IInterfaceList>(listOfLists->Get(i));
        if (!list) continue;
        for (int j = 0; j < list->GetCount(); ++j)
            TouchObject(list->Get(j).get(), kind, sameRoot);
    }
}

void THistoryItem::RecordRelated(std::uint8_t kind)
{
    const auto object = BaseInternal(FLiveObject.get());
    if (!object) return;
    if (kind == historykind::Deleted) {
        // Deleting an object records its whole subtree.
        TouchObjects(object->GetOwnedObjects().get(), object->GetOwnedLists().get(), historykind::Deleted,
                     false);
    } else if (kind != historykind::Modified && kind != historykind::Notation) {
        return;
    }
    TouchObjects(object->GetNotOwnedObjects().get(), object->GetNotOwnedLists().get(), historykind::Modified,
                 true);
}
