// Graphic objects in model files: they survive the XML model save and load with their shapes, texts
// and note lines; an image path is written relative to the model file and expanded against the file
// being read, through the XML reader and through the binary reader alike.

#include "tests/model/ModelRootFixtures.h"
#include "tests/model/ModelXmlDiagram.h"

#include "model/QuilSerializer.h"
#include "model/common/GraphicImage.h"
#include "model/common/GraphicObject.h"
#include "model/persistence/FormatterBinary.h"
#include "model/persistence/FormatterBinaryIntf.h"
#include "model/persistence/FormatterModelXML.h"
#include "model/persistence/ModelFileServices.h"
#include "model/workspace/WorkSpaceIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include "platform/com/Guid.h"
#include "platform/com/Object.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

using namespace wstest;

namespace {

const TBaseClass* NoteLineTestClass(std::int32_t objectType)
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

QString ReadText(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

com::Ptr<IStorageModelParams> GraphicObjectFileFileParams(const QString& fileName)
{
    com::Ptr<modelroottest::TRTStorageParams> params(new modelroottest::TRTStorageParams);
    params->FileName = fileName;
    return com::Ptr<IStorageModelParams>(params.get());
}

QString TextOf(IUnknown* object, const char* member)
{
    return com::Query<IQuilBase>(object)->AsObject()->GetStringByName(QString::fromLatin1(member));
}

class GraphicObjectFileTest : public WorkSpaceTest {
protected:
    void SetUp() override
    {
        WorkSpaceTest::SetUp();
        ModelServices().CommonObjectClass = &NoteLineTestClass;
        Def = new modelroottest::TRTModelDef;
        Def->Id = com::Guid("{6A000000-0000-0000-0000-000000000162}");
        Current = this;
        auto& services = ModelFileServices();
        services.FindModelDef = [](const GUID& id) -> com::Ptr<IModelDef> {
            return id == Current->Def->Id ? com::Ptr<IModelDef>(Current->Def.get()) : nullptr;
        };
        services.CreateModel = [](IUnknown*, std::int32_t, const QByteArray& className,
                                  IModelDef* modelDef) -> com::Ptr<IQuilBase> {
            const auto model = Create<modelxmltest::TWSFileModel>(nullptr, className);
            model->CreateTemplateLists();
            model->AttachModelDef(modelDef);
            return com::Ptr<IQuilBase>(static_cast<IQuilBase*>(model.get()));
        };
        services.ProductVersion = [] { return QStringLiteral("9.1.0.7"); };
    }

    void TearDown() override
    {
        for (const auto& model : Loaded)
            com::Query<_IQuilBaseInternal>(model)->ReleaseTree();
        Loaded.clear();
        ModelFileServices() = TModelFileServices();
        Current = nullptr;
        WorkSpaceTest::TearDown();
    }

    com::Ptr<TWSModel> NewFileModel()
    {
        com::Ptr<TWSModel> model(Create<modelxmltest::TWSFileModel>(nullptr, QByteArray()).get());
        model->NewId();
        model->CreateTemplateLists();
        model->SetModelDef(Def.get());
        model->InitNewObject();
        Models.push_back(model);
        return model;
    }

    // Saves (checked by xmllint) and answers the file's text.
    QString Save(TModel* model, const QString& fileName)
    {
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        EXPECT_TRUE(SaveModelXmlFile(static_cast<IQuilBaseSerializable*>(model), fileName));
        const auto lint = testsupport::XmlLint(fileName);
        EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
        return ReadText(fileName);
    }

    TWSModel* Load(const QString& fileName)
    {
        const auto model = LoadModelXmlFile(nullptr, fileName);
        if (model) Loaded.push_back(model);
        return dynamic_cast<TWSModel*>(model.get());
    }

    static inline GraphicObjectFileTest* Current = nullptr;
    com::Ptr<modelroottest::TRTModelDef> Def;
    std::vector<com::Ptr<IQuilBase>> Loaded;
};

// A model with one object of every graphic kind shown on "Main", a note line between the rectangle
// and the image, an image without a path and a rectangle that no workspace shows.
struct TGraphicModel {
    com::Ptr<TWSModel> Model;
    QString ImagePath;
};

TGraphicModel FillGraphicModel(TWSModel* model, const QString& imagePath)
{
    const auto main = model->NewWorkSpace(QStringLiteral("Main"));
    model->NewWorkSpace(QStringLiteral("Second"));
    const auto workSpace = com::Query<IWorkSpace>(main);
    int left = 100;
    const auto show = [&](std::int32_t type) {
        const auto object = model->NewCommonObject(type);
        workSpace->AddShapeForObjectAt(left, 300, workSpace->WorkSpaceTypeForObjectType(type),
                                       object->GetId());
        left += 500;
        return object;
    };
    const auto image = show(1073);
    com::Query<IImage>(image)->SetFilePath(imagePath);
    const auto rectangle = show(1074);
    show(1075);
    com::Query<ISimpleText>(show(1076))->SetSimpleText(QStringLiteral("Hello <&> \u00C5ngstr\u00F6m"));
    com::Query<ILabel>(show(1077))->SetText(QStringLiteral("Quadrangle"));
    com::Query<ILabel>(show(1078))->SetText(QStringLiteral("Ellipse"));
    show(1073)->SetName(QStringLiteral("No path"));
    model->NewCommonObject(1074)->SetName(QStringLiteral("Orphan"));
    model->CreateLinkObject(rectangle.get(), image.get(), nullptr, ModelObjectType::NoteLine);
    return {com::Ptr<TWSModel>(model), imagePath};
}

TEST_F(GraphicObjectFileTest, GraphicObjectsSurviveSaveAndLoad)
{
    const auto model = NewFileModel();
    const QString modelFile = testsupport::TempPath(QStringLiteral("models/graphics.zxp"));
    const QString picture = testsupport::TempPath(QStringLiteral("models/pics/logo.png"));
    FillGraphicModel(model.get(), picture);
    model->SetStorageParams(GraphicObjectFileFileParams(modelFile).get());

    const QString text = Save(model.get(), modelFile);
    // The path goes into the image's own section, relative to the model file, and nowhere else.
    EXPECT_TRUE(text.contains(QLatin1String("<Image><FilePath>../pics/logo.png</FilePath></Image>")))
        << text.toStdString();
    EXPECT_EQ(text.count(QLatin1String("<Image>")), 2) << text.toStdString();
    EXPECT_FALSE(text.contains(picture));

    auto* loaded = Load(modelFile);
    ASSERT_TRUE(loaded);
    // Files do not hold the categories object; a loaded model makes its own.
    EXPECT_TRUE(loaded->GetCategoriesObject());
    ASSERT_EQ(loaded->GetImages()->GetCount(), 2);
    ASSERT_EQ(loaded->GetRectangles()->GetCount(), 2);
    ASSERT_EQ(loaded->GetEllipses()->GetCount(), 1);
    ASSERT_EQ(loaded->GetSimpleTexts()->GetCount(), 1);
    ASSERT_EQ(loaded->GetLabelQuadrangles()->GetCount(), 1);
    ASSERT_EQ(loaded->GetLabelEllipses()->GetCount(), 1);
    const auto image = com::Query<IImage>(loaded->GetImages()->Get(0));
    EXPECT_EQ(image->GetFilePath(), picture);
    EXPECT_EQ(com::Query<IImage>(loaded->GetImages()->Get(1))->GetFilePath(), QString());
    EXPECT_EQ(TextOf(loaded->GetSimpleTexts()->Get(0).get(), "SimpleText"),
              QStringLiteral("Hello <&> \u00C5ngstr\u00F6m"));
    EXPECT_EQ(TextOf(loaded->GetLabelQuadrangles()->Get(0).get(), "Text"), QStringLiteral("Quadrangle"));
    EXPECT_EQ(TextOf(loaded->GetLabelEllipses()->Get(0).get(), "Text"), QStringLiteral("Ellipse"));

    // The note line is listed once at both ends.
    ASSERT_EQ(loaded->GetNoteLines()->GetCount(), 1);
    const GUID noteLine = loaded->GetNoteLines()->Get(0)->GetId();
    for (const auto& holder : {loaded->GetRectangles()->Get(0), loaded->GetImages()->Get(0)}) {
        const auto lines = TNoteLineLinks::NoteLinesOf(com::Query<IQuilBase>(holder).get());
        ASSERT_EQ(lines->GetCount(), 1);
        EXPECT_EQ(com::Query<IQuilBaseCore>(lines->Get(0))->GetId(), noteLine);
    }

    // The shapes come back with their classes and shown objects.
    const auto main = loaded->GetWorkSpace(0);
    ASSERT_TRUE(main);
    ASSERT_EQ(main->GetShapeCount(), 7);
    const std::int32_t shapeTypes[] = {1506, 1507, 1508, 1509, 1510, 1512, 1506};
    for (int i = 0; i < 7; ++i) {
        const auto shape = com::Query<IQuilBase>(main->GetShape(i));
        EXPECT_EQ(shape->GetObjectType(), shapeTypes[i]) << i;
        ASSERT_TRUE(com::Query<IWorkSpaceObject>(shape)->GetParentBase()) << i;
    }
    // The ellipse shape's class is spelled with a lower-case "s"; in a model the script class
    // name carries the model definition's abbreviation.
    EXPECT_EQ(com::Query<IQuilAO>(main->GetShape(2))->GetScriptClassName(),
              QStringLiteral("WorkspaceShapeEllipse") + QString::fromLatin1(Def->GetAbbrev()));

    // Saved again from the same place, the file is the same.
    loaded->SetStorageParams(GraphicObjectFileFileParams(modelFile).get());
    EXPECT_EQ(Save(loaded, testsupport::TempPath(QStringLiteral("models/again.zxp"))).toStdString(),
              text.toStdString());

    // After loading, the repair removes the rectangle that no workspace shows.
    loaded->Repair();
    ASSERT_EQ(loaded->GetRectangles()->GetCount(), 1);
    EXPECT_NE(loaded->GetRectangles()->Get(0)->GetName(), QStringLiteral("Orphan"));
    EXPECT_EQ(loaded->GetImages()->GetCount(), 2);
}

TEST_F(GraphicObjectFileTest, XmlThroughTheBinaryFormatGivesTheSameText)
{
    const auto model = NewFileModel();
    const QString modelFile = testsupport::TempPath(QStringLiteral("trip/graphics.zxp"));
    FillGraphicModel(model.get(), testsupport::TempPath(QStringLiteral("trip/pics/logo.png")));
    model->SetStorageParams(GraphicObjectFileFileParams(modelFile).get());
    const QString text = Save(model.get(), modelFile);
    auto* fromXml = Load(modelFile);
    ASSERT_TRUE(fromXml);

    // The binary file lies elsewhere: its image paths are relative to it.
    const QString binaryFile = testsupport::TempPath(QStringLiteral("trip/binary/graphics.zbp"));
    QDir().mkpath(QFileInfo(binaryFile).absolutePath());
    fromXml->SetStorageParams(GraphicObjectFileFileParams(binaryFile).get());
    ASSERT_TRUE(SaveModelBinaryFile(static_cast<IQuilBaseSerializable*>(fromXml), binaryFile));
    const auto binaryBase = LoadModelBinaryFile(nullptr, binaryFile);
    ASSERT_TRUE(binaryBase);
    Loaded.push_back(binaryBase);
    auto* fromBinary = dynamic_cast<TWSModel*>(binaryBase.get());
    ASSERT_TRUE(fromBinary);
    EXPECT_EQ(com::Query<IImage>(fromBinary->GetImages()->Get(0))->GetFilePath(),
              testsupport::TempPath(QStringLiteral("trip/pics/logo.png")));

    fromBinary->SetStorageParams(GraphicObjectFileFileParams(modelFile).get());
    EXPECT_EQ(Save(fromBinary, testsupport::TempPath(QStringLiteral("trip/again.zxp"))).toStdString(),
              text.toStdString());
}

TEST_F(GraphicObjectFileTest, MovedModelFolderTakesItsPicturesAlong)
{
    const auto model = NewFileModel();
    const QString modelFile = testsupport::TempPath(QStringLiteral("old/place/model.zxp"));
    FillGraphicModel(model.get(), testsupport::TempPath(QStringLiteral("old/place/logo.png")));
    model->SetStorageParams(GraphicObjectFileFileParams(modelFile).get());
    const QString text = Save(model.get(), modelFile);
    EXPECT_TRUE(text.contains(QLatin1String("<FilePath>../logo.png</FilePath>"))) << text.toStdString();

    const QString movedFile = testsupport::TempPath(QStringLiteral("new/folder/model.zxp"));
    QDir().mkpath(QFileInfo(movedFile).absolutePath());
    ASSERT_TRUE(QFile::copy(modelFile, movedFile));
    auto* loaded = Load(movedFile);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(com::Query<IImage>(loaded->GetImages()->Get(0))->GetFilePath(),
              testsupport::TempPath(QStringLiteral("new/folder/logo.png")));
}

TEST_F(GraphicObjectFileTest, ModelWithoutFileKeepsTheAbsolutePath)
{
    const auto model = NewFileModel();
    FillGraphicModel(model.get(), QStringLiteral("/srv/pictures/logo.png"));
    ASSERT_EQ(model->GetFilePath(), QString());
    const QString fileName = testsupport::TempPath(QStringLiteral("unsaved/model.zxp"));
    const QString text = Save(model.get(), fileName);
    EXPECT_TRUE(text.contains(QLatin1String("<FilePath>/srv/pictures/logo.png</FilePath>")))
        << text.toStdString();
    auto* loaded = Load(fileName);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(com::Query<IImage>(loaded->GetImages()->Get(0))->GetFilePath(),
              QStringLiteral("/srv/pictures/logo.png"));
}

TEST_F(GraphicObjectFileTest, ImageWithoutSectionLoadsWithoutPath)
{
    const auto model = NewFileModel();
    const QString fileName = testsupport::TempPath(QStringLiteral("nosection/model.zxp"));
    FillGraphicModel(model.get(), QStringLiteral("/srv/pictures/logo.png"));
    QString text = Save(model.get(), fileName);
    text.replace(QStringLiteral("<Image><FilePath>/srv/pictures/logo.png</FilePath></Image>"), QString());
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();
    auto* loaded = Load(fileName);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(com::Query<IImage>(loaded->GetImages()->Get(0))->GetFilePath(), QString());
}

// --- the binary format's reader and writer, as an image sees them ---

class TFakeBinaryFormatter : public com::Object<IFormatterBinary, IFormatterBinaryFile> {
public:
    void SaveToStream(QIODevice&) override {}
    void LoadFromStream(QIODevice&) override {}
    void WriteStr(const QByteArray&) override {}
    void WriteWStr(const QString&) override {}
    void WriteInt32(std::int32_t) override {}
    void WriteByte(std::uint8_t) override {}
    void WriteMarker(std::uint8_t) override {}
    bool SaveToFile(IQuilBaseSerializable*, const QString&) override { return false; }
    com::Ptr<IQuilBaseSerializable> LoadFromFile(const QString&) override { return nullptr; }
    QString GetFileName() override { return FileName; }
    QString FileName;
};

// One top-level section "Image" with a wide-string entry, as the binary reader offers it.
class TFakeBinaryReader : public com::Object<IQuilDeserializer, IBinaryDeserializer> {
public:
    void MoveToChild(const QByteArray& name) override
    {
        Calls << "open " + QString::fromLatin1(name);
        if (HasSection && name == "Image") FInSection = true;
    }
    void LeaveChild() override { Calls << QStringLiteral("leave"); }
    int GetChildCount() override { return 0; }
    void MoveToChildIndex(int) override {}
    void MoveToParent() override
    {
        Calls << QStringLiteral("close");
        FInSection = false;
    }
    std::int32_t ReadInteger(const QByteArray&) override { return 0; }
    QByteArray ReadString(const QByteArray&) override { return {}; }
    QString ReadWideString(const QByteArray& name) override
    {
        Calls << "read " + QString::fromLatin1(name);
        return FInSection && name == "FilePath" ? Stored : QString();
    }
    void AddSection(TSpecialSection*) override {}
    com::Ptr<IFormatterBinary> GetFormatter() override { return com::Ptr<IFormatterBinary>(Formatter.get()); }

    bool HasSection = true;
    QString Stored;
    com::Ptr<TFakeBinaryFormatter> Formatter{new TFakeBinaryFormatter};
    QStringList Calls;

private:
    bool FInSection = false;
};

class TRecordingSerializer : public com::Object<IQuilSerializer> {
public:
    void BeginElement(const QString& name) override { Calls << "begin " + name; }
    void EndElement() override { Calls << QStringLiteral("end"); }
    void WriteString(const QString& name, const QByteArray& value) override
    {
        Calls << name + "=" + QString::fromLatin1(value);
    }
    void WriteWideString(const QString& name, const QString& value) override { Calls << name + "=" + value; }
    void WriteInteger(const QString& name, std::int32_t value) override
    {
        Calls << name + "=" + QString::number(value);
    }
    void WriteBoolean(const QString& name, bool value) override { Calls << name + (value ? "=1" : "=0"); }
    QStringList Calls;
};

TEST_F(GraphicObjectFileTest, BinaryReaderGivesTheFileToExpandAgainst)
{
    const auto model = NewFileModel();
    const auto image = model->NewCommonObject(1073);
    const struct {
        bool HasSection;
        const char* Stored;
        const char* FileName;
        const char* Loaded;
    } cases[] = {
        {true, "..\\pics\\a.png", "/data/models/m.zbp", "/data/models/pics/a.png"},
        {true, "/abs/a.png", "/data/models/m.zbp", "/abs/a.png"},
        {true, "../a.png", "", "../a.png"},
        {true, "", "/data/models/m.zbp", ""},
        {false, "../a.png", "/data/models/m.zbp", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        com::Ptr<TFakeBinaryReader> reader(new TFakeBinaryReader);
        reader->HasSection = c.HasSection;
        reader->Stored = QString::fromLatin1(c.Stored);
        reader->Formatter->FileName = QString::fromLatin1(c.FileName);
        com::Query<IImage>(image)->SetFilePath(QStringLiteral("before"));
        image->AsObject()->LoadExtraData(static_cast<IQuilDeserializer*>(reader.get()));
        EXPECT_EQ(com::Query<IImage>(image)->GetFilePath(), QString::fromLatin1(c.Loaded));
        EXPECT_EQ(reader->Calls, (QStringList{"open Image", "read FilePath", "close"}));
    }
}

TEST_F(GraphicObjectFileTest, ImageWritesItsSectionThroughAnySerializer)
{
    const auto model = NewFileModel();
    model->SetStorageParams(GraphicObjectFileFileParams(QStringLiteral("/data/models/m.zbp")).get());
    const auto image = model->NewCommonObject(1073);
    const struct {
        const char* Path;
        const char* Written;
    } cases[] = {{"/data/models/pics/a.png", "FilePath=../pics/a.png"}, {"", "FilePath="}};
    for (const auto& c : cases) {
        com::Query<IImage>(image)->SetFilePath(QString::fromLatin1(c.Path));
        com::Ptr<TRecordingSerializer> writer(new TRecordingSerializer);
        image->AsObject()->SaveExtraData(static_cast<IQuilSerializer*>(writer.get()));
        EXPECT_EQ(writer->Calls, (QStringList{"begin Image", QString::fromLatin1(c.Written), "end"}))
            << c.Path;
    }
    // A writer or reader without the interfaces is refused, not guessed at.
    com::Ptr<TFakeBinaryFormatter> other(new TFakeBinaryFormatter);
    EXPECT_THROW(image->AsObject()->SaveExtraData(static_cast<IFormatterBinary*>(other.get())),
                 rtl::EIntfCastError);
    EXPECT_THROW(image->AsObject()->LoadExtraData(static_cast<IFormatterBinary*>(other.get())),
                 rtl::EIntfCastError);
}

} // namespace
