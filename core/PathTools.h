#pragma once
// Path and folder functions. Paths are read with either separator ('\' or '/') and written with '/';
// folder and file names are compared case-sensitively, as the file system does.
// A path split into parts (SplitPath) keeps its root as the first part: "" for a path that begins
// with one separator and "/" for one that begins with two, so that writing every part followed by
// '/' gives the root back.

#include <QStandardPaths>
#include <QString>
#include <QStringList>

// The characters a file name may not hold, in ascending code order.
inline constexpr char16_t InvalidFileNameChars[] = u"\"*/:<>?\\|";
bool IsInvalidFileNameChar(QChar c);
bool IsPathSeparator(QChar c);
// The path with every '\' written as '/'.
QString PathWithSlashes(const QString& path);

QString AddTrailingBackslash(const QString& path);
QString NormalizePathSeparators(const QString& path);
QString RemoveDoubleBackslashes(const QString& path);
bool IsSubPath(const QString& path, const QString& folder);
// True when the path lies in the folder; relative then holds the rest of the path from the
// separator that ends the folder ("/a" and "/a/b.txt" give "/b.txt").
bool GetPathRelativeToFolder(const QString& folder, const QString& path, QString& relative);
QString ExpandRelativePath(const QString& relativePath, const QString& baseFolder);
QString MakeRelativePath(const QString& path, const QString& baseFolder);
bool IsRelativePath(const QString& path);
QStringList SplitPath(const QString& path);
// Appends each non-empty piece that ends at one of the separator characters; the piece after the
// last separator is not added.
void SplitPathAtSeparators(QStringList& list, const QString& separators, const QString& text);
QString CanonicalizePath(const QString& path);

QString MakeUniqueFileName(const QString& fileName);
QString ReplaceInvalidFileNameChars(const QString& fileName);
QString InvalidFileNameCharsText();
bool IsFileReadOnly(const QString& fileName);
bool DeleteDirectoryTree(const QString& folder);
// Answers whether every file that was to be copied was copied.
bool CopyDirectoryTree(const QString& sourceFolder, const QString& targetFolder, bool recursive,
                       const QString& extension, bool overwrite);
// Creates a new empty file in the temporary folder and answers its name; the file is kept for the
// caller. Raises rtl::Exception when no file can be created.
QString MakeTempFileName();

QString GetExeDir();
QString GetInstallRootFolder();
QString GetInstallDocumentsFolder();
// The writable folder of a standard location, without a trailing separator; empty when there is none.
QString GetSpecialFolder(QStandardPaths::StandardLocation location);
QString GetMyDocumentsFolder();
QString GetAppDataFolder();
// The first shared (all users) data folder; empty when there is none.
QString GetCommonAppDataFolder();
