#pragma once
// The edit object of one model object. The form binds to a working copy (a temporary object of
// the same class, with the original's id, made by the owner and filed nowhere); the original is
// not touched until the commit, which assigns the copy to it, commits the nested lists that
// subclasses keep (the columns of a table, its to-do items...) and switches the reference
// properties, as one named undo step. In new mode (CommitAndStartNew) the next commit creates the
// object in the owner.
//
// A subclass names the object type and the undo caption:
//
//     class TNoteEditObject : public TQuilEditSingleObject {
//     public:
//         using TQuilEditSingleObject::TQuilEditSingleObject;
//         std::int32_t GetObjectType() override { return 1001; }
//         QString GetObjectName() override { return "Note"; }
//         QString GetCommandCaption() override { return "change in form \"Note Properties\""; }
//     };
//     const auto edit = CreateEditObject<TNoteEditObject>(note, model);

#include "editing/objects/EditObjectValidation.h"
#include "editing/objects/QuilEditObject.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TQuilEditSingleObject : public TQuilEditObject,
                              public virtual IQuilAODesignableForm,
                              public virtual IQuilEditItemSource,
                              public virtual IQuilEditSingleObject {
public:
    // original: the edited object (its root is the model); owner: the object that owns it.
    TQuilEditSingleObject(IQuilBase* original, IQuilBase* owner);
    // The same, remembering the list the object belongs to (navigation, duplicate names).
    TQuilEditSingleObject(IQuilBase* original, IQuilBase* owner, IQuilList* objectList);
    ~TQuilEditSingleObject() override;

    // Makes the working copy and gives it the original's values, then connects to the model.
    void Construct() override;

    // --- IQuilEditObject ---
    GUID GetId() override { return FId; }
    // Validates first (CheckCommittable), then commits.
    void Commit() override;
    // Drops the changes: the working copy takes the original's values again.
    void Cancel() override;
    void InitializeEdit() override;
    void Close() override;
    bool IsEmpty() override { return !FWorkingCopy; }
    std::int32_t GetNestedListCount() override { return static_cast<std::int32_t>(FRegisteredLists.size()); }
    QString GetNestedListName(std::int32_t index) override;
    com::Ptr<IQuilListProxy> GetNestedList(const QString& name) override;

    // --- IQuilEditSingleObject ---
    com::Ptr<IQuilBaseEditable> GetWorkingCopy() override { return FWorkingCopy; }
    void EnsureOpen() override;
    void Open() override;
    void OpenNestedObject(const GUID& id, std::int32_t objectType) override;
    // Never raises: a failure is shown in a warning box.
    void DeleteNestedObject(const GUID& id, std::int32_t objectType) override;
    void SetLookupObjectID(const QString& propertyName, const QString& listName, const GUID& id) override;
    // Abstract here: subclasses with nested lists provide it.
    com::Ptr<IQuilBaseEditable> FindNestedObject(const GUID& id, std::int32_t objectType) override;
    void CommitAndStartNew() override;
    void AddNestedListName(const QString& name) override { FNestedListNames << name; }
    bool CanCommit(QString& reason) override;
    com::Ptr<IEditObjectValidExceptionData> Validate() override;
    com::Ptr<IQuilBaseEditable> GetOriginalObject() override { return FOriginal; }
    QString GetObjectName() override = 0;
    GUID GetOwnerId() override;

    // --- IQuilAODesignableForm ---
    com::Ptr<IQuilBaseEditable> GetObject(std::int32_t position, QString& name, std::int32_t& index) override;
    com::Ptr<IQuilBaseEditable> GetObjectByNameIndexed(const QString& name, std::int32_t index) override;
    std::int32_t ObjectCount() override { return 1; }
    void Rollback() override { Cancel(); }
    void TryEdit() override { EnsureOpen(); }

    // --- IQuilEditItemSource ---
    std::int32_t GetItemCount() override { return 1; }
    com::Ptr<IQuilBaseEditable> GetItem(std::int32_t index) override;

    // Registers a list under a name (IQuilEditListOfLists); numbered from 1 in registration order.
    void RegisterNestedList(const QString& name, IQuilList* list, bool option = true);
    // Copies of the source's items into the target, each read-only when locked; a wrapper's copy
    // wraps this edit object's nested working object of objectType with the same id.
    void CloneNestedList(IQuilList* sourceList, IQuilList* targetList, std::int32_t objectType);
    // The object-holding published properties marked for copying go from source to target.
    static void CopyReferenceProperties(IQuilBase* target, IQuilBase* source);
    IQuilList* GetObjectList() const { return FObjectList.get(); }

protected:
    void* GetInterface(const IID& iid) override;

    void OnModelEvent(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                      const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                      std::int32_t parameter) override;
    void MapModelMessage(const GUID& sender, const GUID& objectId, std::int32_t objectType, std::uint8_t kind,
                         std::uint8_t state, std::int32_t parameter) override;
    void BeforeCommit(const GUID& transactionId) override;
    void CommitChanges(const GUID& transactionId) override;
    // Refreshes the forms and closes the undo step.
    void AfterCommit(const GUID& transactionId) override;
    // Uses the nested-list commit command.
    void CommitNestedList(IQuilBase* owner, const GUID& transactionId, IQuilList* originalList,
                          IQuilList* workingList) override;
    void CollectWorkingItems(std::vector<com::Ptr<IQuilBaseEditable>>& items) override;
    void SaveCommitState() override;
    void RestoreCommitState() override;

    // Keeps a nested working list in step with the messages about its items. wrapperType: the type
    // of the wrapper items that may stand for such an object in another list of the edited object.
    virtual void MapNestedItemMessage(const GUID& sender, const GUID& objectId, IQuilList* originalList,
                                      IQuilList* workingList, std::int32_t objectType,
                                      std::int32_t wrapperType, std::uint8_t kind, std::int32_t parameter);
    // The edited object went away; navigable edit objects drop it from their navigator.
    virtual void LeaveNavigator(const GUID& id) {}
    virtual void BeforeAssignToOriginal() {}
    virtual void AfterAssignToOriginal() {}
    // A new child of the type made by the owner: temporary and initialised.
    virtual com::Ptr<IQuilBaseEditable> CreateInOwner();
    virtual void RegisterTemplateLinks();
    virtual void CopyReferencesToWorkingCopy();
    // The wrapper item (of the nested list for objectType) that wraps the object with that id.
    virtual com::Ptr<IQuilBaseEditable> FindWrapperForType(const GUID& id, std::int32_t objectType,
                                                           bool includeRemoved)
    {
        return nullptr;
    }
    // A temporary child of the owner of the edited type (the original's class), filed nowhere.
    virtual com::Ptr<IQuilBaseEditable> CreateWorkingCopy();
    virtual void RunValidityTests(IEditObjectValidExceptionData* result);
    virtual bool SameName(IQuilBase* a, IQuilBase* b);
    void CheckDuplicateName(IEditObjectValidExceptionData* result);
    // CanCommit answering false or a validation error raises (EQuilException, EEditObjectInvalid)
    // before anything is written or announced. Subclasses that act before the inherited commit
    // call it first.
    void CheckCommittable();

    // The owner and the edited object; the edited object is nil in new mode.
    com::Ptr<IQuilBaseEditable> FOwner;
    com::Ptr<IQuilBaseEditable> FWorkingCopy;
    com::Ptr<IQuilBaseEditable> FOriginal;
    com::Ptr<IQuilList> FObjectList;
    bool FMadeForList = false;
    // Set by CommitAndStartNew: the next commit creates the object.
    bool FNewMode = false;

private:
    struct TRegisteredListRec {
        QString Name;
        std::int32_t Number = 0;
        bool Option = true;
        com::Ptr<IQuilList> List;
        // Registered by InitializeEdit, which registers them again when it runs again.
        bool FromInitialize = false;
    };
    // A reference property of the edited class, switched at commit.
    struct TTemplateInfo {
        QByteArray PropertyName;
        com::Ptr<IQuilList> ModelList;
        bool Keep = false;
        std::uint8_t LinkEnd = 0;
        std::int32_t ObjectType = 0;
        std::int32_t LinkValue = 0;
    };
    com::Ptr<IQuilBase> ReferenceOf(IQuilBase* object, const QByteArray& propertyName);
    void SetReference(IQuilBase* object, const QByteArray& propertyName, IQuilBase* value);
    void SwitchReferences();
    void ReleaseWorkingCopy();
    void CreateNewOriginal(const GUID& transactionId);

    std::int32_t FNextListNumber = 1;
    QStringList FNestedListNames;
    std::vector<TTemplateInfo> FTemplateInfos;
    std::vector<TRegisteredListRec> FRegisteredLists;
    // The working copy's state when the whole model was locked; message 20 gives it back.
    std::optional<std::uint8_t> FStateBeforeModelLock;
    bool FSavedNewMode = false;
    com::Ptr<IQuilBaseEditable> FSavedOriginal;
};
