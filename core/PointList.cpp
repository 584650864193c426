#include "core/PointList.h"

#include "core/ListIndex.h"

int TPointList::Add(const QPoint& point)
{
    FItems.push_back(point);
    return Count() - 1;
}

void TPointList::Insert(int index, const QPoint& point)
{
    if (index < 0 || index > Count()) throw rtl::EListError::IndexOutOfBounds(index);
    FItems.insert(FItems.begin() + index, point);
}

QPoint TPointList::GetPoint(int index) const
{
    CheckListIndex(index, Count());
    return FItems[index];
}

void TPointList::SetPoint(int index, const QPoint& point)
{
    CheckListIndex(index, Count());
    FItems[index] = point;
}

void TPointList::Delete(int index)
{
    CheckListIndex(index, Count());
    FItems.erase(FItems.begin() + index);
}
