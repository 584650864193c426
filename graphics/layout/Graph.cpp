#include "graphics/layout/Graph.h"

#include "graphics/layout/AutoLayoutSpacing.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <numeric>
#include <utility>

namespace {

using IdPair = std::pair<QString, QString>;

// Union-find over the nodes of one graph, by index.
class DisjointSets {
public:
    explicit DisjointSets(std::size_t count) : FParent(count)
    {
        std::iota(FParent.begin(), FParent.end(), 0);
    }

    std::size_t Find(std::size_t i)
    {
        while (FParent[i] != i) {
            FParent[i] = FParent[FParent[i]];
            i = FParent[i];
        }
        return i;
    }
    // False when a and b were joined already.
    bool Join(std::size_t a, std::size_t b)
    {
        a = Find(a);
        b = Find(b);
        if (a == b) return false;
        FParent[a] = b;
        return true;
    }

private:
    std::vector<std::size_t> FParent;
};

} // namespace

std::unique_ptr<TE> TE::Copy() const
{
    auto copy = std::make_unique<TE>();
    copy->Id = Id;
    copy->Left = Left;
    copy->Top = Top;
    copy->Width = Width;
    copy->Height = Height;
    return copy;
}

TE* TGraph::AddNode(const QString& id, std::int64_t width, std::int64_t height)
{
    auto node = std::make_unique<TE>();
    node->Id = id;
    node->Width = width;
    node->Height = height;
    Nodes.push_back(std::move(node));
    FFirstNodeOfId.insert(id, FFirstNodeOfId.value(id, Nodes.back().get()));
    return Nodes.back().get();
}

TV* TGraph::AddEdge(TE* end1, TE* end2)
{
    auto edge = std::make_unique<TV>();
    edge->End1 = end1;
    edge->End2 = end2;
    for (TE* end : {end1, end2})
        if (std::find(end->Edges.begin(), end->Edges.end(), edge.get()) == end->Edges.end())
            end->Edges.push_back(edge.get());
    Edges.push_back(std::move(edge));
    return Edges.back().get();
}

TNAV* TGraph::AddRemovedEdge(TE* end1, TE* end2)
{
    auto removed = std::make_unique<TNAV>();
    removed->End1 = end1;
    removed->End2 = end2;
    RemovedEdges.push_back(std::move(removed));
    return RemovedEdges.back().get();
}

TE* TGraph::FindNode(const QString& id) const
{
    return FFirstNodeOfId.value(id, nullptr);
}

TV* TGraph::FindEdge(const QString& id1, const QString& id2) const
{
    for (const auto& edge : Edges)
        if (edge->End1->Id == id1 && edge->End2->Id == id2) return edge.get();
    return nullptr;
}

TNAV* TGraph::FindRemovedEdge(const QString& id1, const QString& id2) const
{
    for (const auto& removed : RemovedEdges)
        if (removed->End1->Id == id1 && removed->End2->Id == id2) return removed.get();
    return nullptr;
}

TNAV* TGraph::FindRemovedEdgeOf(const QString& id) const
{
    for (const auto& removed : RemovedEdges)
        if (removed->End1->Id == id || removed->End2->Id == id) return removed.get();
    return nullptr;
}

void TGraph::AddNodeCopies(const std::vector<std::unique_ptr<TE>>& nodes)
{
    for (const auto& node : nodes) {
        if (FindNode(node->Id)) continue;
        auto copy = node->Copy();
        Nodes.push_back(std::move(copy));
        FFirstNodeOfId.insert(Nodes.back()->Id, Nodes.back().get());
    }
}

void TGraph::AddEdgeCopies(const std::vector<std::unique_ptr<TV>>& edges)
{
    QSet<IdPair> present;
    for (const auto& edge : Edges)
        present.insert({edge->End1->Id, edge->End2->Id});
    auto ownNode = [this](TE* source) {
        if (TE* node = FindNode(source->Id)) return node;
        FDetachedNodes.push_back(source->Copy());
        return FDetachedNodes.back().get();
    };
    for (const auto& edge : edges) {
        IdPair key{edge->End1->Id, edge->End2->Id};
        if (present.contains(key)) continue;
        present.insert(key);
        AddEdge(ownNode(edge->End1), ownNode(edge->End2));
    }
}

std::unique_ptr<TGraph> TGraph::CreateCopy() const
{
    auto copy = std::make_unique<TGraph>();
    copy->AddNodeCopies(Nodes);
    copy->AddEdgeCopies(Edges);
    return copy;
}

void TGraph::RemoveEdge(TV* edge)
{
    for (TE* end : {edge->End1, edge->End2})
        std::erase(end->Edges, edge);
    std::erase_if(Edges, [edge](const std::unique_ptr<TV>& e) { return e.get() == edge; });
}

int TGraph::PathLength(TE* from, TE* to, std::vector<TV*>& visited, bool first) const
{
    QSet<TV*> used(visited.begin(), visited.end());
    struct Frame {
        TE* Node;
        std::size_t NextEdge;
    };
    // One frame per node on the current path; the path's edges are the tail of visited.
    std::vector<Frame> stack{{from, 0}};
    if (from == to && !first) return 0;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        TV* next = nullptr;
        while (frame.NextEdge < frame.Node->Edges.size()) {
            TV* edge = frame.Node->Edges[frame.NextEdge++];
            if (!used.contains(edge)) {
                next = edge;
                break;
            }
        }
        if (!next) {
            // A failed branch: give back the edge that led here.
            stack.pop_back();
            if (!stack.empty()) {
                used.remove(visited.back());
                visited.pop_back();
            }
            continue;
        }
        visited.push_back(next);
        used.insert(next);
        TE* other = next->OtherEnd(frame.Node);
        if (other == to) return static_cast<int>(stack.size());
        stack.push_back({other, 0});
    }
    return -1;
}

bool TGraph::HasCycle() const
{
    QHash<const TE*, std::size_t> index;
    for (std::size_t i = 0; i < Nodes.size(); ++i)
        index.insert(Nodes[i].get(), i);
    DisjointSets sets(Nodes.size() + FDetachedNodes.size());
    auto indexOf = [&](const TE* node) {
        if (!index.contains(node)) index.insert(node, index.size());
        return index.value(node);
    };
    for (const auto& edge : Edges)
        if (!sets.Join(indexOf(edge->End1), indexOf(edge->End2))) return true;
    return false;
}

void TGraph::Translate(TPoint64 by)
{
    for (const auto& node : Nodes) {
        node->Left += by.x;
        node->Top += by.y;
    }
}

void TGraph::ScaleAbout(TPoint64 origin, double factor)
{
    for (const auto& node : Nodes) {
        node->Left = origin.x + RoundHalfEven(factor * static_cast<double>(node->Left - origin.x));
        node->Top = origin.y + RoundHalfEven(factor * static_cast<double>(node->Top - origin.y));
    }
}

void TGraph::GetBounds(TPoint64& min, TPoint64& max) const
{
    min = max = {};
    if (Nodes.empty()) return;
    min = {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()};
    max = {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min()};
    for (const auto& node : Nodes) {
        min.x = std::min({min.x, node->Left, node->Left + node->Width});
        max.x = std::max({max.x, node->Left, node->Left + node->Width});
        min.y = std::min({min.y, node->Top, node->Top + node->Height});
        max.y = std::max({max.y, node->Top, node->Top + node->Height});
    }
}

void TGraph::ComputeExtent()
{
    TPoint64 min, max;
    GetBounds(min, max);
    Extent = {max.x - min.x, max.y - min.y};
    Offset = {-min.x, -min.y};
}

void TGraph::SortEdgesByDegree()
{
    auto key = [](const TV* edge) { return edge->End1->Edges.size() + edge->End2->Edges.size(); };
    auto byKey = [&key](const TV* a, const TV* b) { return key(a) < key(b); };
    std::stable_sort(Edges.begin(), Edges.end(),
                     [&byKey](const std::unique_ptr<TV>& a, const std::unique_ptr<TV>& b) {
                         return byKey(a.get(), b.get());
                     });
    for (const auto& node : Nodes)
        std::stable_sort(node->Edges.begin(), node->Edges.end(), byKey);
}
