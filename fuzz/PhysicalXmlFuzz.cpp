// Physical model files (.zxp) as the program opens them, on the tests' test platform: tables with
// their columns, keys, indexes and relationships, domains, dictionary types, views, users and
// permissions reach the physical classes' readers and after-load repairs.

#include "fuzz/FuzzEnvironment.h"
#include "fuzz/FuzzTarget.h"

#include "model/persistence/FormatterModelXML.h"
#include "model/persistence/ModelFileServices.h"
#include "packages/PackageManagerIntf.h"
#include "tests/physical/PhysicalFixture.h"

#include <memory>

namespace physicalxmlfuzz {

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

// The targets of one process install services of their own: each input reads with the test
// platform's, and the others get theirs back afterwards.
class TPlatformServices {
public:
    TPlatformServices() : FServices(ModelFileServices()), FManager(PackageManager)
    {
        phystest::InstallTestPlatformFileServices();
    }
    ~TPlatformServices()
    {
        ModelFileServices() = FServices;
        PackageManager = FManager;
    }

private:
    TModelFileServices FServices;
    com::Ptr<IPackageManager> FManager;
};

void Read(const QByteArray& input)
{
    const TPlatformServices services;
    const QString path = fuzzsupport::InputFile(QStringLiteral("Fuzz.zxp"), input);
    fuzzsupport::ReadModelFile(path, [&path] { return LoadModelXmlFile(nullptr, path); });
}

QByteArrayList Words(const std::vector<QByteArray>& seeds)
{
    return fuzzsupport::XmlWords(seeds) << "<ModelDefID>"
                                        << "{7E570000-0000-4000-8000-000000000022}"
                                        << "ObjectType=\"2004\""
                                        << "ObjectType=\"2014\""
                                        << "ObjectType=\"2010\""
                                        << "ObjectType=\"2011\"";
}

const bool registered = RegisterFuzzTarget({"physical_xml", &SetUp, &TearDown, &Read, &Words});

} // namespace physicalxmlfuzz
