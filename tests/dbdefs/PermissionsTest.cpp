// The permission catalogues of the shipped definitions: the operations with the one of ordinal 0 that
// means no permission first, the kinds of objects that take permissions, each accepting privileges of
// its own definition (resolved objects, not ids).

#include "ShippedDefinitions.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace dbdefstest;

TEST(ShippedPermissions, OperationsStartWithNoPermissionAndGrant)
{
    for (TPERDatabaseDef* definition : ShippedDefinitions().Definitions) {
        SCOPED_TRACE(definition->GetName().toStdString());
        const auto operations = definition->GetUserRightOperations();
        if (!definition->GetUserEnabled()) {
            // A platform without users has no catalogue either.
            EXPECT_EQ(operations->GetCount(), 0);
            EXPECT_EQ(definition->GetUserRightObjects()->GetCount(), 0);
            EXPECT_FALSE(definition->GetUserGroupEnabled() || definition->GetGrantorEnabled() ||
                         definition->GetWithGrantOptionEnabled());
            continue;
        }
        ASSERT_GE(operations->GetCount(), 2);
        // New rights take the first operation: they grant nothing until the user chooses.
        EXPECT_EQ(operations->Get(0)->GetOrdinal(), 0);
        QSet<QString> names;
        QSet<int> ordinals;
        for (int i = 0; i < operations->GetCount(); ++i) {
            const auto operation = operations->Get(i);
            EXPECT_TRUE(com::Query<IUserRightOperation>(operation));
            EXPECT_FALSE(names.contains(operation->GetName()));
            EXPECT_FALSE(ordinals.contains(operation->GetOrdinal()));
            names.insert(operation->GetName());
            ordinals.insert(operation->GetOrdinal());
        }
        // The generators write the rights of the operations "grant" and, on SQL Server, "deny".
        EXPECT_TRUE(names.contains(QStringLiteral("Grant")));
        const int row = definition->GetPlatformNumber();
        EXPECT_EQ(names.contains(QStringLiteral("Deny")), row >= 10 && row <= 14);
        if (definition->GetGrantorUserGroupEnabled()) EXPECT_TRUE(definition->GetGrantorEnabled());
    }
}

TEST(ShippedPermissions, EveryObjectKindAcceptsPrivilegesOfItsOwnDefinition)
{
    // A definition read on demand resolves the ids its catalogue holds by itself.
    EXPECT_EQ(ShippedDefinitions().UnresolvedOnDemand, 0);
    for (TPERDatabaseDef* definition : ShippedDefinitions().Definitions) {
        if (!definition->GetUserEnabled()) continue;
        SCOPED_TRACE(definition->GetName().toStdString());
        const auto privileges = definition->GetUserRightObjectPrivileges();
        QSet<IUnknown*> own, accepted;
        QSet<QString> privilegeNames;
        for (int i = 0; i < privileges->GetCount(); ++i) {
            own.insert(com::Identity(privileges->Get(i).get()));
            EXPECT_FALSE(privilegeNames.contains(privileges->Get(i)->GetName()));
            privilegeNames.insert(privileges->Get(i)->GetName());
        }
        const auto objects = definition->GetUserRightObjects();
        QSet<int> types;
        for (int i = 0; i < objects->GetCount(); ++i) {
            const auto object = com::Query<IUserRightObject>(objects->Get(i));
            ASSERT_TRUE(object);
            const int type = object->GetUserRightObjectType();
            EXPECT_FALSE(types.contains(type)) << type;
            types.insert(type);
            const auto accepting = object->GetAccepting();
            EXPECT_GE(accepting->GetCount(), 1) << type;
            for (int j = 0; j < accepting->GetCount(); ++j) {
                const auto privilege = com::Query<IUserRightObjectPrivilege>(accepting->Get(j));
                ASSERT_TRUE(privilege) << type;
                EXPECT_TRUE(own.contains(com::Identity(privilege.get()))) << type;
                accepted.insert(com::Identity(privilege.get()));
            }
            EXPECT_EQ(com::Identity(definition->GetUserRightObjectPrivilegesByObjectType(type).get()),
                      com::Identity(accepting.get()));
        }
        // Tables take permissions everywhere, and no privilege is left that nothing accepts.
        EXPECT_TRUE(types.contains(2002));
        EXPECT_EQ(accepted, own);
    }
}
