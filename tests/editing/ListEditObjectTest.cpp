// The list edit object over the model's categories: adding, deleting and moving rows, committing
// them as one undo step and cancelling without a trace in the model or its history.

#include "tests/editing/EditingFixture.h"

#include "core/QuilException.h"
#include "core/QuilList.h"
#include "editing/shared/CategoryEditObjects.h"
#include "model/Category.h"

namespace edittest {
namespace {

// Fails when the commit has written a number of new or changed rows.
class TCategoriesFailingAtRow : public TCategoriesEditObject {
public:
    using TCategoriesEditObject::TCategoriesEditObject;
    int FailAt = 0;

protected:
    void AfterCommitItem(IQuilBase*, IQuilBaseEditable*) override
    {
        if (++FWritten == FailAt) throw EQuilException(QStringLiteral("The disk is full."));
    }

private:
    int FWritten = 0;
};

class ListEditObjectTest : public EditingTest {
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            Model->CreateNewObject(kCategoryObjectType, QString::fromLatin1(name));
        Edit = Keep<IQuilEditListObject>(Model->CreateCategoriesEditObject());
        Form = Attach(Edit.get());
    }
    void TearDown() override
    {
        Edit = nullptr;
        Form = nullptr;
        EditingTest::TearDown();
    }
    GUID IdOf(const QString& name)
    {
        const auto item = Edit->GetWorkingList()->FindByName(name);
        return item ? item->GetId() : GUID();
    }
    com::Ptr<IQuilEditObjectItemMover> Mover() { return com::Query<IQuilEditObjectItemMover>(Edit); }
    QStringList Rows() { return NamesOf(Edit->GetWorkingList().get()); }
    QStringList Categories() { return NamesOf(Model->GetCategories().get()); }

    com::Ptr<IQuilEditListObject> Edit;
    com::Ptr<TRecordingForm> Form;
};

TEST_F(ListEditObjectTest, RowsAreCopiesOfTheListInItsOrder)
{
    EXPECT_EQ(Edit->GetCommandCaption(), QStringLiteral("change in form \"Categories\""));
    EXPECT_EQ(Rows(), (QStringList{"Alpha", "Beta", "Gamma"}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Edit->GetItem(i)->GetId(), Model->GetCategories()->Get(i)->GetId());
        EXPECT_EQ(Edit->GetItem(i)->GetEditState(), EditState::Unchanged);
    }
}

TEST_F(ListEditObjectTest, CancelLeavesTheModelItsHistoryAndItsLocksAsTheyWere)
{
    const QString before = ModelText();
    const int steps = History()->GetSnapshotCount();
    const auto added = Edit->AddNewItem(true);
    EXPECT_EQ(added->GetEditState(), EditState::New);
    EXPECT_EQ(LockOf(added->GetId(), Edit.get()), LockMode::New);
    const GUID beta = IdOf(QStringLiteral("Beta"));
    Edit->DeleteItem(beta);
    EXPECT_EQ(LockOf(beta, Edit.get()), LockMode::Deleted);
    const GUID alpha = IdOf(QStringLiteral("Alpha"));
    Edit->OpenItem(alpha);
    Edit->FindItem(alpha)->SetName(QStringLiteral("Renamed"));
    EXPECT_TRUE(Mover()->MoveItemUp(IdOf(QStringLiteral("Gamma")), 0));

    Edit->Cancel();
    EXPECT_EQ(ModelText(), before);
    EXPECT_EQ(History()->GetSnapshotCount(), steps);
    EXPECT_EQ(Rows(), (QStringList{"Alpha", "Beta", "Gamma"})) << "the new row goes, the order comes back";
    for (int i = 0; i < Edit->GetItemCount(); ++i) {
        EXPECT_EQ(Edit->GetItem(i)->GetEditState(), EditState::Unchanged);
        EXPECT_EQ(LockOf(Edit->GetItem(i)->GetId(), Edit.get()), 0);
    }
    EXPECT_EQ(LockOf(added->GetId(), Edit.get()), 0);
    EXPECT_FALSE(Edit->IsOpen());
    EXPECT_EQ(Log->Messages.back().Kind, EditMessage::Cancelled);
}

TEST_F(ListEditObjectTest, ACommitWritesEveryRowAsOneUndoStep)
{
    const QString before = ModelText();
    const int steps = History()->GetSnapshotCount();
    const auto added = Edit->AddNewItem(true);
    const QString addedName = added->GetName();
    EXPECT_FALSE(addedName.isEmpty());
    EXPECT_FALSE(Categories().contains(addedName)) << "nothing reaches the model before the commit";
    Edit->DeleteItem(IdOf(QStringLiteral("Beta")));
    Edit->OpenItem(IdOf(QStringLiteral("Alpha")));
    Edit->FindItem(IdOf(QStringLiteral("Alpha")))->SetName(QStringLiteral("First"));
    EXPECT_TRUE(Mover()->MoveItemUp(IdOf(QStringLiteral("Gamma")), 0));
    EXPECT_EQ(Rows(), (QStringList{"First", "Gamma", "Beta", addedName}));

    Log->Messages.clear();
    Edit->Commit();
    EXPECT_EQ(Categories(), (QStringList{"First", "Gamma", addedName}));
    EXPECT_EQ(Edit->FindItem(IdOf(QStringLiteral("Beta")))->GetEditState(), EditState::Removed);
    EXPECT_FALSE(AnythingLocked());
    const auto sent = Log->From(Edit->GetId());
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().Kind, EditMessage::CommitBegins);
    EXPECT_EQ(sent.back().Kind, EditMessage::CommitEnds);
    EXPECT_EQ(sent[sent.size() - 2].Kind, EditMessage::ListReordered);
    EXPECT_EQ(History()->GetSnapshotCount(), steps + 1);
    EXPECT_EQ(History()->GetUndoCaption(), QStringLiteral("Undo change in form \"Categories\""));

    History()->Undo();
    EXPECT_EQ(ModelText(), before);
}

TEST_F(ListEditObjectTest, ARowAddedAfterAMoveStaysWhereTheDialogShowsIt)
{
    EXPECT_TRUE(Mover()->MoveItemDown(IdOf(QStringLiteral("Alpha")), 0));
    const auto added = Edit->AddNewItem(true);
    const QStringList shown = Rows();
    ASSERT_EQ(shown, (QStringList{"Beta", "Alpha", "Gamma", added->GetName()}));
    Edit->Commit();
    EXPECT_EQ(Categories(), shown);
    EXPECT_EQ(Rows(), shown);
}

TEST_F(ListEditObjectTest, MovesAnswerWhetherTheRowMoved)
{
    const GUID alpha = IdOf(QStringLiteral("Alpha"));
    const GUID gamma = IdOf(QStringLiteral("Gamma"));
    EXPECT_FALSE(Mover()->MoveItemUp(alpha, 0)) << "the first row cannot go up";
    EXPECT_FALSE(Mover()->MoveItemDown(gamma, 0)) << "the last row cannot go down";
    EXPECT_TRUE(Mover()->MoveItemDown(alpha, 0));
    EXPECT_EQ(Rows(), (QStringList{"Beta", "Alpha", "Gamma"}));
    EXPECT_EQ(Mover()->MoveItemBy(gamma, 0, -2), -2);
    EXPECT_EQ(Rows(), (QStringList{"Gamma", "Beta", "Alpha"}));
    EXPECT_EQ(Mover()->MoveItemBy(com::CreateGuid(), 0, 1), 0);
    Edit->Cancel();
}

TEST_F(ListEditObjectTest, DeletingTwiceFailsAndANewRowDeletedAgainIsNeverCreated)
{
    const GUID beta = IdOf(QStringLiteral("Beta"));
    Edit->DeleteItem(beta);
    try {
        Edit->DeleteItem(beta);
        FAIL() << "a deleted row cannot be deleted again";
    } catch (const EQuilInternalException& error) {
        EXPECT_EQ(error.ErrorText, QStringLiteral("Unsuccessful deletion!"));
        EXPECT_EQ(error.Details, QStringLiteral("Item Beta has not been correctly deleted."));
    }
    const auto added = Edit->AddNewItem(true);
    Edit->DeleteItem(added->GetId());
    EXPECT_EQ(added->GetEditState(), EditState::ReadOnly);
    Edit->Commit();
    EXPECT_EQ(Categories(), (QStringList{"Alpha", "Gamma"}));
    EXPECT_EQ(Edit->FindItem(added->GetId()), nullptr) << "its row goes with the commit";
    EXPECT_EQ(LockOf(added->GetId(), Edit.get()), 0);
}

TEST_F(ListEditObjectTest, AnotherDialogsWorkReachesTheRows)
{
    const auto other = Keep<IQuilEditListObject>(Model->CreateCategoriesEditObject());
    Attach(other.get());
    const GUID alpha = IdOf(QStringLiteral("Alpha"));
    other->OpenItem(alpha);
    EXPECT_EQ(Edit->FindItem(alpha)->GetEditState(), EditState::ReadOnly);
    other->FindItem(alpha)->SetName(QStringLiteral("Changed"));
    const auto added = other->AddNewItem(true);
    other->Commit();
    EXPECT_EQ(Edit->FindItem(alpha)->GetName(), QStringLiteral("Changed"));
    EXPECT_EQ(Edit->FindItem(alpha)->GetEditState(), EditState::Unchanged);
    ASSERT_TRUE(Edit->FindItem(added->GetId()));
    EXPECT_EQ(Edit->FindItem(added->GetId())->GetEditState(), EditState::Unchanged);
    EXPECT_FALSE(Form->WithCode(FormEvent::ItemAdded).empty());
}

TEST_F(ListEditObjectTest, TheModelLockMakesRowsReadOnlyAndItsReleaseKeepsChangedRows)
{
    const GUID alpha = IdOf(QStringLiteral("Alpha"));
    Edit->OpenItem(alpha);
    Model->DispatchObjectMessage(GUID(), Model->GetId(), GUID(), GUID(), Model->GetObjectType(),
                                 EditMessage::ModelLocked, 0);
    for (int i = 0; i < Edit->GetItemCount(); ++i)
        EXPECT_EQ(Edit->GetItem(i)->GetEditState(), EditState::ReadOnly);
    Model->DispatchObjectMessage(GUID(), Model->GetId(), GUID(), GUID(), Model->GetObjectType(),
                                 EditMessage::ModelUnlocked, 0);
    EXPECT_EQ(Edit->FindItem(alpha)->GetEditState(), EditState::Modified);
    EXPECT_EQ(Edit->FindItem(IdOf(QStringLiteral("Beta")))->GetEditState(), EditState::Unchanged);
    Edit->Cancel();
}

TEST_F(ListEditObjectTest, ANestedListWrittenByTheBaseCommitsObjectsThatRecordTheirChanges)
{
    auto* base = dynamic_cast<TQuilEditObject*>(com::Query<IQuilEditObject>(Edit).get());
    const auto working = Create<TQuilList>();
    const auto item =
        com::Query<IQuilBaseEditable>(Model->CreateNewObjectInternal(kCategoryObjectType, true, true));
    item->SetName(QStringLiteral("Delta"));
    item->MarkAdded();
    working->Add(item.get());
    const auto history = History();
    history->BeginStep(GUID(), QStringLiteral("nested"));
    base->CommitNestedList(static_cast<IQuilBase*>(Model.get()), GUID(), Model->GetCategories().get(),
                           working.get());
    history->EndStep();
    const auto created = Model->GetCategories()->GetById(item->GetId());
    ASSERT_TRUE(created);
    EXPECT_EQ(created->GetName(), QStringLiteral("Delta"));
    EXPECT_FALSE(com::Query<_IQuilBaseInternal>(created)->IsTempObj())
        << "a new original belongs to the model";
    EXPECT_EQ(item->GetEditState(), EditState::Unchanged);
    // Its later changes are undoable.
    history->BeginStep(GUID(), QStringLiteral("rename"));
    com::Query<IQuilBase>(created)->BeforeChange(2);
    created->SetName(QStringLiteral("Epsilon"));
    history->EndStep();
    history->Undo();
    EXPECT_EQ(created->GetName(), QStringLiteral("Delta"));
    com::Query<_IQuilBaseInternal>(item)->ReleaseTree();
}

TEST_F(ListEditObjectTest, NamesAreUniqueByDisplayNameAmongOtherRows)
{
    const GUID alpha = IdOf(QStringLiteral("Alpha"));
    EXPECT_TRUE(Edit->IsNameUnique(alpha, QStringLiteral("Alpha")));
    EXPECT_FALSE(Edit->IsNameUnique(alpha, QStringLiteral("Beta")));
    EXPECT_TRUE(Edit->IsNameUnique(alpha, QStringLiteral("beta")));
}

TEST_F(ListEditObjectTest, AFailureHalfWayRollsBackTheWrittenRowsAndKeepsTheDialogsWork)
{
    const auto failing = CreateEditObject<TCategoriesFailingAtRow>(static_cast<IQuilBase*>(Model.get()),
                                                                   Model->GetCategories().get());
    const com::Ptr<IQuilEditListObject> edit(static_cast<IQuilEditListObject*>(failing.get()));
    Edits.push_back(com::Query<IQuilEditObject>(edit));
    const auto form = Attach(edit.get());
    const auto rowId = [&](const char* name) {
        return edit->GetWorkingList()->FindByName(QString::fromLatin1(name))->GetId();
    };
    const GUID alpha = rowId("Alpha");
    const GUID beta = rowId("Beta");
    const QString before = ModelText();
    const int steps = History()->GetSnapshotCount();
    const QString undoCaption = History()->GetUndoCaption();

    edit->OpenItem(alpha);
    edit->FindItem(alpha)->SetName(QStringLiteral("First"));
    EXPECT_TRUE(com::Query<IQuilEditObjectItemMover>(edit)->MoveItemUp(rowId("Gamma"), 0));
    edit->DeleteItem(beta);
    const auto added = edit->AddNewItem(true);
    const QStringList rows = NamesOf(edit->GetWorkingList().get());
    // The changed row is written first, the deleted one next, and the new row fails.
    failing->FailAt = 2;
    form->Events.clear();
    Log->Messages.clear();

    EXPECT_THROW(edit->Commit(), EQuilException);
    EXPECT_EQ(ModelText(), before) << "the changed, deleted and new rows are rolled back";
    EXPECT_EQ(History()->GetSnapshotCount(), steps) << "no partial undo step";
    EXPECT_EQ(History()->GetUndoCaption(), undoCaption);
    EXPECT_TRUE(form->WithCode(FormEvent::Refresh).empty()) << "no word of success";
    const auto sent = Log->From(edit->GetId());
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().Kind, EditMessage::CommitBegins);
    EXPECT_EQ(sent.back().Kind, EditMessage::CommitEnds) << "the transaction is closed";
    // The dialog keeps its rows, their states and its locks.
    EXPECT_TRUE(edit->IsOpen());
    EXPECT_EQ(NamesOf(edit->GetWorkingList().get()), rows);
    EXPECT_EQ(edit->FindItem(alpha)->GetEditState(), EditState::Modified);
    EXPECT_EQ(edit->FindItem(beta)->GetEditState(), EditState::Deleted);
    EXPECT_EQ(added->GetEditState(), EditState::New);
    EXPECT_EQ(LockOf(alpha, edit.get()), LockMode::Opened);
    EXPECT_EQ(LockOf(beta, edit.get()), LockMode::Deleted);
    EXPECT_EQ(LockOf(added->GetId(), edit.get()), LockMode::New);
    // Another dialog opened afterwards still sees the rows held.
    const auto other = Keep<IQuilEditListObject>(Model->CreateCategoriesEditObject());
    Attach(other.get());
    EXPECT_EQ(NamesOf(other->GetWorkingList().get()), (QStringList{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(other->FindItem(alpha)->GetEditState(), EditState::ReadOnly);

    // Once the cause is gone the same commit goes through as one step.
    failing->FailAt = 0;
    edit->Commit();
    EXPECT_EQ(Categories(), (QStringList{"First", "Gamma", added->GetName()}));
    EXPECT_FALSE(AnythingLocked());
    EXPECT_EQ(History()->GetSnapshotCount(), steps + 1);
    History()->Undo();
    EXPECT_EQ(ModelText(), before);
}

} // namespace
} // namespace edittest
