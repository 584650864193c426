#include "sqlgen/mssql/MSObjects.h"

#include "core/QuilList.h"
#include "core/QuilListProxy.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/TextConversion.h"

#include <QRegularExpression>

namespace mssqlgen {

TQuilAO* AO(IUnknown* object)
{
    const auto base = com::Query<IQuilBase>(object);
    return base ? base->AsObject() : nullptr;
}

IQuilBase* BaseOf(TQuilAO* object)
{
    return dynamic_cast<TBase*>(object);
}

QString NameOf(TQuilAO* object)
{
    IQuilBase* base = BaseOf(object);
    return base ? base->GetName() : QString();
}

std::int32_t TypeOf(TQuilAO* object)
{
    IQuilBase* base = BaseOf(object);
    return base ? base->GetObjectType() : 0;
}

TQuilAO* OwnerOf(TQuilAO* object)
{
    IQuilBase* base = BaseOf(object);
    return base ? AO(base->GetOwner().get()) : nullptr;
}

QuilAOVariant Value(TQuilAO* object, const char* name)
{
    QuilAOVariant value;
    if (object) object->GetPropertyValueByName(QString::fromLatin1(name), value);
    return value;
}

QString Text(TQuilAO* object, const char* name)
{
    const QuilAOVariant value = Value(object, name);
    switch (value.Type) {
    case QuilAOType::String:
    case QuilAOType::WideString:
        return QuilAOVariantText(value);
    case QuilAOType::Integer:
        return QString::number(value.IntValue);
    default:
        return QString();
    }
}

bool Flag(TQuilAO* object, const char* name)
{
    const QuilAOVariant value = Value(object, name);
    if (value.Type == QuilAOType::String || value.Type == QuilAOType::WideString)
        return TextToBool(QuilAOVariantText(value));
    if (value.Type == QuilAOType::Empty) return false;
    return value.BooleanValue();
}

bool FlagOrTrue(TQuilAO* object, const char* name)
{
    const QuilAOVariant value = Value(object, name);
    if (value.Type == QuilAOType::Empty) return true;
    if (value.Type == QuilAOType::String || value.Type == QuilAOType::WideString) {
        const QString text = QuilAOVariantText(value).trimmed();
        return text.isEmpty() || TextToBool(text);
    }
    return value.BooleanValue();
}

std::int32_t Int(TQuilAO* object, const char* name)
{
    const QuilAOVariant value = Value(object, name);
    if (value.Type == QuilAOType::String || value.Type == QuilAOType::WideString)
        return QuilAOVariantText(value).trimmed().toInt();
    if (value.Type == QuilAOType::Empty) return 0;
    return value.IntValue;
}

TQuilAO* Object(TQuilAO* object, const char* name)
{
    const QuilAOVariant value = Value(object, name);
    return value.Type == QuilAOType::Dispatch && value.DispatchValue ? AO(value.DispatchValue.get())
                                                                     : nullptr;
}

std::vector<TQuilAO*> List(TQuilAO* object, const char* name)
{
    const QuilAOVariant value = Value(object, name);
    com::Ptr<IQuilList> list;
    if (value.Type == QuilAOType::Dispatch && value.DispatchValue) {
        if (const auto proxy = com::Query<IQuilListProxy>(value.DispatchValue))
            list = proxy->GetList();
        else
            list = com::Query<IQuilList>(value.DispatchValue);
    } else if (value.Type == QuilAOType::List && value.ListValue) {
        list = com::Query<IQuilList>(value.ListValue);
    }
    std::vector<TQuilAO*> result;
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (TQuilAO* item = AO(list->Get(i).get())) result.push_back(item);
    return result;
}

QString Literal(const QString& text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
}

namespace {

bool IsTerminatorLine(const QString& line)
{
    static const QRegularExpression terminator(QStringLiteral("^\\s*go(\\s+\\d+)?\\s*$"),
                                               QRegularExpression::CaseInsensitiveOption);
    return terminator.match(line).hasMatch();
}

} // namespace

bool HasTerminatorLine(const QString& text)
{
    QString lines = text;
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& line : lines.split(QLatin1Char('\n')))
        if (IsTerminatorLine(line)) return true;
    return false;
}

QString BlockCommentText(const QString& text)
{
    QString escaped;
    // A line that reads as a terminator is kept as a comment line of its own.
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normal.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0) escaped += QStringLiteral("\r\n");
        escaped += IsTerminatorLine(lines[i]) ? QStringLiteral("-- ") + lines[i] : lines[i];
    }
    escaped.replace(QStringLiteral("*/"), QStringLiteral("* /"));
    // Block comments nest in T-SQL: an opening mark would leave the rest of the script commented.
    return escaped.replace(QStringLiteral("/*"), QStringLiteral("/ *"));
}

QString LineCommentText(const QString& text)
{
    QString escaped = text;
    escaped.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return escaped.replace(QLatin1Char('\n'), QStringLiteral("\r\n-- "));
}

} // namespace mssqlgen
