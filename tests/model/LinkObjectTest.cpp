#include "ModelObjectFixtures.h"

#include "model/HistoryManager.h"
#include "model/ModelBaseServices.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "platform/com/Guid.h"
#include "scripting/QuilAO.h"

#include <functional>

using namespace modelobjtest;

namespace {

com::Ptr<IQuilLinkObject> LinkOf(const com::Ptr<IQuilBase>& object)
{
    return com::Query<IQuilLinkObject>(object);
}

int CountOf(IQuilBase* object, const char* list)
{
    const auto l = com::Query<IInterfaceList>(com::Query<_IQuilBaseInternal>(object)->GetListProperty(list));
    return l ? l->GetCount() : -1;
}

// A relation between two entities, as the model makes one between two shapes.
class LinkObjectTest : public ModelObjectTest {
protected:
    void SetUp() override
    {
        ModelObjectTest::SetUp();
        A = NewEntity(QStringLiteral("A"));
        B = NewEntity(QStringLiteral("B"));
        Relation = Model->CreateLinkObjectNotify(A.get(), B.get(), nullptr, kRelationType);
        History->Calls.clear();
        Model->Messages.clear();
    }
    void TearDown() override
    {
        A = B = Relation = nullptr;
        ModelObjectTest::TearDown();
    }

    // A relation without ends, as the loader makes it before the ends are read.
    com::Ptr<IQuilBase> BareRelation() { return Model->CreateNewObjectInternal(kRelationType, false, true); }

    bool MessageFor(IQuilBase* object, std::uint8_t kind) const
    {
        for (const modelobjtest::Message& m : Model->Messages)
            if (m.ObjectId == object->GetId() && m.Kind == kind) return true;
        return false;
    }

    com::Ptr<IQuilBase> A, B, Relation;
};

} // namespace

TEST_F(LinkObjectTest, ANewLinkIsOwnedByTheModelAndFiledAtBothEnds)
{
    ASSERT_TRUE(Relation);
    const auto link = LinkOf(Relation);
    ASSERT_TRUE(link);
    EXPECT_TRUE(modelobjtest::Same(link->GetO1().get(), A.get()));
    EXPECT_TRUE(modelobjtest::Same(link->GetO2().get(), B.get()));
    EXPECT_TRUE(modelobjtest::Same(Relation->GetOwner().get(), ModelBase()));
    EXPECT_TRUE(Holds(ModelBase(), "Links", Relation.get()));
    EXPECT_TRUE(Holds(A.get(), "Relations", Relation.get()));
    EXPECT_TRUE(Holds(B.get(), "Relations", Relation.get()));
    EXPECT_EQ(Relation->GetName(), QStringLiteral("Relation1"));

    // Scripts see the ends as "O1" and "O2".
    QuilAOVariant value;
    com::Query<IQuilAO>(Relation)->GetPropertyValueByName(QStringLiteral("O2"), value);
    ASSERT_EQ(value.Type, QuilAOType::Dispatch);
    EXPECT_TRUE(modelobjtest::Same(value.DispatchValue.get(), B.get()));
}

TEST_F(LinkObjectTest, TheEndsAreTheFirstTwoNotOwnedObjectsEvenBeforeTheyAreSet)
{
    const auto bare = BareRelation();
    const auto entries = com::Query<_IQuilBaseInternal>(bare)->GetNotOwnedObjects();
    ASSERT_EQ(entries->GetCount(), 2);
    EXPECT_FALSE(entries->Get(0));
    EXPECT_FALSE(entries->Get(1));
    LinkOf(bare)->SetO2(A.get());
    EXPECT_FALSE(LinkOf(bare)->GetO1());
    EXPECT_TRUE(modelobjtest::Same(entries->Get(1).get(), A.get()));
}

TEST_F(LinkObjectTest, SettingAnEndOnlyReplacesIt)
{
    const auto c = NewEntity(QStringLiteral("C"));
    History->Calls.clear();
    Model->Messages.clear();
    LinkOf(Relation)->SetO1(c.get());
    EXPECT_TRUE(modelobjtest::Same(LinkOf(Relation)->GetO1().get(), c.get()));
    EXPECT_TRUE(History->Calls.isEmpty());
    EXPECT_TRUE(Model->Messages.empty());
    EXPECT_FALSE(Holds(c.get(), "Relations", Relation.get())) << "the new end is not told";
    EXPECT_TRUE(Holds(A.get(), "Relations", Relation.get())) << "nor is the old one";
    // Scripts write the ends the same way.
    com::Query<IQuilAO>(Relation)->SetPropertyValueByName(
        QStringLiteral("O1"), QuilAODispatchValue(com::Query<IDispatch>(A).get()));
    EXPECT_TRUE(modelobjtest::Same(LinkOf(Relation)->GetO1().get(), A.get()));
}

// Whichever end goes, the link goes with it and nothing refers to it any more.
TEST_F(LinkObjectTest, DeletingAnEndRemovesTheLink)
{
    for (const bool firstEnd : {true, false}) {
        SCOPED_TRACE(firstEnd ? "O1 deleted" : "O2 deleted");
        const auto left = NewEntity(QStringLiteral("Left"));
        const auto right = NewEntity(QStringLiteral("Right"));
        auto relation = Model->CreateLinkObjectNotify(left.get(), right.get(), nullptr, kRelationType);
        relation->SetName(QStringLiteral("R"));
        History->Calls.clear();
        Model->Messages.clear();
        const auto gone = firstEnd ? left : right;
        const auto stays = firstEnd ? right : left;

        gone->Delete();

        EXPECT_FALSE(Holds(ModelBase(), "Links", relation.get()));
        EXPECT_FALSE(Holds(stays.get(), "Relations", relation.get()));
        EXPECT_EQ(CountOf(stays.get(), "Relations"), 0);
        EXPECT_FALSE(relation->GetOwner());
        EXPECT_FALSE(LinkOf(relation)->GetO1());
        EXPECT_FALSE(LinkOf(relation)->GetO2());
        EXPECT_TRUE(History->Calls.contains(QStringLiteral("RecordChange R 3")))
            << "the link is recorded as deleted";
        EXPECT_TRUE(History->Calls.contains(QStringLiteral("RecordChange Shop 2")))
            << "the model as modified";
        EXPECT_TRUE(MessageFor(relation.get(), 8));
        EXPECT_TRUE(MessageFor(relation.get(), 7));
        EXPECT_TRUE(Holds(ModelBase(), "Entities", stays.get()));
        // The last reference is the test's own: the link goes here, with ASan watching.
        relation = nullptr;
    }
}

TEST_F(LinkObjectTest, DeletingTheLinkItselfFreesBothEnds)
{
    Relation->Delete();
    EXPECT_EQ(CountOf(A.get(), "Relations"), 0);
    EXPECT_EQ(CountOf(B.get(), "Relations"), 0);
    EXPECT_FALSE(Holds(ModelBase(), "Links", Relation.get()));
    EXPECT_TRUE(Holds(ModelBase(), "Entities", A.get()));
    EXPECT_TRUE(Holds(ModelBase(), "Entities", B.get()));
}

TEST_F(LinkObjectTest, RemovingTheWholeModelLeavesNothingBehind)
{
    const auto c = NewEntity(QStringLiteral("C"));
    Model->CreateLinkObjectNotify(B.get(), c.get(), nullptr, kRelationType);
    Model->CreateLinkObjectNotify(c.get(), A.get(), nullptr, kRelationType);
    Model->Remove(nullptr);
    EXPECT_EQ(CountOf(ModelBase(), "Links"), 0);
    EXPECT_EQ(CountOf(A.get(), "Relations"), 0);
    EXPECT_FALSE(LinkOf(Relation)->GetO1());
}

TEST_F(LinkObjectTest, UnlinkingAnObjectThatIsNoEndLeavesTheLink)
{
    const auto c = NewEntity(QStringLiteral("C"));
    Relation->UnlinkObject(c.get());
    EXPECT_TRUE(Holds(ModelBase(), "Links", Relation.get()));
    EXPECT_TRUE(modelobjtest::Same(LinkOf(Relation)->GetO1().get(), A.get()));
    EXPECT_TRUE(modelobjtest::Same(LinkOf(Relation)->GetO2().get(), B.get()));
    EXPECT_TRUE(Holds(A.get(), "Relations", Relation.get()));
}

TEST_F(LinkObjectTest, TheDisplayNameJoinsBothEndsAndTheLink)
{
    Relation->SetName(QStringLiteral("L"));
    EXPECT_EQ(com::Query<IQuilBaseNaming>(Relation)->GetDisplayName(), QStringLiteral("ABL"));
    // An end that is not there yet adds nothing.
    const auto bare = BareRelation();
    bare->SetName(QStringLiteral("L"));
    LinkOf(bare)->SetO2(B.get());
    EXPECT_EQ(com::Query<IQuilBaseNaming>(bare)->GetDisplayName(), QStringLiteral("BL"));
}

TEST_F(LinkObjectTest, OwnershipChecksNameTheMissingEndSecondFirst)
{
    struct Case {
        bool o1, o2;
        const char* text; // nullptr: no error
        const char* details;
    } cases[] = {
        {false, false, "Second Link Object has not been available!",
         "Second object of class %1 is not available in the object"},
        {true, false, "Second Link Object has not been available!",
         "Second object of class %1 is not available in the object"},
        {false, true, "First Link Object has not been available!",
         "First object of class %1 is not available in the object"},
        {true, true, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.o1) + std::to_string(c.o2));
        const auto link = BareRelation();
        if (c.o1) LinkOf(link)->SetO1(A.get());
        if (c.o2) LinkOf(link)->SetO2(B.get());
        if (!c.text) {
            EXPECT_NO_THROW(link->CheckOwnership());
            continue;
        }
        try {
            link->CheckOwnership();
            ADD_FAILURE() << "no error";
        } catch (const EQuilInternalException& e) {
            EXPECT_EQ(e.ErrorText, QString::fromLatin1(c.text));
            EXPECT_EQ(e.Details, QString::fromLatin1(c.details).arg(link->GetClassNameStr()));
            EXPECT_EQ(e.Code, 1000);
        }
    }
}

TEST_F(LinkObjectTest, ALoadedLinkWithoutTwoLiveEndsDeletesItself)
{
    const auto loose = Create<TMOEntity>(nullptr, QByteArray()); // an end outside any model
    struct Case {
        const char* what;
        std::function<void(IQuilLinkObject*)> arrange;
        bool valid;
    } cases[] = {
        {"both ends live",
         [&](IQuilLinkObject* l) {
             l->SetO1(A.get());
             l->SetO2(B.get());
         },
         true},
        {"O1 missing", [&](IQuilLinkObject* l) { l->SetO2(B.get()); }, false},
        {"O2 missing", [&](IQuilLinkObject* l) { l->SetO1(A.get()); }, false},
        {"O2 without owner",
         [&](IQuilLinkObject* l) {
             l->SetO1(A.get());
             l->SetO2(static_cast<IQuilBase*>(loose.get()));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto link = BareRelation();
        link->SetName(QStringLiteral("L"));
        c.arrange(LinkOf(link).get());
        const int logged = GlobalLog->GetCount();
        EXPECT_EQ(com::Query<IQuilBaseReferenceUpkeep>(link)->CheckValidity(), c.valid);
        EXPECT_EQ(Holds(ModelBase(), "Links", link.get()), c.valid);
        if (c.valid) {
            EXPECT_EQ(GlobalLog->GetCount(), logged);
            continue;
        }
        ASSERT_EQ(GlobalLog->GetCount(), logged + 1);
        EXPECT_EQ(GlobalLog->GetShortText(logged),
                  QStringLiteral("Link \"%1.L\" has been deleted, becouse it has not valid end object.")
                      .arg(link->GetClassNameStr()));
        EXPECT_EQ(GlobalLog->GetMessageType(logged), 1);
        EXPECT_EQ(GlobalLog->GetCategory(logged), 0);
    }

    // An end that is itself being deleted does not count either.
    const auto link = BareRelation();
    LinkOf(link)->SetO1(A.get());
    LinkOf(link)->SetO2(B.get());
    com::Query<_IQuilBaseInternal>(B)->SetDeleteState(1);
    EXPECT_FALSE(com::Query<IQuilBaseReferenceUpkeep>(link)->CheckValidity());
    com::Query<_IQuilBaseInternal>(B)->SetDeleteState(0);
    com::Query<_IQuilBaseInternal>(loose)->ReleaseTree();
}

TEST_F(LinkObjectTest, TheLineIdTravelsAsTheTagObjectOfANewLink)
{
    const auto params = Create<_TLinkObjectInternalParams>();
    const GUID lineId = com::CreateGuid();
    params->SetLineId(lineId);
    const auto link = Model->CreateLinkObjectNotify(
        A.get(), B.get(), static_cast<_ILinkObjectInternalParams*>(params.get()), kRelationType);
    const auto tag = com::Query<_ILinkObjectInternalParams>(link->GetTagObject());
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->GetLineId(), lineId);
    EXPECT_TRUE(MessageFor(link.get(), 6)) << "the new link is announced";
}

// With the real undo history: deleting an end and undoing that brings the end, the link and both
// filings back.
TEST_F(LinkObjectTest, OneUndoRestoresTheEndTheLinkAndTheirFilings)
{
    ModelBaseServices().GetUndoSteps = [] { return 10; };
    const auto history = Create<THistoryManager>(static_cast<IQuilRootBase*>(Model.get()));
    Model->SetHistoryManager(history.get());
    history->Connect();
    const auto left = NewEntity(QStringLiteral("Left"));
    const auto right = NewEntity(QStringLiteral("Right"));
    const auto relation = Model->CreateLinkObjectNotify(left.get(), right.get(), nullptr, kRelationType);
    const GUID relationId = relation->GetId();
    const GUID rightId = right->GetId();

    right->Delete();
    ASSERT_FALSE(ModelBase()->FindObjectById(relationId));
    ASSERT_TRUE(history->CanUndo());

    history->Undo();

    const auto restoredRelation = ModelBase()->FindObjectById(relationId);
    const auto restoredRight = ModelBase()->FindObjectById(rightId);
    ASSERT_TRUE(restoredRelation);
    ASSERT_TRUE(restoredRight);
    EXPECT_TRUE(Holds(ModelBase(), "Links", restoredRelation.get()));
    EXPECT_TRUE(Holds(ModelBase(), "Entities", restoredRight.get()));
    const auto link = LinkOf(restoredRelation);
    EXPECT_TRUE(modelobjtest::Same(link->GetO1().get(), left.get()));
    EXPECT_TRUE(modelobjtest::Same(link->GetO2().get(), restoredRight.get()));
    EXPECT_TRUE(Holds(left.get(), "Relations", restoredRelation.get()));
    EXPECT_TRUE(Holds(restoredRight.get(), "Relations", restoredRelation.get()));

    // The restored link goes again with its end.
    restoredRight->Delete();
    EXPECT_FALSE(Holds(ModelBase(), "Links", restoredRelation.get()));
    EXPECT_FALSE(Holds(left.get(), "Relations", restoredRelation.get()));

    history->Detach();
    Model->SetHistoryManager(nullptr);
    ModelBaseServices() = TModelBaseServices();
}
