#include "model/workspace/WorkSpaceShape.h"

#include "model/ModelBaseServices.h"
#include "model/QuilListOfLists.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "platform/com/Guid.h"
#include "platform/rtl/Exception.h"

#include <cstdint>

namespace {

// Sums in 64 bits: geometry is not validated, so Left + Width may leave the 32-bit range.
std::int64_t Sum(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int64_t>(a) + b;
}

std::uint8_t DeleteStateOf(IUnknown* object)
{
    const auto internal = com::Query<_IQuilBaseInternal>(object);
    return internal ? internal->GetDeleteState() : 0;
}

void OffsetLinePoint(IWorkSpaceLine* line, int index, std::int32_t dx, std::int32_t dy)
{
    QPoint point = line->GetPoint(index);
    point += QPoint(dx, dy);
    line->SetPoint(index, point);
}

} // namespace

TWorkSpaceShapeServices& WorkSpaceShapeServices()
{
    static TWorkSpaceShapeServices services;
    return services;
}

TWorkSpaceShape::TWorkSpaceShape(IQuilBase* owner, const QByteArray& scriptClassName)
    : TWorkSpaceObject(owner, scriptClassName)
{
    const auto lines = Create<TQuilNamedObjectList>();
    lines->SetName(QStringLiteral("LinesList"));
    FLineList = com::Ptr<IQuilList>(lines.get());
    FNotOwnedLists->Add(FLineList.get());
}

void* TWorkSpaceShape::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IWorkSpaceShape, ICopyExtended, IWorkSpaceMinPosition>(this, iid))
        return p;
    return TWorkSpaceObject::GetInterface(iid);
}

// ---- geometry -----------------------------------------------------------------------------------------

bool TWorkSpaceShape::ContainsPoint(std::int32_t x, std::int32_t y)
{
    return FLeft < x && x < Sum(FLeft, FWidth) && FTop < y && y < Sum(FTop, FHeight);
}

bool TWorkSpaceShape::IsInsideShape(IWorkSpaceShape* other)
{
    if (!other) throw rtl::EIntfCastError();
    const std::int32_t right = GetRight();
    const std::int32_t bottom = GetBottom();
    return other->ContainsPoint(FLeft, FTop) && other->ContainsPoint(FLeft, bottom) &&
           other->ContainsPoint(right, bottom) && other->ContainsPoint(right, FTop);
}

std::int32_t TWorkSpaceShape::GetEdgeOfPoint(const QPoint& point)
{
    // Only the one coordinate counts, so a corner belongs to the left or right edge.
    if (point.x() == FLeft) return kEdgeLeft;
    if (point.x() == Sum(FLeft, FWidth)) return kEdgeRight;
    if (point.y() == FTop) return kEdgeTop;
    if (point.y() == Sum(FTop, FHeight)) return kEdgeBottom;
    return kEdgeNone;
}

bool TWorkSpaceShape::SnapPointToEdge(std::int32_t edge, QPoint& point)
{
    // The point is not clamped to the edge's extent: only the coordinate the edge fixes moves.
    switch (edge) {
    case kEdgeLeft:
        if (point.x() == FLeft) return true;
        point.setX(FLeft);
        return false;
    case kEdgeTop:
        if (point.y() == FTop) return true;
        point.setY(FTop);
        return false;
    case kEdgeRight:
        if (point.x() == GetRight()) return true;
        point.setX(GetRight());
        return false;
    case kEdgeBottom:
        if (point.y() == GetBottom()) return true;
        point.setY(GetBottom());
        return false;
    default:
        return true;
    }
}

std::int32_t TWorkSpaceShape::GetRight()
{
    return static_cast<std::int32_t>(Sum(FLeft, FWidth));
}

std::int32_t TWorkSpaceShape::GetBottom()
{
    return static_cast<std::int32_t>(Sum(FTop, FHeight));
}

void TWorkSpaceShape::AssignNestedZOrder()
{
    if (FZOrderAssigned) return;
    FZOrderAssigned = true;
    const auto workSpace = GetWorkSpace();
    if (!workSpace) return;
    IUnknown* self = com::Identity(static_cast<IWorkSpaceShape*>(this));
    // The last containing shape in list order wins.
    for (int i = 0; i < workSpace->GetShapeCount(); ++i) {
        const auto shape = workSpace->GetShape(i);
        if (!shape || com::Identity(shape.get()) == self) continue;
        if (IsInsideShape(shape.get())) FZOrder = shape->GetZOrder() + 1;
    }
}

// ---- names --------------------------------------------------------------------------------------------

QString TWorkSpaceShape::GetShapeText()
{
    const auto workSpace = GetWorkSpace();
    if (!workSpace) return QString();
    const auto index = com::Query<IQuilDoubleHashList>(workSpace->GetShapes());
    if (!index) return QString();
    const auto shapes = index->GetAllByParentId(FParentBaseId);
    if (!shapes) return QString();
    for (int i = shapes->GetCount() - 1; i >= 0; --i)
        if (DeleteStateOf(shapes->Get(i).get()) != 0) shapes->Delete(i);
    if (shapes->GetCount() <= 1) return QString();
    IUnknown* self = com::Identity(static_cast<IWorkSpaceShape*>(this));
    for (int i = 0; i < shapes->GetCount(); ++i)
        if (com::Identity(shapes->Get(i).get()) == self) return QString::number(i + 1);
    return QString();
}

QString TWorkSpaceShape::FormatNameWithText(const QString& text)
{
    if (!FParentBase) return QString();
    const QString name = FParentBase->GetName();
    return text.isEmpty() ? name : QStringLiteral("%1 : %2").arg(name, text);
}

QString TWorkSpaceShape::GetFormattedName()
{
    if (!FParentBase) return QString();
    const QString name = FParentBase->GetFormattedName();
    const QString text = GetShapeText();
    return text.isEmpty() ? name : QStringLiteral("%1 : %2").arg(name, text);
}

// ---- life cycle ---------------------------------------------------------------------------------------

void TWorkSpaceShape::Assign(IQuilBase* source)
{
    const auto shape = com::Query<IWorkSpaceShape>(source);
    if (!shape) throw rtl::EIntfCastError();
    TWorkSpaceObject::Assign(source);
    FLeft = shape->GetShapeLeft();
    FTop = shape->GetShapeTop();
    FZ = shape->GetZ();
    FWidth = shape->GetWidth();
    FHeight = shape->GetHeight();
    FDz = shape->GetDz();
}

void TWorkSpaceShape::InitNewObject()
{
    TWorkSpaceObject::InitNewObject();
    // A shape made outside a workspace (a temporary or a transfer copy) has no defaults to take.
    if (GetWorkSpace()) TakeWorkSpaceFormat();
}

void TWorkSpaceShape::ApplyDefaultValues()
{
    TWorkSpaceObject::ApplyDefaultValues();
    FRecalculateSize = true;
    FZOrderAssigned = false;
}

void TWorkSpaceShape::ConsolidateReferences()
{
    TWorkSpaceObject::ConsolidateReferences();
    IndexByParentBaseId();
}

void TWorkSpaceShape::IndexByParentBaseId()
{
    const auto workSpace = GetWorkSpace();
    if (!workSpace) throw rtl::EIntfCastError();
    const auto index = com::Query<IQuilDoubleHashList>(workSpace->GetShapes());
    if (!index) return;
    const GUID shown = GetParentBaseId();
    if (shown.isNull()) return;
    // Entered once: a second consolidation must not number the shape twice.
    IUnknown* self = com::Identity(static_cast<IWorkSpaceShape*>(this));
    const auto entered = index->GetAllByParentId(shown);
    for (int i = 0; entered && i < entered->GetCount(); ++i)
        if (com::Identity(entered->Get(i).get()) == self) return;
    index->AddParentKey(static_cast<IWorkSpaceShape*>(this));
}

void TWorkSpaceShape::LinkObject(IQuilBase* object, const QByteArray&, std::int32_t)
{
    FLineList->Add(object);
}

void TWorkSpaceShape::UnlinkObject(IQuilBase* object)
{
    if (!object) return;
    const int index = FLineList->IndexOfId(object->GetId());
    if (index >= 0) {
        BeforeChange(2);
        FLineList->Delete(index);
    }
    FLineList->Remove(object);
}

// ---- workspace format ---------------------------------------------------------------------------------

void TWorkSpaceShape::TakeWorkSpaceFormat()
{
    TWorkSpaceObject::TakeWorkSpaceFormat();
    const auto workSpace = CheckedWorkSpace();
    FShadow = workSpace->GetShadow();
    FFullBackground = workSpace->GetFullBackground();
    FRecalculateSize = workSpace->GetRecalculateSize();
}

void TWorkSpaceShape::ApplyWorkSpaceFormatChange(IWorkSpace* newWorkSpace)
{
    TWorkSpaceObject::ApplyWorkSpaceFormatChange(newWorkSpace);
    if (FFormatLocked) return;
    const auto current = CheckedWorkSpace();
    if (FRecalculateSize == current->GetRecalculateSize())
        FRecalculateSize = newWorkSpace->GetRecalculateSize();
    if (FFullBackground == current->GetFullBackground()) FFullBackground = newWorkSpace->GetFullBackground();
    if (FShadow == current->GetShadow()) FShadow = newWorkSpace->GetShadow();
}

void TWorkSpaceShape::TakeFormatFromObject(IWorkSpaceObject* other)
{
    const auto shape = com::Query<IWorkSpaceShape>(other);
    if (!shape) throw rtl::EIntfCastError();
    TWorkSpaceObject::TakeFormatFromObject(other);
    FShadow = shape->GetShadow();
    FFullBackground = shape->GetFullBackground();
    FZOrderAssigned = true;
}

// ---- copying ------------------------------------------------------------------------------------------

void TWorkSpaceShape::AfterCopy(IQuilBase* source, IQuilBase*, ICopyManager* copyManager)
{
    const auto original = com::Query<IWorkSpaceShape>(source);
    if (!original) throw rtl::EIntfCastError();
    const auto& services = WorkSpaceShapeServices();
    // A copy into a transfer wrapper is not indexed; without a manager the copy stays inside.
    const bool external = copyManager && copyManager->GetExternal();
    if (!external) IndexByParentBaseId();
    if (!com::Query<IModel>(GetRoot()) || !services.GetPastePosition || !FOwner) return;

    const QPoint position = services.GetPastePosition(original.get(), FOwner->GetId());
    const std::int32_t dx = position.x() - FLeft;
    const std::int32_t dy = position.y() - FTop;
    FLeft = position.x();
    FTop = position.y();
    IUnknown* self = com::Identity(static_cast<IWorkSpaceShape*>(this));
    for (int i = 0; i < FLineList->GetCount(); ++i) {
        const auto line = com::Query<IWorkSpaceLine>(FLineList->Get(i));
        if (!line) continue;
        const int count = line->GetCountPoints();
        if (count <= 1) continue;
        // The two points next to this shape move with it.
        const auto first = line->GetWorkSpaceShape1();
        const bool atStart = first && com::Identity(first.get()) == self;
        const int from = atStart ? 0 : count - 2;
        OffsetLinePoint(line.get(), from, dx, dy);
        OffsetLinePoint(line.get(), from + 1, dx, dy);
    }
}

QString ShapeCaption(IWorkSpaceShape* shape)
{
    const auto shown = shape ? shape->GetParentBase() : nullptr;
    if (!shown) return QString();
    const auto caption = com::Query<ICaptionSupport>(shown);
    const QString own = caption ? caption->GetCaption() : QString();
    const QString text = shape->GetShapeText();
    return text.isEmpty() ? own : QStringLiteral("%1 : %2").arg(own, text);
}
