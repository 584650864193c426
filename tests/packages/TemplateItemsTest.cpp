// Templates and template links: read from package files by the real reader (templates in the second
// pass only, filed only while their model definitions exist), their visibility and default-value
// look-up, copying, the built-in table and the script members of the three classes.

#include "PackageTestClasses.h"

#include "core/QuilLog.h"
#include "model/ModelBaseServices.h"
#include "packages/PackageFile.h"
#include "packages/PackageManagerXML.h"
#include "packages/ProtoTypeList.h"
#include "packages/items/DatabaseDef.h"
#include "packages/items/DefinitionItems.h"
#include "packages/items/ScriptItems.h"
#include "packages/items/Template.h"
#include "packages/items/TemplateLinks.h"
#include "scripting/InterfacedIntegerList.h"
#include "tests/support/MemberTables.h"
#include "tests/support/TestEnvironment.h"

#include "platform/com/Guid.h"
#include "platform/rtl/UiPort.h"

#include <gtest/gtest.h>

#include <vector>

using namespace packagetest;

namespace {

QString TemplateItemsIdText(int n)
{
    return SeriesId('C', n);
}

QString DefinitionXml(const QString& id, const QString& name)
{
    return QStringLiteral(
               R"(<Def ObjectType="2022" QuilAOName="DatabaseDefinition"><Id>%1</Id><Name>%2</Name>)"
               R"(<Abbrev>P10</Abbrev></Def>)")
        .arg(id, name);
}

QString TemplateXml(int n, const QString& value, const QString& modelDefId = QString())
{
    // Visible in the model kind 2022, or in the one model definition given.
    const QString visibility =
        modelDefId.isEmpty()
            ? QStringLiteral("<VisibilityModelTypes><Value>2022</Value></VisibilityModelTypes>")
            : QStringLiteral("<VisibilityModelDefs><Id>%1</Id></VisibilityModelDefs>").arg(modelDefId);
    return QStringLiteral(R"(<Template ObjectType="122" QuilAOName="Template"><Id>%1</Id><Name>T%2</Name>)"
                          R"(<QuilAOObjectType>2002</QuilAOObjectType><PropertyName>SQL</PropertyName>)"
                          R"(<Value>%3</Value><Active>1</Active><Default>1</Default>)"
                          R"(<GenerateSQLOnly>1</GenerateSQLOnly><FileName>f%2.sql</FileName>)"
                          R"(%4</Template>)")
        .arg(TemplateItemsIdText(n))
        .arg(n)
        .arg(value, visibility);
}

QString EndXml(const QString& element, const QString& name, const QString& className, int type)
{
    return QStringLiteral(R"(<%1><Association ObjectType="108" QuilAOName="Association"><Name>%2</Name>)"
                          R"(<QuilAOClassName>%3</QuilAOClassName><QuilAOObjectType>%4</QuilAOObjectType>)"
                          R"(<Many>1</Many><Owned>1</Owned><RoleName>%2 role</RoleName></Association></%1>)")
        .arg(element, name, className)
        .arg(type);
}

QString TemplateItemsLinksXml(int n, const QString& class1, const QString& class2)
{
    return QStringLiteral(R"(<Associations ObjectType="107" QuilAOName="Associations"><Id>%1</Id>)"
                          R"(<Name>L%2</Name><External>1</External>%3%4</Associations>)")
        .arg(TemplateItemsIdText(n))
        .arg(n)
        .arg(EndXml(QStringLiteral("Association1"), QStringLiteral("From"), class1, 2002),
             EndXml(QStringLiteral("Association2"), QStringLiteral("To"), class2, 2003));
}

// The real package manager over a system folder (root package, definitions package) and a user
// folder.
class TemplateFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureScripting();
        RegisterScriptItemClasses();
        RegisterDefinitionItemClasses();
        oldUi = rtl::SetUiPort(std::make_unique<SilentUi>());
        manager = StartFolderManager(QStringLiteral("templates"));
        com::Query<IProtoTypeListS>(manager->GetPrototypes())
            ->Add(PackageObjectType::PhysicalModelDef, &kTestDatabaseDefClass);
        testsupport::WriteFile(manager->UserFolder + "/My Package.zxg",
                               PackageXml("My Package", kUserId, {}));
    }

    void TearDown() override
    {
        StopFolderManager(manager);
        rtl::SetUiPort(std::move(oldUi));
        UnregisterDefinitionItemClasses();
        UnregisterScriptItemClasses();
    }

    void WriteStandardPackages()
    {
        testsupport::WriteFile(
            manager->SystemFolder + "/Root.zxg",
            PackageXml("Root", kRootId,
                       "<Objects>" + DefinitionXml(TemplateItemsIdText(90), "Platform") +
                           "</Objects><Templates>" + TemplateXml(1, "first") + TemplateXml(2, "second") +
                           TemplateXml(3, "lost", TemplateItemsIdText(99)) +
                           TemplateXml(4, "platform", TemplateItemsIdText(90)) +
                           "</Templates><TemplateLinks>" + TemplateItemsLinksXml(11, "Entity", "Attribute") +
                           TemplateItemsLinksXml(12, "Entity", "Entity") +
                           TemplateItemsLinksXml(13, "View", "Column") + "</TemplateLinks>"));
    }

    TTemplate* Template(int n)
    {
        const auto found = com::Query<IQuilBase>(manager->GetTemplates()->GetById(G(TemplateItemsIdText(n))));
        return found ? dynamic_cast<TTemplate*>(found->AsObject()) : nullptr;
    }

    QStringList LinkNames(const QByteArray& className)
    {
        const auto list = com::Query<ITemplateLinksList>(manager->GetTemplateLinks());
        QStringList names;
        if (!list) return names;
        const auto found = list->GetLinksOfClass(className);
        for (int i = 0; i < found->GetCount(); ++i)
            names << found->Get(i)->GetName();
        return names;
    }

    std::unique_ptr<rtl::UiPort> oldUi;
    com::Ptr<TFolderManager> manager;
};

TEST_F(TemplateFiles, TemplatesAreReadInTheSecondPassAndFiledWhileTheirModelDefinitionsExist)
{
    WriteStandardPackages();
    manager->LoadPackages();

    auto* first = Template(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetValue(), QStringLiteral("first"));
    EXPECT_EQ(first->GetPropertyName(), QByteArray("SQL"));
    EXPECT_EQ(first->GetQuilAOObjectType(), 2002);
    EXPECT_TRUE(first->GetActive());
    EXPECT_TRUE(first->GetDefault());
    EXPECT_TRUE(first->GetGenerateSQLOnly());
    EXPECT_EQ(first->GetFileName(), QStringLiteral("f1.sql"));
    EXPECT_EQ(com::Query<IInterfacedIntegerList>(first->GetModelTypes())->Get(0), 2022);
    EXPECT_TRUE(first->AllModelDefsExist());

    // The template naming a model definition nobody provides is left out; the one naming the
    // definition of the root package is filed.
    EXPECT_FALSE(Template(3));
    auto* platform = Template(4);
    ASSERT_TRUE(platform);
    EXPECT_TRUE(platform->AllModelDefsExist());
    EXPECT_EQ(manager->GetTemplates()->GetCount(), 3);
    GUID rootId;
    com::TryParseGuid(kRootId, rootId);
    const auto root = com::Query<IPackage>(manager->GetPackages()->GetById(rootId));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetTemplates()->GetCount(), 3);
}

TEST_F(TemplateFiles, LaterActiveDefaultTemplateGivesTheValue)
{
    WriteStandardPackages();
    manager->LoadPackages();
    ASSERT_TRUE(Template(1) && Template(2));
    // The templates without models (types 2022) serve any model definition; the last filed that
    // fits wins.
    const auto found =
        FindDefaultTemplate(manager->GetTemplates().get(), 2002, QStringLiteral("SQL"), nullptr);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetValue(), QStringLiteral("platform"));

    Template(4)->SetActive(false);
    EXPECT_EQ(
        FindDefaultTemplate(manager->GetTemplates().get(), 2002, QStringLiteral("SQL"), nullptr)->GetValue(),
        QStringLiteral("second"));
    Template(2)->SetDefault(false);
    EXPECT_EQ(
        FindDefaultTemplate(manager->GetTemplates().get(), 2002, QStringLiteral("SQL"), nullptr)->GetValue(),
        QStringLiteral("first"));
    EXPECT_FALSE(FindDefaultTemplate(manager->GetTemplates().get(), 2003, QStringLiteral("SQL"), nullptr));
    // For the platform's models the template naming it is found again, once active.
    const auto platform = com::Query<IQuilBase>(manager->GetModelDefs()->GetById(G(TemplateItemsIdText(90))));
    ASSERT_TRUE(platform);
    Template(4)->SetActive(true);
    EXPECT_EQ(FindDefaultTemplate(manager->GetTemplates().get(), 2002, QStringLiteral("SQL"), platform.get())
                  ->GetValue(),
              QStringLiteral("platform"));
    Template(4)->SetActive(false);
    EXPECT_FALSE(FindDefaultTemplate(manager->GetTemplates().get(), 2002, QStringLiteral("sql"), nullptr));

    // The hook of the model layer answers through the package manager.
    ASSERT_TRUE(ModelBaseServices().FindDefaultTemplate);
    const auto value = ModelBaseServices().FindDefaultTemplate(2002, QStringLiteral("SQL"), nullptr);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->Value, QStringLiteral("first"));
    EXPECT_TRUE(value->GenerateSQLOnly);
}

TEST_F(TemplateFiles, TemplateLinksAreReadWithTheirEndsAndFoundByClass)
{
    WriteStandardPackages();
    manager->LoadPackages();
    ASSERT_EQ(manager->GetTemplateLinks()->GetCount(), 3);
    const auto item =
        com::Query<ITemplateLinks>(manager->GetTemplateLinks()->GetById(G(TemplateItemsIdText(11))));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->GetExternal());
    const auto from = item->GetLink1();
    const auto to = item->GetLink2();
    ASSERT_TRUE(from && to);
    EXPECT_EQ(from->GetName(), QStringLiteral("From"));
    EXPECT_EQ(from->GetClassName(), QByteArray("Entity"));
    EXPECT_EQ(from->GetObjectType(), 2002);
    EXPECT_TRUE(from->GetMany());
    EXPECT_TRUE(from->GetOwned());
    EXPECT_EQ(from->GetRoleName(), QStringLiteral("From role"));
    EXPECT_EQ(to->GetClassName(), QByteArray("Attribute"));
    EXPECT_EQ(to->GetObjectType(), 2003);

    // A class on both ends of one item finds it once; names are compared exactly.
    EXPECT_EQ(LinkNames("Entity"), QStringList({"L11", "L12"}));
    EXPECT_EQ(LinkNames("Column"), QStringList({"L13"}));
    EXPECT_EQ(LinkNames("entity"), QStringList());
}

TEST_F(TemplateFiles, NewTemplateAndLinksOfTheUserPackageAreWrittenAndReadBack)
{
    WriteStandardPackages();
    manager->LoadPackages();
    const auto user = UserPackageOf(manager.get());
    ASSERT_TRUE(user);
    const auto created = user->CreateNewObjectInternal(PackageObjectType::Template, false, true);
    auto* item = dynamic_cast<TTemplate*>(created->AsObject());
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->IsLoaded());
    item->SetName(QStringLiteral("Mine"));
    item->SetValue(QStringLiteral("select 1"));
    item->SetPropertyName("SQL");
    item->SetQuilAOObjectType(2010);
    item->SetActive(true);
    item->GetModelDefs()->Add(manager->GetModelDefs()->Get(0).get());

    const auto links = user->CreateNewObjectInternal(PackageObjectType::TemplateLinks, false, true);
    auto* linksItem = dynamic_cast<TTemplateLinks*>(links->AsObject());
    ASSERT_TRUE(linksItem);
    links->SetName(QStringLiteral("MyLinks"));
    const auto end = Create<TTemplateLink>();
    end->SetName(QStringLiteral("Mine end"));
    end->SetClassName("Domain");
    static_cast<ITemplateLink*>(end.get())->SetObjectType(2040);
    linksItem->SetLink1(end.get());
    ASSERT_EQ(user->Save(), PackageSaveResult::Saved);
    EXPECT_EQ(manager->GetTemplates()->GetCount(), 4);
    const QByteArray saved = testsupport::ReadFile(manager->UserFolder + "/My Package.zxg");

    TearDown();
    SetUp();
    testsupport::WriteFile(manager->UserFolder + "/My Package.zxg", saved);
    manager->LoadPackages();
    // The user package's templates are read when its contents are needed.
    UserPackageOf(manager.get())->LoadFully();
    TTemplate* again = nullptr;
    for (int i = 0; i < manager->GetTemplates()->GetCount(); ++i)
        if (manager->GetTemplates()->Get(i)->GetName() == QStringLiteral("Mine"))
            again =
                dynamic_cast<TTemplate*>(com::Query<IQuilBase>(manager->GetTemplates()->Get(i))->AsObject());
    ASSERT_TRUE(again);
    again->Load();
    EXPECT_EQ(again->GetValue(), QStringLiteral("select 1"));
    EXPECT_EQ(again->GetQuilAOObjectType(), 2010);
    EXPECT_TRUE(again->GetActive());
    ASSERT_EQ(again->GetModelDefs()->GetCount(), 1);
    EXPECT_TRUE(again->AllModelDefsExist());
    EXPECT_EQ(LinkNames("Domain"), QStringList({"MyLinks"}));
}

TEST_F(TemplateFiles, CopyTakesVisibilityAndACopyName)
{
    WriteStandardPackages();
    manager->LoadPackages();
    auto* source = Template(1);
    ASSERT_TRUE(source);
    const auto user = UserPackageOf(manager.get());
    const auto created = user->CreateNewObjectInternal(PackageObjectType::Template, false, true);
    auto* copy = dynamic_cast<TTemplate*>(created->AsObject());
    ASSERT_TRUE(copy);
    copy->SetName(source->GetName());
    EXPECT_TRUE(source->CanBeCopied());

    const com::Ptr<TTestCopyManager> copying(new TTestCopyManager);
    copying->Flags[0] = false;
    copy->AfterCopy(source, copy, copying.get());
    EXPECT_EQ(copy->GetName(), QStringLiteral("Copy - T1"));
    EXPECT_EQ(com::Query<IInterfacedIntegerList>(copy->GetModelTypes())->Get(0), 2022);

    // A move keeps the name.
    const auto moved = user->CreateNewObjectInternal(PackageObjectType::Template, false, true);
    moved->SetName(QStringLiteral("T2"));
    copying->Flags[0] = true;
    dynamic_cast<TTemplate*>(moved->AsObject())->AfterCopy(Template(2), moved.get(), copying.get());
    EXPECT_EQ(moved->GetName(), QStringLiteral("T2"));
}

// ---- without files ---------------------------------------------------------------------------------

class TemplateItems : public PackageItemTest {};

TEST_F(TemplateItems, TemplateSkipsTheFirstPassAndReadsEveryPropertyInTheSecond)
{
    const auto item = package->CreateObjectOfClass(BaseClassOf<TTemplate>(), false, false, QByteArray());
    auto* t = dynamic_cast<TTemplate*>(item->AsObject());
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->IsLoaded());
    const auto members = testsupport::MembersOf(*t);
    const auto value =
        com::Query<IQuilAOProperty>(members[testsupport::IndexOfMember(members, QStringLiteral("Value"))]);
    const auto name =
        com::Query<IQuilAOProperty>(members[testsupport::IndexOfMember(members, QStringLiteral("Name"))]);
    ASSERT_TRUE(value && name);

    struct Step {
        bool Before;
        std::int32_t State;
        bool Stored;
        bool Loaded;
    };
    // 0 -> 8 (the second pass reads all), -> 9, -> 10 (the third reads none), -> 11 loaded.
    const Step steps[] = {
        {true, 8, true, false}, {false, 9, false, false}, {true, 10, false, false}, {false, 11, false, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.State);
        s.Before ? t->BeforeLoad() : t->AfterLoad();
        EXPECT_EQ(t->GetLoadState(), s.State);
        EXPECT_EQ(t->IsStoredProperty(value.get()), s.Stored);
        EXPECT_EQ(t->IsStoredProperty(name.get()), s.Stored);
        EXPECT_EQ(t->IsLoaded(), s.Loaded);
    }
    // While the package is written every stored property counts.
    package->Saving = true;
    EXPECT_TRUE(t->IsStoredProperty(value.get()));
}

TEST_F(TemplateItems, NewTemplateIsLoadedMarksItsPackageAndCreatesNoChildren)
{
    const auto item = New<TTemplate>(QStringLiteral("T"));
    EXPECT_TRUE(item->IsLoaded());
    EXPECT_GT(package->ModifiedMarks, 0);
    EXPECT_EQ(item->GetDefaultObjectName(), QStringLiteral("Template"));
    EXPECT_FALSE(item->CreateNewObjectByFactory(PackageObjectType::Template, QByteArray(), false, true));
    EXPECT_FALSE(item->GetSystemTemplate());
}

TEST_F(TemplateItems, VisibilityByModelKindAndModelDefinition)
{
    const auto item = New<TTemplate>(QStringLiteral("T"));
    const auto def = New<TTemplate>(QStringLiteral("StandsForAModelDef"));
    EXPECT_TRUE(item->IsVisibleFor(nullptr));
    EXPECT_TRUE(item->IsVisibleFor(def.get()));
    com::Query<IInterfacedIntegerList>(item->GetModelTypes())->Add(2022);
    EXPECT_FALSE(item->IsVisibleFor(def.get()));
    EXPECT_TRUE(item->IsVisibleFor(nullptr));
    com::Query<IInterfacedIntegerList>(item->GetModelTypes())->Add(PackageObjectType::Template);
    EXPECT_TRUE(item->IsVisibleFor(def.get()));

    const auto other = New<TTemplate>(QStringLiteral("U"));
    other->GetModelDefs()->Add(static_cast<IQuilBase*>(def.get()));
    EXPECT_TRUE(other->IsVisibleFor(def.get()));
    EXPECT_FALSE(other->IsVisibleFor(item.get()));
    EXPECT_TRUE(other->AllModelDefsExist());
    EXPECT_TRUE(item->AllModelDefsExist());

    // As read from a file: id-only entries, one the root knows and one it does not.
    const auto read = New<TTemplate>(QStringLiteral("R"));
    const auto known = Create<_TBaseIdOnly>();
    known->SetId(def->GetId());
    read->GetModelDefs()->Add(static_cast<_IBaseIdOnly*>(known.get()));
    EXPECT_TRUE(read->AllModelDefsExist());
    const auto missing = Create<_TBaseIdOnly>();
    missing->SetId(com::CreateGuid());
    read->GetModelDefs()->Add(static_cast<_IBaseIdOnly*>(missing.get()));
    EXPECT_FALSE(read->AllModelDefsExist());
}

TEST_F(TemplateItems, BuiltInTableHoldsTheShippedTemplates)
{
    struct Case {
        const char* Id;
        bool BuiltIn;
    };
    for (const Case& c : {Case{"{5EAD4048-1FB8-46D0-9719-FD1E325F8493}", true},
                          Case{"{0A094013-2080-4A1A-ABB2-BC33C01C8170}", true},
                          Case{"{E52A1F2D-EF83-4127-B95A-7DD13885F6FD}", true},
                          Case{"{E52A1F2D-EF83-4127-B95A-7DD13885F6FE}", false},
                          Case{"{00000000-0000-0000-0000-000000000000}", false}}) {
        SCOPED_TRACE(c.Id);
        const auto item = New<TTemplate>(QStringLiteral("T"));
        item->SetId(G(QString::fromLatin1(c.Id)));
        EXPECT_EQ(item->IsBuiltIn(), c.BuiltIn);
    }
}

TEST_F(TemplateItems, LinkEndIgnoresMandatoryAndDisabled)
{
    const auto end = Create<TTemplateLink>();
    for (const char* name : {"Mandatory", "Disabled"}) {
        SCOPED_TRACE(name);
        end->SetPropertyValueByName(QString::fromLatin1(name), QuilAOBooleanValue(true));
        QuilAOVariant value;
        value = QuilAOBooleanValue(true);
        end->GetPropertyValueByName(QString::fromLatin1(name), value);
        EXPECT_EQ(value.Type, QuilAOVariant().Type);
        EXPECT_FALSE(value.BooleanValue());
    }
    // The class's object type and name answer under both script names.
    end->SetPropertyValueByName(QStringLiteral("QuilAOObjectType"), QuilAOIntegerValue(2002));
    end->SetPropertyValueByName(QStringLiteral("ClassName"), QuilAOStringValue(QStringLiteral("Entity")));
    QuilAOVariant value;
    end->GetPropertyValueByName(QStringLiteral("QuilAOClassName"), value);
    EXPECT_EQ(QuilAOVariantText(value), QStringLiteral("Entity"));
    EXPECT_EQ(static_cast<ITemplateLink*>(end.get())->GetObjectType(), 2002);
    // The formatter sees the end's own object type.
    EXPECT_EQ(com::Query<IQuilBaseSerializable>(static_cast<ITemplateLink*>(end.get()))->GetObjectType(),
              PackageObjectType::TemplateLink);
}

// ---- member tables ---------------------------------------------------------------------------------

using TemplateItemsMemberRow = testsupport::PropertyRow;

void ExpectOwnMembers(TQuilAO& object, const std::vector<TemplateItemsMemberRow>& expected)
{
    testsupport::ExpectPropertyRows(testsupport::OwnMembersOf(object), 0, expected);
}

TEST_F(TemplateItems, MembersOfTheThreeClassesInOrder)
{
    using namespace QuilAOType;
    const auto item = New<TTemplate>(QStringLiteral("T"));
    ExpectOwnMembers(
        *item, {
                   {"VisibilityModelTypes", List, "Visible in Model Types", {1, 16}, true},
                   {"QuilAOObjectType", Integer, "QuilAO Object Type", {1, 16}, false},
                   {"PropertyName", String, "Property Name", {1, 16}, false},
                   {"Value", WideString, "Value", {1, 16}, false},
                   {"Active", Boolean, "Active", {1, 16}, false},
                   {"Default", Boolean, "Default", {1, 16}, false},
                   {"FileName", WideString, "File name", {1, 16}, false},
                   {"GenerateSQLOnly", Boolean, "Generate SQL only", {1, 16}, false},
                   {"SystemTemplate", Boolean, "SystemTemplate", {1, 3, 16}, false},
                   {"VisibilityModelDefs", Dispatch, "Visible in Model Defs", {1, 2, 4, 16, 23, 25}, true},
               });
    const auto links = New<TTemplateLinks>(QStringLiteral("L"));
    ExpectOwnMembers(*links, {
                                 {"External", Boolean, "External Properties", {1, 16}, false},
                                 {"Association1", Dispatch, "Association1", {1, 16}, false},
                                 {"Association2", Dispatch, "Association2", {1, 16}, false},
                                 // No caption of their own: the name serves.
                                 {"Link1", Dispatch, "Link1", {1, 16, 31}, false},
                                 {"Link2", Dispatch, "Link2", {1, 16, 31}, false},
                             });
    const auto end = Create<TTemplateLink>();
    ExpectOwnMembers(*end, {
                               {"Many", Boolean, "Many", {1}, false},
                               {"Mandatory", Boolean, "Mandatory", {1, 31}, false},
                               {"Disabled", Boolean, "Disabled", {1, 31}, false},
                               {"QuilAOObjectType", Integer, "Association Object Type", {1}, false},
                               {"QuilAOClassName", String, "Association Name", {1}, false},
                               {"Owned", Boolean, "Owned", {1}, false},
                               {"RoleName", WideString, "Role Name", {1}, false},
                               {"ClassName", String, "Class Name", {1, 31}, false},
                               {"ObjectType", Integer, "Object Type", {1, 31}, false},
                           });
}

} // namespace
