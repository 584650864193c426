// The library's own self-check report: its verdict, its failure lines and that runs do not accumulate.

#include "sqlparser/Dovekbase/SelfTest.h"

#include <gtest/gtest.h>

#include <string>

using namespace dovek5;

namespace {

String RunSuites(std::initializer_list<SelfTest*> suites)
{
    return InternalTestReport(suites.begin(), unsigned(suites.size()));
}

// A suite with one failing check between two passing ones.
class OneFailingSuite : public SelfTest {
public:
    OneFailingSuite() : SelfTest("ONE_FAILING") {}

protected:
    void Body() override
    {
        Title("group");
        Heading("before");
        Check("somefile", 10, true);
        Check("somefile", 11, false);
        Heading("after");
        Check("somefile", 12, true);
    }
};

} // namespace

TEST(SelfTest, OrvinSuitePasses)
{
    OrvinSelfTest orvin;
    const String report = RunSuites({&orvin});
    EXPECT_TRUE(report.EndsWith("\n\nInternal Dovek5 test PASSED")) << report.Text();
    EXPECT_EQ(report.Find("ASSERT"), -1) << report.Text();
    for (const char* title : {"Testing class String", "Testing class XmlDoc", "Testing class Date",
                              "Testing hash tables", "--------------- UTF ---------------"})
        EXPECT_GE(report.Find(title), 0) << title;
    EXPECT_TRUE(report.StartsWith("===== Begin ORVIN test ====="));
}

TEST(SelfTest, FailingCheckIsReportedAndTheSuiteRunsOn)
{
    OrvinSelfTest orvin;
    OneFailingSuite failing;
    const String report = RunSuites({&failing, &orvin});
    const std::string text = report.Text();
    EXPECT_NE(text.find("\nASSERT in somefile on line 11\n"), std::string::npos) << text;
    EXPECT_EQ(report.Tally("ASSERT in"), 1u);
    // The failure stands between the two headings and the rest of the suites still ran.
    EXPECT_LT(text.find("before"), text.find("ASSERT in somefile"));
    EXPECT_LT(text.find("ASSERT in somefile"), text.find("after"));
    EXPECT_NE(text.find("===== End ORVIN test ====="), std::string::npos);
    EXPECT_TRUE(report.EndsWith("\n\nInternal Dovek5 test FAILED"));
}

TEST(SelfTest, RepeatedRunsDoNotAccumulate)
{
    OrvinSelfTest orvin;
    const String first = RunSuites({&orvin});
    const String second = RunSuites({&orvin});
    EXPECT_EQ(first, second);
    EXPECT_EQ(second.Tally("===== Begin ORVIN test ====="), 1u);
}
