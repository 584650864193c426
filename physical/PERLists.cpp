#include "physical/PERLists.h"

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
