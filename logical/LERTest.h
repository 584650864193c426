#pragma once
// The logical model's consistency tests: every object has its lists and references, both sides of
// every link know each other, types are assigned consistently, diagram objects show the right
// objects, and the model's object index matches its object tree. The suite ("LER Test") runs them
// with the general tests of every tree.

#include "model/QuilBaseTests.h"

class TLERTest : public TQuilTestCase {
public:
    using TQuilTestCase::TQuilTestCase;
};

// The general tests over a logical model.
class TLERBaseTest : public TQuilBaseTest {
public:
    using TQuilBaseTest::TQuilBaseTest;
    QString GetTestClassName() override { return QStringLiteral("TLERBaseTest"); }
};

#define ZMR_LER_TEST_CASE(Class)                                                                             \
public:                                                                                                      \
    using TLERTest::TLERTest;                                                                                \
    QString GetTestClassName() override                                                                      \
    {                                                                                                        \
        return QStringLiteral(#Class);                                                                       \
    }                                                                                                        \
                                                                                                             \
protected:                                                                                                   \
    void AppendTests(std::vector<TTestEntry>& tests) override;                                               \
                                                                                                             \
public:

class TLERAttributeTest : public TLERTest {
    ZMR_LER_TEST_CASE(TLERAttributeTest)
    void TestExistsDataType();
    void TestExitsDomain();
    void TestExistsKeyItems();
    void TestExistsKeyRules() {}
    void TestAssignmentTypes();
    void TestPairingDomain();
};

class TLERDefaultTest : public TLERTest {
    ZMR_LER_TEST_CASE(TLERDefaultTest)
    void TestExistsAttributes();
    void TestExistsDomains();
};

class TLERDomainTest : public TLERTest {
    ZMR_LER_TEST_CASE(TLERDomainTest)
    void TestExistsDataType();
    void TestExistsDefault() {}
    void TestExistsRules() {}
    void TestExistsAttributes();
};

class TLEREntityTest : public TLERTest {
    ZMR_LER_TEST_CASE(TLEREntityTest)
    void TestPairingPrimaryKey();
    void TestExistsRelations();
    void TestExistsInheritancesChild();
    void TestExistsInheritancesParent();
};

class TLERInheritanceTest : public TLERTest {
    ZMR_LER_TEST_CASE(TLERInheritanceTest)
    void TestExistsChildLinks();
    void TestExistsParentLink();
};

class TLERKeyTest : public TLERTest {
    ZMR_LER_TEST_CASE(TLERKeyTest)
    void TestExistsKeyItems();
};

class TLERKeyItemTest : public TLERTest {
    ZMR_LER_TEST_CASE(TLERKeyItemTest)
    void TestExistsAttribute();
};

class TLERModelDefTest : public TLERTest {
    ZMR_LER_TEST_CASE(TLERModelDefTest)
    void TestExistsDataTypes();
};

class TLERModelTest : public TLERTest {
    ZMR_LER_TEST_CASE(TLERModelTest)
    // The tested model's definition (not the main window's active model's).
    void TestExistsModelDef();
    void TestKonzistenceGlobalList();
};

class TLERRelationTest : public TLERTest {
    ZMR_LER_TEST_CASE(TLERRelationTest)
    void TestPairingEnties();
};

class TLERRuleTest : public TLERTest {
    ZMR_LER_TEST_CASE(TLERRuleTest)
    // The rule's list of the attributes' rule items that use it.
    void TestExistsAttributes();
    void TestExistsDomains() {}
};

class TLERInheritanceChildLinkTest : public TLERTest {
    ZMR_LER_TEST_CASE(TLERInheritanceChildLinkTest)
    void TestPairingInheritance();
};

class TLERInheritanceParentLinkTest : public TLERTest {
    ZMR_LER_TEST_CASE(TLERInheritanceParentLinkTest)
    void TestPairingInheritance();
};

#undef ZMR_LER_TEST_CASE

// The diagram objects of one object type; never put into a suite itself.
class TLERWorkSpaceObjects : public TLERTest {
public:
    using TLERTest::TLERTest;
    void TestPairingParentBase();

protected:
    virtual std::int32_t GetTestedObjectType() = 0;
    void AppendTests(std::vector<TTestEntry>& tests) override;
};

class TLERWorkSpaceLine : public TLERWorkSpaceObjects {
public:
    using TLERWorkSpaceObjects::TLERWorkSpaceObjects;
    void TestPairingLinkObject();

protected:
    void AppendTests(std::vector<TTestEntry>& tests) override;
};

template <class TParent, std::int32_t Type, const char* Name> class TLERWorkSpaceTestOf : public TParent {
public:
    using TParent::TParent;
    QString GetTestClassName() override { return QString::fromLatin1(Name); }

protected:
    std::int32_t GetTestedObjectType() override { return Type; }
};

inline constexpr char kShapeEntityTestName[] = "TLERWorkSpaceShapeEntityTest";
inline constexpr char kShapeInheritanceTestName[] = "TLERWorkSpaceShapeInheritanceTest";
inline constexpr char kLineRelationTestName[] = "TLERWorkSpaceLineRelationTest";
inline constexpr char kLineInheritanceChildTestName[] = "TLERWorkSpaceLineInheritanceChildTest";
inline constexpr char kLineInheritanceParentTestName[] = "TLERWorkSpaceLineInheritanceParentTest";

using TLERWorkSpaceShapeEntityTest = TLERWorkSpaceTestOf<TLERWorkSpaceObjects, 4502, kShapeEntityTestName>;
using TLERWorkSpaceShapeInheritanceTest =
    TLERWorkSpaceTestOf<TLERWorkSpaceObjects, 4504, kShapeInheritanceTestName>;
using TLERWorkSpaceLineRelationTest = TLERWorkSpaceTestOf<TLERWorkSpaceLine, 4503, kLineRelationTestName>;
using TLERWorkSpaceLineInheritanceChildTest =
    TLERWorkSpaceTestOf<TLERWorkSpaceLine, 4506, kLineInheritanceChildTestName>;
using TLERWorkSpaceLineInheritanceParentTest =
    TLERWorkSpaceTestOf<TLERWorkSpaceLine, 4505, kLineInheritanceParentTestName>;

class TLERTestSuite : public TQuilTestSuite {
public:
    using TQuilTestSuite::TQuilTestSuite;
    void AddTests() override;
};
