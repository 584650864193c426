// The statements of triggers, views, materialized views, procedures, functions, packages, types,
// roles and grants, and check constraints, step by step; the values of short properties that would
// change what a statement does are refused with an error naming the object.

#include "tests/sqlgen_oracle/OracleFixture.h"

#include "core/QuilException.h"
#include "physical/PERDictionaryIntf.h"
#include "physical/PERMembers.h"
#include "physical/PERProcedureIntf.h"
#include "physical/PERViewIntf.h"
#include "tests/physical/ViewFixture.h"

#include <functional>

using namespace oratest;

namespace {

QString StepText(TPERCodeGeneratorOR* generator, const char* step, std::initializer_list<QuilAOVariant> args)
{
    TQuilAOVariantList params;
    int i = 0;
    for (const auto& arg : args)
        params[i++] = arg;
    return generator->Step(step, params);
}

QuilAOVariant Arg(const com::Ptr<IQuilBase>& object)
{
    return permembers::DispatchOf(object);
}

QuilAOVariant Num(std::int32_t value)
{
    return QuilAOIntegerValue(value);
}

// The error text of the step, empty when it runs.
QString ErrorOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const EQuilException& e) {
        return e.ErrorText;
    }
    return QString();
}

com::Ptr<IQuilBase> Trigger(OracleModel& m, IQuilBase* owner, bool view, const QString& name)
{
    const auto trigger = owner->CreateNewObject(view ? PERObjectType::TriggerView : PERObjectType::TriggerEntity, name);
    com::Query<IPERTrigger>(trigger)->SetSQL(QStringLiteral("BEGIN NULL; END;"));
    return trigger;
}

TEST_F(OracleTest, TriggerStatementsOfEachVersion)
{
    const struct {
        const char* Version;
        bool View;
        const char* Fire;
        bool EachRow;
        bool Enabled;
        const char* Follows;
        const char* Ordering;
        std::int32_t Flag;
        const char* Expected;
    } cases[] = {
        // Only UPDATE with columns, OR REPLACE: the timing, a blank, UPDATE OF and the columns.
        {"OR9", false, "AFTER", true, true, "", "", 1,
         "CREATE OR REPLACE TRIGGER \"T\"\r\n  AFTER UPDATE OF A, B\r\n  ON \"TAB\"\r\n FOR EACH ROW\r\n  BEGIN NULL; END;"},
        // Oracle 11: COMPOUND becomes FOR, then FOLLOWS and DISABLE after the row line.
        {"OR11", false, "COMPOUND", true, false, "OTHER", "PRECEDES", 0,
         "CREATE TRIGGER \"T\"\r\n  FOR UPDATE OF A, B\r\n  ON \"TAB\"\r\n FOR EACH ROW\r\n FOLLOWS OTHER\r\n DISABLE\r\n"
         "  BEGIN NULL; END;"},
        // 11g Release 2: PRECEDES.
        {"OR11R2", false, "BEFORE", false, true, "OTHER", "PRECEDES", 0,
         "CREATE TRIGGER \"T\"\r\n  BEFORE UPDATE OF A, B\r\n  ON \"TAB\"\r\n PRECEDES OTHER\r\n  BEGIN NULL; END;"},
        // A view trigger before 11g Release 2 is INSTEAD OF without update columns or row line.
        {"OR10", true, "BEFORE", true, true, "", "", 0,
         "CREATE TRIGGER \"T\"\r\n  INSTEAD OF UPDATE\r\n  ON \"V\"\r\n  BEGIN NULL; END;"},
        // 11g Release 2: BEFORE with its row line; INSTEAD_OF without one.
        {"OR11R2", true, "BEFORE", true, true, "", "", 0,
         "CREATE TRIGGER \"T\"\r\n  BEFORE UPDATE OF A, B\r\n  ON \"V\"\r\n FOR EACH ROW\r\n  BEGIN NULL; END;"},
        {"OR11R2", true, "INSTEAD_OF", true, true, "", "", 0,
         "CREATE TRIGGER \"T\"\r\n  INSTEAD OF UPDATE OF A, B\r\n  ON \"V\"\r\n  BEGIN NULL; END;"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Expected);
        OracleModel m(QString::fromLatin1(row.Version));
        const auto table = m.Table(QStringLiteral("TAB"), {"A", "B"});
        com::Ptr<IQuilBase> owner = table;
        if (row.View) owner = com::Query<IQuilBase>(phystest::NewView(m.Model(), QStringLiteral("V")));
        const auto trigger = Trigger(m, owner.get(), row.View, QStringLiteral("T"));
        Set(trigger.get(), "Fire", QString::fromLatin1(row.Fire));
        SetFlag(trigger.get(), "EventUpdate", true);
        Set(trigger.get(), "EventUpdateColumns", QStringLiteral("A, B"));
        SetFlag(trigger.get(), "EachRow", row.EachRow);
        if (QString::fromLatin1(row.Version).startsWith(QLatin1String("OR11"))) {
            SetFlag(trigger.get(), "IsEnable", row.Enabled);
            Set(trigger.get(), "Follows", QString::fromLatin1(row.Follows));
        }
        if (QString::fromLatin1(row.Version) == QLatin1String("OR11R2"))
            Set(trigger.get(), "TriggerOrderingType", QString::fromLatin1(row.Ordering));
        const QString text = StepText(m.Generator(), row.View ? "CreateTriggerView" : "CreateTrigger",
                                      {Arg(trigger), Num(row.Flag)});
        EXPECT_EQ(text.toStdString(), row.Expected);
    }
}

TEST_F(OracleTest, ShortPropertiesThatWouldChangeTheStatementAreRefused)
{
    OracleModel m(QStringLiteral("OR12"));
    const auto table = m.Table(QStringLiteral("TAB"), {"A"});
    const auto trigger = Trigger(m, table.get(), false, QStringLiteral("T_BAD"));
    const auto view = com::Query<IQuilBase>(phystest::NewView(m.Model(), QStringLiteral("V_BAD")));
    auto* g = m.Generator();
    const struct {
        IQuilBase* Object;
        const char* Property;
        const char* Value;
        const char* Step;
    } cases[] = {
        {trigger.get(), "Fire", "BEFORE INSERT ON X BEGIN NULL; END; --", "CreateTrigger"},
        {trigger.get(), "Follows", "OTHER\r\n DISABLE", "CreateTrigger"},
        {trigger.get(), "Follows", "OTHER; DROP TABLE X", "CreateTrigger"},
        {trigger.get(), "Referencing_new", "N) DROP", "CreateTrigger"},
        {trigger.get(), "EventUpdateColumns", "A OR DELETE", "CreateTrigger"},
        {view.get(), "Aliases", "A) AS SELECT * FROM SECRET --", "CreateView"},
        {view.get(), "HintComment", "/*+ X */ * FROM SECRET; /*", "CreateView"},
        {view.get(), "HintComment", "FIRST_ROWS", "CreateView"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Value);
        SetFlag(trigger.get(), "EventUpdate", true);
        Set(row.Object, row.Property, QString::fromLatin1(row.Value));
        const QString error = ErrorOf([&] { StepText(g, row.Step, {Arg(com::Ptr<IQuilBase>(row.Object)), Num(0)}); });
        EXPECT_TRUE(error.contains(QString::fromLatin1(row.Property))) << error.toStdString();
        EXPECT_TRUE(error.contains(row.Object->GetName())) << error.toStdString();
        Set(row.Object, row.Property, QString());
    }
    // A hint of its own form passes; it goes before DISTINCT (the view's SELECT is built from its
    // columns and clauses).
    Set(view.get(), "HintComment", QStringLiteral("/*+ FIRST_ROWS */"));
    const auto perView = com::Query<IPERView>(view);
    perView->SetDistinct(true);
    const auto from = phystest::SelectFrom(m.Model(), view.get(), table.get());
    phystest::AddViewColumn(perView.get(), from.get(), m.Column(table.get(), QStringLiteral("A")).get());
    phystest::AddViewColumn(perView.get(), nullptr, nullptr, QStringLiteral("N"), QStringLiteral("1"));
    EXPECT_EQ(StepText(g, "CreateView", {Arg(view), Num(0)}).toStdString(),
              "CREATE VIEW \"V_BAD\" AS\r\nSELECT /*+ FIRST_ROWS */ DISTINCT \"A\", 1 AS \"N\"\r\nFROM "
              "\"TAB\"\r\n/");
    // A clause of the built SELECT with a line that holds the terminator alone is refused.
    perView->SetWhereText(QStringLiteral("1 = 1\r\n/\r\nDROP TABLE X"));
    const QString whereError = ErrorOf([&] { StepText(g, "CreateView", {Arg(view), Num(0)}); });
    EXPECT_TRUE(whereError.contains(QStringLiteral("V_BAD"))) << whereError.toStdString();
    perView->SetWhereText(QString());

    // A body whose line holds the terminator alone would end its statement early.
    com::Query<IPERTrigger>(trigger)->SetSQL(QStringLiteral("BEGIN NULL; END;\r\n/\r\nDROP TABLE X"));
    const QString error = ErrorOf([&] { StepText(g, "CreateTrigger", {Arg(trigger), Num(0)}); });
    EXPECT_TRUE(error.contains(QStringLiteral("T_BAD"))) << error.toStdString();
    // A name with a line break is refused for the new kinds too.
    view->SetName(QStringLiteral("V\r\n/"));
    EXPECT_FALSE(ErrorOf([&] { StepText(g, "CreateView", {Arg(view), Num(0)}); }).isEmpty());
}

TEST_F(OracleTest, ViewQueriesRestrictionsAndMaterializedViews)
{
    OracleModel m(QStringLiteral("OR10"));
    auto* g = m.Generator();
    const auto view = phystest::NewView(m.Model(), QStringLiteral("V"));
    const auto base = com::Query<IQuilBase>(view);
    view->SetSelectInViewsAsText(true);
    const struct {
        const char* Sql;
        const char* Restriction;
        const char* Constraint;
        const char* Expected;
    } views[] = {
        {"  As SELECT 1 FROM DUAL", "", "", "CREATE VIEW \"V\"   As SELECT 1 FROM DUAL\r\n/"},
        {"SELECT 1 FROM DUAL", "CO", "", "CREATE VIEW \"V\" AS\r\n  SELECT 1 FROM DUAL\r\n  WITH CHECK OPTION\r\n/"},
        {"SELECT 1 FROM DUAL", "CO", "C'K", "CREATE VIEW \"V\" AS\r\n  SELECT 1 FROM DUAL\r\n  WITH CHECK OPTION CONSTRAINT \"C'K\"\r\n/"},
        // Before 11g Release 2 the constraint goes with the check option only.
        {"SELECT 1 FROM DUAL", "RO", "C", "CREATE VIEW \"V\" AS\r\n  SELECT 1 FROM DUAL\r\n  WITH READ ONLY\r\n/"},
    };
    for (const auto& row : views) {
        view->SetSQL(QString::fromLatin1(row.Sql));
        SetFlag(base.get(), "IsRestriction", row.Restriction[0] != 0);
        Set(base.get(), "Restriction", QString::fromLatin1(row.Restriction));
        Set(base.get(), "Constraint", QString::fromLatin1(row.Constraint));
        EXPECT_EQ(StepText(g, "CreateView", {Arg(base), Num(0)}).toStdString(), row.Expected);
    }

    const auto mview = m.Model()->CreateNewObject(PERObjectType::MaterializedView, QStringLiteral("MV"));
    com::Query<IPERMaterializedView>(mview)->SetSQL(QStringLiteral("AS SELECT 1 X FROM DUAL"));
    const auto tablespace = m.Custom(51001, QStringLiteral("TS"));
    m.Select(dynamic_cast<TQuilAO*>(mview->AsObject())->GetScriptClassName(), QStringLiteral("PhysicalProp"), QString());
    SetObject(mview.get(), "Tablespace", tablespace.get());
    // Prebuilt: no physical properties.
    Set(mview.get(), "PrebuiltTablePrecision", QStringLiteral("PT_WITH"));
    EXPECT_EQ(StepText(g, "CreateMaterializedView", {Arg(mview)}).toStdString(),
              "CREATE MATERIALIZED VIEW \"MV\"\r\nON PREBUILT TABLE WITH REDUCED PRECISION\r\nAS SELECT 1 X FROM DUAL\r\n/");
    Set(mview.get(), "PrebuiltTablePrecision", QString());
    Set(mview.get(), "RefreshType", QStringLiteral("FAST"));
    Set(mview.get(), "RefreshModeOn", QStringLiteral("COMMIT"));
    EXPECT_EQ(StepText(g, "CreateMaterializedView", {Arg(mview)}).toStdString(),
              "CREATE MATERIALIZED VIEW \"MV\"\r\nTABLESPACE \"TS\"\r\nREFRESH\r\n  FAST\r\n  ON COMMIT\r\n"
              "AS SELECT 1 X FROM DUAL\r\n/");
    // The trusted-constraints line alone opens no refresh clause.
    Set(mview.get(), "RefreshType", QString());
    Set(mview.get(), "RefreshModeOn", QString());
    SetFlag(mview.get(), "RefreshUsingTrustedConstraints", true);
    EXPECT_FALSE(StepText(g, "CreateMaterializedView", {Arg(mview)}).contains(QLatin1String("REFRESH")));
}

TEST_F(OracleTest, ProceduresFunctionsAndPackages)
{
    OracleModel m(QStringLiteral("OR12"));
    auto* g = m.Generator();
    const auto function = m.Model()->CreateNewObject(PERObjectType::Function, QStringLiteral("F"));
    com::Query<IPERFunction>(function)->SetSQL(QStringLiteral("AS BEGIN RETURN 1; END;"));
    // No return type: a comment line and a warning instead of a bare RETURN.
    const QString missing = StepText(g, "CreateFunction", {Arg(function), Num(1)});
    EXPECT_EQ(missing.toStdString(), "-- Function \"F\" has no return type and is not generated.");
    Set(function.get(), "ArgumentReturnList", QStringLiteral("NUMBER"));
    SetFlag(function.get(), "Noneditionable", true);
    EXPECT_EQ(StepText(g, "CreateFunction", {Arg(function), Num(1)}).toStdString(),
              "CREATE OR REPLACE NONEDITIONABLE FUNCTION \"F\"\r\nRETURN NUMBER\r\nAS BEGIN RETURN 1; END;\r\n/");
    // Wrapped: the comment line alone, without terminator.
    const auto procedure = m.Model()->CreateNewObject(PERObjectType::Procedure, QStringLiteral("P"));
    SetFlag(procedure.get(), "Wrapped", true);
    EXPECT_EQ(StepText(g, "CreateProcedure", {Arg(procedure), Num(0)}).toStdString(),
              "-- Definition of Procedure \"P\" is wrapped!");

    const auto package = m.Custom(52000, QStringLiteral("PKG"));
    Set(package.get(), "BodyDefinition", QStringLiteral("AS END;"));
    const struct {
        const char* Specification;
        bool WrappedBody;
        std::int32_t Parts;
        const char* Expected;
    } packages[] = {
        // No specification: the body alone, without a leading line break.
        {"", false, 0, "CREATE PACKAGE BODY \"PKG\"\r\nAS END;\r\n/"},
        {"AS END;", true, 0, "CREATE PACKAGE \"PKG\"\r\nAS END;\r\n/\r\n-- Body definition of Package \"PKG\" is wrapped!"},
        {"AS END;", false, 2, "CREATE PACKAGE \"PKG\"\r\nAS END;\r\n/"},
        {"AS END;", false, 1, "CREATE PACKAGE BODY \"PKG\"\r\nAS END;\r\n/"},
    };
    for (const auto& row : packages) {
        Set(package.get(), "Specification", QString::fromLatin1(row.Specification));
        SetFlag(package.get(), "WrappedBody", row.WrappedBody);
        EXPECT_EQ(StepText(g, "CreatePackage", {Arg(package), Num(0), Num(row.Parts)}).toStdString(), row.Expected);
    }
}

TEST_F(OracleTest, UserDataTypesAndTheForceMode)
{
    for (const char* version : {"OR10", "OR11R2"}) {
        SCOPED_TRACE(version);
        OracleModel m(QString::fromLatin1(version));
        const auto type = m.Model()->CreateNewObject(PERObjectType::UserDataType, QStringLiteral("T"));
        Set(type.get(), "TType", QStringLiteral("OT"));
        Set(type.get(), "ObjectTypeSpecification", QStringLiteral("AS OBJECT (X NUMBER);"));
        Set(type.get(), "ObjectTypeBodyDefinition", QStringLiteral("AS END;"));
        const auto varray = m.Model()->CreateNewObject(PERObjectType::UserDataType, QStringLiteral("VA"));
        Set(varray.get(), "TType", QStringLiteral("VT"));
        SetFlag(varray.get(), "Wrapped", true);
        const QString typeClass = dynamic_cast<TQuilAO*>(type->AsObject())->GetScriptClassName();
        for (const char* entry : {"ObjectTypeSpecification", "ObjectTypeBodyDefinition", "VarrayDefinition"})
            m.Select(typeClass, QString::fromLatin1(entry), QString());
        const bool force = QLatin1String(version) == QLatin1String("OR11R2");
        m.Select(m.ModelClass(), QStringLiteral("UserDataTypes"),
                 force ? QStringLiteral("Create or Replace ... Force") : QStringLiteral("Create or Replace"));
        const QString text = StepText(m.Generator(), "CodeUserDataType", {Arg(type), Num(2)});
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nCREATE OR REPLACE TYPE \"T\"") +
                                  (force ? QStringLiteral(" FORCE") : QString()) +
                                  QStringLiteral("\r\nAS OBJECT (X NUMBER);\r\n/\r\n"
                                                 "CREATE OR REPLACE TYPE BODY \"T\"\r\nAS END;\r\n/")))
            << text.toStdString();
        // A wrapped VARRAY: its comment line alone.
        EXPECT_EQ(StepText(m.Generator(), "CodeUserDataType", {Arg(varray), Num(0)}).toStdString(),
                  "\r\n-- Definition of Type \"VA\" is wrapped!");
        // The Force choice is offered for types from 11g Release 2 on, and for them only.
        m.Generator()->InitSelectedOTPDefinitions(nullptr);
        EXPECT_EQ(m.Generator()->SelectableChoices(2001, 2008).contains(QLatin1String("Force")), force);
        EXPECT_FALSE(m.Generator()->SelectableChoices(2001, 2005).contains(QLatin1String("Force")));
        EXPECT_EQ(m.Generator()->SelectableChoices(2001, 2035), QStringLiteral("Create\r\nDrop\r\nDrop and Create"));
    }
}

TEST_F(OracleTest, GrantsFollowTheSelectionOfTheirObjects)
{
    OracleModel m(QStringLiteral("OR12"));
    BuildRichModel(m);
    m.SelectAll(QStringLiteral("Create"));
    auto* g = m.Generator();
    const auto model = com::Query<IQuilBase>(m.Model());
    // Everything selected: the grants on the table, its column and the function.
    QString all = StepText(g, "CreatePermission", {Arg(model), Num(0)});
    EXPECT_EQ(all.count(QStringLiteral("\r\nGRANT ")), 4) << all.toStdString();
    // The functions' list set to Drop: no grant on the function with 0, still with 2.
    m.Select(m.ModelClass(), QStringLiteral("Functions"), QStringLiteral("Drop"));
    EXPECT_FALSE(StepText(g, "CreatePermission", {Arg(model), Num(0)}).contains(QLatin1String("EXECUTE")));
    EXPECT_TRUE(StepText(g, "CreatePermission", {Arg(model), Num(2)}).contains(QLatin1String("EXECUTE")));
    // A table left out of the run takes the grants on it and on its columns along, with 1.
    const auto customer = com::Query<IQuilBase>(m.Model()->GetEntities()->FindByName(QStringLiteral("CUSTOMER")));
    dynamic_cast<TQuilAO*>(customer->AsObject())->SetBooleanByName(QStringLiteral("GenerateCode"), false);
    const QString some = StepText(g, "CreatePermission", {Arg(model), Num(1)});
    EXPECT_EQ(some.toStdString(), "\r\nGRANT EXECUTE ON \"F_CUSTOMER_TOTAL\" TO \"U_ANN\" WITH GRANT OPTION\r\n/");
    // A role and its member.
    EXPECT_EQ(StepText(g, "CreateRoles", {}).toStdString(), "\r\nCREATE ROLE \"R_CLERK\"\r\n/");
    EXPECT_EQ(StepText(g, "CreateGrantMembership", {}).toStdString(), "\r\nGRANT \"R_CLERK\" TO \"U_ANN\"\r\n/");
}

TEST_F(OracleTest, CheckClausesOfColumnsTablesAndDomains)
{
    OracleModel m(QStringLiteral("OR9"));
    const auto table = m.Table(QStringLiteral("TAB"), {"QTY"});
    m.Type(m.Column(table.get(), QStringLiteral("QTY")).get(), QStringLiteral("Integer"));
    const auto check = table->CreateNewObject(PERObjectType::CheckConstraintEntity, QStringLiteral("CK_T"));
    com::Query<IPERCheckConstraint>(check)->SetSQL(QStringLiteral("\"QTY\" < 10"));
    SetFlag(check.get(), "Disable", true);
    const auto column = m.Column(table.get(), QStringLiteral("QTY"));
    const auto unnamed = column->CreateNewObject(PERObjectType::CheckConstraintAttribute, QString());
    unnamed->SetName(QString());
    com::Query<IPERCheckConstraint>(unnamed)->SetSQL(QStringLiteral("\"QTY\" > 0"));
    const auto empty = column->CreateNewObject(PERObjectType::CheckConstraintAttribute, QStringLiteral("CK_EMPTY"));
    auto* g = m.Generator();
    EXPECT_EQ(StepText(g, "GenerateCheckConstraints", {Arg(column)}).toStdString(),
              "\r\n        CHECK (\"QTY\" > 0)");
    EXPECT_EQ(StepText(g, "CreateTable", {Arg(table), QuilAOWideStringValue(QString())}).toStdString(),
              "CREATE TABLE \"TAB\" (\r\n  \"QTY\" Integer\r\n        CHECK (\"QTY\" > 0),\r\n"
              "  CONSTRAINT \"CK_T\" CHECK (\"QTY\" < 10) DISABLE VALIDATE\r\n)\r\n/");
    // Under another name the table keeps no check.
    EXPECT_FALSE(StepText(g, "CreateTable", {Arg(table), QuilAOWideStringValue(QStringLiteral("COPY"))})
                     .contains(QLatin1String("CHECK")));
}

} // namespace

namespace {

TEST_F(OracleTest, TriggerSectionsFollowTheTriggerPositions)
{
    OracleModel m(QStringLiteral("OR9"));
    const auto table = m.Table(QStringLiteral("TAB"), {"A"});
    const auto tableTrigger = Trigger(m, table.get(), false, QStringLiteral("T_TAB"));
    Set(tableTrigger.get(), "Fire", QStringLiteral("AFTER"));
    const auto sqlOnly = Trigger(m, table.get(), false, QStringLiteral("T_SQL"));
    com::Query<IPERTrigger>(sqlOnly)->SetGenerateSQLOnly(true);
    com::Query<IPERTrigger>(sqlOnly)->SetSQL(QStringLiteral("CREATE TRIGGER T_SQL AFTER DELETE ON TAB BEGIN NULL; END;"));
    for (const char* name : {"V1", "V2"}) {
        const auto view = com::Query<IQuilBase>(phystest::NewView(m.Model(), QString::fromLatin1(name)));
        Trigger(m, view.get(), true, QStringLiteral("T_") + QString::fromLatin1(name));
    }
    m.SelectAll(QStringLiteral("Create"));
    auto* g = m.Generator();
    // After the sections: table triggers in model order, view triggers from the last view.
    g->GetOrderSettings()->AddItem(2016, QStringLiteral("Triggers"), 1);
    g->GetOrderSettings()->AddItem(2032, QStringLiteral("View Triggers"), 1);
    const QString after = StepText(g, "CreateTriggers", {});
    EXPECT_EQ(after.toStdString(),
              "\r\n-- Create triggers for tables section -------------------------------------------------\r\n"
              "\r\nCREATE TRIGGER \"T_TAB\"\r\n  AFTER\r\n  ON \"TAB\"\r\n  BEGIN NULL; END;\r\n/"
              "\r\nCREATE TRIGGER T_SQL AFTER DELETE ON TAB BEGIN NULL; END;\r\n/\r\n"
              "\r\n-- Create triggers for views section -------------------------------------------------\r\n"
              "\r\nCREATE TRIGGER \"T_V2\"\r\n  INSTEAD OF\r\n  ON \"V2\"\r\n  BEGIN NULL; END;\r\n/"
              "\r\nCREATE TRIGGER \"T_V1\"\r\n  INSTEAD OF\r\n  ON \"V1\"\r\n  BEGIN NULL; END;\r\n/\r\n");
    // With both positions after each statement the sections are empty, the tables and views write them.
    g->GetOrderSettings()->AddItem(2016, QStringLiteral("Triggers"), 0);
    g->GetOrderSettings()->AddItem(2032, QStringLiteral("View Triggers"), 0);
    EXPECT_TRUE(StepText(g, "CreateTriggers", {}).isEmpty());
    const QString script = m.Generate();
    EXPECT_EQ(script.count(QStringLiteral("CREATE TRIGGER \"T_V1\"")), 1);
    EXPECT_TRUE(script.contains(QStringLiteral("-- Create triggers for table \"TAB\"\r\n\r\nCREATE TRIGGER \"T_TAB\"")))
        << script.toStdString();
    // A table whose triggers are all left out still gets the comment line.
    for (const auto& trigger : {tableTrigger, sqlOnly})
        dynamic_cast<TQuilAO*>(trigger->AsObject())->SetBooleanByName(QStringLiteral("GenerateCode"), false);
    EXPECT_EQ(g->CreateTableTriggers(table.get()).toStdString(), "\r\n\r\n-- Create triggers for table \"TAB\"");
}

} // namespace
