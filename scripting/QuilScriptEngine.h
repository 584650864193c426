#pragma once
// The script engine of one script run. Its scripting object (the named items "ScriptEngine" and
// "Scripting", whose members are global names of the script) resolves more names than the host:
// "ParentScript", "VT", "DefConst", the constants of the executor's table, the functions of the own
// script, the named items of the engine that called this one, the members of the parent script and
// the other package scripts by name.
//
// Each kind of name has its own range of dispatch ids, and a call acts on what its id names: a
// call whose arguments made look-ups of their own (f(g())) still runs f.

#include "scripting/ActiveScriptsPool.h"
#include "scripting/QuilAOScripting.h"
#include "scripting/ScriptEngine.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class TQuilThreatedScriptEngine;
struct IPackageScript;

// --- script languages ---

// 0 "JScript", 1 "VBScript", 2 "Internal Script".
extern const char* const ScriptLanguageNames[3];
// The index of the name (letter case ignored), or -1.
int ScriptLanguageIndex(const QString& name);
// The name, or "Unknown type of script".
QString ScriptLanguageName(int index);

// --- dispatch ids of the engine's names ---
namespace QuilScriptDispId {
constexpr DISPID ForeignScriptFirst = 2404; // + n: package scripts by name
constexpr DISPID ParentScript = 3406;
constexpr DISPID ParentMemberFirst = 3407; // + n: members of the parent script
constexpr DISPID VT = 4408;
constexpr DISPID DefConst = 4409;
constexpr DISPID CallerItemFirst = 4410; // + n: named items of the caller engine
constexpr DISPID ConstantFirst = 5411;   // + the constant's id in the executor's table
// Each table above holds at most this many entries, so no range runs into the next.
constexpr int RangeSize = 1000;
constexpr DISPID ConstantLast = 0x000FFFFF;
constexpr DISPID OwnFunctionFirst = 0x00100000; // + n: functions of the own script
constexpr DISPID OwnFunctionLast = OwnFunctionFirst + 0x000FFFFF;
} // namespace QuilScriptDispId

// --- proxies that other parts make for the engine ---

// The dispatch of another script ("ParentScript", a package script by name, "VT"); the engine tells
// it to let go of its script when the engine closes.
struct IScriptReleasable : virtual IUnknown {
    ZMR_INTERFACE("{C3A1E5D7-2F48-4B6A-9E0C-7D1B3F5A8E92}")
    virtual void ReleaseScript() = 0;
};

class TScriptExecutorAbstract;

// Filled by the script proxies at start-up. Empty: the names answer nothing (code 1, no value).
struct TQuilScriptProxyFactories {
    com::Ptr<IDispatch> (*CreateParentScriptProxy)(TScriptExecutorAbstract* executor,
                                                   IPackageScript* script) = nullptr;
    com::Ptr<IDispatch> (*CreateVTProxy)(TScriptExecutorAbstract* executor, IPackageScript* script) = nullptr;
    com::Ptr<IDispatch> (*CreateForeignScriptProxy)(TScriptExecutorAbstract* executor,
                                                    IPackageScript* ownScript,
                                                    IPackageScript* target) = nullptr;
};
TQuilScriptProxyFactories& QuilScriptProxyFactories();

// --- the engine ---

struct TMapSPSERecord {
    QString Name;
    std::int32_t Index = 0;
    GUID InterfaceId;
    LCID Locale = 0;
};

class TQuilScriptEngine : public TScriptEngine {
public:
    TQuilScriptEngine(TQuilThreatedScriptEngine* owner, const CLSID& languageId);
    ~TQuilScriptEngine() override;

    HRESULT GetIDsOfNamesAtLevel(const IID& iid, const QString* names, std::uint32_t count, LCID lcid,
                                 DISPID* dispIds, std::int32_t level) override;
    HRESULT InvokeAtLevel(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                          VARIANT* result, EXCEPINFO* excepInfo, std::uint32_t* argErr,
                          std::int32_t level) override;

    QString GetErrorDetails() override;
    void SaveMembers(IActiveScriptPoolItem* item) override;
    void LoadMembers(IActiveScriptPoolItem* item) override;
    void CloseScript() override;
    QString GetLanguageCode() override;
    void SetLanguageCode(const QString& code) override;

    void SetCallerEngine(IDispatch* callerEngine) { FCallerEngine = callerEngine; }
    // The threaded engine lets go of the wrapped engine; a script may still hold it.
    void DetachOwner() { FOwner = nullptr; }
    TQuilThreatedScriptEngine* Owner() const { return FOwner; }
    std::int32_t EngineSerial() const { return FEngineSerial; }
    TMembers& MemberMap() { return FMemberMap; }
    const QStringList& CallerItemNames() const { return FCallerItemNames; }

    // "The name of the script" from package "the package", or empty when no script has the id.
    static QString DescribeCallEntry(const QString& scriptIdText);

private:
    struct OwnFunction {
        QString Name;
        DISPID ScriptId = -1;
    };

    HRESULT ResolveOwnFunction(const QString& name, DISPID& id);
    HRESULT CallOwnFunction(int index, DISPPARAMS* params, VARIANT* result);
    HRESULT DefineConstant(DISPPARAMS* params);
    HRESULT GetConstant(std::int32_t constantId, VARIANT* result);
    HRESULT GetCallerItem(int index, VARIANT* result);
    com::Ptr<IDispatch> GetParentScript(HRESULT& code);
    HRESULT InvokeParentMember(int index, std::uint16_t flags, DISPPARAMS* params, VARIANT* result,
                               EXCEPINFO* excepInfo);
    HRESULT GetForeignScript(DISPID id, VARIANT* result);
    int AddParentMember(const QString& name, LCID lcid, const IID& iid);
    com::Ptr<IPackageScript> OwnScript();
    bool IsSourceExecutor();

    TQuilThreatedScriptEngine* FOwner;
    std::vector<OwnFunction> FOwnFunctions;
    com::Ptr<IDispatch> FCallerEngine;
    QStringList FCallerItemNames;
    std::vector<TMapSPSERecord> FParentMembers;
    com::Ptr<IDispatch> FParentDispatch;
    QString FLastConstantName;
    TMembers FMemberMap;
    std::int32_t FEngineSerial;
    std::vector<com::Ptr<IDispatch>> FForeignProxies;
    std::vector<std::pair<QString, com::Ptr<IDispatch>>> FForeignByScript;
    std::vector<com::Ptr<IDispatch>> FParentProxies;
    std::int32_t FObjectSerial;
    bool FResolvingOwn = false;
};

// A pooled engine that keeps the member map of the engine that used it last.
struct IQuilActiveScriptPoolItem : virtual IUnknown {
    ZMR_INTERFACE("{9815FE83-B1BA-4A54-B5AB-00CB60FECF79}")
    virtual TMembers& Members() = 0;
};

class TQuilActiveScriptPoolItem : public TActiveScriptPoolItem, public IQuilActiveScriptPoolItem {
public:
    TMembers& Members() override { return FMembers; }
    HRESULT QueryInterface(const IID& iid, void** object) override;
    std::int32_t AddRef() override { return TActiveScriptPoolItem::AddRef(); }
    std::int32_t Release() override { return TActiveScriptPoolItem::Release(); }

private:
    TMembers FMembers;
};

// The pool-item factory of the Active Scripts pool.
com::Ptr<IActiveScriptPoolItem> CreateQuilPoolItem();
