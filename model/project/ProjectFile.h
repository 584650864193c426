#pragma once
// The project file: the object XML formatter's document of the project (extension ".zxj"), named
// after the project and kept in the project folder. Names read from the file become folder and file
// names below the project folder, so a file whose names would lead elsewhere is refused.
//
//     SaveProjectFile(project);                                   // <path>/<name>.zxj
//     const auto project = LoadProjectFile(fileName, application);

#include "model/FormatterTBaseXML.h"
#include "model/project/ProjectIntf.h"

#include <QString>

// Writes formatted XML when the application asks for formatted model and project files.
class TFormatterProjectXML : public TFormatterTBaseXML {
public:
    TFormatterProjectXML();
};

constexpr const char* ProjectFileExtension = "zxj";

// The file a project is saved to: its folder, its name and the extension.
QString ProjectFileNameOf(IProjectEx* project);

// Reads a project file into a new project owned by owner (the application). Nil when the file
// cannot be read (the formatter has said why). Raises EQuilException naming the name when a name of
// the file cannot be a folder or file name inside the project folder.
com::Ptr<IProjectEx> LoadProjectFile(const QString& fileName, IQuilBaseSerializable* owner);

// Writes the project file through a temporary file; then deletes the file of the project's previous
// name from the project folder, stores the new file name and clears the modified flag. False (and
// nothing else changed) when the file was not written.
bool SaveProjectFile(IProjectEx* project);

// Asks about each open, modified model of the project, the project's own first, then those of its
// folders depth first; false at the first answer that forbids closing.
bool AskSaveProjectModels(IProjectEx* project);

// Raises EQuilException naming the first name of the project tree that cannot be a folder or file
// name inside the project folder.
void CheckProjectNames(IProjectEx* project);
