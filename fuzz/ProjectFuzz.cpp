// Project files (.zxj) as the program opens them.

#include "fuzz/FuzzEnvironment.h"
#include "fuzz/FuzzTarget.h"

#include "model/Base.h"
#include "model/project/ProjectFile.h"

namespace projectfuzz {

void Read(const QByteArray& input)
{
    const QString path = fuzzsupport::InputFile(QStringLiteral("Fuzz.zxj"), input);
    const fuzzsupport::LiveObjectCheck check;
    const auto project = LoadProjectFile(path, fuzzsupport::ProjectOwner());
    fuzzsupport::ReleaseTree(project.get());
}

QByteArrayList Words(const std::vector<QByteArray>& seeds)
{
    return fuzzsupport::XmlWords(seeds);
}

const bool registered =
    RegisterFuzzTarget({"project", &fuzzsupport::StartProjects, &fuzzsupport::StopProjects, &Read, &Words});

} // namespace projectfuzz
