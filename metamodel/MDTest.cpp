#include "metamodel/MDTest.h"

#include "core/QuilList.h"
#include "metamodel/MDIntf.h"
#include "metamodel/MDModel.h"
#include "model/LinkObject.h"

void TMDGeneralizationTest::AppendTests(std::vector<TTestEntry>& tests)
{
    AddOwnTests<TMDGeneralizationTest>(
        tests,
        {{"CheckParentGeneralizationProperty", &TMDGeneralizationTest::CheckParentGeneralizationProperty},
         {"CheckLinkedObjects", &TMDGeneralizationTest::CheckLinkedObjects}});
    TMDTest::AppendTests(tests);
}

void TMDGeneralizationTest::CheckParentGeneralizationProperty()
{
    const auto generalizations = GetObjectsOfType(MDObjectType::Generalization);
    for (auto it = generalizations.rbegin(); it != generalizations.rend(); ++it) {
        const auto& generalization = *it;
        const auto link = com::Query<IQuilLinkObject>(generalization);
        if (!link) continue;
        if (const auto ancestor = com::Query<IMDClass>(link->GetO1())) {
            const auto children = ancestor->GetChildGeneralizations();
            Check(children && children->IndexOfId(generalization->GetId()) >= 0,
                  QStringLiteral(
                      "Generalization %1 is not listed in the \"ChildGeneralizations\" property in the "
                      "ascendent class %2.")
                      .arg(generalization->GetName(), ancestor->GetName()));
        }
        if (const auto descendant = com::Query<IMDClass>(link->GetO2())) {
            const auto parent = descendant->GetParentGeneralization();
            if (!parent) {
                Check(false,
                      QStringLiteral("Property \"ParentGeneralization\" is not set in descendent class %1.")
                          .arg(descendant->GetName()));
                continue;
            }
            Check(com::SameObject(parent.get(), generalization.get()),
                  QStringLiteral("Property \"ParentGeneralization\" of descendent class %1 is set to wrong "
                                 "generalization.")
                      .arg(descendant->GetName()));
        }
    }
}

void TMDGeneralizationTest::CheckLinkedObjects()
{
    const auto generalizations = GetObjectsOfType(MDObjectType::Generalization);
    for (auto it = generalizations.rbegin(); it != generalizations.rend(); ++it) {
        const auto link = com::Query<IQuilLinkObject>(*it);
        if (!link) continue;
        Check(static_cast<bool>(link->GetO1()),
              QStringLiteral("Ancestor object is empty in generalization %1.").arg((*it)->GetName()));
        Check(static_cast<bool>(link->GetO2()),
              QStringLiteral("Descendent object is empty in generalization %1.").arg((*it)->GetName()));
    }
}

void TMDTestSuite::AddTests()
{
    TBaseTestSuite::AddTests();
    AddCase<TMDGeneralizationTest>();
}

com::Ptr<IUnknown> TMDModel::CreateTestSuite()
{
    return NewTestSuite<TMDTestSuite>(Self());
}

void TMDModel::RunSelfTests()
{
    com::Query<IQuilTestSuite>(CreateTestSuite())->Run();
}
