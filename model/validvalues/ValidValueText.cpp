#include "model/validvalues/ValidValueText.h"

#include "scripting/QuilAOFactory.h"

#include <QLocale>

#include <cmath>

QString PlainFloatText(double value)
{
    // QString::number ignores every locale setting.
    return QString::number(value, 'g', 15);
}

QString LocaleFloatText(double value)
{
    QString text = PlainFloatText(value);
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text;
}

bool ParseLocaleFloat(const QString& text, double& value)
{
    QLocale locale;
    // A group separator would make "2.5" read as 25 under a decimal comma.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double parsed = locale.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

std::int32_t VariantInteger(const QuilAOVariant& value)
{
    switch (value.Type) {
    case QuilAOType::Real:
        return static_cast<std::int32_t>(std::lround(value.FloatValue));
    case QuilAOType::String:
    case QuilAOType::WideString:
        return QuilAOVariantText(value).trimmed().toInt();
    default:
        return value.IntValue;
    }
}

double VariantReal(const QuilAOVariant& value)
{
    switch (value.Type) {
    case QuilAOType::Real:
    case QuilAOType::Date:
        return value.FloatValue;
    case QuilAOType::String:
    case QuilAOType::WideString:
        return QuilAOVariantText(value).trimmed().toDouble();
    default:
        return value.IntValue;
    }
}

QuilAOVariant RealVariant(double value)
{
    QuilAOVariant result;
    result.Type = QuilAOType::Real;
    result.FloatValue = value;
    return result;
}

QString SqlStringLiteral(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}
