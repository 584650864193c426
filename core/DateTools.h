#pragma once
// Date-time texts. A TDateTime counts days since 1899-12-30 in local time; its fraction is the time
// of day.

#include <QDateTime>
#include <QString>

using TDateTime = double;

QDateTime DateTimeToQDateTime(TDateTime value);
TDateTime QDateTimeToDateTime(const QDateTime& value);

// The date as d/M/yyyy whatever the locale, then, unless the time is midnight, a blank and the time
// in the user's long time format (without a time-zone name).
QString DateTimeToFixedText(TDateTime value);
// Reads what DateTimeToFixedText writes, day before month in every locale. Raises
// rtl::EConvertError for a text that is not a date.
TDateTime FixedTextToDateTime(const QString& text);
// XML Schema dateTime with milliseconds and the local offset ("Z" for offset zero).
QString DateTimeToXmlText(TDateTime value);
// 0 for an empty or unreadable text.
TDateTime XmlTextToDateTime(const QString& text);
