// File paths: arithmetic on both separators, file operations in a temporary folder, and directory
// listings with patterns, filters and link loops.

#include "sqlparser/Dovekbase/FilePath.h"
#include "sqlparser/Dovekbase/DirList.h"
#include "tests/sqlparser/SqlParserTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace dovek5;
using sqlparsertest::TempPath;

namespace {

// Makes a file with the given content.
void Make(const std::string& path, const std::string& content = "x")
{
    sqlparsertest::WriteFile(path, content);
}

std::set<std::string> Names(DirList& list)
{
    std::set<std::string> names;
    for (FilePath* p = list.First(); p; p = list.Next())
        names.insert(p->FileName().Text());
    return names;
}

// Runs a test in a folder of its own and goes back afterwards.
class InFolder {
public:
    explicit InFolder(const std::string& folder)
    {
        FOld.SetToCurrentDirectory();
        mkdir(folder.c_str(), 0700);
        EXPECT_EQ(chdir(folder.c_str()), 0);
    }
    ~InFolder() { FOld.MakeCurrent(); }

private:
    FilePath FOld;
};

} // namespace

TEST(FilePath, Arithmetic)
{
    for (const char* root : {"/", "\\", "C:", "C:/", "C:\\", "\\\\server", "\\\\server\\"})
        EXPECT_TRUE(FilePath(root).IsRoot()) << root;
    for (const char* notRoot : {"\\\\server\\share", "\\\\srv1", "a", "C:/x"})
        EXPECT_FALSE(FilePath(notRoot).IsRoot()) << notRoot;
    EXPECT_FALSE(FilePath("\\").IsRoot(true)) << "with the escape flag a backslash is a character";
    const FilePath p("C:/dir/file.txt");
    EXPECT_EQ(p.FileName(), "file.txt");
    EXPECT_EQ(p.BaseName(), "file");
    EXPECT_EQ(p.Extension(), "txt");
    EXPECT_EQ(p.DirectoryPart(), "C:/dir/");
    EXPECT_EQ(FilePath("file").Extension(), "");
    EXPECT_EQ(FilePath("file").DirectoryPart(), "");
    EXPECT_EQ(FilePath("C:\\dir\\file.txt").DirectoryPart(), "C:\\dir\\");
    EXPECT_EQ(FilePath("C:\\dir\\file.txt").DirectoryPart(true), "");
    EXPECT_EQ(FilePath("C:\\dir").Joined(FilePath("file")), "C:\\dir/file");
    EXPECT_EQ(FilePath("C:\\dir\\").Joined(FilePath("file")), "C:\\dir\\file");
    EXPECT_EQ(FilePath("anything").Joined(FilePath("D:/x")), "D:/x");
    EXPECT_EQ(FilePath("a").Joined(FilePath("/abs")), "/abs");
    EXPECT_TRUE(FilePath("C:/X") == FilePath("c:\\x"));
    EXPECT_TRUE(FilePath("C:/X").SamePath(String("c:\\x")));
    EXPECT_EQ(FilePath("  \"/some dir/f.sql\"   "), "/some dir/f.sql");
    EXPECT_EQ(FilePath("'/q/f'"), "/q/f");
    FilePath split("/a/b/c.d.e");
    EXPECT_EQ(split.SplitExtension(), "e");
    EXPECT_EQ(split, "/a/b/c.d");
    EXPECT_EQ(split.SplitFileName(), "c.d");
    EXPECT_EQ(split, "/a/b/");
    EXPECT_TRUE(FilePath("x/*.sql").HasWildcards(false));
    EXPECT_FALSE(FilePath("x/a.sql").HasWildcards(false));
    EXPECT_TRUE(FilePath("x/a.sql").HasWildcards(true));
    EXPECT_FALSE(FilePath("x/a\\.sql").HasWildcards(true)) << "an escaped dot is no pattern";
    EXPECT_EQ(FilePath("a\\tb\\\\c\\\"").Unescaped(), "a\tb\\c\"");
    EXPECT_EQ(FilePath("C:\\w\\x").SystemPath(), "C:/w/x");
}

TEST(FilePath, FromTheSystem)
{
    FilePath module;
    ASSERT_TRUE(module.SetToModule("libc.so.6"));
    EXPECT_EQ(module.FileName(), "libc.so.6");
    ASSERT_TRUE(module.SetToModule("not_loaded.so"));
    EXPECT_EQ(module.FileName(), "test_sqlparser") << "the program itself";
    ASSERT_TRUE(module.SetToModule(reinterpret_cast<const void*>(&Make)));
    EXPECT_EQ(module.FileName(), "test_sqlparser");
    const FilePath a = FilePath::TempFile("name");
    const FilePath b = FilePath::TempFile("name");
    EXPECT_NE(a, b) << "the counter tells names of one second apart";
    EXPECT_TRUE(a.StartsWith((sqlparsertest::HomeDir() + "/name").c_str())) << a.Text();
}

TEST(FilePath, MakeAbsolute)
{
    InFolder folder(TempPath("w"));
    FilePath cwd;
    cwd.SetToCurrentDirectory();
    const std::string base = cwd.Text();
    static const struct {
        const char* path;
        std::string expected;
    } Cases[] = {
        {"a\\b\\..\\c", base + "/a/c"},    {".\\x", base + "/x"},
        {"a\\b\\..\\..\\c", base + "/c"},  {"file.txt", base + "/file.txt"},
        {"/usr/./lib/../bin", "/usr/bin"}, {"..", base.substr(0, base.rfind('/'))},
        {"C:\\a\\..\\b", "C:/b"},
    };
    for (const auto& c : Cases) {
        FilePath p(c.path);
        p.MakeAbsolute();
        EXPECT_EQ(std::string(p.Text()), c.expected) << c.path;
    }
}

TEST(FilePath, CopyKeepsModeAndTimesAndRefusesAnExistingTarget)
{
    const std::string source = TempPath("source.txt");
    Make(source, "copy me");
    ASSERT_EQ(chmod(source.c_str(), 0640), 0);
    FilePath from(source.c_str());
    ASSERT_EQ(from.SetTimes(Date::FromValue(1000000000), Date::FromValue(1200000000)), 0);
    FilePath to(TempPath("target.txt").c_str());
    ASSERT_TRUE(from.CopyTo(to));
    struct stat a, b;
    ASSERT_EQ(stat(source.c_str(), &a), 0);
    ASSERT_EQ(stat(to.Text(), &b), 0);
    EXPECT_EQ(a.st_mode, b.st_mode);
    EXPECT_EQ(a.st_mtime, b.st_mtime);
    EXPECT_EQ(b.st_mtime, 1200000000);
    EXPECT_EQ(sqlparsertest::ReadFile(to.Text()), "copy me");
    Make(to.Text(), "keep");
    errno = 0;
    EXPECT_FALSE(from.CopyTo(to));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(sqlparsertest::ReadFile(to.Text()), "keep");
    EXPECT_TRUE(from.CopyTo(from)) << "a file copied onto its own name";
    FilePath moved(TempPath("moved.txt").c_str());
    ASSERT_TRUE(FilePath(to).MoveTo(moved));
    EXPECT_FALSE(FilePath(to).Exists());
    EXPECT_EQ(moved.Size(), 4u);
    FilePath appended(TempPath("appended.txt").c_str());
    ASSERT_TRUE(from.AppendTo(appended));
    ASSERT_TRUE(from.AppendTo(appended));
    EXPECT_EQ(sqlparsertest::ReadFile(appended.Text()), "copy mecopy me");
}

TEST(FilePath, DirectoryTreesAreMadeAndRemoved)
{
    FilePath deep(TempPath("tree/a/b/c").c_str());
    ASSERT_TRUE(deep.MakeDirectoryTree());
    EXPECT_TRUE(FilePath(TempPath("tree/a/b/c").c_str()).IsDirectory());
    errno = 0;
    EXPECT_FALSE(FilePath(TempPath("tree/a/b/c").c_str()).MakeDirectoryTree());
    EXPECT_EQ(errno, EEXIST);
    Make(TempPath("tree/keep.txt"));
    // Removes c, b and a, and stops at tree, which still holds a file.
    EXPECT_TRUE(FilePath(TempPath("tree/a/b/c/").c_str()).RemoveEmptyDirectories());
    EXPECT_FALSE(FilePath(TempPath("tree/a").c_str()).Exists());
    EXPECT_TRUE(FilePath(TempPath("tree").c_str()).IsDirectory());
    FilePath dir(TempPath("dir2").c_str());
    ASSERT_TRUE(dir.MakeDirectory());
    ASSERT_TRUE(dir.MoveDirectory(FilePath(TempPath("dir3").c_str())));
    EXPECT_TRUE(FilePath(TempPath("dir3").c_str()).RemoveDirectory());
}

TEST(FilePath, TextFilesAndLinks)
{
    const std::string bom = TempPath("bom.txt");
    Make(bom, "\xEF\xBB\xBFline one\r\nline two\n");
    FilePath path(bom.c_str());
    EXPECT_EQ(path.ReadText(), "line one\nline two\n");
    StringList* lines = path.ReadLines();
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->Count(), 2u);
    EXPECT_EQ(*lines->First(), "line one");
    delete lines;
    Make(TempPath("empty.txt"), "");
    EXPECT_EQ(FilePath(TempPath("empty.txt").c_str()).ReadText(), "");
    EXPECT_EQ(FilePath(TempPath("missing.txt").c_str()).ReadLines(), nullptr);

    FilePath written(TempPath("new.txt").c_str());
    ASSERT_TRUE(written.WriteText(String("abc")));
    ASSERT_TRUE(written.AppendText(String("def")));
    EXPECT_EQ(sqlparsertest::ReadFile(written.Text()), "abcdef");
    struct stat record;
    ASSERT_EQ(stat(written.Text(), &record), 0);
    EXPECT_EQ(record.st_mode & 0777, 0600u) << "new files are private";

    // A symbolic link planted at the name is not written through.
    const std::string victim = TempPath("victim.txt");
    Make(victim, "untouched");
    const std::string planted = TempPath("planted.txt");
    ASSERT_EQ(symlink(victim.c_str(), planted.c_str()), 0);
    EXPECT_FALSE(FilePath(planted.c_str()).WriteText(String("evil")));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(sqlparsertest::ReadFile(victim), "untouched");
    EXPECT_EQ(FilePath(planted.c_str()).NextTicket(), -1);

    FilePath ticket(TempPath("ticket.txt").c_str());
    EXPECT_EQ(ticket.NextTicket(), 1);
    EXPECT_EQ(sqlparsertest::ReadFile(ticket.Text()), "2\n");
    EXPECT_EQ(ticket.NextTicket(), 2);
}

TEST(FilePath, LongPathsAndLargeFilesAreNotCut)
{
    std::string dir = TempPath("");
    while (dir.size() < 400)
        dir += std::string(60, 'd') + "/";
    FilePath tree(dir.c_str());
    ASSERT_TRUE(tree.MakeDirectoryTree());
    FilePath file((dir + "file.txt").c_str());
    ASSERT_TRUE(file.WriteText(String("deep")));
    EXPECT_EQ(file.ReadText(), "deep");
    EXPECT_GT(file.Length(), 400u);
    // Sizes beyond 4 GiB (a sparse file).
    const std::string big = TempPath("big.bin");
    const int fd = open(big.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 5LL << 30), 0);
    close(fd);
    EXPECT_EQ(FilePath(big.c_str()).Size(), 5ULL << 30);
}

TEST(DirList, PatternsAndFilters)
{
    EXPECT_EQ(DirList::PatternExpression("*.txt", false), "^.*\\.txt$");
    EXPECT_EQ(DirList::PatternExpression("a?c", false), "^a.c$");
    EXPECT_EQ(DirList::PatternExpression("*.*", false), "^.*$");
    EXPECT_EQ(DirList::PatternExpression("", false), "^.*$");
    const std::string dir = TempPath("list/");
    mkdir(dir.c_str(), 0700);
    Make(dir + "README");
    Make(dir + "a.txt", std::string(10, 'a'));
    Make(dir + "b.txt", std::string(20, 'b'));
    Make(dir + "c.txt", std::string(21, 'c'));
    Make(dir + "abc");
    mkdir((dir + "sub.txt").c_str(), 0700);

    DirList all;
    all.Read(FilePath((dir + "*.*").c_str()), false);
    EXPECT_EQ(Names(all), (std::set<std::string>{"README", "a.txt", "b.txt", "c.txt", "abc", "sub.txt"}));
    DirList empty;
    empty.Read(FilePath(dir.c_str()), false);
    EXPECT_EQ(empty.Count(), 6u) << "an empty name lists everything";

    DirList files;
    files.ExcludeDirectories();
    files.Read(FilePath((dir + "*.txt").c_str()), false);
    EXPECT_EQ(Names(files), (std::set<std::string>{"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(files.Total(), 51);
    DirList directories;
    directories.ExcludeFiles();
    directories.Read(FilePath((dir + "*.txt").c_str()), false);
    EXPECT_EQ(Names(directories), (std::set<std::string>{"sub.txt"}));

    DirList sized;
    sized.SetSizeRange(10, 20);
    sized.Read(FilePath((dir + "*.txt").c_str()), false);
    EXPECT_EQ(Names(sized), (std::set<std::string>{"a.txt", "b.txt", "sub.txt"}));
    DirList named;
    named.SetNameRange(String("a"), String("s"));
    named.Read(FilePath((dir + "*.*").c_str()), false);
    EXPECT_EQ(Names(named), (std::set<std::string>{"README"})) << "names compare with the upper-case bounds";
    DirList pattern;
    pattern.Read(FilePath((dir + "a?c").c_str()), false);
    EXPECT_EQ(Names(pattern), (std::set<std::string>{"abc"}));
    DirList regex;
    regex.Read(FilePath((dir + "^[ab]\\.txt$").c_str()), true);
    EXPECT_EQ(regex.Count(), 4u)
        << "the backslash separates: only \".txt$\" is the name; ESC stands for a backslash";
    DirList escaped;
    escaped.Read(FilePath((dir + "^[ab]\x1b.txt$").c_str()), true);
    EXPECT_EQ(Names(escaped), (std::set<std::string>{"a.txt", "b.txt"}));
    // Entries carry their information from the scan.
    DirList one;
    one.Read(FilePath((dir + "c.txt").c_str()), false);
    ASSERT_EQ(one.Count(), 1u);
    EXPECT_TRUE(one.First()->IsInfoValid());
    EXPECT_EQ(one.First()->Size(), 21u);
}

TEST(DirList, RecursionEndsOnLinkLoopsAndExpandsLists)
{
    const std::string root = TempPath("walk/");
    FilePath((root + "x/y").c_str()).MakeDirectoryTree();
    Make(root + "top.sql");
    Make(root + "x/mid.sql");
    Make(root + "x/y/deep.sql");
    Make(root + "x/y/other.txt");
    ASSERT_EQ(symlink((root + "x").c_str(), (root + "x/y/loop").c_str()), 0);
    DirList walk;
    const unsigned count = walk.ReadRecursive(FilePath((root + "*.sql").c_str()), false, false, true);
    EXPECT_EQ(count, 3u);
    std::vector<std::string> order;
    for (FilePath* p = walk.First(); p; p = walk.Next())
        order.push_back(p->FileName().Text());
    EXPECT_EQ(order, (std::vector<std::string>{"deep.sql", "mid.sql", "top.sql"})) << "deepest first";

    DLListOf<FilePath> names;
    names.Append(new FilePath((root + "top.sql").c_str()));
    names.Append(new FilePath((root + "x").c_str()));
    names.Append(new FilePath((root + "nothing.sql").c_str()));
    DirList target;
    DLListOf<FilePath> notFound;
    ExpandFileList(names, target, notFound, false, false, false, true);
    EXPECT_EQ(notFound.Count(), 1u);
    EXPECT_EQ(names.Count(), 2u) << "the directory name left the input list";
    EXPECT_EQ(Names(target), (std::set<std::string>{"top.sql", "mid.sql"}));
    EXPECT_EQ(target.Total(), 2);
}
