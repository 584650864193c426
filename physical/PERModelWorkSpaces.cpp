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
#include "physical/PERWorkSpace.h"
#include "physical/PERWorkSpaceIntf.h"

namespace {

constexpr std::uint8_t kPERModelRecordAdded = 1;

} // namespace

std::span<const TWorkSpaceDiagramType> TPERModel::GetDiagramTypes()
{
    return PERDiagramTypes();
}

com::Ptr<IQuilBase> TPERModel::NewObjectInWorkSpace(std::int32_t objectType, const GUID& workSpaceId,
                                                    std::int32_t left, std::int32_t top)
{
    const std::int32_t shapeType = DiagramTypeOf(PERDiagramTypes(), objectType, true);
    if (!shapeType) return TModel::NewObjectInWorkSpace(objectType, workSpaceId, left, top);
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
        InitNewObjectPlaced(object.get(), workSpaceId, left, top);
        object->NotifyRootKind(ObjectMessageKind::Created);
        if (history) {
            object->BeforeChange(kPERModelRecordAdded);
            const auto step = history->GetCurrentSnapshot();
            if (step && objectType == PERObjectType::Entity)
                step->SetStepName(QStringLiteral("adding ") + object->GetName());
        }
        result = AddNewObjectShape(workSpace.get(), shapeType, object.get(), left, top);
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
