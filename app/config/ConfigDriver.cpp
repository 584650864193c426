#include "app/config/ConfigDriver.h"

#include "core/QuilException.h"

TItemPath SplitItemPath(const QString& itemPath)
{
    const qsizetype at = itemPath.lastIndexOf(QLatin1Char('\\'));
    if (at < 0) return {QString(), itemPath};
    return {itemPath.left(at), itemPath.mid(at + 1)};
}

QString JoinKeyPath(const QString& path, const QString& sub)
{
    if (sub.isEmpty()) return path;
    if (path.isEmpty()) return sub;
    return path + QLatin1Char('\\') + sub;
}

void RaiseConfigError(const QString& text, int code, const QString& details)
{
    throw EQuilException(text, details, code, 4, 0);
}

std::int32_t ConfigStrToInt(const QString& text)
{
    bool ok = false;
    const std::int32_t value = text.toInt(&ok, 10);
    if (!ok) throw rtl::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}
