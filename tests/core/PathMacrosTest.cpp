#include "core/PathMacros.h"
#include "core/CurrentInstallation.h"
#include "core/PathTools.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class PathMacrosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSaved = CurrentInstallation();
        SetCurrentInstallation({QStringLiteral("Default"), 2});
        FDocuments = testsupport::HomeDir() + "/Documents/Brinn Data Voruriz/";
        FAppData = testsupport::HomeDir() + "/data/Vexa Software/Brinn Data Voruriz/";
    }
    void TearDown() override { SetCurrentInstallation(FSaved); }

    TCurrentInstallation FSaved;
    QString FDocuments;
    QString FAppData;
};

TEST_F(PathMacrosTest, EachMacro)
{
    const struct {
        QString path;
        QString expected;
    } cases[] = {
        {"[CURRENTUSERZMRDOCUMENTS][INSTALLATIONNAME]Models\\", FDocuments + "Default/Models/"},
        {"[CURRENTUSERZMRAPPLICATIONDATA][INSTALLATIONNUMBERDIR]Configs\\",
         FAppData + "Installation 2/Configs/"},
        {"[CURRENTUSERZMRDOCUMENTS][INSTALLATIONNAME]Packages\\[ZMRVERSIONTYPEGUID]Metamodels\\",
         FDocuments + "Default/Packages/{DCB5CB9B-CF65-4350-86B5-285D246FC5AC}/Metamodels/"},
        {"[EXEDIR]..\\Packages\\System\\", GetExeDir() + "../Packages/System/"},
        {"[INSTALLATIONNUMBERDIR]", "Installation 2/"},
        // Found in any case.
        {"[exedir]x", GetExeDir() + "x"},
        {"[Installationname]", "Default/"},
        // Only the first occurrence.
        {"[EXEDIR][EXEDIR]", GetExeDir() + "[EXEDIR]"},
        {"a[exedir]b[EXEDIR]", "a" + GetExeDir() + "b[EXEDIR]"},
        // Without macros the path stays as it is, apart from its separators.
        {"/plain/path.txt", "/plain/path.txt"},
        {"", ""},
        {"[UNKNOWN]\\x", "[UNKNOWN]/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandPathMacros(c.path), c.expected) << c.path.toStdString();
}

TEST_F(PathMacrosTest, ReadsTheInstallationOnEveryCall)
{
    EXPECT_EQ(ExpandPathMacros("[INSTALLATIONNAME][INSTALLATIONNUMBERDIR]"), "Default/Installation 2/");
    SetCurrentInstallation({QStringLiteral("Test Copy"), 7});
    EXPECT_EQ(ExpandPathMacros("[INSTALLATIONNAME][INSTALLATIONNUMBERDIR]"), "Test Copy/Installation 7/");
}

TEST_F(PathMacrosTest, FollowsTheUsersXdgFolders)
{
    QFile dirs(testsupport::HomeDir() + "/config/user-dirs.dirs");
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    dirs.close();
    QDir().mkpath(testsupport::HomeDir() + "/Papers");
    const QString data = testsupport::TempPath("elsewhere/share");
    QDir().mkpath(data);
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));

    EXPECT_EQ(ExpandPathMacros("[CURRENTUSERZMRDOCUMENTS]Reports\\"),
              testsupport::HomeDir() + "/Papers/Brinn Data Voruriz/Reports/");
    EXPECT_EQ(ExpandPathMacros("[CURRENTUSERZMRAPPLICATIONDATA]x"),
              data + "/Vexa Software/Brinn Data Voruriz/x");
}

TEST_F(PathMacrosTest, InsertedTextIsNotSearchedAgain)
{
    // A name that looks like a macro is part of a folder name, not a macro.
    SetCurrentInstallation({QStringLiteral("[EXEDIR]\\[installationnumberdir]"), 3});
    EXPECT_EQ(ExpandPathMacros("[INSTALLATIONNAME]Models\\[EXEDIR]"),
              "[EXEDIR]\\[installationnumberdir]/Models/" + GetExeDir());
}

TEST_F(PathMacrosTest, Constants)
{
    EXPECT_EQ(ExpandPathMacros(DefaultConfigsFolder), GetExeDir() + "../Configs/");
    EXPECT_EQ(ExpandPathMacros(DefaultMetamodelsFolder), GetExeDir() + "../Packages/Metamodels/");
    EXPECT_EQ(ExpandPathMacros(DefaultStylesFolder), GetExeDir() + "../Styles/");
    EXPECT_EQ(ExpandPathMacros(DefaultVersionManagerFolder), GetExeDir() + "../VersionManager/");
    EXPECT_EQ(ExpandPathMacros(DefaultSelectedOTPsFolder), GetExeDir() + "../Selected OTPs/");
    EXPECT_EQ(ExpandPathMacros(UserVersionManagerFolder), FAppData + "Installation 2/VersionManager/");
    const QStringList names(std::begin(ReferentialActionNames), std::end(ReferentialActionNames));
    EXPECT_EQ(names, QStringList({"None", "Restrict", "Cascade", "Set Null", "Set Default"}));
}

} // namespace
