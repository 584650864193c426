// The package item bases over test packages: load states and passes, on-demand loading, read-only
// answers, the folder tree and copying.

#include "PackageTestClasses.h"

#include "core/QuilException.h"
#include "packages/PackageServices.h"
#include "scripting/QuilAOProperty.h"

#include "platform/com/Guid.h"

#include <gtest/gtest.h>

using namespace packagetest;

namespace {

GUID PackageItemG(const char* text)
{
    GUID id;
    com::TryParseGuid(QString::fromLatin1(text), id);
    return id;
}

const char* const kFolderId = "{7A000000-0000-0000-0000-000000000001}";
const char* const kScriptId = "{7A000000-0000-0000-0000-000000000002}";

// A folder and a script inside it, as a package file holds them.
QString ItemPackageXml()
{
    return QStringLiteral(R"(<TestPackage ObjectType="106" Version="1.20">
<Items>
<TestFolder ObjectType="104" QuilAOName="TestFolder"><Id>%1</Id><Name>Folder1</Name><Caption>Scripts</Caption><Description>all of them</Description></TestFolder>
<TestScript ObjectType="105" QuilAOName="TestScript"><Id>%2</Id><Name>Script1</Name><Caption>First</Caption><Parent><Id>%1</Id></Parent><Category>Generation</Category><Source>function main() {}</Source></TestScript>
</Items>
</TestPackage>)")
        .arg(QLatin1String(kFolderId), QLatin1String(kScriptId));
}

QString Text(IQuilBase* item, const char* property)
{
    QuilAOVariant value;
    com::Query<IQuilAO>(item)->GetPropertyValueByName(QString::fromLatin1(property), value);
    return QuilAOVariantText(value);
}

QStringList PackageItemNames(IQuilList* list)
{
    QStringList names;
    for (int i = 0; list && i < list->GetCount(); ++i)
        names << list->Get(i)->GetName();
    return names;
}

class PackageItems : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureScripting();
        Manager = Create<TTestPackageManager>();
        System = Manager->AddPackage(QStringLiteral("System"),
                                     PackageItemG("{7B000000-0000-0000-0000-000000000001}"));
        System->System = true;
        User = Manager->AddPackage(QStringLiteral("My Package"), UserPackageId());
    }
    void TearDown() override
    {
        PackageServices().GetExpertMode = nullptr;
        Manager->ReleaseAll();
    }

    // A new item in memory (fully loaded).
    TTestTreeItem* New(TTestPackage* package, std::int32_t type, const QString& name)
    {
        const auto item = package->CreateNewObjectInternal(type, false, true);
        item->SetName(name);
        return dynamic_cast<TTestTreeItem*>(item->AsObject());
    }
    // An item as the reader creates it, nothing read yet.
    TTestTreeItem* Unread(TTestPackage* package, std::int32_t type, const char* id)
    {
        const auto item = package->CreateNewObjectInternal(type, false, false);
        item->SetId(PackageItemG(id));
        return dynamic_cast<TTestTreeItem*>(item->AsObject());
    }
    TTestTreeItem* ItemById(TTestPackage* package, const char* id)
    {
        const auto item = com::Query<IQuilBase>(package->Items->GetById(PackageItemG(id)));
        return item ? dynamic_cast<TTestTreeItem*>(item->AsObject()) : nullptr;
    }

    com::Ptr<TTestPackageManager> Manager;
    TTestPackage* System = nullptr;
    TTestPackage* User = nullptr;
};

// ---- load states -----------------------------------------------------------------------------------

TEST_F(PackageItems, LoadStatesFollowThePassTable)
{
    struct Case {
        const char* calls; // B: BeforeLoad, A: AfterLoad
        std::int32_t state;
        bool loaded;
    };
    const Case cases[] = {
        {"", 0, false},       {"B", 1, false},      {"BA", 2, false},      {"BB", 1, false},
        {"AA", 0, false},     {"BAA", 2, false},    {"BAB", 8, false},     {"BABA", 9, false},
        {"BABAB", 10, false}, {"BABABA", 11, true}, {"BABABAB", 11, true}, {"BABABABA", 11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls);
        TTestTreeItem* item = Unread(System, kScriptType, "{7A000000-0000-0000-0000-0000000000AA}");
        for (const char* call = c.calls; *call; ++call)
            *call == 'B' ? item->BeforeLoad() : item->AfterLoad();
        EXPECT_EQ(item->GetLoadState(), c.state);
        EXPECT_EQ(item->IsLoaded(), c.loaded);
        item->Delete();
    }
}

TEST_F(PackageItems, ItemMadeInMemoryIsLoadedFromTheStart)
{
    TTestTreeItem* item = New(User, kFolderType, QStringLiteral("Fresh"));
    EXPECT_TRUE(item->IsLoaded());
    EXPECT_EQ(item->GetLoadState(), 0);
}

TEST_F(PackageItems, PassesReadTheirPropertiesThroughTheFormatter)
{
    System->Xml = ItemPackageXml();
    System->ReadItems();
    Manager->ConsolidateReferences();

    TTestTreeItem* folder = ItemById(System, kFolderId);
    TTestTreeItem* script = ItemById(System, kScriptId);
    ASSERT_TRUE(folder && script);
    // First pass: the folder reads everything, the script only its first-pass properties.
    EXPECT_EQ(folder->GetCaption(), QStringLiteral("Scripts"));
    EXPECT_EQ(Text(folder, "Description"), QStringLiteral("all of them"));
    EXPECT_EQ(script->GetName(), QStringLiteral("Script1"));
    EXPECT_EQ(script->GetCaption(), QStringLiteral("First"));
    EXPECT_EQ(Text(script, "Category"), QString());
    EXPECT_EQ(Text(script, "Source"), QString());
    EXPECT_EQ(script->GetLoadState(), 2);
    EXPECT_FALSE(script->IsLoaded());
    // The children are rebuilt from the parents stored in the file.
    EXPECT_EQ(PackageItemNames(folder->GetChildren().get()), QStringList{QStringLiteral("Script1")});
    EXPECT_EQ(script->GetParent()->GetId(), folder->GetId());

    ASSERT_TRUE(System->LoadItem(script));
    EXPECT_EQ(script->GetLoadState(), 9);
    EXPECT_EQ(Text(script, "Category"), QStringLiteral("Generation"));
    EXPECT_EQ(Text(script, "Source"), QString());
    EXPECT_FALSE(script->IsLoaded());

    ASSERT_TRUE(System->LoadItem(script));
    EXPECT_EQ(script->GetLoadState(), 11);
    EXPECT_EQ(Text(script, "Source"), QStringLiteral("function main() {}"));
    EXPECT_EQ(Text(script, "Category"), QStringLiteral("Generation"));
    EXPECT_EQ(script->GetCaption(), QStringLiteral("First"));
    EXPECT_TRUE(script->IsLoaded());
    // Reading again does not add the script to its folder twice.
    EXPECT_EQ(folder->GetChildren()->GetCount(), 1);
}

TEST_F(PackageItems, PackageBeingWrittenMakesEveryStoredPropertyCount)
{
    System->Xml = ItemPackageXml();
    System->ReadItems();
    TTestTreeItem* script = ItemById(System, kScriptId);
    ASSERT_TRUE(script);
    com::Ptr<IQuilAOProperty> source;
    for (int i = 0; i < script->GetPropertyCount(); ++i)
        if (const auto property = script->GetPropertyDef(i); property->GetName() == QLatin1String("Source"))
            source = property;
    ASSERT_TRUE(source);
    // State 2 lies between passes: nothing is read.
    EXPECT_FALSE(script->IsStoredProperty(source.get()));
    System->Saving = true;
    EXPECT_TRUE(script->IsStoredProperty(source.get()));
}

// ---- on-demand loading ---------------------------------------------------------------------------

TEST_F(PackageItems, LoadReadsTheItemAndAnnouncesIt)
{
    System->Xml = ItemPackageXml();
    TTestTreeItem* folder = Unread(System, kFolderType, kFolderId);
    ASSERT_FALSE(folder->IsLoaded());

    folder->Load();

    EXPECT_TRUE(folder->IsLoaded());
    EXPECT_EQ(System->LoadItemCalls, 1);
    EXPECT_EQ(folder->GetCaption(), QStringLiteral("Scripts"));
    ASSERT_EQ(Manager->Sender->Messages.size(), 1u);
    const SentMessage& m = Manager->Sender->Messages.front();
    EXPECT_EQ(m.SenderId, Manager->GetId());
    EXPECT_EQ(m.ObjectId, folder->GetId());
    EXPECT_EQ(m.TransactionId, folder->GetId());
    EXPECT_EQ(m.OwnerId, System->GetId());
    EXPECT_EQ(m.ObjectType, kFolderType);
    EXPECT_EQ(m.Kind, 21);
    EXPECT_EQ(m.Parameter, 2);

    folder->Load();
    EXPECT_EQ(System->LoadItemCalls, 1);
    EXPECT_EQ(Manager->Sender->Messages.size(), 1u);
}

TEST_F(PackageItems, ItemMissingFromItsFileStaysUnloadedAndCannotBeCopied)
{
    System->Xml = ItemPackageXml();
    TTestTreeItem* gone = Unread(System, kFolderType, "{7A000000-0000-0000-0000-0000000000FF}");

    gone->Load();
    EXPECT_FALSE(gone->IsLoaded());
    EXPECT_TRUE(Manager->Sender->Messages.empty());

    EXPECT_FALSE(gone->CanBeCopied());
    EXPECT_EQ(System->LoadItemCalls, 2);
}

TEST_F(PackageItems, ItemOutsideAPackageCanAlwaysBeCopied)
{
    const auto loose = Create<TTestFolder>(nullptr, QByteArray());
    EXPECT_TRUE(loose->CanBeCopied());
    loose->Load();
    EXPECT_FALSE(loose->IsLoaded());
}

TEST_F(PackageItems, DeletingLoadsAPackageThatIsNotFullyRead)
{
    TTestTreeItem* folder = New(System, kFolderType, QStringLiteral("Old"));
    System->LoadState = 2;
    folder->Delete();
    EXPECT_EQ(System->PackageLoads, 1);
    EXPECT_EQ(System->Items->GetCount(), 0);

    TTestTreeItem* other = New(System, kFolderType, QStringLiteral("Other"));
    other->Delete();
    EXPECT_EQ(System->PackageLoads, 1);
}

// ---- read-only and changes ---------------------------------------------------------------------------

bool ExpertOn()
{
    return true;
}

bool ExpertOff()
{
    return false;
}

TEST_F(PackageItems, ReadOnlyFollowsTheFileAndTheExpertMode)
{
    struct Case {
        bool fileReadOnly;
        bool system;
        bool (*expertMode)();
        bool readOnly;
    };
    const Case cases[] = {
        {false, false, nullptr, false},    {true, false, &ExpertOn, true},  {false, true, nullptr, true},
        {false, true, &ExpertOff, true},   {false, true, &ExpertOn, false}, {true, true, &ExpertOn, true},
        {false, false, &ExpertOff, false},
    };
    TTestTreeItem* item = New(System, kScriptType, QStringLiteral("S"));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.fileReadOnly << c.system << (c.expertMode ? c.expertMode() : -1));
        System->FileReadOnly = c.fileReadOnly;
        System->System = c.system;
        PackageServices().GetExpertMode = c.expertMode;
        EXPECT_EQ(item->IsReadOnly(), c.readOnly);
        EXPECT_EQ(item->GetOpenedReadOnly(), c.fileReadOnly);
    }
}

TEST_F(PackageItems, MarkChangedMarksThePackageModified)
{
    TTestTreeItem* item = New(User, kScriptType, QStringLiteral("S"));
    EXPECT_FALSE(item->IsChanged());
    item->MarkChanged();
    EXPECT_TRUE(item->IsChanged());
    EXPECT_EQ(User->ModifiedMarks, 1);
}

TEST_F(PackageItems, NewChildOfAnItemIsHandedToThePackageManager)
{
    TTestTreeItem* item = New(User, kScriptType, QStringLiteral("S"));
    const auto child = Create<TTestFolder>(item, QByteArray());
    child->SetName(QStringLiteral("Inner"));
    item->AddChildToList(child.get());
    EXPECT_EQ(Manager->HandedOver, QStringList{QStringLiteral("Inner")});
    child->ReleaseTree();
}

// ---- the tree --------------------------------------------------------------------------------------

TEST_F(PackageItems, AddChildIgnoresAnItemWithAKnownId)
{
    TTestTreeItem* folder = New(User, kFolderType, QStringLiteral("F"));
    TTestTreeItem* script = New(User, kScriptType, QStringLiteral("S"));
    folder->AddChild(script);
    const auto twin = Create<TTestScript>(nullptr, QByteArray());
    twin->SetId(script->GetId());
    folder->AddChild(twin.get());
    folder->AddChild(script);
    EXPECT_EQ(folder->GetChildren()->GetCount(), 1);
    folder->RemoveChild(script);
    EXPECT_EQ(folder->GetChildren()->GetCount(), 0);
}

TEST_F(PackageItems, SetParentMovesTheItemAndRecordsEveryoneInvolved)
{
    TTestTreeItem* from = New(User, kFolderType, QStringLiteral("From"));
    TTestTreeItem* to = New(System, kFolderType, QStringLiteral("To"));
    TTestTreeItem* item = New(User, kScriptType, QStringLiteral("Item"));
    item->SetParent(from);
    Manager->History->Calls.clear();

    item->SetParent(to);

    EXPECT_EQ(item->GetParent()->GetId(), to->GetId());
    EXPECT_EQ(from->GetChildren()->GetCount(), 0);
    EXPECT_EQ(PackageItemNames(to->GetChildren().get()), QStringList{QStringLiteral("Item")});
    for (const char* name : {"Modify Item", "Modify From", "Modify To"})
        EXPECT_TRUE(Manager->History->Calls.contains(QString::fromLatin1(name))) << name;

    item->SetParent(nullptr);
    EXPECT_FALSE(item->GetParent());
    EXPECT_EQ(to->GetChildren()->GetCount(), 0);
}

TEST_F(PackageItems, RemovingAFolderTakesItsSubtreeAndLeavesItsSiblings)
{
    TTestTreeItem* top = New(System, kFolderType, QStringLiteral("Top"));
    TTestTreeItem* sibling = New(System, kScriptType, QStringLiteral("Sibling"));
    TTestTreeItem* folder = New(User, kFolderType, QStringLiteral("Folder"));
    TTestTreeItem* a = New(User, kFolderType, QStringLiteral("A"));
    TTestTreeItem* a1 = New(User, kScriptType, QStringLiteral("A1"));
    TTestTreeItem* b = New(System, kScriptType, QStringLiteral("B"));
    sibling->SetParent(top);
    folder->SetParent(top);
    a->SetParent(folder);
    a1->SetParent(a);
    b->SetParent(folder);
    // A child that names another parent is not this folder's to remove.
    TTestTreeItem* stray = New(User, kScriptType, QStringLiteral("Stray"));
    folder->GetChildren()->Add(static_cast<IQuilBase*>(stray));
    stray->SetParentDirect(top);
    Manager->History->Calls.clear();

    folder->Delete();

    EXPECT_EQ(PackageItemNames(top->GetChildren().get()), QStringList{QStringLiteral("Sibling")});
    EXPECT_EQ(PackageItemNames(System->Items.get()),
              (QStringList{QStringLiteral("Top"), QStringLiteral("Sibling")}));
    EXPECT_EQ(PackageItemNames(User->Items.get()), QStringList{QStringLiteral("Stray")});
    QStringList deletes;
    for (const QString& call : Manager->History->Calls)
        if (call.startsWith(QLatin1String("Delete ")) && !deletes.contains(call)) deletes << call;
    EXPECT_EQ(deletes, (QStringList{QStringLiteral("Delete Folder"), QStringLiteral("Delete B"),
                                    QStringLiteral("Delete A"), QStringLiteral("Delete A1")}));
}

TEST_F(PackageItems, ChildOfASystemFolderGoesIntoTheUserPackage)
{
    TTestTreeItem* folder = New(System, kFolderType, QStringLiteral("SystemFolder"));

    const auto created = folder->CreateNewObject(kScriptType, QStringLiteral("Mine"));

    ASSERT_TRUE(created);
    EXPECT_EQ(created->GetOwner()->GetId(), UserPackageId());
    EXPECT_EQ(PackageItemNames(User->Items.get()), QStringList{QStringLiteral("Mine")});
    EXPECT_EQ(PackageItemNames(System->Items.get()), QStringList{QStringLiteral("SystemFolder")});
    EXPECT_EQ(PackageItemNames(folder->GetChildren().get()), QStringList{QStringLiteral("Mine")});
    EXPECT_EQ(TreeItemOf(created.get())->GetParent()->GetId(), folder->GetId());
    EXPECT_EQ(folder->GetNewObjectBaseName(kScriptType), QStringLiteral("My PackageBase"));
}

TEST_F(PackageItems, WithoutAUserPackageNothingIsCreated)
{
    TTestTreeItem* folder = New(System, kFolderType, QStringLiteral("SystemFolder"));
    User->Delete();
    User = nullptr;

    try {
        folder->CreateNewObject(kScriptType, QStringLiteral("Mine"));
        FAIL() << "created without a user package";
    } catch (const EQuilException& e) {
        EXPECT_EQ(e.ErrorText, QStringLiteral("User Package has not been found!"));
        EXPECT_EQ(e.Details,
                  QStringLiteral("New object has to be added to User Package that can't be found."));
        EXPECT_EQ(e.Code, 1006);
        EXPECT_EQ(e.Level, 4);
        EXPECT_EQ(e.InstanceID, 0);
    }
    EXPECT_EQ(folder->GetChildren()->GetCount(), 0);
    EXPECT_EQ(System->Items->GetCount(), 1);
    EXPECT_THROW(folder->GetNewObjectBaseName(kScriptType), EQuilException);
}

TEST_F(PackageItems, ItemWithoutParentStaysAtTheTop)
{
    TTestTreeItem* item = New(User, kFolderType, QStringLiteral("Top"));
    item->ConsolidateReferences();
    EXPECT_FALSE(item->GetParent());
}

TEST_F(PackageItems, ReleasingAnItemTakesItOutOfItsParent)
{
    TTestTreeItem* folder = New(User, kFolderType, QStringLiteral("F"));
    TTestTreeItem* script = New(User, kScriptType, QStringLiteral("S"));
    script->SetParent(folder);
    const com::Ptr<IQuilBase> keep(static_cast<IQuilBase*>(script));
    User->Items->Remove(static_cast<IQuilBase*>(script));

    script->ReleaseReferences();

    EXPECT_EQ(folder->GetChildren()->GetCount(), 0);
    EXPECT_FALSE(script->GetParent());
}

TEST_F(PackageItems, DefaultNameBecomesTheCaption)
{
    TTestTreeItem* named = New(User, kFolderType, QStringLiteral("Kept"));
    named->SetCaption(QStringLiteral("Caption"));
    named->AssignDefaultName();
    EXPECT_EQ(named->GetCaption(), QStringLiteral("Caption"));

    const auto unnamed = User->CreateNewObjectInternal(kFolderType, false, true);
    dynamic_cast<TTestTreeItem*>(unnamed->AsObject())->AssignDefaultName();
    EXPECT_FALSE(unnamed->GetName().isEmpty());
    EXPECT_EQ(dynamic_cast<TTestTreeItem*>(unnamed->AsObject())->GetCaption(), unnamed->GetName());
}

// ---- copying ----------------------------------------------------------------------------------------

TEST_F(PackageItems, CopyAllPropertiesSharesParentAndChildren)
{
    TTestTreeItem* parent = New(User, kFolderType, QStringLiteral("P"));
    TTestTreeItem* source = New(User, kFolderType, QStringLiteral("Source"));
    TTestTreeItem* child = New(User, kScriptType, QStringLiteral("Child"));
    source->SetParent(parent);
    child->SetParent(source);
    source->SetCaption(QStringLiteral("Shown"));
    TTestTreeItem* copy = New(User, kFolderType, QStringLiteral("Copy"));

    copy->CopyAllProperties(source);

    EXPECT_EQ(copy->GetCaption(), QStringLiteral("Shown"));
    EXPECT_EQ(copy->GetParent()->GetId(), parent->GetId());
    EXPECT_EQ(PackageItemNames(parent->GetChildren().get()), QStringList{QStringLiteral("Source")});
    EXPECT_EQ(PackageItemNames(copy->GetChildren().get()), QStringList{QStringLiteral("Child")});
    EXPECT_EQ(com::Identity(copy->GetChildren()->Get(0).get()),
              com::Identity(static_cast<IQuilBase*>(child)));
}

TEST_F(PackageItems, AfterCopyMovesChildrenOnlyInTheRightMode)
{
    struct Case {
        bool flag1, flag2, flag3, targetIsPackage;
        bool moved, recorded;
    };
    const Case cases[] = {
        {true, false, false, false, true, true},    {true, true, false, false, true, false},
        {false, false, false, false, false, false}, {true, false, true, false, false, false},
        {true, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.flag1 << c.flag2 << c.flag3 << c.targetIsPackage);
        TTestTreeItem* source = New(User, kFolderType, QStringLiteral("Source"));
        TTestTreeItem* first = New(User, kScriptType, QStringLiteral("First"));
        TTestTreeItem* second = New(User, kScriptType, QStringLiteral("Second"));
        first->SetParent(source);
        second->SetParent(source);
        TTestTreeItem* copy = New(User, kFolderType, QStringLiteral("Copy"));
        const com::Ptr<TTestCopyManager> manager(new TTestCopyManager);
        manager->Flags[0] = c.flag1;
        manager->Flags[1] = c.flag2;
        manager->Flags[2] = c.flag3;
        manager->TargetIsPackage = c.targetIsPackage;
        Manager->History->Calls.clear();

        copy->AfterCopy(source, copy, manager.get());

        ASSERT_EQ(manager->Asked.size(), 1u);
        EXPECT_EQ(manager->Asked.front()->GetId(), source->GetId());
        if (c.moved) {
            EXPECT_EQ(PackageItemNames(copy->GetChildren().get()),
                      (QStringList{QStringLiteral("Second"), QStringLiteral("First")}));
            EXPECT_EQ(source->GetChildren()->GetCount(), 0);
            EXPECT_EQ(first->GetParent()->GetId(), copy->GetId());
        } else {
            EXPECT_EQ(copy->GetChildren()->GetCount(), 0);
            EXPECT_EQ(source->GetChildren()->GetCount(), 2);
        }
        EXPECT_EQ(Manager->History->Calls.contains(QStringLiteral("Modify First")), c.recorded);
        for (TTestTreeItem* item : {source, first, second, copy}) {
            item->SetParentDirect(nullptr);
            item->GetChildren()->Clear();
            item->Delete();
        }
    }
}

TEST_F(PackageItems, ObjectsToCopyListEachChildBeforeItsDescendants)
{
    TTestTreeItem* root = New(User, kFolderType, QStringLiteral("Root"));
    TTestTreeItem* a = New(User, kFolderType, QStringLiteral("A"));
    TTestTreeItem* a1 = New(User, kScriptType, QStringLiteral("A1"));
    TTestTreeItem* b = New(User, kScriptType, QStringLiteral("B"));
    a->SetParent(root);
    a1->SetParent(a);
    b->SetParent(root);
    EXPECT_EQ(PackageItemNames(root->GetObjectsToCopy().get()),
              (QStringList{QStringLiteral("A"), QStringLiteral("A1"), QStringLiteral("B")}));
    EXPECT_EQ(PackageItemNames(b->GetObjectsToCopy().get()), QStringList());

    // A cycle (as a damaged file could make it) lists each item once and ends.
    a1->AddChild(root);
    EXPECT_EQ(PackageItemNames(root->GetObjectsToCopy().get()),
              (QStringList{QStringLiteral("A"), QStringLiteral("A1"), QStringLiteral("B")}));
    a1->RemoveChild(root);
}

TEST_F(PackageItems, CopyCreatedMakesTheCopyLoaded)
{
    TTestTreeItem* copy = Unread(User, kFolderType, "{7A000000-0000-0000-0000-0000000000CC}");
    ASSERT_FALSE(copy->IsLoaded());
    copy->BeforeCopy(nullptr, nullptr);
    EXPECT_TRUE(copy->IsLoaded());
}

} // namespace
