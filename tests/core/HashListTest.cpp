#include "ListTestItems.h"

#include "core/BooleanOTHashList.h"
#include "core/GuidHashTable.h"
#include "core/HashGuidList.h"
#include "core/HashedNamedList2.h"
#include "core/OTNameCaptionHashList.h"
#include "core/WideStringHashTable.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using listtest::Item;
using listtest::Tracked;

namespace {

GUID GuidWithFirstField(std::uint32_t first, std::uint8_t last = 0)
{
    return QUuid(first, 0x1234, 0x5678, 0x9A, 0xBC, 0xDE, 0xF0, 0x12, 0x34, 0x56, last);
}

com::Ptr<IUnknown> Unknown(IUnknown* object)
{
    return com::Ptr<IUnknown>(com::Identity(object));
}

} // namespace

// ---- TGuidHashTable ----

TEST(GuidHashTable, BucketIsTheUnsignedFirstFieldModulo200)
{
    TGuidHashTable table;
    EXPECT_EQ(table.Hash(GuidWithFirstField(0xFFFFFFFF)), 95);
    EXPECT_EQ(table.Hash(GuidWithFirstField(0x80000000)), 2147483648u % 200);
    EXPECT_EQ(table.Hash(GuidWithFirstField(199)), 199);
    EXPECT_EQ(table.Hash(GuidWithFirstField(200)), 0);
}

TEST(GuidHashTable, SharedBucketsAndDuplicates)
{
    TGuidHashTable table;
    auto a = Create<Item>("a");
    auto b = Create<Item>("b");
    auto c = Create<Item>("c");
    const GUID first = GuidWithFirstField(17);
    const GUID second = GuidWithFirstField(17 + 400);
    table.Add(first, a.get());
    table.Add(second, b.get());
    table.Add(first, c.get());
    EXPECT_EQ(table.GetByGUID(first), Unknown(a.get()));
    EXPECT_EQ(table.GetByGUID(second), Unknown(b.get()));
    const THashLocation location = table.Locate(second);
    EXPECT_EQ(location.Bucket, 17);
    EXPECT_EQ(location.Index, 1);

    table.Remove(first); // uncovers the second entry of the same GUID
    EXPECT_EQ(table.GetByGUID(first), Unknown(c.get()));
    EXPECT_EQ(a->RefCount(), 1);
    table.Remove(first);
    EXPECT_FALSE(table.GetByGUID(first));
    EXPECT_EQ(table.Locate(first).Index, -1);
    EXPECT_NO_THROW(table.Remove(first));
}

TEST(GuidHashTable, ClearAndDestructionReleaseEntries)
{
    bool destroyed = false;
    auto item = Create<Item>();
    {
        TGuidHashTable table;
        table.Add(QUuid::createUuid(), item.get());
        table.Add(QUuid::createUuid(), New<Tracked>(destroyed));
        EXPECT_EQ(item->RefCount(), 2);
        table.Clear();
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(item->RefCount(), 1);
        table.Add(QUuid::createUuid(), item.get());
    }
    EXPECT_EQ(item->RefCount(), 1);
}

// ---- THashGuidList ----

TEST(HashGuidList, FindsOnlyAfterRehash)
{
    THashGuidList list;
    auto a = Create<Item>();
    auto b = Create<Item>();
    const GUID idA = GuidWithFirstField(5);
    const GUID idB = GuidWithFirstField(205);
    list.Add(idA, a.get());
    EXPECT_FALSE(list.FindByGUID(idA));
    list.Rehash();
    EXPECT_EQ(list.FindByGUID(idA), Unknown(a.get()));
    list.Add(idB, b.get());
    EXPECT_FALSE(list.FindByGUID(idB));
    list.Rehash();
    EXPECT_EQ(list.FindByGUID(idA), Unknown(a.get()));
    EXPECT_EQ(list.FindByGUID(idB), Unknown(b.get()));
    EXPECT_EQ(list.GetCount(), 2);

    list.Clear();
    EXPECT_FALSE(list.FindByGUID(idA));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(a->RefCount(), 1);
}

// ---- TWideStringHashTable ----

TEST(WideStringHashTable, KeysAreCaseSensitiveAndShareBuckets)
{
    TWideStringHashTable table;
    auto ab = Create<Item>();
    auto ba = Create<Item>();
    auto upper = Create<Item>();
    auto empty = Create<Item>();
    table.Add(QStringLiteral("ab"), ab.get());
    table.Add(QStringLiteral("ba"), ba.get());
    table.Add(QStringLiteral("Ab"), upper.get());
    table.Add(QString(), empty.get());
    EXPECT_EQ(table.Hash(QStringLiteral("ab")), table.Hash(QStringLiteral("ba")));
    EXPECT_EQ(table.Hash(QStringLiteral("ab")), (97 + 98) % 500);
    EXPECT_EQ(table.Get(QStringLiteral("ab")), Unknown(ab.get()));
    EXPECT_EQ(table.Get(QStringLiteral("ba")), Unknown(ba.get()));
    EXPECT_EQ(table.Get(QStringLiteral("Ab")), Unknown(upper.get()));
    EXPECT_FALSE(table.Get(QStringLiteral("AB")));
    EXPECT_EQ(table.Locate(QString()).Bucket, 0);
    EXPECT_EQ(table.Get(QString()), Unknown(empty.get()));
}

TEST(WideStringHashTable, RemovingAnAbsentKeyRaises)
{
    TWideStringHashTable table;
    auto item = Create<Item>();
    table.Add(QStringLiteral("key"), item.get());
    try {
        table.Remove(QStringLiteral("other"));
        FAIL() << "no error";
    } catch (const rtl::EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (-1)");
    }
    table.Remove(QStringLiteral("key"));
    EXPECT_FALSE(table.Get(QStringLiteral("key")));
    EXPECT_EQ(item->RefCount(), 1);
}

TEST(WideStringHashTable, LongKeysStayInRange)
{
    TWideStringHashTable table;
    const QString key(70000, QChar(0xFFFF));
    const int bucket = table.Hash(key);
    EXPECT_GE(bucket, 0);
    EXPECT_LT(bucket, 500);
    auto item = Create<Item>();
    table.Add(key, item.get());
    EXPECT_EQ(table.Get(key), Unknown(item.get()));
}

// ---- THashedNamedList2 ----

namespace {

com::Ptr<TNamedObject> Named(const QString& name)
{
    auto object = Create<TNamedObject>();
    object->SetName(name);
    return object;
}

// A named object whose upper name was left empty.
class NoUpperName : public TNamedObject {
public:
    explicit NoUpperName(const QString& name) { FName = name; }
};

} // namespace

TEST(HashedNamedList2, HashRotatesAndXorsTheBytes)
{
    const com::Ptr<THashedNamedList2> list(new THashedNamedList2);
    struct Case {
        const char* text;
        int bucket;
    };
    // SCRIPTINGOBJECTS hashes to a negative 32-bit value: its bucket is the absolute remainder.
    for (const Case& c : {Case{"", 0}, Case{"A", 65}, Case{"AB", 326}, Case{"CUSTOMER", 254},
                          Case{"SCRIPTINGOBJECTS", 254}, Case{"ORDERLINEITEM", 333}})
        EXPECT_EQ(list->Hash(c.text), c.bucket) << c.text;
}

TEST(HashedNamedList2, FindsByNameInAnyCase)
{
    const com::Ptr<THashedNamedList2> list(new THashedNamedList2);
    auto customer = Named(QStringLiteral("Customer"));
    const int index = list->Add(customer.get());
    EXPECT_EQ(index, 0);
    for (const char* name : {"customer", "CUSTOMER", "CuStOmEr"})
        EXPECT_EQ(list->FindByName(name), Unknown(customer.get())) << name;
    EXPECT_FALSE(list->FindByName("customers"));

    int bucket = -1;
    EXPECT_EQ(list->FindIndex("customer", bucket), 0);
    EXPECT_EQ(bucket, 254);
    EXPECT_EQ(list->IndexInBucket(254, "customer"), -1); // not upper-cased here
    EXPECT_EQ(list->IndexInBucket(254, "CUSTOMER"), 0);
    EXPECT_EQ(list->GetBucket(254)->GetCount(), 1);
    EXPECT_EQ(list->GetBucketCount(), 500);
}

TEST(HashedNamedList2, ItemWithoutUpperNameIsFoundByItsUpperCasedName)
{
    const com::Ptr<THashedNamedList2> list(new THashedNamedList2);
    auto item = Create<NoUpperName>(QStringLiteral("Customer"));
    list->Add(item.get());
    EXPECT_EQ(list->FindByName("customer"), Unknown(item.get()));
}

TEST(HashedNamedList2, BucketsHoldReferences)
{
    bool destroyed = false;
    auto item = Named(QStringLiteral("Customer"));
    {
        const com::Ptr<THashedNamedList2> list(new THashedNamedList2);
        list->Add(item.get());
        list->AddToBucket(item.get(), 7);
        EXPECT_EQ(item->RefCount(), 3);
        list->DeleteFromBucket(7, 0);
        EXPECT_EQ(item->RefCount(), 2);
        auto tracked = New<Tracked>(destroyed);
        list->AddToBucket(tracked, 499);
        EXPECT_THROW(list->AddToBucket(tracked, 501), rtl::EListError);
    }
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(item->RefCount(), 1);
}

// ---- TOTNameCaptionHashList ----

TEST(OTNameCaptionHashList, FirstRegistrationOfATypeStays)
{
    const com::Ptr<TOTNameCaptionHashList> list(new TOTNameCaptionHashList);
    list->AddObjectType(4002, QStringLiteral("LEREntity"), QStringLiteral("Entity"), &typeid(Item));
    list->AddObjectType(4002, QStringLiteral("Other"), QStringLiteral("Other"), &typeid(int));
    list->AddObjectType(4502, QStringLiteral("LERKey"), QStringLiteral("Key"), nullptr); // same bucket
    EXPECT_TRUE(list->Contains(4002));
    EXPECT_EQ(list->GetCaption(4002), QStringLiteral("Entity"));
    EXPECT_EQ(list->GetClass(4002), &typeid(Item));
    EXPECT_EQ(list->GetCaption(4502), QStringLiteral("Key"));
    EXPECT_FALSE(list->Contains(2));
    EXPECT_TRUE(list->GetCaption(2).isEmpty());
    EXPECT_EQ(list->GetClass(2), nullptr);
    EXPECT_EQ(list->GetBucketCount(), 500);
}

TEST(OTNameCaptionHashList, NegativeTypeIsNoKey)
{
    const com::Ptr<TOTNameCaptionHashList> list(new TOTNameCaptionHashList);
    EXPECT_THROW(list->AddObjectType(-4, QStringLiteral("X"), QStringLiteral("X"), nullptr), rtl::EListError);
    EXPECT_FALSE(list->Contains(-4));
    EXPECT_TRUE(list->GetCaption(-4).isEmpty());
}

TEST(OTNameCaptionHashList, RegistrationsFromSeveralThreads)
{
    const com::Ptr<TOTNameCaptionHashList> list(new TOTNameCaptionHashList);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&list, t] {
            for (int type = 0; type < 2000; ++type)
                list->AddObjectType(type, QString::number(t), QString::number(type), nullptr);
        });
    for (auto& thread : threads)
        thread.join();
    for (int type = 0; type < 2000; ++type)
        ASSERT_EQ(list->GetCaption(type), QString::number(type));
}

// ---- TBooleanOTHashList ----

TEST(BooleanOTHashList, LaterValueReplacesTheEarlierOne)
{
    TBooleanOTHashList list;
    bool value = true;
    EXPECT_FALSE(list.TryGetValue(5, value));
    list.SetValue(5, true);
    list.SetValue(105, false); // same bucket
    list.SetValue(5, false);
    ASSERT_TRUE(list.TryGetValue(5, value));
    EXPECT_FALSE(value);
    list.SetValue(105, true);
    ASSERT_TRUE(list.TryGetValue(105, value));
    EXPECT_TRUE(value);
    EXPECT_FALSE(list.TryGetValue(205, value));
}

TEST(BooleanOTHashList, NegativeTypeIsNoKey)
{
    TBooleanOTHashList list;
    bool value = false;
    EXPECT_THROW(list.SetValue(-1, true), rtl::EListError);
    EXPECT_FALSE(list.TryGetValue(-1, value));
}
