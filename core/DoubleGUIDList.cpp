#include "core/DoubleGUIDList.h"

#include "core/ListIndex.h"

int TDoubleGUIDList::Add(const GUID& guid1, const GUID& guid2, std::int32_t value)
{
    FItems.push_back(std::make_unique<TDoubleGUID>(TDoubleGUID{guid1, guid2, value, QString()}));
    return GetCount() - 1;
}

void TDoubleGUIDList::SetSecond(const GUID& guid1, const GUID& guid2, const QString& text)
{
    if (TDoubleGUID* record = FindByGUID1(guid1)) {
        record->GUID2 = guid2;
        record->Text = text;
        return;
    }
    FItems.push_back(std::make_unique<TDoubleGUID>(TDoubleGUID{guid1, guid2, 0, text}));
}

TDoubleGUID* TDoubleGUIDList::FindByGUID1(const GUID& id) const
{
    for (const auto& record : FItems)
        if (record->GUID1 == id) return record.get();
    return nullptr;
}

TDoubleGUID* TDoubleGUIDList::FindByGUID2(const GUID& id) const
{
    for (const auto& record : FItems)
        if (record->GUID2 == id) return record.get();
    return nullptr;
}

TDoubleGUID& TDoubleGUIDList::At(int index) const
{
    CheckListIndex(index, GetCount());
    return *FItems[index];
}

GUID TDoubleGUIDList::GetGUID1(int index) const
{
    return At(index).GUID1;
}

GUID TDoubleGUIDList::GetGUID2(int index) const
{
    return At(index).GUID2;
}

TDoubleGUID TDoubleGUIDList::GetRecord(int index) const
{
    return At(index);
}

QString TDoubleGUIDList::GetText(int index) const
{
    return At(index).Text;
}

void TDoubleGUIDList::SetGUID1(int index, const GUID& id)
{
    At(index).GUID1 = id;
}

void TDoubleGUIDList::SetGUID2(int index, const GUID& id)
{
    At(index).GUID2 = id;
}
