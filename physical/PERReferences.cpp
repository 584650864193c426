#include "physical/PERReferences.h"

#include "physical/PERLists.h"

bool LinkByRules(IQuilList* entries, const TPERReferenceRules& rules, IQuilBase* object)
{
    if (!object) return false;
    const std::int32_t type = object->GetObjectType();
    for (const auto& rule : rules.Lists)
        if (rule.ObjectType == type) {
            AddOnce(rule.List, object);
            return true;
        }
    for (const auto& rule : rules.Slots)
        if (rule.ObjectType == type) {
            PutPERSlot(entries, rule.Slot, object);
            return true;
        }
    return false;
}

bool UnlinkByRules(IQuilList* entries, const TPERReferenceRules& rules, IQuilBase* object, std::int32_t flag)
{
    const std::int32_t type = object ? object->GetObjectType() : flag;
    for (const auto& rule : rules.Lists)
        if (rule.ObjectType == type) {
            if (object) RemoveAll(rule.List, object);
            return true;
        }
    for (const auto& rule : rules.Slots)
        if (rule.ObjectType == type) {
            if (!object || SameObject(PERSlotOf(entries, rule.Slot).get(), object))
                PutPERSlot(entries, rule.Slot, nullptr);
            return true;
        }
    return false;
}

void RepairPERModelAfterLoad(IQuilBase* model)
{
    const auto internal = com::Query<_IQuilBaseInternal>(model);
    const auto all = internal ? internal->CollectObjects() : nullptr;
    // Taken first: a repair may remove objects (a grant without its instance).
    std::vector<com::Ptr<IPERLoadRepair>> pending;
    for (int i = 0; all && i < all->GetCount(); ++i)
        if (auto repair = com::Query<IPERLoadRepair>(all->Get(i))) pending.push_back(std::move(repair));
    for (const auto& repair : pending) {
        const auto object = com::Query<_IQuilBaseInternal>(repair);
        if (object && object->GetDeleteState() != 0) continue;
        repair->RepairAfterLoad();
    }
}
