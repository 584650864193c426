#pragma once
// The scripting base object: the IDispatch face of every object that scripts see. Names become
// dispatch ids from the object's class definition (member id + 1002); a call finds its member
// again from the name, the level, the call kind and the argument types, runs it (native handlers,
// property access, package script code) and turns every failure into the exception information
// that the script engine reports.
//
// Levels: at level 0 a name means its newest registration; at level n the n newest registrations
// of the name are passed over, so a package script can reach the member that it overrides.
//
// A scripting class derives from TQuilAOScripting and names its factory, which derives from
// TQuilAOScriptingFactory:
//
//     class TPERModelFactory : public TQuilAOScriptingFactory {
//         ZMR_QUILAO_FACTORY(TPERModelFactory, TQuilAOScriptingFactory, "")
//     public:
//         void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
//     };
//     class TPERModel : public TQuilAOScripting {
//     public:
//         const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
//         {
//             return &TPERModelFactory::StaticClass();
//         }
//     };

#include "platform/com/Dispatch.h"
#include "platform/com/DispatchIdStamp.h"
#include "platform/com/Variant.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilAOFactory.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

struct IMemberList;

// --- the dispatch-id cache ---

struct TMemberItem {
    TMemberItem() = default;
    TMemberItem(const QString& name, std::int32_t level, std::int32_t dispId, std::uint64_t generation = 0)
        : Name(name), Level(level), DispId(dispId), Generation(generation)
    {
    }
    void Assign(const TMemberItem& other) { *this = other; }

    QString Name;
    std::int32_t Level = 0;
    std::int32_t DispId = 0;
    // The lookup generation of the class's member list when the id was looked up; 0 when unknown.
    std::uint64_t Generation = 0;
};

// Which dispatch id was handed out for which name and level. Names compare exactly (case
// included) and levels must be equal. Each operation is atomic, so look-ups from two threads keep
// the list whole.
class TMembers {
public:
    TMembers() = default;
    TMembers(const TMembers&) = delete;
    TMembers& operator=(const TMembers&) = delete;

    void Add(const QString& name, std::int32_t level, std::int32_t dispId);
    // Clears, then copies the items of other in order.
    void Assign(const TMembers& other);
    // The first item of the name and level; nothing when there is none.
    void Remove(const QString& name, std::int32_t level);
    // Remove, then Add, as one step.
    void Put(const QString& name, std::int32_t level, std::int32_t dispId, std::uint64_t generation = 0);
    bool Exists(const QString& name, std::int32_t level) const;
    // -1 when absent.
    std::int32_t GetDispId(const QString& name, std::int32_t level) const;
    int IndexOf(const QString& name, std::int32_t level) const;
    // The name of the first item with the dispatch id; empty when none.
    QString GetName(std::int32_t dispId) const;
    // The first item with the dispatch id; false when there is none.
    bool FindItem(std::int32_t dispId, TMemberItem& item) const;
    // FindItem without the name: the level and generation of the first item with the dispatch id.
    bool FindLevel(std::int32_t dispId, std::int32_t& level, std::uint64_t& generation) const;
    void Clear();
    int Count() const;
    // A copy of the item; raises the list's bounds error outside the list.
    TMemberItem Item(int index) const;

private:
    int IndexOfLocked(const QString& name, std::int32_t level) const;

    mutable std::mutex FLock;
    std::vector<TMemberItem> FItems;
};

// --- dispatch at a level ---

// Name look-up and call at a level; a proxy asks its target for it to reach an overridden member.
// InvokeAtLevel answers 0 after a call and 1 when the object's class has no class definition; a
// failing call raises (Invoke turns that into exception information).
struct IQuilAOLevelDispatch : virtual IUnknown {
    ZMR_INTERFACE("{14587733-B987-4CAF-AAC5-768E2D3F54FD}")
    virtual HRESULT GetIDsOfNamesAtLevel(const IID& iid, const QString* names, std::uint32_t count, LCID lcid,
                                         DISPID* dispIds, std::int32_t level) = 0;
    virtual HRESULT InvokeAtLevel(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags,
                                  DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                  std::uint32_t* argErr, std::int32_t level) = 0;
};

// The same two operations in the other order.
struct IQuilAOLevelInvoke : virtual IUnknown {
    ZMR_INTERFACE("{8A15D0BC-5447-4008-8E20-9684D0E1FE0F}")
    virtual HRESULT InvokeAtLevel(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags,
                                  DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                  std::uint32_t* argErr, std::int32_t level) = 0;
    virtual HRESULT GetIDsOfNamesAtLevel(const IID& iid, const QString* names, std::uint32_t count, LCID lcid,
                                         DISPID* dispIds, std::int32_t level) = 0;
};

// The first dispatch id of the registered members: member id + QuilAOFirstMemberDispId.
constexpr DISPID QuilAOFirstMemberDispId = 1002;

// The source of the exception information of every failed scripting call.
QString QuilAOErrorSource();

// Runs call (the work of an Invoke) and answers its result; what it raises becomes the exception
// information (excepInfo may be nil: an error box is shown instead where the system shows one):
// - a QuilAO_Exception of code DISP_E_EXCEPTION fills the description with its member and class;
//   one of another code fills nothing; both answer their code;
// - the silent abort, and an EQuilException when there is no excepInfo, go on to the caller;
// - an EQuilException fills its details and its own text as source;
// - any other exception fills its message; both answer DISP_E_EXCEPTION.
// With plainExceptions the abort and EQuilException are treated as any other exception.
// The call goes as a plain function and its context, so that no function object is made per call.
HRESULT InvokeCatchingExceptions(EXCEPINFO* excepInfo, HRESULT (*call)(void*), void* context,
                                 bool plainExceptions);
template <class Call>
HRESULT InvokeWithExceptionInfo(EXCEPINFO* excepInfo, Call&& call, bool plainExceptions = false)
{
    using Callable = std::remove_reference_t<Call>;
    return InvokeCatchingExceptions(
        excepInfo, [](void* context) -> HRESULT { return (*static_cast<Callable*>(context))(); },
        const_cast<void*>(static_cast<const void*>(std::addressof(call))), plainExceptions);
}

// --- the scripting base object ---

// Its names resolve by its class alone (a class that overrides GetIDsOfNames must answer a null key
// from GetDispatchIdKey): a script engine keeps the ids per class.
class TQuilAOScripting : public TQuilAO,
                         public IQuilAOLevelDispatch,
                         public IQuilAOLevelInvoke,
                         public IDispatchIdStamp {
public:
    // An empty key takes the default one (the factory's key).
    explicit TQuilAOScripting(const QString& key = QString());
    ~TQuilAOScripting() override;

    // Level 0. When the class has no class definition, the error is shown in an error box and the
    // answer is DISP_E_MEMBERNOTFOUND.
    HRESULT GetIDsOfNames(const IID& iid, const QString* names, std::uint32_t count, LCID lcid,
                          DISPID* dispIds) override;
    // Id 0 succeeds doing nothing; 1 to 1001 and negative ids go to the automation base; 1002 and
    // above to InvokeAtLevel at level 0, its exceptions turned into exception information.
    HRESULT Invoke(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, std::uint32_t* argErr) override;

    // One name only (named arguments are not resolved): member id + 1002, remembered in Members;
    // DISP_E_MEMBERNOTFOUND with id -1 for an unknown name.
    HRESULT GetIDsOfNamesAtLevel(const IID& iid, const QString* names, std::uint32_t count, LCID lcid,
                                 DISPID* dispIds, std::int32_t level) override;
    // Runs the member that the name behind dispId, the level, the flags and the arguments choose.
    HRESULT InvokeAtLevel(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                          VARIANT* result, EXCEPINFO* excepInfo, std::uint32_t* argErr,
                          std::int32_t level) override;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;

    // The member list of the class definition, with its lookup generation; null without one.
    const void* GetDispatchIdKey(std::uint64_t& generation) override;

    TMembers& Members() { return FMembers; }

    // Runs the handler of the frame's native function or procedure (arguments already in the
    // frame); a function's answer becomes the script's result, dates and nulls keeping their kinds.
    static void RunNativeHandler(rScriptingParams& frame, VARIANT& result);
    // A native value as a script receives it: dates and nulls are given their own variant kinds, so a
    // script reads a date as a date instead of nothing.
    static void ToScriptResult(const QuilAOVariant& value, VARIANT& result);

protected:
    void* GetInterface(const IID& iid) override;
    // The arguments of a native function or procedure checked against its parameters and stored
    // in the call frame, parameter 1 first. Raises EQuilException (code 1012) for too few
    // arguments or an argument type a parameter refuses.
    static void CheckNativeArguments(rScriptingParams& frame, const DISPPARAMS& args);
    // The arguments stored in the frame, parameter 1 first, for a member chosen because it takes
    // them (so no check is left to make).
    static void StoreNativeArguments(rScriptingParams& frame, const DISPPARAMS& args);

private:
    TMembers FMembers;
    IMemberList* FClassMembers = nullptr; // of the class definition; set at the first GetDispatchIdKey
};

// The factory of TQuilAOScripting: key "QuilAOScripting", no members of its own; after the
// registration it hands itself to the package manager, which adds the members that packages
// define for the class.
class TQuilAOScriptingFactory : public TQuilAOFactory {
    ZMR_QUILAO_FACTORY(TQuilAOScriptingFactory, TQuilAOFactory, "QuilAOScripting")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
    void RegisterExtraMembers() override;
};
