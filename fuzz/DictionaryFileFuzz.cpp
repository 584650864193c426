// Dictionary files (.zxi) as a physical model imports them.

#include "fuzz/FuzzEnvironment.h"
#include "fuzz/FuzzTarget.h"

#include "physical/PERExportImportDictionary.h"
#include "physical/PERModel.h"
#include "tests/physical/PhysicalFixture.h"

#include <memory>

namespace dictionaryfilefuzz {

std::unique_ptr<rtl::UiPort> g_previousUi;

void SetUp()
{
    phystest::Platform();
    g_previousUi = rtl::SetUiPort(std::make_unique<phystest::SilentUi>());
}

void TearDown()
{
    rtl::SetUiPort(std::move(g_previousUi));
}

void Read(const QByteArray& input)
{
    const QString path = fuzzsupport::InputFile(QStringLiteral("Fuzz.zxi"), input);
    const auto created = NewPERModel(nullptr, QByteArray(), nullptr);
    const auto model = phystest::AsPERModel(created.get());
    model->NewId();
    model->InitNewObject();
    model->SetModelDef(static_cast<IModelDef*>(phystest::Platform().Definition));
    try {
        ImportPERDictionary(*model, path);
    } catch (...) {
        fuzzsupport::ReleaseTree(created.get());
        throw;
    }
    fuzzsupport::ReleaseTree(created.get());
}

QByteArrayList Words(const std::vector<QByteArray>& seeds)
{
    return fuzzsupport::XmlWords(seeds) << "<ModelDefID>" << "ObjectType=\"2006\"" << "ObjectType=\"2007\""
                                        << "ObjectType=\"2008\"" << "ObjectType=\"2031\"";
}

const bool registered = RegisterFuzzTarget({"dictionary_file", &SetUp, &TearDown, &Read, &Words});

} // namespace dictionaryfilefuzz
