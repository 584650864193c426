// Notes, note lines, to-do items, categories and their diagram objects through a model XML file:
// saved, checked with xmllint, loaded back with their references resolved, and saved again to the
// same text.

#include "DiagramFileFixture.h"

#include "model/persistence/FormatterBinary.h"
#include "model/persistence/FormatterModelXML.h"
#include "model/persistence/ModelFileServices.h"

#include "core/QuilList.h"
#include "model/Category.h"
#include "model/common/Note.h"
#include "model/common/NoteLine.h"
#include "model/common/NoteShapes.h"
#include "model/common/ToDo.h"
#include "model/workspace/WorkSpaceIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include "platform/rtl/UiPort.h"

#include <QFile>

#include <memory>

using namespace modelroottest;

namespace {

QString NoteXmlReadText(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

class NoteXmlTest : public modelxmltest::DiagramFileTest {
protected:
    com::Ptr<wstest::TWSModel> NewDiagramModel()
    {
        com::Ptr<wstest::TWSModel> model(Create<modelxmltest::TWSFileModel>(nullptr, QByteArray()).get());
        model->NewId();
        model->CreateTemplateLists();
        model->SetModelDef(Def.get());
        model->InitNewObject();
        Keep(model.get());
        return model;
    }
    void Keep(IQuilBase* model) { Kept.push_back(com::Ptr<IQuilBase>(model)); }

    QString Save(TModel* model, const QString& name)
    {
        const QString fileName = testsupport::TempPath(name);
        EXPECT_TRUE(SaveModelXmlFile(static_cast<IQuilBaseSerializable*>(model), fileName));
        const auto lint = testsupport::XmlLint(fileName);
        EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
        return NoteXmlReadText(fileName);
    }
};

template <class I> com::Ptr<I> First(TModel* model, const char* list)
{
    const auto items = model->GetListProperty(list);
    return items && items->GetCount() > 0 ? com::Query<I>(items->Get(0)) : nullptr;
}

TEST_F(NoteXmlTest, CommonObjectsSurviveSaveAndLoad)
{
    const auto model = NewDiagramModel();
    const auto workSpace = com::Query<IWorkSpace>(model->NewWorkSpace(QStringLiteral("Main")));
    const auto note = com::Query<INote>(model->CreateNewObjectInternal(kNoteObjectType, false, true));
    // The program's texts break lines with CR LF, which is what a model file reads back.
    note->SetText(QStringLiteral("Check the <keys> & \"values\"\r\nsecond line"));
    note->SetWordWrap(true);
    const auto entity = model->NewEntity(QStringLiteral("Customer"));
    const auto noteShape = model->AddShapeToWorkSpace(workSpace->GetId(), 1501, note.get(), 100, 100);
    // A format of its own, which the files must keep.
    const auto noteFormat = com::Query<IWorkSpaceObject>(noteShape);
    ASSERT_TRUE(noteFormat);
    noteFormat->SetPenColor(0x0000FF);
    noteFormat->SetBrushColor(0xC0FFEE);
    noteFormat->SetFontColor(0x808080);
    noteFormat->SetFontName("Courier New");
    noteFormat->SetFontCharset(204);
    noteFormat->SetFontStyle(WorkSpaceFontStyle::Bold | WorkSpaceFontStyle::Italic);
    noteFormat->SetFontHeight(-42);
    const auto entityShape =
        model->AddShapeToWorkSpace(workSpace->GetId(), wstest::kShapeType, entity.get(), 900, 100);
    const auto line = com::Query<IWorkspaceLineNote>(model->AddLinkBetweenShapes(
        kNoteLineObjectType, noteShape->GetId(), entityShape->GetId(), workSpace->GetId()));
    ASSERT_TRUE(line);
    line->SetEndType1(2);
    line->SetEndType2(5);
    model->AddShapeToWorkSpace(workSpace->GetId(), 1504, model->GetModelTitle().get(), 100, 900);
    model->AddShapeToWorkSpace(workSpace->GetId(), 1505, model->GetCategoriesObject().get(), 900, 900);

    const auto item = com::Query<IToDO>(model->CreateNewObjectInternal(kToDoItemObjectType, false, true));
    item->SetText(QStringLiteral("Rename"));
    item->SetCategory(QStringLiteral("Later"));
    item->SetPriority(3);
    item->SetDone(true);
    item->SetDate(45000.25);
    item->SetTargetDate(45010.5);
    item->LinkObject(entity.get(), QByteArray(), 0);
    const auto category =
        com::Query<ICategory>(model->CreateNewObjectInternal(kCategoryObjectType, false, true));
    category->SetDescription(QStringLiteral("Important"));
    category->LinkObject(item.get(), QByteArray(), 0);

    const QString first = Save(model.get(), QStringLiteral("notes.zxl"));
    const auto loadedBase = LoadModelXmlFile(nullptr, testsupport::TempPath(QStringLiteral("notes.zxl")));
    ASSERT_TRUE(loadedBase);
    Keep(loadedBase.get());
    auto* loaded = dynamic_cast<TModel*>(loadedBase.get());
    ASSERT_TRUE(loaded);

    const auto loadedNote = First<INote>(loaded, "Notes");
    ASSERT_TRUE(loadedNote);
    EXPECT_EQ(loadedNote->GetText(), note->GetText());
    EXPECT_TRUE(loadedNote->GetWordWrap());
    const auto loadedLine = First<INoteLine>(loaded, "NoteLines");
    ASSERT_TRUE(loadedLine);
    ASSERT_EQ(loadedNote->GetNoteLines()->GetCount(), 1);
    EXPECT_EQ(com::Identity(loadedNote->GetNoteLines()->Get(0).get()), com::Identity(loadedLine.get()));
    const auto ends = com::Query<IQuilLinkObject>(loadedLine);
    EXPECT_EQ(com::Identity(ends->GetO1().get()), com::Identity(loadedNote.get()));
    EXPECT_EQ(ends->GetO2()->GetName(), QStringLiteral("Customer"));

    const auto loadedItem = First<IToDO>(loaded, "ToDoItems");
    ASSERT_TRUE(loadedItem);
    EXPECT_EQ(loadedItem->GetText(), QStringLiteral("Rename"));
    EXPECT_EQ(loadedItem->GetCategory(), QStringLiteral("Later"));
    EXPECT_EQ(loadedItem->GetPriority(), 3);
    EXPECT_TRUE(loadedItem->GetDone());
    EXPECT_NEAR(loadedItem->GetDate(), 45000.25, 1e-8);
    EXPECT_NEAR(loadedItem->GetTargetDate(), 45010.5, 1e-8);
    EXPECT_EQ(loadedItem->GetObjectName(), QStringLiteral("Customer"));
    const auto loadedCategory = First<ICategory>(loaded, "Categories");
    ASSERT_TRUE(loadedCategory);
    ASSERT_EQ(loadedCategory->GetToDoItems()->GetCount(), 1);
    EXPECT_EQ(com::Identity(loadedCategory->GetToDoItems()->Get(0).get()), com::Identity(loadedItem.get()));

    const auto loadedWorkSpace = com::Query<IWorkSpace>(loaded->GetWorkSpaces()->Get(0));
    ASSERT_TRUE(loadedWorkSpace);
    const auto lineShown = loadedWorkSpace->FindLineByParentBaseId(loadedLine->GetId());
    const auto loadedLineNote = com::Query<IWorkspaceLineNote>(lineShown);
    ASSERT_TRUE(loadedLineNote);
    EXPECT_EQ(loadedLineNote->GetEndType1(), 2);
    EXPECT_EQ(loadedLineNote->GetEndType2(), 5);
    struct Row {
        std::int32_t Type;
        com::Ptr<IQuilBase> Shown;
    };
    const Row rows[] = {{1501, com::Query<IQuilBase>(loadedNote)},
                        {1504, loaded->GetModelTitle()},
                        {1505, loaded->GetCategoriesObject()}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Type);
        ASSERT_TRUE(row.Shown);
        const auto shape = loadedWorkSpace->FindShapeByParentBaseId(row.Shown->GetId());
        ASSERT_TRUE(shape);
        EXPECT_EQ(shape->GetObjectType(), row.Type);
    }
    const auto loadedFormat =
        com::Query<IWorkSpaceObject>(loadedWorkSpace->FindShapeByParentBaseId(loadedNote->GetId()));
    EXPECT_EQ(loadedFormat->GetBrushColor(), 0xC0FFEE);
    EXPECT_EQ(loadedFormat->GetFontName(), QByteArray("Courier New"));
    EXPECT_EQ(loadedFormat->GetFontCharset(), 204);
    EXPECT_EQ(loadedFormat->GetFontStyle(), WorkSpaceFontStyle::Bold | WorkSpaceFontStyle::Italic);
    EXPECT_EQ(loadedFormat->GetFontHeight(), -42);

    EXPECT_EQ(Save(loaded, QStringLiteral("again.zxl")).toStdString(), first.toStdString());

    // Through the binary format the model comes back the same, the categories shape included.
    const QString binaryFile = testsupport::TempPath(QStringLiteral("notes.zbl"));
    ASSERT_TRUE(SaveModelBinaryFile(static_cast<IQuilBaseSerializable*>(loaded), binaryFile));
    const auto fromBinary = LoadModelBinaryFile(nullptr, binaryFile);
    ASSERT_TRUE(fromBinary);
    Keep(fromBinary.get());
    auto* binaryModel = dynamic_cast<TModel*>(fromBinary.get());
    ASSERT_TRUE(binaryModel);
    EXPECT_EQ(Save(binaryModel, QStringLiteral("binary.zxl")).toStdString(), first.toStdString());
}

} // namespace
