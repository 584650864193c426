#pragma once
// Model file tests over the test diagram kind: the model layer's own common object classes, the
// file services answering the test definition and making diagram models, and a scripted UI port.
// Models kept with Keep are released with the test.

#include "ModelRootFixtures.h"
#include "ModelXmlDiagram.h"

#include "model/persistence/ModelFileServices.h"

#include "platform/rtl/UiPort.h"

#include <memory>
#include <vector>

namespace modelxmltest {

class DiagramFileTest : public modelroottest::ModelRootTest {
protected:
    void SetUp() override
    {
        ModelRootTest::SetUp();
        ModelServices().CommonObjectClass = nullptr;
        Current = this;
        auto& services = ModelFileServices();
        services.FindModelDef = [](const GUID& id) -> com::Ptr<IModelDef> {
            return id == Current->Def->Id ? com::Ptr<IModelDef>(Current->Def.get()) : nullptr;
        };
        services.CreateModel = [](IUnknown*, std::int32_t, const QByteArray& className,
                                  IModelDef* modelDef) -> com::Ptr<IQuilBase> {
            const auto model = Create<TWSFileModel>(nullptr, className);
            model->CreateTemplateLists();
            model->AttachModelDef(modelDef);
            return com::Ptr<IQuilBase>(static_cast<IQuilBase*>(model.get()));
        };
        services.ProductVersion = [] { return QStringLiteral("9.1.0.7"); };
        FSavedUi = rtl::SetUiPort(std::make_unique<rtl::ScriptedUiPort>());
    }
    void TearDown() override
    {
        for (const auto& model : Kept)
            com::Query<_IQuilBaseInternal>(model)->ReleaseTree();
        Kept.clear();
        rtl::SetUiPort(std::move(FSavedUi));
        ModelFileServices() = TModelFileServices();
        Current = nullptr;
        ModelRootTest::TearDown();
    }

    static inline DiagramFileTest* Current = nullptr;
    std::vector<com::Ptr<IQuilBase>> Kept;

private:
    std::unique_ptr<rtl::UiPort> FSavedUi;
};

} // namespace modelxmltest
