// The model's side of its diagrams: new objects placed on a workspace and the shapes and lines that
// AutoFill workspaces add for new objects.

#include "model/Model.h"

#include "model/HistoryManagerIntf.h"
#include "model/LinkObject.h"
#include "model/workspace/WorkSpace.h"
#include "model/workspace/WorkSpaceIntf.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "platform/com/Guid.h"

namespace {

constexpr std::uint8_t kDiagramRecordAdded = 1;

// The shape of a drawing type, by its offset from the rectangle.
constexpr std::int32_t kDrawingShapeTypes[] = {
    WorkSpaceObjectType::ShapeRectangle, WorkSpaceObjectType::ShapeEllipse,
    WorkSpaceObjectType::ShapeSimpleText, WorkSpaceObjectType::ShapeLabelQuadrangle,
    WorkSpaceObjectType::ShapeLabelEllipse};

bool FillsAutomatically(IUnknown* workSpace)
{
    const auto autoFill = com::Query<IAutoFillSupport>(workSpace);
    return autoFill && autoFill->GetAutoFill();
}

} // namespace

com::Ptr<IQuilBase> TModel::AddWorkSpace(const QString& name)
{
    const auto workSpace = NewWorkSpaceWithUndo(name);
    if (const auto autoFill = com::Query<IAutoFillSupport>(workSpace)) autoFill->SetAutoFill(true);
    return workSpace;
}

com::Ptr<IQuilBase> TModel::NewObjectInWorkSpace(std::int32_t objectType, const GUID& workSpaceId,
                                                 std::int32_t left, std::int32_t top)
{
    const auto workSpace = FindWorkSpaceById(workSpaceId);
    if (!workSpace) return nullptr;
    com::Ptr<IQuilBase> result;
    InUndoStep(FHistoryManager.get(), FBaseId, [&] {
        com::Ptr<IQuilBase> object;
        std::int32_t shapeType = 0;
        switch (objectType) {
        case ModelObjectType::Note:
        case ModelObjectType::Image:
            object = CreateNewObjectInternal(objectType, false, true);
            object->SetName(GenerateChildName(object.get()));
            object->NotifyRootKind(ObjectMessageKind::Created);
            object->BeforeChange(kDiagramRecordAdded);
            shapeType = objectType == ModelObjectType::Note ? WorkSpaceObjectType::ShapeNote
                                                            : WorkSpaceObjectType::ShapeImage;
            break;
        case ModelObjectType::ModelTitle:
            object = GetModelTitle();
            if (object) object->BeforeChange(kDiagramRecordAdded);
            shapeType = WorkSpaceObjectType::ShapeModelTitle;
            break;
        case ModelObjectType::Categories:
            object = GetCategoriesObject();
            shapeType = WorkSpaceObjectType::ShapeCategories;
            break;
        case ModelObjectType::Rectangle:
        case ModelObjectType::Ellipse:
        case ModelObjectType::SimpleText:
        case ModelObjectType::LabelQuadrangle:
        case ModelObjectType::LabelEllipse:
            object = CreateNewObject(objectType, QString());
            if (object) object->BeforeChange(kDiagramRecordAdded);
            shapeType = kDrawingShapeTypes[objectType - ModelObjectType::Rectangle];
            break;
        default:
            return;
        }
        if (object) result = AddNewObjectShape(workSpace.get(), shapeType, object.get(), left, top);
    });
    return result;
}

com::Ptr<IQuilBase> TModel::AddNewObjectShape(IWorkSpace* workSpace, std::int32_t shapeType,
                                              IQuilBase* object, std::int32_t left, std::int32_t top)
{
    const auto shape = workSpace->NewWorkSpaceShape(shapeType, object);
    if (!shape) return nullptr;
    shape->SetShapeLeft(left);
    shape->SetShapeTop(top);
    shape->NotifyRootKind(ObjectMessageKind::Created);
    shape->BeforeChange(kDiagramRecordAdded);
    return com::Query<IQuilBase>(shape);
}

void TModel::InitNewObjectPlaced(IQuilBase* object, const GUID& workSpaceId, std::int32_t left,
                                 std::int32_t top)
{
    FNewObjectPlacement = TNewObjectPlacement{true, workSpaceId, left, top};
    try {
        object->InitNewObject();
    } catch (...) {
        FNewObjectPlacement = TNewObjectPlacement{};
        throw;
    }
    FNewObjectPlacement = TNewObjectPlacement{};
}

void TModel::PlaceShapesOnAutoFillWorkSpaces(IQuilBase* object, std::int32_t shapeType)
{
    GUID excepted = com::NullGuid;
    std::int32_t left = 0;
    std::int32_t top = 0;
    if (FNewObjectPlacement.Set) {
        excepted = FNewObjectPlacement.WorkSpaceId;
        left = FNewObjectPlacement.Left;
        top = FNewObjectPlacement.Top;
    } else {
        left = WorkSpaceRandomBelow(1000);
        top = WorkSpaceRandomBelow(1000);
    }
    for (int i = 0; i < FWorkSpaces->GetCount(); ++i) {
        const auto workSpace = com::Query<IWorkSpace>(FWorkSpaces->Get(i));
        if (!workSpace || !FillsAutomatically(workSpace.get()) || workSpace->GetId() == excepted) continue;
        if (workSpace->FindShapeByParentBaseId(object->GetId())) continue;
        AddNewObjectShape(workSpace.get(), shapeType, object, left, top);
    }
}

void TModel::PlaceLinesOnAutoFillWorkSpaces(IQuilBase* link, std::int32_t lineType)
{
    const auto ends = com::Query<IQuilLinkObject>(link);
    if (!ends) return;
    // The workspace a link is drawn on gets its line from the drawing itself.
    const auto params = com::Query<_ILinkObjectInternalParams>(link->GetTagObject());
    const GUID excepted = params ? params->GetLineId() : com::NullGuid;
    const auto o1 = ends->GetO1();
    const auto o2 = ends->GetO2();
    if (!o1 || !o2) return;
    for (int i = 0; i < FWorkSpaces->GetCount(); ++i) {
        const auto workSpace = com::Query<IWorkSpace>(FWorkSpaces->Get(i));
        if (!workSpace || !FillsAutomatically(workSpace.get()) || workSpace->GetId() == excepted) continue;
        if (workSpace->FindLineByParentBaseId(link->GetId())) continue;
        const auto shape1 = workSpace->FindShapeByParentBaseId(o1->GetId());
        const auto shape2 = workSpace->FindShapeByParentBaseId(o2->GetId());
        if (!shape1 || !shape2) continue;
        const auto line = workSpace->NewWorkSpaceLineOfType(lineType, shape1.get(), shape2.get());
        if (!line) continue;
        line->SetParentBase(link);
        line->BeforeChange(kDiagramRecordAdded);
        line->NotifyRootKind(ObjectMessageKind::Created);
    }
}
