#pragma once
// A history manager that keeps no history: the base of the test doubles that record only what
// their tests look at.

#include "core/QuilInterfaceList.h"
#include "model/HistoryManagerIntf.h"
#include "model/HistorySnapShot.h"

#include "platform/com/Object.h"

#include <QString>

class TQuietHistoryManager : public com::Object<IHistoryManager> {
public:
    void BeginStep(const GUID&, const QString&) override {}
    void EndStep() override {}
    void CancelStep() override {}
    void RecordChange(IQuilBase*) override {}
    void RecordChangeWithId(IQuilBase*, const GUID&) override {}
    bool IsBusy() override { return Busy; }
    bool IsRecording() override { return false; }
    void Detach() override {}
    void MarkDeleted(IQuilBase*) override {}
    void SetBusy(bool busy) override { Busy = busy; }
    GUID GetCurrentStepId() override { return {}; }
    QString GetUndoCaption() override { return {}; }
    QString GetRedoCaption() override { return {}; }
    com::Ptr<IHistorySnapShot> GetCurrentSnapshot() override { return nullptr; }
    GUID GetId() override { return {}; }
    void SetId(const GUID&) override {}
    void Clear() override {}
    void Undo() override {}
    void Redo() override {}
    int GetSnapshotCount() override { return 0; }
    void Connect() override {}
    void Disconnect() override {}
    bool CanUndo() override { return false; }
    bool CanRedo() override { return false; }
    bool IsRestoring() override { return false; }
    com::Ptr<IInterfaceList> GetSnapshots() override { return nullptr; }
    void SetRecording(bool) override {}
    void SetRestoring(bool) override {}

    bool Busy = false;
};
