#pragma once
// What the application tests share: models of the test kind (tests/model/ModelRootFixtures.h) made
// by the application for one model definition of the test's, and the file-based package manager
// over folders of the test's.

#include "model/persistence/ModelFileServices.h"
#include "packages/PackageManagerXML.h"
#include "tests/packages/PackageTestClasses.h"
#include "tests/model/ModelRootFixtures.h"

namespace apptest {

// The model definition the model files of a test name; none outside a test.
inline IModelDef*& TestModelDef()
{
    static IModelDef* modelDef = nullptr;
    return modelDef;
}

// The model files' look-up of a model definition: the test's when the id is its id.
inline com::Ptr<IModelDef> FindTestModelDef(const GUID& id)
{
    IModelDef* modelDef = TestModelDef();
    return modelDef && modelDef->GetId() == id ? com::Ptr<IModelDef>(modelDef) : nullptr;
}

// The model class the application registers for the test kind.
inline com::Ptr<IQuilBase> NewTestModel(IQuilBase* owner, const QByteArray& className, IModelDef* modelDef)
{
    auto model = Create<modelroottest::TRTModel>(owner, className);
    model->CreateTemplateLists();
    if (modelDef) model->SetModelDef(modelDef);
    return com::Ptr<IQuilBase>(static_cast<IQuilBase*>(model.get()));
}

// The file-based package manager with its real reader; only the folders are the test's.
using TFolderPackageManager = packagetest::TFolderManager;

} // namespace apptest
