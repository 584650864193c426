#pragma once
// A time of day kept as the decimal number HHMMSScc; -1 means unset.

#include "sqlparser/Dovekbase/String.h"

namespace dovek5 {

class Date;

class Time {
public:
    Time() = default;
    // 0 gives unset, 1 now; above 999999 the value is HHMMSScc, otherwise HHMMSS.
    explicit Time(int value);
    Time(int hour, int minute, int second);
    explicit Time(const Date& date);
    Time(const char* format, const char* text);
    virtual ~Time() = default;
    Time(const Time&) = default;
    Time& operator=(const Time&) = default;

    int Set(int hour, int minute, int second);
    void SetHour(int hour);
    void SetMinute(int minute);
    void SetSecond(int second);
    void SetNow();

    int Value() const { return FValue; }
    bool IsSet() const { return FValue != -1; }
    bool IsValid() const;
    int GetHour() const { return IsSet() ? HoursOf(FValue) : -1; }
    int GetMinute() const { return IsSet() ? MinutesOf(FValue) : -1; }
    int GetSecond() const { return IsSet() ? SecondsOf(FValue) : -1; }
    int SecondsOfDay() const;
    int Hhmmss() const { return IsSet() ? FValue / 100 : -1; }
    static int HoursOf(int value) { return value / 1000000; }
    static int MinutesOf(int value) { return value / 10000 % 100; }
    static int SecondsOf(int value) { return value / 100 % 100; }
    String HhmmssText() const;
    String HhmmssccText() const;
    String& Format(String& out, const char* format) const;

    void AddTime(int hours, int minutes, int seconds);
    void SubtractTime(int hours, int minutes, int seconds);
    Time& operator+=(int seconds);
    Time& operator-=(int seconds);
    Time operator++();
    Time operator++(int);
    Time operator--();
    Time operator--(int);
    static int Compare(const Time& a, const Time& b);
    bool operator<(const Time& o) const { return FValue < o.FValue; }
    bool operator<=(const Time& o) const { return FValue <= o.FValue; }
    bool operator>(const Time& o) const { return FValue > o.FValue; }
    bool operator>=(const Time& o) const { return FValue >= o.FValue; }
    bool operator==(const Time& o) const { return FValue == o.FValue; }
    bool operator!=(const Time& o) const { return FValue != o.FValue; }

private:
    void MoveBy(long long seconds);
    int FValue = -1;
};

// An unset time stays unset.
Time operator+(const Time& time, int seconds);
Time operator+(int seconds, const Time& time);
Time operator-(const Time& time, int seconds);
// The difference of the two times of day in seconds; -1 when either is unset.
int operator-(const Time& a, const Time& b);

} // namespace dovek5
