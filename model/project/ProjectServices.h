#pragma once
// What projects need of the subsystems above the model: the application's Subversion client folder,
// the version-control manager's list of repositories and its providers, the main window's save of a
// model and its question about a modified model. Each subsystem fills its entries at start-up; while
// an entry is empty projects answer as noted.
//
// Also the disk rules of projects: which names may stand for a folder or file of the project, and
// removal of disk folders and files that never leaves the project folder.

#include "platform/com/Com.h"

#include <QString>

#include <cstdint>

struct IQuilBase;
struct IVCSBaseProvider;

struct TProjectServices {
    // The application setting of the Subversion client folder. Empty: no folder.
    QString (*SVNClientPath)() = nullptr;
    // The version-control manager's repository list. Empty: projects are registered nowhere.
    void (*AddRepository)(IUnknown* repository) = nullptr;
    void (*RemoveRepository)(IUnknown* repository) = nullptr;
    // A new Subversion provider. Empty: no provider is created.
    com::Ptr<IVCSBaseProvider> (*CreateSubversionProvider)() = nullptr;
    // Gives the model the file name, saves it and clears its modified flag; on failure the model
    // keeps its previous file name. Empty: the model XML file is written directly, the same way.
    bool (*SaveModelAs)(IQuilBase* model, const QString& fileName) = nullptr;
    // Asks whether a modified model may be left: Yes saves it (and answers whether saving worked),
    // No answers true, Cancel false. Empty: nothing is asked and the answer is true.
    bool (*AskSaveModifiedModel)(IQuilBase* model) = nullptr;
};

TProjectServices& ProjectServices();

// Raises EQuilException naming the name when it cannot be one folder or file name inside the
// project folder: empty, "." or "..", holding a path separator or a NUL, or an absolute path.
void CheckProjectPathPart(const QString& name, const QString& what);
bool IsValidProjectPathPart(const QString& name);

// True when path (which need not exist) lies strictly inside projectFolder once every symbolic link
// of its folders is resolved; the last part itself is not resolved.
bool IsInsideFolderOnDisk(const QString& path, const QString& projectFolder);
// Deletes the folder tree at path when it lies inside the project folder; a link in its place is
// removed as a link, links below it are never followed. True when nothing is left at path.
bool DeleteProjectFolderTree(const QString& path, const QString& projectFolder);
// Deletes the file (or a link in its place) when it lies inside the project folder.
bool DeleteProjectFile(const QString& path, const QString& projectFolder);
