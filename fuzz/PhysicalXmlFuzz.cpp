// Physical model files (.zxp) as the program opens them, on the tests' test platform: tables with
// their columns, keys, indexes and relationships, domains, dictionary types, views, users and
// permissions reach the physical classes' readers and after-load repairs.

#include "fuzz/FuzzEnvironment.h"
#include "fuzz/FuzzTarget.h"

#include "fuzz/PhysicalFuzzServices.h"
#include "model/persistence/FormatterModelXML.h"

namespace physicalxmlfuzz {

void Read(const QByteArray& input)
{
    const physicalfuzz::TPlatformServices services;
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

const bool registered =
    RegisterFuzzTarget({"physical_xml", &physicalfuzz::SetUp, &physicalfuzz::TearDown, &Read, &Words});

} // namespace physicalxmlfuzz
