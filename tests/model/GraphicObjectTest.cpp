// Graphic objects of a model (images, rectangles, ellipses, simple texts, labels) and their shapes:
// creation by object type, script classes and members, note-line links, copying, the removal of
// drawn objects that no diagram shows, and the stored form of image paths.

#include "tests/model/WorkSpaceFixtures.h"

#include "model/common/CommonObjectClasses.h"
#include "model/common/GraphicImage.h"
#include "model/common/GraphicObject.h"
#include "model/common/GraphicShapes.h"
#include "model/workspace/WorkSpaceIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "tests/support/MemberTables.h"

#include "core/QuilList.h"
#include "platform/com/Guid.h"

#include <gtest/gtest.h>

#include <QString>

#include <vector>

using namespace wstest;

namespace {

// Only note lines and their lines are test classes here; the graphic classes are the real ones.
const TBaseClass* GraphicObjectNoteLineTestClass(std::int32_t objectType)
{
    switch (objectType) {
    case ModelObjectType::NoteLine:
        return &BaseClassOf<TWSNoteLink>();
    case WorkSpaceObjectType::LineNote:
        return &BaseClassOf<TWSNoteLineLine>();
    default:
        return nullptr;
    }
}

struct TKind {
    std::int32_t Type;
    std::int32_t ShapeType;
    com::Ptr<IQuilList> (TModel::*List)();
    const char* ClassName;
    const char* Caption;
    const char* DefaultName;
    const char* ShapeClassName;
    const char* ShapeCaption;
};

const TKind kKinds[] = {
    {1073, 1506, &TModel::GetImages, "Image", "Image", "Image", "WorkSpaceShapeImage", "Image Shape"},
    {1074, 1507, &TModel::GetRectangles, "Rectangle", "Rectangle", "Rectangle", "WorkSpaceShapeRectangle",
     "Rectangle Shortcut"},
    {1075, 1508, &TModel::GetEllipses, "Ellipse", "Ellipse", "Ellipse", "WorkspaceShapeEllipse",
     "Ellipse Shortcut"},
    {1076, 1509, &TModel::GetSimpleTexts, "SimpleText", "Simple Text", "Text", "WorkSpaceShapeSimpleText",
     "Simple Text Shortcut"},
    {1077, 1510, &TModel::GetLabelQuadrangles, "LabelQuadrangle", "Label Quadrangle", "Label",
     "WorkSpaceShapeLabelQuadrangle", "Label Quadrangle Shortcut"},
    {1078, 1512, &TModel::GetLabelEllipses, "LabelEllipse", "Label Ellipse", "Label",
     "WorkSpaceShapeLabelEllipse", "Label Ellipse Shortcut"},
};

// The drawn kinds (all but the image).
const std::int32_t kDrawnTypes[] = {1074, 1075, 1076, 1077, 1078};

class GraphicObjectTest : public WorkSpaceTest {
protected:
    void SetUp() override
    {
        WorkSpaceTest::SetUp();
        ModelServices().CommonObjectClass = &GraphicObjectNoteLineTestClass;
    }

    static TBase* Internal(IQuilBase* object) { return object->AsObject(); }

    // A note line between the two objects, linked at both ends as the model links one.
    static com::Ptr<IQuilBase> NewNoteLine(TWSModel* model, IQuilBase* o1, IQuilBase* o2)
    {
        return model->CreateLinkObject(o1, o2, nullptr, ModelObjectType::NoteLine);
    }

    static com::Ptr<IQuilList> NoteLinesOf(IQuilBase* object) { return TNoteLineLinks::NoteLinesOf(object); }
};

TQuilAO& ScriptingOf(IQuilBase* object)
{
    return *object->AsObject();
}

// --- classes by object type ---

TEST_F(GraphicObjectTest, ModelCreatesEachKindByTypeAndFilesItInItsList)
{
    const auto model = NewModel();
    for (const auto& kind : kKinds) {
        SCOPED_TRACE(kind.Type);
        // Created as the model creates new objects, so it is named too.
        const auto object = model->CreateNewObject(kind.Type, QString());
        ASSERT_TRUE(object);
        EXPECT_EQ(object->GetObjectType(), kind.Type);
        EXPECT_EQ(object->GetOwner().get(), static_cast<IQuilBase*>(model.get()));
        const auto list = (model.get()->*kind.List)();
        ASSERT_EQ(list->GetCount(), 1);
        EXPECT_EQ(com::Identity(list->Get(0).get()), com::Identity(object.get()));
        EXPECT_EQ(object->GetDefaultObjectName(), QString::fromLatin1(kind.DefaultName));
        EXPECT_TRUE(object->GetName().startsWith(QString::fromLatin1(kind.DefaultName)))
            << object->GetName().toStdString();
        EXPECT_EQ(ScriptingOf(object.get()).GetScriptClassName(), QString::fromLatin1(kind.ClassName));
        EXPECT_EQ(ScriptingOf(object.get()).GetClassDef()->GetFactoryName(),
                  QString::fromLatin1(kind.Caption));
    }
}

TEST_F(GraphicObjectTest, WorkSpaceShowsEachKindWithItsShape)
{
    const auto model = NewModel();
    const auto workSpace = NewWorkSpace(model.get());
    for (const auto& kind : kKinds) {
        SCOPED_TRACE(kind.Type);
        EXPECT_EQ(workSpace->WorkSpaceTypeForObjectType(kind.Type), kind.ShapeType);
        const auto object = model->NewCommonObject(kind.Type);
        const auto shape = workSpace->AddShapeForObjectAt(100, 200, kind.ShapeType, object->GetId());
        ASSERT_TRUE(shape);
        const auto base = com::Query<IQuilBase>(shape);
        EXPECT_EQ(base->GetObjectType(), kind.ShapeType);
        EXPECT_EQ(ScriptingOf(base.get()).GetScriptClassName(), QString::fromLatin1(kind.ShapeClassName));
        EXPECT_EQ(ScriptingOf(base.get()).GetClassDef()->GetFactoryName(),
                  QString::fromLatin1(kind.ShapeCaption));
        EXPECT_EQ(com::Query<IWorkSpaceObject>(shape)->GetParentBaseId(), object->GetId());
        EXPECT_EQ(com::Identity(workSpace->FindShapeByParentBaseId(object->GetId()).get()),
                  com::Identity(shape.get()));
    }
    EXPECT_EQ(workSpace->GetShapeCount(), 6);
}

TEST(GraphicObjectClasses, AnswerOnlyTheGraphicTypes)
{
    for (const std::int32_t type : {1073, 1074, 1075, 1076, 1077, 1078, 1506, 1507, 1508, 1509, 1510, 1512})
        EXPECT_NE(GraphicObjectClass(type), nullptr) << type;
    for (const std::int32_t type : {0, 1001, 1003, 1072, 1079, 1501, 1505, 1511, 1513})
        EXPECT_EQ(GraphicObjectClass(type), nullptr) << type;
}

// --- script members ---

struct TPropertyRow {
    const char* Name;
    const char* Guid;
    std::uint8_t DataType;
    bool ReadOnly;
    std::vector<std::int32_t> Attributes;
    const char* Caption;
};

void ExpectProperty(const std::vector<com::Ptr<IQuilAOMember>>& members, const TPropertyRow& row)
{
    SCOPED_TRACE(row.Name);
    const size_t i = testsupport::IndexOfMember(members, QString::fromLatin1(row.Name));
    ASSERT_LT(i, members.size());
    const auto property = com::Query<IQuilAOProperty>(members[i]);
    ASSERT_TRUE(property);
    EXPECT_EQ(com::GuidToString(property->GetId()), QString::fromLatin1(row.Guid));
    EXPECT_EQ(property->GetDataType() & 0x7F, row.DataType);
    EXPECT_EQ(property->GetReadOnly(), row.ReadOnly);
    EXPECT_EQ(testsupport::AttributesOf(property.get()), row.Attributes);
    EXPECT_EQ(property->GetCaption(), QString::fromLatin1(row.Caption));
}

TEST_F(GraphicObjectTest, MemberTables)
{
    using namespace QuilAOType;
    const TPropertyRow noteLines{
        "NoteLines", "{CEEFDBFE-CD95-480B-BF61-2615AA80C1EE}", Dispatch, true, {1, 2, 4}, "NoteLines"};
    const TPropertyRow simpleText{
        "SimpleText", "{B8E97136-407C-4D08-A528-553EDDECF314}", WideString, false, {1, 3, 43}, "SimpleText"};
    const TPropertyRow text{"Text", "{AF4034F1-EC30-40E0-9E32-D972D08261CD}", WideString, false, {1, 3, 43},
                            "Text"};
    const TPropertyRow filePath{
        "FilePath", "{80AB1501-B614-4931-87D9-31FB5D9E05D0}", WideString, false, {1, 43}, "FilePath"};
    const TPropertyRow imageNoteLines{
        "NoteLines", "{EE9AB294-9C43-4F95-BFCD-6E348B97AF30}", Dispatch, true, {1, 2, 4}, "Note Lines"};
    const struct {
        std::int32_t Type;
        std::vector<TPropertyRow> Rows;
        // The class's own members, in order.
        std::vector<const char*> Own;
    } cases[] = {
        {1074, {noteLines}, {}},
        {1075, {noteLines}, {}},
        {1076, {noteLines, simpleText}, {"SimpleText"}},
        {1077, {noteLines, text}, {}},
        {1078, {noteLines, text}, {}},
        {1073, {filePath, imageNoteLines}, {"FilePath", "NoteLines"}},
    };
    const auto model = NewModel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Type);
        const auto object = model->NewCommonObject(c.Type);
        auto& scripting = ScriptingOf(object.get());
        const auto members = testsupport::MembersOf(scripting);
        for (const auto& row : c.Rows)
            ExpectProperty(members, row);
        std::vector<QString> own;
        for (const auto& member : testsupport::OwnMembersOf(scripting))
            own.push_back(member->GetName());
        std::vector<QString> expected;
        for (const char* name : c.Own)
            expected.push_back(QString::fromLatin1(name));
        EXPECT_EQ(own, expected);
        // The parent's members come first.
        const auto gallery = testsupport::IndexOfMember(members, QStringLiteral("GalleryID"));
        EXPECT_LT(gallery, testsupport::IndexOfMember(members, QString::fromLatin1(c.Rows.front().Name)));
    }
    // The image is no drawn object: it has neither the drawn objects' member nor their interface.
    const auto image = model->NewCommonObject(1073);
    EXPECT_FALSE(com::Query<IModelShapeParent>(image));
}

TEST_F(GraphicObjectTest, ScriptAccessorsReadAndWriteTheFields)
{
    const auto model = NewModel();
    const struct {
        std::int32_t Type;
        const char* Member;
    } cases[] = {{1076, "SimpleText"}, {1077, "Text"}, {1078, "Text"}, {1073, "FilePath"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Member);
        const auto object = model->NewCommonObject(c.Type);
        auto& scripting = ScriptingOf(object.get());
        EXPECT_EQ(scripting.GetStringByName(QString::fromLatin1(c.Member)), QString());
        scripting.SetStringByName(QString::fromLatin1(c.Member), QStringLiteral("Zoë \u20AC /a/b.png"));
        EXPECT_EQ(scripting.GetStringByName(QString::fromLatin1(c.Member)),
                  QStringLiteral("Zoë \u20AC /a/b.png"));
    }
    const auto text = model->NewCommonObject(1076);
    com::Query<ISimpleText>(text)->SetSimpleText(QStringLiteral("direct"));
    EXPECT_EQ(ScriptingOf(text.get()).GetStringByName(QStringLiteral("SimpleText")),
              QStringLiteral("direct"));
    const auto label = model->NewCommonObject(1078);
    com::Query<ILabel>(label)->SetText(QStringLiteral("label"));
    EXPECT_EQ(ScriptingOf(label.get()).GetStringByName(QStringLiteral("Text")), QStringLiteral("label"));
}

// --- note-line links ---

TEST_F(GraphicObjectTest, NoteLinesAreLinkedAndUnlinkedOnEveryHolderKind)
{
    const auto model = NewModel();
    const auto entity = model->NewEntity(QStringLiteral("Other end"));
    for (const std::int32_t type : {1073, 1074, 1075, 1076, 1077, 1078}) {
        SCOPED_TRACE(type);
        const auto holder = model->NewCommonObject(type);
        const auto lines = NoteLinesOf(holder.get());
        ASSERT_TRUE(lines);
        const auto line = NewNoteLine(model.get(), holder.get(), entity.get());
        ASSERT_TRUE(line);
        ASSERT_EQ(lines->GetCount(), 1);
        // A second link of the same note line is listed again; removing the link removes both.
        holder->LinkObject(line.get(), {}, 0);
        ASSERT_EQ(lines->GetCount(), 2);
        holder->RemoveObjectLink(line.get(), 0);
        EXPECT_EQ(lines->GetCount(), 0);

        // The list is a list property of the object, held as references.
        EXPECT_EQ(Internal(holder.get())->GetListProperty("NoteLines").get(), lines.get());
    }
}

TEST_F(GraphicObjectTest, LinkingAnotherObjectRecordsAModifyStepOnly)
{
    const auto model = NewModel();
    const auto entity = model->NewEntity(QStringLiteral("Not a note line"));
    for (const std::int32_t type : {1073, 1074, 1076, 1078}) {
        SCOPED_TRACE(type);
        const auto holder = model->NewCommonObject(type);
        holder->SetModifiedFlag(false);
        holder->SetHistoryAction(0);
        holder->LinkObject(entity.get(), {}, 0);
        EXPECT_TRUE(holder->GetModifiedFlag());
        EXPECT_EQ(holder->GetHistoryAction(), 2);
        EXPECT_EQ(NoteLinesOf(holder.get())->GetCount(), 0);

        holder->SetModifiedFlag(false);
        holder->SetHistoryAction(0);
        holder->RemoveObjectLink(entity.get(), 0);
        EXPECT_TRUE(holder->GetModifiedFlag());
        EXPECT_EQ(holder->GetHistoryAction(), 2);

        // Unlinking anything but a note line does nothing, not even a record.
        holder->SetModifiedFlag(false);
        holder->UnlinkObject(entity.get());
        EXPECT_FALSE(holder->GetModifiedFlag());
        // Nothing given, nothing recorded.
        holder->LinkObject(nullptr, {}, 0);
        holder->RemoveObjectLink(nullptr, 0);
        EXPECT_FALSE(holder->GetModifiedFlag());
    }
}

TEST_F(GraphicObjectTest, RemovingANoteLineOrItsHolderCleansUp)
{
    const auto model = NewModel();
    const auto rectangle = model->NewCommonObject(1074);
    const auto image = model->NewCommonObject(1073);
    const auto first = NewNoteLine(model.get(), rectangle.get(), image.get());
    const auto second = NewNoteLine(model.get(), image.get(), rectangle.get());
    ASSERT_EQ(NoteLinesOf(rectangle.get())->GetCount(), 2);
    ASSERT_EQ(NoteLinesOf(image.get())->GetCount(), 2);

    // A note line that goes away leaves both ends.
    first->Remove(nullptr);
    EXPECT_EQ(NoteLinesOf(rectangle.get())->GetCount(), 1);
    EXPECT_EQ(NoteLinesOf(image.get())->GetCount(), 1);
    EXPECT_EQ(model->GetNoteLines()->GetCount(), 1);

    // An end that goes away takes its note lines with it.
    rectangle->Remove(nullptr);
    EXPECT_EQ(model->GetRectangles()->GetCount(), 0);
    EXPECT_EQ(model->GetNoteLines()->GetCount(), 0);
    EXPECT_EQ(NoteLinesOf(image.get())->GetCount(), 0);
}

TEST_F(GraphicObjectTest, CopiesShareTheNoteLinesAndTheContent)
{
    const auto model = NewModel();
    const auto entity = model->NewEntity(QStringLiteral("End"));
    const struct {
        std::int32_t Type;
        const char* Member;
    } cases[] = {{1074, nullptr}, {1075, nullptr}, {1076, "SimpleText"},
                 {1077, "Text"},  {1078, "Text"},  {1073, "FilePath"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Type);
        const auto source = model->NewCommonObject(c.Type);
        if (c.Member)
            ScriptingOf(source.get())
                .SetStringByName(QString::fromLatin1(c.Member), QStringLiteral("content"));
        const auto a = NewNoteLine(model.get(), source.get(), entity.get());
        const auto b = NewNoteLine(model.get(), entity.get(), source.get());
        const auto copy = model->NewCommonObject(c.Type);
        const auto other = NewNoteLine(model.get(), copy.get(), entity.get());
        Internal(copy.get())->CopyAllProperties(source.get());
        const auto lines = NoteLinesOf(copy.get());
        ASSERT_EQ(lines->GetCount(), 2);
        EXPECT_EQ(com::Identity(lines->Get(0).get()), com::Identity(a.get()));
        EXPECT_EQ(com::Identity(lines->Get(1).get()), com::Identity(b.get()));
        if (c.Member) {
            EXPECT_EQ(ScriptingOf(copy.get()).GetStringByName(QString::fromLatin1(c.Member)),
                      QStringLiteral("content"));
        }
        // Copying from itself keeps the list.
        Internal(copy.get())->CopyAllProperties(copy.get());
        EXPECT_EQ(lines->GetCount(), 2);
    }
}

TEST_F(GraphicObjectTest, ReferenceListsAreEmptiedForTheRepair)
{
    const auto model = NewModel();
    const auto entity = model->NewEntity(QStringLiteral("End"));
    for (const std::int32_t type : {1073, 1074, 1077}) {
        const auto holder = model->NewCommonObject(type);
        NewNoteLine(model.get(), holder.get(), entity.get());
        ASSERT_EQ(NoteLinesOf(holder.get())->GetCount(), 1);
        Internal(holder.get())->ClearReferenceLists();
        EXPECT_EQ(NoteLinesOf(holder.get())->GetCount(), 0) << type;
    }
}

// --- drawn objects that no diagram shows ---

TEST_F(GraphicObjectTest, RepairRemovesDrawnObjectsThatNoWorkSpaceShows)
{
    for (const std::int32_t type : kDrawnTypes) {
        SCOPED_TRACE(type);
        const auto model = NewModel();
        const auto main = NewWorkSpace(model.get(), QStringLiteral("Main"));
        const auto second = NewWorkSpace(model.get(), QStringLiteral("Second"));
        const auto detail = main->NewSubWorkSpace(QStringLiteral("Detail"));
        const auto orphan = model->NewCommonObject(type);
        const auto onSecond = model->NewCommonObject(type);
        const auto onDetail = model->NewCommonObject(type);
        second->AddShapeForObjectAt(10, 10, main->WorkSpaceTypeForObjectType(type), onSecond->GetId());
        detail->AddShapeForObjectAt(10, 10, main->WorkSpaceTypeForObjectType(type), onDetail->GetId());
        // The image has no such check.
        const auto image = model->NewCommonObject(1073);

        model->Repair();
        EXPECT_FALSE(model->FindObjectById(orphan->GetId()));
        EXPECT_TRUE(model->FindObjectById(onSecond->GetId()));
        // Shown only on a sub-workspace is still shown.
        EXPECT_TRUE(model->FindObjectById(onDetail->GetId()));
        EXPECT_TRUE(model->FindObjectById(image->GetId()));
    }
}

TEST_F(GraphicObjectTest, ModelWithoutWorkSpacesKeepsItsDrawnObjects)
{
    const auto model = NewModel();
    std::vector<com::Ptr<IQuilBase>> objects;
    for (const std::int32_t type : kDrawnTypes)
        objects.push_back(model->NewCommonObject(type));
    for (const auto& object : objects)
        EXPECT_TRUE(Internal(object.get())->CheckValidity());
    model->Repair();
    for (const auto& object : objects)
        EXPECT_TRUE(model->FindObjectById(object->GetId())) << object->GetObjectType();
}

TEST_F(GraphicObjectTest, OrphanRemovalIsOneUndoableStep)
{
    const auto model = NewModel();
    NewWorkSpace(model.get());
    const auto rectangle = model->NewCommonObject(1074);
    rectangle->SetName(QStringLiteral("Lonely"));
    EXPECT_FALSE(Internal(rectangle.get())->CheckValidity());
    EXPECT_EQ(model->GetRectangles()->GetCount(), 0);
    // A second check of the removed object does not remove it again.
    EXPECT_TRUE(Internal(rectangle.get())->CheckValidity());
    const auto history = HistoryOf(model.get());
    ASSERT_TRUE(history);
    history->Undo();
    ASSERT_EQ(model->GetRectangles()->GetCount(), 1);
    EXPECT_EQ(model->GetRectangles()->Get(0)->GetName(), QStringLiteral("Lonely"));
}

// --- image paths in files ---

TEST(ImagePathStorage, StoredRelativeToTheModelFileAndExpandedBack)
{
    const struct {
        const char* Path;
        const char* ModelFile;
        const char* Stored;
    } cases[] = {
        // The file name counts as the last folder level.
        {"/data/models/pic.png", "/data/models/sales.zxp", "../pic.png"},
        {"/data/models/img/pic.png", "/data/models/sales.zxp", "../img/pic.png"},
        {"/data/pic.png", "/data/models/sales.zxp", "../../pic.png"},
        {"/other/pics/pic.png", "/data/models/sales.zxp", "../../../other/pics/pic.png"},
        {"/data/models", "/data/models/sales.zxp", ".."},
        // Either separator is read; '/' is written.
        {"\\data\\models\\pic.png", "/data/models/sales.zxp", "../pic.png"},
        // A path on another drive keeps its absolute form.
        {"D:/pics/pic.png", "C:/models/sales.zxp", "D:/pics/pic.png"},
        // Without a path or a model file the path stays as it is.
        {"", "/data/models/sales.zxp", ""},
        {"/data/models/pic.png", "", "/data/models/pic.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        const QString stored = StoredImagePath(QString::fromUtf8(c.Path), QString::fromUtf8(c.ModelFile));
        EXPECT_EQ(stored, QString::fromUtf8(c.Stored));
        if (QString::fromUtf8(c.Path).startsWith(QLatin1Char('/'))) {
            EXPECT_EQ(LoadedImagePath(stored, QString::fromUtf8(c.ModelFile)), QString::fromUtf8(c.Path));
        }
    }
}

TEST(ImagePathStorage, LoadedPaths)
{
    const struct {
        const char* Stored;
        const char* File;
        const char* Loaded;
    } cases[] = {
        {"../pic.png", "/moved/sales.zxp", "/moved/pic.png"},
        {"..\\img\\pic.png", "/moved/sales.zxp", "/moved/img/pic.png"},
        {"/abs/pic.png", "/moved/sales.zxp", "/abs/pic.png"},
        {"C:\\pics\\pic.png", "/moved/sales.zxp", "C:/pics/pic.png"},
        // Climbing above the root of the file being read.
        {"../../../pic.png", "/moved/sales.zxp", "Invalid Path"},
        // An empty stored path stays empty rather than becoming the model file.
        {"", "/moved/sales.zxp", ""},
        // Without the name of the file being read (text from the clipboard) the path is kept.
        {"../pic.png", "", "../pic.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadedImagePath(QString::fromUtf8(c.Stored), QString::fromUtf8(c.File)),
                  QString::fromUtf8(c.Loaded))
            << c.Stored;
}

TEST_F(GraphicObjectTest, NewImageStartsWithoutPathAndPathIsNoStoredProperty)
{
    const auto model = NewModel();
    const auto image = model->NewCommonObject(1073);
    EXPECT_EQ(com::Query<IImage>(image)->GetFilePath(), QString());
    auto& scripting = ScriptingOf(image.get());
    const auto members = testsupport::MembersOf(scripting);
    const auto filePath =
        com::Query<IQuilAOProperty>(members[testsupport::IndexOfMember(members, QStringLiteral("FilePath"))]);
    const auto noteLines = com::Query<IQuilAOProperty>(
        members[testsupport::IndexOfMember(members, QStringLiteral("NoteLines"))]);
    EXPECT_FALSE(Internal(image.get())->IsStoredProperty(filePath.get()));
    EXPECT_TRUE(Internal(image.get())->IsStoredProperty(noteLines.get()));

    // Re-initialising a used image clears its path.
    com::Query<IImage>(image)->SetFilePath(QStringLiteral("/x.png"));
    image->InitNewObject();
    EXPECT_EQ(com::Query<IImage>(image)->GetFilePath(), QString());
}

} // namespace
