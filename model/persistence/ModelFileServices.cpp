#include "model/persistence/ModelFileServices.h"

TModelFileServices& ModelFileServices()
{
    static TModelFileServices services;
    return services;
}

QString RunningProductVersion()
{
    const auto version = ModelFileServices().ProductVersion;
    return version ? version() : QStringLiteral("0.0.0.0");
}
