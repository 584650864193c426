// Metamodel files (.zxm) as the program opens them.

#include "fuzz/FuzzEnvironment.h"
#include "fuzz/FuzzTarget.h"

#include "model/Base.h"
#include "model/persistence/FormatterModelXML.h"

namespace metamodelxmlfuzz {

// A model that loaded is written again: what was read must be writable.
void Read(const QByteArray& input)
{
    const QString path = fuzzsupport::InputFile(QStringLiteral("Fuzz.zxm"), input);
    fuzzsupport::ReadModelFile(path, [&path] {
        const auto model = LoadModelXmlFile(nullptr, path);
        if (model) {
            try {
                SaveModelXmlFile(com::Query<IQuilBaseSerializable>(model).get(),
                                 path + QStringLiteral(".out"));
            } catch (...) {
                fuzzsupport::ReleaseTree(model.get());
                throw;
            }
        }
        return model;
    });
}

QByteArrayList Words(const std::vector<QByteArray>& seeds)
{
    return fuzzsupport::XmlWords(seeds) << " InternalVersion=\""
                                        << " ProductVersion=\""
                                        << "<ModelDefID>"
                                        << "<PackageID>";
}

const bool registered = RegisterFuzzTarget(
    {"metamodel_xml", &fuzzsupport::StartMetamodels, &fuzzsupport::StopMetamodels, &Read, &Words});

} // namespace metamodelxmlfuzz
