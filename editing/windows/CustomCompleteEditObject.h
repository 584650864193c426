#pragma once
// The edit object behind the completion page of the workspace dialog: one proxy per model object
// that could be shown on the workspace and one per line that could join its shapes, each checked
// when it is to be shown. The commit adds the checked shapes and lines that are missing and deletes
// the unchecked ones that are shown, as one named undo step; while the dialog is open the proxies
// follow the model and the workspace.
//
// A model kind derives its completion edit object and supplies the candidates (in InitializeEdit,
// after the inherited step: AddShapeProxy for objects, AddLinesForLink for links), the workspace
// types of its object types, the object and link types it completes (the messages about them are
// routed to the change handlers) and the undo caption.

#include "editing/objects/QuilEditObject.h"
#include "model/Base.h"

struct IWorkSpace;
struct IWorkSpaceShape;
struct IModel;

struct ICustomCompleteEditObjectProxy : virtual IUnknown {
    ZMR_INTERFACE("{0A041AF5-A59E-4ECF-BD6E-60010E7DE15F}")
    virtual com::Ptr<IQuilBase> GetObject() = 0;
    virtual void SetObject(IQuilBase* object) = 0;
    virtual bool GetChecked() = 0;
    virtual void SetChecked(bool checked) = 0;
    virtual QString GetName() = 0;
    virtual bool GetOnWorkspace() = 0;
    virtual void SetOnWorkspace(bool onWorkspace) = 0;
};

struct IShapeCompleteEditObjectProxy : virtual ICustomCompleteEditObjectProxy {
    ZMR_INTERFACE("{A796E7D2-8560-470A-B4E9-76D85B99B9D8}")
};

struct ILineCompleteEditObjectProxy : virtual ICustomCompleteEditObjectProxy {
    ZMR_INTERFACE("{CDC323F3-B2FA-4263-BE03-2C76A0D7D3EE}")
    virtual com::Ptr<IQuilBase> GetFromObject() = 0;
    virtual com::Ptr<IQuilBase> GetToObject() = 0;
    virtual com::Ptr<IWorkSpaceShape> GetFromShape() = 0;
    virtual com::Ptr<IWorkSpaceShape> GetToShape() = 0;
    virtual void SetFromObject(IQuilBase* object) = 0;
    virtual void SetToObject(IQuilBase* object) = 0;
    virtual void SetFromShape(IWorkSpaceShape* shape) = 0;
    virtual void SetToShape(IWorkSpaceShape* shape) = 0;
};

// A candidate: the model object a shape or line would show, whether the user wants it shown and
// whether it is shown now.
class TCustomCompleteEditObjectProxy : public TBase, public virtual ICustomCompleteEditObjectProxy {
public:
    TCustomCompleteEditObjectProxy(IQuilBase* object, bool initialState);

    QString GetObjectTypeName() override { return QStringLiteral("Completion Proxy"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    void ReleaseReferences() override;

    com::Ptr<IQuilBase> GetObject() override { return FObject; }
    void SetObject(IQuilBase* object) override { FObject = object; }
    bool GetChecked() override { return FChecked; }
    void SetChecked(bool checked) override { FChecked = checked; }
    // The object's name.
    QString GetName() override;
    bool GetOnWorkspace() override { return FOnWorkspace; }
    void SetOnWorkspace(bool onWorkspace) override { FOnWorkspace = onWorkspace; }

protected:
    void* GetInterface(const IID& iid) override;

    com::Ptr<IQuilBase> FObject;
    bool FChecked = false;
    bool FOnWorkspace = false;
};

class TShapeCompleteEditObjectProxy : public TCustomCompleteEditObjectProxy,
                                      public virtual IShapeCompleteEditObjectProxy {
public:
    using TCustomCompleteEditObjectProxy::TCustomCompleteEditObjectProxy;

protected:
    void* GetInterface(const IID& iid) override;
};

class TLineCompleteEditObjectProxy : public TCustomCompleteEditObjectProxy,
                                     public virtual ILineCompleteEditObjectProxy {
public:
    using TCustomCompleteEditObjectProxy::TCustomCompleteEditObjectProxy;
    void ReleaseReferences() override;

    com::Ptr<IQuilBase> GetFromObject() override { return FFromObject; }
    com::Ptr<IQuilBase> GetToObject() override { return FToObject; }
    com::Ptr<IWorkSpaceShape> GetFromShape() override;
    com::Ptr<IWorkSpaceShape> GetToShape() override;
    void SetFromObject(IQuilBase* object) override { FFromObject = object; }
    void SetToObject(IQuilBase* object) override { FToObject = object; }
    void SetFromShape(IWorkSpaceShape* shape) override;
    void SetToShape(IWorkSpaceShape* shape) override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<IQuilBase> FFromObject;
    com::Ptr<IQuilBase> FToObject;
    com::Ptr<IUnknown> FFromShape;
    com::Ptr<IUnknown> FToShape;
};

struct ICustomCompleteEditObject : virtual IUnknown {
    ZMR_INTERFACE("{93C50FCE-E2AC-4733-9050-4C28DD2C22A1}")
    // The workspace's model (named apart from IQuilEditObject::GetModel).
    virtual com::Ptr<IModel> GetWorkspaceModel() = 0;
    virtual com::Ptr<IWorkSpace> GetWorkspace() = 0;
    virtual std::int32_t GetShapeCount() = 0;
    virtual com::Ptr<IShapeCompleteEditObjectProxy> GetShape(std::int32_t index) = 0;
    virtual std::int32_t GetLineCount() = 0;
    virtual com::Ptr<ILineCompleteEditObjectProxy> GetLine(std::int32_t index) = 0;
    // A checked line checks the shapes of its ends.
    virtual void CheckLineEnds(ILineCompleteEditObjectProxy* line) = 0;
    // An unchecked shape unchecks the lines that end at its object.
    virtual void UncheckLinesOf(ICustomCompleteEditObjectProxy* proxy) = 0;
};

class TCustomCompleteEditObject : public TQuilEditObject, public virtual ICustomCompleteEditObject {
public:
    explicit TCustomCompleteEditObject(IWorkSpace* workspace);
    ~TCustomCompleteEditObject() override;

    // Creates the proxy lists and fills them (InitializeEdit).
    void Construct() override;

    GUID GetId() override { return FId; }
    std::int32_t GetObjectType() override;
    // The on-workspace flags; subclasses then add their candidates.
    void InitializeEdit() override;
    bool IsEmpty() override;
    void Close() override;

    com::Ptr<IModel> GetWorkspaceModel() override;
    com::Ptr<IWorkSpace> GetWorkspace() override { return FWorkspace; }
    std::int32_t GetShapeCount() override { return FShapes->GetCount(); }
    com::Ptr<IShapeCompleteEditObjectProxy> GetShape(std::int32_t index) override;
    std::int32_t GetLineCount() override { return FLines->GetCount(); }
    com::Ptr<ILineCompleteEditObjectProxy> GetLine(std::int32_t index) override;
    void CheckLineEnds(ILineCompleteEditObjectProxy* line) override;
    void UncheckLinesOf(ICustomCompleteEditObjectProxy* proxy) override;

    // --- change handlers, called by the routing of model messages ---
    virtual void WorkspaceShapeAdded(const GUID& id, std::int32_t objectType);
    virtual void WorkspaceShapeRemoved(const GUID& id, std::int32_t objectType);
    virtual void WorkspaceLineAdded(const GUID& id, std::int32_t objectType);
    virtual void WorkspaceLineRemoved(const GUID& id, std::int32_t objectType);
    virtual void ObjectAddedToModel(const GUID& id, std::int32_t objectType);
    virtual void LinkAddedToModel(const GUID& id, std::int32_t objectType);
    virtual void ObjectRemovedFromModel(const GUID& id, std::int32_t objectType);
    virtual void LinkRemovedFromModel(const GUID& id, std::int32_t objectType);

protected:
    void* GetInterface(const IID& iid) override;
    void OnModelEvent(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                      const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                      std::int32_t parameter) override;
    void CommitChanges(const GUID& transactionId) override { ApplyAsUndoStep(transactionId); }

    virtual void ApplyAsUndoStep(const GUID& transactionId);
    virtual void ApplyChanges(const GUID& transactionId);
    // Adds and marks; what is to go is collected in deleteList.
    virtual void ApplyProxies(IQuilList* deleteList, const GUID& transactionId);
    virtual void CreateProxyLists();
    virtual void RefreshOnWorkspaceFlags();
    // A shape that appeared on the workspace; the model kinds adjust it.
    virtual void OnWorkspaceShapeAdded(IWorkSpaceShape* shape) {}
    // The workspace type that shows model objects of the type; 0 for none.
    virtual std::int32_t WorkspaceTypeForObjectType(std::int32_t objectType) { return 0; }
    // The model object types and link types the subclass completes: their messages are routed to
    // the change handlers. None here.
    virtual bool CompletesObjectType(std::int32_t objectType) { return false; }
    virtual bool CompletesLinkType(std::int32_t objectType) { return false; }

    // Candidates for subclasses: a shape proxy of an object that has none yet; the line proxies of a
    // link (one per pair of shapes of its ends).
    void AddShapeProxy(IQuilBase* object);
    void AddLinesForLink(IQuilBase* link);
    bool IsObjectOnWorkspace(const GUID& objectId);
    bool IsLinkOnWorkspace(const GUID& linkId);
    com::Ptr<ICustomCompleteEditObjectProxy> FindShapeProxy(const GUID& objectId);

    com::Ptr<IWorkSpace> FWorkspace;
    com::Ptr<IQuilList> FShapes;
    com::Ptr<IQuilList> FLines;
    com::Ptr<IQuilList> FProxyLists;
    bool FChanged = false;

private:
    bool IsLineOnWorkspace(IQuilBase* link, IWorkSpaceShape* from, IWorkSpaceShape* to);
    com::Ptr<ILineCompleteEditObjectProxy> FindLineProxy(IQuilBase* link, IQuilBase* from, IQuilBase* to,
                                                         IWorkSpaceShape* fromShape,
                                                         IWorkSpaceShape* toShape);
    void AddLineProxy(IQuilBase* link, IQuilBase* from, IQuilBase* to, IWorkSpaceShape* fromShape,
                      IWorkSpaceShape* toShape, bool initialState);
    void CheckEnd(IWorkSpaceShape* shape, IQuilBase* object);
    void ReleaseProxies();
};

struct IWorkspaceCompleteEditObject : virtual IUnknown {
    ZMR_INTERFACE("{B187F616-3C2D-4DB3-83F1-E6DA340DCE0E}")
    virtual QString GetName() = 0;
    virtual void SetName(const QString& name) = 0;
    virtual QString GetDescription() = 0;
    virtual void SetDescription(const QString& description) = 0;
    virtual std::uint8_t GetEditState() = 0;
    virtual void SetEditState(std::uint8_t state) = 0;
    // Starts the property edit when it has not started and the copy is unchanged.
    virtual void BeginEdit() = 0;
};

// The completion edit object that also edits the workspace's name and description through a
// working copy (a temporary workspace of the same type).
class TWorkspaceCompleteEditObject : public TCustomCompleteEditObject,
                                     public virtual IWorkspaceCompleteEditObject {
public:
    explicit TWorkspaceCompleteEditObject(IWorkSpace* workspace);
    ~TWorkspaceCompleteEditObject() override;

    void Construct() override;
    GUID GetId() override { return FId; }
    void InitializeEdit() override;
    // The completion step, then the name and description (outside the step).
    void Commit() override;
    void Cancel() override;
    void Close() override;

    QString GetName() override;
    void SetName(const QString& name) override;
    QString GetDescription() override;
    void SetDescription(const QString& description) override;
    std::uint8_t GetEditState() override;
    void SetEditState(std::uint8_t state) override;
    void BeginEdit() override;

    com::Ptr<IWorkSpace> GetWorkingCopy() { return FWorkingCopy; }

protected:
    void* GetInterface(const IID& iid) override;
    void OnModelEvent(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                      const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                      std::int32_t parameter) override;

private:
    void StartEdit();
    void UpdateEditState(std::uint8_t kind);

    com::Ptr<IWorkSpace> FWorkingCopy;
    bool FEditing = false;
};
