#include "core/DateTools.h"

#include "platform/rtl/Exception.h"

#include <QLocale>
#include <QTimeZone>

#include <cmath>

namespace {

const QDate kEpoch(1899, 12, 30);
constexpr qint64 kMsPerDay = 86400000;

// The user's long time format without its time-zone name, which no reader could take back.
QString LongTimePattern()
{
    const QString pattern = QLocale().timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (QChar c : pattern) {
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u't') continue;
        result += c;
    }
    result.remove(QStringLiteral("()"));
    return result.trimmed();
}

QTime ReadTime(const QString& text)
{
    const QString own = LongTimePattern();
    const QTime fixed = QLocale::c().toTime(text, own);
    if (fixed.isValid()) return fixed;
    const QTime native = QLocale().toTime(text, own);
    if (native.isValid()) return native;
    // Texts written under another locale's time format.
    for (const char* pattern : {"H:mm:ss", "h:mm:ss AP", "H:mm:ss.zzz", "H:mm", "h:mm AP"}) {
        const QTime time = QLocale::c().toTime(text, QString::fromLatin1(pattern));
        if (time.isValid()) return time;
    }
    return {};
}

} // namespace

QDateTime DateTimeToQDateTime(TDateTime value)
{
    // Far beyond any calendar date; converting such a count to whole days would overflow.
    if (!std::isfinite(value) || std::fabs(value) > 1e8) return {};
    double days = std::trunc(value);
    qint64 ms = std::llround(std::fabs(value - days) * kMsPerDay);
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        days += 1;
    }
    return QDateTime(kEpoch.addDays(static_cast<qint64>(days)),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)), Qt::LocalTime);
}

TDateTime QDateTimeToDateTime(const QDateTime& value)
{
    if (!value.isValid()) return 0;
    const QDateTime local = value.toLocalTime();
    const double days = static_cast<double>(kEpoch.daysTo(local.date()));
    const double fraction = static_cast<double>(local.time().msecsSinceStartOfDay()) / kMsPerDay;
    // Before the epoch the time of day still counts forward from the day's start.
    return days >= 0 ? days + fraction : days - fraction;
}

QString DateTimeToFixedText(TDateTime value)
{
    const QDateTime dateTime = DateTimeToQDateTime(value);
    QString text = dateTime.date().toString(QStringLiteral("d/M/yyyy"));
    if (dateTime.time().msecsSinceStartOfDay() != 0)
        text += QLatin1Char(' ') + QLocale::c().toString(dateTime.time(), LongTimePattern());
    return text;
}

TDateTime FixedTextToDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    const QString datePart = blank < 0 ? trimmed : trimmed.left(blank);
    const QString timePart = blank < 0 ? QString() : trimmed.mid(blank + 1).trimmed();
    const QDate date = QDate::fromString(datePart, QStringLiteral("d/M/yyyy"));
    const QTime time = timePart.isEmpty() ? QTime(0, 0) : ReadTime(timePart);
    if (!date.isValid() || !time.isValid())
        throw rtl::EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return QDateTimeToDateTime(QDateTime(date, time, Qt::LocalTime));
}

QString DateTimeToXmlText(TDateTime value)
{
    const QDateTime dateTime = DateTimeToQDateTime(value);
    if (!dateTime.isValid()) return QString();
    QString text = dateTime.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
    const int offset = dateTime.offsetFromUtc();
    if (offset == 0) return text + QLatin1Char('Z');
    const int minutes = std::abs(offset) / 60;
    return text + QLatin1Char(offset < 0 ? '-' : '+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

TDateTime XmlTextToDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return 0;
    const QDateTime dateTime = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    return dateTime.isValid() ? QDateTimeToDateTime(dateTime) : 0;
}
