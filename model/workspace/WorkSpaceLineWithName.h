#pragma once
// A diagram line with a movable name label (a relationship's name, an inheritance's), the common
// base of the named lines of the model kinds. The label's position is kept in 0.1 mm in the
// coordinates of the line's points: it moves with the line, returns to (0, 0) when the points are
// cleared and counts for the line's left and top extent. The caption is the shown object's.

#include "model/ModelBaseServices.h"
#include "model/workspace/WorkSpaceIntf.h"
#include "model/workspace/WorkSpaceLine.h"

#include <QPoint>
#include <QString>

#include <cstdint>

class TWorkSpaceLineWithName : public TWorkSpaceLine,
                               public virtual ICaptionSupport,
                               public virtual IWorkSpaceLineNamePositionSupport {
public:
    using TWorkSpaceLine::TWorkSpaceLine;
    std::int64_t GetInstanceSize() override { return sizeof(TWorkSpaceLineWithName); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // The label moves with the line.
    void MoveBy(std::int32_t dx, std::int32_t dy) override;
    // The points go and the label returns to (0, 0).
    void ClearPoints() override;
    // The smaller of the points' smallest coordinate (0 without points) and the label's.
    std::int32_t GetMinX() override;
    std::int32_t GetMinY() override;

    QString GetCaption() override;
    void SetCaption(const QString&) override {}

    QPoint GetNamePosition() override { return FNamePosition; }
    void SetNamePosition(const QPoint& position) override { FNamePosition = position; }
    std::int32_t GetNamePositionX() override { return FNamePosition.x(); }
    void SetNamePositionX(std::int32_t value) override { FNamePosition.setX(value); }
    std::int32_t GetNamePositionY() override { return FNamePosition.y(); }
    void SetNamePositionY(std::int32_t value) override { FNamePosition.setY(value); }
    // The label position in screen pixels.
    std::int32_t GetNamePositionXPx() { return LoMetricToPixelsX(FNamePosition.x()); }
    std::int32_t GetNamePositionYPx() { return LoMetricToPixelsY(FNamePosition.y()); }

protected:
    void* GetInterface(const IID& iid) override;

private:
    QPoint FNamePosition;
};

// The caption of a line: the shown object's caption when it has one, else its name; empty when the
// line shows nothing.
QString LineCaption(IWorkSpaceLine* line);
