#include "physical/PERInferRelations.h"

#include "core/QuilList.h"
#include "model/HistoryManagerIntf.h"
#include "model/RootBase.h"
#include "model/workspace/WorkSpaceObjectIntf.h"

#include <algorithm>
#include "physical/PERAttribute.h"
#include "physical/PERModel.h"
#include "platform/com/Guid.h"

TInterferRelationsManager::TInterferRelationsManager(TPERModel& model, IPERWorkSpace* workSpace)
    : FModel(model), FWorkSpace(workSpace)
{
}

bool TInterferRelationsManager::Covers(IPEREntity* child, IQuilBase* key)
{
    const auto relationKey = com::Query<IPERKeyRelation>(key);
    const auto items = relationKey ? relationKey->GetItems() : nullptr;
    if (!child || !items || items->GetCount() == 0) return false;
    const auto columns = child->GetAttributes();
    for (int i = 0; i < items->GetCount(); ++i) {
        const auto item = com::Query<IPERKeyRelationItem>(items->Get(i));
        const auto parentColumn = item ? item->GetAttribute() : nullptr;
        if (!parentColumn) return false;
        bool found = false;
        for (int c = 0; !found && columns && c < columns->GetCount(); ++c) {
            const auto column = com::Query<IPERAttribute>(columns->Get(c));
            // A column of a key of its own table is never taken over.
            if (!column || column->IsPrimaryKey() || column->IsAlternateKey()) continue;
            found = TPERAttribute::MatchesChildAttributeName(parentColumn.get(), column.get()) &&
                    TPERAttribute::SameParentChildDataTypeOf(parentColumn.get(), column.get());
        }
        if (!found) return false;
    }
    return true;
}

int TInterferRelationsManager::Execute()
{
    if (!FWorkSpace) return 0;
    for (int i = 0; i < FWorkSpace->GetShapeCount(); ++i) {
        const auto shape = FWorkSpace->GetShape(i);
        const auto entity = com::Query<IPEREntity>(shape ? shape->GetParentBase() : nullptr);
        if (!entity) continue;
        const bool known = std::any_of(FEntities.begin(), FEntities.end(),
                                       [&](const auto& other) { return other->GetId() == entity->GetId(); });
        if (!known) FEntities << entity;
    }
    for (const auto& parent : FEntities) {
        const auto keys = parent->GetKeys();
        const auto relations = parent->GetRelations();
        for (const auto& child : FEntities) {
            if (child->GetId() == parent->GetId()) continue;
            for (int k = 0; keys && k < keys->GetCount(); ++k) {
                const auto key = com::Query<IQuilBase>(keys->Get(k));
                if (!key) continue;
                bool related = false;
                for (int r = 0; !related && relations && r < relations->GetCount(); ++r) {
                    const auto relation = com::Query<IPERRelation>(relations->Get(r));
                    const auto relationKey = relation ? relation->GetKey() : nullptr;
                    const auto relationChild = relation ? relation->GetChildEntity() : nullptr;
                    related = relationKey && relationChild && relationKey->GetId() == key->GetId() &&
                              relationChild->GetId() == child->GetId();
                }
                if (!related && Covers(child.get(), key.get())) FItems << TInterferRelItem{key, child};
            }
        }
    }
    if (FItems.isEmpty()) return 0;

    const auto history = FModel.GetHistoryManager();
    const GUID transaction = com::CreateGuid();
    const bool autoFill = FWorkSpace->GetAutoFill();
    int created = 0;
    InUndoStep(history.get(), com::NullGuid, QStringLiteral("Infer Relationships"), [&] {
        FModel.DispatchObjectMessage(com::NullGuid, com::NullGuid, com::NullGuid, transaction, 0,
                                     ObjectMessageKind::BeginTransaction, 0);
        FWorkSpace->SetAutoFill(true);
        const auto finish = [&] {
            FModel.SetPresetKey(nullptr);
            FWorkSpace->SetAutoFill(autoFill);
            FModel.DispatchObjectMessage(com::NullGuid, com::NullGuid, com::NullGuid, transaction, 0,
                                         ObjectMessageKind::EndTransaction, 0);
        };
        try {
            for (const auto& item : FItems) {
                FModel.SetPresetKey(item.Key.get());
                const auto owner = item.Key->GetOwner();
                if (FModel.CreateLinkObjectNotify(owner.get(), item.Child.get(), nullptr,
                                                  PERObjectType::NonIdentifyingRelation))
                    ++created;
                FModel.SetPresetKey(nullptr);
            }
        } catch (...) {
            finish();
            throw;
        }
        finish();
    });
    return created;
}

void TInterferRelationsManager::Clear()
{
    FItems.clear();
}
