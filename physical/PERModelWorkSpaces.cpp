// The physical model's side of its diagrams: new objects on AutoFill workspaces, new workspaces,
// objects created on a workspace and the relationship inference of a workspace.

#include "core/QuilList.h"
#include "model/HistoryManagerIntf.h"
#include "model/HistorySnapShot.h"
#include "model/LinkObject.h"
#include "model/workspace/WorkSpace.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "physical/PERInferRelations.h"
#include "physical/PERModel.h"
#include "physical/PERWorkSpaceIntf.h"

namespace {

constexpr std::uint8_t kPERModelRecordAdded = 1;

std::int32_t PERShapeTypeOf(std::int32_t objectType)
{
    switch (objectType) {
    case PERObjectType::Entity:
        return PERObjectType::ShapeEntity;
    case PERObjectType::View:
        return PERObjectType::ShapeView;
    case PERObjectType::MaterializedView:
        return PERObjectType::ShapeMaterializedView;
    default:
        return 0;
    }
}

std::int32_t PERLineTypeOf(std::int32_t objectType)
{
    switch (objectType) {
    case PERObjectType::Relation:
        return PERObjectType::LineRelation;
    case PERObjectType::RelationView:
        return PERObjectType::LineRelationView;
    default:
        return 0;
    }
}

} // namespace

void TPERModel::PlaceNewObjectShapes(IQuilBase* object, std::int32_t shapeType)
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
    const auto workSpaces = GetWorkSpaces();
    for (int i = 0; i < workSpaces->GetCount(); ++i) {
        const auto workSpace = com::Query<IPERWorkSpace>(workSpaces->Get(i));
        if (!workSpace || !workSpace->GetAutoFill() || workSpace->GetId() == excepted) continue;
        if (workSpace->FindShapeByParentBaseId(object->GetId())) continue;
        const auto shape = workSpace->NewWorkSpaceShape(shapeType, object);
        if (!shape) continue;
        shape->SetShapeLeft(left);
        shape->SetShapeTop(top);
        shape->NotifyRootKind(ObjectMessageKind::Created);
        shape->BeforeChange(kPERModelRecordAdded);
    }
}

void TPERModel::PlaceNewLinkLines(IQuilBase* link, std::int32_t lineType)
{
    const auto ends = com::Query<IQuilLinkObject>(link);
    if (!ends) return;
    // The workspace a link is drawn on gets its line from the drawing itself.
    const auto params = com::Query<_ILinkObjectInternalParams>(link->GetTagObject());
    const GUID excepted = params ? params->GetLineId() : com::NullGuid;
    const auto o1 = ends->GetO1();
    const auto o2 = ends->GetO2();
    if (!o1 || !o2) return;
    const auto workSpaces = GetWorkSpaces();
    for (int i = 0; i < workSpaces->GetCount(); ++i) {
        const auto workSpace = com::Query<IPERWorkSpace>(workSpaces->Get(i));
        if (!workSpace || !workSpace->GetAutoFill() || workSpace->GetId() == excepted) continue;
        if (workSpace->FindLineByParentBaseId(link->GetId())) continue;
        const auto shape1 = workSpace->FindShapeByParentBaseId(o1->GetId());
        const auto shape2 = workSpace->FindShapeByParentBaseId(o2->GetId());
        if (!shape1 || !shape2) continue;
        const auto line = workSpace->NewWorkSpaceLineOfType(lineType, shape1.get(), shape2.get());
        if (!line) continue;
        line->SetParentBase(link);
        line->BeforeChange(kPERModelRecordAdded);
        line->NotifyRootKind(ObjectMessageKind::Created);
    }
}

void TPERModel::ObjectCreated(IQuilBase* object)
{
    TModel::ObjectCreated(object);
    if (!object) return;
    const std::int32_t type = object->GetObjectType();
    if (const std::int32_t shapeType = PERShapeTypeOf(type)) PlaceNewObjectShapes(object, shapeType);
    if (const std::int32_t lineType = PERLineTypeOf(type)) PlaceNewLinkLines(object, lineType);
}

com::Ptr<IQuilBase> TPERModel::AddWorkSpace(const QString& name)
{
    const auto workSpace = NewWorkSpaceWithUndo(name);
    if (const auto physical = com::Query<IPERWorkSpace>(workSpace)) physical->SetAutoFill(true);
    return workSpace;
}

com::Ptr<IQuilBase> TPERModel::NewObjectInWorkSpace(std::int32_t objectType, const GUID& workSpaceId,
                                                    std::int32_t left, std::int32_t top)
{
    const std::int32_t shapeType = PERShapeTypeOf(objectType);
    if (!shapeType) return nullptr;
    const auto workSpace = FindWorkSpaceById(workSpaceId);
    if (!workSpace) return nullptr;
    const auto history = GetHistoryManager();
    com::Ptr<IQuilBase> result;
    InUndoStep(history.get(), FBaseId, [&] {
        const auto object = CreateNewObjectByFactory(objectType, QByteArray(), false, false);
        if (objectType == PERObjectType::Entity) {
            object->AssignDefaultName();
        } else {
            const QString name = GenerateChildName(object.get());
            object->SetName(name);
            if (const auto caption = com::Query<ICaptionSupport>(object)) caption->SetCaption(name);
        }
        FNewObjectPlacement = TNewObjectPlacement{true, workSpaceId, left, top};
        try {
            object->InitNewObject();
        } catch (...) {
            FNewObjectPlacement = TNewObjectPlacement{};
            throw;
        }
        FNewObjectPlacement = TNewObjectPlacement{};
        object->NotifyRootKind(ObjectMessageKind::Created);
        if (history) {
            object->BeforeChange(kPERModelRecordAdded);
            const auto step = history->GetCurrentSnapshot();
            if (step && objectType == PERObjectType::Entity)
                step->SetStepName(QStringLiteral("adding ") + object->GetName());
        }
        const auto shape = workSpace->NewWorkSpaceShape(shapeType, object.get());
        if (!shape) return;
        shape->SetShapeLeft(left);
        shape->SetShapeTop(top);
        shape->NotifyRootKind(ObjectMessageKind::Created);
        shape->BeforeChange(kPERModelRecordAdded);
        result = com::Query<IQuilBase>(shape);
    });
    return result;
}

void TPERModel::InferRelationships(IQuilBase* workSpace)
{
    TInterferRelationsManager manager(*this, com::Query<IPERWorkSpace>(workSpace).get());
    manager.Execute();
    manager.Clear();
    const auto& services = WorkSpaceServices();
    if (services.UsageStatisticsAllowed && services.UsageStatisticsAllowed() && services.RecordFeatureUse)
        services.RecordFeatureUse(QStringLiteral("Infer Relationships"));
}
