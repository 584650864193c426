#include "model/EditObjectFactories.h"

#include "model/Base.h"

#include <map>
#include <utility>

namespace {

using TFactoryKey = std::pair<std::int32_t, std::int32_t>; // model kind, object type

std::map<TFactoryKey, TEditObjectFactory>& ObjectFactories()
{
    static std::map<TFactoryKey, TEditObjectFactory> factories;
    return factories;
}

std::map<TFactoryKey, TListEditObjectFactory>& ListFactories()
{
    static std::map<TFactoryKey, TListEditObjectFactory> factories;
    return factories;
}

template <class Factory>
void Store(std::map<TFactoryKey, Factory>& map, std::int32_t kind, std::int32_t type, Factory factory)
{
    if (factory)
        map[{kind, type}] = std::move(factory);
    else
        map.erase({kind, type});
}

// The kind's own factory, else the one for every kind; nullptr when neither exists.
template <class Factory>
const Factory* Lookup(const std::map<TFactoryKey, Factory>& map, std::int32_t kind, std::int32_t type)
{
    auto found = map.find({kind, type});
    if (found == map.end() && kind != 0) found = map.find({0, type});
    return found == map.end() ? nullptr : &found->second;
}

} // namespace

void RegisterEditObjectFactory(std::int32_t modelKind, std::int32_t objectType, TEditObjectFactory factory)
{
    Store(ObjectFactories(), modelKind, objectType, std::move(factory));
}

void RegisterListEditObjectFactory(std::int32_t modelKind, std::int32_t itemType,
                                   TListEditObjectFactory factory)
{
    Store(ListFactories(), modelKind, itemType, std::move(factory));
}

com::Ptr<IUnknown> CreateRegisteredEditObject(std::int32_t modelKind, IQuilBase* root, IQuilBase* object)
{
    if (!object) return nullptr;
    const auto* factory = Lookup(ObjectFactories(), modelKind, object->GetObjectType());
    return factory ? (*factory)(root, object) : nullptr;
}

com::Ptr<IUnknown> CreateRegisteredListEditObject(std::int32_t modelKind, std::int32_t itemType,
                                                  IQuilBase* owner, IQuilList* list)
{
    const auto* factory = Lookup(ListFactories(), modelKind, itemType);
    return factory ? (*factory)(owner, list) : nullptr;
}
