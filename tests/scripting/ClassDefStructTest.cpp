#include "scripting/ClassDefStruct.h"

#include "core/BaseList.h"
#include "core/QuilBaseCore.h"
#include "core/QuilLog.h"
#include "platform/com/Guid.h"
#include "platform/rtl/Exception.h"
#include "scripting/MemberList.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilAOClassDef.h"
#include "scripting/QuilAOHooks.h"
#include "tests/support/FakeClassDef.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using testsupport::TFakeClassDef;

// An object of a fake class; its structure comes through the seam, as a scripting object's does.
class TFakeObject : public TQuilInterfacedObject, public IQuilAOExt {
public:
    explicit TFakeObject(IQuilAOClassDef* classDef) : FClassDef(classDef) {}
    com::Ptr<IQuilAOClassDef> GetClassDef() override { return FClassDef; }
    com::Ptr<IClassDefStruct> CreateClassDefStruct() override
    {
        auto create = QuilAOHooks().CreateClassDefStruct;
        return create ? create(this) : nullptr;
    }
    void SetPropertyValue(int, const QuilAOVariant&, bool) override {}
    void GetPropertyValue(int, bool, QuilAOVariant&) override {}
    bool SupportsProperty(const QString&) override { return false; }
    QString GetExtClassName() override { return {}; }

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IQuilAOExt>(this, iid)) return p;
        return TQuilInterfacedObject::GetInterface(iid);
    }

private:
    com::Ptr<IQuilAOClassDef> FClassDef;
};

// The registered object types and temporary objects of the layers above scripting.
class TFakeServices : public TQuilInterfacedObject, public IClassDefStructServices {
public:
    std::map<QString, std::int32_t> Registered;
    std::map<std::int32_t, com::Ptr<IQuilAOClassDef>> Classes;
    int Created = 0;
    int Disposed = 0;
    std::int32_t FailingType = -1;

    bool FindObjectType(const QString& name, std::int32_t& objectType) override
    {
        const auto it = Registered.find(name);
        if (it == Registered.end()) return false;
        objectType = it->second;
        return true;
    }
    com::Ptr<IUnknown> CreateTemporaryObject(IQuilAOExt* source, std::int32_t objectType) override
    {
        EXPECT_NE(source, nullptr);
        const auto it = Classes.find(objectType);
        if (it == Classes.end()) return nullptr;
        if (objectType == FailingType) throw rtl::Exception(QStringLiteral("cannot create"));
        ++Created;
        return com::Ptr<IUnknown>(static_cast<IQuilAOExt*>(New<TFakeObject>(it->second.get())));
    }
    void DisposeTemporaryObject(IUnknown*) override { ++Disposed; }

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IClassDefStructServices>(this, iid)) return p;
        return TQuilInterfacedObject::GetInterface(iid);
    }
};

class TFakeSelectionClass : public TQuilInterfacedObject,
                            public IQuilBaseCore,
                            public IClassDefStructSelectionClass {
public:
    TFakeSelectionClass(std::int32_t objectType, QList<QByteArray> names)
        : FObjectType(objectType), FNames(std::move(names))
    {
    }
    GUID GetId() override { return FId; }
    void SetId(const GUID& id) override { FId = id; }
    std::int32_t GetOrdinal() override { return 0; }
    void SetOrdinal(std::int32_t) override {}
    QString GetName() override { return {}; }
    void SetName(const QString&) override {}
    std::int32_t GetObjectType() override { return FObjectType; }
    int GetPropertyCount() override { return static_cast<int>(FNames.size()); }
    QByteArray GetPropertyName(int index) override { return FNames.at(index); }

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IQuilBaseCore, IClassDefStructSelectionClass>(this, iid)) return p;
        return TQuilInterfacedObject::GetInterface(iid);
    }

private:
    std::int32_t FObjectType;
    QList<QByteArray> FNames;
};

constexpr std::int32_t kOwns = 1;

// A small model schema: Model owns Tables (Table) and Views (View); a Table owns Columns (Column)
// and Keys (Key or Column).
class ClassDefStructTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Model->AddProperty(QStringLiteral("Name"));
        Model->AddProperty(QStringLiteral("Tables"), QuilAOType::Dispatch, {kOwns}, {"TTableFactory"});
        Model->AddProperty(QStringLiteral("Views"), QuilAOType::Dispatch, {kOwns}, {"TViewFactory"});
        Table->AddProperty(QStringLiteral("Name"));
        Table->AddProperty(QStringLiteral("Columns"), QuilAOType::Dispatch, {kOwns}, {"TColumnFactory"});
        Table->AddProperty(QStringLiteral("Keys"), QuilAOType::Dispatch, {kOwns},
                           {"TKeyFactory", "TColumnFactory"});
        Column->AddProperty(QStringLiteral("Name"));
        Column->AddProperty(QStringLiteral("DataType"));
        Key->AddProperty(QStringLiteral("Name"));
        View->AddProperty(QStringLiteral("Name"));
        View->AddProperty(QStringLiteral("Query"));
        Services->Registered = {
            {"TTableFactory", 2}, {"TColumnFactory", 3}, {"TKeyFactory", 4}, {"TViewFactory", 5}};
        Services->Classes = {{1, Model}, {2, Table}, {3, Column}, {4, Key}, {5, View}};
        InstallClassDefStructs(Services.get());
    }
    void TearDown() override
    {
        for (auto& held : Held)
            com::Query<_IClassDefStruct>(held)->Clear();
        Held.clear();
        InstallClassDefStructs(nullptr);
        for (auto& classDef : ClassDefs)
            classDef->Dispose();
    }

    // Builds the structure of an object of the class; torn down by the fixture.
    com::Ptr<IClassDefStruct> Build(IQuilAOClassDef* classDef)
    {
        const auto object = Create<TFakeObject>(classDef);
        return Hold(object->CreateClassDefStruct());
    }
    com::Ptr<IClassDefStruct> Hold(com::Ptr<IClassDefStruct> item)
    {
        if (item) Held.push_back(item);
        return item;
    }
    static rPropertyStruct* Entry(IClassDefStruct* item, const QString& name)
    {
        return item->GetPropertyList()->FindByName(name);
    }
    static QStringList Names(IClassDefStruct* item)
    {
        QStringList names;
        const auto list = item->GetPropertyList();
        for (int i = 0; i < list->GetCount(); ++i)
            names << list->Get(i)->Property->GetName();
        return names;
    }

    com::Ptr<TFakeClassDef> Fake(const QString& name, std::int32_t objectType)
    {
        return ClassDefs.emplace_back(Create<TFakeClassDef>(name, objectType));
    }

    std::vector<com::Ptr<TFakeClassDef>> ClassDefs;
    com::Ptr<TFakeClassDef> Model = Fake(QStringLiteral("Model"), 1);
    com::Ptr<TFakeClassDef> Table = Fake(QStringLiteral("Table"), 2);
    com::Ptr<TFakeClassDef> Column = Fake(QStringLiteral("Column"), 3);
    com::Ptr<TFakeClassDef> Key = Fake(QStringLiteral("Key"), 4);
    com::Ptr<TFakeClassDef> View = Fake(QStringLiteral("View"), 5);
    com::Ptr<TFakeServices> Services = Create<TFakeServices>();
    std::vector<com::Ptr<IClassDefStruct>> Held;
};

TEST(ClassDefStructIds, InvalidGuidTextUsesTheNameBasedGuid)
{
    EXPECT_EQ(IID_OF(_IClassDefStruct),
              com::NameGuid(QStringLiteral("{9149ECC4-8VUZ-4457-AA94-0ED8D121B8D8}")));
    EXPECT_EQ(IID_OF(IClassDefStruct), com::Guid("{F401E131-9B2C-4816-B18B-1586120F3A87}"));
}

TEST(ClassDefStructSeam, EmptyUntilInstalled)
{
    InstallClassDefStructs(nullptr);
    EXPECT_EQ(QuilAOHooks().CreateClassDefStruct, nullptr);
}

TEST_F(ClassDefStructTest, FillExpandsOwnedObjectClassesDownToTheLeaves)
{
    const auto root = Build(Model.get());
    ASSERT_TRUE(root);
    EXPECT_EQ(Names(root.get()), QStringList({"Name", "Tables", "Views"}));
    EXPECT_EQ(Entry(root.get(), "Name")->Struct, nullptr);

    const rPropertyStruct* tables = Entry(root.get(), "Tables");
    ASSERT_TRUE(tables->Struct);
    EXPECT_EQ(tables->Structs, nullptr);
    EXPECT_EQ(tables->Struct->GetClassDef()->GetName(), "Table");
    EXPECT_EQ(tables->Struct->GetParent(), root);

    // Two allowed classes: a list of both, and Struct is its first member.
    const rPropertyStruct* keys = Entry(tables->Struct.get(), "Keys");
    ASSERT_TRUE(keys->Structs);
    ASSERT_EQ(keys->Structs->GetCount(), 2);
    EXPECT_EQ(com::Query<IClassDefStruct>(keys->Structs->Get(0)), keys->Struct);
    EXPECT_EQ(keys->Struct->GetClassDef()->GetName(), "Key");
    EXPECT_EQ(com::Query<IClassDefStruct>(keys->Structs->Get(1))->GetClassDef()->GetName(), "Column");

    // Every temporary object is torn down.
    EXPECT_GT(Services->Created, 0);
    EXPECT_EQ(Services->Created, Services->Disposed);
}

TEST_F(ClassDefStructTest, AClassThatOwnsItsOwnClassIsExpandedOnceOnEachPath)
{
    // A folder holds folders and tables; a table holds folders again.
    const auto folder = Fake(QStringLiteral("Folder"), 6);
    folder->AddProperty(QStringLiteral("Name"));
    folder->AddProperty(QStringLiteral("Folders"), QuilAOType::Dispatch, {kOwns}, {"TFolderFactory"});
    folder->AddProperty(QStringLiteral("Tables"), QuilAOType::Dispatch, {kOwns}, {"TTableFactory"});
    Table->AddProperty(QStringLiteral("Folders"), QuilAOType::Dispatch, {kOwns}, {"TFolderFactory"});
    Services->Registered[QStringLiteral("TFolderFactory")] = 6;
    Services->Classes[6] = folder;

    const auto root = Build(folder.get());
    ASSERT_TRUE(root);
    const rPropertyStruct* nested = Entry(root.get(), "Folders");
    ASSERT_TRUE(nested->Struct);
    EXPECT_EQ(Names(nested->Struct.get()), QStringList({"Name", "Folders", "Tables"}));
    EXPECT_EQ(Entry(nested->Struct.get(), "Folders")->Struct, nullptr) << "not expanded again below itself";
    // Below a table the folder class is listed with its properties, not expanded again.
    const rPropertyStruct* tables = Entry(root.get(), "Tables");
    ASSERT_TRUE(tables->Struct);
    const rPropertyStruct* tableFolders = Entry(tables->Struct.get(), "Folders");
    ASSERT_TRUE(tableFolders->Struct);
    EXPECT_EQ(Entry(tableFolders->Struct.get(), "Tables")->Struct, nullptr);
    EXPECT_TRUE(Entry(tables->Struct.get(), "Columns")->Struct) << "the other classes still are";
    EXPECT_EQ(Services->Created, Services->Disposed);
}

TEST_F(ClassDefStructTest, PropertiesThatAreNotExpanded)
{
    const auto probe = Fake(QStringLiteral("Probe"), 9);
    probe->AddProperty("NotOwned", QuilAOType::Dispatch, {}, {"TTableFactory"});
    probe->AddProperty("Code4", QuilAOType::Dispatch, {kOwns, 4}, {"TTableFactory"});
    probe->AddProperty("Code56", QuilAOType::Dispatch, {kOwns, 56}, {"TTableFactory"});
    probe->AddProperty("Text", QuilAOType::String, {kOwns}, {"TTableFactory"});
    const auto root = Build(probe.get());
    for (const char* name : {"NotOwned", "Code4", "Code56", "Text"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Entry(root.get(), name)->Struct, nullptr);
        EXPECT_EQ(Entry(root.get(), name)->Structs, nullptr);
    }
    EXPECT_EQ(Services->Created, 0);
}

TEST_F(ClassDefStructTest, MissingFactoriesAndUnregisteredClassesAreLoggedAndSkipped)
{
    const auto probe = Fake(QStringLiteral("Probe"), 9);
    probe->AddProperty("Orphans", QuilAOType::Dispatch, {kOwns});
    probe->AddProperty("Mixed", QuilAOType::Dispatch, {kOwns}, {"TGhostFactory", "TViewFactory"});
    const int logged = GlobalLog->GetCount();
    const auto root = Build(probe.get());

    ASSERT_EQ(GlobalLog->GetCount(), logged + 2);
    EXPECT_EQ(GlobalLog->GetShortText(logged),
              "Dispatch property Probe.Orphans has not the QuilAOFactoryClass defined.");
    EXPECT_EQ(GlobalLog->GetShortText(logged + 1),
              "Object Type for QuilAO class TGhostFactory not registered.");
    for (int i = logged; i < logged + 2; ++i) {
        EXPECT_EQ(GlobalLog->GetCategory(i), 1004);
        EXPECT_EQ(GlobalLog->GetMessageType(i), 6);
        EXPECT_EQ(GlobalLog->GetLongText(i), "");
    }
    // The first class is not registered: no Struct, but the list holds the second class.
    const rPropertyStruct* mixed = Entry(root.get(), "Mixed");
    EXPECT_EQ(mixed->Struct, nullptr);
    ASSERT_TRUE(mixed->Structs);
    ASSERT_EQ(mixed->Structs->GetCount(), 1);
    EXPECT_EQ(com::Query<IClassDefStruct>(mixed->Structs->Get(0))->GetClassDef()->GetName(), "View");
}

TEST_F(ClassDefStructTest, FailureWhileExpandingPropagatesAndTearsDown)
{
    Services->FailingType = 5;
    const auto object = Create<TFakeObject>(Model.get());
    EXPECT_THROW(object->CreateClassDefStruct(), rtl::Exception);
    // The temporary objects made before the failure are torn down as well.
    EXPECT_GT(Services->Created, 0);
    EXPECT_EQ(Services->Created, Services->Disposed);
}

TEST_F(ClassDefStructTest, FindByNameAndObjectType)
{
    const auto root = Build(Model.get());
    EXPECT_EQ(root->FindByObjectType(1), root);
    EXPECT_EQ(root->FindByObjectType(3)->GetClassDef()->GetName(), "Column");
    EXPECT_EQ(root->FindByObjectType(77), nullptr);
    EXPECT_EQ(root->FindByName("View")->GetClassDef()->GetName(), "View");
    EXPECT_EQ(root->FindByName("view"), nullptr);
    // Column occurs under Columns and under Keys.
    EXPECT_EQ(root->FindAllByName("Column")->GetCount(), 2);
    EXPECT_EQ(root->GetPropertyNameByObjectType(2), "Tables");
    EXPECT_EQ(root->GetPropertyNameByObjectType(3), "");
    EXPECT_EQ(root->FindPropertyByObjectType(9), nullptr);
}

TEST_F(ClassDefStructTest, ClassWithoutObjectTypeHidesWhatIsBelowIt)
{
    const auto untyped = Fake(QStringLiteral("Folder"), 0);
    untyped->AddProperty("Tables", QuilAOType::Dispatch, {kOwns}, {"TTableFactory"});
    const auto root = Build(untyped.get());
    ASSERT_TRUE(Entry(root.get(), "Tables")->Struct);
    EXPECT_EQ(root->FindByObjectType(2), nullptr);
    EXPECT_EQ(root->FindByName("Table")->GetClassDef()->GetName(), "Table");
}

TEST_F(ClassDefStructTest, CopyToIsDeep)
{
    const auto root = Build(Model.get());
    const auto copy = Hold(Create<TClassDefStruct>());
    root->CopyTo(copy.get());
    EXPECT_EQ(Names(copy.get()), Names(root.get()));
    const rPropertyStruct* tables = Entry(copy.get(), "Tables");
    EXPECT_NE(tables->Struct, Entry(root.get(), "Tables")->Struct);
    EXPECT_EQ(tables->Struct->GetParent(), copy);
    EXPECT_EQ(tables->Property, Entry(root.get(), "Tables")->Property);
    const rPropertyStruct* keys = Entry(tables->Struct.get(), "Keys");
    ASSERT_TRUE(keys->Structs);
    EXPECT_NE(com::Query<IClassDefStruct>(keys->Structs->Get(0)), keys->Struct);

    // Changing the copy leaves the original whole.
    copy->GetPropertyList()->Remove("Tables");
    EXPECT_EQ(root->GetPropertyList()->GetCount(), 3);
}

TEST_F(ClassDefStructTest, SubtractAnEqualCopyLeavesNothing)
{
    const auto root = Build(Model.get());
    const auto copy = Hold(Create<TClassDefStruct>());
    root->CopyTo(copy.get());
    root->Subtract(copy.get());
    EXPECT_EQ(root->GetPropertyList()->GetCount(), 0);
}

TEST_F(ClassDefStructTest, SubtractOnePlainPropertyDeletesExactlyThatEntry)
{
    const auto root = Build(Model.get());
    const auto other = Hold(Create<TClassDefStruct>());
    root->CopyTo(other.get());
    other->GetPropertyList()->Remove("Tables");
    other->GetPropertyList()->Remove("Views");
    root->Subtract(other.get());
    EXPECT_EQ(Names(root.get()), QStringList({"Tables", "Views"}));
}

TEST_F(ClassDefStructTest, SubtractDeletesTheEntryOfAnEmptiedNestedStructure)
{
    const auto root = Build(Model.get());
    // Table without Name, and with Columns and Keys whole: subtracting it from the Table leaves
    // only Table.Name.
    const auto table = Hold(Build(Table.get()));
    table->GetPropertyList()->Remove("Name");
    root->Subtract(table.get());
    EXPECT_EQ(Names(Entry(root.get(), "Tables")->Struct.get()), QStringList({"Name"}));

    // Everything of the View: the Views entry goes.
    const auto view = Build(View.get());
    const auto model = Hold(Create<TClassDefStruct>());
    root->CopyTo(model.get());
    model->GetPropertyList()->Remove("Name");
    model->GetPropertyList()->Remove("Tables");
    root->Subtract(model.get());
    EXPECT_EQ(Names(root.get()), QStringList({"Name", "Tables"}));

    // An entry with a list: both members emptied, the entry goes as well.
    const auto again = Build(Model.get());
    const auto keysOnly = Build(Table.get());
    keysOnly->GetPropertyList()->Remove("Name");
    keysOnly->GetPropertyList()->Remove("Columns");
    again->Subtract(keysOnly.get());
    EXPECT_EQ(Names(Entry(again.get(), "Tables")->Struct.get()), QStringList({"Name", "Columns"}));
}

TEST_F(ClassDefStructTest, EmptyOtherChangesNothing)
{
    const auto root = Build(Model.get());
    const auto empty = Hold(Create<TClassDefStruct>());
    com::Query<_IClassDefStruct>(empty)->SetClassDef(Model.get());
    root->Subtract(empty.get());
    root->Merge(empty.get(), nullptr);
    EXPECT_EQ(root->Intersect(empty.get()), nullptr);
    EXPECT_EQ(root->Intersect(nullptr), nullptr);
    EXPECT_EQ(root->GetPropertyList()->GetCount(), 3);
}

TEST_F(ClassDefStructTest, MergeCreatesTheMissingPathFromRoot)
{
    const auto schema = Build(Model.get());
    const auto target = Hold(Create<TClassDefStruct>());
    schema->CopyTo(target.get());
    target->GetPropertyList()->Remove("Tables");
    ASSERT_EQ(target->FindByName("Column"), nullptr);

    const auto column = Hold(Create<TClassDefStruct>());
    Entry(schema.get(), "Tables")->Struct->FindByName("Column")->CopyTo(column.get());
    column->GetPropertyList()->Remove("Name");
    target->Merge(column.get(), schema.get());

    const rPropertyStruct* tables = Entry(target.get(), "Tables");
    ASSERT_TRUE(tables && tables->Struct);
    EXPECT_EQ(tables->Struct->GetParent(), target);
    // Column is held through Columns and through Keys in the schema: both paths are made.
    const auto table = tables->Struct;
    const rPropertyStruct* columns = Entry(table.get(), "Columns");
    ASSERT_TRUE(columns && columns->Struct);
    EXPECT_EQ(Names(columns->Struct.get()), QStringList({"DataType"}));
    EXPECT_EQ(columns->Struct->GetParent(), table);
    const rPropertyStruct* keys = Entry(table.get(), "Keys");
    ASSERT_TRUE(keys && keys->Struct);
    EXPECT_EQ(keys->Struct->GetClassDef()->GetName(), "Column");
    EXPECT_EQ(target->FindAllByName("Column")->GetCount(), 2);
}

TEST_F(ClassDefStructTest, MergeAddsMissingEntries)
{
    const auto root = Build(Model.get());
    const auto small = Hold(Create<TClassDefStruct>());
    root->CopyTo(small.get());
    small->GetPropertyList()->Remove("Views");
    const auto views = Hold(Create<TClassDefStruct>());
    root->CopyTo(views.get());
    views->GetPropertyList()->Remove("Name");
    views->GetPropertyList()->Remove("Tables");
    small->Merge(views.get(), nullptr);
    EXPECT_EQ(Names(small.get()), QStringList({"Name", "Tables", "Views"}));
    EXPECT_EQ(Entry(small.get(), "Views")->Struct->GetParent(), small);
}

TEST_F(ClassDefStructTest, MergeOfOneClassReachesOnlyThatClassOfAPropertyHoldingSeveral)
{
    const auto table = Build(Table.get());
    const auto target = Hold(Create<TClassDefStruct>());
    table->CopyTo(target.get());
    rPropertyStruct* targetKeys = Entry(target.get(), "Keys");
    ASSERT_TRUE(targetKeys && targetKeys->Structs);
    ASSERT_EQ(targetKeys->Structs->GetCount(), 2);
    const auto targetKey = com::Query<IClassDefStruct>(targetKeys->Structs->Get(0));
    const auto targetColumn = com::Query<IClassDefStruct>(targetKeys->Structs->Get(1));
    ASSERT_EQ(targetColumn->GetClassDef()->GetName(), "Column");
    targetColumn->GetPropertyList()->Remove("DataType");

    // The source's Keys hold the column class alone.
    const auto source = Hold(Create<TClassDefStruct>());
    table->CopyTo(source.get());
    rPropertyStruct* sourceKeys = Entry(source.get(), "Keys");
    sourceKeys->Struct = com::Query<IClassDefStruct>(sourceKeys->Structs->Get(1));
    sourceKeys->Structs = nullptr;

    target->Merge(source.get(), nullptr);
    EXPECT_EQ(Names(targetKey.get()), QStringList({"Name"}));
    EXPECT_EQ(Names(targetColumn.get()), QStringList({"Name", "DataType"}));
}

TEST_F(ClassDefStructTest, IntersectKeepsWhatBothHold)
{
    const auto root = Build(Model.get());
    const auto other = Hold(Create<TClassDefStruct>());
    root->CopyTo(other.get());
    other->GetPropertyList()->Remove("Views");
    const auto both = Hold(root->Intersect(other.get()));
    ASSERT_TRUE(both);
    EXPECT_EQ(Names(both.get()), QStringList({"Name", "Tables"}));

    // Of another class: the copy of the structure of that class in this tree.
    const auto view = Build(View.get());
    view->GetPropertyList()->Remove("Query");
    const auto part = Hold(root->Intersect(view.get()));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->GetClassDef()->GetName(), "View");
    EXPECT_EQ(Names(part.get()), QStringList({"Name"}));
    // Roles swapped when only the other tree holds this class.
    const auto swapped = Hold(view->Intersect(root.get()));
    ASSERT_TRUE(swapped);
    EXPECT_EQ(swapped->GetClassDef()->GetName(), "View");
}

TEST_F(ClassDefStructTest, WrapperCachesLookUpsByObjectType)
{
    const auto root = Build(Model.get());
    const auto wrapper = com::Ptr<IClassDefStruct>(new TClassDefStructWrapper(root.get()));
    EXPECT_EQ(com::Query<_IClassDefStruct>(wrapper), com::Query<_IClassDefStruct>(root));

    const auto first = wrapper->FindByObjectType(5);
    ASSERT_TRUE(first);
    // A second View structure that the walk meets first (the last entry is visited first).
    const auto extra = Hold(Create<TClassDefStruct>());
    com::Query<_IClassDefStruct>(extra)->SetClassDef(Model.get());
    auto entry = new rPropertyStruct;
    entry->Property = Model->AddProperty("MoreViews", QuilAOType::Dispatch);
    entry->Struct = Create<TClassDefStruct>();
    first->CopyTo(entry->Struct.get());
    entry->Struct->SetParent(extra.get());
    extra->GetPropertyList()->Add(entry);
    wrapper->Merge(extra.get(), nullptr);
    ASSERT_NE(root->FindByObjectType(5), first);
    EXPECT_EQ(wrapper->FindByObjectType(5), first);

    // Subtract empties the cache.
    const auto views = Hold(Create<TClassDefStruct>());
    com::Query<_IClassDefStruct>(views)->SetClassDef(Model.get());
    views->GetPropertyList()->AddCopy(Entry(root.get(), "MoreViews"));
    wrapper->Subtract(views.get());
    EXPECT_EQ(wrapper->FindByObjectType(5), first);
}

TEST_F(ClassDefStructTest, PropertyListOperations)
{
    const auto root = Build(Model.get());
    const auto list = root->GetPropertyList();
    EXPECT_EQ(list->IndexOfName("Views"), 2);
    EXPECT_EQ(list->IndexOfName("views"), -1);
    EXPECT_EQ(list->FindByName("Nope"), nullptr);
    EXPECT_THROW(list->Get(3), rtl::EListError);
    EXPECT_THROW(list->Delete(-1), rtl::EListError);

    const auto keysOwner = Entry(root.get(), "Tables")->Struct;
    const rPropertyStruct* keys = Entry(keysOwner.get(), "Keys");
    const int index = list->AddCopy(const_cast<rPropertyStruct*>(keys));
    EXPECT_EQ(list->Get(index)->Struct, keys->Struct);
    EXPECT_EQ(list->Get(index)->Structs, nullptr);
    // Removing the copy clears the shared nested structure: AddCopy shares, it does not copy.
    list->Remove("Keys");
    EXPECT_EQ(list->GetCount(), 3);
    list->Remove("Nope");
    EXPECT_EQ(list->GetCount(), 3);
}

TEST_F(ClassDefStructTest, BuildFromSelection)
{
    const auto root = Build(Model.get());
    const auto empty = Create<TBaseList>();
    EXPECT_EQ(root->BuildFromSelection(empty.get()), nullptr);
    EXPECT_EQ(root->BuildFromSelection(nullptr), nullptr);

    const auto selection = Create<TBaseList>();
    selection->Add(
        static_cast<IQuilBaseCore*>(New<TFakeSelectionClass>(3, QList<QByteArray>{"DataType", "Bogus"})));
    selection->Add(static_cast<IQuilBaseCore*>(New<TFakeSelectionClass>(5, QList<QByteArray>{"Query"})));
    const auto built = Hold(root->BuildFromSelection(selection.get()));
    ASSERT_TRUE(built);
    EXPECT_EQ(built->GetClassDef()->GetName(), "Model");
    EXPECT_EQ(Names(built.get()), QStringList({"Tables", "Views"}));
    EXPECT_EQ(Names(Entry(built.get(), "Views")->Struct.get()), QStringList({"Query"}));
    const auto columns = built->FindAllByName("Column");
    ASSERT_EQ(columns->GetCount(), 2);
    for (int i = 0; i < columns->GetCount(); ++i)
        EXPECT_EQ(Names(com::Query<IClassDefStruct>(columns->Get(i)).get()), QStringList({"DataType"}));
    selection->Clear();
}

} // namespace
