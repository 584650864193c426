#include "model/QuilModelDefList.h"

#include "core/QuilList.h"
#include "model/QuilListOfLists.h"

TQuilModelDefList::TQuilModelDefList(IQuilBase* owner, const QByteArray& scriptClassName)
    : TBase(owner, scriptClassName)
{
    const auto list = Create<TQuilNamedObjectList>();
    list->SetName(QStringLiteral("ModelDefs"));
    FModelDefs = com::Ptr<IInterfaceList>(list.get());
    FOwnedLists->Add(list.get());
}

void* TQuilModelDefList::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilModelDefList>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

com::Ptr<IModelDef> TQuilModelDefList::GetItem(int index)
{
    return com::Query<IModelDef>(FModelDefs->Get(index));
}

void TQuilModelDefList::Add(IModelDef* item)
{
    FModelDefs->Add(item);
}

void TQuilModelDefList::Remove(IModelDef* item)
{
    if (item) FModelDefs->Remove(item);
}

com::Ptr<IModelDef> TQuilModelDefList::FindById(const GUID& id)
{
    for (int i = 0; i < FModelDefs->GetCount(); ++i)
        if (const auto item = com::Query<IModelDef>(FModelDefs->Get(i)); item && item->GetId() == id)
            return item;
    return nullptr;
}
