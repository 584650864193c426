#pragma once
// The lines tree: after a layout has moved the shapes, the lines among them get right-angled routes
// that follow the level structure. Shapes are grouped into levels (horizontal bands top-down,
// vertical bands left-right); a line to a shape on the next level leaves from the side facing it and
// enters the other shape at evenly spaced ports on its facing side; other lines get a default route;
// lines from a shape to itself become loops around its bottom-right corner; finally collinear
// overlapping segments of different lines are pushed apart.
//
// The routing runs on a snapshot of the shapes and lines (TLinesTreeScene), so it is a pure
// computation; Run takes the snapshot from the workspace and writes the changed points back.

#include "core/QuilInterfacedObject.h"
#include "graphics/layout/Graph.h"
#include "model/workspace/AutoLayoutIntf.h"

#include <vector>

struct TLinesTreeShape {
    GUID Id;
    std::int64_t Left = 0;
    std::int64_t Top = 0;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    // Indices into the scene's lines of the lines attached to the shape, in attachment order
    // (only needed for the shapes being arranged).
    std::vector<int> Lines;

    std::int64_t Right() const { return Left + Width; }
    std::int64_t Bottom() const { return Top + Height; }
};

struct TLinesTreeLine {
    GUID Id;
    // Indices into the scene's shapes; -1 when the end is not attached.
    int Shape1 = -1;
    int Shape2 = -1;
    std::vector<TPoint64> Points;
};

struct TLinesTreeScene {
    std::vector<TLinesTreeShape> Shapes;
    std::vector<TLinesTreeLine> Lines;
    // The shapes to arrange, in the order given.
    std::vector<int> Arranged;
    // The lines of the workspace, in its line order, with an end among the arranged shapes.
    std::vector<int> WorkSpaceLines;
};

class TAutolayoutLinesTree : public TQuilInterfacedObject, public virtual IAutoLayoutLinesTree {
public:
    void Run(IQuilList* shapes) override;
    // The whole routing on a snapshot.
    void RunScene(TLinesTreeScene& scene);

protected:
    void* GetInterface(const IID& iid) override;
    // Left-right levels are the top-down ones with the axes swapped.
    virtual bool IsLeftRight() const = 0;
};

class TAutolayoutLinesTreeTopDown : public TAutolayoutLinesTree {
protected:
    bool IsLeftRight() const override { return false; }
};

class TAutolayoutLinesTreeLeftRight : public TAutolayoutLinesTree {
protected:
    bool IsLeftRight() const override { return true; }
};
