#include "model/HistorySnapShot.h"

#include "core/LockManager.h"
#include "model/Base.h"
#include "model/HistoryServices.h"
#include "model/QuilHashList.h"
#include "model/RootBaseIntf.h"

namespace {

com::Ptr<IHistoryItem> ItemAt(IQuilList* items, int index)
{
    return com::Query<IHistoryItem>(items->Get(index));
}

} // namespace

THistorySnapShot::THistorySnapShot(const GUID& rootId, const QString& name)
    : FUndoItems(Create<TQuilHashList>()), FRedoItems(Create<TQuilHashList>()), FStepName(name)
{
    const auto& services = HistoryServices();
    const GUID designerId = services.ActiveDesignerId ? services.ActiveDesignerId() : com::NullGuid;
    if (designerId == com::NullGuid) return;
    // Only a designer of this root's model names the view the step belongs to.
    const auto workspace =
        services.WorkspaceOfDesigner ? services.WorkspaceOfDesigner(designerId, rootId) : std::nullopt;
    if (!workspace) return;
    FDesignerId = designerId;
    FWorkspaceId = *workspace;
}

THistorySnapShot::~THistorySnapShot() = default;

void* THistorySnapShot::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IHistorySnapShot>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

// --- captions ---

QString THistorySnapShot::CaptionOf(const QString& verb, IQuilList* items, bool first)
{
    if (!FStepName.isEmpty()) return verb + QLatin1Char(' ') + FStepName;
    if (items->GetCount() == 0) return verb;
    const auto item = ItemAt(items, first ? 0 : items->GetCount() - 1);
    if (!item) return verb;
    QString action;
    switch (item->GetKind()) {
    case historykind::Added:
        action = QStringLiteral(" adding ");
        break;
    case historykind::Modified:
    case historykind::DisplayOption:
    case historykind::Notation:
        action = QStringLiteral(" modification ");
        break;
    case historykind::Deleted:
        action = QStringLiteral(" deleting ");
        break;
    default:
        return verb;
    }
    const auto object = item->GetObject();
    return verb + action + (object ? object->GetName() : QString());
}

QString THistorySnapShot::GetUndoCaption()
{
    return CaptionOf(QStringLiteral("Undo"), FUndoItems.get(), true);
}

QString THistorySnapShot::GetRedoCaption()
{
    return CaptionOf(QStringLiteral("Redo"), FRedoItems.get(), false);
}

// --- look-ups ---

com::Ptr<IHistoryItem> THistorySnapShot::FindItem(IQuilList* items, const GUID& objectId)
{
    return com::Query<IHistoryItem>(items->GetById(objectId));
}

com::Ptr<IHistoryItem> THistorySnapShot::FindUndoItem(const GUID& objectId)
{
    return FindItem(FUndoItems.get(), objectId);
}

com::Ptr<IHistoryItem> THistorySnapShot::FindRedoItem(const GUID& objectId)
{
    return FindItem(FRedoItems.get(), objectId);
}

bool THistorySnapShot::IsEmpty()
{
    return FUndoItems->GetCount() == 0;
}

bool THistorySnapShot::IsRedoEmpty()
{
    return FRedoItems->GetCount() == 0;
}

com::Ptr<IQuilList> THistorySnapShot::GetUndoItems()
{
    return com::Ptr<IQuilList>(FUndoItems.get());
}

com::Ptr<IQuilList> THistorySnapShot::GetRedoItems()
{
    return com::Ptr<IQuilList>(FRedoItems.get());
}

// --- locks ---

bool THistorySnapShot::ItemsUnlocked(IQuilList* items)
{
    for (int i = 0; i < items->GetCount(); ++i) {
        const auto item = ItemAt(items, i);
        const auto root = item ? item->GetRoot() : nullptr;
        const auto locks = root ? root->QueryMessageSender() : nullptr;
        if (!locks) continue;
        if (locks->GetObjectLockKind(item->GetId()) == 2 || locks->IsModelReserved()) return false;
    }
    return true;
}

bool THistorySnapShot::CanUndo()
{
    return ItemsUnlocked(FUndoItems.get());
}

bool THistorySnapShot::CanRedo()
{
    return ItemsUnlocked(FRedoItems.get());
}

// --- recording ---

com::Ptr<IQuilBase> THistorySnapShot::CreateHistoryCopy(IQuilBase* object)
{
    const auto internal = com::Query<_IQuilBaseInternal>(object);
    return internal ? internal->Duplicate() : nullptr;
}

void THistorySnapShot::UpdateScope(std::uint8_t kind)
{
    switch (kind) {
    case historykind::Added:
    case historykind::Modified:
    case historykind::Deleted:
    case historykind::Replacement:
    case historykind::DisplayOption:
        if (FScope == 0)
            FScope = 1;
        else if (FScope == 2)
            FScope = 3;
        break;
    case historykind::Geometry:
    case historykind::Notation:
        if (FScope == 0)
            FScope = 2;
        else if (FScope == 1)
            FScope = 3;
        break;
    default:
        break;
    }
}

void THistorySnapShot::RecordChange(const GUID& stepId, IQuilBase* object)
{
    RecordChangeWithId(stepId, object, com::NullGuid);
}

void THistorySnapShot::RecordChangeWithId(const GUID& stepId, IQuilBase* object, const GUID& linkId)
{
    if (!object) return;
    const auto item = FindUndoItem(object->GetId());
    const auto root = com::Query<IQuilRootBase>(object->GetRoot());
    if (!root) return;
    // Read before the related objects are recorded: their recording may announce this object again
    // (a reference cycle) and overwrite its pending action.
    const std::uint8_t action = object->GetHistoryAction();
    if (!item) {
        const auto created = Create<THistoryItem>(stepId);
        created->SetStepId(stepId);
        created->SetRoot(root.get());
        created->SetCopy(CreateHistoryCopy(object).get());
        created->SetObject(object);
        created->SetLinkId(linkId);
        FUndoItems->Add(static_cast<IHistoryItem*>(created.get()));
        UpdateScope(action);
        created->SetKind(action);
        created->RecordRelated(action);
        object->SetHistoryAction(action);
        return;
    }
    switch (action) {
    case historykind::Added:
        if (item->GetKind() != historykind::Replacement) item->SetKind(historykind::Added);
        break;
    case historykind::Deleted:
        // Created and deleted in the same step: nothing to restore either way.
        item->SetKind(item->GetKind() == historykind::Added ? historykind::None : historykind::Deleted);
        break;
    case historykind::Geometry:
        if (item->GetKind() == historykind::Modified) {
            item->SetGeometryToo(true);
            UpdateScope(historykind::Geometry);
        }
        break;
    case historykind::Replacement:
        item->SetKind(historykind::Replacement);
        item->SetLinkId(linkId);
        break;
    default:
        // The first copy holds the state before the step.
        break;
    }
}

void THistorySnapShot::MarkDeleted(IQuilBase* object)
{
    if (!object || object->GetHistoryAction() != historykind::Deleted) return;
    const GUID id = object->GetId();
    for (int i = 0; i < FUndoItems->GetCount(); ++i) {
        const auto item = ItemAt(FUndoItems.get(), i);
        const auto copy = item ? item->GetCopy() : nullptr;
        if (!copy || copy->GetId() != id) continue;
        // An object created in this step and deleted again has nothing to bring back.
        if (item->GetKind() == historykind::None || item->GetKind() == historykind::Added) continue;
        item->SetKind(historykind::Deleted);
    }
}

void THistorySnapShot::Commit()
{
    for (int i = 0; i < FUndoItems->GetCount(); ++i) {
        const auto item = ItemAt(FUndoItems.get(), i);
        if (const auto object = item ? item->GetObject() : nullptr) object->SetModifiedFlag(false);
    }
}

com::Ptr<IHistoryItem> THistorySnapShot::AddRedoItem(const GUID& stepId, IQuilBase* object,
                                                     const GUID& linkId, IQuilBase* owner,
                                                     IQuilRootBase* root, std::uint8_t kind)
{
    if (!object) return nullptr;
    if (auto existing = FindRedoItem(object->GetId())) return existing;
    const auto created = Create<THistoryItem>(stepId);
    const auto copy = CreateHistoryCopy(object);
    if (const auto internal = com::Query<_IQuilBaseInternal>(copy)) internal->SetOwner(owner);
    if (const auto internal = com::Query<_IQuilBaseInternal>(object)) internal->SetOwner(owner);
    created->SetCopy(copy.get());
    created->SetObject(object);
    created->SetRoot(root);
    created->SetKind(kind);
    created->SetLinkId(linkId);
    FRedoItems->Add(static_cast<IHistoryItem*>(created.get()));
    return com::Ptr<IHistoryItem>(created.get());
}

// --- restoring ---

void THistorySnapShot::RunPasses(IQuilList* items, Direction direction, const THistoryRestoreContext& context)
{
    // Items without a root take part in no pass.
    std::vector<com::Ptr<IHistoryItem>> active;
    for (int i = 0; i < items->GetCount(); ++i) {
        if (auto item = ItemAt(items, i); item && item->GetHasRoot()) active.push_back(std::move(item));
    }
    const bool undo = direction == Direction::Undo;
    for (const auto& item : active)
        undo ? item->UndoPrepare() : item->RedoPrepare();
    // The redo list runs from the step's last change to its first; objects go back into their
    // owners' lists in the order the step filed them, so a step that added several keeps their order.
    if (undo) {
        for (const auto& item : active)
            item->UndoRestore();
    } else {
        for (auto item = active.rbegin(); item != active.rend(); ++item)
            (*item)->RedoRestore();
    }
    for (const auto& item : active)
        undo ? item->UndoNotify(context) : item->RedoNotify(context);
}

void THistorySnapShot::UndoSnapshot(IMessageSender* sender, const GUID& modelTransactionId,
                                    const GUID& diagramTransactionId)
{
    RunPasses(FUndoItems.get(), Direction::Undo,
              {sender, modelTransactionId, diagramTransactionId, FWorkspaceId});
}

void THistorySnapShot::RedoSnapshot(IMessageSender* sender, const GUID& modelTransactionId,
                                    const GUID& diagramTransactionId)
{
    RunPasses(FRedoItems.get(), Direction::Redo,
              {sender, modelTransactionId, diagramTransactionId, FWorkspaceId});
}

void THistorySnapShot::ReleaseItems()
{
    ReleaseHistoryItems(FUndoItems.get());
    ReleaseHistoryItems(FRedoItems.get());
}
