#include "scripting/ConstantProxy.h"

#include "platform/rtl/CodePage.h"

namespace {

template <class Record, class Value, class NameIndex, class IdIndex>
void Append(std::vector<Record>& list, NameIndex& byName, IdIndex& byId, const QString& name,
            const Value& value, std::int32_t id)
{
    Record record;
    record.Name = name;
    record.Id = id;
    record.Value = value;
    list.push_back(std::move(record));
    const std::size_t position = list.size() - 1;
    // The first constant of a name keeps the name.
    const QString key = rtl::AnsiAsciiUpper(name);
    if (!byName.contains(key)) byName.insert(key, position);
    byId.insert(id, position);
}

} // namespace

void TConstantProxy::AddText(const QString& name, const QString& value)
{
    Append(FTextConstants, FTextByName, FTextById, name, value, FNextId++);
}

void TConstantProxy::AddInteger(const QString& name, std::int32_t value)
{
    Append(FIntegerConstants, FIntegerByName, FIntegerById, name, value, FNextId++);
}

std::int32_t TConstantProxy::GetIntegerValue(const QString& name)
{
    const auto at = FIntegerByName.constFind(rtl::AnsiAsciiUpper(name));
    return at == FIntegerByName.cend() ? 0 : FIntegerConstants[*at].Value;
}

QString TConstantProxy::GetTextValue(const QString& name)
{
    const auto at = FTextByName.constFind(rtl::AnsiAsciiUpper(name));
    return at == FTextByName.cend() ? QString() : FTextConstants[*at].Value;
}

std::int32_t TConstantProxy::GetIntegerValueById(std::int32_t id)
{
    const auto at = FIntegerById.constFind(id);
    return at == FIntegerById.cend() ? 0 : FIntegerConstants[*at].Value;
}

QString TConstantProxy::GetTextValueById(std::int32_t id)
{
    const auto at = FTextById.constFind(id);
    return at == FTextById.cend() ? QString() : FTextConstants[*at].Value;
}

bool TConstantProxy::IsText(const QString& name)
{
    return FTextByName.contains(rtl::AnsiAsciiUpper(name));
}

bool TConstantProxy::IsInteger(const QString& name)
{
    return FIntegerByName.contains(rtl::AnsiAsciiUpper(name));
}

std::int32_t TConstantProxy::GetId(const QString& name)
{
    const QString key = rtl::AnsiAsciiUpper(name);
    if (const auto at = FIntegerByName.constFind(key); at != FIntegerByName.cend())
        return FIntegerConstants[*at].Id;
    if (const auto at = FTextByName.constFind(key); at != FTextByName.cend()) return FTextConstants[*at].Id;
    return -1;
}

void* TConstantProxy::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IConstantProxy>(this, iid)) return p;
    return com::AutoObject::GetInterface(iid);
}
