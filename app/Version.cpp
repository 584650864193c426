#include "app/Version.h"

#include <QStringList>

QString ZmrVersion()
{
    // The build's version padded to the four fields that program files and model files carry.
    QStringList fields = QStringLiteral(ZMR_VERSION).split(QLatin1Char('.'));
    while (fields.size() < 4)
        fields << QStringLiteral("0");
    return fields.mid(0, 4).join(QLatin1Char('.'));
}
