// The trace: its files written by child processes, session tickets, rotation with an injected clock
// and size limit, its configuration, and the per-call entries with a small API description.

#include "sqlparser/Dovekbase/Trace.h"
#include "sqlparser/Dovekbase/ApiDescription.h"
#include "sqlparser/Dovekbase/DiagSettings.h"
#include "sqlparser/Dovekbase/DirList.h"
#include "sqlparser/Dovekbase/OrvHeap.h"
#include "sqlparser/Dovekbase/Regex.h"
#include "tests/sqlparser/SqlParserTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace dovek5;

namespace {

std::vector<std::string> FilesIn(const std::string& folder, const char* pattern)
{
    DirList list;
    list.ExcludeDirectories();
    list.Read(FilePath((folder + "/" + pattern).c_str()), true);
    std::vector<std::string> names;
    for (FilePath* p = list.First(); p; p = list.Next())
        names.push_back(p->Text());
    std::sort(names.begin(), names.end());
    return names;
}

// The lines of a trace file that start with a plus sign carry the clock and end in CR LF (the blocks
// of the close reports keep line feeds of their own).
void CheckTraceLines(const std::string& text)
{
    ASSERT_FALSE(text.empty());
    Regex clock;
    ASSERT_TRUE(clock.Compile("^\\+ [0-2][0-9]:[0-5][0-9]:[0-5][0-9]"));
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        if (!line.empty() && line[0] == '+') {
            ASSERT_EQ(line.back(), '\r') << line;
        }
        if (line.size() > 2 && line[0] == '+' && line[2] != 'L') {
            EXPECT_TRUE(clock.Match(line.c_str())) << line;
        }
    }
    EXPECT_EQ(start, text.size()) << "the file ends with a line end";
}

// Switches tracing on for one test, into a folder of the test's home, and tidies up afterwards.
class TraceSession {
public:
    explicit TraceSession(const std::vector<std::pair<const char*, const char*>>& environment = {})
    {
        FFolder = sqlparsertest::TempPath("trace");
        mkdir(FFolder.c_str(), 0700);
        Set("Dovek5TRACE", "1");
        Set("Dovek5TRACEFILE", (FFolder + "/t_").c_str());
        for (const auto& [name, value] : environment)
            Set(name, value);
        DiagSettings::Instance().Reload();
        Trace::Destroy();
    }
    ~TraceSession()
    {
        Trace::Destroy();
        for (const std::string& name : FNames)
            unsetenv(name.c_str());
        DiagSettings::Instance().Reload();
        Date::SetClock(Date::FromValue(time(nullptr)));
        Trace::SetRotationLimit(Trace::DefaultRotationBytes);
        RegisterApiDescription(nullptr);
    }
    void Set(const char* name, const char* value)
    {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
        FNames.push_back(name);
    }
    const std::string& Folder() const { return FFolder; }
    std::string MainFile(unsigned sequence) const
    {
        return FFolder + "/t_" + std::to_string(getpid()) + ".1." + std::to_string(sequence) + ".txt";
    }

private:
    std::string FFolder;
    std::vector<std::string> FNames;
};

// A function table of two functions and one kind of handle.
class TestApi : public ApiDescription {
public:
    ApiFunction Function(int id) const override
    {
        ApiFunction f;
        if (id == 5100) {
            f.name = "Dovek5_CHK_PARSE";
            f.resultKind = KindInt;
            f.arg1Kind = KindText;
            f.arg2Kind = KindVoid;
        } else if (id == 5101) {
            f.name = "Dovek5_CHK_GET_TOKEN";
            f.resultKind = KindToken;
            f.arg1Kind = KindVoidPtr;
            f.arg2Kind = KindLanguage;
        }
        return f;
    }
    const char* KindName(unsigned kind) const override
    {
        return kind == KindText    ? "text"
               : kind == KindInt   ? "int"
               : kind == KindVoid  ? "void"
               : kind == KindChunk ? "chunk"
               : kind == KindToken ? "token"
                                   : "voidp";
    }
    String ChunkTypeName(int) const override { return String("Select"); }
    String LanguageName(int) const override { return String("oracle"); }
    String ParseInfoFlagsText(unsigned) const override { return String(); }
    unsigned HandleType(intptr_t handle) const override
    {
        return handle == 0x1000 ? unsigned(KindChunk) : 0u;
    }
    bool ViewHandle(unsigned kind, intptr_t, ApiHandleView& view) const override
    {
        view.chunk = 0x1000;
        view.chunkList = 0x2000;
        view.properties = "\r\n\t\t\t- chunk_type 12  Select";
        view.id = 7;
        view.hasText = true;
        view.text = "SELECT 1";
        return true;
    }
};

} // namespace

TEST(Trace, AChildWritesItsFilesWithTickets)
{
    const std::string folder = sqlparsertest::TempPath("childtrace");
    mkdir(folder.c_str(), 0700);
    const std::vector<std::string> environment{"Dovek5TRACE=1", "Dovek5TRACEFILE=" + folder + "/t_",
                                               "Dovek5DIAG="};
    // Two children started together take different tickets.
    const int first = sqlparsertest::Start({DOVEK5_TEST_CHILD, "trace", "first"}, environment);
    const int second = sqlparsertest::Start({DOVEK5_TEST_CHILD, "trace", "second"}, environment);
    ASSERT_EQ(sqlparsertest::Wait(first), 0);
    ASSERT_EQ(sqlparsertest::Wait(second), 0);
    const std::vector<std::string> summaries = FilesIn(folder, "^t_[0-9]+\x1b.[0-9]+\x1b.summary\x1b.txt$");
    ASSERT_EQ(summaries.size(), 2u);
    const std::vector<std::string> mains = FilesIn(folder, "^t_[0-9]+\x1b.[12]\x1b.1\x1b.txt$");
    ASSERT_EQ(mains.size(), 2u);
    Regex ticket;
    ASSERT_TRUE(ticket.Compile("t_[0-9]+\\.([12])\\.summary"));
    std::vector<std::string> tickets;
    for (const std::string& s : summaries) {
        ASSERT_TRUE(ticket.Match(s.c_str()));
        tickets.emplace_back(ticket.MatchStart(1), ticket.MatchEnd(1));
    }
    EXPECT_NE(tickets[0], tickets[1]);
    EXPECT_EQ(sqlparsertest::ReadFile(folder + "/dovek5trace_next_ticket.txt"), "3\n");
    for (const std::string& file : mains) {
        struct stat record;
        ASSERT_EQ(stat(file.c_str(), &record), 0);
        EXPECT_EQ(record.st_mode & 0777, 0600u);
        const std::string text = sqlparsertest::ReadFile(file);
        CheckTraceLines(text);
        EXPECT_NE(text.find(" Vexa Parser Function Trace\r\n\t- this logfile '" + file + "'"),
                  std::string::npos);
        EXPECT_NE(text.find("***NOTE***  thread "), std::string::npos);
        EXPECT_NE(text.find("  (unknown function) { 0, 0, 0 }"), std::string::npos);
        EXPECT_NE(text.find("\r\n\t- HANDLE: 0"), std::string::npos);
        EXPECT_NE(text.find("  end (unknown function)"), std::string::npos);
        EXPECT_NE(text.find("Closing trace session\r\n"), std::string::npos);
    }
    for (const std::string& file : summaries)
        CheckTraceLines(sqlparsertest::ReadFile(file));
}

TEST(Trace, RotatesWhenIdleOrTooLarge)
{
    TraceSession session;
    Trace& trace = Trace::Instance();
    ASSERT_TRUE(trace.IsOn());
    trace.Note("first");
    ASSERT_EQ(trace.CurrentFileName(), session.MainFile(1).c_str());
    const int64_t start = Date(Date::Now).Value();
    Date::SetClock(Date::FromValue(start + 10));
    trace.Note("ten seconds later");
    EXPECT_EQ(trace.CurrentFileName(), session.MainFile(1).c_str()) << "10 seconds are not idle yet";
    Date::SetClock(Date::FromValue(start + 21));
    trace.Note("eleven seconds later");
    EXPECT_EQ(trace.CurrentFileName(), session.MainFile(2).c_str());
    const std::string first = sqlparsertest::ReadFile(session.MainFile(1));
    EXPECT_NE(
        first.find(
            "Closing trace file: and reopening a new trace file, due to last call to Dovek5 more than 10 "
            "seconds ago\r\n"),
        std::string::npos);
    EXPECT_NE(first.find("***** File close report*****\n"), std::string::npos);
    Trace::SetRotationLimit(6000);
    for (int i = 0; i < 40 && trace.CurrentFileName() == session.MainFile(2).c_str(); ++i)
        trace.Note(std::string(200, 'x').c_str());
    EXPECT_EQ(trace.CurrentFileName(), session.MainFile(3).c_str());
    const std::string second = sqlparsertest::ReadFile(session.MainFile(2));
    EXPECT_NE(
        second.find("Closing trace file: and reopening a new trace file, due to current file too large"),
        std::string::npos);
    EXPECT_LT(sqlparsertest::ReadFile(session.MainFile(3)).size(), 6000u)
        << "the count restarts in a new file";
    CheckTraceLines(first);
}

TEST(Trace, ConfigurationDecidesWhetherToTrace)
{
    static const struct {
        const char* trace;
        const char* diag;
        const char* filter;
        bool on;
    } Cases[] = {
        {"1", nullptr, nullptr, true},
        {"off", "Beep, Trace", nullptr, true},
        {"0", nullptr, nullptr, false},
        {"OFF", "TraceFile=x", nullptr, false},
        {"1", nullptr, "no_such_program_name", false},
        {"1", nullptr, "test_sqlparser", true},
        {nullptr, "trace=1", nullptr, true},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(std::string(c.trace ? c.trace : "-") + " / " + (c.diag ? c.diag : "-"));
        TraceSession session(
            {{"Dovek5TRACE", c.trace}, {"Dovek5DIAG", c.diag}, {"Dovek5TRACECMDLINEFILTER", c.filter}});
        EXPECT_EQ(Trace::Instance().IsOn(), c.on);
    }
}

TEST(Trace, EnableKeepsOrRestartsTheSequence)
{
    TraceSession session(std::vector<std::pair<const char*, const char*>>{{"Dovek5TRACE", "0"}});
    Trace& trace = Trace::Instance();
    ASSERT_FALSE(trace.IsOn());
    EXPECT_FALSE(trace.Enable(nullptr, true, "by test"));
    EXPECT_EQ(trace.CurrentFileName(), "") << "no file before the first write";
    trace.Note("opens the file");
    EXPECT_EQ(trace.Enable((session.Folder() + "/t_").c_str(), true, "same prefix"), true);
    EXPECT_EQ(trace.CurrentFileName(), session.MainFile(1).c_str());
    trace.EnableFromInput(false, "a pragma switches it off");
    EXPECT_FALSE(trace.IsOn());
    EXPECT_EQ(trace.Prefix(), (session.Folder() + "/t_").c_str()) << "input cannot choose the file";
    trace.Enable((session.Folder() + "/other_").c_str(), true, "another prefix");
    EXPECT_TRUE(
        std::string(trace.CurrentFileName().Text()).find("/other_" + std::to_string(getpid()) + ".1.1.txt") !=
        std::string::npos)
        << trace.CurrentFileName().Text();
    const std::string first = sqlparsertest::ReadFile(session.MainFile(1));
    EXPECT_NE(first.find("  Tracing enabled same prefix\r\n"), std::string::npos);
    EXPECT_NE(first.find("  Tracing disabled a pragma switches it off\r\n"), std::string::npos);
    EXPECT_NE(first.find("Closing trace file: new tracefile path "), std::string::npos);
}

TEST(Trace, MemoryServicesAreNotedWithDovek5TRACEVM)
{
    TraceSession session(std::vector<std::pair<const char*, const char*>>{{"Dovek5TRACEVM", "1"}});
    Trace::Instance().Note("start");
    {
        OrvHeap heap;
        heap.AllocZeroed(100);
        heap.AllocZeroed(5000);
    }
    Trace::Destroy();
    const std::string text = sqlparsertest::ReadFile(session.MainFile(1));
    EXPECT_NE(text.find("***NOTE***  thread "), std::string::npos);
    EXPECT_NE(text.find(":  mmap(NULL, 65536, PROT_NONE) -> 0x"), std::string::npos) << text;
    EXPECT_NE(text.find(":  malloc(5008) -> 0x"), std::string::npos);
    EXPECT_NE(text.find(":  munmap(0x"), std::string::npos);
}

TEST(Trace, APlantedLinkIsNotWrittenThrough)
{
    TraceSession session;
    const std::string victim = sqlparsertest::TempPath("victim.txt");
    sqlparsertest::WriteFile(victim, "untouched");
    ASSERT_EQ(symlink(victim.c_str(), session.MainFile(1).c_str()), 0);
    testing::internal::CaptureStderr();
    Trace::Instance().Note("goes nowhere");
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sqlparsertest::ReadFile(victim), "untouched");
    EXPECT_FALSE(Trace::Instance().IsOn());
    EXPECT_NE(message.find("Can't open new file"), std::string::npos) << message;
}

TEST(Trace, CallEntriesFollowTheirFormats)
{
    TraceSession session;
    TestApi api;
    RegisterApiDescription(&api);
    Trace& trace = Trace::Instance();
    const std::string longText(150, 'q');
    const std::string shortText = "select 'it''s'\tfrom dual";
    trace.BeforeCall(5100, 0, intptr_t(longText.c_str()), 7, 8);
    trace.BeforeCall(5100, 0, intptr_t(longText.c_str()), 0, 8);
    trace.BeforeCall(5100, 0x1000, intptr_t(longText.c_str()), 0, 8);
    trace.BeforeCall(5100, 0, intptr_t(shortText.c_str()), 0, 8);
    trace.BeforeCall(5101, 0, intptr_t(0x7FFF12345678), 10, 8);
    trace.BeforeCall(Trace::TraceMarkId, 0, 0, 0, 8);
    trace.BeforeCall(Trace::EmptyCallId, 0, 0, 0, 8);
    TraceCallRecord record;
    record.functionId = 5100;
    record.result = 5;
    record.duration = 12000000; // 12 ms
    record.info = "3 bytes written";
    trace.AfterCall(record);
    Trace::Destroy();
    const std::string text = sqlparsertest::ReadFile(session.MainFile(1));
    CheckTraceLines(text);
    EXPECT_NE(text.find("  Dovek5_CHK_PARSE { 0, '" + std::string(97, 'q') + "...', void }"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\n\t- thread "), std::string::npos);
    EXPECT_NE(text.find(", 8 bit\r\n\t- HANDLE: 0\r\n\t- LPTR: text size 150, addr 0x"), std::string::npos);
    EXPECT_NE(text.find("\r\n\t\t\t- text '" + longText + "'"), std::string::npos);
    EXPECT_NE(text.find("\r\n\t- LPTR2: void"), std::string::npos);
    EXPECT_NE(text.find("\r\n\t\t\t- text *** same data ***"), std::string::npos)
        << "the same long text once";
    EXPECT_NE(text.find("{ chunk 0x00001000 [chunklist 0x00002000], '"), std::string::npos);
    EXPECT_NE(
        text.find("HANDLE: chunk addr 0x00001000 [chunklist 0x00002000]\r\n\t\t\t- chunk_type 12  Select"),
        std::string::npos);
    EXPECT_NE(text.find("'select \\'it\\'\\'s\\'.from dual'"), std::string::npos)
        << "quotes escaped, tab a dot";
    EXPECT_NE(text.find("Dovek5_CHK_GET_TOKEN { 0, void ptr 0x7fff12345678,  10  oracle }"),
              std::string::npos)
        << "pointers print whole";
    EXPECT_EQ(text.find("(unknown function)"), std::string::npos) << "mark and empty calls leave no entries";
    EXPECT_NE(text.find("  end Dovek5_CHK_PARSE\r\n\t- thread "), std::string::npos);
    EXPECT_NE(text.find("\r\n\t- info: 3 bytes written\r\n\t- RC: int 5\r\n\t- cpu   12*ms   [TRCFILE:"),
              std::string::npos);
    EXPECT_NE(text.find(" %]   WS "), std::string::npos);
    const std::string summary =
        sqlparsertest::ReadFile(session.Folder() + "/t_" + std::to_string(getpid()) + ".1.summary.txt");
    EXPECT_NE(summary.find("]  end Dovek5_CHK_PARSE  RC:  5  cpu   12*ms   WS "), std::string::npos)
        << summary;
    EXPECT_NE(summary.find("  info: 3 bytes written\r\n"), std::string::npos);
}
