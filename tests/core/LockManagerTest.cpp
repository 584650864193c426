#include "core/LockManager.h"
#include "platform/com/Guid.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class LockManagerTest : public ::testing::Test {
protected:
    com::Ptr<TLockManager> locks = Create<TLockManager>();
    const GUID A = com::CreateGuid();
    const GUID B = com::CreateGuid();
    const GUID Locker1 = com::CreateGuid();
    const GUID Locker2 = com::CreateGuid();
    const GUID Holder = com::CreateGuid();
};

} // namespace

TEST_F(LockManagerTest, BothInterfacesBelongToOneObject)
{
    com::Ptr<ILockModel> model = com::Query<ILockModel>(locks);
    com::Ptr<ILockManager> manager = com::Query<ILockManager>(model);
    ASSERT_TRUE(model);
    ASSERT_TRUE(manager);
    EXPECT_EQ(com::Identity(model.get()), com::Identity(manager.get()));
    manager->SetId(A);
    EXPECT_EQ(com::Query<IQuilIdentity>(model)->GetId(), A);
}

TEST_F(LockManagerTest, LockModelAnswersWhatBlocksIt)
{
    struct Case {
        const char* name;
        std::function<void(TLockManager&)> arrange;
        std::int32_t expected;
    };
    const GUID a = A, b = B, l = Locker1, h = Holder;
    const Case cases[] = {
        {"nothing locked", [](TLockManager&) {}, 0},
        {"object lock kind 1", [&](TLockManager& m) { m.LockObject(a, l, GUID(), 1); }, 3},
        {"object lock kind 2", [&](TLockManager& m) { m.LockObject(a, l, GUID(), 2); }, 3},
        {"object lock kind 3 does not block", [&](TLockManager& m) { m.LockObject(a, l, GUID(), 3); }, 0},
        {"link lock kind 1", [&](TLockManager& m) { m.LockLink(a, b, l, 1); }, 3},
        {"link lock kind 2 does not block", [&](TLockManager& m) { m.LockLink(a, b, l, 2); }, 0},
        {"model-change holder", [&](TLockManager& m) { m.BeginModelChange(h); }, 2},
        {"model already locked", [](TLockManager& m) { m.LockModel(); }, 1},
    };
    for (const Case& c : cases) {
        com::Ptr<TLockManager> m = Create<TLockManager>();
        c.arrange(*m);
        const bool wasLocked = m->GetModelIsLocked();
        EXPECT_EQ(m->LockModel(), c.expected) << c.name;
        EXPECT_EQ(m->GetModelIsLocked(), c.expected == 0 || wasLocked) << c.name;
    }
}

TEST_F(LockManagerTest, UnlockModel)
{
    EXPECT_EQ(locks->UnlockModel(), 1);
    ASSERT_EQ(locks->LockModel(), 0);
    EXPECT_EQ(locks->GetLockState(), 1);
    EXPECT_TRUE(locks->IsModelReserved());
    EXPECT_TRUE(locks->IsObjectLocked(A)) << "a locked model locks every object";
    EXPECT_TRUE(locks->IsLinkLocked(A, B));
    EXPECT_EQ(locks->UnlockModel(), 0);
    EXPECT_FALSE(locks->GetModelIsLocked());
    EXPECT_EQ(locks->GetLockState(), 0);
}

TEST_F(LockManagerTest, ModelChangeHasOneHolder)
{
    EXPECT_EQ(locks->BeginModelChange(Holder), 0);
    EXPECT_EQ(locks->BeginModelChange(Holder), 2);
    EXPECT_EQ(locks->BeginModelChange(Locker1), 3);
    EXPECT_EQ(locks->EndModelChange(Locker1), 2);
    EXPECT_TRUE(locks->IsObjectLocked(A)) << "a model change reserves the model";
    EXPECT_EQ(locks->EndModelChange(Holder), 0);
    EXPECT_EQ(locks->EndModelChange(Holder), 2);
    EXPECT_FALSE(locks->IsAnythingLocked());

    ASSERT_EQ(locks->LockModel(), 0);
    EXPECT_EQ(locks->BeginModelChange(Holder), 1);
    locks->UnlockModel();
    locks->LockObject(A, Locker1, GUID(), 1);
    locks->LockLink(A, B, Locker1, 1);
    EXPECT_EQ(locks->BeginModelChange(Holder), 0) << "object and link locks do not block a model change";
}

TEST_F(LockManagerTest, ObjectLocksPerLocker)
{
    const GUID t1 = com::CreateGuid();
    locks->LockObject(A, Locker1, t1, 2);
    locks->LockObject(A, Locker1, com::CreateGuid(), 1);
    EXPECT_EQ(locks->GetLockKind(A, Locker1), 2) << "the first record stays as it was";
    EXPECT_EQ(locks->GetObjectLockKind(A), 2);

    locks->LockObject(A, Locker2, GUID(), 3);
    EXPECT_EQ(locks->GetObjectLockKind(A), 3) << "the lock added last answers";
    EXPECT_EQ(locks->GetLockKind(A, Locker1), 2);
    EXPECT_EQ(locks->GetLockKind(A, Locker2), 3);
    EXPECT_EQ(locks->GetLockKind(B, Locker1), 0);
    EXPECT_TRUE(locks->IsObjectLocked(A));
    EXPECT_FALSE(locks->IsObjectLocked(B));

    locks->UnlockObject(A, Locker2);
    EXPECT_EQ(locks->GetObjectLockKind(A), 2) << "after an unlock the remaining lock answers";
    locks->UnlockObject(B, Locker1);
    locks->UnlockObject(A, Locker2);
    EXPECT_EQ(locks->GetObjectLockKind(A), 2);
    locks->UnlockObject(A, Locker1);
    EXPECT_EQ(locks->GetObjectLockKind(A), 0);
    EXPECT_FALSE(locks->IsObjectLocked(A));
}

TEST_F(LockManagerTest, ObjectLockOfKindZeroIsNoLock)
{
    locks->LockObject(A, Locker1, GUID(), 0);
    EXPECT_FALSE(locks->IsObjectLocked(A));
    locks->LockObject(A, Locker2, GUID(), 1);
    EXPECT_TRUE(locks->IsObjectLocked(A));
}

TEST_F(LockManagerTest, LinkLocksFollowTheOrderOfThePair)
{
    locks->LockLink(A, B, Locker1, 1);
    EXPECT_EQ(locks->GetLinkLockKind(A, B), 1);
    EXPECT_EQ(locks->GetLinkLockKind(B, A), 0);
    EXPECT_TRUE(locks->IsLinkLocked(A, B));
    EXPECT_FALSE(locks->IsLinkLocked(B, A));
    EXPECT_TRUE(locks->IsLinkLockedBy(A, B, Locker1));
    EXPECT_FALSE(locks->IsLinkLockedBy(B, A, Locker1));

    // Locking the same pair again replaces kind and locker.
    locks->LockLink(A, B, Locker2, 2);
    EXPECT_EQ(locks->GetLinkLockKind(A, B), 2);
    EXPECT_FALSE(locks->IsLinkLockedBy(A, B, Locker1));
    EXPECT_TRUE(locks->IsLinkLockedBy(A, B, Locker2));
    EXPECT_FALSE(locks->IsAnythingLocked()) << "only link locks of kind 1 count";

    locks->UnlockLink(A, B, Locker1);
    EXPECT_EQ(locks->GetLinkLockKind(A, B), 2) << "another locker's unlock does nothing";
    locks->LockLink(A, B, Locker2, 0);
    EXPECT_FALSE(locks->IsLinkLockedBy(A, B, Locker2)) << "a record of kind 0 locks nothing";
    locks->UnlockLink(A, B, Locker2);
    EXPECT_EQ(locks->GetLinkLockKind(A, B), 0);
    locks->LockLink(A, B, Locker1, 1);
    EXPECT_EQ(locks->GetLinkLockKind(A, B), 1) << "the look-up follows the deletion";
}
