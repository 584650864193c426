// Package files (.zxg) in the user package folder, read with the shipped packages at start-up.

#include "fuzz/FuzzEnvironment.h"
#include "fuzz/FuzzTarget.h"

namespace packagexmlfuzz {

void Read(const QByteArray& input)
{
    fuzzsupport::LoadPackageFolders(QStringLiteral("Fuzz.zxg"), input);
}

QByteArrayList Words(const std::vector<QByteArray>& seeds)
{
    return fuzzsupport::XmlWords(seeds);
}

const bool registered = RegisterFuzzTarget(
    {"package_xml", &fuzzsupport::StartPackages, &fuzzsupport::StopPackages, &Read, &Words});

} // namespace packagexmlfuzz
