#pragma once
// The model-complete manager puts selected shapes and lines of one workspace onto another workspace
// of the same model: a shape of the same kind for every selected shape, showing the same object, a
// line between the corresponding shapes for every selected line (the end shapes are placed too),
// then the target fills in the relationships among the placed shapes. Nothing of the model is
// copied. The whole operation is one undo step "Model Complete":
//
//     const auto manager = CreateModelCompleteManagerFor(model);
//     manager->SetModel(model);
//     manager->SetSourceWorkspace(source);
//     manager->SetTargetWorkspace(target);
//     manager->SetObjectIds(selection);
//     manager->Execute(false);
//
// A copy that fails part-way still ends the undo step, holding what was placed so far, and the
// change transaction; the exception goes on to the caller.

#include "core/InterfacedGUIDList.h"
#include "core/QuilInterfacedObject.h"
#include "model/Base.h"
#include "model/workspace/WorkSpaceIntf.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"

#include <functional>
#include <vector>

struct ICompleteGO : virtual IUnknown {
    ZMR_INTERFACE("{6E2B8D41-0F7C-4B3A-9C55-2A1D7E9F4B60}")
    virtual GUID GetSourceId() = 0;
    virtual void SetSourceId(const GUID& id) = 0;
    virtual GUID GetCopyId() = 0;
    virtual void SetCopyId(const GUID& id) = 0;
};

// One copy made: the source workspace object and the one made for it.
class TCompleteGO : public TQuilInterfacedObject, public ICompleteGO {
public:
    TCompleteGO(const GUID& sourceId, const GUID& copyId) : FSourceId(sourceId), FCopyId(copyId) {}
    GUID GetSourceId() override { return FSourceId; }
    void SetSourceId(const GUID& id) override { FSourceId = id; }
    GUID GetCopyId() override { return FCopyId; }
    void SetCopyId(const GUID& id) override { FCopyId = id; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    GUID FSourceId;
    GUID FCopyId;
};

struct IModelCompleteManager : virtual IUnknown {
    ZMR_INTERFACE("{B14F7A2C-5E83-4D9B-8A06-3C7E1F2D9A58}")
    // flag: handed to the opening of the target workspace's designer.
    virtual void Execute(bool flag) = 0;
    virtual com::Ptr<IQuilBase> GetModel() = 0;
    virtual void SetModel(IQuilBase* model) = 0;
    virtual com::Ptr<IWorkSpace> GetSourceWorkspace() = 0;
    virtual void SetSourceWorkspace(IWorkSpace* workSpace) = 0;
    virtual com::Ptr<IWorkSpace> GetTargetWorkspace() = 0;
    virtual void SetTargetWorkspace(IWorkSpace* workSpace) = 0;
    virtual com::Ptr<IGUIDList> GetObjectIds() = 0;
    virtual void SetObjectIds(IGUIDList* ids) = 0;
};

// Model kinds that complete workspaces with a manager of their own.
struct IModelCompleteManagerFactory : virtual IUnknown {
    ZMR_INTERFACE("{0C9D5B3E-7A21-4F68-B4E2-8D6A1C3F7E95}")
    virtual com::Ptr<IModelCompleteManager> CreateModelCompleteManager() = 0;
};

// What the manager needs of the main window; nothing is done while there is none.
struct TModelCompleteHooks {
    // Opens the workspace's designer, or brings it to the front.
    std::function<void(IWorkSpace* workSpace, bool flag)> OpenDesigner;
};
TModelCompleteHooks& ModelCompleteHooks();

class TModelCompleteManager : public TQuilInterfacedObject, public IModelCompleteManager {
public:
    TModelCompleteManager();

    void Execute(bool flag) override;
    com::Ptr<IQuilBase> GetModel() override { return FModel; }
    void SetModel(IQuilBase* model) override { FModel = model; }
    com::Ptr<IWorkSpace> GetSourceWorkspace() override { return FSourceWorkspace; }
    void SetSourceWorkspace(IWorkSpace* workSpace) override { FSourceWorkspace = workSpace; }
    com::Ptr<IWorkSpace> GetTargetWorkspace() override { return FTargetWorkspace; }
    void SetTargetWorkspace(IWorkSpace* workSpace) override { FTargetWorkspace = workSpace; }
    com::Ptr<IGUIDList> GetObjectIds() override { return FObjectIds; }
    void SetObjectIds(IGUIDList* ids) override { FObjectIds = ids; }

    virtual void CollectObjects();
    virtual com::Ptr<IWorkSpaceShape> CopyShape(IWorkSpaceShape* source);
    virtual com::Ptr<IWorkSpaceLine> CopyLine(IWorkSpaceLine* source, IWorkSpaceShape* shape1,
                                              IWorkSpaceShape* shape2);
    virtual void CopyLines();
    virtual void CopyShapes();
    virtual void CopyAll();

    // The target shape of the source shape, copied now when it has no copy yet.
    com::Ptr<IWorkSpaceShape> MapShape(IWorkSpaceShape* source);
    // The null GUID when the source object has no copy yet.
    GUID FindCopyId(const GUID& sourceId);
    void FillRelationshipsOfSelection();

protected:
    void* GetInterface(const IID& iid) override;

    // A line of the source line's type and object between the shapes, recorded and announced; no
    // format and no points.
    com::Ptr<IWorkSpaceLine> NewLineCopy(IWorkSpaceLine* source, IWorkSpaceShape* shape1,
                                         IWorkSpaceShape* shape2);
    bool IsSelected(const GUID& id);
    void QueueLine(IWorkSpaceLine* line);

    com::Ptr<IQuilBase> FModel;
    com::Ptr<IWorkSpace> FSourceWorkspace;
    com::Ptr<IWorkSpace> FTargetWorkspace;
    com::Ptr<IGUIDList> FObjectIds;
    std::vector<com::Ptr<IWorkSpaceLine>> FLines;
    std::vector<com::Ptr<IWorkSpaceShape>> FShapes;
    std::vector<com::Ptr<ICompleteGO>> FPairs;
    GUID FTransactionId;
};

// The model's own manager, else the shared one.
com::Ptr<IModelCompleteManager> CreateModelCompleteManagerFor(IQuilBase* model);
