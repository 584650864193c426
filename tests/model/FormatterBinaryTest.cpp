// Binary model files: saving and loading whole models, files assembled byte by byte from the
// layout (unknown and repeated properties, files without header, newer versions), and damaged
// files, which must end in the format error and never crash, hang or allocate without bound.

#include "ModelRootFixtures.h"
#include "ModelXmlDiagram.h"

#include "model/persistence/AbortLoadingModel.h"
#include "model/persistence/BinarySections.h"
#include "model/persistence/FormatterBinary.h"
#include "model/persistence/FormatterModelXML.h"
#include "model/persistence/ModelFileServices.h"

#include "core/QuilException.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilDispInterfacedList.h"
#include "tests/support/TestEnvironment.h"

#include "platform/com/Guid.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/UiPort.h"

#include <QFile>
#include <QLocale>

#include <clocale>
#include <csignal>
#include <memory>
#include <optional>
#include <random>
#include <sys/resource.h>

using namespace modelroottest;

namespace {

const GUID kModelId = com::Guid("{6B000000-0000-0000-0000-0000000000AA}");
const GUID kPartnerId = com::Guid("{6B000000-0000-0000-0000-0000000000BB}");

// A text list for the List property kind.
class TBinTextList : public TQuilDispInterfacedList {
public:
    TQuilDispInterfacedListProxyClass GetProxyClass() override
    {
        return [](IQuilDispInterfacedList*) { return com::Ptr<IDispatch>(); };
    }
    int AddText(const QString& text) override
    {
        Texts << text;
        return static_cast<int>(Texts.size()) - 1;
    }
    QString GetItemText(int index) override { return Texts.value(index); }
    int GetCount() override { return static_cast<int>(Texts.size()); }
    QStringList Texts;
};

class TBinModel;

// The test diagram model with a property of every kind the format encodes.
class TBinModelFactory : public modelxmltest::TWSFileModelFactory {
    ZMR_QUILAO_FACTORY(TBinModelFactory, modelxmltest::TWSFileModelFactory, "BinModel")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TBinModel : public modelxmltest::TWSFileModel {
public:
    TBinModel(IQuilBase* owner, const QByteArray& name)
        : TWSFileModel(owner, name), Tags(Create<TBinTextList>())
    {
    }
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TBinModelFactory::StaticClass();
    }
    void AddPendingReference(const QByteArray& name, const GUID& id) override
    {
        Pending.push_back({name, id});
        TWSFileModel::AddPendingReference(name, id);
    }
    void SaveExtraData(IUnknown* writer) override
    {
        if (FailExtraData) throw rtl::Exception(QStringLiteral("no extra data today"));
        TWSFileModel::SaveExtraData(writer);
    }

    QuilAOVariant Mood;
    com::Ptr<TBinTextList> Tags;
    std::int32_t Fragile = 0;
    bool FailFragile = false;
    bool FailExtraData = false;
    std::vector<std::pair<QByteArray, GUID>> Pending;
};

void TBinModelFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property("Scale", "{6B100000-0000-0000-0000-000000000001}", QuilAOType::Real).Dynamic().Attributes({1});
    r.Property("Label", "{6B100000-0000-0000-0000-000000000002}", QuilAOType::WideString)
        .Dynamic()
        .Attributes({1});
    r.Property("Code", "{6B100000-0000-0000-0000-000000000003}", QuilAOType::String)
        .Dynamic()
        .Attributes({1});
    r.Property("Flag", "{6B100000-0000-0000-0000-000000000004}", QuilAOType::Boolean)
        .Dynamic()
        .Attributes({1});
    r.Property("Count", "{6B100000-0000-0000-0000-000000000005}", QuilAOType::Integer)
        .Dynamic()
        .Attributes({1});
    r.Property("Keep", "{6B100000-0000-0000-0000-000000000006}", QuilAOType::Integer)
        .Dynamic()
        .Attributes({1, 31});
    r.Property(
         "Mood", "{6B100000-0000-0000-0000-000000000007}", QuilAOType::Variant,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = dynamic_cast<TBinModel*>(object)->Mood;
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             dynamic_cast<TBinModel*>(object)->Mood = value;
         })
        .Attributes({1});
    r.Property("Tags", "{6B100000-0000-0000-0000-000000000008}", QuilAOType::List,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAOVariant();
                   value.Type = QuilAOType::List;
                   value.ListValue = dynamic_cast<TBinModel*>(object)->Tags.get();
               })
        .Attributes({1});
    r.Property("Partner", "{6B100000-0000-0000-0000-000000000009}", QuilAOType::Dispatch)
        .Dynamic()
        .Attributes({1, 4});
    r.Property(
         "Fragile", "{6B100000-0000-0000-0000-00000000000A}", QuilAOType::Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             auto* model = dynamic_cast<TBinModel*>(object);
             if (model->FailFragile) throw rtl::Exception(QStringLiteral("fragile"));
             value = QuilAOIntegerValue(model->Fragile);
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             dynamic_cast<TBinModel*>(object)->Fragile = value.IntValue;
         })
        .Attributes({1});
}

QuilAOVariant BinaryGet(IQuilAO* object, const char* name)
{
    QuilAOVariant value;
    object->GetPropertyValueByName(QString::fromLatin1(name), value);
    return value;
}

void Set(IQuilAO* object, const char* name, const QuilAOVariant& value)
{
    object->SetPropertyValueByName(QString::fromLatin1(name), value);
}

QuilAOVariant RealValue(double number)
{
    QuilAOVariant value;
    value.Type = QuilAOType::Real;
    value.FloatValue = number;
    return value;
}

// The stream, assembled from the layout.
class Bytes {
public:
    Bytes& Byte(int value)
    {
        Data.append(static_cast<char>(value));
        return *this;
    }
    Bytes& Int32(std::int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            Byte((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes& Str(const QByteArray& text)
    {
        Int32(static_cast<std::int32_t>(text.size()));
        Data.append(text);
        return *this;
    }
    Bytes& WStr(const QString& text)
    {
        Int32(static_cast<std::int32_t>(text.size()));
        for (const QChar c : text)
            Byte(c.unicode() & 0xFF).Byte(c.unicode() >> 8);
        return *this;
    }
    Bytes& Guid(const GUID& id)
    {
        Int32(static_cast<std::int32_t>(id.data1));
        Byte(id.data2 & 0xFF).Byte(id.data2 >> 8).Byte(id.data3 & 0xFF).Byte(id.data3 >> 8);
        for (const auto b : id.data4)
            Byte(b);
        return *this;
    }
    Bytes& Append(const Bytes& other)
    {
        Data.append(other.Data);
        return *this;
    }
    // Value records.
    Bytes& IntValue(const QByteArray& name, std::int32_t value)
    {
        return Str(name).Int32(5).Byte(10).Int32(value);
    }
    Bytes& StrValue(const QByteArray& name, const QByteArray& value)
    {
        return Str(name).Int32(static_cast<std::int32_t>(value.size()) + 5).Byte(10).Str(value);
    }
    Bytes& GuidValue(const QByteArray& name, const GUID& id) { return Str(name).Int32(17).Byte(10).Guid(id); }
    // A property record: the name, the length of the body, the body.
    Bytes& Property(const QByteArray& name, const Bytes& body)
    {
        return Byte(11).Str(name).Int32(static_cast<std::int32_t>(body.Data.size())).Append(body);
    }
    Bytes& Header(const QByteArray& version = "14.6")
    {
        return Byte(12).Int32(2).Str(version).WStr(QStringLiteral("9.1.0.7")).Byte(13);
    }
    // The root's identification, as every file starts.
    Bytes& Root(const GUID& modelDef, const QByteArray& className = "")
    {
        return Byte(2)
            .IntValue("ObjectType", wstest::kModelType)
            .StrValue("ClassName", className)
            .GuidValue("ModelDefID", modelDef);
    }
    // The identification and the model's own stored "ModelDefID" property, which every model file
    // carries: the smallest root a model class reads.
    Bytes& ModelRoot(const GUID& modelDef)
    {
        Root(modelDef);
        return Property("ModelDefID", Bytes().Byte(10).Str(com::GuidToString(modelDef).toLatin1()));
    }
    Bytes& Object(std::int32_t type, const Bytes& properties = Bytes())
    {
        return Byte(2).IntValue("ObjectType", type).StrValue("ClassName", "").Append(properties).Byte(1);
    }

    QByteArray Data;
};

class FormatterBinaryTest : public ModelRootTest {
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
            if (objectType != wstest::kModelType) return nullptr;
            ++Current->Created;
            const auto model = Create<TBinModel>(nullptr, className);
            model->CreateTemplateLists();
            model->AttachModelDef(modelDef);
            if (Current->Preset) Current->Preset(model.get());
            return com::Ptr<IQuilBase>(static_cast<IQuilBase*>(model.get()));
        };
        services.ProductVersion = [] { return QStringLiteral("9.1.0.7"); };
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

    // init: with the default objects of new models (title, generators, working sets).
    com::Ptr<TBinModel> NewBinModel(bool init = true)
    {
        const auto model = Create<TBinModel>(nullptr, QByteArray());
        model->SetId(kModelId);
        model->CreateTemplateLists();
        model->SetModelDef(Def.get());
        if (init) model->InitNewObject();
        model->SetName(QStringLiteral("Binary"));
        Loaded.push_back(com::Ptr<IQuilBase>(static_cast<IQuilBase*>(model.get())));
        return model;
    }

    QByteArray Save(TBinModel* model, const QString& name)
    {
        const QString fileName = PathOf(name);
        EXPECT_TRUE(SaveModelBinaryFile(static_cast<IQuilBaseSerializable*>(model), fileName));
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QString WriteFile(const QByteArray& bytes, const QString& name = QStringLiteral("input.zbp"))
    {
        const QString fileName = PathOf(name);
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return fileName;
    }

    TBinModel* Load(const QString& fileName)
    {
        const auto model = LoadModelBinaryFile(nullptr, fileName);
        if (model) Loaded.push_back(model);
        return dynamic_cast<TBinModel*>(model.get());
    }
    TBinModel* LoadBytes(const QByteArray& bytes) { return Load(WriteFile(bytes)); }

    // The details of the format error a load must raise; nullopt when it raised none.
    std::optional<QString> FormatError(const QByteArray& bytes)
    {
        try {
            LoadBytes(bytes);
        } catch (const EQuilFormatterBinaryException& e) {
            EXPECT_EQ(e.ErrorText, QStringLiteral("Input can't be processed!"));
            EXPECT_EQ(e.Code, 1020);
            EXPECT_EQ(e.Level, 5);
            return e.Details;
        }
        return std::nullopt;
    }

    // The model text of the XML format: what the two formats must agree on.
    QString XmlOf(TModel* model, const QString& name)
    {
        const QString fileName = PathOf(name);
        EXPECT_TRUE(SaveModelXmlFile(static_cast<IQuilBaseSerializable*>(model), fileName));
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    }

    static inline FormatterBinaryTest* Current = nullptr;
    std::vector<com::Ptr<IQuilBase>> Loaded;
    rtl::ScriptedUiPort* Ui = nullptr;
    int Created = 0;
    // Values the loading's new model gets before the file is read.
    std::function<void(TBinModel*)> Preset;

private:
    std::unique_ptr<rtl::UiPort> FSavedUi;
};

// --- whole models ---

TEST_F(FormatterBinaryTest, ModelWithDiagramsAndEveryPropertyKindSurvivesSaveAndLoad)
{
    const auto model = NewBinModel();
    modelxmltest::FillDiagram(model.get(), 5);
    Set(model.get(), "Scale", RealValue(1.5e-7));
    Set(model.get(), "Label", QuilAOWideStringValue(QStringLiteral("Wide \u20AC \u4E2D")));
    Set(model.get(), "Code", QuilAOStringValue(QStringLiteral("caf\u00E9")));
    Set(model.get(), "Flag", QuilAOBooleanValue(true));
    Set(model.get(), "Count", QuilAOIntegerValue(-12345));
    model->Mood = QuilAOWideStringValue(QStringLiteral("moody"));
    model->Tags->Texts = {QStringLiteral("one"), QString(), QStringLiteral("thr\u00E9\u00E9")};
    const auto partner = model->NewEntity(QStringLiteral("Partner"));
    Set(model.get(), "Partner", QuilAODispatchValue(com::Query<IDispatch>(partner).get()));

    const QByteArray bytes = Save(model.get(), QStringLiteral("whole.zbp"));
    TBinModel* loaded = Load(PathOf(QStringLiteral("whole.zbp")));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetId(), kModelId);
    EXPECT_EQ(loaded->GetModelDef().get(), static_cast<IModelDef*>(Def.get()));
    EXPECT_DOUBLE_EQ(BinaryGet(loaded, "Scale").FloatValue, 1.5e-7);
    EXPECT_EQ(QuilAOVariantText(BinaryGet(loaded, "Label")), QStringLiteral("Wide \u20AC \u4E2D"));
    EXPECT_EQ(QuilAOVariantText(BinaryGet(loaded, "Code")), QStringLiteral("caf\u00E9"));
    EXPECT_TRUE(BinaryGet(loaded, "Flag").BooleanValue());
    EXPECT_EQ(BinaryGet(loaded, "Count").IntValue, -12345);
    EXPECT_EQ(loaded->Mood.Type, QuilAOType::WideString);
    EXPECT_EQ(loaded->Mood.WideValue, QStringLiteral("moody"));
    EXPECT_EQ(loaded->Tags->Texts, model->Tags->Texts);
    const auto resolved = BinaryGet(loaded, "Partner");
    ASSERT_TRUE(resolved.DispatchValue);
    EXPECT_EQ(com::Query<IQuilBase>(resolved.DispatchValue)->GetName(), QStringLiteral("Partner"));

    // Everything the XML format sees of the two models is the same, and saving again gives the
    // same bytes.
    EXPECT_EQ(XmlOf(loaded, QStringLiteral("loaded.zxp")).toStdString(),
              XmlOf(model.get(), QStringLiteral("original.zxp")).toStdString());
    EXPECT_EQ(Save(loaded, QStringLiteral("again.zbp")), bytes);
    EXPECT_TRUE(Ui->Asked().empty());

    // The file starts with the header and the root's identification.
    const QByteArray head = Bytes().Header().Root(Def->Id, "BinModel").Data;
    EXPECT_EQ(bytes.left(head.size()).toHex(' ').toStdString(), head.toHex(' ').toStdString());
    EXPECT_EQ(static_cast<std::uint8_t>(bytes.back()), cbfStop);
}

TEST_F(FormatterBinaryTest, LinesOfFilesBeforeVersion13AreReanchored)
{
    const auto model = NewBinModel();
    modelxmltest::FillDiagram(model.get(), 3);
    const int saved = com::Query<IWorkSpace>(model->GetWorkSpaces()->Get(0))->GetLine(0)->GetCountPoints();
    ASSERT_GE(saved, 4);
    const QByteArray bytes = Save(model.get(), QStringLiteral("lines.zbp"));
    const QByteArray header = Bytes().Header().Data;
    const struct {
        const char* version;
        bool reanchored;
    } cases[] = {{"14.6", false}, {"13.0", false}, {"13", false},
                 {"12.9", true},  {"9", true},     {nullptr, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version ? c.version : "no header");
        const QByteArray body = bytes.mid(header.size());
        // Without a header the file starts with the root's object marker.
        const QByteArray file = c.version ? Bytes().Header(c.version).Data + body : body;
        TBinModel* loaded = LoadBytes(file);
        ASSERT_TRUE(loaded);
        const int points =
            com::Query<IWorkSpace>(loaded->GetWorkSpaces()->Get(0))->GetLine(0)->GetCountPoints();
        EXPECT_EQ(points, c.reanchored ? saved - 2 : saved);
    }
    EXPECT_TRUE(Ui->Asked().empty());
}

TEST_F(FormatterBinaryTest, NewerFilesAskFirstAndDecliningLeavesNoModel)
{
    const auto model = NewBinModel();
    const QByteArray body = Save(model.get(), QStringLiteral("v.zbp")).mid(Bytes().Header().Data.size());
    const struct {
        const char* version;
        bool asks;
    } cases[] = {{"14.6", false}, {"13.9", false}, {"15.0", true}, {"14.6.1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        Ui->ClearAsked();
        const QString fileName =
            WriteFile(Bytes().Header(c.version).Data + body, QStringLiteral("newer.zbp"));
        if (c.asks) Ui->PushAnswer(rtl::mrNo);
        const int before = Created;
        if (c.asks) {
            EXPECT_THROW(Load(fileName), EAbortLoadingModel);
            EXPECT_EQ(Created, before) << "no model may be created before the user agreed";
            ASSERT_EQ(Ui->Asked().size(), 1u);
            EXPECT_EQ(
                Ui->Asked()[0].text,
                QStringLiteral("Model '%1' you are attempting to open in this product version (version "
                               "9.1.0.7) was last saved in a developmentally higher version of the "
                               "product (version 9.1.0.7).\r\nIf you save the model in this lower product "
                               "version (version 9.1.0.7), some information of the model can get "
                               "lost.\r\n\r\nWould you like to open the model anyway?")
                    .arg(fileName));
            Ui->PushAnswer(rtl::mrYes);
        }
        EXPECT_TRUE(Load(fileName));
        EXPECT_EQ(Ui->Asked().size(), c.asks ? 2u : 0u);
    }
}

TEST_F(FormatterBinaryTest, RealsAreWrittenAndReadWithAPointWhateverTheLocale)
{
    const QLocale savedLocale;
    const std::string savedC = std::setlocale(LC_NUMERIC, nullptr);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) break;
    const auto model = NewBinModel();
    const struct {
        double value;
        const char* text;
    } cases[] = {{1.5, "1.5"}, {-0.25, "-0.25"}, {1e20, "1E20"}, {1e-6, "1E-6"}, {123456.789, "123456.789"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Set(model.get(), "Scale", RealValue(c.value));
        model->Mood = RealValue(c.value);
        const QByteArray bytes = Save(model.get(), QStringLiteral("locale.zbp"));
        const QByteArray expected = Bytes().Str(c.text).Data;
        EXPECT_EQ(bytes.count(expected), 2) << bytes.toHex(' ').toStdString();
        TBinModel* loaded = Load(PathOf(QStringLiteral("locale.zbp")));
        ASSERT_TRUE(loaded);
        EXPECT_DOUBLE_EQ(BinaryGet(loaded, "Scale").FloatValue, c.value);
        EXPECT_DOUBLE_EQ(loaded->Mood.FloatValue, c.value);
    }
    std::setlocale(LC_NUMERIC, savedC.c_str());
    QLocale::setDefault(savedLocale);
}

TEST_F(FormatterBinaryTest, AFailingPropertyIsLeftOutWithAWarningAndTheFileStaysReadable)
{
    const auto model = NewBinModel();
    Set(model.get(), "Count", QuilAOIntegerValue(77));
    model->FailFragile = true;
    Save(model.get(), QStringLiteral("fragile.zbp"));
    ASSERT_EQ(Ui->Asked().size(), 1u);
    EXPECT_EQ(Ui->Asked()[0].text, QStringLiteral("Fragile"));
    Preset = [](TBinModel* m) { m->Fragile = 5; };
    TBinModel* loaded = Load(PathOf(QStringLiteral("fragile.zbp")));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(BinaryGet(loaded, "Count").IntValue, 77);
    EXPECT_EQ(loaded->Fragile, 0) << "a stored integer the file lacks is cleared";
}

TEST_F(FormatterBinaryTest, AFailedSaveKeepsTheOldFile)
{
    const auto model = NewBinModel();
    modelxmltest::FillDiagram(model.get(), 3);
    const QString fileName = PathOf(QStringLiteral("kept.zbp"));
    const QByteArray old = Save(model.get(), QStringLiteral("kept.zbp"));

    // The object's own save raises.
    model->FailExtraData = true;
    EXPECT_THROW(SaveModelBinaryFile(static_cast<IQuilBaseSerializable*>(model.get()), fileName),
                 EQuilException);
    model->FailExtraData = false;

    // The disk takes only part of the file.
    model->NewEntity(QStringLiteral("one more"));
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool raised = false;
    try {
        SaveModelBinaryFile(static_cast<IQuilBaseSerializable*>(model.get()), fileName);
    } catch (const EQuilException& e) {
        raised = e.ErrorText.contains(fileName);
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(raised);

    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
}

// --- files assembled from the layout ---

TEST_F(FormatterBinaryTest, UnknownAndRepeatedPropertiesAreSkippedByTheirLength)
{
    const Bytes nestedEntity = Bytes().Object(
        wstest::kEntityType, Bytes().Property("Name", Bytes().Byte(10).WStr(QStringLiteral("hidden"))));
    const Bytes file =
        Bytes()
            .Header()
            .ModelRoot(Def->Id)
            // A property this class does not know, holding objects.
            .Property("Legacy", Bytes().Byte(3).Append(nestedEntity).Append(nestedEntity).Byte(4))
            .Property("Count", Bytes().Byte(10).Int32(7))
            // The second occurrence is skipped.
            .Property("Count", Bytes().Byte(10).Int32(8))
            .Property("Unknown", Bytes().Byte(10).Str("whatever"))
            .Property("Entities",
                      Bytes()
                          .Byte(3)
                          .Append(Bytes().Object(
                              wstest::kEntityType,
                              Bytes().Property("Name", Bytes().Byte(10).WStr(QStringLiteral("visible")))))
                          .Byte(4))
            .Byte(1);
    TBinModel* loaded = LoadBytes(file.Data);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(BinaryGet(loaded, "Count").IntValue, 7);
    ASSERT_EQ(loaded->GetEntities()->GetCount(), 1);
    EXPECT_EQ(loaded->GetEntities()->Get(0)->GetName(), QStringLiteral("visible"));
}

TEST_F(FormatterBinaryTest, MissingPropertiesAreClearedOrKeptByTheirKind)
{
    Preset = [](TBinModel* m) {
        Set(m, "Count", QuilAOIntegerValue(42));
        Set(m, "Code", QuilAOStringValue(QStringLiteral("preset")));
        Set(m, "Label", QuilAOWideStringValue(QStringLiteral("preset")));
        Set(m, "Flag", QuilAOBooleanValue(true));
        Set(m, "Scale", RealValue(2.5));
        Set(m, "Keep", QuilAOIntegerValue(5));
        m->Mood = QuilAOIntegerValue(9);
        m->Tags->Texts = {QStringLiteral("preset")};
    };
    const Bytes file = Bytes()
                           .ModelRoot(Def->Id)
                           // An empty variant leaves the value alone.
                           .Property("Mood", Bytes().Byte(36))
                           // A reference to nothing registers nothing.
                           .Property("Partner", Bytes().Byte(8).GuidValue("Id", com::NullGuid).Byte(9))
                           .Byte(1);
    TBinModel* loaded = LoadBytes(file.Data);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(BinaryGet(loaded, "Count").IntValue, 0);
    EXPECT_EQ(QuilAOVariantText(BinaryGet(loaded, "Code")), QString());
    EXPECT_EQ(QuilAOVariantText(BinaryGet(loaded, "Label")), QString());
    EXPECT_FALSE(BinaryGet(loaded, "Flag").BooleanValue());
    EXPECT_DOUBLE_EQ(BinaryGet(loaded, "Scale").FloatValue, 2.5);
    EXPECT_EQ(BinaryGet(loaded, "Keep").IntValue, 5) << "a property never written is not cleared";
    EXPECT_EQ(loaded->Mood.IntValue, 9);
    EXPECT_EQ(loaded->Tags->Texts, QStringList{QStringLiteral("preset")});
    EXPECT_TRUE(loaded->Pending.empty());
    EXPECT_FALSE(Ui->Asked().size());

    // A reference to an id registers it.
    const Bytes withPartner = Bytes()
                                  .ModelRoot(Def->Id)
                                  .Property("Partner", Bytes().Byte(8).GuidValue("Id", kPartnerId).Byte(9))
                                  .Byte(1);
    loaded = LoadBytes(withPartner.Data);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->Pending.size(), 1u);
    EXPECT_EQ(loaded->Pending[0].first, QByteArray("Partner"));
    EXPECT_EQ(loaded->Pending[0].second, kPartnerId);
}

TEST_F(FormatterBinaryTest, DamagedFilesGiveTheFormatError)
{
    const Bytes root = Bytes().Header().ModelRoot(Def->Id);
    const auto withProperty = [&](const Bytes& property) {
        return Bytes(root).Append(property).Byte(1).Data;
    };
    // Workspaces inside workspaces, never closed.
    Bytes deepObjects = Bytes(root);
    for (int i = 0; i < kMaxBinaryObjectDepth + 5; ++i)
        deepObjects.Byte(11)
            .Str(i == 0 ? "WorkSpaces" : "SubWorkSpaces")
            .Int32(0)
            .Byte(3)
            .Byte(2)
            .IntValue("ObjectType", wstest::kWorkSpaceType)
            .StrValue("ClassName", "");
    Bytes deepSections = Bytes(root);
    for (int i = 0; i < kMaxBinarySectionDepth + 5; ++i)
        deepSections.Byte(20).Str("S");

    const struct {
        const char* name;
        QByteArray bytes;
        const char* details; // a part of the details text
    } cases[] = {
        {"empty file", QByteArray(), "Unexpected end of input"},
        {"no root marker", QByteArray("\x07", 1), "Unexpected flag on input \"7\"."},
        {"text file", QByteArray("not a model"), "Unexpected flag on input \"110\"."},
        {"model XML text", QByteArray("<?xml version=\"1.0\"?><Model/>"), "Unexpected flag on input \"60\"."},
        // The layout number's first byte, 2, reads as the root's marker.
        {"header without its begin marker", Bytes().Header().Data.mid(1), "runs past the end of the input"},
        {"header without end", Bytes().Byte(12).Int32(2).Str("14.6").WStr("x").Byte(2).Data,
         "Unexpected flag on input \"2\"."},
        {"version that is no number", Bytes().Header("14.x").Root(Def->Id).Byte(1).Data,
         "is not a model version"},
        {"wrong header value name", Bytes().Header().Byte(2).IntValue("Type", 6700).Data,
         "Expected identificator \"ObjectType\" is not input identificator \"Type\"."},
        {"negative text length", Bytes().Header().Byte(2).Int32(-5).Data, "Negative length -5"},
        {"text longer than the file", Bytes().Byte(2).Int32(0x7FFFFFFF).Data,
         "runs past the end of the input"},
        {"wide text longer than the file", Bytes().Byte(12).Int32(2).Str("14.6").Int32(0x40000000).Data,
         "runs past the end of the input"},
        {"negative skip", withProperty(Bytes().Byte(11).Str("Unknown").Int32(-1)), "Negative length -1"},
        {"skip past the end", withProperty(Bytes().Byte(11).Str("Unknown").Int32(1000)),
         "runs past the end of the input"},
        {"huge string-list count", withProperty(Bytes().Property("Tags", Bytes().Byte(14).Int32(0x20000000))),
         "runs past the end of the input"},
        {"unknown value marker", withProperty(Bytes().Property("Count", Bytes().Byte(99))),
         "Unexpected flag on input \"99\"."},
        {"object value for an integer", withProperty(Bytes().Property("Partner", Bytes().Byte(10).Int32(1))),
         "Error durin processing deserialization of property \"Partner\"."},
        {"reference not named Id",
         withProperty(Bytes().Property("Partner", Bytes().Byte(8).GuidValue("Key", kPartnerId).Byte(9))),
         "Property Id was expected but there was proceeded property Key."},
        {"real that is no number", withProperty(Bytes().Property("Scale", Bytes().Byte(10).Str("1,5"))),
         "is not a valid floating point value"},
        {"unknown class of object",
         withProperty(Bytes().Property("Entities", Bytes().Byte(3).Append(Bytes().Object(4242)).Byte(4))),
         "An object of type 4242"},
        {"bad entry type in a section", withProperty(Bytes().Byte(20).Str("Sec").Byte(25).Str("e").Byte(27)),
         "Flag value \"22, 23 or 24\" was expected in special section \"Sec\"."},
        {"bad marker in a section", withProperty(Bytes().Byte(20).Str("Sec").Byte(1)),
         "Flag value \"25 or 20\" was expected in special section \"Sec\"."},
        {"objects nested without end", deepObjects.Data, "nested deeper than"},
        {"sections nested without end", deepSections.Data, "nested deeper than"},
        {"root without stop", Bytes(root).Data, "Unexpected end of input"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto details = FormatError(c.bytes);
        ASSERT_TRUE(details.has_value());
        EXPECT_TRUE(details->contains(QLatin1String(c.details))) << details->toStdString();
    }
}

TEST_F(FormatterBinaryTest, AModelWhoseDefinitionIsMissingIsRefused)
{
    const Bytes file = Bytes().Header().Root(com::Guid("{6B000000-0000-0000-0000-000000000099}")).Byte(1);
    try {
        LoadBytes(file.Data);
        ADD_FAILURE() << "the load must fail";
    } catch (const EQuilException& e) {
        EXPECT_EQ(e.Code, 1013);
        EXPECT_TRUE(e.Details.contains(QLatin1String("{6B000000-0000-0000-0000-000000000099}")));
    }
    EXPECT_EQ(Created, 0);
}

// Every truncation and many damaged bytes of a real file: the load either succeeds or ends in the
// format error (or, for damage in the version or the model definition, in their own answers); it
// never crashes, hangs or leaks what it had read. The file is small but holds every kind of record:
// header, owned lists, a reference, a variant, a string list, a real, and the special sections of a
// line's points.
TEST_F(FormatterBinaryTest, TruncatedAndCorruptedFilesNeverCrash)
{
    const auto model = NewBinModel(false);
    const auto main = com::Query<IWorkSpace>(model->NewWorkSpace(QStringLiteral("Main")));
    const auto first = model->NewEntity(QStringLiteral("A"));
    const auto second = model->NewEntity(QStringLiteral("B"));
    main->AddShapeForObjectAt(200, 200, wstest::kShapeType, first->GetId());
    main->AddShapeForObjectAt(900, 200, wstest::kShapeType, second->GetId());
    modelxmltest::DrawLink(main.get(), model->NewLink(first.get(), second.get()).get(), 1);
    Set(model.get(), "Scale", RealValue(0.5));
    Set(model.get(), "Partner", QuilAODispatchValue(com::Query<IDispatch>(first).get()));
    model->Mood = QuilAOIntegerValue(3);
    model->Tags->Texts = {QStringLiteral("a"), QStringLiteral("b")};
    const QByteArray bytes = Save(model.get(), QStringLiteral("fuzz.zbp"));
    ASSERT_TRUE(bytes.contains(Bytes().Byte(20).Str("Points").Data));

    // Thousands of loads: each runs against its own object manager, so the senders of the released
    // models do not pile up and slow the loads down.
    const auto freshObjectManager = [] {
        GlobalObjectManager->DisconnectSenders();
        GlobalObjectManager = Create<TObjectManager>();
    };
    for (qsizetype size = 0; size < bytes.size(); ++size) {
        freshObjectManager();
        try {
            LoadBytes(bytes.left(size));
            ADD_FAILURE() << "a file cut at " << size << " was read";
        } catch (const EQuilFormatterBinaryException&) {
        }
    }

    const auto expectSafe = [&](const QByteArray& input, const std::string& what) {
        freshObjectManager();
        try {
            if (LoadBytes(input)) {
                com::Query<_IQuilBaseInternal>(Loaded.back())->ReleaseTree();
                Loaded.pop_back();
            }
        } catch (const EQuilFormatterBinaryException&) {
        } catch (const EAbortLoadingModel&) {
        } catch (const EQuilException& e) {
            EXPECT_EQ(e.Code, 1013) << what << ": " << e.Message().toStdString();
        } catch (const std::exception& e) {
            ADD_FAILURE() << what << ": " << e.what();
        }
        Ui->ClearAsked();
    };
    // Random damage to one to three bytes; lengths and counts are hit hardest with their high
    // byte set.
    std::mt19937 random(20261217);
    std::uniform_int_distribution<qsizetype> position(0, bytes.size() - 1);
    std::uniform_int_distribution<int> value(0, 255);
    for (int round = 0; round < 600; ++round) {
        QByteArray damaged = bytes;
        for (int i = 0; i <= round % 3; ++i)
            damaged[position(random)] = static_cast<char>(round % 5 == 0 ? 0xFF : value(random));
        expectSafe(damaged, "round " + std::to_string(round));
    }
}

} // namespace
