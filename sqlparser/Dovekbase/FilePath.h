#pragma once
// A file or directory name (UTF-8) with path arithmetic, a cached copy of the file's information, thin
// file-system calls, whole-file operations and whole-text reading and writing.
//
// Both the slash and the backslash separate components (unless an operation's escape flag makes the
// backslash an ordinary character); system calls get every backslash as a slash, and joining writes
// slashes. Failures give false, an empty result or -1 with errno set; nothing throws. Files the library
// creates are private (0600) and a symbolic link is never written through.

#include "sqlparser/Dovekbase/Date.h"
#include "sqlparser/Dovekbase/String.h"

#include <cstdint>
#include <cstdio>
#include <sys/stat.h>

namespace dovek5 {

// errno for a stream error that left errno at 0.
constexpr int StreamErrorNumber = 999;

// Windows attribute bits, as SetAttributes takes them.
enum FileAttribute : unsigned {
    AttributeReadOnly = 0x01,
    AttributeHidden = 0x02,
    AttributeSystem = 0x04,
    AttributeDirectory = 0x10,
    AttributeArchive = 0x20,
};

struct FileInfo {
    bool isFile = false; // anything that is not a directory
    bool isDirectory = false;
    bool readOnly = false;
    bool hidden = false;
    bool system = false;
    bool archive = false;
    uint64_t size = 0;
    Date modified;
    Date accessed;
    Date created;
};

class FilePath : public String {
public:
    FilePath() = default;
    FilePath(const char* text);
    FilePath(const String& text);
    FilePath(const FilePath& other);
    FilePath& operator=(const FilePath& other);
    FilePath& operator=(const char* text);
    ~FilePath() override = default;

    static FilePath TempFile(const char* name);

    // 0 when equal ignoring ASCII case with slash and backslash the same.
    int Compare(const char* text) const;
    int Compare(const String& text) const { return Compare(text.Text()); }
    bool operator==(const char* text) const { return Compare(text) == 0; }
    bool operator!=(const char* text) const { return Compare(text) != 0; }
    bool operator==(const FilePath& other) const { return Compare(other.Text()) == 0; }
    bool operator!=(const FilePath& other) const { return Compare(other.Text()) != 0; }
    bool SamePath(const String& other) const;

    // --- path arithmetic (escape: the backslash is an ordinary character) -------------------------
    bool IsRoot(bool escape = false) const;
    bool IsAbsolute(bool escape = false) const;
    String FileName(bool escape = false) const;
    String BaseName(bool escape = false) const;
    String Extension(bool escape = false) const;
    FilePath DirectoryPart(bool escape = false) const;
    String SplitFileName(bool escape = false);
    String SplitExtension(bool escape = false);
    FilePath SplitDirectory(bool escape = false);
    void EnsureTrailingSeparator(bool escape = false);
    FilePath RemoveTrailingSeparator();
    void Append(const FilePath& other, bool escape = false);
    FilePath Joined(const FilePath& other, bool escape = false) const;
    void MakeAbsolute();
    bool HasWildcards(bool regex) const;
    FilePath Unescaped() const;
    // The text for system calls: every backslash a slash.
    String SystemPath() const;

    // --- from the system ------------------------------------------------------------------------
    bool SetToCurrentDirectory();
    // The file of the loaded module that holds the address.
    bool SetToModule(const void* address);
    // The file of the loaded module of that name; the program itself when none is loaded.
    bool SetToModule(const char* name);
    bool SetToTempName(const char* name);

    // --- information ----------------------------------------------------------------------------
    bool ReadInfo();
    bool Exists();
    bool IsFile();
    bool IsDirectory();
    uint64_t Size();
    Date ModifiedTime();
    Date AccessTime();
    Date CreationTime();
    const FileInfo& Info() const { return FInfo; }
    bool IsInfoValid() const { return FValid; }
    void SetInfo(const FileInfo& info);
    void SetAttributes(unsigned attributes);
    void CopyInfo(const FilePath& other);
    void InvalidateInfo() { FValid = false; }
    static void SetInfoCaching(bool on);

    // --- thin system calls ----------------------------------------------------------------------
    int Stat(struct stat& record) const;
    int Access(int mode) const;
    bool IsReadable();
    bool IsWritable() const;
    bool IsReadWritable() const;
    int MkDir() const;
    int RmDir();
    int Remove();
    int ChDir() const;
    bool MakeCurrent() const;
    int RenameTo(const FilePath& target);
    int SetTimes(const Date& accessed, const Date& modified) const;
    int ChMod(unsigned mode) const;
    int Open(int flags, unsigned permission = 0600) const;
    FILE* FOpen(const char* mode) const;
    bool CopyPermissionsTo(const FilePath& other) const;
    bool CopyTimesTo(const FilePath& other) const;

    // --- whole files ----------------------------------------------------------------------------
    bool Delete();
    bool CopyTo(const FilePath& target);
    bool AppendTo(const FilePath& target);
    bool MoveTo(const FilePath& target);
    bool MoveDirectory(const FilePath& target);
    bool MakeDirectory();
    bool MakeDirectoryTree();
    bool RemoveDirectory();
    bool RemoveEmptyDirectories();
    // Reads the number in the file (1 when empty or new), writes it back raised by one; -1 on failure.
    // Processes sharing the file take turns through a file lock.
    long long NextTicket() const;

    String ReadText();
    String ReadBytes();
    StringList* ReadLines();
    bool WriteText(const String& text) const;
    bool AppendText(const String& text) const;
    bool WriteBinary(const String& text) const;
    bool AppendBinary(const String& text) const;
    bool WriteWideBinary(const char16_t* text) const;
    bool WriteLines(const StringList& lines) const;
    bool AppendLines(const StringList& lines) const;

private:
    void Normalize();
    bool EnsureInfo();
    bool WriteFile(const char* bytes, size_t length, bool append) const;

    bool FValid = false;
    FileInfo FInfo;
};

// The information of a file (relative paths from the folder of dirFd, AT_FDCWD for the current one), as
// ReadInfo and the directory listing store it; with follow false a symbolic link describes itself.
bool QueryFileInfo(int dirFd, const char* path, FileInfo& info, bool follow);

} // namespace dovek5
