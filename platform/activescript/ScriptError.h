#pragma once
// The error object an engine hands to its site's OnScriptError: a snapshot of the error's
// description, position, source line and call stack.

#include "platform/activescript/ActiveScript.h"
#include "platform/com/Object.h"

namespace activescript {

class ScriptError final : public com::Object<IActiveScriptError, IActiveScriptErrorCallStack> {
public:
    struct Data {
        QString source;      // the kind of error ("JScript runtime error"...)
        QString description; // the message
        HRESULT scode = 0;
        std::uint32_t sourceContext = 0;
        std::uint32_t line = 0; // 0-based
        std::int32_t column = 0;
        QString lineText; // null when there is none
        QString callStack;
    };

    explicit ScriptError(Data data) : FData(std::move(data)) {}

    HRESULT GetExceptionInfo(EXCEPINFO* excepInfo) override;
    HRESULT GetSourcePosition(std::uint32_t* sourceContext, std::uint32_t* lineNumber,
                              std::int32_t* charPosition) override;
    HRESULT GetSourceLineText(BSTR* sourceLine) override;
    HRESULT GetCallStack(BSTR* callStack) override;

private:
    Data FData;
};

} // namespace activescript
