#include "logical/LERServices.h"

#include "core/QuilException.h"

#include <map>
#include <utility>

namespace {

std::map<std::pair<std::int32_t, TLEREditObjectKind>, TLEREditObjectFactory>& EditObjectFactories()
{
    static std::map<std::pair<std::int32_t, TLEREditObjectKind>, TLEREditObjectFactory> factories;
    return factories;
}

std::map<std::int32_t, const TBaseClass*>& ObjectClasses()
{
    static std::map<std::int32_t, const TBaseClass*> classes;
    return classes;
}

} // namespace

void RegisterLEREditObject(std::int32_t objectType, TLEREditObjectKind kind, TLEREditObjectFactory factory)
{
    if (factory)
        EditObjectFactories()[{objectType, kind}] = factory;
    else
        EditObjectFactories().erase({objectType, kind});
}

com::Ptr<IUnknown> CreateLEREditObject(std::int32_t objectType, TLEREditObjectKind kind,
                                       const TLEREditObjectRequest& request)
{
    const auto found = EditObjectFactories().find({objectType, kind});
    if (found == EditObjectFactories().end())
        throw EQuilException(QStringLiteral("The edit object %1 is not available in this version.")
                                 .arg(QString::fromLatin1(request.ClassName)));
    return found->second(request);
}

void RegisterLERObjectClass(std::int32_t objectType, const TBaseClass* cls)
{
    if (cls)
        ObjectClasses()[objectType] = cls;
    else
        ObjectClasses().erase(objectType);
}

const TBaseClass* FindLERObjectClass(std::int32_t objectType)
{
    const auto found = ObjectClasses().find(objectType);
    return found == ObjectClasses().end() ? nullptr : found->second;
}

TLERServices& LERServices()
{
    static TLERServices services;
    return services;
}
