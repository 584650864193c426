// Notes and note lines in a model with workspaces: creation by object type, the note's list of note
// lines, removal through the diagram, the repair of note lines, copying and the end types of note
// line diagrams.

#include "WorkSpaceFixtures.h"

#include "core/QuilList.h"
#include "model/common/Note.h"
#include "model/common/NoteLine.h"
#include "model/common/NoteShapes.h"
#include "model/common/ToDo.h"
#include "model/workspace/WorkSpaceIntf.h"

#include <gtest/gtest.h>

using namespace wstest;

namespace {

class NoteTest : public WorkSpaceTest {
protected:
    void SetUp() override
    {
        WorkSpaceTest::SetUp();
        // The real common classes answer.
        ModelServices().CommonObjectClass = nullptr;
        Model = NewModel();
        WorkSpace = NewWorkSpace(Model.get());
    }
    void TearDown() override
    {
        WorkSpace = nullptr;
        Model = nullptr;
        WorkSpaceTest::TearDown();
    }

    com::Ptr<INote> NewNote()
    {
        return com::Query<INote>(Model->CreateNewObjectInternal(kNoteObjectType, false, true));
    }
    com::Ptr<IWorkSpaceShape> ShapeOf(IQuilBase* shown, std::int32_t type, int left = 0)
    {
        return com::Query<IWorkSpaceShape>(
            Model->AddShapeToWorkSpace(WorkSpace->GetId(), type, shown, left, 100));
    }
    // A note line drawn between the two shapes, as a user joins them.
    com::Ptr<IWorkSpaceLine> Join(IWorkSpaceShape* from, IWorkSpaceShape* to)
    {
        return com::Query<IWorkSpaceLine>(
            Model->AddLinkBetweenShapes(kNoteLineObjectType, from->GetId(), to->GetId(), WorkSpace->GetId()));
    }
    static com::Ptr<IQuilBase> Shown(IWorkSpaceLine* line) { return line->GetParentBase(); }

    com::Ptr<TWSModel> Model;
    com::Ptr<TWSWorkSpace> WorkSpace;
};

struct TCreatedRow {
    std::int32_t Type;
    const char* List;
    const char* DefaultName;
};

TEST_F(NoteTest, ModelCreatesAndFilesTheCommonObjectsByType)
{
    const TCreatedRow rows[] = {
        {kNoteObjectType, "Notes", "Note"},
        {kToDoItemObjectType, "ToDoItems", "ToDo"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.List);
        const auto object = Model->CreateNewObjectInternal(row.Type, false, true);
        ASSERT_TRUE(object);
        EXPECT_EQ(object->GetObjectType(), row.Type);
        EXPECT_EQ(object->GetDefaultObjectName(), QString::fromLatin1(row.DefaultName));
        const auto list = Model->GetListProperty(row.List);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->IndexOfId(object->GetId()), 0);
    }
    EXPECT_TRUE(com::Query<INote>(Model->GetListProperty("Notes")->Get(0)));
    EXPECT_TRUE(com::Query<IToDO>(Model->GetListProperty("ToDoItems")->Get(0)));
}

TEST_F(NoteTest, WorkSpaceCreatesTheCommonDiagramObjectsByType)
{
    struct Row {
        std::int32_t Type;
        bool Shape;
    };
    const Row rows[] = {{WorkSpaceObjectType::ShapeNote, true},
                        {WorkSpaceObjectType::ShapePicture, true},
                        {WorkSpaceObjectType::ShapeModelTitle, true},
                        {WorkSpaceObjectType::ShapeCategories, true},
                        {WorkSpaceObjectType::LineNote, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Type);
        const auto object = WorkSpace->CreateNewObjectInternal(row.Type, false, true);
        ASSERT_TRUE(object);
        EXPECT_EQ(object->GetObjectType(), row.Type);
        const auto list = row.Shape ? WorkSpace->GetShapes() : WorkSpace->GetLines();
        EXPECT_GE(list->IndexOfId(object->GetId()), 0);
    }
}

TEST_F(NoteTest, JoiningANoteToAnEntityListsTheNoteLineAtTheNote)
{
    const auto note = NewNote();
    const auto entity = Model->NewEntity(QStringLiteral("Customer"));
    const auto noteShape = ShapeOf(note.get(), WorkSpaceObjectType::ShapeNote);
    const auto entityShape = ShapeOf(entity.get(), kShapeType, 500);
    ASSERT_TRUE(noteShape);
    EXPECT_TRUE(dynamic_cast<TWorkSpaceShapeNote*>(noteShape.get()));

    const auto line = Join(entityShape.get(), noteShape.get());
    ASSERT_TRUE(line);
    EXPECT_TRUE(com::Query<IWorkspaceLineNote>(line));
    const auto noteLine = Shown(line.get());
    ASSERT_TRUE(com::Query<INoteLine>(noteLine));
    EXPECT_EQ(noteLine->GetName(), QStringLiteral("Line"));
    EXPECT_EQ(Model->GetNoteLines()->IndexOfId(noteLine->GetId()), 0);
    ASSERT_EQ(note->GetNoteLines()->GetCount(), 1);
    EXPECT_EQ(note->GetNoteLines()->Get(0)->GetId(), noteLine->GetId());
}

TEST_F(NoteTest, LinkingRecordsAModifyChangeButListsOnlyNoteLines)
{
    const auto note = NewNote();
    const auto entity = Model->NewEntity(QStringLiteral("Customer"));
    auto* object = note->AsObject();
    object->SetModifiedFlag(false);
    object->SetHistoryAction(0);
    note->LinkObject(entity.get(), QByteArray(), 0);
    EXPECT_TRUE(object->GetModifiedFlag());
    EXPECT_EQ(object->GetHistoryAction(), 2);
    EXPECT_EQ(note->GetNoteLines()->GetCount(), 0);

    // Unlinking an object that is no note line leaves the note's list alone.
    const auto other = NewNote();
    const auto line = Model->CreateLinkObject(other.get(), note.get(), nullptr, kNoteLineObjectType);
    ASSERT_EQ(note->GetNoteLines()->GetCount(), 1);
    note->UnlinkObject(entity.get());
    EXPECT_EQ(note->GetNoteLines()->GetCount(), 1);
}

TEST_F(NoteTest, ANoteLineLinkedTwiceIsListedTwiceAndLeavesWithBothEntries)
{
    const auto note = NewNote();
    const auto other = NewNote();
    const auto line = Model->CreateLinkObject(other.get(), note.get(), nullptr, kNoteLineObjectType);
    ASSERT_TRUE(line);
    note->LinkObject(line.get(), QByteArray(), 0);
    EXPECT_EQ(note->GetNoteLines()->GetCount(), 2);
    note->RemoveObjectLink(line.get(), 0);
    EXPECT_EQ(note->GetNoteLines()->GetCount(), 0);
    EXPECT_EQ(other->GetNoteLines()->GetCount(), 1);
}

TEST_F(NoteTest, DeletingAnEndShapeRemovesTheNoteLineDeletingTheLineKeepsIt)
{
    const auto note = NewNote();
    const auto entity = Model->NewEntity(QStringLiteral("Customer"));
    const auto noteShape = ShapeOf(note.get(), WorkSpaceObjectType::ShapeNote);
    const auto entityShape = ShapeOf(entity.get(), kShapeType, 500);

    // Only the line: the note line stays in the model.
    auto line = Join(entityShape.get(), noteShape.get());
    auto noteLine = Shown(line.get());
    line->Remove(nullptr);
    EXPECT_EQ(WorkSpace->GetLineCount(), 0);
    EXPECT_EQ(Model->GetNoteLines()->IndexOfId(noteLine->GetId()), 0);
    EXPECT_EQ(note->GetNoteLines()->GetCount(), 1);

    // The line as such, with the line itself as sender: still no end shape.
    line = Join(entityShape.get(), noteShape.get());
    const auto second = Shown(line.get());
    line->Remove(line.get());
    EXPECT_GE(Model->GetNoteLines()->IndexOfId(second->GetId()), 0);

    // The entity's shape goes: the line and its note line go with it.
    line = Join(entityShape.get(), noteShape.get());
    const auto third = Shown(line.get());
    entityShape->Remove(nullptr);
    EXPECT_EQ(WorkSpace->GetLineCount(), 0);
    EXPECT_LT(Model->GetNoteLines()->IndexOfId(third->GetId()), 0);
    EXPECT_EQ(note->GetNoteLines()->IndexOfId(third->GetId()), -1);
}

TEST_F(NoteTest, RepairDeletesNoteLinesThatNoWorkSpaceShows)
{
    const auto note = NewNote();
    const auto entity = Model->NewEntity(QStringLiteral("Customer"));
    const auto noteShape = ShapeOf(note.get(), WorkSpaceObjectType::ShapeNote);
    const auto entityShape = ShapeOf(entity.get(), kShapeType, 500);
    const auto shown = Shown(Join(entityShape.get(), noteShape.get()).get());
    const auto hidden = Shown(Join(noteShape.get(), entityShape.get()).get());
    WorkSpace->FindLineByParentBaseId(hidden->GetId())->Remove(nullptr);
    ASSERT_EQ(Model->GetNoteLines()->GetCount(), 2);

    Model->Repair();
    ASSERT_EQ(Model->GetNoteLines()->GetCount(), 1);
    EXPECT_EQ(Model->GetNoteLines()->Get(0)->GetId(), shown->GetId());
    // The repair rebuilt the note's list from the note lines that exist.
    ASSERT_EQ(note->GetNoteLines()->GetCount(), 1);
    EXPECT_EQ(note->GetNoteLines()->Get(0)->GetId(), shown->GetId());
}

TEST_F(NoteTest, RepairOfAModelWithoutWorkSpacesKeepsItsNoteLines)
{
    const auto model = NewModel();
    const auto note = com::Query<INote>(model->CreateNewObjectInternal(kNoteObjectType, false, true));
    const auto entity = model->NewEntity(QStringLiteral("Customer"));
    const auto line = model->CreateLinkObject(entity.get(), note.get(), nullptr, kNoteLineObjectType);
    ASSERT_TRUE(line);
    note->GetNoteLines()->Clear();

    model->Repair();
    EXPECT_EQ(model->GetNoteLines()->GetCount(), 1);
    EXPECT_EQ(note->GetNoteLines()->GetCount(), 1);
}

TEST_F(NoteTest, NoteLineNameIsAlwaysLine)
{
    const auto note = NewNote();
    const auto other = NewNote();
    const auto line = Model->CreateLinkObject(other.get(), note.get(), nullptr, kNoteLineObjectType);
    auto* object = line->AsObject();
    object->SetPropertyValueByName(QStringLiteral("Name"), QuilAOWideStringValue(QStringLiteral("Mine")));
    QuilAOVariant value;
    object->GetPropertyValueByName(QStringLiteral("Name"), value);
    EXPECT_EQ(QuilAOVariantText(value), QStringLiteral("Line"));
    EXPECT_EQ(line->GetName(), QStringLiteral("Line"));
}

TEST_F(NoteTest, CopyingANoteGivesTheCopyTheSameNoteLines)
{
    const auto note = NewNote();
    const auto other = NewNote();
    note->SetText(QStringLiteral("first\nsecond"));
    note->SetWordWrap(true);
    const auto line = Model->CreateLinkObject(other.get(), note.get(), nullptr, kNoteLineObjectType);

    const auto copy = com::Query<INote>(Model->CreateNewObjectInternal(kNoteObjectType, true, false));
    copy->AsObject()->CopyAllProperties(note.get());
    EXPECT_EQ(copy->GetText(), QStringLiteral("first\nsecond"));
    EXPECT_TRUE(copy->GetWordWrap());
    ASSERT_EQ(copy->GetNoteLines()->GetCount(), 1);
    EXPECT_EQ(com::Identity(copy->GetNoteLines()->Get(0).get()), com::Identity(line.get()));
    EXPECT_NE(copy->GetNoteLines().get(), note->GetNoteLines().get());

    // Copying from itself keeps the list.
    note->AsObject()->CopyAllProperties(note.get());
    EXPECT_EQ(note->GetNoteLines()->GetCount(), 1);
    com::Query<_IQuilBaseInternal>(copy)->ReleaseTree();
}

// ---- end types of note line diagrams -------------------------------------------------------------

class NoteLineFormatTest : public NoteTest {
protected:
    void SetUp() override
    {
        NoteTest::SetUp();
        WorkSpace->SetEndType1(3);
        WorkSpace->SetEndType2(4);
        const auto note = NewNote();
        const auto entity = Model->NewEntity(QStringLiteral("Customer"));
        Line = com::Query<IWorkspaceLineNote>(
            Join(ShapeOf(entity.get(), kShapeType, 500).get(), ShapeOf(note.get(), 1501).get()));
        ASSERT_TRUE(Line);
        NewDefaults = Create<TWSWorkSpace>(nullptr, QByteArray());
        NewDefaults->SetEndType1(7);
        NewDefaults->SetEndType2(8);
    }
    void TearDown() override
    {
        com::Query<_IQuilBaseInternal>(NewDefaults)->ReleaseTree();
        NewDefaults = nullptr;
        Line = nullptr;
        NoteTest::TearDown();
    }
    IWorkSpaceObject* Object() { return com::Query<IWorkSpaceObject>(Line).get(); }

    com::Ptr<IWorkspaceLineNote> Line;
    com::Ptr<TWSWorkSpace> NewDefaults;
};

TEST_F(NoteLineFormatTest, ANewLineTakesTheWorkSpaceEndTypes)
{
    EXPECT_EQ(Line->GetEndType1(), 3);
    EXPECT_EQ(Line->GetEndType2(), 4);
}

TEST_F(NoteLineFormatTest, EndTypesThatFollowTheWorkSpaceTakeTheNewDefaults)
{
    struct Row {
        const char* Case;
        std::int32_t End1, End2;
        bool Locked;
        std::int32_t Want1, Want2;
    };
    const Row rows[] = {
        {"both follow", 3, 4, false, 7, 8},
        {"first own", 9, 4, false, 9, 8},
        {"both own", 9, 9, false, 9, 9},
        {"locked", 3, 4, true, 3, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Case);
        Line->SetEndType1(row.End1);
        Line->SetEndType2(row.End2);
        Object()->SetFormatLocked(row.Locked);
        Object()->ApplyWorkSpaceFormatChange(NewDefaults.get());
        EXPECT_EQ(Line->GetEndType1(), row.Want1);
        EXPECT_EQ(Line->GetEndType2(), row.Want2);
    }
}

TEST_F(NoteLineFormatTest, ALineFollowingTheDefaultEndTypesIsRecordedBeforeAFormatChange)
{
    auto* line = com::Query<IQuilBase>(Line)->AsObject();
    // Every other format value of the line is its own, so only the end types can make it follow.
    Object()->SetPenWidth(WorkSpace->GetPenWidth() + 5);
    Object()->SetPenColor(WorkSpace->GetPenColor() + 5);
    Object()->SetBrushColor(WorkSpace->GetBrushColor() + 5);
    Object()->SetFontCharset(WorkSpace->GetFontCharset() + 5);
    Object()->SetFontColor(WorkSpace->GetFontColor() + 5);
    Object()->SetFontName(WorkSpace->GetFontName() + "x");
    // Each style flag is compared by itself, so all four must differ.
    Object()->SetFontStyle(WorkSpace->GetFontStyle() ^ 0xFu);
    Object()->SetFontHeight(WorkSpace->GetFontHeight() + 5);
    com::Query<IWorkSpaceLine>(Line)->SetLockPointsInRightAngledMode(
        !WorkSpace->GetLockPointsInRightAngledMode());

    struct Row {
        const char* Case;
        std::int32_t End1;
        bool Locked;
        bool Recorded;
    };
    const Row rows[] = {{"follows", 3, false, true}, {"own", 9, false, false}, {"locked", 3, true, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Case);
        Line->SetEndType1(row.End1);
        Line->SetEndType2(row.End1 == 3 ? 4 : 9);
        Object()->SetFormatLocked(row.Locked);
        line->SetHistoryAction(0);
        line->SetModifiedFlag(false);
        Object()->BeforeWorkSpaceFormatChange(NewDefaults.get(), false);
        EXPECT_EQ(line->GetModifiedFlag(), row.Recorded);
    }
}

} // namespace
