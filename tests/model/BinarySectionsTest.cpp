// Special sections of binary model files: what the writer puts into the stream, and how an object
// moves through its sections and reads their entries.

#include "model/persistence/BinarySections.h"
#include "model/persistence/FormatterBinary.h"

#include "core/QuilException.h"

#include <gtest/gtest.h>

namespace {

QByteArray Int32(std::int32_t value)
{
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes.append(static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF));
    return bytes;
}

QByteArray Str(const QByteArray& text)
{
    return Int32(static_cast<std::int32_t>(text.size())) + text;
}

TEST(BinarySerializerTest, WritesSectionsAndEntriesInTheStreamLayout)
{
    const auto formatter = Create<TFormatterBinary>();
    const auto serializer = formatter->GetSerializer();
    serializer->BeginElement(QStringLiteral("Points"));
    serializer->WriteInteger(QStringLiteral("x"), -2);
    serializer->WriteBoolean(QStringLiteral("b"), true);
    serializer->WriteString(QStringLiteral("s"), QByteArray("t\xE9"));
    serializer->WriteWideString(QStringLiteral("w"), QStringLiteral("\u20AC"));
    serializer->BeginElement(QStringLiteral("Point"));
    serializer->EndElement();
    serializer->EndElement();

    const QByteArray expected = QByteArray(1, 20) + Str("Points") +                            //
                                QByteArray(1, 25) + Str("x") + QByteArray(1, 22) + Int32(-2) + //
                                QByteArray(1, 25) + Str("b") + QByteArray(1, 23) + QByteArray(1, 1) +
                                QByteArray(1, 25) + Str("s") + QByteArray(1, 24) + Str("t\xE9") + //
                                QByteArray(1, 25) + Str("w") + QByteArray(1, 26) + Int32(1) +
                                QByteArray("\xAC\x20", 2) + QByteArray(1, 20) + Str("Point") +
                                QByteArray(1, 21) + QByteArray(1, 21);
    EXPECT_EQ(formatter->GetBuffer().toHex(' ').toStdString(), expected.toHex(' ').toStdString());

    // An end without a begin would close the object's record: refused.
    EXPECT_THROW(serializer->EndElement(), EQuilException);
}

TEST(BinarySerializerTest, AWriterKeptBeyondItsFormatterRefusesToWrite)
{
    com::Ptr<IQuilSerializer> serializer;
    {
        const auto formatter = Create<TFormatterBinary>();
        serializer = formatter->GetSerializer();
    }
    EXPECT_THROW(serializer->WriteInteger(QStringLiteral("x"), 1), EQuilException);
}

class BinaryDeserializerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A { x: 1, x: "s", b: true, C { y: 2 }, C { y: 3 } }, B { }, A { x: 99 }
        auto* a = new TSpecialSection("A");
        a->AddValue(std::make_unique<TSSValueInt>("x", 1));
        a->AddValue(std::make_unique<TSSValueString>("x", "s"));
        a->AddValue(std::make_unique<TSSValueBool>("b", true));
        a->AddValue(std::make_unique<TSSValueWString>("w", QStringLiteral("wide")));
        a->AddChild("C")->AddValue(std::make_unique<TSSValueInt>("y", 2));
        a->AddChild("C")->AddValue(std::make_unique<TSSValueInt>("y", 3));
        auto* second = new TSpecialSection("A");
        second->AddValue(std::make_unique<TSSValueInt>("x", 99));
        Reader->AddSection(a);
        Reader->AddSection(new TSpecialSection("B"));
        Reader->AddSection(second);
    }

    QByteArray Current() const
    {
        return Reader->CurrentSection() ? Reader->CurrentSection()->FName : QByteArray("<top>");
    }

    com::Ptr<TBinaryDeserializer> Reader = Create<TBinaryDeserializer>(nullptr);
};

TEST_F(BinaryDeserializerTest, MovesThroughSectionsByNameAndIndex)
{
    const struct {
        const char* step;
        std::function<void(TBinaryDeserializer&)> act;
        const char* current;
        int count;
    } steps[] = {
        {"unknown top-level name stays at the top", [](auto& r) { r.OpenSection("Z"); }, "<top>", 3},
        {"first of two top-level sections", [](auto& r) { r.OpenSection("A"); }, "A", 2},
        {"child by name", [](auto& r) { r.MoveToChild("C"); }, "C", 0},
        {"close goes to the parent", [](auto& r) { r.LeaveChild(); }, "A", 2},
        {"child by index", [](auto& r) { r.MoveToChildIndex(1); }, "C", 0},
        {"the other close", [](auto& r) { r.MoveToParent(); }, "A", 2},
        {"unknown child name leaves no section", [](auto& r) { r.OpenSection("Z"); }, "<top>", 3},
        {"index beyond the count", [](auto& r) { r.OpenSectionByIndex(3); }, "<top>", 3},
        {"top-level by index", [](auto& r) { r.OpenSectionByIndex(1); }, "B", 0},
        {"index -1", [](auto& r) { r.OpenSectionByIndex(-1); }, "<top>", 3},
        {"close at the top stays", [](auto& r) { r.CloseSection(); }, "<top>", 3},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act(*Reader);
        EXPECT_EQ(Current(), QByteArray(s.current));
        EXPECT_EQ(Reader->GetChildCount(), s.count);
    }
}

TEST_F(BinaryDeserializerTest, ReadsTheFirstEntryOfTheAskedKind)
{
    // Nothing is read while no section is current.
    EXPECT_EQ(Reader->ReadInteger("x"), 0);
    EXPECT_EQ(Reader->ReadString("x"), QByteArray());

    Reader->OpenSection("A");
    EXPECT_EQ(Reader->ReadInteger("x"), 1);
    EXPECT_EQ(Reader->ReadString("x"), QByteArray("s"));
    EXPECT_EQ(Reader->ReadWideString("x"), QString());
    EXPECT_EQ(Reader->ReadWideString("w"), QStringLiteral("wide"));
    EXPECT_EQ(Reader->ReadString("w"), QByteArray());
    // Boolean entries have no reader.
    EXPECT_EQ(Reader->ReadInteger("b"), 0);
    EXPECT_EQ(Reader->ReadString("b"), QByteArray());
    // Names are compared exactly.
    EXPECT_EQ(Reader->ReadInteger("X"), 0);
    Reader->OpenSectionByIndex(0);
    EXPECT_EQ(Reader->ReadInteger("y"), 2);
    Reader->CloseSection();
    Reader->OpenSectionByIndex(1);
    EXPECT_EQ(Reader->ReadInteger("y"), 3);
}

} // namespace
