#pragma once
// The physical model's consistency self-tests ("PER DUnit"): back links that match forward links,
// mandatory references, references into the right table, duplicated items and codes out of range,
// over tables, columns, keys, indexes, relationships, views, grants and rights. The tests only read;
// each failed check is one entry in the application's log.

#include "model/QuilBaseTests.h"
#include "model/QuilTestCase.h"

class TPERTest : public TQuilTestCase {
public:
    using TQuilTestCase::TQuilTestCase;

protected:
    // The message is made only when the check fails, so it never reads a link the check found
    // missing.
    template <class Message> void CheckThat(bool condition, Message&& message)
    {
        if (!condition) Check(false, message());
    }

public:
    // The same for the checks that helpers shared by several test classes make.
    template <class Message> void CheckThatFor(bool condition, Message&& message)
    {
        CheckThat(condition, std::forward<Message>(message));
    }
};

// Name: the class name the log entries give (two test classes share their names with model classes).
#define ZMR_PER_TEST_CASE_NAMED(Class, Name)                                                                 \
public:                                                                                                      \
    using TPERTest::TPERTest;                                                                                \
    QString GetTestClassName() override                                                                      \
    {                                                                                                        \
        return QStringLiteral(#Name);                                                                        \
    }                                                                                                        \
                                                                                                             \
protected:                                                                                                   \
    void AppendTests(std::vector<TTestEntry>& tests) override;                                               \
                                                                                                             \
public:

#define ZMR_PER_TEST_CASE(Class) ZMR_PER_TEST_CASE_NAMED(Class, Class)

class TPERModelTest : public TPERTest {
    ZMR_PER_TEST_CASE(TPERModelTest)
    void ModelDefExists();
    void TestConsistenceGlobalList();
};

class TPEREntityTest : public TPERTest {
    ZMR_PER_TEST_CASE(TPEREntityTest)
    void TestPrimaryKeyExists();
    void TestPairingRelationships();
};

class TPERAttributeTest : public TPERTest {
    ZMR_PER_TEST_CASE(TPERAttributeTest)
    void TestExistenceDataTypes();
    void TestParametersDataTypes();
    void TestAssignmentTypes();
    void TestPairingFK();
    void TestPairingIndexItems();
    void TestPairingUserDataTypes();
    void TestFkNames();
    void TestSingleUniqueConstraint();
    void TestMigratedAndKeepForeignKey();
    void TestPairingDictTypes();
    void TestPairingDomain();
    void TestChildAttributesConsistentDataType();
};

class TRelationshipTest : public TPERTest {
    ZMR_PER_TEST_CASE(TRelationshipTest)
    void TestIdent_NoIdentRelationships();
    void TestRelationShips();
    void TestPairingRelationshipsAndEntities();
    void TestRangeRegIntegrity();
    void TestSelfRelationShiptIndentifying();
    void TestKeyBackLink();
};

class TPERForeignKeyTest : public TPERTest {
    ZMR_PER_TEST_CASE(TPERForeignKeyTest)
    void TestAttrExists();
    void TestPairingIndexItem();
};

class TPERKeyConstraintTest : public TPERTest {
    ZMR_PER_TEST_CASE(TPERKeyConstraintTest)
    void TestAttributes();
    void TestKeyConstraintItemsAssignAttribute();
    void TestKeyConstraintItems();
    void TestVisibleKey();
    void TestDuplicityKeyItems();
};

class TPERKeyConstraintItemTest : public TPERTest {
    ZMR_PER_TEST_CASE(TPERKeyConstraintItemTest)
    void TestForeignKeys();
};

class TPERIndexItemTest : public TPERTest {
    ZMR_PER_TEST_CASE(TPERIndexItemTest)
    void TestExistenceAttribute();
};

class TPERDataTypeTest : public TPERTest {
    ZMR_PER_TEST_CASE(TPERDataTypeTest)
    void CheckDefaultValues();
};

class TInstanceUserGroupRelationTest : public TPERTest {
    ZMR_PER_TEST_CASE(TInstanceUserGroupRelationTest)
    void TestInstance();
    void TestUserGroupRelation();
};

class TRightTest : public TPERTest {
    ZMR_PER_TEST_CASE(TRightTest)
    void TestUserRightObjectPrivilege();
    void TestUserRightOperation();
};

class TPERCheckConstraintTest : public TPERTest {
    ZMR_PER_TEST_CASE(TPERCheckConstraintTest)
    void TestCheckConstraintExistsWrongObjectType();
    void TestRelationShipConsistency();
};

class TPERViewAttributeTest : public TPERTest {
    ZMR_PER_TEST_CASE(TPERViewAttributeTest)
    void TestAssignAttributeSource();
    void TestPairingAttributeOrder();
    void TestPairingAttributesGroup();
    void TestPairingAttributeSources();
    void TestPairingViewRelations();
};

class TPERViewAttributeOrderTest : public TPERTest {
    ZMR_PER_TEST_CASE_NAMED(TPERViewAttributeOrderTest, TPERViewAttributeOrder)
    void TestPairingViewAttributes();
};

class TPERViewAttributeGroupTest : public TPERTest {
    ZMR_PER_TEST_CASE_NAMED(TPERViewAttributeGroupTest, TPERViewAttributeGroup)
    void TestPairingViewAttributes();
};

class TPERViewTest : public TPERTest {
    ZMR_PER_TEST_CASE(TPERViewTest)
    void TestUniqueSourceAttributes();
};

class TPERViewRelationTests : public TPERTest {
    ZMR_PER_TEST_CASE(TPERViewRelationTests)
    void TestExistEndObjs();
    void TEstPairingAttributes();
};

class TPERUserDataTypeTest : public TPERTest {
    ZMR_PER_TEST_CASE(TPERUserDataTypeTest)
    void TestPairingAttributes();
    void TestPairingDictTypes();
    void TestPairingDomains();
};

class TPERDictTypeTest : public TPERTest {
    ZMR_PER_TEST_CASE(TPERDictTypeTest)
    void TestDataType();
    void TestPairingAttributes();
    void TestPairingDomains();
    void TestPairingUserDataType();
};

class TPERDomainTest : public TPERTest {
    ZMR_PER_TEST_CASE(TPERDomainTest)
    void TestDataType();
    void TestPairingAttributes();
    void TestPairingDictType();
    void TestPairingUserDataType();
};

class TPERNoteLineTest : public TPERTest {
    ZMR_PER_TEST_CASE(TPERNoteLineTest)
    void TestPairingNoteLines();
};

class TPERGeneratorTest : public TPERTest {
    ZMR_PER_TEST_CASE(TPERGeneratorTest)
    void TestListSelected();
};

class TPERWorkSpaceTest : public TPERTest {
    ZMR_PER_TEST_CASE(TPERWorkSpaceTest)
    void TestWorkSpaceLine();
    void TestWorkSpaceObjectBaseId();
    void TestWorkSpaceShape();
};

class TPERWorkSpaceRelationTest : public TPERTest {
    ZMR_PER_TEST_CASE(TPERWorkSpaceRelationTest)
    void LinesOnShapes();
    void TestParentObjects();
};

class TPERWorkSpaceShapeTest : public TPERTest {
    ZMR_PER_TEST_CASE(TPERWorkSpaceShapeTest)
    void TestParentObject();
};

// The suite, "PER DUnit": the general test of every tree first, then the cases above.
class TPERTestSuite : public TBaseTestSuite {
public:
    using TBaseTestSuite::TBaseTestSuite;
    void AddTests() override;
};

// The suite over the model, its tests prepared and not run.
com::Ptr<IUnknown> NewPERTestSuite(IQuilBase* model);
