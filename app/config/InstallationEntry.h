#pragma once
// The installation entry: which of the installations on this machine is running (its number, from
// the registry's list of installation folders), its name and identifier (from its record
// "InstallationInfo.xml"), and its first run, on which the user may take over the configuration
// of another installation.
//
// Installation n keeps its record, settings ("Configs/") and version-manager files
// ("VersionManager/") in "Vexa Software/Brinn Data Voruriz/Installation n/" of the user's
// application-data folder; the old generation, which had no numbers, kept them directly in
// "Vexa Software/Brinn Data Voruriz/".

#include "app/config/VersionInfo.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <vector>

class QDialog;

// Registry keys below HKEY_LOCAL_MACHINE, written by the installer and only read here.
inline const QString ZmrRegistryKey = QStringLiteral("Software\\Vexa Software\\ZMR");
inline const QString InstallationsRegistryKey = QStringLiteral("Software\\Vexa Software\\ZMR\\Installations");

struct TInstallation {
    // 0 also for the old generation; -1 for none.
    int Number = -1;
    QString Name;
    // Its folder is still listed in the registry (for the old generation: its program is there).
    bool Installed = false;
    TShortVersion Version;
};

// The version the old generation's settings are known by.
inline constexpr TShortVersion OldGenerationVersion{3, 2};

// An installation folder as the registry's list is compared by: written with '/', with one trailing '/'.
QString InstallationFolderKey(const QString& folder);

// Folders with a trailing '/'.
QString InstallationsRootFolder();
QString InstallationFolder(int number);

// Shows a first-run dialog and returns once it has closed. The GUI shows it modally; without a user
// (tests, silent runs) the dialog is closed at once with what it holds, as if OK were pressed.
using TFirstRunDialogDriver = std::function<void(QDialog& dialog)>;
void SetFirstRunDialogDriver(TFirstRunDialogDriver driver);
void ShowFirstRunDialog(QDialog& dialog);

class TInstallationEntry {
public:
    TInstallationEntry();

    // Finds the number, then the name (running the first run when the installation has none yet),
    // and makes both the current installation of the path macros.
    void Initialize();
    int GetInstallationNumber();
    QString GetInstallationName();
    QUuid GetInstallationID() const { return FInstallationID; }

    // The first run took over the configuration of an installation that is still installed; the
    // start-up then copies that installation's user files.
    bool ConfigurationCopiedFromInstalled() const;
    // The source installation's "Application.zxc"; empty when there is none.
    QString GetSourceApplicationConfigFile() const;

    const TInstallation& Source() const { return FSource; }
    const QString& InstallationName() const { return FInstallationName; }
    int InstallationNumber() const { return FInstallationNumber; }
    bool OldVersionInstalled() const { return FOldVersionInstalled; }
    bool OldConfigsFound() const { return FOldConfigsFound; }
    bool FirstRun() const { return FFirstRun; }
    bool FirstRunDialogsShown() const { return FFirstRunDialogsShown; }

private:
    struct TRecord {
        QString Name;
        TShortVersion Version;
    };
    // Reads the record of installation n; for the own installation it also sets the identifier.
    TRecord ReadInstallationInfo(int number, bool own);
    void WriteInstallationInfo(const QString& name);
    bool IsOldVersionInstalled();
    void TakeOver(const TInstallation& candidate);

    TInstallation FSource;
    QString FInstallationName;
    int FInstallationNumber = -1;
    bool FOldVersionInstalled = false;
    bool FOldConfigsFound = false;
    bool FFirstRun = false;
    QUuid FInstallationID;
    bool FFirstRunDialogsShown = false;
};

// The settings folder of the running installation, expanded.
QString CurrentConfigsFolder();

// Taking over another installation's configuration. Existing files are never overwritten; a
// missing source is nothing to do. A source folder is deleted only when everything in it was
// copied; each answers whether it was.
bool CopyConfigurationFrom(const QString& folder);
bool MoveConfigurationFrom(const QString& folder);
bool MoveVersionManagerFrom(const QString& folder, const QString& oldRoot);

// Set by the start-up, kept to the end of the process.
extern TInstallationEntry* InstallationEntry;
