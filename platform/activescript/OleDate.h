#pragma once
// Dates between the OLE variant (days since 1899-12-30 in local time, the time of day as the
// fraction; before 1899-12-30 the fraction still counts forward from midnight) and ECMAScript
// time values (milliseconds since 1970-01-01 UTC).

namespace activescript {

// NaN for an invalid date.
double TimeValueFromOleDate(double date);
double OleDateFromTimeValue(double timeValue);

} // namespace activescript
