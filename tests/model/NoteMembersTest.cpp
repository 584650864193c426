// The script members and class captions of notes, note lines, to-do items and their diagram objects.

#include "WorkSpaceFixtures.h"

#include "model/Category.h"
#include "model/common/Note.h"
#include "model/common/NoteLine.h"
#include "model/common/NoteShapes.h"
#include "model/common/ToDo.h"
#include "scripting/QuilAOClassDef.h"
#include "tests/support/MemberTables.h"

#include <gtest/gtest.h>

using namespace wstest;
using namespace testsupport;

namespace {

using namespace QuilAOType;

struct PropertyRow {
    const char* Name;
    const char* Guid;
    std::uint8_t Type;
    const char* Caption;
    bool ReadOnly;
    bool HasSetter;
    std::vector<std::int32_t> Attributes;
    const char* DefaultText = "";
    QStringList AllowedFactories = {};
};

void ExpectOwnProperties(TBase& object, const std::vector<PropertyRow>& expected)
{
    const auto members = OwnMembersOf(object);
    ASSERT_EQ(members.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const PropertyRow& row = expected[i];
        SCOPED_TRACE(row.Name);
        const auto property = com::Query<IQuilAOProperty>(members[i]);
        ASSERT_TRUE(property);
        EXPECT_EQ(property->GetName(), QString::fromLatin1(row.Name));
        EXPECT_EQ(com::GuidToString(property->GetId()), QString::fromLatin1(row.Guid));
        EXPECT_EQ(property->GetDataType(), row.Type);
        EXPECT_EQ(property->GetCaption(), QString::fromLatin1(row.Caption));
        EXPECT_EQ(property->GetReadOnly(), row.ReadOnly);
        const auto internal = com::Query<_IQuilAOProperty>(property);
        EXPECT_EQ(internal->GetSetter() != nullptr, row.HasSetter);
        EXPECT_EQ(AttributesOf(property.get()), row.Attributes);
        EXPECT_EQ(property->GetDefaultValueText(), QString::fromLatin1(row.DefaultText));
        EXPECT_EQ(internal->GetAllowedFactories(), row.AllowedFactories);
    }
}

class NoteMembersTest : public WorkSpaceTest {
protected:
    void SetUp() override
    {
        WorkSpaceTest::SetUp();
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
    TBase& ModelObject(std::int32_t type)
    {
        return *Model->CreateNewObjectInternal(type, false, true)->AsObject();
    }
    TBase& DiagramObject(std::int32_t type)
    {
        return *WorkSpace->CreateNewObjectInternal(type, false, true)->AsObject();
    }

    com::Ptr<TWSModel> Model;
    com::Ptr<TWSWorkSpace> WorkSpace;
};

TEST_F(NoteMembersTest, NoteMembers)
{
    ExpectOwnProperties(
        ModelObject(kNoteObjectType),
        {
            {"Text", "{BC7FF467-F751-4DE8-BEA7-10827063A117}", WideString, "Text", false, true, {1, 43}},
            {"WordWrap",
             "{82584E74-8C58-42CF-8963-3B78280C9D4C}",
             Boolean,
             "Wrap",
             false,
             true,
             {1},
             "False"},
            {"NoteLines",
             "{7C5C5E1A-15EF-4A41-AE74-B5D0E238A07E}",
             Dispatch,
             "Note Lines",
             false,
             false,
             {1, 2, 4},
             "",
             {"TNotelineFactory"}},
        });
}

TEST_F(NoteMembersTest, NoteLineReplacesTheNameMember)
{
    auto& line = ModelObject(kNoteLineObjectType);
    const auto members = MembersOf(line);
    int names = 0;
    for (const auto& member : members)
        if (member->GetName() == QLatin1String("Name")) {
            ++names;
            EXPECT_EQ(com::GuidToString(member->GetId()),
                      QStringLiteral("{7B789209-D7D1-4957-B996-9F4BC9A007FA}"));
            EXPECT_EQ(com::Query<IQuilAOProperty>(member)->GetCaption(), QStringLiteral("Name"));
        }
    EXPECT_EQ(names, 1);
    // The ends stay scriptable.
    EXPECT_LT(IndexOfMember(members, QStringLiteral("O1")), members.size());
    EXPECT_LT(IndexOfMember(members, QStringLiteral("O2")), members.size());
}

TEST_F(NoteMembersTest, ToDoMembers)
{
    ExpectOwnProperties(
        ModelObject(kToDoItemObjectType),
        {
            {"Text", "{5DD468C6-309A-4498-B850-D7364FE35598}", WideString, "Text", false, true, {1, 43}},
            {"Category",
             "{50ADADCC-B631-4E0A-8BD4-1932303A07EE}",
             WideString,
             "Category",
             false,
             true,
             {1, 43}},
            {"Priority",
             "{278697CF-54F1-4AF0-8E71-0952E4C2CD40}",
             Integer,
             "Priority",
             false,
             true,
             {1, 43},
             "1"},
            {"Date", "{2F0E9A8A-AE2B-4824-AFCB-7AC5D29A4DEA}", WideString, "Date", false, true, {1, 43}},
            {"TargetDate",
             "{B9100455-11CE-45D0-92F7-548BAC5B6BAA}",
             WideString,
             "Deadline",
             false,
             true,
             {1, 43}},
            // Registered without a caption: its name is shown.
            {"Done",
             "{3B6CF4A8-BC68-4486-ABB9-301F6E70F4BF}",
             Boolean,
             "Done",
             false,
             true,
             {1, 43},
             "False"},
            {"Object", "{D2062EA3-CFE6-4ED4-B5E6-75D41539526F}", Dispatch, "Object", false, true, {1, 4, 51}},
        });
}

TEST_F(NoteMembersTest, NoteLineDiagramMembers)
{
    ExpectOwnProperties(DiagramObject(WorkSpaceObjectType::LineNote),
                        {
                            {"EndType1",
                             "{BCC84AE2-B3CE-4A8E-9EA8-ACF8FA953A99}",
                             Integer,
                             "EndType1",
                             false,
                             true,
                             {1, 3, 43}},
                            {"EndType2",
                             "{28A9689D-6A01-470E-82B8-1AA733B660F9}",
                             Integer,
                             "EndType2",
                             false,
                             true,
                             {1, 3, 43}},
                        });
}

TEST_F(NoteMembersTest, ScriptClassesAndCaptions)
{
    struct Row {
        std::int32_t Type;
        bool Diagram;
        const char* ClassName;
        const char* Caption;
    };
    const Row rows[] = {
        {kNoteObjectType, false, "Note", "Note"},
        {kNoteLineObjectType, false, "NoteLine", "Line"},
        {kToDoItemObjectType, false, "ToDo", "To Do"},
        {kCategoryObjectType, false, "Category", "Category"},
        {WorkSpaceObjectType::ShapeNote, true, "WorkSpaceShapeNote", "Note Shortcut"},
        {WorkSpaceObjectType::LineNote, true, "WorkSpaceLineNote", "Note Line Shortcut"},
        {WorkSpaceObjectType::ShapeCategories, true, "WorkSpaceShapeCategories", "Categories Shortcut"},
        {WorkSpaceObjectType::ShapeModelTitle, true, "WorkSpaceShapeModelTitle", "Model Title Shortcut"},
        // The picture scripts as a plain shape.
        {WorkSpaceObjectType::ShapePicture, true, "WorkSpaceShape", "Shape Shortcut"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ClassName);
        auto& object = row.Diagram ? DiagramObject(row.Type) : ModelObject(row.Type);
        EXPECT_EQ(object.GetQuilAOFactoryClass()->GetClassKey(), QString::fromLatin1(row.ClassName));
        EXPECT_EQ(object.GetClassDef()->GetFactoryName(), QString::fromLatin1(row.Caption));
    }
    // Shapes with no members of their own.
    for (std::int32_t type : {WorkSpaceObjectType::ShapeNote, WorkSpaceObjectType::ShapeCategories,
                              WorkSpaceObjectType::ShapeModelTitle})
        EXPECT_TRUE(OwnMembersOf(DiagramObject(type)).empty()) << type;
}

} // namespace
