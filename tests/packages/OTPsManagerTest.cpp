// The object-type selection builder over package files read by the real package manager: what the
// available-object-type definitions of the packages do to a class structure, in which order, and
// which classes (the class, the classes it extends, down to a stop class) they are taken for.

#include "PackageTestClasses.h"

#include "model/ModelBaseServices.h"
#include "packages/OTPsManager.h"
#include "packages/items/AvailableOTPs.h"
#include "packages/items/ClassDefItems.h"
#include "scripting/ClassDefStruct.h"
#include "scripting/MemberList.h"
#include "scripting/QuilAOClassDef.h"
#include "scripting/QuilAOProperty.h"
#include "tests/support/FakeClassDef.h"
#include "tests/support/TestEnvironment.h"

#include "platform/rtl/UiPort.h"

#include <gtest/gtest.h>

#include <vector>

using namespace packagetest;

namespace {

constexpr std::int32_t kSelectable = 43;

// The test's class definitions: their properties are selectable or not.
class TFakeClassDef : public testsupport::TFakeClassDef {
public:
    using testsupport::TFakeClassDef::TFakeClassDef;
    com::Ptr<IQuilAOProperty> AddProperty(const QString& name, bool selectable)
    {
        return testsupport::TFakeClassDef::AddProperty(name, QuilAOType::String,
                                                       selectable ? std::vector<std::int32_t>{kSelectable}
                                                                  : std::vector<std::int32_t>{});
    }
};

class TModelDefStub : public TQuilInterfacedObject, public IModelDef {
public:
    explicit TModelDefStub(const QByteArray& abbrev) : FAbbrev(abbrev) {}
    GUID GetId() override { return TQuilInterfacedObject::GetId(); }
    QByteArray GetAbbrev() override { return FAbbrev; }

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IModelDef>(this, iid)) return p;
        return TQuilInterfacedObject::GetInterface(iid);
    }

private:
    QByteArray FAbbrev;
};

// One container of an available-object-types item: class object type and property names.
struct ContainerSpec {
    std::int32_t ObjectType;
    QStringList Properties;
};

int g_nextId = 1;

QString NextId()
{
    return SeriesId('F', g_nextId++);
}

QString ContainersXml(const char* tag, const QList<ContainerSpec>& containers)
{
    QString inner;
    for (const ContainerSpec& spec : containers) {
        QString properties;
        for (const QString& name : spec.Properties)
            properties += QStringLiteral(R"(<AvailableOTPsProperty ObjectType="123" )"
                                         R"(QuilAOName="AvailableOTPsProperty"><Id>%1</Id><Name>%2</Name>)"
                                         R"(</AvailableOTPsProperty>)")
                              .arg(NextId(), name);
        const bool supported = QLatin1String(tag) == QLatin1String("Supported");
        inner += QStringLiteral(R"(<AvailableOTPsClassContainer%1 ObjectType="%2" )"
                                R"(QuilAOName="AvailableOTPsClassContainer%1"><Id>%3</Id><Name>C%4</Name>)"
                                R"(<AvailableOTPsOT>%4</AvailableOTPsOT><AvailableOTPsProperties>%5)"
                                R"(</AvailableOTPsProperties></AvailableOTPsClassContainer%1>)")
                     .arg(supported ? QStringLiteral("Supported") : QStringLiteral("UnSupported"))
                     .arg(supported ? 115 : 116)
                     .arg(NextId())
                     .arg(spec.ObjectType)
                     .arg(properties);
    }
    return QStringLiteral("<%1AvailableOTPs>%2</%1AvailableOTPs>").arg(QLatin1String(tag), inner);
}

// An available-object-types item of a class that adds and takes away properties.
QString OTPs(const QString& className, const QList<ContainerSpec>& supported,
             const QList<ContainerSpec>& unsupported = {})
{
    return QStringLiteral(R"(<AvailableOTPs ObjectType="114" QuilAOName="AvailableOTPs"><Id>%1</Id>)"
                          R"(<Name>%2</Name>%3%4</AvailableOTPs>)")
        .arg(NextId(), className, ContainersXml("Supported", supported),
             ContainersXml("UnSupported", unsupported));
}

QString ClassXml(const QString& name, const QString& parent)
{
    return QStringLiteral(R"(<ExternalClass ObjectType="103" QuilAOName="ExternalClass"><Id>%1</Id>)"
                          R"(<Name>%2</Name><ParentFactoryName>%3</ParentFactoryName></ExternalClass>)")
        .arg(NextId(), name, parent);
}

// The contents of one package file.
struct PackageSpec {
    QString OTPs;
    QString Classes;
};

QByteArray OTPsPackageXml(const QString& name, const QString& id, bool system, const PackageSpec& spec)
{
    QString inner = system ? QStringLiteral("<System>1</System>") : QString();
    if (!spec.Classes.isEmpty()) inner += "<ExtQuilAOClassDefs>" + spec.Classes + "</ExtQuilAOClassDefs>";
    if (!spec.OTPs.isEmpty()) inner += "<AvailableOTPs>" + spec.OTPs + "</AvailableOTPs>";
    return QStringLiteral(
               R"(<Package ObjectType="106" QuilAOName="Package" Version="1.20"><Id>%1</Id><Name>%2</Name>)"
               R"(%3</Package>)")
        .arg(id, name, inner)
        .toUtf8();
}

constexpr std::int32_t kModel = 1;
constexpr std::int32_t kTable = 2;
constexpr std::int32_t kColumn = 3;
constexpr std::int32_t kKey = 4;
constexpr std::int32_t kIndex = 5;

class OTPsManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureScripting();
        RegisterClassDefItemClasses();
        oldUi = rtl::SetUiPort(std::make_unique<SilentUi>());

        // Model: Name, Comment, Tables (Table). Table: Name, Note, Columns (Column), Keys (Key or
        // Index). Comment, Note, Hidden, Check and Unique are not selectable.
        const auto model = Fake("Model", kModel);
        const auto table = Fake("Table", kTable);
        const auto column = Fake("Column", kColumn);
        const auto key = Fake("Key", kKey);
        const auto index = Fake("Index", kIndex);
        for (const auto& [classDef, name, selectable] :
             std::vector<std::tuple<TFakeClassDef*, const char*, bool>>{{model, "Name", true},
                                                                        {model, "Comment", false},
                                                                        {model, "Tables", true},
                                                                        {table, "Name", true},
                                                                        {table, "Note", false},
                                                                        {table, "Columns", true},
                                                                        {table, "Keys", true},
                                                                        {column, "Name", true},
                                                                        {column, "DataType", true},
                                                                        {column, "Hidden", false},
                                                                        {key, "Name", true},
                                                                        {key, "Check", false},
                                                                        {index, "Name", true},
                                                                        {index, "Unique", false}})
            classDef->AddProperty(QString::fromLatin1(name), selectable);

        source = StructOf(model, nullptr, {"Name", "Comment", "Tables"});
        const auto tables = StructOf(table, source.get(), {"Name", "Note", "Columns", "Keys"});
        Entry(source.get(), "Tables")->Struct = tables;
        Entry(tables.get(), "Columns")->Struct =
            StructOf(column, tables.get(), {"Name", "DataType", "Hidden"});
        rPropertyStruct* keys = Entry(tables.get(), "Keys");
        keys->Struct = StructOf(key, tables.get(), {"Name", "Check"});
        keys->Structs = Create<TClassDefStructList>();
        keys->Structs->Add(keys->Struct.get());
        keys->Structs->Add(StructOf(index, tables.get(), {"Name", "Unique"}).get());
    }

    void TearDown() override
    {
        ReleaseManager();
        for (auto& held : built)
            com::Query<_IClassDefStruct>(held)->Clear();
        built.clear();
        com::Query<_IClassDefStruct>(source)->Clear();
        source = nullptr;
        for (auto& classDef : classDefs)
            classDef->Dispose();
        rtl::SetUiPort(std::move(oldUi));
        UnregisterClassDefItemClasses();
    }

    TFakeClassDef* Fake(const char* name, std::int32_t objectType)
    {
        return classDefs.emplace_back(Create<TFakeClassDef>(QString::fromLatin1(name), objectType)).get();
    }

    static com::Ptr<IClassDefStruct> StructOf(TFakeClassDef* classDef, IClassDefStruct* parent,
                                              const QStringList& names)
    {
        const auto result = Create<TClassDefStruct>();
        result->SetClassDef(classDef);
        result->SetParent(parent);
        const auto properties = com::Query<INamedList>(classDef->GetMemberList()->GetPropertyList());
        for (const QString& name : names) {
            auto* entry = new rPropertyStruct;
            entry->Property = com::Query<IQuilAOProperty>(properties->FindByName(name.toLatin1()));
            result->GetPropertyList()->Add(entry);
        }
        return com::Ptr<IClassDefStruct>(static_cast<IClassDefStruct*>(result.get()));
    }

    static rPropertyStruct* Entry(IClassDefStruct* item, const char* name)
    {
        return item->GetPropertyList()->FindByName(QString::fromLatin1(name));
    }

    // "Name,Tables{Table:Name,Columns{Column:Name}}"; a list of classes is joined with "|".
    static std::string Shape(IClassDefStruct* item) { return ShapeText(item).toStdString(); }
    static QString ShapeText(IClassDefStruct* item)
    {
        if (!item) return QStringLiteral("nil");
        QStringList parts;
        const auto list = item->GetPropertyList();
        for (int i = 0; i < list->GetCount(); ++i) {
            const rPropertyStruct* entry = list->Get(i);
            QString part = entry->Property->GetName();
            QStringList nested;
            if (entry->Structs) {
                for (int k = 0; k < entry->Structs->GetCount(); ++k) {
                    const auto member = com::Query<IClassDefStruct>(entry->Structs->Get(k));
                    nested << member->GetClassDef()->GetName() + ':' + ShapeText(member.get());
                }
            } else if (entry->Struct) {
                nested << entry->Struct->GetClassDef()->GetName() + ':' + ShapeText(entry->Struct.get());
            }
            if (!nested.isEmpty()) part += '{' + nested.join('|') + '}';
            parts << part;
        }
        return parts.join(',');
    }

    // Writes the three usual packages (system "Root", "Extra" of kind 2, the user package) and any
    // further system package "Late" that loads after them; then reads them all.
    void LoadPackages(const PackageSpec& root, const PackageSpec& extra = {}, const PackageSpec& user = {},
                      const PackageSpec& late = {})
    {
        ReleaseManager();
        const QString folder = QStringLiteral("otps/%1").arg(++loads);
        manager = StartFolderManager(folder);
        testsupport::WriteFile(manager->SystemFolder + "/Root.zxg",
                               OTPsPackageXml("Root", kRootId, true, root));
        testsupport::WriteFile(manager->UserFolder + "/Extra.zxg",
                               OTPsPackageXml("Extra", SeriesId('F', 9001), false, extra));
        testsupport::WriteFile(manager->UserFolder + "/My Package.zxg",
                               OTPsPackageXml("My Package", kUserId, false, user));
        if (!late.OTPs.isEmpty() || !late.Classes.isEmpty())
            testsupport::WriteFile(manager->UserFolder + "/Zlate.zxg",
                                   OTPsPackageXml("Late", SeriesId('F', 9002), true, late));
        manager->LoadPackages();
        const auto packages = manager->GetPackages();
        for (int i = 0; i < packages->GetCount(); ++i)
            manager->EnsurePackageContents(com::Query<IPackage>(packages->Get(i)).get());
    }

    void ReleaseManager()
    {
        if (!manager) return;
        StopFolderManager(manager);
        manager = nullptr;
    }

    // Builds for the class; the structure is torn down by the fixture.
    com::Ptr<IClassDefStruct> Build(const QString& className, const QByteArray& abbrev = {},
                                    const QString& stop = {}, IQuilList* used = nullptr)
    {
        const auto modelDef = Create<TModelDefStub>(abbrev);
        otps = Create<TOTPsManager>(source.get(), modelDef.get());
        otps->SetClassName(className);
        otps->SetStopClassName(stop);
        const auto result = otps->Build(used);
        if (result) built.push_back(result);
        return result;
    }

    std::unique_ptr<rtl::UiPort> oldUi;
    std::vector<com::Ptr<TFakeClassDef>> classDefs;
    com::Ptr<IClassDefStruct> source;
    com::Ptr<TFolderManager> manager;
    com::Ptr<TOTPsManager> otps;
    std::vector<com::Ptr<IClassDefStruct>> built;
    int loads = 0;
};

const QString kPruned =
    QStringLiteral("Name,Tables{Table:Name,Columns{Column:Name,DataType},Keys{Key:Name|Index:Name}}");

TEST_F(OTPsManagerTest, KeepsTheSelectablePropertiesOfTheSourceDownTheTree)
{
    LoadPackages({});
    const auto result = Build(QStringLiteral("Model"));
    ASSERT_TRUE(result);
    EXPECT_EQ(Shape(result.get()), kPruned.toStdString());
    EXPECT_EQ(result->GetClassDef()->GetName(), QStringLiteral("Model"));
    // The source is copied, not cut.
    EXPECT_EQ(Shape(source.get()),
              std::string("Name,Comment,Tables{Table:Name,Note,Columns{Column:Name,DataType,Hidden},"
                          "Keys{Key:Name,Check|Index:Name,Unique}}"));

    // Without a package manager the pruned copy is all there is.
    ReleaseManager();
    EXPECT_EQ(Shape(Build(QStringLiteral("Model")).get()), kPruned.toStdString());

    // Without a class source nothing is built and the list stays empty.
    const auto used = Create<TBaseList>();
    const auto empty = Create<TOTPsManager>(nullptr, nullptr);
    empty->SetClassName(QStringLiteral("Model"));
    EXPECT_FALSE(empty->Build(used.get()));
    EXPECT_EQ(used->GetCount(), 0);
}

TEST_F(OTPsManagerTest, PackagesAddAndTakeAwayInTheirOrder)
{
    const QString note = OTPs("Model", {{kTable, {"Note"}}});
    const QString noNote = OTPs("Model", {}, {{kTable, {"Note"}}});
    const QString noName = OTPs("Model", {}, {{kTable, {"Name"}}});
    const QString name = OTPs("Model", {{kTable, {"Name"}}});
    const QString t = "Name,Tables{Table:";
    const QString rest = ",Columns{Column:Name,DataType},Keys{Key:Name|Index:Name}}";
    // What a package adds comes after what the class has.
    const QString withNote = t + "Name" + rest.chopped(1) + ",Note}";
    const QString nameLast = t + rest.mid(1).chopped(1) + ",Name}";
    struct Case {
        const char* What;
        PackageSpec Root, Extra, User, Late;
        QString Expected;
    };
    const std::vector<Case> cases = {
        {"nothing for the class", {OTPs("Other", {{kTable, {"Note"}}})}, {}, {}, {}, kPruned},
        {"supported entry adds a property that is not selectable", {note}, {}, {}, {}, withNote},
        {"unsupported entry takes a property away",
         {OTPs("Model", {}, {{kColumn, {"DataType"}}})},
         {},
         {},
         {},
         t + "Name,Columns{Column:Name},Keys{Key:Name|Index:Name}}"},
        {"taking the last property of a class drops the property that holds it",
         {OTPs("Model", {}, {{kColumn, {"Name", "DataType"}}})},
         {},
         {},
         {},
         t + "Name,Keys{Key:Name|Index:Name}}"},
        {"one item may hold several containers of each kind",
         {OTPs("Model", {{kTable, {"Note"}}, {kColumn, {"Hidden"}}},
               {{kTable, {"Name"}}, {kModel, {"Name"}}})},
         {},
         {},
         {},
         "Tables{Table:Columns{Column:Name,DataType,Hidden},Keys{Key:Name|Index:Name},Note}"},
        {"properties and classes the source does not know are ignored",
         {OTPs("Model", {{kTable, {"Bogus"}}, {99, {"Name"}}}, {{kTable, {"Bogus"}}, {98, {"Name"}}})},
         {},
         {},
         {},
         kPruned},
        {"the user package comes after the system package", {note}, {}, {noNote}, {}, kPruned},
        {"the user package gives back what the system took", {noName}, {}, {name}, {}, nameLast},
        {"another package comes after a system package that loads later",
         {},
         {noNote},
         {},
         {OTPs("Model", {{kTable, {"Note"}}}, {{kColumn, {"DataType"}}})},
         t + "Name,Columns{Column:Name},Keys{Key:Name|Index:Name}}"},
        {"the user package comes after another package", {}, {noName}, {name}, {}, nameLast},
        {"definitions of one package go from the last to the first", {noNote + note}, {}, {}, {}, kPruned},
        {"definitions of one package go from the last to the first (reversed)",
         {note + noNote},
         {},
         {},
         {},
         withNote},
        {"a definition takes away before it adds",
         {OTPs("Model", {{kTable, {"Name"}}}, {{kTable, {"Name"}}})},
         {},
         {},
         {},
         nameLast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        LoadPackages(c.Root, c.Extra, c.User, c.Late);
        EXPECT_EQ(Shape(Build(QStringLiteral("model")).get()), c.Expected.toStdString());
    }
}

TEST_F(OTPsManagerTest, ClassesFollowTheExternalDefinitionsDownToTheStopClass)
{
    // GadgetX -(suffix)-> Gadget -> Widget -> Thing; Loop and Back name each other.
    const QString classes = ClassXml("Gadget", "Widget") + ClassXml("Widget", "Thing") +
                            ClassXml("Loop", "Back") + ClassXml("Back", "Loop");
    struct Case {
        const char* ClassName;
        QByteArray Abbrev;
        const char* Stop;
        QStringList Names;
    };
    const std::vector<Case> cases = {
        {"Gadget", "", "", {"Gadget", "Widget", "Thing"}},
        {"GadgetX", "X", "", {"GadgetX", "Gadget", "Widget", "Thing"}},
        {"Gadgetx", "X", "", {"Gadgetx", "Gadget", "Widget", "Thing"}},
        {"GadgetX", "", "", {"GadgetX"}},
        {"GadgetX", "Y", "", {"GadgetX"}},
        // Only a class without a parent is shortened.
        {"Widget", "et", "", {"Widget", "Thing"}},
        {"X", "X", "", {"X"}},
        {"Loop", "", "", {"Loop", "Back"}},
        {"GadgetX", "X", "widget", {"Widget", "Thing"}},
        {"GadgetX", "X", "Thing", {"Thing"}},
        {"GadgetX", "X", "GadgetX", {"GadgetX", "Gadget", "Widget", "Thing"}},
        {"GadgetX", "X", "Nowhere", {"GadgetX", "Gadget", "Widget", "Thing"}},
        {"", "X", "", {}},
    };
    LoadPackages({{}, classes});
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.ClassName, c.Abbrev, c.Stop).toStdString());
        ASSERT_TRUE(Build(QString::fromLatin1(c.ClassName), c.Abbrev, QString::fromLatin1(c.Stop)));
        EXPECT_EQ(otps->GetClassNames(), c.Names);
    }
}

TEST_F(OTPsManagerTest, AncestorsComeFirstAndTheStopClassKeepsOnlyItsAncestors)
{
    // Thing adds Table.Note and Gadget takes it away again; widget (another package) adds
    // Column.Hidden; the user package takes Column.DataType away from Gadget.
    LoadPackages({OTPs("Thing", {{kTable, {"Note"}}}) + OTPs("Gadget", {}, {{kTable, {"Note"}}}),
                  ClassXml("Gadget", "Widget") + ClassXml("Widget", "Thing")},
                 {OTPs("widget", {{kColumn, {"Hidden"}}})}, {OTPs("Gadget", {}, {{kColumn, {"DataType"}}})});

    const auto used = Create<TBaseList>();
    EXPECT_EQ(Shape(Build(QStringLiteral("GadgetX"), "X", QString(), used.get()).get()),
              "Name,Tables{Table:Name,Columns{Column:Name,Hidden},Keys{Key:Name|Index:Name}}");
    // The definitions used, the farthest class first, each class's in the manager's order.
    QStringList names;
    for (int i = 0; i < used->GetCount(); ++i)
        names << used->Get(i)->GetName() + '@' + com::Query<IQuilBase>(used->Get(i))->GetOwner()->GetName();
    EXPECT_EQ(names, QStringList({"Thing@Root", "widget@Extra", "Gadget@Root", "Gadget@My Package"}));

    used->Clear();
    EXPECT_EQ(Shape(Build(QStringLiteral("GadgetX"), "X", QStringLiteral("WIDGET"), used.get()).get()),
              "Name,Tables{Table:Name,Columns{Column:Name,DataType,Hidden},Keys{Key:Name|Index:Name},Note}");
    EXPECT_EQ(used->GetCount(), 2);
    used->Clear();
}

TEST(OTPsManagerIds, InterfaceIdentifier)
{
    EXPECT_EQ(IID_OF(IOTPsManager), com::Guid("{13924EF1-B680-455A-AD49-7EFDE218C420}"));
}

} // namespace
