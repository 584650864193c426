#include "sqlparser/Dovekbase/Day.h"

#include "sqlparser/Dovekbase/Date.h"

namespace dovek5 {

namespace {

int CenturyYear(int year)
{
    if (year >= 1900 && year <= 2099) return year;
    return year < 36 ? 2000 + year : 1900 + year;
}

int Compose(int year, int month, int day)
{
    return year * 10000 + month * 100 + day;
}

} // namespace

bool IsLeapYear(int year)
{
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

int DaysInMonth(int year, int month)
{
    if (month == 2) return IsLeapYear(year) ? 29 : 28;
    return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

int WeekdayOf(int year, int month, int day)
{
    const unsigned a = unsigned(month < 3 ? year - 1 : year);
    const unsigned m = unsigned(month);
    const unsigned sum = a / 400 + a % 100 + (a % 100) / 4 + ((month < 3 ? 156u : 0u) + 13u * m - 27u) / 5 +
                         unsigned(day) - 2u * (a / 100) + 78u;
    return int(sum % 7);
}

long JulianDayNumber(int year, int month, int day)
{
    long a, b;
    if (month < 3) {
        a = year > 0 ? year - 1 : 0;
        b = month + 9;
    } else {
        a = year ? year : 1;
        b = month - 3;
    }
    return (a / 100) * 146097 / 4 + day + (153 * b + 2) / 5 + (a % 100) * 1461 / 4 + 1721119;
}

void CalendarFromJulianDay(long j, int& year, int& month, int& day)
{
    const long c = (4 * j - 6884477) / 146097;
    long t = ((4 * j - 146097 * c - 6884477) / 4) * 4;
    const long y = (t + 3) / 1461;
    t = ((t - 1461 * y + 7) / 4) * 5;
    const long m = (t - 3) / 153;
    if (m > 9) {
        year = int(100 * c + y + 1);
        month = int(m - 9);
    } else {
        year = int(100 * c + y);
        month = int(m + 3);
    }
    day = int(((t - 3) % 153 + 5) / 5);
}

int DayInYear(int year, int month, int day)
{
    int n = day;
    for (int m = 1; m < month; ++m)
        n += DaysInMonth(year, m);
    return n;
}

int AddDays(int yyyymmdd, int n)
{
    int y, m, d;
    CalendarFromJulianDay(JulianDayNumber(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100) + n, y, m,
                          d);
    return Compose(y, m, d);
}

Day::Day(int value)
{
    if (value == 1)
        SetToday();
    else
        FValue = value;
}

Day::Day(int year, int month, int day)
{
    Set(year, month, day);
}

Day::Day(const Date& date)
{
    if (date.IsSet()) FValue = Compose(date.GetYear(), date.GetMonth(), date.GetDay());
}

Day::Day(const char* format, const char* text, const Day* base)
{
    ParsedFields f;
    if (base && base->FValue) {
        f.year = base->GetYear();
        f.month = base->GetMonth();
        f.day = base->GetDay();
    } else {
        if (!text || !*text) return;
        const Day today(1);
        f.year = today.GetYear();
        f.month = today.GetMonth();
        f.day = today.GetDay();
    }
    ParseCalendarText(format, text ? text : "", false, f);
    if (f.yearRead && f.year < 100) f.year = f.year < 36 ? 2000 + f.year : 1900 + f.year;
    if (f.invalid || f.day < 1 || f.day > 31 || f.month < 1 || f.month > 12 || f.year < 1 || f.year > 9999)
        return;
    FValue = Compose(f.year, f.month, f.day);
}

void Day::Set(int year, int month, int day)
{
    FValue = Compose(CenturyYear(year), month, day);
}

void Day::SetYear(int year)
{
    FValue = Compose(CenturyYear(year), MonthOf(FValue), DayOf(FValue));
}

void Day::SetMonth(int month)
{
    FValue = Compose(YearOf(FValue), month, DayOf(FValue));
}

void Day::SetDay(int day)
{
    FValue = Compose(YearOf(FValue), MonthOf(FValue), day);
}

void Day::SetToday()
{
    const Date now(Date::Now);
    tm fields;
    FValue = now.LocalFields(fields) ? Compose(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday) : 0;
}

bool Day::IsValid() const
{
    const int y = YearOf(FValue), m = MonthOf(FValue), d = DayOf(FValue);
    return y >= 100 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= dovek5::DaysInMonth(y, m);
}

int Day::IsLeapYear() const
{
    return FValue ? (dovek5::IsLeapYear(YearOf(FValue)) ? 1 : 0) : -1;
}

int Day::DaysInMonth() const
{
    return dovek5::DaysInMonth(YearOf(FValue), MonthOf(FValue));
}

int Day::DayOfWeek() const
{
    return FValue ? WeekdayOf(YearOf(FValue), MonthOf(FValue), DayOf(FValue)) : -1;
}

int Day::DayOfYear() const
{
    if (!FValue) return -1;
    const long year = YearOf(FValue);
    const long a = year ? year - 1 : 0;
    return int(JulianDayNumber(int(year), MonthOf(FValue), DayOf(FValue)) - (a % 100) * 1461 / 4 -
               (a / 100) * 146097 / 4 - 1721425);
}

int Day::DayInYear() const
{
    return FValue ? dovek5::DayInYear(YearOf(FValue), MonthOf(FValue), DayOf(FValue)) : -1;
}

String Day::Text() const
{
    return FValue ? String::Format("%d", FValue) : String();
}

String Day::YymmddText() const
{
    return FValue ? String::Format("%6.6d", Yymmdd()) : String();
}

String& Day::Format(String& out, const char* format) const
{
    out.Clear();
    if (!FValue) return out;
    tm fields{};
    fields.tm_year = YearOf(FValue) - 1900;
    fields.tm_mon = MonthOf(FValue) - 1;
    fields.tm_mday = DayOf(FValue);
    if (fields.tm_mon < 0 || fields.tm_mon > 11) return out;
    out = FormatCalendar(fields, format, false);
    return out;
}

Day operator+(const Day& day, int days)
{
    Day result(day);
    result += days;
    return result;
}

Day operator+(int days, const Day& day)
{
    return day + days;
}

Day operator-(const Day& day, int days)
{
    Day result(day);
    result -= days;
    return result;
}

Day& Day::operator+=(int days)
{
    FValue = DayOf(FValue) + days > 28 ? AddDays(FValue, days) : FValue + days;
    return *this;
}

Day& Day::operator-=(int days)
{
    FValue = DayOf(FValue) - days <= 0 ? AddDays(FValue, -days) : FValue - days;
    return *this;
}

Day& Day::operator++()
{
    FValue = DayOf(FValue) > 27 ? AddDays(FValue, 1) : FValue + 1;
    return *this;
}

Day& Day::operator--()
{
    FValue = DayOf(FValue) < 2 ? AddDays(FValue, -1) : FValue - 1;
    return *this;
}

int Day::Compare(const Day& a, const Day& b)
{
    return a.FValue > b.FValue ? 1 : a.FValue < b.FValue ? -1 : 0;
}

} // namespace dovek5
