// The edit objects of users, groups and grants: memberships committed on both sides in one undo
// step, the cycle check that takes parents back, cancel that leaves the model and the lock manager
// as they were, the related locks taken once each (also through a membership cycle), grants
// committed from an object's dialog as a nested step, and the rights of one grant; a group's and a
// user's dialog follow what other edit objects do with users, groups and grants.

#include "ViewFixture.h"

#include "core/LockManager.h"
#include "core/QuilException.h"
#include "editing/objects/EditObjectIntf.h"
#include "editing/objects/QuilEditNavigableSingleObject.h"
#include "editing/physical/InstanceUserGroupRelationEditObject.h"
#include "editing/physical/PhysicalEditObjectRegistration.h"
#include "editing/physical/StatusedQuilBaseCore.h"
#include "editing/physical/UserGroupRelationEditObject.h"
#include "editing/physical/UserGroupRelationEditObjectManager.h"
#include "editing/physical/UserGroupsRightProxyLoader.h"
#include "editing/physical/UserRightCommitNestedObjectList.h"
#include "editing/physical/UsersEditObjects.h"
#include "model/EditObjectFactories.h"
#include "model/HistoryManagerIntf.h"
#include "model/ModelBaseServices.h"
#include "physical/PERGrant.h"
#include "physical/PERUser.h"
#include "platform/com/Object.h"

#include <QSet>

using namespace phystest;

namespace {

// Every message the model's edit objects send.
class TMessageRecorder : public com::Object<IQuilEditObjectsEventSink> {
public:
    struct Message {
        GUID Sender;
        GUID ObjectId;
        std::int32_t ObjectType;
        std::uint8_t Kind;
        std::int32_t Parameter;
    };
    void ObjectMessage(const GUID& sender, const GUID& objectId, const GUID&, const GUID&,
                       std::int32_t objectType, std::uint8_t kind, std::int32_t parameter) override
    {
        Messages.push_back({sender, objectId, objectType, kind, parameter});
    }
    // How often each object was announced as locked for a related edit.
    QHash<QUuid, int> RelatedLocks() const
    {
        QHash<QUuid, int> counts;
        for (const auto& m : Messages)
            if (m.Kind == 4 && m.Parameter == 1) ++counts[m.ObjectId];
        return counts;
    }
    std::vector<Message> Messages;
};

// A table's dialog whose grants are committed as grants of the model.
class TTableGrantsEditObject : public TQuilEditNavigableSingleObjectExtended {
public:
    using TQuilEditNavigableSingleObjectExtended::TQuilEditNavigableSingleObjectExtended;
    std::int32_t GetObjectType() override { return PERObjectType::Entity; }
    QString GetObjectName() override { return QStringLiteral("Entity"); }
    QString GetCommandCaption() override { return QStringLiteral("change in form \"Entity Properties\""); }

protected:
    bool HasToDoItems() override { return false; }
    void CommitPermissions(const GUID& transactionId) override
    {
        Create<TUserRightCommitNestedObjectList>(static_cast<IQuilEditObject*>(this), transactionId,
                                                 GetPermissionsWorkingList(), OriginalPermissions().get())
            ->Execute();
    }
};

// The events an edit object passes to its forms: "<object name>:<code>", batches as "batch:<code>".
class TFormEventRecorder : public com::Object<IQuilEditObjectEvents> {
public:
    explicit TFormEventRecorder(IQuilBase* model) : Model(model) {}
    void OnEditObjectEvent(const GUID& objectId, std::int32_t, std::uint8_t code, std::uint8_t,
                           std::int32_t) override
    {
        const auto object = objectId.isNull() ? nullptr : Model->FindObjectById(objectId);
        if (!objectId.isNull() && !object) {
            Events << QStringLiteral("?:%1").arg(code);
            return;
        }
        Events << QStringLiteral("%1:%2").arg(object ? object->GetName() : QStringLiteral("batch")).arg(code);
    }
    void OnEditObjectText(const QByteArray&) override {}
    void OnEditObjectText2(const QByteArray&) override {}
    IQuilBase* Model;
    QStringList Events;
};

GUID IdOfBase(const com::Ptr<IQuilBase>& object)
{
    return object ? object->GetId() : GUID();
}

template <class I> GUID IdOfFace(const com::Ptr<I>& object)
{
    return IdOfBase(com::Query<IQuilBase>(object));
}

QStringList EntryTexts(IQuilList* entries)
{
    QStringList texts;
    for (int i = 0; entries && i < entries->GetCount(); ++i) {
        const auto entry = com::Query<IStatusedQuilBaseCore>(entries->Get(i));
        texts << QStringLiteral("%1:%2").arg(entry->GetName()).arg(entry->GetStatus());
    }
    return texts;
}

class UserEditObjectTest : public PhysicalTest {
protected:
    void SetUp() override
    {
        PhysicalTest::SetUp();
        Model = NewModel();
        ModelBaseServices().GetUndoSteps = [] { return 50; };
        History = com::Query<_IQuilBaseInternal>(AsBase(Model.get()))->GetHistoryManager();
        History->SetBusy(false);
        Orders = NewTable(Model.get(), QStringLiteral("Orders"), {QStringLiteral("ID")});
        Recorder = new TMessageRecorder;
        const auto container = com::Query<IConnectionPointContainer>(Model->GetMessageSender());
        ASSERT_EQ(container->FindConnectionPoint(IID_OF(IQuilEditObjectsEventSink), Point), S_OK);
        Point->Advise(static_cast<IQuilEditObjectsEventSink*>(Recorder.get()), Cookie);
    }

    void TearDown() override
    {
        for (const auto& edit : Edits)
            edit->Close();
        Edits.clear();
        if (Point) Point->Unadvise(Cookie);
        Point = nullptr;
        ModelBaseServices().GetUndoSteps = nullptr;
        PhysicalTest::TearDown();
    }

    com::Ptr<IUserGroupRelation> NewUser(const QString& name)
    {
        return com::Query<IUserGroupRelation>(
            AsBase(Model.get())->CreateNewObject(PERObjectType::User, name));
    }
    com::Ptr<IUserGroupRelation> NewGroup(const QString& name)
    {
        return com::Query<IUserGroupRelation>(
            AsBase(Model.get())->CreateNewObject(PERObjectType::UserGroup, name));
    }
    static void Join(IUserGroupRelation* member, IUserGroupRelation* group)
    {
        group->LinkObject(member, QByteArray(), 1);
        member->LinkObject(group, QByteArray(), 0);
    }
    template <class T> com::Ptr<T> Edit(IUserGroupRelation* object, bool users)
    {
        auto edit = CreateEditObject<T>(object, AsBase(Model.get()),
                                        (users ? Model->GetUsers() : Model->GetUserGroups()).get());
        Edits.push_back(com::Ptr<IQuilEditObject>(static_cast<IQuilEditObject*>(edit.get())));
        edit->InitializeEdit();
        return edit;
    }
    com::Ptr<TUserGroupEditObject> EditGroup(IUserGroupRelation* group)
    {
        return Edit<TUserGroupEditObject>(group, false);
    }
    QString ModelText() { return PhysicalModelText(AsBase(Model.get())); }
    bool AnythingLocked() { return Model->QueryMessageSender()->IsAnythingLocked(); }
    IQuilBase* Privilege(const char* name)
    {
        return com::Query<IQuilBase>(com::Query<IUserRightDefSupport>(Definition())
                                         ->GetUserRightObjectPrivileges()
                                         ->FindByName(QLatin1String(name)))
            .get();
    }
    IQuilBase* Operation(const char* name)
    {
        return com::Query<IQuilBase>(com::Query<IUserRightDefSupport>(Definition())
                                         ->GetUserRightOperations()
                                         ->FindByName(QLatin1String(name)))
            .get();
    }

    com::Ptr<TPERModel> Model;
    com::Ptr<IHistoryManager> History;
    com::Ptr<IPEREntity> Orders;
    com::Ptr<TMessageRecorder> Recorder;
    com::Ptr<IConnectionPoint> Point;
    std::uint32_t Cookie = 0;
    std::vector<com::Ptr<IQuilEditObject>> Edits;
};

TEST_F(UserEditObjectTest, AGroupCommitsMembershipsOnBothSidesInOneUndoStep)
{
    const auto admins = NewGroup(QStringLiteral("Admins"));
    const auto staff = NewGroup(QStringLiteral("Staff"));
    const auto ops = NewGroup(QStringLiteral("Ops"));
    const auto ann = NewUser(QStringLiteral("Ann"));
    const auto bob = NewUser(QStringLiteral("Bob"));
    Join(bob.get(), staff.get());
    History->Clear();
    const QString before = ModelText();
    const int steps = History->GetSnapshotCount();

    const auto edit = EditGroup(staff.get());
    EXPECT_EQ(EntryTexts(edit->GetMemberUserEntries().get()), QStringList{QStringLiteral("Bob:0")});
    EXPECT_EQ(NamesOf(edit->GetAvailableUsers().get()), QStringList{QStringLiteral("Ann")});
    // Neither the group itself nor anything it contains may become its parent.
    EXPECT_EQ(NamesOf(edit->GetAvailableGroups().get()),
              (QStringList{QStringLiteral("Admins"), QStringLiteral("Ops")}));
    edit->AddParentGroup(admins->GetId());
    edit->AddMembership(ops->GetId(), 2);
    edit->AddMemberUser(ann->GetId());
    edit->RemoveMemberUser(bob->GetId());
    EXPECT_EQ(EntryTexts(edit->GetMemberUserEntries().get()),
              (QStringList{QStringLiteral("Bob:3"), QStringLiteral("Ann:1")}));
    EXPECT_TRUE(edit->IsOpen());
    // The model changes only at commit.
    EXPECT_EQ(ModelText().toStdString(), before.toStdString());

    edit->Commit();
    EXPECT_EQ(NamesOf(staff->GetParents().get()), QStringList{QStringLiteral("Admins")});
    EXPECT_EQ(NamesOf(admins->GetChildren().get()), QStringList{QStringLiteral("Staff")});
    // Member groups are written before member users.
    EXPECT_EQ(NamesOf(staff->GetChildren().get()),
              (QStringList{QStringLiteral("Ops"), QStringLiteral("Ann")}));
    EXPECT_EQ(NamesOf(ann->GetParents().get()), QStringList{QStringLiteral("Staff")});
    EXPECT_EQ(NamesOf(ops->GetParents().get()), QStringList{QStringLiteral("Staff")});
    EXPECT_EQ(bob->GetParents()->GetCount(), 0);
    EXPECT_EQ(EntryTexts(edit->GetMemberUserEntries().get()), QStringList{QStringLiteral("Ann:0")});
    EXPECT_FALSE(AnythingLocked());
    EXPECT_EQ(History->GetSnapshotCount(), steps + 1);
    EXPECT_EQ(History->GetUndoCaption(), QStringLiteral("Undo change in form \"User Group Properties\""));

    History->Undo();
    EXPECT_EQ(ModelText().toStdString(), before.toStdString());
    EXPECT_EQ(NamesOf(bob->GetParents().get()), QStringList{QStringLiteral("Staff")});
    EXPECT_EQ(admins->GetChildren()->GetCount(), 0);
}

TEST_F(UserEditObjectTest, TheCycleCheckTakesBackParentsBelowTheGroupAndNamesThem)
{
    struct Case {
        const char* Title;
        bool AlreadyMember; // the parent membership exists in the model (a cyclic file)
        const char* EntriesAfter;
    };
    const Case cases[] = {
        {"a parent chosen in the dialog goes from the entries", false, ""},
        {"an existing parent is marked removed and goes at commit", true, "Ops:3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        const auto admins = NewGroup(QStringLiteral("Admins"));
        const auto ops = NewGroup(QStringLiteral("Ops"));
        if (c.AlreadyMember) Join(admins.get(), ops.get());
        const auto edit = EditGroup(admins.get());
        if (!c.AlreadyMember) edit->AddParentGroup(ops->GetId());
        // Meanwhile Ops became a member of Admins: as a parent it would close a cycle.
        Join(ops.get(), admins.get());
        try {
            edit->Commit();
            ADD_FAILURE() << "the commit went through";
        } catch (const EQuilException& error) {
            EXPECT_EQ(error.ErrorText.toStdString(),
                      "Adding user groups creates cycle therefore the user groups will be removed:\rOps\r");
        }
        EXPECT_EQ(EntryTexts(edit->GetParentEntries().get()).join(QLatin1Char(',')),
                  QLatin1String(c.EntriesAfter));
        // Answered once, the check lets the commit through, and the cycle is gone.
        edit->EnsureOpen();
        edit->Commit();
        EXPECT_FALSE(com::Query<IUserGroupRelation>(admins)->GetParents()->GetById(ops->GetId()));
        EXPECT_FALSE(ops->GetChildren()->GetById(admins->GetId()));
        EXPECT_FALSE(AnythingLocked());
        com::Query<IQuilBase>(admins)->Delete();
        com::Query<IQuilBase>(ops)->Delete();
    }
}

TEST_F(UserEditObjectTest, CancelLeavesTheModelUnchangedAndReleasesEveryLock)
{
    const auto top = NewGroup(QStringLiteral("Top"));
    const auto admins = NewGroup(QStringLiteral("Admins"));
    const auto staff = NewGroup(QStringLiteral("Staff"));
    const auto ops = NewGroup(QStringLiteral("Ops"));
    const auto ann = NewUser(QStringLiteral("Ann"));
    Join(admins.get(), top.get());
    Join(ann.get(), staff.get());
    const QString before = ModelText();
    const auto edit = EditGroup(staff.get());
    edit->AddParentGroup(admins->GetId());
    edit->AddMemberGroup(ops->GetId());
    edit->RemoveMemberUser(ann->GetId());
    ASSERT_TRUE(edit->NewPermission());
    // The edited group, the new parent with the group above it, and everything below are held.
    const auto locks = Model->QueryMessageSender();
    for (const auto& held : {IdOfFace(staff), IdOfFace(admins), IdOfFace(top), IdOfFace(ops), IdOfFace(ann)})
        EXPECT_TRUE(locks->IsObjectLocked(held));
    EXPECT_TRUE(edit->IsLockedAsAncestor(IdOfFace(top)));
    EXPECT_TRUE(edit->IsLockedAsDescendant(IdOfFace(ann)));

    edit->Cancel();
    EXPECT_FALSE(AnythingLocked());
    EXPECT_EQ(ModelText().toStdString(), before.toStdString());
    // Nothing cancelled reaches a later commit.
    EXPECT_EQ(EntryTexts(edit->GetMemberUserEntries().get()), QStringList{QStringLiteral("Ann:0")});
    EXPECT_EQ(edit->GetParentEntries()->GetCount(), 0);
    EXPECT_EQ(edit->GetPermissionsList()->GetCount(), 0);
    edit->EnsureOpen();
    edit->Commit();
    EXPECT_EQ(ModelText().toStdString(), before.toStdString());
    EXPECT_FALSE(AnythingLocked());
}

TEST_F(UserEditObjectTest, RelatedObjectsAreLockedAndAnnouncedOnceAlsoThroughACycle)
{
    // Ann belongs to Left and Right, both below Top; Loop and Back hold each other (a cyclic file).
    const auto top = NewGroup(QStringLiteral("Top"));
    const auto left = NewGroup(QStringLiteral("Left"));
    const auto right = NewGroup(QStringLiteral("Right"));
    const auto loop = NewGroup(QStringLiteral("Loop"));
    const auto back = NewGroup(QStringLiteral("Back"));
    const auto ann = NewUser(QStringLiteral("Ann"));
    Join(left.get(), top.get());
    Join(right.get(), top.get());
    Join(ann.get(), left.get());
    Join(ann.get(), right.get());
    Join(loop.get(), back.get());
    Join(back.get(), loop.get());
    Join(ann.get(), loop.get());

    const auto edit = Edit<TUserEditObject>(ann.get(), true);
    edit->EnsureOpen();
    const auto counts = Recorder->RelatedLocks();
    for (const auto& group : {top, left, right, loop, back}) {
        SCOPED_TRACE(com::Query<IQuilBase>(group)->GetName().toStdString());
        EXPECT_EQ(counts.value(IdOfFace(group)), 1);
        EXPECT_TRUE(edit->IsLockedAsAncestor(IdOfFace(group)));
    }
    EXPECT_EQ(counts.size(), 5) << "nothing below the user is locked";
    EXPECT_EQ(edit->GetCommandCaption(), QStringLiteral("change in form \"User Properties\""));

    // A group editing the loop reaches itself again: it is not locked twice, and the walk ends.
    edit->Cancel();
    EXPECT_FALSE(AnythingLocked());
    const auto loopEdit = EditGroup(loop.get());
    loopEdit->EnsureOpen();
    EXPECT_TRUE(loopEdit->IsLockedAsAncestor(IdOfFace(back)));
    EXPECT_TRUE(loopEdit->IsLockedAsDescendant(IdOfFace(back)));
    EXPECT_FALSE(loopEdit->IsLockedAsAncestor(IdOfFace(loop)));
    loopEdit->Cancel();
    EXPECT_FALSE(AnythingLocked());
}

TEST_F(UserEditObjectTest, GrantsOfATableCommitAsANestedStepThatUndoReverts)
{
    const auto ann = NewUser(QStringLiteral("Ann"));
    const auto bob = NewUser(QStringLiteral("Bob"));
    History->Clear();
    const QString before = ModelText();
    const int steps = History->GetSnapshotCount();
    const auto orders = com::Query<IQuilBase>(Orders);
    const auto edit = CreateEditObject<TTableGrantsEditObject>(orders.get(), AsBase(Model.get()),
                                                               Model->GetEntities().get());
    Edits.push_back(com::Ptr<IQuilEditObject>(static_cast<IQuilEditObject*>(edit.get())));
    edit->InitializeEdit();
    IQuilList* working = edit->GetPermissionsWorkingList();
    const auto grant = TUserGroupRelationEditObjectManager::AddNewInstanceUserGroupRelation(
        static_cast<IQuilEditObject*>(edit.get()), AsBase(Model.get()), orders.get(), working);
    ASSERT_TRUE(grant);
    const auto relation = com::Query<IInstanceUserGroupRelation>(grant);
    EXPECT_EQ(IdOfFace(relation->GetUserGroupRelation()), IdOfFace(ann)) << "the first free grantee";
    relation->SetGrantor(com::Query<IQuilBase>(bob).get());
    // A working grant is nobody's grant yet, not even its grantor's.
    auto* bobObject = dynamic_cast<TUserGroupRelation*>(com::Query<IQuilBase>(bob)->AsObject());
    EXPECT_EQ(bobObject->GetGrantorOf()->GetCount(), 0);
    const auto right = com::Query<IRight>(
        com::Query<IQuilBase>(grant)->CreateNewObjectInternal(PERObjectType::Right, true, false));
    right->SetPrivilege(Privilege("SELECT"));
    right->SetOperation(Operation("Grant"));
    relation->GetRights()->Add(com::Query<IQuilBase>(right).get());
    edit->EnsureOpen();
    edit->Commit();

    ASSERT_EQ(Model->GetInstanceUserGroupRelations()->GetCount(), 1);
    const auto filed = com::Query<IInstanceUserGroupRelation>(Model->GetInstanceUserGroupRelations()->Get(0));
    EXPECT_EQ(IdOfFace(filed), grant->GetId());
    EXPECT_FALSE(com::Query<_IQuilBaseInternal>(filed)->IsTempObj());
    EXPECT_EQ(NamesOf(filed->GetRights().get()), QStringList{QStringLiteral("GrantSELECT")});
    EXPECT_TRUE(
        com::Query<IPERPermissionsSupport>(Orders)->GetInstanceUserGroupRelations()->GetById(grant->GetId()));
    EXPECT_TRUE(ann->GetInstanceUserGroupRelations()->GetById(grant->GetId()));
    EXPECT_TRUE(bobObject->GetGrantorOf()->GetById(grant->GetId())) << "the grantor lists what it gave";
    EXPECT_EQ(History->GetSnapshotCount(), steps + 1) << "the grants' step nests in the dialog's";
    EXPECT_EQ(History->GetUndoCaption(), QStringLiteral("Undo change in form \"Entity Properties\""));

    // The grant moves to Bob as grantee: Ann lets go of it.
    const auto changed = EditableById(working, grant->GetId());
    changed->MarkModified();
    com::Query<IInstanceUserGroupRelation>(changed)->SetUserGroupRelation(com::Query<IQuilBase>(bob).get());
    com::Query<IInstanceUserGroupRelation>(changed)->SetGrantor(nullptr);
    edit->EnsureOpen();
    edit->Commit();
    EXPECT_FALSE(ann->GetInstanceUserGroupRelations()->GetById(grant->GetId()));
    EXPECT_TRUE(bob->GetInstanceUserGroupRelations()->GetById(grant->GetId()));
    EXPECT_EQ(History->GetSnapshotCount(), steps + 2);

    History->Undo();
    EXPECT_TRUE(ann->GetInstanceUserGroupRelations()->GetById(grant->GetId()));
    History->Undo();
    EXPECT_EQ(ModelText().toStdString(), before.toStdString());
    EXPECT_EQ(Model->GetInstanceUserGroupRelations()->GetCount(), 0);
    EXPECT_FALSE(AnythingLocked());
}

TEST_F(UserEditObjectTest, AGrantDeletedInTheDialogGoesFromTheModelAndItsLists)
{
    const auto ann = NewUser(QStringLiteral("Ann"));
    const auto grant =
        AddUserRight(AsBase(Model.get()), com::Query<IQuilBase>(Orders).get(),
                     com::Query<IQuilBase>(ann).get(), Privilege("SELECT"), Operation("Grant"), nullptr);
    ASSERT_TRUE(grant);
    const auto orders = com::Query<IQuilBase>(Orders);
    const auto edit = CreateEditObject<TTableGrantsEditObject>(orders.get(), AsBase(Model.get()),
                                                               Model->GetEntities().get());
    Edits.push_back(com::Ptr<IQuilEditObject>(static_cast<IQuilEditObject*>(edit.get())));
    edit->InitializeEdit();
    edit->DeleteNestedObject(grant->GetId(), PERObjectType::InstanceUserGroupRelation);
    edit->EnsureOpen();
    edit->Commit();
    EXPECT_EQ(Model->GetInstanceUserGroupRelations()->GetCount(), 0);
    EXPECT_EQ(ann->GetInstanceUserGroupRelations()->GetCount(), 0);
    EXPECT_EQ(com::Query<IPERPermissionsSupport>(Orders)->GetInstanceUserGroupRelations()->GetCount(), 0);
    EXPECT_EQ(EditableById(edit->GetPermissionsWorkingList(), grant->GetId())->GetEditState(), 4);
    EXPECT_FALSE(AnythingLocked());
}

TEST_F(UserEditObjectTest, ANewRightIsFiledPermanentOnlyWithARealOperation)
{
    struct Case {
        const char* Operation;
        QStringList Rights;
        int NewSteps;
    };
    const Case cases[] = {
        {"None", {}, 0},
        {"Grant", {QStringLiteral("GrantINSERT")}, 1},
    };
    const auto ann = NewUser(QStringLiteral("Ann"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Operation);
        const auto grant =
            AddUserRight(AsBase(Model.get()), com::Query<IQuilBase>(Orders).get(),
                         com::Query<IQuilBase>(ann).get(), Privilege("SELECT"), Operation("Grant"), nullptr);
        ASSERT_TRUE(grant);
        const auto relation = com::Query<IInstanceUserGroupRelation>(grant);
        // Only the new right is of this case.
        relation->GetRights()->Clear();
        History->Clear();
        const int steps = History->GetSnapshotCount();
        const auto edit =
            CreateEditObject<TInstanceUserGroupRelationEditObject>(grant.get(), AsBase(Model.get()));
        Edits.push_back(com::Ptr<IQuilEditObject>(static_cast<IQuilEditObject*>(edit.get())));
        edit->InitializeEdit();
        EXPECT_EQ(edit->GetObjectName(), QStringLiteral("InstanceRightsEditObject"));
        const auto right =
            com::Query<IRight>(com::Query<IQuilBase>(edit->GetWorkingCopy())
                                   ->CreateNewObjectInternal(PERObjectType::Right, true, false));
        right->SetPrivilege(Privilege("INSERT"));
        right->SetOperation(Operation(c.Operation));
        com::Query<IQuilBaseEditable>(right)->SetEditState(1);
        edit->GetRightsList()->Add(com::Query<IQuilBase>(right).get());
        edit->Commit();
        EXPECT_EQ(NamesOf(relation->GetRights().get()), c.Rights);
        EXPECT_EQ(History->GetSnapshotCount(), steps + c.NewSteps);
        if (!c.Rights.isEmpty()) {
            const auto filed = com::Query<IQuilBase>(relation->GetRights()->Get(0));
            EXPECT_FALSE(com::Query<_IQuilBaseInternal>(filed)->IsTempObj());
            EXPECT_TRUE(AsBase(Model.get())->FindObjectById(filed->GetId()));
            EXPECT_NE(filed->AsObject(), com::Query<IQuilBase>(right)->AsObject())
                << "the working right stays the dialog's";
            // A later change of the grant in the same dialog keeps the right filed before.
            edit->EnsureOpen();
            com::Query<IInstanceUserGroupRelation>(edit->GetWorkingCopy())
                ->SetGrantor(com::Query<IQuilBase>(ann).get());
            edit->Commit();
            EXPECT_EQ(NamesOf(relation->GetRights().get()), c.Rights);
            EXPECT_EQ(IdOf(relation->GetGrantor().get()), IdOf(ann.get()));
            History->Undo();
            History->Undo();
            EXPECT_EQ(relation->GetRights()->GetCount(), 0);
        }
    }
}

TEST_F(UserEditObjectTest, TheFirstFreeGranteeAndGrantorAreProposed)
{
    const auto ann = NewUser(QStringLiteral("Ann"));
    const auto bob = NewUser(QStringLiteral("Bob"));
    const auto working = Create<TQuilList>();
    const auto add = [&] {
        return TUserGroupRelationEditObjectManager::AddNewInstanceUserGroupRelation(
            nullptr, AsBase(Model.get()), com::Query<IQuilBase>(Orders).get(), working.get());
    };
    struct Step {
        GUID Grantee;
        GUID Grantor;
    };
    // With grantors: Ann without grantor, then Ann granted by Ann, by Bob, then Bob without grantor...
    const Step steps[] = {{IdOfFace(ann), GUID()},
                          {IdOfFace(ann), IdOfFace(ann)},
                          {IdOfFace(ann), IdOfFace(bob)},
                          {IdOfFace(bob), GUID()}};
    for (const auto& step : steps) {
        const auto grant = com::Query<IInstanceUserGroupRelation>(add());
        ASSERT_TRUE(grant);
        EXPECT_EQ(IdOfFace(grant->GetUserGroupRelation()), step.Grantee);
        EXPECT_EQ(IdOfFace(grant->GetGrantor()), step.Grantor);
        EXPECT_EQ(com::Query<IQuilBaseEditable>(grant)->GetEditState(), 1);
    }
    // A grant marked deleted frees its place again.
    EditableAt(working.get(), 0)->SetEditState(3);
    EXPECT_EQ(IdOfFace(com::Query<IInstanceUserGroupRelation>(add())->GetUserGroupRelation()), IdOfFace(ann));
    EXPECT_FALSE(TUserGroupRelationEditObjectManager::InsertNewInstanceUserGroupRelation(
        nullptr, AsBase(Model.get()), -1, com::Query<IQuilBase>(Orders).get(), working.get()));
    // Taking out everything Bob receives or gives leaves the others in their order.
    const int before = working->GetCount();
    TUserGroupRelationEditObjectManager::RemoveInstanceUserGroupRelationsOf(working.get(), IdOfFace(bob));
    EXPECT_EQ(working->GetCount(), before - 2);
    EXPECT_TRUE(
        TUserGroupsRightProxyLoader::IsPermissionObjectType(AsBase(Model.get()), PERObjectType::Entity));
    EXPECT_FALSE(
        TUserGroupsRightProxyLoader::IsPermissionObjectType(AsBase(Model.get()), PERObjectType::User));
    ReleaseItemTrees(working.get());
}

TEST_F(UserEditObjectTest, TheModelHandsOutTheEditObjectsOfUsersGroupsAndGrants)
{
    InstallPhysicalEditObjectFactories();
    const auto ann = NewUser(QStringLiteral("Ann"));
    const auto staff = NewGroup(QStringLiteral("Staff"));
    const auto grant =
        AddUserRight(AsBase(Model.get()), com::Query<IQuilBase>(Orders).get(),
                     com::Query<IQuilBase>(ann).get(), Privilege("SELECT"), Operation("Grant"), nullptr);
    struct Case {
        GUID Id;
        const char* ObjectName;
    };
    const Case cases[] = {{IdOfFace(ann), "UserEditObject"},
                          {IdOfFace(staff), "UserGroupEditObject"},
                          {grant->GetId(), "InstanceRightsEditObject"}};
    for (const auto& c : cases) {
        const auto edit = com::Query<IQuilEditSingleObject>(Model->CreateEditObjectById(c.Id));
        ASSERT_TRUE(edit) << c.ObjectName;
        Edits.push_back(com::Ptr<IQuilEditObject>(edit.get()));
        EXPECT_EQ(edit->GetObjectName(), QLatin1String(c.ObjectName));
    }
    UninstallPhysicalEditObjectFactories();
}

TEST_F(UserEditObjectTest, TheUserGroupsListLocksRelatedGroupsOnceAndItsRowsFollow)
{
    InstallPhysicalEditObjectFactories();
    const auto top = NewGroup(QStringLiteral("Top"));
    const auto left = NewGroup(QStringLiteral("Left"));
    const auto right = NewGroup(QStringLiteral("Right"));
    const auto bottom = NewGroup(QStringLiteral("Bottom"));
    const auto ann = NewUser(QStringLiteral("Ann"));
    Join(left.get(), top.get());
    Join(right.get(), top.get());
    Join(bottom.get(), left.get());
    Join(bottom.get(), right.get());
    Join(ann.get(), bottom.get());
    // A cyclic file: Top also lies below Bottom.
    Join(top.get(), bottom.get());
    const auto unknown = Model->CreateListEditObject(PERObjectType::UserGroup);
    const auto list = com::Query<IQuilEditListObject>(unknown);
    ASSERT_TRUE(com::Query<IUserGroupsEditObject>(unknown));
    Edits.push_back(com::Ptr<IQuilEditObject>(list.get()));
    list->InitializeEdit();
    list->OpenItem(IdOfFace(left));
    const auto counts = Recorder->RelatedLocks();
    // Below Left lie Bottom, Ann and, through the cycle, Top and Right.
    for (const auto& each : {top, bottom, ann, right}) {
        SCOPED_TRACE(com::Query<IQuilBase>(each)->GetName().toStdString());
        EXPECT_EQ(counts.value(IdOfFace(each)), 1);
    }
    EXPECT_FALSE(counts.contains(IdOfFace(left))) << "the row itself is not locked again";
    // The list's own rows of the related groups are not available, as for another dialog's locks.
    EXPECT_EQ(list->FindItem(IdOfFace(top))->GetEditState(), 5);

    list->FindItem(IdOfFace(left))->SetName(QStringLiteral("LeftWing"));
    list->Commit();
    EXPECT_EQ(com::Query<IQuilBase>(left)->GetName(), QStringLiteral("LeftWing"));
    EXPECT_FALSE(AnythingLocked());
    EXPECT_EQ(list->FindItem(IdOfFace(top))->GetEditState(), 0);
    // The commit ran inside a users-and-groups batch.
    std::vector<std::uint8_t> batch;
    for (const auto& m : Recorder->Messages)
        if (m.Parameter == 117 && m.ObjectType == PERObjectType::UserGroup) batch.push_back(m.Kind);
    EXPECT_EQ(batch, (std::vector<std::uint8_t>{14, 15}));

    list->OpenItem(IdOfFace(bottom));
    EXPECT_TRUE(AnythingLocked());
    list->Cancel();
    EXPECT_FALSE(AnythingLocked());
    UninstallPhysicalEditObjectFactories();
}

TEST_F(UserEditObjectTest, AUserDialogWaitsForTheBatchOfAnotherDialog)
{
    const auto staff = NewGroup(QStringLiteral("Staff"));
    const auto ann = NewUser(QStringLiteral("Ann"));
    const auto userEdit = Edit<TUserEditObject>(ann.get(), true);
    const auto groupEdit = EditGroup(staff.get());
    groupEdit->AddMemberUser(IdOfFace(ann));
    groupEdit->Commit();
    EXPECT_FALSE(userEdit->InBatch()) << "the batch of the other dialog has ended";
    // The user's dialog shows the membership the group's dialog wrote.
    EXPECT_EQ(EntryTexts(userEdit->GetParentEntries().get()), QStringList{QStringLiteral("Staff:0")});
    EXPECT_EQ(userEdit->GetAvailableGroups()->GetCount(), 0);
    EXPECT_FALSE(AnythingLocked());
}

// Messages of other edit objects (and of the dialog itself) about users, groups and grants, each
// case on a fresh dialog of group Staff: parent Top, member group Sub, member user Ann; Free and
// Bob are unrelated. Each row gives what the dialog's lists show afterwards and the form events.
TEST_F(UserEditObjectTest, AGroupDialogFollowsTheMessagesOfOtherEditObjects)
{
    struct Message {
        const char* Object; // a name, or "" for the null id of a batch
        std::int32_t Type;
        std::uint8_t Kind;
        bool Own;
        std::int32_t Parameter = 0;
    };
    struct Case {
        const char* Name;
        std::vector<Message> Messages;
        // "parents | member groups | member users" entries, then the three candidate lists.
        const char* Entries;
        const char* Candidates;
        const char* Events;
    };
    constexpr std::int32_t user = PERObjectType::User;
    constexpr std::int32_t group = PERObjectType::UserGroup;
    const Case cases[] = {
        {"a candidate user held elsewhere",
         {{"Bob", user, 4, false}},
         "Top:0 | Sub:0 | Ann:0",
         "Free:0 | Free:0 | Bob:5",
         "Bob:6"},
        {"a member user held elsewhere",
         {{"Ann", user, 4, false}},
         "Top:0 | Sub:0 | Ann:5",
         "Free:0 | Free:0 | Bob:0",
         "Ann:6"},
        {"a group held elsewhere is unavailable on both sides",
         {{"Free", group, 4, false}},
         "Top:0 | Sub:0 | Ann:0",
         "Free:5 | Free:5 | Bob:0",
         "Free:6"},
        {"the parent held elsewhere",
         {{"Top", group, 5, false}},
         "Top:5 | Sub:0 | Ann:0",
         "Free:0 | Free:0 | Bob:0",
         "Top:6"},
        {"its own lock",
         {{"Ann", user, 4, true}},
         "Top:0 | Sub:0 | Ann:0",
         "Free:0 | Free:0 | Bob:0",
         "Ann:9"},
        {"held, then released by a cancel",
         {{"Ann", user, 4, false}, {"Ann", user, 16, false}},
         "Top:0 | Sub:0 | Ann:0",
         "Free:0 | Free:0 | Bob:0",
         "Ann:6 Ann:6"},
        {"its own commit changed a member",
         {{"Ann", user, 9, true}},
         "Top:0 | Sub:0 | Ann:0",
         "Free:0 | Free:0 | Bob:0",
         "Ann:9"},
        {"a candidate group deleted elsewhere",
         {{"Free", group, 7, false}},
         "Top:0 | Sub:0 | Ann:0",
         " |  | Bob:0",
         "Free:7 Free:5"},
        {"a member user deleted elsewhere",
         {{"Ann", user, 7, false}},
         "Top:0 | Sub:0 | Ann:3",
         "Free:0 | Free:0 | Bob:0",
         "Ann:5"},
        {"a group made elsewhere",
         {{"New", group, 6, false}},
         "Top:0 | Sub:0 | Ann:0",
         "Free:0 New:0 | Free:0 New:0 | Bob:0",
         // The dialog's navigation list takes the group (7); parents' and members' candidates (6 each).
         "New:7 New:6 New:6 New:4"},
        {"the group itself changed elsewhere",
         {{"Staff", group, 9, false}},
         "Top:0 | Sub:0 | Ann:0 Bob:0",
         "Free:0 | Free:0 | ",
         // The working copy is refreshed (3), the navigation list too (7), then the lists (6).
         "Staff:3 Staff:7 Staff:6"},
        {"another dialog's batch holds the refreshes back",
         {{"", group, 14, false, 117}, {"Bob", user, 4, false}, {"", group, 15, false, 117}},
         "Top:0 | Sub:0 | Ann:0",
         "Free:0 | Free:0 | Bob:5",
         "batch:15 batch:16"},
    };
    const auto top = NewGroup(QStringLiteral("Top"));
    const auto staff = NewGroup(QStringLiteral("Staff"));
    const auto sub = NewGroup(QStringLiteral("Sub"));
    const auto ann = NewUser(QStringLiteral("Ann"));
    NewGroup(QStringLiteral("Free"));
    const auto bob = NewUser(QStringLiteral("Bob"));
    Join(staff.get(), top.get());
    Join(sub.get(), staff.get());
    Join(ann.get(), staff.get());
    const auto states = [](IQuilList* list) {
        QStringList texts;
        for (int i = 0; list && i < list->GetCount(); ++i) {
            const auto item = com::Query<IQuilBaseEditable>(list->Get(i));
            texts
                << QStringLiteral("%1:%2").arg(list->Get(i)->GetName()).arg(item ? item->GetEditState() : -1);
        }
        return texts.join(QLatin1Char(' '));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto edit = EditGroup(staff.get());
        // The model as the other dialog left it: a new group, or Bob joined Staff.
        const QString first = QLatin1String(c.Messages.front().Object);
        com::Ptr<IQuilBase> made;
        if (first == QLatin1String("New")) made = AsBase(Model.get())->CreateNewObject(group, first);
        if (first == QLatin1String("Staff")) Join(bob.get(), staff.get());
        const auto recorder = com::Ptr<TFormEventRecorder>(new TFormEventRecorder(AsBase(Model.get())));
        const auto source = com::Query<IQuilEditObjectEventSource>(static_cast<IQuilEditObject*>(edit.get()));
        const std::uint32_t cookie = source->ConnectNotifySink(recorder.get());
        const GUID other = com::CreateGuid();
        for (const Message& m : c.Messages) {
            const QString name = QLatin1String(m.Object);
            com::Ptr<IQuilBase> object;
            if (!name.isEmpty()) object = com::Query<IQuilBase>(Model->GetUsers()->FindByName(name));
            if (!name.isEmpty() && !object)
                object = com::Query<IQuilBase>(Model->GetUserGroups()->FindByName(name));
            Model->GetMessageSender()->ObjectMessage(m.Own ? edit->GetId() : other,
                                                     object ? object->GetId() : GUID(), GUID(), GUID(),
                                                     m.Type, m.Kind, m.Parameter);
        }
        const QString entries =
            QStringLiteral("%1 | %2 | %3")
                .arg(EntryTexts(edit->GetParentEntries().get()).join(QLatin1Char(' ')),
                     EntryTexts(edit->GetMemberGroupEntries().get()).join(QLatin1Char(' ')),
                     EntryTexts(edit->GetMemberUserEntries().get()).join(QLatin1Char(' ')));
        const QString candidates =
            QStringLiteral("%1 | %2 | %3")
                .arg(states(edit->GetAvailableGroups().get()), states(edit->GetAvailableMemberGroups().get()),
                     states(edit->GetAvailableUsers().get()));
        EXPECT_EQ(entries.toStdString(), c.Entries);
        EXPECT_EQ(candidates.toStdString(), c.Candidates);
        EXPECT_EQ(recorder->Events.join(QLatin1Char(' ')).toStdString(), c.Events);
        EXPECT_FALSE(edit->InBatch());
        source->DisconnectNotifySink(cookie);
        if (made) {
            made->Remove(nullptr);
            made = nullptr;
        }
        if (first == QLatin1String("Staff")) {
            staff->GetChildren()->Remove(com::Query<IQuilBase>(bob).get());
            bob->GetParents()->Remove(com::Query<IQuilBase>(staff).get());
        }
    }
}

// The user's dialog refreshes the user it shows when another dialog changed it.
TEST_F(UserEditObjectTest, AUserDialogRefreshesItsUserChangedElsewhere)
{
    const auto staff = NewGroup(QStringLiteral("Staff"));
    const auto ann = NewUser(QStringLiteral("Ann"));
    const auto edit = Edit<TUserEditObject>(ann.get(), true);
    const auto recorder = com::Ptr<TFormEventRecorder>(new TFormEventRecorder(AsBase(Model.get())));
    const auto source = com::Query<IQuilEditObjectEventSource>(static_cast<IQuilEditObject*>(edit.get()));
    const std::uint32_t cookie = source->ConnectNotifySink(recorder.get());
    Join(ann.get(), staff.get());
    Model->GetMessageSender()->ObjectMessage(com::CreateGuid(), com::Query<IQuilBase>(ann)->GetId(), GUID(),
                                             GUID(), PERObjectType::User, 9, 0);
    EXPECT_EQ(EntryTexts(edit->GetParentEntries().get()), QStringList{QStringLiteral("Staff:0")});
    EXPECT_EQ(edit->GetAvailableGroups()->GetCount(), 0);
    // The working copy's refresh (3) and the navigation list's (7).
    EXPECT_EQ(recorder->Events, (QStringList{QStringLiteral("Ann:3"), QStringLiteral("Ann:7")}));
    source->DisconnectNotifySink(cookie);
}

} // namespace
