#pragma once
// The configuration files and the application settings the program runs with, and the registry of
// the options dialog's frame classes.
//
// Start-up, in this order:
//     InstallationEntry->Initialize();   // the settings folder is the installation's
//     CreateApplicationConfigs();        // current and default "Application" and "ApplicationServer"
//     LoadApplicationConfigs();          // each from its ".zxc", or else its shipped ".zxd"
//     InstallApplicationConfigHooks();   // lower folders read their settings through hooks
// Shutdown:
//     SaveApplicationConfigs();          // raises EQuilException naming every file that was not saved
//     FreeApplicationConfigs();          // clears the hooks and releases the objects
// CurrentApplicationConfig() (ApplicationConfig.h) answers the current "Application" object between
// CreateApplicationConfigs and FreeApplicationConfigs.
//
// Files: a configuration named N is saved as "N.zxc" in the installation's settings folder
// (CurrentConfigsFolder()); its defaults are "N.zxd" in the shipped folder "[EXEDIR]../Configs/".

#include "app/config/ApplicationConfigIntf.h"
#include "app/config/Config.h"

#include "platform/com/Object.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// --- configuration files ---

// Which files LoadConfig found and read.
enum class TConfigFiles { None, OnlyCurrent, OnlyDefault, Both };

// The shipped defaults, expanded: "[EXEDIR]../Configs/" with ".." resolved.
QString DefaultConfigFolder();

// Reads a current configuration and its default object. With both files the default object is read
// from the ".zxd" and the current one from the ".zxc", and default verification tests the current
// object lacks are added to it; with only the ".zxd" both objects are read from it and the current
// object's paths are expanded (IConfig::ConvertPaths); with neither, nothing is read. A file that
// cannot be read leaves its object as it was and is reported in the application log.
// Folders end with a separator.
TConfigFiles LoadConfig(IConfig* config, const QString& configFolder, const QString& defaultFolder);
// Writes the configuration to configFolder + name + ".zxc" through a temporary file. Raises
// EQuilException "Error during saving file \"%s\"." when it cannot; the old file then stays.
void SaveConfig(IConfig* config, const QString& configFolder);
// Writes each configuration, goes on after a failure, and then raises one EQuilException that names
// every file not written.
void SaveConfigs(const std::vector<com::Ptr<IConfig>>& configs, const QString& configFolder);

// --- the application settings ---

// Makes the current and default "Application" (TApplicationConfig) and "ApplicationServer"
// (TApplicationConfigServer) objects, each current object with its default, and makes the current
// "Application" object CurrentApplicationConfig(). Needs the QuilAO manager, and for saving the
// script proxy of lists (RegisterQuilAOListProxy). Again after FreeApplicationConfigs only.
void CreateApplicationConfigs();
// LoadConfig of both from CurrentConfigsFolder() and DefaultConfigFolder(), or the folders given.
void LoadApplicationConfigs();
void LoadApplicationConfigs(const QString& configFolder, const QString& defaultFolder);
// SaveConfigs of both current objects into CurrentConfigsFolder() (made when missing), or the folder
// given.
void SaveApplicationConfigs();
void SaveApplicationConfigs(const QString& configFolder);
void FreeApplicationConfigs();
// The current objects; nil outside Create/FreeApplicationConfigs.
com::Ptr<IApplicationConfig> ApplicationConfig();
com::Ptr<IApplicationConfigServer> ApplicationServerConfig();
// The current objects as configurations, in the order they are loaded and saved.
std::vector<com::Ptr<IConfig>> ApplicationConfigs();

// Fills the hooks through which lower folders read application settings from
// CurrentApplicationConfig(): ModelBaseServices().GetUndoSteps ("UndoSteps") and
// HistoryServices().UsageStatisticsAllowed ("CollectUsageStats"), PackageServices().GetExpertMode
// ("ExpertMode") and the layout settings of AutoLayoutServices(). ClearApplicationConfigHooks empties
// the hooks it filled.
void InstallApplicationConfigHooks();
void ClearApplicationConfigHooks();

// --- the option-frame classes ---

// A frame class of the options dialog, known by its numeric identifier (100001 the application
// frame). Frame classes are static objects that live as long as the program.
struct TConfigFrameClass {
    virtual ~TConfigFrameClass() = default;
    virtual std::int32_t GetId() const = 0;
};

struct IConfigManagerC : virtual IUnknown {
    ZMR_INTERFACE("{26499DAA-2D87-40BC-8322-3D62A6ACF83D}")
    virtual void Add(const TConfigFrameClass* frameClass) = 0;
    virtual int Count() = 0;
    virtual const TConfigFrameClass* Get(int index) = 0;
    // The index of the class with that identifier, the last one when several have it; -1 when none.
    virtual int IndexOfId(std::int32_t id) = 0;
};

class TConfigManagerC : public com::Object<IConfigManagerC> {
public:
    void Add(const TConfigFrameClass* frameClass) override { FClasses.push_back(frameClass); }
    int Count() override { return static_cast<int>(FClasses.size()); }
    // Raises rtl::EListError for an index outside the list.
    const TConfigFrameClass* Get(int index) override;
    int IndexOfId(std::int32_t id) override;

private:
    std::vector<const TConfigFrameClass*> FClasses;
};

// The one manager, made on the first call.
com::Ptr<IConfigManagerC> GetConfigManager();
// Releases the manager at program end.
void ReleaseConfigManager();
