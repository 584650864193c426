#pragma once
// The script-engine interfaces between a script host and a script engine: the engine
// (IActiveScript, IActiveScriptParse32), the host's site that the engine calls back
// (IActiveScriptSite and its window and interrupt-poll companions) and the error object a site
// receives. Strings are wide text (a null QString is the null string); out-parameters receive a
// counted reference that the caller releases, so com::Ptr<T>::put() fits them.

#include "platform/com/Com.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

#include <QString>

#include <cstdint>

using CLSID = GUID;
using SCRIPTTHREADID = std::uint32_t;
// The owner window of the engine's dialogs; an opaque handle.
using HWND = void*;

enum SCRIPTSTATE : std::int32_t {
    SCRIPTSTATE_UNINITIALIZED = 0,
    SCRIPTSTATE_STARTED = 1,
    SCRIPTSTATE_CONNECTED = 2,
    SCRIPTSTATE_DISCONNECTED = 3,
    SCRIPTSTATE_CLOSED = 4,
    SCRIPTSTATE_INITIALIZED = 5,
};

enum SCRIPTTHREADSTATE : std::int32_t {
    SCRIPTTHREADSTATE_NOTINSCRIPT = 0,
    SCRIPTTHREADSTATE_RUNNING = 1,
};

// Script thread ids are the operating system's thread ids; these three stand for a thread by role.
constexpr SCRIPTTHREADID SCRIPTTHREADID_CURRENT = 0xFFFFFFFF;
constexpr SCRIPTTHREADID SCRIPTTHREADID_BASE = 0xFFFFFFFE;
constexpr SCRIPTTHREADID SCRIPTTHREADID_ALL = 0xFFFFFFFD;

// AddNamedItem flags.
constexpr std::uint32_t SCRIPTITEM_ISVISIBLE = 0x00000002;
constexpr std::uint32_t SCRIPTITEM_ISSOURCE = 0x00000004;
constexpr std::uint32_t SCRIPTITEM_GLOBALMEMBERS = 0x00000008;
constexpr std::uint32_t SCRIPTITEM_ISPERSISTENT = 0x00000040;
constexpr std::uint32_t SCRIPTITEM_CODEONLY = 0x00000200;
constexpr std::uint32_t SCRIPTITEM_NOCODE = 0x00000400;

// ParseScriptText and AddScriptlet flags.
constexpr std::uint32_t SCRIPTTEXT_DELAYEXECUTION = 0x00000001;
constexpr std::uint32_t SCRIPTTEXT_ISVISIBLE = 0x00000002;
constexpr std::uint32_t SCRIPTTEXT_ISEXPRESSION = 0x00000020;
constexpr std::uint32_t SCRIPTTEXT_ISPERSISTENT = 0x00000040;
constexpr std::uint32_t SCRIPTTEXT_HOSTMANAGESSOURCE = 0x00000080;

// GetItemInfo masks.
constexpr std::uint32_t SCRIPTINFO_IUNKNOWN = 0x00000001;
constexpr std::uint32_t SCRIPTINFO_ITYPEINFO = 0x00000002;

// InterruptScriptThread flags.
constexpr std::uint32_t SCRIPTINTERRUPT_DEBUG = 0x00000001;
constexpr std::uint32_t SCRIPTINTERRUPT_RAISEEXCEPTION = 0x00000002;

// The locale a host means when it names none.
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;

// The script error was reported to the site's OnScriptError (also the syntax-error code).
constexpr HRESULT SCRIPT_E_REPORTED = static_cast<HRESULT>(0x80020101);
constexpr HRESULT OLESCRIPT_E_SYNTAX = static_cast<HRESULT>(0x80020101);
constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = static_cast<HRESULT>(0x8002802B);
constexpr HRESULT TYPE_E_CANTLOADLIBRARY = static_cast<HRESULT>(0x80029C4A);
// A program id that names no script language.
constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3);
// A language class that has no engine on this platform.
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);
// A thread-bound object called from another thread.
constexpr HRESULT RPC_E_WRONG_THREAD = static_cast<HRESULT>(0x8001010E);

// A script error as the engine reports it to the site. Positions are 0-based.
struct IActiveScriptError : virtual IUnknown {
    ZMR_INTERFACE("{EAE1BA61-A4ED-11CF-8F20-00805F2CD064}")
    // bstrSource names the kind of error, bstrDescription is the message, scode its code (E_ABORT
    // when the script was stopped through the interrupt poll or InterruptScriptThread).
    virtual HRESULT GetExceptionInfo(EXCEPINFO* excepInfo) = 0;
    // The source-context cookie the text was parsed with, the line (counted from the starting line
    // the text was parsed with) and the character position in that line (0 when not known).
    virtual HRESULT GetSourcePosition(std::uint32_t* sourceContext, std::uint32_t* lineNumber,
                                      std::int32_t* charPosition) = 0;
    // E_FAIL when the error has no source line.
    virtual HRESULT GetSourceLineText(BSTR* sourceLine) = 0;
};

// The script call stack at the error, innermost call first, one "name (line n)" per line; empty
// for syntax errors. Offered by the error objects of this platform's engines.
struct IActiveScriptErrorCallStack : virtual IUnknown {
    ZMR_INTERFACE("{072FEC50-D24E-4187-AEB0-E2CAE81F66AB}")
    virtual HRESULT GetCallStack(BSTR* callStack) = 0;
};

// The host's side: the engine asks it for named items and tells it about states and errors.
struct IActiveScriptSite : virtual IUnknown {
    ZMR_INTERFACE("{DB01A1E3-A42B-11CF-8F20-00805F2CD064}")
    // The engine keeps LOCALE_USER_DEFAULT unless the site writes another locale.
    virtual HRESULT GetLCID(LCID* lcid) = 0;
    // The object of a named item (returnMask holds SCRIPTINFO_IUNKNOWN); TYPE_E_ELEMENTNOTFOUND
    // when the site knows no such item. typeInfo may be null.
    virtual HRESULT GetItemInfo(const QString& name, std::uint32_t returnMask, IUnknown** item,
                                ITypeInfo** typeInfo) = 0;
    virtual HRESULT GetDocVersionString(BSTR* version) = 0;
    virtual HRESULT OnScriptTerminate(const VARIANT* result, const EXCEPINFO* excepInfo) = 0;
    virtual HRESULT OnStateChange(SCRIPTSTATE state) = 0;
    virtual HRESULT OnScriptError(IActiveScriptError* error) = 0;
    // Around every entry into script code from outside the engine (not around nested entries).
    virtual HRESULT OnEnterScript() = 0;
    virtual HRESULT OnLeaveScript() = 0;
};

struct IActiveScriptSiteWindow : virtual IUnknown {
    ZMR_INTERFACE("{D10F6761-83E9-11CF-8F20-00805F2CD064}")
    virtual HRESULT GetWindow(HWND* window) = 0;
    virtual HRESULT EnableModeless(bool enable) = 0;
};

// Asked while a script runs (at most every 50 ms): S_FALSE stops the script.
struct IActiveScriptSiteInterruptPoll : virtual IUnknown {
    ZMR_INTERFACE("{539698A0-CDCA-11CF-A5EB-00AA0047A063}")
    virtual HRESULT QueryContinue() = 0;
};

// A script engine. It is bound to the thread that gives it its site (the base thread): every
// operation but GetScriptState, the thread operations, InterruptScriptThread and Clone answers
// RPC_E_WRONG_THREAD on another thread.
struct IActiveScript : virtual IUnknown {
    ZMR_INTERFACE("{BB1A2AE1-A4F9-11CF-8F20-00805F2CD064}")
    virtual HRESULT SetScriptSite(IActiveScriptSite* site) = 0;
    virtual HRESULT GetScriptSite(const IID& iid, void** object) = 0;
    // Started and connected run the code parsed so far; disconnected keeps the script's state for a
    // later reconnection; uninitialized drops the site, the state and everything not persistent;
    // closed is Close.
    virtual HRESULT SetScriptState(SCRIPTSTATE state) = 0;
    virtual HRESULT GetScriptState(SCRIPTSTATE* state) = 0;
    virtual HRESULT Close() = 0;
    // A visible item is a global name of the script; the members of a global-members item are
    // global names themselves. The site's GetItemInfo gives the object when a script first uses it;
    // adding a name again replaces the object.
    virtual HRESULT AddNamedItem(const QString& name, std::uint32_t flags) = 0;
    virtual HRESULT AddTypeLib(const GUID& typeLib, std::uint32_t major, std::uint32_t minor,
                               std::uint32_t flags) = 0;
    // The dispatch whose members are the script's global functions and variables (a null or empty
    // item name, or the name of a named item: one namespace serves all). A script error during its
    // Invoke is reported to the site and answered SCRIPT_E_REPORTED (E_ABORT after an
    // interruption); while a script of the engine runs already (the host was called by it), the
    // error is not reported but answered DISP_E_EXCEPTION with the exception information, and
    // travels on to that script, which may catch it. Script objects handed to the host behave alike.
    virtual HRESULT GetScriptDispatch(const QString& itemName, IDispatch** dispatch) = 0;
    virtual HRESULT GetCurrentScriptThreadID(SCRIPTTHREADID* id) = 0;
    virtual HRESULT GetScriptThreadID(std::uint32_t osThreadId, SCRIPTTHREADID* id) = 0;
    virtual HRESULT GetScriptThreadState(SCRIPTTHREADID id, SCRIPTTHREADSTATE* state) = 0;
    // From any thread: stops the script running on the engine's thread; it ends with the given
    // error code (E_ABORT when none), which reaches the site's OnScriptError. The script cannot
    // catch the interruption.
    virtual HRESULT InterruptScriptThread(SCRIPTTHREADID id, const EXCEPINFO* excepInfo,
                                          std::uint32_t flags) = 0;
    // A new engine without site holding the persistent code and named items.
    virtual HRESULT Clone(IActiveScript** script) = 0;
};

struct IActiveScriptParse32 : virtual IUnknown {
    ZMR_INTERFACE("{BB1A2AE2-A4F9-11CF-8F20-00805F2CD064}")
    virtual HRESULT InitNew() = 0;
    // Defines a global function holding the code and answers its name; scriptlets bound to events
    // (an event name given) answer E_NOTIMPL, as no item raises events here.
    virtual HRESULT AddScriptlet(const QString& defaultName, const QString& code, const QString& itemName,
                                 const QString& subItemName, const QString& eventName,
                                 const QString& delimiter, std::uint32_t sourceContextCookie,
                                 std::uint32_t startingLineNumber, std::uint32_t flags, BSTR* name,
                                 EXCEPINFO* excepInfo) = 0;
    // Runs the code at once in a started engine, otherwise when it starts. Errors are answered as
    // for the Invoke of GetScriptDispatch; with SCRIPTTEXT_ISEXPRESSION the code is an expression
    // whose value goes to result (a started engine only).
    virtual HRESULT ParseScriptText(const QString& code, const QString& itemName, IUnknown* context,
                                    const QString& delimiter, std::uint32_t sourceContextCookie,
                                    std::uint32_t startingLineNumber, std::uint32_t flags, VARIANT* result,
                                    EXCEPINFO* excepInfo) = 0;
};
