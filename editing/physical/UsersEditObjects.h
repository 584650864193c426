#pragma once
// The list edit objects of the "Users" and "User Groups" dialogs over the model's Users (1015) and
// UserGroups (1017). Every commit runs inside a users-and-groups batch, so that the open user and
// group dialogs wait for its end before they refresh. A group row opened for change in "User
// Groups" holds a lock on every group above it and every user or group below it, each once, until
// commit or cancel; the list's own rows follow those locks as they follow those of other dialogs.

#include "editing/objects/QuilEditListObject.h"

#include <QList>
#include <QUuid>

struct IUsersEditObject : virtual IUnknown {
    ZMR_INTERFACE("{BA1A061C-55A6-4439-A433-09D11D57AC85}")
};

struct IUserGroupsEditObject : virtual IUnknown {
    ZMR_INTERFACE("{E32D8D74-24EC-4B43-B881-1949B187CD16}")
};

class TUsersEditObject : public TQuilEditListObject, public virtual IUsersEditObject {
public:
    using TQuilEditListObject::TQuilEditListObject;

    GUID GetId() override { return FId; }
    std::int32_t GetObjectType() override { return 1015; }
    QString GetCommandCaption() override { return QStringLiteral("change in form \"Users\""); }

protected:
    void* GetInterface(const IID& iid) override;
    void BeforeCommit(const GUID& transactionId) override;
    void AfterCommit(const GUID& transactionId) override;

private:
    GUID FBatchId;
};

class TUserGroupsEditObject : public TQuilEditListObject, public virtual IUserGroupsEditObject {
public:
    TUserGroupsEditObject(IQuilBase* owner, IQuilList* originalList);

    GUID GetId() override { return FId; }
    std::int32_t GetObjectType() override { return 1017; }
    QString GetCommandCaption() override { return QStringLiteral("change in form \"User Groups\""); }
    void OpenItem(const GUID& id) override;
    void Cancel() override;
    void Close() override;
    bool IsGroupLocked(const GUID& id) const { return FLockedGroups.contains(id); }

protected:
    void* GetInterface(const IID& iid) override;
    void OnModelEvent(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                      const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                      std::int32_t parameter) override;
    void BeforeCommit(const GUID& transactionId) override;
    void AfterCommit(const GUID& transactionId) override;
    void ReleaseGroupLocks();

private:
    void LockGroupRelations(IQuilBase* group, bool upwards, const GUID& transactionId);

    QList<QUuid> FLockedGroups;
    GUID FBatchId;
};
