#include "model/workspace/WorkSpaceLine.h"

#include "model/QuilSerializer.h"
#include "model/QuilXMLDeserializer.h"
#include "platform/rtl/Exception.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Break points closer than this (2 mm) to the line through their predecessor are pulled onto it.
constexpr std::int32_t kSnapDistance = 20;

bool IsSideEdge(std::int32_t edge)
{
    return edge == kEdgeLeft || edge == kEdgeRight;
}

bool IsTopOrBottomEdge(std::int32_t edge)
{
    return edge == kEdgeTop || edge == kEdgeBottom;
}

std::int32_t EdgeOfPoint(const com::Ptr<IWorkSpaceShape>& shape, const QPoint& point)
{
    return shape ? shape->GetEdgeOfPoint(point) : kEdgeNone;
}

com::Ptr<IWorkSpaceShape> ShapeOf(IUnknown* object)
{
    if (!object) return nullptr;
    auto shape = com::Query<IWorkSpaceShape>(object);
    if (!shape) throw rtl::EIntfCastError();
    return shape;
}

// Whether the reader stands on an element of that name. A reader that cannot tell is trusted: the
// XML reader stays where it is when a child is missing, so without this check a line whose
// "Points" element is missing would read the line's own property elements as points.
bool IsAtElement(IQuilDeserializer* reader, const QByteArray& name)
{
    const auto xml = com::Query<IQuilDeserializerXML>(reader);
    if (!xml) return true;
    const QString text = xml->GetXML();
    const QString open = QLatin1Char('<') + QString::fromLatin1(name);
    if (!text.startsWith(open)) return false;
    if (text.size() == open.size()) return false;
    const QChar next = text.at(open.size());
    return next == QLatin1Char('>') || next == QLatin1Char('/') || next.isSpace();
}

const QByteArray kPointsSection = QByteArrayLiteral("Points");
const QByteArray kPointSection = QByteArrayLiteral("Point");

} // namespace

TWorkSpaceLine::TWorkSpaceLine(IQuilBase* owner, const QByteArray& scriptClassName)
    : TWorkSpaceObject(owner, scriptClassName), FPoints(std::make_unique<TPointList>())
{
}

TWorkSpaceLine::~TWorkSpaceLine()
{
    FPoints->Clear();
}

void* TWorkSpaceLine::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IWorkSpaceLine, ICopyExtended, IWorkSpaceMinPosition>(this, iid))
        return p;
    return TWorkSpaceObject::GetInterface(iid);
}

// ---- points ------------------------------------------------------------------------------------

void TWorkSpaceLine::ClearPoints()
{
    FPoints->Clear();
}

void TWorkSpaceLine::RemoveInnerPoints()
{
    for (int i = FPoints->Count() - 3; i >= 2; --i)
        FPoints->Delete(i);
}

std::int32_t TWorkSpaceLine::GetMinX()
{
    return PointExtreme(&QPoint::x, true, 0);
}

std::int32_t TWorkSpaceLine::GetMinY()
{
    return PointExtreme(&QPoint::y, true, 0);
}

std::int32_t TWorkSpaceLine::GetLeft()
{
    return PointExtreme(&QPoint::x, true, -1);
}

std::int32_t TWorkSpaceLine::GetRight()
{
    return PointExtreme(&QPoint::x, false, -1);
}

std::int32_t TWorkSpaceLine::GetTop()
{
    return PointExtreme(&QPoint::y, true, -1);
}

std::int32_t TWorkSpaceLine::GetBottom()
{
    return PointExtreme(&QPoint::y, false, -1);
}

std::int32_t TWorkSpaceLine::PointExtreme(int (QPoint::*coordinate)() const, bool smallest,
                                          std::int32_t none) const
{
    if (FPoints->Count() == 0) return none;
    std::int32_t value = (FPoints->GetPoint(0).*coordinate)();
    for (int i = 1; i < FPoints->Count(); ++i) {
        const std::int32_t other = (FPoints->GetPoint(i).*coordinate)();
        value = smallest ? std::min(value, other) : std::max(value, other);
    }
    return value;
}

// ---- end shapes ----------------------------------------------------------------------------------

void TWorkSpaceLine::AssignWorkSpaceShape1(IUnknown* object)
{
    FWorkSpaceShape1 = ShapeOf(object);
}

void TWorkSpaceLine::AssignWorkSpaceShape2(IUnknown* object)
{
    FWorkSpaceShape2 = ShapeOf(object);
}

// ---- geometry ------------------------------------------------------------------------------------

std::int32_t TWorkSpaceLine::EdgeTowardsNeighbour(const QPoint& end, const QPoint& neighbour)
{
    if (neighbour.x() == end.x()) return neighbour.y() < end.y() ? kEdgeTop : kEdgeBottom;
    return neighbour.x() < end.x() ? kEdgeLeft : kEdgeRight;
}

void TWorkSpaceLine::ReanchorEndPoints()
{
    // Re-anchoring reads points 0, 1 and the last two: a line of one point has no neighbour to
    // find its side by, and one without points has nothing to anchor.
    if (FPoints->Count() < 2) return;
    QPoint first = FPoints->GetPoint(0);
    QPoint last = FPoints->GetPoint(FPoints->Count() - 1);
    const QPoint second = FPoints->GetPoint(1);
    const QPoint beforeLast = FPoints->GetPoint(FPoints->Count() - 2);
    const std::int32_t side1 = EdgeTowardsNeighbour(first, second);
    const std::int32_t side2 = EdgeTowardsNeighbour(last, beforeLast);

    if (FPoints->Count() > 2) FPoints->Delete(FPoints->Count() - 2);
    if (FPoints->Count() > 2) FPoints->Delete(1);

    if (FWorkSpaceShape1 && !FWorkSpaceShape1->SnapPointToEdge(side1, first)) FPoints->SetPoint(0, first);
    if (FWorkSpaceShape2 && !FWorkSpaceShape2->SnapPointToEdge(side2, last))
        FPoints->SetPoint(FPoints->Count() - 1, last);
    RebuildRightAngles();
}

void TWorkSpaceLine::RebuildRightAngles()
{
    if (FPoints->Count() < 2) return;
    if (FPoints->Count() == 2) {
        RebuildTwoPointRightAngles();
        return;
    }
    for (int i = 1; i < FPoints->Count() - 1;) {
        const QPoint a = FPoints->GetPoint(i - 1);
        QPoint b = FPoints->GetPoint(i);
        if (std::abs(a.x() - b.x()) < kSnapDistance) {
            b.setX(a.x());
            FPoints->SetPoint(i, b);
            ++i;
        } else if (std::abs(a.y() - b.y()) < kSnapDistance) {
            b.setY(a.y());
            FPoints->SetPoint(i, b);
            ++i;
        } else {
            FPoints->Insert(i, StartsHorizontally(i) ? QPoint(b.x(), a.y()) : QPoint(a.x(), b.y()));
            i += 2;
        }
    }
    const int lastIndex = FPoints->Count() - 1;
    const QPoint last = FPoints->GetPoint(lastIndex);
    const QPoint beforeLast = FPoints->GetPoint(lastIndex - 1);
    const QPoint corner = IsSideEdge(EdgeOfPoint(FWorkSpaceShape2, last)) ? QPoint(beforeLast.x(), last.y())
                                                                          : QPoint(last.x(), beforeLast.y());
    FPoints->Insert(lastIndex, corner);
    RemoveRedundantPoints();
}

void TWorkSpaceLine::RebuildTwoPointRightAngles()
{
    const QPoint p0 = FPoints->GetPoint(0);
    const QPoint p1 = FPoints->GetPoint(1);
    if (p0.x() == p1.x() || p0.y() == p1.y()) return;
    const std::int32_t edge1 = EdgeOfPoint(FWorkSpaceShape1, p0);
    const std::int32_t edge2 = EdgeOfPoint(FWorkSpaceShape2, p1);
    if (edge1 == kEdgeNone || edge2 == kEdgeNone) return;
    if (IsSideEdge(edge1) && IsSideEdge(edge2)) {
        // Integer division truncates towards zero, as the stored lines expect.
        const std::int32_t mid = (p0.x() + p1.x()) / 2;
        FPoints->Insert(1, QPoint(mid, p0.y()));
        FPoints->Insert(2, QPoint(mid, p1.y()));
    } else if (IsSideEdge(edge1) && IsTopOrBottomEdge(edge2)) {
        FPoints->Insert(1, QPoint(p1.x(), p0.y()));
    } else if (IsTopOrBottomEdge(edge1) && IsSideEdge(edge2)) {
        FPoints->Insert(1, QPoint(p0.x(), p1.y()));
    } else {
        const std::int32_t mid = (p0.y() + p1.y()) / 2;
        FPoints->Insert(1, QPoint(p0.x(), mid));
        FPoints->Insert(2, QPoint(p1.x(), mid));
    }
}

bool TWorkSpaceLine::StartsHorizontally(int index)
{
    if (index == 1) return IsSideEdge(EdgeOfPoint(FWorkSpaceShape1, FPoints->GetPoint(0)));
    return FPoints->GetPoint(index - 1).x() == FPoints->GetPoint(index - 2).x();
}

void TWorkSpaceLine::RemoveRedundantPoints()
{
    for (int i = 1; i < FPoints->Count() - 1;) {
        const QPoint a = FPoints->GetPoint(i - 1);
        const QPoint b = FPoints->GetPoint(i);
        const QPoint c = FPoints->GetPoint(i + 1);
        if ((a.x() == b.x() && b.x() == c.x()) || (a.y() == b.y() && b.y() == c.y()))
            FPoints->Delete(i);
        else
            ++i;
    }
}

// ---- copying -------------------------------------------------------------------------------------

void TWorkSpaceLine::AfterCopy(IQuilBase* source, IQuilBase*, ICopyManager*)
{
    if (!FWorkSpaceShape1) return;
    const auto original = com::Query<IWorkSpaceLine>(source);
    if (!original) throw rtl::EIntfCastError();
    // The copy manager copies lines only with both end shapes; an original without a first end
    // shape gives no offset, and the copy keeps the points it has.
    const auto originalShape = original->GetWorkSpaceShape1();
    if (!originalShape) return;
    const std::int32_t dx = FWorkSpaceShape1->GetLeft() - originalShape->GetLeft();
    const std::int32_t dy = FWorkSpaceShape1->GetTop() - originalShape->GetTop();
    std::vector<QPoint> points;
    for (int i = 0; i < original->GetCountPoints(); ++i)
        points.push_back(original->GetPoint(i) + QPoint(dx, dy));
    FPoints->Clear();
    for (const QPoint& point : points)
        FPoints->Add(point);
}

void TWorkSpaceLine::CopyAllProperties(IQuilBase* source)
{
    const auto line = com::Query<IWorkSpaceLine>(source);
    if (!line) throw rtl::EIntfCastError();
    std::vector<QPoint> points;
    for (int i = 0; i < line->GetCountPoints(); ++i)
        points.push_back(line->GetPoint(i));
    FPoints->Clear();
    for (const QPoint& point : points)
        FPoints->Add(point);
    FWorkSpaceShape1 = line->GetWorkSpaceShape1();
    FWorkSpaceShape2 = line->GetWorkSpaceShape2();
    TWorkSpaceObject::CopyAllProperties(source);
}

// ---- overrides -----------------------------------------------------------------------------------

QString TWorkSpaceLine::GetName()
{
    return FParentBase ? FParentBase->GetName() : QString();
}

void TWorkSpaceLine::InitNewObject()
{
    TWorkSpaceObject::InitNewObject();
    // A line made outside a workspace (a temporary or a transfer copy) has no defaults to take.
    if (GetWorkSpace()) TakeWorkSpaceFormat();
    FZOrder = -10;
}

void TWorkSpaceLine::Remove(IQuilBase* sender)
{
    const com::Ptr<IQuilBase> keep(Self());
    if (CanRecordHistory()) {
        const auto root = com::Query<_IQuilBaseInternal>(GetRoot());
        if (const auto manager = root ? root->GetHistoryManager() : nullptr) {
            manager->BeginStep(FBaseId, QString());
            try {
                BeforeChange(3);
            } catch (...) {
                manager->EndStep();
                throw;
            }
            manager->EndStep();
        }
    }
    // Taken out first, so a shape that tells its lines it goes finds this one already detached.
    const auto shape1 = std::move(FWorkSpaceShape1);
    const auto shape2 = std::move(FWorkSpaceShape2);
    FWorkSpaceShape1 = nullptr;
    FWorkSpaceShape2 = nullptr;
    if (shape1) shape1->UnlinkObject(Self());
    if (shape2) shape2->UnlinkObject(Self());
    TWorkSpaceObject::Remove(sender);
}

void TWorkSpaceLine::UnlinkObject(IQuilBase* object)
{
    // Once removal has started the line is already going; the end is only forgotten.
    if (FDeleteState != 0) {
        if (object && FWorkSpaceShape1 && com::Identity(object) == com::Identity(FWorkSpaceShape1.get()))
            FWorkSpaceShape1 = nullptr;
        if (object && FWorkSpaceShape2 && com::Identity(object) == com::Identity(FWorkSpaceShape2.get()))
            FWorkSpaceShape2 = nullptr;
        return;
    }
    Remove(object);
}

// ---- workspace format ----------------------------------------------------------------------------

void TWorkSpaceLine::TakeWorkSpaceFormat()
{
    FLockPointsInRightAngledMode = CheckedWorkSpace()->GetLockPointsInRightAngledMode();
    TWorkSpaceObject::TakeWorkSpaceFormat();
}

void TWorkSpaceLine::BeforeWorkSpaceFormatChange(IWorkSpace* newWorkSpace, bool force)
{
    if (!FFormatLocked &&
        FLockPointsInRightAngledMode == CheckedWorkSpace()->GetLockPointsInRightAngledMode())
        force = true;
    TWorkSpaceObject::BeforeWorkSpaceFormatChange(newWorkSpace, force);
}

void TWorkSpaceLine::ApplyWorkSpaceFormatChange(IWorkSpace* newWorkSpace)
{
    if (!FFormatLocked && newWorkSpace &&
        FLockPointsInRightAngledMode == CheckedWorkSpace()->GetLockPointsInRightAngledMode())
        FLockPointsInRightAngledMode = newWorkSpace->GetLockPointsInRightAngledMode();
    TWorkSpaceObject::ApplyWorkSpaceFormatChange(newWorkSpace);
}

// ---- storing the points --------------------------------------------------------------------------

void TWorkSpaceLine::SaveExtraData(IUnknown* writer)
{
    TWorkSpaceObject::SaveExtraData(writer);
    const auto serializer = com::Query<IQuilSerializer>(writer);
    if (!serializer) throw rtl::EIntfCastError();
    serializer->BeginElement(QString::fromLatin1(kPointsSection));
    for (int i = 0; i < FPoints->Count(); ++i) {
        const QPoint point = FPoints->GetPoint(i);
        serializer->BeginElement(QString::fromLatin1(kPointSection));
        serializer->WriteInteger(QStringLiteral("x"), point.x());
        serializer->WriteInteger(QStringLiteral("y"), point.y());
        serializer->EndElement();
    }
    serializer->EndElement();
}

void TWorkSpaceLine::LoadExtraData(IUnknown* reader)
{
    TWorkSpaceObject::LoadExtraData(reader);
    const auto deserializer = com::Query<IQuilDeserializer>(reader);
    if (!deserializer) throw rtl::EIntfCastError();
    deserializer->MoveToChild(kPointsSection);
    if (!IsAtElement(deserializer.get(), kPointsSection)) return;
    const int count = deserializer->GetChildCount();
    for (int i = 0; i < count; ++i) {
        deserializer->MoveToChildIndex(i);
        if (IsAtElement(deserializer.get(), kPointSection)) {
            const std::int32_t x = deserializer->ReadInteger("x");
            const std::int32_t y = deserializer->ReadInteger("y");
            FPoints->Add(QPoint(x, y));
        }
        deserializer->MoveToParent();
    }
    deserializer->MoveToParent();
}
