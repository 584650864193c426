#include "sqlparser/Dovekbase/Date.h"

#include "sqlparser/Dovekbase/CharClass.h"
#include "sqlparser/Dovekbase/Day.h"
#include "sqlparser/Dovekbase/Time.h"

#include <atomic>
#include <cstring>

namespace dovek5 {

namespace {

constexpr const char* MonthNames[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                      "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
constexpr const char* MonthAbbreviations[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// The last second the local conversions accept: 3000-12-31 23:59:59 UTC.
constexpr int64_t LastConvertible = 32535215999LL;

std::atomic<int32_t> g_clockOffset{0};

bool ToLocal(int64_t value, tm& out)
{
    if (value < 0 || value > LastConvertible) return false;
    const time_t t = time_t(value);
    return localtime_r(&t, &out) != nullptr;
}

// Local fields to a value; daylight saving is decided for the day itself. 0 when out of range.
int64_t FromLocal(tm fields)
{
    if (fields.tm_hour == 24) fields.tm_hour = 0;
    fields.tm_isdst = -1;
    const time_t t = mktime(&fields);
    if (t == time_t(-1) || int64_t(t) < 0 || int64_t(t) > LastConvertible) return 0;
    return int64_t(t);
}

int MonthFromAbbreviation(const char* letters)
{
    for (int i = 0; i < 12; ++i)
        if (std::strcmp(MonthAbbreviations[i], letters) == 0) return i + 1;
    return 99;
}

} // namespace

const char* MonthName(int index)
{
    return MonthNames[index];
}

const char* MonthAbbreviation(int index)
{
    return MonthAbbreviations[index];
}

int SetterYear(int year)
{
    if (year >= 1900 && year <= 2099) year -= 1900;
    return year >= 0 && year <= 35 ? 2000 + year : 1900 + year;
}

int64_t Date::CurrentTime()
{
    return int64_t(time(nullptr)) + g_clockOffset.load(std::memory_order_relaxed);
}

void Date::SetClock(const Date& date)
{
    g_clockOffset.store(int32_t(date.FValue - int64_t(time(nullptr))), std::memory_order_relaxed);
}

Date::Date(int64_t value) : FValue(value == Now ? CurrentTime() : value) {}

Date Date::FromValue(int64_t value)
{
    Date d;
    d.FValue = value;
    return d;
}

Date::Date(int year, int month, int day, int hour, int minute, int second)
{
    Set(year, month, day, hour, minute, second);
}

Date::Date(int hour, int minute, int second) : FValue(CurrentTime())
{
    SetTime(hour, minute, second);
}

Date::Date(const Time& time) : FValue(CurrentTime())
{
    SetTime(time.GetHour(), time.GetMinute(), time.GetSecond());
}

Date::Date(const Day& day)
{
    if (!day.Value()) return;
    FValue = CurrentTime();
    SetDate(day.GetYear(), day.GetMonth(), day.GetDay());
}

void Date::Set(int year, int month, int day, int hour, int minute, int second)
{
    tm fields{};
    fields.tm_year = SetterYear(year) - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    FValue = FromLocal(fields);
}

void Date::ReplaceFields(int year, int month, int day, int hour, int minute, int second)
{
    tm fields;
    if (!ToLocal(FValue, fields)) {
        FValue = 0;
        return;
    }
    if (year >= 0) fields.tm_year = SetterYear(year) - 1900;
    if (month >= 0) fields.tm_mon = month - 1;
    if (day >= 0) fields.tm_mday = day;
    if (hour >= 0) fields.tm_hour = hour;
    if (minute >= 0) fields.tm_min = minute;
    if (second >= 0) fields.tm_sec = second;
    FValue = FromLocal(fields);
}

void Date::SetDate(int year, int month, int day)
{
    ReplaceFields(year, month, day, -1, -1, -1);
}

void Date::SetTime(int hour, int minute, int second)
{
    ReplaceFields(-1, -1, -1, hour, minute, second);
}

void Date::SetYear(int year)
{
    ReplaceFields(year, -1, -1, -1, -1, -1);
}

void Date::SetMonth(int month)
{
    ReplaceFields(-1, month, -1, -1, -1, -1);
}

void Date::SetDay(int day)
{
    ReplaceFields(-1, -1, day, -1, -1, -1);
}

void Date::SetHour(int hour)
{
    ReplaceFields(-1, -1, -1, hour, -1, -1);
}

void Date::SetMinute(int minute)
{
    ReplaceFields(-1, -1, -1, -1, minute, -1);
}

void Date::SetSecond(int second)
{
    ReplaceFields(-1, -1, -1, -1, -1, second);
}

void Date::SetNow()
{
    FValue = CurrentTime();
}

int Date::Field(int tm::*member, int offset) const
{
    if (!FValue) return 0;
    tm fields;
    return ToLocal(FValue, fields) ? fields.*member + offset : -1;
}

int Date::GetYear() const
{
    return Field(&tm::tm_year, 1900);
}

int Date::GetMonth() const
{
    return Field(&tm::tm_mon, 1);
}

int Date::GetDay() const
{
    return Field(&tm::tm_mday, 0);
}

int Date::GetHour() const
{
    return Field(&tm::tm_hour, 0);
}

int Date::GetMinute() const
{
    return Field(&tm::tm_min, 0);
}

int Date::GetSecond() const
{
    return Field(&tm::tm_sec, 0);
}

int Date::DayOfWeek() const
{
    tm fields;
    return FValue && ToLocal(FValue, fields) ? fields.tm_wday : -1;
}

int Date::DayOfYear() const
{
    tm fields;
    return FValue && ToLocal(FValue, fields) ? fields.tm_yday + 1 : 0;
}

int Date::WeekOfYear() const
{
    tm fields;
    if (!FValue || !ToLocal(FValue, fields)) return -1;
    const int w = fields.tm_wday;
    const int y = fields.tm_yday;
    const int c = (w - y + 700) % 7; // the weekday of 1 January
    int week = y / 7;
    if (c >= 1 && c <= 4) ++week;
    if (w < c) ++week;
    if (w == 0) --week;
    return week;
}

int Date::SecondsOfDay() const
{
    tm f;
    return ToLocal(FValue, f) ? f.tm_hour * 3600 + f.tm_min * 60 + f.tm_sec : 0;
}

int Date::Yyyymmdd() const
{
    tm f;
    return ToLocal(FValue, f) ? (f.tm_year + 1900) * 10000 + (f.tm_mon + 1) * 100 + f.tm_mday : 0;
}

int Date::Yymmdd() const
{
    return Yyyymmdd() % 1000000;
}

int Date::Hhmmss() const
{
    tm f;
    return ToLocal(FValue, f) ? f.tm_hour * 10000 + f.tm_min * 100 + f.tm_sec : 0;
}

int Date::Hhmmsscc() const
{
    return Hhmmss() * 100;
}

bool Date::LocalFields(tm& out) const
{
    return ToLocal(FValue, out);
}

bool Date::UtcFields(tm& out) const
{
    if (FValue < 0 || FValue > LastConvertible) return false;
    const time_t t = time_t(FValue);
    tm fields;
    if (!gmtime_r(&t, &fields)) return false;
    out = fields;
    return true;
}

Date operator+(const Date& date, int seconds)
{
    return Date::FromValue(date.Value() + seconds);
}

Date operator+(int seconds, const Date& date)
{
    return Date::FromValue(date.Value() + seconds);
}

Date operator-(const Date& date, int seconds)
{
    return Date::FromValue(date.Value() - seconds);
}

Date& Date::operator+=(int seconds)
{
    FValue += seconds;
    return *this;
}

Date& Date::operator-=(int seconds)
{
    FValue -= seconds;
    return *this;
}

Date Date::operator++()
{
    ++FValue;
    return *this;
}

Date Date::operator++(int)
{
    ++FValue;
    return *this;
}

Date Date::operator--()
{
    --FValue;
    return *this;
}

Date Date::operator--(int)
{
    --FValue;
    return *this;
}

void Date::AddTime(unsigned hours, unsigned minutes, unsigned seconds)
{
    FValue += uint32_t((hours * 60 + minutes) * 60 + seconds);
}

void Date::SubtractTime(unsigned hours, unsigned minutes, unsigned seconds)
{
    FValue -= uint32_t((hours * 60 + minutes) * 60 + seconds);
}

int Date::Compare(const Date& a, const Date& b)
{
    return a.FValue > b.FValue ? 1 : a.FValue < b.FValue ? -1 : 0;
}

int Date::SortCompare(const Date& a, const Date& b)
{
    return int(uint32_t(a.FValue) - uint32_t(b.FValue));
}

namespace {

// The six fields for the text operations: -1 where the conversion fails, zeros for an unset date.
void TextFields(int64_t value, int f[6])
{
    tm fields;
    if (!value) {
        for (int i = 0; i < 6; ++i)
            f[i] = 0;
        return;
    }
    if (!ToLocal(value, fields)) {
        for (int i = 0; i < 6; ++i)
            f[i] = -1;
        return;
    }
    f[0] = fields.tm_year + 1900;
    f[1] = fields.tm_mon + 1;
    f[2] = fields.tm_mday;
    f[3] = fields.tm_hour;
    f[4] = fields.tm_min;
    f[5] = fields.tm_sec;
}

} // namespace

String Date::Text() const
{
    int f[6];
    TextFields(FValue, f);
    return String::Format("%4.4d/%2.2d/%2.2d  %2.2d:%2.2d:%2.2d", f[0], f[1], f[2], f[3], f[4], f[5]);
}

String Date::DateText() const
{
    int f[6];
    TextFields(FValue, f);
    return String::Format("%4.4d/%2.2d/%2.2d", f[0], f[1], f[2]);
}

String Date::TimeText() const
{
    int f[6];
    TextFields(FValue, f);
    return String::Format("%2.2d:%2.2d:%2.2d", f[3], f[4], f[5]);
}

String Date::YyyymmddText() const
{
    return FValue ? String::Format("%d", Yyyymmdd()) : String();
}

String Date::YymmddText() const
{
    return FValue ? String::Format("%6.6d", Yymmdd()) : String();
}

String Date::HhmmssText() const
{
    return FValue ? String::Format("%6.6d", Hhmmss()) : String();
}

String Date::HhmmssccText() const
{
    return FValue ? String::Format("%8.8d", Hhmmsscc()) : String();
}

String& Date::Format(String& out, const char* format) const
{
    out.Clear();
    tm fields;
    if (!FValue || !ToLocal(FValue, fields)) return out;
    out = FormatCalendar(fields, format, true);
    return out;
}

String FormatCalendar(const tm& fields, const char* format, bool withTime)
{
    String out;
    if (!format) return out;
    const int month = fields.tm_mon;
    bool afterMonthName = false;
    for (const char* p = format; *p;) {
        auto starts = [p](const char* code) { return std::strncmp(p, code, std::strlen(code)) == 0; };
        const bool monthNameBefore = afterMonthName;
        afterMonthName = false;
        if (withTime && monthNameBefore && starts("mm")) {
            out.AppendFormat("%2.2d", fields.tm_min);
            p += 2;
        } else if (withTime && monthNameBefore && starts("m")) {
            out.AppendFormat("%d", fields.tm_min);
            p += 1;
        } else if (starts("YYYY")) {
            out.AppendFormat("%4.4d", fields.tm_year + 1900);
            p += 4;
        } else if (starts("YY")) {
            out.AppendFormat("%2.2d", (fields.tm_year + 1900) % 100);
            p += 2;
        } else if (starts("MMMM") || starts("Mmmm") || starts("mmmm")) {
            String name(MonthNames[month]);
            if (*p == 'm')
                name.MakeLower();
            else if (p[1] == 'm')
                name = String(name.Left(1) + name.Mid(1).Lower());
            out += name;
            p += 4;
            afterMonthName = true;
        } else if (starts("MMM") || starts("Mmm") || starts("mmm")) {
            String name(MonthAbbreviations[month]);
            if (*p == 'm')
                name.MakeLower();
            else if (p[1] == 'm')
                name = String(name.Left(1) + name.Mid(1).Lower());
            out += name;
            p += 3;
            afterMonthName = true;
        } else if (starts("MM")) {
            out.AppendFormat("%2.2d", month + 1);
            p += 2;
        } else if (starts("M")) {
            out.AppendFormat("%d", month + 1);
            p += 1;
        } else if (starts("DD")) {
            out.AppendFormat("%2.2d", fields.tm_mday);
            p += 2;
        } else if (starts("D")) {
            out.AppendFormat("%d", fields.tm_mday);
            p += 1;
        } else if (withTime && (starts("hh") || starts("mm") || starts("ss"))) {
            const char c = *p;
            out.AppendFormat("%2.2d", c == 'h' ? fields.tm_hour : c == 'm' ? fields.tm_min : fields.tm_sec);
            p += 2;
        } else if (withTime && (*p == 'h' || *p == 'm' || *p == 's')) {
            const char c = *p;
            out.AppendFormat("%d", c == 'h' ? fields.tm_hour : c == 'm' ? fields.tm_min : fields.tm_sec);
            p += 1;
        } else {
            out += *p++;
        }
    }
    return out;
}

void ParseCalendarText(const char* format, const char* text, bool withTime, ParsedFields& f)
{
    const char* t = text;
    char previous = 0;
    for (const char* p = format ? format : ""; *p && *t && !f.invalid; ++p) {
        const char c = *p;
        if (c == previous) continue;
        previous = c;
        const bool field =
            c == 'D' || c == 'M' || c == 'Y' || (withTime && (c == 'h' || c == 'm' || c == 's'));
        if (!field) continue;
        while (*t && !chars::IsAlnum(*t))
            ++t;
        if (!*t) break;
        if (c == 'M' && chars::IsAlpha(*t)) {
            char letters[4] = {};
            for (int i = 0; i < 3 && chars::IsAlpha(*t); ++i)
                letters[i] = chars::Upper(*t++);
            f.month = MonthFromAbbreviation(letters);
            continue;
        }
        if (!chars::IsDigit(*t)) {
            f.invalid = true;
            break;
        }
        const int width = c == 'Y' ? 4 : 2;
        int value = 0;
        for (int i = 0; i < width && chars::IsDigit(*t); ++i)
            value = value * 10 + (*t++ - '0');
        switch (c) {
        case 'D':
            f.day = value;
            break;
        case 'M':
            f.month = value;
            break;
        case 'Y':
            f.year = value;
            f.yearRead = true;
            break;
        case 'h':
            f.hour = value == 24 ? 0 : value;
            break;
        case 'm':
            f.minute = value;
            break;
        default:
            f.second = value;
            break;
        }
    }
}

Date::Date(const char* format, const char* text, const Date* base)
{
    ParsedFields f;
    tm defaults{};
    if (base && base->IsSet()) {
        if (!ToLocal(base->FValue, defaults)) return;
    } else {
        if (!text || !*text) return;
        if (!ToLocal(CurrentTime(), defaults)) return;
        defaults.tm_hour = defaults.tm_min = defaults.tm_sec = 0;
    }
    f.year = defaults.tm_year + 1900;
    f.month = defaults.tm_mon + 1;
    f.day = defaults.tm_mday;
    f.hour = defaults.tm_hour;
    f.minute = defaults.tm_min;
    f.second = defaults.tm_sec;
    ParseCalendarText(format, text ? text : "", true, f);
    if (f.yearRead && f.year <= 100) f.year = f.year >= 36 ? 1900 + f.year : 2000 + f.year;
    if (f.invalid || f.day < 1 || f.day > 31 || f.month < 1 || f.month > 12 || f.year < 1970 ||
        f.year > 2035 || f.hour < 0 || f.hour > 23 || f.minute < 0 || f.minute > 59 || f.second < 0 ||
        f.second > 59)
        return;
    tm fields{};
    fields.tm_year = f.year - 1900;
    fields.tm_mon = f.month - 1;
    fields.tm_mday = f.day;
    fields.tm_hour = f.hour;
    fields.tm_min = f.minute;
    fields.tm_sec = f.second;
    FValue = FromLocal(fields);
}

} // namespace dovek5
