// The values a generator offers per class and property for its selection of object types and
// properties: the script-driven generator's modes, the plain generator's defaults and a package's
// own set-up through the script member, as the model's default generator gets them.

#include "tests/sqlgen/GeneratorFixture.h"

#include "app/ClassDefStructServices.h"
#include "core/QuilLog.h"
#include "model/objecttypes/SelectedOTPDefinitions.h"
#include "model/objecttypes/SelectedOTPs.h"
#include "model/objecttypes/SelectedOTPsFolder.h"
#include "physical/PERMembers.h"
#include "physical/Verificator2.h"
#include "scripting/ClassDefStruct.h"
#include "scripting/QuilAOClassDef.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <string>

namespace sqlgentest {
namespace {

// A plain physical generator of its own class, so package members given to it reach no other test.
class TPlainScriptedGeneratorFactory : public TPERCodeGeneratorFactory {
    ZMR_QUILAO_FACTORY(TPlainScriptedGeneratorFactory, TPERCodeGeneratorFactory, "PlainScriptedGenerator")
};

class TPlainScriptedGenerator : public TPERCodeGenerator {
public:
    using TPERCodeGenerator::TPERCodeGenerator;
    std::int64_t GetInstanceSize() override { return sizeof(TPlainScriptedGenerator); }
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPlainScriptedGeneratorFactory::StaticClass();
    }
};

// A script-driven generator of its own class, for the same reason.
class TExtScriptedGeneratorFactory : public TPERCodeGeneratorExtFactory {
    ZMR_QUILAO_FACTORY(TExtScriptedGeneratorFactory, TPERCodeGeneratorExtFactory, "ExtScriptedGenerator")
};

class TExtScriptedGenerator : public TTestCodeGenerator {
public:
    using TTestCodeGenerator::TTestCodeGenerator;
    std::int64_t GetInstanceSize() override { return sizeof(TExtScriptedGenerator); }
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TExtScriptedGeneratorFactory::StaticClass();
    }
};

const QString kModes = QStringLiteral("Create\r\nDrop\r\nDrop and Create");
const QString kKeyModes =
    QStringLiteral("Create All Keys\r\nCreate PK Only\r\nCreate AK Only\r\nDrop All Keys\r\n"
                   "Drop PK Only\r\nDrop AK Only\r\nDrop and Create All Keys\r\n"
                   "Drop and Create PK Only\r\nDrop and Create AK Only");

// Every definition as "<class>.<property> <default index> <values with | for CR LF>", in list order.
QStringList Definitions(TPERCodeGenerator* generator)
{
    QStringList lines;
    const auto containers = generator->GetSelectedOTPDefinitionSupport()->GetDefinitions();
    for (int c = 0; c < containers->GetCount(); ++c) {
        auto* container = dynamic_cast<TSelectedOTPDefinitionClassContainer*>(containers->Get(c).get());
        const auto properties = container->GetProperties();
        for (int p = 0; p < properties->GetCount(); ++p) {
            auto* definition = dynamic_cast<TSelectedOTPPropertyDef*>(properties->Get(p).get());
            lines << QStringLiteral("%1.%2 %3 %4")
                         .arg(container->Name, definition->Name)
                         .arg(definition->DefaultValueIndex)
                         .arg(QString(definition->ExtendedValues)
                                  .replace(QStringLiteral("\r\n"), QStringLiteral("|")));
        }
    }
    return lines;
}

QString Line(const QString& className, const char* property, const QString& values, int index = 0)
{
    return QStringLiteral("%1.%2 %3 %4")
        .arg(className, QString::fromLatin1(property))
        .arg(index)
        .arg(QString(values).replace(QStringLiteral("\r\n"), QStringLiteral("|")));
}

QuilAOVariant CallMember(TQuilAO& object, const char* name, std::initializer_list<QuilAOVariant> args)
{
    TQuilAOVariantList params;
    int i = 0;
    for (const auto& arg : args)
        params[i++] = arg;
    QuilAOVariant result;
    object.CallFunction(QString::fromLatin1(name), params, result);
    return result;
}

class SelectionDefinitions : public ScriptedGeneratorTest {
protected:
    void SetUp() override
    {
        ScriptedGeneratorTest::SetUp();
        InstallApplicationClassDefStructs();
    }
    void TearDown() override
    {
        ScriptedGeneratorTest::TearDown();
        UninstallApplicationClassDefStructs();
    }

    // The script class names of the model, of a table and of a view.
    void ClassNames(TPERModel* model)
    {
        ModelClass = model->GetScriptClassName();
        TableClass =
            dynamic_cast<TQuilAO*>(Add(model, 2002, QStringLiteral("T"))->AsObject())->GetScriptClassName();
        ViewClass =
            dynamic_cast<TQuilAO*>(Add(model, 2005, QStringLiteral("V"))->AsObject())->GetScriptClassName();
    }

    QString ModelClass;
    QString TableClass;
    QString ViewClass;
};

TEST_F(SelectionDefinitions, TheModelsDefaultScriptDrivenGeneratorOffersItsModes)
{
    const auto model = NewGeneratorModel();
    ClassNames(model.get());
    const QStringList expected = {
        Line(TableClass, "Keys", kKeyModes),  Line(TableClass, "Indexes", kModes),
        Line(TableClass, "Triggers", kModes), Line(ModelClass, "Relations", kModes),
        Line(ModelClass, "Entities", kModes), Line(ModelClass, "Views", kModes),
        Line(ViewClass, "Triggers", kModes),
    };
    QStringList found = Definitions(GeneratorOf(model.get()));
    QStringList wanted = expected;
    found.sort();
    wanted.sort();
    EXPECT_EQ(found.join(QLatin1Char('\n')).toStdString(), wanted.join(QLatin1Char('\n')).toStdString());
}

TEST_F(SelectionDefinitions, ThePlainGeneratorsDefaultsComeFromItsDefinitionSupport)
{
    RegisterCodeGeneratorClass(phystest::kTestPlatformId, &BaseClassOf<TPERCodeGenerator>());
    const auto model = NewGeneratorModel();
    ClassNames(model.get());
    auto* generator = GeneratorOf(model.get());
    QStringList found = Definitions(generator);
    QStringList wanted = {Line(ModelClass, "Entities", kModes), Line(ModelClass, "Views", kModes),
                          Line(TableClass, "Indexes", kModes), Line(TableClass, "Triggers", kModes),
                          Line(ViewClass, "Triggers", kModes)};
    found.sort();
    wanted.sort();
    EXPECT_EQ(found.join(QLatin1Char('\n')).toStdString(), wanted.join(QLatin1Char('\n')).toStdString());

    // Filled once: a second set-up neither adds nor changes a definition.
    generator->GetSelectedOTPDefinitionSupport()
        ->FindPropertyDefinition(ModelClass, QStringLiteral("Views"))
        ->ExtendedValues = QStringLiteral("Create");
    EXPECT_TRUE(permembers::FlagOf(CallMember(*generator, "InitSelectedOTPDefinitions",
                                              {permembers::DispatchOf(static_cast<IQuilBase*>(generator))})));
    EXPECT_EQ(Definitions(generator).size(), wanted.size());
    EXPECT_EQ(generator->GetSelectedOTPDefinitionSupport()
                  ->FindPropertyDefinition(ModelClass, QStringLiteral("Views"))
                  ->ExtendedValues,
              QStringLiteral("Create"));
}

// Both forms of the script member, from native calls: an Integer second argument names the child
// object type, a text the property.
TEST_F(SelectionDefinitions, CreateSelectedOTPPropertyDefinitionFindsOrCreatesOneDefinition)
{
    const auto model = NewGeneratorModel();
    ClassNames(model.get());
    auto* generator = GeneratorOf(model.get());
    const auto support = generator->GetSelectedOTPDefinitionSupport();
    struct Case {
        QuilAOVariant Class;
        QuilAOVariant Second;
        const char* Values;
        int Index;
        QString ClassName;
        const char* Property; // nullptr: no definition
    };
    const Case cases[] = {
        {QuilAOIntegerValue(2001), QuilAOIntegerValue(2015), "Create\r\nDrop", 1, ModelClass, "Procedures"},
        {QuilAOIntegerValue(2001), QuilAOWideStringValue(QStringLiteral("Procedures")), "Drop", 0, ModelClass,
         "Procedures"},
        {QuilAOIntegerValue(2002), QuilAOWideStringValue(QStringLiteral("Attributes")), "Create", 0,
         TableClass, "Attributes"},
        // Names compare exactly.
        {QuilAOIntegerValue(2002), QuilAOWideStringValue(QStringLiteral("attributes")), "Create", 0,
         TableClass, nullptr},
        // A class without a property of the type or name, and a class the model does not know.
        {QuilAOIntegerValue(2005), QuilAOIntegerValue(2010), "Create", 0, ViewClass, nullptr},
        {QuilAOIntegerValue(2001), QuilAOWideStringValue(QStringLiteral("NoSuchList")), "Create", 0,
         ModelClass, nullptr},
        {QuilAOIntegerValue(99999), QuilAOIntegerValue(2002), "Create", 0, QString(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Property ? c.Property : "none");
        const int before = Definitions(generator).size();
        const QuilAOVariant result =
            CallMember(*generator, "CreateSelectedOTPPropertyDefinition",
                       {c.Class, c.Second, QuilAOWideStringValue(QString::fromLatin1(c.Values)),
                        QuilAOIntegerValue(c.Index)});
        if (!c.Property) {
            EXPECT_FALSE(result.DispatchValue);
            EXPECT_EQ(Definitions(generator).size(), before);
            continue;
        }
        ASSERT_TRUE(result.DispatchValue);
        auto* definition = support->FindPropertyDefinition(c.ClassName, QString::fromLatin1(c.Property));
        ASSERT_NE(definition, nullptr);
        EXPECT_EQ(com::Identity(result.DispatchValue.get()), com::Identity(definition->GetDispatch().get()));
        EXPECT_EQ(definition->ExtendedValues, QString::fromLatin1(c.Values));
        EXPECT_EQ(definition->DefaultValueIndex, c.Index);
    }
    // The two calls for the procedures left one definition, with the second call's values.
    EXPECT_EQ(Definitions(generator).filter(QStringLiteral(".Procedures ")),
              QStringList{Line(ModelClass, "Procedures", QStringLiteral("Drop"))});
}

// A package's set-up replaces the plain generator's defaults: the model calls the script function
// of its new default generator, whose JScript defines through both forms and reads the answers.
TEST_F(SelectionDefinitions, APackageSetUpDefinesThroughTheScriptMember)
{
    RegisterCodeGeneratorClass(phystest::kTestPlatformId, &BaseClassOf<TPlainScriptedGenerator>());
    const auto first = NewGeneratorModel();
    AddPackageFunction(
        *GeneratorOf(first.get()), QStringLiteral("InitSelectedOTPDefinitions"),
        {{"SelectedOTPDefinitionOwner", QuilAOType::Dispatch}},
        QStringLiteral(
            "function Method(SelectedOTPDefinitionOwner) {\n"
            "  var d = Instance.CreateSelectedOTPPropertyDefinition(2001, 2002, 'Create\\r\\nDrop', 1);\n"
            "  var k = Instance.CreateSelectedOTPPropertyDefinition(2002, 'Keys', 'Create All Keys', 0);\n"
            "  var none = Instance.CreateSelectedOTPPropertyDefinition(2005, 'Nothing', 'Create', 0);\n"
            "  if (d.ExtendedValues != 'Create\\r\\nDrop' || d.DefaultValueIndex != 1) throw new "
            "Error('bad definition');\n"
            "  if (k.Name != 'Keys' || none != null) throw new Error('bad answers');\n"
            "  return SelectedOTPDefinitionOwner.Name == Instance.Name;\n}\n"));
    const int logged = GlobalLog->GetCount();
    const auto model = NewGeneratorModel();
    ClassNames(model.get());
    for (int i = logged; i < GlobalLog->GetCount(); ++i)
        ADD_FAILURE() << GlobalLog->GetShortText(i).toStdString() << ": "
                      << GlobalLog->GetLongText(i).toStdString();
    EXPECT_EQ(Definitions(GeneratorOf(model.get())),
              (QStringList{Line(ModelClass, "Entities", QStringLiteral("Create\r\nDrop"), 1),
                           Line(TableClass, "Keys", QStringLiteral("Create All Keys"))}));

    // A failing set-up is logged and costs the model nothing but its generation options.
    AddPackageFunction(
        *GeneratorOf(first.get()), QStringLiteral("InitSelectedOTPDefinitions"),
        {{"SelectedOTPDefinitionOwner", QuilAOType::Dispatch}},
        QStringLiteral("function Method(SelectedOTPDefinitionOwner) { throw new Error('no modes'); }\n"));
    const int before = GlobalLog->GetCount();
    const auto failing = NewGeneratorModel();
    ASSERT_NE(GeneratorOf(failing.get()), nullptr);
    EXPECT_TRUE(Definitions(GeneratorOf(failing.get())).isEmpty());
    bool reported = false;
    for (int i = before; i < GlobalLog->GetCount(); ++i)
        reported = reported || GlobalLog->GetLongText(i).contains(QStringLiteral("no modes"));
    EXPECT_TRUE(reported);
}

// The script-driven generator's own set-up runs natively even where a package defines the plain
// member, and goes by name through "CreateSelectedOTPPropertyDefinition", which a package may answer.
TEST_F(SelectionDefinitions, TheScriptDrivenSetUpGoesThroughTheMemberByName)
{
    RegisterCodeGeneratorClass(phystest::kTestPlatformId, &BaseClassOf<TExtScriptedGenerator>());
    const auto first = NewGeneratorModel();
    auto* generator = GeneratorOf(first.get());
    AddPackageFunction(
        *generator, QStringLiteral("InitSelectedOTPDefinitions"),
        {{"SelectedOTPDefinitionOwner", QuilAOType::Dispatch}},
        QStringLiteral("function Method(SelectedOTPDefinitionOwner) { throw new Error('not me'); }\n"));
    AddPackageFunction(
        *generator, QStringLiteral("CreateSelectedOTPPropertyDefinition"),
        {{"ClassDefObjectType", QuilAOType::Integer},
         {"ObjectType", QuilAOType::Integer},
         {"ExtendedValues", QuilAOType::WideString},
         {"DefaultIndex", QuilAOType::Integer}},
        QStringLiteral("function Method(ClassDefObjectType, ObjectType, ExtendedValues, DefaultIndex) {\n"
                       "  Instance.Terminator = Instance.Terminator + ClassDefObjectType + '/' + "
                       "ObjectType + '/' + DefaultIndex + ' ';\n"
                       "  return null;\n}\n"));
    const int logged = GlobalLog->GetCount();
    const auto model = NewGeneratorModel();
    for (int i = logged; i < GlobalLog->GetCount(); ++i)
        ADD_FAILURE() << GlobalLog->GetShortText(i).toStdString() << ": "
                      << GlobalLog->GetLongText(i).toStdString();
    auto* second = GeneratorOf(model.get());
    EXPECT_EQ(second->Terminator.toStdString(),
              "2002/2010/0 2001/2004/0 2001/2002/0 2001/2005/0 2002/2012/0 2002/2016/0 2005/2032/0 ");
    EXPECT_TRUE(Definitions(second).isEmpty());
    second->Terminator.clear();
    const QuilAOVariant answer = CallMember(*second, "InitSelectedOTPDefinitionsExt",
                                            {permembers::DispatchOf(static_cast<IQuilBase*>(second))});
    EXPECT_TRUE(permembers::FlagOf(answer));
    EXPECT_EQ(second->Terminator.count(QLatin1Char('/')), 14);
}

// The generator's own look-up: the class name followed by the name of the model's definition.
TEST_F(SelectionDefinitions, TheSelectedPropertyIsFoundUnderTheClassNameAndTheDefinitionsName)
{
    const auto model = NewGeneratorModel();
    auto* generator = GeneratorOf(model.get());
    if (!generator->GetSelectedOTPs()) generator->CreateSelectedOTPs();
    auto* selection =
        dynamic_cast<TSelectedOTPs*>(com::Query<IQuilBase>(generator->GetSelectedOTPs())->AsObject());
    const QString definition = model->GetModelDef()->GetName();
    selection->FindOrCreateClassContainer(QStringLiteral("PEREntity") + definition)
        ->FindOrCreateProperty(QStringLiteral("Keys"))
        ->SetValue(QStringLiteral("Create PK Only"));
    selection->FindOrCreateClassContainer(QStringLiteral("PERView"))
        ->FindOrCreateProperty(QStringLiteral("Triggers"));
    const struct {
        const char* Class;
        const char* Property;
        bool Found;
    } cases[] = {
        {"PEREntity", "Keys", true},    {"PEREntity", "keys", false},    {"perentity", "Keys", false},
        {"PERView", "Triggers", false}, {"PEREntity", "Indexes", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.Class) + "." + row.Property);
        EXPECT_EQ(generator->IsSelectedOTPProperty(QString::fromLatin1(row.Class),
                                                   QString::fromLatin1(row.Property)),
                  row.Found);
    }
    EXPECT_EQ(
        generator->GetSelectedOTPProperty(QStringLiteral("PEREntity"), QStringLiteral("Keys"))->GetValue(),
        QStringLiteral("Create PK Only"));
    selection->Delete();
    EXPECT_FALSE(generator->IsSelectedOTPProperty(QStringLiteral("PEREntity"), QStringLiteral("Keys")));
}

// The class structure a generator keeps: built once, of the model's class, with its object lists.
TEST_F(SelectionDefinitions, TheGeneratorKeepsOneClassStructureOfTheModel)
{
    const auto model = NewGeneratorModel();
    auto* generator = GeneratorOf(model.get());
    const auto structure = generator->GetClassDefStruct();
    ASSERT_TRUE(structure);
    EXPECT_EQ(structure.get(), generator->GetClassDefStruct().get());
    EXPECT_EQ(ClassStructName(structure.get()), model->GetScriptClassName());
    EXPECT_EQ(structure->GetClassDef()->GetObjectType(), 2001);
    EXPECT_EQ(structure->GetPropertyNameByObjectType(2002), QStringLiteral("Entities"));
    const auto tables = structure->FindByObjectType(2002);
    ASSERT_TRUE(tables);
    EXPECT_EQ(tables->GetPropertyNameByObjectType(2012), QStringLiteral("Indexes"));
    // A model without a definition has no structure to keep.
    const auto bare = NewModel(false);
    const auto standalone = Create<TPERCodeGenerator>(phystest::AsBase(bare.get()), QByteArray());
    EXPECT_FALSE(standalone->GetClassDefStruct());
    BaseInternal(static_cast<IQuilBase*>(standalone.get()))->ReleaseTree();
}

// As a working set the generator leaves out what it would not generate and the objects of lists its
// selection does not hold; a verificator takes it as its working set.
TEST_F(SelectionDefinitions, AsAWorkingSetTheGeneratorLeavesOutWhatItWouldNotGenerate)
{
    const auto model = NewGeneratorModel();
    ClassNames(model.get());
    auto* generator = GeneratorOf(model.get());
    generator->GenerateFromModel = true;
    const auto table = Add(model.get(), 2002, QStringLiteral("Kept"));
    const auto off = Add(model.get(), 2002, QStringLiteral("Off"));
    dynamic_cast<TQuilAO*>(off->AsObject())->SetBooleanByName(QStringLiteral("GenerateCode"), false);
    const auto view = Add(model.get(), 2005, QStringLiteral("View"));
    const auto folder = Create<TSelectedOTPsFolder>(nullptr, QByteArray("SelectedOTPsFolder"));
    if (!generator->GetSelectedOTPs()) generator->CreateSelectedOTPs();
    auto* selection =
        dynamic_cast<TSelectedOTPs*>(com::Query<IQuilBase>(generator->GetSelectedOTPs())->AsObject());
    selection->FindOrCreateClassContainer(ModelClass)->FindOrCreateProperty(QStringLiteral("Entities"));
    const auto workingSet = com::Query<IWorkingSet>(static_cast<IQuilBase*>(generator));
    ASSERT_TRUE(workingSet);

    const struct {
        const char* Name;
        IQuilBase* Object;
        bool Ignored;
    } cases[] = {
        {"the model", phystest::AsBase(model.get()), false},
        {"a generated table in a selected list", table.get(), false},
        {"a table that is not generated", off.get(), true},
        {"a view whose list is not selected", view.get(), true},
        {"an object of a class the structure does not know", static_cast<IQuilBase*>(folder.get()), false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(workingSet->IsIgnored(row.Object), row.Ignored);
    }
    EXPECT_TRUE(workingSet->IsInModel(table.get()));
    EXPECT_FALSE(workingSet->IsInModel(static_cast<IQuilBase*>(folder.get())));
    EXPECT_FALSE(workingSet->GetIgnoreList());
    workingSet->AddIgnoredObjectType(2002);
    EXPECT_EQ(workingSet->IgnoredObjectTypeCount(), 0);
    EXPECT_FALSE(workingSet->IsIgnoredObjectType(2002));

    // Without a selection only the generation decides.
    selection->Delete();
    EXPECT_FALSE(generator->GetSelectedOTPs());
    EXPECT_FALSE(workingSet->IsIgnored(view.get()));
    EXPECT_TRUE(workingSet->IsIgnored(off.get()));

    // The verificator's working set takes the generator.
    const auto verificators = model->GetVerificators2();
    ASSERT_GT(verificators->GetCount(), 0);
    auto* verificator = dynamic_cast<TVerificator2*>(com::Query<IQuilBase>(verificators->Get(0))->AsObject());
    ASSERT_NE(verificator, nullptr);
    verificator->SetPropertyValueByName(QStringLiteral("WorkingSet"),
                                        permembers::DispatchOf(static_cast<IQuilBase*>(generator)));
    EXPECT_EQ(com::Identity(verificator->GetWorkingSet().get()),
              com::Identity(static_cast<IQuilBase*>(generator)));
    folder->ReleaseTree();
}

} // namespace
} // namespace sqlgentest
