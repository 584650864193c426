#include "model/project/ProjectServices.h"

#include "core/PathTools.h"
#include "core/QuilException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TProjectServices& ProjectServices()
{
    static TProjectServices services;
    return services;
}

bool IsValidProjectPathPart(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (const QChar c : name)
        if (IsPathSeparator(c) || c.unicode() == 0) return false;
    // A drive ("C:") makes the name an absolute path wherever it is joined.
    return IsRelativePath(name);
}

void CheckProjectPathPart(const QString& name, const QString& what)
{
    if (IsValidProjectPathPart(name)) return;
    throw EQuilException(QStringLiteral("The %1 name \"%2\" cannot be used: a name in a project must be one "
                                        "folder or file name inside the project folder.")
                             .arg(what, name));
}

namespace {

// The canonical form of an existing folder; empty when it does not exist.
QString CanonicalFolder(const QString& folder)
{
    const QFileInfo info(PathWithSlashes(folder));
    return info.isDir() ? info.canonicalFilePath() : QString();
}

} // namespace

bool IsInsideFolderOnDisk(const QString& path, const QString& projectFolder)
{
    const QString root = CanonicalFolder(projectFolder);
    if (root.isEmpty()) return false;
    const QFileInfo info(PathWithSlashes(path));
    const QString name = info.fileName();
    if (!IsValidProjectPathPart(name)) return false;
    // The folders above the last part are resolved: a link among them may lead anywhere.
    const QString parent = CanonicalFolder(info.path());
    if (parent.isEmpty()) return false;
    const QString resolved = parent + QLatin1Char('/') + name;
    return resolved.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

bool DeleteProjectFolderTree(const QString& path, const QString& projectFolder)
{
    if (!IsInsideFolderOnDisk(path, projectFolder)) return false;
    const QFileInfo info(PathWithSlashes(path));
    if (info.isSymLink()) return QFile::remove(info.filePath());
    return DeleteDirectoryTree(info.filePath());
}

bool DeleteProjectFile(const QString& path, const QString& projectFolder)
{
    if (!IsInsideFolderOnDisk(path, projectFolder)) return false;
    const QFileInfo info(PathWithSlashes(path));
    if (info.isDir() && !info.isSymLink()) return false;
    return QFile::remove(info.filePath());
}
