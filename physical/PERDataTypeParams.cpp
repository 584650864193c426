#include "physical/PERDataTypeParams.h"

#include "physical/PERMembers.h"

#include <QStringList>

using namespace permembers;

bool IsBlankText(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0x20; });
}

QString FormatDataTypePattern(const QString& pattern, const QString& param1, const QString& param2)
{
    QString text;
    // A blank value takes its separator along ("numeric(%P1,%P2)" without a scale reads
    // "numeric(10)"), and a group it leaves empty goes ("varchar(%P1)" without a length reads
    // "varchar"): neither "numeric(10,)" nor "varchar()" is a type any database accepts.
    const auto putValue = [&](const QString& value, qsizetype& i) {
        i += 2;
        if (!value.trimmed().isEmpty()) {
            text += value;
            return;
        }
        const auto trimmedEnd = [&text] {
            qsizetype end = text.size();
            while (end > 0 && text[end - 1] == QLatin1Char(' '))
                --end;
            return end;
        };
        qsizetype end = trimmedEnd();
        if (end > 0 && text[end - 1] == QLatin1Char(',')) {
            text.truncate(end - 1);
            end = trimmedEnd();
        }
        if (end > 0 && text[end - 1] == QLatin1Char('(') && i + 1 < pattern.size() &&
            pattern[i + 1] == QLatin1Char(')')) {
            text.truncate(end - 1);
            ++i;
        }
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == QLatin1Char('%') && i + 2 < pattern.size() &&
            pattern[i + 1].toUpper() == QLatin1Char('P')) {
            if (pattern[i + 2] == QLatin1Char('1')) {
                putValue(param1, i);
                continue;
            }
            if (pattern[i + 2] == QLatin1Char('2')) {
                putValue(param2, i);
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}

QString FormatUserDataTypeText(const QString& name, int count, IPERDataTypeProvider* provider)
{
    if (count <= 0 || !provider) return name;
    QStringList values;
    for (int i = 0; i < count; ++i)
        values << provider->GetDataTypeParamByIndex(i);
    return name + QLatin1Char('(') + values.join(QLatin1Char(',')) + QLatin1Char(')');
}

bool AreIntegerTexts(std::initializer_list<QString> texts)
{
    for (const QString& text : texts) {
        bool ok = false;
        text.trimmed().toInt(&ok);
        if (!ok) return false;
    }
    return true;
}

namespace permembers {

void RegisterParamProperty(TQuilAOMemberRegistrar& r, const char* name, const char* guid, const char* caption,
                           std::initializer_list<std::int32_t> attributes, const char* defaultText)
{
    using P = IPERDataTypeCommonParams;
    const QString text = QString::fromLatin1(name);
    TQuilAOPropertyGetter getter = nullptr;
    TQuilAOPropertySetter setter = nullptr;
    std::uint8_t type = QuilAOType::WideString;
    if (text == QLatin1String("Param1Name")) {
        getter = &GetText<P, &P::GetParam1Name>, setter = &SetText<P, &P::SetParam1Name>;
    } else if (text == QLatin1String("Param1Max")) {
        getter = &GetText<P, &P::GetParam1Max>, setter = &SetText<P, &P::SetParam1Max>;
    } else if (text == QLatin1String("Param1Min")) {
        getter = &GetText<P, &P::GetParam1Min>, setter = &SetText<P, &P::SetParam1Min>;
    } else if (text == QLatin1String("Param1Default")) {
        getter = &GetText<P, &P::GetParam1Default>, setter = &SetText<P, &P::SetParam1Default>;
    } else if (text == QLatin1String("Param2Name")) {
        getter = &GetText<P, &P::GetParam2Name>, setter = &SetText<P, &P::SetParam2Name>;
    } else if (text == QLatin1String("Param2Max")) {
        getter = &GetText<P, &P::GetParam2Max>, setter = &SetText<P, &P::SetParam2Max>;
    } else if (text == QLatin1String("Param2Min")) {
        getter = &GetText<P, &P::GetParam2Min>, setter = &SetText<P, &P::SetParam2Min>;
    } else if (text == QLatin1String("Param2Default")) {
        getter = &GetText<P, &P::GetParam2Default>, setter = &SetText<P, &P::SetParam2Default>;
    } else if (text == QLatin1String("DontCheckParams")) {
        type = QuilAOType::Boolean;
        getter = &GetFlag<P, &P::GetDontCheckParams>, setter = &SetFlag<P, &P::SetDontCheckParams>;
    } else if (text == QLatin1String("Param1ExternalEditor")) {
        type = QuilAOType::Boolean;
        getter = &GetFlag<P, &P::GetParam1ExternalEditor>, setter = &SetFlag<P, &P::SetParam1ExternalEditor>;
    } else if (text == QLatin1String("Param2ExternalEditor")) {
        type = QuilAOType::Boolean;
        getter = &GetFlag<P, &P::GetParam2ExternalEditor>, setter = &SetFlag<P, &P::SetParam2ExternalEditor>;
    }
    auto entry = r.Property(text, QString::fromLatin1(guid), type, getter, setter);
    entry.Caption(QString::fromLatin1(caption)).Attributes(attributes);
    if (defaultText) entry.DefaultText(QString::fromLatin1(defaultText));
}

} // namespace permembers
