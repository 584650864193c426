// Roles, memberships and permissions at the end of a SQL Server script: which permission records the
// selection lets through, the forms of GRANT and DENY, names that cannot leave their quotes, and
// privileges that are not privilege names.

#include "tests/sqlgen_mssql/SqlServerFixture.h"

#include "core/QuilLog.h"
#include "model/objecttypes/SelectedOTPs.h"
#include "physical/PERGrant.h"
#include "physical/PERUserIntf.h"

using namespace mssqltest;

namespace {

class SqlServerRoles : public SqlServerTest {
protected:
    struct Grants {
        TPERModel* Model = nullptr;
        com::Ptr<IQuilBase> Role, User, Schema, Table, View;
    };

    com::Ptr<IQuilBase> Privilege(TPERModel* model, const char* list, const char* name)
    {
        const auto definition = com::Query<IUserRightDefSupport>(model->GetModelDef());
        const auto items = QByteArray(list) == "operations" ? definition->GetUserRightOperations()
                                                            : definition->GetUserRightObjectPrivileges();
        return com::Query<IQuilBase>(items->FindByName(QLatin1String(name)));
    }

    com::Ptr<IQuilBase> Right(TPERModel* model, IQuilBase* instance, IQuilBase* grantee,
                              const char* privilege, const char* operation = "Grant",
                              IQuilBase* grantor = nullptr)
    {
        const auto record =
            AddUserRight(Root(model), instance, grantee, Privilege(model, "", privilege).get(),
                         Privilege(model, "operations", operation).get(), grantor);
        EXPECT_TRUE(record) << privilege;
        return record;
    }

    static IQuilBase* Root(TPERModel* model) { return static_cast<IQuilBase*>(static_cast<TModel*>(model)); }

    // A role with a user, a table and a view in a schema, grants on the table, the view, the schema
    // and the role.
    Grants Build(const QString& prefix = QString())
    {
        Grants g;
        g.Model = NewModel(kMS08);
        g.Schema = AddSchema(g.Model, prefix + QStringLiteral("dbo"));
        g.Table = AddTable(g.Model, prefix + QStringLiteral("T"), g.Schema.get());
        AddColumn(g.Table.get(), prefix + QStringLiteral("C"), QStringLiteral("Int"));
        g.View = AddObject(g.Model, PERObjectType::View, prefix + QStringLiteral("V"), g.Schema.get());
        SetFlag(g.View.get(), "SelectInViewsAsText", true);
        SetText(g.View.get(), "SQL", QStringLiteral("SELECT 1 AS One"));
        g.Role = Root(g.Model)->CreateNewObject(PERObjectType::UserGroup, prefix + QStringLiteral("R"));
        g.User = Root(g.Model)->CreateNewObject(PERObjectType::User, prefix + QStringLiteral("U"));
        g.Role->LinkObject(g.User.get(), QByteArray(), 1);
        g.User->LinkObject(g.Role.get(), QByteArray(), 0);
        Right(g.Model, g.Table.get(), g.Role.get(), "SELECT");
        Right(g.Model, g.View.get(), g.Role.get(), "SELECT");
        Right(g.Model, g.Schema.get(), g.User.get(), "ALTER");
        Right(g.Model, g.Role.get(), g.User.get(), "CONTROL");
        return g;
    }

    void Forget(TPERModel* model, const char* property)
    {
        auto* selection = dynamic_cast<TSelectedOTPs*>(
            com::Query<IQuilBase>(GeneratorOf(model)->GetSelectedOTPs())->AsObject());
        if (const auto entry =
                selection->FindProperty(model->GetScriptClassName(), QString::fromLatin1(property)))
            entry->Remove();
    }
};

// Permissions are written for the object kinds the selection creates (mode 0), or for every
// generated object when the option is off (mode 1); schemas always.
TEST_F(SqlServerRoles, TheSelectionDecidesWhichPermissionsAreWritten)
{
    const struct {
        const char* Title;
        bool OnlySelectedKinds;
        const char* Entities; // the model's choice for tables; nullptr: left as it is
        bool Groups;          // the "UserGroups" entry stays
        bool Table, View, Schema, Role, Created;
    } cases[] = {
        {"everything selected", true, nullptr, true, true, true, true, true, true},
        {"tables only dropped", true, "Drop", true, false, true, true, true, true},
        {"tables only dropped, all kinds asked for", false, "Drop", true, true, true, true, true, true},
        {"no roles selected", true, nullptr, false, true, true, true, false, false},
        {"no roles selected, all kinds asked for", false, nullptr, false, true, true, true, true, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Title);
        const Grants g = Build();
        auto* generator = GeneratorOf(g.Model);
        generator->GeneratePermissionsOnlyToSelectedObjectTypes = row.OnlySelectedKinds;
        if (row.Entities)
            Choose(g.Model, QStringLiteral("PERModel"), QStringLiteral("Entities"), row.Entities);
        if (!row.Groups) Forget(g.Model, "UserGroups");
        const QString script = Generate(g.Model);
        EXPECT_EQ(script.contains(QLatin1String("\r\nGRANT SELECT ON [dbo].[T] TO [R]\r\ngo")), row.Table);
        EXPECT_EQ(script.contains(QLatin1String("\r\nGRANT SELECT ON [dbo].[V] TO [R]\r\ngo")), row.View);
        EXPECT_EQ(script.contains(QLatin1String("\r\nGRANT ALTER ON SCHEMA::[dbo] TO [U]\r\ngo")),
                  row.Schema);
        EXPECT_EQ(script.contains(QLatin1String("\r\nGRANT CONTROL ON ROLE::[R] TO [U]\r\ngo")), row.Role);
        EXPECT_EQ(script.contains(QLatin1String("\r\nCREATE ROLE [R]\r\ngo")), row.Created);
        EXPECT_EQ(script.contains(QLatin1String("-- Create roles section ")), row.Created);
        EXPECT_TRUE(script.contains(QLatin1String("\r\nsp_addrolemember [R], [U]\r\ngo")));
    }
}

TEST_F(SqlServerRoles, CaptionsMembershipsAndTheAfterScriptFollowTheirChoices)
{
    TPERModel* model = NewModel(kMS08);
    auto* generator = GeneratorOf(model);
    model->SetAfterScript(QStringLiteral("PRINT 'done'"));
    // No roles and no users: neither caption, the after script still ends the script.
    QString script = Generate(model);
    EXPECT_FALSE(script.contains(QLatin1String("-- Create roles section")));
    EXPECT_FALSE(script.contains(QLatin1String("-- Grant permissions section")));
    EXPECT_TRUE(script.trimmed().endsWith(QLatin1String("\r\n\r\nPRINT 'done'"))) << script.toStdString();
    // A user alone brings the permissions caption; without memberships and permissions it does not.
    Root(model)->CreateNewObject(PERObjectType::User, QStringLiteral("Solo"));
    EXPECT_TRUE(Generate(model).contains(QLatin1String("-- Grant permissions section ")));
    generator->GrantUserGroupsToUG = false;
    Forget(model, "InstanceUserGroupRelations");
    Forget(model, "AfterScript");
    script = Generate(model);
    EXPECT_FALSE(script.contains(QLatin1String("-- Grant permissions section")));
    EXPECT_FALSE(script.contains(QLatin1String("PRINT 'done'")));
}

TEST_F(SqlServerRoles, GrantAndDenyFormsOfEachKindOfObject)
{
    const Grants g = Build();
    const auto column = ColumnNamed(g.Table.get(), QStringLiteral("C"));
    const auto withOption = [](const com::Ptr<IQuilBase>& record) {
        const auto relation = com::Query<IInstanceUserGroupRelation>(record);
        com::Query<IRight>(relation->GetRights()->Get(0))->SetGrantOption(true);
    };
    Right(g.Model, column.get(), g.User.get(), "UPDATE");
    withOption(Right(g.Model, g.Table.get(), g.User.get(), "DELETE", "Deny"));
    withOption(Right(g.Model, g.View.get(), g.User.get(), "INSERT", "Grant", g.Role.get()));
    Right(g.Model, g.Table.get(), g.User.get(), "TAKE OWNERSHIP");
    // Another operation writes nothing.
    Right(g.Model, g.Table.get(), g.User.get(), "ALTER", "None");
    const QString script = Generate(g.Model);
    for (const char* statement : {
             "GRANT UPDATE([C]) ON [dbo].[T] TO [U]",
             "DENY DELETE ON [dbo].[T] TO [U] CASCADE",
             "GRANT INSERT ON [dbo].[V] TO [U] WITH GRANT OPTION AS [R]",
             "GRANT TAKE OWNERSHIP ON [dbo].[T] TO [U]",
         })
        EXPECT_TRUE(
            script.contains(QStringLiteral("\r\n") + QLatin1String(statement) + QStringLiteral("\r\ngo")))
            << statement << "\n"
            << script.toStdString();
    EXPECT_FALSE(script.contains(QLatin1String("ALTER ON [dbo].[T]")));
    // sqlfluff does not know TAKE OWNERSHIP, nor a procedure call without EXEC opening its batch.
    QStringList statements;
    for (const QString& statement : Statements(script.mid(script.indexOf(QLatin1String("CREATE ROLE")))))
        if (!statement.contains(QLatin1String("TAKE OWNERSHIP")))
            statements << QString(statement).replace(QStringLiteral("sp_addrolemember"),
                                                     QStringLiteral("EXEC sp_addrolemember"));
    const FluffResult result = ParseTsql(statements);
    ASSERT_TRUE(result.Ran) << result.Output.toStdString();
    EXPECT_EQ(result.Rejected.join(QStringLiteral("\n----\n")).toStdString(), "");
}

// Names go through the quoting; a privilege is written only when it is made of words, as the
// definitions list them, and is otherwise skipped with a warning.
TEST_F(SqlServerRoles, NamesStayQuotedAndPrivilegesAreWords)
{
    const QString hostile = QStringLiteral("x'y\"z]; DROP TABLE t -- */");
    const Grants g = Build(hostile);
    const auto odd = Privilege(g.Model, "", "SELECT");
    ASSERT_TRUE(odd);
    odd->SetName(QStringLiteral("SELECT ON t TO public; --"));
    const int logged = GlobalLog->GetCount();
    const QString script = Generate(g.Model);
    odd->SetName(QStringLiteral("SELECT"));
    const QString role = QStringLiteral("[x'y\"z]]; DROP TABLE t -- */R]");
    EXPECT_TRUE(script.contains(QStringLiteral("CREATE ROLE ") + role)) << script.toStdString();
    EXPECT_TRUE(
        script.contains(QStringLiteral("sp_addrolemember ") + role + QStringLiteral(", [x'y\"z]]; DROP")));
    EXPECT_TRUE(script.contains(QStringLiteral("GRANT CONTROL ON ROLE::") + role));
    EXPECT_FALSE(script.contains(QLatin1String("public")));
    QStringList warnings;
    for (int i = logged; i < GlobalLog->GetCount(); ++i)
        if (GlobalLog->GetMessageType(i) == 3 &&
            GlobalLog->GetLongText(i).contains(QLatin1String("privilege")))
            warnings << GlobalLog->GetLongText(i);
    EXPECT_EQ(warnings.size(), 2) << warnings.join(QLatin1Char('\n')).toStdString();
}

} // namespace
