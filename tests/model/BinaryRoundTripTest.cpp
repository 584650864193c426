// A model holding every common object kind (notes and note lines, to-do items, categories, the
// title block, images, rectangles, ellipses, texts and labels, all shown on diagrams) goes from an
// XML file through a binary file and back to XML without changing a character.

#include "DiagramFileFixture.h"

#include "model/Category.h"
#include "model/ModelTitle.h"
#include "model/common/GraphicImage.h"
#include "model/common/GraphicObject.h"
#include "model/common/Note.h"
#include "model/common/NoteLine.h"
#include "model/common/NoteShapes.h"
#include "model/common/ToDo.h"
#include "model/persistence/FormatterBinary.h"
#include "model/persistence/FormatterModelXML.h"
#include "model/persistence/ModelFileServices.h"
#include "model/workspace/WorkSpaceIntf.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include "platform/rtl/UiPort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

using namespace modelroottest;

namespace {

QByteArray ReadBytes(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

com::Ptr<IStorageModelParams> FileParams(const QString& fileName)
{
    com::Ptr<TRTStorageParams> params(new TRTStorageParams);
    params->FileName = fileName;
    return com::Ptr<IStorageModelParams>(params.get());
}

class BinaryRoundTripTest : public modelxmltest::DiagramFileTest {
protected:
    void SetUp() override
    {
        DiagramFileTest::SetUp();
        Folder = testsupport::TempPath(QStringLiteral("roundtrip"));
        QDir().mkpath(Folder);
    }
    QString PathOf(const QString& name) const { return QDir(Folder).filePath(name); }

    wstest::TWSModel* Keep(const com::Ptr<IQuilBase>& model)
    {
        if (!model) return nullptr;
        Kept.push_back(model);
        return dynamic_cast<wstest::TWSModel*>(model.get());
    }

    // Saves as XML (checked by xmllint) as if the model lay in fileName; answers the text.
    QString SaveXml(TModel* model, const QString& fileName)
    {
        model->SetStorageParams(FileParams(fileName).get());
        EXPECT_TRUE(SaveModelXmlFile(static_cast<IQuilBaseSerializable*>(model), fileName));
        const auto lint = testsupport::XmlLint(fileName);
        EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
        return QString::fromUtf8(ReadBytes(fileName));
    }

    QByteArray SaveBinary(TModel* model, const QString& fileName)
    {
        model->SetStorageParams(FileParams(fileName).get());
        EXPECT_TRUE(SaveModelBinaryFile(static_cast<IQuilBaseSerializable*>(model), fileName));
        return ReadBytes(fileName);
    }

    // Every common object kind, each shown on "Main"; a second workspace shows some of them again.
    com::Ptr<wstest::TWSModel> NewFullModel()
    {
        com::Ptr<wstest::TWSModel> model(Create<modelxmltest::TWSFileModel>(nullptr, QByteArray()).get());
        model->NewId();
        model->CreateTemplateLists();
        model->SetModelDef(Def.get());
        model->InitNewObject();
        Keep(com::Ptr<IQuilBase>(static_cast<IQuilBase*>(model.get())));
        model->SetStorageParams(FileParams(PathOf(QStringLiteral("model.zxp"))).get());

        const auto main = com::Query<IWorkSpace>(model->NewWorkSpace(QStringLiteral("Main")));
        const auto second = com::Query<IWorkSpace>(model->NewWorkSpace(QStringLiteral("Second")));
        int left = 100;
        const auto show = [&](IWorkSpace* workSpace, IQuilBase* object) {
            const auto shape = workSpace->AddShapeForObjectAt(
                left, 300, workSpace->WorkSpaceTypeForObjectType(object->GetObjectType()), object->GetId());
            left += 500;
            return com::Query<IQuilBase>(shape);
        };
        const auto entity = model->NewEntity(QStringLiteral("Customer"));
        const auto entityShape = show(main.get(), entity.get());

        // Graphic objects with their texts and an image path relative to the model file.
        const auto image = model->NewCommonObject(1073);
        com::Query<IImage>(image)->SetFilePath(PathOf(QStringLiteral("pics/logo.png")));
        show(main.get(), image.get());
        const auto rectangle = model->NewCommonObject(1074);
        const auto rectangleShape = show(main.get(), rectangle.get());
        show(main.get(), model->NewCommonObject(1075).get());
        const auto text = model->NewCommonObject(1076);
        com::Query<ISimpleText>(text)->SetSimpleText(QStringLiteral("Hello <&> \u00C5ngstr\u00F6m \u20AC"));
        show(main.get(), text.get());
        show(second.get(), text.get());
        const auto quadrangle = model->NewCommonObject(1077);
        com::Query<ILabel>(quadrangle)->SetText(QStringLiteral("Quadrangle\r\nsecond line"));
        show(main.get(), quadrangle.get());
        const auto ellipseLabel = model->NewCommonObject(1078);
        com::Query<ILabel>(ellipseLabel)->SetText(QStringLiteral("Ellipse"));
        show(main.get(), ellipseLabel.get());

        // Notes with note lines to an entity and to a rectangle.
        const auto note = com::Query<INote>(model->CreateNewObjectInternal(kNoteObjectType, false, true));
        note->SetText(QStringLiteral("Check the <keys> & \"values\"\r\nsecond line \u4E2D"));
        note->SetWordWrap(true);
        const auto noteShape = show(main.get(), com::Query<IQuilBase>(note).get());
        const auto other = com::Query<INote>(model->CreateNewObjectInternal(kNoteObjectType, false, true));
        other->SetText(QStringLiteral("Another"));
        const auto otherShape = show(main.get(), com::Query<IQuilBase>(other).get());
        const auto toEntity = com::Query<IWorkspaceLineNote>(model->AddLinkBetweenShapes(
            kNoteLineObjectType, noteShape->GetId(), entityShape->GetId(), main->GetId()));
        EXPECT_TRUE(toEntity);
        if (toEntity) {
            toEntity->SetEndType1(2);
            toEntity->SetEndType2(5);
        }
        EXPECT_TRUE(model->AddLinkBetweenShapes(kNoteLineObjectType, otherShape->GetId(),
                                                rectangleShape->GetId(), main->GetId()));

        // The title block and the categories, shown as shapes.
        const auto title = com::Query<IModelTitle>(model->GetModelTitle());
        EXPECT_TRUE(title);
        if (title) {
            title->SetAuthor(QStringLiteral("J\u00F6rg"));
            title->SetCompany(QStringLiteral("Company & Co"));
            title->SetVersion(QStringLiteral("1.2"));
            title->SetProject(QStringLiteral("Round trip"));
            title->SetDescription(QStringLiteral("First line\r\nsecond line"));
            title->SetCreatedDate(45000.5);
            title->SetModifiedDate(45001.75);
        }
        model->AddShapeToWorkSpace(main->GetId(), 1504, model->GetModelTitle().get(), 100, 900);
        model->AddShapeToWorkSpace(main->GetId(), 1505, model->GetCategoriesObject().get(), 900, 900);

        // To-do items, one linked to the entity, and categories holding them.
        const auto item = com::Query<IToDO>(model->CreateNewObjectInternal(kToDoItemObjectType, false, true));
        item->SetText(QStringLiteral("Rename"));
        item->SetCategory(QStringLiteral("Later"));
        item->SetPriority(3);
        item->SetDone(true);
        item->SetDate(45000.25);
        item->SetTargetDate(45010.5);
        item->LinkObject(entity.get(), QByteArray(), 0);
        const auto open = com::Query<IToDO>(model->CreateNewObjectInternal(kToDoItemObjectType, false, true));
        open->SetText(QStringLiteral("Open question"));
        const auto category =
            com::Query<ICategory>(model->CreateNewObjectInternal(kCategoryObjectType, false, true));
        category->SetDescription(QStringLiteral("Important"));
        category->LinkObject(item.get(), QByteArray(), 0);
        category->LinkObject(open.get(), QByteArray(), 0);
        const auto empty =
            com::Query<ICategory>(model->CreateNewObjectInternal(kCategoryObjectType, false, true));
        empty->SetDescription(QStringLiteral("Unused"));
        return model;
    }

    QString Folder;
};

TEST_F(BinaryRoundTripTest, XmlThroughBinaryGivesTheSameText)
{
    const auto model = NewFullModel();
    const QString xmlFile = PathOf(QStringLiteral("model.zxp"));
    const QString text = SaveXml(model.get(), xmlFile);
    // Every kind is in the file.
    for (const char* list : {"Notes", "NoteLines", "ToDoItems", "Categories", "ModelTitle", "Images",
                             "Rectangles", "Ellipses", "SimpleTexts", "LabelQuadrangles", "LabelEllipses"}) {
        EXPECT_TRUE(text.contains(QStringLiteral("<%1>").arg(QLatin1String(list)))) << list;
    }

    auto* fromXml = Keep(LoadModelXmlFile(nullptr, xmlFile));
    ASSERT_TRUE(fromXml);
    const QString binaryFile = PathOf(QStringLiteral("model.zbp"));
    const QByteArray bytes = SaveBinary(fromXml, binaryFile);
    ASSERT_FALSE(bytes.isEmpty());

    auto* fromBinary = Keep(LoadModelBinaryFile(nullptr, binaryFile));
    ASSERT_TRUE(fromBinary);
    EXPECT_EQ(com::Query<IImage>(fromBinary->GetImages()->Get(0))->GetFilePath(),
              PathOf(QStringLiteral("pics/logo.png")));
    EXPECT_EQ(SaveXml(fromBinary, PathOf(QStringLiteral("again.zxp"))).toStdString(), text.toStdString());
    // The binary file is as stable: saved again it has the same bytes.
    EXPECT_EQ(SaveBinary(fromBinary, PathOf(QStringLiteral("again.zbp"))), bytes);
}

TEST_F(BinaryRoundTripTest, ModelThroughBinaryGivesTheSameTextAsSavedDirectly)
{
    const auto model = NewFullModel();
    const QString text = SaveXml(model.get(), PathOf(QStringLiteral("direct.zxp")));
    SaveBinary(model.get(), PathOf(QStringLiteral("direct.zbp")));
    auto* fromBinary = Keep(LoadModelBinaryFile(nullptr, PathOf(QStringLiteral("direct.zbp"))));
    ASSERT_TRUE(fromBinary);
    EXPECT_EQ(SaveXml(fromBinary, PathOf(QStringLiteral("direct.zxp"))).toStdString(), text.toStdString());
}

} // namespace
