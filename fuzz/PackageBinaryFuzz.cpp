// Binary package files (.zbg) in the user package folder, read with the shipped packages at
// start-up.

#include "fuzz/FuzzEnvironment.h"
#include "fuzz/FuzzTarget.h"

namespace packagebinaryfuzz {

void Read(const QByteArray& input)
{
    fuzzsupport::LoadPackageFolders(QStringLiteral("Fuzz.zbg"), input);
}

QByteArrayList Words(const std::vector<QByteArray>& seeds)
{
    return fuzzsupport::BinaryWords(seeds);
}

const bool registered = RegisterFuzzTarget(
    {"package_binary", &fuzzsupport::StartPackages, &fuzzsupport::StopPackages, &Read, &Words});

} // namespace packagebinaryfuzz
