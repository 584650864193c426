#include "core/Conversions.h"
#include "core/DeclaredConstants.h"

#include "core/QuilInterfaceList.h"
#include "core/QuilInterfacedObject.h"
#include "platform/com/Guid.h"

#include <gtest/gtest.h>

namespace {

TEST(Conversions, ToolbarStylesFollowTheStylerTable)
{
    struct Row {
        int style, toolbar, menu;
    };
    const Row rows[] = {{0, 4, 4},   {1, 5, 5},   {2, 9, 7},   {3, 14, 12}, {4, 15, 13}, {5, 10, 3},
                        {6, 13, 11}, {7, 12, 10}, {8, 14, 12}, {9, 14, 12}, {-1, 14, 12}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.style);
        EXPECT_EQ(ToolbarStyleToToolbarStyler(row.style), row.toolbar);
        EXPECT_EQ(ToolbarStyleToMenuStyler(row.style), row.menu);
        if (row.style >= 0 && row.style <= 7) {
            EXPECT_EQ(ToolbarStylerToToolbarStyle(row.toolbar), row.style);
        }
    }
}

TEST(Conversions, UnknownStylerStylesGiveTheDefault)
{
    const int stylers[] = {0, 1, 2, 3, 6, 7, 8, 11, 14, 16, 1000};
    for (int styler : stylers)
        EXPECT_EQ(ToolbarStylerToToolbarStyle(styler), 3) << styler;
    // The high bit is ignored.
    EXPECT_EQ(ToolbarStylerToToolbarStyle(static_cast<std::int32_t>(0x80000000u | 5u)), 1);
    EXPECT_EQ(ToolbarStylerToToolbarStyle(static_cast<std::int32_t>(0x80000000u | 12u)), 7);
}

TEST(Conversions, LengthUnits)
{
    EXPECT_DOUBLE_EQ(TenthMmToInch(254), 1.0);
    EXPECT_DOUBLE_EQ(TenthMmToInch(0), 0.0);
    EXPECT_DOUBLE_EQ(TenthMmToInch(2100), 2100 / 254.0);
    EXPECT_DOUBLE_EQ(InchToTenthMm(1), 254.0);
    EXPECT_DOUBLE_EQ(InchToTenthMm(TenthMmToInch(2970)), 2970.0);
    EXPECT_EQ(LengthUnitNames[0], QStringLiteral("mm"));
    EXPECT_EQ(LengthUnitNames[1], QStringLiteral("inch"));
}

TEST(Conversions, VerificationLevelNames)
{
    const std::pair<int, const char*> rows[] = {{0, "Hint"}, {1, "Warning"}, {2, "Error"}, {3, ""}, {-1, ""}};
    for (const auto& [level, name] : rows)
        EXPECT_EQ(VerificationLevelName(level), QString::fromLatin1(name));
}

TEST(Conversions, DeclaredTables)
{
    EXPECT_EQ(CaseOptionNames[2], QStringLiteral("Upper Case"));
    EXPECT_EQ(ScriptKindNames[0], QStringLiteral("-- None --"));
    EXPECT_EQ(ScriptKindNames[6], QStringLiteral("Version Comparision HTML Report"));
    EXPECT_EQ(ScriptKindNames[10], QStringLiteral("Dictionary"));
    const int ids[] = {0, 1, 4, 2, 3};
    for (std::size_t i = 0; i < ConnectionTypeInfos.size(); ++i) {
        EXPECT_EQ(ConnectionTypeInfos[i].Id, ids[i]);
        EXPECT_EQ(ConnectionTypeInfos[i].Caption.toLatin1(), ConnectionTypeCaptions[i]);
    }
    EXPECT_TRUE(ConnectionTypeInfos[0].Caption.isEmpty());
    EXPECT_EQ(ConnectionTypeInfos[2].Caption, QStringLiteral("Connection via TCP/IP"));
}

TEST(Conversions, MakeDoubleGUIDRecFillsBothIdsAndFlags)
{
    const GUID first = com::CreateGuid(), second = com::CreateGuid();
    TDoubleGUIDRec rec;
    MakeDoubleGUIDRec(first, second, true, rec, false);
    EXPECT_EQ(rec.Guid1, first);
    EXPECT_EQ(rec.Guid2, second);
    EXPECT_TRUE(rec.Flag1);
    EXPECT_FALSE(rec.Flag2);
}

class CopyInterfaceItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i)
            items.push_back(Create<TQuilInterfacedObject>());
        for (const auto& item : items)
            source->Add(item.get());
        target->Add(Create<TQuilInterfacedObject>().get());
    }
    std::vector<com::Ptr<TQuilInterfacedObject>> items;
    com::Ptr<TQuilInterfaceList> source = Create<TQuilInterfaceList>();
    com::Ptr<TQuilInterfaceList> target = Create<TQuilInterfaceList>();
};

TEST_F(CopyInterfaceItemsTest, ReplacesTargetInOrderAndOptionallyClearsSource)
{
    CopyInterfaceItems(target.get(), source.get(), false);
    ASSERT_EQ(target->GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(com::Identity(target->Get(i).get()), com::Identity(items[i].get()));
    EXPECT_EQ(source->GetCount(), 3);

    CopyInterfaceItems(target.get(), source.get(), true);
    EXPECT_EQ(target->GetCount(), 3);
    EXPECT_EQ(source->GetCount(), 0);
}

TEST_F(CopyInterfaceItemsTest, MissingListOrSameListChangesNothing)
{
    CopyInterfaceItems(nullptr, source.get(), true);
    CopyInterfaceItems(target.get(), nullptr, true);
    EXPECT_EQ(source->GetCount(), 3);
    EXPECT_EQ(target->GetCount(), 1);
    CopyInterfaceItems(source.get(), source.get(), true);
    EXPECT_EQ(source->GetCount(), 3);
}

} // namespace
