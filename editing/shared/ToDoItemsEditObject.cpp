#include "editing/shared/ToDoItemsEditObject.h"

#include "core/QuilList.h"

#include <vector>

namespace {

void TakeObjectLink(IQuilBase* source, IUnknown* target)
{
    const auto from = com::Query<IToDO>(source);
    const auto to = com::Query<IToDO>(target);
    if (from && to) to->SetObject(from->GetObject().get());
}

} // namespace

void* TToDoItemsEditObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IToDoItemsEditObject>(this, iid)) return p;
    return TQuilEditListObject::GetInterface(iid);
}

void TToDoItemsEditObject::InitializeEdit()
{
    TQuilEditListObject::InitializeEdit();
    for (int i = 0; i < FWorkingList->GetCount(); ++i) {
        const auto item = FWorkingList->Get(i);
        TakeObjectLink(FindOriginal(item->GetId()).get(), item.get());
    }
}

void TToDoItemsEditObject::AfterAssignObject(IQuilBase* source, IQuilBaseEditable* target)
{
    TQuilEditListObject::AfterAssignObject(source, target);
    if (source && source->GetObjectType() == kToDoItemObjectType) TakeObjectLink(source, target);
}

com::Ptr<IQuilBaseEditable> TToDoItemsEditObject::AddNewItem(bool initialize)
{
    const auto item = TQuilEditListObject::AddNewItem(initialize);
    if (const auto todo = com::Query<IToDO>(item)) todo->SetObject(FOwner.get());
    return item;
}

com::Ptr<IQuilList> TToDoItemsEditObject::GetShownItems()
{
    const auto shown = Create<TQuilList>();
    const GUID modelId = FModel ? FModel->GetId() : GUID();
    for (int i = 0; i < FWorkingList->GetCount(); ++i) {
        const auto item = FWorkingList->Get(i);
        if (FModelItemsOnly != 0) {
            const auto todo = com::Query<IToDO>(item);
            const auto object = todo ? todo->GetObject() : nullptr;
            if (!object || object->GetId() != modelId) continue;
        }
        shown->Add(item.get());
    }
    return com::Ptr<IQuilList>(shown.get());
}

void TToDoItemsEditObject::CommitChanges(const GUID& transactionId)
{
    std::vector<com::Ptr<IQuilBaseEditable>> added;
    for (int i = 0; i < FWorkingList->GetCount(); ++i)
        if (const auto item = EditableAt(FWorkingList.get(), i);
            item && item->GetEditState() == EditState::New)
            added.push_back(item);
    TQuilEditListObject::CommitChanges(transactionId);
    for (const auto& item : added)
        if (const auto original = FindOriginal(item->GetId()))
            TakeObjectLink(com::Query<IQuilBase>(item).get(), original.get());
}

com::Ptr<IQuilBaseEditable> TToDoItemEditObject::CreateWorkingCopy()
{
    const auto original = com::Query<IQuilBase>(FOriginal);
    const auto parent = original ? original->GetOwner() : com::Query<IQuilBase>(FOwner);
    const auto copy = Create<TTodo>(parent.get(), GetNewObjectClassName().toLatin1());
    copy->SetTempObj(true);
    copy->CreateTemplateLists();
    return com::Ptr<IQuilBaseEditable>(static_cast<IQuilBaseEditable*>(copy.get()));
}
