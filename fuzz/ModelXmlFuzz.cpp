// Model XML files (.zxp, .zxl, .zxm) as the program opens them.

#include "fuzz/FuzzEnvironment.h"
#include "fuzz/FuzzTarget.h"

#include "model/Base.h"
#include "model/persistence/FormatterModelXML.h"

namespace modelxmlfuzz {

void Read(const QByteArray& input)
{
    const QString path = fuzzsupport::InputFile(QStringLiteral("Fuzz.zxp"), input);
    const fuzzsupport::LiveObjectCheck check;
    fuzzsupport::ReadModelFile(path, [&path] { return LoadModelXmlFile(nullptr, path); });
}

QByteArrayList Words(const std::vector<QByteArray>& seeds)
{
    return fuzzsupport::XmlWords(seeds) << " InternalVersion=\""
                                        << " ProductVersion=\""
                                        << "<ModelDefID>" << fuzzsupport::ModelDefIdText().toLatin1();
}

const bool registered = RegisterFuzzTarget(
    {"model_xml", &fuzzsupport::StartModelFiles, &fuzzsupport::StopModelFiles, &Read, &Words});

} // namespace modelxmlfuzz
