#pragma once
// The JScript engine behind IActiveScript: one Duktape heap, used only on the engine's base thread.
//
// Rules that keep C++ and Duktape's error handling apart: Duktape raises errors by longjmp. Every
// Duktape call that can run script code (calls, property access on script objects, conversions
// of objects) runs inside a protected call (duk_safe_call), whose callback holds no C++ object;
// native functions do their C++ work in a helper that returns before the error is thrown; an
// allocation failure inside Duktape is fatal (the fatal handler ends the program), so pushing
// values needs no protection.
//
// JScriptEngine.cpp holds the engine's states, code and error reports; JScriptBridge.cpp the
// values and objects that cross between the script and the host.

#include "platform/activescript/ActiveScript.h"
#include "platform/com/DispatchIdStamp.h"
#include "platform/com/Object.h"

#include "duktape.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace activescript {

class JScriptEngineImpl;

// The operating system's id of the calling thread.
std::uint32_t CurrentThreadId();

// What script objects handed to the host know of their engine: the engine while it lives. The
// objects may be released on any thread and may outlive the engine.
struct EngineLink {
    QMutex lock;
    JScriptEngineImpl* engine = nullptr;
};

// A script object (function, object, the global object) as a dispatch object for the host. Its
// members are resolved by name at each GetIDsOfNames; it works on the engine's base thread only.
class ScriptObjectDispatch final : public com::Object<IDispatch> {
public:
    ScriptObjectDispatch(std::shared_ptr<EngineLink> link, std::uint32_t key);
    ~ScriptObjectDispatch() override;

    HRESULT GetIDsOfNames(const IID& iid, const QString* names, std::uint32_t count, LCID lcid,
                          DISPID* dispIds) override;
    HRESULT Invoke(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, std::uint32_t* argErr) override;

    bool BelongsTo(const JScriptEngineImpl* engine) const;
    std::uint32_t Key() const { return FKey; }

private:
    std::shared_ptr<EngineLink> FLink;
    std::uint32_t FKey;
};

class JScriptEngineImpl final : public IActiveScript, public IActiveScriptParse32 {
public:
    JScriptEngineImpl();
    ~JScriptEngineImpl();
    JScriptEngineImpl(const JScriptEngineImpl&) = delete;
    JScriptEngineImpl& operator=(const JScriptEngineImpl&) = delete;

    HRESULT QueryInterface(const IID& iid, void** object) override;
    std::int32_t AddRef() override { return ++FRefCount; }
    std::int32_t Release() override;
    // A counted reference unless the last one is already gone (the engine is being destroyed).
    bool TryAddRef();

    // IActiveScript
    HRESULT SetScriptSite(IActiveScriptSite* site) override;
    HRESULT GetScriptSite(const IID& iid, void** object) override;
    HRESULT SetScriptState(SCRIPTSTATE state) override;
    HRESULT GetScriptState(SCRIPTSTATE* state) override;
    HRESULT Close() override;
    HRESULT AddNamedItem(const QString& name, std::uint32_t flags) override;
    HRESULT AddTypeLib(const GUID& typeLib, std::uint32_t major, std::uint32_t minor,
                       std::uint32_t flags) override;
    HRESULT GetScriptDispatch(const QString& itemName, IDispatch** dispatch) override;
    HRESULT GetCurrentScriptThreadID(SCRIPTTHREADID* id) override;
    HRESULT GetScriptThreadID(std::uint32_t osThreadId, SCRIPTTHREADID* id) override;
    HRESULT GetScriptThreadState(SCRIPTTHREADID id, SCRIPTTHREADSTATE* state) override;
    HRESULT InterruptScriptThread(SCRIPTTHREADID id, const EXCEPINFO* excepInfo,
                                  std::uint32_t flags) override;
    HRESULT Clone(IActiveScript** script) override;

    // IActiveScriptParse32
    HRESULT InitNew() override;
    HRESULT AddScriptlet(const QString& defaultName, const QString& code, const QString& itemName,
                         const QString& subItemName, const QString& eventName, const QString& delimiter,
                         std::uint32_t sourceContextCookie, std::uint32_t startingLineNumber,
                         std::uint32_t flags, BSTR* name, EXCEPINFO* excepInfo) override;
    HRESULT ParseScriptText(const QString& code, const QString& itemName, IUnknown* context,
                            const QString& delimiter, std::uint32_t sourceContextCookie,
                            std::uint32_t startingLineNumber, std::uint32_t flags, VARIANT* result,
                            EXCEPINFO* excepInfo) override;

    // The execution-timeout check of the heap: true while the running script is to stop.
    bool CheckStop();

    // ---- script objects handed to the host (ScriptObjectDispatch) ----
    HRESULT ScriptObjectIdOfName(std::uint32_t key, const QString& name, DISPID* id);
    HRESULT InvokeScriptObject(std::uint32_t key, DISPID id, std::uint16_t flags, DISPPARAMS* params,
                               VARIANT* result, EXCEPINFO* excepInfo);
    // Called by a script object's destructor on any thread; the heap forgets the object later, on
    // the base thread.
    void ForgetScriptObject(std::uint32_t key);

    // ---- the bridge's native functions (JScriptBridge.cpp), base thread only ----
    static JScriptEngineImpl* FromContext(duk_context* ctx);
    // Runs a native method on the calling Duktape thread; -1 when it left an error to throw (C++
    // exceptions become such errors).
    int RunNative(duk_context* ctx, int (JScriptEngineImpl::*method)(duk_context*));
    int NativeHostGet(duk_context* ctx);
    int NativeHostSet(duk_context* ctx);
    int NativeHostHas(duk_context* ctx);
    int NativeHostValueOf(duk_context* ctx);
    int NativeHostToString(duk_context* ctx);
    int NativeInvokeMember(duk_context* ctx);
    int NativeGlobalHas(duk_context* ctx);
    int NativeGlobalGet(duk_context* ctx);
    int NativeGlobalSet(duk_context* ctx);
    int NativeGlobalMemberGetter(duk_context* ctx);
    int NativeGlobalMemberSetter(duk_context* ctx);
    int NativeItemGetter(duk_context* ctx);
    int NativeFinalizeHostObject(duk_context* ctx);
    int NativeNewEnumerator(duk_context* ctx);

private:
    struct NamedItem {
        QString name;
        std::uint32_t flags = 0;
        bool resolved = false;
        com::Ptr<IUnknown> unknown;
        com::Ptr<IDispatch> dispatch;
        com::Ptr<IDispatchIdStamp> stamp;
        com::Ptr<IDispatchValueStamp> values;
    };
    struct ScriptText {
        QString code;        // as the host gave it
        QString compiled;    // what is compiled (a scriptlet wraps the code into a function)
        int prefixLines = 0; // lines of `compiled` before the host's first line
        std::uint32_t cookie = 0;
        std::uint32_t startLine = 0;
        std::uint32_t flags = 0;
        bool done = false;
    };
    // What a member invoker needs at each call: the handle of its host object and the member's id.
    struct InvokerData {
        std::uint32_t handle = 0;
        DISPID id = DISPID_UNKNOWN;
    };
    struct HostObject {
        std::uint32_t handle = 0; // never given twice in one engine
        com::Ptr<IUnknown> unknown;
        com::Ptr<IDispatch> dispatch;
        // When the object promises stable ids: they are kept per its key (see HostIdOfName).
        com::Ptr<IDispatchIdStamp> stamp;
    };
    // The ids kept for one dispatch-id key: the generation they belong to and the slot of their
    // object (name -> id, or -1 for a name the objects do not have) in the heap stash.
    struct KeptIds {
        std::uint64_t generation = 0;
        std::uint32_t slot = 0;
        void* object = nullptr; // the heap pointer of that object
    };
    // What a global member accessor's getter answered last, for the getter to answer again while
    // nothing it depends on has changed; the getter function keeps the object (see GlobalGet).
    struct GlobalAccessor {
        std::uint64_t itemsChanges = 0; // FItemsChanges when it was kept
        std::size_t item = 0;
        const void* key = nullptr;    // the item's dispatch-id key
        std::uint64_t generation = 0; // of the item's ids
        std::uint64_t values = 0;     // of the item's values
        void* object = nullptr;       // heap pointer of the object answered
    };
    // An id kept per key, generation and name string (see HostIdOfName).
    struct KnownId {
        const void* key = nullptr;
        std::uint64_t generation = 0;
        void* name = nullptr;
        DISPID id = DISPID_UNKNOWN;
    };
    // A member invoker kept on a host object's target under a name (see PushKeptInvoker); the target's
    // invokers object keeps both the name string and the invoker alive while the handle is in use.
    struct KeptInvoker {
        std::uint32_t handle = 0;
        void* name = nullptr;
        DISPID id = DISPID_UNKNOWN;
        void* invoker = nullptr;
    };
    // The data of a member invoker by its heap pointer; every invoker made writes its entry, so an
    // entry names the invoker now at that address (see InvokerDataAt).
    struct KnownInvoker {
        void* function = nullptr;
        InvokerData data;
    };
    // Stash entries used at every member use, as heap pointers (the stash keeps them alive).
    struct StashObjects {
        void* itemWrappers = nullptr;
        void* globalObjects = nullptr;
        void* keptIds = nullptr;
        void* hostHandler = nullptr;
        void* finalizer = nullptr;
    };
    // A member's name for error texts: a text, or the string at a stack index, read only when
    // needed.
    struct MemberName {
        const QString* text = nullptr;
        duk_idx_t index = 0;
        bool onFunction = false; // index is a member invoker, which holds the name
    };

    // What a failed script run left behind, read from the error value.
    struct Failure {
        QString description;
        QString fileName;
        QString stack;
        int line = 0; // 1-based line in the compiled text; 0 when not known
        HRESULT code = 0;
        bool syntax = false;
    };

    // ---- JScriptEngine.cpp ----
    HRESULT CheckThread() const;
    // The operating system's thread id that a script thread id stands for.
    std::uint32_t ThreadOf(SCRIPTTHREADID id) const;
    bool Running() const;
    void ChangeState(SCRIPTSTATE state);
    HRESULT EnsureHeap();
    void DestroyHeap();
    void ResetToUninitialized();
    HRESULT Start(SCRIPTSTATE state);
    HRESULT AddText(ScriptText text, bool expression, VARIANT* result, EXCEPINFO* excepInfo);
    HRESULT ExecuteText(std::size_t index, bool expression, VARIANT* result, EXCEPINFO* excepInfo);
    void Enter();
    void Leave();
    // Runs fn protected as an entry into script code; nargs values on the stack are its arguments.
    // On success its nrets results stay on the stack; on failure nothing does, the error is
    // reported (outermost entry) or described in excepInfo (nested entry), and the code answered.
    HRESULT RunProtected(duk_ret_t (*fn)(duk_context*, void*), void* udata, duk_idx_t nargs, duk_idx_t nrets,
                         EXCEPINFO* excepInfo, const bool* compiling = nullptr);
    Failure DescribeError(bool compiling);
    HRESULT ReportFailure(const Failure& failure, EXCEPINFO* excepInfo);
    QString CallStackText(const QString& stack) const;
    int TextIndexOfFile(const QString& fileName) const;
    void DrainForgotten();

    // ---- JScriptBridge.cpp ----
    bool SetUpHeap();
    bool DefineItemGlobal(const QString& name);
    void DropItemCache(const QString& name);
    // The item's index; kNoItem when there is none of that name.
    static constexpr std::size_t kNoItem = static_cast<std::size_t>(-1);
    std::size_t FindItem(const QString& name) const;
    HRESULT ResolveItem(std::size_t index);
    bool PushItemWrapper(std::size_t index);
    bool PushVariant(const VARIANT& value);
    bool ToVariant(duk_idx_t idx, VARIANT& out);
    void PushHostObject(IUnknown* unknown, IDispatch* dispatch);
    HostObject* HostObjectAt(duk_idx_t idx);
    InvokerData InvokerDataAt(duk_idx_t function);
    // HostObjectAt for a Proxy target (the first argument of a trap); the last one is remembered.
    HostObject* HostTargetAt(duk_idx_t idx);
    void PushScriptObject(std::uint32_t key);
    std::uint32_t KeepScriptObject(duk_idx_t idx);
    DISPID NameId(const QString& name);
    HRESULT IdOfName(IDispatch* dispatch, const QString& name, DISPID* id);
    // IdOfName for the name string at the stack index, kept per key for objects that promise
    // stable ids.
    HRESULT HostIdOfName(IDispatch* dispatch, IDispatchIdStamp* stamp, duk_idx_t nameIndex, DISPID* id);
    QString NameText(const MemberName& name);
    // Invokes a host member with the nargs values from first as arguments; pushes the result, or
    // an error to throw (answering false).
    bool InvokeHost(IDispatch* dispatch, DISPID id, const MemberName& name, std::uint16_t flags,
                    duk_idx_t first, int nargs);
    // The call of InvokeHost, its result left in result (true), or an error pushed (false).
    bool CallHost(IDispatch* dispatch, DISPID id, const MemberName& name, std::uint16_t flags,
                  duk_idx_t first, int nargs, VARIANT& result);
    // Pushes a host call's result, or the error that it cannot be converted (false).
    bool PushHostResult(const VARIANT& result, const MemberName& name);
    void PushError(int errorType, const QString& message, HRESULT number = 0);
    // A function that invokes the member of the wrapper's object; the name is the string at the
    // stack index.
    void PushMemberInvoker(duk_idx_t wrapper, DISPID id, duk_idx_t nameIndex);
    // The wrapper's object keeps its invokers from now on (for objects the engine keeps anyway).
    void KeepInvokers(duk_idx_t wrapper);
    void PushKeptInvoker(const HostObject& host, DISPID id);
    int HostDefaultValue(bool asString);
    // The first global-members item that has the member named by the string at the stack index.
    int GlobalMember(duk_idx_t nameIndex, IDispatch** dispatch, DISPID* id, std::size_t* item);
    // Pushes the global member named by the string at the stack index (a value, or an invoker for
    // a call) and answers 1; 0 (nothing pushed) when no global-members item has it; -1 after
    // pushing an error.
    // With accessor, what it needs to answer the same object again is kept there.
    int GlobalGet(duk_idx_t nameIndex, GlobalAccessor* accessor = nullptr);
    void KeepGlobalAnswer(GlobalAccessor* accessor, std::size_t item);
    // The name becomes an accessor property of the global object that reads and writes the member.
    void DefineGlobalMemberAccessor(duk_idx_t nameIndex);

    std::atomic<std::int32_t> FRefCount{0};
    std::shared_ptr<EngineLink> FLink;

    // Guards the lists Clone reads from other threads, and the site that InterruptScriptThread
    // checks; the base thread reads them without it.
    mutable QMutex FLock;
    std::atomic<int> FState{SCRIPTSTATE_UNINITIALIZED};
    std::atomic<std::uint32_t> FBaseThread{0};
    com::Ptr<IActiveScriptSite> FSite;
    com::Ptr<IActiveScriptSiteInterruptPoll> FPoll;
    LCID FLcid = LOCALE_USER_DEFAULT;
    std::vector<NamedItem> FItems;
    std::vector<ScriptText> FTexts;

    duk_context* FCtx = nullptr;
    int FDepth = 0;
    std::atomic<bool> FInScript{false};
    std::atomic<HRESULT> FInterruptCode{0};
    HRESULT FStopCode = 0; // sticky until the outermost entry has returned
    QElapsedTimer FPollTimer;

    std::unordered_map<std::uint32_t, HostObject> FHostObjects;
    std::uint32_t FNextHostObject = 1;
    std::uint32_t FNextScriptObject = 1;
    QMutex FForgottenLock;
    std::vector<std::uint32_t> FForgotten;
    std::atomic<bool> FHasForgotten{false};
    std::unordered_map<const void*, KeptIds> FKeptIds;
    StashObjects FStash;
    // What the fallback scope's has trap found, for the get trap that follows it for the same name.
    struct GlobalLookup {
        void* name = nullptr; // the name string's heap pointer
        std::size_t item = 0;
        DISPID id = DISPID_UNKNOWN;
        std::uint64_t generation = 0; // of the item's ids; only items that promise stable ids
    };
    GlobalLookup FLastGlobal;
    // Per global member accessor, at its getter's magic less one.
    std::vector<GlobalAccessor> FGlobalAccessors;
    // Counts the changes of the named items (added, replaced, resolved, dropped).
    std::uint64_t FItemsChanges = 0;
    // The host object of the Proxy target last looked up (see HostTargetAt).
    void* FLastHostTarget = nullptr;
    HostObject* FLastHost = nullptr;
    // Ids of names kept per key, generation and name string (see HostIdOfName).
    std::array<KnownId, 64> FKnownIds{};
    std::array<KeptInvoker, 64> FKeptInvokers{};
    std::array<KnownInvoker, 64> FKnownInvokers{};
    std::uint32_t FNextKeptIdsSlot = 1;
    QHash<QString, DISPID> FNameIds;
    QStringList FNames;
    int FScriptletCount = 0;
};

} // namespace activescript
