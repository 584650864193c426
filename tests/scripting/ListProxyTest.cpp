// The script proxy of the framework's object lists: look-ups, the "Iterate" text builder, sorting
// and moving, and the enumerator of a script's "for each".

#include "QuilAOTestClasses.h"
#include "ScriptCall.h"

#include "core/FormattedName.h"
#include "core/QuilList.h"
#include "platform/com/EnumVariant.h"
#include "platform/com/Guid.h"
#include "scripting/QuilAOListProxy.h"
#include "scripting/QuilAOScripting.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

using namespace scriptcall;

namespace {

// A list item that scripts can hold.
class TItem : public TQuilInterfacedObject, public IQuilBaseCore, public IFormattedName, public IDispatch {
public:
    explicit TItem(const QString& name, std::int32_t ordinal = 0) : FName(name), FOrdinal(ordinal)
    {
        FId = com::CreateGuid();
    }

    GUID GetId() override { return FId; }
    void SetId(const GUID& id) override { FId = id; }
    std::int32_t GetOrdinal() override { return FOrdinal; }
    void SetOrdinal(std::int32_t ordinal) override { FOrdinal = ordinal; }
    QString GetName() override { return FName; }
    void SetName(const QString& name) override { FName = name; }
    QString GetFormattedName() override { return QStringLiteral("[%1]").arg(FName); }

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IQuilBaseCore, IFormattedName, IDispatch>(this, iid)) return p;
        return TQuilInterfacedObject::GetInterface(iid);
    }

private:
    QString FName;
    std::int32_t FOrdinal;
};

// A scripting object in a list, with the script property "FullNameRE".
class TFullNameItem : public TQuilAOScripting, public IQuilBaseCore {
public:
    explicit TFullNameItem(const QString& fullName) : FullName(fullName) {}
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;

    GUID GetId() override { return FId; }
    void SetId(const GUID& id) override { FId = id; }
    std::int32_t GetOrdinal() override { return 0; }
    void SetOrdinal(std::int32_t) override {}
    QString GetName() override { return QString(); }
    void SetName(const QString&) override {}

    QString FullName;
    GUID FId;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IQuilBaseCore>(this, iid)) return p;
        return TQuilAOScripting::GetInterface(iid);
    }
};

void FullNameGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOWideStringValue(dynamic_cast<TFullNameItem&>(*object).FullName);
}

class TFullNameItemFactory : public TQuilAOScriptingFactory {
    ZMR_QUILAO_FACTORY(TFullNameItemFactory, TQuilAOScriptingFactory, "ListProxyTestItem")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override
    {
        Inherited::RegisterMembers(target, true);
        TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
        r.Property("FullNameRE", "ListProxyTest.FullNameRE", QuilAOType::WideString, &FullNameGetter)
            .ReadOnly();
    }
};

const TQuilAOFactoryClass* TFullNameItem::GetQuilAOFactoryClass() const
{
    return &TFullNameItemFactory::StaticClass();
}

class ListProxyTest : public quilaotest::QuilAOTest {
protected:
    void SetUp() override
    {
        QuilAOTest::SetUp();
        RegisterQuilAOListProxy();
        list = Create<TQuilList>();
    }

    void Fill(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            items.push_back(Create<TItem>(QString::fromLatin1(name), static_cast<int>(items.size()) + 1));
            list->Add(static_cast<IQuilBaseCore*>(items.back().get()));
        }
    }

    com::Ptr<IDispatch> Proxy()
    {
        com::Ptr<IDispatch> proxy = com::Query<IDispatch>(static_cast<IQuilList*>(list.get()));
        EXPECT_TRUE(proxy);
        return proxy;
    }

    IDispatch* ItemDispatch(int i) { return static_cast<IDispatch*>(items[i].get()); }

    QStringList Names()
    {
        QStringList names;
        for (int i = 0; i < list->GetCount(); ++i)
            names << list->Get(i)->GetName();
        return names;
    }

    com::Ptr<TQuilList> list;
    std::vector<com::Ptr<TItem>> items;
};

Outcome Iterate(IDispatch* proxy)
{
    return Call(proxy, "Iterate",
                {VARIANT::Bstr("First"), VARIANT::Bstr("NoFirst"), VARIANT::Bstr("All"),
                 VARIANT::Bstr("NoLast"), VARIANT::Bstr("Last")});
}

QString IterateText(IDispatch* proxy)
{
    return TextOf(Get(proxy, "IterateText"));
}

} // namespace

TEST_F(ListProxyTest, EachQueryMakesANewProxyThatHoldsTheList)
{
    Fill({"a"});
    com::Ptr<IDispatch> first = Proxy();
    com::Ptr<IDispatch> second = Proxy();
    EXPECT_NE(first.get(), second.get());
    auto* proxy = dynamic_cast<TQuilAOListProxy*>(first.get());
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->GetScriptClassName(), QStringLiteral("List"));
    // Asked for IQuilList, the proxy answers the list itself.
    EXPECT_EQ(com::Identity(com::Query<IQuilList>(first).get()),
              com::Identity(static_cast<IQuilList*>(list.get())));
    EXPECT_EQ(com::Identity(proxy->GetList().get()), com::Identity(static_cast<IQuilList*>(list.get())));

    com::Ptr<IQuilListProxy> face = com::Query<IQuilListProxy>(first);
    ASSERT_TRUE(face);
    list = nullptr;
    second = nullptr;
    ASSERT_EQ(face->GetCount(), 1);
    EXPECT_EQ(face->Get(0)->GetName(), QStringLiteral("a"));
    EXPECT_EQ(face->FindByName("a")->GetName(), QStringLiteral("a"));
}

TEST_F(ListProxyTest, ScriptsCountIndexAndFind)
{
    Fill({"alpha", "beta", "gamma"});
    com::Ptr<IDispatch> proxy = Proxy();

    EXPECT_EQ(IntOf(Get(proxy.get(), "Count")), 3);
    EXPECT_EQ(DispatchOf(Call(proxy.get(), "GetObject", {VARIANT::I4(1)})), ItemDispatch(1));
    EXPECT_EQ(DispatchOf(Call(proxy.get(), "GetObjectByName", {VARIANT::Bstr("gamma")})), ItemDispatch(2));
    EXPECT_EQ(DispatchOf(Call(proxy.get(), "GetObjectByFullName", {VARIANT::Bstr("[beta]")})),
              ItemDispatch(1));
    const QString id = com::GuidToString(items[2]->GetId());
    EXPECT_EQ(DispatchOf(Call(proxy.get(), "GetObjectById", {VARIANT::Bstr(id)})), ItemDispatch(2));

    // Look-ups that find nothing answer nothing; names compare exactly.
    EXPECT_EQ(DispatchOf(Call(proxy.get(), "GetObjectByName", {VARIANT::Bstr("GAMMA")})), nullptr);
    EXPECT_EQ(DispatchOf(Call(proxy.get(), "GetObjectByFullName", {VARIANT::Bstr("beta")})), nullptr);
    EXPECT_EQ(
        DispatchOf(Call(proxy.get(), "GetObjectById", {VARIANT::Bstr(com::GuidToString(com::CreateGuid()))})),
        nullptr);

    const Outcome outside = Call(proxy.get(), "GetObject", {VARIANT::I4(3)});
    EXPECT_EQ(outside.Code, DISP_E_EXCEPTION);
    EXPECT_EQ(outside.Info.bstrDescription, QStringLiteral("List index out of bounds (3)"));
    const Outcome badId = Call(proxy.get(), "GetObjectById", {VARIANT::Bstr("beta")});
    EXPECT_EQ(badId.Code, DISP_E_EXCEPTION);
    EXPECT_EQ(badId.Info.bstrDescription, QStringLiteral("'beta' is not a valid GUID value"));
}

TEST_F(ListProxyTest, IterateJoinsTheItemsWithTheirSeparators)
{
    struct Case {
        std::initializer_list<const char*> items;
        std::vector<bool> answers;
        const char* text;
    };
    const Case cases[] = {
        {{"a", "b", "c"}, {true, true, false}, "FirstAllNoLastNoFirstAllNoLastNoFirstAllLast"},
        {{"a"}, {false}, "FirstAllLast"},
        {{"a", "b"}, {true, false}, "FirstAllNoLastNoFirstAllLast"},
        // An empty list ends at once and appends nothing.
        {{}, {false}, ""},
    };
    for (const Case& c : cases) {
        list->Clear();
        items.clear();
        Fill(c.items);
        com::Ptr<IDispatch> proxy = Proxy();
        std::vector<bool> answers;
        for (std::size_t i = 0; i < c.answers.size(); ++i)
            answers.push_back(BoolOf(Iterate(proxy.get())));
        EXPECT_EQ(answers, c.answers) << c.text;
        EXPECT_EQ(IterateText(proxy.get()), QString::fromLatin1(c.text));
        // The position is at the start again: the next round appends to the text.
        if (!items.empty()) {
            EXPECT_EQ(DispatchOf(Get(proxy.get(), "IterateItem")), ItemDispatch(0)) << c.text;
            Call(proxy.get(), "ResetIterator");
            EXPECT_EQ(IterateText(proxy.get()), QString());
        } else {
            EXPECT_EQ(DispatchOf(Get(proxy.get(), "IterateItem")), nullptr);
        }
    }
}

TEST_F(ListProxyTest, IterateItemIsTheItemTheNextIterateHandles)
{
    Fill({"a", "b", "c"});
    com::Ptr<IDispatch> proxy = Proxy();
    // The loop of a script: read the item, then ask whether there is another.
    std::vector<IDispatch*> seen;
    do {
        seen.push_back(DispatchOf(Get(proxy.get(), "IterateItem")));
    } while (BoolOf(Iterate(proxy.get())));
    EXPECT_EQ(seen, (std::vector<IDispatch*>{ItemDispatch(0), ItemDispatch(1), ItemDispatch(2)}));
}

TEST_F(ListProxyTest, ProxiesOfOneListContinueOneIteration)
{
    // A script that reads the list property anew on every step gets a new proxy each time; the
    // loop must still advance and end.
    Fill({"a", "b", "c"});
    int steps = 0;
    while (BoolOf(Iterate(Proxy().get()))) ASSERT_LT(++steps, 10);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(IterateText(Proxy().get()), QStringLiteral("FirstAllNoLastNoFirstAllNoLastNoFirstAllLast"));
    EXPECT_EQ(list->GetIterateIndex(), 0);
    Call(Proxy().get(), "ResetIterator");
    EXPECT_EQ(list->GetIterateText(), QString());
}

TEST_F(ListProxyTest, IterateEndsWhenTheListShrinksUnderIt)
{
    Fill({"a", "b", "c", "d"});
    com::Ptr<IDispatch> proxy = Proxy();
    EXPECT_TRUE(BoolOf(Iterate(proxy.get())));
    EXPECT_TRUE(BoolOf(Iterate(proxy.get())));
    EXPECT_TRUE(BoolOf(Iterate(proxy.get()))); // the position is now 3
    list->Delete(3);
    list->Delete(2);
    EXPECT_EQ(DispatchOf(Get(proxy.get(), "IterateItem")), nullptr);
    EXPECT_FALSE(BoolOf(Iterate(proxy.get())));
    EXPECT_TRUE(BoolOf(Iterate(proxy.get()))); // a new round from the start
    list->Clear();
    EXPECT_FALSE(BoolOf(Iterate(proxy.get())));
    EXPECT_EQ(IterateText(proxy.get()),
              QStringLiteral("FirstAllNoLastNoFirstAllNoLastNoFirstAllNoLastNoFirstAllLastFirstAllNoLast"));
}

TEST_F(ListProxyTest, MoveSortAndInitSort)
{
    Fill({"a", "b", "c"});
    com::Ptr<IDispatch> proxy = Proxy();
    for (auto [from, to] : {std::pair{3, 0}, std::pair{0, 3}, std::pair{-1, 1}}) {
        EXPECT_FALSE(BoolOf(Call(proxy.get(), "Move", {VARIANT::I4(from), VARIANT::I4(to)})));
        EXPECT_EQ(Names(), QStringList({"a", "b", "c"}));
    }
    EXPECT_TRUE(BoolOf(Call(proxy.get(), "Move", {VARIANT::I4(0), VARIANT::I4(2)})));
    EXPECT_EQ(Names(), QStringList({"b", "c", "a"}));

    items[0]->SetOrdinal(30); // a
    items[1]->SetOrdinal(10); // b
    items[2]->SetOrdinal(20); // c
    EXPECT_EQ(Call(proxy.get(), "Sort").Code, S_OK);
    EXPECT_EQ(Names(), QStringList({"b", "c", "a"}));
    EXPECT_EQ(items[0]->GetOrdinal(), 30); // sorting leaves the ordinals
    EXPECT_EQ(Call(proxy.get(), "InitSort").Code, S_OK);
    EXPECT_EQ(items[1]->GetOrdinal(), 1);
    EXPECT_EQ(items[2]->GetOrdinal(), 2);
    EXPECT_EQ(items[0]->GetOrdinal(), 3);
}

TEST_F(ListProxyTest, ForEachWalksTheListThroughTheEnumerator)
{
    Fill({"a", "b"});
    com::Ptr<IDispatch> proxy = Proxy();
    DISPPARAMS none;
    VARIANT result;
    EXCEPINFO info;
    ASSERT_EQ(proxy->Invoke(DISPID_NEWENUM, IID(), 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &none, &result,
                            &info, nullptr),
              S_OK);
    ASSERT_EQ(result.vt, VT_UNKNOWN);
    com::Ptr<IEnumVARIANT> enumerator = com::Query<IEnumVARIANT>(result.punkVal);
    ASSERT_TRUE(enumerator);

    std::vector<IDispatch*> seen;
    VARIANT value;
    while (enumerator->Next(1, &value, nullptr) == S_OK) {
        ASSERT_EQ(value.vt, VT_DISPATCH);
        seen.push_back(value.pdispVal.get());
    }
    EXPECT_EQ(seen, (std::vector<IDispatch*>{ItemDispatch(0), ItemDispatch(1)}));

    // An empty list ends the loop at once.
    list->Clear();
    items.clear();
    ASSERT_EQ(proxy->Invoke(DISPID_NEWENUM, IID(), 0, DISPATCH_PROPERTYGET, &none, &result, &info, nullptr),
              S_OK);
    enumerator = com::Query<IEnumVARIANT>(result.punkVal);
    EXPECT_EQ(enumerator->Next(1, &value, nullptr), S_FALSE);
}

TEST_F(ListProxyTest, ListsFindItemsByTheirScriptPropertyFullNameRE)
{
    auto named = Create<TFullNameItem>(QStringLiteral("Model.Entity"));
    auto other = Create<TFullNameItem>(QStringLiteral("Model.Other"));
    Fill({"plain"}); // no scripting object: passed over
    list->Add(static_cast<IQuilBaseCore*>(named.get()));
    list->Add(static_cast<IQuilBaseCore*>(other.get()));

    com::Ptr<IQuilBaseCore> found = list->FindByFullNameRE(QStringLiteral("Model.Other"));
    EXPECT_EQ(com::Identity(found.get()), com::Identity(static_cast<IQuilBaseCore*>(other.get())));
    EXPECT_FALSE(list->FindByFullNameRE(QStringLiteral("model.other")));
    EXPECT_FALSE(list->FindByFullNameRE(QStringLiteral("plain")));
}
