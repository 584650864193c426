#pragma once
// Configuration objects: scriptable objects whose stored script properties are the program's
// settings. A configuration exists twice at run time: the current object, which the user changes
// and which is saved as "<ConfigName>.zxc" in the user's settings folder, and a default object read
// from the "<name>.zxd" file shipped beside the program. The current object knows its default object
// and takes a setting from it when the setting is reset.

#include "model/Base.h"

#include <QString>

#include <cstdint>

// Attribute codes of the settings' script properties.
namespace ConfigAttribute {
inline constexpr std::int32_t Stored = 1;
inline constexpr std::int32_t List = 2;
// The value is a path that may hold path macros.
inline constexpr std::int32_t Path = 29;
// The value is a three-letter language abbreviation.
inline constexpr std::int32_t Language = 30;
} // namespace ConfigAttribute

struct IConfig : virtual IUnknown {
    ZMR_INTERFACE("{7CF8DEE0-5E84-4920-8F63-7ABD616BAD69}")
    // Names the configuration's files ("Application" gives "Application.zxc" and "Application.zxd").
    virtual QString GetConfigName() = 0;
    virtual void SetConfigName(const QString& name) = 0;
    virtual com::Ptr<IConfig> GetDefaultConfig() = 0;
    virtual void SetDefaultConfig(IConfig* config) = 0;
    // Expands the path macros of every path setting and resolves its ".." parts; gives every
    // language setting the system's language. Called on a current object that was read from the
    // default file, since default files hold paths with macros.
    virtual void ConvertPaths() = 0;
    // The object's name ("ConfigApplication"...).
    virtual QString GetDefaultObjectName() = 0;
};

// How a setting's value is written to a settings file and read back, for the few settings that do
// not keep their script value in the file (stored passwords). The settings formatter asks the
// object being written or read for it.
// Its id is the name-based GUID of "IConfigStoredValues".
struct IConfigStoredValues : virtual IUnknown {
    ZMR_INTERFACE("{5C174241-D2DB-5996-8FB7-FCCBA6690E60}")
    // The value the file holds for a property; value is the script value on entry.
    virtual void ToStoredValue(IQuilAOProperty* property, QuilAOVariant& value) = 0;
    // The script value of what the file held; value is the file's value on entry.
    virtual void FromStoredValue(IQuilAOProperty* property, QuilAOVariant& value) = 0;
};

// The three-letter abbreviation of the system locale's language ("ENU", "DEU"...); "ENU" for a
// language the table does not know.
QString SystemLanguageAbbreviation();
// A path setting's value as a full path: macros expanded, ".." parts resolved.
QString ExpandConfigPath(const QString& path);

// The base of every configuration object. Descendants name their object (GetDefaultObjectName) and
// register their settings as script properties.
class TConfig : public TBase, public virtual IConfig {
public:
    TConfig(IQuilBase* owner, const QByteArray& scriptClassName);

    // Names the object with GetDefaultObjectName once the class is complete.
    void Initialize() override;

    QString GetConfigName() override { return FConfigName; }
    void SetConfigName(const QString& name) override { FConfigName = name; }
    com::Ptr<IConfig> GetDefaultConfig() override { return FDefaultConfig; }
    void SetDefaultConfig(IConfig* config) override { FDefaultConfig = config; }
    void ConvertPaths() override;
    QString GetDefaultObjectName() override = 0;

    QString GetObjectTypeName() override { return QStringLiteral("Config"); }
    // Resets a setting to the default object's value (a path expanded, a language to the system's);
    // read-only settings keep their value. Without a default object nothing happens.
    void ClearPropertyValue(IQuilAOProperty* property) override;
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

protected:
    void* GetInterface(const IID& iid) override;

    QString FConfigName;
    com::Ptr<IConfig> FDefaultConfig;
};
