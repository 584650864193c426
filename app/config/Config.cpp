#include "app/config/Config.h"

#include "core/PathMacros.h"
#include "core/PathTools.h"
#include "scripting/QuilAOProperty.h"

#include <QLocale>

#include <exception>

namespace {

struct LanguageAbbreviation {
    QLocale::Language Language;
    // AnyTerritory matches every territory of the language not listed before it.
    QLocale::Territory Territory;
    const char* Abbreviation;
};

// The system's abbreviations: the language's two letters and a letter for its variant.
const LanguageAbbreviation kLanguages[] = {
    {QLocale::English, QLocale::UnitedKingdom, "ENG"},
    {QLocale::English, QLocale::Australia, "ENA"},
    {QLocale::English, QLocale::Canada, "ENC"},
    {QLocale::English, QLocale::AnyTerritory, "ENU"},
    {QLocale::German, QLocale::Austria, "DEA"},
    {QLocale::German, QLocale::Switzerland, "DES"},
    {QLocale::German, QLocale::AnyTerritory, "DEU"},
    {QLocale::French, QLocale::Belgium, "FRB"},
    {QLocale::French, QLocale::Canada, "FRC"},
    {QLocale::French, QLocale::Switzerland, "FRS"},
    {QLocale::French, QLocale::AnyTerritory, "FRA"},
    {QLocale::Spanish, QLocale::Mexico, "ESM"},
    {QLocale::Spanish, QLocale::AnyTerritory, "ESN"},
    {QLocale::Italian, QLocale::AnyTerritory, "ITA"},
    {QLocale::Portuguese, QLocale::Brazil, "PTB"},
    {QLocale::Portuguese, QLocale::AnyTerritory, "PTG"},
    {QLocale::Dutch, QLocale::Belgium, "NLB"},
    {QLocale::Dutch, QLocale::AnyTerritory, "NLD"},
    {QLocale::Czech, QLocale::AnyTerritory, "CSY"},
    {QLocale::Slovak, QLocale::AnyTerritory, "SKY"},
    {QLocale::Polish, QLocale::AnyTerritory, "PLK"},
    {QLocale::Hungarian, QLocale::AnyTerritory, "HUN"},
    {QLocale::Russian, QLocale::AnyTerritory, "RUS"},
    {QLocale::Ukrainian, QLocale::AnyTerritory, "UKR"},
    {QLocale::Swedish, QLocale::AnyTerritory, "SVE"},
    {QLocale::Danish, QLocale::AnyTerritory, "DAN"},
    {QLocale::NorwegianBokmal, QLocale::AnyTerritory, "NOR"},
    {QLocale::Finnish, QLocale::AnyTerritory, "FIN"},
    {QLocale::Greek, QLocale::AnyTerritory, "ELL"},
    {QLocale::Turkish, QLocale::AnyTerritory, "TRK"},
    {QLocale::Japanese, QLocale::AnyTerritory, "JPN"},
    {QLocale::Korean, QLocale::AnyTerritory, "KOR"},
    {QLocale::Chinese, QLocale::Taiwan, "CHT"},
    {QLocale::Chinese, QLocale::AnyTerritory, "CHS"},
};

} // namespace

QString SystemLanguageAbbreviation()
{
    const QLocale locale = QLocale::system();
    for (const LanguageAbbreviation& entry : kLanguages)
        if (entry.Language == locale.language() &&
            (entry.Territory == QLocale::AnyTerritory || entry.Territory == locale.territory()))
            return QString::fromLatin1(entry.Abbreviation);
    return QStringLiteral("ENU");
}

QString ExpandConfigPath(const QString& path)
{
    return CanonicalizePath(ExpandPathMacros(path));
}

TConfig::TConfig(IQuilBase* owner, const QByteArray& scriptClassName) : TBase(owner, scriptClassName) {}

void* TConfig::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IConfig>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

void TConfig::Initialize()
{
    TBase::Initialize();
    SetName(GetDefaultObjectName());
}

void TConfig::ConvertPaths()
{
    for (int i = 0; i < GetPropertyCount(); ++i) {
        // A setting that cannot be converted keeps its value; the others still are.
        try {
            const auto property = GetPropertyDef(i);
            if (!property) continue;
            if (property->HasAttribute(ConfigAttribute::Path)) {
                QuilAOVariant value;
                GetPropertyValueByIndex(i, value);
                SetPropertyValueByIndex(i, QuilAOWideStringValue(ExpandConfigPath(QuilAOVariantText(value))));
            } else if (property->HasAttribute(ConfigAttribute::Language)) {
                SetPropertyValueByIndex(i, QuilAOWideStringValue(SystemLanguageAbbreviation()));
            }
        } catch (const std::exception&) {
        }
    }
}

void TConfig::ClearPropertyValue(IQuilAOProperty* property)
{
    if (!FDefaultConfig || !property) return;
    const auto defaults = com::Query<IQuilAO>(FDefaultConfig);
    if (!defaults) return;
    const int index = property->GetPropertyIndex();
    if (property->HasAttribute(ConfigAttribute::Path)) {
        QuilAOVariant value;
        defaults->GetPropertyValueByIndex(index, value);
        SetPropertyValueByIndex(index, QuilAOWideStringValue(ExpandConfigPath(QuilAOVariantText(value))));
        return;
    }
    if (property->HasAttribute(ConfigAttribute::Language)) {
        SetPropertyValueByIndex(index, QuilAOWideStringValue(SystemLanguageAbbreviation()));
        return;
    }
    if (property->GetReadOnly()) return;
    QuilAOVariant value;
    defaults->GetPropertyValueByIndex(index, value);
    SetPropertyValueByIndex(index, value);
}
