#include "graphics/layout/AutolayoutLinesTree.h"

#include "core/QuilList.h"
#include "graphics/layout/AutoLayoutSpacing.h"
#include "model/workspace/WorkSpaceIntf.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Loops around a shape's corner lie this far apart (4 mm).
constexpr std::int64_t kLoopStep = 40;
// Overlapping collinear segments move this far apart (1 mm).
constexpr std::int64_t kSeparation = 10;

struct TShapeItem {
    int Shape = -1;
    int Level = 0;
    // Neighbours on the next level (top-down frame): left of, right of and facing the item.
    std::vector<TShapeItem*> BelowLeft;
    std::vector<TShapeItem*> BelowRight;
    std::vector<TShapeItem*> Straight;
    std::vector<TShapeItem*> SameLevel;
    std::vector<int> TopLines;
    std::vector<int> BottomLines;
    std::vector<int> LeftLines;
    std::vector<int> RightLines;
};

using TShapeList = std::vector<std::unique_ptr<TShapeItem>>;

bool ValidIndex(int index, std::size_t size)
{
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

// Drops references that point nowhere and repeated arranged shapes, so the routing can trust every index.
void Sanitize(TLinesTreeScene& scene)
{
    const std::size_t shapeCount = scene.Shapes.size(), lineCount = scene.Lines.size();
    for (auto& line : scene.Lines) {
        if (!ValidIndex(line.Shape1, shapeCount)) line.Shape1 = -1;
        if (!ValidIndex(line.Shape2, shapeCount)) line.Shape2 = -1;
    }
    for (auto& shape : scene.Shapes)
        std::erase_if(shape.Lines, [lineCount](int i) { return !ValidIndex(i, lineCount); });
    std::erase_if(scene.WorkSpaceLines, [lineCount](int i) { return !ValidIndex(i, lineCount); });
    QSet<int> seen;
    std::erase_if(scene.Arranged, [&](int i) {
        if (!ValidIndex(i, shapeCount) || seen.contains(i)) return true;
        seen.insert(i);
        return false;
    });
}

void Transpose(TLinesTreeScene& scene)
{
    for (auto& shape : scene.Shapes) {
        std::swap(shape.Left, shape.Top);
        std::swap(shape.Width, shape.Height);
    }
    for (auto& line : scene.Lines)
        for (auto& point : line.Points)
            std::swap(point.x, point.y);
}

int LineIndex(const std::vector<int>& list, int line)
{
    auto it = std::find(list.begin(), list.end(), line);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin()) + 1;
}

void AddOnce(std::vector<int>& list, int line)
{
    if (LineIndex(list, line) < 0) list.push_back(line);
}

// Levels, neighbours, side lists and the routes between neighbouring levels, in the top-down frame
// (left-right scenes arrive transposed).
class LevelRouter {
public:
    explicit LevelRouter(TLinesTreeScene& scene) : FScene(scene) {}

    void Run()
    {
        BuildLevels();
        for (auto& level : FLevels)
            for (auto& item : level)
                FindNeighbours(*item);
        ForEachItem([this](TShapeItem& item) { CollectLines(item); });
        // Sorting a side list twice changes nothing, so each item sorts once (reaching the items
        // through their neighbours again would repeat the work along every path of the levels).
        ForEachItem([this](TShapeItem& item) { SortLines(item); });
        ForEachItem([this](TShapeItem& item) { Route(item); });
    }

private:
    const TLinesTreeShape& ShapeOf(const TShapeItem& item) const { return FScene.Shapes[item.Shape]; }

    template <class F> void ForEachItem(F&& f)
    {
        for (auto& level : FLevels)
            for (auto& item : level)
                f(*item);
    }

    void BuildLevels()
    {
        std::vector<int> order = FScene.Arranged;
        if (order.empty()) return;
        std::stable_sort(order.begin(), order.end(),
                         [this](int a, int b) { return FScene.Shapes[a].Top < FScene.Shapes[b].Top; });
        std::int64_t start = 0, end = 0;
        for (int shape : order) {
            const auto& s = FScene.Shapes[shape];
            if (FLevels.empty() || !(start <= s.Top && s.Top < end)) {
                FLevels.emplace_back();
                start = s.Top;
                end = s.Bottom();
            } else {
                end = std::max(end, s.Bottom());
            }
            auto item = std::make_unique<TShapeItem>();
            item->Shape = shape;
            item->Level = static_cast<int>(FLevels.size()) - 1;
            FItemOfShape.insert(shape, item.get());
            FLevels.back().push_back(std::move(item));
        }
    }

    void FindNeighbours(TShapeItem& item)
    {
        for (int lineIndex : ShapeOf(item).Lines) {
            const auto& line = FScene.Lines[lineIndex];
            if (line.Shape1 == line.Shape2) continue;
            int other = line.Shape1 == item.Shape ? line.Shape2 : line.Shape1;
            TShapeItem* neighbour = FItemOfShape.value(other, nullptr);
            if (neighbour && neighbour->Level >= item.Level) Classify(item, *neighbour);
        }
    }

    void Classify(TShapeItem& item, TShapeItem& other)
    {
        if (other.Level == item.Level) {
            item.SameLevel.push_back(&other);
            return;
        }
        if (other.Level != item.Level + 1) return;
        const auto& s = ShapeOf(item);
        const auto& o = ShapeOf(other);
        std::int64_t cx = o.Left + o.Width / 2;
        if (cx < s.Left)
            item.BelowLeft.push_back(&other);
        else if (s.Right() < cx)
            item.BelowRight.push_back(&other);
        else
            item.Straight.push_back(&other);
    }

    // The lines between the item's shape and the other's, from the last attached to the first.
    std::vector<int> LinesBetween(const TShapeItem& item, const TShapeItem& other) const
    {
        std::vector<int> result;
        const auto& attached = ShapeOf(item).Lines;
        for (auto it = attached.rbegin(); it != attached.rend(); ++it) {
            const auto& line = FScene.Lines[*it];
            if (line.Shape1 == other.Shape || line.Shape2 == other.Shape) result.push_back(*it);
        }
        return result;
    }

    void CollectLines(TShapeItem& item)
    {
        auto collect = [&](const std::vector<TShapeItem*>& neighbours, std::vector<int>& side) {
            for (TShapeItem* neighbour : neighbours)
                for (int line : LinesBetween(item, *neighbour)) {
                    AddOnce(side, line);
                    AddOnce(neighbour->TopLines, line);
                }
        };
        collect(item.BelowLeft, item.LeftLines);
        collect(item.BelowRight, item.RightLines);
        collect(item.Straight, item.BottomLines);
    }

    void SortLines(TShapeItem& item)
    {
        auto otherLeft = [&](int lineIndex) {
            const auto& line = FScene.Lines[lineIndex];
            int other = line.Shape1 == item.Shape ? line.Shape2 : line.Shape1;
            return other < 0 ? 0 : FScene.Shapes[other].Left;
        };
        auto& lines = item.TopLines;
        for (bool swapped = true; swapped;) {
            swapped = false;
            for (std::size_t i = 0; i + 1 < lines.size(); ++i)
                if (otherLeft(lines[i]) > otherLeft(lines[i + 1])) {
                    std::swap(lines[i], lines[i + 1]);
                    swapped = true;
                }
        }
    }

    enum class Side { Left, Right, Bottom };

    void Route(TShapeItem& item)
    {
        RouteTo(item, item.BelowLeft, Side::Left, item.LeftLines);
        RouteTo(item, item.BelowRight, Side::Right, item.RightLines);
        RouteTo(item, item.Straight, Side::Bottom, item.BottomLines);
    }

    void RouteTo(TShapeItem& item, const std::vector<TShapeItem*>& neighbours, Side side,
                 const std::vector<int>& sideLines)
    {
        const auto& s = ShapeOf(item);
        for (TShapeItem* neighbour : neighbours) {
            const auto& n = ShapeOf(*neighbour);
            for (int lineIndex : LinesBetween(item, *neighbour)) {
                auto& line = FScene.Lines[lineIndex];
                if (!line.Points.empty()) continue;
                const std::int64_t c = LineIndex(sideLines, lineIndex);
                const std::int64_t d = LineIndex(neighbour->TopLines, lineIndex);
                if (c < 1 || d < 1) continue;
                const std::int64_t ports = static_cast<std::int64_t>(sideLines.size()) + 1;
                const std::int64_t b = n.Width / (static_cast<std::int64_t>(neighbour->TopLines.size()) + 1);
                const TPoint64 end{n.Left + b * d, n.Top};
                std::vector<TPoint64> points;
                if (side == Side::Bottom) {
                    const TPoint64 start{s.Left + s.Width / ports * c, s.Bottom()};
                    const std::int64_t middle = (start.y + end.y) / 2;
                    points = {start, {start.x, middle}, {end.x, middle}, end};
                } else {
                    const TPoint64 start{side == Side::Left ? s.Left : s.Right(),
                                         s.Top + s.Height / ports * c};
                    points = {start, {end.x, start.y}, end};
                }
                if (line.Shape1 != item.Shape) std::reverse(points.begin(), points.end());
                line.Points.insert(line.Points.end(), points.begin(), points.end());
            }
        }
    }

    TLinesTreeScene& FScene;
    std::vector<TShapeList> FLevels;
    QHash<int, TShapeItem*> FItemOfShape;
};

std::int64_t CentreX(const TLinesTreeShape& s)
{
    return s.Left + s.Width / 2;
}

std::int64_t CentreY(const TLinesTreeShape& s)
{
    return s.Top + s.Height / 2;
}

// Four points between the shapes, leaving from the sides that face each other; a line from a shape
// to itself is left for the loops.
void DefaultRoute(TLinesTreeScene& scene, TLinesTreeLine& line, std::vector<int>& selfLoopShapes)
{
    if (line.Shape1 < 0 || line.Shape2 < 0) return;
    if (line.Shape1 == line.Shape2) {
        if (std::find(selfLoopShapes.begin(), selfLoopShapes.end(), line.Shape1) == selfLoopShapes.end())
            selfLoopShapes.push_back(line.Shape1);
        return;
    }
    const auto& a = scene.Shapes[line.Shape1];
    const auto& b = scene.Shapes[line.Shape2];
    auto vertical = [&](TPoint64 p1, TPoint64 p4) {
        const std::int64_t m = (p1.y + p4.y) / 2;
        line.Points.insert(line.Points.end(), {p1, {p1.x, m}, {p4.x, m}, p4});
    };
    auto horizontal = [&](TPoint64 p1, TPoint64 p4) {
        const std::int64_t m = (p1.x + p4.x) / 2;
        line.Points.insert(line.Points.end(), {p1, {m, p1.y}, {m, p4.y}, p4});
    };
    if (a.Bottom() < b.Top)
        vertical({CentreX(a), a.Bottom()}, {CentreX(b), b.Top});
    else if (b.Bottom() < a.Top)
        vertical({CentreX(a), a.Top}, {CentreX(b), b.Bottom()});
    else if (a.Right() < b.Left)
        horizontal({a.Right(), CentreY(a)}, {b.Left, CentreY(b)});
    else if (b.Right() < a.Left)
        horizontal({a.Left, CentreY(a)}, {b.Right(), CentreY(b)});
    else
        // Overlapping shapes: as if A were above B.
        vertical({CentreX(a), a.Bottom()}, {CentreX(b), b.Top});
}

void RouteLoops(TLinesTreeScene& scene, int shapeIndex)
{
    const auto& shape = scene.Shapes[shapeIndex];
    std::vector<int> loops;
    std::int64_t yUsed = shape.Top, xUsed = shape.Left;
    for (int lineIndex : shape.Lines) {
        const auto& line = scene.Lines[lineIndex];
        if (line.Shape1 == line.Shape2) {
            if (std::find(loops.begin(), loops.end(), lineIndex) == loops.end()) loops.push_back(lineIndex);
            continue;
        }
        if (line.Points.empty()) continue;
        auto use = [&](const TPoint64& p) {
            if (p.x == shape.Right()) {
                yUsed = std::max(yUsed, p.y);
                return true;
            }
            if (p.y == shape.Bottom()) {
                xUsed = std::max(xUsed, p.x);
                return true;
            }
            return false;
        };
        if (!use(line.Points.front())) use(line.Points.back());
    }
    const std::int64_t n = static_cast<std::int64_t>(loops.size());
    const std::int64_t dy = (shape.Bottom() - yUsed) / (n + 1);
    const std::int64_t dx = (shape.Right() - xUsed) / (n + 1);
    for (std::int64_t i = 0; i < n; ++i) {
        const std::int64_t k = i + 1, off = (n - i) * kLoopStep;
        const std::int64_t y = yUsed + k * dy, x = xUsed + k * dx;
        scene.Lines[loops[i]].Points = {{shape.Right(), y},
                                        {shape.Right() + off, y},
                                        {shape.Right() + off, shape.Bottom() + off},
                                        {x, shape.Bottom() + off},
                                        {x, shape.Bottom()}};
    }
}

bool Overlap(std::int64_t r, std::int64_t s, std::int64_t p, std::int64_t q)
{
    const std::int64_t lo = std::min(p, q), hi = std::max(p, q);
    auto inside = [&](std::int64_t v) { return lo < v && v < hi; };
    return inside(r) || inside(s) || (r == p && s == q) || (r == q && s == p);
}

// Segments of b that lie on a segment of a move 10 aside, never past the far edge of the shape
// that b's end segment touches.
void Separate(TLinesTreeScene& scene, const TLinesTreeLine& a, TLinesTreeLine& b)
{
    if (a.Points.size() < 2 || b.Points.size() < 2) return;
    for (std::size_t k = 0; k + 1 < a.Points.size(); ++k) {
        const TPoint64 p = a.Points[k], q = a.Points[k + 1];
        for (std::size_t i = 0; i + 1 < b.Points.size(); ++i) {
            TPoint64 r = b.Points[i], s = b.Points[i + 1];
            int limitShape = -1;
            if (i == 0)
                limitShape = b.Shape1;
            else if (i + 2 == b.Points.size())
                limitShape = b.Shape2;
            const TLinesTreeShape* limit = limitShape >= 0 ? &scene.Shapes[limitShape] : nullptr;
            if (p.x == q.x && q.x == r.x && r.x == s.x && Overlap(r.y, s.y, p.y, q.y)) {
                r.x += kSeparation;
                s.x += kSeparation;
                if (limit) {
                    r.x = std::min(r.x, limit->Right());
                    s.x = std::min(s.x, limit->Right());
                }
            } else if (p.y == q.y && q.y == r.y && r.y == s.y && Overlap(r.x, s.x, p.x, q.x)) {
                r.y += kSeparation;
                s.y += kSeparation;
                if (limit) {
                    r.y = std::min(r.y, limit->Bottom());
                    s.y = std::min(s.y, limit->Bottom());
                }
            } else {
                continue;
            }
            b.Points[i] = r;
            b.Points[i + 1] = s;
        }
    }
}

} // namespace

void* TAutolayoutLinesTree::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IAutoLayoutLinesTree>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

void TAutolayoutLinesTree::RunScene(TLinesTreeScene& scene)
{
    Sanitize(scene);
    if (scene.Arranged.empty()) return;
    if (IsLeftRight()) Transpose(scene);
    LevelRouter(scene).Run();
    if (IsLeftRight()) Transpose(scene);

    std::vector<int> selfLoopShapes;
    for (int lineIndex : scene.WorkSpaceLines) {
        auto& line = scene.Lines[lineIndex];
        if (line.Points.empty()) DefaultRoute(scene, line, selfLoopShapes);
    }
    for (int shape : selfLoopShapes)
        RouteLoops(scene, shape);
    const auto& lines = scene.WorkSpaceLines;
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t j = i + 1; j < lines.size(); ++j)
            if (lines[i] != lines[j]) Separate(scene, scene.Lines[lines[i]], scene.Lines[lines[j]]);
}

void TAutolayoutLinesTree::Run(IQuilList* shapes)
{
    if (!shapes) return;
    TLinesTreeScene scene;
    std::vector<com::Ptr<IWorkSpaceShape>> shapeRefs;
    std::vector<com::Ptr<IWorkSpaceLine>> lineRefs;
    QHash<GUID, int> shapeIndex, lineIndex;

    auto addShape = [&](const com::Ptr<IWorkSpaceShape>& shape) -> int {
        if (!shape) return -1;
        const GUID id = shape->GetId();
        if (shapeIndex.contains(id)) return shapeIndex.value(id);
        TLinesTreeShape snapshot;
        snapshot.Id = id;
        snapshot.Left = shape->GetShapeLeft();
        snapshot.Top = shape->GetShapeTop();
        snapshot.Width = shape->GetWidth();
        snapshot.Height = shape->GetHeight();
        scene.Shapes.push_back(std::move(snapshot));
        shapeRefs.push_back(shape);
        shapeIndex.insert(id, static_cast<int>(scene.Shapes.size()) - 1);
        return static_cast<int>(scene.Shapes.size()) - 1;
    };
    auto addLine = [&](const com::Ptr<IWorkSpaceLine>& line) -> int {
        const GUID id = line->GetId();
        if (lineIndex.contains(id)) return lineIndex.value(id);
        TLinesTreeLine snapshot;
        snapshot.Id = id;
        snapshot.Shape1 = addShape(line->GetWorkSpaceShape1());
        snapshot.Shape2 = addShape(line->GetWorkSpaceShape2());
        for (int i = 0, count = line->GetCountPoints(); i < count; ++i) {
            const QPoint point = line->GetPoint(i);
            snapshot.Points.push_back({point.x(), point.y()});
        }
        scene.Lines.push_back(std::move(snapshot));
        lineRefs.push_back(line);
        lineIndex.insert(id, static_cast<int>(scene.Lines.size()) - 1);
        return static_cast<int>(scene.Lines.size()) - 1;
    };

    for (int i = 0, count = shapes->GetCount(); i < count; ++i)
        if (auto shape = com::Query<IWorkSpaceShape>(shapes->Get(i)))
            scene.Arranged.push_back(addShape(shape));
    if (scene.Arranged.empty()) return;
    QSet<int> arranged(scene.Arranged.begin(), scene.Arranged.end());
    for (int shape : arranged) {
        auto attached = shapeRefs[shape]->GetLineList();
        if (!attached) continue;
        for (int i = 0, count = attached->GetCount(); i < count; ++i)
            if (auto line = com::Query<IWorkSpaceLine>(attached->Get(i))) {
                // addLine may add shapes: index the shape only after it returns.
                const int index = addLine(line);
                scene.Shapes[shape].Lines.push_back(index);
            }
    }
    auto isArranged = [&](const com::Ptr<IWorkSpaceShape>& shape) {
        return shape && shapeIndex.contains(shape->GetId()) &&
               arranged.contains(shapeIndex.value(shape->GetId()));
    };
    if (auto workSpace = com::Query<IWorkSpace>(shapeRefs[scene.Arranged.front()]->GetOwner())) {
        for (int i = 0, count = workSpace->GetLineCount(); i < count; ++i) {
            auto line = workSpace->GetLine(i);
            if (line && (isArranged(line->GetWorkSpaceShape1()) || isArranged(line->GetWorkSpaceShape2())))
                scene.WorkSpaceLines.push_back(addLine(line));
        }
    }

    std::vector<std::vector<TPoint64>> before;
    for (const auto& line : scene.Lines)
        before.push_back(line.Points);
    RunScene(scene);

    auto toPoint = [](const TPoint64& p) { return QPoint(ClampToInt32(p.x), ClampToInt32(p.y)); };
    auto same = [](const TPoint64& a, const TPoint64& b) { return a.x == b.x && a.y == b.y; };
    for (std::size_t i = 0; i < scene.Lines.size(); ++i) {
        const auto& points = scene.Lines[i].Points;
        const auto& old = before[i];
        IWorkSpaceLine* line = lineRefs[i].get();
        if (points.size() == old.size()) {
            for (std::size_t k = 0; k < points.size(); ++k)
                if (!same(points[k], old[k])) line->SetPoint(static_cast<int>(k), toPoint(points[k]));
            continue;
        }
        line->ClearPoints();
        for (const auto& point : points)
            line->AddPoint(toPoint(point));
    }
}
