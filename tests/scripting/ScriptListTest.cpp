// The script-visible value lists: integer and set lists, their texts and their script proxies.

#include "QuilAOTestClasses.h"
#include "ScriptCall.h"

#include "core/QuilException.h"
#include "platform/rtl/Exception.h"
#include "scripting/InterfacedIntegerList.h"
#include "scripting/InterfacedSetList.h"
#include "scripting/InvalidCast.h"
#include "scripting/QuilDispInterfacedListProxy.h"
#include "scripting/TextConversion.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <string>

using namespace scriptcall;

namespace {

QStringList TextsOf(IQuilSerializableList* list)
{
    QStringList texts;
    for (int i = 0; i < list->GetCount(); ++i)
        texts << list->GetItemText(i);
    return texts;
}

com::Ptr<IDispatch> DispatchOfList(IUnknown* list)
{
    com::Ptr<IDispatch> dispatch = com::Query<IDispatch>(list);
    EXPECT_TRUE(dispatch);
    return dispatch;
}

class ScriptListTest : public quilaotest::QuilAOTest {};

} // namespace

// --- texts ---

TEST(TextConversion, IntegersAndBooleansReadAsTheRuntimeReadsThem)
{
    struct IntCase {
        const char* text;
        std::int32_t value;
    };
    for (const IntCase& c :
         {IntCase{"12", 12}, IntCase{"-5", -5}, IntCase{"+7", 7}, IntCase{"  3", 3}, IntCase{"$1F", 31},
          IntCase{"0x10", 16}, IntCase{"$FFFFFFFF", -1}, IntCase{"-2147483648", INT32_MIN}})
        EXPECT_EQ(TextToInt(QString::fromLatin1(c.text)), c.value) << c.text;
    for (const char* bad : {"", "abc", "12a", "3 ", "2147483648", "-", "1.5"})
        EXPECT_EQ(MessageOf<rtl::EConvertError>([&] { TextToInt(QString::fromLatin1(bad)); }),
                  std::string("'") + bad + "' is not a valid integer value");

    struct BoolCase {
        const char* text;
        bool value;
    };
    for (const BoolCase& c : {BoolCase{"-1", true}, BoolCase{"0", false}, BoolCase{"1", true},
                              BoolCase{"2.5", true}, BoolCase{"true", true}, BoolCase{"FALSE", false}})
        EXPECT_EQ(TextToBool(QString::fromLatin1(c.text)), c.value) << c.text;
    for (const char* bad : {"yes", "", "nan"})
        EXPECT_EQ(MessageOf<rtl::EConvertError>([&] { TextToBool(QString::fromLatin1(bad)); }),
                  std::string("'") + bad + "' is not a valid boolean value");
    EXPECT_EQ(BoolToText(true), QStringLiteral("-1"));
    EXPECT_EQ(BoolToText(false), QStringLiteral("0"));
}

// --- TInterfacedIntegerList ---

TEST(InterfacedIntegerList, KeepsIntegersAndTheirTexts)
{
    auto list = Create<TInterfacedIntegerList>();
    EXPECT_EQ(list->Add(-5), 0);
    EXPECT_EQ(list->Add(0), 1);
    EXPECT_EQ(list->AddText(QStringLiteral("12")), 2);
    EXPECT_EQ(list->Get(2), 12);
    EXPECT_EQ(list->GetItemText(0), QStringLiteral("-5"));
    EXPECT_EQ(list->IndexOf(0), 1);
    EXPECT_EQ(list->IndexOf(99), -1);
    EXPECT_EQ(TextsOf(list.get()), QStringList({"-5", "0", "12"}));

    EXPECT_EQ(MessageOf<rtl::EListError>([&] { list->Get(3); }), "List index out of bounds (3)");
    EXPECT_EQ(MessageOf<rtl::EListError>([&] { list->Get(-1); }), "List index out of bounds (-1)");
    EXPECT_EQ(MessageOf<rtl::EConvertError>([&] { list->AddText(QStringLiteral("twelve")); }),
              "'twelve' is not a valid integer value");
    EXPECT_EQ(list->GetCount(), 3);
}

// --- TInterfacedSetList ---

TEST(InterfacedSetList, KeysIgnoreTheCaseOfAToZAndOnlyTheKeyCounts)
{
    auto list = Create<TInterfacedSetList>();
    EXPECT_EQ(list->AddValue(QStringLiteral("left"), true), 0);
    EXPECT_EQ(list->GetItemText(0), QStringLiteral("left#-1"));
    EXPECT_EQ(list->AddValue(QStringLiteral("LEFT"), false), -1);
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetItemText(0), QStringLiteral("LEFT#0"));
    EXPECT_FALSE(list->GetValue(QStringLiteral("Left")));

    EXPECT_EQ(list->AddText(QStringLiteral("top#-1")), 1);
    EXPECT_TRUE(list->GetValue(QStringLiteral("TOP")));
    EXPECT_EQ(list->IndexOf(QStringLiteral("top#0")), 1);
    EXPECT_EQ(list->IndexOfKey(QStringLiteral("Top")), 1);
    EXPECT_EQ(list->GetKey(1), QStringLiteral("top"));
    EXPECT_FALSE(list->GetValue(QStringLiteral("bottom")));
    EXPECT_EQ(list->IndexOfKey(QStringLiteral("bottom")), -1);

    list->SetValue(QStringLiteral("Top"), false);
    EXPECT_EQ(list->GetItemText(1), QStringLiteral("Top#0"));
    EXPECT_EQ(MessageOf<rtl::EListError>([&] { list->SetValue(QStringLiteral("right"), true); }),
              "List index out of bounds (-1)");
    EXPECT_EQ(TextsOf(list.get()), QStringList({"LEFT#0", "Top#0"}));
}

TEST(InterfacedSetList, ReadsEveryBooleanTextAndRefusesOthers)
{
    auto list = Create<TInterfacedSetList>();
    list->AddText(QStringLiteral("a#True"));
    list->AddText(QStringLiteral("b#1"));
    list->AddText(QStringLiteral("c#yes"));
    list->AddText(QStringLiteral("no number sign"));
    EXPECT_TRUE(list->GetValue(QStringLiteral("a")));
    EXPECT_TRUE(list->GetValue(QStringLiteral("b")));
    EXPECT_EQ(MessageOf<rtl::EConvertError>([&] { list->GetValue(QStringLiteral("c")); }),
              "'yes' is not a valid boolean value");
    // A text without a number sign has the empty key.
    EXPECT_EQ(list->GetKey(3), QString());
    EXPECT_EQ(list->IndexOfKey(QString()), 3);
    // Only the first number sign separates.
    list->AddText(QStringLiteral("d#0#1"));
    EXPECT_EQ(list->GetKey(4), QStringLiteral("d"));
}

TEST(InterfacedSetList, TextsLiveInZeroFilledBuffersOf256Bytes)
{
    auto list = Create<TInterfacedSetList>();
    list->AddText(QStringLiteral("anchor#-1 with a long tail"));
    list->AddText(QStringLiteral("anchor#0"));
    // The shorter text replaced the longer one completely: nothing of the old tail is left.
    const char* buffer = static_cast<const char*>(list->TQuilInterfacedList::Get(0));
    EXPECT_STREQ(buffer, "anchor#0");
    for (int i = 8; i < TInterfacedSetList::BufferSize; ++i)
        ASSERT_EQ(buffer[i], 0) << i;

    const QString longest = QStringLiteral("k#") + QString(253, QLatin1Char('x'));
    EXPECT_EQ(list->AddText(longest), 1);
    EXPECT_EQ(list->GetItemText(1), longest);
    // One byte more would leave no room for the closing zero: refused, nothing changed.
    EXPECT_THROW(list->AddText(longest + QLatin1Char('x')), EQuilException);
    EXPECT_EQ(list->GetItemText(1), longest);
    const QString longKey(253, QLatin1Char('z'));
    EXPECT_EQ(list->AddValue(longKey, false), 2); // "zz...z#0": 255 bytes
    EXPECT_THROW(list->SetValue(longKey, true), EQuilException);
    EXPECT_EQ(list->GetItemText(2), longKey + QStringLiteral("#0"));
    EXPECT_THROW(list->AddValue(QString(255, QLatin1Char('y')), true), EQuilException);
    EXPECT_EQ(list->GetCount(), 3);

    // Deleting and clearing free the buffers (the leak checker of the sanitizer build watches).
    list->Delete(0);
    EXPECT_EQ(list->GetItemText(0), longest);
    list->Clear();
    EXPECT_EQ(list->GetCount(), 0);
    list->AddText(QStringLiteral("left#-1"));
}

TEST(InterfacedSetList, TextsTravelInTheSystemCodePage)
{
    auto list = Create<TInterfacedSetList>();
    list->AddValue(QString::fromUtf8("Größe"), true);
    EXPECT_EQ(list->GetItemText(0), QString::fromUtf8("Größe#-1"));
    EXPECT_STREQ(static_cast<const char*>(list->TQuilInterfacedList::Get(0)), "Gr\xF6\xDF"
                                                                              "e#-1");
    // Only a to z are case-folded: the key with upper-case umlauts is another key.
    EXPECT_EQ(list->IndexOfKey(QString::fromUtf8("GRÖSSE")), -1);
    EXPECT_EQ(list->IndexOfKey(QString::fromUtf8("gRöße")), 0);
}

// --- script proxies ---

TEST_F(ScriptListTest, EachQueryForIDispatchMakesANewProxyOverTheSameList)
{
    auto list = Create<TInterfacedIntegerList>();
    list->Add(7);
    com::Ptr<IDispatch> first = DispatchOfList(list.get());
    com::Ptr<IDispatch> second = DispatchOfList(list.get());
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    auto* proxy1 = dynamic_cast<TInterfacedIntegerListProxy*>(first.get());
    auto* proxy2 = dynamic_cast<TInterfacedIntegerListProxy*>(second.get());
    ASSERT_TRUE(proxy1 && proxy2);
    EXPECT_EQ(com::Identity(proxy1->GetList()), com::Identity(list.get()));
    EXPECT_EQ(com::Identity(proxy2->GetList()), com::Identity(list.get()));
    EXPECT_EQ(proxy1->GetScriptClassName(), QStringLiteral("QuilDispInterfacedListProxy"));

    // A script's change through one proxy is seen through the other.
    EXPECT_EQ(IntOf(Call(first.get(), "Add", {VARIANT::I4(9)})), 1);
    EXPECT_EQ(IntOf(Call(second.get(), "GetCount")), 2);
    EXPECT_EQ(IntOf(Call(second.get(), "IndexOf", {VARIANT::I4(9)})), 1);
    EXPECT_EQ(IntOf(Call(second.get(), "IndexOf", {VARIANT::I4(8)})), -1);
    QuilAOVariant item;
    proxy2->GetItem(1, item);
    EXPECT_EQ(item.Type, QuilAOType::Integer);
    EXPECT_EQ(item.IntValue, 9);

    // The proxy holds the list: it outlives the caller's reference.
    const int listRefs = list->RefCount();
    first = nullptr;
    EXPECT_EQ(list->RefCount(), listRefs - 1);
}

TEST_F(ScriptListTest, SetListProxyAddsByTextAndFindsNothing)
{
    auto list = Create<TInterfacedSetList>();
    list->AddValue(QStringLiteral("top"), true);
    com::Ptr<IDispatch> dispatch = DispatchOfList(list.get());
    auto* proxy = dynamic_cast<TInterfacedSetListProxy*>(dispatch.get());
    ASSERT_TRUE(proxy);

    EXPECT_EQ(IntOf(Call(dispatch.get(), "IndexOf", {VARIANT::I4(0)})), -1);
    EXPECT_EQ(IntOf(Call(dispatch.get(), "GetCount")), 1);

    QuilAOVariant item;
    item.Type = QuilAOType::WideString;
    proxy->GetItem(0, item);
    EXPECT_EQ(item.Type, QuilAOType::WideString); // the caller's type code stays
    EXPECT_EQ(item.WideValue, QStringLiteral("top#-1"));
    EXPECT_EQ(item.AnsiValue, QByteArray("top#-1"));

    EXPECT_EQ(proxy->AddItem(QuilAOStringValue(QStringLiteral("left#0"))), 1);
    EXPECT_EQ(proxy->AddItem(QuilAOWideStringValue(QStringLiteral("TOP#0"))), -1);
    EXPECT_FALSE(list->GetValue(QStringLiteral("top")));
    // "Add" hands its argument over as an integer value without text: the empty key.
    EXPECT_EQ(IntOf(Call(dispatch.get(), "Add", {VARIANT::I4(5)})), 2);
    EXPECT_EQ(list->GetItemText(2), QString());
}

TEST_F(ScriptListTest, ProxyMembersRefuseObjectsOfOtherClasses)
{
    auto list = Create<TInterfacedIntegerList>();
    com::Ptr<IDispatch> dispatch = DispatchOfList(list.get());
    auto* proxy = dynamic_cast<TQuilAO*>(dispatch.get());
    ASSERT_TRUE(proxy);
    com::Ptr<IMemberList> members = proxy->GetMemberList();
    const int id = members->IndexOfId(MemberGuid(QStringLiteral("{D9DE839F-A6D0-422D-B96B-8C909D4EB9F6}")));
    ASSERT_GE(id, 0);
    auto* getCount = dynamic_cast<TQuilAOFunction*>(members->GetMember(id).get());
    ASSERT_TRUE(getCount);
    EXPECT_EQ(getCount->GetName(), QStringLiteral("GetCount"));

    auto stranger = Create<quilaotest::TTestObject>();
    rScriptingParams call{stranger.get(), com::Ptr<IQuilAOMember>(getCount), {}};
    QuilAOVariant result;
    EXPECT_EQ(
        MessageOf<EInvalidCast>([&] { getCount->GetHandler()(getCount->GetHandlerData(), call, result); }),
        "Invalid class typecast");
}

TEST_F(ScriptListTest, ProxyMembersFollowTheirRegistration)
{
    auto list = Create<TInterfacedIntegerList>();
    com::Ptr<IDispatch> dispatch = DispatchOfList(list.get());
    auto* proxy = dynamic_cast<TQuilAO*>(dispatch.get());
    ASSERT_TRUE(proxy);
    com::Ptr<IMemberList> members = proxy->GetMemberList();
    struct Case {
        const char* name;
        const char* guid;
        int params;
    };
    for (const Case& c : {Case{"GetCount", "{D9DE839F-A6D0-422D-B96B-8C909D4EB9F6}", 0},
                          Case{"Add", "{F41269C1-B20B-45B6-A898-BC7332168444}", 1},
                          Case{"IndexOf", "{9C4605C2-8CBE-4871-A5EA-5B364BB4376A}", 1}}) {
        const int id = members->IndexOfId(MemberGuid(QString::fromLatin1(c.guid)));
        ASSERT_GE(id, 0) << c.name;
        com::Ptr<IQuilAOFunction> function = com::Query<IQuilAOFunction>(members->GetMember(id));
        ASSERT_TRUE(function) << c.name;
        EXPECT_EQ(function->GetName(), QString::fromLatin1(c.name));
        EXPECT_FALSE(function->GetInherited()) << c.name;
        ASSERT_EQ(function->GetParams()->GetCount(), c.params) << c.name;
        if (c.params) {
            EXPECT_EQ(function->GetParams()->Get(0)->GetName(), QStringLiteral("Value"));
            EXPECT_EQ(com::Query<IQuilAOParamDef>(function->GetParams()->Get(0))->GetDataType(),
                      QuilAOType::Integer);
        }
    }
    // A text is refused where the integer parameter is declared.
    const Outcome refused = Call(dispatch.get(), "Add", {VARIANT::Bstr(QStringLiteral("left#-1"))});
    EXPECT_NE(refused.Code, S_OK);
    EXPECT_EQ(list->GetCount(), 0);
}
