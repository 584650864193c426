#include "model/HistoryManager.h"

#include "core/QuilInterfaceList.h"
#include "model/Base.h"
#include "model/HistoryServices.h"
#include "model/HistorySnapShot.h"
#include "model/ModelBaseServices.h"
#include "model/RootBaseIntf.h"
#include "platform/com/Guid.h"

namespace {

const QString kUndo = QStringLiteral("Undo");
const QString kRedo = QStringLiteral("Redo");

// Gives a flag a value for a scope and sets it to another on every exit, also when the scope raises.
class TFlagScope {
public:
    TFlagScope(bool& flag, bool during, bool after) : FFlag(flag), FAfter(after) { FFlag = during; }
    ~TFlagScope() { FFlag = FAfter; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& FFlag;
    bool FAfter;
};

} // namespace

THistoryManager::THistoryManager(IQuilRootBase* root) : FSnapshots(Create<TQuilInterfaceList>()), FRoot(root)
{
    FId = com::CreateGuid();
}

THistoryManager::~THistoryManager()
{
    ReleaseSnapshots();
    FCurrentSnapshot = nullptr;
    FRoot = nullptr;
}

void* THistoryManager::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IObjectEventSink, IHistoryManager>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

// --- outside values ---

std::int32_t THistoryManager::UndoSteps()
{
    const auto get = ModelBaseServices().GetUndoSteps;
    return get ? get() : 0;
}

bool THistoryManager::HasMainForm()
{
    const auto get = HistoryServices().GetUndoEnabled;
    return get && get();
}

void THistoryManager::SetUndoState(bool enabled, const QString& caption)
{
    const auto get = HistoryServices().GetUndoEnabled;
    if (const auto commands = get ? get() : nullptr) commands->SetUndoState(enabled, caption, FRoot.get());
}

void THistoryManager::SetRedoState(bool enabled, const QString& caption)
{
    const auto get = HistoryServices().GetUndoEnabled;
    if (const auto commands = get ? get() : nullptr) commands->SetRedoState(enabled, caption, FRoot.get());
}

void THistoryManager::ReportUsage(const QString& feature)
{
    const auto& services = HistoryServices();
    if (services.UsageStatisticsAllowed && services.UsageStatisticsAllowed() && services.ReportFeatureUsage)
        services.ReportFeatureUsage(feature);
}

com::Ptr<IMessageSender> THistoryManager::RootSender()
{
    return FRoot ? FRoot->GetMessageSender() : nullptr;
}

void THistoryManager::MarkRootModified()
{
    if (FRoot) FRoot->SetStateFlag(1);
}

// --- snapshots ---

com::Ptr<IHistorySnapShot> THistoryManager::SnapshotAt(int index)
{
    return com::Query<IHistorySnapShot>(FSnapshots->Get(index));
}

int THistoryManager::GetSnapshotCount()
{
    return FSnapshots->GetCount();
}

com::Ptr<IInterfaceList> THistoryManager::GetSnapshots()
{
    return com::Ptr<IInterfaceList>(FSnapshots.get());
}

com::Ptr<IHistorySnapShot> THistoryManager::GetCurrentSnapshot()
{
    return FCurrentSnapshot;
}

void THistoryManager::DropSnapshot(int index)
{
    const auto snapshot = SnapshotAt(index);
    if (snapshot) snapshot->ReleaseItems();
    FSnapshots->Delete(index);
}

void THistoryManager::ReleaseSnapshots()
{
    for (int i = GetSnapshotCount() - 1; i >= 0; --i) {
        if (const auto snapshot = SnapshotAt(i)) snapshot->ReleaseItems();
    }
    FSnapshots->Clear();
}

void THistoryManager::Clear()
{
    ReleaseSnapshots();
    FCurrentIndex = -1;
    FCurrentSnapshot = nullptr;
}

void THistoryManager::Detach()
{
    TFlagScope busy(FBusy, true, FBusy);
    Clear();
    Disconnect();
    FRoot = nullptr;
}

void THistoryManager::Connect()
{
    const auto container = com::Query<IConnectionPointContainer>(RootSender());
    com::Ptr<IConnectionPoint> point;
    if (!container || container->FindConnectionPoint(IID_OF(IObjectEventSink), point) != S_OK || !point)
        return;
    point->Advise(static_cast<IObjectEventSink*>(this), FConnectionCookie);
}

void THistoryManager::Disconnect()
{
    if (FConnectionCookie == 0) return;
    const auto container = com::Query<IConnectionPointContainer>(RootSender());
    com::Ptr<IConnectionPoint> point;
    if (container && container->FindConnectionPoint(IID_OF(IObjectEventSink), point) == S_OK && point)
        point->Unadvise(FConnectionCookie);
    FConnectionCookie = 0;
}

// --- queries ---

GUID THistoryManager::GetCurrentStepId()
{
    const int count = FOpenSteps.Count();
    return count > 0 ? FOpenSteps.GetGUID(count - 1) : com::NullGuid;
}

QString THistoryManager::GetUndoCaption()
{
    if (FCurrentIndex < 0 || FCurrentIndex >= GetSnapshotCount()) return kUndo;
    return SnapshotAt(FCurrentIndex)->GetUndoCaption();
}

QString THistoryManager::GetRedoCaption()
{
    if (FCurrentIndex < 0 || FCurrentIndex >= GetSnapshotCount() - 1) return kRedo;
    return SnapshotAt(FCurrentIndex + 1)->GetRedoCaption();
}

bool THistoryManager::CanUndo()
{
    if (GetSnapshotCount() == 0 || FCurrentIndex < 0) return false;
    return SnapshotAt(FCurrentIndex)->CanUndo();
}

bool THistoryManager::CanRedo()
{
    if (GetSnapshotCount() == 0 || FCurrentIndex < -1 || FCurrentIndex > GetSnapshotCount() - 2) return false;
    return SnapshotAt(FCurrentIndex + 1)->CanRedo();
}

// --- steps ---

void THistoryManager::BeginStep(const GUID& stepId, const QString& name)
{
    const std::int32_t levels = UndoSteps();
    if (levels == 0 || FBusy) return;
    if (!FRecording) {
        // At most `levels` steps stay undoable once the new one exists.
        if (FCurrentIndex > levels - 2 && FCurrentIndex < GetSnapshotCount()) {
            const int drop = FCurrentIndex - levels + 2;
            for (int i = 0; i < drop && GetSnapshotCount() > 0; ++i) {
                DropSnapshot(0);
                --FCurrentIndex;
            }
        }
        FPendingName = name;
        FRecording = true;
        FOpenSteps.Clear();
    }
    FOpenSteps.AddGUID(stepId);
}

void THistoryManager::TrimRedo()
{
    TFlagScope busy(FBusy, true, FBusy);
    for (int i = GetSnapshotCount() - 1; i > FCurrentIndex; --i)
        DropSnapshot(i);
}

void THistoryManager::EnsureSnapshot()
{
    if (!FRecording || FBusy || FSnapshotCreated) return;
    // A new step discards the steps that were undone.
    TrimRedo();
    const GUID rootId = FRoot ? FRoot->GetId() : com::NullGuid;
    const auto snapshot = Create<THistorySnapShot>(rootId, FPendingName);
    FSnapshots->Add(static_cast<IHistorySnapShot*>(snapshot.get()));
    FCurrentSnapshot = snapshot.get();
    FCurrentIndex = GetSnapshotCount() - 1;
    FSnapshotCreated = true;
}

void THistoryManager::RecordChange(IQuilBase* object)
{
    RecordChangeWithId(object, com::NullGuid);
}

void THistoryManager::RecordChangeWithId(IQuilBase* object, const GUID& linkId)
{
    if (UndoSteps() == 0) return;
    EnsureSnapshot();
    // A change announced while no step is open is not recorded.
    if (!FRecording || FBusy || !FCurrentSnapshot) return;
    FCurrentSnapshot->RecordChangeWithId(GetCurrentStepId(), object, linkId);
}

void THistoryManager::MarkDeleted(IQuilBase* object)
{
    if (UndoSteps() == 0 || !FRecording || !FCurrentSnapshot) return;
    FCurrentSnapshot->MarkDeleted(object);
}

void THistoryManager::EndStep()
{
    if (FBusy || UndoSteps() == 0 || !FRecording) return;
    if (FOpenSteps.Count() >= 2) {
        FOpenSteps.Delete(FOpenSteps.Count() - 1);
        return;
    }
    if (FCancelPending) {
        CancelStep();
        return;
    }
    if (FCurrentSnapshot && FSnapshotCreated) {
        if (FCurrentSnapshot->IsEmpty()) {
            FSnapshots->Remove(FCurrentSnapshot.get());
            --FCurrentIndex;
            FCurrentSnapshot = nullptr;
        } else {
            FCurrentSnapshot->Commit();
        }
        FRecording = false;
        FSnapshotCreated = false;
        if (HasMainForm()) {
            SetUndoState(true, FCurrentSnapshot ? FCurrentSnapshot->GetUndoCaption() : kUndo);
            SetRedoState(false, kRedo);
        }
        FOpenSteps.Clear();
        return;
    }
    FSnapshotCreated = false;
    FRecording = false;
    FOpenSteps.Clear();
}

void THistoryManager::CancelStep()
{
    if (FBusy || !FRecording) return;
    if (FOpenSteps.Count() >= 2) {
        FOpenSteps.Delete(FOpenSteps.Count() - 1);
        FCancelPending = true;
        return;
    }
    // Undo stays possible when a step is left: after dropping the step's own snapshot, when one is
    // before it; otherwise, when there is a current snapshot.
    bool undoable = FCurrentSnapshot && FCurrentIndex >= 0;
    if (FCurrentSnapshot && FSnapshotCreated) {
        // The edit objects undo their own changes; only the record goes.
        FSnapshots->Remove(FCurrentSnapshot.get());
        FCurrentSnapshot->ReleaseItems();
        FCurrentSnapshot = nullptr;
        --FCurrentIndex;
        undoable = FCurrentIndex >= 0;
    }
    FRecording = false;
    FSnapshotCreated = false;
    FCancelPending = false;
    if (undoable && FCurrentIndex < GetSnapshotCount()) {
        FCurrentSnapshot = SnapshotAt(FCurrentIndex);
        SetUndoState(true, FCurrentSnapshot->GetUndoCaption());
    } else {
        SetUndoState(false, kUndo);
    }
    SetRedoState(false, kRedo);
    FOpenSteps.Clear();
}

// --- undo and redo ---

bool THistoryManager::ViewIsReady(IHistorySnapShot* snapshot)
{
    const GUID workspaceId = snapshot->GetWorkspaceId();
    if (workspaceId != com::NullGuid && snapshot->FindRedoItem(workspaceId)) return true;
    const GUID designerId = snapshot->GetDesignerId();
    if (designerId == com::NullGuid) return true;
    const auto& services = HistoryServices();
    const GUID active = services.ActiveDesignerId ? services.ActiveDesignerId() : com::NullGuid;
    if (active == com::NullGuid || active == designerId) return true;
    return services.DesignerShowsWorkspace && services.DesignerShowsWorkspace(active, workspaceId);
}

void THistoryManager::ShowStepView(IHistorySnapShot* snapshot)
{
    if (const auto show = HistoryServices().ShowStepView)
        show(snapshot->GetDesignerId(), snapshot->GetWorkspaceId(), FRoot.get());
}

void THistoryManager::PairMoveItems(IHistorySnapShot* snapshot, IHistoryItem* item)
{
    if (item->GetKind() != historykind::Replacement) return;
    const auto linked = snapshot->FindRedoItem(item->GetLinkId());
    if (!linked) return;
    const auto copy = item->GetCopy();
    linked->SetKind(historykind::Replacement);
    linked->SetLinkId(copy ? copy->GetId() : item->GetId());
    item->SetKind(historykind::Added);
    item->SetLinkId(com::NullGuid);
}

void THistoryManager::BuildRedoItems(IHistorySnapShot* snapshot)
{
    TFlagScope restoring(FRestoring, true, false);
    ReleaseHistoryItems(snapshot->GetRedoItems().get());
    const auto undoItems = snapshot->GetUndoItems();
    for (int i = undoItems->GetCount() - 1; i >= 0; --i) {
        const auto item = com::Query<IHistoryItem>(undoItems->Get(i));
        const auto object = item ? item->GetObject() : nullptr;
        if (!object) continue;
        auto owner = object->GetOwner();
        if (!owner) {
            if (const auto copy = item->GetCopy()) owner = copy->GetOwner();
        }
        const auto added = snapshot->AddRedoItem(item->GetStepId(), object.get(), item->GetLinkId(),
                                                 owner.get(), FRoot.get(), item->GetKind());
        if (added) PairMoveItems(snapshot, added.get());
    }
}

THistoryManager::TRestoreTransactions THistoryManager::BeginRestore(IHistorySnapShot* snapshot,
                                                                    IMessageSender* sender)
{
    TRestoreTransactions ids;
    const std::uint8_t scope = snapshot->GetScope();
    if (scope == 2 || scope == 3) {
        ids.Diagram = com::CreateGuid();
        if (sender) sender->ObjectEvent(FId, com::NullGuid, snapshot->GetWorkspaceId(), ids.Diagram, 0, 1, 0);
    }
    if (scope == 1 || scope == 3) {
        ids.Model = com::CreateGuid();
        if (sender) sender->ObjectMessage(FId, com::NullGuid, com::NullGuid, ids.Model, 0, 14, 0);
    }
    return ids;
}

void THistoryManager::EndRestore(IHistorySnapShot* snapshot, IMessageSender* sender,
                                 const TRestoreTransactions& ids)
{
    if (!sender) return;
    const std::uint8_t scope = snapshot->GetScope();
    if (scope == 1 || scope == 3)
        sender->ObjectMessage(FId, com::NullGuid, com::NullGuid, ids.Model, 0, 15, 0);
    if (scope == 2 || scope == 3)
        sender->ObjectEvent(FId, com::NullGuid, snapshot->GetWorkspaceId(), ids.Diagram, 1, 1, 0);
}

void THistoryManager::Restore(IHistorySnapShot* snapshot, bool undo)
{
    MarkRootModified();
    if (undo) BuildRedoItems(snapshot);
    const auto sender = RootSender();
    const TRestoreTransactions ids = BeginRestore(snapshot, sender.get());
    try {
        if (undo)
            snapshot->UndoSnapshot(sender.get(), ids.Model, ids.Diagram);
        else
            snapshot->RedoSnapshot(sender.get(), ids.Model, ids.Diagram);
    } catch (...) {
        EndRestore(snapshot, sender.get(), ids);
        throw;
    }
    EndRestore(snapshot, sender.get(), ids);
}

void THistoryManager::Undo()
{
    if (UndoSteps() == 0) {
        SetUndoState(FCurrentSnapshot != nullptr,
                     FCurrentSnapshot ? FCurrentSnapshot->GetUndoCaption() : kUndo);
        SetRedoState(false, kRedo);
        return;
    }
    {
        // Also when restoring raises: a manager left busy would record nothing any more.
        TFlagScope busy(FBusy, true, false);
        if (GetSnapshotCount() == 0 || FCurrentIndex < 0 || FCurrentIndex >= GetSnapshotCount()) {
            SetUndoState(false, kUndo);
            SetRedoState(false, kRedo);
        } else {
            const auto snapshot = SnapshotAt(FCurrentIndex);
            FCurrentSnapshot = snapshot;
            if (!snapshot->CanUndo()) {
                SetUndoState(false, kUndo);
                SetRedoState(false, kRedo);
            } else if (!ViewIsReady(snapshot.get())) {
                // The first undo of a step made in another view only brings that view forward.
                ShowStepView(snapshot.get());
            } else {
                Restore(snapshot.get(), true);
                SetRedoState(true, snapshot->GetRedoCaption());
                --FCurrentIndex;
                if (FCurrentIndex >= 0) {
                    FCurrentSnapshot = SnapshotAt(FCurrentIndex);
                    SetUndoState(true, FCurrentSnapshot->GetUndoCaption());
                } else {
                    SetUndoState(false, kUndo);
                }
            }
        }
    }
    ReportUsage(kUndo);
}

void THistoryManager::Redo()
{
    if (UndoSteps() == 0) {
        SetUndoState(false, kUndo);
        SetRedoState(false, kRedo);
        return;
    }
    {
        TFlagScope busy(FBusy, true, false);
        const int count = GetSnapshotCount();
        if (count == 0 || FCurrentIndex >= count - 1) {
            if (HasMainForm()) SetRedoState(false, kRedo);
        } else {
            const int former = FCurrentIndex;
            const auto backToFormer = [&] {
                FCurrentIndex = former;
                if (former >= 0) FCurrentSnapshot = SnapshotAt(former);
            };
            ++FCurrentIndex;
            const auto snapshot = SnapshotAt(FCurrentIndex);
            FCurrentSnapshot = snapshot;
            if (!snapshot->CanRedo()) {
                backToFormer();
                SetUndoState(false, kUndo);
                SetRedoState(false, kRedo);
            } else if (!ViewIsReady(snapshot.get())) {
                ShowStepView(snapshot.get());
                backToFormer();
            } else {
                try {
                    Restore(snapshot.get(), false);
                } catch (...) {
                    // The step was not redone: the position stays where it was.
                    backToFormer();
                    throw;
                }
                SetUndoState(true, snapshot->GetUndoCaption());
                if (FCurrentIndex + 1 < count) {
                    FCurrentSnapshot = SnapshotAt(FCurrentIndex + 1);
                    SetRedoState(true, FCurrentSnapshot->GetRedoCaption());
                } else {
                    SetRedoState(false, kRedo);
                }
            }
        }
    }
    ReportUsage(kRedo);
}

// --- events of the root's message sender ---

void THistoryManager::ObjectEvent(const GUID& SenderId, const GUID& ObjectId, const GUID& OwnerId,
                                  const GUID& TransactionId, std::int32_t Kind, std::uint8_t Flag,
                                  std::int32_t Parameter)
{
    // The manager's own transactions around an undo or redo.
    if (SenderId == FId) return;
    switch (Kind) {
    case 0: {
        QString name = QStringLiteral("change");
        if (HasMainForm() && FRoot) {
            if (const auto object = FRoot->FindObjectById(OwnerId))
                name = QStringLiteral("change to ") + object->GetName();
        }
        BeginStep(SenderId, name);
        break;
    }
    case 1:
        EndStep();
        break;
    case 12:
        if (FRecording && !FBusy && FRoot) {
            if (const auto object = FRoot->FindObjectById(ObjectId))
                object->BeforeChange(historykind::Geometry);
        }
        break;
    default:
        break;
    }
}

// --- the dummy ---

void* TDummyHistoryManager::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IHistoryManager>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}
