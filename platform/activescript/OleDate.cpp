#include "platform/activescript/OleDate.h"

#include <QDateTime>

#include <cmath>
#include <limits>

namespace activescript {

namespace {

constexpr double kMsPerDay = 86400000.0;
const QDate kOleEpoch(1899, 12, 30);

} // namespace

double TimeValueFromOleDate(double date)
{
    if (!std::isfinite(date) || std::fabs(date) > 3.0e6) return std::numeric_limits<double>::quiet_NaN();
    const double days = std::trunc(date);
    const qint64 msOfDay = std::llround(std::fabs(date - days) * kMsPerDay);
    const QDateTime local(kOleEpoch.addDays(static_cast<qint64>(days)), QTime(0, 0), Qt::LocalTime);
    return static_cast<double>(local.addMSecs(msOfDay).toMSecsSinceEpoch());
}

double OleDateFromTimeValue(double timeValue)
{
    if (!std::isfinite(timeValue)) return std::numeric_limits<double>::quiet_NaN();
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(timeValue), Qt::LocalTime);
    const double days = static_cast<double>(kOleEpoch.daysTo(local.date()));
    const double fraction = local.time().msecsSinceStartOfDay() / kMsPerDay;
    return days < 0 ? days - fraction : days + fraction;
}

} // namespace activescript
