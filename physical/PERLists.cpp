#include "physical/PERLists.h"

#include "core/QuilLog.h"
#include "model/Model.h"
#include "model/QuilListOfLists.h"

com::Ptr<IQuilList> NewPERList(const QString& name)
{
    com::Ptr<IQuilList> list(Create<TQuilNamedObjectList>().get());
    list->SetName(name);
    return list;
}

IQuilList* ListForType(std::initializer_list<TTypedList> lists, IQuilBase* object)
{
    if (!object) return nullptr;
    const std::int32_t type = object->GetObjectType();
    for (const auto& entry : lists)
        if (entry.ObjectType == type) return entry.List;
    return nullptr;
}

void AddOnce(IQuilList* list, IUnknown* object)
{
    const auto items = com::Query<IInterfaceList>(list);
    if (list && object && items && items->IndexOf(object) < 0) list->Add(object);
}

void RemoveAll(IQuilList* list, IUnknown* object)
{
    const auto items = com::Query<IInterfaceList>(list);
    if (!items || !object) return;
    for (int i = items->GetCount() - 1; i >= 0; --i)
        if (com::Identity(items->Get(i).get()) == com::Identity(object)) items->Delete(i);
}

void ReplaceItems(IQuilList* target, IQuilList* source)
{
    if (!target || target == source) return;
    target->Clear();
    for (int i = 0; source && i < source->GetCount(); ++i)
        target->Add(source->Get(i).get());
}

com::Ptr<IUnknown> PERSlotOf(IQuilList* entries, int index)
{
    const auto items = com::Query<IInterfaceList>(entries);
    if (!items || index < 0 || index >= items->GetCount()) return nullptr;
    return items->Get(index);
}

void PutPERSlot(IQuilList* entries, int index, IUnknown* object)
{
    const auto items = com::Query<IInterfaceList>(entries);
    if (!items) return;
    while (items->GetCount() <= index)
        items->Add(nullptr);
    items->Put(index, object);
}

void RegisterInRoot(IQuilBase* child)
{
    if (!child) return;
    if (const auto registry = com::Query<IObjectRegistry>(child->GetRoot())) registry->RegisterObject(child);
}

GUID IdOf(IUnknown* object)
{
    const auto base = com::Query<IQuilBase>(object);
    return base ? base->GetId() : com::NullGuid;
}

bool SameObject(IUnknown* a, IUnknown* b)
{
    return a && b && IdOf(a) == IdOf(b);
}

void LogPERInformation(const QString& text)
{
    GlobalLog->AddMessage(text, QString(), 0, kLogInformation, 0, false);
}
