// The "Testing class Date" group of the ORVIN suite, and the Replace benchmark beside the checks.

#include "sqlparser/Dovekbase/Day.h"
#include "sqlparser/Dovekbase/OrvinChecks.h"
#include "sqlparser/Dovekbase/Timing.h"

#include <cstdio>
#include <cstring>

namespace dovek5 {

void OrvinSelfTest::DateChecks()
{
    Heading("DayInYear");
    static constexpr struct {
        int day;
        int inYear;
    } Cases[] = {{20100101, 1},   {20031231, 365}, {20041231, 366},
                 {20101109, 313}, {20121109, 314}, {20030505, 125}};
    for (const auto& c : Cases)
        ORV_CHECK(Day(c.day).DayInYear() == c.inYear);
}

void BenchmarkReplace(const char* label, const char* text, const char* find, const char* replacement)
{
    const String source(text);
    TimedInterval interval;
    for (int i = 0; i < 1000; ++i) {
        String copy(source);
        copy.Replace(find, replacement);
    }
    const int64_t ticks = interval.Elapsed();
    const String line = String::Format("\n%zu -> %zu ", std::strlen(find ? find : ""),
                                       std::strlen(replacement ? replacement : "")) +
                        String(label ? label : "") + String(":") + FormatDuration(ticks) + String("\n");
    std::fwrite(line.Text(), 1, line.Length(), stdout);
}

} // namespace dovek5
