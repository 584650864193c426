#include "platform/dataprotection/DataProtection.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using dataprotection::EDataProtectionError;
using dataprotection::Protector;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

template <class Call> QString ErrorOf(Call call)
{
    try {
        call();
    } catch (const EDataProtectionError& e) {
        return e.Message();
    }
    return QString();
}

mode_t ModeOf(const QString& fileName)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(fileName).constData(), &st), 0);
    return st.st_mode & 07777;
}

} // namespace

TEST(DataProtection, RoundTripsWithTheUsersKey)
{
    const QByteArray secrets[] = {QByteArray(), QByteArray("p"),
                                  QByteArray("s3cr\xC3\xABt password \x00 end", 22), QByteArray(100000, 'x')};
    for (const QByteArray& secret : secrets) {
        const QByteArray sealed = dataprotection::ProtectData(secret);
        EXPECT_EQ(dataprotection::UnprotectData(sealed), secret);
    }
    const QString key = dataprotection::DefaultKeyFileName();
    EXPECT_EQ(key, testsupport::HomeDir() + "/config/Vexa Software/DataProtection.key");
    EXPECT_EQ(ModeOf(key), 0600u);
    EXPECT_EQ(QFileInfo(key).size(), 32);
}

TEST(DataProtection, SealedDataNeverHoldsTheClearText)
{
    const QByteArray secret("correct horse battery staple");
    Protector protector(testsupport::TempPath("keys/user.key"));
    const QByteArray first = protector.Protect(secret);
    const QByteArray second = protector.Protect(secret);
    EXPECT_FALSE(first.contains(secret));
    EXPECT_FALSE(first.contains("horse"));
    // A fresh nonce each time: equal secrets do not give equal bytes.
    EXPECT_NE(first, second);
    EXPECT_FALSE(ReadFile(protector.KeyFileName()).contains(secret));
}

TEST(DataProtection, AnotherKeyOrChangedDataFails)
{
    Protector mine(testsupport::TempPath("keys/mine.key"));
    Protector other(testsupport::TempPath("keys/other.key"));
    const QByteArray sealed = mine.Protect("password");
    other.Protect("make the other key");
    const QString wrongKey =
        "The protected data cannot be read: it was protected with another key or changed";
    EXPECT_EQ(ErrorOf([&] { other.Unprotect(sealed); }), wrongKey);

    for (qsizetype at : {qsizetype(4), qsizetype(30), sealed.size() - 1}) {
        QByteArray changed = sealed;
        changed[at] = static_cast<char>(changed[at] ^ 0x01);
        EXPECT_EQ(ErrorOf([&] { mine.Unprotect(changed); }), wrongKey) << at;
    }
    EXPECT_EQ(ErrorOf([&] { mine.Unprotect("short"); }), "The data is not protected data");
    EXPECT_EQ(ErrorOf([&] { mine.Unprotect(QByteArray(60, 'A')); }), "The data is not protected data");
    // A second protector on the same file uses the same key.
    EXPECT_EQ(Protector(mine.KeyFileName()).Unprotect(sealed), "password");
}

TEST(DataProtection, KeyFileIsMadeOnceAndNeverReplaced)
{
    const QString keyFile = testsupport::TempPath("private/zmr.key");
    // Nothing to open without a key, and opening makes none.
    EXPECT_TRUE(
        ErrorOf([&] { Protector(keyFile).Unprotect(QByteArray(60, 'A')); }).contains("there is no key"));
    EXPECT_FALSE(QFileInfo::exists(keyFile));

    Protector(keyFile).Protect("x");
    const QByteArray key = ReadFile(keyFile);
    ASSERT_EQ(key.size(), 32);
    EXPECT_EQ(ModeOf(keyFile), 0600u);
    Protector(keyFile).Protect("y");
    EXPECT_EQ(ReadFile(keyFile), key);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(QFileInfo(keyFile).absolutePath()).entryList(QDir::Files), QStringList{"zmr.key"});
}

TEST(DataProtection, UnsafeOrDamagedKeyFilesAreRefused)
{
    const QString keyFile = testsupport::TempPath("keys/user.key");
    Protector(keyFile).Protect("x");
    const QByteArray key = ReadFile(keyFile);

    ::chmod(QFile::encodeName(keyFile).constData(), 0644);
    EXPECT_TRUE(ErrorOf([&] { Protector(keyFile).Protect("x"); }).contains("other users have access to it"));
    ::chmod(QFile::encodeName(keyFile).constData(), 0600);

    const QString shortKey = testsupport::TempPath("keys/short.key");
    WriteFile(shortKey, key.left(16));
    ::chmod(QFile::encodeName(shortKey).constData(), 0600);
    EXPECT_TRUE(ErrorOf([&] { Protector(shortKey).Protect("x"); }).contains("not a key"));
    // A damaged key is not replaced by a new one: data sealed with it would be lost.
    EXPECT_EQ(ReadFile(shortKey), key.left(16));

    const QString link = testsupport::TempPath("keys/link.key");
    ASSERT_TRUE(QFile::link(keyFile, link));
    EXPECT_FALSE(ErrorOf([&] { Protector(link).Protect("x"); }).isEmpty());
}
