// Default names: the suffix numbers after a base, the numbered-name helper and the per-key name
// provider.

#include "ModelObjectFixtures.h"

#include "core/QuilInterfaceList.h"
#include "core/QuilList.h"
#include "model/Category.h"
#include "model/NameSuffix.h"
#include "model/NumberedName.h"
#include "model/ObjectNameProvider.h"
#include "platform/com/Guid.h"

#include <gtest/gtest.h>

#include <QUuid>

using namespace modelobjtest;

namespace {

struct SuffixCase {
    const char* Text;
    const char* Base;
    std::int32_t Expected;
};

class NameSuffixNumberTest : public ::testing::TestWithParam<SuffixCase> {};

TEST_P(NameSuffixNumberTest, ReadsTheNumberAfterTheBase)
{
    const auto& c = GetParam();
    EXPECT_EQ(GetNameSuffixNumber(QString::fromUtf8(c.Text), QString::fromUtf8(c.Base)), c.Expected)
        << c.Text << " / " << c.Base;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameSuffixNumberTest,
    ::testing::Values(
        SuffixCase{"Category12", "Category", 12}, SuffixCase{"category12", "Category", 0},
        SuffixCase{"Category", "Category", 0}, SuffixCase{"Category1b", "Category", 0},
        SuffixCase{"Cat", "Category", 0}, SuffixCase{"", "Category", 0}, SuffixCase{"25", "", 25},
        SuffixCase{"Category-3", "Category", -3}, SuffixCase{"Category+4", "Category", 4},
        SuffixCase{"Category 7", "Category", 7}, SuffixCase{"Category7 ", "Category", 0},
        SuffixCase{"Category007", "Category", 7}, SuffixCase{"Category-", "Category", 0},
        // Hexadecimal forms; a full 32-bit pattern is taken as it is, a longer one is no number.
        SuffixCase{"Category$10", "Category", 16}, SuffixCase{"Category0x1F", "Category", 31},
        SuffixCase{"CategoryX1f", "Category", 31}, SuffixCase{"Categoryx", "Category", 0},
        SuffixCase{"Category0x", "Category", 0}, SuffixCase{"Category$FFFFFFFF", "Category", -1},
        SuffixCase{"Category$7FFFFFFF", "Category", 2147483647},
        SuffixCase{"Category$100000000", "Category", 0}, SuffixCase{"Category$G", "Category", 0},
        // The 32-bit range of decimal numbers.
        SuffixCase{"Category2147483647", "Category", 2147483647},
        SuffixCase{"Category2147483648", "Category", 0},
        SuffixCase{"Category-2147483648", "Category", -2147483647 - 1},
        SuffixCase{"Category-2147483649", "Category", 0},
        SuffixCase{"Category99999999999999999999999", "Category", 0},
        // Digits that are not ASCII are no number.
        SuffixCase{"Category\xef\xbc\x93", "Category", 0}, SuffixCase{"\xc3\x84rger5", "\xc3\x84rger", 5}));

// A list of items the tests can fill.
com::Ptr<TQuilList> NewList()
{
    return Create<TQuilList>();
}

class DefaultNamesTest : public ModelObjectTest {
protected:
    // An entity (which takes part in naming conventions) with a name and a caption.
    com::Ptr<IQuilBase> Entity(const QString& name, const QString& caption = QString())
    {
        auto entity = NewEntity(name);
        if (!caption.isNull()) {
            com::Query<ICaptionSupport>(entity)->SetCaption(caption);
            entity->SetName(name);
        }
        return entity;
    }
    com::Ptr<IQuilBase> Note(const QString& name)
    {
        return Model->CreateNewObject(modelobjtest::kNoteType, name);
    }
    com::Ptr<TCategory> Category(const QString& name)
    {
        auto category = Create<TCategory>(ModelBase(), QByteArray());
        category->SetName(name);
        return category;
    }
};

TEST_F(DefaultNamesTest, HighestSuffixOfAnEmptyOrMissingListIsZero)
{
    EXPECT_EQ(GetHighestNameSuffix(NewList().get(), QStringLiteral("ToDo")), 0);
    EXPECT_EQ(GetHighestNameSuffix(nullptr, QStringLiteral("ToDo")), 0);
}

TEST_F(DefaultNamesTest, HighestSuffixTakesTheLargestNumber)
{
    const auto list = NewList();
    for (const char* name : {"ToDo3", "ToDo10", "Other99", "ToDo-5", "todo50"})
        list->Add(Note(QString::fromLatin1(name)).get());
    EXPECT_EQ(GetHighestNameSuffix(list.get(), QStringLiteral("ToDo")), 10);
}

TEST_F(DefaultNamesTest, NegativeSuffixesNeverRaiseTheResult)
{
    const auto list = NewList();
    list->Add(Note(QStringLiteral("ToDo-3")).get());
    EXPECT_EQ(GetHighestNameSuffix(list.get(), QStringLiteral("ToDo")), 0);
}

TEST_F(DefaultNamesTest, CaptionDecidesForItemsWithNamingConventions)
{
    const auto list = NewList();
    const auto entity = Entity(QStringLiteral("T_ORDERS"), QStringLiteral("Category5"));
    ASSERT_EQ(entity->GetName(), QStringLiteral("T_ORDERS"));
    list->Add(entity.get());
    // A note is generable but keeps no caption: its name counts.
    list->Add(Note(QStringLiteral("Category3")).get());
    EXPECT_EQ(GetHighestNameSuffix(list.get(), QStringLiteral("Category")), 5);

    // The name of an entity does not count when its caption does not match.
    const auto named = NewList();
    named->Add(Entity(QStringLiteral("Category9"), QStringLiteral("Orders")).get());
    EXPECT_EQ(GetHighestNameSuffix(named.get(), QStringLiteral("Category")), 0);
}

// ---- NextNumberedName ------------------------------------------------------------------------------

struct NumberedCase {
    std::vector<const char*> Names;
    const char* Base;
    const char* Expected;
};

class NextNumberedNameTest : public DefaultNamesTest, public ::testing::WithParamInterface<NumberedCase> {};

TEST_P(NextNumberedNameTest, GivesOneMoreThanTheHighestNumber)
{
    const auto& c = GetParam();
    const auto list = NewList();
    for (const char* name : c.Names)
        list->Add(Note(QString::fromUtf8(name)).get());
    EXPECT_EQ(NextNumberedName(QString::fromUtf8(c.Base), com::Query<IInterfaceList>(list).get()),
              QString::fromUtf8(c.Expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NextNumberedNameTest,
    ::testing::Values(NumberedCase{{}, "Table", "Table1"},
                      NumberedCase{{"Table1", "Table3"}, "Table", "Table4"},
                      NumberedCase{{"Table3", "Table1"}, "Table", "Table4"},
                      NumberedCase{{"Table", "TableX", "Table2b"}, "Table", "Table1"},
                      NumberedCase{{"table7", "TABLE8"}, "Table", "Table1"},
                      NumberedCase{{"Table-4", "Table0"}, "Table", "Table1"},
                      NumberedCase{{"Table1", "Other"}, "", "1"},
                      NumberedCase{{"Table+5"}, "Table", "Table6"},
                      NumberedCase{{"Table 5", "Table\t5"}, "Table", "Table1"},
                      // Hexadecimal is not read here.
                      NumberedCase{{"Table$10"}, "Table", "Table1"},
                      // Beyond 32 bits the numbers go on rising instead of wrapping round.
                      NumberedCase{{"Table2147483647"}, "Table", "Table2147483648"},
                      NumberedCase{{"Table4294967296"}, "Table", "Table4294967297"},
                      // A number without a successor, or beyond 64 bits, is ignored.
                      NumberedCase{{"Table9223372036854775807", "Table2"}, "Table", "Table3"},
                      NumberedCase{{"Table99999999999999999999"}, "Table", "Table1"}));

TEST_F(DefaultNamesTest, NextNumberedNameCountsCaptionsOfEntities)
{
    const auto list = NewList();
    list->Add(Entity(QStringLiteral("T_A"), QStringLiteral("Entity7")).get());
    list->Add(Entity(QStringLiteral("Entity20"), QStringLiteral("Orders")).get());
    EXPECT_EQ(NextNumberedName(QStringLiteral("Entity"), com::Query<IInterfaceList>(list).get()),
              QStringLiteral("Entity8"));
    EXPECT_EQ(NextNumberedName(QStringLiteral("Entity"), nullptr), QStringLiteral("Entity1"));
}

// ---- TObjectNameProvider ---------------------------------------------------------------------------

TEST_F(DefaultNamesTest, KeyIsTheTypeFollowedByTheRegistryGuid)
{
    const GUID id = com::CreateGuid();
    const auto category = Category(QStringLiteral("X"));
    EXPECT_EQ(TObjectNameProvider::MakeKey(id, category.get()),
              QStringLiteral("1006") + com::GuidToString(id));
    EXPECT_EQ(TObjectNameProvider::MakeKey(id, category.get()).mid(4, 1), QStringLiteral("{"));
    EXPECT_EQ(TObjectNameProvider::MakeKey(id, category.get()),
              TObjectNameProvider::MakeKey(id, category.get()).toUpper());
}

TEST_F(DefaultNamesTest, ProviderContinuesAboveTheListAndKeepsRising)
{
    TObjectNameProvider provider;
    const GUID model = Model->GetId();
    const auto list = NewList();
    for (const char* name : {"Category1", "Category7", "Archive"})
        list->Add(Category(QString::fromLatin1(name)).get());
    const auto fresh = Category(QString());
    EXPECT_EQ(provider.GetNewName(model, fresh.get(), list.get()), QStringLiteral("Category8"));
    // The list is not consulted again: renames, deletions and new high numbers do not matter.
    list->Clear();
    list->Add(Category(QStringLiteral("Category50")).get());
    EXPECT_EQ(provider.GetNewName(model, fresh.get(), list.get()), QStringLiteral("Category9"));
    EXPECT_EQ(provider.GetNewName(model, fresh.get(), nullptr), QStringLiteral("Category10"));

    // After a reset the list decides again.
    provider.Reset();
    EXPECT_EQ(provider.GetNewName(model, fresh.get(), list.get()), QStringLiteral("Category51"));
}

TEST_F(DefaultNamesTest, ProviderStartsAtOneAndKeepsKeysApart)
{
    TObjectNameProvider provider;
    const auto category = Category(QString());
    const auto list = NewList();
    list->Add(Category(QStringLiteral("Category4")).get());
    const GUID first = com::CreateGuid();
    const GUID second = com::CreateGuid();
    EXPECT_EQ(provider.GetNewName(first, category.get(), nullptr), QStringLiteral("Category1"));
    EXPECT_EQ(provider.GetNewName(second, category.get(), list.get()), QStringLiteral("Category5"));
    EXPECT_EQ(provider.GetNewName(first, category.get(), list.get()), QStringLiteral("Category2"));
    EXPECT_EQ(provider.GetNewName(second, category.get(), nullptr), QStringLiteral("Category6"));
    // Another object type under the same key object has its own counter.
    const auto note = Note(QStringLiteral("Note1"));
    EXPECT_EQ(provider.GetNewName(first, note.get(), nullptr), QStringLiteral("Note1"));
}

// Another class of the category type with a base of its own.
class TGroupCategory : public TCategory {
public:
    using TCategory::TCategory;
    QString GetDefaultObjectName() override { return QStringLiteral("Group"); }
};

TEST_F(DefaultNamesTest, ClassesOfOneTypeShareTheCounterButNotTheBase)
{
    TObjectNameProvider provider;
    const GUID model = Model->GetId();
    const auto category = Category(QString());
    const auto group = Create<TGroupCategory>(ModelBase(), QByteArray());
    EXPECT_EQ(provider.GetNewName(model, category.get(), nullptr), QStringLiteral("Category1"));
    EXPECT_EQ(provider.GetNewName(model, group.get(), nullptr), QStringLiteral("Group2"));
    EXPECT_EQ(provider.GetNewName(model, category.get(), nullptr), QStringLiteral("Category3"));
}

TEST_F(DefaultNamesTest, ProviderGoesBeyondTheTopOf32Bits)
{
    TObjectNameProvider provider;
    const auto list = NewList();
    list->Add(Category(QStringLiteral("Category2147483647")).get());
    const auto fresh = Category(QString());
    EXPECT_EQ(provider.GetNewName(Model->GetId(), fresh.get(), list.get()),
              QStringLiteral("Category2147483648"));
    EXPECT_EQ(provider.GetNewName(Model->GetId(), fresh.get(), list.get()),
              QStringLiteral("Category2147483649"));
}

} // namespace
