#include "sqlparser/Dovekbase/Time.h"

#include "sqlparser/Dovekbase/Date.h"

namespace dovek5 {

namespace {

int ClockValue(int hour, int minute, int second)
{
    return (hour == 24 ? 0 : hour) * 1000000 + minute * 10000 + second * 100;
}

} // namespace

Time::Time(int value)
{
    if (value == 0) return;
    if (value == 1)
        SetNow();
    else
        FValue = value > 999999 ? value : value * 100;
}

Time::Time(int hour, int minute, int second) : FValue(ClockValue(hour, minute, second)) {}

Time::Time(const Date& date)
{
    if (date.IsSet()) FValue = ClockValue(date.GetHour(), date.GetMinute(), date.GetSecond());
}

Time::Time(const char* format, const char* text)
{
    const Date parsed(format, text);
    if (parsed.IsSet()) FValue = ClockValue(parsed.GetHour(), parsed.GetMinute(), parsed.GetSecond());
}

int Time::Set(int hour, int minute, int second)
{
    FValue = ClockValue(hour, minute, second);
    return FValue;
}

void Time::SetHour(int hour)
{
    FValue = IsSet() ? ClockValue(hour, 0, 0) + FValue % 1000000 : ClockValue(hour, 0, 0);
}

void Time::SetMinute(int minute)
{
    const int base = IsSet() ? FValue : 0;
    FValue = ClockValue(HoursOf(base), minute, SecondsOf(base));
}

void Time::SetSecond(int second)
{
    const int base = IsSet() ? FValue : 0;
    FValue = ClockValue(HoursOf(base), MinutesOf(base), second);
}

void Time::SetNow()
{
    const Date now(Date::Now);
    tm fields;
    FValue = now.LocalFields(fields) ? ClockValue(fields.tm_hour, fields.tm_min, fields.tm_sec) : 0;
}

bool Time::IsValid() const
{
    return IsSet() && FValue >= 0 && HoursOf(FValue) <= 23 && MinutesOf(FValue) < 60 &&
           SecondsOf(FValue) < 60;
}

int Time::SecondsOfDay() const
{
    return IsSet() ? HoursOf(FValue) * 3600 + MinutesOf(FValue) * 60 + SecondsOf(FValue) : -1;
}

String Time::HhmmssText() const
{
    return IsSet() ? String::Format("%6.6d", Hhmmss()) : String();
}

String Time::HhmmssccText() const
{
    return IsSet() ? String::Format("%8.8d", FValue) : String();
}

String& Time::Format(String& out, const char* format) const
{
    out.Clear();
    if (!IsSet()) return out;
    tm fields{};
    fields.tm_year = 70;
    fields.tm_mday = 1;
    fields.tm_hour = GetHour();
    fields.tm_min = GetMinute();
    fields.tm_sec = GetSecond();
    out = FormatCalendar(fields, format, true);
    return out;
}

void Time::MoveBy(long long seconds)
{
    if (!IsSet()) return;
    const long long r = ((SecondsOfDay() + seconds) % 86400 + 86400) % 86400;
    FValue = ClockValue(int(r / 3600), int(r / 60 % 60), int(r % 60));
}

void Time::AddTime(int hours, int minutes, int seconds)
{
    MoveBy((hours * 60LL + minutes) * 60 + seconds);
}

void Time::SubtractTime(int hours, int minutes, int seconds)
{
    MoveBy(-((hours * 60LL + minutes) * 60 + seconds));
}

Time& Time::operator+=(int seconds)
{
    MoveBy(seconds);
    return *this;
}

Time& Time::operator-=(int seconds)
{
    MoveBy(-(long long)seconds);
    return *this;
}

Time Time::operator++()
{
    MoveBy(1);
    return *this;
}

Time Time::operator++(int)
{
    MoveBy(1);
    return *this;
}

Time Time::operator--()
{
    MoveBy(-1);
    return *this;
}

Time Time::operator--(int)
{
    MoveBy(-1);
    return *this;
}

int Time::Compare(const Time& a, const Time& b)
{
    return a.FValue > b.FValue ? 1 : a.FValue < b.FValue ? -1 : 0;
}

Time operator+(const Time& time, int seconds)
{
    Time result(time);
    result += seconds;
    return result;
}

Time operator+(int seconds, const Time& time)
{
    return time + seconds;
}

Time operator-(const Time& time, int seconds)
{
    Time result(time);
    result -= seconds;
    return result;
}

int operator-(const Time& a, const Time& b)
{
    if (!a.IsSet() || !b.IsSet()) return -1;
    return a.SecondsOfDay() - b.SecondsOfDay();
}

} // namespace dovek5
