#include "platform/dataprotection/DataProtection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dataprotection {

namespace {

static_assert(crypto_secretbox_KEYBYTES == 32);

// Sealed data: this mark, the nonce, then the box (authenticator and cipher text).
constexpr char kMark[] = {'Z', 'D', 'P', '1'};
constexpr qsizetype kMarkSize = sizeof(kMark);
constexpr qsizetype kHeaderSize = kMarkSize + crypto_secretbox_NONCEBYTES;

void InitSodium()
{
    static const int result = sodium_init();
    if (result < 0) throw EDataProtectionError(QStringLiteral("The cryptography library cannot be started"));
}

QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

[[noreturn]] void KeyFail(const QString& fileName, const QString& why)
{
    throw EDataProtectionError(QStringLiteral("Key file \"%1\": %2").arg(fileName, why));
}

class Fd {
public:
    explicit Fd(int fd) : FFd(fd) {}
    ~Fd()
    {
        if (FFd >= 0) ::close(FFd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return FFd; }

private:
    int FFd;
};

bool ReadAll(int fd, unsigned char* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    // The file must hold the key and nothing more.
    unsigned char extra;
    return ::read(fd, &extra, 1) == 0;
}

bool WriteAll(int fd, const unsigned char* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads the key; false when the file does not exist. A file that another user could read or
// change, or that is not a plain file of this user, is refused.
bool ReadKeyFile(const QString& fileName, std::array<unsigned char, 32>& key)
{
    const QByteArray path = QFile::encodeName(fileName);
    Fd fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return false;
        KeyFail(fileName, SystemError());
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) KeyFail(fileName, SystemError());
    if (!S_ISREG(st.st_mode)) KeyFail(fileName, QStringLiteral("not a plain file"));
    if (st.st_uid != ::geteuid()) KeyFail(fileName, QStringLiteral("belongs to another user"));
    if ((st.st_mode & 077) != 0) KeyFail(fileName, QStringLiteral("other users have access to it"));
    if (!ReadAll(fd.get(), key.data(), key.size())) KeyFail(fileName, QStringLiteral("not a key"));
    return true;
}

// Makes a new key file without ever replacing one: the key is written to a private temporary file
// that is then linked to the name, which fails when another process made the file first.
bool CreateKeyFile(const QString& fileName, std::array<unsigned char, 32>& key)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder)) KeyFail(fileName, QStringLiteral("its folder cannot be created"));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QByteArray temp = QFile::encodeName(fileName) + ".XXXXXX";
    // mkstemp makes the file with mode 0600.
    Fd fd(::mkstemp(temp.data()));
    if (fd.get() < 0) KeyFail(fileName, SystemError());
    crypto_secretbox_keygen(key.data());
    const bool written = ::fchmod(fd.get(), S_IRUSR | S_IWUSR) == 0 &&
                         WriteAll(fd.get(), key.data(), key.size()) && ::fsync(fd.get()) == 0;
    const int linked = written ? ::link(temp.constData(), QFile::encodeName(fileName).constData()) : -1;
    const int linkError = errno;
    ::unlink(temp.constData());
    if (!written) KeyFail(fileName, QStringLiteral("cannot be written"));
    if (linked == 0) return true;
    if (linkError == EEXIST) return false;
    errno = linkError;
    KeyFail(fileName, SystemError());
}

} // namespace

QString DefaultKeyFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vexa Software/DataProtection.key");
}

Protector::Protector(QString keyFileName) : FKeyFileName(std::move(keyFileName)) {}

Protector::~Protector()
{
    sodium_memzero(FKey.data(), FKey.size());
}

void Protector::LoadKey(bool create)
{
    if (FLoaded) return;
    InitSodium();
    if (ReadKeyFile(FKeyFileName, FKey)) {
        FLoaded = true;
        return;
    }
    if (!create) KeyFail(FKeyFileName, QStringLiteral("there is no key"));
    if (CreateKeyFile(FKeyFileName, FKey) || ReadKeyFile(FKeyFileName, FKey)) {
        FLoaded = true;
        return;
    }
    KeyFail(FKeyFileName, QStringLiteral("there is no key"));
}

QByteArray Protector::Protect(const QByteArray& clearData)
{
    LoadKey(true);
    QByteArray result(kHeaderSize + crypto_secretbox_MACBYTES + clearData.size(), Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(result.data());
    std::memcpy(out, kMark, kMarkSize);
    unsigned char* nonce = out + kMarkSize;
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out + kHeaderSize, reinterpret_cast<const unsigned char*>(clearData.constData()),
                          static_cast<unsigned long long>(clearData.size()), nonce, FKey.data());
    return result;
}

QByteArray Protector::Unprotect(const QByteArray& protectedData)
{
    LoadKey(false);
    const qsizetype boxSize = protectedData.size() - kHeaderSize;
    if (boxSize < static_cast<qsizetype>(crypto_secretbox_MACBYTES) ||
        std::memcmp(protectedData.constData(), kMark, kMarkSize) != 0)
        throw EDataProtectionError(QStringLiteral("The data is not protected data"));
    const auto* in = reinterpret_cast<const unsigned char*>(protectedData.constData());
    QByteArray clear(boxSize - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()), in + kHeaderSize,
                                   static_cast<unsigned long long>(boxSize), in + kMarkSize,
                                   FKey.data()) != 0)
        throw EDataProtectionError(QStringLiteral(
            "The protected data cannot be read: it was protected with another key or changed"));
    return clear;
}

QByteArray ProtectData(const QByteArray& clearData)
{
    return Protector().Protect(clearData);
}

QByteArray UnprotectData(const QByteArray& protectedData)
{
    return Protector().Unprotect(protectedData);
}

} // namespace dataprotection
