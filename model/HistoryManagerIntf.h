#pragma once
// The face of a root's undo history towards the objects of its tree. The manager itself turns the
// announced changes into named steps; objects only ask whether recording is possible now and
// announce themselves before they change.

#include "platform/com/Com.h"

#include <QString>

#include <cstdint>
#include <utility>

// What an object announces through BeforeChange: none (nothing to mark modified), an added, a
// changed or a deleted object.
constexpr std::uint8_t kChangeNone = 0;
constexpr std::uint8_t kChangeNew = 1;
constexpr std::uint8_t kChangeModify = 2;
constexpr std::uint8_t kChangeDelete = 3;

struct IQuilBase;
struct IHistorySnapShot;
struct IInterfaceList;

struct IHistoryManager : virtual IUnknown {
    ZMR_INTERFACE("{61E9FA0F-93A9-4F6E-86F8-76311CF4FAF8}")
    virtual GUID GetCurrentStepId() = 0;
    virtual QString GetUndoCaption() = 0;
    virtual QString GetRedoCaption() = 0;
    virtual com::Ptr<IHistorySnapShot> GetCurrentSnapshot() = 0;
    virtual GUID GetId() = 0;
    virtual void SetId(const GUID& id) = 0;
    // Stops listening to the root; the objects of the tree may still hold the manager.
    virtual void Detach() = 0;
    virtual void Clear() = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual int GetSnapshotCount() = 0;
    // The first announcement of an object within a step copies its whole state.
    virtual void RecordChange(IQuilBase* object) = 0;
    virtual void MarkDeleted(IQuilBase* object) = 0;
    // Opens a (possibly nested) step; the outermost EndStep commits it.
    virtual void BeginStep(const GUID& stepId, const QString& name) = 0;
    virtual void EndStep() = 0;
    virtual void CancelStep() = 0;
    virtual void Connect() = 0;
    virtual void Disconnect() = 0;
    virtual bool CanUndo() = 0;
    virtual bool CanRedo() = 0;
    // Set while an undo or redo restores objects: nothing is recorded then.
    virtual bool IsBusy() = 0;
    // A step is open.
    virtual bool IsRecording() = 0;
    virtual bool IsRestoring() = 0;
    virtual com::Ptr<IInterfaceList> GetSnapshots() = 0;
    virtual void SetBusy(bool busy) = 0;
    virtual void SetRecording(bool recording) = 0;
    virtual void SetRestoring(bool restoring) = 0;
    // As RecordChange, for the link of the given id that the object changes.
    virtual void RecordChangeWithId(IQuilBase* object, const GUID& linkId) = 0;
};

// Runs work as one undo step under key with the caption (no step without a history); the step is
// closed also when the work fails, so that later changes do not fall into it.
template <class Work>
void InUndoStep(IHistoryManager* history, const GUID& key, const QString& caption, Work&& work)
{
    if (history) history->BeginStep(key, caption);
    try {
        work();
    } catch (...) {
        if (history) history->EndStep();
        throw;
    }
    if (history) history->EndStep();
}

// The same without a caption.
template <class Work> void InUndoStep(IHistoryManager* history, const GUID& key, Work&& work)
{
    InUndoStep(history, key, QString(), std::forward<Work>(work));
}
