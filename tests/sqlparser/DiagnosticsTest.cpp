// Performance statistics and reports, the timing formats, stack dumps and the crash report, the text
// difference report and the diagnostic settings.

#include "sqlparser/Dovekbase/CallStackDumper.h"
#include "sqlparser/Dovekbase/DiagSettings.h"
#include "sqlparser/Dovekbase/DirList.h"
#include "sqlparser/Dovekbase/OrvHeap.h"
#include "sqlparser/Dovekbase/PerfStats.h"
#include "sqlparser/Dovekbase/SelfTest.h"
#include "sqlparser/Dovekbase/TextDiffer.h"
#include "sqlparser/Dovekbase/ThreadStats.h"
#include "sqlparser/Dovekbase/Timing.h"
#include "tests/sqlparser/SqlParserTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <pthread.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace dovek5;

namespace {

std::vector<std::string> ReportFiles(const std::string& folder, const char* pattern)
{
    DirList list;
    list.Read(FilePath((folder + "/" + pattern).c_str()), true);
    std::vector<std::string> names;
    for (FilePath* p = list.First(); p; p = list.Next())
        names.push_back(p->Text());
    return names;
}

// The number a report line gives for a label.
long long CountOf(const std::string& report, const std::string& label)
{
    const size_t at = report.find(" " + label + ":");
    if (at == std::string::npos) return -1;
    return std::stoll(report.substr(at + label.size() + 2, 8));
}

__attribute__((noinline)) std::string DumpFromHere()
{
    struct Capture : CallStackDumper {
        std::string text;
        void WriteOutput(const char* t) override { text += t; }
    } dumper;
    EXPECT_TRUE(dumper.DumpThread());
    EXPECT_FALSE(dumper.DumpThread(1)) << "another thread";
    return dumper.text;
}

} // namespace

TEST(Timing, Formats)
{
    EXPECT_EQ(FormatDuration(0), "    0   ");
    EXPECT_EQ(FormatDuration(9999), " 9999 ns");
    EXPECT_EQ(FormatDuration(10000), "   10 us");
    EXPECT_EQ(FormatDuration(12000000), "   12*ms");
    EXPECT_EQ(FormatDuration(12000000000LL), "   12**s");
    EXPECT_EQ(SizeText(10239), "10239 B");
    EXPECT_EQ(SizeText(10240), "   10 KB");
    EXPECT_EQ(SizeText(10485760), "   10 MB");
    EXPECT_EQ(CountLine("x", 2500000), (std::string(49, ' ') + "x:    2500 K\n").c_str());
    EXPECT_EQ(CountLine("x", 42), (std::string(49, ' ') + "x:      42\n").c_str());
    EXPECT_EQ(PercentBar(50, 10), "[*****     ]");
    EXPECT_EQ(PercentBar(150, 4), "[****]");
    EXPECT_EQ(TimedInterval::Checked(0, 2000000000, 100, 50), 1) << "the tick count wrapped";
    const int anomalies = TimerAnomalyCount();
    EXPECT_EQ(TimedInterval::Checked(0, 2000000000, 0, 100), 1) << "2 s against 100 ms";
    EXPECT_EQ(TimerAnomalyCount(), anomalies + 1);
    EXPECT_EQ(TimedInterval::Checked(0, 2000000000, 0, 1900), 2000000000);
    StatRow once;
    once.Add(1000);
    EXPECT_EQ(once.Text("expr"),
              String::Format("%45.45s %8u  ", "expr", 1u) + FormatDuration(1000) + String("\n"));
}

TEST(Timing, HistogramBuckets)
{
    EXPECT_EQ(SizeHistogram::BucketOf(7), 0u);
    EXPECT_EQ(SizeHistogram::BucketOf(8), 1u);
    EXPECT_EQ(SizeHistogram::BucketOf(4095), 9u);
    EXPECT_EQ(SizeHistogram::BucketOf(524287), 16u);
    EXPECT_EQ(SizeHistogram::BucketOf(524288), 17u);
}

TEST(PerfStats, ApiTimingReportSwitchesCountingOn)
{
    const String first = ThreadStats::TakeReport();
    EXPECT_TRUE(first.StartsWith(std::string(104, '+').c_str()));
    EXPECT_GE(first.Find("PRIVATE CHUNK HEAPS"), 0);
    EXPECT_GE(first.Find("FUNCTION TIMERS"), 0);
    EXPECT_TRUE(PerfStats::MonitoringOn());
    EXPECT_FALSE(PerfStats::ActivateGlobalMonitoring()) << "the API-timing flag is set";
    {
        OrvHeap heap;
        for (int i = 0; i < 10; ++i)
            heap.Alloc(100);
        heap.AllocZeroed(9000);
    }
    PerfStats::Instance().AddApiCall(5100, 5000);
    const std::string second = ThreadStats::TakeReport().Text();
    EXPECT_EQ(CountOf(second, std::string("Eco alloc count")), 10) << second;
    EXPECT_EQ(CountOf(second, std::string("Alloc count")), 1);
    EXPECT_EQ(CountOf(second, std::string("Eco alloc 64 - 127 bytes")), 10);
    EXPECT_NE(second.find("(unknown function)"), std::string::npos) << "the API section names the call";
    const std::string third = ThreadStats::TakeReport().Text();
    EXPECT_EQ(CountOf(third, std::string("Eco alloc count")), 0) << "each report starts afresh";
}

TEST(PerfStats, AChildWritesThreadAndGlobalReports)
{
    const std::string folder = sqlparsertest::TempPath("perf");
    mkdir(folder.c_str(), 0700);
    ASSERT_EQ(sqlparsertest::Run({DOVEK5_TEST_CHILD, "perf"}, nullptr,
                                 {"Dovek5PERFORMANCE=1", "Dovek5PERFORMANCEFILE=" + folder + "/p_"}),
              0);
    const std::vector<std::string> global = ReportFiles(folder, "^p_[0-9]+\x1b.global\x1b.txt$");
    ASSERT_EQ(global.size(), 1u);
    const std::vector<std::string> threads = ReportFiles(folder, "^p_[0-9]+\x1b.[0-9]+\x1b.[0-9]+\x1b.txt$");
    ASSERT_GE(threads.size(), 3u);
    const std::string label = std::string("Eco alloc count");
    const std::string raw = std::string("Alloc count");
    long long classSum = 0, rawSum = 0;
    for (const std::string& file : threads) {
        const std::string text = sqlparsertest::ReadFile(file);
        classSum += CountOf(text, label);
        rawSum += CountOf(text, raw);
        struct stat record;
        ASSERT_EQ(stat(file.c_str(), &record), 0);
        EXPECT_EQ(record.st_mode & 0777, 0600u);
    }
    const std::string total = sqlparsertest::ReadFile(global.front());
    EXPECT_EQ(classSum, (5 + 6 + 7) * 10);
    EXPECT_EQ(CountOf(total, label), classSum);
    EXPECT_EQ(CountOf(total, raw), rawSum);
}

TEST(CallStack, CurrentThreadWithModulesAndOffsets)
{
    const std::string text = DumpFromHere();
    EXPECT_NE(text.find("SymInit: Symbol-SearchPath: "), std::string::npos);
    EXPECT_NE(text.find("test_sqlparser+0x"), std::string::npos) << text;
    EXPECT_NE(text.find("(filename not available)"), std::string::npos);
    EXPECT_NE(text.find("Walking the stack of another thread is not supported"), std::string::npos);
}

TEST(CallStack, CrashReportNamesTheCrashingFunction)
{
    const std::string folder = sqlparsertest::TempPath("crash");
    mkdir(folder.c_str(), 0700);
    std::string output;
    const int status = sqlparsertest::Run({DOVEK5_TEST_CHILD, "crash", folder}, &output,
                                          {"ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:"
                                           "handle_sigill=0:handle_abort=0:detect_leaks=0"});
    EXPECT_EQ(status, 128 + 11) << "dies by SIGSEGV: " << output;
    const std::vector<std::string> reports = ReportFiles(folder, "^dovek5-crash-[0-9]+\x1b.txt$");
    ASSERT_EQ(reports.size(), 1u) << output;
    struct stat record;
    ASSERT_EQ(stat(reports.front().c_str(), &record), 0);
    EXPECT_EQ(record.st_mode & 0777, 0600u);
    const std::string report = sqlparsertest::ReadFile(reports.front());
    EXPECT_NE(report.find("signal 11"), std::string::npos);
    // Every frame of the child program goes to addr2line; one of them is the crashing function.
    const std::string child = DOVEK5_TEST_CHILD;
    bool named = false;
    for (size_t at = report.find(child + "(+0x"); at != std::string::npos;
         at = report.find(child + "(+0x", at + 1)) {
        const size_t start = at + child.size() + 2;
        const std::string offset = report.substr(start, report.find(')', start) - start);
        std::string function;
        sqlparsertest::Run({"addr2line", "-f", "-C", "-e", child, offset}, &function);
        named = named || function.find("CrashingTestFunction") != std::string::npos;
    }
    EXPECT_TRUE(named) << report;
}

TEST(TextDiffer, ContentDifferencesOnly)
{
    TextDiffer differ;
    EXPECT_EQ(differ.Compare("select a,b from t;", "SELECT a, b\nFROM t;", 5), "");
    EXPECT_EQ(differ.Compare("x:=1", "x := 1", 5), "");
    EXPECT_EQ(differ.Compare("10K", "10 K", 5), "");
    const String ab = differ.Compare("ab", "a b", 5);
    EXPECT_GE(ab.Find("CONTENT DIFFERENCE FOUND BETWEEN OUTPUT AND INPUT"), 0);
    EXPECT_GE(ab.Find("NO FURTHER DIFFERENCES FOUND"), 0);
    std::string input, output;
    for (int i = 0; i < 6; ++i) {
        input += "select " + std::to_string(i) + " from t;\n";
        output += "select x" + std::to_string(i) + " from t;\n";
    }
    const String six = differ.Compare(input.c_str(), output.c_str(), 5);
    EXPECT_EQ(six.Tally("END OF DIFFERENCE"), 5u);
    EXPECT_GE(six.Find("QUITTING, more than 5 differences found"), 0);
    EXPECT_EQ(six.Tally("NEXT CONTENT DIFFERENCE"), 4u);
    EXPECT_GE(differ.Compare("a", "b", 0).Find("QUITTING"), 0);
    // Line and column stay apart beyond column 999.
    const std::string wide = std::string(1500, ' ') + "x;";
    const String far = differ.Compare(wide.c_str(), (std::string(1500, ' ') + "y;").c_str(), 5);
    EXPECT_GE(far.Find("INPUT FILE  @LINE 1  COL 1501 "), 0) << far.Text();
    EXPECT_GE(far.Find("FORMATTED FILE  @LINE 1  COL  1501 "), 0);
    const String excerpt = TextDiffer::Excerpt("one\ntwo\nthree\n", 5, 5, 3, "");
    EXPECT_EQ(excerpt, "one\ntwo\n-^------------------------------------------------\nthree\n\n");
}

TEST(DiagSettings, ItemsAndValues)
{
    setenv("Dovek5DIAG", "beep, Dir=/Some/Path,Trace", 1);
    DiagSettings& settings = DiagSettings::Instance();
    settings.Reload();
    ASSERT_NE(settings.Get("BEEP"), nullptr);
    EXPECT_STREQ(settings.Get("BEEP"), "");
    EXPECT_STREQ(settings.Get("dir"), "/Some/Path") << "the value keeps its letter case";
    EXPECT_EQ(settings.GetDir(), "/Some/Path");
    EXPECT_STREQ(settings.Get("trace"), "");
    EXPECT_EQ(settings.Get("Dir2"), nullptr);
    setenv("Dovek5DIAG", "Trace=1", 1);
    settings.Reload();
    EXPECT_STREQ(settings.Get("Trace"), "1");
    setenv("Dovek5DIAG", "Trace", 1);
    settings.Reload();
    EXPECT_STREQ(settings.Get("Trace"), "");
    unsetenv("Dovek5DIAG");
    settings.Reload();
    EXPECT_EQ(settings.Get("Trace"), nullptr);
    EXPECT_FALSE(CodeAnalysisExtensionReady());
    EXPECT_EQ(LoadCodeAnalysisExtension(), nullptr);
}

TEST(SelfTest, ReplaceBenchmarkWritesItsTime)
{
    testing::internal::CaptureStdout();
    BenchmarkReplace("label", "hello hello", "ll", "LL");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("\n2 -> 2 label:", 0), 0u) << out;
    EXPECT_EQ(out.size(), std::string("\n2 -> 2 label:").size() + 8 + 1);
}

TEST(PerfStats, EveryThreadHasARecordOfItsOwn)
{
    // More threads at once than the fixed table of 999 rows once held.
    constexpr int Threads = 1100;
    std::vector<pthread_t> ids(Threads);
    std::vector<ThreadStats*> records(Threads);
    // Every thread holds its record until the count has been taken.
    pthread_barrier_t made, counted;
    pthread_barrier_init(&made, nullptr, Threads + 1);
    pthread_barrier_init(&counted, nullptr, Threads + 1);
    struct Start {
        ThreadStats** slot;
        pthread_barrier_t* made;
        pthread_barrier_t* counted;
    };
    std::vector<Start> starts(Threads);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    for (int i = 0; i < Threads; ++i) {
        starts[i] = {&records[i], &made, &counted};
        ASSERT_EQ(pthread_create(
                      &ids[i], &attributes,
                      [](void* p) -> void* {
                          auto* s = static_cast<Start*>(p);
                          *s->slot = ThreadStats::ForCurrentThread();
                          (*s->slot)->CountClassAlloc(8);
                          pthread_barrier_wait(s->made);
                          pthread_barrier_wait(s->counted);
                          return nullptr;
                      },
                      &starts[i]),
                  0);
    }
    pthread_barrier_wait(&made);
    EXPECT_GE(ThreadStats::RecordCount(), unsigned(Threads));
    pthread_barrier_wait(&counted);
    std::set<ThreadStats*> distinct(records.begin(), records.end());
    EXPECT_EQ(distinct.size(), size_t(Threads));
    for (pthread_t id : ids)
        pthread_join(id, nullptr);
    pthread_attr_destroy(&attributes);
    pthread_barrier_destroy(&made);
    pthread_barrier_destroy(&counted);
    EXPECT_LT(ThreadStats::RecordCount(), 10u) << "records of ended threads are let go";
}
