// Model definitions, database definitions, database types and connection types: read from package
// files by the real reader in their passes, the database type resolved across packages, the member
// tables of their scripting classes and the answers of the placeholder.

#include "PackageTestClasses.h"

#include "core/QuilLog.h"
#include "packages/PackageFile.h"
#include "packages/PackageManagerXML.h"
#include "packages/ProtoTypeList.h"
#include "packages/items/DatabaseDef.h"
#include "packages/items/DatabaseType.h"
#include "packages/items/DefinitionItems.h"
#include "packages/items/ModelDefList.h"
#include "packages/items/ModelDefProxy.h"
#include "scripting/QuilAOClassDef.h"
#include "tests/scripting/ScriptCall.h"
#include "tests/support/MemberTables.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include "core/CompareLogical.h"
#include "platform/com/Guid.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <vector>

using namespace packagetest;

namespace {

QString DefinitionItemsIdText(int n)
{
    return SeriesId('B', n);
}

const QString kPlatformId = QStringLiteral("{95BEFFA5-BD69-4473-9F9A-9FCAEF367913}"); // table index 3

QString DatabaseTypeXml(const QString& id, const QString& name)
{
    return QStringLiteral(
               R"(<DatabaseType ObjectType="211" QuilAOName="DatabaseType"><Id>%1</Id><Name>%2</Name></DatabaseType>)")
        .arg(id, name);
}

QString DefinitionXml(const QString& id, const QString& name, const QString& caption, const QString& typeId)
{
    return QStringLiteral(
               R"(<Def ObjectType="2022" QuilAOName="DatabaseDefinition"><Id>%1</Id><Name>%2</Name>)"
               R"(<Abbrev>P10</Abbrev><Caption>%3</Caption><DatabaseType><Id>%4</Id></DatabaseType>)"
               R"(<ConnectionType><CT ObjectType="110" QuilAOName="REDbConnectionType"><Ado>1</Ado>)"
               R"(<Odbc>0</Odbc><Native>1</Native><TcpIp>0</TcpIp></CT></ConnectionType></Def>)")
        .arg(id, name, caption, typeId);
}

int g_selectionLoads = 0;
QStringList g_selectionFiles;

class DefinitionItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureScripting();
        RegisterDefinitionItemClasses();
        g_selectionLoads = 0;
        g_selectionFiles.clear();
        ModelDefServices().LoadObjectTypeSelections = [](const QString& file) {
            ++g_selectionLoads;
            g_selectionFiles << file;
        };
        manager = StartFolderManager(QStringLiteral("defs"));
        com::Query<IProtoTypeListS>(manager->GetPrototypes())
            ->Add(PackageObjectType::PhysicalModelDef, &kTestDatabaseDefClass);
        logStart = GlobalLog->GetCount();
        testsupport::WriteFile(manager->UserFolder + "/My Package.zxg",
                               PackageXml("My Package", kUserId, {}));
    }
    void TearDown() override
    {
        StopFolderManager(manager);
        ModelDefServices().LoadObjectTypeSelections = nullptr;
        UnregisterDefinitionItemClasses();
    }
    void System(const QString& file, const QByteArray& xml)
    {
        testsupport::WriteFile(manager->SystemFolder + "/" + file, xml);
    }
    com::Ptr<TModelDef> Def(const QString& name)
    {
        const auto defs = manager->GetModelDefs();
        for (int i = 0; i < defs->GetCount(); ++i)
            if (defs->Get(i)->GetName() == name)
                return com::Ptr<TModelDef>(dynamic_cast<TModelDef*>(defs->Get(i).get()));
        return nullptr;
    }
    QStringList LogSince()
    {
        QStringList lines;
        for (int i = logStart; i < GlobalLog->GetCount(); ++i)
            lines << GlobalLog->GetShortText(i) + QStringLiteral(" / ") + GlobalLog->GetLongText(i);
        return lines;
    }

    com::Ptr<TFolderManager> manager;
    std::int32_t logStart = 0;
};

// ---- reading in passes -----------------------------------------------------------------------------

TEST_F(DefinitionItemsTest, StartUpReadsTheSecondPassAndLoadReadsTheRest)
{
    // Not the root package: start-up reads the root package's contents completely.
    System("Root.zxg", PackageXml("Root", kRootId, {}));
    System("Platforms.zxg", PackageXml("Platforms", DefinitionItemsIdText(60),
                                       "<Objects>" + DatabaseTypeXml(kPlatformId, "Platform") +
                                           DefinitionXml(DefinitionItemsIdText(1), "Platform 10",
                                                         "Platform Ten", kPlatformId) +
                                           "</Objects>"));
    manager->LoadPackages();

    ASSERT_EQ(manager->GetModelDefs()->GetCount(), 1);
    ASSERT_EQ(manager->GetDatabaseTypes()->GetCount(), 1);
    const auto def = Def("Platform 10");
    ASSERT_TRUE(def);
    EXPECT_EQ(def->GetLoadState(), 9);
    EXPECT_FALSE(def->IsLoaded());
    EXPECT_EQ(def->GetAbbrev(), QByteArray("P10"));
    EXPECT_EQ(def->GetCaption(), QStringLiteral("Platform Ten"));
    const auto type = com::Query<IDatabaseType>(def->GetDatabaseType());
    ASSERT_TRUE(type);
    EXPECT_EQ(type->GetIndex(), 3);
    EXPECT_FALSE(def->IsDatabaseTypeUnresolved());
    // The connection type is no second-pass property.
    auto* database = dynamic_cast<TDatabaseDef*>(def.get());
    ASSERT_TRUE(database);
    EXPECT_FALSE(database->GetConnectionType());
    EXPECT_EQ(g_selectionLoads, 0);

    def->EnsureLoaded();
    EXPECT_EQ(def->GetLoadState(), 11);
    EXPECT_TRUE(def->IsLoaded());
    const auto connection = database->GetConnectionType();
    ASSERT_TRUE(connection);
    EXPECT_TRUE(connection->Supports(ConnectionKind::Ado));
    EXPECT_TRUE(connection->Supports(ConnectionKind::Native));
    EXPECT_FALSE(connection->Supports(ConnectionKind::Odbc));
    EXPECT_FALSE(connection->Supports(ConnectionKind::TcpIp));
    // Fully loaded: the selections once, under the definition's name.
    EXPECT_EQ(g_selectionFiles, QStringList{QStringLiteral("Platform 10.zxo")});
    def->EnsureLoaded();
    def->LoadSettings();
    EXPECT_EQ(g_selectionLoads, 1);

    EXPECT_EQ(com::Identity(FindPackageModelDef(G(DefinitionItemsIdText(1))).get()),
              com::Identity(def.get()));
    EXPECT_FALSE(FindPackageModelDef(G(DefinitionItemsIdText(99))));
    EXPECT_EQ(def->GetKindCaption(), QStringLiteral("Physical Model"));
}

TEST_F(DefinitionItemsTest, LoadPackagesFromAScriptReadsTheDefinitionsPackage)
{
    System("Root.zxg", PackageXml("Root", kRootId, {}));
    System("Platforms.zxg",
           PackageXml("Platforms", DefinitionItemsIdText(60),
                      "<Objects>" + DatabaseTypeXml(kPlatformId, "Platform") +
                          DefinitionXml(DefinitionItemsIdText(1), "Platform 10", QString(), kPlatformId) +
                          "</Objects>"));
    manager->LoadPackages();
    const auto def = Def("Platform 10");
    ASSERT_TRUE(def);
    ASSERT_EQ(def->GetLoadState(), 9);
    IDispatch* object = com::Query<IDispatch>(static_cast<IQuilBase*>(def.get())).get();
    EXPECT_EQ(scriptcall::Call(object, QStringLiteral("LoadPackages")).Code, S_OK);
    EXPECT_EQ(def->GetLoadState(), 11);
    EXPECT_TRUE(dynamic_cast<TDatabaseDef*>(def.get())->GetConnectionType());
    EXPECT_EQ(g_selectionLoads, 1);
}

TEST_F(DefinitionItemsTest, EachDefinitionOfAPackageIsReadFromItsOwnElement)
{
    // The second definition has no connection type: reading the package's contents must not give it
    // the first one's.
    QString second = DefinitionXml(DefinitionItemsIdText(2), "Platform 11", "Platform Eleven", kPlatformId);
    second.replace(QRegularExpression(QStringLiteral("<ConnectionType>.*</ConnectionType>")), QString());
    second.replace(QStringLiteral("<Abbrev>P10</Abbrev>"), QStringLiteral("<Abbrev>P11</Abbrev>"));
    System("Root.zxg", PackageXml("Root", kRootId, {}));
    System("Platforms.zxg", PackageXml("Platforms", DefinitionItemsIdText(60),
                                       "<Objects>" + DatabaseTypeXml(kPlatformId, "Platform") +
                                           DefinitionXml(DefinitionItemsIdText(1), "Platform 10",
                                                         "Platform Ten", kPlatformId) +
                                           second + "</Objects>"));
    manager->LoadPackages();
    const auto ten = Def("Platform 10");
    const auto eleven = Def("Platform 11");
    ASSERT_TRUE(ten && eleven);
    for (const auto& def : {ten, eleven})
        def->LoadPackages();
    EXPECT_EQ(ten->GetCaption(), QStringLiteral("Platform Ten"));
    EXPECT_EQ(eleven->GetCaption(), QStringLiteral("Platform Eleven"));
    EXPECT_EQ(eleven->GetAbbrev(), QByteArray("P11"));
    EXPECT_TRUE(dynamic_cast<TDatabaseDef*>(ten.get())->GetConnectionType());
    EXPECT_FALSE(dynamic_cast<TDatabaseDef*>(eleven.get())->GetConnectionType());
    EXPECT_EQ(manager->GetModelDefs()->GetCount(), 2);
}

TEST_F(DefinitionItemsTest, DatabaseTypeOfAnotherPackageResolvesWithoutMessages)
{
    System("Root.zxg",
           PackageXml("Root", kRootId,
                      "<Objects>" + DefinitionXml(DefinitionItemsIdText(1), "Def", QString(), kPlatformId) +
                          "</Objects>"));
    System("Types.zxg", PackageXml("Types", DefinitionItemsIdText(50),
                                   "<Objects>" + DatabaseTypeXml(kPlatformId, "P") + "</Objects>"));
    manager->LoadPackages();
    const auto def = Def("Def");
    ASSERT_TRUE(def);
    ASSERT_TRUE(def->GetDatabaseType());
    EXPECT_EQ(def->GetDatabaseType()->GetName(), QStringLiteral("P"));
    EXPECT_FALSE(LogSince().join('\n').contains(QStringLiteral("database type")));
    // Without a caption the name stands for it.
    EXPECT_EQ(def->GetCaption(), QStringLiteral("Def"));
}

TEST_F(DefinitionItemsTest, MissingDatabaseTypeIsReportedOnceOnTheSecondAttempt)
{
    const QString missing = DefinitionItemsIdText(77);
    System("Root.zxg",
           PackageXml("Root", kRootId,
                      "<Objects>" + DefinitionXml(DefinitionItemsIdText(1), "Orphan", QString(), missing) +
                          "</Objects>"));
    manager->LoadPackages();
    const auto def = Def("Orphan");
    ASSERT_TRUE(def);
    EXPECT_FALSE(def->GetDatabaseType());
    const QString expected = QStringLiteral("Property database type was not properly consolidated .") +
                             missing + QStringLiteral(" / ModelDef Orphan; Package Root");
    EXPECT_EQ(LogSince().count(expected), 1) << LogSince().join('\n').toStdString();
    int index = -1;
    for (int i = logStart; i < GlobalLog->GetCount(); ++i)
        if (GlobalLog->GetLongText(i) == QStringLiteral("ModelDef Orphan; Package Root")) index = i;
    ASSERT_GE(index, 0);
    EXPECT_EQ(GlobalLog->GetCategory(index), 1006);
    EXPECT_EQ(GlobalLog->GetMessageType(index), 4);
}

TEST_F(DefinitionItemsTest, UnresolvedDatabaseTypeIsWrittenBackOnSave)
{
    const QString missing = DefinitionItemsIdText(78);
    System("Root.zxg", PackageXml("Root", kRootId, {}));
    testsupport::WriteFile(
        manager->UserFolder + "/My Package.zxg",
        PackageXml("My Package", kUserId,
                   "<Objects>" + DefinitionXml(DefinitionItemsIdText(2), "Mine", QString(), missing) +
                       "</Objects>"));
    manager->LoadPackages();
    const auto def = Def("Mine");
    ASSERT_TRUE(def);
    EXPECT_FALSE(def->GetDatabaseType());
    const auto package = com::Query<IPackage>(def->GetOwner());
    ASSERT_TRUE(package);
    package->MarkPackageModified();
    ASSERT_EQ(package->Save(), PackageSaveResult::Saved) << LogSince().join('\n').toStdString();
    QFile file(manager->UserFolder + "/My Package.zxg");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("<DatabaseType>")) && text.contains(missing))
        << text.toStdString();
    const auto lint = testsupport::XmlLint(manager->UserFolder + "/My Package.zxg");
    EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
    // Scripts still see no database type.
    EXPECT_FALSE(def->GetDatabaseType());
}

// ---- database types and connection types ---------------------------------------------------------------

TEST(DatabaseTypes, IndexIsTheTablePositionOrZero)
{
    EnsureScripting();
    const std::vector<std::pair<QString, int>> cases = {
        {QStringLiteral("{00000000-0000-0000-0000-000000000000}"), 0},
        {QStringLiteral("{5CA75D87-202F-4ED0-8118-B088253F00D3}"), 1},
        {QStringLiteral("{95BEFFA5-BD69-4473-9F9A-9FCAEF367913}"), 3},
        {QStringLiteral("{EEA04465-4446-4797-AFCE-37FEF0498AD2}"), 17},
        {QStringLiteral("{12345678-1234-1234-1234-123456789ABC}"), 0},
    };
    for (const auto& [id, index] : cases) {
        SCOPED_TRACE(id.toStdString());
        const auto type = Create<TDatabaseType>(nullptr, QByteArray());
        type->SetId(G(id));
        EXPECT_EQ(type->GetIndex(), index);
    }
}

TEST(ConnectionTypes, KindsOutsideTheByteAreNeverSupported)
{
    EnsureScripting();
    const auto type = Create<TConnectionType>(nullptr, QByteArray());
    for (int kind = 0; kind <= 7; ++kind)
        type->SetSupported(kind, true);
    EXPECT_EQ(type->GetKinds(), 0xFF);
    type->SetSupported(8, true);
    type->SetSupported(-1, true);
    EXPECT_FALSE(type->Supports(8));
    EXPECT_FALSE(type->Supports(-1));
    type->SetSupported(ConnectionKind::Odbc, false);
    EXPECT_FALSE(type->Supports(ConnectionKind::Odbc));
    EXPECT_TRUE(type->Supports(ConnectionKind::Ado));

    const auto copy = Create<TConnectionType>(nullptr, QByteArray());
    copy->CopyAllProperties(static_cast<IQuilBase*>(type.get()));
    EXPECT_EQ(copy->GetId(), type->GetId());
    EXPECT_FALSE(copy->Supports(ConnectionKind::Odbc));
    EXPECT_TRUE(copy->Supports(ConnectionKind::Ado));
}

TEST(DatabaseDefinitions, CreateConnectionTypesOnly)
{
    EnsureScripting();
    const auto def = Create<TDatabaseDef>(nullptr, QByteArray());
    EXPECT_FALSE(def->CreateNewObjectByFactory(PackageObjectType::Script, QByteArray(), true, false));
    const auto child = def->CreateNewObjectByFactory(110, QByteArray(), true, false);
    ASSERT_TRUE(child);
    EXPECT_TRUE(com::Query<IConnectionType>(child));
    def->SetConnectionType(child.get());
    const auto other = def->CreateNewObjectByFactory(110, QByteArray(), true, false);
    def->SetConnectionType(other.get());
    EXPECT_EQ(com::Identity(def->GetConnectionType().get()), com::Identity(other.get()));
    def->ReleaseTree();
}

// ---- scripts ---------------------------------------------------------------------------------------

TEST(DefinitionScripting, DatabaseTypeWritesAreIgnoredAndConnectionTypeIsReadOnly)
{
    EnsureScripting();
    const auto def = Create<TDatabaseDef>(nullptr, QByteArray());
    const auto type = Create<TDatabaseType>(nullptr, QByteArray());
    const auto other = Create<TDatabaseType>(nullptr, QByteArray());
    def->SetDatabaseType(static_cast<IQuilBase*>(type.get()));
    IDispatch* object = com::Query<IDispatch>(static_cast<IQuilBase*>(def.get())).get();
    scriptcall::Put(object, QStringLiteral("DatabaseType"),
                    VARIANT::Dispatch(com::Query<IDispatch>(static_cast<IQuilBase*>(other.get())).get()));
    EXPECT_EQ(com::Identity(def->GetDatabaseType().get()),
              com::Identity(static_cast<IQuilBase*>(type.get())));

    const auto connection = Create<TConnectionType>(nullptr, QByteArray());
    const auto put = scriptcall::Put(
        object, QStringLiteral("ConnectionType"),
        VARIANT::Dispatch(com::Query<IDispatch>(static_cast<IQuilBase*>(connection.get())).get()));
    EXPECT_NE(put.Code, S_OK);
    EXPECT_FALSE(def->GetConnectionType());

    scriptcall::Put(object, QStringLiteral("Abbrev"), VARIANT::Bstr(QStringLiteral("ORA")));
    EXPECT_EQ(def->GetAbbrev(), QByteArray("ORA"));
    def->ReleaseTree();
}

// ---- member tables ---------------------------------------------------------------------------------

struct MemberRow {
    const char* Name;
    bool Procedure;
    std::uint8_t Type;
    const char* Caption;
    std::vector<std::int32_t> Attributes;
    bool ReadOnly;
    bool HasSetter;
};

void ExpectOwnMembers(TQuilAO& object, const std::vector<MemberRow>& rows, const char* factoryName)
{
    using namespace testsupport;
    EXPECT_EQ(object.GetClassDef()->GetFactoryName(), QString::fromLatin1(factoryName));
    const auto members = MembersOf(object);
    const size_t first = IndexOfMember(members, QString::fromLatin1(rows.front().Name));
    ASSERT_LE(first + rows.size(), members.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        const auto& member = members[first + i];
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(member->GetName(), QString::fromLatin1(row.Name));
        const auto property = com::Query<IQuilAOProperty>(member);
        EXPECT_EQ(!property, row.Procedure);
        if (!property) continue;
        EXPECT_EQ(property->GetDataType(), row.Type);
        EXPECT_EQ(property->GetCaption(), QString::fromLatin1(row.Caption));
        EXPECT_EQ(AttributesOf(property.get()), row.Attributes);
        EXPECT_EQ(property->GetReadOnly(), row.ReadOnly);
    }
}

TEST(DefinitionMembers, ModelDefinitionMembersThenConnectionType)
{
    using namespace QuilAOType;
    EnsureScripting();
    const std::vector<MemberRow> modelRows = {
        {"LoadPackages", true, 0, "", {}, false, false},
        {"Abbrev", false, String, "Abbrev", {1, 16}, false, true},
        {"Caption", false, WideString, "Caption", {1, 16}, false, true},
        {"DatabaseType", false, Dispatch, "Database Type", {1, 4, 16}, false, true},
    };
    const auto model = Create<TModelDefXML>(nullptr, QByteArray());
    ExpectOwnMembers(*model, modelRows, "TModelDefFactory");
    // Abbrev alone carries the further flag.
    for (const auto& member : testsupport::MembersOf(*model)) {
        const auto property = com::Query<IQuilAOProperty>(member);
        auto* concrete = dynamic_cast<TQuilAOProperty*>(property.get());
        if (concrete) {
            EXPECT_EQ(concrete->GetExtraFlag(), member->GetName() == QLatin1String("Abbrev"));
        }
    }

    std::vector<MemberRow> databaseRows = modelRows;
    databaseRows.push_back({"ConnectionType", false, Dispatch, "Connection Type", {1}, true, true});
    const auto database = Create<TDatabaseDef>(nullptr, QByteArray());
    ExpectOwnMembers(*database, databaseRows, "TDatabaseDefFactory");
    // The database definition's members follow the model definition's, after the base members.
    const auto members = testsupport::MembersOf(*database);
    EXPECT_EQ(members.back()->GetName(), QStringLiteral("ConnectionType"));
    EXPECT_LT(testsupport::IndexOfMember(members, QStringLiteral("Name")),
              testsupport::IndexOfMember(members, QStringLiteral("LoadPackages")));
    database->ReleaseTree();
}

TEST(DefinitionMembers, ConnectionTypeSwitchesAreReadOnlyForScripts)
{
    using namespace QuilAOType;
    EnsureScripting();
    const std::vector<MemberRow> rows = {
        {"Ado", false, Boolean, "ADO", {1}, true, true},
        {"Odbc", false, Boolean, "ODBC", {1}, true, true},
        {"Native", false, Boolean, "Native", {1}, true, true},
        {"TcpIp", false, Boolean, "TcpIp", {1}, true, true},
    };
    const auto type = Create<TConnectionType>(nullptr, QByteArray());
    ExpectOwnMembers(*type, rows, "TConnectionTypeFactory");
    IDispatch* object = com::Query<IDispatch>(static_cast<IQuilBase*>(type.get())).get();
    EXPECT_NE(scriptcall::Put(object, QStringLiteral("Ado"), VARIANT::Bool(true)).Code, S_OK);
    EXPECT_FALSE(type->Supports(ConnectionKind::Ado));
}

// ---- placeholder and list ------------------------------------------------------------------------

TEST(ModelDefPlaceholder, AnswersNothing)
{
    EnsureScripting();
    const GUID id = G(DefinitionItemsIdText(5));
    const auto proxy = CreateModelDefProxy(id);
    const auto def = com::Query<IPackageModelDef>(static_cast<IQuilBase*>(proxy.get()));
    ASSERT_TRUE(def);
    EXPECT_EQ(proxy->GetName(),
              QStringLiteral("Unknown Model Definition [") + DefinitionItemsIdText(5) + "]");
    EXPECT_EQ(def->GetId(), id);
    EXPECT_TRUE(def->IsPlaceholder());
    EXPECT_FALSE(def->IsLoaded());
    def->Load();
    def->EnsureLoaded();
    EXPECT_FALSE(def->IsLoaded());
    EXPECT_TRUE(def->GetCaption().isEmpty());
    EXPECT_TRUE(def->GetAbbrev().isEmpty());
    EXPECT_EQ(def->GetKindCaption(), QStringLiteral("Model proxy"));
    const auto type = Create<TDatabaseType>(nullptr, QByteArray());
    def->SetDatabaseType(static_cast<IQuilBase*>(type.get()));
    EXPECT_FALSE(def->GetDatabaseType());
    EXPECT_FALSE(def->GetSelectedClassDefStruct());
}

TEST(ModelDefLists, SortInNaturalOrder)
{
    EnsureScripting();
    const auto list = Create<TModelDefList>();
    std::vector<com::Ptr<TModelDefXML>> defs;
    for (const char* name : {"Def 11", "Def 2", "def 10", "Alpha"}) {
        defs.push_back(Create<TModelDefXML>(nullptr, QByteArray()));
        defs.back()->SetName(QString::fromLatin1(name));
        list->Add(static_cast<IQuilBase*>(defs.back().get()));
    }
    list->Sort();
    QStringList names;
    for (int i = 0; i < list->GetCount(); ++i)
        names << list->Get(i)->GetName();
    EXPECT_EQ(names, (QStringList{"Alpha", "Def 2", "def 10", "Def 11"}));
    EXPECT_LT(CompareLogical(QStringLiteral("x2"), QStringLiteral("x10")), 0);
    EXPECT_GT(CompareLogical(QStringLiteral("x10"), QStringLiteral("x2")), 0);
    EXPECT_NE(CompareLogical(QStringLiteral("x02"), QStringLiteral("x2")), 0);
}

} // namespace
