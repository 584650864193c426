// The application settings file ("Application.zxc" in the installation's settings folder).

#include "fuzz/FuzzEnvironment.h"
#include "fuzz/FuzzTarget.h"

namespace settingsfuzz {

void Read(const QByteArray& input)
{
    fuzzsupport::ReadApplicationSettings(input);
}

QByteArrayList Words(const std::vector<QByteArray>& seeds)
{
    return fuzzsupport::XmlWords(seeds);
}

const bool registered =
    RegisterFuzzTarget({"settings", &fuzzsupport::StartSettings, &fuzzsupport::StopSettings, &Read, &Words});

} // namespace settingsfuzz
