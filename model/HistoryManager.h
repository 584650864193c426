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
    virtual GUID GetCurrentStepId();
    virtual QString GetUndoCaption();
    virtual QString GetRedoCaption();
    virtual com::Ptr<IHistorySnapShot> GetCurrentSnapshot();
    GUID GetId() override { return FId; }
    virtual void SetId(const GUID& id) { FId = id; }
    // Ends the use of the manager: the history is dropped and the root let go.
    void Detach() override;
    virtual void Clear();
    virtual void Undo();
    virtual void Redo();
    virtual int GetSnapshotCount();
    void RecordChange(IQuilBase* object) override;
    virtual void MarkDeleted(IQuilBase* object);
    void BeginStep(const GUID& stepId, const QString& name) override;
    void EndStep() override;
    void CancelStep() override;
    // Listens to the root's message sender.
    virtual void Connect();
    virtual void Disconnect();
    virtual bool CanUndo();
    virtual bool CanRedo();
    bool IsBusy() override { return FBusy; }
    bool IsRecording() override { return FRecording; }
    virtual bool IsRestoring() { return FRestoring; }
    // The snapshots, oldest first.
    virtual com::Ptr<IInterfaceList> GetSnapshots();
    virtual void SetBusy(bool busy) { FBusy = busy; }
    virtual void SetRecording(bool recording) { FRecording = recording; }
    virtual void SetRestoring(bool restoring) { FRestoring = restoring; }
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
    virtual GUID GetCurrentStepId() { return com::NullGuid; }
    virtual QString GetUndoCaption() { return QStringLiteral("Dummy"); }
    virtual QString GetRedoCaption() { return QStringLiteral("Dummy"); }
    virtual com::Ptr<IHistorySnapShot> GetCurrentSnapshot() { return nullptr; }
    GUID GetId() override { return com::NullGuid; }
    virtual void SetId(const GUID&) {}
    void Detach() override {}
    virtual void Clear() {}
    virtual void Undo() {}
    virtual void Redo() {}
    virtual int GetSnapshotCount() { return 0; }
    void RecordChange(IQuilBase*) override {}
    virtual void MarkDeleted(IQuilBase*) {}
    void BeginStep(const GUID&, const QString&) override {}
    void EndStep() override {}
    void CancelStep() override {}
    virtual void Connect() {}
    virtual void Disconnect() {}
    virtual bool CanUndo() { return false; }
    virtual bool CanRedo() { return false; }
    bool IsBusy() override { return false; }
    bool IsRecording() override { return false; }
    virtual bool IsRestoring() { return false; }
    virtual com::Ptr<IInterfaceList> GetSnapshots() { return nullptr; }
    virtual void SetBusy(bool) {}
    virtual void SetRecording(bool) {}
    virtual void SetRestoring(bool) {}
    void RecordChangeWithId(IQuilBase*, const GUID&) override {}

protected:
    void* GetInterface(const IID& iid) override;
};
