#include "scripting/ScriptEngineServices.h"

TScriptEngineServices& ScriptEngineServices()
{
    static TScriptEngineServices services;
    return services;
}

com::Ptr<IPackageScript> FindPackageScriptById(const QString& listName, const GUID& id)
{
    const auto find = ScriptEngineServices().FindScriptById;
    return find ? find(listName, id) : com::Ptr<IPackageScript>();
}

com::Ptr<IPackageScript> FindScriptOrMacroById(const GUID& id)
{
    if (com::Ptr<IPackageScript> script = FindPackageScriptById(QStringLiteral("ScriptList"), id))
        return script;
    return FindPackageScriptById(QStringLiteral("MacroList"), id);
}
