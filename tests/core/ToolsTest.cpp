#include "core/ColorTools.h"
#include "core/DateTools.h"
#include "core/GuidTools.h"
#include "core/IntegerList.h"
#include "core/MultiCodeStringList.h"
#include "core/PathTools.h"
#include "core/QuilException.h"
#include "core/SystemTools.h"
#include "core/TextTools.h"
#include "platform/rtl/Exception.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <limits>
#include <sys/resource.h>

using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

struct PathCase {
    const char* input;
    const char* expected;
};

// Lets one write fail for lack of room: the file-size limit holds for every user, root included.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &FOld);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FOld;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
};

// Paths: either separator is read, '/' is written.

TEST(PathToolsTest, NormalizePathSeparators)
{
    const PathCase cases[] = {
        {"", ""},
        {"C:/a//b", "C:/a/b/"},
        {"C:\\a\\\\b\\", "C:/a/b/"},
        {"\\\\server\\share", "//server/share/"},
        {"//server//share", "//server/share/"},
        {"/home/user", "/home/user/"},
        {"a", "a/"},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(NormalizePathSeparators(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected))
            << c.input;
}

TEST(PathToolsTest, TrailingSeparatorAndDoubles)
{
    EXPECT_EQ(AddTrailingBackslash(""), "");
    EXPECT_EQ(AddTrailingBackslash("/a"), "/a/");
    EXPECT_EQ(AddTrailingBackslash("/a/"), "/a/");
    EXPECT_EQ(AddTrailingBackslash("C:\\a\\"), "C:\\a\\");

    const PathCase cases[] = {
        {"a", ""},
        {"//srv//x\\\\y", "//srv/x/y"},
        {"/a//b", "/a/b"},
        {"C:\\a\\\\b", "C:/a/b"},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(RemoveDoubleBackslashes(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected))
            << c.input;
}

TEST(PathToolsTest, IsSubPathAndRelativeToFolder)
{
    EXPECT_TRUE(IsSubPath("/a/b/c.txt", "/a"));
    EXPECT_TRUE(IsSubPath("/a/b", "/a/b/"));
    EXPECT_TRUE(IsSubPath("C:\\a\\b", "C:/a"));
    EXPECT_FALSE(IsSubPath("/a/bc", "/a/b"));
    EXPECT_FALSE(IsSubPath("/a/b", ""));
    // File names are case-sensitive here.
    EXPECT_FALSE(IsSubPath("/A/b", "/a"));

    QString rest;
    ASSERT_TRUE(GetPathRelativeToFolder("C:\\A", "C:\\A\\b.txt", rest));
    EXPECT_EQ(rest, "/b.txt");
    ASSERT_TRUE(GetPathRelativeToFolder("/a/", "/a//b/c/", rest));
    EXPECT_EQ(rest, "/b/c/");
    EXPECT_FALSE(GetPathRelativeToFolder("/a/b", "/a/bc", rest));
}

TEST(PathToolsTest, IsRelativePath)
{
    const struct {
        const char* path;
        bool relative;
    } cases[] = {
        {"", true},      {"a", true},           {"a/b", true},      {"../x", true}, {"/", false},
        {"/a/b", false}, {"\\\\srv\\x", false}, {"//srv/x", false}, {"C:", false},  {"C:\\a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRelativePath(QString::fromUtf8(c.path)), c.relative) << c.path;
}

TEST(PathToolsTest, SplitPathKeepsTheRoot)
{
    EXPECT_EQ(SplitPath("C:\\a\\\\b\\"), QStringList({"C:", "a", "b"}));
    EXPECT_EQ(SplitPath("/home/a"), QStringList({"", "home", "a"}));
    EXPECT_EQ(SplitPath("\\\\srv\\share"), QStringList({"/", "srv", "share"}));
    EXPECT_EQ(SplitPath("a/b"), QStringList({"a", "b"}));
    EXPECT_TRUE(SplitPath("").isEmpty());

    QStringList pieces{"first"};
    SplitPathAtSeparators(pieces, "\\", "a\\\\b\\c");
    EXPECT_EQ(pieces, QStringList({"first", "a", "b"}));
}

TEST(PathToolsTest, ExpandRelativePath)
{
    const struct {
        const char* relative;
        const char* base;
        const char* expected;
    } cases[] = {
        {"", "/m/models", "/m/models"},
        {"x.png", "/m/models", "/m/models/x.png"},
        {"x.png", "/m/models/", "/m/models/x.png"},
        {"sub\\x.png", "/m", "/m/sub/x.png"},
        {"../x.png", "/m/models", "/m/x.png"},
        {"..\\..\\x.png", "/m/models/deep", "/m/x.png"},
        {"../..", "/m/models/deep", "/m"},
        {"..", "/m", "/"},
        {"..\\..\\x", "C:\\a", "Invalid Path"},
        {"../../x", "/a", "Invalid Path"},
        {"../x", "C:\\a\\b", "C:/a/x"},
        {"D:\\y\\x", "C:\\a", "D:/y/x"},
        {"/abs/x", "/m", "/abs/x"},
        {"../x", "//srv/share/dir", "//srv/share/x"},
        {"x", "", "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandRelativePath(QString::fromUtf8(c.relative), QString::fromUtf8(c.base)),
                  QString::fromUtf8(c.expected))
            << c.relative << " against " << c.base;
}

TEST(PathToolsTest, MakeRelativePath)
{
    const struct {
        const char* path;
        const char* base;
        const char* expected;
    } cases[] = {
        {"C:\\a\\b\\c", "C:\\a", "b/c"},
        {"C:\\a", "C:\\a\\b\\c", "../../"},
        {"D:\\x\\y", "C:\\a", "D:/x/y"},
        {"/a/b", "/a/b", "."},
        {"/m/img.png", "/m/model.zmr", "../img.png"},
        {"/a/x/f.txt", "/a/b/c", "../../x/f.txt"},
        {"/A/x", "/a", "../A/x"},
        {"rel/x", "/a", "rel/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeRelativePath(QString::fromUtf8(c.path), QString::fromUtf8(c.base)),
                  QString::fromUtf8(c.expected))
            << c.path << " against " << c.base;
}

TEST(PathToolsTest, RelativePathRoundTrip)
{
    const struct {
        const char* path;
        const char* base;
    } cases[] = {
        {"/m/img.png", "/m/model.zmr"},
        {"/a/x/f.txt", "/a/b/c"},
        {"/a/b/c", "/a"},
        {"/a", "/a/b/c"},
        {"/x/y", "/a/b"},
    };
    for (const auto& c : cases) {
        const QString relative = MakeRelativePath(QString::fromUtf8(c.path), QString::fromUtf8(c.base));
        EXPECT_EQ(ExpandRelativePath(relative, QString::fromUtf8(c.base)), QString::fromUtf8(c.path))
            << c.path << " against " << c.base << " via " << relative.toStdString();
    }
}

TEST(PathToolsTest, CanonicalizePath)
{
    const PathCase cases[] = {
        {"/a/b/../c.txt", "/a/c.txt"},
        {"C:\\a\\b\\..\\..\\c", "C:/c"},
        {"\\\\srv\\x\\..\\y", "//srv/y"},
        {"/a/b/../", "/a/"},
        {"../x", "../x"},
        {"C:\\..\\x", "C:\\..\\x"},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(CanonicalizePath(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(PathToolsTest, InvalidFileNameChars)
{
    EXPECT_EQ(InvalidFileNameCharsText(), "\" * / : < > ? \\ |");
    EXPECT_EQ(ReplaceInvalidFileNameChars("a<b>:c?.txt"), "a_b__c__txt");
    EXPECT_EQ(ReplaceInvalidFileNameChars("Plain Name"), "Plain Name");
    for (QChar c : QStringLiteral("\"*/:<>?\\|"))
        EXPECT_TRUE(IsInvalidFileNameChar(c)) << int(c.unicode());
    EXPECT_FALSE(IsInvalidFileNameChar(QLatin1Char('.')));
}

TEST(PathToolsTest, MakeUniqueFileName)
{
    const QString folder = testsupport::TempPath("unique");
    QDir().mkpath(folder);
    const QString name = folder + "/Model.zmr";
    EXPECT_EQ(MakeUniqueFileName(name), name);
    WriteFile(name, "x");
    EXPECT_EQ(MakeUniqueFileName(name), folder + "/Model1.zmr");
    WriteFile(folder + "/Model1.zmr", "x");
    EXPECT_EQ(MakeUniqueFileName(name), folder + "/Model2.zmr");
    // The dot of a folder name is not an extension.
    QDir().mkpath(folder + "/v1.2");
    WriteFile(folder + "/v1.2/readme", "x");
    EXPECT_EQ(MakeUniqueFileName(folder + "/v1.2/readme"), folder + "/v1.2/readme1");
}

TEST(PathToolsTest, ReadOnlyAndDeleteTree)
{
    const QString folder = testsupport::TempPath("tree");
    WriteFile(folder + "/a/b/c.txt", "c");
    WriteFile(folder + "/a/.hidden", "h");
    EXPECT_FALSE(IsFileReadOnly(folder + "/a/b/c.txt"));
    QFile::setPermissions(folder + "/a/b/c.txt", QFile::ReadOwner | QFile::ReadUser);
    EXPECT_TRUE(IsFileReadOnly(folder + "/a/b/c.txt"));
    EXPECT_FALSE(IsFileReadOnly(folder + "/missing"));

    // A link inside the tree is removed, not followed.
    const QString outside = testsupport::TempPath("outside");
    WriteFile(outside + "/keep.txt", "k");
    ASSERT_TRUE(QFile::link(outside, folder + "/a/link"));

    EXPECT_TRUE(DeleteDirectoryTree(folder + "/a"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/a"));
    EXPECT_TRUE(QFileInfo::exists(outside + "/keep.txt"));
    EXPECT_FALSE(DeleteDirectoryTree(folder + "/a"));
}

TEST(PathToolsTest, CopyDirectoryTree)
{
    const QString source = testsupport::TempPath("src");
    const QString target = testsupport::TempPath("dst");
    WriteFile(source + "/one.XML", "new one");
    WriteFile(source + "/two.txt", "two");
    WriteFile(source + "/.skip.xml", "hidden");
    WriteFile(source + "/Recycled/r.xml", "recycled");
    WriteFile(source + "/sub/three.txt", "three");
    WriteFile(source + "/sub/four.xml", "new four");
    WriteFile(target + "/sub/four.xml", "old four");

    // Top level filtered by extension, any case; subfolders take every file, never overwriting.
    ASSERT_TRUE(CopyDirectoryTree(source + "\\", target + "\\", true, ".xml", true));
    EXPECT_EQ(ReadFile(target + "/one.XML"), "new one");
    EXPECT_FALSE(QFileInfo::exists(target + "/two.txt"));
    EXPECT_FALSE(QFileInfo::exists(target + "/.skip.xml"));
    EXPECT_FALSE(QFileInfo::exists(target + "/Recycled"));
    EXPECT_EQ(ReadFile(target + "/sub/three.txt"), "three");
    EXPECT_EQ(ReadFile(target + "/sub/four.xml"), "old four");

    // Overwrite off keeps existing top-level files; recursive off leaves folders out.
    WriteFile(source + "/one.XML", "newer one");
    const QString flat = testsupport::TempPath("flat");
    ASSERT_TRUE(CopyDirectoryTree(source, flat, false, QString(), false));
    EXPECT_TRUE(QFileInfo::exists(flat + "/two.txt"));
    EXPECT_FALSE(QFileInfo::exists(flat + "/sub"));
    ASSERT_TRUE(CopyDirectoryTree(source, target, false, "xml", false));
    EXPECT_EQ(ReadFile(target + "/one.XML"), "new one");

    EXPECT_FALSE(CopyDirectoryTree(source + "/missing", target, true, QString(), true));
}

TEST(PathToolsTest, MakeTempFileNameKeepsANewFile)
{
    const QString first = MakeTempFileName();
    const QString second = MakeTempFileName();
    EXPECT_NE(first, second);
    for (const QString& name : {first, second}) {
        const QFileInfo info(name);
        EXPECT_TRUE(info.isFile()) << name.toStdString();
        EXPECT_EQ(info.size(), 0);
        EXPECT_EQ(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        // Private to the user.
        EXPECT_FALSE(info.permissions() & (QFile::ReadOther | QFile::WriteOther));
        QFile::remove(name);
    }
}

TEST(PathToolsTest, ProgramAndUserFolders)
{
    const QString exeDir = GetExeDir();
    ASSERT_TRUE(exeDir.endsWith('/'));
    EXPECT_TRUE(QFileInfo::exists(exeDir + QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    EXPECT_EQ(GetInstallRootFolder(), QDir::cleanPath(exeDir + "..") + "/");
    EXPECT_EQ(GetInstallDocumentsFolder(), GetInstallRootFolder() + "Documents/");
    EXPECT_EQ(GetMyDocumentsFolder(), testsupport::HomeDir() + "/Documents");
    EXPECT_EQ(GetAppDataFolder(), testsupport::HomeDir() + "/data");
    EXPECT_NE(GetCommonAppDataFolder(), GetAppDataFolder());
}

// Texts

TEST(TextToolsTest, SplitTrailingNumber)
{
    const struct {
        const char* name;
        const char* text;
        int number;
    } cases[] = {
        {"Table", "Table", 0},
        {"Table12", "Table", 12},
        {"Table007", "Table00", 7},
        {"Table000", "Table00", 0},
        {"12", "", 12},
        {"", "", 0},
        {"T99999999999", "T99999999999", -1},
        {"T2147483647", "T", 2147483647},
        {"T0000000000012", "T00000000000", 12},
    };
    for (const auto& c : cases) {
        const TTrailingNumber split = SplitTrailingNumber(QString::fromUtf8(c.name));
        EXPECT_EQ(split.Text, QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(split.Number, c.number) << c.name;
        if (split.Number > 0 || QString::fromUtf8(c.name).endsWith('0')) {
            EXPECT_EQ(split.Text + QString::number(split.Number), QString::fromUtf8(c.name)) << c.name;
        }
    }
}

TEST(TextToolsTest, SmallTextFunctions)
{
    EXPECT_EQ(RemoveWhitespace(" a\tb\r\nc "), "abc");
    EXPECT_TRUE(SameTextTrimmed("  abc\t", "ABC"));
    EXPECT_FALSE(SameTextTrimmed("abc", "abd"));
    // Only a to z change case in 8-bit comparisons.
    EXPECT_FALSE(SameTextTrimmed("\xE9", "\xC9"));
    EXPECT_TRUE(IsBlankA(" \t\x01 "));
    EXPECT_TRUE(IsBlankW(QString("\r\n ")));
    EXPECT_FALSE(IsBlankW(" x "));
    EXPECT_EQ(FirstLineWithEllipsis("first\r\nsecond"), "first...");
    EXPECT_EQ(FirstLineWithEllipsis("only"), "only");
    EXPECT_EQ(CountLeadingZeros("0070"), 2);
    EXPECT_TRUE(IsDigitChar(QChar('7')));
    EXPECT_FALSE(IsDigitChar(QChar(0x0663))); // an Arabic-Indic digit
    EXPECT_EQ(WidePosEx("b", "abcabc", 1), 2);
    EXPECT_EQ(WidePosEx("b", "abcabc", 3), 5);
    EXPECT_EQ(WidePosEx("x", "abc", 1), 0);
    EXPECT_EQ(WidePosEx("a", "abc", 0), 0);
    EXPECT_EQ(WidePosEx("", "abc", 1), 0);
    EXPECT_EQ(WideConcat(QString("a"), 'b', "\xE9", QByteArray("\x80"), u'\u0416', QChar('z')),
              QString::fromUtf8("ab\xC3\xA9\xE2\x82\xAC\xD0\x96z"));
    EXPECT_EQ(WideToUtf8(QString::fromUtf8("\xC3\xA9")), QByteArray("\xC3\xA9"));
    EXPECT_EQ(PWideCharOrNil(QString()), nullptr);
    EXPECT_NE(PWideCharOrNil("x"), nullptr);
}

TEST(TextToolsTest, SplitTexts)
{
    QStringList list{"old"};
    SplitTextByChar(list, ';', ";a;;b;c");
    EXPECT_EQ(list, QStringList({"a", "b", "c"}));

    QStringList pieces{"kept"};
    SplitTextBySeparator(" a , b,,c ", ",", &pieces);
    EXPECT_EQ(pieces, QStringList({"kept", "a", "b", "", "c"}));
    SplitTextBySeparator("x", "", &pieces);
    SplitTextBySeparator("x", ",", nullptr);
    EXPECT_EQ(pieces.size(), 5);
}

TEST(TextToolsTest, EnvironmentTexts)
{
    qputenv("ZMR_TOOLS_TEST", "value");
    qunsetenv("ZMR_TOOLS_UNSET");
    EXPECT_EQ(GetEnvironmentText("ZMR_TOOLS_TEST"), "value");
    EXPECT_EQ(GetEnvironmentText("ZMR_TOOLS_UNSET"), "");
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"%ZMR_TOOLS_TEST%/x", "value/x"},
        {"a%ZMR_TOOLS_UNSET%b", "a%ZMR_TOOLS_UNSET%b"},
        {"%ZMR_TOOLS_UNSET%ZMR_TOOLS_TEST%", "%ZMR_TOOLS_UNSETvalue"},
        {"100%", "100%"},
        {"50%% off", "50%% off"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandEnvironmentText(c.text), QByteArray(c.expected)) << c.text;
    qputenv("ZMR_TOOLS_TEST", QByteArray(2000, 'x'));
    EXPECT_EQ(ExpandEnvironmentText("%ZMR_TOOLS_TEST%"), QByteArray("%ZMR_TOOLS_TEST%"));
    qunsetenv("ZMR_TOOLS_TEST");
}

TEST(TextToolsTest, LoadTextFileWide)
{
    const QString folder = testsupport::TempPath("text");
    const struct {
        const char* name;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"utf8.txt", QByteArray("a\xC3\xA9\tb\r\n"), QString::fromUtf8("a\xC3\xA9\tb\r\n")},
        {"bom8.txt", QByteArray("\xEF\xBB\xBFx"), QString("x")},
        {"utf16.txt",
         QByteArray("\xFF\xFE"
                    "a\0\x16\x04",
                    6),
         QString::fromUtf16(u"a\u0416")},
        {"controls.txt",
         QByteArray("a\x01"
                    "b\0c\x1F",
                    6),
         QString("a b c ")},
        {"endnul.txt", QByteArray("<a/>\0", 5), QString("<a/>")},
        {"utf16nul.txt",
         QByteArray("\xFF\xFE"
                    "a\0\0\0",
                    6),
         QString("a")},
        {"empty.txt", QByteArray(), QString()},
    };
    for (const auto& c : cases) {
        WriteFile(folder + "/" + c.name, c.bytes);
        EXPECT_EQ(LoadTextFileWide(folder + "/" + c.name), c.expected) << c.name;
    }
    EXPECT_THROW(LoadTextFileWide(folder + "/missing.txt"), rtl::Exception);
}

TEST(TextToolsTest, ColorToDisplayName)
{
    EXPECT_EQ(ColorToString(static_cast<int>(0xFF00000F)), "clBtnFace");
    EXPECT_EQ(ColorToString(0x123456), "$00123456");
    EXPECT_EQ(ColorToDisplayName(static_cast<int>(0xFF00000F)), "Btn Face");
    EXPECT_EQ(ColorToDisplayName(0x0000FF), "Red");
    EXPECT_EQ(ColorToDisplayName(0xC0DCC0), "Money Green");
    EXPECT_EQ(ColorToDisplayName(0x123456), "Custom Color");
}

// GUIDs and numbers

TEST(GuidToolsTest, Conversions)
{
    QUuid guid;
    EXPECT_EQ(NewGUID(guid), S_OK);
    EXPECT_FALSE(IsNullGUID(guid));
    EXPECT_TRUE(IsNullGUID(QUuid()));
    EXPECT_TRUE(GUIDsEqual(guid, QUuid(guid)));
    QUuid other;
    NewGUID(other);
    EXPECT_FALSE(GUIDsEqual(guid, other));

    EXPECT_TRUE(StrToGUIDDef("").isNull());
    EXPECT_EQ(StrToGUIDDef("{DCB5CB9B-CF65-4350-86B5-285D246FC5AC}"),
              QUuid("{DCB5CB9B-CF65-4350-86B5-285D246FC5AC}"));
    for (const char* bad :
         {"DCB5CB9B-CF65-4350-86B5-285D246FC5AC", "{DCB5CB9B-CF65-4350-86B5-285D246FC5A}", "x"}) {
        EXPECT_THROW(StrToGUIDDef(bad), rtl::EConvertError) << bad;
        EXPECT_FALSE(IsValidGUIDString(bad)) << bad;
    }
    EXPECT_TRUE(IsValidGUIDString("{dcb5cb9b-cf65-4350-86b5-285d246fc5ac}"));
    EXPECT_TRUE(IsValidGUIDString(""));

    EXPECT_EQ(IntMax(3, -4), 3);
    EXPECT_EQ(IntMin(3, -4), -4);
    EXPECT_TRUE(IsStrictlyBetween(2, 1, 3));
    EXPECT_FALSE(IsStrictlyBetween(1, 1, 3));
    EXPECT_FALSE(IsStrictlyBetween(3, 1, 3));
}

// Dates

class DateToolsTest : public ::testing::Test {
protected:
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
    static TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
    {
        return QDateTimeToDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime));
    }
};

TEST_F(DateToolsTest, DayCountsFromTheEpoch)
{
    EXPECT_DOUBLE_EQ(At(1899, 12, 30), 0.0);
    EXPECT_DOUBLE_EQ(At(1900, 1, 1, 12), 2.5);
    EXPECT_DOUBLE_EQ(At(1899, 12, 29, 6), -1.25);
    EXPECT_EQ(DateTimeToQDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::LocalTime));
    EXPECT_EQ(DateTimeToQDateTime(41367.75), QDateTime(QDate(2013, 4, 3), QTime(18, 0), Qt::LocalTime));
}

TEST_F(DateToolsTest, FixedTextInEveryLocale)
{
    for (const char* locale : {"C", "en_US", "de_DE", "fr_FR", "ja_JP", "ar_EG", "fa_IR"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        EXPECT_EQ(DateTimeToFixedText(At(2013, 4, 3)), "3/4/2013") << locale;
        EXPECT_DOUBLE_EQ(FixedTextToDateTime("3/4/2013"), At(2013, 4, 3)) << locale;
        EXPECT_DOUBLE_EQ(FixedTextToDateTime("03/04/2013"), At(2013, 4, 3)) << locale;
        const TDateTime afternoon = At(2013, 4, 3, 13, 2, 3);
        const QString text = DateTimeToFixedText(afternoon);
        EXPECT_TRUE(text.startsWith("3/4/2013 ")) << locale << ": " << text.toStdString();
        EXPECT_NEAR(FixedTextToDateTime(text), afternoon, 1e-9) << locale << ": " << text.toStdString();
        // A text written under another locale's time format is still read.
        EXPECT_NEAR(FixedTextToDateTime("3/4/2013 13:02:03"), afternoon, 1e-9) << locale;
        EXPECT_NEAR(FixedTextToDateTime("3/4/2013 1:02:03 PM"), afternoon, 1e-9) << locale;
    }
    for (const char* bad : {"", "2013-04-03", "31/2/2013", "3/4/2013 noon"})
        EXPECT_THROW(FixedTextToDateTime(bad), rtl::EConvertError) << bad;
}

TEST_F(DateToolsTest, XmlText)
{
    const TDateTime value = At(2013, 4, 3, 10, 2, 3) + 45.0 / 86400000.0;
    const QString text = DateTimeToXmlText(value);
    const QDateTime local = DateTimeToQDateTime(value);
    EXPECT_TRUE(text.startsWith("2013-04-03T10:02:03.045")) << text.toStdString();
    EXPECT_NEAR(XmlTextToDateTime(text), value, 1e-9);
    if (local.offsetFromUtc() == 0) {
        EXPECT_EQ(text, "2013-04-03T10:02:03.045Z");
    }

    const QDateTime utc(QDate(2013, 4, 3), QTime(8, 0), Qt::UTC);
    EXPECT_NEAR(XmlTextToDateTime("2013-04-03T10:00:00+02:00"), QDateTimeToDateTime(utc), 1e-9);
    EXPECT_NEAR(XmlTextToDateTime("2013-04-03T08:00:00Z"), QDateTimeToDateTime(utc), 1e-9);
    for (const char* bad : {"", "   ", "yesterday", "2013-13-40T00:00:00Z"})
        EXPECT_EQ(XmlTextToDateTime(bad), 0.0) << bad;
    EXPECT_EQ(DateTimeToXmlText(std::numeric_limits<double>::quiet_NaN()), "");
    EXPECT_EQ(DateTimeToXmlText(1e300), "");
}

// Lists

TEST(IntegerListTest, Operations)
{
    TIntegerList list;
    for (int value : {5, -1, 7, 5})
        IntegerListAdd(list, value);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(IntegerListGet(list, 2), 7);
    EXPECT_EQ(IntegerListIndexOf(list, 5), 0);
    EXPECT_EQ(IntegerListIndexOf(list, 42), -1);
    EXPECT_TRUE(IntegerListContains(list, -1));
    EXPECT_FALSE(IntegerListContains(list, 42));
    IntegerListSet(list, 1, 9);
    IntegerListSet(list, 10, 9);
    EXPECT_EQ(IntegerListGet(list, 1), 9);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_THROW(IntegerListGet(list, 4), rtl::EListError);
    EXPECT_THROW(IntegerListGet(list, -1), rtl::EListError);

    IntegerListAddAll(list, list);
    EXPECT_EQ(list.Count(), 8);
    EXPECT_EQ(IntegerListGet(list, 6), 7);
    IntegerListClear(list);
    EXPECT_EQ(list.Count(), 0);
}

TEST(MultiCodeStringListTest, SavesInEachEncoding)
{
    const QString folder = testsupport::TempPath("encoded");
    QDir().mkpath(folder);
    TMultiCodeStringList lines{QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC"), "two"};
    lines.SaveToFileEncoded(folder + "/ansi.txt", 0);
    lines.SaveToFileEncoded(folder + "/utf8.txt", 1);
    lines.SaveToFileEncoded(folder + "/utf16.txt", 2);
    lines.SaveToFileEncoded(folder + "/none.txt", 3);
    EXPECT_EQ(ReadFile(folder + "/ansi.txt"), QByteArray("caf\xE9 \x80\r\ntwo\r\n"));
    EXPECT_EQ(ReadFile(folder + "/utf8.txt"), QByteArray("\xEF\xBB\xBF"
                                                         "caf\xC3\xA9 \xE2\x82\xAC\r\ntwo\r\n"));
    EXPECT_EQ(ReadFile(folder + "/utf16.txt"),
              QByteArray("\xFF\xFE"
                         "c\0a\0f\0\xE9\0 \0\xAC\x20\r\0\n\0t\0w\0o\0\r\0\n\0",
                         28));
    EXPECT_FALSE(QFileInfo::exists(folder + "/none.txt"));
    EXPECT_EQ(LoadTextFileWide(folder + "/utf16.txt"), lines.join("\r\n") + "\r\n");
}

TEST(MultiCodeStringListTest, FailedSaveKeepsTheOldFile)
{
    const QString name = testsupport::TempPath("kept/list.txt");
    WriteFile(name, "old");
    TMultiCodeStringList lines{QString(5000, 'x')};
    {
        FileSizeLimit limit(100);
        EXPECT_THROW(lines.SaveToFileUTF8(name), EQuilException);
    }
    EXPECT_EQ(ReadFile(name), "old");
    EXPECT_EQ(QDir(QFileInfo(name).absolutePath()).entryList(QDir::Files), QStringList({"list.txt"}));
}

// Processes

class RunProcessTest : public ::testing::Test {
protected:
    struct Message {
        QString text;
        int category;
        int type;
        bool dialog;
    };
    void SetUp() override
    {
        SetToolsMessageReporter(
            [this](const QString& text, const QString&, int category, int type, bool dialog) {
                FMessages.push_back({text, category, type, dialog});
            });
    }
    void TearDown() override { SetToolsMessageReporter(nullptr); }
    std::vector<Message> FMessages;
};

TEST_F(RunProcessTest, PassesArgumentsWithoutAShell)
{
    const QString folder = testsupport::TempPath("run");
    QDir().mkpath(folder);
    // Text a shell would act on reaches the program as one argument.
    const QString name = folder + "/a b; touch injected $(id) `id` > out";
    ASSERT_TRUE(RunProcess("/usr/bin/touch", {name}, "Can't run: %s"));
    for (int i = 0; i < 200 && !QFileInfo::exists(name); ++i)
        QThread::msleep(25);
    EXPECT_TRUE(QFileInfo::exists(name));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({QFileInfo(name).fileName()}));
    EXPECT_TRUE(FMessages.empty());
}

TEST_F(RunProcessTest, ReportsAProgramThatCannotStart)
{
    EXPECT_FALSE(RunProcess("/nonexistent/program", {"x"}, "Can't run 100%%: %s"));
    ASSERT_EQ(FMessages.size(), 1u);
    EXPECT_TRUE(FMessages[0].text.startsWith("Can't run 100%: ")) << FMessages[0].text.toStdString();
    EXPECT_GT(FMessages[0].text.size(), QString("Can't run 100%: ").size());
    EXPECT_EQ(FMessages[0].category, 1045);
    EXPECT_EQ(FMessages[0].type, 4);
    EXPECT_TRUE(FMessages[0].dialog);
}

TEST(SystemToolsTest, CorporateDomainComesFromSettings)
{
    const TCorporateDomainSettings empty;
    const TCorporateDomainSettings set{"corp.example", "CORP", "CORPHOST"};
    const struct {
        const char* dns;
        const char* sam;
        const TCorporateDomainSettings& settings;
        bool expected;
    } cases[] = {
        {"Unknown", "Unknown", empty, false},
        {"", "", empty, false},
        {"corp.example", "Unknown", empty, false},
        {"CORP.example", "Unknown", set, true},
        {"other.example", "CORP", set, false},
        {"Unknown", "CORP", set, true},
        {"Unknown", "CORPHOST", set, true},
        {"Unknown", "OTHER", set, false},
        {"Unknown", "Unknown", TCorporateDomainSettings{"Unknown", "Unknown", ""}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCorporateDomain(c.dns, c.sam, c.settings), c.expected) << c.dns << " " << c.sam;

    // Nothing is built in: by default no user is a corporate one.
    EXPECT_FALSE(IsCorporateDomainUser());
    EXPECT_FALSE(IsWindowsVista());
}

} // namespace
