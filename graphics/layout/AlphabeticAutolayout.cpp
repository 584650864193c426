#include "graphics/layout/AlphabeticAutolayout.h"

#include "core/CompareLogical.h"
#include "graphics/layout/AutoLayoutSpacing.h"

#include <algorithm>
#include <cmath>

void* TAlphabeticAutolayout::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IAlphabeticAutoLayout>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

void TAlphabeticAutolayout::AddShape(const GUID& id, const QString& text, std::int32_t objectType,
                                     std::int32_t width, std::int32_t height)
{
    auto shape = std::make_unique<TAAShape>();
    shape->Id = id;
    shape->Text = text;
    shape->ObjectType = objectType;
    shape->Width = std::max(width, 0);
    shape->Height = std::max(height, 0);
    if (auto* group = FindGroup(objectType)) {
        group->push_back(std::move(shape));
        return;
    }
    FGroups.emplace_back();
    FGroups.back().push_back(std::move(shape));
}

std::vector<std::unique_ptr<TAAShape>>* TAlphabeticAutolayout::FindGroup(std::int32_t objectType)
{
    for (auto& group : FGroups)
        if (!group.empty() && group.front()->ObjectType == objectType) return &group;
    return nullptr;
}

int TAlphabeticAutolayout::Count()
{
    std::size_t count = 0;
    for (const auto& group : FGroups)
        count += group.size();
    return static_cast<int>(count);
}

const TAAShape* TAlphabeticAutolayout::ShapeAt(int index)
{
    if (index < 0) return nullptr;
    for (const auto& group : FGroups) {
        if (static_cast<std::size_t>(index) < group.size()) return group[index].get();
        index -= static_cast<int>(group.size());
    }
    return nullptr;
}

std::optional<TAlphabeticAutoLayoutPlacement> TAlphabeticAutolayout::Item(int index)
{
    const TAAShape* shape = ShapeAt(index);
    if (!shape) return std::nullopt;
    return TAlphabeticAutoLayoutPlacement{shape->Id, ClampToInt32(shape->Left), ClampToInt32(shape->Top),
                                          ClampToInt32(shape->Width), ClampToInt32(shape->Height)};
}

std::int64_t TAlphabeticAutolayout::RowsFor(std::int64_t columns) const
{
    std::int64_t rows = 0;
    for (const auto& group : FGroups)
        rows += (static_cast<std::int64_t>(group.size()) + columns - 1) / columns;
    return rows;
}

std::int64_t TAlphabeticAutolayout::BestColumns()
{
    const int count = Count();
    if (count == 0) return 0;
    std::int64_t columns = static_cast<std::int64_t>(std::sqrt(static_cast<double>(count)));
    columns = std::max<std::int64_t>(columns, 1);
    std::int64_t distance = std::llabs(RowsFor(columns) - columns);
    // The distance falls strictly at every step, so the search ends.
    while (true) {
        std::int64_t next = std::llabs(RowsFor(columns + 1) - (columns + 1));
        if (next >= distance) break;
        ++columns;
        distance = next;
    }
    return columns;
}

void TAlphabeticAutolayout::Arrange()
{
    const std::int64_t columns = BestColumns();
    for (auto& group : FGroups)
        std::stable_sort(group.begin(), group.end(),
                         [](const std::unique_ptr<TAAShape>& a, const std::unique_ptr<TAAShape>& b) {
                             return CompareLogical(a->Text, b->Text) < 0;
                         });
    std::int64_t x = FArea.Left, y = FArea.Top, column = 0, rowHeight = 0;
    auto newRow = [&] {
        x = FArea.Left;
        y += rowHeight + Gap;
        column = 0;
    };
    for (auto& group : FGroups) {
        for (auto& shape : group) {
            // The tallest height so far over all rows: a row is never lower than an earlier one.
            rowHeight = std::max(rowHeight, shape->Height);
            shape->Left = x;
            shape->Top = y;
            if (++column == columns)
                newRow();
            else
                x += shape->Width + Gap;
        }
        if (column != 0) newRow();
    }
    FitToArea();
}

void TAlphabeticAutolayout::FitToArea()
{
    std::int64_t overX = 0, overY = 0;
    for (const auto& group : FGroups)
        for (const auto& shape : group) {
            overX = std::max(overX, shape->Left + shape->Width - FArea.Right);
            overY = std::max(overY, shape->Top + shape->Height - FArea.Bottom);
        }
    // An empty or inverted area side leaves no room: everything lines up at its start.
    auto factor = [](std::int64_t start, std::int64_t end, std::int64_t over) {
        if (over <= 0) return 1.0;
        if (end <= start) return 0.0;
        return static_cast<double>(end - start) / static_cast<double>(end + over - start);
    };
    const double fx = factor(FArea.Left, FArea.Right, overX);
    const double fy = factor(FArea.Top, FArea.Bottom, overY);
    if (fx == 1 && fy == 1) return;
    for (auto& group : FGroups)
        for (auto& shape : group) {
            if (fx != 1)
                shape->Left = RoundHalfEven(static_cast<double>(shape->Left - FArea.Left) * fx) + FArea.Left;
            if (fy != 1)
                shape->Top = RoundHalfEven(static_cast<double>(shape->Top - FArea.Top) * fy) + FArea.Top;
        }
}
