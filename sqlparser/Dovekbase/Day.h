#pragma once
// A calendar day kept as the decimal number YYYYMMDD; 0 means unset. With the calendar arithmetic it
// needs: leap years, month lengths, weekdays and Julian day numbers.

#include "sqlparser/Dovekbase/String.h"

namespace dovek5 {

class Date;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// 0 = Saturday, 1 = Sunday ... 6 = Friday.
int WeekdayOf(int year, int month, int day);
long JulianDayNumber(int year, int month, int day);
void CalendarFromJulianDay(long number, int& year, int& month, int& day);
int DayInYear(int year, int month, int day);
// The YYYYMMDD n days later (n may be negative).
int AddDays(int yyyymmdd, int n);

class Day {
public:
    Day() = default;
    // 0 gives unset, 1 today; anything else is YYYYMMDD.
    explicit Day(int value);
    Day(int year, int month, int day);
    explicit Day(const Date& date);
    Day(const char* format, const char* text, const Day* base = nullptr);
    virtual ~Day() = default;
    Day(const Day&) = default;
    Day& operator=(const Day&) = default;

    void Set(int year, int month, int day);
    void SetYear(int year);
    void SetMonth(int month);
    void SetDay(int day);
    void SetToday();

    int Value() const { return FValue; }
    int Yymmdd() const { return FValue % 1000000; }
    int GetYear() const { return FValue ? YearOf(FValue) : -1; }
    int GetMonth() const { return FValue ? MonthOf(FValue) : -1; }
    int GetDay() const { return FValue ? DayOf(FValue) : -1; }
    static int YearOf(int value) { return value / 10000; }
    static int ShortYearOf(int value) { return value / 10000 % 100; }
    static int MonthOf(int value) { return value / 100 % 100; }
    static int DayOf(int value) { return value % 100; }
    bool IsValid() const;
    int IsLeapYear() const;
    int DaysInMonth() const;
    int DayOfWeek() const;
    int DayOfYear() const;
    int DayInYear() const;
    String Text() const;
    String YymmddText() const;
    String& Format(String& out, const char* format) const;

    Day& operator+=(int days);
    Day& operator-=(int days);
    Day& operator++();
    Day& operator--();
    static int Compare(const Day& a, const Day& b);
    bool operator<(const Day& o) const { return FValue < o.FValue; }
    bool operator<=(const Day& o) const { return FValue <= o.FValue; }
    bool operator>(const Day& o) const { return FValue > o.FValue; }
    bool operator>=(const Day& o) const { return FValue >= o.FValue; }
    bool operator==(const Day& o) const { return FValue == o.FValue; }
    bool operator!=(const Day& o) const { return FValue != o.FValue; }

private:
    int FValue = 0;
};

Day operator+(const Day& day, int days);
Day operator+(int days, const Day& day);
Day operator-(const Day& day, int days);

} // namespace dovek5
