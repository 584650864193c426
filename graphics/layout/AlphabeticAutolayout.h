#pragma once
// The alphabetic layout: shapes grouped by the object type of what they show, each group sorted by
// its text in natural order, the groups in rows of one common column count chosen so that the grid
// comes out near square, then shrunk into the area when it runs past it.

#include "core/QuilInterfacedObject.h"
#include "model/workspace/AutoLayoutIntf.h"

#include <memory>
#include <vector>

struct TAAShape {
    std::int64_t Left = 0;
    std::int64_t Top = 0;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    GUID Id;
    QString Text;
    std::int32_t ObjectType = 0;
};

class TAlphabeticAutolayout : public TQuilInterfacedObject, public virtual IAlphabeticAutoLayout {
public:
    // The gap between neighbouring shapes, both ways.
    static constexpr std::int64_t Gap = 50;

    void SetArea(const TAutoLayoutRect& area) override { FArea = area; }
    TAutoLayoutRect GetArea() override { return FArea; }
    // A negative size counts as 0.
    void AddShape(const GUID& id, const QString& text, std::int32_t objectType, std::int32_t width,
                  std::int32_t height) override;
    void Arrange() override;
    int Count() override;
    std::optional<TAlphabeticAutoLayoutPlacement> Item(int index) override;

    // The first non-empty group of the type; nil when none.
    std::vector<std::unique_ptr<TAAShape>>* FindGroup(std::int32_t objectType);
    // Rows needed when every group starts a new row of `columns` shapes (columns >= 1).
    std::int64_t RowsFor(std::int64_t columns) const;
    // The column count whose row count comes nearest to it; 0 without shapes.
    std::int64_t BestColumns();
    void FitToArea();

protected:
    void* GetInterface(const IID& iid) override;

private:
    const TAAShape* ShapeAt(int index);

    std::vector<std::vector<std::unique_ptr<TAAShape>>> FGroups;
    TAutoLayoutRect FArea;
};
