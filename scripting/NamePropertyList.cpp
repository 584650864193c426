#include "scripting/NamePropertyList.h"

#include "platform/rtl/Exception.h"
#include "scripting/MemberList.h"

void TNamePropertyList::Fill(IQuilAOPropertyList* properties, const TIsStored& isStored)
{
    if (!properties) return;
    const int count = properties->GetCount();
    for (int i = 0; i < count; ++i) {
        com::Ptr<IQuilAOProperty> property = com::Query<IQuilAOProperty>(properties->Get(i));
        if (!property || (isStored && !isStored(property.get()))) continue;
        auto item = std::make_unique<TNamePropertyItem>();
        item->Prop = property;
        item->Name = property->GetName();
        item->Index = i;
        FItems.push_back(std::move(item));
    }
}

TNamePropertyItem& TNamePropertyList::Items(int index)
{
    if (index < 0 || index >= Count()) throw rtl::EListError::IndexOutOfBounds(index);
    return *FItems[static_cast<std::size_t>(index)];
}

std::int32_t TNamePropertyList::Extract(const QString& name)
{
    for (auto it = FItems.begin(); it != FItems.end(); ++it) {
        if ((*it)->Name != name) continue;
        const std::int32_t index = (*it)->Index;
        FItems.erase(it);
        return index;
    }
    return -1;
}
