#include "graphics/layout/AlphabeticAutolayout.h"

#include <gtest/gtest.h>

#include <QHash>

#include <limits>

namespace {

struct Shape {
    QString Text;
    std::int32_t Type = 1;
    std::int32_t Width = 100;
    std::int32_t Height = 50;
};

struct Result {
    QStringList Order;
    QHash<QString, TAlphabeticAutoLayoutPlacement> ByText;
};

// Arranges the shapes in the area; each shape's id is made from its text.
Result Arrange(const QList<Shape>& shapes, TAutoLayoutRect area = {0, 0, 100000, 100000})
{
    auto layout = Create<TAlphabeticAutolayout>();
    layout->SetArea(area);
    QHash<GUID, QString> textOf;
    for (const Shape& s : shapes) {
        GUID id = QUuid::createUuidV5(QUuid(), s.Text + QString::number(textOf.size()));
        textOf.insert(id, s.Text);
        layout->AddShape(id, s.Text, s.Type, s.Width, s.Height);
    }
    layout->Arrange();
    Result result;
    EXPECT_EQ(layout->Count(), shapes.size());
    for (int i = 0; i < layout->Count(); ++i) {
        auto item = layout->Item(i);
        EXPECT_TRUE(item.has_value());
        if (!item) continue;
        const QString text = textOf.value(item->Id);
        result.Order << text;
        result.ByText.insert(text, *item);
    }
    return result;
}

QList<Shape> Named(int count, std::int32_t type = 1)
{
    QList<Shape> shapes;
    for (int i = 0; i < count; ++i)
        shapes.append({QStringLiteral("S%1").arg(i), type});
    return shapes;
}

TEST(AlphabeticAutolayout, NoShapes)
{
    auto layout = Create<TAlphabeticAutolayout>();
    EXPECT_EQ(layout->BestColumns(), 0);
    layout->Arrange();
    EXPECT_EQ(layout->Count(), 0);
    EXPECT_FALSE(layout->Item(0));
}

TEST(AlphabeticAutolayout, ItemOutsideTheRangeIsNone)
{
    auto layout = Create<TAlphabeticAutolayout>();
    layout->AddShape(QUuid::createUuid(), "a", 1, 10, 10);
    layout->AddShape(QUuid::createUuid(), "b", 2, 10, 10);
    EXPECT_TRUE(layout->Item(1));
    EXPECT_FALSE(layout->Item(2));
    EXPECT_FALSE(layout->Item(-1));
}

TEST(AlphabeticAutolayout, BestColumns)
{
    struct Case {
        QList<int> groupSizes;
        std::int64_t columns;
    };
    const Case cases[] = {
        {{1}, 1},
        {{9}, 3},
        // 3 columns give 4 rows, 4 columns 3 rows: equally far, so 3 stays.
        {{10}, 3},
        {{3, 1}, 2},
        // Five groups of one need five rows whatever the count: five columns match them.
        {{1, 1, 1, 1, 1}, 5},
        {{20, 1}, 5},
    };
    for (const Case& c : cases) {
        auto layout = Create<TAlphabeticAutolayout>();
        for (int type = 0; type < c.groupSizes.size(); ++type)
            for (int i = 0; i < c.groupSizes[type]; ++i)
                layout->AddShape(QUuid::createUuid(), "x", type, 10, 10);
        EXPECT_EQ(layout->BestColumns(), c.columns)
            << c.groupSizes.size() << " groups, first " << c.groupSizes[0];
    }
}

TEST(AlphabeticAutolayout, OneShapeAtTheAreaCorner)
{
    auto result = Arrange({{"only"}}, {30, 40, 1000, 1000});
    EXPECT_EQ(result.ByText["only"].Left, 30);
    EXPECT_EQ(result.ByText["only"].Top, 40);
}

TEST(AlphabeticAutolayout, NineShapesMakeThreeRowsOfThree)
{
    auto shapes = Named(9);
    shapes[4].Height = 80;
    auto result = Arrange(shapes, {10, 20, 100000, 100000});
    // Each shape advances by its own width and the gap; a new row starts after three.
    EXPECT_EQ(result.ByText["S1"].Left, 10 + 150);
    EXPECT_EQ(result.ByText["S2"].Left, 10 + 300);
    EXPECT_EQ(result.ByText["S3"].Left, 10);
    EXPECT_EQ(result.ByText["S3"].Top, 20 + 50 + 50);
    // The tallest height so far sets every later row: 80 from the second row on.
    EXPECT_EQ(result.ByText["S6"].Top, 20 + 100 + 80 + 50);
}

TEST(AlphabeticAutolayout, EveryGroupStartsANewRow)
{
    QList<Shape> shapes{{"b", 7}, {"x", 3}, {"a", 7}, {"c", 7}};
    auto result = Arrange(shapes);
    // Groups in the order their first shape came, sorted inside; two columns.
    EXPECT_EQ(result.Order, (QStringList{"a", "b", "c", "x"}));
    EXPECT_EQ(result.ByText["a"].Top, 0);
    EXPECT_EQ(result.ByText["b"].Top, 0);
    EXPECT_EQ(result.ByText["c"].Top, 100);
    EXPECT_EQ(result.ByText["c"].Left, 0);
    EXPECT_EQ(result.ByText["x"].Top, 200);
    EXPECT_EQ(result.ByText["x"].Left, 0);
}

TEST(AlphabeticAutolayout, TextsSortInNaturalOrder)
{
    auto result = Arrange({{"Item10"}, {"item2"}, {"Item1"}, {"alpha"}});
    EXPECT_EQ(result.Order, (QStringList{"alpha", "Item1", "item2", "Item10"}));
}

TEST(AlphabeticAutolayout, RowPastTheRightEdgeShrinksOnlyTheLefts)
{
    // Two shapes of 100 in a row: the second ends at 250 + 10, 60 past the right edge at 200.
    auto result = Arrange({{"a", 1, 100, 50}, {"b", 2, 100, 50}, {"c", 1, 100, 50}}, {10, 10, 200, 1000});
    const double factor = 190.0 / 250.0;
    EXPECT_EQ(result.ByText["a"].Left, 10);
    EXPECT_EQ(result.ByText["c"].Left, 10 + qRound(150 * factor));
    EXPECT_EQ(result.ByText["c"].Top, 10);
    EXPECT_EQ(result.ByText["b"].Top, 10 + 100);
    EXPECT_EQ(result.ByText["c"].Width, 100);
}

TEST(AlphabeticAutolayout, ColumnPastTheBottomShrinksOnlyTheTops)
{
    auto result = Arrange({{"a", 1}, {"b", 2}, {"c", 3}}, {0, 0, 1000, 200});
    // Three groups of one: three rows at 0, 100, 200, the last ending at 250, 50 past the bottom.
    EXPECT_EQ(result.ByText["c"].Top, qRound(200 * 200.0 / 250.0));
    EXPECT_EQ(result.ByText["c"].Left, 0);
}

TEST(AlphabeticAutolayout, EmptyOrInvertedAreaLinesEverythingUpAtItsStart)
{
    for (TAutoLayoutRect area : {TAutoLayoutRect{50, 60, 50, 60}, TAutoLayoutRect{500, 600, 10, 20}}) {
        auto result = Arrange(Named(5), area);
        for (const auto& placed : result.ByText) {
            EXPECT_EQ(placed.Left, area.Left);
            EXPECT_EQ(placed.Top, area.Top);
        }
    }
}

TEST(AlphabeticAutolayout, ExtremeSizesStayInsideTheStoredRange)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    QList<Shape> shapes;
    for (int i = 0; i < 6; ++i)
        shapes.append({QString::number(i), 1, kMax, kMax});
    shapes.append({"negative", 1, -5, -5});
    auto wide = Arrange(shapes, {kMax - 100, kMax - 100, kMax, kMax});
    for (const auto& placed : wide.ByText) {
        EXPECT_GE(placed.Left, kMax - 100);
        EXPECT_GE(placed.Top, kMax - 100);
    }
    EXPECT_EQ(wide.ByText["negative"].Width, 0);
}

} // namespace
