#pragma once
// The references that views, materialized views, procedures and functions keep alike: reference
// lists filed by the object type of what is linked (note lines, to-do items, permissions...) and
// single references (schema, database owner, category) in numbered entries. A slot is cleared only
// by the object it holds, so removing another object of the same kind leaves it in place.

#include "model/Base.h"

#include <cstdint>
#include <vector>

struct TPERSlotRule {
    std::int32_t ObjectType;
    int Slot;
};

struct TPERListRule {
    std::int32_t ObjectType;
    IQuilList* List;
};

struct TPERReferenceRules {
    std::vector<TPERListRule> Lists;
    std::vector<TPERSlotRule> Slots;
};

// Files the object by the rules; false when no rule takes its type.
bool LinkByRules(IQuilList* entries, const TPERReferenceRules& rules, IQuilBase* object);
// Takes the object out by the rules; with no object the flag's type clears its slot. False when
// no rule takes the type.
bool UnlinkByRules(IQuilList* entries, const TPERReferenceRules& rules, IQuilBase* object, std::int32_t flag);

// Objects whose references are put back in step once the whole model is read and every reference
// resolved (view columns with their view relationships and sources, clause items, memberships,
// grants with their instance, grantee and grantor).
struct IPERLoadRepair : virtual IUnknown {
    ZMR_INTERFACE("{864E14AA-A3ED-5A7A-ABDA-25B792A9A4AD}") // the name-based GUID of "IPERLoadRepair"
    virtual void RepairAfterLoad() = 0;
};

// Runs the repair of every object of the model that offers it, in the order of the model's index.
void RepairPERModelAfterLoad(IQuilBase* model);
