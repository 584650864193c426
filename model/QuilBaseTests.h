#pragma once
// The consistency tests every object tree must pass, whatever its kind: TQuilBaseTest (owners, ids,
// lists, back links, class templates, diagram objects, objects under deletion), TQuilAloneGrObjects
// (every free graphic object is on a diagram) and TCategoryTest (category back links).

#include "model/QuilTestCase.h"

class TQuilBaseTest : public TQuilTestCase {
public:
    using TQuilTestCase::TQuilTestCase;
    QString GetTestClassName() override { return QStringLiteral("TQuilBaseTest"); }

    void TestExistenceOfObjects();
    void TestExistenceOfObjectsInNoOwnedLists();
    void TestExistenceOfOwner();
    void TestDuplicityOfObject();
    void TestPairingOfOwner();
    void TestPairingObjects();
    void TestCorrectnessOfBaseTemplate();
    void TestRepletenessPropertyIQuilList();
    void TestWorkSpaceShapeOwner();
    void TestDuplicityOfObjectInList();
    void TestHashLists();
    void CheckItemUniqueness() {}
    void TestDestroyObjects();

protected:
    void AppendTests(std::vector<TTestEntry>& tests) override;

private:
    void CheckIdsUnique(const TQuilObjects& objects, const QString& listName);
    void CheckOwners(IQuilBase* object, std::vector<IUnknown*>& path);
    // Reports a nil item or two items with one id; answers whether duplicates were found.
    bool CheckListForDuplicates(IQuilList* list, IQuilBase* owner, const QString& listName);
};

class TQuilAloneGrObjects : public TQuilTestCase {
public:
    using TQuilTestCase::TQuilTestCase;
    QString GetTestClassName() override { return QStringLiteral("TQuilAloneGrObjects"); }

    void TestEllipsed();
    void TestQuadrangle();
    void TestSimpleText();
    void TestLabelEllipsed();
    void TestLabelQudrangle();
    void TestNoteLine();

protected:
    void AppendTests(std::vector<TTestEntry>& tests) override;

private:
    void CheckGraphicObjects(std::int32_t objectType, std::int32_t shapeType);
};

class TCategoryTest : public TQuilTestCase {
public:
    using TQuilTestCase::TQuilTestCase;
    QString GetTestClassName() override { return QStringLiteral("TCategoryTest"); }

    void TestBackLink();

protected:
    void AppendTests(std::vector<TTestEntry>& tests) override;
};
