#pragma once
// The graph structures of the tree layout: nodes (TE), edges (TV), relations left out of a spanning
// tree because they closed a cycle (TNAV) and the graph (TGraph) with its connected components.
// Ids compare as case-sensitive text. Coordinates are 64-bit so that sums of the 32-bit sizes of a
// large diagram cannot overflow; the engine narrows its results.

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct TV;

struct TPoint64 {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

struct TE {
    QString Id;
    std::int64_t Left = 0;
    std::int64_t Top = 0;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    // Not owned; the graph's Edges own them.
    std::vector<TV*> Edges;
    // The balance that chooses a component's root (lower is more balanced).
    std::int64_t Score = 0;
    // Distance in edges from the component's root.
    int Depth = 0;

    // Id, position and size; no edges.
    std::unique_ptr<TE> Copy() const;
};

struct TV {
    TE* End1 = nullptr;
    TE* End2 = nullptr;
    // The end that is not node (node itself for an edge from a node to itself).
    TE* OtherEnd(const TE* node) const { return End1 == node ? End2 : End1; }
};

// A relation left out of the spanning tree; it is in no node's edge list.
struct TNAV {
    TE* End1 = nullptr;
    TE* End2 = nullptr;
};

class TGraph {
public:
    std::vector<std::unique_ptr<TE>> Nodes;
    std::vector<std::unique_ptr<TV>> Edges;
    std::vector<std::unique_ptr<TGraph>> Components;
    std::vector<std::unique_ptr<TNAV>> RemovedEdges;
    // Minus the smallest Left and Top of the nodes, and the size of their bounding box (ComputeExtent).
    TPoint64 Offset;
    TPoint64 Extent;

    TE* AddNode(const QString& id, std::int64_t width, std::int64_t height);
    // Appends an edge; it enters the edge lists of both ends (once when both ends are one node).
    TV* AddEdge(TE* end1, TE* end2);
    TNAV* AddRemovedEdge(TE* end1, TE* end2);

    // The first node with the id; nil when none.
    TE* FindNode(const QString& id) const;
    // The first edge from id1 to id2 (order matters); nil when none.
    TV* FindEdge(const QString& id1, const QString& id2) const;
    TNAV* FindRemovedEdge(const QString& id1, const QString& id2) const;
    // The first removed edge with either end's id equal to id.
    TNAV* FindRemovedEdgeOf(const QString& id) const;

    // Copies of the nodes whose ids are not here yet.
    void AddNodeCopies(const std::vector<std::unique_ptr<TE>>& nodes);
    // New edges between this graph's nodes of the same ids, for the (End1 id, End2 id) pairs not here
    // yet; a missing end is a copy kept outside Nodes.
    void AddEdgeCopies(const std::vector<std::unique_ptr<TV>>& edges);
    std::unique_ptr<TGraph> CreateCopy() const;
    // Takes the edge out of both ends' edge lists and out of Edges, and frees it.
    void RemoveEdge(TV* edge);

    // Depth-first search for a path over edges not in visited, taking each node's edges in list
    // order. Answers the length of the first path found (the distance, in a tree) or -1; on success
    // visited ends with the path's edges from `from` to `to`. With first set, from = to only counts
    // when a path leaves and comes back (a cycle). Iterative, so deep trees cannot exhaust the stack;
    // on a graph with many cycles the search is exponential, so it is meant for trees.
    int PathLength(TE* from, TE* to, std::vector<TV*>& visited, bool first) const;
    // Whether any edge closes a cycle (an edge from a node to itself and a second edge between the
    // same two nodes do).
    bool HasCycle() const;

    void Translate(TPoint64 by);
    // Positions move toward or away from origin by the factor, rounded halves to even; sizes stay.
    void ScaleAbout(TPoint64 origin, double factor);
    // Smallest Left/Top and largest Left + Width/Top + Height; (0,0) and (0,0) without nodes.
    void GetBounds(TPoint64& min, TPoint64& max) const;
    void ComputeExtent();
    // Edges, and each node's edge list, ascending by the summed edge counts of the two ends (stable).
    void SortEdgesByDegree();

private:
    QHash<QString, TE*> FFirstNodeOfId;
    // Ends that AddEdgeCopies had to make up; kept so that they are freed with the graph.
    std::vector<std::unique_ptr<TE>> FDetachedNodes;
};
