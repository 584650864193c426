// The layout operations of a workspace: they hand shapes and lines to the layout engines
// (AutoLayoutServices) and write the results back. Each layout is one undo step and one batch of
// diagram notices, so the history records it as one change and the views redraw once.

#include "model/workspace/WorkSpace.h"

#include "core/MessageSender.h"
#include "core/QuilInterfaceList.h"
#include "core/QuilList.h"
#include "model/HistoryManagerIntf.h"
#include "model/LinkObject.h"
#include "model/ModelBaseServices.h"
#include "model/RootBase.h"
#include "model/RootBaseIntf.h"
#include "model/workspace/AutoLayoutIntf.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "platform/com/Guid.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// The diagram notices a layout sends through the root's message sender.
namespace DiagramNotice {
constexpr std::int32_t BatchBegins = 0;
constexpr std::int32_t BatchEnds = 1;
constexpr std::int32_t WorkSpaceChanged = 8;
} // namespace DiagramNotice

constexpr std::uint8_t kRecordAdded = 1;
constexpr std::uint8_t kRecordGeometry = 4;

com::Ptr<IHistoryManager> HistoryOf(IQuilBase* root)
{
    const auto internal = com::Query<_IQuilBaseInternal>(root);
    return internal ? internal->GetHistoryManager() : nullptr;
}

// Runs work as one undo step with the caption; the step is closed also when the work fails, so that
// later changes do not fall into it.
template <class Work>
void InCaptionedUndoStep(IHistoryManager* history, const GUID& key, const QString& caption, Work&& work)
{
    if (history) history->BeginStep(key, caption);
    try {
        work();
    } catch (...) {
        if (history) history->EndStep();
        throw;
    }
    if (history) history->EndStep();
}

// One layout as the history and the diagram views see it: an undo step under the workspace's id
// and, inside it, a batch of diagram notices under a transaction id of its own. The batch is ended
// and the step closed also when the work fails: shapes may have moved before the failure, and the
// views must redraw them, and an open batch or step would swallow every later change.
template <class Work> void InLayoutBatch(TWorkSpace& workSpace, const QString& caption, Work&& work)
{
    const auto root = workSpace.GetRoot();
    const auto rootBase = com::Query<IQuilRootBase>(root);
    const auto sender = rootBase ? rootBase->GetMessageSender() : nullptr;
    const GUID workSpaceId = workSpace.GetId();
    const GUID transaction = com::CreateGuid();
    const auto notice = [&](std::int32_t kind, const GUID& objectId) {
        if (sender) sender->ObjectEvent(com::NullGuid, objectId, objectId, transaction, kind, 0, 0);
    };
    // A view failing on the change notice must not keep the others' batch open.
    const auto endBatch = [&] {
        try {
            notice(DiagramNotice::WorkSpaceChanged, workSpaceId);
        } catch (...) {
            notice(DiagramNotice::BatchEnds, com::NullGuid);
            throw;
        }
        notice(DiagramNotice::BatchEnds, com::NullGuid);
    };
    InCaptionedUndoStep(HistoryOf(root.get()).get(), workSpaceId, caption, [&] {
        notice(DiagramNotice::BatchBegins, com::NullGuid);
        try {
            work();
        } catch (...) {
            endBatch();
            throw;
        }
        endBatch();
    });
}

// The shapes of a layout's list, in list order; items that are no shapes take no part. Look-ups by
// id find the first shape of that id.
class TLayoutShapes {
public:
    explicit TLayoutShapes(IQuilList* list)
    {
        for (int i = 0; list && i < list->GetCount(); ++i) {
            const auto shape = com::Query<IWorkSpaceShape>(list->Get(i));
            if (!shape) continue;
            FShapes.push_back(shape);
            FById.insert(shape->GetId(), shape.get());
        }
    }

    const std::vector<com::Ptr<IWorkSpaceShape>>& All() const { return FShapes; }
    IWorkSpaceShape* Find(const GUID& id) const { return FById.value(id, nullptr); }
    bool Contains(const GUID& id) const { return FById.contains(id); }

private:
    std::vector<com::Ptr<IWorkSpaceShape>> FShapes;
    QHash<GUID, IWorkSpaceShape*> FById;
};

GUID ShapeIdOf(const com::Ptr<IWorkSpaceShape>& shape)
{
    return shape ? shape->GetId() : GUID{};
}

// The target rectangle of an area; the far edges saturate instead of wrapping around.
TAutoLayoutRect AreaRect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
{
    const auto farEdge = [](std::int32_t start, std::int32_t extent) {
        const std::int64_t edge = std::int64_t{start} + extent;
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(
            edge, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    };
    return TAutoLayoutRect{left, top, farEdge(left, width), farEdge(top, height)};
}

// Moves a shape to a layout's position. Every line that ends at it loses its points first (the
// line arrangement after a layout draws them again); both are recorded for undo.
void MoveShape(TWorkSpace& workSpace, IWorkSpaceShape* shape, std::int32_t left, std::int32_t top)
{
    const GUID id = shape->GetId();
    const auto lines = workSpace.GetLines();
    for (int i = 0; i < lines->GetCount(); ++i) {
        const auto line = com::Query<IWorkSpaceLine>(lines->Get(i));
        if (!line) continue;
        if (ShapeIdOf(line->GetWorkSpaceShape1()) != id && ShapeIdOf(line->GetWorkSpaceShape2()) != id)
            continue;
        line->BeforeChange(kRecordGeometry);
        line->ClearPoints();
    }
    shape->BeforeChange(kRecordGeometry);
    shape->SetShapeLeft(left);
    shape->SetShapeTop(top);
}

void RunLinesTree(std::int32_t direction, IQuilList* shapes)
{
    if (const auto tree = CreateAutoLayoutLinesTree(direction)) tree->Run(shapes);
}

} // namespace

void TWorkSpace::MiniAutoLayout(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                                IQuilList* shapes, std::int32_t mode)
{
    const auto engine = CreateTreeAutoLayoutEngine();
    if (!engine) return;
    LayoutShapes(engine.get(), TWorkSpaceArea{left, top, width, height}, shapes, mode,
                 QStringLiteral("Mini Autolayout"));
}

void TWorkSpace::LayoutShapes(IAutoLayoutEngine* engine, const TWorkSpaceArea& area, IQuilList* shapes,
                              std::int32_t mode, const QString& caption)
{
    engine->SetArea(AreaRect(area.Left, area.Top, area.Width, area.Height));
    const TLayoutShapes layoutShapes(shapes);
    for (const auto& shape : layoutShapes.All())
        engine->AddEntity(com::GuidToString(shape->GetId()), shape->GetWidth(), shape->GetHeight());
    // Only lines among the laid-out shapes are relations of the layout.
    const auto lines = GetLines();
    for (int i = 0; i < lines->GetCount(); ++i) {
        const auto line = com::Query<IWorkSpaceLine>(lines->Get(i));
        if (!line) continue;
        const GUID id1 = ShapeIdOf(line->GetWorkSpaceShape1());
        const GUID id2 = ShapeIdOf(line->GetWorkSpaceShape2());
        if (id1.isNull() || id2.isNull() || !layoutShapes.Contains(id1) || !layoutShapes.Contains(id2))
            continue;
        engine->AddRelation(com::GuidToString(id1), com::GuidToString(id2));
    }
    if (const auto direction = com::Query<IAutoLayoutDirection>(engine)) direction->SetDirection(mode);
    engine->Execute();

    InLayoutBatch(*this, caption, [&] {
        const auto results = engine->GetResults();
        for (int i = 0; results && i < results->GetCount(); ++i) {
            const auto item = com::Query<IAutoLayoutItem>(results->Get(i));
            if (!item) continue;
            QString idText;
            item->GetId(idText);
            GUID id;
            if (!com::TryParseGuid(idText, id)) continue;
            // An id the engine made up names no shape of the list: nothing to move.
            if (auto* shape = layoutShapes.Find(id)) MoveShape(*this, shape, item->GetLeft(), item->GetTop());
        }
        if (mode == AutoLayoutDirection::TopDown)
            ArrangeLinesTopDown(shapes);
        else if (mode == AutoLayoutDirection::LeftRight)
            ArrangeLinesLeftRight(shapes);
    });
}

void TWorkSpace::AlphabeticAutoLayout(std::int32_t left, std::int32_t top, std::int32_t width,
                                      std::int32_t height, IQuilList* shapes)
{
    const auto layout = CreateAlphabeticAutoLayout();
    if (!layout) return;
    layout->SetArea(AreaRect(left, top, width, height));
    const TLayoutShapes layoutShapes(shapes);
    const bool byCaption = ReadAlphabeticalAutolayoutType() == 1;
    for (const auto& shape : layoutShapes.All()) {
        const auto caption = byCaption ? com::Query<ICaptionSupport>(shape) : nullptr;
        const QString text = caption ? caption->GetCaption() : shape->GetName();
        layout->AddShape(shape->GetId(), text, shape->GetObjectType(), shape->GetWidth(), shape->GetHeight());
    }
    layout->Arrange();

    InLayoutBatch(*this, QStringLiteral("Alphabetic Autolayout"), [&] {
        const int count = layout->Count();
        for (int i = 0; i < count; ++i) {
            const auto placement = layout->Item(i);
            if (!placement) continue;
            if (auto* shape = layoutShapes.Find(placement->Id))
                MoveShape(*this, shape, placement->Left, placement->Top);
        }
    });
}

void TWorkSpace::CompleteWorkSpace(IQuilList* objects, const TWorkSpaceArea& area)
{
    const com::Ptr<IQuilList> newShapes(Create<TQuilList>().get());
    // A new shape is announced, recorded as new and laid out with the others at the end.
    const auto addShape = [&](std::int32_t type, IQuilBase* object) {
        const auto shape = NewWorkSpaceShape(type, object);
        if (!shape) return;
        shape->NotifyRootKind(ObjectMessageKind::Created);
        shape->BeforeChange(kRecordAdded);
        newShapes->Add(shape.get());
    };
    // An end of a link that no shape shows gets one, when this kind draws such objects as shapes;
    // otherwise the end stays missing and the link is not drawn.
    const auto ensureEndShown = [&](IQuilBase* end) {
        if (!end || FindShapeByParentBaseId(end->GetId())) return;
        bool isShape = false;
        const std::int32_t type = GetWorkSpaceObjectTypeFor(end, isShape);
        if (type != 0 && isShape) addShape(type, end);
    };

    const auto root = GetRoot();
    InCaptionedUndoStep(HistoryOf(root.get()).get(), GetId(), QStringLiteral("Complete Workspace"), [&] {
        const int count = objects ? objects->GetCount() : 0;
        for (int i = 0; i < count; ++i) {
            const auto object = com::Query<IQuilBase>(objects->Get(i));
            bool isShape = false;
            const std::int32_t type = object ? GetWorkSpaceObjectTypeFor(object.get(), isShape) : 0;
            if (type != 0 && isShape) addShape(type, object.get());
        }
        for (int i = 0; i < count; ++i) {
            const auto object = com::Query<IQuilBase>(objects->Get(i));
            bool isShape = false;
            const std::int32_t type = object ? GetWorkSpaceObjectTypeFor(object.get(), isShape) : 0;
            if (type == 0 || isShape) continue;
            const auto link = com::Query<IQuilLinkObject>(object);
            if (!link) continue;
            ensureEndShown(link->GetO1().get());
            ensureEndShown(link->GetO2().get());
            if (const auto line = CreateWorkspaceLineByParentobject(object.get(), type))
                line->BeforeChange(kRecordAdded);
        }
        FillRelationshipsInTransaction(newShapes.get());
        if (newShapes->GetCount() > 0)
            MiniAutoLayout(area.Left, area.Top, area.Width, area.Height, newShapes.get(),
                           AutoLayoutDirection::TopDown);
    });
    newShapes->Clear();
}

void TWorkSpace::ArrangeLinesTopDown(IQuilList* shapes)
{
    RunLinesTree(AutoLayoutDirection::TopDown, shapes);
}

void TWorkSpace::ArrangeLinesTopDown()
{
    ArrangeLinesTopDown(GetShapes().get());
}

void TWorkSpace::ArrangeLinesLeftRight(IQuilList* shapes)
{
    RunLinesTree(AutoLayoutDirection::LeftRight, shapes);
}

void TWorkSpace::ArrangeLinesLeftRight()
{
    ArrangeLinesLeftRight(GetShapes().get());
}
