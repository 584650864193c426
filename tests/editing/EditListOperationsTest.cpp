// The list operations every edit object shares: ordinals, moves past deleted neighbours, the order
// written back into the model, copies that respect locks, cancelling, and validation by name.

#include "tests/editing/EditingFixture.h"

#include "core/QuilException.h"
#include "core/QuilList.h"
#include "editing/objects/EditObjectValidation.h"
#include "editing/objects/QuilEditListObject.h"
#include "model/Category.h"

namespace edittest {
namespace {

class EditListOperationsTest : public EditingTest {
protected:
    void TearDown() override
    {
        ReleaseItemTrees(Items.get());
        EditingTest::TearDown();
    }
    // A working list of entity copies named by the letters, in the given states.
    void MakeItems(const QString& names, const std::vector<std::uint8_t>& states = {})
    {
        for (int i = 0; i < names.size(); ++i) {
            const auto item = com::Query<IQuilBaseEditable>(
                Model->CreateNewObjectInternal(wstest::kEntityType, true, false));
            item->SetName(names.mid(i, 1));
            item->SetOrdinal(0);
            if (i < static_cast<int>(states.size())) item->SetEditState(states[static_cast<size_t>(i)]);
            Items->Add(item.get());
        }
    }
    GUID IdOf(const QString& name) { return Items->FindByName(name)->GetId(); }
    QString Order() { return NamesOf(Items.get()).join(QString()); }
    QList<std::int32_t> Ordinals()
    {
        QList<std::int32_t> ordinals;
        for (int i = 0; i < Items->GetCount(); ++i)
            ordinals << Items->Get(i)->GetOrdinal();
        return ordinals;
    }

    com::Ptr<IQuilList> Items{Create<TQuilList>().get()};
};

TEST_F(EditListOperationsTest, RenumberingSkipsItemsThatAreNoLongerLive)
{
    MakeItems(QStringLiteral("abcde"), {EditState::Unchanged, EditState::Deleted, EditState::New,
                                        EditState::Removed, EditState::ReadOnly});
    Items->Get(1)->SetOrdinal(42);
    RenumberLiveItems(Items.get());
    EXPECT_EQ(Ordinals(), (QList<std::int32_t>{1, 42, 2, 0, 0}));
}

TEST_F(EditListOperationsTest, MovingPastNeighboursCountsOnlyLiveOnesAsPlaces)
{
    struct Case {
        const char* Name;
        QString Names;
        std::vector<std::uint8_t> States;
        QString Moved;
        std::int32_t Places;
        std::int32_t Result;
        QString Order;
    } cases[] = {
        {"last item down", "abc", {}, "c", 1, 0, "abc"},
        {"past a deleted last neighbour", "abc", {0, 0, EditState::Deleted}, "b", 1, 1, "acb"},
        {"two places over a deleted one", "abcd", {0, EditState::Deleted, 0, 0}, "a", 2, 3, "bcda"},
        {"up by one", "abc", {}, "c", -1, -1, "acb"},
        {"first item up", "abc", {}, "a", -1, 0, "abc"},
        {"up past a removed one", "abc", {0, EditState::Removed, 0}, "c", -1, -2, "cab"},
    };
    for (const auto& c : cases) {
        ReleaseItemTrees(Items.get());
        MakeItems(c.Names, c.States);
        EXPECT_EQ(MoveEditListItemBy(IdOf(c.Moved), Items.get(), c.Places), c.Result) << c.Name;
        EXPECT_EQ(Order(), c.Order) << c.Name;
    }
}

TEST_F(EditListOperationsTest, MovingInAnOrderedListAnswersThePlacesMoved)
{
    struct Case {
        QString Moved;
        std::int32_t Places;
        std::int32_t Result;
        QString Order;
    } cases[] = {{"a", 2, 2, "bca"},
                 {"c", -2, -2, "cab"},
                 {"b", 5, 0, "abc"},
                 {"a", -1, 0, "abc"},
                 {"b", 0, 0, "abc"}};
    for (const auto& c : cases) {
        ReleaseItemTrees(Items.get());
        MakeItems(QStringLiteral("abc"));
        EXPECT_EQ(MoveListItemBy(IdOf(c.Moved), Items.get(), c.Places), c.Result) << c.Moved.toStdString();
        EXPECT_EQ(Order(), c.Order);
        EXPECT_EQ(Ordinals(), (QList<std::int32_t>{1, 2, 3})) << "renumbered, also when nothing moved";
    }
    EXPECT_EQ(MoveListItemBy(com::CreateGuid(), Items.get(), 1), 0);
}

TEST_F(EditListOperationsTest, TheOrderReachesTheOriginalsWithOrWithoutTheHashedIndex)
{
    const auto edit = Keep<IQuilEditListObject>(Model->CreateCategoriesEditObject());
    auto* list = dynamic_cast<TQuilEditObject*>(com::Query<IQuilEditObject>(edit).get());
    ASSERT_TRUE(list);
    for (const int count : {499, 500}) {
        const auto originals = Create<TQuilList>();
        const auto working = Create<TQuilList>();
        for (int i = 0; i < count; ++i) {
            const auto original = Model->CreateNewObjectInternal(wstest::kEntityType, true, false);
            const auto copy = com::Query<IQuilBaseEditable>(original->AsObject()->Clone());
            copy->SetId(original->GetId());
            originals->Add(original.get());
            working->Insert(0, copy.get());
        }
        working->Renumber();
        list->ApplyItemOrder(working.get(), originals.get());
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(originals->Get(i)->GetId(), working->Get(i)->GetId()) << count;
        ReleaseItemTrees(originals.get());
        ReleaseItemTrees(working.get());
    }
}

TEST_F(EditListOperationsTest, CopiesOfLockedObjectsAreReadOnly)
{
    for (const char* name : {"Alpha", "Beta"})
        Model->CreateNewObject(kCategoryObjectType, QString::fromLatin1(name));
    const auto categories = Model->GetCategories();
    const auto holder = Keep<IQuilEditObject>(Model->CreateCategoriesEditObject());
    holder->LockObject(categories->Get(1)->GetId(), LockMode::Deleted);
    const auto edit = Keep<IQuilEditListObject>(Model->CreateCategoriesEditObject());
    edit->InitializeEdit();
    EXPECT_EQ(edit->GetItem(0)->GetEditState(), EditState::Unchanged);
    EXPECT_EQ(edit->GetItem(1)->GetEditState(), EditState::ReadOnly) << "a lock of any mode";
    holder->UnlockObject(categories->Get(1)->GetId());

    Model->LockModel();
    edit->InitializeEdit();
    EXPECT_EQ(edit->GetItem(0)->GetEditState(), EditState::ReadOnly) << "the model is locked";
    Model->UnlockModel();
}

TEST_F(EditListOperationsTest, CancellingAListReleasesOnlyChangedAndDeletedItems)
{
    MakeItems(QStringLiteral("abc"), {EditState::Modified, EditState::Deleted, EditState::New});
    const auto edit = Keep<IQuilEditObject>(Model->CreateCategoriesEditObject());
    auto* base = dynamic_cast<TQuilEditObject*>(edit.get());
    for (int i = 0; i < 3; ++i)
        edit->LockObject(Items->Get(i)->GetId(), LockMode::Opened);
    Log->Messages.clear();
    base->CancelListItems(GUID(), Items.get());
    EXPECT_EQ(LockOf(IdOf(QStringLiteral("a")), edit.get()), 0);
    EXPECT_EQ(LockOf(IdOf(QStringLiteral("b")), edit.get()), 0);
    EXPECT_EQ(LockOf(IdOf(QStringLiteral("c")), edit.get()), LockMode::Opened) << "new items keep their lock";
    ASSERT_EQ(Log->Kinds(), (std::vector<std::uint8_t>{EditMessage::Cancelled, EditMessage::Cancelled}));
    EXPECT_EQ(Log->Messages[0].ObjectId, IdOf(QStringLiteral("b"))) << "from the end of the list";
    EXPECT_EQ(EditableAt(Items.get(), 0)->GetEditState(), EditState::Modified) << "items keep their state";
    edit->UnlockObject(IdOf(QStringLiteral("c")));

    try {
        base->CancelListItem(IdOf(QStringLiteral("a")), Create<TQuilList>().get(), Items.get());
        FAIL() << "an item without original cannot be cancelled";
    } catch (const EQuilInternalException& error) {
        EXPECT_EQ(error.ErrorText, QStringLiteral("Modified object has not been found!"));
        EXPECT_EQ(error.Code, kEditFrameworkErrorCode);
    }
}

TEST_F(EditListOperationsTest, ReferencesCompareByIdentity)
{
    MakeItems(QStringLiteral("ab"));
    const auto a = BaseAt(Items.get(), 0);
    const auto b = BaseAt(Items.get(), 1);
    EXPECT_FALSE(ReferencesDiffer(nullptr, nullptr));
    EXPECT_TRUE(ReferencesDiffer(a.get(), nullptr));
    EXPECT_TRUE(ReferencesDiffer(nullptr, b.get()));
    EXPECT_TRUE(ReferencesDiffer(a.get(), b.get()));
    EXPECT_FALSE(ReferencesDiffer(a.get(), a.get()));
    EXPECT_TRUE(SameReference(nullptr, nullptr));
    EXPECT_FALSE(SameReference(a.get(), nullptr));
    EXPECT_FALSE(SameReference(nullptr, b.get()));
    EXPECT_TRUE(SameReference(b.get(), b.get()));
}

TEST_F(EditListOperationsTest, TheDuplicateNameTestWarnsOnceAboutTheFirstOtherObject)
{
    MakeItems(QStringLiteral("xyz"));
    EditableAt(Items.get(), 0)->SetName(QStringLiteral("Customer"));
    EditableAt(Items.get(), 1)->SetName(QStringLiteral(" Customer "));
    EditableAt(Items.get(), 2)->SetName(QStringLiteral("Customer"));
    const auto tested = BaseAt(Items.get(), 0);
    struct Case {
        QString Name;
        std::int32_t Warnings;
    } cases[] = {{"Customer", 1}, {"customer", 0}, {"  Customer", 1}, {"Order", 0}};
    for (const auto& c : cases) {
        tested->SetName(QStringLiteral("Customer"));
        const auto probe =
            com::Query<IQuilBaseEditable>(Model->CreateNewObjectInternal(wstest::kEntityType, true, false));
        probe->SetName(c.Name);
        const auto result = Create<TEditObjectValidExceptionData>();
        TValidTestDuplicityName(com::Query<IQuilBase>(probe).get(), Items.get()).Execute(result.get());
        EXPECT_EQ(result->WarningCount(), c.Warnings) << c.Name.toStdString();
        EXPECT_FALSE(result->HasErrors());
        if (c.Warnings == 1) {
            EXPECT_EQ(result->GetWarning(0).Text, QStringLiteral("Object Customer already exists."));
        }
        com::Query<_IQuilBaseInternal>(probe)->ReleaseTree();
    }
    // The object itself is no duplicate of itself; the others are.
    const auto result = Create<TEditObjectValidExceptionData>();
    TValidTestDuplicityName(tested.get(), Items.get()).Execute(result.get());
    EXPECT_EQ(result->WarningCount(), 1);
    const auto none = Create<TEditObjectValidExceptionData>();
    TValidTestDuplicityName(tested.get(), nullptr).Execute(none.get());
    EXPECT_TRUE(none->IsEmpty()) << "without a list nothing is compared";
    EXPECT_ANY_THROW(none->GetError(0));
}

// A test that applies to no model definition.
class TNeverApplicable : public TValidTest {
public:
    using TValidTest::TValidTest;
    bool IsApplicable(IModelDef*) override { return false; }
    void Execute(IEditObjectValidExceptionData* result) override
    {
        if (Applies()) result->AddError(QStringLiteral("ran"));
    }
};

TEST_F(EditListOperationsTest, OnlyPhysicalModelsAskATestWhetherItApplies)
{
    MakeItems(QStringLiteral("a"));
    const auto result = Create<TEditObjectValidExceptionData>();
    TNeverApplicable(BaseAt(Items.get(), 0).get()).Execute(result.get());
    EXPECT_EQ(result->ErrorCount(), 1) << "this model is not a physical model";
}

} // namespace
} // namespace edittest
