#pragma once
// What the generator tests share: models on the physical tests' test platform whose generator is a
// recording test generator on the run frame, and model objects of the ordered types.

#include "physical/CodeGenerator.h"
#include "sqlgen/base/PERCodeGeneratorExt.h"
#include "tests/physical/PhysicalFixture.h"

#include "scripting/MemberList.h"

#include <QStringList>

#include <memory>
#include <utility>

namespace sqlgentest {

// The run frame with a per-object step that writes "<name> <mode>" and asks the package member of
// the object's kind first ("CodeEntity" for tables, "CodeUserDataType" for user data types, "CodeView" for views).
class TTestCodeGenerator : public TPERCodeGeneratorExt {
public:
    using TPERCodeGeneratorExt::TPERCodeGeneratorExt;
    std::int64_t GetInstanceSize() override { return sizeof(TTestCodeGenerator); }
    QString CodeObject(IQuilBase* object, std::int32_t mode) override;
    void WriteHeader() override { Steps << QStringLiteral("header"); }
    void WriteRoles() override { Steps << QStringLiteral("roles"); }

    QStringList Steps;
};

// A class of its own for generators that get package members, so they reach no other test.
class TScriptedCodeGeneratorFactory : public TPERCodeGeneratorExtFactory {
    ZMR_QUILAO_FACTORY(TScriptedCodeGeneratorFactory, TPERCodeGeneratorExtFactory, "ScriptedCodeGenerator")
};

class TScriptedCodeGenerator : public TTestCodeGenerator {
public:
    using TTestCodeGenerator::TTestCodeGenerator;
    std::int64_t GetInstanceSize() override { return sizeof(TScriptedCodeGenerator); }
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TScriptedCodeGeneratorFactory::StaticClass();
    }
};

class GeneratorTest : public phystest::PhysicalTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new model on the test platform and its generator.
    com::Ptr<TPERModel> NewGeneratorModel();
    TPERCodeGenerator* GeneratorOf(TPERModel* model);
    // A new object of the type in the model, named.
    com::Ptr<IQuilBase> Add(TPERModel* model, std::int32_t objectType, const QString& name);
};

// The script engine services as the program starts them, with the package scripts that
// AddPackageFunction makes; stopped again by StopScriptServices.
void StartScriptServices();
void StopScriptServices();
// A package member of the object's class, coded in the script text as function "Method".
void AddPackageFunction(TQuilAO& object, const QString& name,
                        std::initializer_list<std::pair<const char*, std::uint8_t>> params,
                        const QString& scriptText);

// Generator tests whose generators get package members written in JScript.
class ScriptedGeneratorTest : public GeneratorTest {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<rtl::UiPort> FScriptUi;
};

} // namespace sqlgentest
