#include "graphics/layout/AutoLayoutRegistration.h"
#include "core/QuilInterfaceList.h"
#include "graphics/layout/AutoLayoutSpacing.h"
#include "tests/graphics/AutoLayoutTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using layouttest::LayoutSettingsTest;

class AutoLayoutServicesTest : public LayoutSettingsTest {};

TEST_F(AutoLayoutServicesTest, EmptyHooksCreateNoEngine)
{
    AutoLayoutServices() = TAutoLayoutServices{};
    for (std::int32_t kind : {0, AutoLayoutKind::Clustering, AutoLayoutKind::Grid, AutoLayoutKind::Tree, 4})
        EXPECT_FALSE(CreateAutoLayoutEngine(kind)) << kind;
    EXPECT_FALSE(CreateAlphabeticAutoLayout());
    EXPECT_FALSE(CreateAutoLayoutLinesTree(AutoLayoutDirection::TopDown));
    EXPECT_FALSE(CreateAutoLayoutLinesTree(AutoLayoutDirection::LeftRight));
}

TEST_F(AutoLayoutServicesTest, EmptySettingsHooksAnswerTheDefaults)
{
    AutoLayoutServices() = TAutoLayoutServices{};
    EXPECT_EQ(ReadAlphabeticalAutolayoutType(), 0);
    EXPECT_EQ(ReadAutolayoutHorizontalDistanceCoefficient(), 100);
    EXPECT_EQ(ReadAutolayoutVerticalDistanceCoefficient(), 100);
    EXPECT_EQ(TreeGap(), 200);
    EXPECT_DOUBLE_EQ(HorizontalFactor(), 3.0);
    EXPECT_DOUBLE_EQ(VerticalFactor(), 3.0);
}

TEST_F(AutoLayoutServicesTest, CoefficientsStayInTheOfferedRange)
{
    struct Case {
        std::int32_t stored;
        std::int32_t read;
    };
    const Case cases[] = {{5, 5},
                          {150, 150},
                          {300, 300},
                          {0, 5},
                          {-40, 5},
                          {301, 300},
                          {std::numeric_limits<std::int32_t>::max(), 300},
                          {std::numeric_limits<std::int32_t>::min(), 5}};
    for (const Case& c : cases) {
        layouttest::HorizontalCoefficient() = c.stored;
        layouttest::VerticalCoefficient() = c.stored;
        EXPECT_EQ(ReadAutolayoutHorizontalDistanceCoefficient(), c.read) << c.stored;
        EXPECT_EQ(ReadAutolayoutVerticalDistanceCoefficient(), c.read) << c.stored;
        EXPECT_EQ(TreeGap(), 2 * c.read) << c.stored;
        EXPECT_DOUBLE_EQ(HorizontalFactor(), c.read * 3 / 100.0) << c.stored;
    }
}

TEST_F(AutoLayoutServicesTest, RegistrationFillsEveryEngineAndOnlyTheTreeKind)
{
    RegisterAutoLayoutEngines();
    RegisterAutoLayoutEngines();
    auto tree = CreateAutoLayoutEngine(AutoLayoutKind::Tree);
    ASSERT_TRUE(tree);
    EXPECT_TRUE(com::Query<IAutoLayoutDirection>(tree));
    // The clustering and grid layouts are not built: their kinds create nothing.
    EXPECT_FALSE(CreateAutoLayoutEngine(AutoLayoutKind::Clustering));
    EXPECT_FALSE(CreateAutoLayoutEngine(AutoLayoutKind::Grid));
    EXPECT_FALSE(CreateAutoLayoutEngine(0));
    EXPECT_TRUE(CreateTreeAutoLayoutEngine());
    EXPECT_TRUE(CreateAlphabeticAutoLayout());
    EXPECT_TRUE(CreateAutoLayoutLinesTree(AutoLayoutDirection::TopDown));
    EXPECT_TRUE(CreateAutoLayoutLinesTree(AutoLayoutDirection::LeftRight));
    EXPECT_FALSE(CreateAutoLayoutLinesTree(AutoLayoutDirection::Square));
    // Each call makes a fresh engine: nothing survives a run.
    EXPECT_NE(CreateTreeAutoLayoutEngine().get(), tree.get());
}

TEST_F(AutoLayoutServicesTest, RegisteredTreeEngineRunsThroughTheInterfaces)
{
    RegisterAutoLayoutEngines();
    auto engine = CreateAutoLayoutEngine(AutoLayoutKind::Tree);
    engine->SetArea({0, 0, 25000, 25000});
    engine->AddEntity("{A}", 100, 50);
    engine->AddEntity("{B}", 100, 50);
    engine->AddRelation("{A}", "{B}");
    com::Query<IAutoLayoutDirection>(engine)->SetDirection(AutoLayoutDirection::TopDown);
    EXPECT_TRUE(engine->Execute());
    auto results = engine->GetResults();
    ASSERT_EQ(results->GetCount(), 2);
    auto first = com::Query<IAutoLayoutItem>(results->Get(0));
    auto second = com::Query<IAutoLayoutItem>(results->Get(1));
    ASSERT_TRUE(first && second);
    QString id;
    first->GetId(id);
    EXPECT_EQ(id, "{A}");
    EXPECT_EQ(first->GetWidth(), 100);
    EXPECT_EQ(first->GetHeight(), 50);
    // The second sits two spacings below the first, centred on it.
    EXPECT_EQ(second->GetTop() - first->GetTop(), 50 + 2 * 200);
    EXPECT_EQ(second->GetLeft(), first->GetLeft());
}

} // namespace
