#include "model/NameSuffix.h"

#include "core/QuilBaseCore.h"
#include "core/QuilList.h"
#include "model/Base.h"
#include "model/ModelBaseServices.h"
#include "model/ModelGenerableObject.h"
#include "model/NamingConvention.h"

#include <iterator>
#include <optional>

namespace {

bool IsHexDigit(QChar c, std::uint32_t& value)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    else
        return false;
    return true;
}

// The whole text as a 32-bit integer, or nothing.
std::optional<std::int32_t> ReadInt32(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    bool hex = false;
    if (i < n &&
        (text[i] == QLatin1Char('$') || text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0') &&
               (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    if (i >= n) return std::nullopt;

    std::uint64_t value = 0;
    for (; i < n; ++i) {
        std::uint32_t digit = 0;
        if (hex) {
            if (!IsHexDigit(text[i], digit)) return std::nullopt;
            value = value * 16 + digit;
            if (value > 0xFFFFFFFFull) return std::nullopt;
        } else {
            const char16_t u = text[i].unicode();
            if (u < u'0' || u > u'9') return std::nullopt;
            value = value * 10 + (u - u'0');
            if (value > 0x80000000ull) return std::nullopt;
        }
    }
    if (hex) {
        // The bit pattern; a sign negates it in 32 bits.
        const std::uint32_t bits = static_cast<std::uint32_t>(value);
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }
    if (!negative && value > 0x7FFFFFFFull) return std::nullopt;
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(value))
                    : static_cast<std::int32_t>(value);
}

} // namespace

std::int32_t GetNameSuffixNumber(const QString& text, const QString& base)
{
    if (!text.startsWith(base, Qt::CaseSensitive)) return 0;
    return ReadInt32(text.mid(base.size())).value_or(0);
}

bool NumbersByCaption(IUnknown* item)
{
    return item && (com::Query<INamingConventionSupport>(item) || com::Query<IModelGenerableObject>(item)) &&
           com::Query<ICaptionSupport>(item);
}

QString NameSuffixTextOf(IUnknown* item)
{
    if (!item) return QString();
    if (NumbersByCaption(item)) return com::Query<ICaptionSupport>(item)->GetCaption();
    const auto core = com::Query<IQuilBaseCore>(item);
    return core ? core->GetName() : QString();
}

std::int32_t GetHighestNameSuffix(IQuilList* list, const QString& base)
{
    std::int32_t result = 0;
    if (!list) return result;
    for (int i = 0; i < list->GetCount(); ++i) {
        const auto item = list->Get(i);
        result = std::max(result, GetNameSuffixNumber(NameSuffixTextOf(item.get()), base));
    }
    return result;
}

namespace {
// The object whose name changes a caption setter reports itself.
thread_local IQuilBase* g_nameTextHeldFor = nullptr;
} // namespace

bool NameTextHeld(IQuilBase* object)
{
    return object && object == g_nameTextHeldFor;
}

void ReportNameText(IQuilBase* object, bool caption, const QString& before, const QString& after)
{
    if (!object || before == after || !object->GetOwner()) return;
    if (const auto listener = com::Query<INameTextListener>(object->GetRoot()))
        listener->NameTextChanged(object, caption, before, after);
}

void StoreCaption(TBase* object, QString& field, const QString& caption, bool follow)
{
    IQuilBase* self = static_cast<IQuilBase*>(object);
    const QString beforeCaption = field;
    const QString beforeName = object->GetName();
    if (follow) {
        struct THeldName {
            IQuilBase* Previous;
            ~THeldName() { g_nameTextHeldFor = Previous; }
        } held{g_nameTextHeldFor};
        g_nameTextHeldFor = self;
        object->SetNameInternal(caption);
    }
    field = caption;
    ReportNameText(self, true, beforeCaption, field);
    ReportNameText(self, false, beforeName, object->GetName());
}

// ---- TNameSuffixIndex -------------------------------------------------------------------------------

void TNameSuffixIndex::Record(TBaseIndex& index, IUnknown* identity, std::int32_t number)
{
    const auto old = index.Numbers.find(identity);
    if (old != index.Numbers.end()) {
        const auto count = index.Counts.find(old.value());
        if (count != index.Counts.end() && --count->second == 0) index.Counts.erase(count);
        index.Numbers.erase(old);
    }
    if (number <= 0) return;
    index.Numbers.insert(identity, number);
    ++index.Counts[number];
}

std::int32_t TNameSuffixIndex::Highest(IQuilList* list, const QString& base)
{
    if (!list) return 0;
    auto it = FBases.find(base);
    if (it == FBases.end()) {
        it = FBases.insert(base, TBaseIndex());
        for (int i = 0; i < list->GetCount(); ++i) {
            const auto item = list->Get(i);
            Record(*it, com::Identity(item.get()), GetNameSuffixNumber(NameSuffixTextOf(item.get()), base));
        }
    }
    return it->Counts.empty() ? 0 : it->Counts.rbegin()->first;
}

void TNameSuffixIndex::Added(IUnknown* item)
{
    if (FBases.isEmpty() || !item) return;
    const QString text = NameSuffixTextOf(item);
    for (auto it = FBases.begin(); it != FBases.end(); ++it)
        Record(*it, com::Identity(item), GetNameSuffixNumber(text, it.key()));
}

void TNameSuffixIndex::Removed(IUnknown* item)
{
    if (!item) return;
    IUnknown* identity = com::Identity(item);
    // Another item may show this one's name: read the base again.
    for (auto it = FBases.begin(); it != FBases.end();)
        it = it->Numbers.contains(identity) ? FBases.erase(it) : std::next(it);
}

void TNameSuffixIndex::TextChanged(IUnknown* item, bool registered, bool caption, const QString& before,
                                   const QString& after)
{
    if (FBases.isEmpty() || !item) return;
    const bool byCaption = NumbersByCaption(item);
    for (auto it = FBases.begin(); it != FBases.end();) {
        const bool was = GetNameSuffixNumber(before, it.key()) > 0;
        const std::int32_t number = GetNameSuffixNumber(after, it.key());
        bool drop = false;
        if (!was && number <= 0) {
            // Neither text counts under this base.
        } else if (!registered) {
            drop = true;
        } else if (caption == byCaption) {
            // The text the item is numbered by: a number that goes may live on in copies of the name.
            if (was)
                drop = true;
            else
                Record(*it, com::Identity(item), number);
        } else if (!caption) {
            // A name that is not counted itself but may be shown by other items: safe only when it
            // is the caption, which counts.
            const auto captioned = com::Query<ICaptionSupport>(item);
            drop = was || !captioned || captioned->GetCaption() != after;
        }
        it = drop ? FBases.erase(it) : std::next(it);
    }
}
