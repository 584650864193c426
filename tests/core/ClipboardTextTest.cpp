#include "core/ClipboardText.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The clipboard as a map of formats.
class FakeClipboard : public IClipboardPort {
public:
    std::map<QString, QByteArray> Formats;

    bool HasFormat(const QString& format) override { return Formats.count(format) != 0; }
    QByteArray GetData(const QString& format) override { return Formats[format]; }
    QString GetText() override { return QString::fromUtf8(Formats[ClipboardTextFormat()]); }
    void SetContents(const QString& format, const QByteArray& data, const QString* text) override
    {
        Formats.clear();
        Formats[format] = data;
        if (text) Formats[ClipboardTextFormat()] = text->toUtf8();
    }
    void SetText(const QString& text) override
    {
        Formats.clear();
        Formats[ClipboardTextFormat()] = text.toUtf8();
    }
};

class ClipboardTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto fake = std::make_unique<FakeClipboard>();
        clipboard = fake.get();
        oldPort = SetClipboardPort(std::move(fake));
        SetClearCopiedObjectsHook([this] { ++drops; });
    }
    void TearDown() override
    {
        SetClearCopiedObjectsHook(nullptr);
        SetClipboardPort(std::move(oldPort));
    }

    FakeClipboard* clipboard = nullptr;
    std::unique_ptr<IClipboardPort> oldPort;
    int drops = 0;
};

TEST_F(ClipboardTextTest, TextUnderANameReadsBackOnlyUnderThatName)
{
    const QString text = QStringLiteral("<objects>\u00E4\u20AC \U0001F600</objects>");
    WriteClipboardTextByFormatName(text, QStringLiteral("ZMR Diagram Objects"), false);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(ReadClipboardTextByFormatName(QStringLiteral("ZMR Diagram Objects")), text);
    EXPECT_EQ(ReadClipboardTextByFormatName(QStringLiteral("ZMR List Objects")), QString());
    EXPECT_EQ(ReadClipboardText(ClipboardTextFormat()), QString());

    WriteClipboardTextByFormatName(text, QStringLiteral("ZMR Diagram Objects"), true);
    EXPECT_EQ(ReadClipboardText(ClipboardTextFormat()), text);
}

TEST_F(ClipboardTextTest, CopyTextDropsCopiedObjectsAndReplacesTheClipboard)
{
    WriteClipboardTextByFormatName(QStringLiteral("a"), QStringLiteral("Name"), false);
    CopyTextToClipboard(QStringLiteral("Caption"));
    EXPECT_EQ(drops, 2);
    EXPECT_EQ(ReadClipboardText(ClipboardTextFormat()), QStringLiteral("Caption"));
    EXPECT_EQ(ReadClipboardTextByFormatName(QStringLiteral("Name")), QString());
}

TEST_F(ClipboardTextTest, BlockLayoutIsLengthThenLowByteFirstUnits)
{
    EXPECT_EQ(EncodeClipboardTextBlock(QStringLiteral("Ab")), QByteArray("\x04\0\0\0A\0b\0", 8));
    EXPECT_EQ(EncodeClipboardTextBlock(QString()), QByteArray("\0\0\0\0", 4));
}

TEST_F(ClipboardTextTest, ForeignBlocksCannotReadBeyondTheirSize)
{
    const QString format = RegisterClipboardFormat(QStringLiteral("Name"));
    const std::pair<QByteArray, QString> blocks[] = {
        {QByteArray(), QString()},
        {QByteArray("\x02\0", 2), QString()},
        {QByteArray("\xFF\xFF\xFF\x7F"
                    "A\0",
                    6),
         QString()},                                              // claims 2 GB
        {QByteArray("\x06\0\0\0A\0", 6), QString()},              // claims more than it holds
        {QByteArray("\x02\0\0\0A\0B\0", 8), QStringLiteral("A")}, // shorter than the block: the length wins
        {QByteArray("\x03\0\0\0A\0B\0", 8), QStringLiteral("A")}, // odd length: the half unit is dropped
    };
    for (const auto& [block, expected] : blocks) {
        clipboard->Formats = {{format, block}};
        EXPECT_EQ(ReadClipboardTextByFormatName(QStringLiteral("Name")), expected)
            << block.toHex().constData();
    }
}

TEST(ClipboardTextNoPort, EmptyWithoutAPort)
{
    auto old = SetClipboardPort(nullptr);
    CopyTextToClipboard(QStringLiteral("x"));
    EXPECT_EQ(ReadClipboardText(ClipboardTextFormat()), QString());
    SetClipboardPort(std::move(old));
}

} // namespace
