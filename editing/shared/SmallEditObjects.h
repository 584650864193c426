#pragma once
// The single edit objects of the model's shared objects that the other units leave: valid values
// (ranges and enumerations of an attribute or domain), the page settings of a workspace, and the
// bases of the per-kind edit objects of workspaces, code generators and verificators.

#include "editing/objects/QuilEditSingleObject.h"
#include "model/workspace/WorkSpacePageIntf.h"

#include <cstdint>

struct IValidValuesEditObject : virtual IQuilEditSingleObject {
    // The name-based GUID of "IValidValuesEditObject".
    ZMR_INTERFACE("{6A25B3DB-670B-5465-86AC-C3B6EF451E4A}")
    // Deletes the enumeration item from the working value and marks the value modified.
    virtual void DeleteEnumerationItem(const GUID& valueId, const GUID& itemId) = 0;
};

class TValidValuesEditObject : public TQuilEditSingleObject, public virtual IValidValuesEditObject {
public:
    using TQuilEditSingleObject::TQuilEditSingleObject;

    GUID GetId() override { return FId; }
    std::int32_t GetObjectType() override;
    QString GetObjectName() override { return QStringLiteral("ValidValues"); }
    void InitializeEdit() override;
    // Also the working values get back the model's state.
    void Cancel() override;
    void Close() override;
    com::Ptr<IQuilBaseEditable> FindNestedObject(const GUID& id, std::int32_t objectType) override;
    void DeleteEnumerationItem(const GUID& valueId, const GUID& itemId) override;

protected:
    void* GetInterface(const IID& iid) override;
    void OnModelEvent(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                      const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                      std::int32_t parameter) override;
    // A valid-values object of the edited one's class: owners of every kind keep valid values, but
    // not every kind makes them.
    com::Ptr<IQuilBaseEditable> CreateWorkingCopy() override;
    void CommitChanges(const GUID& transactionId) override;
    void CollectWorkingItems(std::vector<com::Ptr<IQuilBaseEditable>>& items) override;

private:
    // The working copy's values: copies of the edited values, their ranges and enumeration items.
    void RefillValues();
    void CommitRangesAndEnumerations();
    com::Ptr<IQuilList> WorkingValues();
    com::Ptr<IQuilList> EditedValues();
};

// An edit object for a valid-values object (object types 1058 to 1061), owned by its parent: what
// the logical model registers for those types.
com::Ptr<IUnknown> NewValidValuesEditObject(IQuilBase* validValues);

// The page settings of a workspace, offered through the working copy's page.
struct IWorkSpacePageEditObject : virtual IQuilEditSingleObject {
    // The name-based GUID of "IWorkSpacePageEditObject".
    ZMR_INTERFACE("{DB0AA0DB-E514-5692-9237-6F15E9F9FA53}")
    virtual std::int32_t GetWidth() = 0;
    virtual std::int32_t GetHeight() = 0;
    virtual std::int32_t GetMarginLeft() = 0;
    virtual std::int32_t GetMarginTop() = 0;
    virtual std::int32_t GetMarginRight() = 0;
    virtual std::int32_t GetMarginBottom() = 0;
    virtual bool GetFitToPage() = 0;
    virtual std::int32_t GetZoom() = 0;
    virtual std::int32_t GetOrientation() = 0;
    virtual void SetWidth(std::int32_t value) = 0;
    virtual void SetHeight(std::int32_t value) = 0;
    virtual void SetMarginLeft(std::int32_t value) = 0;
    virtual void SetMarginTop(std::int32_t value) = 0;
    virtual void SetMarginRight(std::int32_t value) = 0;
    virtual void SetMarginBottom(std::int32_t value) = 0;
    virtual void SetFitToPage(bool value) = 0;
    virtual void SetZoom(std::int32_t value) = 0;
    virtual void SetOrientation(std::int32_t value) = 0;
};

class TWorkSpacePageEditObject : public TQuilEditSingleObject, public virtual IWorkSpacePageEditObject {
public:
    using TQuilEditSingleObject::TQuilEditSingleObject;

    GUID GetId() override { return FId; }
    std::int32_t GetObjectType() override { return kWorkSpacePageObjectType; }
    QString GetObjectName() override { return QStringLiteral("Workspace page"); }

    std::int32_t GetWidth() override;
    std::int32_t GetHeight() override;
    std::int32_t GetMarginLeft() override;
    std::int32_t GetMarginTop() override;
    std::int32_t GetMarginRight() override;
    std::int32_t GetMarginBottom() override;
    bool GetFitToPage() override;
    std::int32_t GetZoom() override;
    std::int32_t GetOrientation() override;
    void SetWidth(std::int32_t value) override;
    void SetHeight(std::int32_t value) override;
    void SetMarginLeft(std::int32_t value) override;
    void SetMarginTop(std::int32_t value) override;
    void SetMarginRight(std::int32_t value) override;
    void SetMarginBottom(std::int32_t value) override;
    void SetFitToPage(bool value) override;
    void SetZoom(std::int32_t value) override;
    void SetOrientation(std::int32_t value) override;

protected:
    void* GetInterface(const IID& iid) override;
};

struct IWorkspaceEditObject : virtual IQuilEditSingleObject {
    // The name-based GUID of "IWorkspaceEditObject".
    ZMR_INTERFACE("{C313B102-67BC-52B7-BFFA-864B5783717F}")
};

// The base of the model kinds' workspace edit objects; it edits a workspace of any kind.
class TWorkspaceEditObject : public TQuilEditSingleObject, public virtual IWorkspaceEditObject {
public:
    TWorkspaceEditObject(IQuilBase* workspace, IQuilBase* owner);

    GUID GetId() override { return FId; }
    std::int32_t GetObjectType() override { return FObjectType; }
    QString GetObjectName() override { return QStringLiteral("Workspace"); }

protected:
    void* GetInterface(const IID& iid) override;

private:
    std::int32_t FObjectType = 0;
};

// The base of the model kinds' code generator edit objects (object type 1044).
class TCodeGeneratorEditObject : public TQuilEditSingleObject {
public:
    using TQuilEditSingleObject::TQuilEditSingleObject;
    std::int32_t GetObjectType() override { return 1044; }
    QString GetObjectName() override { return QStringLiteral("CodeGenerator"); }
};

// The base of the verificator edit objects of every model kind (object type 1043).
class TModelVerificationStructEditObject : public TQuilEditSingleObject {
public:
    using TQuilEditSingleObject::TQuilEditSingleObject;
    std::int32_t GetObjectType() override { return 1043; }
    QString GetObjectName() override { return QStringLiteral("Verificator"); }
};
