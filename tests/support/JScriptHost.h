#pragma once
// A JScript engine with a minimal site for the tests: named items, one parsed script, calls of its
// global functions by name, and the script errors it reported.

#include "platform/activescript/ActiveScript.h"
#include "platform/activescript/ScriptEngineFactory.h"
#include "platform/com/Object.h"
#include "platform/com/Variant.h"
#include "tests/support/ScriptHostCalls.h"

#include <gtest/gtest.h>

#include <QString>

#include <map>
#include <vector>

namespace jscripthost {

using testsupport::VariantText;

class Site final : public com::Object<IActiveScriptSite> {
public:
    std::map<QString, com::Ptr<IUnknown>> Items;
    std::vector<QString> Errors;

    HRESULT GetLCID(LCID*) override { return S_OK; }
    HRESULT GetItemInfo(const QString& name, std::uint32_t mask, IUnknown** item,
                        ITypeInfo** typeInfo) override
    {
        return testsupport::NamedItemInfo(Items, name, mask, item, typeInfo);
    }
    HRESULT GetDocVersionString(BSTR*) override { return E_NOTIMPL; }
    HRESULT OnScriptTerminate(const VARIANT*, const EXCEPINFO*) override { return S_OK; }
    HRESULT OnStateChange(SCRIPTSTATE) override { return S_OK; }
    HRESULT OnScriptError(IActiveScriptError* error) override
    {
        EXCEPINFO info;
        error->GetExceptionInfo(&info);
        Errors.push_back(info.bstrDescription);
        return S_OK;
    }
    HRESULT OnEnterScript() override { return S_OK; }
    HRESULT OnLeaveScript() override { return S_OK; }
};

class Engine {
public:
    // items: the named items, each visible with its members not global.
    explicit Engine(const std::map<QString, com::Ptr<IUnknown>>& items = {})
    {
        FSite->Items = items;
        EXPECT_EQ(activescript::CreateScriptEngine(QStringLiteral("JScript"), FScript.put()), S_OK);
        FParser = com::Query<IActiveScriptParse32>(FScript);
        EXPECT_EQ(FScript->SetScriptSite(FSite.get()), S_OK);
        EXPECT_EQ(FParser->InitNew(), S_OK);
        for (const auto& [name, item] : items)
            EXPECT_EQ(FScript->AddNamedItem(name, SCRIPTITEM_ISVISIBLE), S_OK);
        EXPECT_EQ(FScript->SetScriptState(SCRIPTSTATE_CONNECTED), S_OK);
    }
    ~Engine()
    {
        if (FScript) FScript->Close();
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    HRESULT Parse(const QString& code)
    {
        return FParser->ParseScriptText(code, QString(), nullptr, QString(), 0, 0, SCRIPTTEXT_ISPERSISTENT,
                                        nullptr, nullptr);
    }

    // The script's namespace: its global functions.
    com::Ptr<IDispatch> Namespace()
    {
        com::Ptr<IDispatch> dispatch;
        FScript->GetScriptDispatch(QString(), dispatch.put());
        return dispatch;
    }

    // A global function called with the arguments in source order.
    HRESULT Call(const QString& function, std::vector<VARIANT> args, VARIANT* result)
    {
        const com::Ptr<IDispatch> dispatch = Namespace();
        if (!dispatch) return E_UNEXPECTED;
        return testsupport::CallByName(dispatch.get(), function, std::move(args), result);
    }

    // The text a function answers; the failure code in angle brackets when the call fails.
    QString CallText(const QString& function, std::vector<VARIANT> args = {})
    {
        VARIANT result;
        const HRESULT hr = Call(function, std::move(args), &result);
        if (Failed(hr))
            return QStringLiteral("<%1>").arg(static_cast<std::uint32_t>(hr), 8, 16, QLatin1Char('0'));
        return VariantText(result);
    }

    const std::vector<QString>& Errors() const { return FSite->Errors; }

private:
    com::Ptr<Site> FSite{new Site};
    com::Ptr<IActiveScript> FScript;
    com::Ptr<IActiveScriptParse32> FParser;
};

} // namespace jscripthost
