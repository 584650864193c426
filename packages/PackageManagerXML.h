#pragma once
// The package manager that reads package files from the system package folder
// ("[EXEDIR]../Packages/System/") and the user package folder (the application setting PackagePath),
// makes sure the user package "My Package" is there, and watches both folders for files whose
// read-only attribute changes.
//
// Start-up uses it as:
//
//     const auto manager = CreatePackageManager();   // also sets the global PackageManager
//     ...                                            // the application object and its settings
//     manager->LoadPackages();
//     ...
//     DestroyPackageManager();                       // at the end of the program

#include "packages/PackageManager.h"

#include <QString>

#include <memory>

class TExplorerNotifier;

class TPackageManagerXML : public TPackageManager {
public:
    TPackageManagerXML(IQuilBase* owner, const QByteArray& scriptClassName);
    ~TPackageManagerXML() override;

    // Package files; every other kind as the base.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void LoadPackagesFromFolders() override;
    void LoadBasicPackageContents(const std::vector<GUID>& ids) override;
    std::int64_t GetInstanceSize() override { return sizeof(TPackageManagerXML); }

    // Reads every package file of the folder whose name matches mask ("*" or a file name without
    // extension): the XML files and then the binary ones, each kind from the last listed to the
    // first. A folder that does not exist is skipped.
    void LoadFolder(const QString& folder, const QString& mask);
    // The packages whose file changed its read-only state are announced.
    void RefreshReadOnlyStates();
    // Ends the watch of the package folders (at shutdown, while the main thread can still serve a
    // watcher that waits for it).
    void StopFolderWatcher();

    // The folders; the system folder is fixed, the user folder comes from the settings.
    virtual QString GetSystemPackageFolder();
    virtual QString GetUserPackageFolder();
    // The user package that the installation ships, copied when the user folder has none.
    virtual QString GetDefaultUserPackageFile();

protected:
    // Parses one package file (an object XML formatter holding the document). Raises "Package '%s'
    // cannot be loaded (Error in XML format)" for a file that does not parse. A binary package file
    // is read into a binary package formatter; its format is checked when the package is built.
    virtual com::Ptr<IUnknown> ParsePackageFile(const QString& folder, const QString& fileName);
    // Builds the package of a parsed file, owned by this manager and filed in the package list, in
    // its definition stage; the package file keeps the parsed document for its later stages.
    virtual com::Ptr<IQuilBase> BuildPackage(IUnknown* parsed, const QString& folder,
                                             const QString& fileName);
    // Leaves a package file that cannot be read out of the program: the file and the error go to
    // the log and to standard error, and loading goes on.
    void RefusePackageFile(const QString& path, const QString& reason);
    // Forgets a package that was read from folder/fileName (its file is about to be read again).
    void RemovePackageOfFile(const QString& folder, const QString& fileName);
    // Takes the package at the index out of the package list and releases it.
    void RemovePackageAt(int index);
    // Makes sure the user package is loaded: asks to copy the installation's copy, stops (with the
    // reason logged and shown) when the copy cannot be made or brings no user package.
    void EnsureUserPackage(const QString& userFolder);
    void StartFolderWatcher();

    std::unique_ptr<TExplorerNotifier> FNotifier;
};

// The entry points of start-up. CreatePackageManager makes the manager, sets the global
// PackageManager and initialises the package unit (the natural-order name comparison);
// DestroyPackageManager removes every package, ends the package unit and clears the global.
// compare: the natural-order comparison of item names; nil: ordinal.
com::Ptr<TPackageManagerXML> CreatePackageManager(int (*compare)(const QString&, const QString&) = nullptr);
void DestroyPackageManager();
