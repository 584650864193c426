#include "platform/activescript/ActiveScript.h"
#include "platform/activescript/OleDate.h"
#include "platform/activescript/ScriptEngineFactory.h"

#include "platform/com/Object.h"
#include "platform/com/Variant.h"
#include "tests/support/ScriptHostCalls.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <atomic>
#include <chrono>
#include <cmath>
#include <latch>
#include <map>
#include <thread>
#include <vector>

namespace {

using activescript::CreateScriptEngine;

int RefCount(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

using testsupport::VariantText;

// A scripting object as the host's objects are: properties answer property gets and puts, methods
// answer method calls, and every name is looked up again at each call.
class TestObject final : public com::Object<IDispatch> {
public:
    enum Member { Name = 1, Count, Child, Stored, Add, Concat, Fail, Store, CallStored, Started, Echo, kEnd };

    QString name = QStringLiteral("obj");
    com::Ptr<TestObject> child;
    VARIANT stored;
    std::atomic<bool> started{false};
    std::atomic<int> idLookups{0};
    std::vector<std::uint16_t> flagsSeen;

    HRESULT GetIDsOfNames(const IID&, const QString* names, std::uint32_t count, LCID, DISPID* ids) override
    {
        ++idLookups;
        static const char* const kNames[] = {"",       "Name", "Count", "Child",      "Stored",  "Add",
                                             "Concat", "Fail", "Store", "CallStored", "Started", "Echo"};
        for (int id = Name; id < kEnd; ++id) {
            if (names[0].compare(QLatin1String(kNames[id]), Qt::CaseInsensitive) != 0) continue;
            ids[0] = id;
            return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
        }
        ids[0] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }

    HRESULT Invoke(DISPID id, const IID&, LCID, std::uint16_t flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, std::uint32_t*) override
    {
        flagsSeen.push_back(flags);
        const std::uint32_t argc = params ? params->cArgs : 0;
        auto arg = [&](std::uint32_t i) -> const VARIANT& { return params->rgvarg[argc - 1 - i]; };
        VARIANT ignored;
        VARIANT& out = result ? *result : ignored;
        const bool property = id >= Name && id <= Stored;
        if (property) {
            if (flags & DISPATCH_PROPERTYPUT) {
                if (id != Name || argc != 1) return DISP_E_MEMBERNOTFOUND;
                name = VariantText(arg(0));
                return S_OK;
            }
            if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
            if (id == Name) out = VARIANT::Bstr(name);
            if (id == Count) out = VARIANT::I4(7);
            if (id == Child) out = VARIANT::Dispatch(child.get());
            if (id == Stored) out = stored;
            return S_OK;
        }
        if (!(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
        switch (id) {
        case Add:
            if (argc != 2) return DISP_E_BADPARAMCOUNT;
            out = VARIANT::R8(com::VariantToDouble(arg(0)) + com::VariantToDouble(arg(1)));
            return S_OK;
        case Concat:
            out = VARIANT::Bstr(VariantText(arg(0)) + VariantText(arg(1)));
            return S_OK;
        case Fail:
            if (excepInfo) {
                excepInfo->bstrSource = QStringLiteral("TestObject");
                excepInfo->bstrDescription = QStringLiteral("Host says no");
                excepInfo->scode = static_cast<SCODE>(0x80040201);
            }
            return DISP_E_EXCEPTION;
        case Store:
            stored = arg(0);
            return S_OK;
        case CallStored: {
            if (!stored.pdispVal) return E_FAIL;
            VARIANT argument = arg(0);
            DISPPARAMS callParams;
            callParams.rgvarg = &argument;
            callParams.cArgs = 1;
            return stored.pdispVal->Invoke(DISPID_VALUE, GUID(), 0, DISPATCH_METHOD, &callParams, result,
                                           excepInfo, nullptr);
        }
        case Started:
            started = true;
            return S_OK;
        case Echo:
            out = arg(0);
            return S_OK;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }
};

struct ReportedError {
    QString source;
    QString description;
    HRESULT scode = 0;
    std::uint32_t context = 0;
    std::uint32_t line = 0;
    std::int32_t column = -1;
    QString lineText;
    QString callStack;
};

class TestSite final
    : public com::Object<IActiveScriptSite, IActiveScriptSiteInterruptPoll, IActiveScriptSiteWindow> {
public:
    std::map<QString, com::Ptr<IUnknown>> items;
    std::vector<ReportedError> errors;
    std::vector<SCRIPTSTATE> states;
    int enters = 0;
    int leaves = 0;
    std::atomic<HRESULT> continueAnswer{S_OK};
    std::atomic<int> polls{0};
    // When set, the poll answers go on until the object says the script has started, so a
    // slow machine does not stop the script while it is still being compiled.
    TestObject* continueUntilStarted = nullptr;

    HRESULT GetLCID(LCID*) override { return S_OK; }
    HRESULT GetItemInfo(const QString& name, std::uint32_t mask, IUnknown** item,
                        ITypeInfo** typeInfo) override
    {
        return testsupport::NamedItemInfo(items, name, mask, item, typeInfo);
    }
    HRESULT GetDocVersionString(BSTR*) override { return E_NOTIMPL; }
    HRESULT OnScriptTerminate(const VARIANT*, const EXCEPINFO*) override { return S_OK; }
    HRESULT OnStateChange(SCRIPTSTATE state) override
    {
        states.push_back(state);
        return S_OK;
    }
    HRESULT OnScriptError(IActiveScriptError* error) override
    {
        ReportedError reported;
        EXCEPINFO info;
        EXPECT_EQ(error->GetExceptionInfo(&info), S_OK);
        reported.source = info.bstrSource;
        reported.description = info.bstrDescription;
        reported.scode = info.scode;
        error->GetSourcePosition(&reported.context, &reported.line, &reported.column);
        error->GetSourceLineText(&reported.lineText);
        if (const auto stack = com::Query<IActiveScriptErrorCallStack>(error))
            stack->GetCallStack(&reported.callStack);
        errors.push_back(reported);
        return S_OK;
    }
    HRESULT OnEnterScript() override
    {
        ++enters;
        return S_OK;
    }
    HRESULT OnLeaveScript() override
    {
        ++leaves;
        return S_OK;
    }
    HRESULT QueryContinue() override
    {
        ++polls;
        if (continueUntilStarted && !continueUntilStarted->started) return S_OK;
        return continueAnswer;
    }
    HRESULT GetWindow(HWND* window) override
    {
        *window = nullptr;
        return S_OK;
    }
    HRESULT EnableModeless(bool) override { return S_OK; }
};

// Calls a global function of the script by name, as the host does.
HRESULT CallFunction(IActiveScript* script, const QString& function, std::vector<VARIANT> args,
                     VARIANT* result)
{
    com::Ptr<IDispatch> dispatch;
    if (const HRESULT hr = script->GetScriptDispatch(QString(), dispatch.put()); Failed(hr)) return hr;
    return testsupport::CallByName(dispatch.get(), function, std::move(args), result);
}

QString CallFunctionText(IActiveScript* script, const QString& function, std::vector<VARIANT> args = {})
{
    VARIANT result;
    const HRESULT hr = CallFunction(script, function, std::move(args), &result);
    EXPECT_EQ(hr, S_OK) << function.toStdString();
    return VariantText(result);
}

// A connected JScript engine with a site and the named item "App".
struct Engine {
    com::Ptr<TestSite> site{new TestSite};
    com::Ptr<TestObject> app{new TestObject};
    com::Ptr<IActiveScript> script;
    com::Ptr<IActiveScriptParse32> parser;

    explicit Engine(std::uint32_t appFlags = SCRIPTITEM_ISVISIBLE)
    {
        app->child = new TestObject;
        app->child->name = QStringLiteral("kid");
        site->items[QStringLiteral("App")] = com::Ptr<IUnknown>(static_cast<IDispatch*>(app.get()));
        EXPECT_EQ(CreateScriptEngine(QStringLiteral("JScript"), script.put()), S_OK);
        parser = com::Query<IActiveScriptParse32>(script);
        EXPECT_EQ(script->SetScriptSite(site.get()), S_OK);
        EXPECT_EQ(parser->InitNew(), S_OK);
        EXPECT_EQ(script->SetScriptState(SCRIPTSTATE_CONNECTED), S_OK);
        EXPECT_EQ(script->AddNamedItem(QStringLiteral("App"), appFlags), S_OK);
    }
    ~Engine()
    {
        if (script) script->Close();
    }

    HRESULT Parse(const QString& code, std::uint32_t cookie = 0, std::uint32_t startLine = 0,
                  std::uint32_t flags = SCRIPTTEXT_ISPERSISTENT)
    {
        return parser->ParseScriptText(code, QString(), nullptr, QString(), cookie, startLine, flags, nullptr,
                                       nullptr);
    }

    HRESULT Call(const QString& function, std::vector<VARIANT> args, VARIANT* result)
    {
        return CallFunction(script.get(), function, std::move(args), result);
    }
    QString CallText(const QString& function, std::vector<VARIANT> args = {})
    {
        return CallFunctionText(script.get(), function, std::move(args));
    }
};

} // namespace

TEST(ScriptEngineFactory, LooksLanguagesUpByProgramId)
{
    struct Case {
        const char* progId;
        HRESULT lookup;
        HRESULT creation;
    } const cases[] = {
        {"JScript", S_OK, S_OK},
        {"jscript", S_OK, S_OK},
        {"VBScript", S_OK, REGDB_E_CLASSNOTREG},
        {"Perl", CO_E_CLASSSTRING, CO_E_CLASSSTRING},
        {"", CO_E_CLASSSTRING, CO_E_CLASSSTRING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progId);
        CLSID clsid;
        EXPECT_EQ(activescript::CLSIDFromProgID(QString::fromLatin1(c.progId), &clsid), c.lookup);
        com::Ptr<IActiveScript> engine;
        EXPECT_EQ(CreateScriptEngine(QString::fromLatin1(c.progId), engine.put()), c.creation);
        EXPECT_EQ(static_cast<bool>(engine), c.creation == S_OK);
        if (!engine) continue;
        EXPECT_TRUE(com::Query<IActiveScriptParse32>(engine));
        SCRIPTSTATE state = SCRIPTSTATE_CLOSED;
        EXPECT_EQ(engine->GetScriptState(&state), S_OK);
        EXPECT_EQ(state, SCRIPTSTATE_UNINITIALIZED);
    }
}

TEST(OleDate, ConvertsLocalDayCountsToTimeValuesAndBack)
{
    struct Case {
        double date;
        QDateTime local;
    } const cases[] = {
        {0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::LocalTime)},
        {2.5, QDateTime(QDate(1900, 1, 1), QTime(12, 0), Qt::LocalTime)},
        // Before the epoch the fraction still counts forward from midnight.
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::LocalTime)},
        {45000.75, QDateTime(QDate(2023, 3, 15), QTime(18, 0), Qt::LocalTime)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        const double timeValue = activescript::TimeValueFromOleDate(c.date);
        EXPECT_EQ(timeValue, static_cast<double>(c.local.toMSecsSinceEpoch()));
        EXPECT_NEAR(activescript::OleDateFromTimeValue(timeValue), c.date, 1e-9);
    }
    EXPECT_TRUE(std::isnan(activescript::TimeValueFromOleDate(std::nan(""))));
}

TEST(ActiveScript, ScriptGetsPutsAndCallsHostMembers)
{
    Engine e;
    ASSERT_EQ(e.Parse(QStringLiteral("function Run() {\n"
                                     "  App.Name = 'Ann';\n"
                                     "  return [App.Child.Name, App.Name, App.Add(2, 3), App.Count,\n"
                                     "          App.Concat('a', 1)].join('|');\n"
                                     "}\n")),
              S_OK);
    EXPECT_EQ(e.CallText(QStringLiteral("Run")), QStringLiteral("kid|Ann|5|7|a1"));
    EXPECT_EQ(e.app->name, QStringLiteral("Ann"));
    // One look-up per use: the put, the get of Child, Name, Add, Count and Concat.
    EXPECT_EQ(e.app->idLookups, 6);
    // Property uses carry only property flags; calls carry the method flag.
    const std::vector<std::uint16_t> expected = {
        DISPATCH_PROPERTYPUT, DISPATCH_PROPERTYGET,
        DISPATCH_PROPERTYGET, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
        DISPATCH_PROPERTYGET, DISPATCH_METHOD | DISPATCH_PROPERTYGET};
    EXPECT_EQ(e.app->flagsSeen, expected);
    EXPECT_TRUE(e.site->errors.empty());
}

TEST(ActiveScript, MembersOfGlobalMembersItemsAreGlobalNames)
{
    Engine e(SCRIPTITEM_ISVISIBLE | SCRIPTITEM_GLOBALMEMBERS);
    ASSERT_EQ(e.Parse(QStringLiteral("function Run() {\n"
                                     "  Name = 'Zed';\n"
                                     "  return Add(Count, 1) + Name + typeof Nope + App.Child.Name;\n"
                                     "}\n"
                                     "function Local() { var Count = 1; return Count; }\n")),
              S_OK);
    EXPECT_EQ(e.CallText(QStringLiteral("Run")), QStringLiteral("8Zedundefinedkid"));
    EXPECT_EQ(e.app->name, QStringLiteral("Zed"));
    EXPECT_EQ(e.CallText(QStringLiteral("Local")), QStringLiteral("1"));
}

TEST(ActiveScript, UnknownOrMisusedHostMembersAreScriptErrors)
{
    struct Case {
        const char* use;
        const char* member;
    } const cases[] = {
        {"App.Nope", "Nope"},       {"App.Nope()", "Nope"},
        {"App.Nope = 1", "Nope"},   {"App.Count = 1", "Count"}, // read-only
        {"var f = App.Add", "Add"},                             // a method read as a property
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.use);
        Engine e;
        ASSERT_EQ(e.Parse(QStringLiteral("function Run() {\n  %1;\n}").arg(QLatin1String(c.use))), S_OK);
        VARIANT result;
        EXPECT_EQ(e.Call(QStringLiteral("Run"), {}, &result), SCRIPT_E_REPORTED);
        ASSERT_EQ(e.site->errors.size(), 1u);
        EXPECT_EQ(
            e.site->errors[0].description,
            QStringLiteral("Object doesn't support property or method '%1'").arg(QLatin1String(c.member)));
        EXPECT_EQ(e.site->errors[0].line, 1u);
    }
}

TEST(ActiveScript, EachCallInvokesTheMemberItWasWrittenFor)
{
    // The arguments are evaluated between fetching a method and calling it; they must not change
    // which member the outer call runs.
    Engine e;
    ASSERT_EQ(e.Parse(QStringLiteral(
                  "function Run() { return App.Concat(App.Add(1, App.Add(1, 1)), App.Child.Name); }")),
              S_OK);
    EXPECT_EQ(e.CallText(QStringLiteral("Run")), QStringLiteral("3kid"));
}

TEST(ActiveScript, HostCallsScriptFunctionsByNameWithArguments)
{
    Engine e;
    ASSERT_EQ(e.Parse(QStringLiteral("function Sum(a, b, c) { return a + b * c; }\n"
                                     "function Greet(who) { return 'Hello ' + who + '!'; }\n"
                                     "var Counter = 3;\n")),
              S_OK);
    VARIANT result;
    ASSERT_EQ(e.Call(QStringLiteral("Sum"), {VARIANT::I4(1), VARIANT::R8(2.5), VARIANT::I4(4)}, &result),
              S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 11);
    EXPECT_EQ(e.CallText(QStringLiteral("Greet"), {VARIANT::Bstr(QStringLiteral("you"))}),
              QStringLiteral("Hello you!"));

    com::Ptr<IDispatch> dispatch;
    ASSERT_EQ(e.script->GetScriptDispatch(QString(), dispatch.put()), S_OK);
    DISPID id = 0;
    const QString missing = QStringLiteral("Missing");
    EXPECT_EQ(dispatch->GetIDsOfNames(GUID(), &missing, 1, 0, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
    // Global variables are properties of the script dispatch.
    const QString counter = QStringLiteral("Counter");
    ASSERT_EQ(dispatch->GetIDsOfNames(GUID(), &counter, 1, 0, &id), S_OK);
    DISPPARAMS none;
    ASSERT_EQ(dispatch->Invoke(id, GUID(), 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.lVal, 3);
    // A scriptlet is a global function holding the code.
    BSTR name;
    ASSERT_EQ(e.parser->AddScriptlet(QStringLiteral("Scriptlet"), QStringLiteral("return App.Name + '!';"),
                                     QString(), QString(), QString(), QString(), 0, 0, 0, &name, nullptr),
              S_OK);
    EXPECT_EQ(name, QStringLiteral("Scriptlet"));
    EXPECT_EQ(e.CallText(QStringLiteral("Scriptlet")), QStringLiteral("obj!"));
    EXPECT_EQ(e.parser->AddScriptlet(QString(), QStringLiteral("x();"), QStringLiteral("App"), QString(),
                                     QStringLiteral("onclick"), QString(), 0, 0, 0, &name, nullptr),
              E_NOTIMPL);
    // A missing function name, by id.
    EXPECT_EQ(dispatch->Invoke(9999, GUID(), 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
}

TEST(ActiveScript, ValuesCrossBetweenVariantsAndScript)
{
    Engine e;
    ASSERT_EQ(e.Parse(QStringLiteral("function Echo(v) { return v; }\n"
                                     "function Kind(v) { return typeof v; }\n"
                                     "function Length(v) { return v.length; }\n"
                                     "function Year(v) { return v.getFullYear(); }\n")),
              S_OK);
    com::Ptr<TestObject> object(new TestObject);
    CY money{12345};
    struct Case {
        const char* label;
        VARIANT in;
        VARTYPE outType;
        const char* kind;
    } const cases[] = {
        {"int", VARIANT::I4(42), VT_I4, "number"},
        {"real", VARIANT::R8(2.5), VT_R8, "number"},
        {"big", VARIANT::R8(4e9), VT_R8, "number"},
        {"text",
         VARIANT::Bstr(QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                                         "e \xF0\x9F\x98\x80")),
         VT_BSTR, "string"},
        {"lone surrogate", VARIANT::Bstr(QString(QChar(0xD800)) + QStringLiteral("x")), VT_BSTR, "string"},
        {"ansi", VARIANT::AnsiString(QByteArray("caf\xE9")), VT_BSTR, "string"},
        {"bool", VARIANT::Bool(true), VT_BOOL, "boolean"},
        {"null", VARIANT::Null(), VT_NULL, "object"},
        {"empty", VARIANT(), VT_EMPTY, "undefined"},
        {"date", VARIANT::Date(45000.75), VT_DATE, "object"},
        {"object", VARIANT::Dispatch(object.get()), VT_DISPATCH, "object"},
        {"currency",
         [&] {
             VARIANT v;
             v.vt = VT_CY;
             v.cyVal = money;
             return v;
         }(),
         VT_R8, "number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        VARIANT out;
        ASSERT_EQ(e.Call(QStringLiteral("Echo"), {c.in}, &out), S_OK);
        EXPECT_EQ(out.vt, c.outType);
        EXPECT_EQ(e.CallText(QStringLiteral("Kind"), {c.in}), QLatin1String(c.kind));
        switch (c.in.vt) {
        case VT_I4:
            EXPECT_EQ(out.lVal, 42);
            break;
        case VT_R8:
            EXPECT_EQ(out.dblVal, c.in.dblVal);
            break;
        case VT_BSTR:
            EXPECT_EQ(out.bstrVal, c.in.bstrVal);
            // Characters beyond the BMP count as two code units, as the language has it.
            EXPECT_EQ(e.CallText(QStringLiteral("Length"), {c.in}), QString::number(c.in.bstrVal.size()));
            break;
        case VT_ANSI_STRING:
            EXPECT_EQ(out.bstrVal, QString::fromUtf8("caf\xC3\xA9"));
            break;
        case VT_BOOL:
            EXPECT_EQ(out.boolVal, VARIANT_TRUE);
            break;
        case VT_DATE:
            EXPECT_NEAR(out.date, 45000.75, 1e-9);
            EXPECT_EQ(e.CallText(QStringLiteral("Year"), {c.in}), QStringLiteral("2023"));
            break;
        case VT_DISPATCH:
            EXPECT_EQ(out.pdispVal.get(), static_cast<IDispatch*>(object.get()));
            break;
        case VT_CY:
            EXPECT_DOUBLE_EQ(out.dblVal, 1.2345);
            break;
        default:
            break;
        }
    }
}

TEST(ActiveScript, ScriptFunctionsAndObjectsReachTheHostAsDispatch)
{
    Engine e;
    ASSERT_EQ(e.Parse(QStringLiteral("function Give() { App.Store(function (x) { return x * 2; }); "
                                     "return App.CallStored(21); }\n"
                                     "var o = { a: 1, f: function (y) { return this.a + y; } };\n"
                                     "function GiveObject() { App.Store(o); return App.Stored === o; }\n")),
              S_OK);
    EXPECT_EQ(e.CallText(QStringLiteral("Give")), QStringLiteral("42"));

    VARIANT same;
    ASSERT_EQ(e.Call(QStringLiteral("GiveObject"), {}, &same), S_OK);
    EXPECT_EQ(same.vt, VT_BOOL);
    EXPECT_EQ(same.boolVal, VARIANT_TRUE);

    IDispatch* object = e.app->stored.pdispVal.get();
    ASSERT_NE(object, nullptr);
    const QString a = QStringLiteral("a");
    const QString f = QStringLiteral("f");
    DISPID idA = 0;
    DISPID idF = 0;
    ASSERT_EQ(object->GetIDsOfNames(GUID(), &a, 1, 0, &idA), S_OK);
    ASSERT_EQ(object->GetIDsOfNames(GUID(), &f, 1, 0, &idF), S_OK);
    VARIANT five = VARIANT::I4(5);
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS put;
    put.rgvarg = &five;
    put.cArgs = 1;
    put.rgdispidNamedArgs = &putId;
    put.cNamedArgs = 1;
    ASSERT_EQ(object->Invoke(idA, GUID(), 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr), S_OK);
    VARIANT two = VARIANT::I4(2);
    DISPPARAMS call;
    call.rgvarg = &two;
    call.cArgs = 1;
    VARIANT result;
    ASSERT_EQ(object->Invoke(idF, GUID(), 0, DISPATCH_METHOD, &call, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.lVal, 7);

    // Script objects are bound to the engine's thread, and die with the engine.
    HRESULT otherThread = S_OK;
    std::thread([&] {
        DISPPARAMS none;
        VARIANT ignored;
        otherThread = object->Invoke(idA, GUID(), 0, DISPATCH_PROPERTYGET, &none, &ignored, nullptr, nullptr);
    }).join();
    EXPECT_EQ(otherThread, RPC_E_WRONG_THREAD);
    ASSERT_EQ(e.script->Close(), S_OK);
    EXPECT_EQ(object->Invoke(idF, GUID(), 0, DISPATCH_METHOD, &call, &result, nullptr, nullptr),
              E_UNEXPECTED);
}

TEST(ActiveScript, ErrorsReachTheSiteWithPositionTextAndCallStack)
{
    {
        Engine e;
        EXPECT_EQ(e.Parse(QStringLiteral("var a = 1;\r\nvar b = ;\r\n"), 7, 10), SCRIPT_E_REPORTED);
        ASSERT_EQ(e.site->errors.size(), 1u);
        const ReportedError& error = e.site->errors[0];
        EXPECT_EQ(error.source, QStringLiteral("JScript compilation error"));
        EXPECT_EQ(error.scode, static_cast<HRESULT>(0x800A03EA));
        EXPECT_EQ(error.context, 7u);
        EXPECT_EQ(error.line, 11u);
        EXPECT_EQ(error.column, 0);
        EXPECT_EQ(error.lineText, QStringLiteral("var b = ;"));
        EXPECT_FALSE(error.description.isEmpty());
        EXPECT_FALSE(error.description.contains(QLatin1String("(line")));
    }
    {
        Engine e;
        ASSERT_EQ(e.Parse(QStringLiteral("function Inner() {\n"
                                         "  throw new Error('boom');\n"
                                         "}\n"
                                         "function Outer() {\n"
                                         "  Inner();\n"
                                         "}\n"),
                          3, 100),
                  S_OK);
        VARIANT result;
        EXPECT_EQ(e.Call(QStringLiteral("Outer"), {}, &result), SCRIPT_E_REPORTED);
        ASSERT_EQ(e.site->errors.size(), 1u);
        const ReportedError& error = e.site->errors[0];
        EXPECT_EQ(error.source, QStringLiteral("JScript runtime error"));
        EXPECT_EQ(error.description, QStringLiteral("boom"));
        EXPECT_EQ(error.context, 3u);
        EXPECT_EQ(error.line, 101u);
        EXPECT_EQ(error.lineText, QStringLiteral("  throw new Error('boom');"));
        EXPECT_EQ(error.callStack, QStringLiteral("Inner (line 102)\nOuter (line 105)"));
    }
}

TEST(ActiveScript, HostFailuresBecomeScriptErrors)
{
    Engine e;
    ASSERT_EQ(
        e.Parse(QStringLiteral("function Plain() {\n  App.Fail();\n}\n"
                               "function Caught() {\n"
                               "  try { App.Fail(); } catch (e) { return e.description + '/' + (e.number >>> "
                               "0).toString(16); }\n"
                               "}\n"
                               "function Create() { return new ActiveXObject('Sheets.Application'); }\n")),
        S_OK);
    VARIANT result;
    EXPECT_EQ(e.Call(QStringLiteral("Plain"), {}, &result), SCRIPT_E_REPORTED);
    ASSERT_EQ(e.site->errors.size(), 1u);
    EXPECT_EQ(e.site->errors[0].description, QStringLiteral("Host says no"));
    EXPECT_EQ(e.site->errors[0].scode, static_cast<HRESULT>(0x80040201));
    EXPECT_EQ(e.site->errors[0].line, 1u);

    EXPECT_EQ(e.CallText(QStringLiteral("Caught")), QStringLiteral("Host says no/80040201"));
    EXPECT_EQ(e.site->errors.size(), 1u);

    EXPECT_EQ(e.Call(QStringLiteral("Create"), {}, &result), SCRIPT_E_REPORTED);
    ASSERT_EQ(e.site->errors.size(), 2u);
    EXPECT_TRUE(e.site->errors[1].description.contains(QLatin1String("\"Sheets.Application\"")));
}

TEST(ActiveScript, ErrorInANestedEntryIsReportedOnceByTheOutermost)
{
    Engine e;
    ASSERT_EQ(e.Parse(QStringLiteral("function Cb() { throw new Error('inner'); }\n"
                                     "function Handled() { App.Store(Cb); try { App.CallStored(1); } "
                                     "catch (e) { return 'caught:' + e.message; } }\n"
                                     "function Unhandled() { App.Store(Cb); App.CallStored(1); }\n")),
              S_OK);
    EXPECT_EQ(e.CallText(QStringLiteral("Handled")).toStdString(), "caught:inner");
    EXPECT_TRUE(e.site->errors.empty());
    VARIANT result;
    EXPECT_EQ(e.Call(QStringLiteral("Unhandled"), {}, &result), SCRIPT_E_REPORTED);
    ASSERT_EQ(e.site->errors.size(), 1u);
    EXPECT_EQ(e.site->errors[0].description, QStringLiteral("inner"));
    EXPECT_EQ(e.site->enters, e.site->leaves);
}

TEST(ActiveScript, QueryContinueStopsAnEndlessLoop)
{
    Engine e;
    e.site->continueAnswer = S_FALSE;
    e.site->continueUntilStarted = e.app.get();
    const auto begin = std::chrono::steady_clock::now();
    // Catching the interruption does not keep the script going.
    EXPECT_EQ(e.Parse(QStringLiteral(
                  "var n = 0;\nApp.Started(); while (true) { try { for (;;) { n++; } } catch (e) {} }\n")),
              E_ABORT);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(10));
    EXPECT_GE(e.site->polls, 1);
    ASSERT_EQ(e.site->errors.size(), 1u);
    EXPECT_EQ(e.site->errors[0].scode, E_ABORT);
    EXPECT_EQ(e.site->errors[0].line, 1u);

    // The engine goes on working for the next call.
    e.site->continueAnswer = S_OK;
    VARIANT result;
    ASSERT_EQ(e.parser->ParseScriptText(QStringLiteral("n > 0"), QString(), nullptr, QString(), 0, 0,
                                        SCRIPTTEXT_ISEXPRESSION, &result, nullptr),
              S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    EXPECT_EQ(result.boolVal, VARIANT_TRUE);
}

TEST(ActiveScript, InterruptScriptThreadStopsAScriptOnAnotherThread)
{
    com::Ptr<IActiveScript> script;
    com::Ptr<TestObject> app;
    std::atomic<bool> ready{false};
    HRESULT callResult = S_OK;
    std::vector<ReportedError> errors;
    std::thread worker([&] {
        Engine e;
        e.Parse(QStringLiteral("function Spin() { App.Started(); for (;;) {} }"));
        script = e.script;
        app = e.app;
        ready = true;
        VARIANT result;
        callResult = e.Call(QStringLiteral("Spin"), {}, &result);
        errors = e.site->errors;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(ready && app->started) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(app->started);
    SCRIPTTHREADSTATE state = SCRIPTTHREADSTATE_NOTINSCRIPT;
    EXPECT_EQ(script->GetScriptThreadState(SCRIPTTHREADID_BASE, &state), S_OK);
    EXPECT_EQ(state, SCRIPTTHREADSTATE_RUNNING);
    com::Ptr<IDispatch> dispatch;
    EXPECT_EQ(script->GetScriptDispatch(QString(), dispatch.put()), RPC_E_WRONG_THREAD);
    EXPECT_EQ(script->InterruptScriptThread(SCRIPTTHREADID_BASE, nullptr, 0), S_OK);
    worker.join();
    EXPECT_EQ(callResult, E_ABORT);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].scode, E_ABORT);
    EXPECT_EQ(script->GetScriptThreadState(SCRIPTTHREADID_BASE, &state), S_OK);
    EXPECT_EQ(state, SCRIPTTHREADSTATE_NOTINSCRIPT);
}

TEST(ActiveScript, TwoEnginesRunOnTwoThreadsAtOnce)
{
    std::latch bothReady(2);
    QString results[2];
    auto run = [&](int index) {
        Engine e;
        e.Parse(QStringLiteral(
            "function Work(n, tag) { var s = 0; for (var i = 0; i < n; i++) s = App.Add(s, i); "
            "return tag + s; }"));
        bothReady.arrive_and_wait();
        results[index] =
            e.CallText(QStringLiteral("Work"), {VARIANT::I4(2000), VARIANT::Bstr(QString::number(index))});
    };
    std::thread first(run, 0);
    std::thread second(run, 1);
    first.join();
    second.join();
    EXPECT_EQ(results[0], QStringLiteral("01999000"));
    EXPECT_EQ(results[1], QStringLiteral("11999000"));
}

TEST(ActiveScript, StatesCodeKeptAcrossReconnectionAndClose)
{
    com::Ptr<TestSite> site(new TestSite);
    com::Ptr<IActiveScript> script;
    ASSERT_EQ(CreateScriptEngine(QStringLiteral("JScript"), script.put()), S_OK);
    const auto parser = com::Query<IActiveScriptParse32>(script);
    ASSERT_EQ(script->SetScriptSite(site.get()), S_OK);
    ASSERT_EQ(parser->InitNew(), S_OK);
    // Code parsed before the engine starts runs when it starts.
    ASSERT_EQ(parser->ParseScriptText(QStringLiteral("var started = 'yes'; function F() { return started; }"),
                                      QString(), nullptr, QString(), 0, 0, SCRIPTTEXT_ISPERSISTENT, nullptr,
                                      nullptr),
              S_OK);
    ASSERT_EQ(script->SetScriptState(SCRIPTSTATE_CONNECTED), S_OK);
    ASSERT_EQ(script->SetScriptState(SCRIPTSTATE_DISCONNECTED), S_OK);
    ASSERT_EQ(script->SetScriptState(SCRIPTSTATE_CONNECTED), S_OK);
    EXPECT_EQ(CallFunctionText(script.get(), QStringLiteral("F")), QStringLiteral("yes"));
    const std::vector<SCRIPTSTATE> expected = {SCRIPTSTATE_INITIALIZED, SCRIPTSTATE_CONNECTED,
                                               SCRIPTSTATE_DISCONNECTED, SCRIPTSTATE_CONNECTED};
    EXPECT_EQ(site->states, expected);
    EXPECT_EQ(site->enters, site->leaves);

    com::Ptr<IDispatch> dispatch;
    ASSERT_EQ(script->GetScriptDispatch(QString(), dispatch.put()), S_OK);
    ASSERT_EQ(script->Close(), S_OK);
    EXPECT_EQ(site->states.back(), SCRIPTSTATE_CLOSED);
    EXPECT_EQ(script->GetScriptDispatch(QString(), dispatch.put()), E_UNEXPECTED);
    EXPECT_EQ(parser->ParseScriptText(QStringLiteral("1"), QString(), nullptr, QString(), 0, 0, 0, nullptr,
                                      nullptr),
              E_UNEXPECTED);
    EXPECT_EQ(script->SetScriptState(SCRIPTSTATE_CONNECTED), E_UNEXPECTED);
}

TEST(ActiveScript, CloseReleasesTheHostObjectsTheScriptHeld)
{
    Engine e;
    const int baseline = RefCount(static_cast<IDispatch*>(e.app->child.get()));
    ASSERT_EQ(
        e.Parse(QStringLiteral("var kept = [];\n"
                               "function Keep() { for (var i = 0; i < 5; i++) kept.push(App.Child); }\n")),
        S_OK);
    e.CallText(QStringLiteral("Keep"));
    EXPECT_GT(RefCount(static_cast<IDispatch*>(e.app->child.get())), baseline);
    // Objects the script drops are released when the script's collector frees them...
    ASSERT_EQ(e.Parse(QStringLiteral("kept = [];")), S_OK);
    EXPECT_EQ(RefCount(static_cast<IDispatch*>(e.app->child.get())), baseline);
    // ... and the rest when the engine closes.
    e.CallText(QStringLiteral("Keep"));
    EXPECT_GT(RefCount(static_cast<IDispatch*>(e.app->child.get())), baseline);
    ASSERT_EQ(e.script->Close(), S_OK);
    EXPECT_EQ(RefCount(static_cast<IDispatch*>(e.app->child.get())), baseline);
}

TEST(ActiveScript, PersistentCodeSurvivesResetAndClone)
{
    Engine e;
    ASSERT_EQ(e.Parse(QStringLiteral("function P() { return 'p'; }"), 0, 0, SCRIPTTEXT_ISPERSISTENT), S_OK);
    ASSERT_EQ(e.Parse(QStringLiteral("function Q() { return 'q'; }"), 0, 0, 0), S_OK);

    com::Ptr<IActiveScript> clone;
    ASSERT_EQ(e.script->Clone(clone.put()), S_OK);
    SCRIPTSTATE state = SCRIPTSTATE_CLOSED;
    clone->GetScriptState(&state);
    EXPECT_EQ(state, SCRIPTSTATE_UNINITIALIZED);
    ASSERT_EQ(e.script->SetScriptState(SCRIPTSTATE_UNINITIALIZED), S_OK);
    e.script->GetScriptState(&state);
    EXPECT_EQ(state, SCRIPTSTATE_UNINITIALIZED);

    for (IActiveScript* engine : {e.script.get(), clone.get()}) {
        com::Ptr<TestSite> site(new TestSite);
        ASSERT_EQ(engine->SetScriptSite(site.get()), S_OK);
        ASSERT_EQ(engine->SetScriptState(SCRIPTSTATE_CONNECTED), S_OK);
        EXPECT_EQ(CallFunctionText(engine, QStringLiteral("P")), QStringLiteral("p"));
        VARIANT result;
        EXPECT_EQ(CallFunction(engine, QStringLiteral("Q"), {}, &result), DISP_E_UNKNOWNNAME);
        EXPECT_EQ(engine->Close(), S_OK);
    }
}

TEST(ActiveScript, AddingANamedItemAgainReplacesItsObject)
{
    Engine e;
    ASSERT_EQ(e.Parse(QStringLiteral("function N() { return App.Name; }")), S_OK);
    EXPECT_EQ(e.CallText(QStringLiteral("N")), QStringLiteral("obj"));
    com::Ptr<TestObject> second(new TestObject);
    second->name = QStringLiteral("second");
    e.site->items[QStringLiteral("App")] = com::Ptr<IUnknown>(static_cast<IDispatch*>(second.get()));
    // The engine keeps the object it was given until the item is added again.
    EXPECT_EQ(e.CallText(QStringLiteral("N")), QStringLiteral("obj"));
    ASSERT_EQ(e.script->AddNamedItem(QStringLiteral("App"), SCRIPTITEM_ISVISIBLE), S_OK);
    EXPECT_EQ(e.CallText(QStringLiteral("N")), QStringLiteral("second"));
}

TEST(ActiveScript, EngineRefusesCallsFromOtherThreads)
{
    Engine e;
    HRESULT parse = S_OK;
    HRESULT state = E_FAIL;
    std::thread([&] {
        parse = e.Parse(QStringLiteral("var x = 1;"));
        SCRIPTSTATE current;
        state = e.script->GetScriptState(&current);
    }).join();
    EXPECT_EQ(parse, RPC_E_WRONG_THREAD);
    EXPECT_EQ(state, S_OK);
}

namespace {

// A chain of objects: Next() answers a new object numbered one higher, Value() its number; Renumber()
// makes the name "Value" stand for another member from then on (as a class whose members change).
class ChainObject final : public com::Object<IDispatch> {
public:
    enum Member { Value = 1, Next, Renumber, Doubled };
    explicit ChainObject(int number) : number(number) {}

    HRESULT GetIDsOfNames(const IID&, const QString* names, std::uint32_t, LCID, DISPID* ids) override
    {
        if (names[0] == QLatin1String("Value"))
            ids[0] = renumbered ? Doubled : Value;
        else if (names[0] == QLatin1String("Next"))
            ids[0] = Next;
        else if (names[0] == QLatin1String("Renumber"))
            ids[0] = Renumber;
        else
            ids[0] = DISPID_UNKNOWN;
        return ids[0] == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
    }
    HRESULT Invoke(DISPID id, const IID&, LCID, std::uint16_t, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                   std::uint32_t*) override
    {
        switch (id) {
        case Value:
            *result = VARIANT::I4(number);
            return S_OK;
        case Doubled:
            *result = VARIANT::I4(2 * number);
            return S_OK;
        case Next:
            *result = VARIANT::Dispatch(com::Ptr<IDispatch>(new ChainObject(number + 1)).get());
            return S_OK;
        case Renumber:
            renumbered = true;
            return S_OK;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

    int number = 0;
    bool renumbered = false;
};

} // namespace

TEST(ActiveScript, MethodCallsReachTheirOwnObjectAndTheMemberTheNameNamesNow)
{
    Engine e;
    com::Ptr<ChainObject> chain(new ChainObject(0));
    e.site->items[QStringLiteral("Chain")] = com::Ptr<IUnknown>(static_cast<IDispatch*>(chain.get()));
    ASSERT_EQ(e.script->AddNamedItem(QStringLiteral("Chain"), SCRIPTITEM_ISVISIBLE), S_OK);
    // Objects made and dropped at each step: their memory is used again for the next ones, whose calls
    // must still reach them.
    ASSERT_EQ(e.Parse(QStringLiteral("function Walk() {\n"
                                     "  var c = Chain, sum = 0;\n"
                                     "  for (var i = 0; i < 3000; ++i) { c = c.Next(); sum += c.Value(); }\n"
                                     "  return sum;\n"
                                     "}\n"
                                     "function Twice() {\n"
                                     "  var before = Chain.Value();\n"
                                     "  Chain.Renumber();\n"
                                     "  return before + '|' + Chain.Value();\n"
                                     "}\n")),
              S_OK);
    EXPECT_EQ(e.CallText(QStringLiteral("Walk")), QStringLiteral("4501500"));
    // The named item keeps its invoker of Value; once the name stands for another member, the call
    // runs that one.
    chain->number = 5;
    EXPECT_EQ(e.CallText(QStringLiteral("Twice")), QStringLiteral("5|10"));
    EXPECT_TRUE(e.site->errors.empty());
}
