#include "scripting/TextConversion.h"

#include "platform/rtl/Exception.h"

#include <cmath>
#include <limits>

namespace {

[[noreturn]] void RaiseNotInteger(const QString& text)
{
    throw rtl::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

} // namespace

std::int32_t TextToInt(const QString& text)
{
    QStringView rest(text);
    while (!rest.isEmpty() && rest.front() == QLatin1Char(' '))
        rest = rest.mid(1);
    bool negative = false;
    if (!rest.isEmpty() && (rest.front() == QLatin1Char('-') || rest.front() == QLatin1Char('+'))) {
        negative = rest.front() == QLatin1Char('-');
        rest = rest.mid(1);
    }
    int base = 10;
    if (rest.startsWith(QLatin1Char('$'))) {
        base = 16;
        rest = rest.mid(1);
    } else if (rest.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        rest = rest.mid(2);
    }
    if (rest.isEmpty()) RaiseNotInteger(text);
    std::int64_t value = 0;
    for (QChar c : rest) {
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                          : base == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')
                              ? c.toLower().unicode() - 'a' + 10
                              : -1;
        if (digit < 0) RaiseNotInteger(text);
        value = value * base + digit;
        if (value > std::int64_t(std::numeric_limits<std::uint32_t>::max())) RaiseNotInteger(text);
    }
    // Hexadecimal texts cover the whole 32 bits ("$FFFFFFFF" is -1); decimal ones the signed range.
    if (base == 16 && !negative) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    if (negative) value = -value;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        RaiseNotInteger(text);
    return static_cast<std::int32_t>(value);
}

bool TextToBool(const QString& text)
{
    bool isNumber = false;
    const double number = text.trimmed().toDouble(&isNumber);
    // Qt also reads "inf" and "nan", which the runtime's number conversion refuses.
    if (isNumber && std::isfinite(number)) return number != 0;
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    throw rtl::EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
}

QString BoolToText(bool value)
{
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}
