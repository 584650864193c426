// Stored properties by name, as the formatters' readers match stored values to properties.

#include "QuilAOTestClasses.h"

#include "platform/rtl/Exception.h"
#include "scripting/NamePropertyList.h"

using namespace quilaotest;

TEST_F(QuilAOTest, NamePropertyListKeepsStoredPropertiesInOrder)
{
    auto object = Create<TTestObject>();
    com::Ptr<IQuilAOPropertyList> properties = object->GetPropertyList();
    ASSERT_TRUE(properties);

    TNamePropertyList list;
    list.Fill(properties.get(), [](IQuilAOProperty* p) {
        return p->GetName() == QStringLiteral("Name") || p->GetName() == QStringLiteral("Counter");
    });
    ASSERT_EQ(list.Count(), 2);
    const int nameIndex = properties->IndexOfName("Name");
    EXPECT_EQ(list.Items(0).Index < list.Items(1).Index, true);
    EXPECT_THROW(list.Items(2), rtl::EListError);

    // Names match exactly.
    EXPECT_EQ(list.Extract(QStringLiteral("name")), -1);
    EXPECT_EQ(list.Extract(QStringLiteral("Name")), nameIndex);
    EXPECT_EQ(list.Extract(QStringLiteral("Name")), -1);
    EXPECT_EQ(list.Count(), 1);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(QuilAOTest, NamePropertyListExtractsSharedNamesInTurn)
{
    auto object = Create<TTestObject>();
    com::Ptr<IQuilAOPropertyList> source = object->GetPropertyList();
    const auto name = source->Get(source->IndexOfName("Name"));
    const auto counter = source->Get(source->IndexOfName("Counter"));
    // A list where two properties share a name, at positions 0 and 2.
    auto properties = Create<TPropertyList>();
    properties->Add(name.get());
    properties->Add(counter.get());
    properties->Add(name.get());

    TNamePropertyList list;
    list.Fill(properties.get(), nullptr);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Extract(QStringLiteral("Name")), 0);
    EXPECT_EQ(list.Extract(QStringLiteral("Name")), 2);
    EXPECT_EQ(list.Extract(QStringLiteral("Name")), -1);
    EXPECT_EQ(list.Extract(QStringLiteral("Counter")), 1);
}
