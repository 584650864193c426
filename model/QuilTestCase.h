#pragma once
// The built-in consistency self-tests of object trees, organised like a small unit-test framework:
// a test case is a class whose tests are parameterless methods listed in its own table; a test
// suite holds the test cases for one root (a model, the package manager), runs them and reports to
// the application log. The tests only read.
//
//     const auto suite = com::Query<IQuilTestSuite>(com::Query<ITestSuiteSupport>(model)->CreateTestSuite());
//     suite->Run();   // "Test Start", one "Failed test ..." entry per failed check, "Test End"
//
// A test fails a check through Check (logged at once, the test goes on), or by raising
// QuilDunitException (status 2); any other exception ends the test with status 3 and the run goes
// on with the next test.

#include "core/QuilInterfacedObject.h"
#include "model/Base.h"
#include "platform/rtl/Exception.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct IQuilRootBase;
struct IQuilAOProperty;

// One test of a test case.
struct QuilTest {
    GUID Id;
    QByteArray Name;
    // 0 not run, 1 passed, 2 failed, 3 error.
    std::uint8_t Status = 0;
    // "Ok" when passed, the exception's message otherwise; empty before the run.
    QString Message;
};

// The exception a test raises to fail.
class QuilDunitException : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

struct IQuilTestCase : virtual IUnknown {
    ZMR_INTERFACE("{9A3E5C71-2B4D-4F86-8E1A-6D7C0B5F3A29}")
    virtual com::Ptr<IQuilBase> GetRootObject() = 0;
    virtual void SetRoot(IQuilBase* root) = 0;
    virtual void RunAll() = 0;
    virtual void EnumerateTests() = 0;
    virtual int GetTestCount() = 0;
    virtual QuilTest* GetTestRecord(int index) = 0;
    virtual com::Ptr<IQuilBase> GetRoot() = 0;
    virtual QString GetTestClassName() = 0;
};

struct IQuilTestSuite : virtual IUnknown {
    ZMR_INTERFACE("{3F6B8A24-C1E9-4D57-A0B3-7E2F9C4D1B86}")
    virtual void AddTest(IQuilTestCase* testCase) = 0;
    virtual void Run() = 0;
    virtual void PrepareTests() = 0;
    virtual void SetRoot(IQuilBase* root) = 0;
    virtual int GetTestCaseCount() = 0;
    virtual com::Ptr<IQuilTestCase> GetTestCase(int index) = 0;
};

struct IQuilTestRunner : virtual IUnknown {
    ZMR_INTERFACE("{C85D2E19-7A3F-4B60-9D14-2E8B6F0A5C37}")
    virtual void Run() = 0;
};

// Roots that can test themselves; the answer is an IQuilTestSuite with its tests prepared, not run.
struct ITestSuiteSupport : virtual IUnknown {
    ZMR_INTERFACE("{5CA9B1CF-29C2-4134-B5C7-4A77A636E8E8}")
    virtual com::Ptr<IUnknown> CreateTestSuite() = 0;
};

// What the tests need of the main window; nothing while there is none.
struct TQuilTestHooks {
    // The model the main window's model menus act on.
    std::function<com::Ptr<IQuilBase>()> ActiveModel;
};
TQuilTestHooks& QuilTestHooks();

// An object whose deletion has begun, with the property it was reached through and its holder.
struct TObjectBeingDeleted {
    com::Ptr<IQuilBase> Object;
    com::Ptr<IQuilAOProperty> Property;
    com::Ptr<IQuilBase> Owner;
};

using TQuilObjects = std::vector<com::Ptr<IQuilBase>>;

struct QuilAOVariant;

// What the tests' messages name: the object's script class name and its name; empty for nil.
QString TestClassNameOf(IUnknown* object);
QString TestObjectNameOf(IUnknown* object);
// Both are one object (neither nil).
bool IsSameTestObject(IUnknown* a, IUnknown* b);
// The list a list-valued property holds (through its list proxy); nil when it holds none.
com::Ptr<IQuilList> TestListOfValue(const QuilAOVariant& value);

// Appends the object, then depth first what it owns through its persistent, owned object
// properties. An object reached again below itself is not entered again.
void CollectOwnedObjects(IQuilBase* object, TQuilObjects& objects);
// The same walk, not entering objects whose deletion has begun: those are listed instead.
std::vector<TObjectBeingDeleted> CollectObjectsBeingDeleted(IQuilBase* root);

class TQuilTestCase : public TQuilInterfacedObject, public IQuilTestCase {
public:
    using TTestMethod = std::function<void(TQuilTestCase&)>;
    struct TTestEntry {
        QByteArray Name;
        TTestMethod Run;
    };

    TQuilTestCase() = default;
    explicit TQuilTestCase(IQuilBase* root);

    com::Ptr<IQuilBase> GetRootObject() override { return FRoot; }
    void SetRoot(IQuilBase* root) override { FRoot = root; }
    void RunAll() override;
    void EnumerateTests() override;
    int GetTestCount() override { return static_cast<int>(FTests.size()); }
    QuilTest* GetTestRecord(int index) override;
    com::Ptr<IQuilBase> GetRoot() override { return FRoot; }
    // The class's own name, as the log entries give it.
    QString GetTestClassName() override = 0;

    void RunTest(QuilTest& record);
    // Logs "Failed test <class>.<test>" with the message when the condition is false.
    void Check(bool condition, const QString& message);
    TQuilObjects GetAllObjects();
    // While set, GetAllObjects answers this collection: the tests only read, so one walk serves a
    // whole run.
    void ShareAllObjects(std::shared_ptr<const TQuilObjects> objects) { FSharedObjects = std::move(objects); }
    TQuilObjects GetObjectsOfType(std::int32_t objectType);
    static com::Ptr<IQuilBase> GetActiveModel();

protected:
    void* GetInterface(const IID& iid) override;

    // Appends the class's own tests, then its ancestors'; a name already listed is skipped.
    virtual void AppendTests(std::vector<TTestEntry>& tests) {}
    template <class T>
    static void AddOwnTests(std::vector<TTestEntry>& tests,
                            std::initializer_list<std::pair<const char*, void (T::*)()>> own)
    {
        for (const auto& [name, method] : own) {
            const QByteArray key(name);
            bool known = false;
            for (const auto& entry : tests)
                known = known || entry.Name == key;
            if (!known)
                tests.push_back(
                    {key, [m = method](TQuilTestCase& testCase) { (static_cast<T&>(testCase).*m)(); }});
        }
    }

    com::Ptr<IQuilBase> FRoot;
    std::vector<std::unique_ptr<QuilTest>> FTests;
    std::vector<TTestEntry> FEntries;
    QuilTest* FCurrentTest = nullptr;
    std::shared_ptr<const TQuilObjects> FSharedObjects;
};

class TQuilTestSuite : public TQuilInterfacedObject, public IQuilTestSuite, public IQuilTestRunner {
public:
    explicit TQuilTestSuite(IQuilBase* root) : FRoot(root) {}

    void AddTest(IQuilTestCase* testCase) override;
    void Run() override;
    void PrepareTests() override;
    void SetRoot(IQuilBase* root) override;
    int GetTestCaseCount() override { return static_cast<int>(FTestCases.size()); }
    com::Ptr<IQuilTestCase> GetTestCase(int index) override;

    // Appends the suite's test cases; run once, by NewTestSuite.
    virtual void AddTests();

protected:
    void* GetInterface(const IID& iid) override;

    template <class TCase> void AddCase() { AddTest(Create<TCase>(FRoot.get()).get()); }

    std::vector<com::Ptr<IQuilTestCase>> FTestCases;
    com::Ptr<IQuilBase> FRoot;
};

// The base of the suites that also run the general object-tree test.
class TBaseTestSuite : public TQuilTestSuite {
public:
    using TQuilTestSuite::TQuilTestSuite;
    void AddTests() override;
};

// A suite of the class over the root, its test cases added and their tests prepared.
template <class TSuite> com::Ptr<IQuilTestSuite> NewTestSuite(IQuilBase* root)
{
    const auto suite = Create<TSuite>(root);
    suite->AddTests();
    suite->PrepareTests();
    return com::Ptr<IQuilTestSuite>(static_cast<IQuilTestSuite*>(suite.get()));
}
