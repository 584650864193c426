#pragma once
// The undo history of one object tree. Objects announce themselves before they change; the
// manager collects the announcements of an open step into a snapshot and moves through the
// snapshots on undo and redo. It also listens to the root's message sender, so a transaction that
// another part announces there becomes one step, and keeps the main window's Undo and Redo
// commands up to date.
//
// The operations the objects of a tree call are those of IHistoryManager; the others (undo, redo,
// the flags, the snapshots) are the manager's own.

#include "core/GuidList.h"
#include "core/MessageSender.h"
#include "core/QuilInterfacedObject.h"
#include "model/HistoryManagerIntf.h"
#include "model/HistorySnapShot.h"
#include "platform/com/Guid.h"

#include <QString>

#include <cstdint>

struct IInterfaceList;
struct IQuilRootBase;
class TQuilInterfaceList;

class THistoryManager : public TQuilInterfacedObject, public IObjectEventSink, public IHistoryManager {
public:
    explicit THistoryManager(IQuilRootBase* root);
    ~THistoryManager() override;

    // The innermost open step; the null GUID when none is open.
    GUID GetCurrentStepId() override;
    QString GetUndoCaption() override;
    QString GetRedoCaption() override;
    com::Ptr<IHistorySnapShot> GetCurrentSnapshot() override;
    GUID GetId() override { return FId; }
    void SetId(const GUID& id) override { FId = id; }
    // Ends the use of the manager: the history is dropped and the root let go.
    void Detach() override;
    void Clear() override;
    void Undo() override;
    void Redo() override;
    int GetSnapshotCount() override;
    void RecordChange(IQuilBase* object) override;
    void MarkDeleted(IQuilBase* object) override;
    void BeginStep(const GUID& stepId, const QString& name) override;
    void EndStep() override;
    void CancelStep() override;
    // Listens to the root's message sender.
    void Connect() override;
    void Disconnect() override;
    bool CanUndo() override;
    bool CanRedo() override;
    bool IsBusy() override { return FBusy; }
    bool IsRecording() override { return FRecording; }
    bool IsRestoring() override { return FRestoring; }
    // The snapshots, oldest first.
    com::Ptr<IInterfaceList> GetSnapshots() override;
    void SetBusy(bool busy) override { FBusy = busy; }
    void SetRecording(bool recording) override { FRecording = recording; }
    void SetRestoring(bool restoring) override { FRestoring = restoring; }
    void RecordChangeWithId(IQuilBase* object, const GUID& linkId) override;

    // Kinds 0 and 1 open and close a step, kind 12 records a diagram object's geometry.
    void ObjectEvent(const GUID& SenderId, const GUID& ObjectId, const GUID& OwnerId,
                     const GUID& TransactionId, std::int32_t Kind, std::uint8_t Flag,
                     std::int32_t Parameter) override;

    // The last step that is done (undoable); -1 when none.
    int GetCurrentIndex() const { return FCurrentIndex; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    struct TRestoreTransactions {
        GUID Model{};
        GUID Diagram{};
    };

    static std::int32_t UndoSteps();
    com::Ptr<IHistorySnapShot> SnapshotAt(int index);
    void DropSnapshot(int index);
    // Every snapshot ends its items, the last first, and the list is emptied.
    void ReleaseSnapshots();
    void EnsureSnapshot();
    void TrimRedo();
    void SetUndoState(bool enabled, const QString& caption);
    void SetRedoState(bool enabled, const QString& caption);
    bool HasMainForm();
    void ReportUsage(const QString& feature);
    void MarkRootModified();
    com::Ptr<IMessageSender> RootSender();
    bool ViewIsReady(IHistorySnapShot* snapshot);
    void ShowStepView(IHistorySnapShot* snapshot);
    void BuildRedoItems(IHistorySnapShot* snapshot);
    void PairMoveItems(IHistorySnapShot* snapshot, IHistoryItem* item);
    TRestoreTransactions BeginRestore(IHistorySnapShot* snapshot, IMessageSender* sender);
    void EndRestore(IHistorySnapShot* snapshot, IMessageSender* sender, const TRestoreTransactions& ids);
    // Undoes or redoes the snapshot between the opening and closing transaction messages; the
    // transactions are closed also when restoring fails.
    void Restore(IHistorySnapShot* snapshot, bool undo);

    std::uint32_t FConnectionCookie = 0;
    com::Ptr<TQuilInterfaceList> FSnapshots;
    com::Ptr<IHistorySnapShot> FCurrentSnapshot;
    bool FRecording = false;
    bool FRestoring = false;
    bool FBusy = false;
    bool FSnapshotCreated = false;
    com::Ptr<IQuilRootBase> FRoot;
    int FCurrentIndex = 0;
    QString FPendingName;
    bool FCancelPending = false;
    TGuidList FOpenSteps;
};

// The history of a root that keeps none: it records nothing and answers empty.
class TDummyHistoryManager : public TQuilInterfacedObject, public IHistoryManager {
public:
    GUID GetCurrentStepId() override { return com::NullGuid; }
    QString GetUndoCaption() override { return QStringLiteral("Dummy"); }
    QString GetRedoCaption() override { return QStringLiteral("Dummy"); }
    com::Ptr<IHistorySnapShot> GetCurrentSnapshot() override { return nullptr; }
    GUID GetId() override { return com::NullGuid; }
    void SetId(const GUID&) override {}
    void Detach() override {}
    void Clear() override {}
    void Undo() override {}
    void Redo() override {}
    int GetSnapshotCount() override { return 0; }
    void RecordChange(IQuilBase*) override {}
    void MarkDeleted(IQuilBase*) override {}
    void BeginStep(const GUID&, const QString&) override {}
    void EndStep() override {}
    void CancelStep() override {}
    void Connect() override {}
    void Disconnect() override {}
    bool CanUndo() override { return false; }
    bool CanRedo() override { return false; }
    bool IsBusy() override { return false; }
    bool IsRecording() override { return false; }
    bool IsRestoring() override { return false; }
    com::Ptr<IInterfaceList> GetSnapshots() override { return nullptr; }
    void SetBusy(bool) override {}
    void SetRecording(bool) override {}
    void SetRestoring(bool) override {}
    void RecordChangeWithId(IQuilBase*, const GUID&) override {}

protected:
    void* GetInterface(const IID& iid) override;
};
