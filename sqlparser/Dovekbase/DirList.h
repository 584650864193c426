#pragma once
// The files and directories that match a name pattern (wildcards or a regular expression), filtered by
// kind, name range, modification time and size, optionally walking subdirectories. Symbolic links to
// directories are listed but never walked into, so a link loop cannot make a walk endless.

#include "sqlparser/Dovekbase/DLList.h"
#include "sqlparser/Dovekbase/FilePath.h"

namespace dovek5 {

class DirList : public DLListOf<FilePath> {
public:
    DirList() = default;
    ~DirList() override = default;

    void Reset();
    void ResetFilters();
    void IncludeDirectories() { FDirectories = true; }
    void ExcludeDirectories() { FDirectories = false; }
    void IncludeFiles() { FFiles = true; }
    void ExcludeFiles() { FFiles = false; }
    long long AddToTotal(long long size);
    long long Total() const { return FTotal; }
    void SetNameRange(const String& lower, const String& upper);
    void ClearNameFilter() { FNameFilter = false; }
    void SetDateRange(const Date& from, const Date& to);
    void ClearDateFilter() { FDateFilter = false; }
    void SetSizeRange(long long minimum, long long maximum);
    void ClearSizeFilter() { FSizeFilter = false; }

    // Entries of one directory; returns how many were added.
    unsigned Read(const FilePath& pattern, bool regex);
    // The pattern's directory and all its subdirectories, deepest first; returns the entries listed.
    unsigned ReadRecursive(const FilePath& pattern, bool regex, bool includeDirectories, bool includeFiles);

    // The regular expression a name pattern stands for.
    static String PatternExpression(const String& name, bool regex);

    static int CompareSizeAscending(const void* a, const void* b);
    static int CompareSizeDescending(const void* a, const void* b);
    static int CompareNameAscending(const void* a, const void* b);
    static int CompareNameDescending(const void* a, const void* b);
    static int CompareTimeAscending(const void* a, const void* b);
    static int CompareTimeDescending(const void* a, const void* b);

private:
    bool FDirectories = true;
    bool FFiles = true;
    bool FSkipLinks = false;
    bool FNameFilter = false;
    bool FDateFilter = false;
    bool FSizeFilter = false;
    String FLower, FUpper;
    Date FFrom, FTo;
    long long FMinimum = 0, FMaximum = 0;
    long long FTotal = 0;
};

// Lists every name and pattern of a list into target; names that do not exist go to notFound, and
// directory names leave the input list and are listed instead.
void ExpandFileList(DLListOf<FilePath>& names, DirList& target, DLListOf<FilePath>& notFound, bool recursive,
                    bool regex, bool includeDirectories, bool includeFiles);

} // namespace dovek5
