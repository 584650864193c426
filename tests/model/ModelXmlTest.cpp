// Model XML files: saving and loading model roots, the version check and its prompt, the format
// upgrades and repairs of old files, and files that cannot be read.

#include "ModelRootFixtures.h"
#include "ModelXmlDiagram.h"

#include "model/persistence/AbortLoadingModel.h"
#include "model/persistence/FormatterModelXML.h"
#include "model/persistence/ModelFileServices.h"
#include "model/persistence/ModelRepairer.h"
#include "model/persistence/ModelVersion.h"

#include "core/QuilException.h"
#include "model/ModelGenerableObject.h"
#include "scripting/QuilAOFactory.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include "platform/com/Guid.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/UiPort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <optional>

using namespace modelroottest;

namespace {

constexpr std::int32_t kPhysicalModelType = 2001;
const GUID kModelXmlModelId = com::Guid("{6A000000-0000-0000-0000-0000000000AA}");

// A model as the loading creates it: on its definition, but without the default objects of new
// models (the file brings its own).
class TRTLoadedModel : public TRTModel {
public:
    using TRTModel::TRTModel;
    void AttachModelDef(IModelDef* modelDef)
    {
        FModelDef = modelDef;
        FModelDefId = modelDef ? modelDef->GetId() : com::NullGuid;
    }
};

// A physical model as far as the repairs and upgrades ask: its object type.
class TRTPhysicalModel : public TRTLoadedModel {
public:
    using TRTLoadedModel::TRTLoadedModel;
    std::int32_t GetObjectType() override { return kPhysicalModelType; }
};

// A function of a physical model: the two properties the repair reads.
class TRTFunctionFactory : public TModelObjectFactory {
    ZMR_QUILAO_FACTORY(TRTFunctionFactory, TModelObjectFactory, "RTFunction")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override
    {
        Inherited::RegisterMembers(target, true);
        TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
        r.Property("FunctionType", "{6A100000-0000-0000-0000-000000000001}", QuilAOType::String)
            .Dynamic()
            .Attributes({1});
        r.Property("Returns", "{6A100000-0000-0000-0000-000000000002}", QuilAOType::String)
            .Dynamic()
            .Attributes({1});
    }
};

class TRTFunction : public TRTObject<6610> {
public:
    using TRTObject::TRTObject;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TRTFunctionFactory::StaticClass();
    }
};

// An object that takes part in naming conventions.
class TRTNamedObject : public TModelGenerableObject {
public:
    using TModelGenerableObject::TModelGenerableObject;
    std::int32_t GetObjectType() override { return 6611; }
    QString GetObjectTypeName() override { return QStringLiteral("RTNamed"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

protected:
    bool OffersCaptionNC() const override { return true; }
};

QString ModelXmlReadText(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

void WriteText(const QString& fileName, const QString& text)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

QString Fixture(const QString& name)
{
    return testsupport::FixturePath(QStringLiteral("../model/fixtures/modelxml/") + name);
}

class ModelXmlTest : public ModelRootTest {
protected:
    void SetUp() override
    {
        ModelRootTest::SetUp();
        Current = this;
        auto& services = ModelFileServices();
        services.FindModelDef = [](const GUID& id) -> com::Ptr<IModelDef> {
            return id == Current->Def->Id ? com::Ptr<IModelDef>(Current->Def.get()) : nullptr;
        };
        services.CreateModel = [](IUnknown*, std::int32_t objectType, const QByteArray& className,
                                  IModelDef* modelDef) -> com::Ptr<IQuilBase> {
            ++Current->Created;
            if (objectType == wstest::kModelType) {
                const auto diagram = Create<modelxmltest::TWSFileModel>(nullptr, className);
                diagram->CreateTemplateLists();
                diagram->AttachModelDef(modelDef);
                return com::Ptr<IQuilBase>(static_cast<IQuilBase*>(diagram.get()));
            }
            com::Ptr<TRTLoadedModel> model =
                objectType == kPhysicalModelType
                    ? com::Ptr<TRTLoadedModel>(Create<TRTPhysicalModel>(nullptr, className).get())
                    : Create<TRTLoadedModel>(nullptr, className);
            model->CreateTemplateLists();
            model->AttachModelDef(modelDef);
            return com::Ptr<IQuilBase>(static_cast<IQuilBase*>(model.get()));
        };
        services.ProductVersion = [] { return QStringLiteral("9.1.0.7"); };
        services.FormattedXML = [] { return Current->Formatted; };
        auto ui = std::make_unique<rtl::ScriptedUiPort>();
        Ui = ui.get();
        FSavedUi = rtl::SetUiPort(std::move(ui));
    }

    void TearDown() override
    {
        for (const auto& model : Loaded)
            com::Query<_IQuilBaseInternal>(model)->ReleaseTree();
        Loaded.clear();
        rtl::SetUiPort(std::move(FSavedUi));
        ModelFileServices() = TModelFileServices();
        Current = nullptr;
        ModelRootTest::TearDown();
    }

    QString PathOf(const QString& name) const { return testsupport::TempPath(name); }

    // A model without workspaces: a name, a note and a to-do item.
    com::Ptr<TRTModel> SimpleModel(const QString& name = QStringLiteral("Sales"))
    {
        auto model = NewModel();
        model->SetId(kModelXmlModelId);
        model->SetName(name);
        return model;
    }

    // A model of the test diagram kind on the definition, as the application makes a new one.
    com::Ptr<wstest::TWSModel> NewDiagramModel()
    {
        com::Ptr<wstest::TWSModel> model(Create<modelxmltest::TWSFileModel>(nullptr, QByteArray()).get());
        model->NewId();
        model->CreateTemplateLists();
        model->SetModelDef(Def.get());
        model->InitNewObject();
        Loaded.push_back(com::Ptr<IQuilBase>(static_cast<IQuilBase*>(model.get())));
        return model;
    }

    // Saves, checks the file with xmllint and answers its text.
    QString Save(TModel* model, const QString& name)
    {
        const QString fileName = PathOf(name);
        EXPECT_TRUE(SaveModelXmlFile(static_cast<IQuilBaseSerializable*>(model), fileName));
        const auto lint = testsupport::XmlLint(fileName);
        EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
        return ModelXmlReadText(fileName);
    }

    // The fixture releases the loaded model.
    template <class T = TRTModel> T* Load(const QString& fileName)
    {
        const auto model = LoadModelXmlFile(nullptr, fileName);
        if (model) Loaded.push_back(model);
        return dynamic_cast<T*>(model.get());
    }

    // The error of a load that must fail; nullopt when it did not.
    std::optional<EQuilException> LoadError(const QString& fileName)
    {
        try {
            LoadModelXmlFile(nullptr, fileName);
        } catch (const EQuilException& e) {
            return e;
        }
        return std::nullopt;
    }

    static inline ModelXmlTest* Current = nullptr;
    // Released before the fixture checks that every object went.
    std::vector<com::Ptr<IQuilBase>> Loaded;
    rtl::ScriptedUiPort* Ui = nullptr;
    int Created = 0;
    bool Formatted = false;

private:
    std::unique_ptr<rtl::UiPort> FSavedUi;
};

// --- versions ---

TEST(ModelVersionTest, ComparesUpToFiveFieldsWithTheProgramsVersion)
{
    const struct {
        const char* version;
        bool notNewer;
    } cases[] = {
        {"14.6", true},    {"13.9", true},         {"14.5.9", true},   {"14", true},  {"9.99", true},
        {"14.6.0", true},  {"14.6.0.0.0.7", true}, {"14.7", false},    {"15", false}, {"15.0", false},
        {"14.6.1", false}, {"14.6.0.0.1", false},  {" 14 . 6 ", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsModelVersionNotNewer(c.version), c.notNewer) << c.version;
    EXPECT_EQ(SplitModelVersion("1.2.3"), (std::array<std::int32_t, 5>{1, 2, 3, 0, 0}));
    for (const char* bad : {"14.x", "", "14..6", "0x10"})
        EXPECT_THROW(IsModelVersionNotNewer(bad), rtl::EConvertError) << bad;
}

// --- saving and loading ---

TEST_F(ModelXmlTest, SavedFileCarriesTheVersionsAfterTheRootsOwnAttributes)
{
    const auto model = SimpleModel();
    const QString text = Save(model.get(), QStringLiteral("sales.zxp"));
    const int caption = text.indexOf(QLatin1String("QuilAOCaption="));
    const int internal = text.indexOf(QLatin1String("InternalVersion=\"14.6\""));
    const int product = text.indexOf(QLatin1String("ProductVersion=\"9.1.0.7\""));
    const int version = text.indexOf(QLatin1String("Version=\"1.20\""));
    ASSERT_GE(caption, 0) << text.toStdString();
    EXPECT_LT(caption, internal);
    EXPECT_LT(internal, product);
    EXPECT_LT(product, version);
    EXPECT_LT(version, text.indexOf(QLatin1Char('>'), text.indexOf(QLatin1String("ObjectType="))));
    EXPECT_TRUE(
        text.contains(QLatin1String("<ModelDefID>{6A000000-0000-0000-0000-000000000001}</ModelDefID>")))
        << text.toStdString();
}

TEST_F(ModelXmlTest, SaveLoadSaveGivesTheSameText)
{
    for (const bool formatted : {false, true}) {
        Formatted = formatted;
        const auto model = SimpleModel(QStringLiteral("Round & <trip>"));
        const QString first = Save(model.get(), QStringLiteral("first.zxl"));
        TRTModel* loaded = Load(PathOf(QStringLiteral("first.zxl")));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetName(), QStringLiteral("Round & <trip>"));
        EXPECT_EQ(loaded->GetId(), kModelXmlModelId);
        EXPECT_EQ(loaded->GetModelDef().get(), static_cast<IModelDef*>(Def.get()));
        const QString second = Save(loaded, QStringLiteral("second.zxl"));
        EXPECT_EQ(first.toStdString(), second.toStdString()) << "formatted " << formatted;
        QFile file(PathOf(QStringLiteral("second.zxl")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().startsWith("\xEF\xBB\xBF"), formatted);
    }
    EXPECT_TRUE(Ui->Asked().empty());
}

TEST_F(ModelXmlTest, DiagramsSurviveSaveLoadSave)
{
    const auto model = NewDiagramModel();
    model->SetName(QStringLiteral("Diagrams"));
    modelxmltest::FillDiagram(model.get(), 6);
    for (const bool formatted : {false, true}) {
        Formatted = formatted;
        const QString first = Save(model.get(), QStringLiteral("diagram.zxp"));
        auto* loaded = Load<wstest::TWSModel>(PathOf(QStringLiteral("diagram.zxp")));
        ASSERT_TRUE(loaded);
        const QString second = Save(loaded, QStringLiteral("diagram2.zxp"));
        EXPECT_EQ(first.toStdString(), second.toStdString()) << "formatted " << formatted;

        // The loaded diagrams hold what was drawn.
        EXPECT_EQ(loaded->GetEntities()->GetCount(), 6);
        ASSERT_EQ(loaded->GetWorkSpaceCount(), 2);
        const auto main = com::Query<IWorkSpace>(loaded->GetWorkSpaces()->Get(0));
        ASSERT_TRUE(main);
        ASSERT_EQ(main->GetShapeCount(), 6);
        ASSERT_EQ(main->GetLineCount(), 5);
        const auto shape = com::Query<IWorkSpaceObject>(main->GetShape(1));
        EXPECT_EQ(shape->GetParentBaseId(), loaded->GetEntities()->Get(1)->GetId());
        const auto original = com::Query<IWorkSpace>(model->GetWorkSpaces()->Get(0))->GetLine(0);
        const auto line = main->GetLine(0);
        ASSERT_EQ(line->GetCountPoints(), original->GetCountPoints());
        for (int i = 0; i < line->GetCountPoints(); ++i)
            EXPECT_EQ(line->GetPoint(i), original->GetPoint(i)) << i;
    }
}

TEST_F(ModelXmlTest, LinesOfVersion13AndOlderAreReanchored)
{
    const auto model = NewDiagramModel();
    modelxmltest::FillDiagram(model.get(), 3);
    const QString base = Save(model.get(), QStringLiteral("lines.zxp"));
    const int saved = com::Query<IWorkSpace>(model->GetWorkSpaces()->Get(0))->GetLine(0)->GetCountPoints();
    ASSERT_GE(saved, 4);
    const struct {
        const char* version;
        bool reanchored;
    } cases[] = {{"14.6", false}, {"14.0", false}, {"13.0", true}, {"9.2", true}, {nullptr, true}};
    for (const auto& c : cases) {
        QString text = base;
        text.replace(QLatin1String("InternalVersion=\"14.6\""),
                     c.version ? QStringLiteral("InternalVersion=\"%1\"").arg(QLatin1String(c.version))
                               : QString());
        WriteText(PathOf(QStringLiteral("lines-old.zxp")), text);
        auto* loaded = Load<wstest::TWSModel>(PathOf(QStringLiteral("lines-old.zxp")));
        ASSERT_TRUE(loaded);
        const int points =
            com::Query<IWorkSpace>(loaded->GetWorkSpaces()->Get(0))->GetLine(0)->GetCountPoints();
        if (c.reanchored)
            EXPECT_EQ(points, saved - 2) << (c.version ? c.version : "none");
        else
            EXPECT_EQ(points, saved) << c.version;
    }
}

// Sub-workspaces are stored through the list member of their owner's kind.
TEST_F(ModelXmlTest, SubWorkSpacesSurviveSaveLoad)
{
    const auto model = NewDiagramModel();
    modelxmltest::FillDiagram(model.get(), 3);
    const QString text = Save(model.get(), QStringLiteral("sub.zxp"));
    ASSERT_TRUE(text.contains(QLatin1String("<Name>Detail</Name>"))) << "the sub-workspace is not stored";
    auto* loaded = Load<wstest::TWSModel>(PathOf(QStringLiteral("sub.zxp")));
    ASSERT_TRUE(loaded);
    const auto main = com::Query<IWorkSpaceRecursive>(loaded->GetWorkSpaces()->Get(0));
    ASSERT_EQ(main->GetWorkSpaces()->GetCount(), 1);
    const auto detail = com::Query<IWorkSpace>(main->GetWorkSpaces()->Get(0));
    EXPECT_EQ(detail->GetShapeCount(), 2);
    EXPECT_EQ(detail->GetLineCount(), 1);
    EXPECT_EQ(Save(loaded, QStringLiteral("sub2.zxp")).toStdString(), text.toStdString());
}

// The ids of a workspace, its shapes and lines, and of the same of its sub-workspaces.
void CollectDiagramIds(IWorkSpace* workSpace, std::vector<GUID>& ids)
{
    ids.push_back(com::Query<IQuilBase>(workSpace)->GetId());
    for (int i = 0; i < workSpace->GetShapeCount(); ++i)
        ids.push_back(com::Query<IQuilBase>(workSpace->GetShape(i))->GetId());
    for (int i = 0; i < workSpace->GetLineCount(); ++i)
        ids.push_back(com::Query<IQuilBase>(workSpace->GetLine(i))->GetId());
    const auto subs = com::Query<IWorkSpaceRecursive>(workSpace)->GetWorkSpaces();
    for (int i = 0; i < subs->GetCount(); ++i)
        CollectDiagramIds(com::Query<IWorkSpace>(subs->Get(i)).get(), ids);
}

// Reference resolution after loading looks objects up in AllObjects: everything the loaded file
// brought is indexed, and what a removal takes goes from the index with it.
TEST_F(ModelXmlTest, LoadedDiagramObjectsAreIndexedAndUnindexedOnRemoval)
{
    const auto model = NewDiagramModel();
    modelxmltest::FillDiagram(model.get(), 4);
    Save(model.get(), QStringLiteral("indexed.zxp"));
    auto* loaded = Load<wstest::TWSModel>(PathOf(QStringLiteral("indexed.zxp")));
    ASSERT_TRUE(loaded);
    const auto index = loaded->GetAllObjects();
    std::vector<GUID> kept;
    for (const auto& list : {loaded->GetEntities(), loaded->GetLinks()})
        for (int i = 0; i < list->GetCount(); ++i)
            kept.push_back(list->Get(i)->GetId());
    const auto workSpaces = loaded->GetWorkSpaces();
    ASSERT_EQ(workSpaces->GetCount(), 2);
    std::vector<GUID> removed;
    CollectDiagramIds(com::Query<IWorkSpace>(workSpaces->Get(0)).get(), removed);
    CollectDiagramIds(com::Query<IWorkSpace>(workSpaces->Get(1)).get(), kept);
    ASSERT_GT(removed.size(), 10u);
    for (const auto& ids : {kept, removed})
        for (const GUID& id : ids)
            EXPECT_GE(index->IndexOfId(id), 0) << com::GuidToString(id).toStdString();

    const auto main = com::Query<IQuilBase>(workSpaces->Get(0));
    main->Remove(main.get());
    for (const GUID& id : removed)
        EXPECT_LT(index->IndexOfId(id), 0) << com::GuidToString(id).toStdString();
    for (const GUID& id : kept)
        EXPECT_GE(index->IndexOfId(id), 0) << com::GuidToString(id).toStdString();
    loaded->CheckOwnership();
    EXPECT_TRUE(Ui->Asked().empty()) << "an indexed object is missing from the tree";
}

TEST_F(ModelXmlTest, ReadOnlyFileIsNotOverwritten)
{
    const auto model = SimpleModel();
    const QString fileName = PathOf(QStringLiteral("locked.zxp"));
    WriteText(fileName, QStringLiteral("old"));
    QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_FALSE(SaveModelXmlFile(static_cast<IQuilBaseSerializable*>(model.get()), fileName));
    QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(ModelXmlReadText(fileName), QStringLiteral("old"));
    ASSERT_EQ(Ui->Asked().size(), 1u);
    EXPECT_TRUE(Ui->Asked()[0].text.contains(QLatin1String("File is read only.")));
}

TEST_F(ModelXmlTest, SaveIntoAMissingFolderRaisesAnErrorNamingTheFile)
{
    const auto model = SimpleModel();
    WriteText(PathOf(QStringLiteral("plain")), QStringLiteral("a file, not a folder"));
    const QString fileName = PathOf(QStringLiteral("plain")) + QStringLiteral("/m.zxp");
    try {
        SaveModelXmlFile(static_cast<IQuilBaseSerializable*>(model.get()), fileName);
        FAIL() << "saved into a missing folder";
    } catch (const EQuilException& e) {
        EXPECT_TRUE(e.ErrorText.contains(fileName)) << e.ErrorText.toStdString();
    }
}

// --- the version check ---

TEST_F(ModelXmlTest, NewerModelVersionAsksAndNoLeavesNoModel)
{
    const auto model = SimpleModel();
    Save(model.get(), QStringLiteral("base.zxp"));
    const QString base = ModelXmlReadText(PathOf(QStringLiteral("base.zxp")));
    const QString fileName = PathOf(QStringLiteral("newer.zxp"));
    for (const char* version : {"14.7", "15.0", "14.6.1"}) {
        QString text = base;
        text.replace(QLatin1String("InternalVersion=\"14.6\""),
                     QStringLiteral("InternalVersion=\"%1\"").arg(QLatin1String(version)));
        text.replace(QLatin1String("ProductVersion=\"9.1.0.7\""),
                     QLatin1String("ProductVersion=\"%s 10.0.0.1\""));
        WriteText(fileName, text);
        Ui->ClearAsked();
        Ui->PushAnswer(rtl::mrNo);
        try {
            LoadModelXmlFile(nullptr, fileName);
            FAIL() << "opened although declined: " << version;
        } catch (const EAbortLoadingModel& e) {
            EXPECT_EQ(e.ModelId, kModelXmlModelId);
        }
        EXPECT_EQ(Created, 0) << "no model may be created before the user agrees";
        const auto questions = Ui->Asked();
        ASSERT_EQ(questions.size(), 1u) << version;
        const auto& asked = questions[0];
        EXPECT_EQ(asked.type, rtl::MsgDlgType::Confirmation);
        EXPECT_EQ(asked.buttons, rtl::mbYes | rtl::mbNo);
        EXPECT_EQ(asked.text,
                  QStringLiteral("Model 'Sales' you are attempting to open in this product version (version "
                                 "9.1.0.7) was last saved in a developmentally higher version of the product "
                                 "(version %s 10.0.0.1).\r\nIf you save the model in this lower product "
                                 "version (version 9.1.0.7), some information of the model can get lost."
                                 "\r\n\r\nWould you like to open the model anyway?"));
    }
    // Yes opens it.
    Ui->ClearAsked();
    Ui->PushAnswer(rtl::mrYes);
    TRTModel* loaded = Load(fileName);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetName(), QStringLiteral("Sales"));
    EXPECT_EQ(Ui->Asked().size(), 1u);
}

TEST_F(ModelXmlTest, NotNewerOrMissingModelVersionOpensWithoutAsking)
{
    const auto model = SimpleModel();
    const QString base = Save(model.get(), QStringLiteral("base.zxp"));
    const QString fileName = PathOf(QStringLiteral("older.zxp"));
    for (const char* version : {"14.6", "13.9", "14.5.9", static_cast<const char*>(nullptr)}) {
        QString text = base;
        text.replace(QLatin1String("InternalVersion=\"14.6\""),
                     version ? QStringLiteral("InternalVersion=\"%1\"").arg(QLatin1String(version))
                             : QString());
        WriteText(fileName, text);
        EXPECT_TRUE(Load(fileName)) << (version ? version : "none");
    }
    EXPECT_TRUE(Ui->Asked().empty());
}

TEST_F(ModelXmlTest, DeclinedModelWithoutIdGivesTheNullId)
{
    WriteText(PathOf(QStringLiteral("noid.zxp")),
              QStringLiteral("<Model ObjectType=\"6600\" InternalVersion=\"99\"><Name>X</Name></Model>"));
    Ui->PushAnswer(rtl::mrNo);
    try {
        LoadModelXmlFile(nullptr, PathOf(QStringLiteral("noid.zxp")));
        FAIL();
    } catch (const EAbortLoadingModel& e) {
        EXPECT_EQ(e.ModelId, com::NullGuid);
    }
}

// --- files that cannot be read ---

TEST_F(ModelXmlTest, MissingModelDefinitionIsReportedWithItsId)
{
    const struct {
        const char* body;
        const char* message;
    } cases[] = {
        {"<Name>Sales</Name><ModelDefID>{6A000000-0000-0000-0000-0000000000FF}</ModelDefID>",
         "Not able to load model \"Sales\"!"},
        {"<ModelDefID>{6A000000-0000-0000-0000-0000000000FF}</ModelDefID>",
         "Not able to load model \"unknown\"!"},
    };
    for (const auto& c : cases) {
        const QString fileName = PathOf(QStringLiteral("nodef.zxp"));
        WriteText(fileName, QStringLiteral("<Model ObjectType=\"6600\" Version=\"1.20\">%1</Model>")
                                .arg(QLatin1String(c.body)));
        const auto error = LoadError(fileName);
        ASSERT_TRUE(error) << c.body;
        EXPECT_EQ(error->Code, 1013);
        EXPECT_EQ(error->Level, 4);
        EXPECT_EQ(error->ErrorText, QLatin1String(c.message));
        EXPECT_EQ(error->Details,
                  QStringLiteral("Probably the database package with appropriate database support "
                                 "has not been installed.\r\nModel definition id: "
                                 "{6A000000-0000-0000-0000-0000000000FF}"));
    }
    EXPECT_EQ(Created, 0);
}

TEST_F(ModelXmlTest, MalformedFilesGiveAnErrorNamingTheFile)
{
    const QString def = QStringLiteral("<ModelDefID>{6A000000-0000-0000-0000-000000000001}</ModelDefID>");
    const QString cases[] = {
        QString(),
        QStringLiteral("<Model ObjectType=\"6600\"><Name>x</Model>"),
        QStringLiteral("<Model>%1</Model>").arg(def),
        QStringLiteral("<Model ObjectType=\"six\">%1</Model>").arg(def),
        QStringLiteral("<Model ObjectType=\"6600\" InternalVersion=\"14.x\">%1</Model>").arg(def),
        QStringLiteral("<Model ObjectType=\"6600\" Version=\"1.20\">%1<Id>no guid</Id></Model>").arg(def),
        QStringLiteral("<Model ObjectType=\"6600\" Version=\"1.20\">%1<WorkSpaces><W ObjectType=\"x\"/>"
                       "</WorkSpaces></Model>")
            .arg(def),
        QStringLiteral("<Model ObjectType=\"6600\" Version=\"1.20\">%1<WorkSpaces><W ObjectType=\"777\"/>"
                       "</WorkSpaces></Model>")
            .arg(def),
        QStringLiteral("<!DOCTYPE Model [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                       "<Model ObjectType=\"6600\">%1<Name>&b;</Name></Model>")
            .arg(def),
        QStringLiteral("<Model ObjectType=\"6600\" Version=\"abc\">%1</Model>").arg(def),
    };
    const QString fileName = PathOf(QStringLiteral("broken model.zxp"));
    for (const QString& text : cases) {
        WriteText(fileName, text);
        const auto error = LoadError(fileName);
        ASSERT_TRUE(error) << text.toStdString();
        EXPECT_TRUE(error->ErrorText.contains(fileName) || error->Message().contains(fileName))
            << text.toStdString() << " -> " << error->ErrorText.toStdString();
    }
    // A model created before the failure went again: the fixture counts the live objects.
    EXPECT_GT(Created, 0);
}

// --- old formats and program versions ---

struct TextSlot {
    PlaceholderTextKind Kind;
    QString Text;
};

class ModelXmlUpgradeTest : public ModelXmlTest {
protected:
    void SetUp() override
    {
        ModelXmlTest::SetUp();
        auto& services = ModelFileServices();
        services.PlaceholderTexts = [](IQuilBase*) {
            ++Self().PlaceholderCalls;
            std::vector<TPlaceholderText> texts;
            for (auto& slot : Self().Slots)
                texts.push_back({slot.Kind, [&slot] { return slot.Text; },
                                 [&slot](const QString& text) { slot.Text = text; }});
            return texts;
        };
        services.CheckEmptyPrimaryKeys = [](IQuilBase*) { ++Self().KeyChecks; };
        services.DatabaseType = [](IModelDef*) { return Self().DatabaseType; };
        services.Functions = [](IQuilBase*) {
            ++Self().FunctionCalls;
            return std::vector<com::Ptr<IQuilBase>>();
        };
    }

    static ModelXmlUpgradeTest& Self() { return static_cast<ModelXmlUpgradeTest&>(*Current); }

    std::vector<TextSlot> Slots;
    int PlaceholderCalls = 0;
    int KeyChecks = 0;
    int FunctionCalls = 0;
    std::int32_t DatabaseType = 1;
};

TEST_F(ModelXmlUpgradeTest, FixtureFilesGetTheUpgradesAndRepairsOfTheirVersions)
{
    const struct {
        const char* file;
        bool bracketColumns; // the upgrade of formats before 0.9
        bool bracketTables;  // the upgrade of formats before 1.0
        int keyChecks;
        int functionRepairs;
        std::int32_t databaseType;
    } cases[] = {
        // Format 0.8, no internal version: every upgrade and repair of physical models.
        {"physical-0.8.zxp", true, true, 1, 1, 1},
        // Format 0.9, version 12: the 1.0 upgrade; no key check (V >= 9); functions of DB2 only.
        {"physical-0.9-v12.zxp", false, true, 0, 1, 1},
        {"physical-0.9-v12.zxp", false, true, 0, 0, 2},
        // Format 1.20 of an old program: no upgrade whatever the version, the repairs still run.
        {"physical-1.20-v8.zxp", false, false, 1, 1, 1},
        // Version 13: the functions are left.
        {"physical-1.0-v13.zxp", false, false, 0, 0, 1},
        // Not a physical model: no physical upgrade or repair.
        {"other-0.8.zxl", false, false, 0, 0, 1},
    };
    for (const auto& c : cases) {
        Slots = {{PlaceholderTextKind::EntityCheck, QStringLiteral("%TableName% > %ColumnName%")},
                 {PlaceholderTextKind::AttributeCheck,
                  QStringLiteral("%columnname% IN (SELECT x FROM %tablename%)")},
                 {PlaceholderTextKind::DomainCheck, QStringLiteral("%ColumnName% <> 0")},
                 {PlaceholderTextKind::Rule, QStringLiteral("%COLUMNNAME% < %tablename%.max")}};
        KeyChecks = FunctionCalls = 0;
        DatabaseType = c.databaseType;
        TRTModel* loaded = Load(Fixture(QLatin1String(c.file)));
        ASSERT_TRUE(loaded) << c.file;
        EXPECT_EQ(loaded->GetName(), QStringLiteral("Old model")) << c.file;
        EXPECT_EQ(KeyChecks, c.keyChecks) << c.file;
        EXPECT_EQ(FunctionCalls, c.functionRepairs) << c.file;
        const QString column =
            c.bracketColumns ? QStringLiteral("<%ColumnName%>") : QStringLiteral("%ColumnName%");
        EXPECT_EQ(Slots[0].Text, c.bracketColumns ? QStringLiteral("<%TableName%> > %ColumnName%")
                                                  : QStringLiteral("%TableName% > %ColumnName%"))
            << c.file;
        QString attribute =
            c.bracketColumns ? QStringLiteral("<%ColumnName%>") : QStringLiteral("%columnname%");
        attribute += QStringLiteral(" IN (SELECT x FROM ") +
                     (c.bracketTables ? QStringLiteral("<%TableName%>") : QStringLiteral("%tablename%")) +
                     QLatin1Char(')');
        EXPECT_EQ(Slots[1].Text, attribute) << c.file;
        EXPECT_EQ(Slots[2].Text, c.bracketColumns ? QStringLiteral("<%ColumnName%> <> 0")
                                                  : QStringLiteral("%ColumnName% <> 0"))
            << c.file;
        EXPECT_EQ(Slots[3].Text, c.bracketColumns ? QStringLiteral("<%ColumnName%> < <%TableName%>.max")
                                                  : QStringLiteral("%COLUMNNAME% < %tablename%.max"))
            << c.file;
    }
    EXPECT_TRUE(Ui->Asked().empty());
}

TEST_F(ModelXmlUpgradeTest, AuxFlagSkipsTheEmptyKeyCheck)
{
    const auto formatter = Create<TFormatterModelXML>();
    formatter->LoadFromFile(Fixture(QStringLiteral("physical-0.8.zxp")));
    formatter->SetAuxFlag(true);
    const auto model = formatter->DeserializeModel(nullptr);
    ASSERT_TRUE(model);
    Loaded.push_back(com::Query<IQuilBase>(model));
    EXPECT_EQ(KeyChecks, 0);
    EXPECT_EQ(FunctionCalls, 1);
}

TEST(ModelXmlPlaceholderTest, BracketsEveryOccurrenceInAnyCase)
{
    const struct {
        const char* text;
        const char* placeholder;
        const char* expected;
    } cases[] = {
        {"%tablename%.a = %TABLENAME%.b", "%TableName%", "<%TableName%>.a = <%TableName%>.b"},
        {"%ColumnName% > 0", "%ColumnName%", "<%ColumnName%> > 0"},
        {"TableName > 0", "%TableName%", "TableName > 0"},
        {"", "%TableName%", ""},
        {"50% of %Column%", "%ColumnName%", "50% of %Column%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            TFormatterModelXML::BracketPlaceholders(QLatin1String(c.text), QLatin1String(c.placeholder)),
            QLatin1String(c.expected))
            << c.text;
}

TEST_F(ModelXmlTest, ExternalFunctionsOfOldDB2ModelsGetTheirKind)
{
    const struct {
        const char* type;
        const char* returns;
        const char* expected;
    } cases[] = {
        {"EXTERNAL", "table(a int, b varchar(10))", "EXTERNAL_TABLE"},
        {"EXTERNAL", "TABLE(x INT)", "EXTERNAL_TABLE"},
        {"EXTERNAL", "INTEGER", "EXTERNAL_SCALAR"},
        {"EXTERNAL", "TABLE", "EXTERNAL_SCALAR"},
        {"EXTERNAL", "", "EXTERNAL_SCALAR"},
        {"SQL", "TABLE(x INT)", "SQL"},
        {"external", "TABLE(x INT)", "external"},
    };
    static std::vector<com::Ptr<IQuilBase>> functions;
    for (const auto& c : cases) {
        const auto function = Create<TRTFunction>(nullptr, QByteArray());
        function->SetStringByName(QStringLiteral("FunctionType"), QLatin1String(c.type));
        function->SetStringByName(QStringLiteral("Returns"), QLatin1String(c.returns));
        functions.push_back(com::Ptr<IQuilBase>(static_cast<IQuilBase*>(function.get())));
    }
    ModelFileServices().Functions = [](IQuilBase*) { return functions; };
    const auto model = SimpleModel();
    TModelRepairer::RepairExternalFunctions(model.get());
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(com::Query<IQuilAO>(functions[i])->GetStringByName(QStringLiteral("FunctionType")),
                  QLatin1String(cases[i].expected))
            << cases[i].returns;
    for (const auto& f : functions)
        com::Query<_IQuilBaseInternal>(f)->ReleaseTree();
    functions.clear();
}

TEST_F(ModelXmlTest, RealNameDataOfFormatsBefore08)
{
    const auto model = SimpleModel();
    const auto named = model->CreateObjectOfClass(BaseClassOf<TRTNamedObject>(), false, false, QByteArray());
    named->SetName(QStringLiteral("CUSTOMER"));
    model->RegisterObject(named.get());
    const auto formatter = Create<TFormatterModelXML>();
    formatter->SetRealNameData(model.get());
    const auto support = com::Query<INamingConventionSupport>(named);
    ASSERT_TRUE(support);
    EXPECT_EQ(support->GetRNOffset(), 1);
    EXPECT_EQ(support->GetRNLength(), 8);
}

TEST_F(ModelXmlTest, DataTypeIdsOfTwoDefinitionsAreFixedInOlderFormats)
{
    const char* sybase = "{334F2E73-EE8C-44E1-BD73-8A0E40D558A5}";
    const char* ingres = "{EB885E1F-F8DB-43FF-A0C4-89447447AAB9}";
    const char* sybaseOld = "{46D8F2CF-E86C-48D8-A605-296AC941069F}";
    const char* sybaseNew = "{4E1A888B-9CF2-44C6-AAAA-36D3F44DF537}";
    const char* ingresOld = "{83DBBE76-07AA-4D62-8ADC-991DAC61EA25}";
    const char* ingresNew = "{0539ED81-18D9-47E0-84DC-1BBB3EE83F4A}";
    const struct {
        const char* def;
        const char* version;
        const char* oldId;
        const char* expectedId;
    } cases[] = {
        {sybase, "0.4", sybaseOld, sybaseNew},
        {sybase, "0.5", sybaseOld, sybaseOld},
        {ingres, "1.0", ingresOld, ingresNew},
        {ingres, "1.10", ingresOld, ingresOld},
        {ingres, "0.4", sybaseOld, sybaseOld},
        {"{6A000000-0000-0000-0000-000000000001}", "0.1", ingresOld, ingresOld},
    };
    for (const auto& c : cases) {
        const auto formatter = Create<TFormatterModelXML>();
        formatter->LoadFromTextChecked(
            QStringLiteral(
                "<M Version=\"%1\"><A><DataType><Id>%2</Id></DataType></A>"
                "<DataType><Id>%2</Id></DataType><DataType><Id>{00000000-0000-0000-0000-000000000001}"
                "</Id></DataType></M>")
                .arg(QLatin1String(c.version), QLatin1String(c.oldId)));
        const auto def = com::Ptr<TRTModelDef>(new TRTModelDef);
        ASSERT_TRUE(com::TryParseGuid(QString::fromLatin1(c.def), def->Id));
        formatter->FixDataTypeIds(def.get());
        const QString xml = formatter->GetXML();
        EXPECT_EQ(xml.count(QLatin1String(c.expectedId)), 2) << c.def << " " << c.version;
        EXPECT_TRUE(xml.contains(QLatin1String("{00000000-0000-0000-0000-000000000001}")));
    }
}

// The application's own flag aside, an element of type 4504 always gets its own class.
class TRecordingOwner : public com::Object<IQuilBaseSerializable> {
public:
    GUID GetId() override { return {}; }
    void SetId(const GUID&) override {}
    com::Ptr<IQuilBaseSerializable> CreateObjectForLoading(std::int32_t objectType,
                                                           const QByteArray& className) override
    {
        Asked.push_back({objectType, className});
        return nullptr;
    }
    std::int32_t GetObjectType() override { return 0; }
    QString GetScriptClassName() override { return {}; }
    QByteArray GetScriptClassNameA() override { return {}; }
    bool IsStoredProperty(IQuilAOProperty*) override { return false; }
    void AddLoadedChild(IUnknown*) override {}
    std::vector<std::pair<std::int32_t, QByteArray>> Asked;
};

TEST(ModelXmlCreateObjectTest, LogicalInheritanceShapesGetTheirOwnClass)
{
    const auto formatter = Create<TFormatterModelXML>();
    com::Ptr<TRecordingOwner> owner(new TRecordingOwner);
    EXPECT_ANY_THROW(formatter->CreateObject(owner.get(), 4504, "SomethingElse"));
    EXPECT_ANY_THROW(formatter->CreateObject(owner.get(), 4503, "SomethingElse"));
    ASSERT_EQ(owner->Asked.size(), 2u);
    EXPECT_EQ(owner->Asked[0].second, QByteArray("ILERWorkSpaceShapeInheritance"));
    EXPECT_EQ(owner->Asked[1].second, QByteArray("SomethingElse"));
}

} // namespace
