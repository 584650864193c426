#pragma once
// The metamodel's consistency tests: the general tests of every tree and the generalization test,
// which checks that every generalization has both classes and that both know it.

#include "model/QuilBaseTests.h"

class TMDTest : public TQuilTestCase {
public:
    using TQuilTestCase::TQuilTestCase;
};

class TMDGeneralizationTest : public TMDTest {
public:
    using TMDTest::TMDTest;
    QString GetTestClassName() override { return QStringLiteral("TMDGeneralizationTest"); }
    void CheckParentGeneralizationProperty();
    void CheckLinkedObjects();

protected:
    void AppendTests(std::vector<TTestEntry>& tests) override;
};

class TMDTestSuite : public TBaseTestSuite {
public:
    using TBaseTestSuite::TBaseTestSuite;
    void AddTests() override;
};
