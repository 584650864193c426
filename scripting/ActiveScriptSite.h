#pragma once
// The script site that an engine calls back: it hands out the named items by name, polls for an
// interruption and receives the engine's error reports, which it passes to its host's handler.

#include "core/InterfacesList.h"
#include "platform/activescript/ActiveScript.h"
#include "platform/com/Object.h"

#include <QMutex>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

class TActiveScriptSite;

struct IScriptSiteInternal : virtual IUnknown {
    ZMR_INTERFACE("{0DCECE3A-537D-4EE5-A56D-848B6EE05D29}")
    virtual void ClearNamedItems() = 0;
};

struct IScriptProxy : virtual IUnknown {
    ZMR_INTERFACE("{039A5AA0-32AF-11D4-8604-00C026D00180}")
    virtual TActiveScriptSite* GetSiteObject() = 0;
    virtual bool GetInterrupted() = 0;
};

// The one process-wide lock of interrupt polls; whoever interrupts the scripts of a thread holds it
// during the sweep so that no poll overlaps it.
QMutex& ScriptSiteLock();

// Receives a script error: source, column, row (0-based), description, script call stack.
using TScriptErrorHandler =
    std::function<void(TActiveScriptSite* site, const QString& source, std::int32_t column, std::int32_t row,
                       const QString& description, const QString& callStack)>;

class TActiveScriptSite final : public com::Object<IScriptSiteInternal, IActiveScriptSiteInterruptPoll,
                                                   IScriptProxy, IActiveScriptSiteWindow, IActiveScriptSite> {
public:
    TActiveScriptSite();

    // IScriptSiteInternal
    void ClearNamedItems() override { FSiteNamedItems.Clear(); }
    // IScriptProxy
    TActiveScriptSite* GetSiteObject() override { return this; }
    bool GetInterrupted() override { return FInterrupted.load(); }
    // IActiveScriptSite
    HRESULT GetLCID(LCID* lcid) override;
    HRESULT GetItemInfo(const QString& name, std::uint32_t returnMask, IUnknown** item,
                        ITypeInfo** typeInfo) override;
    HRESULT GetDocVersionString(BSTR* version) override;
    HRESULT OnScriptTerminate(const VARIANT* result, const EXCEPINFO* excepInfo) override;
    HRESULT OnStateChange(SCRIPTSTATE state) override;
    HRESULT OnScriptError(IActiveScriptError* error) override;
    HRESULT OnEnterScript() override;
    HRESULT OnLeaveScript() override;
    // IActiveScriptSiteWindow
    HRESULT GetWindow(HWND* window) override;
    HRESULT EnableModeless(bool enable) override;
    // IActiveScriptSiteInterruptPoll
    HRESULT QueryContinue() override;

    // From any thread.
    void Interrupt() { FInterrupted = true; }
    TInterfacesList& SiteNamedItems() { return FSiteNamedItems; }
    void SetErrorHandler(TScriptErrorHandler handler, const void* owner);
    // Clears the handler when owner set it.
    void ClearErrorHandler(const void* owner);
    std::int32_t Serial() const { return FSerial; }

private:
    std::atomic<bool> FInterrupted{false};
    TInterfacesList FSiteNamedItems;
    HWND FWindow = nullptr;
    TScriptErrorHandler FErrorHandler;
    const void* FErrorHandlerOwner = nullptr;
    std::int32_t FSerial;
};
