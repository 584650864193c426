#pragma once
// The library's built-in regression checks: a suite appends its report to a String, a failed check
// adds "ASSERT in <file> on line <n>" and the suite runs on. "ORVIN" is the base library's suite.

#include "sqlparser/Dovekbase/String.h"

namespace dovek5 {

class SelfTest {
public:
    explicit SelfTest(const char* name);
    virtual ~SelfTest() = default;
    SelfTest(const SelfTest&) = delete;
    SelfTest& operator=(const SelfTest&) = delete;

    // Appends the suite's report to output; true when no check failed.
    bool Run(String& output);
    const String& Name() const { return FName; }

protected:
    virtual void Body() {}
    void Title(const char* title);
    void Check(const char* file, unsigned long line, bool outcome);
    void Heading(const char* title);
    String& Output() { return *FOutput; }

private:
    bool FFailed = false;
    String* FOutput = nullptr;
    String FName;
};

// The base library's suite: String, XmlDoc, Date and hash-table checks.
class OrvinSelfTest : public SelfTest {
public:
    OrvinSelfTest() : SelfTest("ORVIN") {}

protected:
    void Body() override;
    virtual void StringChecks();
    virtual void XmlDocChecks();
    virtual void DateChecks();
    virtual void HashTableChecks();
};

// Runs Replace 1000 times on copies of a text and writes the time to standard output; no suite runs it.
void BenchmarkReplace(const char* label, const char* text, const char* find, const char* replacement);

// Runs the suites into one report that ends with "Internal Dovek5 test PASSED" or "... FAILED".
String InternalTestReport(SelfTest* const* suites, unsigned count);

} // namespace dovek5
