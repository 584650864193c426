#pragma once
// The edit object of one grant (object type 1020) and its rights (1014), behind the dialog of one
// grant: the grant's own values commit as those of any single object, its working rights into the
// grant's Rights. A new right whose operation is "no permission" (ordinal 0) is not filed.

#include "editing/objects/QuilEditSingleObject.h"

struct IInstanceUserGroupRelationEditObject : virtual IUnknown {
    ZMR_INTERFACE("{6507E7DC-CBC2-4F6C-8019-1EC74517C78F}")
    virtual com::Ptr<IQuilList> GetRightsList() = 0;
};

class TInstanceUserGroupRelationEditObject : public TQuilEditSingleObject,
                                             public virtual IInstanceUserGroupRelationEditObject {
public:
    TInstanceUserGroupRelationEditObject(IQuilBase* grant, IQuilBase* owner);
    ~TInstanceUserGroupRelationEditObject() override;

    GUID GetId() override { return FId; }
    std::int32_t GetObjectType() override { return 1020; }
    QString GetObjectName() override { return QStringLiteral("InstanceRightsEditObject"); }
    void InitializeEdit() override;
    void Close() override;
    // The working copy of the grant, whatever is asked.
    com::Ptr<IQuilBaseEditable> FindNestedObject(const GUID& id, std::int32_t objectType) override;

    com::Ptr<IQuilList> GetRightsList() override { return FRightsList; }

protected:
    void* GetInterface(const IID& iid) override;
    void OnModelEvent(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                      const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                      std::int32_t parameter) override;
    void CommitChanges(const GUID& transactionId) override;
    // Walks the working rights from the last to the first, by edit state.
    void CommitNestedList(IQuilBase* owner, const GUID& transactionId, IQuilList* originalList,
                          IQuilList* workingList) override;
    void CollectWorkingItems(std::vector<com::Ptr<IQuilBaseEditable>>& items) override;
    virtual void CommitNewRight(IQuilBase* owner, const GUID& transactionId, IQuilBaseEditable* item,
                                IQuilList* target);
    virtual void CommitChangedRight(IQuilBase* owner, const GUID& transactionId, IQuilBaseEditable* item,
                                    IQuilList* target);
    virtual void CommitDeletedRight(IQuilBase* owner, const GUID& transactionId, IQuilBaseEditable* item,
                                    IQuilList* target);

private:
    com::Ptr<IQuilList> OriginalRights();
    void MirrorRightsIntoWorkingCopy();
    void AnnounceGrantChange(IQuilBase* grant, const GUID& transactionId);

    com::Ptr<IQuilList> FRightsList;
};
