#include "graphics/layout/Graph.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A graph with nodes named by the letters of `nodes` and edges "AB CD ..." from End1 to End2.
struct TestGraph {
    TGraph Graph;

    TestGraph(const QString& nodes, const QStringList& edges)
    {
        for (QChar c : nodes)
            Graph.AddNode(QString(c), 10, 10);
        for (const QString& e : edges)
            Graph.AddEdge(Node(e[0]), Node(e[1]));
    }
    TE* Node(QChar id) const { return Graph.FindNode(QString(id)); }
    TV* Edge(const char* ids) const { return Graph.FindEdge(QString(ids[0]), QString(ids[1])); }
};

TEST(Graph, AddEdgeEntersBothEndsOnceAndSelfEdgesOnce)
{
    TestGraph g("AB", {"AB", "AA"});
    EXPECT_EQ(g.Node('A')->Edges.size(), 2u);
    EXPECT_EQ(g.Node('B')->Edges.size(), 1u);
    EXPECT_EQ(g.Edge("AA")->OtherEnd(g.Node('A')), g.Node('A'));
    EXPECT_FALSE(g.Edge("BA")) << "edge search keeps the direction";
}

TEST(Graph, FindNodeAnswersTheFirstOfARepeatedId)
{
    TGraph graph;
    TE* first = graph.AddNode("X", 1, 1);
    graph.AddNode("X", 2, 2);
    EXPECT_EQ(graph.FindNode("X"), first);
    EXPECT_FALSE(graph.FindNode("x")) << "ids are case-sensitive";
}

TEST(Graph, HasCycle)
{
    struct Case {
        const char* name;
        QString nodes;
        QStringList edges;
        bool cycle;
    };
    const Case cases[] = {
        {"empty", "", {}, false},
        {"tree", "ABCD", {"AB", "BC", "BD"}, false},
        {"forest", "ABCD", {"AB", "CD"}, false},
        {"self edge", "AB", {"AB", "BB"}, true},
        {"second edge between two nodes", "AB", {"AB", "BA"}, true},
        {"triangle", "ABC", {"AB", "BC", "CA"}, true},
    };
    for (const Case& c : cases) {
        TestGraph g(c.nodes, c.edges);
        EXPECT_EQ(g.Graph.HasCycle(), c.cycle) << c.name;
    }
}

TEST(Graph, PathLengthFindsTheTreePathInOrder)
{
    TestGraph g("ABCDE", {"AB", "BC", "CD", "BE"});
    std::vector<TV*> visited;
    EXPECT_EQ(g.Graph.PathLength(g.Node('A'), g.Node('D'), visited, false), 3);
    EXPECT_EQ(visited, (std::vector<TV*>{g.Edge("AB"), g.Edge("BC"), g.Edge("CD")}));

    visited.clear();
    EXPECT_EQ(g.Graph.PathLength(g.Node('D'), g.Node('E'), visited, false), 3);
    EXPECT_EQ(visited, (std::vector<TV*>{g.Edge("CD"), g.Edge("BC"), g.Edge("BE")}));

    visited.clear();
    EXPECT_EQ(g.Graph.PathLength(g.Node('C'), g.Node('C'), visited, false), 0);
    EXPECT_TRUE(visited.empty());
    // From a node back to itself in a tree there is no path.
    EXPECT_EQ(g.Graph.PathLength(g.Node('C'), g.Node('C'), visited, true), -1);
    EXPECT_TRUE(visited.empty()) << "failed branches give their edges back";
}

TEST(Graph, PathLengthHonoursVisitedEdges)
{
    TestGraph g("ABC", {"AB", "BC"});
    // The branch depth search: the edge toward the asking node is blocked.
    std::vector<TV*> visited{g.Edge("AB")};
    EXPECT_EQ(g.Graph.PathLength(g.Node('B'), g.Node('A'), visited, true), -1);
    EXPECT_EQ(visited.size(), 1u);
    EXPECT_EQ(g.Graph.PathLength(g.Node('B'), g.Node('C'), visited, true), 1);
    EXPECT_EQ(visited, (std::vector<TV*>{g.Edge("AB"), g.Edge("BC")}));
}

TEST(Graph, PathLengthFindsCyclesThroughSelfEdges)
{
    TestGraph g("A", {"AA"});
    std::vector<TV*> visited;
    EXPECT_EQ(g.Graph.PathLength(g.Node('A'), g.Node('A'), visited, true), 1);
}

TEST(Graph, PathLengthWalksAVeryDeepTreeWithoutRecursion)
{
    TGraph graph;
    constexpr int kCount = 200000;
    TE* previous = graph.AddNode("0", 1, 1);
    TE* first = previous;
    for (int i = 1; i < kCount; ++i) {
        TE* node = graph.AddNode(QString::number(i), 1, 1);
        graph.AddEdge(previous, node);
        previous = node;
    }
    std::vector<TV*> visited;
    EXPECT_EQ(graph.PathLength(first, previous, visited, false), kCount - 1);
    EXPECT_FALSE(graph.HasCycle());
}

TEST(Graph, CopiesSkipRepeatedIdsAndPairs)
{
    TestGraph g("AB", {"AB", "AB", "BA"});
    g.Graph.AddNode("A", 5, 5);
    auto copy = g.Graph.CreateCopy();
    ASSERT_EQ(copy->Nodes.size(), 2u);
    // (A, B) once and (B, A) once: the pair's order counts.
    ASSERT_EQ(copy->Edges.size(), 2u);
    EXPECT_EQ(copy->Edges[0]->End1, copy->FindNode("A"));
    EXPECT_EQ(copy->Edges[1]->End1, copy->FindNode("B"));
    EXPECT_NE(copy->FindNode("A"), g.Node('A'));
    EXPECT_TRUE(copy->FindNode("A")->Edges.size() == 2u);
}

TEST(Graph, RemoveEdgeDetachesBothEnds)
{
    TestGraph g("ABC", {"AB", "BC"});
    g.Graph.RemoveEdge(g.Edge("AB"));
    EXPECT_EQ(g.Graph.Edges.size(), 1u);
    EXPECT_TRUE(g.Node('A')->Edges.empty());
    EXPECT_EQ(g.Node('B')->Edges.size(), 1u);
}

TEST(Graph, RemovedEdgeSearches)
{
    TestGraph g("ABC", {});
    g.Graph.AddRemovedEdge(g.Node('A'), g.Node('B'));
    g.Graph.AddRemovedEdge(g.Node('C'), g.Node('B'));
    EXPECT_TRUE(g.Graph.FindRemovedEdge("A", "B"));
    EXPECT_FALSE(g.Graph.FindRemovedEdge("B", "A"));
    EXPECT_EQ(g.Graph.FindRemovedEdgeOf("B"), g.Graph.RemovedEdges[0].get());
    EXPECT_EQ(g.Graph.FindRemovedEdgeOf("C"), g.Graph.RemovedEdges[1].get());
    EXPECT_FALSE(g.Graph.FindRemovedEdgeOf("D"));
    // Removed edges are no part of the nodes' edge lists.
    EXPECT_TRUE(g.Node('B')->Edges.empty());
}

TEST(Graph, SortEdgesByDegreeAscending)
{
    // A hub H with leaves; the edge between two leaves of low degree comes first.
    TestGraph g("HABCXY", {"HA", "HB", "HC", "XY"});
    g.Graph.SortEdgesByDegree();
    EXPECT_EQ(g.Graph.Edges.front()->End1->Id, "X");
    // Equal keys keep their order.
    EXPECT_EQ(g.Graph.Edges[1]->End2->Id, "A");
    EXPECT_EQ(g.Graph.Edges[3]->End2->Id, "C");
}

TEST(Graph, BoundsExtentTranslateAndScale)
{
    TGraph empty;
    TPoint64 min{1, 1}, max{1, 1};
    empty.GetBounds(min, max);
    EXPECT_EQ(min.x, 0);
    EXPECT_EQ(max.y, 0);

    TGraph graph;
    TE* a = graph.AddNode("A", 10, 20);
    TE* b = graph.AddNode("B", 30, 5);
    a->Left = -5;
    a->Top = 7;
    b->Left = 100;
    b->Top = -3;
    graph.ComputeExtent();
    EXPECT_EQ(graph.Extent.x, 130 - -5);
    EXPECT_EQ(graph.Extent.y, 27 - -3);
    EXPECT_EQ(graph.Offset.x, 5);
    EXPECT_EQ(graph.Offset.y, 3);

    graph.Translate({5, 3});
    EXPECT_EQ(a->Left, 0);
    EXPECT_EQ(b->Top, 0);
    // Halves go to the even neighbour: 2.5 -> 2, 7.5 -> 8; sizes stay.
    a->Left = 5;
    b->Left = 15;
    graph.ScaleAbout({0, 0}, 0.5);
    EXPECT_EQ(a->Left, 2);
    EXPECT_EQ(b->Left, 8);
    EXPECT_EQ(b->Width, 30);
}

} // namespace
