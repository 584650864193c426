#pragma once
// What a test script host does the same way everywhere: shows a script's value as text, answers a
// site's item look-up from a table of named items and calls a global function by name.

#include "platform/activescript/ActiveScript.h"
#include "platform/com/Variant.h"

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace testsupport {

inline QString VariantText(const VARIANT& v)
{
    switch (v.vt) {
    case VT_BSTR:
        return v.bstrVal;
    case VT_I4:
        return QString::number(v.lVal);
    case VT_R8:
        return QString::number(v.dblVal);
    case VT_BOOL:
        return v.boolVal ? QStringLiteral("true") : QStringLiteral("false");
    case VT_EMPTY:
        return QStringLiteral("<empty>");
    default:
        return QStringLiteral("<vt %1>").arg(v.vt);
    }
}

// IActiveScriptSite::GetItemInfo over the items a site was given by name.
inline HRESULT NamedItemInfo(const std::map<QString, com::Ptr<IUnknown>>& items, const QString& name,
                             std::uint32_t mask, IUnknown** item, ITypeInfo** typeInfo)
{
    if (typeInfo) *typeInfo = nullptr;
    const auto it = items.find(name);
    if (it == items.end() || !(mask & SCRIPTINFO_IUNKNOWN)) return TYPE_E_ELEMENTNOTFOUND;
    *item = com::Ptr<IUnknown>(it->second).detach();
    return S_OK;
}

// A method of the dispatch (a script's namespace: one of its global functions) called with the
// arguments in source order.
inline HRESULT CallByName(IDispatch* dispatch, const QString& function, std::vector<VARIANT> args,
                          VARIANT* result)
{
    DISPID id = DISPID_UNKNOWN;
    if (const HRESULT hr = dispatch->GetIDsOfNames(GUID(), &function, 1, 0, &id); Failed(hr)) return hr;
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params;
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    params.cArgs = static_cast<std::uint32_t>(reversed.size());
    return dispatch->Invoke(id, GUID(), 0, DISPATCH_METHOD, &params, result, nullptr, nullptr);
}

} // namespace testsupport
