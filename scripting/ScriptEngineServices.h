#pragma once
// What the script engines need of the package side (package scripts and macros, the template
// preprocessor, the system object, the main window). The package side fills the table at start-up;
// while a hook is empty, the engines answer as described at each hook.

#include "platform/com/Com.h"
#include "platform/com/Dispatch.h"

#include <QString>

#include <cstdint>
#include <vector>

// A package script or macro as the engines see it.
struct IPackageScript : virtual IUnknown {
    ZMR_INTERFACE("{6F0A2C71-3B8E-4D52-9A47-1C5E8B0D2F63}")
    virtual GUID GetId() = 0;
    virtual QString GetName() = 0;
    // The script's source text; LoadContents first.
    virtual QString GetText() = 0;
    // The index of its language (0 JScript, 1 VBScript, 2 internal script).
    virtual std::int32_t GetKind() = 0;
    virtual QString GetPackageName() = 0;
    // Reads the script's text from its package when it has not been read yet.
    virtual void LoadContents() = 0;
    // The script's category (9: the scripts that register a scripting class's events).
    virtual std::int32_t GetScriptCategory() { return 0; }
};

// The category of the scripts that register the events of a scripting class.
constexpr std::int32_t kEventRegistrationCategory = 9;

// A macro is told when a run of it starts and ends.
struct IMacro : virtual IUnknown {
    ZMR_INTERFACE("{2B7D4E19-8C03-4A6F-B1E5-5D9C7A3F0E84}")
    virtual void SetRunning(bool running) = 0;
};

// What the script object "System" offers the engines: its own named items, in registration order,
// which every engine adds right after "System".
struct IQuilAOSystem : virtual IUnknown {
    ZMR_INTERFACE("{412B57B3-1E5D-4288-A4D9-FAC58DDB086F}")
    virtual std::int32_t GetNamedItemCount() = 0;
    virtual void GetNamedItem(std::int32_t index, QString& name, com::Ptr<IUnknown>& item, bool& global) = 0;
};

struct TScriptEngineServices {
    // The script of that id in the package manager's list "ScriptList" or "MacroList". Empty: none.
    com::Ptr<IPackageScript> (*FindScriptById)(const QString& listName, const GUID& id) = nullptr;
    // The script of that name (letter case ignored) in the list. Empty: none.
    com::Ptr<IPackageScript> (*FindScriptByName)(const QString& listName, const QString& name) = nullptr;
    // The package search for a script by name that is visible for the context object and accepts
    // the language code. Empty: none.
    com::Ptr<IPackageScript> (*FindPackageScript)(const QString& name, IUnknown* context,
                                                  const QString& languageCode) = nullptr;
    // The package scripts of the name (letter case ignored) that are visible for the model
    // definition (none: all) and accept the language code, in package order: the script that the
    // others derive from first. Empty: none.
    std::vector<com::Ptr<IPackageScript>> (*FindPackageScripts)(const QString& name, IUnknown* modelDef,
                                                                const QString& languageCode) = nullptr;
    // The same for the script's name without a model definition, keeping the scripts whose model
    // visibility agrees with the script's. Empty: none.
    std::vector<com::Ptr<IPackageScript>> (*FindPackageScriptsLike)(IPackageScript* script,
                                                                    const QString& languageCode) = nullptr;
    // The event scripts of a user form or of a scripting class: the scripts of "ScriptList" named name
    // (exactly), in list order, that are visible for the context and of which no visible version
    // re-writes them in the package tree. Empty: none.
    std::vector<com::Ptr<IPackageScript>> (*FindEventScripts)(const QString& name,
                                                              IUnknown* context) = nullptr;
    // The script face of a user-form component ("This" of its event scripts). Empty: the component's
    // own dispatch interface.
    com::Ptr<IDispatch> (*CreateComponentProxy)(IUnknown* component) = nullptr;
    // The package that owns the script. Empty: none.
    com::Ptr<IUnknown> (*GetScriptPackage)(IPackageScript* script) = nullptr;
    // Runs the template preprocessor on an internal script: the generated code and the name of its
    // language. Empty: no code.
    void (*PreprocessInternalScript)(IPackageScript* script, QString& code, QString& language) = nullptr;
    // The script object "System" of a new executor. Empty: executors have no system object.
    com::Ptr<IDispatch> (*CreateSystemObject)() = nullptr;
    // Whether the settings ask for the position of a script error to be shown, and the hand-over of
    // that position (0-based row and column) to the main window. Empty: no position is sent.
    bool (*ShowErrorPosition)() = nullptr;
    void (*PostErrorPosition)(std::int32_t row, std::int32_t column, const GUID& scriptId) = nullptr;
};

TScriptEngineServices& ScriptEngineServices();

// The hook's answer, or none while it is empty.
com::Ptr<IPackageScript> FindPackageScriptById(const QString& listName, const GUID& id);
// "ScriptList" first, then "MacroList".
com::Ptr<IPackageScript> FindScriptOrMacroById(const GUID& id);
