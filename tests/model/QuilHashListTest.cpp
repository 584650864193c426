#include "model/QuilHashList.h"
#include "model/Consolidator.h"
#include "model/QuilListOfLists.h"

#include "core/QuilBaseCore.h"
#include "platform/com/Guid.h"
#include "platform/com/Object.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

namespace {

// A list item: an id, a name, and optionally the model object it shows.
struct Item : com::Object<IQuilBaseCore, IWorkSpaceObjectParentId> {
    Item(const QString& n, GUID parent = com::NullGuid) : id(com::CreateGuid()), name(n), parentId(parent) {}
    GUID GetId() override { return id; }
    void SetId(const GUID& value) override { id = value; }
    std::int32_t GetOrdinal() override { return 0; }
    void SetOrdinal(std::int32_t) override {}
    QString GetName() override { return name; }
    void SetName(const QString& value) override { name = value; }
    GUID GetParentBaseId() override { return parentId; }
    int RefCount()
    {
        AddRef();
        return Release();
    }
    GUID id;
    QString name;
    GUID parentId;
};

using ItemPtr = com::Ptr<Item>;

ItemPtr NewItem(const QString& name, GUID parent = com::NullGuid)
{
    return ItemPtr(new Item(name, parent));
}

bool SameIdentity(IUnknown* a, IUnknown* b)
{
    return com::Identity(a) == com::Identity(b);
}

} // namespace

TEST(QuilHashList, FindsByIdThroughTheIndexAndKeepsItInStep)
{
    const auto list = Create<TQuilHashList>();
    const auto a = NewItem("A");
    const auto b = NewItem("B");
    const auto twin = NewItem("Twin");
    twin->id = a->id;
    list->Add(a.get());
    list->Add(b.get());
    list->Add(twin.get());

    EXPECT_TRUE(SameIdentity(list->GetById(a->id).get(), a.get())); // the first entered answers
    EXPECT_EQ(list->GetAllById(a->id)->GetCount(), 2);
    EXPECT_EQ(list->IndexOfId(b->id), 1);

    // Put moves the index entry: the old id is gone, the new one found.
    const auto c = NewItem("C");
    list->Put(1, c.get());
    EXPECT_FALSE(list->GetById(b->id));
    EXPECT_EQ(list->IndexOfId(c->id), 1);

    // Delete and Remove leave the index with the list.
    EXPECT_EQ(list->Remove(a.get()), 0);
    EXPECT_TRUE(SameIdentity(list->GetById(a->id).get(), twin.get()));
    list->Delete(0);
    EXPECT_FALSE(list->GetById(c->id));
    EXPECT_EQ(list->Remove(c.get()), -1);
    EXPECT_EQ(list->GetCount(), 1);

    list->Clear();
    EXPECT_FALSE(list->GetById(a->id));
    EXPECT_EQ(list->IndexOfId(a->id), -1);
}

TEST(QuilHashList, AddWithKeyIndexesUnderTheKey)
{
    const auto list = Create<TQuilHashList>();
    const auto a = NewItem("A");
    const GUID key = com::CreateGuid();
    EXPECT_EQ(list->AddWithKey(a.get(), key), 0);
    EXPECT_TRUE(SameIdentity(list->GetById(key).get(), a.get()));
    EXPECT_FALSE(list->GetById(a->id));
}

TEST(QuilHashList, RekeyMovesOnlyTheEntryOfThatItem)
{
    const auto list = Create<TQuilHashList>();
    const auto a = NewItem("A");
    const auto twin = NewItem("Twin");
    const auto stranger = NewItem("Stranger");
    twin->id = a->id;
    list->Add(a.get());
    list->Add(twin.get());
    const GUID old = a->id;

    a->id = com::CreateGuid();
    list->Rekey(a.get(), old);
    EXPECT_TRUE(SameIdentity(list->GetById(a->id).get(), a.get()));
    EXPECT_TRUE(SameIdentity(list->GetById(old).get(), twin.get())) << "the twin keeps its entry";
    EXPECT_EQ(list->IndexOfId(a->id), 0);

    // An item without an entry under the old key, and a second call, change nothing.
    list->Rekey(stranger.get(), old);
    list->Rekey(a.get(), old);
    EXPECT_FALSE(list->GetById(stranger->id));
    EXPECT_EQ(list->GetAllById(a->id)->GetCount(), 1);
    EXPECT_EQ(list->GetAllById(old)->GetCount(), 1);
}

TEST(QuilDoubleHashList, IndexesShapesByTheModelObjectTheyShow)
{
    const GUID entity = com::CreateGuid();
    const GUID other = com::CreateGuid();
    const auto list = Create<TQuilDoubleHashList>();
    const auto shape1 = NewItem("S1", entity);
    const auto shape2 = NewItem("S2", entity);
    const auto free = NewItem("Free");
    list->Add(shape1.get());
    list->Add(shape2.get());
    list->Add(free.get());

    EXPECT_EQ(list->GetAllByParentId(entity)->GetCount(), 2);
    EXPECT_EQ(list->GetAllById(entity)->GetCount(), 2); // searches the parent index here
    EXPECT_EQ(list->IndexOfParentId(entity), 0);
    EXPECT_TRUE(SameIdentity(list->GetById(free->id).get(), free.get()));
    EXPECT_EQ(list->GetAllByParentId(com::NullGuid)->GetCount(), 0);

    // Replacing a shape moves its parent entry too.
    const auto replacement = NewItem("S3", other);
    list->Put(0, replacement.get());
    EXPECT_EQ(list->GetAllByParentId(entity)->GetCount(), 1);
    EXPECT_EQ(list->IndexOfParentId(other), 0);
    EXPECT_EQ(list->IndexOfId(shape1->id), -1);

    // A parent key alone does not add to the list.
    const auto extra = NewItem("S4", other);
    list->AddParentKey(extra.get());
    EXPECT_EQ(list->GetAllByParentId(other)->GetCount(), 2);
    EXPECT_EQ(list->GetCount(), 3);
    list->Clear();
    EXPECT_EQ(list->GetAllByParentId(other)->GetCount(), 0);
}

TEST(QuilWideStringHashList, FindsByNameCaseSensitively)
{
    const auto list = Create<TQuilWideStringHashList>();
    const auto orders = NewItem("Orders");
    list->Add(orders.get());
    EXPECT_TRUE(SameIdentity(list->FindByKey("Orders").get(), orders.get()));
    EXPECT_FALSE(list->FindByKey("ORDERS"));
    list->Insert(0, NewItem("Lines").get());
    EXPECT_TRUE(list->FindByKey("Lines"));
    list->Delete(0);
    EXPECT_FALSE(list->FindByKey("Lines"));
}

// An item renamed while it is in the list used to make its later removal raise (its new name was
// not in the index) or drop another item of that name: each item leaves under the key it entered
// with.
TEST(QuilWideStringHashList, RenamedItemsAreRemovedCleanly)
{
    const auto list = Create<TQuilWideStringHashList>();
    const auto a = NewItem("A");
    const auto b = NewItem("B");
    list->Add(a.get());
    list->Add(b.get());
    a->SetName("B"); // now both are named B; only b is indexed under it
    EXPECT_NO_THROW(list->Remove(a.get()));
    EXPECT_FALSE(list->FindByKey("A"));
    EXPECT_TRUE(SameIdentity(list->FindByKey("B").get(), b.get()));
    b->SetName("C");
    EXPECT_NO_THROW(list->Put(0, a.get()));
    EXPECT_TRUE(SameIdentity(list->FindByKey("B").get(), a.get()));
    EXPECT_EQ(list->GetCount(), 1);
}

TEST(QuilWideStringHashList, DestroyingAFullListReleasesItsItems)
{
    const auto a = NewItem("A");
    {
        const auto list = Create<TQuilWideStringHashList>();
        list->Add(a.get());
        list->Add(a.get());
        EXPECT_EQ(a->RefCount(), 1 + 4); // two list slots, two index entries
    }
    EXPECT_EQ(a->RefCount(), 1);
}

TEST(QuilListOfLists, FindsAListByItsExactName)
{
    const auto lists = Create<TQuilListOfLists>();
    const auto entities = Create<TQuilNamedObjectList>();
    entities->SetName("Entities");
    lists->Add(entities.get());
    EXPECT_TRUE(SameIdentity(lists->FindList("Entities").get(), entities.get()));
    EXPECT_FALSE(lists->FindList("entities"));
    EXPECT_FALSE(lists->FindList("Other"));
}

TEST(Consolidator, KeepsNamesAndIdsInOrder)
{
    const auto consolidator = Create<_TConsolidator>();
    const GUID first = com::CreateGuid();
    const GUID second = com::CreateGuid();
    EXPECT_EQ(consolidator->Add("Parent", first), 0);
    EXPECT_EQ(consolidator->Add("parent", second), 1);
    EXPECT_EQ(consolidator->IndexOf("PARENT"), 0);
    EXPECT_EQ(consolidator->GetId(1), second);
    EXPECT_EQ(consolidator->GetName(1), "parent");
    EXPECT_THROW(consolidator->GetId(2), rtl::EListError);
}
