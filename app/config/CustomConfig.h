#pragma once
// A configuration object that carries a list of verification test entries ("Tests"), which it owns
// and which are saved and loaded with it; the physical settings of a database definition build on it.

#include "app/config/Config.h"

#include "core/QuilList.h"

inline constexpr std::int32_t CustomConfigObjectType = 1008;

struct IConfigVerificator : virtual IUnknown {
    ZMR_INTERFACE("{219C3684-501E-45C1-8318-44DFDA69E317}")
    // The test entries (IConfigVerificatorTest), the object's own list.
    virtual com::Ptr<IQuilList> GetTests() = 0;
};

struct ICustomConfig : virtual IUnknown {
    ZMR_INTERFACE("{5763A9E9-2307-4E3F-B80D-1705AEB93CD0}")
    virtual void SetCustomConfigName(const QString& name) = 0;
    virtual QString GetCustomConfigName() = 0;
    // "Config" followed by the text.
    virtual QString GetPrefixedConfigName(const QString& name) = 0;
};

class TCustomConfigFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TCustomConfigFactory, TBaseFactory, "")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TCustomConfig : public TConfig, public virtual IConfigVerificator, public virtual ICustomConfig {
public:
    TCustomConfig(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TCustomConfigFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return CustomConfigObjectType; }
    QString GetDefaultObjectName() override { return FCustomConfigName; }
    std::int64_t GetInstanceSize() override { return sizeof(TCustomConfig); }

    // Creates test entries (1081) only; nil for any other type.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    // Files test entries in Tests.
    void AddChildToList(IQuilBase* object) override;
    // The stored values, the custom name, and the source's test entries in place of this object's.
    void AssignProperties(IQuilBase* source) override;

    com::Ptr<IQuilList> GetTests() override { return FTests; }
    void SetCustomConfigName(const QString& name) override { FCustomConfigName = name; }
    QString GetCustomConfigName() override { return FCustomConfigName; }
    QString GetPrefixedConfigName(const QString& name) override { return QStringLiteral("Config") + name; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<IQuilList> FTests;
    QString FCustomConfigName;
};
