#include "tests/sqlgen/GeneratorFixture.h"

#include "physical/PERMembers.h"

namespace sqlgentest {

QString TTestCodeGenerator::CodeObject(IQuilBase* object, std::int32_t mode)
{
    const char* member = nullptr;
    switch (object->GetObjectType()) {
    case PERObjectType::Entity:
        member = "CodeEntity";
        break;
    case PERObjectType::UserDataType:
        member = "CodeUserDataType";
        break;
    default:
        break;
    }
    if (member) {
        TQuilAOVariantList params;
        params[0] = permembers::DispatchOf(object);
        params[1] = QuilAOIntegerValue(mode);
        QuilAOVariant text;
        CallFunction(QString::fromLatin1(member), params, text);
        const QString scripted = QuilAOVariantText(text);
        if (!scripted.isEmpty()) return scripted;
    }
    return QStringLiteral("%1 %2").arg(object->GetName()).arg(mode);
}

void GeneratorTest::SetUp()
{
    PhysicalTest::SetUp();
    RegisterCodeGeneratorClass(phystest::kTestPlatformId, &BaseClassOf<TTestCodeGenerator>());
}

void GeneratorTest::TearDown()
{
    PhysicalTest::TearDown();
    RegisterCodeGeneratorClass(phystest::kTestPlatformId, nullptr);
}

com::Ptr<TPERModel> GeneratorTest::NewGeneratorModel()
{
    return NewModel();
}

TPERCodeGenerator* GeneratorTest::GeneratorOf(TPERModel* model)
{
    const auto generator = model->GetDefaultCodeGenerator();
    return generator ? dynamic_cast<TPERCodeGenerator*>(generator->AsObject()) : nullptr;
}

com::Ptr<IQuilBase> GeneratorTest::Add(TPERModel* model, std::int32_t objectType, const QString& name)
{
    const auto object = phystest::AsBase(model)->CreateNewObjectInternal(objectType, false, true);
    object->SetName(name);
    return object;
}

} // namespace sqlgentest
