// Lists with their cursors, the String-backed integer array and the hash tables.

#include "sqlparser/Dovekbase/AssocArray.h"
#include "sqlparser/Dovekbase/DLList.h"
#include "sqlparser/Dovekbase/Hashtab.h"
#include "sqlparser/Dovekbase/IntArray.h"
#include "sqlparser/Dovekbase/SLList.h"

#include <gtest/gtest.h>

#include <string>

using namespace dovek5;

namespace {

// An item that counts how many of its kind are alive.
class Counted : public OrvObject {
public:
    explicit Counted(int value) : value(value) { ++alive; }
    ~Counted() override { --alive; }
    int value;
    static int alive;
};
int Counted::alive = 0;

int CompareCounted(const void* a, const void* b)
{
    const int x = (*static_cast<Counted* const*>(a))->value;
    const int y = (*static_cast<Counted* const*>(b))->value;
    return x < y ? -1 : x > y ? 1 : 0;
}

std::string Values(DLListOf<Counted>& list)
{
    std::string s;
    for (Counted* c = list.First(); c; c = list.Next())
        s += std::to_string(c->value) + " ";
    return s;
}

} // namespace

TEST(DLList, CursorSurvivesRemoval)
{
    {
        DLListOf<Counted> list;
        for (int i = 1; i <= 4; ++i)
            list.Append(new Counted(i));
        ASSERT_EQ(list.First()->value, 1);
        ASSERT_EQ(list.Next()->value, 2);
        EXPECT_TRUE(list.RemoveCurrent());
        EXPECT_FALSE(list.RemoveCurrent()) << "already removed";
        EXPECT_EQ(Counted::alive, 3) << "the item went with its node";
        EXPECT_EQ(list.Next()->value, 3) << "the walk goes on behind the removed node";
        EXPECT_EQ(list.Next()->value, 4);
        EXPECT_TRUE(list.RemoveCurrent());
        EXPECT_EQ(list.Next(), nullptr) << "the last node was removed";
        EXPECT_EQ(Values(list), "1 3 ");
        list.First();
        list.Next();
        list.InsertBeforeCurrent(new Counted(2));
        EXPECT_EQ(Values(list), "1 2 3 ");
        EXPECT_EQ(list.Count(), 3u);
    }
    EXPECT_EQ(Counted::alive, 0) << "the list deletes its items";
}

TEST(DLList, RemoveAllKeepsItemsDeleteAllDeletesThem)
{
    Counted keep(7);
    DLList list;
    list.Append(&keep);
    list.RemoveAll();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(keep.value, 7);
    list.Append(new Counted(1));
    list.Append(new Counted(2));
    list.DeleteAll();
    EXPECT_EQ(Counted::alive, 1);
}

TEST(DLList, SortAndItsLimit)
{
    DLListOf<Counted> list;
    for (int v : {5, 3, 9, 1, 3})
        list.Append(new Counted(v));
    list.Sort(CompareCounted);
    EXPECT_EQ(Values(list), "1 3 3 5 9 ");
    SLList single;
    for (int v : {2, 1})
        single.Append(new Counted(v));
    single.Sort(CompareCounted);
    EXPECT_EQ(static_cast<Counted*>(single.First())->value, 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(DLList::SortLimitAllows(0x40000000ul, "DLList"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "DLList : sort : 1073741824 exceeds limit of 1073741823 items\n");
    EXPECT_TRUE(DLList::SortLimitAllows(0x3FFFFFFFul, "SLList"));
}

TEST(IntArray, IndexesFromBothEnds)
{
    IntArray a;
    for (intptr_t v : {10, 20, 30})
        a.Append(v);
    EXPECT_EQ(a.Count(), 3u);
    EXPECT_EQ(a.Get(2), 30);
    EXPECT_EQ(a.Get(3), 0);
    EXPECT_EQ(a.Get(-1), 30);
    EXPECT_EQ(a.Get(-3), 10);
    EXPECT_EQ(a.Get(-4), 0);
    int target = 0;
    a.Append(&target);
    EXPECT_EQ(a.GetPointer(3), &target);
    EXPECT_EQ(a.GetPointer(9), nullptr);
    a.RemoveFirst();
    EXPECT_EQ(a.Get(0), 20);

    IntArray shorts;
    shorts.AppendShort(-5);
    shorts.AppendShort(7);
    EXPECT_EQ(shorts.GetShort(1), 7);
    EXPECT_EQ(shorts.GetShort(-2), -5);
    EXPECT_EQ(shorts.GetShort(2), 0);
}

TEST(IntArray, RemoveFirstLeavesOtherSharersAlone)
{
    IntArray a;
    for (intptr_t v = 1; v <= 6; ++v)
        a.Append(v); // 48 bytes: a shared block
    IntArray b;
    static_cast<String&>(b) = a;
    ASSERT_TRUE(a.IsShared());
    b.RemoveFirst();
    EXPECT_EQ(b.Get(0), 2);
    EXPECT_EQ(a.Get(0), 1);
    EXPECT_EQ(a.Count(), 6u);

    IntArray one;
    one.Append(intptr_t(9));
    IntArray other;
    static_cast<String&>(other) = one;
    other.RemoveFirst();
    EXPECT_EQ(other.Count(), 0u);
    EXPECT_EQ(one.Get(0), 9);
}

TEST(Hashtab, LongKeysAreFound)
{
    Hashtab table(97, true);
    const std::string longKey(300, 'k');
    table.Add(new String(longKey.c_str()));
    table.Add(new String((longKey + "x").c_str()));
    const KeyedItem* found = table.Find(longKey.c_str());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(static_cast<const String*>(found)->Length(), 300u);
    EXPECT_EQ(table.FindNext(), nullptr) << "a key that only shares the first 255 bytes is another key";
}

TEST(Hashtab, GrowsAt3ItemsPerBucketAndKeepsItemsFindable)
{
    Hashtab table(97, true);
    for (int i = 0; i < 291; ++i)
        table.Add(new String(i));
    EXPECT_EQ(table.BucketCount(), 97u);
    table.Add(new String(291));
    EXPECT_EQ(table.BucketCount(), 997u);
    for (int i = 0; i <= 291; ++i)
        ASSERT_NE(table.Find(String(i).Text()), nullptr) << i;
    EXPECT_EQ(NextBucketCount(999007), 999007u);
    EXPECT_EQ(NextBucketCount(300007), 999007u);
}

TEST(Hashtab, AWalkIsNotBrokenByGrowth)
{
    Hashtab table(97, true);
    for (int i = 0; i < 291; ++i)
        table.Add(new String(i));
    unsigned visited = 0;
    for (KeyedItem* item = table.First(); item; item = table.Next()) {
        ++visited;
        if (visited < 5) table.Add(new String(std::to_string(1000 + visited).c_str()));
    }
    EXPECT_GE(visited, 291u);
    EXPECT_LE(visited, 295u);
    EXPECT_EQ(table.BucketCount(), 97u) << "growth waited for the walk to end";
    table.Add(new String("after"));
    EXPECT_EQ(table.BucketCount(), 997u);
    EXPECT_EQ(table.Count(), 296u);
}

TEST(Hashtab, FindNextContinuesAcrossGrowth)
{
    IntPtrHashMultiset set(97);
    for (intptr_t i = 0; i < 290; ++i)
        set.Add(1000 + i);
    set.Add(7);
    set.Add(7);
    ASSERT_EQ(set.Find(7), 7);
    set.Add(7); // grows the table
    EXPECT_EQ(set.BucketCount(), 997u);
    EXPECT_EQ(set.FindNext(), 7);
    EXPECT_EQ(set.FindNext(), 7);
    EXPECT_EQ(set.FindNext(), 0);
}

TEST(Hashtab, CopiesShareItemsAndNeverOwnThem)
{
    auto* owner = new Hashtab(97, true);
    owner->Add(new String("a"));
    Hashtab copy(*owner);
    EXPECT_FALSE(copy.Owning());
    EXPECT_EQ(copy.Find("a"), owner->Find("a"));
    copy.Clear();
    EXPECT_NE(owner->Find("a"), nullptr) << "clearing the copy keeps the items";
    delete owner; // deletes the String; the copy is empty and safe
    Hashtab self(3);
    self.Add(new String("s"));
    self = self;
    EXPECT_EQ(self.Count(), 1u);
    self.DeleteAll();
}

TEST(AssocArray, RemoveRelinksItsBucket)
{
    String values[4] = {String("a"), String("b"), String("c"), String("d")};
    AssocArray array;
    array.Add(&values[0], 1);
    array.Add(&values[1], 32); // same bucket as 1
    array.Add(&values[2], 63);
    array.Add(&values[3], 1);
    EXPECT_TRUE(array.Remove(32));
    EXPECT_EQ(array.Find(63), &values[2]);
    EXPECT_TRUE(array.Remove(1));
    EXPECT_EQ(array.Find(1), &values[3]) << "duplicate keys stay side by side";
    EXPECT_TRUE(array.Remove(63));
    EXPECT_TRUE(array.Remove(1));
    EXPECT_FALSE(array.Remove(1));
    EXPECT_EQ(array.Count(), 0u);
    EXPECT_EQ(array.First(), 0u);
}

TEST(Hashtab, PrimeTest)
{
    for (unsigned p : {0u, 1u, 2u, 3u, 97u, 997u, 9907u, 99907u, 300007u, 999007u})
        EXPECT_TRUE(IsPrime(p)) << p;
    for (unsigned n : {4u, 9u, 15u, 1000u})
        EXPECT_FALSE(IsPrime(n)) << n;
    EXPECT_EQ(HashText("a"), 97u);
}
