#include "core/PathTools.h"

#include "platform/rtl/SaveFile.h"
#include "platform/rtl/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <limits>

namespace {

const QChar kSlash = QLatin1Char('/');
const QString kParent = QStringLiteral("..");

bool EndsWithSeparator(const QString& path)
{
    return !path.isEmpty() && IsPathSeparator(path.back());
}

// The root part SplitPath gives a path, or nothing for a path without a root.
int LeadingSeparators(const QString& path)
{
    int count = 0;
    while (count < 2 && count < path.size() && IsPathSeparator(path.at(count)))
        ++count;
    return count;
}

// Each part followed by '/'.
QString JoinParts(const QStringList& parts)
{
    QString result;
    for (const QString& part : parts)
        result += part + kSlash;
    return result;
}

QString RepeatParent(qsizetype count)
{
    QString result;
    for (qsizetype i = 0; i < count; ++i)
        result += QStringLiteral("../");
    return result;
}

qsizetype CommonPartCount(const QStringList& a, const QStringList& b)
{
    qsizetype count = 0;
    while (count < a.size() && count < b.size() && a.at(count) == b.at(count))
        ++count;
    return count;
}

// The extension of a file name with its dot; empty when it has none.
QString FileExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    qsizetype separator = fileName.size() - 1;
    while (separator >= 0 && !IsPathSeparator(fileName.at(separator)))
        --separator;
    return dot > separator ? fileName.mid(dot) : QString();
}

// Copies through a temporary file in the target's folder, so a failed copy leaves an existing
// target as it was.
bool CopyFileOver(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return false;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) return false;
        if (out.write(chunk) != chunk.size()) return false;
    }
    return CommitSaveFile(out);
}

bool CopyTree(const QString& source, const QString& target, bool recursive, const QString& extension,
              bool overwrite)
{
    if (!QDir().mkpath(target)) return false;
    bool ok = true;
    const QFileInfoList entries = QDir(source).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (name.startsWith(QLatin1Char('.')) ||
            name.compare(QLatin1String("RECYCLED"), Qt::CaseInsensitive) == 0)
            continue;
        const QString targetPath = target + kSlash + name;
        if (entry.isDir()) {
            // A linked folder is not followed: it may lead back into the tree.
            if (recursive && !entry.isSymLink())
                ok = CopyTree(entry.filePath(), targetPath, recursive, QString(), false) && ok;
            continue;
        }
        if (!extension.isEmpty() && FileExtension(name).compare(extension, Qt::CaseInsensitive) != 0)
            continue;
        if (!overwrite && QFileInfo::exists(targetPath)) continue;
        ok = CopyFileOver(entry.filePath(), targetPath) && ok;
    }
    return ok;
}

QString WithoutTrailingSeparators(QString path)
{
    while (path.size() > 1 && IsPathSeparator(path.back()))
        path.chop(1);
    return path;
}

} // namespace

bool IsInvalidFileNameChar(QChar c)
{
    for (char16_t invalid : InvalidFileNameChars)
        if (invalid != 0 && c.unicode() == invalid) return true;
    return false;
}

bool IsPathSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

QString PathWithSlashes(const QString& path)
{
    QString result = path;
    result.replace(QLatin1Char('\\'), kSlash);
    return result;
}

QString AddTrailingBackslash(const QString& path)
{
    if (path.isEmpty() || EndsWithSeparator(path)) return path;
    return path + kSlash;
}

QString NormalizePathSeparators(const QString& path)
{
    if (path.isEmpty()) return path;
    QString result = PathWithSlashes(path.left(1));
    for (qsizetype i = 1; i < path.size(); ++i) {
        const QChar c = IsPathSeparator(path.at(i)) ? kSlash : path.at(i);
        if (c == kSlash && result.back() == kSlash && i != 1) continue;
        result += c;
    }
    if (result.back() != kSlash) result += kSlash;
    return result;
}

QString RemoveDoubleBackslashes(const QString& path)
{
    if (path.size() < 2) return QString();
    QString result = PathWithSlashes(path.left(2));
    for (qsizetype i = 2; i < path.size(); ++i) {
        if (IsPathSeparator(path.at(i)) && IsPathSeparator(path.at(i - 1))) continue;
        result += IsPathSeparator(path.at(i)) ? kSlash : path.at(i);
    }
    return result;
}

// File names are case-sensitive here, so folders are compared exactly.
bool IsSubPath(const QString& path, const QString& folder)
{
    if (folder.isEmpty()) return false;
    return RemoveDoubleBackslashes(AddTrailingBackslash(path))
        .startsWith(RemoveDoubleBackslashes(AddTrailingBackslash(folder)));
}

bool GetPathRelativeToFolder(const QString& folder, const QString& path, QString& relative)
{
    const QString fullFolder = RemoveDoubleBackslashes(AddTrailingBackslash(folder));
    const QString fullPath = RemoveDoubleBackslashes(AddTrailingBackslash(path));
    if (fullFolder.isEmpty() || !fullPath.startsWith(fullFolder)) return false;
    relative = fullPath.mid(fullFolder.size() - 1);
    if (!EndsWithSeparator(path)) relative.chop(1);
    return true;
}

QString ExpandRelativePath(const QString& relativePath, const QString& baseFolder)
{
    if (relativePath.isEmpty()) return PathWithSlashes(baseFolder);
    QStringList relative = SplitPath(relativePath);
    QStringList base = SplitPath(baseFolder);
    QString result;
    if (relative.isEmpty() || relative.first() != kParent) {
        if (!IsRelativePath(relativePath) || baseFolder.isEmpty())
            result = PathWithSlashes(relativePath);
        else
            result = AddTrailingBackslash(PathWithSlashes(baseFolder)) + PathWithSlashes(relativePath);
    } else {
        while (!relative.isEmpty() && relative.first() == kParent) {
            // The base's first part (its root or drive) is never climbed over.
            if (base.size() <= 1) return QStringLiteral("Invalid Path");
            base.removeLast();
            relative.removeFirst();
        }
        result = JoinParts(base + relative);
    }
    return WithoutTrailingSeparators(result);
}

QString MakeRelativePath(const QString& path, const QString& baseFolder)
{
    const QStringList parts = SplitPath(path);
    const QStringList base = SplitPath(baseFolder);
    if (parts.isEmpty() || base.isEmpty() || parts.first() != base.first()) return PathWithSlashes(path);
    if (IsSubPath(path, baseFolder)) {
        const QStringList rest = parts.mid(base.size());
        return rest.isEmpty() ? QStringLiteral(".") : rest.join(kSlash);
    }
    if (IsSubPath(baseFolder, path)) return RepeatParent(base.size() - parts.size());
    const qsizetype common = CommonPartCount(parts, base);
    // The last part is a file or folder name and gets no separator after it.
    return RepeatParent(base.size() - common) + parts.mid(common).join(kSlash);
}

bool IsRelativePath(const QString& path)
{
    if (path.isEmpty()) return true;
    if (IsPathSeparator(path.front())) return false;
    return !(path.size() >= 2 && path.at(1) == QLatin1Char(':'));
}

QStringList SplitPath(const QString& path)
{
    QStringList parts;
    const int leading = LeadingSeparators(path);
    if (leading == 1)
        parts << QString();
    else if (leading == 2)
        parts << QString(kSlash);
    SplitPathAtSeparators(parts, QStringLiteral("/\\"), path + kSlash);
    return parts;
}

void SplitPathAtSeparators(QStringList& list, const QString& separators, const QString& text)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!separators.contains(text.at(i))) continue;
        if (i > start) list << text.mid(start, i - start);
        start = i + 1;
    }
}

QString CanonicalizePath(const QString& path)
{
    const int leading = LeadingSeparators(path);
    QStringList parts;
    SplitPathAtSeparators(parts, QStringLiteral("/\\"), path + kSlash);
    QStringList kept;
    for (const QString& part : parts) {
        if (part != kParent) {
            kept << part;
            continue;
        }
        // Nothing to climb over, or only a drive: the path stays as it was.
        if (kept.isEmpty() || kept.last() == kParent || kept.last().endsWith(QLatin1Char(':'))) return path;
        kept.removeLast();
    }
    QString result = QString(leading, kSlash) + kept.join(kSlash);
    if (EndsWithSeparator(path) && !kept.isEmpty()) result += kSlash;
    return result;
}

QString MakeUniqueFileName(const QString& fileName)
{
    if (!QFileInfo::exists(fileName)) return fileName;
    const QString extension = FileExtension(fileName);
    const QString stem = fileName.left(fileName.size() - extension.size());
    for (int number = 1; number < std::numeric_limits<int>::max(); ++number) {
        const QString candidate = stem + QString::number(number) + extension;
        if (!QFileInfo::exists(candidate)) return candidate;
    }
    return fileName;
}

QString ReplaceInvalidFileNameChars(const QString& fileName)
{
    QString result = fileName;
    for (QChar& c : result)
        if (IsInvalidFileNameChar(c) || c == QLatin1Char('.')) c = QLatin1Char('_');
    return result;
}

QString InvalidFileNameCharsText()
{
    QStringList chars;
    for (char16_t c : InvalidFileNameChars)
        if (c != 0) chars << QString(QChar(c));
    return chars.join(QLatin1Char(' '));
}

bool IsFileReadOnly(const QString& fileName)
{
    const QFileInfo info(fileName);
    return info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
}

bool DeleteDirectoryTree(const QString& folder)
{
    const QFileInfo info(PathWithSlashes(folder));
    // A link is not followed: removing the tree behind it would reach outside the folder.
    if (!info.isDir() || info.isSymLink()) return false;
    QDir(info.filePath()).removeRecursively();
    return !QFileInfo::exists(info.filePath());
}

bool CopyDirectoryTree(const QString& sourceFolder, const QString& targetFolder, bool recursive,
                       const QString& extension, bool overwrite)
{
    const QString source = WithoutTrailingSeparators(PathWithSlashes(sourceFolder));
    if (!QFileInfo(source).isDir()) return false;
    QString filter = extension;
    if (!filter.isEmpty() && !filter.startsWith(QLatin1Char('.'))) filter.prepend(QLatin1Char('.'));
    return CopyTree(source, WithoutTrailingSeparators(PathWithSlashes(targetFolder)), recursive, filter,
                    overwrite);
}

QString MakeTempFileName()
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/XXXXXX.tmp"));
    file.setAutoRemove(false);
    if (!file.open())
        throw rtl::Exception(QStringLiteral("Cannot create a temporary file in \"%1\": %2")
                                 .arg(QDir::tempPath(), file.errorString()));
    return file.fileName();
}

QString GetExeDir()
{
    const QString folder =
        QCoreApplication::instance()
            ? QCoreApplication::applicationDirPath()
            : QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    return AddTrailingBackslash(folder);
}

QString GetInstallRootFolder()
{
    return AddTrailingBackslash(QDir::cleanPath(GetExeDir() + kParent));
}

QString GetInstallDocumentsFolder()
{
    return GetInstallRootFolder() + QStringLiteral("Documents/");
}

QString GetSpecialFolder(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location);
}

QString GetMyDocumentsFolder()
{
    return GetSpecialFolder(QStandardPaths::DocumentsLocation);
}

QString GetAppDataFolder()
{
    return GetSpecialFolder(QStandardPaths::GenericDataLocation);
}

QString GetCommonAppDataFolder()
{
    const QString own = GetAppDataFolder();
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        if (folder != own) return folder;
    return QString();
}
