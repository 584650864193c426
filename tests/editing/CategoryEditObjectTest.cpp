// The category's edit object: its to-do items committed with it as one step (and rolled back as a
// whole when the commit fails half-way), and the moves of objects into and out of the category.

#include "tests/editing/EditingFixture.h"

#include "core/QuilException.h"
#include "core/QuilList.h"
#include "editing/shared/CategoryEditObjects.h"
#include "model/Category.h"
#include "model/common/Note.h"
#include "model/common/ToDo.h"

namespace edittest {
namespace {

// An entity that can belong to a category.
class TCategorisedEntity : public wstest::TWSEntity, public virtual ICategorySupport {
public:
    using TWSEntity::TWSEntity;
    com::Ptr<ICategory> GetCategory() override { return FCategory; }
    void SetCategory(ICategory* category) override { FCategory = category; }
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override
    {
        if (const auto category = com::Query<ICategory>(object))
            FCategory = category;
        else
            TWSEntity::LinkObject(object, name, flags);
    }
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override
    {
        if (FCategory && object && object->GetId() == FCategory->GetId())
            FCategory = nullptr;
        else
            TWSEntity::DoRemoveObjectLink(object, name, flag);
    }
    void ReleaseReferences() override
    {
        FCategory = nullptr;
        TWSEntity::ReleaseReferences();
    }

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<ICategorySupport>(this, iid)) return p;
        return TWSEntity::GetInterface(iid);
    }

private:
    com::Ptr<ICategory> FCategory;
};

// A model kind whose entities belong to categories.
class TCategorisedModel : public wstest::TWSModel {
public:
    using TWSModel::TWSModel;
    bool HasWorkSpaceRepresentation(std::int32_t objectType) override
    {
        return objectType == wstest::kEntityType;
    }
    com::Ptr<IQuilList> GetWorkSpaceObjectLists() override
    {
        const auto lists = Create<TQuilList>();
        lists->Add(GetEntities().get());
        return com::Ptr<IQuilList>(lists.get());
    }
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override
    {
        if (objectType == wstest::kEntityType)
            return CreateObjectOfClass(BaseClassOf<TCategorisedEntity>(), temp, init, factoryName);
        return TWSModel::CreateNewObjectByFactory(objectType, factoryName, temp, init);
    }
};

// Fails when the commit has written a number of nested items.
class TFailingCategoryEditObject : public TCategoryEditObject {
public:
    using TCategoryEditObject::TCategoryEditObject;
    void OnNestedItemCommitted(IQuilBase* original, IQuilBase* item, std::int32_t objectType,
                               std::int32_t action) override
    {
        if (++Written == FailAt) throw EQuilException(QStringLiteral("The disk is full."));
    }
    int FailAt = 0;
    int Written = 0;
};

class CategoryEditObjectTest : public EditingTest {
protected:
    com::Ptr<wstest::TWSModel> CreateModel() override
    {
        return Adopt(com::Ptr<wstest::TWSModel>(Create<TCategorisedModel>(nullptr, QByteArray()).get()));
    }
    void SetUp() override
    {
        EditingTest::SetUp();
        Category =
            com::Query<ICategory>(Model->CreateNewObject(kCategoryObjectType, QStringLiteral("Sales")));
        Other = com::Query<ICategory>(Model->CreateNewObject(kCategoryObjectType, QStringLiteral("Stock")));
        Customer = Model->NewEntity(QStringLiteral("Customer"));
        Order = Model->NewEntity(QStringLiteral("Order"));
        Edit = CreateEditObject<TFailingCategoryEditObject>(com::Query<IQuilBase>(Category).get(),
                                                            static_cast<IQuilBase*>(Model.get()),
                                                            Model->GetCategories().get());
        Edits.push_back(com::Ptr<IQuilEditObject>(static_cast<IQuilEditObject*>(Edit.get())));
        Form = Attach(static_cast<IQuilEditObject*>(Edit.get()));
    }
    void TearDown() override
    {
        Edit = nullptr;
        Form = nullptr;
        Category = nullptr;
        Other = nullptr;
        Customer = nullptr;
        Order = nullptr;
        EditingTest::TearDown();
    }
    com::Ptr<IToDO> AddToDo(const QString& text, bool done)
    {
        const auto item = com::Query<IToDO>(Edit->AddNewToDoItem());
        item->SetText(text);
        item->SetDone(done);
        return item;
    }

    com::Ptr<TFailingCategoryEditObject> Edit;
    com::Ptr<TRecordingForm> Form;
    com::Ptr<ICategory> Category;
    com::Ptr<ICategory> Other;
    com::Ptr<IQuilBase> Customer;
    com::Ptr<IQuilBase> Order;
};

TEST_F(CategoryEditObjectTest, TheModelCreatesItNavigableOverItsCategories)
{
    const auto edit = EditById(Category->GetId());
    ASSERT_TRUE(com::Query<ICategoryEditObject>(edit));
    EXPECT_EQ(edit->GetCommandCaption(), QStringLiteral("change in form \"Category Properties\""));
    EXPECT_EQ(edit->GetObjectName(), QStringLiteral("Category"));
    Attach(edit.get());
    const auto navigator = com::Query<IQuilNavigableEditObject>(edit)->GetNavigatorList()->GetList();
    EXPECT_EQ(NamesOf(navigator.get()), (QStringList{"Sales", "Stock"}));
}

TEST_F(CategoryEditObjectTest, AnOwnerWithItsToDoItemsIsCommittedAsOneStep)
{
    const int steps = History()->GetSnapshotCount();
    const int items = Model->GetToDoItems()->GetCount();
    Edit->EnsureOpen();
    Edit->GetWorkingCopy()->SetName(QStringLiteral("Sales and Marketing"));
    const auto call = AddToDo(QStringLiteral("Call back"), true);
    AddToDo(QStringLiteral("Write up"), false);
    EXPECT_EQ(Model->GetToDoItems()->GetCount(), items) << "the to-do items wait for the commit";

    Edit->Commit();
    EXPECT_EQ(com::Query<IQuilBase>(Category)->GetName(), QStringLiteral("Sales and Marketing"));
    ASSERT_EQ(Model->GetToDoItems()->GetCount(), items + 2);
    const auto committed = com::Query<IToDO>(Model->GetToDoItems()->GetById(call->GetId()));
    ASSERT_TRUE(committed);
    EXPECT_EQ(committed->GetText(), QStringLiteral("Call back"));
    EXPECT_TRUE(committed->GetDone());
    ASSERT_TRUE(committed->GetObject());
    EXPECT_EQ(committed->GetObject()->GetId(), Category->GetId()) << "the item is the category's";
    EXPECT_GE(Category->GetToDoItems()->IndexOfId(call->GetId()), 0) << "and the category links it";
    EXPECT_EQ(History()->GetSnapshotCount(), steps + 1);

    History()->Undo();
    EXPECT_EQ(Model->GetToDoItems()->GetCount(), items);
    EXPECT_EQ(com::Query<IQuilBase>(Category)->GetName(), QStringLiteral("Sales"));
}

TEST_F(CategoryEditObjectTest, AFailureHalfWayRollsBackEverythingTheCommitWrote)
{
    Model->CreateNewObject(kNoteObjectType, QStringLiteral("Earlier step"));
    const int steps = History()->GetSnapshotCount();
    const QString undoCaption = History()->GetUndoCaption();
    Edit->EnsureOpen();
    Edit->GetWorkingCopy()->SetName(QStringLiteral("Renamed"));
    AddToDo(QStringLiteral("One"), false);
    const auto second = AddToDo(QStringLiteral("Two"), true);
    const QString before = ModelText();
    Edit->FailAt = 2;
    Form->Events.clear();
    Log->Messages.clear();

    EXPECT_THROW(Edit->Commit(), EQuilException);
    EXPECT_EQ(ModelText(), before) << "the first item and the category are rolled back";
    EXPECT_EQ(History()->GetSnapshotCount(), steps) << "no partial undo step";
    EXPECT_EQ(History()->GetUndoCaption(), undoCaption);
    EXPECT_TRUE(Form->WithCode(FormEvent::Refresh).empty()) << "no word of success";
    const auto sent = Log->From(Edit->GetId());
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().Kind, EditMessage::CommitBegins);
    EXPECT_EQ(sent.back().Kind, EditMessage::CommitEnds) << "the transaction is closed";
    EXPECT_EQ(sent.back().TransactionId, sent.front().TransactionId);
    // The dialog keeps what the user did.
    EXPECT_TRUE(Edit->IsOpen());
    EXPECT_EQ(Edit->GetWorkingCopy()->GetEditState(), EditState::Modified);
    EXPECT_EQ(Edit->GetWorkingCopy()->GetName(), QStringLiteral("Renamed"));
    EXPECT_EQ(com::Query<IQuilBaseEditable>(second)->GetEditState(), EditState::New);
    EXPECT_EQ(LockOf(Category->GetId(), static_cast<IQuilEditObject*>(Edit.get())), LockMode::Opened);

    // Once the cause is gone the same commit goes through.
    Edit->FailAt = 0;
    Edit->Commit();
    EXPECT_EQ(com::Query<IQuilBase>(Category)->GetName(), QStringLiteral("Renamed"));
    EXPECT_TRUE(Model->GetToDoItems()->GetById(second->GetId()));
    EXPECT_EQ(History()->GetSnapshotCount(), steps + 1);
}

TEST_F(CategoryEditObjectTest, MovingAnObjectInTakesItFromItsFormerCategory)
{
    Other->GetObjects()->Add(Order.get());
    com::Query<ICategorySupport>(Order)->SetCategory(Other.get());
    Edit->InitializeEdit();
    EXPECT_EQ(NamesOf(Edit->GetAvailableObjects().get()), (QStringList{"Customer", "Order"}));
    EXPECT_TRUE(Edit->GetCategoryObjects()->GetCount() == 0);

    Edit->AddObject(Order->GetId());
    EXPECT_EQ(NamesOf(Edit->GetCategoryObjects().get()), (QStringList{"Order"}));
    EXPECT_EQ(LockOf(Order->GetId(), static_cast<IQuilEditObject*>(Edit.get())), LockMode::Opened);
    EXPECT_EQ(Category->GetObjects()->GetCount(), 0) << "the move waits for the commit";
    Edit->AddObject(com::CreateGuid());

    Edit->Commit();
    EXPECT_EQ(NamesOf(Category->GetObjects().get()), (QStringList{"Order"}));
    EXPECT_EQ(Other->GetObjects()->GetCount(), 0);
    EXPECT_EQ(com::Query<ICategorySupport>(Order)->GetCategory()->GetId(), Category->GetId());
    EXPECT_EQ(LockOf(Order->GetId(), static_cast<IQuilEditObject*>(Edit.get())), 0);
}

TEST_F(CategoryEditObjectTest, MovingInAndOutAgainChangesNothingButAnnouncesTheObject)
{
    Edit->AddObject(Customer->GetId());
    Edit->RemoveObject(Customer->GetId());
    Log->Messages.clear();
    Edit->Commit();
    EXPECT_EQ(Category->GetObjects()->GetCount(), 0);
    bool announced = false;
    for (const auto& message : Log->From(Edit->GetId()))
        announced |= message.Kind == EditMessage::Modified && message.ObjectId == Customer->GetId();
    EXPECT_TRUE(announced);
}

TEST_F(CategoryEditObjectTest, CancelGivesUpTheMovesAndRebuildsTheLists)
{
    const QString before = ModelText();
    Edit->AddObject(Customer->GetId());
    AddToDo(QStringLiteral("Dropped"), false);
    Edit->Cancel();
    EXPECT_EQ(ModelText(), before);
    EXPECT_EQ(LockOf(Customer->GetId(), static_cast<IQuilEditObject*>(Edit.get())), 0);
    EXPECT_EQ(Edit->GetCategoryObjects()->GetCount(), 0);
    EXPECT_EQ(NamesOf(Edit->GetAvailableObjects().get()), (QStringList{"Customer", "Order"}));
    EXPECT_EQ(Edit->GetToDoItems()->GetList()->GetCount(), 0);
}

TEST_F(CategoryEditObjectTest, AnObjectHeldByAnotherDialogIsAvailableReadOnly)
{
    const auto other = Keep<IQuilEditObject>(Model->CreateCategoriesEditObject());
    other->LockObject(Order->GetId(), LockMode::Opened);
    Edit->InitializeEdit();
    const auto copy = Edit->GetAvailableObjects()->GetById(Order->GetId());
    ASSERT_TRUE(copy);
    EXPECT_EQ(com::Query<IQuilBaseEditable>(copy)->GetEditState(), EditState::ReadOnly);
    other->UnlockObject(Order->GetId());
}

TEST_F(CategoryEditObjectTest, TheCategoryDialogAndTheCategoriesListHoldTheCategoryInTurn)
{
    const auto list = Keep<IQuilEditListObject>(Model->CreateCategoriesEditObject());
    const auto listForm = Attach(list.get());
    const GUID id = Category->GetId();
    auto* single = static_cast<IQuilEditObject*>(Edit.get());

    Edit->EnsureOpen();
    Edit->GetWorkingCopy()->SetName(QStringLiteral("Sales and Marketing"));
    EXPECT_EQ(list->FindItem(id)->GetEditState(), EditState::ReadOnly) << "the list's row is held";
    EXPECT_THROW(list->DeleteItem(id), EQuilException) << "a held row cannot be deleted";
    EXPECT_EQ(list->FindItem(id)->GetEditState(), EditState::ReadOnly);
    EXPECT_FALSE(list->IsOpen());

    Edit->Commit();
    EXPECT_EQ(LockOf(id, single), 0);
    EXPECT_EQ(list->FindItem(id)->GetEditState(), EditState::Unchanged);
    EXPECT_EQ(list->FindItem(id)->GetName(), QStringLiteral("Sales and Marketing"));

    // Now the list holds it: the dialog's copy turns read-only, and the deletion reaches it.
    const int steps = History()->GetSnapshotCount();
    list->DeleteItem(id);
    EXPECT_EQ(LockOf(id, list.get()), LockMode::Deleted);
    EXPECT_EQ(Edit->GetWorkingCopy()->GetEditState(), EditState::ReadOnly);
    list->Commit();
    EXPECT_FALSE(Model->GetCategories()->GetById(id));
    EXPECT_EQ(Edit->GetWorkingCopy()->GetEditState(), EditState::Removed);
    EXPECT_FALSE(AnythingLocked());
    EXPECT_EQ(History()->GetSnapshotCount(), steps + 1);

    History()->Undo();
    ASSERT_TRUE(Model->GetCategories()->GetById(id));
    EXPECT_EQ(Model->GetCategories()->GetById(id)->GetName(), QStringLiteral("Sales and Marketing"));
}

} // namespace
} // namespace edittest
