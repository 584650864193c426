#include "sqlparser/Dovekbase/FilePath.h"

#include "sqlparser/Dovekbase/CharClass.h"
#include "sqlparser/Dovekbase/DLList.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/file.h>
#include <unistd.h>

namespace dovek5 {

namespace {

std::atomic<bool> g_infoCaching{true};
std::atomic<unsigned> g_tempCounter{0};

bool IsSeparator(char c, bool escape)
{
    return c == '/' || (!escape && c == '\\');
}

int LastSeparator(const String& s, bool escape)
{
    for (int i = int(s.Length()) - 1; i >= 0; --i)
        if (IsSeparator(s.Text()[i], escape)) return i;
    return -1;
}

bool IsLetterColon(const char* t)
{
    return chars::IsAlpha(t[0]) && t[1] == ':';
}

// Writes the whole buffer, going on after short writes.
bool WriteAll(int fd, const char* bytes, size_t length)
{
    while (length) {
        const ssize_t n = ::write(fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        length -= size_t(n);
    }
    return true;
}

// Reads a whole file; false on a read error.
bool ReadAll(int fd, String& out)
{
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.Append(buffer, unsigned(n));
    }
}

// Copies what is left of one file into another, in blocks of 8192 bytes.
bool CopyBytes(int in, int out)
{
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) return true;
        if (n < 0 || !WriteAll(out, buffer, size_t(n))) return false;
    }
}

int KeepErrno(int fallback = StreamErrorNumber)
{
    if (!errno) errno = fallback;
    return errno;
}

} // namespace

bool QueryFileInfo(int dirFd, const char* path, FileInfo& info, bool follow)
{
    struct statx sx;
    if (statx(dirFd, path, follow ? 0 : AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return false;
    info = FileInfo();
    info.isDirectory = S_ISDIR(sx.stx_mode);
    info.isFile = !info.isDirectory;
    info.readOnly = !(sx.stx_mode & S_IWUSR);
    const char* name = std::strrchr(path, '/');
    name = name ? name + 1 : path;
    info.hidden = name[0] == '.' && name[1] && std::strcmp(name, "..") != 0;
    info.system = !S_ISREG(sx.stx_mode) && !S_ISDIR(sx.stx_mode);
    info.size = sx.stx_size;
    info.modified = Date::FromValue(sx.stx_mtime.tv_sec);
    info.accessed = Date::FromValue(sx.stx_atime.tv_sec);
    info.created = Date::FromValue((sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_ctime.tv_sec);
    return true;
}

FilePath::FilePath(const char* text) : String(text)
{
    Normalize();
}

FilePath::FilePath(const String& text) : String(text)
{
    Normalize();
}

FilePath::FilePath(const FilePath& other) : String(other)
{
    if (other.FValid) CopyInfo(other);
}

FilePath& FilePath::operator=(const FilePath& other)
{
    if (this == &other) return *this;
    String::operator=(other);
    FValid = false;
    if (other.FValid) CopyInfo(other);
    return *this;
}

FilePath& FilePath::operator=(const char* text)
{
    return *this = FilePath(text);
}

void FilePath::Normalize()
{
    TrimRightSpace();
    Unquote();
    FValid = false;
}

FilePath FilePath::TempFile(const char* name)
{
    FilePath path;
    path.SetToTempName(name);
    return path;
}

int FilePath::Compare(const char* text) const
{
    if (!text) return IsEmpty() ? 0 : 1;
    const char* a = Text();
    const char* b = text;
    for (;; ++a, ++b) {
        char x = chars::Lower(*a), y = chars::Lower(*b);
        if (x == '\\') x = '/';
        if (y == '\\') y = '/';
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
        if (!x) return 0;
    }
}

bool FilePath::SamePath(const String& other) const
{
    return this == &other || Compare(other.Text()) == 0;
}

bool FilePath::IsRoot(bool escape) const
{
    const char* t = Text();
    const unsigned n = Length();
    if (n == 1 && IsSeparator(t[0], escape)) return true;
    if (n == 2 && IsLetterColon(t)) return true;
    if (n == 3 && IsLetterColon(t) && IsSeparator(t[2], escape)) return true;
    const char lead = escape ? '/' : '\\';
    if (n > 2 && t[0] == lead && t[1] == lead) {
        const char last = t[n - 1];
        if (!chars::IsAlpha(last) && !IsSeparator(last, escape)) return false;
        unsigned end = n;
        if (IsSeparator(t[end - 1], escape)) --end;
        for (unsigned i = 2; i < end; ++i)
            if (IsSeparator(t[i], escape)) return false;
        return end > 2;
    }
    return false;
}

bool FilePath::IsAbsolute(bool escape) const
{
    const char* t = Text();
    if (IsSeparator(t[0], escape)) return true;
    return Length() >= 3 && t[1] == ':' && (t[2] == '/' || (!escape && t[2] == '\\'));
}

String FilePath::FileName(bool escape) const
{
    const int at = LastSeparator(*this, escape);
    if (at < 0 || IsRoot(escape)) return String(*this);
    return Mid(at + 1);
}

String FilePath::BaseName(bool escape) const
{
    const String name = FileName(escape);
    const int dot = name.FindLastChar('.');
    return dot < 0 ? name : name.Left(unsigned(dot));
}

String FilePath::Extension(bool escape) const
{
    const String name = FileName(escape);
    const int dot = name.FindLastChar('.');
    return dot < 0 ? String() : name.Mid(dot + 1);
}

FilePath FilePath::DirectoryPart(bool escape) const
{
    const int at = LastSeparator(*this, escape);
    if (at < 0 || IsRoot(escape)) return FilePath();
    FilePath part(Left(unsigned(at) + 1));
    part.EnsureTrailingSeparator(escape);
    return part;
}

String FilePath::SplitFileName(bool escape)
{
    const String name = FileName(escape);
    if (IsRoot(escape) || LastSeparator(*this, escape) < 0)
        String::operator=("");
    else
        Truncate(int(Length() - name.Length()));
    FValid = false;
    return name;
}

String FilePath::SplitExtension(bool escape)
{
    const String extension = Extension(escape);
    const String name = FileName(escape);
    if (name.FindLastChar('.') >= 0) Truncate(int(Length() - extension.Length() - 1));
    FValid = false;
    return extension;
}

FilePath FilePath::SplitDirectory(bool escape)
{
    const FilePath directory = DirectoryPart(escape);
    if (!directory.IsEmpty()) String::operator=(FileName(escape));
    FValid = false;
    return directory;
}

void FilePath::EnsureTrailingSeparator(bool escape)
{
    if (IsEmpty() || !IsSeparator(LastChar(), escape)) String::operator+=('/');
    FValid = false;
}

FilePath FilePath::RemoveTrailingSeparator()
{
    if (!IsRoot() && !IsEmpty() && IsSeparator(LastChar(), false)) Truncate(-1);
    FValid = false;
    return *this;
}

void FilePath::Append(const FilePath& other, bool escape)
{
    FValid = false;
    if (other.IsEmpty()) return;
    if (IsEmpty() || other.IsAbsolute(escape)) {
        String::operator=(other);
        return;
    }
    if (!escape && !IsSeparator(LastChar(), false)) String::operator+=('/');
    String::operator+=(other);
}

FilePath FilePath::Joined(const FilePath& other, bool escape) const
{
    FilePath joined(*this);
    joined.Append(other, escape);
    return joined;
}

void FilePath::MakeAbsolute()
{
    // A leading root stays as it is; the components after it (or after the current directory) are
    // applied one by one: "." is skipped, ".." takes the last component off.
    const char* t = Text();
    unsigned i = 0;
    FilePath result;
    if (IsLetterColon(t) && (t[2] == 0 || IsSeparator(t[2], false))) {
        result = Left(2);
        result.String::operator+=('/');
        i = 2;
    } else if (t[0] == '\\' && t[1] == '\\') {
        unsigned end = 2;
        while (end < Length() && !IsSeparator(t[end], false))
            ++end;
        result = Left(end);
        result.EnsureTrailingSeparator();
        i = end;
    } else if (IsSeparator(t[0], false)) {
        result = FilePath("/");
    } else {
        result.SetToCurrentDirectory();
    }
    while (i < Length()) {
        while (i < Length() && IsSeparator(t[i], false))
            ++i;
        unsigned end = i;
        while (end < Length() && !IsSeparator(t[end], false))
            ++end;
        if (end == i) break;
        const String component = Mid(int(i), int(end - i));
        i = end;
        if (component == ".") continue;
        if (component == "..") {
            if (!result.IsRoot()) {
                result.RemoveTrailingSeparator();
                const int at = LastSeparator(result, false);
                result.Truncate(at < 0 ? 0 : at + 1);
                if (!result.IsRoot()) result.RemoveTrailingSeparator();
            }
            continue;
        }
        result.Append(FilePath(component));
    }
    String::operator=(result);
    FValid = false;
}

bool FilePath::HasWildcards(bool regex) const
{
    const String name = FileName(regex);
    if (!regex) return name.FindFirstOf("*?") >= 0;
    String copy(name);
    char* t = copy.Buffer();
    for (unsigned i = 0; i + 1 < copy.Length(); ++i)
        if (t[i] == '\\') t[++i] = 'x';
    const FilePath cleaned(copy);
    return cleaned.FindFirstOf(".^$[]|*?+-()") >= 0;
}

FilePath FilePath::Unescaped() const
{
    String out;
    const char* t = Text();
    for (unsigned i = 0; i < Length(); ++i) {
        if (t[i] != '\\' || i + 1 >= Length()) {
            out += t[i];
            continue;
        }
        const char c = t[++i];
        static constexpr const char* From = "abfnrtv";
        static constexpr const char* To = "\a\b\f\n\r\t\v";
        const char* at = std::strchr(From, c);
        out += at && c ? To[at - From] : c;
    }
    FilePath result;
    result.String::operator=(out);
    return result;
}

String FilePath::SystemPath() const
{
    String path(*this);
    path.TranslateCharsInPlace("\\/");
    return path;
}

bool FilePath::SetToCurrentDirectory()
{
    char buffer[PATH_MAX];
    String::operator=(getcwd(buffer, sizeof buffer) ? buffer : ".");
    FValid = false;
    return true;
}

bool FilePath::SetToModule(const void* address)
{
    Dl_info info;
    if (!dladdr(address, &info) || !info.dli_fname) return false;
    String::operator=(info.dli_fname);
    FValid = false;
    return true;
}

bool FilePath::SetToModule(const char* name)
{
    struct Search {
        const char* name;
        String found;
    } search{name ? name : "", String()};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            const char* path = info->dlpi_name;
            if (!path || !*path) return 0;
            const char* base = std::strrchr(path, '/');
            base = base ? base + 1 : path;
            if (std::strcmp(base, s->name) == 0) {
                s->found = path;
                return 1;
            }
            return 0;
        },
        &search);
    if (search.found.IsEmpty()) {
        char buffer[PATH_MAX];
        const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        if (n <= 0) return false;
        buffer[n] = 0;
        search.found = buffer;
    }
    String::operator=(search.found);
    FValid = false;
    return true;
}

bool FilePath::SetToTempName(const char* name)
{
    const char* tmp = std::getenv("TMPDIR");
    String::operator=(tmp&&* tmp ? tmp : "/tmp");
    Append(FilePath(name ? name : ""));
    const Date now(Date::Now);
    String::operator+=(now.YymmddText());
    String::operator+=(now.HhmmssText());
    String::operator+=(String(g_tempCounter.fetch_add(1) % 1000));
    FValid = false;
    return true;
}

bool FilePath::ReadInfo()
{
    FileInfo info;
    if (!QueryFileInfo(AT_FDCWD, SystemPath().Text(), info, true)) {
        FValid = false;
        return false;
    }
    FInfo = info;
    FValid = g_infoCaching.load(std::memory_order_relaxed);
    return true;
}

bool FilePath::EnsureInfo()
{
    return FValid || ReadInfo();
}

bool FilePath::Exists()
{
    return EnsureInfo() && (FInfo.isFile || FInfo.isDirectory);
}

bool FilePath::IsFile()
{
    return EnsureInfo() && FInfo.isFile;
}

bool FilePath::IsDirectory()
{
    return EnsureInfo() && FInfo.isDirectory;
}

uint64_t FilePath::Size()
{
    return EnsureInfo() ? FInfo.size : 0;
}

Date FilePath::ModifiedTime()
{
    return EnsureInfo() ? FInfo.modified : Date();
}

Date FilePath::AccessTime()
{
    return EnsureInfo() ? FInfo.accessed : Date();
}

Date FilePath::CreationTime()
{
    return EnsureInfo() ? FInfo.created : Date();
}

void FilePath::SetInfo(const FileInfo& info)
{
    FInfo = info;
    FValid = true;
}

void FilePath::SetAttributes(unsigned attributes)
{
    FInfo.isDirectory = attributes & AttributeDirectory;
    FInfo.isFile = !FInfo.isDirectory;
    FInfo.readOnly = attributes & AttributeReadOnly;
    FInfo.hidden = attributes & AttributeHidden;
    FInfo.system = attributes & AttributeSystem;
    FInfo.archive = attributes & AttributeArchive;
}

void FilePath::CopyInfo(const FilePath& other)
{
    FInfo = other.FInfo;
    FValid = other.FValid;
}

void FilePath::SetInfoCaching(bool on)
{
    g_infoCaching.store(on);
}

int FilePath::Stat(struct stat& record) const
{
    return ::stat(SystemPath().Text(), &record);
}

int FilePath::Access(int mode) const
{
    return ::access(SystemPath().Text(), mode);
}

bool FilePath::IsReadable()
{
    const bool ok = Access(R_OK) == 0;
    if (ok) FValid = false;
    return ok;
}

bool FilePath::IsWritable() const
{
    return Access(W_OK) == 0;
}

bool FilePath::IsReadWritable() const
{
    return Access(R_OK | W_OK) == 0;
}

int FilePath::MkDir() const
{
    return ::mkdir(SystemPath().Text(), 0700);
}

int FilePath::RmDir()
{
    FValid = false;
    return ::rmdir(SystemPath().Text());
}

int FilePath::Remove()
{
    FValid = false;
    return ::remove(SystemPath().Text());
}

int FilePath::ChDir() const
{
    return ::chdir(SystemPath().Text());
}

bool FilePath::MakeCurrent() const
{
    return ChDir() == 0;
}

int FilePath::RenameTo(const FilePath& target)
{
    FValid = false;
    return ::rename(SystemPath().Text(), target.SystemPath().Text());
}

int FilePath::SetTimes(const Date& accessed, const Date& modified) const
{
    timespec times[2] = {{time_t(accessed.Value()), 0}, {time_t(modified.Value()), 0}};
    return utimensat(AT_FDCWD, SystemPath().Text(), times, 0);
}

int FilePath::ChMod(unsigned mode) const
{
    return ::chmod(SystemPath().Text(), mode);
}

int FilePath::Open(int flags, unsigned permission) const
{
    return ::open(SystemPath().Text(), flags | O_CLOEXEC, permission);
}

FILE* FilePath::FOpen(const char* mode) const
{
    return std::fopen(SystemPath().Text(), mode);
}

bool FilePath::CopyPermissionsTo(const FilePath& other) const
{
    struct stat record;
    return Stat(record) == 0 && other.ChMod(record.st_mode & 07777) == 0;
}

bool FilePath::CopyTimesTo(const FilePath& other) const
{
    struct stat record;
    if (Stat(record) != 0) return false;
    const timespec times[2] = {record.st_atim, record.st_mtim};
    return utimensat(AT_FDCWD, other.SystemPath().Text(), times, 0) == 0;
}

bool FilePath::Delete()
{
    if (!IsFile()) return false;
    FValid = false;
    return ::unlink(SystemPath().Text()) == 0;
}

bool FilePath::CopyTo(const FilePath& target)
{
    if (!IsFile()) return false;
    if (String::operator==(target)) return true;
    FilePath to(target);
    if (to.ReadInfo()) {
        errno = EEXIST;
        return false;
    }
    const int in = Open(O_RDONLY);
    if (in < 0) return false;
    const int out = to.Open(O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_TRUNC, 0600);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        errno = error;
        return false;
    }
    bool ok = CopyBytes(in, out);
    const int error = errno;
    struct stat record;
    if (ok && fstat(in, &record) == 0) {
        fchmod(out, record.st_mode & 07777);
        const timespec times[2] = {record.st_atim, record.st_mtim};
        futimens(out, times);
    }
    ::close(in);
    if (::close(out) != 0) ok = false;
    if (!ok) {
        ::unlink(to.SystemPath().Text());
        errno = error;
    }
    return ok;
}

bool FilePath::AppendTo(const FilePath& target)
{
    if (!IsFile()) return false;
    const int in = Open(O_RDONLY);
    if (in < 0) return false;
    const int out = target.Open(O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW, 0600);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        errno = error;
        return false;
    }
    bool ok = CopyBytes(in, out);
    const int error = errno;
    ::close(in);
    if (::close(out) != 0) ok = false;
    if (!ok) errno = error;
    return ok;
}

bool FilePath::MoveTo(const FilePath& target)
{
    if (!IsFile()) return false;
    if (String::operator==(target)) return true;
    FilePath to(target);
    if (to.ReadInfo()) {
        errno = EEXIST;
        return false;
    }
    if (RenameTo(target) == 0) return true;
    if (errno != EXDEV) return false;
    return CopyTo(target) && Delete();
}

bool FilePath::MoveDirectory(const FilePath& target)
{
    if (!IsDirectory()) return false;
    if (String::operator==(target)) return true;
    FilePath to(target);
    if (to.ReadInfo()) {
        errno = EEXIST;
        return false;
    }
    return RenameTo(target) == 0;
}

bool FilePath::MakeDirectory()
{
    FilePath path(*this);
    path.RemoveTrailingSeparator();
    if (path.ReadInfo()) {
        errno = EEXIST;
        return false;
    }
    FValid = false;
    return path.MkDir() == 0;
}

bool FilePath::MakeDirectoryTree()
{
    FilePath path(*this);
    path.RemoveTrailingSeparator();
    if (path.ReadInfo()) {
        errno = EEXIST;
        return false;
    }
    FilePath parent = path.DirectoryPart();
    if (!parent.IsEmpty() && !parent.IsRoot()) {
        parent.RemoveTrailingSeparator();
        if (!parent.Exists() && !parent.MakeDirectoryTree() && errno != EEXIST) return false;
    }
    FValid = false;
    return path.MkDir() == 0;
}

bool FilePath::RemoveDirectory()
{
    if (!IsDirectory()) return false;
    FilePath path(*this);
    path.RemoveTrailingSeparator();
    const bool ok = path.RmDir() == 0;
    if (ok) FValid = false;
    return ok;
}

bool FilePath::RemoveEmptyDirectories()
{
    FilePath path(*this);
    path.RemoveTrailingSeparator();
    if (!path.IsDirectory()) return false;
    while (path.RemoveDirectory()) {
        FValid = false;
        const FilePath parent = path.DirectoryPart();
        if (parent.IsEmpty() || parent.IsRoot()) return false;
        path = parent;
        path.RemoveTrailingSeparator();
    }
    return errno == ENOTEMPTY || errno == EEXIST;
}

long long FilePath::NextTicket() const
{
    const int fd = Open(O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    auto fail = [fd] {
        const int error = errno;
        flock(fd, LOCK_UN);
        ::close(fd);
        errno = error;
        return -1LL;
    };
    while (flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) return fail();
    char digits[11] = {};
    const ssize_t n = ::read(fd, digits, 10);
    if (n < 0) return fail();
    String text(digits, unsigned(n));
    long long number = text.ToLong();
    if (n == 0 || number <= 0) number = 1;
    const String next = String(number + 1) + String("\n");
    if (lseek(fd, 0, SEEK_SET) != 0 || ftruncate(fd, 0) != 0 || !WriteAll(fd, next.Text(), next.Length()))
        return fail();
    flock(fd, LOCK_UN);
    ::close(fd);
    return number;
}

String FilePath::ReadText()
{
    errno = 0;
    String text = ReadBytes();
    if (text.IsEmpty()) return text;
    // The data of ReadBytes ends in four zero bytes.
    text.Truncate(-4);
    if (text.StartsWith("\xEF\xBB\xBF")) text.Delete(0, 3);
    text.Replace("\r\n", "\n");
    return text;
}

String FilePath::ReadBytes()
{
    errno = 0;
    String data;
    const int fd = Open(O_RDONLY);
    if (fd < 0) {
        KeepErrno();
        return data;
    }
    if (!ReadAll(fd, data)) {
        const int error = KeepErrno();
        ::close(fd);
        errno = error;
        return String();
    }
    ::close(fd);
    if (data.IsEmpty()) return data;
    data.AppendBytes("\0\0\0\0", 4);
    return data;
}

StringList* FilePath::ReadLines()
{
    errno = 0;
    String data;
    const int fd = Open(O_RDONLY);
    if (fd < 0) {
        KeepErrno();
        return nullptr;
    }
    const bool ok = ReadAll(fd, data);
    const int error = errno;
    ::close(fd);
    if (!ok) {
        errno = error ? error : StreamErrorNumber;
        return nullptr;
    }
    auto* lines = new StringList;
    const char* t = data.Text();
    unsigned start = 0;
    for (unsigned i = 0; i <= data.Length(); ++i) {
        if (i < data.Length() && t[i] != '\n') continue;
        if (i == data.Length() && start == i) break;
        String* line = new String;
        line->Append(t + start, i - start);
        line->TrimRightChar('\r');
        if (line->StartsWith("\xEF\xBB\xBF")) line->Delete(0, 3);
        lines->Append(line);
        start = i + 1;
    }
    return lines;
}

bool FilePath::WriteFile(const char* bytes, size_t length, bool append) const
{
    // Created private when missing; an existing file keeps its permissions. A symbolic link planted at
    // the name is refused rather than written through.
    const int fd = Open(O_WRONLY | O_CREAT | O_NOFOLLOW | (append ? O_APPEND : O_TRUNC), 0600);
    if (fd < 0) return false;
    errno = 0;
    const bool ok = WriteAll(fd, bytes, length);
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed) {
        errno = error ? error : StreamErrorNumber;
        return false;
    }
    return true;
}

bool FilePath::WriteText(const String& text) const
{
    return WriteFile(text.Text(), text.Length(), false);
}

bool FilePath::AppendText(const String& text) const
{
    return WriteFile(text.Text(), text.Length(), true);
}

bool FilePath::WriteBinary(const String& text) const
{
    return WriteFile(text.Text(), text.Length(), false);
}

bool FilePath::AppendBinary(const String& text) const
{
    return WriteFile(text.Text(), text.Length(), true);
}

bool FilePath::WriteWideBinary(const char16_t* text) const
{
    size_t units = 0;
    while (text && text[units])
        ++units;
    return WriteFile(reinterpret_cast<const char*>(text), units * sizeof(char16_t), false);
}

bool FilePath::WriteLines(const StringList& lines) const
{
    String all;
    for (const DLList::Node* node = lines.Head(); node; node = node->next) {
        all += *StringList::ItemOf(node);
        all += '\n';
    }
    return WriteFile(all.Text(), all.Length(), false);
}

bool FilePath::AppendLines(const StringList& lines) const
{
    String all;
    for (const DLList::Node* node = lines.Head(); node; node = node->next) {
        all += *StringList::ItemOf(node);
        all += '\n';
    }
    return WriteFile(all.Text(), all.Length(), true);
}

} // namespace dovek5
