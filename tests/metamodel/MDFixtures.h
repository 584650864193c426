#pragma once
// A metamodel on its own definition (the 12 built-in data types), a fresh object manager per test
// and the model file hooks pointed at that definition. Every model made by NewModel is released at
// the end of the test.

#include "metamodel/MDAssociation.h"
#include "metamodel/MDAttribute.h"
#include "metamodel/MDClass.h"
#include "metamodel/MDMembers.h"
#include "metamodel/MDModel.h"
#include "metamodel/MDWorkSpace.h"

#include "core/ObjectManager.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <vector>

namespace mdtest {

class MetamodelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    com::Ptr<TMDModel> NewModel();
    com::Ptr<TMDWorkSpace> NewWorkSpace(TMDModel* model, bool autoFill, const QString& name = QString());
    static com::Ptr<TMDClass> ClassOf(const com::Ptr<IMDClass>& object);
    // A property or method of the class, named as given (generated when empty).
    static com::Ptr<TMDProperty> NewProperty(IMDClass* owner, const QString& name = QString());
    static com::Ptr<TMDMethod> NewMethod(IMDClass* owner, const QString& name = QString());
    static com::Ptr<TMDMethodParam> NewParam(IMDMethod* method, const QString& name = QString());
    com::Ptr<IMDDataType> DataType(const char* name);
    // The model as the text of its model file.
    static QString ModelText(IQuilBase* model);
    // Saves the model to the file and loads it back (a model of its own, released at the end).
    com::Ptr<TMDModel> SaveAndLoad(TMDModel* model, const QString& fileName);
    static QStringList NamesOf(IQuilList* list);

    com::Ptr<TMDModelDef> Def;
    std::vector<com::Ptr<TMDModel>> Models;
    std::int32_t LogCount = 0;

private:
    com::Ptr<IObjectManager> FSavedManager;
};

} // namespace mdtest
