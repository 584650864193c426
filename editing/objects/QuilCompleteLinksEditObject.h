#pragma once
// The edit object behind the "Complete Links" dialog: one proxy per relation of the model that
// could be drawn on a workspace (both its objects are shown there) but is not; the commit draws a
// line for every ticked proxy, as one undo step. The model kinds say which lists hold relations and
// which line type a relation of a given type gets.

#include "editing/objects/QuilEditObject.h"
#include "model/Base.h"

struct IWorkSpace;
struct IWorkSpaceShape;

struct IQuilCompleteLinksProxy : virtual IUnknown {
    // The name-based GUID of "IQuilCompleteLinksProxy".
    ZMR_INTERFACE("{661C21B5-EC1C-5F3F-84ED-7273F311A29E}")
    virtual QString GetFirstName() = 0;
    virtual void SetFirstName(const QString& name) = 0;
    virtual QString GetSecondName() = 0;
    virtual void SetSecondName(const QString& name) = 0;
    virtual bool GetChecked() = 0;
    virtual void SetChecked(bool checked) = 0;
    virtual std::int32_t GetObjectType() = 0;
    virtual void SetObjectType(std::int32_t type) = 0;
    virtual com::Ptr<IWorkSpaceShape> GetFirstShape() = 0;
    virtual void SetFirstShape(IWorkSpaceShape* shape) = 0;
    virtual com::Ptr<IWorkSpaceShape> GetSecondShape() = 0;
    virtual void SetSecondShape(IWorkSpaceShape* shape) = 0;
    virtual com::Ptr<IQuilBase> GetLinkObject() = 0;
    virtual void SetLinkObject(IQuilBase* link) = 0;
};

// One relation that could be drawn; its name and id are the relation's.
class TQuilCompleteLinksProxy : public TBase, public virtual IQuilCompleteLinksProxy {
public:
    TQuilCompleteLinksProxy();

    QString GetObjectTypeName() override { return QStringLiteral("Complete Links Proxy"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    void ReleaseReferences() override;

    QString GetFirstName() override { return FFirstName; }
    void SetFirstName(const QString& name) override { FFirstName = name; }
    QString GetSecondName() override { return FSecondName; }
    void SetSecondName(const QString& name) override { FSecondName = name; }
    bool GetChecked() override { return FChecked; }
    void SetChecked(bool checked) override { FChecked = checked; }
    std::int32_t GetObjectType() override { return FObjectType; }
    void SetObjectType(std::int32_t type) override { FObjectType = type; }
    com::Ptr<IWorkSpaceShape> GetFirstShape() override;
    void SetFirstShape(IWorkSpaceShape* shape) override;
    com::Ptr<IWorkSpaceShape> GetSecondShape() override;
    void SetSecondShape(IWorkSpaceShape* shape) override;
    com::Ptr<IQuilBase> GetLinkObject() override { return FLinkObject; }
    void SetLinkObject(IQuilBase* link) override { FLinkObject = link; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    QString FFirstName;
    QString FSecondName;
    bool FChecked = true;
    std::int32_t FObjectType = 0;
    com::Ptr<IUnknown> FFirstShape;
    com::Ptr<IUnknown> FSecondShape;
    com::Ptr<IQuilBase> FLinkObject;
};

struct IQuilCompleteLinksEditObject : virtual IQuilEditObject {
    // The name-based GUID of "IQuilCompleteLinksEditObject".
    ZMR_INTERFACE("{F1AB29C4-66C0-5B73-B9E0-C4DBE5EDBC3C}")
    virtual com::Ptr<IQuilListProxy> GetLinkProxies() = 0;
    virtual void SetLinkChecked(const GUID& id, bool checked) = 0;
};

class TQuilCompleteLinksEditObject : public TQuilEditObject, public virtual IQuilCompleteLinksEditObject {
public:
    explicit TQuilCompleteLinksEditObject(IWorkSpace* workspace);
    ~TQuilCompleteLinksEditObject() override;

    // Collects the link lists, then the proxies.
    void Construct() override;

    GUID GetId() override { return FId; }
    std::int32_t GetObjectType() override { return 0; }
    QString GetCommandCaption() override { return QStringLiteral("change in form \"Complete Links\""); }
    void InitializeEdit() override;
    bool IsEmpty() override { return FLinkProxies->GetCount() == 0; }
    void Close() override;

    com::Ptr<IQuilListProxy> GetLinkProxies() override { return FLinkProxies->CreateProxy(); }
    void SetLinkChecked(const GUID& id, bool checked) override;

    IQuilList* GetProxyList() const { return FLinkProxies.get(); }

protected:
    void* GetInterface(const IID& iid) override;
    // Other edit objects' work does not reach the dialog.
    void OnModelEvent(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                      const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                      std::int32_t parameter) override;
    void ClearItems() override;
    void BeforeCommit(const GUID& transactionId) override { BeginUndoStep(); }
    void CommitChanges(const GUID& transactionId) override;
    // The drawn relations leave the list.
    void AfterCommit(const GUID& transactionId) override;

    // The workspace line type of relations of the type.
    virtual std::int32_t GetLineType(std::int32_t objectType) = 0;
    // Appends the model's lists of relations to the link lists.
    virtual void CollectLinkLists() {}

    com::Ptr<IWorkSpace> FWorkspace;
    com::Ptr<IQuilList> FLinkProxies;
    com::Ptr<IQuilList> FLinkLists;
};
