#include "core/FormatterVersion.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

#include <limits>

namespace {

rtl::EConvertError NotAnInteger(const QByteArray& text)
{
    return rtl::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(rtl::FromAnsi(text)));
}

std::int64_t DecimalPart(const QByteArray& part)
{
    bool ok = false;
    const std::int64_t value = part.trimmed().toLongLong(&ok, 10);
    if (!ok) throw NotAnInteger(part);
    return value;
}

} // namespace

std::int32_t FormatterVersionNumber(const QByteArray& text)
{
    const qsizetype point = text.indexOf('.');
    std::int64_t number = 0;
    if (point < 0) {
        number = DecimalPart(text) * 1000;
    } else {
        number = DecimalPart(text.left(point)) * 1000 + DecimalPart(text.mid(point + 1, 100));
    }
    if (number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max())
        throw NotAnInteger(text);
    return static_cast<std::int32_t>(number);
}

QByteArray FormatterVersionText(std::int32_t number)
{
    return QByteArray::number(number / 1000) + '.' + QByteArray::number(number % 1000);
}
