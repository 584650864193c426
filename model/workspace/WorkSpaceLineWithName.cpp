#include "model/workspace/WorkSpaceLineWithName.h"

#include <algorithm>

QString LineCaption(IWorkSpaceLine* line)
{
    const auto shown = line ? line->GetParentBase() : nullptr;
    if (!shown) return QString();
    if (const auto caption = com::Query<ICaptionSupport>(shown)) return caption->GetCaption();
    return shown->GetName();
}

void* TWorkSpaceLineWithName::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ICaptionSupport, IWorkSpaceLineNamePositionSupport>(this, iid)) return p;
    return TWorkSpaceLine::GetInterface(iid);
}

void TWorkSpaceLineWithName::MoveBy(std::int32_t dx, std::int32_t dy)
{
    TWorkSpaceLine::MoveBy(dx, dy);
    FNamePosition += QPoint(dx, dy);
}

void TWorkSpaceLineWithName::ClearPoints()
{
    TWorkSpaceLine::ClearPoints();
    FNamePosition = QPoint();
}

std::int32_t TWorkSpaceLineWithName::GetMinX()
{
    return std::min(TWorkSpaceLine::GetMinX(), FNamePosition.x());
}

std::int32_t TWorkSpaceLineWithName::GetMinY()
{
    return std::min(TWorkSpaceLine::GetMinY(), FNamePosition.y());
}

QString TWorkSpaceLineWithName::GetCaption()
{
    return LineCaption(this);
}
