#include "ListTestItems.h"

#include "core/BaseList.h"
#include "core/NamedList.h"
#include "core/Quil3Enumerator.h"
#include "core/QuilException.h"
#include "core/QuilInterfacedList.h"
#include "core/QuilList.h"
#include "core/QuilListProxy.h"
#include "platform/rtl/CodePage.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using listtest::Bare;
using listtest::Item;
using listtest::ListErrorOf;
using listtest::Tracked;

namespace {

com::Ptr<Item> MakeItem(const QString& name = QString(), std::int32_t ordinal = 0)
{
    return Create<Item>(name, ordinal);
}

// A list of items with the given ordinals, named "0", "1", ... in list order.
com::Ptr<TQuilList> ListWithOrdinals(std::initializer_list<int> ordinals)
{
    auto list = Create<TQuilList>();
    int n = 0;
    for (int ordinal : ordinals)
        list->Add(MakeItem(QString::number(n++), ordinal).get());
    return list;
}

QStringList NamesOf(IQuilList* list)
{
    QStringList names;
    for (int i = 0; i < list->GetCount(); ++i)
        names << list->Get(i)->GetName();
    return names;
}

std::vector<int> OrdinalsOf(IQuilList* list)
{
    std::vector<int> ordinals;
    for (int i = 0; i < list->GetCount(); ++i)
        ordinals.push_back(list->Get(i)->GetOrdinal());
    return ordinals;
}

} // namespace

// ---- TQuilInterfaceList ----

TEST(QuilInterfaceList, HoldsOneReferencePerOccurrence)
{
    auto item = MakeItem();
    {
        auto list = Create<TQuilInterfaceList>();
        list->Add(item.get());
        list->Add(item.get());
        list->Insert(0, item.get());
        EXPECT_EQ(item->RefCount(), 4);
        list->Delete(1);
        EXPECT_EQ(item->RefCount(), 3);
        list->Put(0, nullptr);
        EXPECT_EQ(item->RefCount(), 2);
        list->Clear();
        EXPECT_EQ(item->RefCount(), 1);
        list->Add(item.get());
    }
    EXPECT_EQ(item->RefCount(), 1); // the list's destruction released it
}

TEST(QuilInterfaceList, NilItemsTakeSlots)
{
    auto list = Create<TQuilInterfaceList>();
    EXPECT_EQ(list->Add(nullptr), 0);
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_FALSE(list->Get(0));
    EXPECT_EQ(list->IndexOf(nullptr), 0);
}

TEST(QuilInterfaceList, IndexErrors)
{
    auto list = Create<TQuilInterfaceList>();
    list->Add(MakeItem().get());
    list->Add(MakeItem().get());
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"Get", [&] { list->Get(2); }, "List index out of bounds (2)"},
        {"Get negative", [&] { list->Get(-1); }, "List index out of bounds (-1)"},
        {"Put", [&] { list->Put(2, nullptr); }, "List index out of bounds (2)"},
        {"Delete", [&] { list->Delete(5); }, "List index out of bounds (5)"},
        {"Insert past the end", [&] { list->Insert(3, nullptr); }, "List index out of bounds (3)"},
        {"Exchange", [&] { list->Exchange(0, 7); }, "List index out of bounds (7)"},
        {"Last of empty", [] { Create<TQuilInterfaceList>()->Last(); }, "List index out of bounds (-1)"},
        {"First of empty", [] { Create<TQuilInterfaceList>()->First(); }, "List index out of bounds (0)"},
        {"SetCount", [&] { list->SetCount(-1); }, "List count out of bounds (-1)"},
        {"SetCapacity", [&] { list->SetCapacity(1); }, "List capacity out of bounds (1)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListErrorOf(c.call), c.message) << c.what;
    EXPECT_EQ(list->GetCount(), 2);
}

TEST(QuilInterfaceList, InsertAtCountAppends)
{
    auto list = Create<TQuilInterfaceList>();
    auto a = MakeItem();
    auto b = MakeItem();
    list->Insert(0, a.get());
    list->Insert(1, b.get());
    EXPECT_EQ(list->First(), com::Ptr<IUnknown>(a.get()));
    EXPECT_EQ(list->Last(), com::Ptr<IUnknown>(b.get()));
}

TEST(QuilInterfaceList, RemoveAnswersFormerIndex)
{
    auto list = Create<TQuilInterfaceList>();
    auto a = MakeItem();
    auto b = MakeItem();
    list->Add(a.get());
    list->Add(b.get());
    EXPECT_EQ(list->Remove(b.get()), 1);
    EXPECT_EQ(list->Remove(b.get()), -1);
    EXPECT_EQ(b->RefCount(), 1);
    EXPECT_EQ(list->GetCount(), 1);
}

TEST(QuilInterfaceList, ShrinkingCountReleasesDroppedItems)
{
    bool destroyed = false;
    auto list = Create<TQuilInterfaceList>();
    list->Add(MakeItem().get());
    list->Add(New<Tracked>(destroyed));
    list->SetCount(1);
    EXPECT_TRUE(destroyed);
    list->SetCount(3);
    EXPECT_EQ(list->GetCount(), 3);
    EXPECT_FALSE(list->Get(2));
}

TEST(QuilInterfaceList, CapacityCanGrowAndShrinkToCount)
{
    auto list = Create<TQuilInterfaceList>();
    list->Add(MakeItem().get());
    list->SetCapacity(10);
    EXPECT_EQ(list->GetCapacity(), 10);
    list->SetCapacity(1);
    EXPECT_EQ(list->GetCapacity(), 1);
    EXPECT_TRUE(list->Get(0));
}

// ---- TQuilList ----

TEST(QuilList, LooksUpByIdentitySkippingNilSlots)
{
    auto list = Create<TQuilList>();
    auto a = MakeItem("A");
    list->Add(nullptr);
    list->Add(a.get());
    EXPECT_EQ(list->IndexOfId(a->GetId()), 1);
    EXPECT_EQ(list->GetById(a->GetId()), com::Ptr<IQuilBaseCore>(a.get()));
    EXPECT_FALSE(list->Get(0));
    EXPECT_EQ(list->IndexOfId(QUuid::createUuid()), -1);
    EXPECT_FALSE(list->GetById(QUuid::createUuid()));
    EXPECT_EQ(list->IndexOfId(QUuid()), -1); // a nil slot is not an item with the null identity
}

TEST(QuilList, ItemWithoutCoreInterfaceRaisesCastError)
{
    auto list = Create<TQuilList>();
    list->Add(Create<Bare>().get());
    EXPECT_THROW(list->Get(0), rtl::EIntfCastError);
    EXPECT_THROW(list->IndexOfId(QUuid::createUuid()), rtl::EIntfCastError);
    EXPECT_THROW(list->IndexOfName(QStringLiteral("x")), rtl::EIntfCastError);
    try {
        list->Get(0);
    } catch (const rtl::EIntfCastError& e) {
        EXPECT_STREQ(e.what(), "Interface not supported");
    }
}

TEST(QuilList, RemoveTakesTheLaterOccurrenceFirst)
{
    auto list = Create<TQuilList>();
    auto a = MakeItem("A");
    auto b = MakeItem("B");
    list->Add(a.get());
    list->Add(b.get());
    list->Add(a.get());
    // Any interface of the object finds it.
    IFormattedName* other = a.get();
    EXPECT_EQ(list->Remove(other), 2);
    EXPECT_EQ(list->Remove(a.get()), 0);
    EXPECT_EQ(list->Remove(a.get()), -1);
    EXPECT_EQ(NamesOf(list.get()), QStringList{"B"});
}

TEST(QuilList, SortIsStableByOrdinal)
{
    auto list = ListWithOrdinals({3, 1, 3, 2});
    list->Sort();
    EXPECT_EQ(OrdinalsOf(list.get()), (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(NamesOf(list.get()), (QStringList{"1", "3", "0", "2"}));
}

TEST(QuilList, SortOfNilSlotRaises)
{
    auto list = ListWithOrdinals({2, 1});
    list->Add(nullptr);
    EXPECT_THROW(list->Sort(), rtl::EIntfCastError);
}

TEST(QuilList, RenumberGivesPositionsFromOne)
{
    auto list = ListWithOrdinals({7, 7, 0});
    list->Renumber();
    EXPECT_EQ(OrdinalsOf(list.get()), (std::vector<int>{1, 2, 3}));
}

TEST(QuilList, MoveRenumbersOnlyWhenItMoves)
{
    auto list = ListWithOrdinals({9, 8, 7});
    com::Ptr<IQuilListSortSupport> sort = com::Query<IQuilListSortSupport>(list);
    ASSERT_TRUE(sort);
    EXPECT_FALSE(sort->Move(0, 5));
    EXPECT_FALSE(sort->Move(-1, 0));
    EXPECT_EQ(OrdinalsOf(list.get()), (std::vector<int>{9, 8, 7}));
    EXPECT_TRUE(sort->Move(0, 2));
    EXPECT_EQ(NamesOf(list.get()), (QStringList{"1", "2", "0"}));
    EXPECT_EQ(OrdinalsOf(list.get()), (std::vector<int>{1, 2, 3}));
}

TEST(QuilList, NameLookups)
{
    auto list = Create<TQuilList>();
    for (const char* name : {"Customer", "Ärger", "customer"})
        list->Add(MakeItem(QString::fromUtf8(name)).get());
    struct Case {
        QString name;
        int exact;
        int noCase;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("Customer"), 0, 0},    {QStringLiteral("customer"), 2, 0},
        {QStringLiteral("CUSTOMER"), -1, 0},   {QString::fromUtf8("ärger"), -1, 1},
        {QStringLiteral("Customers"), -1, -1}, {QString(), -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list->IndexOfName(c.name), c.exact) << c.name.toStdString();
        EXPECT_EQ(list->IndexOfNameNoCase(c.name), c.noCase) << c.name.toStdString();
        EXPECT_EQ(bool(list->FindByName(c.name)), c.exact >= 0);
        EXPECT_EQ(bool(list->FindByNameNoCase(c.name)), c.noCase >= 0);
    }
    EXPECT_EQ(list->FindByName(QStringLiteral("customer")), list->Get(2));
}

TEST(QuilList, FindByFormattedNameComparesTheFormattedForm)
{
    auto list = Create<TQuilList>();
    auto a = MakeItem("A");
    list->Add(nullptr);
    list->Add(a.get());
    EXPECT_EQ(list->FindByFormattedName(QStringLiteral("\"A\"")), com::Ptr<IQuilBaseCore>(a.get()));
    EXPECT_FALSE(list->FindByFormattedName(QStringLiteral("A")));
}

namespace {

std::optional<QString> ReadFullNameRE(IUnknown* item)
{
    const auto core = com::Query<IQuilBaseCore>(item);
    if (!core || core->GetName().isEmpty()) return std::nullopt;
    return QStringLiteral("Owner.") + core->GetName();
}

com::Ptr<IDispatch> MakeDispatchProxy(IQuilList* list)
{
    // A stand-in script proxy: it holds the list, as the real one does.
    class Proxy : public TQuilInterfacedObject, public IDispatch {
    public:
        explicit Proxy(IQuilList* list) : FList(list) {}

    protected:
        void* GetInterface(const IID& iid) override
        {
            if (void* p = com::FindInterface<IDispatch>(this, iid)) return p;
            return TQuilInterfacedObject::GetInterface(iid);
        }

    private:
        com::Ptr<IQuilList> FList;
    };
    return com::Ptr<IDispatch>(Create<Proxy>(list));
}

} // namespace

TEST(QuilList, FindByFullNameREUsesTheRegisteredReader)
{
    auto list = Create<TQuilList>();
    auto a = MakeItem("A");
    list->Add(Create<Item>().get());
    list->Add(a.get());
    EXPECT_FALSE(list->FindByFullNameRE(QStringLiteral("Owner.A")));
    SetFullNameREReader(&ReadFullNameRE);
    EXPECT_EQ(list->FindByFullNameRE(QStringLiteral("Owner.A")), com::Ptr<IQuilBaseCore>(a.get()));
    EXPECT_FALSE(list->FindByFullNameRE(QStringLiteral("A")));
    SetFullNameREReader(nullptr);
}

TEST(QuilList, DispatchComesFromTheRegisteredProxyFactory)
{
    auto list = Create<TQuilList>();
    EXPECT_FALSE(com::Query<IDispatch>(list));

    SetListProxyFactory(&MakeDispatchProxy);
    com::Ptr<IDispatch> first = com::Query<IDispatch>(list);
    com::Ptr<IDispatch> second = com::Query<IDispatch>(list);
    SetListProxyFactory(nullptr);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(list->RefCount(), 3); // each proxy holds the list
    // Every other interface still comes from the list itself.
    EXPECT_EQ(com::Identity(com::Query<IQuilList>(list).get()),
              static_cast<IUnknown*>(static_cast<IQuilList*>(list.get())));
}

TEST(QuilList, AddListAndAssign)
{
    auto source = ListWithOrdinals({1, 2});
    auto list = ListWithOrdinals({5});
    list->AddList(source.get());
    EXPECT_EQ(NamesOf(list.get()), (QStringList{"0", "0", "1"}));
    list->AddList(list.get());
    EXPECT_EQ(list->GetCount(), 6);
    list->Assign(source.get());
    EXPECT_EQ(NamesOf(list.get()), (QStringList{"0", "1"}));
}

TEST(QuilList, AssignToItselfKeepsTheItems)
{
    auto list = ListWithOrdinals({1, 2});
    list->Assign(list.get());
    EXPECT_EQ(list->GetCount(), 2);
}

TEST(QuilList, IsItselfACoreObject)
{
    auto list = Create<TQuilList>();
    com::Ptr<IQuilBaseCore> core = com::Query<IQuilBaseCore>(list);
    ASSERT_TRUE(core);
    core->SetName(QStringLiteral("ignored"));
    EXPECT_TRUE(core->GetName().isEmpty());
    EXPECT_EQ(core->GetOrdinal(), 0);
    core->SetOrdinal(4);
    const GUID id = QUuid::createUuid();
    core->SetId(id);
    EXPECT_EQ(list->GetId(), id);
    EXPECT_EQ(com::Query<IQuilIdentity>(list)->GetId(), id);

    auto lists = Create<TQuilList>();
    lists->Add(list.get());
    EXPECT_EQ(lists->IndexOfId(id), 0);
    EXPECT_EQ(lists->Get(0)->GetOrdinal(), 4);
}

TEST(QuilList, KeepsIterationState)
{
    auto list = Create<TQuilList>();
    com::Ptr<IIterateData> data = com::Query<IIterateData>(list);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetIterateIndex(), 0);
    EXPECT_TRUE(data->GetIterateText().isEmpty());
    data->SetIterateIndex(3);
    data->SetIterateText(QStringLiteral("a, b"));
    EXPECT_EQ(data->GetIterateIndex(), 3);
    EXPECT_EQ(data->GetIterateText(), QStringLiteral("a, b"));
}

// ---- TBaseList ----

TEST(BaseList, FindNextByNameSteps)
{
    auto list = Create<TBaseList>();
    for (const char* name : {"A", "B", "A"})
        list->Add(MakeItem(QString::fromLatin1(name)).get());
    com::Ptr<IBaseList> base = com::Query<IBaseList>(list);
    ASSERT_TRUE(base);
    com::Ptr<IQuilList> asList = com::Query<IQuilList>(list);
    EXPECT_EQ(static_cast<IQuilList*>(base.get()), asList.get());

    int index = 0;
    EXPECT_TRUE(base->FindNextByName(QStringLiteral("A"), index));
    EXPECT_EQ(index, 0);
    ++index;
    EXPECT_TRUE(base->FindNextByName(QStringLiteral("A"), index));
    EXPECT_EQ(index, 2);
    ++index;
    EXPECT_FALSE(base->FindNextByName(QStringLiteral("A"), index));
    EXPECT_EQ(index, 3);

    index = 0;
    EXPECT_FALSE(base->FindNextByName(QStringLiteral("a"), index));
    EXPECT_EQ(index, 3);
    index = 7;
    EXPECT_FALSE(base->FindNextByName(QStringLiteral("A"), index));
    EXPECT_EQ(index, 7);
}

// ---- TQuilListProxy and TQuil3Enumerator ----

TEST(QuilListProxy, AnswersFromTheListAndKeepsItAlive)
{
    auto a = MakeItem(QString::fromUtf8("Größe"));
    com::Ptr<IQuilListProxy> proxy;
    {
        auto list = Create<TQuilList>();
        list->Add(a.get());
        proxy = list->CreateProxy();
        EXPECT_NE(proxy.get(), list->CreateProxy().get());
    }
    ASSERT_TRUE(proxy->GetList());
    EXPECT_EQ(proxy->GetCount(), 1);
    EXPECT_EQ(proxy->Get(0), com::Ptr<IQuilBaseCore>(a.get()));
    EXPECT_EQ(proxy->GetById(a->GetId()), com::Ptr<IQuilBaseCore>(a.get()));
    EXPECT_EQ(proxy->FindByName(rtl::ToAnsi(QString::fromUtf8("Größe"))), com::Ptr<IQuilBaseCore>(a.get()));
    EXPECT_FALSE(proxy->FindByName("GRÖSSE"));
}

namespace {

// A list item that scripts can hold: the enumerator hands it out as its IDispatch.
class DispatchItem : public Item, public IDispatch {
public:
    using Item::Item;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IDispatch>(this, iid)) return p;
        return Item::GetInterface(iid);
    }
};

struct EnumeratorFixture : ::testing::Test {
    void SetUp() override
    {
        list = Create<TQuilList>();
        for (int i = 0; i < 3; ++i) {
            items.push_back(Create<DispatchItem>(QString::number(i)));
            list->Add(items.back().get());
        }
        enumerator = Create<TQuil3Enumerator>(list->CreateProxy().get());
    }
    IDispatch* DispatchOf(int i) { return static_cast<IDispatch*>(items[i].get()); }

    com::Ptr<TQuilList> list;
    std::vector<com::Ptr<DispatchItem>> items;
    com::Ptr<IEnumVARIANT> enumerator;
};

} // namespace

TEST_F(EnumeratorFixture, NextDeliversOneDispatchVariantPerCall)
{
    VARIANT values[4];
    std::uint32_t fetched = 9;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(enumerator->Next(4, values, &fetched), S_OK);
        EXPECT_EQ(fetched, 1u);
        EXPECT_EQ(values[0].vt, VT_DISPATCH);
        EXPECT_EQ(values[0].pdispVal.get(), DispatchOf(i));
        EXPECT_EQ(values[1].vt, VT_EMPTY);
    }
    EXPECT_EQ(enumerator->Next(1, values, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(enumerator->Reset(), S_OK);
    EXPECT_EQ(enumerator->Next(1, values, nullptr), S_OK);
    EXPECT_EQ(values[0].pdispVal.get(), DispatchOf(0));
}

TEST_F(EnumeratorFixture, NextOfAnEmptyListEndsAtOnce)
{
    list->Clear();
    VARIANT value;
    std::uint32_t fetched = 9;
    EXPECT_EQ(enumerator->Next(1, &value, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(value.vt, VT_EMPTY);
}

TEST(QuilEnumerator, ItemsWithoutDispatchAndNilSlotsAreStillHandedOut)
{
    auto list = Create<TQuilList>();
    auto plain = MakeItem(QStringLiteral("plain"));
    list->Add(plain.get());
    list->Add(nullptr);
    auto enumerator = Create<TQuil3Enumerator>(list->CreateProxy().get());
    VARIANT value;
    ASSERT_EQ(enumerator->Next(1, &value, nullptr), S_OK);
    EXPECT_EQ(value.vt, VT_UNKNOWN);
    EXPECT_EQ(value.punkVal.get(), com::Identity(plain.get()));
    ASSERT_EQ(enumerator->Next(1, &value, nullptr), S_OK);
    EXPECT_EQ(value.vt, VT_DISPATCH);
    EXPECT_FALSE(value.pdispVal);
    EXPECT_EQ(enumerator->Next(1, &value, nullptr), S_FALSE);
}

TEST_F(EnumeratorFixture, SkipByTheRemainderReachesTheEnd)
{
    VARIANT value;
    EXPECT_EQ(enumerator->Skip(4), S_FALSE);
    EXPECT_EQ(enumerator->Next(1, &value, nullptr), S_OK); // the failed skip did not move
    EXPECT_EQ(value.pdispVal.get(), DispatchOf(0));
    EXPECT_EQ(enumerator->Skip(2), S_OK);
    EXPECT_EQ(enumerator->Next(1, &value, nullptr), S_FALSE);
}

TEST_F(EnumeratorFixture, CloneStartsAtTheSamePlace)
{
    VARIANT value;
    enumerator->Skip(1);
    com::Ptr<IEnumVARIANT> clone;
    EXPECT_EQ(enumerator->Clone(clone), S_OK);
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->Next(1, &value, nullptr), S_OK);
    EXPECT_EQ(value.pdispVal.get(), DispatchOf(1));
    EXPECT_EQ(enumerator->Next(1, &value, nullptr), S_OK); // the original did not move
    EXPECT_EQ(value.pdispVal.get(), DispatchOf(1));
}

// ---- TQuilInterfacedList ----

TEST(QuilInterfacedList, CountsLikeAnInterfacedObjectButOwnsNothing)
{
    int a = 1, b = 2, c = 3;
    auto list = Create<TPointerInterfacedList>();
    com::Ptr<IPointerInterfacedList> intf = com::Query<IPointerInterfacedList>(list);
    ASSERT_TRUE(intf);
    EXPECT_EQ(list->RefCount(), 2);
    EXPECT_EQ(intf->Add(&a), 0);
    EXPECT_EQ(intf->Add(&b), 1);
    EXPECT_EQ(intf->Add(&c), 2);
    intf->Exchange(0, 2);
    intf->Delete(1);
    EXPECT_EQ(intf->GetCount(), 2);
    EXPECT_EQ(list->Get(0), &c);
    EXPECT_EQ(list->Get(1), &a);
    EXPECT_EQ(ListErrorOf([&] { intf->Delete(2); }), "List index out of bounds (2)");
    intf->Clear();
    EXPECT_EQ(intf->GetCount(), 0);
    EXPECT_TRUE(com::Query<IQuilInterfacedList>(list));
    EXPECT_FALSE(com::Query<IQuilIdentity>(list));
}

TEST(QuilInterfacedList, FreeingAReferencedListRaises)
{
    com::Ptr<TPointerInterfacedList> held = Create<TPointerInterfacedList>();
    try {
        held->Free();
        FAIL() << "no exception";
    } catch (const EQuilInternalException& e) {
        EXPECT_EQ(e.ErrorText, QStringLiteral("TPointerInterfacedList RefCount = 1"));
        EXPECT_EQ(e.Code, 1001);
    }
    EXPECT_NO_THROW(New<TQuilInterfacedList>()->Free());
}

TEST(QuilInterfacedList, UncountedListIgnoresReferences)
{
    class Uncounted : public TQuilInterfacedList {
    public:
        Uncounted() { FRefCounted = false; }
    };
    Uncounted* list = New<Uncounted>();
    EXPECT_EQ(list->AddRef(), -1);
    EXPECT_EQ(list->Release(), -1);
    {
        com::Ptr<IQuilInterfacedList> ref(list);
    }
    EXPECT_NO_THROW(list->Free());
}

// ---- TNamedList ----

namespace {

com::Ptr<TNamedObject> QuilListNamed(const QString& name)
{
    auto object = Create<TNamedObject>();
    object->SetName(name);
    return object;
}

QString NameAt(TNamedList* list, int index)
{
    return com::Query<INamedObject>(list->Get(index))->GetName();
}

// Every named item must be found at a position that holds an item of that name.
void ExpectCacheInStep(TNamedList* list)
{
    for (int i = 0; i < list->GetCount(); ++i) {
        const com::Ptr<IUnknown> item = list->Get(i);
        if (!item) continue;
        const QString name = NameAt(list, i);
        const int found = list->IndexOfName(rtl::ToAnsi(name));
        ASSERT_GE(found, 0) << name.toStdString();
        EXPECT_EQ(NameAt(list, found), name);
    }
    for (int i = 0; i < list->NameCache().Count(); ++i) {
        const T2xWStringAndIntRec& entry = list->NameCache().At(i);
        ASSERT_LT(entry.Index, list->GetCount());
        ASSERT_TRUE(list->Get(entry.Index));
        EXPECT_EQ(NameAt(list, entry.Index), entry.Name);
    }
}

struct NamedListFixture : ::testing::Test {
    void SetUp() override
    {
        list = Create<TNamedList>();
        for (const char* name : {"A", "B", "C"})
            list->Add(QuilListNamed(QString::fromLatin1(name)).get());
    }
    com::Ptr<TNamedList> list;
};

} // namespace

TEST_F(NamedListFixture, IgnoresTheCaseOfAToZOnly)
{
    list->Add(QuilListNamed(QString::fromUtf8("Straße")).get());
    list->Add(QuilListNamed(QString::fromUtf8("Émile")).get());
    EXPECT_EQ(list->IndexOfName("b"), 1);
    EXPECT_EQ(list->IndexOfName("B"), 1);
    EXPECT_EQ(list->IndexOfName(rtl::ToAnsi(QString::fromUtf8("STRAßE"))), 3);
    EXPECT_EQ(list->IndexOfName("STRASSE"), -1);
    EXPECT_EQ(list->IndexOfName(rtl::ToAnsi(QString::fromUtf8("ÉMILE"))), 4);
    EXPECT_EQ(list->IndexOfName(rtl::ToAnsi(QString::fromUtf8("émile"))), -1);
    EXPECT_EQ(list->IndexOfName("D"), -1);
    EXPECT_FALSE(list->FindByName("D"));
    EXPECT_EQ(list->FindByName("c"), list->Get(2));
}

TEST_F(NamedListFixture, CaseSensitiveListMatchesExactly)
{
    list->SetCaseSensitive(true);
    EXPECT_EQ(list->IndexOfName("a"), -1);
    EXPECT_EQ(list->IndexOfName("A"), 0);
}

TEST_F(NamedListFixture, DeleteKeepsCachedPositions)
{
    list->Delete(1);
    EXPECT_EQ(list->IndexOfName("C"), 1);
    EXPECT_EQ(list->IndexOfName("B"), -1);
    ExpectCacheInStep(list.get());
}

TEST_F(NamedListFixture, EveryChangeOfSlotsKeepsTheCacheInStep)
{
    struct Case {
        const char* what;
        std::function<void(TNamedList*)> change;
    };
    const std::vector<Case> cases = {
        {"Insert", [](TNamedList* l) { l->Insert(0, QuilListNamed("D").get()); }},
        {"Insert nil", [](TNamedList* l) { l->Insert(1, nullptr); }},
        {"Put", [](TNamedList* l) { l->Put(1, QuilListNamed("E").get()); }},
        {"Put nil", [](TNamedList* l) { l->Put(0, nullptr); }},
        {"Exchange", [](TNamedList* l) { l->Exchange(0, 2); }},
        {"Remove", [](TNamedList* l) { l->Remove(l->Get(0).get()); }},
        {"SetCount", [](TNamedList* l) { l->SetCount(1); }},
        {"Delete", [](TNamedList* l) { l->Delete(0); }},
        {"Clear", [](TNamedList* l) { l->Clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.change(list.get());
        ExpectCacheInStep(list.get());
    }
    // After Put the old name is gone and the new one found.
    SetUp();
    list->Put(1, QuilListNamed("E").get());
    EXPECT_EQ(list->IndexOfName("B"), -1);
    EXPECT_EQ(list->IndexOfName("E"), 1);
}

TEST_F(NamedListFixture, FindNextStepsThroughDuplicates)
{
    list->Add(QuilListNamed("A").get());
    int position = 0;
    EXPECT_TRUE(list->FindNext("A", position));
    EXPECT_EQ(position, 0);
    position = 1;
    EXPECT_TRUE(list->FindNext("a", position));
    EXPECT_EQ(position, 3);
    position = 4;
    EXPECT_FALSE(list->FindNext("A", position));
    EXPECT_EQ(position, 4);
    position = 1;
    EXPECT_FALSE(list->FindNext("Z", position));
    EXPECT_EQ(position, 4);
}

TEST_F(NamedListFixture, ScanFindsRenamedItemsAndCachesThem)
{
    auto named = QuilListNamed(QString());
    list->Add(named.get()); // no name, so no cache entry
    named->SetName(QStringLiteral("Late"));
    const int before = list->NameCache().Count();
    EXPECT_EQ(list->IndexOfName("LATE"), 3);
    ASSERT_EQ(list->NameCache().Count(), before + 1);
    EXPECT_EQ(list->NameCache().At(0).Name, QStringLiteral("Late"));
    EXPECT_EQ(list->NameCache().At(0).Key, QStringLiteral("LATE"));
    EXPECT_EQ(list->NameCache().At(0).Index, 3);
}

TEST(NamedList, EntriesFoundLateInTheCacheMoveToTheFront)
{
    auto list = Create<TNamedList>();
    for (int i = 0; i < 12; ++i)
        list->Add(QuilListNamed(QStringLiteral("N%1").arg(i)).get());
    EXPECT_EQ(list->IndexOfName("N8"), 8); // cache position 8 stays
    EXPECT_EQ(list->NameCache().At(8).Name, QStringLiteral("N8"));
    EXPECT_EQ(list->IndexOfName("N9"), 9); // cache position 9 moves to the front
    EXPECT_EQ(list->NameCache().At(0).Name, QStringLiteral("N9"));
    EXPECT_EQ(list->NameCache().At(1).Name, QStringLiteral("N0"));
    EXPECT_EQ(list->NameCache().At(9).Name, QStringLiteral("N8"));
    ExpectCacheInStep(list.get());
}

TEST(NamedList, RefusesItemsWithoutAName)
{
    auto list = Create<TNamedList>();
    EXPECT_THROW(list->Add(Create<Bare>().get()), rtl::EIntfCastError);
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->Add(nullptr), 0);
    EXPECT_TRUE(com::Query<INamedList>(list));
    EXPECT_TRUE(com::Query<IInterfaceList>(list));
}
