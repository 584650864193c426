#include "graphics/layout/AutolayoutTreeVersion.h"

#include "core/QuilInterfaceList.h"
#include "graphics/layout/AutoLayoutSpacing.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <limits>
#include <numeric>
#include <utility>

namespace {

using IdPair = std::pair<QString, QString>;

constexpr std::int64_t kUnbalanced = std::numeric_limits<std::int32_t>::max();

IdPair PairOf(const TE* end1, const TE* end2)
{
    return {end1->Id, end2->Id};
}

// A breadth-first walk of a tree from its root: nodes in visiting order with the edge that led to
// each (nil for the root).
struct TreeWalk {
    std::vector<TE*> Order;
    QHash<const TE*, TV*> ParentEdge;

    TreeWalk(TE* root)
    {
        ParentEdge.insert(root, nullptr);
        Order.push_back(root);
        for (std::size_t i = 0; i < Order.size(); ++i) {
            TE* node = Order[i];
            for (TV* edge : node->Edges) {
                TE* other = edge->OtherEnd(node);
                if (ParentEdge.contains(other)) continue;
                ParentEdge.insert(other, edge);
                Order.push_back(other);
            }
        }
    }
    TE* ParentOf(const TE* node) const
    {
        TV* edge = ParentEdge.value(node, nullptr);
        return edge ? edge->OtherEnd(node) : nullptr;
    }
    bool IsChildEdge(const TE* node, TV* edge) const
    {
        return edge != ParentEdge.value(node, nullptr) && ParentEdge.value(edge->OtherEnd(node)) == edge;
    }
};

// The parent end of a tree edge: the shallower end, End2 on a tie.
TE* ParentEnd(const TV* edge)
{
    return edge->End1->Depth < edge->End2->Depth ? edge->End1 : edge->End2;
}

void MoveToEnd(const std::vector<TV*>& edges)
{
    for (auto it = edges.rbegin(); it != edges.rend(); ++it) {
        auto& list = ParentEnd(*it)->Edges;
        std::erase(list, *it);
        list.push_back(*it);
    }
}

void MoveToFront(const std::vector<TV*>& edges)
{
    for (TV* edge : edges) {
        auto& list = ParentEnd(edge)->Edges;
        std::erase(list, edge);
        list.insert(list.begin(), edge);
    }
}

int PositionOf(const std::vector<TV*>& list, const TV* edge)
{
    auto it = std::find(list.begin(), list.end(), edge);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

} // namespace

TALTreeObject::TALTreeObject(const QString& id, std::int32_t left, std::int32_t top, std::int32_t width,
                             std::int32_t height)
    : FId(id), FLeft(left), FTop(top), FWidth(width), FHeight(height)
{
}

void* TALTreeObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IAutoLayoutItem>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

TAutolayoutTreeVersion::TAutolayoutTreeVersion() : FGraph(std::make_unique<TGraph>()), FSpacing(TreeGap()) {}

void* TAutolayoutTreeVersion::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IAutoLayoutEngine>(this, iid)) return p;
    if (void* p = com::FindInterface<IAutoLayoutDirection>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

void TAutolayoutTreeVersion::AddEntity(const QString& id, std::int32_t width, std::int32_t height)
{
    FGraph->AddNode(id, std::max(width, 0), std::max(height, 0));
}

void TAutolayoutTreeVersion::AddRelation(const QString& id1, const QString& id2)
{
    TE* end1 = FGraph->FindNode(id1);
    TE* end2 = FGraph->FindNode(id2);
    if (!end1 || !end2) return;
    FGraph->AddEdge(end1, end2);
}

void TAutolayoutTreeVersion::SetArea(const TAutoLayoutRect& area)
{
    FArea = area;
    if (FArea.Left == 0) FArea.Left = TreeGap();
    if (FArea.Top == 0) FArea.Top = TreeGap();
}

com::Ptr<IInterfaceList> TAutolayoutTreeVersion::GetResults()
{
    auto list = Create<TQuilInterfaceList>();
    for (const auto& node : FGraph->Nodes) {
        auto item = Create<TALTreeObject>(node->Id, ClampToInt32(node->Left), ClampToInt32(node->Top),
                                          ClampToInt32(node->Width), ClampToInt32(node->Height));
        list->Add(static_cast<IAutoLayoutItem*>(item.get()));
    }
    return com::Ptr<IInterfaceList>(list.get());
}

bool TAutolayoutTreeVersion::Execute()
{
    FGraph->SortEdgesByDegree();
    auto forest = SpanningForest();
    SplitComponents(*forest);
    for (const auto& component : forest->Components) {
        ChooseRoot(*component);
        OrderChildren(*component);
        Place(*component);
    }
    PackComponents(*forest);
    CopyBack(*forest);
    FitToArea();
    return true;
}

// Relations enter the forest in degree order; one that would close a cycle (ends already joined, a
// relation of a node to itself, a second relation between two nodes) is kept as a removed edge.
// Joining is tracked with disjoint sets instead of a cycle search after every edge.
std::unique_ptr<TGraph> TAutolayoutTreeVersion::SpanningForest()
{
    auto forest = std::make_unique<TGraph>();
    QHash<const TE*, std::size_t> index;
    for (const auto& node : FGraph->Nodes) {
        TE* copy = forest->AddNode(node->Id, node->Width, node->Height);
        index.insert(copy, index.size());
    }
    std::vector<std::size_t> parent(index.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&parent](std::size_t i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    QSet<IdPair> removed;
    for (const auto& edge : FGraph->Edges) {
        TE* end1 = forest->FindNode(edge->End1->Id);
        TE* end2 = forest->FindNode(edge->End2->Id);
        std::size_t root1 = find(index.value(end1));
        std::size_t root2 = find(index.value(end2));
        if (root1 != root2) {
            parent[root1] = root2;
            forest->AddEdge(end1, end2);
            continue;
        }
        if (removed.contains(PairOf(end1, end2))) continue;
        removed.insert(PairOf(end1, end2));
        forest->AddRemovedEdge(end1, end2);
    }
    return forest;
}

void TAutolayoutTreeVersion::SplitComponents(TGraph& forest)
{
    auto work = forest.CreateCopy();
    QHash<QString, TNAV*> firstRemovedOf;
    for (const auto& removed : forest.RemovedEdges)
        for (const TE* end : {removed->End1, removed->End2})
            if (!firstRemovedOf.contains(end->Id)) firstRemovedOf.insert(end->Id, removed.get());

    QSet<QString> placed;
    for (const auto& start : work->Nodes) {
        if (placed.contains(start->Id)) continue;
        auto component = std::make_unique<TGraph>();
        QSet<IdPair> edgePairs;
        auto ownNode = [&component](const TE* node) {
            if (TE* own = component->FindNode(node->Id)) return own;
            TE* own = component->AddNode(node->Id, node->Width, node->Height);
            own->Left = node->Left;
            own->Top = node->Top;
            return own;
        };
        // Depth-first, meeting each node's edges in its list order; the order in which a node's
        // edges are met becomes the order of its children.
        struct Frame {
            TE* Node;
            std::size_t NextEdge;
        };
        std::vector<Frame> stack{{start.get(), 0}};
        ownNode(start.get());
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.NextEdge >= frame.Node->Edges.size()) {
                stack.pop_back();
                continue;
            }
            TV* edge = frame.Node->Edges[frame.NextEdge++];
            if (edgePairs.contains(PairOf(edge->End1, edge->End2))) continue;
            edgePairs.insert(PairOf(edge->End1, edge->End2));
            TE* other = edge->OtherEnd(frame.Node);
            ownNode(other);
            component->AddEdge(component->FindNode(edge->End1->Id), component->FindNode(edge->End2->Id));
            stack.push_back({other, 0});
        }

        QSet<IdPair> removedPairs;
        for (const auto& node : component->Nodes) {
            placed.insert(node->Id);
            TNAV* removed = firstRemovedOf.value(node->Id, nullptr);
            if (!removed || removedPairs.contains(PairOf(removed->End1, removed->End2))) continue;
            TE* end1 = component->FindNode(removed->End1->Id);
            TE* end2 = component->FindNode(removed->End2->Id);
            if (!end1 || !end2) continue;
            removedPairs.insert(PairOf(removed->End1, removed->End2));
            component->AddRemovedEdge(end1, end2);
        }
        forest.Components.push_back(std::move(component));
    }
}

// Leaves and lone nodes score worst; any other node scores the difference between its two deepest
// branches. The branch depths come from one walk of the tree (heights below each node, then the
// height above it) rather than a search per edge and node.
void TAutolayoutTreeVersion::ChooseRoot(TGraph& component)
{
    if (component.Nodes.empty()) return;
    TreeWalk walk(component.Nodes.front().get());
    QHash<const TE*, std::int64_t> below;
    for (auto it = walk.Order.rbegin(); it != walk.Order.rend(); ++it) {
        std::int64_t height = 0;
        for (TV* edge : (*it)->Edges)
            if (walk.IsChildEdge(*it, edge)) height = std::max(height, below.value(edge->OtherEnd(*it)) + 1);
        below.insert(*it, height);
    }
    // above[n]: the depth of the branch that n's parent edge leads into, measured from the parent.
    QHash<const TE*, std::int64_t> above;
    for (TE* node : walk.Order) {
        std::int64_t best1 = -1, best2 = -1;
        TV* bestEdge = nullptr;
        for (TV* edge : node->Edges) {
            if (!walk.IsChildEdge(node, edge)) continue;
            std::int64_t depth = below.value(edge->OtherEnd(node)) + 1;
            if (depth > best1) {
                best2 = best1;
                best1 = depth;
                bestEdge = edge;
            } else if (depth > best2) {
                best2 = depth;
            }
        }
        std::int64_t fromAbove = walk.ParentOf(node) ? above.value(node) + 1 : 0;
        for (TV* edge : node->Edges) {
            if (!walk.IsChildEdge(node, edge)) continue;
            std::int64_t sibling = edge == bestEdge ? best2 : best1;
            above.insert(edge->OtherEnd(node), std::max({std::int64_t(0), fromAbove, sibling}));
        }
    }
    for (const auto& node : component.Nodes) {
        if (node->Edges.size() <= 1) {
            node->Score = kUnbalanced;
            continue;
        }
        std::int64_t b1 = 0, b2 = 0;
        for (TV* edge : node->Edges) {
            std::int64_t depth = walk.IsChildEdge(node.get(), edge) ? below.value(edge->OtherEnd(node.get()))
                                                                    : above.value(node.get());
            if (depth >= b1) {
                b2 = b1;
                b1 = depth;
            } else if (depth >= b2) {
                b2 = depth;
            }
        }
        node->Score = std::llabs(b1 - b2);
    }
    std::stable_sort(component.Nodes.begin(), component.Nodes.end(),
                     [](const std::unique_ptr<TE>& a, const std::unique_ptr<TE>& b) {
                         if (a->Score != b->Score) return a->Score < b->Score;
                         return a->Edges.size() < b->Edges.size();
                     });
}

// The two branches below the apex that a left-out relation joins become the apex's last two
// children, and inside them the paths toward the relation's ends run along the facing sides.
void TAutolayoutTreeVersion::OrderChildren(TGraph& component)
{
    if (component.Nodes.empty()) return;
    TreeWalk walk(component.Nodes.front().get());
    for (TE* node : walk.Order) {
        TE* parent = walk.ParentOf(node);
        node->Depth = parent ? parent->Depth + 1 : 0;
    }
    std::stable_sort(component.RemovedEdges.begin(), component.RemovedEdges.end(),
                     [](const std::unique_ptr<TNAV>& a, const std::unique_ptr<TNAV>& b) {
                         return std::abs(a->End1->Depth - a->End2->Depth) >
                                std::abs(b->End1->Depth - b->End2->Depth);
                     });
    for (const auto& removed : component.RemovedEdges) {
        // A relation of a node to itself spans no path.
        if (removed->End1 == removed->End2) continue;
        std::vector<TV*> path;
        if (component.PathLength(removed->End1, removed->End2, path, false) <= 0) continue;

        TE* apex =
            path.front()->End1->Depth < path.front()->End2->Depth ? path.front()->End1 : path.front()->End2;
        for (TV* edge : path) {
            if (edge->End1->Depth < apex->Depth)
                apex = edge->End1;
            else if (edge->End2->Depth < apex->Depth)
                apex = edge->End2;
        }
        auto split = std::find_if(path.begin(), path.end(), [apex](const TV* edge) {
            return edge->End1 == apex || edge->End2 == apex;
        });
        if (split == path.end()) continue;
        std::vector<TV*> branchA(path.begin(), split + 1);
        std::vector<TV*> branchB(split + 1, path.end());
        std::reverse(branchB.begin(), branchB.end());
        if (branchA.empty() || branchB.empty()) continue;
        int a = PositionOf(apex->Edges, branchA.back());
        int b = PositionOf(apex->Edges, branchB.back());
        if (a < 0 || b < 0 || a == b) continue;
        std::vector<TV*>& first = a < b ? branchB : branchA;
        std::vector<TV*>& second = a < b ? branchA : branchB;
        MoveToEnd(first);
        MoveToEnd({second.back()});
        MoveToFront(std::vector<TV*>(second.begin(), second.end() - 1));
    }
}

// Each child is centred in its own slot, the slots side by side and centred under (beside) the
// parent; a leaf's slot is its size times the spacing factor, a parent's slot at least its size
// plus two tree gaps.
void TAutolayoutTreeVersion::Place(TGraph& component)
{
    if (component.Nodes.empty()) return;
    if (FDirection != AutoLayoutDirection::TopDown && FDirection != AutoLayoutDirection::LeftRight) return;
    const bool topDown = FDirection == AutoLayoutDirection::TopDown;
    std::int64_t TE::*spreadPos = topDown ? &TE::Left : &TE::Top;
    std::int64_t TE::*spreadSize = topDown ? &TE::Width : &TE::Height;
    std::int64_t TE::*levelPos = topDown ? &TE::Top : &TE::Left;
    std::int64_t TE::*levelSize = topDown ? &TE::Height : &TE::Width;
    const double factor = topDown ? HorizontalFactor() : VerticalFactor();
    const std::int64_t treeGap = TreeGap();
    const std::int64_t gap = FSpacing;

    TreeWalk walk(component.Nodes.front().get());
    auto children = [&walk](TE* node) {
        std::vector<TE*> result;
        for (TV* edge : node->Edges)
            if (walk.IsChildEdge(node, edge)) result.push_back(edge->OtherEnd(node));
        return result;
    };
    QHash<const TE*, std::int64_t> slot;
    for (auto it = walk.Order.rbegin(); it != walk.Order.rend(); ++it) {
        TE* node = *it;
        if (node->Edges.size() == 1) {
            slot.insert(node, RoundHalfEven(factor * static_cast<double>(node->*spreadSize)));
            continue;
        }
        std::int64_t sum = 0;
        for (TE* child : children(node))
            sum += slot.value(child);
        slot.insert(node, std::max(sum, 2 * treeGap + node->*spreadSize));
    }
    for (TE* node : walk.Order) {
        auto nodeChildren = children(node);
        std::int64_t total = 0;
        for (TE* child : nodeChildren)
            total += slot.value(child);
        std::int64_t sum = 0;
        for (TE* child : nodeChildren) {
            std::int64_t width = slot.value(child);
            child->*spreadPos = node->*spreadPos + node->*spreadSize / 2 + sum + width / 2 - total / 2 -
                                child->*spreadSize / 2;
            child->*levelPos = node->*levelPos + node->*levelSize + 2 * gap;
            sum += width;
        }
    }
}

void TAutolayoutTreeVersion::PackComponents(TGraph& forest)
{
    for (const auto& component : forest.Components)
        component->ComputeExtent();
    auto area = [](const TGraph& g) {
        return static_cast<double>(g.Extent.x) * static_cast<double>(g.Extent.y);
    };
    std::stable_sort(forest.Components.begin(), forest.Components.end(),
                     [&area](const std::unique_ptr<TGraph>& a, const std::unique_ptr<TGraph>& b) {
                         bool aTree = a->Nodes.size() >= 2, bTree = b->Nodes.size() >= 2;
                         if (aTree != bTree) return aTree;
                         if (aTree) return area(*a) > area(*b);
                         if (a->Extent.y != b->Extent.y) return a->Extent.y < b->Extent.y;
                         return a->Extent.x > b->Extent.x;
                     });
    double total = 0;
    for (const auto& component : forest.Components)
        total += std::fabs(area(*component));
    const std::int64_t rowLength = RoundHalfEven(std::sqrt(total));
    const std::int64_t treeGap = TreeGap();
    std::int64_t rowX = 0, rowY = 0, rowMax = 0, acc = 0;
    for (const auto& component : forest.Components) {
        rowMax = std::max(rowMax, component->Extent.y);
        component->Translate({rowX + component->Offset.x, rowY + component->Offset.y});
        rowX += treeGap + component->Extent.x;
        acc += component->Extent.x;
        if (acc > rowLength) {
            acc = 0;
            rowY += treeGap + rowMax;
            rowMax = 0;
            rowX = 0;
        }
    }
}

void TAutolayoutTreeVersion::CopyBack(const TGraph& forest)
{
    QHash<QString, const TE*> placed;
    for (const auto& component : forest.Components)
        for (const auto& node : component->Nodes)
            placed.insert(node->Id, node.get());
    // Every entity of an id takes that id's place, so a repeated id never lands apart from it.
    for (const auto& node : FGraph->Nodes) {
        const TE* source = placed.value(node->Id, nullptr);
        if (!source) continue;
        node->Left = source->Left;
        node->Top = source->Top;
    }
}

void TAutolayoutTreeVersion::FitToArea()
{
    TPoint64 min, max;
    FGraph->GetBounds(min, max);
    // An inverted area counts as empty, so the layout is never mirrored.
    const std::int64_t width = std::max<std::int64_t>(std::int64_t(FArea.Right) - FArea.Left, 0);
    const std::int64_t height = std::max<std::int64_t>(std::int64_t(FArea.Bottom) - FArea.Top, 0);
    const TPoint64 origin{FArea.Left, FArea.Top};
    if (max.x - min.x < width && max.y - min.y < height) {
        if (min.x < origin.x || min.y < origin.y) FGraph->Translate({origin.x - min.x, origin.y - min.y});
        return;
    }
    const double ex = width == 0 ? 0 : static_cast<double>(max.x - min.x) / static_cast<double>(width);
    const double ey = height == 0 ? 0 : static_cast<double>(max.y - min.y) / static_cast<double>(height);
    const double s = std::max(ex, ey);
    FGraph->Translate({origin.x - min.x, origin.y - min.y});
    if (s != 0) {
        FGraph->ScaleAbout(origin, 1 / s);
        return;
    }
    // Nothing to scale by: everything starts at the area's corner rather than outside the area.
    for (const auto& node : FGraph->Nodes) {
        node->Left = origin.x;
        node->Top = origin.y;
    }
}
