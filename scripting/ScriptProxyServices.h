#pragma once
// What the proxies of other package scripts ("ParentScript", "VT", a script named by a script) need
// of the parts built on top of the scripting object model: the package manager's scripts and the
// script engines. Package scripts, packages and model definitions are known here only as objects
// that these services understand. The services are filled once at start-up; while they are empty,
// the script proxies find no script.

#include "platform/com/Com.h"
#include "platform/com/Dispatch.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The script executor that made a script proxy: it owns the call stack of the run and the language
// code that chooses the scripts. The proxies do not count it.
struct IScriptProxyExecutor : virtual IUnknown {
    ZMR_INTERFACE("{B00EBA70-A043-44FB-9F6A-C6F145263395}")
    virtual void PushCall(const QString& text) = 0;
    virtual void PopCall() = 0;
    virtual QByteArray GetLanguageCode() = 0;
};

// A script engine that runs one package script for a proxy, held in use while the proxy holds it.
struct IScriptProxyEngine : virtual IUnknown {
    ZMR_INTERFACE("{F1733C4F-3AF9-4230-B9EB-02749A1928B4}")
    // The namespace of the loaded script: its global functions.
    virtual com::Ptr<IDispatch> GetScriptDispatch() = 0;
    // Gives the engine back to its pool (release, then detach while a use is added, then the use
    // dropped). Called once; the proxy forgets the engine afterwards.
    virtual void ReleaseEngine() = 0;
};

enum class TScriptNameCheck {
    Defined,
    NotDefined,
    // The script's source could not be loaded into an engine to look.
    NotLoadable,
};

struct IScriptProxyServices : virtual IUnknown {
    ZMR_INTERFACE("{D19AA95E-E6C2-4AF3-AEE0-7D5DEF8BE042}")
    // The package scripts of the name visible for the model definition (nil: all) that accept the
    // language code, oldest first along the scripts' derivation (the most derived comes last).
    virtual std::vector<com::Ptr<IUnknown>> FindPackageScripts(const QString& name, IUnknown* modelDef,
                                                               const QByteArray& languageCode) = 0;
    // The same for the script's name without a model definition, keeping only the scripts whose model
    // visibility agrees with the script's.
    virtual std::vector<com::Ptr<IUnknown>> FindPackageScriptsLike(IUnknown* script,
                                                                   const QByteArray& languageCode) = 0;
    virtual GUID GetScriptId(IUnknown* script) = 0;
    virtual QString GetScriptName(IUnknown* script) = 0;
    // The package that owns the script.
    virtual com::Ptr<IUnknown> GetScriptPackage(IUnknown* script) = 0;
    // Loads the script's contents from its package when that has not happened yet.
    virtual void LoadScript(IUnknown* script) = 0;
    // Whether the script defines the name: an engine for the script's language and id from the engine
    // pool, the script loaded into it (binding the executor to an engine that has none), the name
    // looked up in its namespace, the engine given back.
    virtual TScriptNameCheck ScriptDefines(IUnknown* script, const QString& name,
                                           IScriptProxyExecutor* executor) = 0;
    // A loaded, prepared engine for the script with the id, bound to the executor; nil when none
    // could be made. Raises what the engine raises.
    virtual com::Ptr<IScriptProxyEngine> OpenEngineForScript(const GUID& scriptId,
                                                             IScriptProxyExecutor* executor) = 0;
};

// Set once at start-up by the package manager's side; nil empties it.
void SetScriptProxyServices(IScriptProxyServices* services);
com::Ptr<IScriptProxyServices> ScriptProxyServices();
