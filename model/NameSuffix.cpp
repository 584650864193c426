#include "model/NameSuffix.h"

#include "core/QuilBaseCore.h"
#include "core/QuilList.h"
#include "model/ModelBaseServices.h"
#include "model/ModelGenerableObject.h"
#include "model/NamingConvention.h"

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

QString NameSuffixTextOf(IUnknown* item)
{
    if (!item) return QString();
    if (com::Query<INamingConventionSupport>(item) || com::Query<IModelGenerableObject>(item)) {
        if (const auto caption = com::Query<ICaptionSupport>(item)) return caption->GetCaption();
    }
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
