#include "packages/PackageScriptServices.h"

#include "packages/PackageIntf.h"
#include "packages/ScriptLookup.h"
#include "packages/TemplatePreprocessor.h"
#include "packages/items/ModelDef.h"
#include "scripting/ScriptEngineServices.h"

namespace {

com::Ptr<IQuilList> PackageScriptList(const QString& listName)
{
    if (!PackageManager) return nullptr;
    return listName == QLatin1String("MacroList") ? PackageManager->GetMacros()
                                                  : PackageManager->GetScripts();
}

com::Ptr<IPackageScript> ScriptById(const QString& listName, const GUID& id)
{
    const com::Ptr<IQuilList> list = PackageScriptList(listName);
    return list ? com::Query<IPackageScript>(list->GetById(id)) : nullptr;
}

com::Ptr<IPackageScript> ScriptByName(const QString& listName, const QString& name)
{
    const com::Ptr<IQuilList> list = PackageScriptList(listName);
    for (int i = 0; list && i < list->GetCount(); ++i) {
        const auto script = com::Query<IPackageScript>(list->Get(i));
        if (script && script->GetName().compare(name, Qt::CaseInsensitive) == 0) return script;
    }
    return nullptr;
}

// The context counts as a model definition only when it is one.
com::Ptr<IQuilBase> ScriptContextModelDef(IUnknown* context)
{
    return com::Query<IModelDef>(context) ? com::Query<IQuilBase>(context) : nullptr;
}

com::Ptr<IPackageScript> PackageScript(const QString& name, IUnknown* context, const QString& language)
{
    return com::Query<IPackageScript>(FindScript(name, ScriptContextModelDef(context).get(), language));
}

std::vector<com::Ptr<IPackageScript>> ScriptsOf(IQuilList* list)
{
    std::vector<com::Ptr<IPackageScript>> scripts;
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (auto script = com::Query<IPackageScript>(list->Get(i))) scripts.push_back(std::move(script));
    return scripts;
}

std::vector<com::Ptr<IPackageScript>> PackageScripts(const QString& name, IUnknown* modelDef,
                                                     const QString& language)
{
    return ScriptsOf(FindPackageScripts(name, ScriptContextModelDef(modelDef).get(), language).get());
}

std::vector<com::Ptr<IPackageScript>> PackageScriptsLike(IPackageScript* script, const QString& language)
{
    return ScriptsOf(FindScriptsForObject(com::Query<IQuilBase>(script).get(), language).get());
}

std::vector<com::Ptr<IPackageScript>> EventScripts(const QString& name, IUnknown* context)
{
    std::vector<com::Ptr<IPackageScript>> scripts;
    for (const auto& item : FindEventScripts(name, ScriptContextModelDef(context).get()))
        if (auto script = com::Query<IPackageScript>(item)) scripts.push_back(std::move(script));
    return scripts;
}

com::Ptr<IUnknown> ScriptPackage(IPackageScript* script)
{
    const auto item = com::Query<IQuilBase>(script);
    return item ? com::Ptr<IUnknown>(item->GetOwner().get()) : nullptr;
}

} // namespace

void InstallPackageScriptServices()
{
    TScriptEngineServices& services = ScriptEngineServices();
    services.FindScriptById = &ScriptById;
    services.FindScriptByName = &ScriptByName;
    services.FindPackageScript = &PackageScript;
    services.FindPackageScripts = &PackageScripts;
    services.FindPackageScriptsLike = &PackageScriptsLike;
    services.FindEventScripts = &EventScripts;
    services.GetScriptPackage = &ScriptPackage;
    services.PreprocessInternalScript = &PreprocessInternalScript;
}

void UninstallPackageScriptServices()
{
    TScriptEngineServices& services = ScriptEngineServices();
    services.FindScriptById = nullptr;
    services.FindScriptByName = nullptr;
    services.FindPackageScript = nullptr;
    services.FindPackageScripts = nullptr;
    services.FindPackageScriptsLike = nullptr;
    services.FindEventScripts = nullptr;
    services.GetScriptPackage = nullptr;
    services.PreprocessInternalScript = nullptr;
}
