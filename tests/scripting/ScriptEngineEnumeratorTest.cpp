// JScript's `new Enumerator(list)` over the script proxy of the framework's object lists, as the
// system's scripts walk lists.

#include "tests/support/JScriptHost.h"
#include "QuilAOTestClasses.h"

#include "core/QuilBaseCore.h"
#include "core/QuilList.h"
#include "platform/com/Guid.h"
#include "scripting/QuilAOListProxy.h"

#include <gtest/gtest.h>

namespace {

// A list item whose "Name" scripts can read.
class TNamedItem : public TQuilInterfacedObject, public IQuilBaseCore, public IDispatch {
public:
    explicit TNamedItem(const QString& name) : FName(name), FId(com::CreateGuid()) {}

    GUID GetId() override { return FId; }
    void SetId(const GUID& id) override { FId = id; }
    std::int32_t GetOrdinal() override { return 0; }
    void SetOrdinal(std::int32_t) override {}
    QString GetName() override { return FName; }
    void SetName(const QString& name) override { FName = name; }

    HRESULT GetIDsOfNames(const IID&, const QString* names, std::uint32_t, LCID, DISPID* ids) override
    {
        ids[0] = names[0] == QLatin1String("Name") ? 1 : DISPID_UNKNOWN;
        return ids[0] == 1 ? S_OK : DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID id, const IID&, LCID, std::uint16_t, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                   std::uint32_t*) override
    {
        if (id != 1) return DISP_E_MEMBERNOTFOUND;
        if (result) *result = VARIANT::Bstr(FName);
        return S_OK;
    }

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IQuilBaseCore, IDispatch>(this, iid)) return p;
        return TQuilInterfacedObject::GetInterface(iid);
    }

private:
    QString FName;
    GUID FId;
};

class ScriptEngineEnumeratorTest : public quilaotest::QuilAOTest {
protected:
    void SetUp() override
    {
        QuilAOTest::SetUp();
        RegisterQuilAOListProxy();
        List = Create<TQuilList>();
    }

    void Fill(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            List->Add(static_cast<IQuilBaseCore*>(Create<TNamedItem>(QString::fromLatin1(name)).get()));
    }

    // The text of main() of the code, run with the list's script proxy as the named item "Items".
    QString Run(const QString& code)
    {
        const com::Ptr<IDispatch> proxy = com::Query<IDispatch>(static_cast<IQuilList*>(List.get()));
        EXPECT_TRUE(proxy);
        jscripthost::Engine engine({{QStringLiteral("Items"), com::Ptr<IUnknown>(proxy.get())}});
        EXPECT_EQ(engine.Parse(code), S_OK);
        return engine.CallText(QStringLiteral("main"));
    }

    com::Ptr<TQuilList> List;
};

TEST_F(ScriptEngineEnumeratorTest, WalksTheItemsOfAListInOrder)
{
    Fill({"orders", "customers", "lines"});
    EXPECT_EQ(Run(QStringLiteral("function main() {\n"
                                 "    var names = [];\n"
                                 "    for (var e = new Enumerator(Items); !e.atEnd(); e.moveNext())\n"
                                 "        names.push(e.item().Name);\n"
                                 "    e.moveFirst();\n"
                                 "    return names.join(',') + '|' + Items.Count + '|' + e.item().Name;\n"
                                 "}")),
              QStringLiteral("orders,customers,lines|3|orders"));
}

TEST_F(ScriptEngineEnumeratorTest, AnEmptyListIsAtTheEndAtOnce)
{
    EXPECT_EQ(Run(QStringLiteral("function main() { var e = new Enumerator(Items); "
                                 "return e.atEnd() + ',' + (e.item() === undefined); }")),
              QStringLiteral("true,true"));
}

} // namespace
