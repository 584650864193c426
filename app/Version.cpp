#include "app/Version.h"

QString ZmrVersion()
{
    return QStringLiteral(ZMR_VERSION);
}
