#include "platform/activescript/JScriptEngine.h"

#include "platform/activescript/DuktapeInternals.h"
#include "platform/activescript/DuktapeText.h"
#include "platform/activescript/JScriptEngineImpl.h"
#include "platform/activescript/ScriptError.h"

#include <QMutexLocker>
#include <QRegularExpression>
#include <QtGlobal>

#include <cmath>
#include <unistd.h>
#include <utility>

namespace activescript {

namespace {

// The least time between two questions to the site whether the running script may go on.
constexpr qint64 kPollIntervalMs = 50;

const QString kCompileErrorSource = QStringLiteral("JScript compilation error");
const QString kRuntimeErrorSource = QStringLiteral("JScript runtime error");
const QString kInterruptedText = QStringLiteral("Script execution was interrupted");
// The language's own codes for a syntax error and for an exception the script did not catch.
constexpr HRESULT kSyntaxErrorCode = static_cast<HRESULT>(0x800A03EA);
constexpr HRESULT kUncaughtCode = static_cast<HRESULT>(0x800A139E);

void FatalHandler(void*, const char* message)
{
    qFatal("JScript engine: %s", message ? message : "fatal error");
}

struct RunCodeState {
    duk_uint_t compileFlags = 0;
    bool compiling = false;
};

// [source fileName] -> [completion value]
duk_ret_t RunCode(duk_context* ctx, void* udata)
{
    auto* state = static_cast<RunCodeState*>(udata);
    state->compiling = true;
    duk_compile(ctx, state->compileFlags);
    state->compiling = false;
    duk_call(ctx, 0);
    return 1;
}

// [error] -> [message lineNumber fileName stack number]
duk_ret_t ExtractError(duk_context* ctx, void*)
{
    // A protected call runs in its caller's frame: the error is the topmost value.
    const duk_idx_t error = duk_get_top(ctx) - 1;
    if (!duk_is_error(ctx, error)) {
        duk_dup(ctx, error);
        duk_to_string(ctx, -1);
        duk_push_undefined(ctx);
        duk_push_undefined(ctx);
        duk_push_undefined(ctx);
        duk_push_undefined(ctx);
        return 5;
    }
    duk_get_prop_string(ctx, error, "message");
    duk_to_string(ctx, -1);
    duk_get_prop_string(ctx, error, "lineNumber");
    duk_get_prop_string(ctx, error, "fileName");
    duk_get_prop_string(ctx, error, "stack");
    if (!duk_is_undefined(ctx, -1)) duk_to_string(ctx, -1);
    duk_get_prop_string(ctx, error, "number");
    return 5;
}

QString FileNameOf(std::size_t index)
{
    return QStringLiteral("script#%1").arg(index);
}

QStringList SourceLines(const QString& code)
{
    static const QRegularExpression kLineBreak(QStringLiteral("\r\n|\r|\n|\u2028|\u2029"));
    return code.split(kLineBreak);
}

// An error's `number` as a result code: a 32-bit value in either signed or unsigned form.
HRESULT CodeFromNumber(double number)
{
    if (!std::isfinite(number) || number < -2147483648.0 || number >= 4294967296.0) return 0;
    return static_cast<HRESULT>(static_cast<std::uint32_t>(static_cast<std::int64_t>(number)));
}

} // namespace

std::uint32_t CurrentThreadId()
{
    return static_cast<std::uint32_t>(::gettid());
}

com::Ptr<IActiveScript> NewJScriptEngine()
{
    return com::Ptr<IActiveScript>(new JScriptEngineImpl());
}

// ---------------------------------------------------------------------------------------------
// ScriptObjectDispatch

ScriptObjectDispatch::ScriptObjectDispatch(std::shared_ptr<EngineLink> link, std::uint32_t key)
    : FLink(std::move(link)), FKey(key)
{
}

ScriptObjectDispatch::~ScriptObjectDispatch()
{
    QMutexLocker locker(&FLink->lock);
    if (FLink->engine) FLink->engine->ForgetScriptObject(FKey);
}

namespace {

// Runs fn with a counted reference to the linked engine; E_UNEXPECTED once the engine is gone.
template <class Fn> HRESULT WithEngine(EngineLink& link, Fn fn)
{
    JScriptEngineImpl* engine = nullptr;
    {
        QMutexLocker locker(&link.lock);
        if (!link.engine || !link.engine->TryAddRef()) return E_UNEXPECTED;
        engine = link.engine;
    }
    const auto hold = com::Ptr<IActiveScript>::attach(engine);
    return fn(engine);
}

} // namespace

HRESULT ScriptObjectDispatch::GetIDsOfNames(const IID&, const QString* names, std::uint32_t count, LCID,
                                            DISPID* dispIds)
{
    if (!dispIds || (count > 0 && !names)) return E_POINTER;
    for (std::uint32_t i = 0; i < count; ++i)
        dispIds[i] = DISPID_UNKNOWN;
    if (count == 0) return S_OK;
    const HRESULT hr = WithEngine(*FLink, [&](JScriptEngineImpl* engine) {
        return engine->ScriptObjectIdOfName(FKey, names[0], &dispIds[0]);
    });
    if (Failed(hr)) return hr;
    // Scripts know no named parameters.
    return count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
}

HRESULT ScriptObjectDispatch::Invoke(DISPID dispId, const IID&, LCID, std::uint16_t flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* excepInfo, std::uint32_t*)
{
    return WithEngine(*FLink, [&](JScriptEngineImpl* engine) {
        return engine->InvokeScriptObject(FKey, dispId, flags, params, result, excepInfo);
    });
}

bool ScriptObjectDispatch::BelongsTo(const JScriptEngineImpl* engine) const
{
    QMutexLocker locker(&FLink->lock);
    return FLink->engine == engine;
}

// ---------------------------------------------------------------------------------------------
// Engine: identity and states

JScriptEngineImpl::JScriptEngineImpl() : FLink(std::make_shared<EngineLink>())
{
    FLink->engine = this;
}

JScriptEngineImpl::~JScriptEngineImpl()
{
    {
        QMutexLocker locker(&FLink->lock);
        FLink->engine = nullptr;
    }
    DestroyHeap();
}

HRESULT JScriptEngineImpl::QueryInterface(const IID& iid, void** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid == IID_OF(IUnknown) || iid == IID_OF(IActiveScript))
        *object = static_cast<IActiveScript*>(this);
    else if (iid == IID_OF(IActiveScriptParse32))
        *object = static_cast<IActiveScriptParse32*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

std::int32_t JScriptEngineImpl::Release()
{
    const std::int32_t n = --FRefCount;
    if (n == 0) delete this;
    return n;
}

bool JScriptEngineImpl::TryAddRef()
{
    std::int32_t count = FRefCount.load();
    while (count > 0)
        if (FRefCount.compare_exchange_weak(count, count + 1)) return true;
    return false;
}

HRESULT JScriptEngineImpl::CheckThread() const
{
    const std::uint32_t base = FBaseThread.load();
    return base == 0 || base == CurrentThreadId() ? S_OK : RPC_E_WRONG_THREAD;
}

bool JScriptEngineImpl::Running() const
{
    const int state = FState.load();
    return state == SCRIPTSTATE_STARTED || state == SCRIPTSTATE_CONNECTED ||
           state == SCRIPTSTATE_DISCONNECTED;
}

void JScriptEngineImpl::ChangeState(SCRIPTSTATE state)
{
    FState = state;
    if (FSite) FSite->OnStateChange(state);
}

HRESULT JScriptEngineImpl::SetScriptSite(IActiveScriptSite* site)
{
    if (!site) return E_POINTER;
    if (const HRESULT hr = CheckThread(); Failed(hr)) return hr;
    if (FState == SCRIPTSTATE_CLOSED || FSite) return E_UNEXPECTED;
    {
        QMutexLocker locker(&FLock);
        FSite = site;
        FPoll = com::Query<IActiveScriptSiteInterruptPoll>(site);
    }
    FBaseThread = CurrentThreadId();
    LCID lcid = LOCALE_USER_DEFAULT;
    if (Succeeded(site->GetLCID(&lcid))) FLcid = lcid;
    if (FState == SCRIPTSTATE_UNINITIALIZED) ChangeState(SCRIPTSTATE_INITIALIZED);
    return S_OK;
}

HRESULT JScriptEngineImpl::GetScriptSite(const IID& iid, void** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    com::Ptr<IActiveScriptSite> site;
    {
        QMutexLocker locker(&FLock);
        site = FSite;
    }
    if (!site) return S_FALSE;
    return site->QueryInterface(iid, object);
}

HRESULT JScriptEngineImpl::SetScriptState(SCRIPTSTATE state)
{
    if (const HRESULT hr = CheckThread(); Failed(hr)) return hr;
    const int current = FState.load();
    if (current == SCRIPTSTATE_CLOSED) return E_UNEXPECTED;
    switch (state) {
    case SCRIPTSTATE_UNINITIALIZED:
        if (FDepth > 0) return E_UNEXPECTED;
        ResetToUninitialized();
        return S_OK;
    case SCRIPTSTATE_INITIALIZED:
        if (current == SCRIPTSTATE_INITIALIZED) return S_OK;
        if (current != SCRIPTSTATE_UNINITIALIZED || !FSite) return E_UNEXPECTED;
        ChangeState(SCRIPTSTATE_INITIALIZED);
        return S_OK;
    case SCRIPTSTATE_STARTED:
    case SCRIPTSTATE_CONNECTED:
        return Start(state);
    case SCRIPTSTATE_DISCONNECTED:
        if (!Running()) return E_UNEXPECTED;
        if (current != SCRIPTSTATE_DISCONNECTED) ChangeState(SCRIPTSTATE_DISCONNECTED);
        return S_OK;
    case SCRIPTSTATE_CLOSED:
        return Close();
    }
    return E_INVALIDARG;
}

HRESULT JScriptEngineImpl::GetScriptState(SCRIPTSTATE* state)
{
    if (!state) return E_POINTER;
    *state = static_cast<SCRIPTSTATE>(FState.load());
    return S_OK;
}

HRESULT JScriptEngineImpl::Start(SCRIPTSTATE state)
{
    if (!FSite) return E_UNEXPECTED;
    if (FState == state) return S_OK;
    if (const HRESULT hr = EnsureHeap(); Failed(hr)) return hr;
    ChangeState(state);
    // Code parsed before the start runs now, in order; its errors go to the site.
    for (std::size_t i = 0; i < FTexts.size(); ++i)
        if (!FTexts[i].done) ExecuteText(i, false, nullptr, nullptr);
    return S_OK;
}

HRESULT JScriptEngineImpl::Close()
{
    if (const HRESULT hr = CheckThread(); Failed(hr)) return hr;
    if (FState == SCRIPTSTATE_CLOSED) return S_OK;
    // Closing from inside the running script would pull the heap from under it.
    if (FDepth > 0) return E_UNEXPECTED;
    DestroyHeap();
    ChangeState(SCRIPTSTATE_CLOSED);
    std::vector<NamedItem> items;
    std::vector<ScriptText> texts;
    com::Ptr<IActiveScriptSite> site;
    com::Ptr<IActiveScriptSiteInterruptPoll> poll;
    {
        QMutexLocker locker(&FLock);
        items.swap(FItems);
        ++FItemsChanges;
        texts.swap(FTexts);
        site = std::move(FSite);
        poll = std::move(FPoll);
    }
    return S_OK;
}

void JScriptEngineImpl::ResetToUninitialized()
{
    DestroyHeap();
    if (FState != SCRIPTSTATE_UNINITIALIZED) ChangeState(SCRIPTSTATE_UNINITIALIZED);
    std::vector<NamedItem> dropped;
    com::Ptr<IActiveScriptSite> site;
    com::Ptr<IActiveScriptSiteInterruptPoll> poll;
    {
        QMutexLocker locker(&FLock);
        std::vector<NamedItem> kept;
        for (NamedItem& item : FItems)
            (item.flags & SCRIPTITEM_ISPERSISTENT ? kept : dropped).push_back(std::move(item));
        FItems.swap(kept);
        ++FItemsChanges;
        std::vector<ScriptText> texts;
        for (ScriptText& text : FTexts) {
            if (!(text.flags & SCRIPTTEXT_ISPERSISTENT)) continue;
            text.done = false;
            texts.push_back(std::move(text));
        }
        FTexts.swap(texts);
        site = std::move(FSite);
        poll = std::move(FPoll);
    }
    FBaseThread = 0;
}

HRESULT JScriptEngineImpl::EnsureHeap()
{
    if (FCtx) return S_OK;
    FCtx = duk_create_heap(nullptr, nullptr, nullptr, this, FatalHandler);
    if (!FCtx) return E_OUTOFMEMORY;
    if (SetUpHeap()) return S_OK;
    DestroyHeap();
    return E_FAIL;
}

void JScriptEngineImpl::DestroyHeap()
{
    if (!FCtx) return;
    // Finalizers release host objects while the heap goes; the rest are released below.
    duk_destroy_heap(FCtx);
    FCtx = nullptr;
    std::unordered_map<std::uint32_t, HostObject> hostObjects;
    hostObjects.swap(FHostObjects);
    hostObjects.clear();
    // The kept ids and the stash objects lived in the heap.
    FKeptIds.clear();
    FKnownIds.fill(KnownId());
    FKeptInvokers.fill(KeptInvoker());
    FKnownInvokers.fill(KnownInvoker());
    FGlobalAccessors.clear();
    FLastHostTarget = nullptr;
    FLastHost = nullptr;
    FLastGlobal = GlobalLookup();
    ++FItemsChanges;
    FStash = StashObjects();
    std::vector<NamedItem> released;
    {
        QMutexLocker locker(&FLock);
        for (NamedItem& item : FItems) {
            NamedItem old;
            old.unknown = std::move(item.unknown);
            old.dispatch = std::move(item.dispatch);
            old.stamp = std::move(item.stamp);
            old.values = std::move(item.values);
            released.push_back(std::move(old));
            item.resolved = false;
        }
    }
    QMutexLocker locker(&FForgottenLock);
    FForgotten.clear();
}

// ---------------------------------------------------------------------------------------------
// Named items, dispatch, threads

HRESULT JScriptEngineImpl::AddNamedItem(const QString& name, std::uint32_t flags)
{
    if (const HRESULT hr = CheckThread(); Failed(hr)) return hr;
    if (FState == SCRIPTSTATE_CLOSED) return E_UNEXPECTED;
    if (name.isEmpty()) return E_INVALIDARG;
    NamedItem replaced;
    {
        QMutexLocker locker(&FLock);
        const std::size_t index = FindItem(name);
        if (index == kNoItem) {
            NamedItem item;
            item.name = name;
            item.flags = flags;
            FItems.push_back(std::move(item));
        } else {
            // The site is asked again for the object at its next use.
            NamedItem& item = FItems[index];
            item.flags = flags;
            item.resolved = false;
            replaced.unknown = std::move(item.unknown);
            replaced.dispatch = std::move(item.dispatch);
            replaced.stamp = std::move(item.stamp);
            replaced.values = std::move(item.values);
        }
        ++FItemsChanges;
    }
    if (!FCtx) return S_OK;
    DropItemCache(name);
    if ((flags & SCRIPTITEM_ISVISIBLE) && !DefineItemGlobal(name)) return E_INVALIDARG;
    return S_OK;
}

HRESULT JScriptEngineImpl::AddTypeLib(const GUID&, std::uint32_t, std::uint32_t, std::uint32_t)
{
    // No type libraries exist on this platform.
    return TYPE_E_CANTLOADLIBRARY;
}

HRESULT JScriptEngineImpl::GetScriptDispatch(const QString& itemName, IDispatch** dispatch)
{
    if (!dispatch) return E_POINTER;
    *dispatch = nullptr;
    if (const HRESULT hr = CheckThread(); Failed(hr)) return hr;
    const int state = FState.load();
    if (state == SCRIPTSTATE_UNINITIALIZED || state == SCRIPTSTATE_CLOSED) return E_UNEXPECTED;
    if (!itemName.isEmpty() && FindItem(itemName) == kNoItem) return E_INVALIDARG;
    if (const HRESULT hr = EnsureHeap(); Failed(hr)) return hr;
    duk_push_global_object(FCtx);
    const std::uint32_t key = KeepScriptObject(-1);
    duk_pop(FCtx);
    *dispatch = new ScriptObjectDispatch(FLink, key);
    (*dispatch)->AddRef();
    return S_OK;
}

HRESULT JScriptEngineImpl::GetCurrentScriptThreadID(SCRIPTTHREADID* id)
{
    if (!id) return E_POINTER;
    *id = CurrentThreadId();
    return S_OK;
}

HRESULT JScriptEngineImpl::GetScriptThreadID(std::uint32_t osThreadId, SCRIPTTHREADID* id)
{
    if (!id) return E_POINTER;
    *id = osThreadId;
    return S_OK;
}

std::uint32_t JScriptEngineImpl::ThreadOf(SCRIPTTHREADID id) const
{
    if (id == SCRIPTTHREADID_CURRENT) return CurrentThreadId();
    if (id == SCRIPTTHREADID_BASE) return FBaseThread.load();
    return id;
}

HRESULT JScriptEngineImpl::GetScriptThreadState(SCRIPTTHREADID id, SCRIPTTHREADSTATE* state)
{
    if (!state) return E_POINTER;
    *state = SCRIPTTHREADSTATE_NOTINSCRIPT;
    if (id == SCRIPTTHREADID_ALL) return E_INVALIDARG;
    const std::uint32_t base = FBaseThread.load();
    if (base != 0 && ThreadOf(id) == base && FInScript) *state = SCRIPTTHREADSTATE_RUNNING;
    return S_OK;
}

HRESULT JScriptEngineImpl::InterruptScriptThread(SCRIPTTHREADID id, const EXCEPINFO* excepInfo, std::uint32_t)
{
    // The engine runs script on its base thread only, so "all threads" is that one.
    const std::uint32_t base = FBaseThread.load();
    const std::uint32_t thread = id == SCRIPTTHREADID_ALL ? base : ThreadOf(id);
    if (base == 0 || thread != base) return id == SCRIPTTHREADID_ALL ? S_OK : E_INVALIDARG;
    if (!FInScript) return S_OK;
    const HRESULT code = excepInfo && Failed(excepInfo->scode) ? excepInfo->scode : E_ABORT;
    FInterruptCode = code;
    return S_OK;
}

HRESULT JScriptEngineImpl::Clone(IActiveScript** script)
{
    if (!script) return E_POINTER;
    *script = nullptr;
    if (FState == SCRIPTSTATE_CLOSED) return E_UNEXPECTED;
    auto clone = com::Ptr<JScriptEngineImpl>(new JScriptEngineImpl());
    {
        QMutexLocker locker(&FLock);
        for (const NamedItem& item : FItems) {
            if (!(item.flags & SCRIPTITEM_ISPERSISTENT)) continue;
            NamedItem copy;
            copy.name = item.name;
            copy.flags = item.flags;
            clone->FItems.push_back(std::move(copy));
        }
        for (const ScriptText& text : FTexts) {
            if (!(text.flags & SCRIPTTEXT_ISPERSISTENT)) continue;
            ScriptText copy = text;
            copy.done = false;
            clone->FTexts.push_back(std::move(copy));
        }
    }
    *script = static_cast<IActiveScript*>(clone.detach());
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Code

HRESULT JScriptEngineImpl::InitNew()
{
    if (const HRESULT hr = CheckThread(); Failed(hr)) return hr;
    if (FState == SCRIPTSTATE_CLOSED) return E_UNEXPECTED;
    if (FSite && FState == SCRIPTSTATE_UNINITIALIZED) ChangeState(SCRIPTSTATE_INITIALIZED);
    return S_OK;
}

HRESULT JScriptEngineImpl::AddScriptlet(const QString& defaultName, const QString& code,
                                        const QString& itemName, const QString&, const QString& eventName,
                                        const QString&, std::uint32_t sourceContextCookie,
                                        std::uint32_t startingLineNumber, std::uint32_t flags, BSTR* name,
                                        EXCEPINFO* excepInfo)
{
    if (!eventName.isEmpty()) return E_NOTIMPL;
    if (const HRESULT hr = CheckThread(); Failed(hr)) return hr;
    const int state = FState.load();
    if (state == SCRIPTSTATE_UNINITIALIZED || state == SCRIPTSTATE_CLOSED) return E_UNEXPECTED;
    if (!itemName.isEmpty() && FindItem(itemName) == kNoItem) return E_INVALIDARG;
    const QString functionName =
        defaultName.isEmpty() ? QStringLiteral("scriptlet%1").arg(++FScriptletCount) : defaultName;
    ScriptText text;
    text.code = code;
    text.compiled = QStringLiteral("function %1() {\n%2\n}").arg(functionName, code);
    text.prefixLines = 1;
    text.cookie = sourceContextCookie;
    text.startLine = startingLineNumber;
    text.flags = flags & ~SCRIPTTEXT_ISEXPRESSION;
    const HRESULT hr = AddText(std::move(text), false, nullptr, excepInfo);
    if (Succeeded(hr) && name) *name = functionName;
    return hr;
}

HRESULT JScriptEngineImpl::ParseScriptText(const QString& code, const QString& itemName, IUnknown*,
                                           const QString&, std::uint32_t sourceContextCookie,
                                           std::uint32_t startingLineNumber, std::uint32_t flags,
                                           VARIANT* result, EXCEPINFO* excepInfo)
{
    if (result) *result = VARIANT();
    if (const HRESULT hr = CheckThread(); Failed(hr)) return hr;
    const int state = FState.load();
    if (state == SCRIPTSTATE_UNINITIALIZED || state == SCRIPTSTATE_CLOSED) return E_UNEXPECTED;
    if (!itemName.isEmpty() && FindItem(itemName) == kNoItem) return E_INVALIDARG;
    const bool expression = (flags & SCRIPTTEXT_ISEXPRESSION) != 0;
    ScriptText text;
    text.code = code;
    text.compiled = code;
    text.cookie = sourceContextCookie;
    text.startLine = startingLineNumber;
    // An expression is evaluated once; it is no code to keep.
    text.flags = expression ? flags & ~SCRIPTTEXT_ISPERSISTENT : flags;
    return AddText(std::move(text), expression, result, excepInfo);
}

HRESULT JScriptEngineImpl::AddText(ScriptText text, bool expression, VARIANT* result, EXCEPINFO* excepInfo)
{
    std::size_t index = 0;
    {
        QMutexLocker locker(&FLock);
        FTexts.push_back(std::move(text));
        index = FTexts.size() - 1;
    }
    if (!Running()) {
        if (!expression) return S_OK;
        QMutexLocker locker(&FLock);
        FTexts.pop_back();
        return E_UNEXPECTED;
    }
    if (const HRESULT hr = EnsureHeap(); Failed(hr)) return hr;
    return ExecuteText(index, expression, result, excepInfo);
}

HRESULT JScriptEngineImpl::ExecuteText(std::size_t index, bool expression, VARIANT* result,
                                       EXCEPINFO* excepInfo)
{
    {
        QMutexLocker locker(&FLock);
        FTexts[index].done = true;
    }
    const duk_idx_t top = duk_get_top(FCtx);
    if (!duk_check_stack(FCtx, 4)) return E_OUTOFMEMORY;
    PushText(FCtx, FTexts[index].compiled);
    PushText(FCtx, FileNameOf(index));
    RunCodeState state;
    state.compileFlags = expression ? DUK_COMPILE_EVAL : 0;
    HRESULT hr = RunProtected(RunCode, &state, 2, 1, excepInfo, &state.compiling);
    if (Succeeded(hr) && result) ToVariant(-1, *result);
    duk_set_top(FCtx, top);
    return hr;
}

// ---------------------------------------------------------------------------------------------
// Entering script code, stopping it, reporting its errors

void JScriptEngineImpl::Enter()
{
    if (FDepth == 0) {
        FStopCode = 0;
        FInterruptCode = 0;
        FPollTimer.start();
        if (FSite) FSite->OnEnterScript();
        FInScript = true;
    }
    ++FDepth;
}

void JScriptEngineImpl::Leave()
{
    if (--FDepth > 0) return;
    FInScript = false;
    FStopCode = 0;
    FInterruptCode = 0;
    if (FSite) FSite->OnLeaveScript();
    DrainForgotten();
}

HRESULT JScriptEngineImpl::RunProtected(duk_ret_t (*fn)(duk_context*, void*), void* udata, duk_idx_t nargs,
                                        duk_idx_t nrets, EXCEPINFO* excepInfo, const bool* compiling)
{
    // The site may drop the host's last reference while the script runs.
    const com::Ptr<IActiveScript> keepAlive(static_cast<IActiveScript*>(this));
    struct Entry {
        JScriptEngineImpl* engine;
        explicit Entry(JScriptEngineImpl* e) : engine(e) { engine->Enter(); }
        ~Entry() { engine->Leave(); }
    } entry(this);
    if (duk_safe_call(FCtx, fn, udata, nargs, nrets) == DUK_EXEC_SUCCESS) return S_OK;
    // [error undefined...]
    duk_pop_n(FCtx, nrets - 1);
    const Failure failure = DescribeError(compiling && *compiling);
    return ReportFailure(failure, excepInfo);
}

bool JScriptEngineImpl::CheckStop()
{
    if (FDepth == 0) return false;
    if (FStopCode != 0) return true;
    if (const HRESULT code = FInterruptCode.exchange(0); code != 0) {
        FStopCode = code;
        return true;
    }
    if (!FPoll || FPollTimer.elapsed() < kPollIntervalMs) return false;
    FPollTimer.restart();
    HRESULT answer = S_OK;
    try {
        answer = FPoll->QueryContinue();
    } catch (...) {
        // This runs inside Duktape, which no C++ exception may cross: a failing poll stops.
        answer = S_FALSE;
    }
    if (answer != S_FALSE) return false;
    FStopCode = E_ABORT;
    return true;
}

JScriptEngineImpl::Failure JScriptEngineImpl::DescribeError(bool compiling)
{
    // [error] -> []
    Failure failure;
    failure.syntax = compiling;
    failure.code = compiling ? kSyntaxErrorCode : kUncaughtCode;
    if (duk_safe_call(FCtx, ExtractError, nullptr, 1, 5) != DUK_EXEC_SUCCESS) {
        duk_pop_n(FCtx, 5);
        failure.description = QStringLiteral("Unknown script error");
        return failure;
    }
    failure.description = GetText(FCtx, -5);
    if (duk_is_number(FCtx, -4)) failure.line = static_cast<int>(duk_get_number(FCtx, -4));
    failure.fileName = GetText(FCtx, -3);
    failure.stack = GetText(FCtx, -2);
    if (duk_is_number(FCtx, -1))
        if (const HRESULT code = CodeFromNumber(duk_get_number(FCtx, -1)); code != 0) failure.code = code;
    duk_pop_n(FCtx, 5);
    if (compiling) {
        // The compiler puts the line into its message; the position is reported on its own.
        static const QRegularExpression kLineSuffix(QStringLiteral("\\s*\\(line \\d+[^)]*\\)$"));
        failure.description.remove(kLineSuffix);
    }
    return failure;
}

HRESULT JScriptEngineImpl::ReportFailure(const Failure& failure, EXCEPINFO* excepInfo)
{
    const bool stopped = FStopCode != 0;
    ScriptError::Data data;
    data.source = failure.syntax ? kCompileErrorSource : kRuntimeErrorSource;
    data.description = stopped ? kInterruptedText : failure.description;
    data.scode = stopped ? FStopCode : failure.code;
    const int index = TextIndexOfFile(failure.fileName);
    if (index >= 0) {
        const ScriptText& text = FTexts[static_cast<std::size_t>(index)];
        const int codeLine = qMax(0, failure.line - 1 - text.prefixLines);
        data.sourceContext = text.cookie;
        data.line = text.startLine + static_cast<std::uint32_t>(codeLine);
        const QStringList lines = SourceLines(text.code);
        if (failure.line > 0 && codeLine < lines.size()) data.lineText = lines[codeLine];
    }
    if (!failure.syntax) data.callStack = CallStackText(failure.stack);
    if (excepInfo) {
        *excepInfo = EXCEPINFO();
        excepInfo->bstrSource = data.source;
        excepInfo->bstrDescription = data.description;
        excepInfo->scode = data.scode;
    }
    // Inside a nested entry the error goes back to the host call that entered, and on to the
    // outer script, which may catch it; only the outermost entry reports.
    if (FDepth > 1) return DISP_E_EXCEPTION;
    const HRESULT answer = stopped ? data.scode : SCRIPT_E_REPORTED;
    if (FSite) {
        const com::Ptr<IActiveScriptError> error(new ScriptError(std::move(data)));
        FSite->OnScriptError(error.get());
    }
    return answer;
}

QString JScriptEngineImpl::CallStackText(const QString& stack) const
{
    // Duktape's lines read "    at name (file:line) flags"; native and internal frames are left out.
    static const QRegularExpression kFrame(QStringLiteral("^\\s+at (.*) \\(([^()]*):(\\d+)\\)(.*)$"));
    QStringList frames;
    for (const QString& line : stack.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = kFrame.match(line);
        if (!match.hasMatch()) continue;
        const int index = TextIndexOfFile(match.captured(2));
        if (index < 0) continue;
        const ScriptText& text = FTexts[static_cast<std::size_t>(index)];
        const int codeLine = qMax(0, match.captured(3).toInt() - 1 - text.prefixLines);
        QString name = match.captured(1);
        if (name == QLatin1String("global"))
            name = QStringLiteral("global code");
        else if (name == QLatin1String("[anon]"))
            name = QStringLiteral("anonymous function");
        frames << QStringLiteral("%1 (line %2)").arg(name).arg(text.startLine + codeLine + 1);
    }
    return frames.join(QLatin1Char('\n'));
}

int JScriptEngineImpl::TextIndexOfFile(const QString& fileName) const
{
    static const QLatin1String kPrefix("script#");
    if (!fileName.startsWith(kPrefix)) return -1;
    bool ok = false;
    const int index = fileName.mid(kPrefix.size()).toInt(&ok);
    return ok && index >= 0 && static_cast<std::size_t>(index) < FTexts.size() ? index : -1;
}

void JScriptEngineImpl::ForgetScriptObject(std::uint32_t key)
{
    QMutexLocker locker(&FForgottenLock);
    FForgotten.push_back(key);
    FHasForgotten = true;
}

} // namespace activescript

extern "C" duk_bool_t zmr_duk_exec_timeout_check(void* udata)
{
    // A heap made without an engine is never stopped.
    return udata && static_cast<activescript::JScriptEngineImpl*>(udata)->CheckStop() ? 1 : 0;
}
