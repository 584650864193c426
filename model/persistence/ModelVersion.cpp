#include "model/persistence/ModelVersion.h"

#include "platform/rtl/Exception.h"

#include <QList>
#include <QString>

std::array<std::int32_t, 5> SplitModelVersion(const QByteArray& version)
{
    std::array<std::int32_t, 5> fields{};
    const QList<QByteArray> parts = version.split('.');
    for (int i = 0; i < parts.size() && i < int(fields.size()); ++i) {
        bool ok = false;
        fields[i] = parts[i].trimmed().toInt(&ok, 10);
        if (!ok)
            throw rtl::EConvertError(
                QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(parts[i])));
    }
    return fields;
}

bool IsModelVersionNotNewer(const QByteArray& version)
{
    const auto file = SplitModelVersion(version);
    const auto own = SplitModelVersion(ModelInternalVersion);
    for (std::size_t i = 0; i < file.size(); ++i)
        if (file[i] != own[i]) return file[i] < own[i];
    return true;
}
