// Copying package tree items: the copy of the main item goes under the drop target or beside its
// original, items that come along go under the copies of their parents, a move hands the children
// that were not copied to the copy; transfer wrappers of the package manager carry the first item.

#include "PackageTestClasses.h"

#include "packages/PackageCopyManager.h"

#include "platform/com/Guid.h"

#include <gtest/gtest.h>

using namespace packagetest;

namespace {

QStringList PackageCopyManagerNames(IQuilList* list)
{
    QStringList names;
    for (int i = 0; list && i < list->GetCount(); ++i)
        names << list->Get(i)->GetName();
    return names;
}

class PackageCopying : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureScripting();
        Manager = Create<TTestPackageManager>();
        User = Manager->AddPackage(QStringLiteral("My Package"), UserPackageId());
    }
    void TearDown() override { Manager->ReleaseAll(); }

    TTestTreeItem* New(std::int32_t type, const QString& name, TTestTreeItem* parent = nullptr)
    {
        const auto item = User->CreateNewObjectInternal(type, false, true);
        item->SetName(name);
        auto* tree = dynamic_cast<TTestTreeItem*>(item->AsObject());
        if (parent) tree->SetParent(parent);
        return tree;
    }

    com::Ptr<TPackageCopyManager> NewCopy() { return Create<TPackageCopyManager>(Manager.get()); }

    // The copy of the original, found among the package's items by name and a different id.
    TTestTreeItem* CopyOf(TTestTreeItem* original)
    {
        for (int i = 0; i < User->Items->GetCount(); ++i) {
            const auto item = User->Items->Get(i);
            if (item->GetName() == original->GetName() && item->GetId() != original->GetId())
                return dynamic_cast<TTestTreeItem*>(com::Query<IQuilBase>(item)->AsObject());
        }
        return nullptr;
    }

    static QString ParentName(TTestTreeItem* item)
    {
        const auto parent = item ? item->GetParent() : nullptr;
        return parent ? parent->GetName() : QStringLiteral("<none>");
    }

    com::Ptr<TTestPackageManager> Manager;
    TTestPackage* User = nullptr;
};

TEST_F(PackageCopying, TheMainCopyGoesUnderTheDropTargetOrBesideItsOriginal)
{
    TTestTreeItem* tools = New(kFolderType, QStringLiteral("Tools"));
    TTestTreeItem* target = New(kFolderType, QStringLiteral("Target"));
    TTestTreeItem* script = New(kScriptType, QStringLiteral("Run"), tools);

    const auto dropped = NewCopy();
    dropped->AddObject(script);
    EXPECT_TRUE(dropped->IsMainOriginal(script));
    EXPECT_FALSE(dropped->IsMainOriginal(tools));
    EXPECT_TRUE(dropped->ParentIsPackage());
    dropped->SetParentItem(target);
    EXPECT_FALSE(dropped->ParentIsPackage());
    dropped->Paste(User);
    TTestTreeItem* onTarget = CopyOf(script);
    ASSERT_TRUE(onTarget);
    EXPECT_EQ(ParentName(onTarget), QStringLiteral("Target"));
    EXPECT_EQ(PackageCopyManagerNames(target->GetChildren().get()), QStringList({"Run"}));
    EXPECT_EQ(PackageCopyManagerNames(tools->GetChildren().get()), QStringList({"Run"}))
        << "the original stays where it was";
    EXPECT_EQ(tools->GetChildren()->Get(0)->GetId(), script->GetId());

    // Without a target item the copy goes beside its original.
    User->Items->Remove(static_cast<IQuilBase*>(onTarget));
    const auto beside = NewCopy();
    beside->AddObject(script);
    beside->Paste(User);
    TTestTreeItem* besideCopy = CopyOf(script);
    ASSERT_TRUE(besideCopy);
    EXPECT_EQ(ParentName(besideCopy), QStringLiteral("Tools"));
    EXPECT_EQ(tools->GetChildren()->GetCount(), 2);

    // The package as target item: the copy goes to the top of the tree, with no parent item.
    User->Items->Remove(static_cast<IQuilBase*>(besideCopy));
    TTestTreeItem* top = New(kScriptType, QStringLiteral("Top"));
    const auto toPackage = NewCopy();
    toPackage->AddObject(top);
    toPackage->SetParentItem(User);
    EXPECT_TRUE(toPackage->ParentIsPackage());
    toPackage->Paste(User);
    ASSERT_TRUE(CopyOf(top));
    EXPECT_EQ(ParentName(CopyOf(top)), QStringLiteral("<none>"));
}

TEST_F(PackageCopying, ItemsThatComeAlongGoUnderTheCopiesOfTheirParents)
{
    TTestTreeItem* tools = New(kFolderType, QStringLiteral("Tools"));
    TTestTreeItem* folder = New(kFolderType, QStringLiteral("Folder"), tools);
    TTestTreeItem* script = New(kScriptType, QStringLiteral("Run"), folder);
    TTestTreeItem* loose = New(kScriptType, QStringLiteral("Loose"), tools);

    const auto copy = NewCopy();
    copy->AddObject(folder);
    copy->AddObject(script);
    copy->AddObject(loose);
    copy->Paste(User);
    TTestTreeItem* folderCopy = CopyOf(folder);
    TTestTreeItem* scriptCopy = CopyOf(script);
    TTestTreeItem* looseCopy = CopyOf(loose);
    ASSERT_TRUE(folderCopy && scriptCopy && looseCopy);
    EXPECT_EQ(ParentName(folderCopy), QStringLiteral("Tools"));
    EXPECT_EQ(scriptCopy->GetParent()->GetId(), folderCopy->GetId());
    EXPECT_NE(scriptCopy->GetParent()->GetId(), folder->GetId());
    // Its parent was not copied: it is placed under none.
    EXPECT_EQ(ParentName(looseCopy), QStringLiteral("<none>"));
    EXPECT_EQ(folder->GetChildren()->GetCount(), 1) << "the original folder keeps its script";
}

TEST_F(PackageCopying, AMoveHandsTheChildrenThatWereNotCopiedToTheCopy)
{
    TTestTreeItem* tools = New(kFolderType, QStringLiteral("Tools"));
    TTestTreeItem* target = New(kFolderType, QStringLiteral("Target"));
    TTestTreeItem* folder = New(kFolderType, QStringLiteral("Folder"), tools);
    TTestTreeItem* first = New(kScriptType, QStringLiteral("First"), folder);
    TTestTreeItem* second = New(kScriptType, QStringLiteral("Second"), folder);

    const auto move = NewCopy();
    move->AddObject(folder);
    move->SetParentItem(target);
    EXPECT_FALSE(move->GetModeFlag(1));
    move->PasteKeepingNames(User);
    EXPECT_TRUE(move->GetModeFlag(1));
    EXPECT_FALSE(move->GetModeFlag(2));
    EXPECT_FALSE(move->GetModeFlag(3)) << "the originals come from the package tree";
    TTestTreeItem* folderCopy = CopyOf(folder);
    ASSERT_TRUE(folderCopy);
    EXPECT_EQ(ParentName(folderCopy), QStringLiteral("Target"));
    EXPECT_EQ(first->GetParent()->GetId(), folderCopy->GetId());
    EXPECT_EQ(second->GetParent()->GetId(), folderCopy->GetId());
    QStringList children = PackageCopyManagerNames(folderCopy->GetChildren().get());
    children.sort();
    EXPECT_EQ(children, QStringList({"First", "Second"}));
    EXPECT_EQ(folder->GetChildren()->GetCount(), 0);
}

TEST_F(PackageCopying, TheWrapperAddsItsItemsUpToTheLastMainIndex)
{
    TTestTreeItem* folder = New(kFolderType, QStringLiteral("Folder"));
    TTestTreeItem* script = New(kScriptType, QStringLiteral("Run"), folder);
    TTestTreeItem* other = New(kScriptType, QStringLiteral("Other"));
    const auto wrapper = Create<TPackageManagerExternalCopyWrapper>(Manager.get(), QByteArray());
    for (IQuilBase* item : std::initializer_list<IQuilBase*>{folder, script, other})
        wrapper->GetItems()->Add(item);

    struct Case {
        std::int32_t last;
        QStringList added;
    };
    const Case cases[] = {
        {0, {"Folder"}}, {1, {"Folder", "Run"}}, {7, {"Folder", "Run", "Other"}}, {-3, {"Folder"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        wrapper->SetLastMainIndex(c.last);
        const auto copy = NewCopy();
        wrapper->AddItemsToCopyManager(copy.get());
        QStringList added;
        for (const auto& record : copy->Originals())
            added << record->Object->GetName();
        EXPECT_EQ(added, c.added);
    }

    // Pasting into the wrapper sets it back to the first item alone.
    wrapper->SetLastMainIndex(2);
    const auto into = NewCopy();
    into->SetExternal(true);
    EXPECT_TRUE(into->GetModeFlag(2));
    into->Paste(static_cast<IQuilBase*>(wrapper.get()));
    EXPECT_EQ(wrapper->GetLastMainIndex(), 0);

    // Objects the wrapper does not carry are looked up in the package manager.
    EXPECT_EQ(wrapper->FindObjectById(User->GetId())->GetName(), QStringLiteral("My Package"));
    EXPECT_FALSE(wrapper->FindObjectById(com::CreateGuid()));
    wrapper->ReleaseTree();
}

TEST_F(PackageCopying, ItemsOfAReadWrapperRejoinTheirParents)
{
    TTestTreeItem* folder = New(kFolderType, QStringLiteral("Folder"));
    TTestTreeItem* script = New(kScriptType, QStringLiteral("Run"));
    TTestTreeItem* lone = New(kScriptType, QStringLiteral("Lone"));
    script->SetParentDirect(folder);
    const auto wrapper = Create<TPackageManagerExternalCopyWrapper>(Manager.get(), QByteArray());
    wrapper->GetItems()->Add(static_cast<IQuilBase*>(script));
    wrapper->GetItems()->Add(static_cast<IQuilBase*>(lone));
    const auto manager = Create<TPackageExternalCopyManager>(Manager.get());
    manager->ConsolidatePackageWrapper(wrapper.get());
    manager->ConsolidatePackageWrapper(wrapper.get());
    EXPECT_EQ(PackageCopyManagerNames(folder->GetChildren().get()), QStringList({"Run"})) << "taken once";
    EXPECT_EQ(lone->GetParent(), nullptr);
    wrapper->ReleaseTree();
}

} // namespace
