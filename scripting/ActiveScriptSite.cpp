#include "scripting/ActiveScriptSite.h"

#include "core/QuilLog.h"
#include "platform/rtl/CodePage.h"

namespace {

std::atomic<std::int32_t> g_siteSerial{-1};

} // namespace

QMutex& ScriptSiteLock()
{
    static QMutex lock;
    return lock;
}

TActiveScriptSite::TActiveScriptSite() : FSerial(++g_siteSerial) {}

void TActiveScriptSite::SetErrorHandler(TScriptErrorHandler handler, const void* owner)
{
    FErrorHandler = std::move(handler);
    FErrorHandlerOwner = owner;
}

void TActiveScriptSite::ClearErrorHandler(const void* owner)
{
    if (FErrorHandlerOwner != owner) return;
    FErrorHandler = nullptr;
    FErrorHandlerOwner = nullptr;
}

HRESULT TActiveScriptSite::GetLCID(LCID*)
{
    // The engine keeps its own default locale.
    return S_OK;
}

HRESULT TActiveScriptSite::GetItemInfo(const QString& name, std::uint32_t, IUnknown** item,
                                       ITypeInfo** typeInfo)
{
    if (typeInfo) *typeInfo = nullptr;
    if (!item) return E_POINTER;
    *item = nullptr;
    com::Ptr<IUnknown> found = FSiteNamedItems.GetByName(rtl::ToAnsi(name));
    if (!found) return TYPE_E_ELEMENTNOTFOUND;
    *item = found.detach();
    return S_OK;
}

HRESULT TActiveScriptSite::GetDocVersionString(BSTR*)
{
    return E_NOTIMPL;
}

HRESULT TActiveScriptSite::OnScriptTerminate(const VARIANT*, const EXCEPINFO*)
{
    return S_OK;
}

HRESULT TActiveScriptSite::OnStateChange(SCRIPTSTATE)
{
    return S_OK;
}

HRESULT TActiveScriptSite::OnScriptError(IActiveScriptError* error)
{
    if (!error) return S_OK;
    EXCEPINFO info;
    error->GetExceptionInfo(&info);
    if (info.scode == E_ABORT) {
        GlobalLog->AddMessage(QStringLiteral("Scripting has been interrupted by user"), QString(), 1005, 1, 0,
                              false);
        return S_OK;
    }
    std::uint32_t context = 0;
    std::uint32_t line = 0;
    std::int32_t column = 0;
    error->GetSourcePosition(&context, &line, &column);
    QString callStack;
    if (com::Ptr<IActiveScriptErrorCallStack> stack = com::Query<IActiveScriptErrorCallStack>(error))
        stack->GetCallStack(&callStack);
    if (FErrorHandler) {
        FErrorHandler(this, info.bstrSource, column, static_cast<std::int32_t>(line), info.bstrDescription,
                      callStack);
        return S_OK;
    }
    GlobalLog->AddMessage(QStringLiteral("Error during processing script"),
                          info.bstrSource + QStringLiteral(" ") + info.bstrDescription +
                              QStringLiteral(" Line %1. Column %2").arg(line).arg(column),
                          1005, 4, 0, true);
    return S_OK;
}

HRESULT TActiveScriptSite::OnEnterScript()
{
    // An interruption applies to the script that runs when it is asked for.
    FInterrupted = false;
    return S_OK;
}

HRESULT TActiveScriptSite::OnLeaveScript()
{
    return S_OK;
}

HRESULT TActiveScriptSite::GetWindow(HWND* window)
{
    if (!window) return E_POINTER;
    *window = FWindow;
    return S_OK;
}

HRESULT TActiveScriptSite::EnableModeless(bool)
{
    return S_OK;
}

HRESULT TActiveScriptSite::QueryContinue()
{
    QMutexLocker lock(&ScriptSiteLock());
    return FInterrupted.load() ? S_FALSE : S_OK;
}
