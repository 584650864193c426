// The physical model's self-test suite ("PER DUnit"): clean models (tables with keys, indexes and
// relationships, views through views, users, groups and grants, a diagram showing them), also after
// reloading, log nothing but the start and the end; each breakage of a table of them logs its message.

#include "ViewFixture.h"

#include "core/QuilLog.h"
#include "model/QuilTestCase.h"
#include "model/common/NoteLine.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "model/workspace/WorkSpaceTypes.h"
#include "physical/CodeGenerator.h"
#include "physical/PERDictionaryIntf.h"
#include "physical/PERGrant.h"
#include "physical/PERUserIntf.h"
#include "platform/com/Guid.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include <algorithm>
#include <functional>

using namespace phystest;

namespace {

struct TFixture {
    com::Ptr<TPERModel> Model;
    com::Ptr<IPEREntity> Orders;
    com::Ptr<IPEREntity> Lines;
    com::Ptr<IPERRelation> Relation;
    com::Ptr<IPERView> View;
    com::Ptr<IPERRelationView> ViewRelation;
    com::Ptr<IPERViewAttribute> IdColumn;
    com::Ptr<IQuilBase> Order;
    com::Ptr<IInstanceUserGroupRelation> Grant;
    TCodeGenerator* Generator = nullptr;
    // An AutoFill diagram made first, so it shows every table, view and relationship.
    com::Ptr<IWorkSpace> Diagram;
    com::Ptr<IWorkSpaceShape> NoteShape;
    com::Ptr<IQuilBase> NoteLine;

    com::Ptr<IWorkSpaceShape> ShapeOf(IUnknown* object) const
    {
        return Diagram->FindShapeByParentBaseId(com::Query<IQuilBase>(object)->GetId());
    }
    com::Ptr<IWorkSpaceLine> RelationLine() const
    {
        return Diagram->FindLineByParentBaseId(com::Query<IQuilBase>(Relation)->GetId());
    }
};

class SelfTest : public PhysicalTest {
protected:
    TFixture CleanModel()
    {
        TFixture f;
        f.Model = NewModel();
        f.Diagram = com::Query<IWorkSpace>(f.Model->AddWorkSpace(QStringLiteral("Main")));
        f.Orders = NewTable(f.Model.get(), QStringLiteral("Orders"),
                            {QStringLiteral("ID"), QStringLiteral("Total")});
        f.Lines = NewTable(f.Model.get(), QStringLiteral("Lines"), {QStringLiteral("N")});
        AddKeyColumns(PrimaryKeyOf(f.Orders.get()).get(), {QStringLiteral("ID")});
        com::Query<IPERKeyConstraint>(f.Orders->GetPK())->SetInVisible(false);
        f.Relation = Relate(f.Model.get(), f.Orders.get(), f.Lines.get(), false);
        const auto index = f.Orders->CreateNewObject(PERObjectType::Index, QStringLiteral("IX"));
        const auto item = index->CreateNewObject(PERObjectType::IndexItem, QString());
        com::Query<IPERKeyRelationItem>(item)->SetAttribute(
            Column(f.Orders.get(), QStringLiteral("Total")).get());
        Column(f.Orders.get(), QStringLiteral("Total"))->LinkObject(item.get(), QByteArray(), 0);
        f.View = NewView(f.Model.get(), QStringLiteral("V"));
        f.ViewRelation = SelectFrom(f.Model.get(), f.View.get(), f.Orders.get());
        f.IdColumn = AddViewColumn(f.View.get(), f.ViewRelation.get(),
                                   Column(f.Orders.get(), QStringLiteral("ID")).get());
        AddViewColumn(f.View.get(), f.ViewRelation.get(),
                      Column(f.Orders.get(), QStringLiteral("Total")).get(), QStringLiteral("Sum"));
        f.Order = AddClauseItem(f.View.get(), f.IdColumn.get(), PERObjectType::ViewAttributeOrderBy);
        AddClauseItem(f.View.get(), f.IdColumn.get(), PERObjectType::ViewAttributeGroup);
        const auto outer = NewView(f.Model.get(), QStringLiteral("Outer"));
        AddViewColumn(outer.get(), SelectFrom(f.Model.get(), outer.get(), f.View.get()).get(),
                      f.IdColumn.get());
        const auto staff =
            AsBase(f.Model.get())->CreateNewObject(PERObjectType::UserGroup, QStringLiteral("Staff"));
        const auto ann = AsBase(f.Model.get())->CreateNewObject(PERObjectType::User, QStringLiteral("Ann"));
        staff->LinkObject(ann.get(), QByteArray(), 1);
        ann->LinkObject(staff.get(), QByteArray(), 0);
        const auto catalogue = com::Query<IUserRightDefSupport>(Definition());
        f.Grant = com::Query<IInstanceUserGroupRelation>(AddUserRight(
            AsBase(f.Model.get()), f.Orders.get(), ann.get(),
            com::Query<IQuilBase>(
                catalogue->GetUserRightObjectPrivileges()->FindByName(QStringLiteral("SELECT")))
                .get(),
            com::Query<IQuilBase>(catalogue->GetUserRightOperations()->FindByName(QStringLiteral("Grant")))
                .get(),
            staff.get()));
        AsBase(f.Model.get())->CreateNewObject(PERObjectType::Procedure, QStringLiteral("P"));
        f.Orders->CreateNewObject(PERObjectType::TriggerEntity, QStringLiteral("T"));
        // A code generator that selects the table.
        const auto generator =
            AsBase(f.Model.get())->CreateNewObject(PERObjectType::CodeGenerator, QStringLiteral("G"));
        f.Generator = dynamic_cast<TCodeGenerator*>(generator->AsObject());
        if (f.Generator) f.Generator->GetSelectedObjects()->Add(com::Query<IQuilBase>(f.Orders).get());
        const auto note =
            AsBase(f.Model.get())->CreateNewObject(ModelObjectType::Note, QStringLiteral("Memo"));
        f.NoteShape = f.Diagram->NewWorkSpaceShape(WorkSpaceObjectType::ShapeNote, note.get());
        // A note line is drawn on a diagram (a note line shown nowhere is reported by the model's own
        // tests).
        f.NoteLine = f.Model->CreateLinkObjectNotify(note.get(), com::Query<IQuilBase>(f.Orders).get(),
                                                     nullptr, kNoteLineObjectType);
        f.Diagram->NewWorkSpaceLine(f.NoteLine.get(), WorkSpaceObjectType::LineNote, f.NoteShape.get(),
                                    f.ShapeOf(f.Orders.get()).get());
        // The relationship's line from the right edge of Orders to the left edge of Lines.
        const auto place = [&](IUnknown* object, std::int32_t left) {
            const auto shape = f.ShapeOf(object);
            shape->SetShapeLeft(left);
            shape->SetShapeTop(50);
            shape->SetWidth(80);
            shape->SetHeight(40);
        };
        place(f.Orders.get(), 100);
        place(f.Lines.get(), 300);
        f.RelationLine()->AddPoint(QPoint(180, 70));
        f.RelationLine()->AddPoint(QPoint(300, 70));
        return f;
    }

    // The failed checks the run logged, each as "<class>.<test>: <message>"; start and end apart.
    QStringList Run(IQuilBase* model)
    {
        const int before = GlobalLog->GetCount();
        const auto suite =
            com::Query<IQuilTestSuite>(com::Query<ITestSuiteSupport>(model)->CreateTestSuite());
        EXPECT_TRUE(suite);
        if (suite) suite->Run();
        QStringList failures;
        for (int i = before; i < GlobalLog->GetCount(); ++i) {
            const QString shortText = GlobalLog->GetShortText(i);
            if (shortText == QLatin1String("Test Start") || shortText == QLatin1String("Test End")) continue;
            failures << shortText + QStringLiteral(": ") + GlobalLog->GetLongText(i);
        }
        return failures;
    }
};

TEST_F(SelfTest, CleanModelsLogNothingAlsoAfterReloading)
{
    const auto f = CleanModel();
    // The diagram shows both tables, both views, the note, the relationship and the view links.
    EXPECT_EQ(f.Diagram->GetShapeCount(), 5);
    ASSERT_TRUE(f.RelationLine());
    EXPECT_EQ(Run(AsBase(f.Model.get())).join(QLatin1Char('\n')).toStdString(), "");
    const QString path = testsupport::TempPath(QStringLiteral("models/clean.zxp"));
    ASSERT_TRUE(SaveModelXmlFile(com::Query<IQuilBaseSerializable>(AsBase(f.Model.get())).get(), path));
    const auto loaded = AsPERModel(LoadModelXmlFile(nullptr, path).get());
    ASSERT_TRUE(loaded);
    Keep(AsBase(loaded.get()));
    EXPECT_EQ(Run(AsBase(loaded.get())).join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(SelfTest, TheShippedFixtureModelLogsNothing)
{
    const auto loaded = AsPERModel(
        LoadModelXmlFile(nullptr, testsupport::FixturePath(QStringLiteral("physical/verification.zxp")))
            .get());
    ASSERT_TRUE(loaded);
    Keep(AsBase(loaded.get()));
    EXPECT_EQ(Run(AsBase(loaded.get())).join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(SelfTest, EachBreakageLogsItsMessage)
{
    struct Case {
        const char* Name;
        std::function<void(TFixture&)> Break;
        const char* Expected;
    };
    const auto column = [](TFixture& f, const char* name) {
        return Column(f.Orders.get(), QLatin1String(name));
    };
    const Case cases[] = {
        {"no primary key", [](TFixture& f) { f.Lines->SetPK(nullptr); },
         "Failed test TPEREntityTest.TestPrimaryKeyExists: Entity Lines has no primary key"},
        {"parameter where the type has none",
         [&](TFixture& f) { column(f, "ID")->SetDataTypeParam2(QStringLiteral("7")); },
         "Failed test TPERAttributeTest.TestParametersDataTypes: Attribute ID in entity Orders, param2 is "
         "not empty "
         "although it should be. It contains 7"},
        {"no type", [&](TFixture& f) { column(f, "Total")->SetDataType(nullptr); },
         "Failed test TPERAttributeTest.TestAssignmentTypes: Attribute \"Orders.Total\" has not been "
         "assigned any type "
         "(data type, domain...)"},
        {"unique without its key", [&](TFixture& f) { column(f, "Total")->SetUnique(true); },
         "Failed test TPERAttributeTest.TestSingleUniqueConstraint: Attribute \"Total\" in entity \"Orders\" "
         "is Unique "
         "but property UniqueConstraint is nil."},
        {"foreign-key column not migrated",
         [](TFixture& f) { Column(f.Lines.get(), QStringLiteral("ID"))->SetMigrated(false); },
         "Failed test TPERAttributeTest.TestMigratedAndKeepForeignKey: Property \"KeepForeignKey\"  and "
         "property "
         "\"Migrated\" have not been set for attribute \"Lines.ID\"."},
        {"dictionary type not listing its column",
         [&](TFixture& f) {
             const auto type =
                 AsBase(f.Model.get())->CreateNewObject(PERObjectType::DictType, QStringLiteral("DT"));
             column(f, "Total")->SetDictType(type.get());
         },
         "Failed test TPERAttributeTest.TestPairingDictTypes: Attribute \"Total\", DictType \"DT\", in "
         "DictType, "
         "there is no reference to attribute"},
        {"domain not listing its column",
         [&](TFixture& f) {
             column(f, "Total")
                 ->SetDomain(AsBase(f.Model.get())
                                 ->CreateNewObject(PERObjectType::Domain, QStringLiteral("D"))
                                 .get());
         },
         "Failed test TPERAttributeTest.TestPairingDomain: "},
        {"foreign-key column of another type",
         [&](TFixture& f) {
             const auto type = [&](const char* name) {
                 return com::Query<IPERDataType>(
                     Definition()->GetDataTypes()->FindByName(QLatin1String(name)));
             };
             column(f, "ID")->SetDataType(type("integer").get());
             Column(f.Lines.get(), QStringLiteral("ID"))->SetDataType(type("varchar(%P1)").get());
         },
         "Failed test TPERAttributeTest.TestChildAttributesConsistentDataType: Child Attribute \"ID\" of "
         "Entity "
         "\"Lines\" has a different data type from Parent Attribute \"ID\" of Entity \"Orders\"."},
        {"foreign-key column with other parameters",
         [&](TFixture& f) {
             Column(f.Lines.get(), QStringLiteral("ID"))->SetDataTypeParam1(QStringLiteral("9"));
         },
         "Failed test TPERAttributeTest.TestChildAttributesConsistentDataType: Child Attribute \"ID\" of "
         "Entity "
         "\"Lines\" has different data type parameters from Parent Attribute \"ID\" of Entity \"Orders\"."},
        {"referential integrity out of range",
         [](TFixture& f) { f.Relation->SetRefIntegrityParentDelete(5); },
         "Failed test TRelationshipTest.TestRangeRegIntegrity: Relationship, \"Relationship1\", referencial "
         "integrity "
         "parent delete is out of range"},
        {"invisible key with items",
         [](TFixture& f) { com::Query<IPERKeyConstraint>(f.Orders->GetPK())->SetInVisible(true); },
         "Failed test TPERKeyConstraintTest.TestVisibleKey: Invisible Key \"Orders.Key1\" has items."},
        {"view relationship without the column",
         [](TFixture& f) { RemoveAll(f.ViewRelation->GetViewAttributes().get(), f.IdColumn.get()); },
         "Failed test TPERViewAttributeTest.TestPairingViewRelations: Backlink is missing between View "
         "Relation "
         "\"View Relationship1\" and View Attribute \"V.ID\"."},
        {"source without the column",
         [&](TFixture& f) { RemoveAll(column(f, "ID")->GetViewAttributes().get(), f.IdColumn.get()); },
         "Failed test TPERViewAttributeTest.TestPairingAttributeSources: Backlink is missing between View "
         "Attribute "
         "Source \"ID\" and View Attribute \"V.ID\"."},
        {"ORDER BY item without its column",
         [](TFixture& f) { com::Query<IPERViewAttributeWrapper>(f.Order)->SetAttribute(nullptr); },
         "Failed test TPERViewAttributeOrder.TestPairingViewAttributes: View Attribute Order \"\" has not "
         "assigned "
         "View Attribute. View \"V\""},
        {"column without its ORDER BY item", [](TFixture& f) { f.IdColumn->SetViewAttributeOrder(nullptr); },
         "Failed test TPERViewAttributeOrder.TestPairingViewAttributes: Link is missing between View "
         "Attribute \"ID\" "
         "and View Attribute Order Item in View \"V\"."},
        {"two columns of one source",
         [&](TFixture& f) {
             AddViewColumn(f.View.get(), f.ViewRelation.get(), column(f, "ID").get(),
                           QStringLiteral("Again"));
         },
         "Failed test TPERViewTest.TestUniqueSourceAttributes: Duplicity Attribute \"ID\" Source in \"V\"."},
        {"view relationship listing a column of another",
         [](TFixture& f) {
             f.ViewRelation->GetViewAttributes()->Add(
                 AddViewColumn(f.View.get(), nullptr, nullptr, QStringLiteral("X"), QStringLiteral("1"))
                     .get());
         },
         "Failed test TPERViewRelationTests.TEstPairingAttributes: Viewr Relation \"View Relationship1\" has "
         "reference "
         "to view attrribute \"X\". Attribute has not reference to relation."},
        {"grant without grantee", [](TFixture& f) { f.Grant->SetUserGroupRelation(nullptr); },
         "Failed test TInstanceUserGroupRelationTest.TestUserGroupRelation: "
         "InstanceUserGroupRelation.UserGroupRelation = nil"},
        {"table not listing its grant",
         [](TFixture& f) {
             RemoveAll(com::Query<IPERPermissionsSupport>(f.Orders)->GetInstanceUserGroupRelations().get(),
                       f.Grant.get());
         },
         "Failed test TInstanceUserGroupRelationTest.TestInstance: Wrong pairing between PEREntity & "
         "InstanceUserGroupRelation"},
        {"table not listing its note line",
         [](TFixture& f) { RemoveAll(f.Orders->GetNoteLines().get(), f.NoteLine.get()); },
         "Failed test TPERNoteLineTest.TestPairingNoteLines: NoteLine has not been assigned to any object."},
        {"selection of an object the model lost",
         [](TFixture& f) {
             f.Generator->GetSelectedObjects()->Clear();
             f.Generator->GetSelectedObjects()->Add(
                 AsBase(f.Model.get())->CreateNewObjectInternal(PERObjectType::Entity, true, false).get());
         },
         "Failed test TPERGeneratorTest.TestListSelected: Selected object with ID "},
        {"dictionary type without a type",
         [](TFixture& f) {
             com::Query<IPERDictType>(
                 AsBase(f.Model.get())->CreateNewObject(PERObjectType::DictType, QStringLiteral("DT")))
                 ->SetDataType(nullptr);
         },
         "Failed test TPERDictTypeTest.TestDataType: Neither data type, nor user data type has been assigned "
         "to DT."},
        {"domain without a type",
         [](TFixture& f) {
             com::Query<IPERDomain>(
                 AsBase(f.Model.get())->CreateNewObject(PERObjectType::Domain, QStringLiteral("D")))
                 ->SetDataType(nullptr);
         },
         "Failed test TPERDomainTest.TestDataType: No data type, user data type or dictionary type has been "
         "assigned."},
        {"relationship line without its child shape",
         [](TFixture& f) { f.RelationLine()->AssignWorkSpaceShape2(nullptr); },
         "Failed test TPERWorkSpaceTest.TestWorkSpaceLine: Workspaceline \"Relationship1\" in Workspace "
         "\"Main\" does not have Shape2"},
        {"relationship line without its parent shape",
         [](TFixture& f) { f.RelationLine()->AssignWorkSpaceShape1(nullptr); },
         "Failed test TPERWorkSpaceRelationTest.TestParentObjects: Relationship Relationship1 has not been "
         "assigned a parent entity shape."},
        {"line showing nothing", [](TFixture& f) { f.RelationLine()->SetParentBase(nullptr); },
         "Failed test TPERWorkSpaceTest.TestWorkSpaceLine: Workspaceline  in Workspace \"Main\" does not "
         "have ParentBase"},
        {"shape storing the id of another object",
         [](TFixture& f) {
             f.ShapeOf(f.Orders.get())->SetParentBaseId(com::Query<IQuilBase>(f.Lines)->GetId());
         },
         "Failed test TPERWorkSpaceTest.TestWorkSpaceObjectBaseId: ParentBase = \"TPEREntity\".\"Orders\", "
         "ParentBaseID <> ParentBase.Id"},
        {"table shape showing nothing", [](TFixture& f) { f.ShapeOf(f.Lines.get())->SetParentBase(nullptr); },
         "Failed test TPERWorkSpaceShapeTest.TestParentObject: Shape \"\" has not been assigned a parent "
         "base "
         "object"},
        {"note shape showing nothing", [](TFixture& f) { f.NoteShape->SetParentBase(nullptr); },
         "Failed test TPERWorkSpaceTest.TestWorkSpaceShape: Workspaceshape \"\" in Workspace \"Main\" does "
         "not have ParentBase"},
        {"note shape showing nothing, as a shape", [](TFixture& f) { f.NoteShape->SetParentBase(nullptr); },
         "Failed test TPERWorkSpaceShapeTest.TestParentObject: Shape \"\" has not been assigned a parent "
         "base "
         "object"},
        // On the left edge's extension above the corner: not on the shape.
        {"line end beside its shape", [](TFixture& f) { f.RelationLine()->SetPoint(0, QPoint(100, 20)); },
         "Failed test TPERWorkSpaceRelationTest.LinesOnShapes: Relation Relationship1 is not on edge of "
         "Entity "
         "Orders. Pt = [100,20]; R = [100,50,180,90]"},
        {"relationship line showing a table",
         [](TFixture& f) { f.RelationLine()->SetParentBase(com::Query<IQuilBase>(f.Orders).get()); },
         "Failed test TPERWorkSpaceRelationTest.TestParentObjects: Object Orders should be of type "
         "IPERRelation but it's not. It has OT 2002."},
        {"relationship line drawn the wrong way round",
         [](TFixture& f) {
             const auto line = f.RelationLine();
             line->AssignWorkSpaceShape1(f.ShapeOf(f.Lines.get()).get());
             line->AssignWorkSpaceShape2(f.ShapeOf(f.Orders.get()).get());
         },
         "Failed test TPERWorkSpaceRelationTest.TestParentObjects: Relationship Relationship1, Parent shape "
         "does not match entity Orders, \rWorkSpaceLine connects wrong objects"},
        {"right without operation",
         [](TFixture& f) { com::Query<IRight>(f.Grant->GetRights()->Get(0))->SetOperation(nullptr); },
         "Failed test TRightTest.TestUserRightOperation: Right.UserRightOperation = nil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto f = CleanModel();
        c.Break(f);
        const QStringList failures = Run(AsBase(f.Model.get()));
        const QString expected = QString::fromUtf8(c.Expected);
        // A message naming an id is matched up to the id.
        const bool found = expected.endsWith(QLatin1String("ID "))
                               ? std::any_of(failures.begin(), failures.end(),
                                             [&](const QString& each) { return each.startsWith(expected); })
                               : failures.contains(expected);
        EXPECT_TRUE(found) << failures.join(QLatin1Char('\n')).toStdString();
    }
}

// A foreign-key column agrees with its parent when it has the parent's type or the type the parent's
// type migrates to (serial migrates to integer on the test platform), not the other way round.
TEST_F(SelfTest, AForeignKeyColumnMayTakeTheTypeItsParentsTypeMigratesTo)
{
    struct Case {
        const char* Parent;
        const char* Child;
        bool Agrees;
    };
    const Case cases[] = {
        {"integer", "integer", true},
        {"serial", "integer", true},
        {"integer", "serial", false},
        {"serial", "serial", true},
    };
    const auto type = [&](const char* name) {
        return com::Query<IPERDataType>(Definition()->GetDataTypes()->FindByName(QLatin1String(name)));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Parent) + " -> " + c.Child);
        auto f = CleanModel();
        ASSERT_TRUE(type(c.Parent) && type(c.Child));
        Column(f.Orders.get(), QStringLiteral("ID"))->SetDataType(type(c.Parent).get());
        Column(f.Lines.get(), QStringLiteral("ID"))->SetDataType(type(c.Child).get());
        const QStringList failures =
            Run(AsBase(f.Model.get())).filter(QStringLiteral("TestChildAttributesConsistentDataType"));
        EXPECT_EQ(failures.isEmpty(), c.Agrees) << failures.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(SelfTest, AnObjectSelectedTwiceIsReportedForEachEntry)
{
    auto f = CleanModel();
    ASSERT_TRUE(f.Generator);
    f.Generator->GetSelectedObjects()->Add(com::Query<IQuilBase>(f.Orders).get());
    const QString message =
        QStringLiteral("Failed test TPERGeneratorTest.TestListSelected: Selected object Orders with ID %1 "
                       "appears in the list more times")
            .arg(com::GuidToString(com::Query<IQuilBase>(f.Orders)->GetId()));
    EXPECT_EQ(Run(AsBase(f.Model.get())).count(message), 2);
}

// The fixture of views through views, users, a group, a grant with its right and grantor, a
// procedure, a trigger and a code generator's selection, as a model file writes them.
TEST_F(SelfTest, TheViewsUsersAndGrantsFixtureLoadsWholeAndLogsNothing)
{
    const QString path = testsupport::FixturePath(QStringLiteral("physical/views-users-grants.zxp"));
    EXPECT_TRUE(testsupport::XmlLint(path).accepted);
    const auto loaded = AsPERModel(LoadModelXmlFile(nullptr, path).get());
    ASSERT_TRUE(loaded);
    Keep(AsBase(loaded.get()));
    EXPECT_EQ(Run(AsBase(loaded.get())).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(NamesOf(loaded->GetViews().get()), (QStringList{QStringLiteral("V"), QStringLiteral("Outer")}));
    ASSERT_EQ(loaded->GetUsers()->GetCount(), 1);
    const auto ann = com::Query<IUserGroupRelation>(loaded->GetUsers()->Get(0));
    EXPECT_EQ(NamesOf(ann->GetParents().get()), QStringList{QStringLiteral("Staff")});
    ASSERT_EQ(loaded->GetInstanceUserGroupRelations()->GetCount(), 1);
    const auto grant =
        com::Query<IInstanceUserGroupRelation>(loaded->GetInstanceUserGroupRelations()->Get(0));
    EXPECT_EQ(com::Query<IQuilBase>(grant->GetGrantor())->GetName(), QStringLiteral("Staff"));
    EXPECT_EQ(NamesOf(grant->GetRights().get()), QStringList{QStringLiteral("GrantSELECT")});
}
} // namespace
