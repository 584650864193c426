#pragma once
// Calls into scripting objects as a script engine makes them: the name looked up with
// GetIDsOfNames, then Invoke with the arguments last first and an exception-information record.

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

#include <gtest/gtest.h>

#include <QString>

#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace scriptcall {

struct Outcome {
    HRESULT Code = S_OK;
    VARIANT Result;
    EXCEPINFO Info;
};

inline Outcome InvokeName(IDispatch* object, const QString& name, std::uint16_t flags,
                          std::initializer_list<VARIANT> sourceOrder = {})
{
    Outcome out;
    DISPID id = DISPID_UNKNOWN;
    out.Code = object->GetIDsOfNames(IID(), &name, 1, 0, &id);
    if (Failed(out.Code)) {
        ADD_FAILURE() << "unknown name " << name.toStdString();
        return out;
    }
    std::vector<VARIANT> args(std::rbegin(sourceOrder), std::rend(sourceOrder));
    DISPPARAMS block;
    block.rgvarg = args.empty() ? nullptr : args.data();
    block.cArgs = static_cast<std::uint32_t>(args.size());
    DISPID named = DISPID_PROPERTYPUT;
    if (flags == DISPATCH_PROPERTYPUT) {
        block.rgdispidNamedArgs = &named;
        block.cNamedArgs = 1;
    }
    out.Code = object->Invoke(id, IID(), 0, flags, &block, &out.Result, &out.Info, nullptr);
    return out;
}

inline Outcome Call(IDispatch* object, const QString& name, std::initializer_list<VARIANT> args = {})
{
    return InvokeName(object, name, DISPATCH_METHOD, args);
}

inline Outcome Get(IDispatch* object, const QString& name)
{
    return InvokeName(object, name, DISPATCH_PROPERTYGET);
}

inline Outcome Put(IDispatch* object, const QString& name, const VARIANT& value)
{
    return InvokeName(object, name, DISPATCH_PROPERTYPUT, {value});
}

// The 32-bit integer of a successful call.
inline int IntOf(const Outcome& out)
{
    EXPECT_EQ(out.Code, S_OK) << out.Info.bstrDescription.toStdString();
    return out.Result.vt == VT_I4 ? out.Result.lVal : -999999;
}

inline bool BoolOf(const Outcome& out)
{
    EXPECT_EQ(out.Code, S_OK) << out.Info.bstrDescription.toStdString();
    EXPECT_EQ(out.Result.vt, VT_BOOL);
    return out.Result.boolVal != VARIANT_FALSE;
}

inline QString TextOf(const Outcome& out)
{
    EXPECT_EQ(out.Code, S_OK) << out.Info.bstrDescription.toStdString();
    EXPECT_EQ(out.Result.vt, VT_BSTR);
    return out.Result.bstrVal;
}

// The object stays alive only as long as the outcome holds it.
inline IDispatch* DispatchOf(const Outcome& out)
{
    EXPECT_EQ(out.Code, S_OK) << out.Info.bstrDescription.toStdString();
    EXPECT_EQ(out.Result.vt, VT_DISPATCH);
    return out.Result.pdispVal.get();
}

// The message of the exception of class E that f raises, or "no error".
template <class E, class F> std::string MessageOf(F&& f)
{
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "no error";
}

} // namespace scriptcall
