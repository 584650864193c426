// The settings store's XML file (the key tree of forms, models and other remembered settings).

#include "fuzz/FuzzEnvironment.h"
#include "fuzz/FuzzTarget.h"

namespace settingsstorefuzz {

void Read(const QByteArray& input)
{
    fuzzsupport::ReadSettingsStore(input);
}

QByteArrayList Words(const std::vector<QByteArray>& seeds)
{
    return fuzzsupport::XmlWords(seeds) << " Type=\"vKey\""
                                        << " Type=\"vStr\""
                                        << " Type=\"vInt\""
                                        << "<Key"
                                        << "<Value"
                                        << " Name=\"";
}

const bool registered = RegisterFuzzTarget(
    {"settings_store", &fuzzsupport::StartSettings, &fuzzsupport::StopSettings, &Read, &Words});

} // namespace settingsstorefuzz
