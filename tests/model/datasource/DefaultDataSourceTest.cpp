// Default data sources: their descriptions, their script members, the alias copy the
// reverse-engineering kind holds, and their way through XML and binary model files, where the
// alias's password never goes.

#include "tests/model/DiagramFileFixture.h"

#include "model/datasource/DefaultDataSource.h"
#include "model/datasource/DefaultDataSourceConvertor.h"
#include "model/datasource/DefaultDataSourceImportZMR2.h"
#include "model/datasource/DefaultDataSourceRE.h"
#include "model/datasource/REAliasServices.h"
#include "model/persistence/FormatterBinary.h"
#include "model/persistence/FormatterModelXML.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include "core/QuilList.h"
#include "model/BaseClassesException.h"
#include "platform/com/Guid.h"
#include "scripting/InvalidCast.h"

#include <QFile>

#include <map>

namespace {

// A saved connection as the reverse-engineering core keeps one: its password is a stored property
// like the others, so only the data source can keep it out of a model file.
struct ITestAlias : virtual IREAlias {
    ZMR_INTERFACE("{6A300000-0000-0000-0000-000000000001}")
    virtual void SetDescription(const QString& text) = 0;
};

class TTestAliasFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TTestAliasFactory, TBaseFactory, "TestREAlias")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override
    {
        Inherited::RegisterMembers(target, true);
        TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TestREAlias"));
        r.Property(
             "Description", "{6A300000-0000-0000-0000-000000000002}", QuilAOType::WideString,
             [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                 value = QuilAOWideStringValue(CheckedCast<ITestAlias>(object).GetDescription());
             },
             [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
                 CheckedCast<ITestAlias>(object).SetDescription(QuilAOVariantText(value));
             })
            .Attributes({1});
        r.Property(
             "Password", "{6A300000-0000-0000-0000-000000000003}", QuilAOType::WideString,
             [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                 value = QuilAOWideStringValue(CheckedCast<ITestAlias>(object).GetPassword());
             },
             [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
                 CheckedCast<ITestAlias>(object).SetPassword(QuilAOVariantText(value));
             })
            .Attributes({1});
    }
};

int& LiveAliases()
{
    static int count = 0;
    return count;
}

class TTestAlias : public TBase, public virtual ITestAlias {
public:
    TTestAlias(IQuilBase* owner, const QByteArray& name) : TBase(owner, name) { ++LiveAliases(); }
    ~TTestAlias() override { --LiveAliases(); }
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TTestAliasFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return kREAliasObjectType; }
    QString GetObjectTypeName() override { return QStringLiteral("Alias"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    QString GetDescription() override { return FDescription; }
    void SetDescription(const QString& text) override { FDescription = text; }
    QString GetPassword() override { return FPassword; }
    void SetPassword(const QString& password) override { FPassword = password; }

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<ITestAlias, IREAlias>(this, iid)) return p;
        return TBase::GetInterface(iid);
    }

private:
    QString FDescription;
    QString FPassword;
};

const GUID kManagerAliasId = com::Guid("{6A300000-0000-0000-0000-0000000000A1}");

class DefaultDataSourceTest : public modelxmltest::DiagramFileTest {
protected:
    void SetUp() override
    {
        DiagramFileTest::SetUp();
        Me = this;
        LiveAliasesBefore = LiveAliases();
        auto& services = REAliasServices();
        services.AliasClass = &BaseClassOf<TTestAlias>();
        services.PrepareManager = [] { ++Me->Prepared; };
        services.FindAlias = [](const GUID& id) -> com::Ptr<IREAlias> {
            const auto found = Me->ManagerAliases.find(id);
            return found == Me->ManagerAliases.end() ? nullptr : found->second;
        };
        Model = NewModel();
    }
    void TearDown() override
    {
        for (auto& [id, alias] : ManagerAliases)
            com::Query<_IQuilBaseInternal>(alias)->ReleaseTree();
        ManagerAliases.clear();
        Model = nullptr;
        DiagramFileTest::TearDown();
        REAliasServices() = TREAliasServices();
        EXPECT_EQ(LiveAliases(), LiveAliasesBefore) << "every alias copy must go with its data source";
        Me = nullptr;
    }

    TModel* NewModel()
    {
        const auto model = Create<modelxmltest::TWSFileModel>(nullptr, QByteArray());
        model->NewId();
        model->CreateTemplateLists();
        model->SetModelDef(Def.get());
        model->InitNewObject();
        Kept.push_back(com::Ptr<IQuilBase>(static_cast<IQuilBase*>(model.get())));
        return model.get();
    }
    TModel* Keep(const com::Ptr<IQuilBase>& model)
    {
        Kept.push_back(model);
        return dynamic_cast<TModel*>(model.get());
    }
    template <class I> com::Ptr<I> NewSource(std::int32_t type)
    {
        return com::Query<I>(Model->CreateNewObjectInternal(type, false, true));
    }
    // An alias of the manager's own (no owner), with a password.
    com::Ptr<ITestAlias> ManagerAlias(const QString& name, const QString& description)
    {
        const auto alias = Create<TTestAlias>(nullptr, QByteArray());
        alias->SetName(name);
        alias->SetDescription(description);
        alias->SetPassword(QStringLiteral("manager-secret"));
        ManagerAliases[kManagerAliasId] = com::Ptr<IREAlias>(static_cast<IREAlias*>(alias.get()));
        return com::Ptr<ITestAlias>(alias.get());
    }
    static com::Ptr<IQuilList> Sources(TModel* model) { return model->GetDefaultDataSources(); }

    static inline DefaultDataSourceTest* Me = nullptr;
    int Prepared = 0;
    int LiveAliasesBefore = 0;
    std::map<GUID, com::Ptr<IREAlias>> ManagerAliases;
    TModel* Model = nullptr;
};

TEST_F(DefaultDataSourceTest, ModelCreatesEachKindInItsList)
{
    struct Row {
        std::int32_t Type;
        const char* ClassName;
    };
    const Row rows[] = {{1066, "DefaultDataSourceImportZMR2"},
                        {1067, "IDefaultDataSourceRE"},
                        {1068, "DefaultDataSourceConvertor"},
                        {1069, "DefaultDataSourceImportERD"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Type);
        const auto source = Model->CreateNewObjectInternal(row.Type, false, true);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->GetObjectType(), row.Type);
        // The model names the class after the model definition too.
        EXPECT_TRUE(
            com::Query<IQuilAO>(source)->GetScriptClassName().startsWith(QLatin1String(row.ClassName)));
        EXPECT_TRUE(com::Query<IDefaultDataSource>(source));
    }
    EXPECT_EQ(Sources(Model)->GetCount(), 4);
    EXPECT_TRUE(com::Query<IDefaultDataSourceRE>(Sources(Model)->Get(3))) << "the ERD kind is an RE kind";
}

TEST_F(DefaultDataSourceTest, ConversionDescriptions)
{
    struct Row {
        bool Converted;
        QString Model1;
        QString Model2;
        QString Expected;
    };
    const Row rows[] = {
        {true, {}, {}, "Converted Model\r\n"},
        {false, {}, {}, "Merged Model\r\n"},
        {false, {}, "b.zxl", "Merged Model\r\nSource Model 2: \"b.zxl\""},
        {true, "a.zxp", {}, "Converted Model\r\nSource Model 1: \"a.zxp\"\r\n"},
        {true, "a.zxp", "b.zxl", "Converted Model\r\nSource Model 1: \"a.zxp\"\r\nSource Model 2: \"b.zxl\""},
    };
    const auto source = NewSource<IDefaultDataSourceConvertor>(1068);
    ASSERT_TRUE(source);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Expected.toStdString());
        source->SetConverted(row.Converted);
        source->SetModel1FileName(row.Model1);
        source->SetModel2FileName(row.Model2);
        EXPECT_EQ(source->GetDescription().toStdString(), row.Expected.toStdString());
    }
}

TEST_F(DefaultDataSourceTest, ImportDescription)
{
    const auto source = NewSource<IDefaultDataSourceImportZMR2>(1066);
    source->SetFileName(QStringLiteral("/models/old.zmr"));
    EXPECT_EQ(source->GetDescription(), QStringLiteral("ZMR2 Model\r\n\"/models/old.zmr\""));
}

TEST_F(DefaultDataSourceTest, ReverseEngineeringDescriptionPrefersTheManagersAlias)
{
    const auto source = NewSource<IDefaultDataSourceRE>(1067);
    EXPECT_EQ(source->GetDescription(), QStringLiteral("Reversed Model\r\n")) << "no alias anywhere";

    const auto original = ManagerAlias(QStringLiteral("Sales"), QStringLiteral("Host: db1"));
    source->SetOriginAliasID(kManagerAliasId);
    source->SetAlias(original.get());
    original->SetDescription(QStringLiteral("Host: db2"));
    // The manager still has the alias: its current description, no name line.
    EXPECT_EQ(source->GetDescription(), QStringLiteral("Reversed Model\r\nHost: db2"));

    // Once the manager's alias is deleted, the held copy speaks with its name.
    ManagerAliases.clear();
    EXPECT_EQ(source->GetDescription(), QStringLiteral("Reversed Model\r\nAlias Name: Sales\r\nHost: db1"));

    const auto erd = NewSource<IDefaultDataSourceImportERD>(1069);
    erd->SetAlias(original.get());
    erd->SetERDFileName(QStringLiteral("plan.erd"));
    EXPECT_EQ(
        erd->GetDescription(),
        QStringLiteral("Reversed Model\r\nAlias Name: Sales\r\nHost: db2\r\nERD File Name: \"plan.erd\""));
    com::Query<_IQuilBaseInternal>(original)->ReleaseTree();
}

TEST_F(DefaultDataSourceTest, TheDefaultReverseEngineeringAliasIsTheManagersOfTheLastSource)
{
    EXPECT_FALSE(Model->GetDefaultREDataSource()) << "no data source";
    NewSource<IDefaultDataSource>(1068);
    const auto withoutAlias = NewSource<IDefaultDataSourceRE>(1067);
    EXPECT_FALSE(Model->GetDefaultREDataSource()) << "no alias held";

    const auto sales = ManagerAlias(QStringLiteral("Sales"), QString());
    const auto first = NewSource<IDefaultDataSourceRE>(1067);
    first->SetAlias(sales.get());
    const auto stock = ManagerAlias(QStringLiteral("Stock"), QString());
    const auto last = NewSource<IDefaultDataSourceImportERD>(1069);
    last->SetAlias(stock.get());
    NewSource<IDefaultDataSource>(1066);
    // Without the manager's aliases, the last source's own copy.
    const auto held = Model->GetDefaultREDataSource();
    ASSERT_TRUE(held);
    EXPECT_EQ(com::Identity(held.get()), com::Identity(last->GetAlias().get()));
    EXPECT_EQ(com::Query<IQuilBase>(held)->GetName(), QStringLiteral("Stock"));

    // The manager's alias of the copy's name wins over the copy.
    static com::Ptr<IREAlias> named;
    named = com::Query<IREAlias>(stock);
    REAliasServices().FindAliasByName = [](const QString& name) -> com::Ptr<IREAlias> {
        return com::Query<IQuilBase>(named)->GetName() == name ? named : nullptr;
    };
    EXPECT_EQ(com::Identity(Model->GetDefaultREDataSource().get()), com::Identity(stock.get()));
    named = nullptr;
    // Sales left the manager's map when Stock took its id.
    com::Query<_IQuilBaseInternal>(sales)->ReleaseTree();
}

TEST_F(DefaultDataSourceTest, OriginAliasIdThroughItsScriptMember)
{
    const auto source = NewSource<IDefaultDataSourceRE>(1067);
    const auto scripting = com::Query<IQuilAO>(source);
    QuilAOVariant value;
    scripting->GetPropertyValueByName(QStringLiteral("OriginAliasID"), value);
    EXPECT_EQ(QuilAOVariantText(value), QStringLiteral("{00000000-0000-0000-0000-000000000000}"));

    scripting->SetPropertyValueByName(
        QStringLiteral("OriginAliasID"),
        QuilAOWideStringValue(QStringLiteral("{6A300000-0000-0000-0000-0000000000A1}")));
    EXPECT_EQ(source->GetOriginAliasID(), kManagerAliasId);
    scripting->SetPropertyValueByName(QStringLiteral("OriginAliasID"), QuilAOWideStringValue(QString()));
    EXPECT_TRUE(source->GetOriginAliasID().isNull());
    EXPECT_ANY_THROW(scripting->SetPropertyValueByName(QStringLiteral("OriginAliasID"),
                                                       QuilAOWideStringValue(QStringLiteral("not a guid"))));
}

TEST_F(DefaultDataSourceTest, OnlyAnAliasCanBeCreatedInAReverseEngineeringSource)
{
    const auto source = com::Query<IQuilBase>(NewSource<IDefaultDataSourceRE>(1067));
    const auto alias = source->CreateNewObjectByFactory(kREAliasObjectType, QByteArray(), false, false);
    ASSERT_TRUE(com::Query<IREAlias>(alias));
    EXPECT_EQ(com::Identity(alias->GetOwner().get()), com::Identity(source.get()));
    EXPECT_EQ(Prepared, 1) << "the manager readies its package first";
    EXPECT_THROW(source->CreateNewObjectByFactory(1001, QByteArray(), false, false),
                 EQuilCreateInternalObjectException);
    com::Query<_IQuilBaseInternal>(alias)->ReleaseTree();
}

TEST_F(DefaultDataSourceTest, HeldAliasIsACopyWithoutThePassword)
{
    const auto source = NewSource<IDefaultDataSourceRE>(1067);
    const auto original = ManagerAlias(QStringLiteral("Sales"), QStringLiteral("Host: db1"));
    source->SetAlias(original.get());
    const auto held = com::Query<ITestAlias>(source->GetAlias());
    ASSERT_TRUE(held);
    EXPECT_NE(com::Identity(held.get()), com::Identity(original.get()));
    EXPECT_EQ(com::Query<IQuilBase>(held)->GetName(), QStringLiteral("Sales"));
    EXPECT_EQ(held->GetDescription(), QStringLiteral("Host: db1"));
    EXPECT_TRUE(held->GetPassword().isEmpty());
    EXPECT_EQ(original->GetPassword(), QStringLiteral("manager-secret"))
        << "the manager's alias is not touched";

    // Replacing and clearing let the previous copies go (checked in TearDown).
    source->SetAlias(original.get());
    source->SetAlias(nullptr);
    EXPECT_FALSE(source->GetAlias());
}

TEST_F(DefaultDataSourceTest, CollectedObjectsLeaveTheDataSourcesOut)
{
    const auto source = NewSource<IDefaultDataSourceRE>(1067);
    source->SetAlias(ManagerAlias(QStringLiteral("Sales"), QString()).get());
    const auto note = Model->CreateNewObjectInternal(1001, false, true);
    const auto collected = Model->CollectObjects();
    bool hasNote = false;
    for (int i = 0; i < collected->GetCount(); ++i) {
        const auto object = com::Query<IQuilBase>(collected->Get(i));
        EXPECT_FALSE(com::Query<IDefaultDataSource>(object));
        EXPECT_FALSE(com::Query<IREAlias>(object));
        hasNote = hasNote || com::Identity(object.get()) == com::Identity(note.get());
    }
    EXPECT_TRUE(hasNote);
}

// ---- files ------------------------------------------------------------------------------------

QByteArray DefaultDataSourceReadBytes(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool Contains(const QByteArray& bytes, const QString& text)
{
    const QByteArray wide(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes.contains(text.toUtf8()) || bytes.contains(wide);
}

template <class I> com::Ptr<I> SourceOfType(TModel* model, std::int32_t type)
{
    const auto list = model->GetDefaultDataSources();
    for (int i = 0; i < list->GetCount(); ++i)
        if (const auto object = com::Query<IQuilBase>(list->Get(i));
            object && object->GetObjectType() == type)
            return com::Query<I>(object);
    return nullptr;
}

TEST_F(DefaultDataSourceTest, EveryKindSurvivesXmlAndBinaryFilesWithoutThePassword)
{
    const auto re = NewSource<IDefaultDataSourceRE>(1067);
    re->SetOriginAliasID(kManagerAliasId);
    re->SetAlias(ManagerAlias(QStringLiteral("Sales <db>"), QStringLiteral("Host: db1 & db2")).get());
    // A password given to the held copy later is dropped before writing as well.
    com::Query<ITestAlias>(re->GetAlias())->SetPassword(QStringLiteral("typed-later"));
    const auto zmr2 = NewSource<IDefaultDataSourceImportZMR2>(1066);
    zmr2->SetFileName(QStringLiteral("old \u00C5.zmr"));
    const auto convertor = NewSource<IDefaultDataSourceConvertor>(1068);
    convertor->SetConverted(true);
    convertor->SetModel1FileName(QStringLiteral("a.zxp"));
    const auto erd = NewSource<IDefaultDataSourceImportERD>(1069);
    erd->SetERDFileName(QStringLiteral("plan.erd"));
    ManagerAliases.clear(); // the descriptions below come from the files alone

    const QString xmlFile = testsupport::TempPath(QStringLiteral("sources.zxl"));
    ASSERT_TRUE(SaveModelXmlFile(static_cast<IQuilBaseSerializable*>(Model), xmlFile));
    const auto lint = testsupport::XmlLint(xmlFile);
    EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
    const QByteArray xml = DefaultDataSourceReadBytes(xmlFile);
    EXPECT_FALSE(Contains(xml, QStringLiteral("manager-secret")));
    EXPECT_FALSE(Contains(xml, QStringLiteral("typed-later")));
    EXPECT_TRUE(Contains(xml, QStringLiteral("Host: db1 &amp; db2"))) << "the alias copy itself is written";

    const auto check = [&](TModel* loaded) {
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetDefaultDataSources()->GetCount(), 4);
        const auto loadedRe = SourceOfType<IDefaultDataSourceRE>(loaded, 1067);
        ASSERT_TRUE(loadedRe);
        EXPECT_EQ(loadedRe->GetOriginAliasID(), kManagerAliasId);
        const auto alias = com::Query<ITestAlias>(loadedRe->GetAlias());
        ASSERT_TRUE(alias);
        EXPECT_EQ(com::Identity(com::Query<IQuilBase>(alias)->GetOwner().get()),
                  com::Identity(loadedRe.get()));
        EXPECT_TRUE(alias->GetPassword().isEmpty());
        EXPECT_EQ(loadedRe->GetDescription(),
                  QStringLiteral("Reversed Model\r\nAlias Name: Sales <db>\r\nHost: db1 & db2"));
        EXPECT_EQ(SourceOfType<IDefaultDataSourceImportZMR2>(loaded, 1066)->GetFileName(),
                  zmr2->GetFileName());
        const auto loadedConvertor = SourceOfType<IDefaultDataSourceConvertor>(loaded, 1068);
        EXPECT_TRUE(loadedConvertor->GetConverted());
        EXPECT_EQ(loadedConvertor->GetDescription(), convertor->GetDescription());
        EXPECT_EQ(SourceOfType<IDefaultDataSourceImportERD>(loaded, 1069)->GetERDFileName(),
                  QStringLiteral("plan.erd"));
    };
    TModel* fromXml = Keep(LoadModelXmlFile(nullptr, xmlFile));
    check(fromXml);

    // Again for the binary writer: the XML save has already dropped the first one.
    com::Query<ITestAlias>(re->GetAlias())->SetPassword(QStringLiteral("typed-later"));
    const QString binaryFile = testsupport::TempPath(QStringLiteral("sources.zbl"));
    ASSERT_TRUE(SaveModelBinaryFile(static_cast<IQuilBaseSerializable*>(Model), binaryFile));
    const QByteArray binary = DefaultDataSourceReadBytes(binaryFile);
    EXPECT_FALSE(Contains(binary, QStringLiteral("manager-secret")));
    EXPECT_FALSE(Contains(binary, QStringLiteral("typed-later")));
    EXPECT_TRUE(Contains(binary, QStringLiteral("Host: db1 & db2")));
    check(Keep(LoadModelBinaryFile(nullptr, binaryFile)));
}

TEST_F(DefaultDataSourceTest, PasswordInAModelFileIsIgnored)
{
    const auto re = NewSource<IDefaultDataSourceRE>(1067);
    re->SetAlias(ManagerAlias(QStringLiteral("Sales"), QStringLiteral("Host: db1")).get());
    const QString fileName = testsupport::TempPath(QStringLiteral("planted.zxl"));
    ASSERT_TRUE(SaveModelXmlFile(static_cast<IQuilBaseSerializable*>(Model), fileName));

    // A file from elsewhere that carries a password in the alias copy.
    QByteArray xml = DefaultDataSourceReadBytes(fileName);
    const int at = xml.indexOf("<Description>Host: db1</Description>");
    ASSERT_GE(at, 0);
    xml.insert(at, "<Password>planted</Password>");
    ASSERT_TRUE(WriteBytes(fileName, xml));

    TModel* loaded = Keep(LoadModelXmlFile(nullptr, fileName));
    ASSERT_TRUE(loaded);
    const auto alias = com::Query<ITestAlias>(SourceOfType<IDefaultDataSourceRE>(loaded, 1067)->GetAlias());
    ASSERT_TRUE(alias);
    EXPECT_EQ(alias->GetDescription(), QStringLiteral("Host: db1"));
    EXPECT_TRUE(alias->GetPassword().isEmpty());
}

} // namespace
