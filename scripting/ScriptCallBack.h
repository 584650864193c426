#pragma once
// The two small interfaces between script executors and their engines: the end of an asynchronous
// script run, and the stack of package scripts that are running.

#include "platform/com/Com.h"
#include "platform/com/Variant.h"

#include <QString>

#include <cstdint>

struct IScriptCallBack : virtual IUnknown {
    ZMR_INTERFACE("{81107486-7B78-462A-A3F1-7025CFF98FAE}")
    // On the GUI thread, with the function's result and the call's result code.
    virtual void OnFinished(const VARIANT& result, HRESULT code) = 0;
};

// The ids (registry text form) of the package scripts in the running call chain, outermost first.
struct ICallStack : virtual IUnknown {
    ZMR_INTERFACE("{7FC6E1B0-01CD-44AA-9450-73CDE8D99960}")
    virtual void PushCall(const QString& scriptId) = 0;
    virtual void PopCall() = 0;
    virtual std::int32_t CallCount() = 0;
    virtual QString GetCall(std::int32_t index) = 0;
};
