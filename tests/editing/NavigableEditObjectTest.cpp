// Stepping through the objects of a list in one dialog, new objects in the list, the objects of
// user-defined kinds, and the edit proxies that stand for model objects in a session.

#include "tests/editing/EditingFixture.h"

#include "core/QuilList.h"
#include "editing/objects/QuilEditNavigableSingleObject.h"
#include "editing/objects/QuilEditProxy.h"
#include "editing/shared/ModelTitleEditObject.h"
#include "model/Category.h"
#include "model/common/ToDo.h"

namespace edittest {
namespace {

class NavigableEditObjectTest : public EditingTest {
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            Categories.push_back(Model->CreateNewObject(kCategoryObjectType, QString::fromLatin1(name)));
        Edit = EditById(Categories[0]->GetId());
        Navigable = com::Query<IQuilNavigableEditObject>(Edit);
        Form = Attach(Edit.get());
    }
    void TearDown() override
    {
        Categories.clear();
        Navigable = nullptr;
        Edit = nullptr;
        Form = nullptr;
        EditingTest::TearDown();
    }
    QStringList Navigator() { return NamesOf(Navigable->GetNavigatorList()->GetList().get()); }

    std::vector<com::Ptr<IQuilBase>> Categories;
    com::Ptr<IQuilEditSingleObject> Edit;
    com::Ptr<IQuilNavigableEditObject> Navigable;
    com::Ptr<TRecordingForm> Form;
};

TEST_F(NavigableEditObjectTest, TheNavigatorListsTheObjectsAndTheCopyFollowsTheChoice)
{
    EXPECT_EQ(Navigator(), (QStringList{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(Navigable->GetOwnerCaption(), Model->GetFormattedName());
    Navigable->NavigateTo(Categories[2]->GetId());
    EXPECT_EQ(Edit->GetWorkingCopy()->GetName(), QStringLiteral("Gamma"));
    EXPECT_EQ(Edit->GetWorkingCopy()->GetId(), Categories[2]->GetId());
    EXPECT_EQ(Edit->GetOriginalObject()->GetId(), Categories[2]->GetId());
    Edit->EnsureOpen();
    Edit->GetWorkingCopy()->SetName(QStringLiteral("Third"));
    Edit->Commit();
    EXPECT_EQ(Categories[2]->GetName(), QStringLiteral("Third"));
    EXPECT_EQ(Categories[0]->GetName(), QStringLiteral("Alpha"));
    EXPECT_EQ(Navigator(), (QStringList{"Alpha", "Beta", "Third"}));
    Navigable->NavigateTo(com::CreateGuid());
    EXPECT_EQ(Edit->GetOriginalObject()->GetId(), Categories[2]->GetId()) << "an unknown id changes nothing";
}

TEST_F(NavigableEditObjectTest, AnObjectHeldElsewhereIsShownReadOnlyUntilTheDialogMovesOn)
{
    const auto other = EditById(Categories[1]->GetId());
    Attach(other.get());
    other->EnsureOpen();
    Navigable->NavigateTo(Categories[1]->GetId());
    EXPECT_EQ(Edit->GetWorkingCopy()->GetEditState(), EditState::ReadOnly);
    Navigable->NavigateTo(Categories[2]->GetId());
    EXPECT_EQ(Edit->GetWorkingCopy()->GetEditState(), EditState::Unchanged);
    other->Cancel();
}

TEST_F(NavigableEditObjectTest, TheNavigatorFollowsObjectsAddedAndDeletedElsewhere)
{
    const auto list = Keep<IQuilEditListObject>(Model->CreateCategoriesEditObject());
    list->InitializeEdit();
    const auto added = list->AddNewItem(true);
    added->SetName(QStringLiteral("Delta"));
    list->DeleteItem(Categories[1]->GetId());
    Form->Events.clear();
    list->Commit();
    EXPECT_EQ(Navigator(), (QStringList{"Alpha", "Gamma", "Delta"}));
    EXPECT_FALSE(Form->WithCode(FormEvent::OwnChanged).empty());

    // The edited object itself goes: it leaves the navigator and its copy is removed.
    Categories[0]->Delete();
    EXPECT_EQ(Edit->GetWorkingCopy()->GetEditState(), EditState::Removed);
    EXPECT_FALSE(Navigator().contains(QStringLiteral("Alpha")));
}

TEST_F(NavigableEditObjectTest, ANewObjectInTheListIsAnUndoStepOfItsOwn)
{
    const int steps = History()->GetSnapshotCount();
    const auto created = Navigable->CreateNewInList();
    ASSERT_TRUE(created);
    EXPECT_EQ(created->GetObjectType(), kCategoryObjectType);
    EXPECT_GE(Model->GetCategories()->IndexOfId(created->GetId()), 0);
    EXPECT_FALSE(created->GetName().isEmpty());
    EXPECT_EQ(History()->GetSnapshotCount(), steps + 1);
    Navigable->CreateNewInList();
    EXPECT_EQ(History()->GetSnapshotCount(), steps + 2);
    History()->Undo();
    History()->Undo();
    EXPECT_EQ(Model->GetCategories()->GetCount(), 3);
}

TEST_F(NavigableEditObjectTest, AUserDefinedObjectIsNamedByItsClassWithoutTheSuffix)
{
    const auto sequence = Model->CreateNewObjectByFactory(wstest::kEntityType, "SequenceRT", false, true);
    ASSERT_EQ(sequence->AsObject()->GetScriptClassName(), QStringLiteral("SequenceRT"));
    const auto edit = CreateEditObject<TCustomEditSingleObject>(
        sequence.get(), static_cast<IQuilBase*>(Model.get()), Model->GetEntities().get());
    Edits.push_back(com::Ptr<IQuilEditObject>(static_cast<IQuilEditObject*>(edit.get())));
    EXPECT_EQ(edit->GetObjectName(), QStringLiteral("Sequence"));
    EXPECT_EQ(edit->GetObjectType(), wstest::kEntityType);
    EXPECT_TRUE(com::Query<IQuilCustomEditSingleObject>(static_cast<IQuilEditObject*>(edit.get())));
}

// The edit object of the test kind's entities: navigable, with to-do items and permissions.
class TEntityEditObject : public TQuilEditNavigableSingleObjectExtended {
public:
    using TQuilEditNavigableSingleObjectExtended::TQuilEditNavigableSingleObjectExtended;
    std::int32_t GetObjectType() override { return wstest::kEntityType; }
    QString GetObjectName() override { return QStringLiteral("Entity"); }
};

TEST_F(NavigableEditObjectTest, AnObjectsToDoItemsAreCommittedWithItAndCancelledWithIt)
{
    const auto entity = Model->NewEntity(QStringLiteral("Customer"));
    const auto edit = CreateEditObject<TEntityEditObject>(entity.get(), static_cast<IQuilBase*>(Model.get()),
                                                          Model->GetEntities().get());
    Edits.push_back(com::Ptr<IQuilEditObject>(static_cast<IQuilEditObject*>(edit.get())));
    edit->InitializeEdit();
    const auto lists = com::Query<IQuilEditListOfLists>(static_cast<IQuilEditObject*>(edit.get()));
    EXPECT_EQ(lists->GetNestedListName(0), QStringLiteral("InstanceUserGroupRelations"));

    const auto dropped = edit->AddNewToDoItem();
    edit->Cancel();
    EXPECT_EQ(edit->GetToDoWorkingList()->GetCount(), 0) << "cancel drops new items";

    const auto item = com::Query<IToDO>(edit->AddNewToDoItem());
    item->SetDone(true);
    const GUID id = item->GetId();
    EXPECT_EQ(edit->FindNestedObject(id, kToDoItemObjectType)->GetId(), id);
    edit->Commit();
    const auto committed = com::Query<IToDO>(Model->GetToDoItems()->GetById(id));
    ASSERT_TRUE(committed);
    EXPECT_TRUE(committed->GetDone());
    EXPECT_EQ(committed->GetObject()->GetId(), entity->GetId());
    EXPECT_FALSE(Model->GetToDoItems()->GetById(dropped->GetId()));

    // Another dialog's change of the item reaches this one's copy.
    const auto other = EditById(id);
    Attach(other.get());
    other->EnsureOpen();
    com::Query<IToDO>(other->GetWorkingCopy())->SetText(QStringLiteral("From elsewhere"));
    other->Commit();
    EXPECT_EQ(com::Query<IToDO>(edit->GetToDoWorkingList()->GetById(id))->GetText(),
              QStringLiteral("From elsewhere"));
}

// A proxy of an entity in an edit session.
class TEntityProxy : public TQuilEditProxy {
public:
    using TQuilEditProxy::TQuilEditProxy;
    std::int32_t GetObjectType() override { return wstest::kEntityType; }
};

TEST_F(NavigableEditObjectTest, AProxyPresentsTheClassAndRootOfTheObjectItStandsFor)
{
    const auto entity = Model->NewEntity(QStringLiteral("Customer"));
    const auto proxy = Create<TEntityProxy>(entity.get(), static_cast<IQuilEditObject*>(nullptr),
                                            entity->AsObject()->GetScriptClassNameA());
    EXPECT_EQ(proxy->GetQuilAOFactoryClass(), entity->AsObject()->GetQuilAOFactoryClass());
    EXPECT_FALSE(proxy->GetOwner());
    EXPECT_EQ(proxy->GetRoot()->GetId(), Model->GetId());

    const auto title = Model->GetModelTitle();
    const auto titleProxy = Create<TModelTitleEditProxy>(
        title.get(), static_cast<IQuilEditObject*>(Edit.get()), title->AsObject()->GetScriptClassNameA());
    EXPECT_EQ(titleProxy->GetEditObject()->GetId(), Edit->GetId());
    titleProxy->ReleaseReferences();
    EXPECT_FALSE(titleProxy->GetWrappedObject());
    EXPECT_FALSE(titleProxy->GetEditObject());
    proxy->ReleaseReferences();
}

} // namespace
} // namespace edittest
