// Single edit objects on a note: two dialogs on one object, the commit as one transaction and one
// named undo step, cancel, messages of others, the model lock, new mode and validation.

#include "tests/editing/EditingFixture.h"

#include "core/QuilException.h"
#include "editing/objects/EditObjectValidation.h"
#include "editing/shared/NoteEditObjects.h"
#include "model/common/Note.h"
#include "platform/rtl/UiPort.h"

#include <algorithm>

namespace edittest {
namespace {

class SingleEditObjectTest : public EditingTest {
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        Note = com::Query<INote>(Model->CreateNewObject(kNoteObjectType, QStringLiteral("Memo")));
        Note->SetText(QStringLiteral("first"));
    }
    void TearDown() override
    {
        Note = nullptr;
        EditingTest::TearDown();
    }
    static com::Ptr<INote> CopyOf(IQuilEditSingleObject* edit)
    {
        return com::Query<INote>(edit->GetWorkingCopy());
    }
    static std::uint8_t StateOf(IQuilEditSingleObject* edit)
    {
        return edit->GetWorkingCopy()->GetEditState();
    }

    com::Ptr<INote> Note;
};

TEST_F(SingleEditObjectTest, TheModelCreatesTheEditObjectOfTheObjectsType)
{
    const auto edit = EditById(Note->GetId());
    ASSERT_TRUE(edit);
    EXPECT_TRUE(com::Query<INoteEditObject>(edit));
    EXPECT_EQ(edit->GetObjectName(), QStringLiteral("Note"));
    EXPECT_EQ(edit->GetCommandCaption(), QStringLiteral("change in form \"Note Properties\""));
    EXPECT_EQ(edit->GetWorkingCopy()->GetId(), Note->GetId()) << "the copy carries its original's id";
    EXPECT_EQ(CopyOf(edit.get())->GetText(), QStringLiteral("first"));
    EXPECT_FALSE(Model->CreateEditObjectById(com::CreateGuid())) << "no object has that id";
    EXPECT_FALSE(Model->CreateEditObjectById(Model->GetId())) << "the model's type has no edit object";
}

TEST_F(SingleEditObjectTest, TwoDialogsOnOneNoteLockCommitAsOneUndoStepAndUndo)
{
    const auto first = EditById(Note->GetId());
    const auto second = EditById(Note->GetId());
    const auto firstForm = Attach(first.get());
    const auto secondForm = Attach(second.get());

    first->EnsureOpen();
    CopyOf(first.get())->SetText(QStringLiteral("changed"));
    EXPECT_TRUE(first->IsOpen());
    EXPECT_EQ(StateOf(first.get()), EditState::Modified);
    EXPECT_EQ(LockOf(Note->GetId(), first.get()), LockMode::Opened);
    EXPECT_EQ(StateOf(second.get()), EditState::ReadOnly) << "the other dialog's copy turns read-only";
    ASSERT_FALSE(secondForm->WithCode(FormEvent::ItemChanged).empty());
    EXPECT_EQ(secondForm->WithCode(FormEvent::ItemChanged).back().State, EditState::ReadOnly);
    EXPECT_EQ(Note->GetText(), QStringLiteral("first")) << "the dialog edits its copy only";

    const int steps = History()->GetSnapshotCount();
    Log->Messages.clear();
    first->Commit();

    const auto sent = Log->From(first->GetId());
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent.front().Kind, EditMessage::CommitBegins);
    EXPECT_EQ(sent.back().Kind, EditMessage::CommitEnds);
    const GUID transaction = sent.front().TransactionId;
    EXPECT_FALSE(transaction.isNull());
    EXPECT_TRUE(std::all_of(sent.begin(), sent.end(), [&](const TModelMessage& m) {
        return m.TransactionId == transaction;
    })) << "every message of the commit carries its transaction";
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [&](const TModelMessage& m) {
        return m.Kind == EditMessage::Modified && m.ObjectId == Note->GetId();
    }));
    EXPECT_EQ(Note->GetText(), QStringLiteral("changed"));
    EXPECT_EQ(LockOf(Note->GetId(), first.get()), 0);
    EXPECT_FALSE(first->IsOpen());
    EXPECT_FALSE(firstForm->WithCode(FormEvent::Refresh).empty());
    EXPECT_EQ(History()->GetSnapshotCount(), steps + 1);
    EXPECT_EQ(History()->GetUndoCaption(), QStringLiteral("Undo change in form \"Note Properties\""));
    // The other dialog follows the commit.
    EXPECT_EQ(StateOf(second.get()), EditState::Unchanged);
    EXPECT_EQ(CopyOf(second.get())->GetText(), QStringLiteral("changed"));

    History()->Undo();
    EXPECT_EQ(Note->GetText(), QStringLiteral("first"));

    second->EnsureOpen();
    CopyOf(second.get())->SetText(QStringLiteral("second"));
    second->Commit();
    EXPECT_EQ(Note->GetText(), QStringLiteral("second"));
    EXPECT_EQ(StateOf(first.get()), EditState::Unchanged);
    EXPECT_EQ(CopyOf(first.get())->GetText(), QStringLiteral("second"));
}

TEST_F(SingleEditObjectTest, CancelDropsWhatWasTypedAndReleasesTheLock)
{
    const auto edit = EditById(Note->GetId());
    const auto form = Attach(edit.get());
    edit->EnsureOpen();
    CopyOf(edit.get())->SetText(QStringLiteral("typed"));
    Log->Messages.clear();
    edit->Cancel();

    EXPECT_EQ(Note->GetText(), QStringLiteral("first"));
    EXPECT_EQ(CopyOf(edit.get())->GetText(), QStringLiteral("first")) << "a later commit must not write it";
    EXPECT_EQ(StateOf(edit.get()), EditState::Unchanged);
    EXPECT_EQ(LockOf(Note->GetId(), edit.get()), 0);
    EXPECT_FALSE(edit->IsOpen());
    ASSERT_EQ(Log->Kinds(), (std::vector<std::uint8_t>{EditMessage::Cancelled}));
    EXPECT_FALSE(form->WithCode(FormEvent::OwnCancelled).empty());

    // The script's Rollback, then a commit without a change: nothing is written.
    edit->EnsureOpen();
    com::Query<IQuilAODesignableForm>(edit)->Rollback();
    edit->Commit();
    EXPECT_EQ(Note->GetText(), QStringLiteral("first"));
}

TEST_F(SingleEditObjectTest, ACommitWithoutChangesClosesItsTransactionAndRefreshesTheForm)
{
    const auto edit = EditById(Note->GetId());
    const auto form = Attach(edit.get());
    const int steps = History()->GetSnapshotCount();
    Log->Messages.clear();
    edit->Commit();
    std::vector<std::uint8_t> kinds;
    for (const auto& message : Log->From(edit->GetId()))
        kinds.push_back(message.Kind);
    EXPECT_EQ(kinds, (std::vector<std::uint8_t>{EditMessage::CommitBegins, EditMessage::CommitEnds}));
    EXPECT_EQ(form->WithCode(FormEvent::Refresh).size(), 1u);
    EXPECT_EQ(History()->GetSnapshotCount(), steps) << "a step that recorded nothing is dropped";
}

TEST_F(SingleEditObjectTest, AChangeElsewhereRefreshesAnUnchangedCopyButNotAChangedOne)
{
    const auto unchanged = EditById(Note->GetId());
    const auto changed = EditById(Note->GetId());
    const auto form = Attach(unchanged.get());
    Attach(changed.get());
    changed->EnsureOpen();
    CopyOf(changed.get())->SetText(QStringLiteral("pending"));
    // The change a script makes and announces.
    Note->SetText(QStringLiteral("scripted"));
    com::Query<IQuilBase>(Note)->NotifyRootKind(EditMessage::Modified);
    EXPECT_EQ(CopyOf(changed.get())->GetText(), QStringLiteral("pending"));
    EXPECT_EQ(StateOf(changed.get()), EditState::Modified);
    EXPECT_EQ(CopyOf(unchanged.get())->GetText(), QStringLiteral("scripted"));
    EXPECT_EQ(StateOf(unchanged.get()), EditState::Unchanged) << "refreshed, and editable again";
    EXPECT_FALSE(form->WithCode(FormEvent::ItemChanged).empty());
    changed->Cancel();
}

TEST_F(SingleEditObjectTest, DeletingTheObjectElsewhereMarksTheCopyRemoved)
{
    const auto edit = EditById(Note->GetId());
    const auto form = Attach(edit.get());
    Note->Delete();
    EXPECT_EQ(StateOf(edit.get()), EditState::Removed);
    EXPECT_FALSE(form->WithCode(FormEvent::ItemRemoved).empty());
}

TEST_F(SingleEditObjectTest, TheModelLockMakesTheCopyReadOnlyAndItsReleaseKeepsPendingChanges)
{
    const auto edit = EditById(Note->GetId());
    const auto form = Attach(edit.get());
    edit->EnsureOpen();
    CopyOf(edit.get())->SetText(QStringLiteral("pending"));
    Model->DispatchObjectMessage(GUID(), Model->GetId(), GUID(), GUID(), Model->GetObjectType(),
                                 EditMessage::ModelLocked, 0);
    EXPECT_EQ(StateOf(edit.get()), EditState::ReadOnly);
    EXPECT_EQ(form->WithCode(FormEvent::ModifiedElsewhere).back().State, EditState::ReadOnly);
    Model->DispatchObjectMessage(GUID(), Model->GetId(), GUID(), GUID(), Model->GetObjectType(),
                                 EditMessage::ModelUnlocked, 0);
    EXPECT_EQ(StateOf(edit.get()), EditState::Modified) << "the user's changes stay pending";
    edit->Commit();
    EXPECT_EQ(Note->GetText(), QStringLiteral("pending"));
}

TEST_F(SingleEditObjectTest, ALockIsTakenOnceAndReleasedWhateverItsMode)
{
    const auto edit = EditById(Note->GetId());
    const GUID id = com::CreateGuid();
    edit->LockObject(id, LockMode::Deleted);
    edit->LockObject(id, LockMode::Opened);
    EXPECT_EQ(LockOf(id, edit.get()), LockMode::Deleted);
    edit->UnlockObject(id);
    EXPECT_EQ(LockOf(id, edit.get()), 0);
}

TEST_F(SingleEditObjectTest, AnEditObjectLetGoWhileOpenReleasesItsLocks)
{
    {
        const auto edit = Create<TNoteEditObject>(static_cast<IQuilBase*>(Note.get()),
                                                  static_cast<IQuilBase*>(Model.get()));
        edit->LockObject(Note->GetId(), LockMode::Opened);
        edit->SetOpen(true);
    }
    EXPECT_FALSE(Model->QueryMessageSender()->IsObjectLocked(Note->GetId()));
}

TEST_F(SingleEditObjectTest, ClosingADialogWithChangesFreesTheObjectForTheOther)
{
    const auto first = EditById(Note->GetId());
    const auto second = EditById(Note->GetId());
    Attach(first.get());
    const auto secondForm = Attach(second.get());
    first->EnsureOpen();
    CopyOf(first.get())->SetText(QStringLiteral("abandoned"));
    ASSERT_EQ(StateOf(second.get()), EditState::ReadOnly);
    const int steps = History()->GetSnapshotCount();
    secondForm->Events.clear();

    first->Close();
    EXPECT_EQ(Note->GetText(), QStringLiteral("first"));
    EXPECT_EQ(LockOf(Note->GetId(), first.get()), 0);
    EXPECT_EQ(StateOf(second.get()), EditState::Unchanged) << "editable again";
    EXPECT_FALSE(secondForm->Events.empty()) << "and its form is told";
    second->EnsureOpen();
    CopyOf(second.get())->SetText(QStringLiteral("kept"));
    second->Commit();
    EXPECT_EQ(Note->GetText(), QStringLiteral("kept"));
    EXPECT_EQ(History()->GetSnapshotCount(), steps + 1);
}

TEST_F(SingleEditObjectTest, CommitAndStartNewCreatesTheNextObjectAtTheNextCommit)
{
    const auto edit = EditById(Note->GetId());
    Attach(edit.get());
    const int notes = Model->GetNotes()->GetCount();
    edit->CommitAndStartNew();
    EXPECT_EQ(Model->GetNotes()->GetCount(), notes) << "nothing is created at once";
    EXPECT_EQ(StateOf(edit.get()), EditState::New);
    EXPECT_FALSE(edit->GetOriginalObject());
    CopyOf(edit.get())->SetText(QStringLiteral("new note"));
    edit->Commit();
    ASSERT_EQ(Model->GetNotes()->GetCount(), notes + 1);
    const auto created = com::Query<INote>(Model->GetNotes()->Get(notes));
    EXPECT_EQ(created->GetText(), QStringLiteral("new note"));
    EXPECT_EQ(created->GetId(), edit->GetWorkingCopy()->GetId());
    EXPECT_EQ(StateOf(edit.get()), EditState::Unchanged);
    History()->Undo();
    EXPECT_EQ(Model->GetNotes()->GetCount(), notes) << "the creation is one undo step";
}

TEST_F(SingleEditObjectTest, DesignableFormsReachTheCopyByPositionZeroAndByTheExactName)
{
    const auto edit = EditById(Note->GetId());
    const auto form = com::Query<IQuilAODesignableForm>(edit);
    QString name;
    std::int32_t index = -1;
    EXPECT_EQ(form->GetObject(0, name, index), edit->GetWorkingCopy());
    EXPECT_EQ(name, QStringLiteral("Note"));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(form->GetObjectByNameIndexed(QStringLiteral("Note"), 0), edit->GetWorkingCopy());
    try {
        form->GetObjectByNameIndexed(QStringLiteral("note"), 0);
        FAIL() << "the name is compared with its case";
    } catch (const EQuilInternalException& error) {
        EXPECT_EQ(error.ErrorText, QStringLiteral("Object can't be given!"));
        EXPECT_EQ(error.Code, kEditFrameworkErrorCode);
    }
    EXPECT_THROW(form->GetObject(1, name, index), EQuilInternalException);
}

TEST_F(SingleEditObjectTest, NamedListsOfTheObjectAreOfferedToScripts)
{
    const auto edit = EditById(Note->GetId());
    edit->AddNestedListName(QStringLiteral("NoteLines"));
    edit->InitializeEdit();
    edit->InitializeEdit();
    const auto lists = com::Query<IQuilEditListOfLists>(edit);
    ASSERT_EQ(lists->GetNestedListCount(), 1) << "initialising again registers nothing twice";
    EXPECT_EQ(lists->GetNestedListName(0), QStringLiteral("NoteLines"));
    const auto proxy = lists->GetNestedList(QStringLiteral("NoteLines"));
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->GetList(), Note->GetNoteLines());
    EXPECT_FALSE(lists->GetNestedList(QStringLiteral("notelines"))) << "the name is matched exactly";
}

TEST_F(SingleEditObjectTest, DeletingANestedObjectNeverRaisesButSaysWhy)
{
    std::unique_ptr<rtl::UiPort> previous = rtl::SetUiPort(std::make_unique<rtl::ScriptedUiPort>());
    const auto edit = EditById(Note->GetId());
    edit->DeleteNestedObject(com::CreateGuid(), 1234);
    const auto asked = static_cast<rtl::ScriptedUiPort&>(rtl::Ui()).Asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("Classname: ")));
    EXPECT_EQ(asked[0].type, rtl::MsgDlgType::Warning);
    rtl::SetUiPort(std::move(previous));
}

TEST_F(SingleEditObjectTest, ACommitOnThePoolRunsOnTheModelsThread)
{
    const auto edit = EditById(Note->GetId());
    edit->EnsureOpen();
    CopyOf(edit.get())->SetText(QStringLiteral("pooled"));
    edit->CommitOnPoolThread();
    EXPECT_EQ(Note->GetText(), QStringLiteral("pooled")) << "committed when the call returns";
    EXPECT_FALSE(edit->IsOpen());
}

// A note whose name is required: its validation names the field.
class TNamedNoteEditObject : public TNoteEditObject {
public:
    using TNoteEditObject::TNoteEditObject;
    static constexpr std::int32_t NameField = 7;

protected:
    void RunValidityTests(IEditObjectValidExceptionData* result) override
    {
        TNoteEditObject::RunValidityTests(result);
        if (GetWorkingCopy()->GetName().isEmpty())
            result->AddError(QStringLiteral("Name must not be empty."), GetWorkingCopy()->GetId(), NameField);
    }
};

TEST_F(SingleEditObjectTest, AValidationErrorNamesTheFieldAndStopsTheCommit)
{
    const auto edit = CreateEditObject<TNamedNoteEditObject>(static_cast<IQuilBase*>(Note.get()),
                                                             static_cast<IQuilBase*>(Model.get()));
    Edits.push_back(com::Ptr<IQuilEditObject>(static_cast<IQuilEditObject*>(edit.get())));
    edit->InitializeEdit();
    edit->EnsureOpen();
    edit->GetWorkingCopy()->SetName(QString());
    CopyOf(edit.get())->SetText(QStringLiteral("lost?"));
    const QString before = ModelText();
    Log->Messages.clear();
    try {
        edit->Commit();
        FAIL() << "an invalid copy must not be committed";
    } catch (const EEditObjectInvalid& error) {
        ASSERT_EQ(error.Result->ErrorCount(), 1);
        EXPECT_EQ(error.Result->GetError(0).Key, TNamedNoteEditObject::NameField);
        EXPECT_TRUE(error.ErrorText.contains(QStringLiteral("Name")));
    }
    EXPECT_TRUE(Log->Messages.empty()) << "nothing is announced";
    EXPECT_EQ(ModelText(), before);
    EXPECT_EQ(StateOf(edit.get()), EditState::Modified) << "the dialog keeps the user's values";

    edit->GetWorkingCopy()->SetName(QStringLiteral("Memo"));
    edit->Commit();
    EXPECT_EQ(Note->GetText(), QStringLiteral("lost?"));
}

} // namespace
} // namespace edittest
