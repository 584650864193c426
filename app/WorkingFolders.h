#pragma once
// The working folders of an installation: the settings folder and the user folders that the
// application settings name (or their defaults), created when missing and filled from the
// program's default trees without overwriting anything the user already has.

#include <QHash>
#include <QString>

// Creates the folder with its missing parents unless it exists; on failure appends CR LF, the
// folder and " cannot be created!" to the error text and answers false.
bool EnsureFolder(const QString& folder, QString& errorText);

// Ensures and fills every working folder. Folders that cannot be created are listed in one
// question; when the user does not want to go on, raises rtl::Exception with the list. On the
// first run that took over an installed configuration, also copies that installation's user files.
// Answers the folders by the name of their setting, expanded, written with '/'.
QHash<QString, QString> CreateWorkingFolders();

// The folder of a file setting: the text up to its last separator or colon, without that final
// separator unless it follows a colon or another separator.
QString FolderOfFileSetting(const QString& fileName);
