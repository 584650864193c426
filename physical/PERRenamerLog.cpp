#include "physical/PERRenamerLog.h"

#include "physical/PERMembers.h"

#include "platform/com/Guid.h"
#include "platform/rtl/Exception.h"

namespace {

bool IsGuidText(const QString& text)
{
    GUID id;
    return com::TryParseGuid(text, id);
}

} // namespace

void* TPERRenamerLog::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERRenamerLog>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

TPERRenamerLog::Entry& TPERRenamerLog::At(std::int32_t index)
{
    if (index < 0 || index >= GetCount()) throw rtl::EListError::IndexOutOfBounds(index);
    return FEntries[static_cast<size_t>(index)];
}

QString TPERRenamerLog::GetItems()
{
    QString text;
    for (const auto& entry : FEntries)
        text += entry.Name + QLatin1Char(';') + com::GuidToString(entry.Id) + QLatin1Char(';');
    return text;
}

void TPERRenamerLog::SetItems(const QString& text)
{
    // A ";" of a name is written as it is: the pieces up to the next GUID text make the name.
    const QStringList pieces = text.isEmpty() ? QStringList() : text.split(QLatin1Char(';'));
    std::vector<Entry> entries;
    for (qsizetype k = 0; k < pieces.size();) {
        // The first piece of an entry is its name, whatever it holds.
        QString name = pieces[k++];
        while (k < pieces.size() && !IsGuidText(pieces[k]))
            name += QLatin1Char(';') + pieces[k++];
        if (k >= pieces.size()) break;
        GUID id;
        com::TryParseGuid(pieces[k++], id);
        entries.push_back({name, id});
    }
    FEntries = std::move(entries);
}

void TPERRenamerLog::Add(const QString& name, const GUID& id)
{
    FEntries.push_back({name, id});
}

void TPERRenamerLog::Delete(std::int32_t index)
{
    At(index);
    FEntries.erase(FEntries.begin() + index);
}

QString TPERRenamerLog::GetName(std::int32_t index)
{
    return At(index).Name;
}

void TPERRenamerLog::SetName(std::int32_t index, const QString& name)
{
    At(index).Name = name;
}

GUID TPERRenamerLog::GetId(std::int32_t index)
{
    return At(index).Id;
}

void TPERRenamerLog::SetId(std::int32_t index, const GUID& id)
{
    At(index).Id = id;
}

std::int32_t TPERRenamerLog::IndexOfId(const GUID& id)
{
    for (size_t i = 0; i < FEntries.size(); ++i)
        if (FEntries[i].Id == id) return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t TPERRenamerLog::DeleteById(const GUID& id)
{
    const std::int32_t index = IndexOfId(id);
    if (index >= 0) Delete(index);
    return index;
}

void TPERREnamerLogFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("PER Renamer Log"));
    r.Property("Items", "{1A607849-DA41-4CFC-8F4F-E28629E3BFB1}", QuilAOType::WideString,
               &permembers::GetText<IPERRenamerLog, &IPERRenamerLog::GetItems>,
               &permembers::SetText<IPERRenamerLog, &IPERRenamerLog::SetItems>)
        .Caption("Items")
        .Attributes({1});
}
