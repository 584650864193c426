// Objects of two models grouped by object type, sorted into the comparison engine's pairing order and
// walked by one running index.

#include "tests/model/ModelRootFixtures.h"

#include "model/ModelObject.h"
#include "model/objecttypes/ListOfOTList.h"

#include <vector>

namespace {

class TTypedObject : public TModelObject {
public:
    explicit TTypedObject(std::int32_t type) : TModelObject(nullptr, QByteArray()), FType(type) {}
    std::int32_t GetObjectType() override { return FType; }
    QString GetObjectTypeName() override { return QStringLiteral("Typed"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

private:
    std::int32_t FType;
};

class ListOfOTListTest : public modelroottest::ModelRootTest {
protected:
    IQuilBase* Object(std::int32_t type, const QString& name = QString())
    {
        const auto object = Create<TTypedObject>(type);
        object->SetName(name);
        Objects.push_back(com::Ptr<IQuilBase>(static_cast<IQuilBase*>(object.get())));
        return Objects.back().get();
    }
    static std::vector<std::int32_t> GroupTypes(const TListOfOTList& list)
    {
        std::vector<std::int32_t> types;
        for (int i = 0; i < list.GetGroupCount(); ++i)
            types.push_back(list.GetGroup(i).GetObjectType());
        return types;
    }

    std::vector<com::Ptr<IQuilBase>> Objects;
};

TEST_F(ListOfOTListTest, GroupsSortIntoPairingOrder)
{
    TListOfOTList list;
    list.Add(Object(2004), 1);
    list.Add(Object(2002), 1);
    list.Add(Object(1001), 0);
    list.Add(Object(2004), 0);
    EXPECT_EQ(GroupTypes(list), (std::vector<std::int32_t>{2004, 2002, 1001}));
    list.SortByPairingOrder();
    EXPECT_EQ(GroupTypes(list), (std::vector<std::int32_t>{2002, 2004, 1001}));
    EXPECT_EQ(list.GetTotalCount(), 4);
    EXPECT_EQ(list.GetGroup(1).GetCount(), 2);
}

TEST_F(ListOfOTListTest, TypesOutsideTheTableSortByTheirOwnNumber)
{
    TListOfOTList list;
    for (std::int32_t type : {4501, 2010, 1078, 1503, 4004})
        list.Add(Object(type), 1);
    list.SortByPairingOrder();
    // 4004 key 1, 1078 key 27, 2010 itself, 4501 key 10000, 1503 key 10105.
    EXPECT_EQ(GroupTypes(list), (std::vector<std::int32_t>{4004, 1078, 2010, 4501, 1503}));
}

TEST_F(ListOfOTListTest, TypesWithOneKeyStayInSeparateGroups)
{
    TListOfOTList list;
    list.Add(Object(2504), 1);
    list.Add(Object(2505), 1);
    list.Add(Object(2504), 0);
    ASSERT_EQ(list.GetGroupCount(), 2);
    EXPECT_EQ(TListOfOTList::PairingKey(2504), TListOfOTList::PairingKey(2505));
    EXPECT_EQ(list.GetGroup(0).GetCount(), 2);
    EXPECT_EQ(list.GetGroup(1).GetCount(), 1);
}

TEST_F(ListOfOTListTest, SelectionTypesAreNotGrouped)
{
    for (std::int32_t type : {117, 118, 120, 123, 124}) {
        SCOPED_TRACE(type);
        TListOfOTList list;
        list.Add(Object(type), 1);
        EXPECT_EQ(list.GetTotalCount(), type >= 118 && type <= 123 ? 0 : 1);
    }
}

TEST_F(ListOfOTListTest, RunningIndexWalksAllGroupsWithTheirSides)
{
    TListOfOTList list;
    IQuilBase* first = Object(2002, QStringLiteral("A"));
    IQuilBase* second = Object(2002, QStringLiteral("B"));
    IQuilBase* third = Object(1001, QStringLiteral("C"));
    list.Add(first, 1);
    list.Add(second, 0);
    list.Add(third, 0);

    struct Row {
        int Index;
        IQuilBase* Object;
        std::uint8_t Side;
    };
    // The index equal to the first group's count is the first entry of the second group.
    const Row rows[] = {{0, first, 1}, {1, second, 0}, {2, third, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Index);
        TOTListRecord entry;
        list.GetEntry(row.Index, entry);
        EXPECT_EQ(entry.Object.get(), row.Object);
        EXPECT_EQ(entry.Side, row.Side);
    }
    for (int outside : {3, 100, -1}) {
        SCOPED_TRACE(outside);
        TOTListRecord entry{7, com::Ptr<IQuilBase>(first)};
        list.GetEntry(outside, entry);
        EXPECT_EQ(entry.Side, 7);
        EXPECT_EQ(entry.Object.get(), first);
    }
}

TEST_F(ListOfOTListTest, ClearingLetsGoOfTheObjects)
{
    TListOfOTList list;
    IQuilBase* object = Object(2002);
    list.Add(object, 1);
    Objects.clear();
    // The entry keeps the object alive (ASan would see a freed object here) until the list is cleared.
    EXPECT_EQ(object->GetObjectType(), 2002);
    list.Clear();
    EXPECT_EQ(list.GetTotalCount(), 0);
    EXPECT_EQ(list.GetGroupCount(), 0);
}

} // namespace
