#include "platform/activescript/ScriptEngineFactory.h"

#include "platform/activescript/JScriptEngine.h"

namespace activescript {

namespace {

constexpr CLSID kCLSID_VBScript = com::Guid("{B54F3741-5B07-11CF-A4B0-00AA004A55E8}");

struct Language {
    const char* progId;
    CLSID clsid;
};

constexpr Language kLanguages[] = {
    {"JScript", CLSID_JScript},
    {"VBScript", kCLSID_VBScript},
};

} // namespace

HRESULT CLSIDFromProgID(const QString& progId, CLSID* clsid)
{
    if (!clsid) return E_POINTER;
    *clsid = CLSID();
    for (const Language& language : kLanguages) {
        if (progId.compare(QLatin1String(language.progId), Qt::CaseInsensitive) != 0) continue;
        *clsid = language.clsid;
        return S_OK;
    }
    return CO_E_CLASSSTRING;
}

HRESULT CreateScriptEngine(const CLSID& clsid, IActiveScript** engine)
{
    if (!engine) return E_POINTER;
    *engine = nullptr;
    if (clsid != CLSID_JScript) return REGDB_E_CLASSNOTREG;
    *engine = NewJScriptEngine().detach();
    return S_OK;
}

HRESULT CreateScriptEngine(const QString& progId, IActiveScript** engine)
{
    if (!engine) return E_POINTER;
    *engine = nullptr;
    CLSID clsid;
    const HRESULT hr = CLSIDFromProgID(progId, &clsid);
    if (Failed(hr)) return hr;
    return CreateScriptEngine(clsid, engine);
}

} // namespace activescript
