// The script object "TextStream" as scripts use it: lines, encodings, saves, appends and the checks
// before a save.

#include "RuntimeObjectFixture.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace enginetest;

namespace {

class TextStreamTest : public RuntimeObjectTest {
protected:
    // A script line that makes the stream s writing into the file of that name.
    QString Stream(const QString& fileName)
    {
        return QStringLiteral("var s = System.CreateObject('TextStream'); s.FileName = '%1';\n")
            .arg(Dir.filePath(fileName));
    }
    QByteArray Bytes(const QString& fileName)
    {
        QFile file(Dir.filePath(fileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    void Put(const QString& fileName, const QByteArray& bytes)
    {
        QFile file(Dir.filePath(fileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir Dir;
};

struct TextCase {
    const char* Script;
    const char* Expected;
};

TEST_F(TextStreamTest, LinesAndText)
{
    const TextCase cases[] = {
        {"s.Write('a'); s.Write('b'); s.WriteLine('c'); return s.Text;", "ab\r\nc\r\n"},
        {"s.Text = 'x\\r\\ny\\rz\\nw\\u2028v'; return s.Text;", "x\r\ny\r\nz\r\nw\r\nv\r\n"},
        {"s.Text = 'x\\r\\n\\r\\n'; return s.Text;", "x\r\n\r\n"},
        {"s.Text = 'x\\u0000y'; return s.Text;", "x\r\n"},
        {"s.WriteLine('a'); s.Clear(); return '[' + s.Text + ']';", "[]"},
        {"s.Text = 'abc'; s.ChangeTextCase(2); return s.Text;", "ABC\r\n"},
        {"s.Text = 'ÀbC'; s.ChangeTextCase(1); return s.Text;", "Àbc\r\n"},
        {"s.Text = 'àbc'; s.ChangeTextCase(2); return s.Text;", "àBC\r\n"},
        {"s.Text = 'abc'; s.ChangeTextCase(3); return s.Text;", "abc\r\n"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Run("var s = System.CreateObject('TextStream');\n" + QString::fromUtf8(c.Script)),
                  QString::fromUtf8(c.Expected))
            << c.Script;
}

TEST_F(TextStreamTest, EncodingNamesIgnoreCaseAndUnknownNamesMeanUTF8)
{
    const TextCase cases[] = {
        {"utf8 without bom", "UTF8 without BOM"},
        {"ansi", "ANSI"},
        {"UCS2LE", "UCS2LE"},
        {"ucs2be", "UCS2BE"},
        {"latin1", "UTF8"},
        {"", "UTF8"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Run(QStringLiteral(
                          "var s = System.CreateObject('TextStream'); s.Encoding = '%1'; return s.Encoding;")
                          .arg(QString::fromUtf8(c.Script))),
                  QString::fromUtf8(c.Expected))
            << c.Script;
}

struct SaveCase {
    const char* Encoding;
    const char* Text; // JScript literal
    QByteArray Bytes;
};

TEST_F(TextStreamTest, SaveWritesTheChosenEncoding)
{
    const SaveCase cases[] = {
        {"UTF8", "'é'", QByteArray("\xEF\xBB\xBF\xC3\xA9\r\n")},
        {"UTF8", "''", QByteArray("\xEF\xBB\xBF\r\n")},
        {"UTF8 without BOM", "'é'", QByteArray("\xC3\xA9\r\n")},
        {"UTF8 without BOM", "''", QByteArray()},
        {"ANSI", "'é€'", QByteArray("\xE9\x80\r\n")},
        {"ANSI", "''", QByteArray()},
        {"UCS2LE", "'a'",
         QByteArray("\xFF\xFE"
                    "a\0\r\0\n\0",
                    8)},
        {"UCS2LE", "''", QByteArray("\xFF\xFE")},
    };
    int n = 0;
    for (const SaveCase& c : cases) {
        const QString file = QStringLiteral("out%1.txt").arg(++n);
        EXPECT_EQ(Run(Stream(file) +
                      QStringLiteral("s.Encoding = '%1'; s.Text = %2; return String(s.SaveToFile());")
                          .arg(QString::fromUtf8(c.Encoding), QString::fromUtf8(c.Text))),
                  QStringLiteral("true"))
            << c.Encoding;
        EXPECT_EQ(Bytes(file), c.Bytes) << c.Encoding << " " << c.Text;
    }
    EXPECT_EQ(Run(Stream("ansi.txt") + "s.WriteLine('é'); return String(s.SaveToANSIFile());"),
              QStringLiteral("true"));
    EXPECT_EQ(Bytes("ansi.txt"), QByteArray("\xE9\r\n"));
}

TEST_F(TextStreamTest, UCS2BEWritesNothingAndAnswersWhetherTheFileExists)
{
    EXPECT_EQ(
        Run(Stream("be.txt") + "s.Encoding = 'UCS2BE'; s.WriteLine('a'); return String(s.SaveToFile());"),
        QStringLiteral("false"));
    EXPECT_FALSE(QFile::exists(Dir.filePath("be.txt")));
}

TEST_F(TextStreamTest, OverwriteWarningAsksBeforeReplacingAFile)
{
    Put("old.txt", "old");
    Port->PushAnswer(rtl::mrNo);
    EXPECT_EQ(Run(Stream("old.txt") +
                  "s.OverwriteWarning = true; s.WriteLine('new'); return String(s.SaveToFile());"),
              QStringLiteral("false"));
    EXPECT_EQ(Bytes("old.txt"), QByteArray("old"));
    ASSERT_EQ(Port->Asked().size(), 1u);
    EXPECT_EQ(Port->Asked()[0].text,
              QStringLiteral("File \"%1\" already exists. Do you want to overwrite it?")
                  .arg(Dir.filePath("old.txt")));
    EXPECT_EQ(Port->Asked()[0].buttons, rtl::mbYes | rtl::mbNo);

    Port->PushAnswer(rtl::mrYes);
    EXPECT_EQ(Run(Stream("old.txt") + "s.OverwriteWarning = true; s.Encoding = 'ANSI'; s.WriteLine('new');"
                                      "return String(s.SaveToFile());"),
              QStringLiteral("true"));
    EXPECT_EQ(Bytes("old.txt"), QByteArray("new\r\n"));

    Port->ClearAsked();
    EXPECT_EQ(
        Run(Stream("old.txt") + "s.Encoding = 'ANSI'; s.WriteLine('again'); return String(s.SaveToFile());"),
        QStringLiteral("true"));
    EXPECT_TRUE(Port->Asked().empty());
    EXPECT_EQ(Bytes("old.txt"), QByteArray("again\r\n"));
}

TEST_F(TextStreamTest, AppendToFileKeepsTheOldTextInItsOwnEncodingWithoutAsking)
{
    Put("utf16.txt", QByteArray("\xFF\xFE"
                                "x\0\r\0\n\0",
                                8));
    EXPECT_EQ(Run(Stream("utf16.txt") +
                  "s.OverwriteWarning = true; s.Encoding = 'ANSI'; s.WriteLine('y');"
                  "var r = s.AppendToFile(); return r + ',' + s.Text + s.OverwriteWarning;"),
              QStringLiteral("true,x\r\ny\r\ntrue"));
    EXPECT_EQ(Bytes("utf16.txt"), QByteArray("x\r\ny\r\n"));
    EXPECT_TRUE(Port->Asked().empty());

    EXPECT_EQ(Run(Stream("new.txt") +
                  "s.Encoding = 'ANSI'; s.WriteLine('first'); return String(s.AppendToFile());"),
              QStringLiteral("true"));
    EXPECT_EQ(Bytes("new.txt"), QByteArray("first\r\n"));
}

TEST_F(TextStreamTest, AWriteIntoAMissingFolderFailsWithoutRaising)
{
    EXPECT_EQ(Run(Stream("missing/out.txt") + "s.WriteLine('a'); return String(s.SaveToFile());"),
              QStringLiteral("false"));
}

TEST_F(TextStreamTest, CheckFileMakesTheMissingFolderOnlyWhenAsked)
{
    EXPECT_EQ(Run(Stream("made/deeper/out.txt") + "s.ForceDirectories = true; return String(s.CheckFile());"),
              QStringLiteral("true"));
    EXPECT_TRUE(QDir(Dir.filePath("made/deeper")).exists());

    // Without a dialog the choice of a file counts as cancelled.
    EXPECT_EQ(Run(Stream("other/out.txt") + "return String(s.CheckFile());"), QStringLiteral("false"));
    EXPECT_FALSE(QDir(Dir.filePath("other")).exists());
    EXPECT_EQ(Run(Stream("out.txt") + "return String(s.CheckFile());"), QStringLiteral("true"));

    EXPECT_THAT(
        Run("var s = System.CreateObject('TextStream'); s.CheckFile(); return 'checked';").toStdString(),
        ::testing::HasSubstr("error: Error on calling function TextStream.Save.\n\rFile name is empty."));
    EXPECT_THAT(
        Run("var s = System.CreateObject('TextStream'); s.FileName = 'bare.txt'; s.ForceDirectories = true;"
            "s.CheckFile(); return 'checked';")
            .toStdString(),
        ::testing::HasSubstr("error:"));
}

TEST_F(TextStreamTest, LoadFromFileReadsByByteOrderMark)
{
    Put("in.txt", "\xEF\xBB\xBF\xC3\xA9\r\nz");
    EXPECT_EQ(
        Run(QStringLiteral("var s = System.CreateObject('TextStream'); s.LoadFromFile('%1'); return s.Text;")
                .arg(Dir.filePath("in.txt"))),
        QStringLiteral("é\r\nz\r\n"));
}

} // namespace
