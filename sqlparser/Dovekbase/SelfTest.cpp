#include "sqlparser/Dovekbase/SelfTest.h"

namespace dovek5 {

SelfTest::SelfTest(const char* name) : FName(name) {}

bool SelfTest::Run(String& output)
{
    FOutput = &output;
    FFailed = false;
    output.AppendFormat("===== Begin %s test =====", FName.Text());
    Body();
    output.AppendFormat("\n===== End %s test =====\n\n", FName.Text());
    return !FFailed;
}

void SelfTest::Title(const char* title)
{
    FOutput->AppendFormat("\n\n************** %s **************\n", title);
}

void SelfTest::Check(const char* file, unsigned long line, bool outcome)
{
    if (outcome) return;
    FFailed = true;
    FOutput->AppendFormat("\nASSERT in %s on line %lu\n", file, line);
}

void SelfTest::Heading(const char* title)
{
    FOutput->AppendFormat("\n--------------- %s ---------------\n", title);
}

void OrvinSelfTest::Body()
{
    Title("Testing class String");
    StringChecks();
    Title("Testing class XmlDoc");
    XmlDocChecks();
    Title("Testing class Date");
    DateChecks();
    Title("Testing hash tables");
    HashTableChecks();
}

String InternalTestReport(SelfTest* const* suites, unsigned count)
{
    String report;
    bool passed = true;
    for (unsigned i = 0; i < count; ++i)
        passed = suites[i]->Run(report) && passed;
    report += "\n\nInternal Dovek5 test ";
    report += passed ? "PASSED" : "FAILED";
    return report;
}

} // namespace dovek5
