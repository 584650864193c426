// The edit objects that complete a diagram: the relations that could be drawn between shown objects
// ("Complete Links"), and the workspace dialog's page of candidate shapes and lines.

#include "tests/editing/EditingFixture.h"

#include "core/QuilInterfaceList.h"
#include "core/QuilList.h"
#include "editing/objects/QuilCompleteLinksEditObject.h"
#include "editing/windows/CustomCompleteEditObject.h"
#include "model/workspace/WorkSpace.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"

namespace edittest {
namespace {

// The test kind's relations are its links.
class TTestCompleteLinks : public TQuilCompleteLinksEditObject {
public:
    TTestCompleteLinks(IWorkSpace* workspace, IQuilList* links)
        : TQuilCompleteLinksEditObject(workspace), Links(links)
    {
    }

protected:
    std::int32_t GetLineType(std::int32_t) override { return wstest::kLineType; }
    void CollectLinkLists() override { FLinkLists->Add(Links.get()); }

private:
    com::Ptr<IQuilList> Links;
};

// The test kind completes its entities and links.
class TTestCompletion : public TWorkspaceCompleteEditObject {
public:
    TTestCompletion(IWorkSpace* workspace, wstest::TWSModel* model)
        : TWorkspaceCompleteEditObject(workspace), Model(model)
    {
    }
    QString GetCommandCaption() override { return QStringLiteral("change in form \"Model Complete\""); }
    void InitializeEdit() override
    {
        TWorkspaceCompleteEditObject::InitializeEdit();
        for (int i = 0; i < Model->GetEntities()->GetCount(); ++i)
            AddShapeProxy(BaseAt(Model->GetEntities().get(), i).get());
        for (int i = 0; i < Model->GetLinks()->GetCount(); ++i)
            AddLinesForLink(BaseAt(Model->GetLinks().get(), i).get());
    }
    void Close() override
    {
        TWorkspaceCompleteEditObject::Close();
        Model = nullptr;
    }

protected:
    std::int32_t WorkspaceTypeForObjectType(std::int32_t objectType) override
    {
        if (objectType == wstest::kEntityType) return wstest::kShapeType;
        if (objectType == wstest::kLinkType) return wstest::kLineType;
        return 0;
    }
    bool CompletesObjectType(std::int32_t objectType) override { return objectType == wstest::kEntityType; }
    bool CompletesLinkType(std::int32_t objectType) override { return objectType == wstest::kLinkType; }

private:
    com::Ptr<wstest::TWSModel> Model;
};

class CompletionTest : public EditingTest {
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        Space = NewWorkSpace(Model.get());
        WorkSpace = com::Query<IWorkSpace>(Space);
        A = Model->NewEntity(QStringLiteral("A"));
        B = Model->NewEntity(QStringLiteral("B"));
        C = Model->NewEntity(QStringLiteral("C"));
    }
    void TearDown() override
    {
        Links = nullptr;
        Completion = nullptr;
        WorkSpace = nullptr;
        Space = nullptr;
        A = B = C = nullptr;
        EditingTest::TearDown();
    }
    com::Ptr<IWorkSpaceShape> Show(IQuilBase* object, int left = 100)
    {
        return WorkSpace->AddShapeForObjectAt(left, 100, wstest::kShapeType, object->GetId());
    }
    com::Ptr<IWorkSpaceLine> Draw(IQuilBase* link)
    {
        return WorkSpace->CreateWorkspaceLineByParentobject(link, wstest::kLineType);
    }
    void OpenLinks()
    {
        Links = CreateEditObject<TTestCompleteLinks>(WorkSpace.get(), Model->GetLinks().get());
        Edits.push_back(com::Ptr<IQuilEditObject>(static_cast<IQuilEditObject*>(Links.get())));
    }
    void OpenCompletion()
    {
        Completion = CreateEditObject<TTestCompletion>(WorkSpace.get(), Model.get());
        Edits.push_back(com::Ptr<IQuilEditObject>(static_cast<IQuilEditObject*>(Completion.get())));
        Form = Attach(static_cast<IQuilEditObject*>(Completion.get()));
    }
    com::Ptr<ICustomCompleteEditObjectProxy> ShapeProxyOf(IQuilBase* object)
    {
        for (int i = 0; i < Completion->GetShapeCount(); ++i)
            if (Completion->GetShape(i)->GetObject()->GetId() == object->GetId())
                return Completion->GetShape(i);
        return nullptr;
    }
    int ShapesShowing(IQuilBase* object) { return WorkSpace->GetShapesOfObject(object->GetId())->GetCount(); }

    com::Ptr<wstest::TWSWorkSpace> Space;
    com::Ptr<IWorkSpace> WorkSpace;
    com::Ptr<IQuilBase> A, B, C;
    com::Ptr<TTestCompleteLinks> Links;
    com::Ptr<TTestCompletion> Completion;
    com::Ptr<TRecordingForm> Form;
};

TEST_F(CompletionTest, RelationsBetweenShownObjectsWithoutALineAreOffered)
{
    const auto ab = Model->NewLink(A.get(), B.get());
    const auto bc = Model->NewLink(B.get(), C.get());
    const auto drawn = Model->NewLink(A.get(), B.get());
    ab->SetName(QStringLiteral("AB"));
    Show(A.get());
    const auto firstB = Show(B.get(), 400);
    Show(B.get(), 700);
    Draw(drawn.get());
    OpenLinks();
    ASSERT_EQ(Links->GetProxyList()->GetCount(), 1) << "C is not shown; the other relation has its line";
    const auto proxy = com::Query<IQuilCompleteLinksProxy>(Links->GetProxyList()->Get(0));
    EXPECT_EQ(Links->GetProxyList()->Get(0)->GetId(), ab->GetId());
    EXPECT_EQ(proxy->GetFirstName(), QStringLiteral("A"));
    EXPECT_EQ(proxy->GetSecondName(), QStringLiteral("B"));
    EXPECT_TRUE(proxy->GetChecked());
    EXPECT_EQ(proxy->GetSecondShape()->GetId(), firstB->GetId())
        << "the first shape of an object shown twice";

    const int steps = History()->GetSnapshotCount();
    const int lines = WorkSpace->GetLineCount();
    Links->Commit();
    ASSERT_EQ(WorkSpace->GetLineCount(), lines + 1);
    EXPECT_EQ(WorkSpace->GetLine(lines)->GetParentBaseId(), ab->GetId());
    EXPECT_EQ(History()->GetSnapshotCount(), steps + 1);
    EXPECT_EQ(Links->GetProxyList()->GetCount(), 0) << "a drawn relation leaves the list";
    History()->Undo();
    EXPECT_EQ(WorkSpace->GetLineCount(), lines);
}

TEST_F(CompletionTest, AnUntickedRelationStaysUndrawn)
{
    const auto ab = Model->NewLink(A.get(), B.get());
    Show(A.get());
    Show(B.get(), 400);
    OpenLinks();
    Links->SetLinkChecked(ab->GetId(), false);
    const int lines = WorkSpace->GetLineCount();
    Links->Commit();
    EXPECT_EQ(WorkSpace->GetLineCount(), lines);
}

TEST_F(CompletionTest, CandidatesFollowWhatTheWorkspaceShows)
{
    Show(A.get());
    Show(A.get(), 300);
    Show(B.get(), 600);
    Show(B.get(), 900);
    Model->NewLink(A.get(), B.get());
    const auto cd = Model->NewLink(C.get(), C.get());
    OpenCompletion();
    EXPECT_EQ(Completion->GetShapeCount(), 3) << "one proxy per object, however often it is shown";
    EXPECT_TRUE(ShapeProxyOf(A.get())->GetChecked());
    EXPECT_TRUE(ShapeProxyOf(A.get())->GetOnWorkspace());
    EXPECT_FALSE(ShapeProxyOf(C.get())->GetChecked());
    // Two shapes at each end: four lines could join them; the link of C has one proxy without shapes.
    EXPECT_EQ(Completion->GetLineCount(), 5);
    int withoutShapes = 0;
    for (int i = 0; i < Completion->GetLineCount(); ++i) {
        const auto line = Completion->GetLine(i);
        if (!line->GetFromShape() && !line->GetToShape()) {
            ++withoutShapes;
            EXPECT_EQ(line->GetObject()->GetId(), cd->GetId());
            EXPECT_FALSE(line->GetChecked());
        }
    }
    EXPECT_EQ(withoutShapes, 1);
}

TEST_F(CompletionTest, ACheckedShapeIsAddedOnceAndAnUncheckedOneLosesOneShapePerCommit)
{
    WorkSpaceServices().Random = [](std::int32_t bound) { return bound - 1; };
    Show(B.get());
    Show(B.get(), 500);
    OpenCompletion();
    ShapeProxyOf(A.get())->SetChecked(true);
    ShapeProxyOf(B.get())->SetChecked(false);
    const int steps = History()->GetSnapshotCount();
    Form->Events.clear();
    Completion->Commit();
    ASSERT_EQ(ShapesShowing(A.get()), 1);
    const auto shape = WorkSpace->FindShapeByParentBaseId(A->GetId());
    EXPECT_EQ(shape->GetShapeLeft(), 1009);
    EXPECT_EQ(shape->GetShapeTop(), 109);
    EXPECT_EQ(ShapesShowing(B.get()), 1) << "one of the two shapes goes";
    EXPECT_EQ(History()->GetSnapshotCount(), steps + 1);
    EXPECT_EQ(History()->GetUndoCaption(), QStringLiteral("Undo change in form \"Model Complete\""));
    EXPECT_FALSE(Form->WithCode(FormEvent::ModelChanged).empty());

    // Unchecked and shown once more: the next commit takes the other.
    ShapeProxyOf(B.get())->SetChecked(false);
    Completion->Commit();
    EXPECT_EQ(ShapesShowing(B.get()), 0);
}

TEST_F(CompletionTest, ACheckedLineBringsItsEndsAndJoinsTheShapesAddedWithIt)
{
    const auto ab = Model->NewLink(A.get(), B.get());
    const auto a = Show(A.get());
    OpenCompletion();
    ASSERT_EQ(Completion->GetLineCount(), 1);
    const auto line = Completion->GetLine(0);
    EXPECT_EQ(line->GetFromShape()->GetId(), a->GetId());
    EXPECT_FALSE(line->GetToShape());
    line->SetChecked(true);
    Completion->CheckLineEnds(line.get());
    EXPECT_TRUE(ShapeProxyOf(B.get())->GetChecked());
    Completion->Commit();
    const auto drawn = WorkSpace->FindLineByParentBaseId(ab->GetId());
    ASSERT_TRUE(drawn);
    ASSERT_TRUE(drawn->GetWorkSpaceShape2()) << "the shapes come before the lines";
    EXPECT_EQ(drawn->GetWorkSpaceShape2()->GetParentBaseId(), B->GetId());

    Completion->UncheckLinesOf(ShapeProxyOf(B.get()).get());
    EXPECT_FALSE(line->GetChecked());
}

TEST_F(CompletionTest, ACommitWithoutChangesTellsTheFormNothing)
{
    Show(A.get());
    OpenCompletion();
    Form->Events.clear();
    Completion->Commit();
    EXPECT_TRUE(Form->WithCode(FormEvent::ModelChanged).empty());
}

TEST_F(CompletionTest, ObjectsMadeOrRemovedWhileOpenAreFollowed)
{
    OpenCompletion();
    const auto made = Model->NewEntity(QStringLiteral("D"));
    made->NotifyRootKind(EditMessage::Added);
    ASSERT_TRUE(ShapeProxyOf(made.get()));
    EXPECT_FALSE(ShapeProxyOf(made.get())->GetChecked()) << "listed unchecked";
    made->Delete();
    EXPECT_FALSE(ShapeProxyOf(made.get()));
    Model->DispatchObjectMessage(GUID(), Model->GetId(), GUID(), GUID(), Model->GetObjectType(),
                                 EditMessage::Removing, 0);
    EXPECT_FALSE(Form->WithCode(FormEvent::Close).empty()) << "the model goes: the dialog closes";
}

TEST_F(CompletionTest, TheDialogRenamesTheWorkspaceOnCommitAndForgetsOnCancel)
{
    OpenCompletion();
    const auto page =
        com::Query<IWorkspaceCompleteEditObject>(static_cast<IQuilEditObject*>(Completion.get()));
    EXPECT_EQ(page->GetName(), QStringLiteral("Main"));
    page->BeginEdit();
    EXPECT_EQ(page->GetEditState(), EditState::Modified);
    page->SetName(QStringLiteral("Typed"));
    Completion->Cancel();
    EXPECT_EQ(page->GetEditState(), EditState::Unchanged);
    EXPECT_EQ(page->GetName(), QStringLiteral("Main"));

    page->BeginEdit();
    page->SetName(QStringLiteral("Overview"));
    page->SetDescription(QStringLiteral("All tables"));
    Completion->Commit();
    EXPECT_EQ(WorkSpace->GetName(), QStringLiteral("Overview"));
    EXPECT_EQ(WorkSpace->GetDescription(), QStringLiteral("All tables"));
    EXPECT_EQ(page->GetEditState(), EditState::Unchanged);
    EXPECT_EQ(LockOf(page->GetEditState() == 0 ? Completion->GetWorkingCopy()->GetId() : GUID(),
                     static_cast<IQuilEditObject*>(Completion.get())),
              0);
}

} // namespace
} // namespace edittest
