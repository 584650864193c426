// Version tables on injected records, command-line splitting against a real child's argv, running child
// processes, and named pipes between threads, processes and socat.

#include "sqlparser/Dovekbase/Pipe.h"
#include "sqlparser/Dovekbase/SystemInfo.h"
#include "tests/sqlparser/SqlParserTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace dovek5;

namespace {

std::vector<std::string> Split(const char* text)
{
    int argc;
    char** block;
    SplitCommandLine(text, argc, block);
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i)
        args.emplace_back(block[i]);
    EXPECT_EQ(block[argc], nullptr);
    std::free(block);
    return args;
}

// Puts the version record back as the system gives it.
struct VersionRestore {
    ~VersionRestore() { ReadWindowsVersion(); }
};

} // namespace

TEST(SystemInfo, VersionTablesOnInjectedRecords)
{
    VersionRestore restore;
    static const struct {
        unsigned platform, major, minor, build;
        unsigned code;
        const char* name;
    } Cases[] = {
        {2, 6, 1, 7601, 107, "Windows 7"},
        {2, 6, 2, 9200, 0, "unknown Windows version"},
        {1, 4, 10, 1998, 4, "Windows 98"},
        {1, 4, 10, 2222, 6, "Windows 98 SE"},
        {1, 4, 0, 949, 0, "unknown Windows version"},
        {1, 4, 0, 950, 1, "Windows 95"},
        {2, 5, 1, 2600, 104, "Windows XP"},
        {2, 3, 51, 1057, 101, "Windows NT 3.51"},
        {3, 5, 0, 0, 201, "Windows CE"},
        {2, 6, 0, 6002, 106, "Windows Vista"},
    };
    for (const auto& c : Cases) {
        WindowsVersionRecord record;
        record.platformId = c.platform;
        record.major = c.major;
        record.minor = c.minor;
        record.build = c.build;
        InjectWindowsVersion(record, 0);
        EXPECT_EQ(WindowsVersionCode(), c.code) << c.name;
        String name;
        EXPECT_EQ(WindowsVersionName(name), c.name);
    }
    WindowsVersionRecord xp;
    xp.platformId = 2;
    xp.major = 5;
    xp.minor = 1;
    xp.servicePack = "Service Pack 2";
    xp.productType = 1;
    InjectWindowsVersion(xp, 0);
    EXPECT_EQ(ServicePackNumber(), 2);
    EXPECT_TRUE(IsWindowsXpSp2());
    EXPECT_TRUE(IsWindowsXpProfessional());
    xp.servicePack = "";
    xp.major = 6;
    xp.minor = 0;
    InjectWindowsVersion(xp, 3);
    EXPECT_EQ(ServicePackNumber(), 0);
    String edition;
    EXPECT_EQ(WindowsEditionName(edition), "Home Premium Edition");
    EXPECT_TRUE(IsWindowsVistaHome());
    EXPECT_FALSE(IsWindowsXpSp2()) << "needs XP as well";
    InjectWindowsVersion(xp, 0);
    EXPECT_EQ(WindowsEditionName(edition), "An unknown product");
    ReadWindowsVersion();
    String name;
    EXPECT_EQ(WindowsVersionName(name), "unknown Windows version") << "this is not Windows";
    EXPECT_FALSE(RunningSystem().name.IsEmpty());
    String text;
    EXPECT_EQ(SystemErrorText(text, 2), SystemErrorText(2));
}

TEST(SystemInfo, CommandLinesSplitAsAChildReceivesThem)
{
    static const struct {
        const char* tail;
        std::vector<std::string> expected;
    } Cases[] = {
        {"one \"two three\" fo\\\"ur", {"one", "two three", "fo\"ur"}},
        {"a\\\\\\\\\"b c\"", {"a\\\\b c"}},
        {"x\\\\y \"\" z", {"x\\\\y", "", "z"}},
        // A doubled quote inside quotes is a quote and ends the quoted part.
        {"\"in \"\"quotes\"\" here\"", {"in \"quotes", "here"}},
        {"  spaced\t\ttabs  ", {"spaced", "tabs"}},
        {"a\\\\\\\"b", {"a\\\"b"}},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.tail);
        const std::string line = std::string("\"") + DOVEK5_TEST_CHILD + "\" argv " + c.tail;
        std::vector<std::string> expected{DOVEK5_TEST_CHILD, "argv"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(Split(line.c_str()), expected);
        String out, err;
        int exitCode = -1;
        ASSERT_EQ(RunProcess(String(line.c_str()), String("t"), false, out, err, exitCode), 0) << err.Text();
        std::string printed;
        for (const std::string& a : c.expected)
            printed += "[" + a + "]\n";
        while (!printed.empty() && printed.back() == '\n')
            printed.pop_back();
        EXPECT_EQ(std::string(out.Text()), printed);
    }
    EXPECT_EQ(Split(""), (std::vector<std::string>{""}));
    EXPECT_EQ(Split("\"C:\\Program Files\\x.exe\" one"),
              (std::vector<std::string>{"C:\\Program Files\\x.exe", "one"}));
}

TEST(SystemInfo, RunProcessCollectsOutputErrorAndExitCode)
{
    String out, err;
    int exitCode = -1;
    EXPECT_EQ(
        RunProcess(String("sh -c \"echo out; echo err >&2; exit 3\""), String(), false, out, err, exitCode),
        0);
    EXPECT_EQ(exitCode, 3);
    EXPECT_EQ(out, "out");
    EXPECT_EQ(err, "err\n\n3");
    EXPECT_EQ(RunProcess(String("sh -c \"printf 'hello\\r\\n'\""), String(), true, out, err, exitCode), 0);
    EXPECT_EQ(out, "hello");
    EXPECT_EQ(err, "");
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(RunProcess(String("sh -c \"kill -9 $$\""), String(), false, out, err, exitCode), 0);
    EXPECT_EQ(exitCode, 128 + 9);
    EXPECT_EQ(RunProcess(String("/no/such/program arg"), String(), false, out, err, exitCode), -1);
    EXPECT_TRUE(err.StartsWith("ERROR: CreateProcess returns ")) << err.Text();
    EXPECT_EQ(out, "");
    EXPECT_EQ(ExitCodeStatusText(int(0xC0000005u)), "\n\n-1073741819 (ERROR CODE 5)");
    EXPECT_EQ(ExitCodeStatusText(int(0xE0000001u)), "\n\n-536870911 (USER ERROR CODE 1)");
    EXPECT_EQ(ExitCodeStatusText(3), "\n\n3");
    EXPECT_EQ(ExitCodeStatusText(0), "");
}

TEST(Pipe, RequestAndReplyBetweenThreads)
{
    ServerPipe server(String("dovek5test_threads"));
    ASSERT_TRUE(server.IsOpen());
    std::thread serving([&server] {
        String request;
        ASSERT_TRUE(server.GetRequest(request));
        EXPECT_EQ(request, "do it|twice");
        EXPECT_EQ(server.Sender(), "\\\\.\\pipe\\me");
        EXPECT_TRUE(server.Answer(String("done")));
        ASSERT_TRUE(server.GetRequest(request));
        EXPECT_TRUE(server.Answer(String())) << "an empty reply ends the connection";
    });
    ClientPipe client(String("dovek5test_threads"), String("me"));
    String reply;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(client.Request(String("do it|twice"), reply, 5000));
    EXPECT_EQ(reply, "done");
    EXPECT_FALSE(client.Request(String("again"), reply, 5000));
    serving.join();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("..<ClientPipe::write> sent to \\\\.\\pipe\\dovek5test_threads : "), std::string::npos)
        << log;
    EXPECT_EQ(log.find("twice"), std::string::npos) << "the log holds sizes, not messages";

    ServerPipe second(String("dovek5test_threads"));
    EXPECT_FALSE(second.IsOpen()) << "the name is taken";
    EXPECT_EQ(second.LastError(), 183u);
}

TEST(Pipe, NoServerAndNoWaitFailsAtOnceWithoutALogLine)
{
    ClientPipe client(String("dovek5test_nobody"), String("me"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(client.write(String("hello"), 0));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Pipe, TheFolderIsPrivate)
{
    const String folder = PipeFolder();
    ASSERT_FALSE(folder.IsEmpty());
    struct stat record;
    ASSERT_EQ(lstat(folder.Text(), &record), 0);
    EXPECT_EQ(record.st_mode & 0777, 0700u);
    // A folder others may enter is refused.
    ASSERT_EQ(chmod(folder.Text(), 0755), 0);
    EXPECT_TRUE(PipeFolder().IsEmpty());
    ASSERT_EQ(chmod(folder.Text(), 0700), 0);
}

TEST(Pipe, BetweenTwoProcesses)
{
    ServerPipe server(String("dovek5test_processes"));
    ASSERT_TRUE(server.IsOpen());
    std::thread serving([&server] {
        String request;
        ASSERT_TRUE(server.GetRequest(request));
        EXPECT_EQ(server.Sender(), "\\\\.\\pipe\\child");
        EXPECT_TRUE(server.Answer(String("reply to ") + request));
    });
    std::string out;
    EXPECT_EQ(sqlparsertest::Run({DOVEK5_TEST_CHILD, "pipe-client", "dovek5test_processes", "child", "hello"},
                                 &out),
              0);
    serving.join();
    EXPECT_NE(out.find("reply to hello"), std::string::npos) << out;
}

TEST(Pipe, WithSocatAsTheOtherEnd)
{
    const std::string socket = std::string(PipeFolder().Text()) + "/dovek5test_socat";
    // socat as the client: it sends its standard input and prints the reply.
    {
        ServerPipe server(String("dovek5test_socat"));
        ASSERT_TRUE(server.IsOpen());
        std::thread serving([&server] {
            String request;
            ASSERT_TRUE(server.GetRequest(request));
            EXPECT_EQ(server.Sender(), "socat");
            EXPECT_EQ(request, "ping");
            EXPECT_TRUE(server.Answer(String("pong")));
        });
        const std::string input = sqlparsertest::TempPath("request.txt");
        sqlparsertest::WriteFile(input, "socat|ping");
        std::string out;
        EXPECT_EQ(sqlparsertest::Run({"socat", "-t", "5", "-", "UNIX-CONNECT:" + socket + ",type=5"}, &out,
                                     {}, input),
                  0);
        serving.join();
        EXPECT_EQ(out, "pong");
    }
    // socat as the server: it echoes the message back.
    const int pid = sqlparsertest::Start({"socat", "UNIX-LISTEN:" + socket + ",type=5", "EXEC:cat"});
    ASSERT_GT(pid, 0);
    ClientPipe client(String("dovek5test_socat"), String("me"));
    String reply;
    EXPECT_TRUE(client.Request(String("echo this"), reply, 10000));
    EXPECT_EQ(reply, "\\\\.\\pipe\\me|echo this");
    sqlparsertest::Wait(pid);
    unlink(socket.c_str());
}
