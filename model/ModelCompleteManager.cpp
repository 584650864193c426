#include "model/ModelCompleteManager.h"

#include "core/QuilList.h"
#include "model/HistoryManagerIntf.h"
#include "model/RootBase.h"
#include "model/RootBaseIntf.h"
#include "model/workspace/WorkSpaceIntf.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "platform/com/Guid.h"

#include "core/MessageSender.h"

#include <algorithm>

namespace {

const QString kModelCompleteCaption = QStringLiteral("Model Complete");

} // namespace

TModelCompleteHooks& ModelCompleteHooks()
{
    static TModelCompleteHooks hooks;
    return hooks;
}

void* TCompleteGO::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ICompleteGO>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

TModelCompleteManager::TModelCompleteManager() : FObjectIds(Create<TInterfacedGUIDList>().get()) {}

void* TModelCompleteManager::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IModelCompleteManager>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

bool TModelCompleteManager::IsSelected(const GUID& id)
{
    return FObjectIds && FObjectIds->IndexOf(id) >= 0;
}

void TModelCompleteManager::QueueLine(IWorkSpaceLine* line)
{
    if (!line) return;
    const GUID id = line->GetId();
    for (const auto& queued : FLines)
        if (queued->GetId() == id) return;
    FLines.emplace_back(line);
}

void TModelCompleteManager::CollectObjects()
{
    for (int i = 0; FObjectIds && FSourceWorkspace && i < FObjectIds->GetCount(); ++i) {
        const GUID id = FObjectIds->GetGUID(i);
        if (const auto line = FSourceWorkspace->FindLineById(id)) {
            QueueLine(line.get());
            continue;
        }
        const auto shape = FSourceWorkspace->FindShapeById(id);
        if (!shape) continue;
        const bool known = std::any_of(FShapes.begin(), FShapes.end(),
                                       [&id](const auto& queued) { return queued->GetId() == id; });
        if (!known) FShapes.push_back(shape);
    }
}

GUID TModelCompleteManager::FindCopyId(const GUID& sourceId)
{
    for (const auto& pair : FPairs)
        if (pair->GetSourceId() == sourceId) return pair->GetCopyId();
    return com::NullGuid;
}

com::Ptr<IWorkSpaceShape> TModelCompleteManager::CopyShape(IWorkSpaceShape* source)
{
    if (!source || !FTargetWorkspace) return nullptr;
    const auto shape =
        FTargetWorkspace->NewWorkSpaceShape(source->GetObjectType(), source->GetParentBase().get());
    if (!shape) return nullptr;
    shape->SetShapeLeft(source->GetShapeLeft());
    shape->SetShapeTop(source->GetShapeTop());
    shape->SetWidth(source->GetWidth());
    shape->SetHeight(source->GetHeight());
    shape->NotifyRootKind(ObjectMessageKind::Created);
    shape->BeforeChange(1);
    FPairs.emplace_back(Create<TCompleteGO>(source->GetId(), shape->GetId()).get());
    return shape;
}

com::Ptr<IWorkSpaceLine> TModelCompleteManager::NewLineCopy(IWorkSpaceLine* source, IWorkSpaceShape* shape1,
                                                            IWorkSpaceShape* shape2)
{
    if (!source || !FTargetWorkspace) return nullptr;
    const auto line = FTargetWorkspace->NewWorkSpaceLineOfType(source->GetObjectType(), shape1, shape2);
    if (!line) return nullptr;
    line->SetParentBase(source->GetParentBase().get());
    FPairs.emplace_back(Create<TCompleteGO>(source->GetId(), line->GetId()).get());
    if (const auto root = com::Query<IQuilRootBase>(FModel))
        root->DispatchObjectMessage(com::NullGuid, line->GetId(), FModel->GetId(), FTransactionId,
                                    line->GetObjectType(), ObjectMessageKind::Created, 0);
    line->BeforeChange(1);
    return line;
}

com::Ptr<IWorkSpaceLine> TModelCompleteManager::CopyLine(IWorkSpaceLine* source, IWorkSpaceShape* shape1,
                                                         IWorkSpaceShape* shape2)
{
    return NewLineCopy(source, shape1, shape2);
}

com::Ptr<IWorkSpaceShape> TModelCompleteManager::MapShape(IWorkSpaceShape* source)
{
    if (!source || !FTargetWorkspace) return nullptr;
    const GUID copyId = FindCopyId(source->GetId());
    if (!copyId.isNull()) return FTargetWorkspace->FindShapeById(copyId);
    return CopyShape(source);
}

void TModelCompleteManager::CopyShapes()
{
    // CopyShape may queue further lines, never further shapes; a copy of its own keeps the index.
    for (std::size_t i = 0; i < FShapes.size(); ++i) {
        const com::Ptr<IWorkSpaceShape> source = FShapes[i];
        if (!FindCopyId(source->GetId()).isNull()) continue;
        const auto copy = CopyShape(source.get());
        if (!copy) continue;
        copy->SetShapeTop(source->GetShapeTop());
        copy->SetShapeLeft(source->GetShapeLeft());
        copy->SetWidth(source->GetWidth());
        copy->SetHeight(source->GetHeight());
        copy->SetRecalculateSize(source->GetRecalculateSize());
        copy->TakeFormatFromObject(source.get());
    }
}

void TModelCompleteManager::CopyLines()
{
    for (std::size_t i = 0; i < FLines.size(); ++i) {
        const com::Ptr<IWorkSpaceLine> source = FLines[i];
        const auto shape1 = MapShape(source->GetWorkSpaceShape1().get());
        const auto shape2 = MapShape(source->GetWorkSpaceShape2().get());
        if (!FindCopyId(source->GetId()).isNull()) continue;
        const auto copy = CopyLine(source.get(), shape1.get(), shape2.get());
        if (!copy) continue;
        copy->TakeFormatFromObject(source.get());
        copy->ClearPoints();
        for (int k = 0; k < source->GetCountPoints(); ++k)
            copy->AddPoint(source->GetPoint(k));
    }
}

void TModelCompleteManager::CopyAll()
{
    CopyShapes();
    CopyLines();
}

void TModelCompleteManager::FillRelationshipsOfSelection()
{
    if (!FSourceWorkspace || !FTargetWorkspace || !FObjectIds) return;
    const auto placed = Create<TQuilList>();
    for (int i = 0; i < FObjectIds->GetCount(); ++i) {
        const auto source = FSourceWorkspace->FindShapeById(FObjectIds->GetGUID(i));
        if (!source) continue;
        if (const auto target = FTargetWorkspace->FindShapeByParentBaseId(source->GetParentBaseId()))
            placed->Add(target.get());
    }
    FTargetWorkspace->FillRelationshipsInTransaction(placed.get());
}

void TModelCompleteManager::Execute(bool flag)
{
    FTransactionId = com::CreateGuid();
    if (const auto& open = ModelCompleteHooks().OpenDesigner) open(FTargetWorkspace.get(), flag);
    const auto internal = com::Query<_IQuilBaseInternal>(FModel);
    const auto history = internal ? internal->GetHistoryManager() : nullptr;
    const auto root = com::Query<IQuilRootBase>(FModel);
    const auto sender = root ? root->GetMessageSender() : nullptr;
    const GUID modelId = FModel ? FModel->GetId() : com::NullGuid;
    const GUID targetId = FTargetWorkspace ? FTargetWorkspace->GetId() : com::NullGuid;
    const auto transaction = [&](std::uint8_t kind) {
        if (sender) sender->ObjectMessage(modelId, targetId, modelId, FTransactionId, 0, kind, 0);
    };

    if (history) history->BeginStep(modelId, kModelCompleteCaption);
    try {
        transaction(ObjectMessageKind::BeginTransaction);
        try {
            CollectObjects();
            CopyAll();
        } catch (...) {
            transaction(ObjectMessageKind::EndTransaction);
            throw;
        }
        transaction(ObjectMessageKind::EndTransaction);
        FillRelationshipsOfSelection();
    } catch (...) {
        // What was placed stays, undoable as the one step; later changes stay out of it.
        if (history) history->EndStep();
        throw;
    }
    if (history) history->EndStep();
}

com::Ptr<IModelCompleteManager> CreateModelCompleteManagerFor(IQuilBase* model)
{
    if (const auto factory = com::Query<IModelCompleteManagerFactory>(model))
        if (auto manager = factory->CreateModelCompleteManager()) return manager;
    return com::Ptr<IModelCompleteManager>(Create<TModelCompleteManager>().get());
}
