#include "platform/activescript/ScriptError.h"

namespace activescript {

HRESULT ScriptError::GetExceptionInfo(EXCEPINFO* excepInfo)
{
    if (!excepInfo) return E_POINTER;
    *excepInfo = EXCEPINFO();
    excepInfo->bstrSource = FData.source;
    excepInfo->bstrDescription = FData.description;
    excepInfo->scode = FData.scode;
    return S_OK;
}

HRESULT ScriptError::GetSourcePosition(std::uint32_t* sourceContext, std::uint32_t* lineNumber,
                                       std::int32_t* charPosition)
{
    if (sourceContext) *sourceContext = FData.sourceContext;
    if (lineNumber) *lineNumber = FData.line;
    if (charPosition) *charPosition = FData.column;
    return S_OK;
}

HRESULT ScriptError::GetSourceLineText(BSTR* sourceLine)
{
    if (!sourceLine) return E_POINTER;
    *sourceLine = FData.lineText;
    return FData.lineText.isNull() ? E_FAIL : S_OK;
}

HRESULT ScriptError::GetCallStack(BSTR* callStack)
{
    if (!callStack) return E_POINTER;
    *callStack = FData.callStack;
    return S_OK;
}

} // namespace activescript
