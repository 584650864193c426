// The automation object's dispatch table: names as clients spell them, member kinds, argument
// counts and types, and failures reported with their text.

#include "app/AutomationApp.h"

#include <gtest/gtest.h>

namespace {

struct Outcome {
    HRESULT Code;
    VARIANT Result;
    QString Error;
};

Outcome Call(IDispatch* app, const char* name, std::uint16_t flags, std::vector<VARIANT> arguments = {})
{
    const QString member = QString::fromLatin1(name);
    DISPID id = DISPID_UNKNOWN;
    Outcome outcome{app->GetIDsOfNames(IID(), &member, 1, 0, &id), VARIANT(), QString()};
    if (Failed(outcome.Code)) return outcome;
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPPARAMS params;
    DISPID put = DISPID_PROPERTYPUT;
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    params.cArgs = static_cast<std::uint32_t>(reversed.size());
    if (flags == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &put;
        params.cNamedArgs = 1;
    }
    EXCEPINFO exception;
    std::uint32_t argError = 0;
    outcome.Code = app->Invoke(id, IID(), 0, flags, &params, &outcome.Result, &exception, &argError);
    outcome.Error = exception.bstrDescription;
    return outcome;
}

TEST(AutomationApp, MembersAnswerByTheirKindsAndArguments)
{
    com::Ptr<IDispatch> app(com::NewAuto<TApp>());
    const struct {
        const char* name;
        std::uint16_t flags;
        std::vector<VARIANT> arguments;
        HRESULT code;
        const char* error;
    } cases[] = {
        {"ActiveWorspace", DISPATCH_PROPERTYGET, {}, S_OK, ""},
        {"activeworspace", DISPATCH_PROPERTYGET, {}, S_OK, ""},
        {"ActiveWorkspace", DISPATCH_PROPERTYGET, {}, DISP_E_UNKNOWNNAME, ""},
        {"Visible", DISPATCH_PROPERTYGET, {}, S_OK, ""},
        {"Visible", DISPATCH_PROPERTYPUT, {VARIANT::Bool(true)}, S_OK, ""},
        {"Models", DISPATCH_PROPERTYPUT, {VARIANT::I4(1)}, DISP_E_MEMBERNOTFOUND, ""},
        {"GetConfig", DISPATCH_PROPERTYGET, {VARIANT::Bstr("x")}, DISP_E_MEMBERNOTFOUND, ""},
        {"GetConfig", DISPATCH_METHOD, {}, DISP_E_BADPARAMCOUNT, ""},
        {"GetConfig", DISPATCH_METHOD, {VARIANT::I4(3)}, DISP_E_TYPEMISMATCH, ""},
        {"ConvertMMToPixelsX", DISPATCH_METHOD, {VARIANT::Bstr("x")}, DISP_E_TYPEMISMATCH, ""},
        {"GetSelectedOTPFolder",
         DISPATCH_METHOD,
         {VARIANT::Bstr("{0}")},
         DISP_E_EXCEPTION,
         "'{0}' is not a valid GUID value"},
        // No application object in this process.
        {"WinUserName",
         DISPATCH_PROPERTYGET,
         {},
         DISP_E_EXCEPTION,
         "The application object is not available."},
        {"SaveModelToFile",
         DISPATCH_METHOD,
         {VARIANT::Dispatch(nullptr), VARIANT::Bstr("a.zxp")},
         DISP_E_EXCEPTION,
         "No model to save."},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Call(app.get(), c.name, c.flags, c.arguments);
        EXPECT_EQ(outcome.Code, c.code) << c.name;
        if (*c.error) {
            EXPECT_EQ(outcome.Error, QString::fromLatin1(c.error)) << c.name;
        }
    }
    EXPECT_EQ(Call(app.get(), "Visible", DISPATCH_PROPERTYGET).Result.vt, VT_BOOL);
    const Outcome active = Call(app.get(), "ActiveWorspace", DISPATCH_PROPERTYGET);
    EXPECT_EQ(active.Result.vt, VT_DISPATCH);
    EXPECT_FALSE(active.Result.pdispVal);
}

} // namespace
