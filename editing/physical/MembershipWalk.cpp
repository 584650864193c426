#include "editing/physical/MembershipWalk.h"

#include "core/QuilList.h"
#include "editing/objects/EditListOperations.h"
#include "model/Base.h"
#include "physical/PERUserIntf.h"

#include <QSet>
#include <QUuid>

#include <vector>

void ForEachRelated(IQuilBase* start, bool upwards, bool includeStart, const GUID& skip,
                    const std::function<void(IQuilBase*)>& visit)
{
    if (!start) return;
    QSet<QUuid> visited{skip};
    // An explicit stack: a long chain of groups in a file cannot exhaust the call stack.
    std::vector<com::Ptr<IQuilBase>> pending;
    const auto pushNext = [&](IQuilBase* object) {
        const auto relation = com::Query<IUserGroupRelation>(object);
        const auto next = relation ? (upwards ? relation->GetParents() : relation->GetChildren()) : nullptr;
        for (int i = next ? next->GetCount() - 1 : -1; i >= 0; --i)
            if (auto each = BaseAt(next.get(), i)) pending.push_back(std::move(each));
    };
    if (includeStart)
        pending.emplace_back(start);
    else
        pushNext(start);
    while (!pending.empty()) {
        const auto object = pending.back();
        pending.pop_back();
        const GUID id = object->GetId();
        if (visited.contains(id)) continue;
        visited.insert(id);
        visit(object.get());
        pushNext(object.get());
    }
}
