#pragma once
// Protection of stored secrets (passwords) for the current user: authenticated encryption with a
// random key that only this user can read. The key lives in a file of its own (mode 0600) that is
// made on first use and never replaced; data protected with one key cannot be read with another.

#include "platform/rtl/Exception.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace dataprotection {

class EDataProtectionError : public rtl::Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EDataProtectionError"; }
};

// "Vexa Software/DataProtection.key" in the user's config folder.
QString DefaultKeyFileName();

class Protector {
public:
    explicit Protector(QString keyFileName = DefaultKeyFileName());
    ~Protector();
    Protector(const Protector&) = delete;
    Protector& operator=(const Protector&) = delete;

    const QString& KeyFileName() const { return FKeyFileName; }

    // The data sealed with the key, which is made when the key file does not exist yet. Each call
    // gives other bytes for the same data.
    QByteArray Protect(const QByteArray& clearData);
    // The sealed data opened again. Raises EDataProtectionError when the data was not sealed with
    // this key or was changed, and when there is no usable key file.
    QByteArray Unprotect(const QByteArray& protectedData);

private:
    void LoadKey(bool create);

    QString FKeyFileName;
    std::array<unsigned char, 32> FKey{};
    bool FLoaded = false;
};

// The same with the user's key file.
QByteArray ProtectData(const QByteArray& clearData);
QByteArray UnprotectData(const QByteArray& protectedData);

} // namespace dataprotection
