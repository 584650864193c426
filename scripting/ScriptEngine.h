#pragma once
// The host of one script engine for one script: it sets the engine up (or takes a pooled one of the
// calling thread that parsed the same script), gives it a site, loads the script, publishes the
// system's objects as named items, looks up and calls the script's functions and reports script
// errors. Every call into an engine happens on the thread that made it. The host is itself the
// scripting object "ScriptEngine", so a script reaches its own host.

#include "platform/activescript/ActiveScript.h"
#include "scripting/ActiveScriptSite.h"
#include "scripting/ActiveScriptsPool.h"
#include "scripting/QuilAOClassDef.h"
#include "scripting/QuilAOScripting.h"
#include "scripting/RegInterfaceProxy.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

struct IScriptEngineHost : virtual IUnknown {
    ZMR_INTERFACE("{225E1990-EFDC-4E4A-BF6A-2F6A89CE9FA3}")
    virtual com::Ptr<IActiveScriptSite> GetScriptSite() = 0;
};

class TScriptEngine;
using TScriptEngineErrorEvent =
    std::function<void(TScriptEngine* engine, const QString& source, std::int32_t column, std::int32_t row,
                       const QString& description)>;

// The program-id look-up of a language name (at most 25 characters).
HRESULT LanguageToClassId(const QString& language, CLSID& classId);

class TScriptEngine : public TQuilAOScripting, public IScriptEngineHost {
public:
    explicit TScriptEngine(const CLSID& languageId);
    ~TScriptEngine() override;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;
    const TQuilAOClassDefClass& GetClassDefClass() const override
    {
        return TQuilAOPermanentClassDef::StaticClass();
    }

    // Sets the engine up and loads the script (by id when the text is empty). Raises when the
    // language has no engine. False when the set-up or the parse failed (a parse error has been
    // reported through the site).
    bool LoadScript(const QString& scriptText, const GUID& scriptId);
    void AddNamedItem(const QByteArray& name, IUnknown* item, bool global);
    void ClearNamedItems();
    HRESULT GetScriptDispatch(com::Ptr<IDispatch>& dispatch);
    HRESULT GetDispatchFunctionId(IDispatch* dispatch, const QString& name, DISPID& id);
    HRESULT GetOwnFunctionId(const QString& name, DISPID& id);
    HRESULT InvokeFunction(IDispatch* dispatch, DISPID id, VARIANT* result, DISPPARAMS* params);
    // From any thread.
    void Interrupt();
    void SetFunctionName(const QByteArray& name) { FFunctionName = name; }
    void SetScriptName(const QByteArray& name) { FScriptName = name; }
    void SetScriptId(const GUID& id) { FScriptId = id; }

    // IScriptEngineHost
    com::Ptr<IActiveScriptSite> GetScriptSite() override;

    virtual void OnScriptError(const QString& source, std::int32_t column, std::int32_t row,
                               const QString& description);
    virtual QString GetErrorDetails();
    virtual void SaveMembers(IActiveScriptPoolItem* item) = 0;
    virtual void LoadMembers(IActiveScriptPoolItem* item) = 0;
    virtual void CloseScript();
    virtual QString GetLanguageCode() { return QString(); }
    virtual void SetLanguageCode(const QString&) {}

    bool ScriptLoaded() const { return FScriptLoaded; }
    bool ScriptConnected() const { return FScriptConnected; }
    bool HasSite() const { return static_cast<bool>(FSite); }
    TActiveScriptSite* SiteObject() const { return FSiteObject; }
    const com::Ptr<IRegInterfaceProxy>& NamedItems() const { return FNamedItems; }
    const com::Ptr<IActiveScriptPoolItem>& PoolItem() const { return FPoolItem; }
    std::int32_t Serial() const { return FSerial; }
    const QString& ErrorSource() const { return FErrorSource; }
    const QString& ErrorDescription() const { return FErrorDescription; }
    std::int32_t ErrorRow() const { return FErrorRow; }
    std::int32_t ErrorColumn() const { return FErrorColumn; }
    const QString& ErrorCallStack() const { return FErrorCallStack; }
    TScriptEngineErrorEvent OnError;
    const QByteArray& FunctionName() const { return FFunctionName; }
    const QByteArray& ScriptName() const { return FScriptName; }
    const GUID& ScriptId() const { return FScriptId; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    // Answers the set-up's success; isNew tells whether a new engine was made.
    bool SetUpEngine(const QString& scriptText, const GUID& scriptId, bool& isNew);
    void AttachSite();

    bool FScriptLoaded = false;
    com::Ptr<IActiveScript> FEngine;
    com::Ptr<IActiveScriptParse32> FParser;
    com::Ptr<IScriptProxy> FSiteProxy;
    com::Ptr<IActiveScriptSite> FSite;
    CLSID FLanguageId;
    com::Ptr<IRegInterfaceProxy> FNamedItems;
    com::Ptr<IActiveScriptPoolItem> FPoolItem;
    std::int32_t FSerial;
    bool FScriptConnected = false;
    QString FErrorSource;
    QString FErrorDescription;
    std::int32_t FErrorRow = 0;
    std::int32_t FErrorColumn = 0;
    QString FErrorCallStack;
    TActiveScriptSite* FSiteObject = nullptr;
    QByteArray FFunctionName;
    QByteArray FScriptName;
    GUID FScriptId;
};

// Key "ScriptEngine": "CallTemplate" (does nothing) and "Language" (the language code).
class TScriptEngineFactory : public TQuilAOScriptingFactory {
    ZMR_QUILAO_FACTORY(TScriptEngineFactory, TQuilAOScriptingFactory, "ScriptEngine")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};
