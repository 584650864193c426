#include "editing/objects/EditListOperations.h"

#include "editing/objects/EditObjectCodes.h"
#include "model/Base.h"
#include "model/QuilWrapper.h"

#include <cstdlib>

com::Ptr<IQuilBaseEditable> EditableAt(IQuilList* list, int index)
{
    return list ? com::Query<IQuilBaseEditable>(list->Get(index)) : nullptr;
}

com::Ptr<IQuilBase> BaseAt(IQuilList* list, int index)
{
    return list ? com::Query<IQuilBase>(list->Get(index)) : nullptr;
}

com::Ptr<IQuilBaseEditable> EditableById(IQuilList* list, const GUID& id)
{
    return list ? com::Query<IQuilBaseEditable>(list->GetById(id)) : nullptr;
}

com::Ptr<IQuilBase> BaseById(IQuilList* list, const GUID& id)
{
    return list ? com::Query<IQuilBase>(list->GetById(id)) : nullptr;
}

void RenumberLiveItems(IQuilList* list)
{
    std::int32_t ordinal = 0;
    for (int i = 0; list && i < list->GetCount(); ++i) {
        const auto item = EditableAt(list, i);
        if (item && EditState::IsLive(item->GetEditState())) item->SetOrdinal(++ordinal);
    }
}

void CopyOrderFromOriginals(IQuilList* workingList, IQuilList* originalList)
{
    if (!workingList) return;
    for (int i = 0; i < workingList->GetCount(); ++i) {
        const auto item = EditableAt(workingList, i);
        if (!item) continue;
        const std::uint8_t state = item->GetEditState();
        if (state == EditState::New || state == EditState::ReadOnly) continue;
        if (const auto original = originalList ? originalList->GetById(item->GetId()) : nullptr)
            item->SetOrdinal(original->GetOrdinal());
    }
    workingList->Sort();
}

std::int32_t MoveListItemBy(const GUID& id, IQuilList* list, std::int32_t places)
{
    if (!list) return 0;
    const int index = list->IndexOfId(id);
    if (index < 0) return 0;
    list->Renumber();
    const int target = index + places;
    if (places == 0 || target < 0 || target >= list->GetCount()) return 0;
    const auto item = list->Get(index);
    item->SetOrdinal(list->Get(target)->GetOrdinal());
    if (places > 0) {
        for (int i = index + 1; i <= target; ++i) {
            const auto other = list->Get(i);
            other->SetOrdinal(other->GetOrdinal() - 1);
        }
    } else {
        for (int i = index - 1; i >= target; --i) {
            const auto other = list->Get(i);
            other->SetOrdinal(other->GetOrdinal() + 1);
        }
    }
    list->Sort();
    return places;
}

std::int32_t MoveEditListItemBy(const GUID& id, IQuilList* list, std::int32_t places)
{
    if (!list) return 0;
    int index = list->IndexOfId(id);
    if (index < 0) return 0;
    list->Renumber();
    const int step = places > 0 ? 1 : -1;
    int remaining = std::abs(places);
    std::int32_t result = 0;
    const auto item = list->Get(index);
    while (remaining > 0) {
        const int next = index + step;
        if (next < 0 || next >= list->GetCount()) break;
        const auto neighbour = list->Get(next);
        const std::int32_t ordinal = item->GetOrdinal();
        item->SetOrdinal(neighbour->GetOrdinal());
        neighbour->SetOrdinal(ordinal);
        // The swap is done in the list too, so the next neighbour is the one beyond.
        list->Sort();
        index = list->IndexOfId(id);
        result += step;
        const auto editable = com::Query<IQuilBaseEditable>(neighbour);
        if (!editable || EditState::IsLive(editable->GetEditState())) --remaining;
    }
    list->Sort();
    return result;
}

bool ReferencesDiffer(IQuilBase* a, IQuilBase* b)
{
    if (!a && !b) return false;
    if (!a || !b) return true;
    return a->GetId() != b->GetId();
}

bool SameReference(IQuilBase* a, IQuilBase* b)
{
    if (!a) return !b;
    if (!b) return false;
    return a->GetId() == b->GetId();
}

void ReleaseItemReferences(IQuilList* list)
{
    if (!list) return;
    for (int i = 0; i < list->GetCount(); ++i)
        if (const auto internal = com::Query<_IQuilBaseInternal>(list->Get(i))) internal->ReleaseReferences();
    list->Clear();
}

void ReleaseItemTrees(IQuilList* list)
{
    if (!list) return;
    for (int i = 0; i < list->GetCount(); ++i)
        if (const auto internal = com::Query<_IQuilBaseInternal>(list->Get(i))) internal->ReleaseTree();
    list->Clear();
}

namespace {

GUID WrappedIdOf(IUnknown* item)
{
    const auto wrapper = com::Query<IQuilWrapper>(item);
    const auto wrapped = wrapper ? wrapper->GetWrappedObject() : nullptr;
    return wrapped ? wrapped->GetId() : GUID();
}

} // namespace

com::Ptr<IQuilBaseEditable> FindWrapperItem(IQuilBase* object, IQuilList* workingList)
{
    const GUID wrappedId = WrappedIdOf(object);
    if (wrappedId.isNull()) return nullptr;
    const auto item = FindWrapperInList(wrappedId, workingList, true);
    if (item) item->SetId(object->GetId());
    return item;
}

com::Ptr<IQuilBaseEditable> FindWrapperInList(const GUID& wrappedId, IQuilList* list, bool includeRemoved)
{
    for (int i = 0; list && i < list->GetCount(); ++i) {
        const auto item = EditableAt(list, i);
        if (!item || (!includeRemoved && item->GetEditState() == EditState::Removed)) continue;
        if (WrappedIdOf(item.get()) == wrappedId) return item;
    }
    return nullptr;
}
