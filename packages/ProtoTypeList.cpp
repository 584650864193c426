#include "packages/ProtoTypeList.h"

#include "platform/rtl/Exception.h"

QString KindCaptionOf(const TModelDefClass* modelDefClass)
{
    return modelDefClass && modelDefClass->GetKindCaption ? modelDefClass->GetKindCaption() : QString();
}

bool IsSingleDefinitionKindOf(const TModelDefClass* modelDefClass)
{
    return !modelDefClass || !modelDefClass->IsSingleDefinitionKind ||
           modelDefClass->IsSingleDefinitionKind();
}

TProtoTypeList::~TProtoTypeList()
{
    // The base destructor cannot reach ItemDeleted: the records go here.
    Clear();
}

void* TProtoTypeList::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IProtoTypeList, IProtoTypeListS>(this, iid)) return p;
    return TQuilInterfacedList::GetInterface(iid);
}

void TProtoTypeList::ItemDeleted(void* item)
{
    delete static_cast<TRecord*>(item);
}

void TProtoTypeList::Add(std::int32_t objectType, const TModelDefClass* modelDefClass)
{
    TQuilInterfacedList::Add(new TRecord{objectType, modelDefClass});
}

const TProtoTypeList::TRecord& TProtoTypeList::RecordAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(FItems.size())) throw rtl::EListError::IndexOutOfBounds(index);
    return *static_cast<const TRecord*>(FItems[index]);
}

const TProtoTypeList::TRecord* TProtoTypeList::Find(std::int32_t objectType) const
{
    for (const void* item : FItems)
        if (const auto* record = static_cast<const TRecord*>(item); record->ObjectType == objectType)
            return record;
    return nullptr;
}

const TModelDefClass* TProtoTypeList::FindClass(std::int32_t objectType)
{
    const TRecord* record = Find(objectType);
    return record ? record->Class : nullptr;
}

std::int32_t TProtoTypeList::GetObjectType(int index)
{
    return RecordAt(index).ObjectType;
}

QString TProtoTypeList::GetCaption(int index)
{
    return KindCaptionOf(RecordAt(index).Class);
}

QString TProtoTypeList::FindCaption(std::int32_t objectType)
{
    const TRecord* record = Find(objectType);
    return record ? KindCaptionOf(record->Class) : QString();
}

bool TProtoTypeList::IsSingleDefinitionKind(int index)
{
    return IsSingleDefinitionKindOf(RecordAt(index).Class);
}
