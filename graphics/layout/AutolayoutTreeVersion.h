#pragma once
// The tree layout: the relation graph becomes a spanning forest, each connected part gets a balanced
// root, children are ordered so that the relations left out of the tree span little, each tree is
// placed level by level (top to bottom or left to right), the trees are packed in rows and the
// result is fitted into the target area.

#include "core/QuilInterfacedObject.h"
#include "graphics/layout/Graph.h"
#include "model/workspace/AutoLayoutIntf.h"

#include <memory>

// One placed node.
class TALTreeObject : public TQuilInterfacedObject, public virtual IAutoLayoutItem {
public:
    TALTreeObject(const QString& id, std::int32_t left, std::int32_t top, std::int32_t width,
                  std::int32_t height);

    void GetId(QString& id) override { id = FId; }
    std::int32_t GetLeft() override { return FLeft; }
    std::int32_t GetTop() override { return FTop; }
    std::int32_t GetWidth() override { return FWidth; }
    std::int32_t GetHeight() override { return FHeight; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    QString FId;
    std::int32_t FLeft;
    std::int32_t FTop;
    std::int32_t FWidth;
    std::int32_t FHeight;
};

class TAutolayoutTreeVersion : public TQuilInterfacedObject,
                               public virtual IAutoLayoutEngine,
                               public virtual IAutoLayoutDirection {
public:
    TAutolayoutTreeVersion();

    // A negative size counts as 0.
    void AddEntity(const QString& id, std::int32_t width, std::int32_t height) override;
    // Between the first entities of the two ids; ignored when either id names no entity.
    void AddRelation(const QString& id1, const QString& id2) override;
    void Clear() override {}
    bool Execute() override;
    // A Left or Top of 0 becomes the tree gap.
    void SetArea(const TAutoLayoutRect& area) override;
    com::Ptr<IInterfaceList> GetResults() override;
    void SetSpacing(std::int32_t value) override { FSpacing = value; }

    std::int32_t GetDirection() override { return FDirection; }
    void SetDirection(std::int32_t value) override { FDirection = value; }

    TAutoLayoutRect GetArea() const { return FArea; }
    std::int32_t GetSpacing() const { return FSpacing; }
    const TGraph& GetGraph() const { return *FGraph; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    std::unique_ptr<TGraph> SpanningForest();
    void SplitComponents(TGraph& forest);
    void ChooseRoot(TGraph& component);
    void OrderChildren(TGraph& component);
    void Place(TGraph& component);
    void PackComponents(TGraph& forest);
    void CopyBack(const TGraph& forest);
    void FitToArea();

    std::unique_ptr<TGraph> FGraph;
    TAutoLayoutRect FArea;
    std::int32_t FSpacing;
    std::int32_t FDirection = AutoLayoutDirection::TopDown;
};
