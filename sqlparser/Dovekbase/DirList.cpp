#include "sqlparser/Dovekbase/DirList.h"

#include "sqlparser/Dovekbase/Regex.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace dovek5 {

namespace {

const FilePath& EntryOf(const void* p)
{
    return **static_cast<FilePath* const*>(p);
}

template <class T> int Order(const T& a, const T& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

} // namespace

void DirList::Reset()
{
    DeleteAll();
    ResetFilters();
    FTotal = 0;
}

void DirList::ResetFilters()
{
    FDirectories = FFiles = true;
    FNameFilter = FDateFilter = FSizeFilter = false;
}

long long DirList::AddToTotal(long long size)
{
    FTotal += size;
    return size;
}

void DirList::SetNameRange(const String& lower, const String& upper)
{
    FLower = lower.Upper();
    FUpper = upper.Upper();
    FNameFilter = true;
}

void DirList::SetDateRange(const Date& from, const Date& to)
{
    FFrom = from;
    FTo = to;
    FDateFilter = true;
}

void DirList::SetSizeRange(long long minimum, long long maximum)
{
    FMinimum = minimum;
    FMaximum = maximum;
    FSizeFilter = true;
}

String DirList::PatternExpression(const String& name, bool regex)
{
    if (regex) {
        String expression(name);
        expression.TranslateCharsInPlace("\x1b\\");
        return expression;
    }
    if (name == "*.*") return String("^.*$");
    String expression("^");
    for (unsigned i = 0; i < name.Length(); ++i) {
        switch (const char c = name.Text()[i]) {
        case '*':
            expression += ".*";
            break;
        case '.':
            expression += "\\.";
            break;
        case '?':
            expression += '.';
            break;
        case '\x1b':
            expression += '\\';
            break;
        case '\\':
            expression += '/';
            break;
        default:
            expression += c;
            break;
        }
    }
    expression += '$';
    return expression == "^$" ? String("^.*$") : expression;
}

unsigned DirList::Read(const FilePath& pattern, bool regex)
{
    Regex expression;
    if (!expression.Compile(PatternExpression(pattern.FileName(false), regex).Text())) return 0;
    const FilePath directory = pattern.DirectoryPart(regex);
    const String systemDirectory = directory.IsEmpty() ? String(".") : directory.SystemPath();
    DIR* dir = opendir(systemDirectory.Text());
    if (!dir) return 0;
    const int dirFd = dirfd(dir);
    unsigned added = 0;
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        FileInfo info;
        // A link that leads nowhere describes itself.
        if (!QueryFileInfo(dirFd, name, info, true) && !QueryFileInfo(dirFd, name, info, false)) continue;
        if (info.isDirectory && FSkipLinks) {
            FileInfo own;
            if (!QueryFileInfo(dirFd, name, own, false) || !own.isDirectory) continue;
        }
        if (info.isDirectory ? !FDirectories : !FFiles) continue;
        if (!expression.Match(name)) continue;
        if (FDateFilter && (info.modified < FFrom || info.modified > FTo)) continue;
        if (FSizeFilter && !info.isDirectory &&
            ((long long)info.size < FMinimum || (long long)info.size > FMaximum))
            continue;
        if (FNameFilter && (String(name) < FLower || String(name) > FUpper)) continue;
        FilePath* candidate = new FilePath(directory.Joined(FilePath(name), regex));
        candidate->SetInfo(info);
        Append(candidate);
        ++added;
        FTotal += (long long)info.size;
        errno = 0;
    }
    closedir(dir);
    errno = 0;
    return added;
}

unsigned DirList::ReadRecursive(const FilePath& pattern, bool regex, bool includeDirectories,
                                bool includeFiles)
{
    FDirectories = includeDirectories;
    FFiles = includeFiles;
    DirList subdirectories;
    subdirectories.ExcludeFiles();
    subdirectories.FSkipLinks = true;
    subdirectories.Read(pattern.DirectoryPart(regex), false);
    const FilePath name(pattern.FileName(false));
    for (FilePath* sub = subdirectories.First(); sub; sub = subdirectories.Next()) {
        FilePath below(*sub);
        below.EnsureTrailingSeparator(regex);
        below.Append(name, regex);
        ReadRecursive(below, regex, includeDirectories, includeFiles);
    }
    Read(pattern, regex);
    return Count();
}

int DirList::CompareSizeAscending(const void* a, const void* b)
{
    return Order(EntryOf(a).Info().size, EntryOf(b).Info().size);
}

int DirList::CompareSizeDescending(const void* a, const void* b)
{
    return -CompareSizeAscending(a, b);
}

int DirList::CompareNameAscending(const void* a, const void* b)
{
    return EntryOf(a).String::Compare(EntryOf(b));
}

int DirList::CompareNameDescending(const void* a, const void* b)
{
    return -CompareNameAscending(a, b);
}

int DirList::CompareTimeAscending(const void* a, const void* b)
{
    return Order(EntryOf(a).Info().modified.Value(), EntryOf(b).Info().modified.Value());
}

int DirList::CompareTimeDescending(const void* a, const void* b)
{
    return -CompareTimeAscending(a, b);
}

void ExpandFileList(DLListOf<FilePath>& names, DirList& target, DLListOf<FilePath>& notFound, bool recursive,
                    bool regex, bool includeDirectories, bool includeFiles)
{
    auto list = [&](const FilePath& pattern) {
        if (recursive) {
            target.ReadRecursive(pattern, regex, includeDirectories, includeFiles);
        } else {
            includeDirectories ? target.IncludeDirectories() : target.ExcludeDirectories();
            includeFiles ? target.IncludeFiles() : target.ExcludeFiles();
            target.Read(pattern, regex);
        }
    };
    for (FilePath* entry = names.First(); entry; entry = names.Next()) {
        if (entry->HasWildcards(regex)) {
            list(*entry);
            continue;
        }
        FilePath name = regex ? entry->Unescaped() : *entry;
        if (!name.IsInfoValid()) name.ReadInfo();
        if (name.IsFile()) {
            target.Append(new FilePath(name));
            target.AddToTotal((long long)name.Size());
        } else if (name.IsDirectory()) {
            FilePath all(name);
            all.EnsureTrailingSeparator(regex);
            names.RemoveCurrent();
            list(all);
        } else {
            notFound.Append(new FilePath(name));
        }
    }
}

} // namespace dovek5
