#pragma once
// The version-manager server's settings: its project folder, its projects file and its users file,
// all paths that may hold path macros. Kept as the configuration "ApplicationServer".

#include "app/config/ApplicationConfigIntf.h"
#include "app/config/Config.h"

inline constexpr std::int32_t ApplicationConfigServerObjectType = 1045;

class TApplicationConfigServerFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TApplicationConfigServerFactory, TBaseFactory, "")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TApplicationConfigServer : public TConfig, public virtual IApplicationConfigServer {
public:
    using TConfig::TConfig;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TApplicationConfigServerFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return ApplicationConfigServerObjectType; }
    QString GetDefaultObjectName() override { return QStringLiteral("ConfigApplicationServer"); }
    std::int64_t GetInstanceSize() override { return sizeof(TApplicationConfigServer); }

    QString GetProjectDir() override { return FProjectDir; }
    void SetProjectDir(const QString& value) override { FProjectDir = value; }
    QString GetProjectsFile() override { return FProjectsFile; }
    void SetProjectsFile(const QString& value) override { FProjectsFile = value; }
    QString GetUsersFile() override { return FUsersFile; }
    void SetUsersFile(const QString& value) override { FUsersFile = value; }

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IApplicationConfigServer>(this, iid)) return p;
        return TConfig::GetInterface(iid);
    }

private:
    QString FProjectsFile;
    QString FUsersFile;
    QString FProjectDir;
};
