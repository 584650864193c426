// Dates against the system's date command under a pinned time zone, the parser and formatter, and the
// calendar arithmetic of Time and Day.

#include "sqlparser/Dovekbase/Date.h"
#include "sqlparser/Dovekbase/Day.h"
#include "sqlparser/Dovekbase/Time.h"
#include "tests/sqlparser/SqlParserTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

using namespace dovek5;

namespace {

// Pins the time zone for one test.
class PinnedZone {
public:
    explicit PinnedZone(const char* zone)
    {
        const char* old = std::getenv("TZ");
        FHad = old != nullptr;
        if (old) FOld = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~PinnedZone()
    {
        if (FHad)
            setenv("TZ", FOld.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool FHad = false;
    std::string FOld;
};

std::string DateCommand(const char* zone, long long seconds, const char* format)
{
    std::string out;
    sqlparsertest::Run({"date", "-d", "@" + std::to_string(seconds), std::string("+") + format}, &out,
                       {std::string("TZ=") + zone});
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

long JulianOfCalendar(int y, int m, int d)
{
    std::string out;
    char day[16];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", y, m, d);
    sqlparsertest::Run({"date", "-u", "-d", day, "+%s"}, &out);
    return std::stol(out) / 86400 + 2440588;
}

} // namespace

TEST(Date, InstantsMatchTheDateCommand)
{
    const char* zone = "Europe/Berlin";
    PinnedZone pinned(zone);
    static const long long Instants[] = {
        2,          // 1970-01-01
        68169599,   // 1972-02-29 23:59:59 UTC, a leap day
        951868799,  // 2000-02-29 23:59:59 UTC
        1078099199, // 2004-02-29
        1264982399, // 2010-01-31 23:59:59 UTC: a month end
        1269737999, // 2010-03-28 00:59:59 UTC: the second before the clocks go forward
        1269738000, // 2010-03-28 01:00:00 UTC: the first second of summer time
        1288486799, // 2010-10-31 00:59:59 UTC: the last second of summer time
        1288486800, // 2010-10-31 01:00:00 UTC: back to winter time
        1289260800, // 2010-11-09
        1325376000, // 2012-01-01, a Sunday
        2082758399, // 2035-12-31 23:59:59 UTC
        2147483648, // beyond 32-bit seconds
    };
    for (long long n : Instants) {
        SCOPED_TRACE(n);
        const Date d = Date::FromValue(n);
        EXPECT_EQ(d.Text().Text(), DateCommand(zone, n, "%Y/%m/%d  %H:%M:%S"));
        EXPECT_EQ(std::to_string(d.DayOfWeek()), DateCommand(zone, n, "%w"));
        EXPECT_EQ(d.DayOfYear(), std::stoi(DateCommand(zone, n, "%j")));
        const Day day(d);
        EXPECT_EQ(day.DayOfYear(), d.DayOfYear());
        EXPECT_EQ(JulianDayNumber(d.GetYear(), d.GetMonth(), d.GetDay()),
                  JulianOfCalendar(d.GetYear(), d.GetMonth(), d.GetDay()));
        EXPECT_EQ((WeekdayOf(d.GetYear(), d.GetMonth(), d.GetDay()) + 6) % 7, d.DayOfWeek());
        String formatted;
        d.Format(formatted, "DD-MMM-YYYY hh:mm:ss");
        String expected(DateCommand(zone, n, "%d-%b-%Y %H:%M:%S").c_str());
        expected.MakeUpper();
        EXPECT_EQ(formatted, expected);
        // Back from the fields to the same instant, where the local time is not the hour repeated in autumn.
        if (n != 1288486799 && n != 1288486800) {
            EXPECT_EQ(Date(d.GetYear(), d.GetMonth(), d.GetDay(), d.GetHour(), d.GetMinute(), d.GetSecond())
                          .Value(),
                      n);
        }
    }
}

TEST(Date, SettersParserAndFormatter)
{
    PinnedZone pinned("UTC");
    EXPECT_EQ(Date(10, 11, 9, 24, 0, 0).Text(), "2010/11/09  00:00:00");
    EXPECT_EQ(Date(36, 1, 1, 0, 0, 0).Value(), 0) << "year 36 is 1936, before the library's dates";
    EXPECT_EQ(Date::FromValue(2).Value(), 2);
    EXPECT_NEAR(double(Date(Date::Now).Value()), double(time(nullptr)), 2.0);
    EXPECT_EQ(SetterYear(1920), 2020);
    EXPECT_EQ(SetterYear(1850), 3750);
    EXPECT_EQ(SetterYear(99), 1999);

    static const struct {
        const char* format;
        const char* text;
        const char* expected; // empty: the value 0
    } Parses[] = {
        {"DD-MMM-YY hh:mm", "09-nov-10 13:45", "2010/11/09  13:45:00"},
        {"D/M/YYYY", "9/11/2010", "2010/11/09  00:00:00"},
        {"MMM DD", "January 5", ""},
        {"DD.MM.YYYY", "01.13.2010", ""},
        {"DD.MM.YYYY", "32.01.2010", ""},
        {"DD.MM.YYYY hh:mm", "01.01.2010 10:60", ""},
        {"DD.MM.YYYY", "01.01.2036", ""},
        {"DD.MM.YY", "01.01.36", ""},
        {"DD.MM.YY", "01.01.35", "2035/01/01  00:00:00"},
        {"YYYY-MM-DD", "2012-02-31", "2012/03/02  00:00:00"},
        {"DD.MMM.YYYY", "01.XYZ.2010", ""},
    };
    for (const auto& p : Parses) {
        const Date d(p.format, p.text);
        if (*p.expected)
            EXPECT_EQ(d.Text(), p.expected) << p.format << " " << p.text;
        else
            EXPECT_EQ(d.Value(), 0) << p.format << " " << p.text;
    }
    EXPECT_EQ(Date("DD", "").Value(), 0);
    const Date base(2011, 6, 7, 8, 9, 10);
    EXPECT_EQ(Date("DD", "", &base), base);
    EXPECT_EQ(Date("DD", "15", &base).Text(), "2011/06/15  08:09:10");

    const Date nov(2010, 11, 9, 9, 5, 7);
    String out;
    EXPECT_EQ(nov.Format(out, "hh:mm:ss"), "09:05:07");
    EXPECT_EQ(nov.Format(out, "DD-MMM-YYYY"), "09-NOV-2010");
    EXPECT_EQ(nov.Format(out, "D Mmmm YYYY"), "9 November 2010");
    EXPECT_EQ(nov.Format(out, "YY"), "10");
    EXPECT_EQ(Date(1999, 1, 1, 0, 0, 0).Format(out, "YY"), "99");
    EXPECT_EQ(nov.Format(out, "mmmmmm"), "november05") << "after a month name mm is the minute";
    EXPECT_EQ(nov.Format(out, "h.m.s M/D"), "9.5.7 11/9");
    EXPECT_EQ(Date().Format(out, "YYYY"), "");
    EXPECT_EQ(Date().Text(), "0000/00/00  00:00:00");
    EXPECT_EQ(Date().YymmddText(), "");
    EXPECT_EQ(nov.YymmddText(), "101109");
    EXPECT_EQ(nov.HhmmssccText(), "09050700");
    EXPECT_STREQ(MonthAbbreviation(10), "NOV");
    EXPECT_STREQ(MonthName(0), "JANUARY");

    static const struct {
        int y, m, d, week;
    } Weeks[] = {{2010, 1, 1, 0},   {2010, 1, 3, 0},    {2010, 1, 4, 1},  {2009, 1, 1, 1},
                 {2010, 11, 9, 45}, {2010, 12, 31, 52}, {2012, 1, 1, -1}, {2012, 1, 2, 0}};
    for (const auto& w : Weeks)
        EXPECT_EQ(Date(w.y, w.m, w.d, 12, 0, 0).WeekOfYear(), w.week) << w.y << "-" << w.m << "-" << w.d;
}

TEST(Date, ArithmeticKeepsNowApartAndSummerTimeRight)
{
    PinnedZone pinned("Europe/Berlin");
    const Date zero;
    EXPECT_EQ((zero + 1).Value(), 1) << "a sum of 1 is one second after 1970, not now";
    EXPECT_EQ((Date::FromValue(3) - 2).Value(), 1);
    Date d = Date::FromValue(100);
    d += 5;
    d -= 2;
    EXPECT_EQ((d++).Value(), 104);
    d.AddTime(1, 1, 1);
    EXPECT_EQ(d.Value(), 104 + 3661);
    EXPECT_EQ(Date::Compare(Date::FromValue(5), Date::FromValue(3)), 1);
    // A summer date keeps the hour it was given.
    EXPECT_EQ(Date(2010, 7, 1, 12, 0, 0).GetHour(), 12);
    EXPECT_EQ(Date("DD.MM.YYYY hh:mm", "01.07.2010 13:45").GetHour(), 13);
    Date winter(2010, 1, 15, 12, 0, 0);
    winter.SetMonth(7);
    EXPECT_EQ(winter.GetHour(), 12);
}

TEST(Date, LibraryClockCanBeSet)
{
    const Date target(2020, 2, 29, 12, 0, 0);
    Date::SetClock(target);
    EXPECT_NEAR(double(Date(Date::Now).Value()), double(target.Value()), 2.0);
    EXPECT_EQ(Day(1).Value(), Day(target).Value());
    Date::SetClock(Date::FromValue(time(nullptr)));
    EXPECT_NEAR(double(Date(Date::Now).Value()), double(time(nullptr)), 2.0);
}

TEST(Time, ValuesArithmeticAndTexts)
{
    EXPECT_EQ(Time(123456).Value(), 12345600);
    EXPECT_EQ(Time(12345678).Value(), 12345678);
    EXPECT_FALSE(Time(0).IsSet());
    EXPECT_EQ(Time().Set(24, 0, 0), 0);
    EXPECT_FALSE(Time(25000000).IsValid());
    EXPECT_EQ((Time(23, 59, 30) + 45).Value(), Time(0, 0, 15).Value());
    EXPECT_EQ(Time(12, 0, 0) - Time(11, 59, 0), 60);
    EXPECT_EQ(Time() - Time(1, 0, 0), -1);
    EXPECT_FALSE((Time() + 5).IsSet()) << "an unset time stays unset";
    EXPECT_FALSE((Time() - 5).IsSet());
    EXPECT_EQ((Time(0, 0, 10) - 20).Value(), Time(23, 59, 50).Value());
    Time t(10, 20, 30);
    t.SetMinute(45);
    EXPECT_EQ(t.Value(), Time(10, 45, 30).Value());
    Time unset;
    unset.SetHour(7);
    EXPECT_EQ(unset.Value(), 7000000);
    EXPECT_EQ(Time(9, 5, 7).HhmmssText(), "090507");
    String out;
    EXPECT_EQ(Time(9, 5, 7).Format(out, "hh:mm:ss"), "09:05:07");
    EXPECT_EQ(Time().Format(out, "hh"), "");
    EXPECT_EQ(Time("hh:mm", "13:45").Value(), 13450000);
}

TEST(Day, CalendarArithmetic)
{
    EXPECT_EQ(Day(10, 11, 9).Value(), 20101109);
    EXPECT_EQ(Day(99, 1, 1).Value(), 19990101);
    EXPECT_EQ(Day(1850, 1, 1).Value(), 37500101);
    EXPECT_EQ((Day(20100131) + 1).Value(), 20100201);
    EXPECT_EQ((Day(20100301) - 1).Value(), 20100228);
    EXPECT_EQ((Day(20120228) + 1).Value(), 20120229);
    EXPECT_EQ((Day(20101230) + 5).Value(), 20110104);
    Day d(20101231);
    ++d;
    EXPECT_EQ(d.Value(), 20110101);
    --d;
    EXPECT_EQ(d.Value(), 20101231);
    EXPECT_EQ(Day(20101109).DayOfWeek(), 3);
    EXPECT_EQ(WeekdayOf(2010, 1, 1), 6);
    EXPECT_FALSE(Day(20100229).IsValid());
    EXPECT_TRUE(Day(20120229).IsValid());
    EXPECT_FALSE(Day(990101).IsValid());
    EXPECT_EQ(JulianDayNumber(2000, 1, 1), 2451545);
    String out;
    EXPECT_EQ(Day(20101109).Format(out, "DD Mmm YYYY"), "09 Nov 2010");
    EXPECT_EQ(Day(20101109).Format(out, "YY hh"), "10 hh");
    const Day parsed("DD.MM.YYYY", "31.02.2010");
    EXPECT_EQ(parsed.Value(), 20100231);
    EXPECT_FALSE(parsed.IsValid());
    EXPECT_EQ(Day("DD.MM.YY", "01.02.99").Value(), 19990201);
    EXPECT_EQ(Day().GetYear(), -1);
    EXPECT_EQ(Day(20040101).IsLeapYear(), 1);
    // Julian day numbers and their inverse agree on every day of two centuries.
    for (int v = 19000101; v < 21000101; v = AddDays(v, 1)) {
        int y, m, dd;
        CalendarFromJulianDay(JulianDayNumber(v / 10000, v / 100 % 100, v % 100), y, m, dd);
        ASSERT_EQ(y * 10000 + m * 100 + dd, v);
        ASSERT_EQ(Day(v).DayInYear(), Day(v).DayOfYear()) << v;
    }
}
