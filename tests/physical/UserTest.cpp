// Database users, groups, memberships and grants: both sides of a membership, the ancestry searches
// through cycles, grants with their rights and grantors through a model file, a grantor that goes
// takes its grants along, AddUserRight from JScript, and the password that never lies in a file in
// the clear.

#include "ViewFixture.h"

#include "physical/PERGrant.h"
#include "physical/PERUserIntf.h"
#include "scripting/QuilAOVariant.h"
#include "tests/support/JScriptHost.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>

using namespace phystest;

namespace {

class UserTest : public PhysicalTest {
protected:
    void SetUp() override
    {
        PhysicalTest::SetUp();
        Model = NewModel();
        Orders = NewTable(Model.get(), QStringLiteral("Orders"), {QStringLiteral("ID")});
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
    // The member joins the group on both sides, as the edit objects commit it.
    static void Join(IUserGroupRelation* member, IUserGroupRelation* group)
    {
        group->LinkObject(member, QByteArray(), 1);
        member->LinkObject(group, QByteArray(), 0);
    }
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
    com::Ptr<TPERModel> SaveAndLoad(const QString& name)
    {
        const QString path = testsupport::TempPath(QStringLiteral("models/") + name);
        EXPECT_TRUE(SaveModelXmlFile(com::Query<IQuilBaseSerializable>(AsBase(Model.get())).get(), path));
        const auto loaded = AsPERModel(LoadModelXmlFile(nullptr, path).get());
        if (loaded) Keep(AsBase(loaded.get()));
        return loaded;
    }

    com::Ptr<TPERModel> Model;
    com::Ptr<IPEREntity> Orders;
};

TEST_F(UserTest, MembershipsAndTheAncestrySearches)
{
    const auto admins = NewGroup(QStringLiteral("Admins"));
    const auto staff = NewGroup(QStringLiteral("Staff"));
    const auto ann = NewUser(QStringLiteral("Ann"));
    Join(ann.get(), staff.get());
    Join(staff.get(), admins.get());
    EXPECT_EQ(NamesOf(admins->GetChildren().get()), QStringList{QStringLiteral("Staff")});
    EXPECT_EQ(NamesOf(staff->GetParents().get()), QStringList{QStringLiteral("Admins")});
    EXPECT_TRUE(ann->IsDescendantOf(admins.get()));
    EXPECT_TRUE(admins->IsAncestorOf(ann.get()));
    EXPECT_FALSE(admins->IsDescendantOf(ann.get()));
    EXPECT_TRUE(ann->IsDescendantOf(ann.get()));
    EXPECT_FALSE(ann->IsDescendantOf(nullptr));
    // The name "Children" in any case links from the group's side.
    const auto more = NewGroup(QStringLiteral("More"));
    admins->LinkObject(more.get(), QByteArray("cHILDREN"), 0);
    EXPECT_TRUE(admins->GetChildren()->GetById(more->GetId()));
    // A cycle read from a file ends both searches.
    staff->LinkObject(admins.get(), QByteArray(), 1);
    admins->LinkObject(staff.get(), QByteArray(), 0);
    EXPECT_TRUE(staff->IsDescendantOf(admins.get()));
    EXPECT_TRUE(more->IsDescendantOf(staff.get()));
    EXPECT_TRUE(staff->IsAncestorOf(admins.get()));
    // A group that goes leaves both sides.
    com::Query<IQuilBase>(staff)->Delete();
    EXPECT_EQ(ann->GetParents()->GetCount(), 0);
    EXPECT_FALSE(admins->GetChildren()->GetById(staff->GetId()));
}

TEST_F(UserTest, GrantsRightsGrantorsAndMembershipsComeBackFromTheFile)
{
    const auto admins = NewGroup(QStringLiteral("Admins"));
    const auto ann = NewUser(QStringLiteral("Ann"));
    const auto bob = NewUser(QStringLiteral("Bob"));
    Join(ann.get(), admins.get());
    // One-sided: only the group lists Bob.
    admins->LinkObject(bob.get(), QByteArray(), 1);
    const auto grant = com::Query<IInstanceUserGroupRelation>(AddUserRight(
        AsBase(Model.get()), Orders.get(), ann.get(), Privilege("SELECT"), Operation("Grant"), bob.get()));
    ASSERT_TRUE(grant);
    EXPECT_EQ(com::Query<IQuilBase>(grant)->GetName(), QStringLiteral("OrdersAnn"));
    EXPECT_EQ(NamesOf(grant->GetRights().get()), QStringList{QStringLiteral("GrantSELECT")});
    EXPECT_EQ(com::Query<IPERPermissionsSupport>(Orders)->GetInstanceUserGroupRelations()->GetCount(), 1);

    const auto loaded = SaveAndLoad(QStringLiteral("users.zxp"));
    ASSERT_TRUE(loaded);
    const auto users = loaded->GetUsers();
    const auto loadedAnn = com::Query<IUserGroupRelation>(users->FindByName(QStringLiteral("Ann")));
    const auto loadedBob = com::Query<IUserGroupRelation>(users->FindByName(QStringLiteral("Bob")));
    const auto loadedAdmins = com::Query<IUserGroupRelation>(loaded->GetUserGroups()->Get(0));
    ASSERT_TRUE(loadedAnn && loadedBob && loadedAdmins);
    EXPECT_EQ(NamesOf(loadedAdmins->GetChildren().get()),
              (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob")}));
    EXPECT_EQ(NamesOf(loadedBob->GetParents().get()), QStringList{QStringLiteral("Admins")});
    ASSERT_EQ(loadedAnn->GetInstanceUserGroupRelations()->GetCount(), 1);
    const auto loadedGrant =
        com::Query<IInstanceUserGroupRelation>(loadedAnn->GetInstanceUserGroupRelations()->Get(0));
    EXPECT_EQ(IdOf(loadedGrant->GetGrantor().get()), bob->GetId());
    EXPECT_EQ(NamesOf(loadedGrant->GetRights().get()), QStringList{QStringLiteral("GrantSELECT")});
    const auto loadedOrders = com::Query<IPERPermissionsSupport>(loaded->GetEntities()->Get(0));
    EXPECT_EQ(loadedOrders->GetInstanceUserGroupRelations()->GetCount(), 1);

    // The grantor goes: its grant goes with it, in the loaded model as in the first.
    com::Query<IQuilBase>(loadedBob)->Delete();
    EXPECT_EQ(loaded->GetInstanceUserGroupRelations()->GetCount(), 0);
    EXPECT_EQ(loadedAnn->GetInstanceUserGroupRelations()->GetCount(), 0);
    EXPECT_EQ(loadedOrders->GetInstanceUserGroupRelations()->GetCount(), 0);
    EXPECT_EQ(loadedAdmins->GetChildren()->GetCount(), 1);
}

TEST_F(UserTest, AddUserRightTwiceFromJScriptGivesOneGrantWithTheSecondOperation)
{
    const auto ann = NewUser(QStringLiteral("Ann"));
    jscripthost::Engine engine(
        {{QStringLiteral("Model"), com::Ptr<IUnknown>(com::Query<IDispatch>(AsBase(Model.get())))},
         {QStringLiteral("T"), com::Ptr<IUnknown>(com::Query<IDispatch>(Orders))},
         {QStringLiteral("U"), com::Ptr<IUnknown>(com::Query<IDispatch>(ann))}});
    ASSERT_EQ(engine.Parse(QStringLiteral("function twice() {"
                                          "  var a = Model.AddUserRight(T, U, 'SELECT', 'None');"
                                          "  var b = Model.AddUserRight(T, U, 'SELECT', 'Grant');"
                                          "  return (a.Id == b.Id) + '/' + b.Rights.Count + '/' + "
                                          "b.Rights.GetObject(0).UserRightOperation.Name; }\n"
                                          "function unknown() { var c = Model.AddUserRight(T, U, 'EXECUTE', "
                                          "'Grant'); return c == null; }")),
              S_OK);
    EXPECT_EQ(engine.CallText(QStringLiteral("twice")), QStringLiteral("true/1/Grant"));
    EXPECT_EQ(engine.CallText(QStringLiteral("unknown")), QStringLiteral("true"));
    EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front().toStdString();
    EXPECT_EQ(Model->GetInstanceUserGroupRelations()->GetCount(), 1);
}

TEST_F(UserTest, PasswordsAreSealedInFilesAndOlderPlainOnesAreSealedOnSave)
{
    const auto ann = com::Query<IUser>(NewUser(QStringLiteral("Ann")));
    ann->SetPassword(QStringLiteral("s3cret-Pa55"));
    EXPECT_EQ(ann->GetPassword(), QStringLiteral("s3cret-Pa55"));
    const QString path = testsupport::TempPath(QStringLiteral("models/password.zxp"));
    ASSERT_TRUE(SaveModelXmlFile(com::Query<IQuilBaseSerializable>(AsBase(Model.get())).get(), path));
    QByteArray text = testsupport::ReadFile(path);
    EXPECT_FALSE(text.contains("s3cret-Pa55"));
    EXPECT_TRUE(text.contains("<SealedPassword>"));
    auto loaded = AsPERModel(LoadModelXmlFile(nullptr, path).get());
    ASSERT_TRUE(loaded);
    Keep(AsBase(loaded.get()));
    EXPECT_EQ(com::Query<IUser>(loaded->GetUsers()->Get(0))->GetPassword(), QStringLiteral("s3cret-Pa55"));

    // An older file holds the password in the clear as a property.
    const qsizetype from = text.indexOf("<SealedPassword>");
    const qsizetype to = text.indexOf("</SealedPassword>") + qsizetype(sizeof("</SealedPassword>") - 1);
    ASSERT_GT(from, 0);
    text.replace(from, to - from, QByteArray("<Password>old-plain</Password>"));
    const QString older = testsupport::TempPath(QStringLiteral("models/older.zxp"));
    QFile file(older);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    loaded = AsPERModel(LoadModelXmlFile(nullptr, older).get());
    ASSERT_TRUE(loaded);
    Keep(AsBase(loaded.get()));
    EXPECT_EQ(com::Query<IUser>(loaded->GetUsers()->Get(0))->GetPassword(), QStringLiteral("old-plain"));
    const QString again = testsupport::TempPath(QStringLiteral("models/again.zxp"));
    ASSERT_TRUE(SaveModelXmlFile(com::Query<IQuilBaseSerializable>(AsBase(loaded.get())).get(), again));
    EXPECT_FALSE(testsupport::ReadFile(again).contains("old-plain"));
}

} // namespace
