#pragma once
// A point in time: seconds since 1970-01-01 00:00:00 UTC, 0 meaning unset. Calendar fields are those of
// local time. "Now" is the library clock: the system time plus an offset that SetClock moves.
//
// Local conversions cover 1970-01-01 to 3000-12-31 UTC; outside that range a conversion fails (a setter
// then gives 0, a getter its failure marker).

#include "sqlparser/Dovekbase/String.h"

#include <cstdint>
#include <ctime>

namespace dovek5 {

class Time;
class Day;

const char* MonthName(int index);
const char* MonthAbbreviation(int index);

class Date {
public:
    static constexpr int64_t Now = 1;

    Date() = default;
    // The value 1 means now.
    explicit Date(int64_t value);
    Date(int year, int month, int day, int hour, int minute, int second);
    // Today at that time.
    Date(int hour, int minute, int second);
    explicit Date(const Time& time);
    explicit Date(const Day& day);
    // The text parser; with a set base its fields are the defaults.
    Date(const char* format, const char* text, const Date* base = nullptr);
    virtual ~Date() = default;
    Date(const Date&) = default;
    Date& operator=(const Date&) = default;

    // A date of exactly this value; 1 stays one second after 1970 and does not mean now.
    static Date FromValue(int64_t value);
    // The library clock.
    static int64_t CurrentTime();
    // Moves the library clock so that now equals the given date.
    static void SetClock(const Date& date);

    void Set(int year, int month, int day, int hour, int minute, int second);
    void SetDate(int year, int month, int day);
    void SetTime(int hour, int minute, int second);
    void SetYear(int year);
    void SetMonth(int month);
    void SetDay(int day);
    void SetHour(int hour);
    void SetMinute(int minute);
    void SetSecond(int second);
    void SetNow();

    int64_t Value() const { return FValue; }
    bool IsSet() const { return FValue != 0; }
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int DayOfWeek() const;
    int DayOfYear() const;
    int WeekOfYear() const;
    int SecondsOfDay() const;
    int Yyyymmdd() const;
    int Yymmdd() const;
    int Hhmmss() const;
    int Hhmmsscc() const;
    // Copied into out when given; false when the conversion fails.
    bool LocalFields(tm& out) const;
    bool UtcFields(tm& out) const;

    Date& operator+=(int seconds);
    Date& operator-=(int seconds);
    Date operator++();
    Date operator++(int);
    Date operator--();
    Date operator--(int);
    void AddTime(unsigned hours, unsigned minutes, unsigned seconds);
    void SubtractTime(unsigned hours, unsigned minutes, unsigned seconds);
    static int Compare(const Date& a, const Date& b);
    static int SortCompare(const Date& a, const Date& b);
    bool operator<(const Date& o) const { return FValue < o.FValue; }
    bool operator<=(const Date& o) const { return FValue <= o.FValue; }
    bool operator>(const Date& o) const { return FValue > o.FValue; }
    bool operator>=(const Date& o) const { return FValue >= o.FValue; }
    bool operator==(const Date& o) const { return FValue == o.FValue; }
    bool operator!=(const Date& o) const { return FValue != o.FValue; }

    String Text() const;
    String DateText() const;
    String TimeText() const;
    String YyyymmddText() const;
    String YymmddText() const;
    String HhmmssText() const;
    String HhmmssccText() const;
    String& Format(String& out, const char* format) const;

private:
    void ReplaceFields(int year, int month, int day, int hour, int minute, int second);
    int Field(int tm::*member, int offset) const;
    int64_t FValue = 0;
};

Date operator+(const Date& date, int seconds);
Date operator+(int seconds, const Date& date);
Date operator-(const Date& date, int seconds);

// The year rule of the setters: 1900-2099 lose 1900; then 0-35 mean 2000+, anything else 1900+.
int SetterYear(int year);
// Formats calendar fields with the codes of Date::Format; withTime allows the time codes.
String FormatCalendar(const tm& fields, const char* format, bool withTime);

// The fields a date or day text gives, and whether they are valid; shared by the Date and Day parsers.
struct ParsedFields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool yearRead = false; // the year came from the text, as written (two-digit forms not yet applied)
    bool invalid = false;
};
// Reads the text by the format (D, M, Y and, with withTime, h, m, s) over the defaults in fields.
void ParseCalendarText(const char* format, const char* text, bool withTime, ParsedFields& fields);

} // namespace dovek5
