#pragma once
// The face of a root's undo history towards the objects of its tree. The manager itself turns the
// announced changes into named steps; objects only ask whether recording is possible now and
// announce themselves before they change.

#include "platform/com/Com.h"

#include <QString>

struct IQuilBase;

struct IHistoryManager : virtual IUnknown {
    ZMR_INTERFACE("{61E9FA0F-93A9-4F6E-86F8-76311CF4FAF8}")
    // Opens a (possibly nested) step; the outermost EndStep commits it.
    virtual void BeginStep(const GUID& stepId, const QString& name) = 0;
    virtual void EndStep() = 0;
    virtual void CancelStep() = 0;
    // The first announcement of an object within a step copies its whole state.
    virtual void RecordChange(IQuilBase* object) = 0;
    // As RecordChange, for the link of the given id that the object changes.
    virtual void RecordChangeWithId(IQuilBase* object, const GUID& linkId) = 0;
    // Set while an undo or redo restores objects: nothing is recorded then.
    virtual bool IsBusy() = 0;
    // A step is open.
    virtual bool IsRecording() = 0;
    // Stops listening to the root; the objects of the tree may still hold the manager.
    virtual void Detach() = 0;
};
