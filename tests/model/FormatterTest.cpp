#include "model/Formatter.h"

#include "model/Base.h"

#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

namespace {

// The version handling is the base's own; the formats are not needed for it.
class TVersionOnlyFormatter : public TFormatter {
public:
    void Serialize(IQuilBaseSerializable*) override {}
    com::Ptr<IQuilBaseSerializable> Deserialize(IQuilBaseSerializable*) override { return nullptr; }
    com::Ptr<IQuilBaseSerializable> DeserializeInto(IQuilBaseSerializable*) override { return nullptr; }
    void WriteBoolean(const QString&, bool) override {}
    void WriteInteger(const QString&, std::int32_t) override {}
    void WriteString(const QString&, const QByteArray&) override {}
    void WriteWideString(const QString&, const QString&) override {}
    void WriteGUID(const QString&, const GUID&) override {}
    void BeginElement(const QString&) override {}
    void EndElement() override {}
    void Reset() override {}
};

TEST(Formatter, StartsWithoutAVersion)
{
    const auto formatter = Create<TVersionOnlyFormatter>();
    EXPECT_EQ(formatter->GetVersionNumber(), 0);
    EXPECT_FALSE(formatter->GetIsCurrentVersion());
    EXPECT_EQ(formatter->GetVersion(), QByteArray("0.0"));
}

TEST(Formatter, VersionTextGoesThroughItsNumber)
{
    struct Case {
        const char* text;
        std::int32_t number;
        const char* back;
    } const cases[] = {{"1.20", 1020, "1.20"},
                       {"1.2", 1002, "1.2"},
                       {"1.05", 1005, "1.5"},
                       {"0.1", 1, "0.1"},
                       {"3", 3000, "3.0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto formatter = Create<TVersionOnlyFormatter>();
        com::Ptr<IFormatter> intf = com::Query<IFormatter>(static_cast<IFormatter*>(formatter.get()));
        ASSERT_TRUE(intf);
        intf->SetVersion(c.text);
        EXPECT_EQ(formatter->GetVersionNumber(), c.number);
        EXPECT_EQ(intf->GetVersion(), QByteArray(c.back));
    }
}

TEST(Formatter, VersionThatIsNoNumberRaisesAndKeepsTheOldOne)
{
    const auto formatter = Create<TVersionOnlyFormatter>();
    formatter->SetVersion("1.20");
    for (const char* text : {"x.1", "1.y", "", "1..2"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(formatter->SetVersion(text), rtl::EConvertError);
        EXPECT_EQ(formatter->GetVersionNumber(), 1020);
    }
}

} // namespace
