// The database definition of a platform and its data types; the data types a model defines.

#include "PhysicalFixture.h"

#include "core/QuilException.h"
#include "model/ConversionDataType.h"
#include "model/Model.h"
#include "model/persistence/FormatterModelXML.h"
#include "packages/items/DatabaseType.h"
#include "physical/PERDataTypeParams.h"
#include "physical/PERDatabaseDef.h"
#include "platform/com/Guid.h"
#include "tests/support/TestEnvironment.h"

#include <QStringList>

using namespace phystest;

namespace {

com::Ptr<IPERDataType> DataTypeAt(TPERDatabaseDef* definition, int index)
{
    return com::Query<IPERDataType>(definition->GetDataTypes()->Get(index));
}

} // namespace

TEST(PhysicalDataTypeText, PatternsTakeTheValuesInOnePass)
{
    struct Case {
        const char* Pattern;
        const char* Param1;
        const char* Param2;
        const char* Text;
    };
    const Case cases[] = {
        {"varchar(%P1)", "50", "", "varchar(50)"},
        {"numeric(%P1,%P2)", "10", "2", "numeric(10,2)"},
        {"char(%p1)", "3", "", "char(3)"},
        {"interval %P2 to %P1", "second", "day", "interval day to second"},
        {"integer", "1", "2", "integer"},
        // A value that holds a marker stays as it is.
        {"t(%P1,%P2)", "%P2", "x", "t(%P2,x)"},
        {"t(%P1)", "%p1%P1", "", "t(%p1%P1)"},
        // A marker cut short or of another number is text.
        {"t(%P3,%P", "1", "2", "t(%P3,%P"},
        {"%%P1%", "v", "", "%v%"},
        // A blank value goes with its separator, and an empty group goes.
        {"numeric(%P1,%P2)", "10", "", "numeric(10)"},
        {"numeric(%P1, %P2)", "10", " ", "numeric(10)"},
        {"varchar(%P1)", "", "", "varchar"},
        {"numeric(%P1,%P2)", "", "", "numeric"},
        {"interval %P2 to %P1", "second", "", "interval  to second"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDataTypePattern(QString::fromUtf8(c.Pattern), QString::fromUtf8(c.Param1),
                                        QString::fromUtf8(c.Param2))
                      .toStdString(),
                  c.Text)
            << c.Pattern;
}

TEST(PhysicalDataTypeText, NumericParametersAreThreeIntegers)
{
    struct Case {
        const char* Min;
        const char* Max;
        const char* Default;
        bool Numeric;
    };
    const Case cases[] = {
        {"1", "8000", "50", true},
        // -666 is an integer like any other.
        {"-666", "0", "-666", true},
        {" 5", "10 ", "7", true},
        {"", "10", "5", false},
        {"12a", "20", "13", false},
        {"1", "99999999999", "2", false},
        {"1.5", "2", "2", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AreIntegerTexts(
                      {QString::fromUtf8(c.Min), QString::fromUtf8(c.Max), QString::fromUtf8(c.Default)}),
                  c.Numeric)
            << c.Min << " " << c.Max << " " << c.Default;
}

TEST_F(PhysicalTest, PlatformDataTypesDescribeTheirParameters)
{
    EXPECT_EQ(
        NamesOf(Definition()->GetDataTypes().get()),
        QStringList({QStringLiteral("varchar(%P1)"), QStringLiteral("numeric(%P1,%P2)"),
                     QStringLiteral("char(%p1)"), QStringLiteral("integer"), QStringLiteral("serial")}));
    const auto varchar = DataTypeAt(Definition(), 0);
    const auto numeric = DataTypeAt(Definition(), 1);
    const auto integer = DataTypeAt(Definition(), 3);
    const auto serial = DataTypeAt(Definition(), 4);
    EXPECT_TRUE(varchar->HasParam1());
    EXPECT_FALSE(varchar->HasParam2());
    EXPECT_TRUE(numeric->HasParam2());
    EXPECT_TRUE(numeric->AreParamsNumeric());
    EXPECT_FALSE(integer->HasParam1());

    // Foreign-key columns of a serial column are integers; other types migrate as themselves.
    EXPECT_TRUE(serial->HasFkMigrate());
    EXPECT_EQ(serial->GetFkMigrateDataType()->GetName(), QStringLiteral("integer"));
    EXPECT_FALSE(integer->HasFkMigrate());
    EXPECT_EQ(com::Identity(integer->GetFkMigrateDataType().get()), com::Identity(integer.get()));
    const GUID kept = serial->GetFkMigrateId();
    serial->SetFkMigrateId(com::CreateGuid());
    EXPECT_FALSE(serial->GetFkMigrateDataType());
    serial->SetFkMigrateId(kept);

    // A new platform data type owns its conversion entry, reached through the type too.
    const auto made = Definition()->CreateNewObjectInternal(PERObjectType::DataType, true, true);
    const auto fresh = com::Query<IPERDataType>(made);
    ASSERT_TRUE(fresh->GetConversionDataType());
    EXPECT_EQ(com::Identity(com::Query<IConversionDataType>(fresh).get()),
              com::Identity(fresh->GetConversionDataType().get()));
    EXPECT_FALSE(varchar->GetConversionDataType());
    EXPECT_FALSE(com::Query<IConversionDataType>(varchar));
    com::Query<_IQuilBaseInternal>(made)->ReleaseTree();
}

TEST_F(PhysicalTest, UserDataTypesNameTheirParameters)
{
    const auto model = NewModel();
    const auto money =
        com::Query<IPERUserDataType>(model->CreateNewObject(PERObjectType::UserDataType, "money"));
    const auto values = Create<TTestColumn>(AsBase(model.get()), QByteArray());
    values->Param1 = QStringLiteral("10");
    values->Param2 = QStringLiteral("2");
    struct Case {
        const char* Param1Name;
        const char* Param2Name;
        const char* Text;
    };
    // The count follows the names: a second name counts two values even without a first.
    const Case cases[] = {
        {"", "", "money"},
        {" \t", "", "money"},
        {"Precision", "", "money(10)"},
        {"Precision", "Scale", "money(10,2)"},
        {"", "Scale", "money(10,2)"},
    };
    for (const Case& c : cases) {
        money->SetParam1Name(QString::fromUtf8(c.Param1Name));
        money->SetParam2Name(QString::fromUtf8(c.Param2Name));
        EXPECT_EQ(money->GetDataTypeAsText(values.get(), 0).toStdString(), c.Text)
            << c.Param1Name << "/" << c.Param2Name;
    }
    EXPECT_EQ(money->GetDataTypeAsText(nullptr, 0), QStringLiteral("money"));
    values->ReleaseTree();
}

TEST_F(PhysicalTest, UserDataTypesKeepEachLinkOnce)
{
    const auto model = NewModel();
    const auto type = model->CreateNewObject(PERObjectType::UserDataType, "money");
    const auto todo = model->CreateNewObject(ModelObjectType::ToDo, "check");
    const auto todos = com::Query<IPERToDoItemsSupport>(type)->GetToDoItems();
    type->LinkObject(todo.get(), QByteArray(), 0);
    type->LinkObject(todo.get(), QByteArray(), 0);
    EXPECT_EQ(todos->GetCount(), 1);
    type->UnlinkObject(todo.get());
    EXPECT_EQ(todos->GetCount(), 0);

    const auto schema = model->CreateNewObject(PERObjectType::Schema, "Sales");
    const auto schemaTodos = com::Query<IPERToDoItemsSupport>(schema)->GetToDoItems();
    schema->LinkObject(todo.get(), QByteArray(), 0);
    schema->LinkObject(todo.get(), QByteArray(), 0);
    EXPECT_EQ(schemaTodos->GetCount(), 1);
}

TEST_F(PhysicalTest, SQLiteModelsGetTheSQLiteUserDataTypes)
{
    const auto model = NewModel();
    model->CreateUserDataTypesForSQLite();
    const auto types = model->GetUserDataTypes();
    ASSERT_EQ(types->GetCount(), 26);
    const auto first = com::Query<IPERUserDataType>(types->Get(0));
    EXPECT_EQ(first->GetName(), QStringLiteral("bigint"));
    const auto decimal = com::Query<IPERUserDataType>(types->Get(1));
    EXPECT_EQ(decimal->GetName() + decimal->GetParam1Name() + decimal->GetParam2Name(),
              QStringLiteral("decimalPrecisionScale"));
    QStringList withParams;
    for (int i = 0; i < types->GetCount(); ++i)
        if (const auto type = com::Query<IPERUserDataType>(types->Get(i)); type->HasParam1())
            withParams << type->GetName() + QLatin1Char('/') + type->GetParam1Name() + QLatin1Char('/') +
                              type->GetParam2Name();
    EXPECT_FALSE(withParams.isEmpty());
    for (const QString& entry : withParams)
        EXPECT_FALSE(entry.endsWith(QLatin1String("//"))) << entry.toStdString();
}

TEST_F(PhysicalTest, ANewModelOnASQLiteDefinitionGetsItsUserDataTypesOnce)
{
    // The test definition, for this test a definition of the SQLite database type.
    const auto sqlite = Create<TDatabaseType>(nullptr, QByteArray());
    sqlite->SetId(DatabaseTypeTableId(15));
    ASSERT_EQ(sqlite->GetIndex(), 15);
    TPERDatabaseDef* definition = Definition();
    const auto previous = definition->GetDatabaseType();
    struct Restore {
        TPERDatabaseDef* Definition;
        com::Ptr<IQuilBase> Previous;
        ~Restore() { Definition->SetDatabaseType(Previous.get()); }
    } restore{definition, previous};
    definition->SetDatabaseType(static_cast<IQuilBase*>(sqlite.get()));

    // A new model as the program makes one: on its definition, then initialised.
    const auto newModel = [&] {
        const auto created = NewPERModel(nullptr, QByteArray(), static_cast<IModelDef*>(definition));
        Keep(created.get());
        const auto made = AsPERModel(created.get());
        made->NewId();
        made->InitNewObject();
        return made;
    };
    const auto model = newModel();
    const auto names = [](TPERModel* m) { return NamesOf(m->GetUserDataTypes().get()); };
    const QStringList types = names(model.get());
    ASSERT_EQ(types.size(), 26);
    EXPECT_EQ(types.front(), QStringLiteral("bigint"));
    EXPECT_EQ(types.size(), QSet<QString>(types.begin(), types.end()).size()) << types.join(' ').toStdString();

    // Loading the model's file brings back its own types and makes none again.
    const QString path = testsupport::TempPath(QStringLiteral("models/sqlite-types.zxp"));
    ASSERT_TRUE(
        SaveModelXmlFile(static_cast<IQuilBaseSerializable*>(static_cast<TModel*>(model.get())), path));
    const auto loaded = LoadModelXmlFile(nullptr, path);
    Keep(loaded.get());
    EXPECT_EQ(names(AsPERModel(loaded.get()).get()), types);

    // Another database type gets none.
    definition->SetDatabaseType(previous.get());
    EXPECT_EQ(newModel()->GetUserDataTypes()->GetCount(), 0);
}

TEST_F(PhysicalTest, DatabaseDefinitionDefaultsAndConnectionKinds)
{
    TPERDatabaseDef* definition = Definition();
    // Nothing stored: the first data type with its own default.
    EXPECT_EQ(definition->GetDefaultDataType()->GetName(), QStringLiteral("varchar(%P1)"));
    EXPECT_EQ(definition->GetDefaultParam1Value(), QStringLiteral("50"));
    EXPECT_EQ(definition->GetDefaultParam2Value(), QString());

    definition->SetDefaultDataType(DataTypeAt(definition, 1).get());
    EXPECT_EQ(definition->GetDefaultParam1Value(), QStringLiteral("10"));
    EXPECT_EQ(definition->GetDefaultParam2Value(), QStringLiteral("2"));
    definition->SetDefaultParam1Value(QStringLiteral("12"));
    definition->SetDefaultParam2Value(QStringLiteral("  "));
    EXPECT_EQ(definition->GetDefaultParam1Value(), QStringLiteral("12"));
    EXPECT_EQ(definition->GetDefaultParam2Value(), QStringLiteral("2"));
    // A model without its own choice takes the definition's.
    const auto model = NewModel();
    EXPECT_EQ(model->GetDefaultDataType()->GetName(), QStringLiteral("numeric(%P1,%P2)"));
    definition->SetDefaultDataType(nullptr);
    definition->SetDefaultParam1Value(QString());
    definition->SetDefaultParam2Value(QString());

    // The test platform connects by connection types 1 and 4 (kinds 1 and 2); kinds past the
    // known ones are supported by no definition.
    const bool expected[] = {false, true, true, false, false, false, false};
    for (std::uint8_t kind = 0; kind < 7; ++kind)
        EXPECT_EQ(definition->HasConnectionKind(kind), expected[kind]) << int(kind);
    EXPECT_FALSE(definition->HasConnectionKind(255));
}

TEST(PhysicalPlatformNumbers, KnownPlatformsByPosition)
{
    // The platform table: a definition's number is the position of its id.
    const char* const ids[] = {
        "{00000000-0000-0000-0000-000000000000}", "{3A21C899-E5A8-4FBE-AE8D-B7FFD0D4EFFB}",
        "{198A285A-E7FA-4278-9DA0-B5B377C56502}", "{5FF3B927-20D8-4842-8193-8348E5BC9451}",
        "{E6E6D8C3-5E23-45EF-8FDB-986FBD6FDFFA}", "{2DDC0149-D1BC-4046-B178-8692D9AF3105}",
        "{6B74C6A0-0EFA-4C0F-850A-1CBE77E8B1D1}", "{ABC32FAF-889E-464A-9D56-3137CB015730}",
        "{0D6B1870-CCE3-4B64-BAD4-6B8558C431A4}", "{E479B057-B52A-4823-BA8B-9FF357BF5AFE}",
        "{52848BAF-B149-40E1-8386-74299085FBA1}", "{E0760300-3F9E-458F-B0FA-52FFCF32B8FE}",
        "{BCBF80BF-7A73-4DD9-8009-CC441CE3D778}", "{764E56C6-F294-4F3E-9505-1AE2EAC8A7B5}",
        "{A2240501-9CBF-4531-898B-281D2446AF49}", "{91852CC6-AA58-48F3-9B08-763033A5CA1D}",
        "{77A30133-73C5-4888-9D9C-780674E02DAF}", "{0C8DC906-EDCE-4735-A724-927214301F43}",
        "{44EF0F97-AB22-4272-918C-4ABC4D478926}", "{0876C9BF-54EC-4834-91C0-8AE61B0873CA}",
        "{9CE95025-6FB7-4559-96E8-8140F05E9DFB}", "{FB42B238-C3B9-4246-B289-FEA5FB4C4E7D}",
        "{97A2FA8C-9665-4119-9B2D-DB2530CEBB08}", "{1695DC86-D845-4408-B807-217C698FFE80}",
        "{1C35416A-1BDA-43DD-8518-EB7738BB3B5A}", "{56EB9F88-06E3-460B-ADA0-CF5426AFD4DD}",
        "{8D86B40A-0284-4528-ADD7-7EE0CA21DCF1}", "{196A61EF-C763-4F5F-96DE-2970A8DC1A40}",
        "{E1D8A55C-AEDA-4B81-947A-FAA1FF65C5DC}", "{912AE1C7-32A7-4043-A97B-0A6CE27BB462}",
        "{52F59E29-BB82-4CE7-941C-90337C939EBE}", "{334F2E73-EE8C-44E1-BD73-8A0E40D558A5}",
        "{E4D27A5A-9A76-4FAF-AF3D-4CCC2B2CBC0C}", "{9FF12384-8844-4AE4-96F1-6C0949486629}",
        "{1F638231-BB30-47EC-B48C-20BD862EF1FF}", "{3D070869-B296-4B66-BF19-8B1189C13972}",
        "{EB885E1F-F8DB-43FF-A0C4-89447447AAB9}", "{2F4EABFB-F175-4BB8-A922-EFA7C11AC61B}",
        "{7AB52986-9B17-41EB-B041-127364414797}", "{055E905F-13FC-44FF-818F-7F998B83AD6B}",
        "{071A5D05-18D9-4293-8409-546D7481DF14}", "{640895CC-38AB-4916-A82C-7220F2308CEC}",
        "{5E6B146D-203F-4E60-9F2F-935C2BCE16CF}",
    };
    static_assert(std::size(ids) == 43);
    for (size_t i = 0; i < std::size(ids); ++i) {
        const QUuid id = QUuid::fromString(QLatin1String(ids[i]));
        EXPECT_EQ(PlatformNumberOf(id), i) << ids[i];
        // Ids are compared as GUIDs, not as texts.
        EXPECT_EQ(PlatformNumberOf(QUuid::fromString(QString::fromLatin1(ids[i]).toLower())), i) << ids[i];
    }
    // Ids of no platform, the test platform among them.
    for (const char* id :
         {"{7E570000-0000-4000-8000-000000000022}", "{3A21C899-E5A8-4FBE-AE8D-B7FFD0D4EFFC}"})
        EXPECT_EQ(PlatformNumberOf(QUuid::fromString(QLatin1String(id))), 0) << id;
}

TEST_F(PhysicalTest, DatabaseDefinitionCatalogueOfUserRights)
{
    TPERDatabaseDef* definition = Definition();
    EXPECT_EQ(NamesOf(definition->GetUserRightObjectPrivilegesByObjectType(PERObjectType::Entity).get()),
              QStringList({QStringLiteral("SELECT"), QStringLiteral("INSERT")}));
    EXPECT_FALSE(definition->GetUserRightObjectPrivilegesByObjectType(PERObjectType::View));
    EXPECT_EQ(NamesOf(definition->GetUserRightObjectPrivileges().get()).size(), 3);
    EXPECT_TRUE(definition->GetGrantorEnabled());
    EXPECT_FALSE(definition->GetGrantorUserGroupEnabled());
}

TEST_F(PhysicalTest, DatabaseDefinitionBuildsItsSelectionForAnObject)
{
    TPERDatabaseDef* definition = Definition();
    ASSERT_FALSE(definition->GetSelectedOTPs());
    // Without the object the selection is for, building is an error, not a crash.
    EXPECT_THROW(definition->BuildSelectedOTPs(nullptr), EQuilException);
    // With it, a definition without a class structure has nothing to build from.
    const auto model = NewModel();
    EXPECT_NO_THROW(definition->BuildSelectedOTPs(AsBase(model.get())));
}
