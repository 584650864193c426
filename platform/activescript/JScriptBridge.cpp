// The part of JScriptEngineImpl that carries values and objects between the script and the host:
// conversions between Duktape values and variants, host objects seen by the script (Proxy objects
// whose every property get, put and call goes through the object's IDispatch, resolved by name at
// each use), named items, the members of global-members items, and script objects seen by the
// host.

#include "platform/activescript/DuktapeInternals.h"
#include "platform/activescript/DuktapeText.h"
#include "platform/activescript/JScriptEngineImpl.h"
#include "platform/activescript/OleDate.h"
#include "platform/activescript/ScriptEnumerator.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

#include <QMutexLocker>
#include <QVarLengthArray>

#include <cmath>
#include <cstring>
#include <exception>
#include <utility>

namespace activescript {

namespace {

// Hidden symbols (a first byte of 0xFF; "z" is no hexadecimal digit): script code can neither see
// nor make them, and Proxy traps do not apply to them. They are literals, so that Duktape's literal
// cache spares interning them at every member use (duk_get_prop_literal).
#define kHostKey "\xFFzmrHost"
#define kTargetKey "\xFFzmrTarget"
// On a member invoker: its InvokerData, one read per call.
#define kInvokerKey "\xFFzmrInvoker"
#define kNameKey "\xFFzmrName"
// On the target of a host object the engine keeps (named items, global members): its member
// invokers by name, kept with it.
#define kCallsKey "\xFFzmrCalls"
// On the target of a kept global member's host object: the value generation of the item it was read
// from (see NativeGlobalGet).
#define kValueGenerationKey "\xFFzmrValueGeneration"
// On a global member accessor's getter: the object it answered last.
#define kKeptKey "\xFFzmrKept"

// Heap stash entries.
constexpr const char* kStashScriptObjects = "objects"; // key -> script object handed to the host
constexpr const char* kStashItemWrappers = "items";    // item name -> host object
constexpr const char* kStashHostHandler = "hostHandler";
constexpr const char* kStashFinalizer = "finalizer";
constexpr const char* kStashValueOf = "valueOf";
constexpr const char* kStashToString = "toString";
constexpr const char* kStashDate = "Date";
constexpr const char* kStashKeptIds = "ids";                 // slot -> object of name -> id
constexpr const char* kStashGlobalObjects = "globalObjects"; // name -> host object of a global member

// The language's codes for a missing member, for an object that cannot be created and for an
// Enumerator over something that is no collection.
constexpr HRESULT kNoMemberCode = static_cast<HRESULT>(0x800A01B6);
constexpr HRESULT kNotCollectionCode = static_cast<HRESULT>(0x800A01C3);
constexpr HRESULT kCannotCreateCode = static_cast<HRESULT>(0x800A01AD);

QString NoMemberText(const QString& name)
{
    return QStringLiteral("Object doesn't support property or method '%1'").arg(name);
}

// The language's texts for the failures of a host call.
struct HostErrorEntry {
    HRESULT hr;
    const char* text;
};
constexpr HostErrorEntry kHostErrorTexts[] = {
    {DISP_E_TYPEMISMATCH, "Type mismatch"},
    {DISP_E_BADPARAMCOUNT, "Wrong number of arguments or invalid property assignment"},
    {DISP_E_PARAMNOTOPTIONAL, "Argument not optional"},
    {DISP_E_OVERFLOW, "Overflow"},
    {DISP_E_NONAMEDARGS, "Object doesn't support named arguments"},
    {DISP_E_BADINDEX, "Subscript out of range"},
    {E_NOTIMPL, "Not implemented"},
    {E_ABORT, "Operation aborted"},
    {RPC_E_WRONG_THREAD, "The object was called from a thread it does not belong to"},
};

QString HostErrorText(HRESULT hr, const QString& name)
{
    if (hr == DISP_E_MEMBERNOTFOUND || hr == DISP_E_UNKNOWNNAME) return NoMemberText(name);
    for (const HostErrorEntry& entry : kHostErrorTexts)
        if (entry.hr == hr) return QString::fromLatin1(entry.text);
    return QStringLiteral("Call of '%1' failed (0x%2)")
        .arg(name)
        .arg(static_cast<std::uint32_t>(hr), 8, 16, QLatin1Char('0'));
}

// Pushes stash[name].
void PushStashEntry(duk_context* ctx, const char* name)
{
    duk_push_heap_stash(ctx);
    duk_get_prop_string(ctx, -1, name);
    duk_remove(ctx, -2);
}

// A native function whose C++ work is done by an engine method; the method answers the number of
// values it pushed, or -1 after pushing an error, which is thrown here, once no C++ object lives.
template <int (JScriptEngineImpl::*Method)(duk_context*)> duk_ret_t Native(duk_context* ctx)
{
    const int pushed = JScriptEngineImpl::FromContext(ctx)->RunNative(ctx, Method);
    if (pushed < 0) return duk_throw(ctx);
    return pushed;
}

// new ActiveXObject(name): there are no automation servers to create here.
duk_ret_t NativeActiveXObject(duk_context* ctx)
{
    duk_push_error_object_raw(ctx, DUK_ERR_ERROR, nullptr, 0,
                              "Automation server can't create object \"%s\": ActiveXObject is not available",
                              duk_safe_to_string(ctx, 0));
    duk_push_number(ctx, static_cast<double>(kCannotCreateCode));
    duk_put_prop_string(ctx, -2, "number");
    return duk_throw(ctx);
}

// Error.prototype.description, the language's other name of the message.
duk_ret_t NativeGetDescription(duk_context* ctx)
{
    duk_push_this(ctx);
    duk_get_prop_string(ctx, -1, "message");
    return 1;
}

duk_ret_t NativeSetDescription(duk_context* ctx)
{
    duk_push_this(ctx);
    duk_dup(ctx, 0);
    duk_put_prop_string(ctx, -2, "message");
    return 0;
}

void PutFunction(duk_context* ctx, const char* name, duk_c_function fn, duk_idx_t nargs)
{
    duk_push_c_function(ctx, fn, nargs);
    duk_put_prop_string(ctx, -2, name);
}

// Builds what every heap starts with (see SetUpHeap).
duk_ret_t SetUpHeapProtected(duk_context* ctx, void*)
{
    duk_push_heap_stash(ctx);
    duk_push_object(ctx);
    duk_put_prop_string(ctx, -2, kStashScriptObjects);
    duk_push_object(ctx);
    duk_put_prop_string(ctx, -2, kStashItemWrappers);
    duk_push_array(ctx);
    duk_put_prop_string(ctx, -2, kStashKeptIds);
    duk_push_bare_object(ctx);
    duk_put_prop_string(ctx, -2, kStashGlobalObjects);
    duk_push_object(ctx);
    PutFunction(ctx, "get", Native<&JScriptEngineImpl::NativeHostGet>, 3);
    PutFunction(ctx, "set", Native<&JScriptEngineImpl::NativeHostSet>, 4);
    PutFunction(ctx, "has", Native<&JScriptEngineImpl::NativeHostHas>, 2);
    duk_put_prop_string(ctx, -2, kStashHostHandler);
    PutFunction(ctx, kStashFinalizer, Native<&JScriptEngineImpl::NativeFinalizeHostObject>, 2);
    PutFunction(ctx, kStashValueOf, Native<&JScriptEngineImpl::NativeHostValueOf>, 0);
    PutFunction(ctx, kStashToString, Native<&JScriptEngineImpl::NativeHostToString>, 0);
    // The original Date constructor, which no script can replace, for dates from the host.
    duk_get_global_string(ctx, "Date");
    duk_put_prop_string(ctx, -2, kStashDate);
    duk_pop(ctx);

    // Identifiers that nothing else binds are looked up among the members of the global-members
    // items, last.
    duk_push_object(ctx);
    duk_push_object(ctx);
    PutFunction(ctx, "has", Native<&JScriptEngineImpl::NativeGlobalHas>, 2);
    PutFunction(ctx, "get", Native<&JScriptEngineImpl::NativeGlobalGet>, 3);
    PutFunction(ctx, "set", Native<&JScriptEngineImpl::NativeGlobalSet>, 4);
    duk_push_proxy(ctx, 0);
    zmr_duk_set_global_fallback(ctx, -1);
    duk_pop(ctx);

    duk_push_global_object(ctx);
    PutFunction(ctx, "ActiveXObject", NativeActiveXObject, 1);
    PutFunction(ctx, "Enumerator", Native<&JScriptEngineImpl::NativeNewEnumerator>, DUK_VARARGS);
    // Duktape's own extensions are no part of the language; String.fromBufferRaw would let a
    // script make hidden symbols.
    duk_del_prop_string(ctx, -1, "Duktape");
    duk_get_prop_string(ctx, -1, "String");
    duk_del_prop_string(ctx, -1, "fromBufferRaw");
    duk_pop(ctx);
    duk_get_prop_string(ctx, -1, "Error");
    duk_get_prop_string(ctx, -1, "prototype");
    duk_push_string(ctx, "description");
    duk_push_c_function(ctx, NativeGetDescription, 0);
    duk_push_c_function(ctx, NativeSetDescription, 1);
    duk_def_prop(ctx, -4, DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_HAVE_SETTER | DUK_DEFPROP_SET_CONFIGURABLE);
    duk_pop_3(ctx);
    return 0;
}

// [name] -> []: the global accessor of a visible named item.
duk_ret_t DefineItemGlobalProtected(duk_context* ctx, void*)
{
    const duk_idx_t name = duk_get_top(ctx) - 1;
    duk_push_global_object(ctx);
    duk_dup(ctx, name);
    duk_push_c_function(ctx, Native<&JScriptEngineImpl::NativeItemGetter>, 0);
    duk_dup(ctx, name);
    duk_put_prop_literal(ctx, -2, kNameKey);
    duk_def_prop(ctx, -3,
                 DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_SET_CONFIGURABLE | DUK_DEFPROP_SET_ENUMERABLE);
    return 0;
}

// [object key] -> [has]
duk_ret_t HasProperty(duk_context* ctx, void*)
{
    duk_push_boolean(ctx, duk_has_prop(ctx, -2));
    return 1;
}

struct InvokeState {
    bool put = false;
    std::uint16_t flags = 0;
    duk_idx_t nargs = 0;
    bool notFound = false;
};

// [object key value] -> [undefined] for a put; otherwise [object key-or-undefined args...] ->
// [result]: the member (the object itself for an undefined key) is called when the flags ask for
// a method and it is callable, else its value is the result when they ask for a property.
duk_ret_t InvokeMember(duk_context* ctx, void* udata)
{
    // A protected call runs in its caller's frame: the arguments are the topmost values.
    auto* state = static_cast<InvokeState*>(udata);
    if (state->put) {
        duk_put_prop(ctx, -3);
        duk_push_undefined(ctx);
        return 1;
    }
    const duk_idx_t object = duk_get_top(ctx) - state->nargs - 2;
    const duk_idx_t key = object + 1;
    const bool method = (state->flags & DISPATCH_METHOD) != 0;
    const bool get = (state->flags & DISPATCH_PROPERTYGET) != 0;
    if (duk_is_undefined(ctx, key)) {
        if (method && duk_is_callable(ctx, object)) {
            // [function undefined args...]: undefined serves as `this`.
            duk_call_method(ctx, state->nargs);
            return 1;
        }
        if (get) {
            duk_dup(ctx, object);
            duk_to_string(ctx, -1);
            return 1;
        }
        state->notFound = true;
        return 0;
    }
    duk_dup(ctx, key);
    duk_get_prop(ctx, object);
    if (method && duk_is_callable(ctx, -1)) {
        duk_replace(ctx, key);
        duk_swap(ctx, object, key);
        duk_call_method(ctx, state->nargs);
        return 1;
    }
    if (get) return 1;
    state->notFound = true;
    return 0;
}

double DecimalToDouble(const DECIMAL& d)
{
    double value = static_cast<double>(d.Hi32) * 18446744073709551616.0 + static_cast<double>(d.Lo64);
    value /= std::pow(10.0, d.scale);
    return (d.sign & 0x80) ? -value : value;
}

// The value a by-reference variant points at, as a plain variant; false for a type that has no
// plain form here.
bool Dereference(const VARIANT& value, VARIANT& out)
{
    const VARTYPE type = static_cast<VARTYPE>(value.vt & ~VT_BYREF);
    if (!value.byref) return false;
    switch (type) {
    case VT_VARIANT:
        out = *value.pvarVal;
        return true;
    case VT_BSTR:
        out = VARIANT::Bstr(*value.pbstrVal);
        return true;
    case VT_DISPATCH:
        out = VARIANT::Dispatch(*value.ppdispVal);
        return true;
    case VT_UNKNOWN:
        out.vt = VT_UNKNOWN;
        out.punkVal = *value.ppunkVal;
        return true;
    case VT_I1:
        out.vt = type;
        out.cVal = *static_cast<std::int8_t*>(value.byref);
        return true;
    case VT_UI1:
        out.vt = type;
        out.bVal = *static_cast<std::uint8_t*>(value.byref);
        return true;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        out.vt = type;
        out.iVal = *static_cast<std::int16_t*>(value.byref);
        return true;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR:
        out.vt = type;
        out.lVal = *static_cast<std::int32_t*>(value.byref);
        return true;
    case VT_R4:
        out.vt = type;
        out.fltVal = *static_cast<float*>(value.byref);
        return true;
    case VT_R8:
    case VT_DATE:
        out.vt = type;
        out.dblVal = *static_cast<double*>(value.byref);
        return true;
    case VT_I8:
    case VT_UI8:
    case VT_CY:
        out.vt = type;
        out.llVal = *static_cast<std::int64_t*>(value.byref);
        return true;
    case VT_DECIMAL:
        out.vt = type;
        out.decVal = *static_cast<DECIMAL*>(value.byref);
        return true;
    default:
        return false;
    }
}

} // namespace

JScriptEngineImpl* JScriptEngineImpl::FromContext(duk_context* ctx)
{
    duk_memory_functions functions;
    duk_get_memory_functions(ctx, &functions);
    return static_cast<JScriptEngineImpl*>(functions.udata);
}

int JScriptEngineImpl::RunNative(duk_context* ctx, int (JScriptEngineImpl::*method)(duk_context*))
{
    // Finalizers run on the heap's own thread; the bridge works on the thread that called.
    struct ContextSwap {
        duk_context*& current;
        duk_context* saved;
        ContextSwap(duk_context*& c, duk_context* ctx) : current(c), saved(c) { current = ctx; }
        ~ContextSwap() { current = saved; }
    } swap(FCtx, ctx);
    try {
        return (this->*method)(ctx);
    } catch (const rtl::Exception& e) {
        PushError(DUK_ERR_ERROR, e.Message());
    } catch (const std::exception& e) {
        PushError(DUK_ERR_ERROR, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        PushError(DUK_ERR_ERROR, QStringLiteral("Unknown error in a host object"));
    }
    return -1;
}

bool JScriptEngineImpl::SetUpHeap()
{
    if (duk_safe_call(FCtx, SetUpHeapProtected, nullptr, 0, 1) != DUK_EXEC_SUCCESS) {
        duk_pop(FCtx);
        return false;
    }
    duk_pop(FCtx);
    for (auto [entry, name] :
         {std::pair{&FStash.itemWrappers, kStashItemWrappers},
          std::pair{&FStash.globalObjects, kStashGlobalObjects}, std::pair{&FStash.keptIds, kStashKeptIds},
          std::pair{&FStash.hostHandler, kStashHostHandler}, std::pair{&FStash.finalizer, kStashFinalizer}}) {
        PushStashEntry(FCtx, name);
        *entry = duk_get_heapptr(FCtx, -1);
        duk_pop(FCtx);
    }
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].flags & SCRIPTITEM_ISVISIBLE) DefineItemGlobal(FItems[i].name);
    return true;
}

bool JScriptEngineImpl::DefineItemGlobal(const QString& name)
{
    PushText(FCtx, name);
    const bool ok = duk_safe_call(FCtx, DefineItemGlobalProtected, nullptr, 1, 1) == DUK_EXEC_SUCCESS;
    duk_pop(FCtx);
    return ok;
}

void JScriptEngineImpl::DropItemCache(const QString& name)
{
    duk_push_heapptr(FCtx, FStash.itemWrappers);
    PushText(FCtx, name);
    duk_del_prop(FCtx, -2);
    duk_pop(FCtx);
}

std::size_t JScriptEngineImpl::FindItem(const QString& name) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].name == name) return i;
    return kNoItem;
}

HRESULT JScriptEngineImpl::ResolveItem(std::size_t index)
{
    if (FItems[index].resolved) return S_OK;
    if (!FSite) return E_UNEXPECTED;
    const QString name = FItems[index].name;
    com::Ptr<IUnknown> unknown;
    const HRESULT hr = FSite->GetItemInfo(name, SCRIPTINFO_IUNKNOWN, unknown.put(), nullptr);
    if (Failed(hr)) return hr;
    if (!unknown) return TYPE_E_ELEMENTNOTFOUND;
    // The site may have added or replaced items meanwhile.
    index = FindItem(name);
    if (index == kNoItem) return TYPE_E_ELEMENTNOTFOUND;
    com::Ptr<IDispatch> dispatch = com::Query<IDispatch>(unknown);
    com::Ptr<IDispatchIdStamp> stamp = com::Query<IDispatchIdStamp>(dispatch);
    com::Ptr<IDispatchValueStamp> values = com::Query<IDispatchValueStamp>(dispatch);
    QMutexLocker locker(&FLock);
    NamedItem& item = FItems[index];
    std::swap(item.unknown, unknown);
    std::swap(item.dispatch, dispatch);
    std::swap(item.stamp, stamp);
    std::swap(item.values, values);
    item.resolved = true;
    ++FItemsChanges;
    locker.unlock();
    return S_OK;
}

bool JScriptEngineImpl::PushItemWrapper(std::size_t index)
{
    const QString name = FItems[index].name;
    duk_push_heapptr(FCtx, FStash.itemWrappers);
    PushText(FCtx, name);
    duk_get_prop(FCtx, -2);
    if (!duk_is_undefined(FCtx, -1)) {
        duk_remove(FCtx, -2);
        return true;
    }
    duk_pop_2(FCtx);
    if (Failed(ResolveItem(index))) return false;
    index = FindItem(name);
    if (index == kNoItem) return false;
    PushHostObject(FItems[index].unknown.get(), FItems[index].dispatch.get());
    KeepInvokers(-1);
    duk_push_heapptr(FCtx, FStash.itemWrappers);
    PushText(FCtx, name);
    duk_dup(FCtx, -3);
    duk_put_prop(FCtx, -3);
    duk_pop(FCtx);
    return true;
}

// ---- values ----

bool JScriptEngineImpl::PushVariant(const VARIANT& value)
{
    if (value.vt & VT_BYREF) {
        VARIANT plain;
        if (!Dereference(value, plain) || (plain.vt & VT_BYREF)) return false;
        return PushVariant(plain);
    }
    switch (value.vt) {
    case VT_EMPTY:
    case VT_ERROR: // a missing optional argument
        duk_push_undefined(FCtx);
        return true;
    case VT_NULL:
        duk_push_null(FCtx);
        return true;
    case VT_I1:
        duk_push_number(FCtx, value.cVal);
        return true;
    case VT_UI1:
        duk_push_number(FCtx, value.bVal);
        return true;
    case VT_I2:
        duk_push_number(FCtx, value.iVal);
        return true;
    case VT_UI2:
        duk_push_number(FCtx, value.uiVal);
        return true;
    case VT_I4:
    case VT_INT:
        duk_push_number(FCtx, value.lVal);
        return true;
    case VT_UI4:
    case VT_UINT:
        duk_push_number(FCtx, value.ulVal);
        return true;
    case VT_I8:
        duk_push_number(FCtx, static_cast<double>(value.llVal));
        return true;
    case VT_UI8:
        duk_push_number(FCtx, static_cast<double>(value.ullVal));
        return true;
    case VT_R4:
        duk_push_number(FCtx, value.fltVal);
        return true;
    case VT_R8:
        duk_push_number(FCtx, value.dblVal);
        return true;
    case VT_CY:
        duk_push_number(FCtx, static_cast<double>(value.cyVal.int64) / 10000.0);
        return true;
    case VT_DECIMAL:
        duk_push_number(FCtx, DecimalToDouble(value.decVal));
        return true;
    case VT_BOOL:
        duk_push_boolean(FCtx, value.boolVal != VARIANT_FALSE);
        return true;
    case VT_DATE:
        PushStashEntry(FCtx, kStashDate);
        duk_push_number(FCtx, TimeValueFromOleDate(value.date));
        duk_new(FCtx, 1);
        return true;
    case VT_BSTR:
    case VT_STRING_ARG:
        PushText(FCtx, value.bstrVal);
        return true;
    case VT_ANSI_STRING:
        PushText(FCtx, rtl::FromAnsi(value.ansiVal));
        return true;
    case VT_DISPATCH: {
        IDispatch* dispatch = value.pdispVal.get();
        if (!dispatch) {
            duk_push_null(FCtx);
            return true;
        }
        // A script object of this engine comes back as itself.
        if (auto* scriptObject = dynamic_cast<ScriptObjectDispatch*>(dispatch);
            scriptObject && scriptObject->BelongsTo(this)) {
            PushScriptObject(scriptObject->Key());
            return true;
        }
        PushHostObject(dispatch, dispatch);
        return true;
    }
    case VT_UNKNOWN: {
        if (!value.punkVal) {
            duk_push_null(FCtx);
            return true;
        }
        const com::Ptr<IDispatch> dispatch = com::Query<IDispatch>(value.punkVal);
        if (dispatch) return PushVariant(VARIANT::Dispatch(dispatch.get()));
        PushHostObject(value.punkVal.get(), nullptr);
        return true;
    }
    default:
        return false;
    }
}

bool JScriptEngineImpl::ToVariant(duk_idx_t idx, VARIANT& out)
{
    idx = duk_normalize_index(FCtx, idx);
    // A variant that holds nothing needs no reset (the arguments of a host call are fresh ones).
    if (out.vt != VT_EMPTY || !out.bstrVal.isNull() || !out.ansiVal.isNull() || out.pdispVal || out.punkVal)
        out = VARIANT();
    out.ullVal = 0;
    switch (duk_get_type(FCtx, idx)) {
    case DUK_TYPE_NONE:
    case DUK_TYPE_UNDEFINED:
        return true;
    case DUK_TYPE_NULL:
        out.vt = VT_NULL;
        return true;
    case DUK_TYPE_BOOLEAN:
        out.vt = VT_BOOL;
        out.boolVal = duk_get_boolean(FCtx, idx) ? VARIANT_TRUE : VARIANT_FALSE;
        return true;
    case DUK_TYPE_NUMBER: {
        // Whole numbers travel as 32-bit integers where they fit, as the language passes them.
        const double number = duk_get_number(FCtx, idx);
        if (std::trunc(number) == number && number >= -2147483648.0 && number <= 2147483647.0 &&
            !(number == 0 && std::signbit(number))) {
            out.vt = VT_I4;
            out.lVal = static_cast<std::int32_t>(number);
        } else {
            out.vt = VT_R8;
            out.dblVal = number;
        }
        return true;
    }
    case DUK_TYPE_STRING:
        out = VARIANT::Bstr(GetText(FCtx, idx));
        return true;
    case DUK_TYPE_OBJECT: {
        if (HostObject* host = HostObjectAt(idx)) {
            if (host->dispatch) {
                out = VARIANT::Dispatch(host->dispatch.get());
            } else {
                out.vt = VT_UNKNOWN;
                out.punkVal = host->unknown;
            }
            return true;
        }
        double timeValue = 0;
        if (zmr_duk_get_date(FCtx, idx, &timeValue)) {
            out = std::isnan(timeValue) ? VARIANT::Null() : VARIANT::Date(OleDateFromTimeValue(timeValue));
            return true;
        }
        break;
    }
    default:
        break;
    }
    // Functions, objects, arrays and the rest: a dispatch object on the script value.
    const std::uint32_t key = KeepScriptObject(idx);
    out = VARIANT::Dispatch(new ScriptObjectDispatch(FLink, key));
    return true;
}

void JScriptEngineImpl::PushHostObject(IUnknown* unknown, IDispatch* dispatch)
{
    std::uint32_t handle = FNextHostObject++;
    if (handle == 0) handle = FNextHostObject++;
    HostObject& host = FHostObjects[handle];
    host.handle = handle;
    host.unknown = unknown;
    host.dispatch = dispatch;
    host.stamp = com::Query<IDispatchIdStamp>(dispatch);
    duk_push_object(FCtx); // the Proxy's target: holds the handle, releases the object when collected
    duk_push_number(FCtx, handle);
    duk_put_prop_literal(FCtx, -2, kHostKey);
    duk_push_heapptr(FCtx, FStash.finalizer);
    duk_set_finalizer(FCtx, -2);
    duk_push_heapptr(FCtx, FStash.hostHandler);
    duk_push_proxy(FCtx, 0);
}

JScriptEngineImpl::HostObject* JScriptEngineImpl::HostObjectAt(duk_idx_t idx)
{
    if (!duk_is_object(FCtx, idx)) return nullptr;
    duk_get_prop_literal(FCtx, idx, kHostKey);
    const bool isHost = duk_is_number(FCtx, -1);
    const auto handle = static_cast<std::uint32_t>(duk_get_number(FCtx, -1));
    duk_pop(FCtx);
    if (!isHost) return nullptr;
    const auto it = FHostObjects.find(handle);
    return it == FHostObjects.end() ? nullptr : &it->second;
}

JScriptEngineImpl::HostObject* JScriptEngineImpl::HostTargetAt(duk_idx_t idx)
{
    // A target's finalizer forgets it before its memory can be used again, so its heap pointer
    // names it while it is remembered.
    void* target = duk_get_heapptr(FCtx, idx);
    if (target && target == FLastHostTarget) return FLastHost;
    HostObject* host = HostObjectAt(idx);
    if (host) {
        FLastHostTarget = target;
        FLastHost = host;
    }
    return host;
}

void JScriptEngineImpl::PushScriptObject(std::uint32_t key)
{
    PushStashEntry(FCtx, kStashScriptObjects);
    duk_get_prop_index(FCtx, -1, key);
    duk_remove(FCtx, -2);
}

std::uint32_t JScriptEngineImpl::KeepScriptObject(duk_idx_t idx)
{
    idx = duk_normalize_index(FCtx, idx);
    std::uint32_t key = FNextScriptObject++;
    if (key == 0) key = FNextScriptObject++;
    PushStashEntry(FCtx, kStashScriptObjects);
    duk_dup(FCtx, idx);
    duk_put_prop_index(FCtx, -2, key);
    duk_pop(FCtx);
    return key;
}

void JScriptEngineImpl::DrainForgotten()
{
    if (!FHasForgotten.load(std::memory_order_relaxed)) return;
    std::vector<std::uint32_t> keys;
    {
        QMutexLocker locker(&FForgottenLock);
        keys.swap(FForgotten);
        FHasForgotten = false;
    }
    if (!FCtx || keys.empty()) return;
    PushStashEntry(FCtx, kStashScriptObjects);
    for (const std::uint32_t key : keys)
        duk_del_prop_index(FCtx, -1, key);
    duk_pop(FCtx);
}

DISPID JScriptEngineImpl::NameId(const QString& name)
{
    const auto it = FNameIds.constFind(name);
    if (it != FNameIds.constEnd()) return it.value();
    FNames.append(name);
    const DISPID id = static_cast<DISPID>(FNames.size());
    FNameIds.insert(name, id);
    return id;
}

HRESULT JScriptEngineImpl::IdOfName(IDispatch* dispatch, const QString& name, DISPID* id)
{
    *id = DISPID_UNKNOWN;
    const HRESULT hr = dispatch->GetIDsOfNames(GUID(), &name, 1, FLcid, id);
    if (Succeeded(hr) && *id == DISPID_UNKNOWN) return DISP_E_UNKNOWNNAME;
    return hr;
}

HRESULT JScriptEngineImpl::HostIdOfName(IDispatch* dispatch, IDispatchIdStamp* stamp, duk_idx_t nameIndex,
                                        DISPID* id)
{
    nameIndex = duk_normalize_index(FCtx, nameIndex);
    std::uint64_t generation = 0;
    const void* key = stamp ? stamp->GetDispatchIdKey(generation) : nullptr;
    if (!key) return IdOfName(dispatch, GetText(FCtx, nameIndex), id);
    // A name string kept as a property name of the ids of a key and generation lives as long as
    // they do; generations are never answered again, so the three name one id.
    void* name = duk_get_heapptr(FCtx, nameIndex);
    KnownId& known =
        FKnownIds[(reinterpret_cast<std::uintptr_t>(key) ^ reinterpret_cast<std::uintptr_t>(name)) / 16 %
                  FKnownIds.size()];
    if (name && known.name == name && known.key == key && known.generation == generation) {
        *id = known.id;
        return *id == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
    }
    // The object of the key's ids, made anew when its generation has changed; the stash keeps it.
    auto [kept, made] = FKeptIds.try_emplace(key);
    if (made) kept->second.slot = FNextKeptIdsSlot++;
    if (made || kept->second.generation != generation) {
        kept->second.generation = generation;
        duk_push_heapptr(FCtx, FStash.keptIds);
        duk_push_bare_object(FCtx);
        kept->second.object = duk_get_heapptr(FCtx, -1);
        duk_put_prop_index(FCtx, -2, kept->second.slot);
        duk_pop(FCtx);
    }
    duk_push_heapptr(FCtx, kept->second.object);
    duk_dup(FCtx, nameIndex);
    duk_get_prop(FCtx, -2);
    if (duk_is_number(FCtx, -1)) {
        *id = static_cast<DISPID>(duk_get_int(FCtx, -1));
        duk_pop_2(FCtx);
        known = {key, generation, name, *id};
        return *id == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
    }
    duk_pop(FCtx);
    const HRESULT hr = IdOfName(dispatch, GetText(FCtx, nameIndex), id);
    // Only what the object said it has or has not is kept; a failure of the look-up is not.
    if (Succeeded(hr) || hr == DISP_E_UNKNOWNNAME || hr == DISP_E_MEMBERNOTFOUND) {
        duk_dup(FCtx, nameIndex);
        duk_push_int(FCtx, Succeeded(hr) ? *id : DISPID_UNKNOWN);
        duk_put_prop(FCtx, -3);
        known = {key, generation, name, Succeeded(hr) ? *id : DISPID_UNKNOWN};
    }
    duk_pop(FCtx);
    return hr;
}

QString JScriptEngineImpl::NameText(const MemberName& name)
{
    if (name.text) return *name.text;
    if (!name.onFunction) return GetText(FCtx, name.index);
    duk_get_prop_literal(FCtx, name.index, kNameKey);
    QString text = GetText(FCtx, -1);
    duk_pop(FCtx);
    return text;
}

// ---- script objects seen by the host ----

HRESULT JScriptEngineImpl::ScriptObjectIdOfName(std::uint32_t key, const QString& name, DISPID* id)
{
    if (const HRESULT hr = CheckThread(); Failed(hr)) return hr;
    if (!FCtx) return E_UNEXPECTED;
    const duk_idx_t top = duk_get_top(FCtx);
    PushScriptObject(key);
    if (duk_is_undefined(FCtx, -1)) {
        duk_set_top(FCtx, top);
        return E_UNEXPECTED;
    }
    PushText(FCtx, name);
    const bool found =
        duk_safe_call(FCtx, HasProperty, nullptr, 2, 1) == DUK_EXEC_SUCCESS && duk_get_boolean(FCtx, -1);
    duk_set_top(FCtx, top);
    if (!found) return DISP_E_UNKNOWNNAME;
    *id = NameId(name);
    return S_OK;
}

HRESULT JScriptEngineImpl::InvokeScriptObject(std::uint32_t key, DISPID id, std::uint16_t flags,
                                              DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo)
{
    if (result) *result = VARIANT();
    if (const HRESULT hr = CheckThread(); Failed(hr)) return hr;
    if (!FCtx) return E_UNEXPECTED;
    const std::uint32_t argc = params ? params->cArgs : 0;
    if (argc > 0 && !params->rgvarg) return E_POINTER;
    const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    if (params && params->cNamedArgs > 0) {
        const bool putValue = put && params->cNamedArgs == 1 && params->rgdispidNamedArgs &&
                              params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
        if (!putValue) return DISP_E_NONAMEDARGS;
    }
    QString name;
    if (id != DISPID_VALUE) {
        if (id < 1 || id > FNames.size()) return DISP_E_MEMBERNOTFOUND;
        name = FNames[id - 1];
    }
    if (put && (id == DISPID_VALUE || argc == 0)) return DISP_E_MEMBERNOTFOUND;
    const duk_idx_t top = duk_get_top(FCtx);
    if (!duk_check_stack(FCtx, static_cast<duk_idx_t>(argc) + 8)) return E_OUTOFMEMORY;
    PushScriptObject(key);
    if (duk_is_undefined(FCtx, -1)) {
        duk_set_top(FCtx, top);
        return E_UNEXPECTED;
    }
    InvokeState state;
    state.put = put;
    state.flags = flags;
    if (put) {
        PushText(FCtx, name);
        if (!PushVariant(params->rgvarg[0])) {
            duk_set_top(FCtx, top);
            return DISP_E_TYPEMISMATCH;
        }
    } else {
        if (id == DISPID_VALUE)
            duk_push_undefined(FCtx);
        else
            PushText(FCtx, name);
        // The block holds the arguments last first.
        for (std::uint32_t i = 0; i < argc; ++i) {
            if (!PushVariant(params->rgvarg[argc - 1 - i])) {
                duk_set_top(FCtx, top);
                return DISP_E_TYPEMISMATCH;
            }
        }
        state.nargs = static_cast<duk_idx_t>(argc);
    }
    HRESULT hr = RunProtected(InvokeMember, &state, duk_get_top(FCtx) - top, 1, excepInfo);
    if (Succeeded(hr)) {
        if (state.notFound)
            hr = DISP_E_MEMBERNOTFOUND;
        else if (result && !put)
            ToVariant(-1, *result);
    }
    duk_set_top(FCtx, top);
    return hr;
}

// ---- host objects seen by the script ----

void JScriptEngineImpl::PushError(int errorType, const QString& message, HRESULT number)
{
    duk_push_error_object_raw(FCtx, errorType, nullptr, 0, "%s", "");
    PushText(FCtx, message);
    duk_put_prop_string(FCtx, -2, "message");
    if (number != 0) {
        duk_push_number(FCtx, static_cast<double>(number));
        duk_put_prop_string(FCtx, -2, "number");
    }
}

bool JScriptEngineImpl::CallHost(IDispatch* dispatch, DISPID id, const MemberName& name, std::uint16_t flags,
                                 duk_idx_t first, int nargs, VARIANT& result)
{
    // The caller holds the object for the call.
    QVarLengthArray<VARIANT, 6> args(nargs);
    for (int i = 0; i < nargs; ++i)
        ToVariant(first + i, args[nargs - 1 - i]);
    DISPPARAMS params;
    params.rgvarg = args.data();
    params.cArgs = static_cast<std::uint32_t>(nargs);
    DISPID putId = DISPID_PROPERTYPUT;
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }
    EXCEPINFO info;
    std::uint32_t argErr = 0;
    const HRESULT hr = dispatch->Invoke(id, GUID(), FLcid, flags, &params, &result, &info, &argErr);
    // Script objects the host let go of are forgotten here too, so that a long-running script does
    // not collect them until it returns.
    args.clear();
    DrainForgotten();
    if (Succeeded(hr)) return true;
    QString message;
    HRESULT number = hr;
    if (hr == DISP_E_EXCEPTION) {
        if (info.pfnDeferredFillIn) info.pfnDeferredFillIn(&info);
        message = info.bstrDescription;
        if (info.scode != 0)
            number = info.scode;
        else if (info.wCode != 0)
            number = static_cast<HRESULT>(0x800A0000u | info.wCode);
    }
    if (message.isEmpty()) message = HostErrorText(number, NameText(name));
    PushError(DUK_ERR_ERROR, message, number);
    return false;
}

bool JScriptEngineImpl::PushHostResult(const VARIANT& result, const MemberName& name)
{
    if (PushVariant(result)) return true;
    PushError(DUK_ERR_TYPE_ERROR, HostErrorText(DISP_E_TYPEMISMATCH, NameText(name)), DISP_E_TYPEMISMATCH);
    return false;
}

bool JScriptEngineImpl::InvokeHost(IDispatch* dispatch, DISPID id, const MemberName& name,
                                   std::uint16_t flags, duk_idx_t first, int nargs)
{
    VARIANT result;
    return CallHost(dispatch, id, name, flags, first, nargs, result) && PushHostResult(result, name);
}

// new Enumerator(collection): a host object walking the collection; no argument walks nothing.
int JScriptEngineImpl::NativeNewEnumerator(duk_context* ctx)
{
    com::Ptr<IEnumVARIANT> source;
    if (duk_get_top(ctx) > 0 && !duk_is_undefined(ctx, 0)) {
        const HostObject* host = HostObjectAt(0);
        const com::Ptr<IUnknown> collection = !host            ? nullptr
                                              : host->dispatch ? com::Ptr<IUnknown>(host->dispatch.get())
                                                               : host->unknown;
        source = ScriptEnumerator::EnumeratorOf(collection.get(), FLcid);
        DrainForgotten();
        if (!source) {
            PushError(DUK_ERR_TYPE_ERROR, QStringLiteral("Object not a collection"), kNotCollectionCode);
            return -1;
        }
    }
    const com::Ptr<ScriptEnumerator> enumerator(new ScriptEnumerator(std::move(source)));
    PushHostObject(static_cast<IDispatch*>(enumerator.get()), enumerator.get());
    return 1;
}

void JScriptEngineImpl::PushMemberInvoker(duk_idx_t wrapper, DISPID id, duk_idx_t nameIndex)
{
    wrapper = duk_normalize_index(FCtx, wrapper);
    nameIndex = duk_normalize_index(FCtx, nameIndex);
    duk_push_c_function(FCtx, Native<&JScriptEngineImpl::NativeInvokeMember>, DUK_VARARGS);
    // The target keeps the object (and its handle) alive while the invoker lives.
    duk_dup(FCtx, wrapper);
    duk_put_prop_literal(FCtx, -2, kTargetKey);
    InvokerData data;
    duk_get_prop_literal(FCtx, wrapper, kHostKey);
    data.handle = static_cast<std::uint32_t>(duk_get_number(FCtx, -1));
    duk_pop(FCtx);
    data.id = id;
    std::memcpy(duk_push_fixed_buffer(FCtx, sizeof data), &data, sizeof data);
    duk_put_prop_literal(FCtx, -2, kInvokerKey);
    duk_dup(FCtx, nameIndex);
    duk_put_prop_literal(FCtx, -2, kNameKey);
    void* function = duk_get_heapptr(FCtx, -1);
    FKnownInvokers[reinterpret_cast<std::uintptr_t>(function) / 16 % FKnownInvokers.size()] = {function,
                                                                                               data};
}

JScriptEngineImpl::InvokerData JScriptEngineImpl::InvokerDataAt(duk_idx_t function)
{
    void* pointer = duk_get_heapptr(FCtx, function);
    KnownInvoker& known =
        FKnownInvokers[reinterpret_cast<std::uintptr_t>(pointer) / 16 % FKnownInvokers.size()];
    if (pointer && known.function == pointer) return known.data;
    InvokerData data;
    duk_get_prop_literal(FCtx, function, kInvokerKey);
    duk_size_t size = 0;
    const void* bytes = duk_get_buffer_data(FCtx, -1, &size);
    if (bytes && size == sizeof data) std::memcpy(&data, bytes, sizeof data);
    duk_pop(FCtx);
    if (pointer && data.handle != 0) known = {pointer, data};
    return data;
}

// Proxy trap get: [target key receiver]
int JScriptEngineImpl::NativeHostGet(duk_context*)
{
    if (!duk_is_string(FCtx, 1)) {
        duk_push_undefined(FCtx);
        return 1;
    }
    const HostObject* host = HostTargetAt(0);
    const com::Ptr<IDispatch> dispatch = host ? host->dispatch : nullptr;
    // A look-up runs no script, so the entry stays where it is meanwhile.
    DISPID id = DISPID_UNKNOWN;
    if (!dispatch || Failed(HostIdOfName(dispatch.get(), host->stamp.get(), 1, &id))) {
        const QString name = GetText(FCtx, 1);
        // The engine's own conversions ask for these; the object's default value answers them.
        if (name == QLatin1String("valueOf") || name == QLatin1String("toString")) {
            PushStashEntry(FCtx, name == QLatin1String("valueOf") ? kStashValueOf : kStashToString);
            return 1;
        }
        if (zmr_duk_caller_is_script_read(FCtx)) {
            PushError(DUK_ERR_TYPE_ERROR, NoMemberText(name), kNoMemberCode);
            return -1;
        }
        duk_push_undefined(FCtx);
        return 1;
    }
    // `object.name(...)`: the call that follows invokes the member as a method.
    if (zmr_duk_caller_is_call(FCtx)) {
        PushKeptInvoker(*host, id);
        return 1;
    }
    return InvokeHost(dispatch.get(), id, MemberName{nullptr, 1}, DISPATCH_PROPERTYGET, 0, 0) ? 1 : -1;
}

// Proxy trap set: [target key value receiver]
int JScriptEngineImpl::NativeHostSet(duk_context*)
{
    if (!duk_is_string(FCtx, 1)) {
        duk_push_false(FCtx);
        return 1;
    }
    const HostObject* host = HostTargetAt(0);
    const com::Ptr<IDispatch> dispatch = host ? host->dispatch : nullptr;
    DISPID id = DISPID_UNKNOWN;
    if (!dispatch || Failed(HostIdOfName(dispatch.get(), host->stamp.get(), 1, &id))) {
        PushError(DUK_ERR_TYPE_ERROR, NoMemberText(GetText(FCtx, 1)), kNoMemberCode);
        return -1;
    }
    if (!InvokeHost(dispatch.get(), id, MemberName{nullptr, 1}, DISPATCH_PROPERTYPUT, 2, 1)) return -1;
    duk_pop(FCtx);
    duk_push_true(FCtx);
    return 1;
}

// Proxy trap has: [target key]
int JScriptEngineImpl::NativeHostHas(duk_context*)
{
    bool found = false;
    if (duk_is_string(FCtx, 1)) {
        const HostObject* host = HostTargetAt(0);
        DISPID id = DISPID_UNKNOWN;
        found = host && host->dispatch &&
                Succeeded(HostIdOfName(host->dispatch.get(), host->stamp.get(), 1, &id));
    }
    duk_push_boolean(FCtx, found);
    return 1;
}

int JScriptEngineImpl::NativeHostValueOf(duk_context*)
{
    return HostDefaultValue(false);
}

int JScriptEngineImpl::NativeHostToString(duk_context*)
{
    return HostDefaultValue(true);
}

// valueOf and toString of a host object: its default value (DISPID_VALUE) where it has one.
int JScriptEngineImpl::HostDefaultValue(bool asString)
{
    duk_push_this(FCtx);
    const HostObject* host = HostObjectAt(-1);
    const com::Ptr<IDispatch> dispatch = host ? host->dispatch : nullptr;
    if (dispatch) {
        VARIANT value;
        DISPPARAMS none;
        if (Succeeded(dispatch->Invoke(DISPID_VALUE, GUID(), FLcid, DISPATCH_PROPERTYGET, &none, &value,
                                       nullptr, nullptr)) &&
            value.vt != VT_DISPATCH && value.vt != VT_UNKNOWN && PushVariant(value)) {
            if (asString) duk_safe_to_string(FCtx, -1);
            return 1;
        }
    }
    if (asString)
        duk_push_string(FCtx, "[object]");
    else
        duk_dup(FCtx, -1);
    return 1;
}

void JScriptEngineImpl::KeepInvokers(duk_idx_t wrapper)
{
    wrapper = duk_normalize_index(FCtx, wrapper);
    duk_push_bare_object(FCtx);
    duk_put_prop_literal(FCtx, wrapper, kCallsKey);
}

// In the get trap [target key receiver]: the invoker of the member, the one kept on the target
// when the target keeps them and it is for the same id.
void JScriptEngineImpl::PushKeptInvoker(const HostObject& host, DISPID id)
{
    void* name = duk_get_heapptr(FCtx, 1);
    KeptInvoker& known = FKeptInvokers[(host.handle * 31u + reinterpret_cast<std::uintptr_t>(name) / 16) %
                                       FKeptInvokers.size()];
    if (name && known.handle == host.handle && known.name == name && known.id == id) {
        duk_push_heapptr(FCtx, known.invoker);
        return;
    }
    duk_get_prop_literal(FCtx, 0, kCallsKey);
    if (!duk_is_object(FCtx, -1)) {
        duk_pop(FCtx);
        PushMemberInvoker(0, id, 1);
        return;
    }
    const duk_idx_t calls = duk_get_top_index(FCtx);
    duk_dup(FCtx, 1);
    duk_get_prop(FCtx, calls);
    if (!duk_is_function(FCtx, -1) || InvokerDataAt(-1).id != id) {
        duk_pop(FCtx);
        PushMemberInvoker(0, id, 1);
        duk_dup(FCtx, 1);
        duk_dup(FCtx, -2);
        duk_put_prop(FCtx, calls);
    }
    duk_remove(FCtx, calls);
    // The invokers object now holds the name as a key and the invoker as its value.
    if (name) known = {host.handle, name, id, duk_get_heapptr(FCtx, -1)};
}

// A member fetched for a call: [args...]; the function holds the object's handle and the id (read
// at every call), the object's target and the name (read for an error text only).
int JScriptEngineImpl::NativeInvokeMember(duk_context*)
{
    const duk_idx_t nargs = duk_get_top(FCtx);
    duk_push_current_function(FCtx);
    const InvokerData data = InvokerDataAt(-1);
    const auto found = data.handle != 0 ? FHostObjects.find(data.handle) : FHostObjects.end();
    const com::Ptr<IDispatch> dispatch = found != FHostObjects.end() ? found->second.dispatch : nullptr;
    const MemberName name{nullptr, nargs, true};
    if (!dispatch) {
        PushError(DUK_ERR_TYPE_ERROR, NoMemberText(NameText(name)), kNoMemberCode);
        return -1;
    }
    // A call with arguments may also be an indexed property read: `list.Item(0)`.
    return InvokeHost(dispatch.get(), data.id, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, 0, nargs) ? 1
                                                                                                       : -1;
}

int JScriptEngineImpl::GlobalMember(duk_idx_t nameIndex, IDispatch** dispatch, DISPID* id, std::size_t* item)
{
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        if (!(FItems[i].flags & SCRIPTITEM_GLOBALMEMBERS)) continue;
        if (Failed(ResolveItem(i)) || i >= FItems.size()) continue;
        // The item's object lives while the item does; a look-up runs no script.
        IDispatch* candidate = FItems[i].dispatch.get();
        if (!candidate || Failed(HostIdOfName(candidate, FItems[i].stamp.get(), nameIndex, id))) continue;
        candidate->AddRef();
        *dispatch = candidate;
        *item = i;
        return 1;
    }
    return 0;
}

// Fallback scope trap has: [target key]
int JScriptEngineImpl::NativeGlobalHas(duk_context*)
{
    bool found = false;
    if (duk_is_string(FCtx, 1)) {
        com::Ptr<IDispatch> dispatch;
        DISPID id = DISPID_UNKNOWN;
        std::size_t item = 0;
        found = GlobalMember(1, dispatch.put(), &id, &item) != 0;
        std::uint64_t generation = 0;
        if (found && FItems[item].stamp && FItems[item].stamp->GetDispatchIdKey(generation))
            FLastGlobal = {duk_get_heapptr(FCtx, 1), item, id, generation};
    }
    duk_push_boolean(FCtx, found);
    return 1;
}

// Fallback scope trap get: [target key receiver]
int JScriptEngineImpl::NativeGlobalGet(duk_context*)
{
    const int pushed = GlobalGet(1);
    if (pushed == 0) {
        duk_push_undefined(FCtx);
        return 1;
    }
    // From now on the name is a property of the global object, found without the fallback scope.
    if (pushed > 0) DefineGlobalMemberAccessor(1);
    return pushed;
}

// The accessor of a member of a global-members item that was read once: []
int JScriptEngineImpl::NativeGlobalMemberGetter(duk_context*)
{
    // The object answered last, while the item, its ids and its values are as they were.
    const int slot = duk_get_current_magic(FCtx);
    const bool keeps = slot > 0 && static_cast<std::size_t>(slot) <= FGlobalAccessors.size();
    if (const GlobalAccessor* accessor = keeps ? &FGlobalAccessors[slot - 1] : nullptr;
        accessor && accessor->object && accessor->itemsChanges == FItemsChanges) {
        const NamedItem& item = FItems[accessor->item];
        std::uint64_t generation = 0;
        if (item.stamp && item.values && item.stamp->GetDispatchIdKey(generation) == accessor->key &&
            generation == accessor->generation &&
            item.values->GetDispatchValueGeneration() == accessor->values && !zmr_duk_caller_is_call(FCtx)) {
            duk_push_heapptr(FCtx, accessor->object);
            return 1;
        }
    }
    duk_push_current_function(FCtx);
    duk_get_prop_literal(FCtx, -1, kNameKey);
    GlobalAccessor kept;
    const int pushed = GlobalGet(duk_get_top_index(FCtx), keeps ? &kept : nullptr);
    // The getter keeps the object it answers again (the host may have made accessors meanwhile).
    if (keeps && static_cast<std::size_t>(slot) <= FGlobalAccessors.size()) {
        if (pushed > 0 && kept.object) {
            duk_dup(FCtx, -1);
            duk_put_prop_literal(FCtx, -4, kKeptKey);
        }
        FGlobalAccessors[slot - 1] = kept;
    }
    if (pushed != 0) return pushed;
    PushError(DUK_ERR_REFERENCE_ERROR, QStringLiteral("'%1' is undefined").arg(GetText(FCtx, -1)));
    return -1;
}

// [value]
int JScriptEngineImpl::NativeGlobalMemberSetter(duk_context*)
{
    duk_push_current_function(FCtx);
    duk_get_prop_literal(FCtx, -1, kNameKey);
    const duk_idx_t name = duk_get_top_index(FCtx);
    com::Ptr<IDispatch> dispatch;
    DISPID id = DISPID_UNKNOWN;
    std::size_t item = 0;
    if (!GlobalMember(name, dispatch.put(), &id, &item)) {
        // No item has the name any more: the script's own global takes it.
        duk_push_global_object(FCtx);
        duk_dup(FCtx, name);
        duk_del_prop(FCtx, -2);
        duk_dup(FCtx, name);
        duk_dup(FCtx, 0);
        duk_put_prop(FCtx, -3);
        return 0;
    }
    if (!InvokeHost(dispatch.get(), id, MemberName{nullptr, name}, DISPATCH_PROPERTYPUT, 0, 1)) return -1;
    return 0;
}

void JScriptEngineImpl::DefineGlobalMemberAccessor(duk_idx_t nameIndex)
{
    nameIndex = duk_normalize_index(FCtx, nameIndex);
    duk_push_global_object(FCtx);
    duk_dup(FCtx, nameIndex);
    duk_push_c_function(FCtx, Native<&JScriptEngineImpl::NativeGlobalMemberGetter>, 0);
    duk_dup(FCtx, nameIndex);
    duk_put_prop_literal(FCtx, -2, kNameKey);
    // The getter's magic numbers its slot; past what a magic holds, getters keep nothing.
    if (FGlobalAccessors.size() < 0x7FFF) {
        FGlobalAccessors.emplace_back();
        duk_set_magic(FCtx, -1, static_cast<duk_int_t>(FGlobalAccessors.size()));
    }
    duk_push_c_function(FCtx, Native<&JScriptEngineImpl::NativeGlobalMemberSetter>, 1);
    duk_dup(FCtx, nameIndex);
    duk_put_prop_literal(FCtx, -2, kNameKey);
    duk_def_prop(FCtx, -4, DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_HAVE_SETTER | DUK_DEFPROP_SET_CONFIGURABLE);
    duk_pop(FCtx);
}

int JScriptEngineImpl::GlobalGet(duk_idx_t nameIndex, GlobalAccessor* accessor)
{
    nameIndex = duk_normalize_index(FCtx, nameIndex);
    com::Ptr<IDispatch> dispatch;
    DISPID id = DISPID_UNKNOWN;
    std::size_t item = 0;
    // The has trap that came just before for this name found the member already.
    const GlobalLookup last = std::exchange(FLastGlobal, GlobalLookup());
    std::uint64_t generation = 0;
    if (duk_is_string(FCtx, nameIndex) && last.name == duk_get_heapptr(FCtx, nameIndex) &&
        last.item < FItems.size() && FItems[last.item].dispatch && FItems[last.item].stamp &&
        FItems[last.item].stamp->GetDispatchIdKey(generation) && generation == last.generation) {
        dispatch = FItems[last.item].dispatch;
        id = last.id;
        item = last.item;
    } else if (!duk_is_string(FCtx, nameIndex) || !GlobalMember(nameIndex, dispatch.put(), &id, &item)) {
        return 0;
    }
    if (zmr_duk_caller_is_call(FCtx)) {
        if (!PushItemWrapper(item)) {
            duk_push_undefined(FCtx);
            return 1;
        }
        PushMemberInvoker(-1, id, nameIndex);
        return 1;
    }
    // A registry of named objects whose values have not changed since the kept object was read
    // answers the same object again: it is not asked.
    IDispatchValueStamp* values = FItems[item].values.get();
    const double valueGeneration = values ? static_cast<double>(values->GetDispatchValueGeneration()) : -1;
    if (values) {
        duk_push_heapptr(FCtx, FStash.globalObjects);
        duk_dup(FCtx, nameIndex);
        duk_get_prop(FCtx, -2);
        bool current = false;
        if (duk_is_object(FCtx, -1)) {
            duk_get_prop_literal(FCtx, -1, kValueGenerationKey);
            current = duk_is_number(FCtx, -1) && duk_get_number(FCtx, -1) == valueGeneration;
            duk_pop(FCtx);
        }
        if (current) {
            duk_remove(FCtx, -2);
            KeepGlobalAnswer(accessor, item);
            return 1;
        }
        duk_pop_2(FCtx);
    }
    VARIANT result;
    if (!CallHost(dispatch.get(), id, MemberName{nullptr, nameIndex}, DISPATCH_PROPERTYGET, 0, 0, result))
        return -1;
    // A member that answers the object it answered before gives the script the same host object
    // again, instead of a new one at every use.
    const bool object = result.vt == VT_DISPATCH && result.pdispVal;
    if (object) {
        duk_push_heapptr(FCtx, FStash.globalObjects);
        duk_dup(FCtx, nameIndex);
        duk_get_prop(FCtx, -2);
        const HostObject* kept = HostObjectAt(-1);
        if (kept && kept->dispatch.get() == result.pdispVal.get()) {
            duk_remove(FCtx, -2);
            if (values) {
                duk_push_number(FCtx, valueGeneration);
                duk_put_prop_literal(FCtx, -2, kValueGenerationKey);
                KeepGlobalAnswer(accessor, item);
            }
            return 1;
        }
        duk_pop_2(FCtx);
    }
    if (!PushHostResult(result, MemberName{nullptr, nameIndex})) return -1;
    if (object && HostObjectAt(-1)) {
        KeepInvokers(-1);
        if (values) {
            duk_push_number(FCtx, valueGeneration);
            duk_put_prop_literal(FCtx, -2, kValueGenerationKey);
        }
        duk_push_heapptr(FCtx, FStash.globalObjects);
        duk_dup(FCtx, nameIndex);
        duk_dup(FCtx, -3);
        duk_put_prop(FCtx, -3);
        duk_pop(FCtx);
        if (values) KeepGlobalAnswer(accessor, item);
    }
    return 1;
}

// The object on the stack top is what the item's member answers while the item's ids and values
// stay as they are: kept for the accessor, unless an earlier item could take the name meanwhile.
void JScriptEngineImpl::KeepGlobalAnswer(GlobalAccessor* accessor, std::size_t item)
{
    if (!accessor) return;
    *accessor = GlobalAccessor();
    for (std::size_t i = 0; i < item; ++i)
        if (FItems[i].flags & SCRIPTITEM_GLOBALMEMBERS) return;
    const NamedItem& named = FItems[item];
    if (!named.stamp || !named.values) return;
    std::uint64_t generation = 0;
    const void* key = named.stamp->GetDispatchIdKey(generation);
    if (!key) return;
    *accessor = {FItemsChanges,
                 item,
                 key,
                 generation,
                 named.values->GetDispatchValueGeneration(),
                 duk_get_heapptr(FCtx, -1)};
}

// Fallback scope trap set: [target key value receiver]
int JScriptEngineImpl::NativeGlobalSet(duk_context*)
{
    com::Ptr<IDispatch> dispatch;
    DISPID id = DISPID_UNKNOWN;
    std::size_t item = 0;
    if (!duk_is_string(FCtx, 1) || !GlobalMember(1, dispatch.put(), &id, &item)) {
        duk_push_false(FCtx);
        return 1;
    }
    if (!InvokeHost(dispatch.get(), id, MemberName{nullptr, 1}, DISPATCH_PROPERTYPUT, 2, 1)) return -1;
    duk_pop(FCtx);
    duk_push_true(FCtx);
    return 1;
}

// The global accessor of a visible named item.
int JScriptEngineImpl::NativeItemGetter(duk_context*)
{
    duk_push_current_function(FCtx);
    duk_get_prop_literal(FCtx, -1, kNameKey);
    // The wrapper made at an earlier use, found by the name string itself.
    duk_push_heapptr(FCtx, FStash.itemWrappers);
    duk_dup(FCtx, -2);
    duk_get_prop(FCtx, -2);
    if (!duk_is_undefined(FCtx, -1)) return 1;
    duk_pop_2(FCtx);
    const QString name = GetText(FCtx, -1);
    duk_pop_2(FCtx);
    const std::size_t index = FindItem(name);
    if (index == kNoItem || !PushItemWrapper(index)) {
        PushError(DUK_ERR_REFERENCE_ERROR, QStringLiteral("'%1' is undefined").arg(name));
        return -1;
    }
    return 1;
}

// Finalizer of a host object's target: [object heapDestruct]
int JScriptEngineImpl::NativeFinalizeHostObject(duk_context*)
{
    duk_get_prop_literal(FCtx, 0, kHostKey);
    const bool isHost = duk_is_number(FCtx, -1);
    const auto handle = static_cast<std::uint32_t>(duk_get_number(FCtx, -1));
    duk_pop(FCtx);
    if (!isHost) return 0;
    const auto it = FHostObjects.find(handle);
    if (it == FHostObjects.end()) return 0;
    if (FLastHost == &it->second) {
        FLastHostTarget = nullptr;
        FLastHost = nullptr;
    }
    // Released after the entry is gone: the release may run host code.
    const HostObject released = std::move(it->second);
    FHostObjects.erase(it);
    return 0;
}

} // namespace activescript
