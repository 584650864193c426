#include "ListTestItems.h"

#include "core/BooleanList.h"
#include "core/DoubleGUIDList.h"
#include "core/DoubleInterfaceList.h"
#include "core/GUIDIntegerList.h"
#include "core/GuidList.h"
#include "core/InterfacedGUIDList.h"
#include "core/InterfacedPointList.h"
#include "core/InterfacesList.h"
#include "core/PointList.h"
#include "core/QuilException.h"
#include "core/TntStringList.h"
#include "platform/com/Guid.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using listtest::Item;
using listtest::ListErrorOf;
using listtest::Tracked;

// ---- TBasicList / TGuidList ----

TEST(GuidList, ComparesGuidsByTheirPlaces)
{
    TGuidList list;
    const GUID first = QUuid::createUuid();
    const GUID second = QUuid::createUuid();
    const GUID absent = QUuid::createUuid();
    const GUID absent2 = QUuid::createUuid();
    list.AddGUID(first);
    list.AddGUID(second);
    struct Case {
        GUID a, b;
        int result;
    };
    const std::vector<Case> cases = {
        {first, second, 1},  {second, first, -1},
        {first, first, 0},   {absent, absent2, 0}, // both absent: same place
        {absent, first, 1},                        // the absent one stands before
        {first, absent, -1},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(list.CompareGUIDs(cases[i].a, cases[i].b), cases[i].result) << i;
}

TEST(GuidList, StoredCopiesStayPutAsTheListGrows)
{
    TGuidList list;
    const GUID id = QUuid::createUuid();
    GUID* stored = list.AddGUID(id);
    for (int i = 0; i < 100; ++i)
        list.InsertGUID(0, QUuid::createUuid());
    EXPECT_EQ(*stored, id);
    *stored = QUuid(); // callers may write through it
    EXPECT_EQ(list.IndexOfGUID(QUuid()), 100);
    EXPECT_EQ(list.IndexOfGUID(id), -1);
}

TEST(GuidList, IndexedAccess)
{
    TBasicList list;
    const GUID a = QUuid::createUuid();
    const GUID b = QUuid::createUuid();
    list.AddGUID(a);
    list.InsertGUID(0, b);
    list.InsertGUID(2, b);
    EXPECT_EQ(list.GetGUID(0), b);
    EXPECT_EQ(list.GetGUID(1), a);
    EXPECT_EQ(list.IndexOfGUID(b), 0);
    list.SetGUID(0, a);
    EXPECT_EQ(list.IndexOfGUID(b), 2);
    list.Delete(0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(ListErrorOf([&] { list.GetGUID(2); }), "List index out of bounds (2)");
    EXPECT_EQ(ListErrorOf([&] { list.SetGUID(-1, a); }), "List index out of bounds (-1)");
    EXPECT_EQ(ListErrorOf([&] { list.InsertGUID(3, a); }), "List index out of bounds (3)");
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

// ---- TPointList and the interfaced wrappers ----

TEST(PointList, KeepsPointsInOrder)
{
    TPointList list;
    EXPECT_EQ(list.Add({1, 2}), 0);
    EXPECT_EQ(list.Add({5, 6}), 1);
    list.Insert(1, {3, -4});
    EXPECT_EQ(list.GetPoint(1), QPoint(3, -4));
    list.SetPoint(2, {7, 8});
    list.Delete(0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetPoint(0), QPoint(3, -4));
    EXPECT_EQ(list.GetPoint(1), QPoint(7, 8));
    EXPECT_EQ(ListErrorOf([&] { list.GetPoint(2); }), "List index out of bounds (2)");
    EXPECT_EQ(ListErrorOf([&] { list.Delete(-1); }), "List index out of bounds (-1)");
}

TEST(InterfacedLists, ForwardToTheWrappedLists)
{
    com::Ptr<IGUIDList> guids = com::Query<IGUIDList>(Create<TInterfacedGUIDList>());
    ASSERT_TRUE(guids);
    const GUID id = QUuid::createUuid();
    EXPECT_EQ(*guids->Add(id), id);
    EXPECT_EQ(guids->GetCount(), 1);
    EXPECT_EQ(guids->IndexOf(id), 0);
    EXPECT_EQ(guids->GetGUID(0), id);
    guids->Delete(0);
    EXPECT_EQ(guids->IndexOf(id), -1);

    com::Ptr<IPointList> points = com::Query<IPointList>(Create<TInterfacedPointList>());
    ASSERT_TRUE(points);
    points->Add({1, 1});
    points->Insert(0, {0, 0});
    points->SetPoint(1, {2, 2});
    EXPECT_EQ(points->GetPoint(1), QPoint(2, 2));
    EXPECT_EQ(ListErrorOf([&] { points->GetPoint(5); }), "List index out of bounds (5)");
    points->Clear();
    EXPECT_EQ(points->GetCount(), 0);
}

// ---- TGUIDIntegerList ----

TEST(GUIDIntegerList, FirstPairOfAGuidAnswers)
{
    TGUIDIntegerList list;
    const GUID id = QUuid::createUuid();
    EXPECT_EQ(list.Add(id, 1), 0);
    EXPECT_EQ(list.Add(id, 2), 1);
    EXPECT_EQ(list.IndexOf(id), 0);
    EXPECT_EQ(list.GetValue(id), 1);
    list.SetValue(id, 10);
    EXPECT_EQ(list.GetValueAt(0), 10);
    EXPECT_EQ(list.GetValueAt(1), 2);
    list.Remove(id);
    EXPECT_EQ(list.GetValue(id), 2);
    list.SetValueAt(0, 3);
    EXPECT_EQ(list.GetValue(id), 3);
    EXPECT_EQ(list.IndexOf(QUuid::createUuid()), -1);
}

TEST(GUIDIntegerList, MissingItemsRaiseInternalErrors)
{
    TGUIDIntegerList list;
    list.Add(QUuid::createUuid(), 1);
    const GUID absent = QUuid::fromString(QStringLiteral("{0a1b2c3d-0000-4000-8000-00000000abcd}"));
    const QString braced = QStringLiteral("{0A1B2C3D-0000-4000-8000-00000000ABCD}.");
    const QString notFound = QStringLiteral("The item has not been found in the list!");
    const QString outOfBounds = QStringLiteral("Index out of bounds!");
    struct Case {
        const char* what;
        std::function<void()> call;
        QString text;
        QString details;
    };
    const std::vector<Case> cases = {
        {"Remove", [&] { list.Remove(absent); }, notFound,
         QStringLiteral("Item with identifier can't be deleted! ") + braced},
        {"GetValue", [&] { list.GetValue(absent); }, notFound,
         QStringLiteral("Value of item with identifier can't be given ") + braced},
        {"SetValue", [&] { list.SetValue(absent, 0); }, notFound,
         QStringLiteral("Value of item with identifier can't be set ") + braced},
        {"GetValueAt -1", [&] { list.GetValueAt(-1); }, outOfBounds,
         QStringLiteral("Value of item in position can't be given -1.")},
        {"SetValueAt 1", [&] { list.SetValueAt(1, 0); }, outOfBounds,
         QStringLiteral("Value of item in position can't be set 1.")},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EQuilInternalException& e) {
            EXPECT_EQ(e.ErrorText, c.text) << c.what;
            EXPECT_EQ(e.Details, c.details) << c.what;
            EXPECT_EQ(e.Code, 1001) << c.what;
            EXPECT_EQ(e.InstanceID, 0) << c.what;
        }
    }
    EXPECT_EQ(list.Count(), 1);
}

// ---- TBooleanList ----

TEST(BooleanList, InsertsAndReads)
{
    TBooleanList list;
    EXPECT_EQ(list.Add(true), 0);
    list.Insert(0, false);
    list.Insert(2, false);
    EXPECT_FALSE(list.Get(0));
    EXPECT_TRUE(list.Get(1));
    EXPECT_FALSE(list.Get(2));
    EXPECT_EQ(ListErrorOf([&] { list.Get(3); }), "List index out of bounds (3)");
    EXPECT_EQ(ListErrorOf([&] { list.Insert(4, true); }), "List index out of bounds (4)");
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

// ---- TDoubleGUIDList ----

TEST(DoubleGUIDList, SetSecondReplacesOrAppendsWithItsText)
{
    TDoubleGUIDList list;
    const GUID one = QUuid::createUuid();
    const GUID two = QUuid::createUuid();
    const GUID three = QUuid::createUuid();
    EXPECT_EQ(list.Add(one, QUuid(), 1), 0);
    EXPECT_TRUE(list.GetText(0).isEmpty());

    list.SetSecond(one, two, QStringLiteral("Stamp"));
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetGUID2(0), two);
    EXPECT_EQ(list.GetText(0), QStringLiteral("Stamp"));
    EXPECT_EQ(list.GetRecord(0).Value, 1);

    list.SetSecond(three, one, QStringLiteral("Categories"));
    ASSERT_EQ(list.GetCount(), 2);
    const TDoubleGUID added = list.GetRecord(1);
    EXPECT_EQ(added.GUID1, three);
    EXPECT_EQ(added.GUID2, one);
    EXPECT_EQ(added.Value, 0);
    EXPECT_EQ(added.Text, QStringLiteral("Categories"));
}

TEST(DoubleGUIDList, FoundRecordsAreTheStoredOnes)
{
    TDoubleGUIDList list;
    const GUID one = QUuid::createUuid();
    const GUID two = QUuid::createUuid();
    list.Add(one, two, 1);
    list.Add(two, one, 2);
    TDoubleGUID* record = list.FindByGUID1(two);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Value, 2);
    EXPECT_EQ(list.FindByGUID2(two)->Value, 1);
    EXPECT_EQ(list.FindByGUID1(QUuid::createUuid()), nullptr);
    for (int i = 0; i < 50; ++i)
        list.Add(QUuid::createUuid(), QUuid(), 0);
    record->Value = 7; // still the stored record after the list grew
    EXPECT_EQ(list.GetRecord(1).Value, 7);

    TDoubleGUID copy = list.GetRecord(0);
    copy.Value = 99;
    EXPECT_EQ(list.GetRecord(0).Value, 1);
    list.SetGUID1(0, two);
    list.SetGUID2(0, two);
    EXPECT_EQ(list.GetGUID1(0), two);
    EXPECT_EQ(list.FindByGUID1(two), list.FindByGUID1(two));
    EXPECT_EQ(list.FindByGUID1(two)->Value, 1); // the first record now has GUID1 two
    EXPECT_EQ(ListErrorOf([&] { list.GetText(52); }), "List index out of bounds (52)");
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}

// ---- TDoubleRecord / TDoubleInterfaceList ----

TEST(DoubleInterfaceList, FindsPairsByTheFirstsIdentity)
{
    auto list = Create<TDoubleInterfaceList>();
    com::Ptr<IDoubleInterfaceList> pairs = com::Query<IDoubleInterfaceList>(list);
    ASSERT_TRUE(pairs);
    auto a1 = Create<Item>("a1");
    auto a2 = Create<Item>("a2");
    auto b2 = Create<Item>("b2");
    EXPECT_EQ(pairs->AddPair(a1.get(), a2.get()), 0);
    pairs->AddPair(nullptr, b2.get());
    EXPECT_EQ(pairs->GetFirstById(a1->GetId()), com::Ptr<IUnknown>(com::Identity(a1.get())));
    EXPECT_EQ(pairs->GetSecondById(a1->GetId()), com::Ptr<IUnknown>(com::Identity(a2.get())));
    // A pair without a first has the null identity and is found only by it.
    EXPECT_EQ(pairs->GetSecondById(QUuid()), com::Ptr<IUnknown>(com::Identity(b2.get())));
    EXPECT_FALSE(pairs->GetFirstById(QUuid()));
    EXPECT_FALSE(pairs->GetSecondById(QUuid::createUuid()));
    EXPECT_EQ(pairs->GetCount(), 2);
    EXPECT_EQ(a2->RefCount(), 2);
    pairs->Clear();
    EXPECT_EQ(a2->RefCount(), 1);
}

TEST(DoubleInterfaceList, RecordWithoutCoreFirstHasTheNullIdentity)
{
    com::Ptr<IDoubleRecord> record(new TDoubleRecord(Create<listtest::Bare>().get(), nullptr));
    EXPECT_TRUE(record->GetId().isNull());
    auto item = Create<Item>();
    record->SetFirst(item.get());
    EXPECT_EQ(record->GetId(), item->GetId());
    record->SetSecond(item.get());
    EXPECT_EQ(item->RefCount(), 3);
}

// ---- TTntGuidStringList / TTntInterfaceStringList ----

TEST(TntStringList, GuidAttachments)
{
    TTntGuidStringList list;
    const GUID a = QUuid::createUuid();
    const GUID b = QUuid::createUuid();
    EXPECT_EQ(list.Add(QStringLiteral("Zeta"), a), 0);
    EXPECT_EQ(list.Add(QStringLiteral("Alpha"), b), 1);
    list.Delete(0);
    EXPECT_EQ(list.Get(0), QStringLiteral("Alpha"));
    EXPECT_EQ(list.GetGUID(0), b);
    EXPECT_EQ(ListErrorOf([&] { list.GetGUID(1); }), "List index out of bounds (1)");
}

TEST(TntStringList, DeletingAStringReleasesItsInterface)
{
    bool destroyed = false;
    TTntInterfaceStringList list;
    auto kept = Create<Item>();
    list.AddInterface(QStringLiteral("tracked"), New<Tracked>(destroyed));
    EXPECT_EQ(list.AddInterface(QStringLiteral("kept"), kept.get()), 1);
    EXPECT_EQ(list.GetInterface(1), com::Ptr<IUnknown>(com::Identity(kept.get())));
    list.Delete(0);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(kept->RefCount(), 2);
    list.Clear();
    EXPECT_EQ(kept->RefCount(), 1);
}

// ---- TInterfacesList ----

TEST(InterfacesList, NamedItems)
{
    TInterfacesList list;
    auto self = Create<Item>();
    auto log = Create<Item>();
    auto other = Create<Item>();
    list.AddOrReplace("self", self.get(), 1);
    list.AddOrReplace("Log", log.get(), 2);
    EXPECT_FALSE(list.GetByName("self"));
    EXPECT_EQ(list.GetByName("SELF"), com::Ptr<IUnknown>(com::Identity(self.get())));
    EXPECT_EQ(list.GetByName("log"), com::Ptr<IUnknown>(com::Identity(log.get())));
    EXPECT_FALSE(list.GetByName("Owner"));
    EXPECT_FALSE(list.GetByName("Application"));

    list.AddOrReplace("LOG", other.get(), 6);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.IndexOf("lOg"), 1);
    EXPECT_EQ(list.Item(1).Name, QByteArray("Log"));
    EXPECT_EQ(list.Item(1).Value, 6u);
    EXPECT_EQ(list.GetByName("Log"), com::Ptr<IUnknown>(com::Identity(other.get())));
    EXPECT_EQ(log->RefCount(), 1);
    list.Clear();
    EXPECT_EQ(other->RefCount(), 1);
    EXPECT_EQ(list.IndexOf("Log"), -1);
}
